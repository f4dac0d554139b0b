#ifndef GUIFILESELECTOR_H
#define GUIFILESELECTOR_H

// Blocking file choosers on the Motif file selection box: each waits in a
// nested event loop of its own (no grab) and returns the chosen path, or
// an empty text after Cancel.

#include <X11/Intrinsic.h>

#include "rwcstring.h"

// The width of the file choosers, in pixels.
extern const int nFileSelectorWidth;

class FileSelector {
 public:
  Widget widDialog_ = nullptr;
  RWCString soFilePath_;
  bool bWaiting_ = false;
  // The window it was asked from while it is up (not the main window).
  Widget widConcerned_ = nullptr;
  // The window to place it over when it next goes up.
  Widget widPlaceOver_ = nullptr;

  FileSelector();
  ~FileSelector();
  FileSelector(const FileSelector&) = delete;
  FileSelector& operator=(const FileSelector&) = delete;

  RWCString popUpAndGetFilePath(const char* szTitle, const char* szDirMask,
                                const char* szSelection);
  void setTitleString(const char* szTitle);
  void setDirMask(const char* szDirMask);
  void setDirSpec(const char* szSelection);
  void placeOverTheWindowAskedFrom();
  void forgetConcernedWindow();
  static void cbPlaceOverWindow(Widget shell, XtPointer pClientData, XtPointer);
};

class messageAndFileSelector {
 public:
  Widget widFileSelectionBox_ = nullptr;
  Widget widPopupShell_ = nullptr;
  RWCString soFilePath_;
  bool bWaiting_ = false;

  messageAndFileSelector(const char* szDirMask, const char* szSecond, const RWCString& soMessage);
  ~messageAndFileSelector();
  messageAndFileSelector(const messageAndFileSelector&) = delete;
  messageAndFileSelector& operator=(const messageAndFileSelector&) = delete;

  RWCString filePopupAndGetFilename();
  void setDirMask(const char* szDirMask);
  void setDirSpec(const char* szSelection);
};

// Shows the formatted message above a file selection box filtered by the
// mask; the second text has no effect.
RWCString filePopupAndGetFilename(const char* szDirMask, const char* szSecond,
                                  const char* szFormat, ...)
    __attribute__((format(printf, 3, 4)));

#endif
