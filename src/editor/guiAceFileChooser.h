#ifndef GUIACEFILECHOOSER_H
#define GUIACEFILECHOOSER_H

// The start-up chooser of the ace file to open: the ace files of the
// current directory, newest first, a pattern to narrow the list, Open,
// double-click, and a button that ends the program. Made with new; the
// waiting call returns the chosen name and destroys the chooser.

#include <X11/Intrinsic.h>

#include <vector>

#include "aceFileList.h"
#include "filename.h"

class filePopupAndGetAceFilename {
 public:
  std::vector<filenamePlus> aListOfAceFiles_;
  std::vector<const filenamePlus*> aShownAceFiles_;
  Widget widShell_ = nullptr;
  Widget widList_ = nullptr;
  Widget widOpenButton_ = nullptr;
  Widget widExitButton_ = nullptr;
  Widget widPatternField_ = nullptr;
  bool bWaitingForUser_ = false;
  int nChosenIndex_ = -1;

  filePopupAndGetAceFilename();
  ~filePopupAndGetAceFilename();
  filePopupAndGetAceFilename(const filePopupAndGetAceFilename&) = delete;
  filePopupAndGetAceFilename& operator=(const filePopupAndGetAceFilename&) = delete;

  FileName filWaitForUserToSelectAceFile();
  void getListOfAceFiles();
  void userPushedFilterButton();
  void reDisplayListOfAceFiles();
  void userClickedOpenButton();
  void userDoubleClicked(Widget w, XtPointer pCallData);
};

#endif
