#ifndef CONTIGWIN_H
#define CONTIGWIN_H

// One aligned reads window: the contig it shows, the stretch on screen (the
// left-edge position and the top read line) with the view of its reads, the
// colour mode, the edit cursor, the trace window that belongs to it and its
// screen layer. This object decides what is shown and drawn; the screen
// layer (ContigWinDisplay, in the editor GuiContigWin) only turns columns and
// read lines into pixels and X calls, so everything here runs without a
// display.

#include "editCursor.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtptrvector.h"

class ColorMode;
class Contig;
class ContigView;
class ContigWinDisplay;
class EditAction;
class GuiColorText;
class LocatedFragment;
class TedWin;
class Teditor;
class customTrack;
class guiMultiContigNavigator;
class tag;

class ContigWin {
 public:
  Contig* pContig_;
  Teditor* pTeditor_;
  ColorMode* pColorMode_;
  EditCursor editCursor_;
  // The tag colour of each shown column of the line being drawn.
  RWTPtrVector<GuiColorText> aguiColorTextArray_;
  int nReadLineOfLastClick_;
  int nLastPointerConsPos_;
  int nLastPointerReadLine_;
  guiMultiContigNavigator* pGuiMultiContigNavigator_;
  int nTopVisibleReadLine_;
  int nLeftEdgeConsensusPosition_;
  // The view of the shown stretch; the window owns it and frees the one it
  // replaces (whoever needs a view longer keeps a copy of its own).
  ContigView* pContigView_;
  ContigWinDisplay* pGuiContigWin_;
  bool bNoVerticalLineDrawn_;
  int nVerticalLineViewPos_;
  RWTPtrOrderedVector<LocatedFragment> aReadsFixedAtTop_;
  RWTPtrOrderedVector<customTrack> aCustomTracks_;

  // Makes the screen layer of a new window (installed by the editor, or by
  // a test or benchmark that runs windows without a display).
  static ContigWinDisplay* (*pfnMakeContigWinDisplay_)(ContigWin* pContigWin);

  // A window without a contig, shown and added to SorVel's list.
  ContigWin();
  ~ContigWin();
  ContigWin(const ContigWin&) = delete;
  ContigWin& operator=(const ContigWin&) = delete;

  // ---- the window and its contig ----
  void initializeContigWinForNewContig(int nConsPos, bool bCenter);
  // Dismiss: refused with a message while a compare-contigs window uses it.
  void deleteIfOK();
  void getNewContigView();
  void editNotify(EditAction* pEditAction);
  void refreshContigWinAndTeditor();
  void refreshAfterCompContig();
  void setAceFileLabel(const RWCString& soName);
  void refreshContigName();
  void raiseWindow();
  void setTopAndBottomVisibleFragments();
  int nGetDisplayedBasesWide() const;
  int nGetDisplayedReadsHigh() const;
  int nGetRightEdgeConsensusPosition() const;
  // The sort order at the cursor, applied to the view when the cursor is
  // shown; then its description in the message line.
  void maybeSortReadsAtCursor();
  void displayHowReadsAreSorted();
  void displayContigErrorRate();

  // ---- geometry and scrolling ----
  void emptySlider();
  void emptyVerticalScrollBar();
  void setSliderForNewContig();
  void setVerticalScrollBarForNewContig();
  void resetSliderMax();
  void resetRoomForReadNames();
  void horizontalScrollBarMoved(int nNewLeftEdge);
  void scrollToConsensusPos(int nConsPos);
  void scrollToConsensusPosInCenter(int nConsPos);
  void scrollToConsensusPosInCenterAndSetCursorOnConsensus(int nNewCursorConsPos);
  void scrollToLeftOrRightEndOfConsensus(bool bLeft);
  void scrollToCursor();
  void scrollLeft();
  void scrollLeftLeft();
  void scrollRight();
  void scrollRightRight();
  void verticalScrollBarMoved(int nTopLine);
  void verticalScrollBarMoved2(int nDelta);
  void verticalScrollToMakeThisReadVisible(LocatedFragment* pLocFrag);
  void windowResized();
  int nGetReadLineFromLocatedFragment(LocatedFragment* pLocFrag) const;

  // ---- the cursor (the moves the other windows and the shell use) ----
  void moveCursorToConsPos(int nConsPos);
  void moveCursorToFragPos(int nConsPos, LocatedFragment* pLocFrag);
  // One base along the read (not past its end), the trace panes following.
  void moveCursorToNextReadPos(LocatedFragment* pLocFrag);

  // ---- drawing ----
  void drawBasesAndConsensus(bool bClearFirst);
  void drawScale();
  void drawScaleUnpadded();
  void drawScalePadded();
  void drawProteinTranslation();
  void drawConsensus();
  void drawFragmentNames();
  void drawBases();
  void drawHighlightedBases();
  void drawSequencingDirectionArrow(const LocatedFragment* pLocFrag);
  void drawCursor(bool bShow);
  void drawCursor2(bool bShow);
  void drawCursorOnReadFixedAtTop(bool bShow);
  void drawTeditorCursors(bool bShow);
  void clearAllCursors();
  void drawVerticalLineAtCursorNoRedraw();
  void drawVerticalLineAtCursorIfNecessary();
  void toggleVerticalLineAtCursor();
  void toggleHorizontalLineAtCursor();
  bool bGetEntireVisibleConsensusBases(RWCString& soBases, int& nColumn);
  bool bDrawSeparatorBetweenTopAndBottomStrandReads() const;
  bool bIsEditCursorVisible() const;
  int nFragLineFromPixelY(int nPixelY) const;
  int nGetFragmentBasesMaxPixelY() const;
  // The read line of the last read shown, clipped to the view.
  int nGetLastReadLineDrawn() const;
  // Padded position of the last column shown.
  int nGetLastShownConsensusPosition() const;
  bool bIsThisTraceDisplayed(const LocatedFragment* pLocFrag) const;

  // ---- the trace window ----
  // One read's traces in a new pane at the top of a pane-mode trace window.
  void popupTracesByConsensusPosition(LocatedFragment* pLocFrag, int nConsPos);
  // The traces of all reads at the position, in a show-all-traces window.
  void showAllTracesByConsensusPosition(int nConsPos);
  TedWin* pGetTedWinByLocatedFragment(LocatedFragment* pLocFrag);
  // The trace window's "prev" and "next" buttons.
  void navigateToNextOrPreviousItem(bool bNext);

  // ---- colours ----
  void colorMeansMatch();
  void colorMeansQuality();
  void colorMeansEdited();
  void colorMeansQualityAndTags();
  void colorMeansEditedAndTags();
  void setColorMode(ColorMode* pColorMode);
  bool bColorModeShowsReadTags() const;
  bool bColorModeShowsConsensusTags() const;
  void GetColorAndBaseForRead(LocatedFragment* pRead, int nConsPos, GuiColorText*& pColor, char& cBase);
  void GetColorAndBaseForConsensus(int nConsPos, GuiColorText*& pColor, char& cBase);
  // The next run of neighbouring bases with the very same colour record, at
  // or after window column nColumn and not past nLastColumn; nColumn moves
  // past it.
  bool bGetNextColorWordForRead(LocatedFragment* pRead, int& nColumn, int nLastColumn, int& nWordColumn,
                                RWCString& soWord, GuiColorText*& pColor);
  bool bGetNextColorWordForConsensus(int& nColumn, int nLastColumn, int& nWordColumn, RWCString& soWord,
                                     GuiColorText*& pColor);

  // ---- tags ----
  void loadGuiColorTextArrayForTags(LocatedFragment* pRead);
  void loadGuiColorTextArrayForConsensusTags();
  GuiColorText* pGetGuiColorTextForTag(int nConsPos);
  bool bGetNextTagOnLine(bool bRead, LocatedFragment* pRead, int& nColumn, int nLastColumn, int& nTagColumn,
                         int& nChars, GuiColorText*& pColor);
  bool bGetNextTaggedBasesForRead(LocatedFragment* pRead, int& nColumn, int nLastColumn, int& nTagColumn,
                                  RWCString& soBases, GuiColorText*& pColor);
  bool bIsOnScreen(int nStartPos, int nEndPos, int& nStartShown, int& nEndShown) const;
  bool bTagIsOnScreen(tag* pTag, LocatedFragment* pLocFrag, int& nStartShown, int& nEndShown) const;

 private:
  void takeNewContigView(int nStartConsPos, int nEndConsPos);
  // Takes the cursor away (the window's and the trace panes'), puts it on
  // the read or else on the consensus at the position, and validates it.
  void placeCursor(LocatedFragment* pLocFrag, int nConsPos);
  void resetVerticalScrollBarForView();
  void drawTagRunsOfLine(bool bRead, LocatedFragment* pRead, int nLine, int nLastColumn);
  // A line for the tests: the state of the window after a full redraw.
  void recordStateForTests() const;
};

#endif
