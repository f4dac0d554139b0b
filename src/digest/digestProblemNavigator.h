#ifndef DIGESTPROBLEMNAVIGATOR_H
#define DIGESTPROBLEMNAVIGATOR_H

// The "Restriction Digest Problems" list without its widgets: the problem
// fragments of the digest a digest window showed when the list was made,
// and what Go, Prev, Next, Save and a double click do with them (scroll and
// mark the fragment on the gel). guiDigestProblemNavigator gives it its
// widgets.

#include <vector>

#include "restrictionFragment.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class digestForOneEnzyme;
class digestWindow;

// No list item selected.
const int digestNavigatorNoSelection = -1;

class digestProblemNavigator {
 public:
  enum eAction { GO, PREV, NEXT, SAVE, DEFAULT_ACTION };

  digestForOneEnzyme* pDigestForOneEnzyme_ = nullptr;
  digestWindow* pGuiDisplayDigest_ = nullptr;  // null once the window is gone
  RWTPtrOrderedVector<restrictionFragment> aProblemFragments_;  // not owned
  bool bZoomedIn_ = false;
  // the digest's run of its processing when the list was made: a later run
  // made its joined fragments anew
  int nProcessingRun_ = 0;

  explicit digestProblemNavigator(digestWindow* pGuiDisplayDigest);
  virtual ~digestProblemNavigator();
  digestProblemNavigator(const digestProblemNavigator&) = delete;
  digestProblemNavigator& operator=(const digestProblemNavigator&) = delete;

  // The list's lines: size and kind of each problem fragment.
  std::vector<RWCString> aGetLines() const;
  void userPushedButtonOrClicked(int nAction);
  void saveNavigatorList() {}
  void windowGone() { pGuiDisplayDigest_ = nullptr; }

  // ---- the list widget (1-based positions) ----
  virtual std::vector<int> aGetSelectedPositions() { return aSelected_; }
  virtual void getTopAndVisibleCount(int& nTop, int& nVisible) {
    nTop = nTop_;
    nVisible = 20;
  }
  virtual void setTopItem(int nPosition) { nTop_ = nPosition; }
  virtual void setBottomItem(int nPosition) { nTop_ = nPosition - 19 > 1 ? nPosition - 19 : 1; }
  virtual void selectPosition(int nPosition) { aSelected_ = {nPosition}; }
  // An error box (over the main window).
  virtual void showError(const RWCString& soMessage);

 private:
  std::vector<int> aSelected_;
  int nTop_ = 1;
};

#endif
