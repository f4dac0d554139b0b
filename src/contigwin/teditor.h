#ifndef TEDITOR_H
#define TEDITOR_H

// The trace window of one aligned reads window (ContigWin): the panes
// (TedWin, one read's chromatogram each) in the order they were made, the
// pane the others follow when they scroll together, and, in a
// show-all-traces window, the order of reads it pages through in batches.
// It decides which panes exist, when old ones give way, which reads a batch
// holds, and passes refreshes, cursors and undo-button states on to every
// pane. Its screen layer (TeditorDisplay; in the editor GuiTeditor) is made
// by the constructor and owned.
//
// A trace window works in pane mode (a small stack of panes, each opened
// for one read) or in show-all-traces mode (a scrolled list of the reads at
// one position with a shared scale and consensus row); the mode is fixed
// when it is made and kept by the screen layer.

#include "rwtptrorderedvector.h"
#include "rwtptrvector.h"

class ContigView;
class ContigWin;
class Contig;
class GuiColorText;
class LocatedFragment;
class TedWin;
class TedWinDisplay;
class TeditorDisplay;

class Teditor {
 public:
  // Makes the screen layer of a new trace window (installed by the editor,
  // or by a test or benchmark that runs windows without a display).
  static TeditorDisplay* (*pfnMakeTeditorDisplay_)(Teditor* pTeditor, int nPanes, bool bShowAllTraces);

  TeditorDisplay* pGuiTeditor_;
  ContigWin* pContigWin_;
  // Oldest first; owned.
  RWTPtrOrderedVector<TedWin> dapTedWins_;
  bool bScrollTogether_;
  TedWinDisplay* pGuiTedWinScrollMaster_;
  // Show-all-traces mode: the order of reads, a copy owned by this window.
  ContigView* pContigView_;
  int nFirstReadLineShown_;
  int nLastReadLineShown_;
  int nShowAllTracesConsPos_;
  RWTPtrVector<GuiColorText> aConsensusGuiColorTextArray_;
  int nConsensusGuiColorTextArrayOffset_;

  Teditor(ContigWin* pContigWin, int nNumberOfPanes, bool bShowAllTraces);
  ~Teditor();
  Teditor(const Teditor&) = delete;
  Teditor& operator=(const Teditor&) = delete;

  bool bShowAllTraces() const;
  Contig* pGetContig() const;
  TedWin* pGetTedWinByLocatedFragment(const LocatedFragment* pLocFrag) const;
  // Replaces the order of reads a show-all-traces window pages through
  // (the window owns the copy given).
  void setContigView(ContigView* pContigView);

  void drawCursors(bool bShow);
  void refreshAllTedWins(bool bSetBasePixelPositions);
  void refreshAllTedWinsAfterCompContig();
  void setTedWinsUndoButtonState();
  void drawVerticalLineThroughTracesOfAllTedWins(int nConsPos);
  void drawTracesOfAllTedWins();
  void raiseTracesWindow();
  void deleteTedWinsIfTooMany(int nNewPanes);
  void deleteAllTedWins();
  void removeAllTraces();
  void prepareToShowAllTraces();
  void changeAllTedWinsScrollTogether(bool bTogether, TedWinDisplay* pGuiTedWin);
  void alignAllTracesToMaster();
  void alignToThisTraceIfScrollingTogether(TedWin* pTedWin);
  void changeToADifferentScrollMaster();
  void reAlignTracesSinceCursorChanged(LocatedFragment* pLocFrag);
  void drawScaleAndConsensusForShowAllTraces();
  void userPushedUpDownArrowKey(bool bUp);
  void showAllTraces(int nConsPos);
  // Whether a read of the view has a trace that showing all traces at the
  // position would show (stops at the first one).
  static bool bAnyTraceToShowAt(ContigView* pContigView, int nConsPos);
  void showNextPrevTraces(char cWhich);
  void showAllTraces2(int nStartIndex, bool bBackwards, bool& bTracesShown);
  void loadConsensusGuiColorTextArray(int nStartConsPos, int nEndConsPos);
  GuiColorText* pGetConsensusGuiColorText(int nConsPos) const;

  // A line for the tests: the window and every pane, after a pane redraws.
  void recordStateForTests() const;

 private:
  void setMaster(TedWin* pTedWin);
};

#endif
