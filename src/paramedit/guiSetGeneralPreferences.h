#ifndef GUISETGENERALPREFERENCES_H
#define GUISETGENERALPREFERENCES_H

// The General Preferences dialog: 21 settings of the running editor
// changed at once by "Apply" or "Apply & Dismiss" (not saved), and the
// one-way switch to a light background. Made with new from the main
// window's Options menu; deletes itself.

#include <X11/Intrinsic.h>

#include <vector>

class guiSetGeneralPreferences {
 public:
  Widget widPopupShell_ = nullptr;
  Widget widOKButton_ = nullptr;
  Widget widApplyButton_ = nullptr;
  Widget widCancelButton_ = nullptr;
  // per row of aGeneralPreferenceRows: the text field, or the first toggle
  std::vector<Widget> aRowWidgets_;

  guiSetGeneralPreferences();
  ~guiSetGeneralPreferences();
  guiSetGeneralPreferences(const guiSetGeneralPreferences&) = delete;
  guiSetGeneralPreferences& operator=(const guiSetGeneralPreferences&) = delete;

  bool bApplyNewPreferences();
  void userPushedApplyButton() { bApplyNewPreferences(); }
  void userPushedOKButton();
};

#endif
