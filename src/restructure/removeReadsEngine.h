#ifndef REMOVEREADSENGINE_H
#define REMOVEREADSENGINE_H

// The pieces of the remove-reads engine (Contig::putReadsIntoTheirOwnContigs
// and its strategies, declared in contig.h) that other code uses: the
// consensus ranges covered by a list of reads, and the check of the reads'
// aligned regions made before anything changes.

#include <cstddef>
#include <memory>
#include <vector>

#include "rwcstring.h"

class Contig;
class LocatedFragment;
class readsSortedByReadName;

// A range of padded consensus positions, both ends included.
struct interval {
  int nStart_ = 0;
  int nEnd_ = 0;
  bool bFlag_ = true;
};

// Appends one interval per read (its whole placed extent), then sorts the
// list by start and merges overlapping intervals; intervals that only touch
// stay apart. Called while the reads still sit at their old positions.
void getIntervalsWhereReadsAreRemoved(readsSortedByReadName* pReads, std::vector<interval>& aIntervals);
void getIntervalsWhereReadsAreRemoved(const std::vector<LocatedFragment*>& aReads, std::vector<interval>& aIntervals);

// Recomputes the consensus over the columns and rebuilds the contig's
// displayable range and position tables.
void recalculateConsensusAndRebuildTables(Contig* pContig, int nStart, int nEnd);
void rebuildContigTables(Contig* pContig);

// Recomputes the consensus over each of the stretches, which must not
// overlap (as Contig::recalculateConsensusBases(start, end, false, true)
// does one after another), on several threads when there are many columns.
void recalculateConsensusInStretches(Contig* pContig, const std::vector<interval>& aStretches);

// The same work in parts, for a caller that puts it among other work on
// threads: the stretches (within the contig) cut into pieces of at most
// nRecalculationPieceColumns columns, and the first piece of each task,
// a task being a run of pieces of about that many columns in all (the
// last entry ends the last task). The contig's read lists must be in
// order before the pieces are recalculated.
const int nRecalculationPieceColumns = 1 << 12;
std::vector<interval> aRecalculationPieces(const Contig* pContig, const std::vector<interval>& aStretches);
std::vector<size_t> anRecalculationTaskStarts(const std::vector<interval>& aPieces);

// While one is open (in a batch run, one at a time), removing reads as a
// group hands the contigs it makes of the removed reads over to it, with
// their reads but without consensus, and with them the recalculation of
// the consensus left behind (below): the batch's threads work on them
// while the removal goes on with the next contig, and finish() waits for
// them. Nothing reads a new contig before then. Closing it finishes too.
// In the editor it opens nothing.
class newContigWorkBatch {
 public:
  newContigWorkBatch();
  ~newContigWorkBatch();
  newContigWorkBatch(const newContigWorkBatch&) = delete;
  newContigWorkBatch& operator=(const newContigWorkBatch&) = delete;
  void finish();

  struct pending;
  std::unique_ptr<pending> pPending_;
};

// In a batch run, removing reads as a group from a contig it then breaks
// leaves the recalculation of the consensus where the reads were (the
// pieces and tasks of aRecalculationPieces and anRecalculationTaskStarts)
// to the break: false when no batch is open to hold it. The break takes
// it: when the contig goes over whole into one new contig that holds the
// same reads, with the columns shifted by nOffset, the batch's threads do
// it there meanwhile (handOver), else it is done before the columns are
// copied (recalculateWhatWasLeftNow). Either way the bases and qualities are those of
// a recalculation before the break.
bool bLeaveRecalculationToTheBreak(Contig* pContig, std::vector<interval> aPieces, std::vector<size_t> anTaskStarts);
bool bRecalculationLeftToTheBreak(const Contig* pContig);
void recalculateWhatWasLeftNow(Contig* pContig);
void handOverWhatWasLeft(const Contig* pOld, Contig* pNew, int nOffset);

// Before anything changes: every read belongs to the contig, and, when the
// contig is to be broken (bCheckClips), no aligned read of the contig has an
// aligned region wholly off the consensus (such a read is flagged unaligned,
// the contig marked changed, and the request refused with InputDataError).
void checkReadsBeforeRemoving(Contig* pContig, readsSortedByReadName* pReadsToRemove, bool bCheckClips);

// A what-to-do value the engine knows ("removeTogether", "delete",
// "eachIntoOwnContig"); anything else is refused before any change.
void checkRemoveReadsWhatToDoWithReads(const RWCString& soValue);

#endif
