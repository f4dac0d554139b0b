/*
 * Lets aligned reads windows run with no display. headlessDisplay implements the ContigWinDisplay
 * screen layer by logging each drawing call as a text line in aCalls_ and by keeping labels,
 * bells, timers and dialog requests in public fields that tests read or preset. Queued answers in
 * aAnswers_, aTagChoices_, aButtonAnswers_ and aTagTypeAnswers_ reply, front first, to the
 * questions the window asks. Colour records are headlessColor name pairs held in one process-wide
 * deque and passed around as GuiColorText pointers, which soColorName turns back into text for the
 * log. setUpHeadlessWindows must run before any window is built: it loads the built-in settings,
 * registers the colour makers and installs the factory that gives each ContigWin a
 * headlessDisplay, which pHeadless later recovers from the window.
 */
#ifndef HEADLESSDISPLAY_H
#define HEADLESSDISPLAY_H

// Aligned reads windows without a display, for the tests and benchmarks:
// a screen layer of a given pixel size that records what the window asks it
// to draw, colour records that are only names, and the process set-up a
// window needs (parameters, colours, tag types, SorVel, the hooks).

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "colorDefaults.h"
#include "colorMode.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinHooks.h"
#include "customTrack.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelSettingsTable.h"
#include "tagTypes.h"

// A colour record of the headless windows: just its two names. The window
// code only compares records and hands them on, so a name pair stands in
// for the X record.
struct headlessColor {
  // Held as std::string copies, so a record does not depend on the RWCString arguments it was made
  // from.
  std::string soForeground, soBackground;
};

// A function-local static, so the store exists on first use whatever order static objects are
// initialised in; a deque because push_back at the end keeps references to existing elements
// valid, so pointers already handed out stay usable.
inline std::deque<headlessColor>& aHeadlessColors() {
  static std::deque<headlessColor> a;
  return a;
}

// Appends a record and returns its address reinterpreted as GuiColorText*; nothing here removes
// records, and two calls with the same names give two distinct pointers.
inline GuiColorText* pMakeHeadlessColor(const RWCString& soForeground, const RWCString& soBackground) {
  aHeadlessColors().push_back({soForeground.data(), soBackground.data()});
  return reinterpret_cast<GuiColorText*>(&aHeadlessColors().back());
}

// "fg/bg" of a record, or "none".
inline std::string soColorName(const GuiColorText* p) {
  // A null colour still yields a log line, ending in "none".
  if (!p) return "none";
  // Reads back the pair written by pMakeHeadlessColor, so it assumes the pointer came from there;
  // e.g. foreground "green" and background "red" print as "green/red", the form the tests match.
  const headlessColor* pColor = reinterpret_cast<const headlessColor*>(p);
  return pColor->soForeground + "/" + pColor->soBackground;
}

// Screen layer whose drawing overrides append one text line per call and whose other overrides
// store what was asked in public fields.
class headlessDisplay : public ContigWinDisplay {
 public:
  // Replaced in the constructor by nInitialWidth_ and nInitialHeight_; setDrawingAreaSize and
  // changeSizeOfFixedReadsArea change them later, and the window reads them back through the
  // pixel-size getters.
  int nWidth_ = 600;
  int nHeight_ = 400;
  // When false, calls are still counted in nCalls_ but no text is built or stored.
  bool bRecording_ = true;
  // Returned by bBlinkCursorShown; only a test changes it.
  bool bBlinkShown_ = false;
  long nCalls_ = 0;  // drawing calls, recorded or not
  // One line per recorded drawing call, in call order, e.g. "tick 5" or "cons 3 ACG green/red".
  std::vector<std::string> aCalls_;
  std::string soAceFileLabel_, soContigLabel_, soErrorRate_;
  bool bButtonsSensitive_ = false;
  bool bScrollBarHighlighted_ = false;
  int nBells_ = 0;
  std::string soMessageLine_;
  bool bComplementShown_ = false;
  // What the window's input asked of the toolkit.
  std::vector<std::string> aSelectionsOffered_;
  int nTimerMilliseconds_ = -1;  // the pending scroll timer, -1 when none
  int nPopupMenus_ = 0;
  // Tag and index of each popupTagInfo call, in call order.
  std::vector<std::pair<tag*, int>> aTagInfoWindows_;
  std::vector<std::string> aQuestions_;
  std::deque<bool> aAnswers_;     // Yes or No to the questions, in turn
  // Runs while the next question or tag-type chooser waits, as the user
  // could in the nested loop of a real dialog (close the window, say).
  std::function<void()> whileAsking_;
  bool bCheckBoxAnswer_ = false;  // the check box of a question with one
  int nPleaseWait_ = 0;           // shown minus removed
  int nPleaseWaitShown_ = 0;      // times shown
  // The answer of the tag-type chooser.
  struct tagChoice {
    std::string soType;
    // A queued choice counts as not cancelled unless a test sets this; the chooser itself cancels
    // only when the queue is empty.
    bool bCancelled = false;
    tagType::readOrConsensusType eWhere = tagType::onConsensus;
    std::string soComment, soContigName;
  };
  // Consumed front first by chooseTagTypeForSelection, one per call.
  std::deque<tagChoice> aTagChoices_;
  // Counts chooser calls, answered from the queue or not.
  int nTagChoosers_ = 0;

  // Read by every new display's constructor, so a test that sets them before opening a window gets
  // that window at another size.
  static int nInitialWidth_;
  static int nInitialHeight_;

  // Fills the window's colour records with headless ones and sets the consensus baseline from the
  // global parameter object, which this dereferences, so that object must exist before a window is
  // opened.
  explicit headlessDisplay(ContigWin* pContigWin) : ContigWinDisplay(pContigWin) {
    nWidth_ = nInitialWidth_;
    nHeight_ = nInitialHeight_;
    makeColorRecords(pMakeHeadlessColor);
    setConsensusBaselinePixelY(sorvelParameters::pGlobalSorvelParameters_->nShowProteinTranslation_);
  }

  // The text of a call is made only while recording, so that a benchmark
  // measures the window's decisions rather than this record.
  template <class Text>
  void record(Text text) {
    ++nCalls_;
    // text is a callable invoked only here, so the lambdas below, which capture by reference, read
    // the arguments of the current call.
    if (bRecording_) aCalls_.push_back(text());
  }
  // Log helpers: s copies an RWCString's text and n prints an int in decimal.
  static std::string s(const RWCString& so) { return so.data(); }
  static std::string n(int nValue) { return std::to_string(nValue); }

  int nGetContigWindowPixelWidth() const override { return nWidth_; }
  int nGetContigWindowPixelHeight() const override { return nHeight_; }
  // Called by the window when it resizes its drawing area; later pixel-size queries return these
  // values.
  void setDrawingAreaSize(int nWidth, int nHeight) override {
    nWidth_ = nWidth;
    nHeight_ = nHeight;
  }
  // Scroll bar values, visibility and raising are accepted and ignored; nothing records them.
  void setHorizontalScrollBar(const scrollBarValues&) override {}
  void setVerticalScrollBar(const scrollBarValues&) override {}
  void highlightVerticalScrollBar(bool b) override { bScrollBarHighlighted_ = b; }
  void makeVisible() override {}
  void raiseWindow() override {}
  // Bells are only counted.
  void ringBell() override { ++nBells_; }
  void setAceFileLabel(const RWCString& so) override { soAceFileLabel_ = so.data(); }
  void setContigLabel(const RWCString& so) override { soContigLabel_ = so.data(); }
  void showMessageLine(const RWCString& so) override { soMessageLine_ = so.data(); }
  void displayErrorRate(const RWCString& so) override { soErrorRate_ = so.data(); }
  void setContigButtonsSensitive(bool b) override { bButtonsSensitive_ = b; }
  bool bBlinkCursorShown() const override { return bBlinkShown_; }
  void showComplementState(bool b) override { bComplementShown_ = b; }
  // Each text offered for pasting is kept in order, so a test can read what the window offered.
  void makeSelectionForPasting(const RWCString& so) override { aSelectionsOffered_.push_back(so.data()); }
  // Only the latest interval is kept; -1 means no timer pending, which removeScrollingTimer and
  // fireScrollingTimer both set.
  void addScrollingTimer(int nMilliseconds) override { nTimerMilliseconds_ = nMilliseconds; }
  void removeScrollingTimer() override { nTimerMilliseconds_ = -1; }
  void popupMenu() override { ++nPopupMenus_; }
  void popupTagInfo(tag* pTag, int nIndex) override { aTagInfoWindows_.emplace_back(pTag, nIndex); }
  // Logs the question, then answers with the front of aAnswers_, or No when the queue is empty;
  // e.g. with aAnswers_ holding {true}, the first question gets Yes and the second No.
  bool bAskYesNo(const RWCString& so) override {
    aQuestions_.push_back(so.data());
    const bool b = aAnswers_.empty() ? false : aAnswers_.front();
    if (!aAnswers_.empty()) aAnswers_.pop_front();
    runWhileAsking();  // last: it may delete this display with its window
    // Returns the local copy, so nothing is read from members after whileAsking_ has run.
    return b;
  }
  // Sets the check box from bCheckBoxAnswer_ before asking; only the second text is logged as the
  // question, the first and third are ignored.
  bool bAskYesNoWithCheckBox(const RWCString&, const RWCString& so, const RWCString&, bool& bChecked) override {
    bChecked = bCheckBoxAnswer_;
    return bAskYesNo(so);
  }
  // Answers from the front of aTagChoices_; with none queued, the default record is returned:
  // cancelled, empty type and comment, consensus placement.
  void chooseTagTypeForSelection(RWCString& soType, bool& bCancelled, tagType::readOrConsensusType& eWhere,
                                 RWCString& soComment, RWCString& soContigName) override {
    ++nTagChoosers_;
    tagChoice c;
    // Stays true only when no queued choice overwrites the whole record below.
    c.bCancelled = true;
    if (!aTagChoices_.empty()) {
      c = aTagChoices_.front();
      aTagChoices_.pop_front();
    }
    soType = c.soType.c_str();
    bCancelled = c.bCancelled;
    eWhere = c.eWhere;
    soComment = c.soComment.c_str();
    soContigName = c.soContigName.c_str();
    // Last, after every output parameter is written, as in bAskYesNo.
    runWhileAsking();
  }
  // Moves the callback into a local and clears whileAsking_ before calling it, so each callback
  // set runs once, may set a new one, and may destroy this display without a member being touched
  // afterwards.
  void runWhileAsking() {
    if (!whileAsking_) return;
    const std::function<void()> f = std::move(whileAsking_);
    whileAsking_ = nullptr;
    f();
  }
  // nPleaseWait_ returns to 0 when every show is matched by a hide, while nPleaseWaitShown_ counts
  // shows only; e.g. show, show, hide leaves 1 and 2.
  void showPleaseWait(bool bShow) override {
    nPleaseWait_ += bShow ? 1 : -1;
    nPleaseWaitShown_ += bShow ? 1 : 0;
  }
  // The scroll timer fires: the window scrolls, and the timer is renewed.
  void fireScrollingTimer() {
    // Clears the pending interval and the base class's running flag before the window scrolls,
    // then resetScrollingTimer decides whether a new timer is armed.
    nTimerMilliseconds_ = -1;
    bAutomaticScrollingTimerRunning_ = false;
    pContigWin_->automaticScrollingTimer();
    resetScrollingTimer();
  }

  // Drawing calls: each logs a fixed prefix and then its arguments, so tests can match whole lines
  // or filter by prefix.
  void guiClearContigWindow() override { record([&] { return std::string("clear"); }); }
  void guiClearFixedReadsWindow() override {}
  void guiDrawScaleHorizontalLine() override { record([&] { return std::string("scale line"); }); }
  void guiDrawScaleLittleTick(int c) override { record([&] { return std::string("tick " + n(c)); }); }
  void guiDrawScaleBigTick(int c) override { record([&] { return std::string("big tick " + n(c)); }); }
  void guiDrawScaleBigBigTick(int c) override { record([&] { return std::string("bigbig tick " + n(c)); }); }
  void guiDrawScaleNumber(int c, const RWCString& so) override { record([&] { return std::string("number " + n(c) + " " + s(so)); }); }
  void guiDrawConsensusLabel(GuiColorText* p) override { record([&] { return std::string("label " + soColorName(p)); }); }
  void guiDrawConsensusColorWord(int c, const RWCString& so, GuiColorText* p) override {
    record([&] { return std::string("cons " + n(c) + " " + s(so) + " " + soColorName(p)); });
  }
  void guiDrawOneConsensusChar(char ch, int c, GuiColorText* p) override {
    record([&] { return std::string("cons char " + n(c) + " " + std::string(1, ch) + " " + soColorName(p)); });
  }
  void guiDrawConsensusSeparatorLine(GuiColorText*) override { record([&] { return std::string("cons line"); }); }
  void guiDrawReadPrefix(int nLine, const RWCString& so, GuiColorText*) override {
    record([&] { return std::string("prefix " + n(nLine) + " " + s(so)); });
  }
  // Returns 0 whatever the name.
  int nGuiDrawFragmentName(int nLine, const RWCString& so, bool bHighlighted) override {
    record([&] { return std::string("name " + n(nLine) + " " + s(so) + (bHighlighted ? " highlighted" : "")); });
    return 0;
  }
  // Returns 1 for every arrow; the direction shows only in the log as "<" or ">".
  int nGuiDrawSequencingDirectionArrow(int nLine, bool bComplemented, bool) override {
    record([&] { return std::string("arrow " + n(nLine) + (bComplemented ? " <" : " >")); });
    return 1;
  }
  void guiDrawReadColorWord(int c, int nLine, const RWCString& so, GuiColorText* p) override {
    record([&] { return std::string("word " + n(nLine) + " " + n(c) + " " + s(so) + " " + soColorName(p)); });
  }
  // A consensus tag logs "cons" where a read tag logs its line number, so both share the "tag "
  // prefix.
  void guiDrawHalfCharacterTag(bool bRead, int c, int nChars, int nLine, GuiColorText* p) override {
    record([&] { return std::string(std::string("tag ") + (bRead ? n(nLine) : "cons") + " " + n(c) + " " + n(nChars) + " " + soColorName(p)); });
  }
  void guiDrawBasesWithoutBackground(bool bRead, int c, int nLine, const RWCString& so, GuiColorText* p) override {
    record([&] { return std::string(std::string("letters ") + (bRead ? n(nLine) : "cons") + " " + n(c) + " " + s(so) + " " +
           soColorName(p)); });
  }
  // Returns 0 for every separator.
  int nGuiDrawSepLine() override {
    record([&] { return std::string("separator"); });
    return 0;
  }
  void guiDrawProteinTranslationLabel(const RWCString& so, int nRow) override {
    record([&] { return std::string("frame label " + n(nRow) + " " + s(so)); });
  }
  void guiDrawAminoAcid(char ch, int c, int nRow, GuiColorText* p) override {
    record([&] { return std::string("amino " + n(nRow) + " " + n(c) + " " + std::string(1, ch) + " " + soColorName(p)); });
  }
  void guiDrawVerticalLineAtCursor(int c) override { record([&] { return std::string("vertical line " + n(c)); }); }
  void guiDrawHorizontalLineAtCursor(int nLine) override { record([&] { return std::string("horizontal line " + n(nLine)); }); }

  // Custom-track calls log track and row first, then columns, which differs from the parameter
  // order of the intron and box calls.
  void guiCustomTrack_drawTrackSeparatorLineBelow(int y) override {
    record([&] { return std::string("track separator " + n(y)); });
  }
  void guiCustomTrack_drawTrackName(int t, const RWCString& so) override {
    record([&] { return std::string("track name " + n(t) + " " + s(so)); });
  }
  void guiCustomTrack_warnUser(int y, const RWCString& so) override {
    record([&] { return std::string("track warning " + n(y) + " " + s(so)); });
  }
  void guiCustomTrack_drawBedLineName(int t, int r, const RWCString& so) override {
    record([&] { return std::string("bed name " + n(t) + " " + n(r) + " " + s(so)); });
  }
  void guiCustomTrack_drawStrandArrow(int t, int r, bool bMinus) override {
    record([&] { return std::string("bed arrow " + n(t) + " " + n(r) + (bMinus ? " <" : " >")); });
  }
  void guiCustomTrack_drawIntron(int c1, int c2, GuiColorText* p, int t, int r) override {
    record([&] { return std::string("bed intron " + n(t) + " " + n(r) + " " + n(c1) + " " + n(c2) + " " + soColorName(p)); });
  }
  void guiCustomTrack_drawUntranslated(int c1, int c2, GuiColorText* p, int t, int r) override {
    record([&] { return std::string("bed untranslated " + n(t) + " " + n(r) + " " + n(c1) + " " + n(c2) + " " + soColorName(p)); });
  }
  void guiCustomTrack_drawTranslatedBox(int c1, int c2, GuiColorText* p, int t, int r) override {
    record([&] { return std::string("bed translated " + n(t) + " " + n(r) + " " + n(c1) + " " + n(c2) + " " + soColorName(p)); });
  }
  void guiCustomTrack_drawAminoAcid(char ch, int c, int t, int r) override {
    record([&] { return std::string("bed amino " + n(t) + " " + n(r) + " " + n(c) + " " + std::string(1, ch)); });
  }
  void guiCustomTrack_drawWigLabel(const RWCString& so, int y) override {
    record([&] { return std::string("wig label " + n(y) + " " + s(so)); });
  }
  void guiCustomTrack_drawWigSegment(int c1, int c2, int y) override {
    record([&] { return std::string("wig segment " + n(c1) + " " + n(c2) + " " + n(y)); });
  }

  // The area of fixed reads: its height grows as the drawing area shrinks.
  int nFixedAreaHeight_ = 0;
  int nFixedReadsMenus_ = 0;
  // nLines may be negative to give space back; e.g. 2 lines at nCharHeight_ 15 move 30 pixels from
  // the drawing area to the fixed area, keeping their sum unchanged.
  void changeSizeOfFixedReadsArea(int nLines) override {
    nFixedAreaHeight_ += nLines * nCharHeight_;
    nHeight_ -= nLines * nCharHeight_;
  }
  void guiDrawFragmentNameOfFixedRead(int nLine, const RWCString& so, bool bHighlighted) override {
    record([&] { return std::string("fixed name " + n(nLine) + " " + s(so) + (bHighlighted ? " highlighted" : "")); });
  }
  void guiDrawSequencingDirectionArrowOfFixedRead(int nLine, bool bComplemented, bool) override {
    record([&] { return std::string("fixed arrow " + n(nLine) + (bComplemented ? " <" : " >")); });
  }
  void guiDrawFixedReadColorWord(int c, int nLine, const RWCString& so, GuiColorText* p) override {
    record([&] { return std::string("fixed word " + n(nLine) + " " + n(c) + " " + s(so) + " " + soColorName(p)); });
  }
  void guiDrawHalfCharacterTagFixedRead(int c, int nLine, int nChars, GuiColorText* p) override {
    record([&] { return std::string("fixed tag " + n(nLine) + " " + n(c) + " " + n(nChars) + " " + soColorName(p)); });
  }
  void guiDrawBasesWithoutBackgroundFixedRead(int c, int nLine, const RWCString& so, GuiColorText* p) override {
    record([&] { return std::string("fixed letters " + n(nLine) + " " + n(c) + " " + s(so) + " " + soColorName(p)); });
  }
  // Fixed-reads menus are only counted.
  void popupMenuFixedReads() override { ++nFixedReadsMenus_; }

  // What the window's commands open: recorded, answered from the queue.
  std::vector<std::string> aOpened_;
  std::deque<int> aButtonAnswers_;
  // Logs title and question joined by a newline under the "buttons " prefix; the button labels are
  // not logged.
  int nAskByButton(const RWCString& soTitle, const RWCString& soQuestion,
                   const std::vector<RWCString>&) override {
    aOpened_.push_back("buttons " + s(soTitle) + "\n" + s(soQuestion));
    // An empty queue answers button 0.
    if (aButtonAnswers_.empty()) return 0;
    const int nAnswer = aButtonAnswers_.front();
    aButtonAnswers_.pop_front();
    return nAnswer;
  }
  std::deque<std::string> aTagTypeAnswers_;  // empty text: cancelled
  // Logs the chooser, then returns false and an empty type when the queue is empty or its front
  // answer is empty.
  bool bChooseTagType(RWCString& soType) override {
    aOpened_.push_back("tag type chooser");
    const std::string so = aTagTypeAnswers_.empty() ? std::string() : aTagTypeAnswers_.front();
    if (!aTagTypeAnswers_.empty()) aTagTypeAnswers_.pop_front();
    soType = so.c_str();
    return !so.empty();
  }
  // Dialogs the commands open are only logged by name.
  void openAddTrackDialog() override { aOpened_.push_back("add track"); }
  void openEditTrackDialog(customTrack*) override { aOpened_.push_back("edit track"); }
  void openHighlightReadsWithStringDialog() override { aOpened_.push_back("highlight with string"); }

  // The recorded calls that start with the text.
  std::vector<std::string> aCallsStartingWith(const std::string& soStart) const {
    std::vector<std::string> a;
    // compare on the first soStart.size() characters: a call text shorter than the prefix compares
    // unequal, and an empty prefix matches every call.
    for (const std::string& so : aCalls_)
      if (so.compare(0, soStart.size(), soStart) == 0) a.push_back(so);
    return a;
  }
};

// Inline variables give these statics one definition across every file that includes this header.
inline int headlessDisplay::nInitialWidth_ = 600;
inline int headlessDisplay::nInitialHeight_ = 400;

// Casts the window's display back to headlessDisplay, which holds only for windows made after
// setUpHeadlessWindows installed the factory.
inline headlessDisplay* pHeadless(ContigWin* pContigWin) { return static_cast<headlessDisplay*>(pContigWin->pGuiContigWin_); }

// The process as an editor without a display: the parameter object from the
// built-in settings, the colours and colour modes, the tag types, SorVel and
// the window hooks. Made once.
inline void setUpHeadlessWindows() {
  // bDone makes later calls return at once, so each test may call this.
  static bool bDone = false;
  if (bDone) return;
  bDone = true;
  // Static so the resources outlive this call; pCurrentResources_ and the parameter object keep
  // its address.
  static sorvelResources record;
  // Parses the built-in resource lines until the null entry that ends the array.
  for (int i = 0; aszFallbackSorvelResources[i]; ++i)
    sorvelResources::parseResourceLine(&record, RWCString(aszFallbackSorvelResources[i]), true, false);
  // Points the read-order file into a directory that does not exist, so no such file is found.
  record.filShowReadsInAlignedReadsWindowOrderedByThisFile_ = "/nonexistent-dir/readOrder.txt";
  sorvelResources::pCurrentResources_ = &record;
  // The result is not stored here; later code reaches the parameters through
  // sorvelParameters::pGlobalSorvelParameters_.
  new sorvelParameters(&record);
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  // Tag colours, colour modes and track colours all go to the same headless store, so soColorName
  // can print any of them.
  getTagHooks().pfnMakeGuiColorText = [](const char* szForeground, const char* szBackground) {
    return pMakeHeadlessColor(szForeground, szBackground);
  };
  saveTagTypes(&record);
  pMakeColorDefaults(&record);
  makeColorModes(pMakeHeadlessColor);
  getTrackColorMakers().pfnByName = pMakeHeadlessColor;
  // An RGB colour gets the foreground name "rgb r,g,b" and an empty background, e.g. (0,128,255)
  // logs as "rgb 0,128,255/".
  getTrackColorMakers().pfnByRGB = [](int nRed, int nGreen, int nBlue) {
    return pMakeHeadlessColor("rgb " + RWCString(static_cast<long>(nRed)) + "," + RWCString(static_cast<long>(nGreen)) +
                                  "," + RWCString(static_cast<long>(nBlue)),
                              "");
  };
  installContigWinShellHooks();
  // From here on every new ContigWin gets a headlessDisplay, which pHeadless relies on.
  ContigWin::pfnMakeContigWinDisplay_ = [](ContigWin* p) -> ContigWinDisplay* { return new headlessDisplay(p); };
  // Made last, once the parameters, colours, hooks and factory are in place.
  new SorVel();
}

#endif
