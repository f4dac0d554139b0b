#ifndef GUIASSEMBLYVIEW_H
#define GUIASSEMBLYVIEW_H

// The Motif layer of the assembly view: the "Assembly View" shell with its
// Help menu, the scrolled drawing area and its scroll bars, the message line,
// the bottom row of buttons and the "Contig Name" field, the three popup
// menus, and the drawing primitives that turn the view's calls into X calls.
// Every decision is the assemblyView's.

#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

#include <memory>
#include <vector>

#include "assemblyViewDisplay.h"

class PleaseWait;

class GuiAssemblyView : public assemblyViewDisplay {
 public:
  Widget widPopupShell_ = nullptr;
  Widget widMainWindow_ = nullptr;
  Widget widMenuBar_ = nullptr;
  Widget widForm_ = nullptr;
  Widget widScrolledWindow_ = nullptr;
  Widget widHorizontalScrollBar_ = nullptr;
  Widget widVerticalScrollBar_ = nullptr;
  Widget widDrawingArea_ = nullptr;
  Widget widDismissButton_ = nullptr;
  Widget widZoomInButton_ = nullptr;
  Widget widZoomOutButton_ = nullptr;
  Widget widZoomOrigButton_ = nullptr;
  Widget widMessageBox_ = nullptr;
  Widget widFwdRevPairsMenuItem_ = nullptr;
  Widget widSequenceMatchesMenuItem_ = nullptr;
  Widget widContigArrangementButton_ = nullptr;
  Widget widContigArrangementMenu_ = nullptr;
  Widget widIncludeContigsMenuItem_ = nullptr;
  Widget widWhichTagsMenuItem_ = nullptr;
  Widget widWhatToShowMenu_ = nullptr;
  Widget widReadDepthMenuItem_ = nullptr;
  Widget widGotoAlignedReadsItem_ = nullptr;
  Widget widClickPopupMenu_ = nullptr;
  Widget widShowTagsItem_ = nullptr;
  Widget widGotoFragmentItem_ = nullptr;
  Widget widDigestFragmentsItem_ = nullptr;
  Widget widHideOrShowTagsItem_ = nullptr;
  Widget widContigNameField_ = nullptr;
  PleaseWait* pPleaseWait_ = nullptr;
  bool bHandlersInstalled_ = false;
  // the last button press in the drawing area, where the click popup opens
  XButtonEvent lastButtonPress_{};
  // the colour records made for the view, freed with the window
  std::vector<std::unique_ptr<GuiColorText>> apColors_;

  explicit GuiAssemblyView(assemblyView* pView);
  ~GuiAssemblyView() override;

  GuiColorText* pMakeColor(const RWCString& soForeground, const RWCString& soBackground) override;
  int nGetDrawingAreaWidth() const override;
  int nGetDrawingAreaHeight() const override;
  void popUp() override;
  void showBusy(bool bBusy) override;
  void windowComplete() override;
  void raiseWindow() override;
  void setMessageLine(const RWCString& soText) override;
  void setHorizontalScrollBar(const viewScrollBar& bar, bool bSetValue) override;
  void setVerticalScrollBar(const viewScrollBar& bar, bool bSetValue) override;
  void setMenuItemLabel(eViewMenuItem eItem, const RWCString& soLabel) override;
  RWCString soGetContigNameField() override;
  void showClickPopupMenu() override;
  void waitUntilVisibleAndSleep(int nSeconds) override;
  void flush() override;
  void showDocumentation(const RWCString& soText, int nHighlightAt) override;

  void clearDrawingArea() override;
  void fillRectangle(GuiColorText* pColor, bool bBackground, int nX, int nY, int nWidth, int nHeight) override;
  void drawRectangle(GuiColorText* pColor, int nX, int nY, int nWidth, int nHeight) override;
  void drawLine(GuiColorText* pColor, int nX1, int nY1, int nX2, int nY2) override;
  void drawLines(GuiColorText* pColor, const std::vector<viewPoint>& aPoints) override;
  void fillPolygon(GuiColorText* pColor, const std::vector<viewPoint>& aPoints) override;
  void drawImageString(GuiColorText* pColor, bool bReverse, int nX, int nY, const RWCString& soText) override;
  void drawString(GuiColorText* pColor, int nX, int nY, const RWCString& soText) override;

  // a popup menu at a button's event
  void showMenuAtEvent(Widget widMenu, XEvent* pEvent);

 private:
  void makeBottomRows();
  void makePopupMenus();
  // A line for the tests: where the drawing area and the "Contig Name"
  // field lie on the screen.
  void recordPlacesForTests() const;
  // A line per item of a menu just shown: where it lies on the screen.
  void recordMenuForTests(Widget widMenu) const;
  Display* pDisplay() const;
  Window window() const;
};

// Installs the assembly view into the editor: its Motif layer, the main
// window's "Assembly View" button, the blink and the close hooks, the
// dialogs and the automatic start. Called by main and by the tests that open
// windows.
void installAssemblyView();

#endif
