#ifndef GUIGETCOMMENTFORTAG_H
#define GUIGETCOMMENTFORTAG_H

// A small box that asks for a free-text comment (for a tag about to be
// made) and waits, in a nested event loop without a grab, for OK or Cancel.

#include <X11/Intrinsic.h>

#include "rwcstring.h"

class guiGetCommentForTag {
 public:
  Widget widPopupShell_ = nullptr;
  Widget widOKButton_ = nullptr;
  Widget widCancelButton_ = nullptr;
  bool bWaitingForUser_ = false;
  Widget widPushed_ = nullptr;

  // Shows soComment, waits, and returns the edited text (trailing white
  // space removed) and whether Cancel was pressed (or the window closed).
  void popupBoxAndWaitForUserToEnterCommentForTag(RWCString& soComment, bool& bCancelled, Widget widParent);
};

void popupBoxAndWaitForUserToEnterComment(RWCString& soComment, bool& bCancelled, Widget widParent);

#endif
