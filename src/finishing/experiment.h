#ifndef EXPERIMENT_H
#define EXPERIMENT_H

// One finishing experiment that the automatic-finishing run considers or
// suggests: a new read from a universal primer on an existing subclone
// template, or a read from a custom primer on subclone templates or on the
// whole clone. A plain record: the code that creates one gives every member
// its value; the lists that hold experiments do not own them.

#include <cstdio>
#include <memory>

#include "contig.h"
#include "primerType.h"
#include "rwcstring.h"
#include "rwtvalorderedvector.h"

class subcloneTTemplate;
class pelorunExpTag;
class LocatedFragment;

// strand-and-chemistry codes, combined by bitwise or
const unsigned char TOP_STRAND_DYE_PRIMER_READS = 1;
const unsigned char TOP_STRAND_TERMINATOR_READS = 2;
const unsigned char BOTTOM_STRAND_DYE_PRIMER_READS = 4;
const unsigned char BOTTOM_STRAND_TERMINATOR_READS = 8;

// read kinds of an experiment
const int nUniversalForward = 1;
const int nUniversalReverse = 2;
const int nCustomPrimerPCREnd = 3;
const int nCustomPrimerWalk = 4;

// (the contig ends nLeftGap and nRightGap are the contig's)

// experiment states
const int nAvailableExperiment = 0;
const int nChosenExperiment = 1;
const int nRejectedExperiment = 2;

// purposes
const int nPurposeWeakRegion = 1;
const int nPurposeSingleSubcloneBases = 2;
const int nPurposeExtendContig = 3;
const int nPurposeFlankGap = 4;

class experiment {
 public:
  double dErrorsFixedPerDollar_ = -1.0;
  double dErrorsFixedJustInConsensusPerDollar_ = -1.0;
  double dErrorsFixed_ = -1.0;
  double dErrorsFixedJustInConsensus_ = -1.0;
  unsigned char ucStrandAndChemistry_ = TOP_STRAND_TERMINATOR_READS;
  int nReadType_ = nUniversalForward;
  bool bCloneNotSubcloneTemplate_ = false;
  float fCost_ = 0.0f;
  primerType* pCustomPrimer_ = nullptr;
  // the experiment's own copy of its primer
  std::unique_ptr<primerType> pOwnedPrimer_;
  Contig* pContig_ = nullptr;
  subcloneTTemplate* pSubcloneTemplate_ = nullptr;
  int nUnpaddedStartOfRead_ = 0;
  int nUnpaddedLeft_ = -1;
  int nUnpaddedRight_ = -1;
  bool bTopStrandNotBottomStrand_ = true;
  int nState_ = nAvailableExperiment;
  int nWhichGap_ = 0;
  int nSingleSubcloneBasesFixed_ = 0;
  double dSingleSubcloneBasesFixedPerDollar_ = 0.0;
  RWTValOrderedVector<int> aExpID_;
  int nOligoNumber_ = 0;
  int nPurpose_ = nPurposeWeakRegion;
  bool bDeNovoNotResequence_ = false;
  int nWindowOfMostErrorsFixedUnpaddedRight_ = -1;
  double dErrorsFixedInWindowOfMostErrorsFixed_ = -1.0;
  int nWindowOfMostSingleSubcloneBasesFixedUnpaddedRight_ = -666;
  int nSingleSubcloneBasesFixedInWindow_ = 0;
  bool bSpecialChemistryForRun_ = false;
  bool bSpecialChemistryForStop_ = false;

  experiment() : aExpID_(0, "experiment::aExpID_") {}

  bool bIsUniversalPrimerRead() const {
    return nReadType_ == nUniversalForward || nReadType_ == nUniversalReverse;
  }
  bool bIsCustomPrimerRead() const {
    return nReadType_ == nCustomPrimerPCREnd || nReadType_ == nCustomPrimerWalk;
  }
  // true when the two expected high-quality ranges share a position
  bool bOverlaps(const experiment* pOther) const {
    return nUnpaddedLeft_ <= pOther->nUnpaddedRight_ && pOther->nUnpaddedLeft_ <= nUnpaddedRight_;
  }

  // Marks the experiment chosen and gives it its ids (and its oligo number).
  void chooseExperiment();
  void setPrimerIDIfNecessary();
  // The tried-before tests; each writes its rejection message when true.
  bool bHasThisExperimentOrOneLikeItBeenTriedBefore();
  bool bHasCloseCustomPrimerExperimentBeenTriedBefore();
  bool bHasUniversalPrimerExperimentBeenTriedBefore(bool bForward);
  void printRejectExperiment(pelorunExpTag* pOldTag);
  void printRejectResequencingUniversalPrimerPelorunExperiment(LocatedFragment* pExistingRead);
  // The experiment's block in the run's output file.
  void print();
  // The data text of the experiment's pelorunExp tag and the padded
  // position the tag stands at.
  RWCString soPelorunExpTagText(int& nPaddedTagPosition) const;
  // Appends the tag (an empty line first) to the open ace file.
  void writePelorunExpTagToAceFile(FILE* pAceFile) const;

  // One line of a per-kind summary file, of the sorted file, and one region
  // of the custom navigation file.
  void printToSummaryFile(FILE* pFile);
  void printToSummaryFile2(FILE* pFile);
  void printToCustomNavigationFile(FILE* pFile);

  // The strand arrow of the summary lines.
  const char* szArrow() const { return bTopStrandNotBottomStrand_ ? "->" : "<-"; }
  // "dyePrimer" or "dyeTerm"
  const char* szChemistry() const;
  // The melting temperature of the custom primer as the lines print it.
  int nMeltingTemperatureForPrinting() const;
  // The oligo name of nOligoNumber_.
  RWCString soOligoName() const;
  // The number of template slots of a subclone custom primer read that get
  // ids: the template setting, at most five.
  static int nTemplateSlotsToUse();
  // "fwd" or "rev": how the template in primer slot n reads on this
  // experiment's strand of its contig.
  const char* szTemplateDirection(int nSlot) const;
  // the special-chemistry suffix of the summary lines, empty when none
  RWCString soSpecialChemistrySuffix() const;
  bool bNeedsSpecialChemistry() const { return bSpecialChemistryForRun_ || bSpecialChemistryForStop_; }

 private:
  void printTemplateEntries(FILE* pFile) const;
  void printExistingReads(FILE* pFile, bool bReadStarts) const;
};

// true for the dye-primer codes 1 and 4
inline bool bIsDyePrimerNotDyeTerminator(unsigned char ucStrandAndChemistry) {
  return ucStrandAndChemistry == TOP_STRAND_DYE_PRIMER_READS || ucStrandAndChemistry == BOTTOM_STRAND_DYE_PRIMER_READS;
}

#endif
