#ifndef GUIADDNEWREADS_H
#define GUIADDNEWREADS_H

// The editor's Add New Reads: its dialog (a file of read names and two
// questions) and the run that aligns, places and reports the reads.

#include <X11/Intrinsic.h>

#include "filename.h"

class guiAddNewReads {
 public:
  Widget widShell_ = nullptr;
  bool bWaiting_ = false;
  Widget widRecalculateYes_ = nullptr;
  Widget widOwnContigYes_ = nullptr;
  Widget widFileBox_ = nullptr;
  bool bCancelled_ = false;
  bool bRecalculate_ = true;
  bool bOwnContig_ = true;
  FileName filChosen_;

  // Builds the dialog, waits for OK (with a file) or Cancel, copies the
  // answers out and deletes the dialog.
  static void createWindowAndWaitForUserResponse(bool& bCancelled, FileName& filChosen, bool& bRecalculate,
                                                 bool& bOwnContig);
  void userPushedAddNewReads(XtPointer pCallData);
  void userPushedCancel();
  void raiseWindow();

 private:
  void createWindow();
};

// The main window's Add New Reads button: the whole run, from the checks to
// the report window and the navigator over the new reads. Returns when the
// user has seen its first step through; failures were shown in boxes.
void addNewReadsInTheEditor();

#endif
