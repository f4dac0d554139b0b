#ifndef GUIREMOVEREADS_H
#define GUIREMOVEREADS_H

// The "Remove Reads" dialog: a file of read names or chosen contigs, what
// to do with the reads, whether to break contigs and recalculate the
// consensus; "Do It" runs the remove-reads operation and shows its report.
// Made with new; it deletes itself when cancelled or done.

#include <X11/Intrinsic.h>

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

  guiRemoveReads();
  guiRemoveReads(const RWTPtrOrderedVector<LocatedFragment>& aReads, ContigWin* pContigWin,
                 bool bCalledFromReadPopupMenu);
  ~guiRemoveReads();
  guiRemoveReads(const guiRemoveReads&) = delete;
  guiRemoveReads& operator=(const guiRemoveReads&) = delete;

  void createWindow();
  void readFile();
  void deleteReadsOrPutInOwnContigValueChanged();
  void checkIfUserSelectedAnyContigs(RWTPtrOrderedVector<Contig>& aContigs);
  void contigsToRemoveToReadsToRemove(RWTPtrOrderedVector<Contig>& aContigs);
  // "Do It"; true when the operation ran (the dialog is then to be deleted)
  bool doIt();
  void showReadsList();
};

#endif
