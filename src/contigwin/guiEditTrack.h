#ifndef GUIEDITTRACK_H
#define GUIEDITTRACK_H

// The "Change Track Height" dialog: shows one track's name and file and
// sets its height at Apply. Made with new; deletes itself at Dismiss.

#include <X11/Intrinsic.h>

class GuiContigWin;
class customTrack;

class guiEditTrack {
 public:
  GuiContigWin* pGuiContigWin_;
  Widget widPopupShell_ = nullptr;
  Widget widApplyButton_ = nullptr;
  Widget widDismissButton_ = nullptr;
  Widget widFilenameText_ = nullptr;
  Widget widNameText_ = nullptr;
  Widget widHeightText_ = nullptr;
  Widget widHeightScale_ = nullptr;
  customTrack* pCustomTrack_;

  guiEditTrack(GuiContigWin* pGuiContigWin, customTrack* pTrack)
      : pGuiContigWin_(pGuiContigWin), pCustomTrack_(pTrack) {}
  ~guiEditTrack();
  guiEditTrack(const guiEditTrack&) = delete;
  guiEditTrack& operator=(const guiEditTrack&) = delete;

  void createWindow();
  void userPushedApply();
  void userPushedCancel();
  void trackHeightScaleValueChanged();
};

#endif
