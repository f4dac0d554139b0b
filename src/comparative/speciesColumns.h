#ifndef SPECIESCOLUMNS_H
#define SPECIESCOLUMNS_H

// What the species analyses share: the choice of a species' reads, their
// single-signal arrays, the removal of the columns no species keeps and the
// columns that lie between two agreeing flanks.

#include <memory>
#include <vector>

#include "comparativeReads.h"
#include "speciesMasks.h"
#include "vekValVector.h"

class autoReport;
class Contig;
class LocatedFragment;

// The read's single-signal array over the consensus (owned by the caller).
// The analysis must succeed: a failure is a failed assertion, which ends
// the report run.
VEKValOrderedOffsetVector<char>* pSingleSignalArray(LocatedFragment* pRead);
// The same for the analyses that take the array as it is handed back: where
// the analysis failed, every column holds the undetermined code, not 's'.
VEKValOrderedOffsetVector<char>* pSingleSignalArrayAsItIs(LocatedFragment* pRead);

// The relative areas of the read's uncalled bases (owned by the caller),
// which must be had: a failure is the failed assertion szExpression of the
// caller's source place, which ends the report run.
std::unique_ptr<vekValVector<float>> relativeAreasOf(LocatedFragment* pRead, const char* szSourceFile, int nLine,
                                                     const char* szExpression);

// The same for a species' forward and reverse reads, forward first.
void getRelativeAreasOfStrands(LocatedFragment* pForwardRead, LocatedFragment* pReverseRead, const char* szSourceFile,
                               int nLine, std::unique_ptr<vekValVector<float>>& areasF,
                               std::unique_ptr<vekValVector<float>>& areasR);

// The human, forward and reverse reads of a species: the human read is the
// last whose name contains HSap, whatever else its name holds; then no "b."
// names; then the last reads of the species on the good-hit list whose
// names end ".f" (forward) and do not (reverse). Any may be null.
void chooseGroupReads(Contig* pContig, const RWCString& soSpecies, const goodReadList& good, LocatedFragment*& pHuman,
                      LocatedFragment*& pF, LocatedFragment*& pR);

// Chosen reads with their single-signal arrays; an array that cannot be
// made ends the run (pSingleSignalArray), unless the analysis takes it as
// it is (pSingleSignalArrayAsItIs).
struct readArrays {
  enum failedArray { eFailedArrayEndsTheRun, eFailedArrayTakenAsItIs };
  explicit readArrays(failedArray e = eFailedArrayEndsTheRun) : eOnFailure(e) {}
  failedArray eOnFailure;
  std::vector<LocatedFragment*> aReads;
  std::vector<std::unique_ptr<VEKValOrderedOffsetVector<char>>> aArrays;
  VEKValOrderedOffsetVector<char>* pOf(LocatedFragment* p) {
    for (size_t n = 0; n < aReads.size(); ++n)
      if (aReads[n] == p) return aArrays[n].get();
    return nullptr;
  }
  void add(LocatedFragment* p) {
    aReads.push_back(p);
    aArrays.emplace_back(eOnFailure == eFailedArrayEndsTheRun ? pSingleSignalArray(p) : pSingleSignalArrayAsItIs(p));
  }
  // removes the columns not kept, in one pass per array
  void keepOnly(const std::vector<char>& aKeep, int L) {
    for (auto& pArray : aArrays) {
      VEKValOrderedOffsetVector<char> aKept((size_t)pArray->length(), "pSingleSignalConsensusLength");
      for (int p = 1; p <= pArray->length(); ++p)
        if (p > L || aKeep[p]) aKept.append((*pArray)[p]);
      *pArray = aKept;
    }
  }
};

// Deletes the columns not kept from the contig and the arrays.
void deleteColumnsNotKept(Contig* pContig, const std::vector<char>& aKeep, readArrays& arrays);

// What the flanked-column sections share: the pad-only columns removed,
// each species' accepted combined bases, and per column the species for
// which it lies between two flanks (two to four columns apart) where the
// needed species agree with the consensus. False for a contig without a
// human read (left as it was). A human read that is not aligned at every
// column, or a species read whose single-signal array cannot be made, is a
// failed assertion that ends the run.
struct flankedColumnSets {
  int N = 0;
  std::vector<std::vector<char>> aBases;  // per species, per column 0..N
  std::vector<unsigned char> aAcceptable;  // per column 0..N + 1
};
bool bGetFlankedColumnSets(Contig* pContig, autoReport* pReport, flankedColumnSets& sets,
                           bool (*pfnAllNeededSpecies)(unsigned char) = bAllNeededSpecies);

#endif
