#ifndef GUITEDITOR_H
#define GUITEDITOR_H

// The Motif layer of a trace window: its own top-level shell under the
// aligned reads window, titled "Trace Window: <contig>", with the Dismiss,
// help and navigation buttons, and the form that holds the panes (stacked
// in rows) or, in show-all-traces mode, a scrolled list of panes under a
// header with the shared scale and consensus row, the paging buttons, the
// good-traces switch and the status line. Every decision is the Teditor's.

#include <X11/Intrinsic.h>

#include "teditorDisplay.h"

class GuiTeditor : public TeditorDisplay {
 public:
  Widget widTopLevel_ = nullptr;
  Widget widTracesForm_ = nullptr;
  Widget widForm_ = nullptr;
  Widget widHelpInsertButton_ = nullptr;
  Widget widHelpDeleteButton_ = nullptr;
  Widget widDismissButtonTop_ = nullptr;
  Widget widDismissButtonBottom_ = nullptr;
  Widget widPrevItemButton_ = nullptr;
  Widget widNextItemButton_ = nullptr;
  Widget widPrevTracesButton_ = nullptr;
  Widget widNextTracesButton_ = nullptr;
  Widget widShowAllSomeTracesButton_ = nullptr;
  Widget widStatusTextField_ = nullptr;
  Widget widScrolledWindow_ = nullptr;
  Widget widRowColumn_ = nullptr;
  Widget widScaleDrawingArea_ = nullptr;
  Widget widConsensusDrawingArea_ = nullptr;
  Widget widClipWindow_ = nullptr;
  unsigned short nClipWindowWidth_ = 0;

  GuiTeditor(Teditor* pTeditor, int nPanes, bool bShowAllTraces);
  ~GuiTeditor() override;

  // The parent of a new pane's frame: the pane form, or the list.
  Widget widGetParentForPanes() const { return bShowAllTraces_ ? widRowColumn_ : widTracesForm_; }
  void resizeScrollingTraces();

  // ---- TeditorDisplay ----
  Widget widGetShell() const override { return widTopLevel_; }
  void prepareToDie() override;
  void raiseTracesWindow() override;
  void createScrollingWindowForTraces() override;
  void scrollScrollingWindow(int nIndex, int nTotal) override;
  void setVerticalScrollBarIncrement(int nPanes) override;
  int nGetPaneAreaHeight() const override;
  void ringBell() override;
  void applyWindowHeight(int nHeight) override;
  void applyFractionBase() override;
  void applyPaneRows(TedWinDisplay* pGuiTedWin) override;
  void applyStatusMessage() override;
  void applyShowAllSomeTracesLabel() override;
  void popupTagInfo(tag* pTag, int nIndex) override;

 private:
  Widget widButton(const char* szLabel, int nLeft, int nRight, bool bTop, bool bTraversal);
};

// Installs the trace windows into the editor: the Motif layers of a trace
// window and of its panes, and the trace colours of the light background.
void installTraceWindows();

#endif
