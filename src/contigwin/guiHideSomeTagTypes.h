#ifndef GUIHIDESOMETAGTYPES_H
#define GUIHIDESOMETAGTYPES_H

// "Select Tag Types to Hide": a list of all tag types with the hidden ones
// selected; OK makes the selected types the hidden ones (for this process)
// and, while hiding is in force, redraws the windows. At most one is open;
// a second request raises it. It deletes itself when it closes. A type
// added while it is open (by a load) joins its list.

#include <X11/Intrinsic.h>

#include "rwtvalvector.h"

class guiHideSomeTagTypes {
 public:
  Widget widPopupShell_ = nullptr;
  Widget widOKButton_ = nullptr;
  Widget widCancelButton_ = nullptr;
  Widget widTagTypesList_ = nullptr;
  RWTValVector<int> aTagTypeIndexOfListPosition_;

  static guiHideSomeTagTypes* pGlobalHideSomeTagTypes_;

  // Shows the dialog, or raises the open one and throws an already-shown
  // InputDataError (so the calling menu item shows nothing more).
  explicit guiHideSomeTagTypes(Widget widParent);
  ~guiHideSomeTagTypes();
  guiHideSomeTagTypes(const guiHideSomeTagTypes&) = delete;
  guiHideSomeTagTypes& operator=(const guiHideSomeTagTypes&) = delete;

  void userPushedOK();
  void raiseWindow();
  // Fills the list from the table: the types selected in it stay selected,
  // a type new to it is selected when hidden.
  void fillList();
};

#endif
