#ifndef GUITEXTBOX_H
#define GUITEXTBOX_H

// The scrolled, read-only report window for longer texts. Made with new;
// filled with append; shown with makeVisible; it deletes itself when the
// user dismisses it. It finds text (case-insensitive) and saves the whole
// text to a file.

#include <X11/Intrinsic.h>

#include "filename.h"
#include "rwcstring.h"

class TextBox {
 public:
  Widget widPopupShell_ = nullptr;
  RWCString soText_;
  RWCString soLowerCaseText_;
  Widget widText_ = nullptr;
  Widget widSearchText_ = nullptr;
  int nCurrentPosition_ = -1;
  bool bSaving_ = false;             // a save waits in its dialogs
  bool bDismissWhenSaveEnds_ = false;  // Dismiss came during that wait

  TextBox(const char* szTitle, int nRows, const RWCString& soText);
  ~TextBox();
  TextBox(const TextBox&) = delete;
  TextBox& operator=(const TextBox&) = delete;

  void append(const RWCString& soText);
  void appendWithArgs(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
  void makeVisible();
  void findFirst();
  void findNext();
  void scrollWindowToLocation(int nPosition);
  void saveToFile();
  void saveToFile2(const FileName& filName);
  void raiseWindow();
  void dismiss();
};

// The character to show at the top so that the line holding nPosition
// shows with up to five lines above it.
int nGetTopCharacterForLocation(const RWCString& soText, int nPosition);

#endif
