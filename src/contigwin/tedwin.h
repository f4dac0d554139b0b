#ifndef TEDWIN_H
#define TEDWIN_H

// One pane of a trace window: the view of one read's chromatogram with,
// from the top, a scale, the consensus, the read's current bases (the
// editable row), the base caller's calls, optionally the bases called in
// the chromatogram file, and the four trace curves. Each base of a column
// stands at the trace point of its peak. This object decides what is drawn
// where and in which order, scrolls, and turns the user's keys and
// highlights into edits; its screen layer (TedWinDisplay; in the editor
// GuiTedWin) keeps the geometry and reaches the X server.
//
// Positions: a is the read's first padded consensus position, n its
// padded length, T the number of points of its chromatogram; column p lies
// on the read when a <= p <= a + n - 1, and its trace point is the peak of
// read base p - a + 1.

#include <string>
#include <vector>

#include "rwcstring.h"
#include "rwtptrvector.h"
#include "teditorTypes.h"

class ContigWin;
class GuiColorText;
class LocatedFragment;
class Ntide;
class Teditor;
class TedWinDisplay;

// The questions a trace pane asks before some edits, in modal dialogs of
// the screen layer (installed by the editor; the tests answer them). A
// null hook: a yes-or-no question is answered yes, the selection menu
// "Dismiss", and the tag-type chooser is said not to be available.
struct traceWindowQuestions {
  bool (*pfnAskYesNo)(const RWCString& soQuestion) = nullptr;
  etypeWhatToDoWithSelection (*pfnAskWhatToDoWithSelection)() = nullptr;
  // A read tag type and its comment; false when the user cancelled.
  bool (*pfnChooseReadTagType)(RWCString& soType, RWCString& soComment) = nullptr;
};
traceWindowQuestions& getTraceWindowQuestions();

class TedWin {
 public:
  // Makes the screen layer of a new pane: the owner, its row (0 at the
  // top), the compact layout of a show-all-traces window, and which rows
  // and parts it has (ABI bases, base caller's bases, consensus, editable
  // bases, read numbers in its scale, its own scroll bar).
  static TedWinDisplay* (*pfnMakeTedWinDisplay_)(TedWin* pTedWin, int nRow, bool bShowAllTraces, bool bShowABIBases,
                                                 bool bShowOmbryBases, bool bShowConsensus, bool bShowFragmentBases,
                                                 bool bShowFragmentPositions, bool bShowScrollBar);

  Teditor* pTeditor_;
  TedWinDisplay* pGuiTedWin_;
  LocatedFragment* pLocatedFragment_;
  bool bEditMadeHere_;
  RWTPtrVector<GuiColorText> aGuiColorTextArray_;
  int nGuiColorTextArrayOffset_;

  // The read's traces must be loaded (Fragment::readTraces). In pane mode
  // the pane opens centred on nConsPos, a column on the read.
  TedWin(Teditor* pTeditor, int nConsPos, LocatedFragment* pRead, int nRow, bool bShowAllTraces);
  ~TedWin();
  TedWin(const TedWin&) = delete;
  TedWin& operator=(const TedWin&) = delete;

  // The pane still exists: the questions a pane asks wait in nested event
  // loops, where other callbacks (a remote command, say) may remove it.
  static bool bIsAlive(const TedWin* pTedWin);

  ContigWin* pContigWinGet() const;
  LocatedFragment* pLocFragGet() const { return pLocatedFragment_; }
  int nNumberOfTracePoints() const;

  // ---- drawing ----
  void drawBasesAndTraces(bool bSetBasePixelPositions);
  void drawTraces();
  void drawCalledBases(eTeditorType eType);
  void drawCalledBases(int nFirst, int nLast, eTeditorType eType);
  void drawConsensusBases();
  void drawConsensusBases(int nStart, int nEnd);
  void drawFragmentBases();
  void drawFragmentBases(int nStart, int nEnd);
  void drawScale(bool bShared, bool bConsensusNumbers);
  void drawScale(int nStart, int nEnd, bool bShared, bool bConsensusNumbers);
  void drawCursor(bool bShow);
  void drawVerticalLineThroughTraces();
  void drawVerticalLineThroughTraces(int nConsPos);
  void getCalledBaseAndColor(int nIndex, bool& bPad, char& cBase, GuiColorText*& pColor, int& nPeak,
                             eTeditorType eType);
  void getFragBaseAndColor(int nConsPos, Ntide& nt, GuiColorText*& pColor);
  void getHighlightedBaseAndColor(int nConsPos, Ntide& nt, GuiColorText*& pColor);
  GuiColorText* pGetGuiColorTextForCalledBase(char c) const;
  GuiColorText* pGetGuiColorTextForSameAsContigWin(int nConsPos);
  GuiColorText* pGetGuiColorTextForTag(int nConsPos) const;
  void loadGuiColorTextArrayForTags(int nStart, int nEnd);
  bool bMustLoadGuiColorTextArrayForTags() const;
  void setBasePixelPositions();
  bool bScrolledOffScreen() const;
  void clearTedWin();

  // ---- scrolling ----
  void scrollToConsPos(int nConsPos);
  void scrollToConsPosAndRefresh(int nConsPos);
  void scrollToConsPosInCenter(int nConsPos);
  void scrollTedWin(int nLeftPoint);
  void userMovedScrollBar(int nLeftPoint);
  void userChangedHorizontalMagnification();
  void refreshAfterCompContig();
  void automaticallyScroll();

  // ---- cursor, keys, tags, undo button ----
  void updateReadSense();
  void setFragCursor(int nConsPos);
  void setConsCursor(int nConsPos);
  bool bCursorVisible() const;
  void userPushedArrowKey(bool bLeft);
  void popupTags(int nPixelX);
  void setUndoButtonState();

  // ---- highlighting and editing ----
  void startHighlight(int nConsPos);
  void continueHighlight(int nConsPos);
  void automaticScrollingTimer();
  void drawHighlightedRegion();
  void drawHighlightedBases(int nFirst, int nLast);
  void highlightFinished();
  void askUserWhatToDoWithSelection(etypeWhatToDoWithSelection& eAnswer, RWCString& soComment);
  void userPressedHotKey(etypeWhatToDoWithSelection eWhat);
  void userOverstruckNtide(char c);
  void insertColumnOfPads();
  void userPressedUserDefinedKey(const RWCString& soProgram, const RWCString& soArgument,
                                 const RWCString& soTagType);
  // The words of a user-defined key's command at column p, handed to the
  // program as they are, without a shell.
  std::vector<std::string> aUserDefinedKeyCommand(const RWCString& soProgram, const RWCString& soArgument,
                                                  int nConsPos) const;

 private:
  // The first and last columns of the points shown, or false.
  bool bColumnsOfPointsShown(int& nStart, int& nEnd) const;
  bool bCursorOnThisRead() const;
  // The cursor is on this read at a column shown; its column.
  bool bCursorOnThisReadShown(int& nConsPos) const;
  void recordStateForTests() const;
};

#endif
