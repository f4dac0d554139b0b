#ifndef COLUMNFILTERS_H
#define COLUMNFILTERS_H

// The read and column filters of the mutation analyses: one combined read
// per species from its good-hit forward and reverse reads, the columns that
// lie between two columns where all needed species agree with the
// consensus, and one most parsimonious tree per column.

#include <memory>
#include <vector>

#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"

class autoReport;
class Contig;
class LocatedFragment;

struct filteredColumns {
  // per species of the report's list, its combined read (owned)
  std::vector<std::unique_ptr<LocatedFragment>> aCombinedReads;
  // per padded column 0..L (0 unused)
  std::vector<unsigned char> aSpeciesInAcceptableColumns;
  std::vector<RWCString> aArrayOfOneTreeAtEachConsPos;
  std::vector<RWCString> aArrayOfBasesAtEachConsPos;
  std::vector<RWCString> aArrayOfLenientlyFilteredBasesAtEachConsPos;
  std::vector<RWCString> aDeaminationMutationsAtEachConsPos;
  std::vector<char> aAncestralCpGAtEachConsPos;
  LocatedFragment* pHumanRead = nullptr;
  ~filteredColumns();
};

// What becomes of a contig the filters cannot take (one without a human
// read, with a good-hit read named with "b.", whose human read leaves a
// column uncovered, or a chosen read whose single-signal information cannot
// be had): the failed assertion ends the run, or, where the section leaves
// the choice to the report, the contig is refused (contigSkipped) and the
// next goes on.
enum badContig { eBadContigEndsTheRun, eBadContigIsRefused };

// Runs the filters on the contig (which loses its pad columns and whose
// agreeing forward and reverse bases get their summed qualities).
void applyFilters(Contig* pContig, autoReport* pReport, filteredColumns& f,
                  badContig eBadContig = eBadContigEndsTheRun);

// Raises the qualities of the bases on which a forward and a reverse read
// of one species agree, within both reads' aligned parts, to their sum, up
// to 90, and recalculates both reads' high-quality segments.
void combineQualitiesOfAgreeingPair(LocatedFragment* pF, LocatedFragment* pR);

// Raises the qualities of agreeing forward and reverse bases of each species
// to their sum, up to 90, and recalculates their high-quality segments.
void adjustReadQualitiesAndRecalculateHighQualitySegments(autoReport* pReport,
                                                          const RWTPtrOrderedVector<LocatedFragment>& aReads);

// The good-hit reads of a contig, in the order of the file's lines; none
// may be named with "b.".
void getGoodHitReads(Contig* pContig, RWTPtrOrderedVector<LocatedFragment>& aGoodHitReads,
                     badContig eBadContig = eBadContigEndsTheRun);

// ---- tree choice ----
void chooseTreesUsingBadData(const RWCString& soColumnOfBadBases, const RWTValOrderedVector<RWCString>& aTrees,
                             std::vector<char>& aChosen);
void checkForDeaminationMutationsAmongMultipleTrees(Contig* pContig, const RWTValOrderedVector<RWCString>& aLeft,
                                                    const RWTValOrderedVector<RWCString>& aRight, int nConsPosOfLeft,
                                                    std::vector<char>& aChosenLeft, std::vector<char>& aChosenRight);
void checkForDeaminationMutationsAmongUniqueTrees(const std::vector<RWCString>& aOneTree,
                                                  std::vector<RWCString>& aDeamination, std::vector<char>& aCpG);

// The deamination events of a pair of stripped trees of adjacent columns:
// the branches of the "tg" events (at the left column) and of the "ca"
// events (at the right one); returns whether the pair has a CpG.
bool bFindDeaminationEvents(const RWCString& soLeft, const RWCString& soRight, std::vector<RWCString>& aTG,
                            std::vector<RWCString>& aCA);

#endif
