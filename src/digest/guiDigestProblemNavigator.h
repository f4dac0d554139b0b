#ifndef GUIDIGESTPROBLEMNAVIGATOR_H
#define GUIDIGESTPROBLEMNAVIGATOR_H

// The "Restriction Digest Problems" window: the problem fragments of the
// enzyme a digest window shows, with Go, Prev, Next, Save and Dismiss. Made
// with new by the digest window's "Show Problems"; deleted by Dismiss, the
// window manager's close, or the digest window when it goes.

#include <X11/Intrinsic.h>

#include "digestProblemNavigator.h"

class guiDisplayDigest;

class guiDigestProblemNavigator : public digestProblemNavigator {
 public:
  Widget widTopLevel_ = nullptr;
  Widget widHeading_ = nullptr;
  Widget widGoButton_ = nullptr;
  Widget widNextButton_ = nullptr;
  Widget widPrevButton_ = nullptr;
  Widget widSaveButton_ = nullptr;
  Widget widDismissButton_ = nullptr;
  Widget widList_ = nullptr;

  explicit guiDigestProblemNavigator(guiDisplayDigest* pGuiDisplayDigest);
  ~guiDigestProblemNavigator() override;

  void userPushedButtonOrClicked(Widget wid);

  std::vector<int> aGetSelectedPositions() override;
  void getTopAndVisibleCount(int& nTop, int& nVisible) override;
  void setTopItem(int nPosition) override;
  void setBottomItem(int nPosition) override;
  void selectPosition(int nPosition) override;
};

#endif
