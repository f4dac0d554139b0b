#ifndef GUISETPRIMERPICKINGPREFERENCES_H
#define GUISETPRIMERPICKINGPREFERENCES_H

// The Primer Picking Preferences dialog: the primer-picking settings of
// the running program, changed at once by "Apply & Dismiss" (not saved).
// Made with new from the main window's Options menu; deletes itself.

#include <X11/Intrinsic.h>

#include "primerPickingPreferences.h"

class guiSetPrimerPickingPreferences {
 public:
  Widget widPopupShell_ = nullptr;
  Widget widOKButton_ = nullptr;
  Widget widCancelButton_ = nullptr;
  Widget awidNumbers_[nPrimerPreferenceNumbers] = {};
  Widget awidFirstToggles_[nPrimerPreferenceChoices] = {};
  Widget awidFiles_[nPrimerPreferenceFiles] = {};

  guiSetPrimerPickingPreferences();
  ~guiSetPrimerPickingPreferences();
  guiSetPrimerPickingPreferences(const guiSetPrimerPickingPreferences&) = delete;
  guiSetPrimerPickingPreferences& operator=(const guiSetPrimerPickingPreferences&) = delete;

  void userPushedOKButton();
};

#endif
