/*
 * Extends the headless set-up to trace windows. headlessTedWinDisplay logs each drawing call of a
 * trace pane as a text line with pixel coordinates and named areas, while headlessTeditorDisplay
 * keeps the window-level requests, such as raising, scrolling to a pane and tag info, in counters
 * and fields. setUpHeadlessTraceWindows first runs setUpHeadlessWindows, then loads base tables
 * and trace-file hooks, points the chromatogram directory at a missing path, allows made-up traces
 * and installs factories so each Teditor and TedWin gets one of these displays. pHeadlessPane and
 * pHeadlessTeditor cast a window's display back so a test can read what it recorded.
 */
#ifndef HEADLESSTRACEDISPLAY_H
#define HEADLESSTRACEDISPLAY_H

// Trace windows without a display, for the tests and benchmarks: screen
// layers of a trace window and of its panes that record what they are asked
// to draw (with pixel coordinates), and the process set-up they need on top
// of the aligned reads windows' (made-up traces at the reads' own peaks,
// since no chromatogram directory exists).

#include <string>
#include <vector>

#include "baseTables.h"
#include "headlessDisplay.h"
#include "modelServices.h"
#include "teditor.h"
#include "teditorDisplay.h"
#include "tedWinDisplay.h"
#include "tedwin.h"
#include "tracefile.h"

class headlessTedWinDisplay : public TedWinDisplay {
 public:
  static int nInitialWidth_;
  static int nInitialHeight_;
  int nWidth_ = 800;
  int nHeight_ = 50;
  bool bRecording_ = true;
  long nCalls_ = 0;
  std::vector<std::string> aCalls_;
  bool bTogetherButtons_ = true;
  int nBells_ = 0;
  int nTimerArmed_ = 0;
  int nTimerRemoved_ = 0;
  bool bFocus_ = false;
  bool bUnmanaged_ = false;

  headlessTedWinDisplay(TedWin* pTedWin, int nRow, bool bShowAllTraces, bool bABI, bool bOmbry, bool bCons,
                        bool bFrag, bool bFragPositions, bool bScrollBar)
      : TedWinDisplay(pTedWin, nRow, bShowAllTraces, bABI, bOmbry, bCons, bFrag, bFragPositions, bScrollBar) {
    nWidth_ = nInitialWidth_;
    nHeight_ = nInitialHeight_;
    // Fixed font metrics are used instead of a real font: 9 pixels per character and a 15-pixel
    // line, 12 above the baseline and 3 below.
    nCharWidth_ = 9;
    nFontHeight_ = 15;
    nFontAscent_ = 12;
    nFontDescent_ = 3;
    nLeftBearing_ = 0;
    nRightBearing_ = 9;
    bConstructed_ = true;
  }

  template <class Text>
  void record(Text text) {
    ++nCalls_;
    if (bRecording_) aCalls_.push_back(text());
  }
  static std::string n(int nValue) { return std::to_string(nValue); }
  // Turns an area code into a short word for the log; an unknown code prints as "?" and its
  // number, e.g. "?42".
  static std::string area(int nArea) {
    switch (nArea) {
      case nTracesArea: return "traces";
      case eABICalledBases: return "abi";
      case eOmbryCalledBases: return "phd";
      case eConsensusBase: return "con";
      case eFragmentBase: return "edt";
      case eScale: return "scale";
      case eShowAllTracesScale: return "header";
      default: return "?" + n(nArea);
    }
  }

  int nGetTraceWindowPixelWidth() const override { return nWidth_; }
  int nGetTraceWindowHeight() const override { return nHeight_; }
  void clearArea(int nArea) override { record([&] { return "clear " + area(nArea); }); }
  // bForeground picks "fg " or "bg " before the colour name; x, y, w and h follow in pixels.
  void fillRectangle(int nArea, GuiColorText* p, bool bForeground, int x, int y, int w, int h) override {
    record([&] {
      return "fill " + area(nArea) + " " + (bForeground ? "fg " : "bg ") + soColorName(p) + " " + n(x) + " " + n(y) +
             " " + n(w) + " " + n(h);
    });
  }
  // Only the first nChars characters of sz are logged, so sz need not end in a null there.
  void drawText(int nArea, GuiColorText* p, bool bImage, int x, int y, const char* sz, int nChars) override {
    record([&] {
      return std::string(bImage ? "image " : "text ") + area(nArea) + " " + soColorName(p) + " " + n(x) + " " +
             n(y) + " " + std::string(sz, static_cast<size_t>(nChars));
    });
  }
  void drawLine(int nArea, GuiColorText* p, int x1, int y1, int x2, int y2) override {
    record([&] {
      return "line " + area(nArea) + " " + soColorName(p) + " " + n(x1) + " " + n(y1) + " " + n(x2) + " " + n(y2);
    });
  }
  // Logs the trace letter, the point count and each point as x,y; e.g. two points give "trace A 2
  // 0,10 1,12".
  void drawTracePolyline(char c, const traceXPoint* a, int nPoints) override {
    record([&] {
      std::string so = std::string("trace ") + c + " " + n(nPoints);
      for (int i = 0; i < nPoints; ++i) so += " " + n(a[i].x) + "," + n(a[i].y);
      return so;
    });
  }
  void setTracesLineStyle(bool bDashed) override {
    record([&] { return std::string(bDashed ? "dashed" : "solid"); });
  }
  void applyScrollBar() override {}
  void applyHorizontalSlider() override {}
  void applyScrollTogetherButtons(bool b) override { bTogetherButtons_ = b; }
  void applyReadSense() override {}
  void applyUndoButton() override {}
  void grabInputFocus() override { bFocus_ = true; }
  void drawIntoHeader() override {}
  // Arming and removal are counted separately, so a test can compare them.
  void armScrollingTimer(int) override { ++nTimerArmed_; }
  void removeScrollingTimer() override { ++nTimerRemoved_; }
  void ringBell() override { ++nBells_; }
  void unmanageFrame() override { bUnmanaged_ = true; }

  std::vector<std::string> aCallsStartingWith(const std::string& soStart) const {
    std::vector<std::string> a;
    for (const std::string& so : aCalls_)
      if (so.compare(0, soStart.size(), soStart) == 0) a.push_back(so);
    return a;
  }
};

inline int headlessTedWinDisplay::nInitialWidth_ = 800;
inline int headlessTedWinDisplay::nInitialHeight_ = 50;

class headlessTeditorDisplay : public TeditorDisplay {
 public:
  static int nPaneAreaHeightAfterPanes_;  // 0 once more panes than this were made
  int nBells_ = 0;
  int nRaised_ = 0;
  bool bScrollingWindow_ = false;
  int nScrolledToPane_ = -1;
  int nIncrementPanes_ = -1;

  headlessTeditorDisplay(Teditor* p, int nPanes, bool bShowAll) : TeditorDisplay(p, nPanes, bShowAll) {}

  Widget widGetShell() const override { return nullptr; }
  void prepareToDie() override {}
  void raiseTracesWindow() override { ++nRaised_; }
  void createScrollingWindowForTraces() override { bScrollingWindow_ = true; }
  void scrollScrollingWindow(int nIndex, int) override { nScrolledToPane_ = nIndex; }
  void setVerticalScrollBarIncrement(int nPanes) override { nIncrementPanes_ = nPanes; }
  // Reports 100 pixels per pane until the pane count exceeds nPaneAreaHeightAfterPanes_, then 0;
  // e.g. with the limit at 2, two panes give 200 and three give 0.
  int nGetPaneAreaHeight() const override {
    return nNumberOfGuiTedWins() > nPaneAreaHeightAfterPanes_ ? 0 : 100 * nNumberOfGuiTedWins();
  }
  void ringBell() override { ++nBells_; }
  void applyWindowHeight(int) override {}
  void applyFractionBase() override {}
  void applyPaneRows(TedWinDisplay*) override {}
  void applyStatusMessage() override {}
  void applyShowAllSomeTracesLabel() override {}
  void popupTagInfo(tag* pTag, int nIndex) override { aTagInfo_.push_back({pTag, nIndex}); }
  // Filled by popupTagInfo in call order.
  std::vector<std::pair<tag*, int>> aTagInfo_;
};

// A large limit, so tests see 100 pixels per pane unless they lower it.
inline int headlessTeditorDisplay::nPaneAreaHeightAfterPanes_ = 1000000;

// These casts hold only for displays made by the factories installed below.
inline headlessTedWinDisplay* pHeadlessPane(TedWin* p) { return static_cast<headlessTedWinDisplay*>(p->pGuiTedWin_); }
inline headlessTeditorDisplay* pHeadlessTeditor(Teditor* p) {
  return static_cast<headlessTeditorDisplay*>(p->pGuiTeditor_);
}

// The aligned reads windows' set-up, and trace windows whose reads get
// made-up traces at their own peaks.
inline void setUpHeadlessTraceWindows() {
  // Runs once; setUpHeadlessWindows comes first so the parameter object exists before the settings
  // below change it.
  static bool bDone = false;
  if (bDone) return;
  bDone = true;
  setUpHeadlessWindows();
  setNumberFromBaseTable();
  installTraceFileHooks();
  // No real chromatograms can be found here; the made-up traces allowed below let panes still
  // draw.
  getModelServices().pfnGetChromatDirectory = [] { return RWCString("/nonexistent-dir/chromat_dir"); };
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->bUsePhdFiles_ = true;
  pCP->bCreateFakeTracesWhenNeeded_ = true;
  pCP->soAlwaysRunProgramToGetChromats_ = "false";
  // Trace colours go to the same headless store, so soColorName prints them.
  TedWinDisplay::allocateColors(pMakeHeadlessColor);
  // From here on every Teditor and TedWin gets a headless display, which pHeadlessTeditor and
  // pHeadlessPane rely on.
  Teditor::pfnMakeTeditorDisplay_ = [](Teditor* p, int nPanes, bool bShowAll) -> TeditorDisplay* {
    return new headlessTeditorDisplay(p, nPanes, bShowAll);
  };
  TedWin::pfnMakeTedWinDisplay_ = [](TedWin* p, int nRow, bool bShowAll, bool bABI, bool bOmbry, bool bCons,
                                     bool bFrag, bool bFragPositions, bool bScrollBar) -> TedWinDisplay* {
    return new headlessTedWinDisplay(p, nRow, bShowAll, bABI, bOmbry, bCons, bFrag, bFragPositions, bScrollBar);
  };
}

#endif
