#ifndef REMOVEREADSOPERATION_H
#define REMOVEREADSOPERATION_H

// The remove-reads operation without its dialog: takes a list of reads out
// of their contigs, one engine call per contig (Contig::putReadsIntoTheirOwnContigs),
// and writes the report of what was done. The Remove Reads dialog
// (guiRemoveReads), the aligned reads window, the assembly view and the
// batch modes -removeReads and -removeContigs run it.

#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class Contig;
class ContigWin;
class LocatedFragment;
class readsSortedByReadName;

class removeReadsOperation {
 public:
  // the reads to remove; not owned
  RWTPtrOrderedVector<LocatedFragment> aReadsToRemove_;
  // reads the engine took out too although they were not asked for
  // (unaligned, or too short an aligned region): each is a contig of its
  // own; gathered over the contigs of one run, for the report
  RWTPtrOrderedVector<LocatedFragment> aUnalignedReadsPutIntoOwnContigs_;
  // the aligned reads window the removal started from, or null
  ContigWin* pContigWin_ = nullptr;
  bool bCalledFromReadPopupMenu_ = false;

  removeReadsOperation();
  removeReadsOperation(const RWTPtrOrderedVector<LocatedFragment>& aReads, ContigWin* pContigWin,
                       bool bCalledFromReadPopupMenu);

  // The operation; its report is appended to soReport.
  void doItNoGui(RWCString& soReport);
  // The same; in the editor with a wait notice and the report in a
  // "Reads Removed" window.
  void doItAlmostNoGui();

  void removeReadsFromOneContig(Contig* pContig, readsSortedByReadName& aReads);
  void removeDuplicatedReads();
};

#endif
