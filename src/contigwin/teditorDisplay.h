#ifndef TEDITORDISPLAY_H
#define TEDITORDISPLAY_H

// The screen layer of a trace window (Teditor), free of any toolkit: the
// window's mode, the stacking of its panes in pane mode (newest on top,
// 200 pixels each), removing panes, the paging of the show-all-traces list,
// its status line and its good-traces switch. The operations that reach
// the X server are virtual: the Motif layer (GuiTeditor) implements them,
// and the tests and benchmarks implement them without a display.

#include "rwcstring.h"

class Teditor;
class TedWinDisplay;
class tag;
typedef struct _WidgetRec* Widget;

// The height a stacked window needs for c panes.
inline int nStackedTraceWindowHeight(int nPanes) { return nPanes * 200 + 25; }

// The value a show-all-traces list's vertical scroll bar takes so that pane
// i of n is seen (value, slider size, minimum and maximum as the scroll bar
// has them); the value unchanged when the pane is already seen.
int nScrollValueToShowPane(int nValue, int nSliderSize, int nMinimum, int nMaximum, int nIndex, int nTotal);

// The increment that moves a show-all-traces list by one pane of n.
inline int nVerticalIncrementForPanes(int nMaximum, int nPanes) { return nPanes >= 1 ? nMaximum / nPanes : 10; }

class TeditorDisplay {
 public:
  Teditor* pTeditor_;
  bool bShowAllTraces_;
  int nFractionBase_ = 1;  // rows of the stacked pane form
  int nWindowHeight_ = 0;  // the height last asked for the stacked window
  RWCString soStatusMessage_;
  RWCString soShowAllSomeTracesLabel_;

  TeditorDisplay(Teditor* pTeditor, int nPanes, bool bShowAllTraces);
  virtual ~TeditorDisplay() = default;
  TeditorDisplay(const TeditorDisplay&) = delete;
  TeditorDisplay& operator=(const TeditorDisplay&) = delete;

  int nNumberOfGuiTedWins() const;
  TedWinDisplay* pGetGuiTedWin(int nIndex) const;

  void enlargeTeditor(int nNewPanes);
  void repartitionTraceWindow(int nNewPanes);
  void moveDownExistingTraces(int nRows);
  void fixArrangementOfGuiTedWins();
  void removeGuiTedWin(TedWinDisplay* pGuiTedWin);
  // The pane's Remove button: the last pane removed closes the window.
  void removeGuiTedWinByUser(TedWinDisplay* pGuiTedWin);
  void displayStatusMessage(const RWCString& soText);
  void userPushedShowSomeAllTracesButton();
  void setShowAllTracesJustShowGoodTracesButton();

  // ---- what reaches the screen ----
  // The window's shell, over which its messages appear (null without a
  // display).
  virtual Widget widGetShell() const = 0;
  virtual void prepareToDie() = 0;
  virtual void raiseTracesWindow() = 0;
  virtual void createScrollingWindowForTraces() = 0;
  virtual void scrollScrollingWindow(int nIndex, int nTotal) = 0;
  virtual void setVerticalScrollBarIncrement(int nPanes) = 0;
  // The height the pane area has now; 0 once panes no longer fit.
  virtual int nGetPaneAreaHeight() const = 0;
  virtual void ringBell() = 0;
  // Sets the shell's and the pane form's height and waits (a little) until
  // the window has it.
  virtual void applyWindowHeight(int nHeight) = 0;
  virtual void applyFractionBase() = 0;
  // Puts a pane at its top and bottom positions.
  virtual void applyPaneRows(TedWinDisplay* pGuiTedWin) = 0;
  virtual void applyStatusMessage() = 0;
  virtual void applyShowAllSomeTracesLabel() = 0;
  // The information window of a tag (the nIndex-th opened by one click),
  // placed below this window.
  virtual void popupTagInfo(tag* pTag, int nIndex) = 0;
};

#endif
