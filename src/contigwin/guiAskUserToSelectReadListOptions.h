#ifndef GUIASKUSERTOSELECTREADLISTOPTIONS_H
#define GUIASKUSERTOSELECTREADLISTOPTIONS_H

// The list of option words offered when a read's name is added to the
// project's read-list file with options. It waits for OK or Cancel in a
// nested event loop; the positions chosen at OK are remembered for the
// next list, in any window. Made, used once and deleted by the caller.

#include <X11/Intrinsic.h>

#include <vector>

#include "rwcstring.h"

class GuiContigWin;
class LocatedFragment;

class guiAskUserToSelectReadListOptions {
 public:
  Widget widPopupShell_ = nullptr;
  Widget widOKButton_ = nullptr;
  Widget widCancelButton_ = nullptr;
  Widget widScrolledList_ = nullptr;
  std::vector<RWCString> aReadListOptions_;
  bool bWaitingForUser_ = false;
  bool bUserPushedCancel_ = false;

  guiAskUserToSelectReadListOptions();
  ~guiAskUserToSelectReadListOptions();
  guiAskUserToSelectReadListOptions(const guiAskUserToSelectReadListOptions&) = delete;
  guiAskUserToSelectReadListOptions& operator=(const guiAskUserToSelectReadListOptions&) = delete;

  void popupBoxAndWaitForUserToSelectReadListOptions(RWCString soReadName, RWCString& soOptions, bool& bCancelled);
  void setOptionsTheUserSetLastTime();
};

// The two popup items over a read: its name appended to the read-list
// file, and the same after the option words are chosen.
void addReadNameToFile(GuiContigWin* pGuiContigWin, LocatedFragment* pLocFrag);
void addReadNameToFileWithReadListOptions(GuiContigWin* pGuiContigWin, LocatedFragment* pLocFrag);

#endif
