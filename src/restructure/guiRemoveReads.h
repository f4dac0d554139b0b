#ifndef GUIREMOVEREADS_H
#define GUIREMOVEREADS_H

// The "Remove Reads" dialog: a file of read names or chosen contigs, what
// to do with the reads, whether to break contigs and recalculate the
// consensus; "Do It" runs the remove-reads operation and shows its report.
// Made with new; it deletes itself when cancelled or done.

#include <X11/Intrinsic.h>

#include <vector>

#include "listedContigs.h"
#include "removeReadsOperation.h"

class guiRemoveReads {
 public:
  Widget widPopupShell_ = nullptr;
  Widget widFileOfReadNames_ = nullptr;
  Widget widReadsList_ = nullptr;
  Widget widContigsList_ = nullptr;
  Widget widDeleteReads_ = nullptr;
  Widget widEachIntoOwnContig_ = nullptr;
  Widget widRemoveTogether_ = nullptr;
  Widget widRecalculateYes_ = nullptr;
  Widget widBreakNo_ = nullptr;
  Widget widCheckBox_ = nullptr;
  removeReadsOperation operation_;
  // The names of the reads of operation_ as they were listed: the reads
  // are looked up again by name at "Do It", since another removal (or a
  // reassembly) may have deleted some of them while the dialog was open.
  std::vector<RWCString> aNamesOfListedReads_;
  // The contigs of the contigs list as it was filled: a contig chosen there
  // is found again by them at "Do It", never by its place in the assembly,
  // which a change made while the dialog was open may have given another.
  listedContigs aListedContigs_;

  guiRemoveReads();
  guiRemoveReads(const RWTPtrOrderedVector<LocatedFragment>& aReads, ContigWin* pContigWin,
                 bool bCalledFromReadPopupMenu);
  ~guiRemoveReads();
  guiRemoveReads(const guiRemoveReads&) = delete;
  guiRemoveReads& operator=(const guiRemoveReads&) = delete;

  void createWindow();
  void readFile();
  void deleteReadsOrPutInOwnContigValueChanged();
  // The contigs selected in the contigs list, still in the assembly, into
  // aContigs; the names of those selected that are gone into aGone.
  void checkIfUserSelectedAnyContigs(RWTPtrOrderedVector<Contig>& aContigs, std::vector<RWCString>& aGone);
  void contigsToRemoveToReadsToRemove(RWTPtrOrderedVector<Contig>& aContigs);
  // "Do It"; true when the operation ran (the dialog is then to be deleted)
  bool doIt();
  // Lists operation_'s reads and notes their names.
  void showReadsList();
  // operation_'s reads again from the listed names; a read no longer in the
  // assembly is left out with a line on standard error. False, after a
  // message, when none is left.
  bool bTakeListedReadsStillInAssembly();
};

#endif
