#ifndef GUIDISPLAYDIGEST_H
#define GUIDISPLAYDIGEST_H

// The "Display Digests" window: the widgets of a digest window (the
// enzyme's option menu, the fragment list, the virtual gel with its scroll
// bar, the buttons) and the X drawing of what digestWindow decides. Made
// with new by the set-up dialog; deleted by Dismiss or the window manager's
// close.

#include <X11/Intrinsic.h>

#include <vector>

#include "digestWindow.h"

class guiDisplayDigest : public digestWindow {
 public:
  Widget widTopLevel_ = nullptr;
  Widget widGelWindow_ = nullptr;
  Widget widTextList_ = nullptr;
  Widget widGelScrollBar_ = nullptr;
  Widget widForm_ = nullptr;
  Widget widEnzymeOptionMenu_ = nullptr;
  Widget widDismissButton_ = nullptr;
  Widget widLeftEndButton_ = nullptr;
  Widget widRightEndButton_ = nullptr;
  Widget widTextOutputButton_ = nullptr;
  Widget widEnzymeBases_ = nullptr;
  Widget widZoomIn_ = nullptr;
  Widget widZoomOut_ = nullptr;
  Widget widZoomOrig_ = nullptr;
  Widget widShowProblemsButton_ = nullptr;
  Widget widContigMap_ = nullptr;
  Widget widSortByPosition_ = nullptr;
  Widget widComplVectorButton_ = nullptr;
  std::vector<Widget> aEnzymeMenuButtons_;

  guiDisplayDigest();
  ~guiDisplayDigest() override;

  // Stores the choices, builds the window and pops it up.
  void createWindow(const RWTValOrderedVector<RWCString>& aEnzymeNames,
                    const RWTValOrderedVector<RWCString>& aEnzymeBases, bool bDigestPartOfClone,
                    const RWCString& soContigMap, int nLeftmostContigStartPos, int nRightmostContigEndPos);
  void userChangedEnzyme(Widget widButton);
  void userPushedZoomInOrOut(Widget widButton);
  void userPushedShowProblems();
  void raiseWindow() override;
  // The documentation at its restriction digest section.
  static void showDocumentationForRestrictionDigest();

  // ---- digestWindow's widget operations ----
  int nGetGelWindowPixelHeight() override;
  void draw(const gelDrawing& d) override;
  void setScrollBarValues(int nMax, int nMin, int nIncrement, int nSliderSize, int nPageIncrement,
                          bool bRange) override;
  void setScrollBarValue(int nValue) override;
  void setEnzymeBasesText(const RWCString& soBases) override;
  void setComplVectorLabel(const char* szLabel) override;
  void setListItems(const std::vector<RWCString>& aLines) override;
  std::vector<int> aGetSelectedListPositions() override;
  void getListTopAndVisibleCount(int& nTop, int& nVisible) override;
  void setListTop(int nTop) override;
  void selectListPosition(int nPosition) override;
  void deselectAllListLines() override;
  void setContigMapText(const RWCString& soText, int nHighlightStart, int nHighlightEnd) override;
  void showTextWindow(const RWCString& soTitle, const RWCString& soText) override;
  void showError(const RWCString& soMessage) override;

  // Where the buttons, the list and the gel are on the screen (for tests).
  void recordWidgetPlaces();

 private:
  void buildWindow();
};

// Installs the main window's "Digests" button: the set-up dialog.
void installRestrictionDigest();

// What the digest's windows share: the Help menu of a main window with its
// one item, and the 1-based positions of a list's selected lines.
void makeDigestHelpMenu(Widget widMainWindow);
std::vector<int> aSelectedListPositions(Widget widList);

#endif
