#ifndef GUIQUIT_H
#define GUIQUIT_H

// The question asked when the editor quits with unsaved edits. Modal by its
// own event loop; the caller destroys the shell and deletes the object.

#include <X11/Intrinsic.h>

enum etypeQuit { eQuitSaveFirst = 0, eQuitDiscardJournal = 1, eQuitKeepJournal = 2, eQuitCancel = 3 };

class guiQuit {
 public:
  bool bWaitingForAnswer_ = false;
  Widget widPushed_ = nullptr;
  Widget widShell_ = nullptr;
  Widget awidButtons_[4] = {nullptr, nullptr, nullptr, nullptr};

  void popupAndGetAnswer(etypeQuit& eAnswer);
};

#endif
