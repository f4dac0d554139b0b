#ifndef GUIWHATTODOWITHSELECTION_H
#define GUIWHATTODOWITHSELECTION_H

// The modal menu a trace pane asks after the user has highlighted bases of
// its read: "What to Do with Selection", one button per answer; it grabs
// the input and waits in a nested event loop for a button.

#include <X11/Intrinsic.h>

#include "rwcstring.h"
#include "teditorTypes.h"

class guiWhatToDoWithSelection {
 public:
  bool bWaitingForAnswer_ = false;
  Widget widPushedButton_ = nullptr;
  Widget widPopupShell_ = nullptr;

  guiWhatToDoWithSelection() = default;
  guiWhatToDoWithSelection(const guiWhatToDoWithSelection&) = delete;
  guiWhatToDoWithSelection& operator=(const guiWhatToDoWithSelection&) = delete;

  // The string argument is left unchanged.
  void popupAndGetAnswer(etypeWhatToDoWithSelection& eAnswer, RWCString& soComment);

 private:
  struct answerButton {
    Widget widButton;
    etypeWhatToDoWithSelection eAnswer;
  };
  answerButton aButtons_[12] = {};
};

// Asks the menu once: makes it, waits, destroys its shell.
etypeWhatToDoWithSelection eAskWhatToDoWithSelection();

#endif
