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

#include <vector>

typedef struct _WidgetRec* Widget;

class Assembly;
class ColorMode;
class Contig;
class ContigView;
class ContigWinDisplay;
class EditAction;
class gotoItem;
class gotoList;
class GuiColorText;
class LocatedFragment;
class TedWin;
class Teditor;
class customTrack;
class guiMultiContigNavigator;
class tag;
struct popupMenuFilling;

// The keys the window tells apart; every other key is known by the
// character it types.
enum contigWinKey { eKeyShiftOrControl, eKeyLeft, eKeyRight, eKeyUp, eKeyDown, eKeyOther };

// The modifier bits of a button press that the window looks at (the X
// server's ShiftMask and ControlMask).
const unsigned int nContigWinShiftBit = 1u << 0;
const unsigned int nContigWinControlBit = 1u << 2;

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
  // The error rate into the window's field.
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

  // False once the window is gone from SorVel's list, or when it no longer
  // shows the contig (or that contig no longer holds the read): checked
  // after a nested dialog returns, since other callbacks run meanwhile.
  bool bStillShows(Contig* pContig, LocatedFragment* pLocFrag = nullptr) const;

  // ---- the cursor ----
  void moveCursorToConsPos(int nConsPos);
  void moveCursorToFragPos(int nConsPos, LocatedFragment* pLocFrag);
  // By window column (a click): on the consensus; on the read of a read
  // line; on a given read.
  void moveCursorToConsCharXPos(int nColumn);
  void moveCursorToFragChar(int nColumn, int nReadLine);
  void moveCursorToFragChar2(int nColumn, LocatedFragment* pLocFrag);
  void moveCursorToNextReadPos(LocatedFragment* pLocFrag);

  // ---- keyboard and mouse ----
  void inputButtonPress(int nButton, unsigned int nState, int nPixelX, int nPixelY);
  void inputButtonRelease(int nButton, int nPixelX, int nPixelY);
  // cChar is the first character the key types (0 when none).
  void inputKeyPress(contigWinKey eKey, char cChar, int nPixelX, int nPixelY, bool bFixedReadsArea = false);
  void userPushedLeftArrow();
  void userPushedRightArrow();
  void userPushedLeftArrowAboveComma();
  void userPushedRightArrowAbovePeriod();
  void userPushedUpArrow();
  void userPushedDownArrow();
  void userPushedControlA();
  void userPushedControlE();
  void pointerMoved(int nPixelX, int nPixelY);
  void showBaseQuality(int nColumn, int nLine, bool bOnRead, bool bFixedRead);
  void userTypedInConsPos(const RWCString& soText);
  // A selection from the press at the pixel (the consensus or a read).
  void guiStartHighlight(int nPixelX, int nPixelY);

  // ---- the selection and highlighted reads ----
  void clearHighlight();
  void startHighlight(int nColumn, bool bConsensus, int nReadLine);
  void continueHighlight(int nPixelX, int nPixelY);
  void continueHighlight3(int nConsPos);
  void userReleasedMouseButton1(int nPixelX, int nPixelY);
  void highlightFinished();
  void makeSelectionFromConsensus(int nLow, int nHigh);
  void makeSelectionFromARead(LocatedFragment* pLocFrag, int nLow, int nHigh);
  void toggleHighlightOfReadName(int nPixelX, int nPixelY, bool bFixedRead);
  void automaticScrollingTimer();
  void automaticallyScroll();

  // ---- tag information ----
  void popupTagInfoForTagsAtThisLocation(int nColumn, int nReadLine);
  void popupTagInfoForConsensusTagsAtThisLocation(int nColumn);
  // The tag windows of the place of the last right-button press.
  void guiPopupTagInfoForTagsAtThisLocation();

  // ---- the popup menu: its dynamic items for the last right-button press ----
  void fillPopupMenu(popupMenuFilling& filling);

  // ---- editing commands (each change is an edit action) ----
  void userOverstrikingConsensus(int nConsPos, char cNewBase);
  void editAllReads(LocatedFragment* pReadToMatch, int nConsPos);
  void makeAllReadsNAtThisLocation(int nColumn);
  void changeToXsToLeftInAllReads();
  void changeToXsToRightInAllReads();
  void changeToXsInAllReads(char cDirection);
  void trimConsensusOnRight();
  void createCloneEndTag(bool bInsertToTheRight);
  void complementContig();
  void tearContigs(int nColumn);
  void putReadIntoItsOwnContig(LocatedFragment* pLocFrag);
  void removeHighlightedReads();

  // ---- the trace window ----
  // One read's traces in a new pane at the top of a pane-mode trace window.
  void popupTracesByConsensusPosition(LocatedFragment* pLocFrag, int nConsPos);
  void scrollExistingTracesOrPopupIfNecessary(LocatedFragment* pLocFrag, int nConsPos);
  void popupTracesByCursorPosition(int nColumn, int nReadLine);
  void popup4BestTracesByCursorPosition(int nColumn);
  void popup4BestTracesByConsensusPosition(int nConsPos);
  void find4BestReads(int nConsPos, LocatedFragment*& pUncompAgree, LocatedFragment*& pUncompDisagree,
                      LocatedFragment*& pCompAgree, LocatedFragment*& pCompDisagree);
  void showAllTraces(int nColumn);
  // The traces of all reads at the position, in a show-all-traces window.
  void showAllTracesByConsensusPosition(int nConsPos);
  TedWin* pGetTedWinByLocatedFragment(const LocatedFragment* pLocFrag) const;
  // The trace window's "prev" and "next" buttons.
  void navigateToNextOrPreviousItem(bool bNext);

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

  // ---- information about the contig and the cursor's column ----
  void showContigInfo();
  void showTemplateInfo();
  void showUncalledPeakInfo();
  void whatIsDepthOfCoverage();
  void bamInfoAtCursor();
  void genotypeAtCursor();
  // The contig's error rate per 10 kb as the window's field shows it.
  RWCString soGetContigErrorRate() const;
  void turnOnOrOffStartNumberingConsensusStartingAtUserDefinedPosition();

  // ---- reads fixed at the top ----
  bool bIsReadFixedAtTop(const LocatedFragment* pLocFrag) const;
  int nGetFixedReadLineFromLocatedFragment(const LocatedFragment* pLocFrag) const;
  // Adds the read as the last fixed line, growing the area by one line;
  // refused with a message when the reads below would keep less than one
  // line of height.
  void fixReadAtTop(LocatedFragment* pLocFrag);
  void unfixReadAtTop(LocatedFragment* pLocFrag);
  // Drops the fixed reads that are no longer in the window's contig
  // (removed, torn off, joined elsewhere, or another contig shown).
  void dropFixedReadsNotInContig();
  void drawFragmentNamesOfFixedReads();
  void drawBasesOfFixedReads();
  int nFragLineFromPixelYOfFixedRead(int nPixelY) const;
  void moveCursorToFragCharFixedRead(int nColumn, int nFixedLine);
  void startHighlightOfFixedRead(int nColumn, int nFixedLine);
  void popupTracesByCursorPositionFixedReads(int nColumn, int nFixedLine);
  void inputFixedReadsButtonPress(int nButton, unsigned int nState, int nPixelX, int nPixelY);
  void inputFixedReadsButtonRelease(int nButton, int nPixelX, int nPixelY);
  // The fixed-reads menu: only the unfix item of the read pressed.
  void fillPopupMenuFixedReads(popupMenuFilling& filling);

  // ---- navigators ----
  void createMultiProblemNavigator();
  void createLowConsensusQualityNavigator();
  void createHighQualityDiscrepancyNavigator(bool bExcludeCompressionOrG_dropoutTags, bool bExcludeMostPads);
  void createEditedNavigator();
  void createEditedButNotNsNavigator();
  // Asks for a tag type, then lists those tags in the contig's order.
  void createTagsNavigator();
  void createUnalignedHighQualityNavigator2();
  // The exons of the highlighted reads in a navigator whose extra button
  // goes to an exon's right end.
  void navigateByExonsInHighlightedReads();
  void gotoRightEndOfExon(const gotoItem* pItem);

  // ---- splice sites ----
  // The cursor to the read's next (previous) splice site from the padded
  // position, or to its last (first) position; the bell when there is none.
  void jumpToNextSpliceSite(LocatedFragment* pLocFrag, int nConsPos);
  void jumpToPrevSpliceSite(LocatedFragment* pLocFrag, int nConsPos);
  // The cursor, on the consensus, to the BED track's next (previous)
  // feature boundary.
  void jumpToNextSpliceSiteInBedTrack(int nTrack, int nConsPos);
  void jumpToPrevSpliceSiteInBedTrack(int nTrack, int nConsPos);
  void jumpToNextOrPrevSpliceSiteInBedTrack(int nTrack, int nConsPos, bool bNext);

  // ---- user-defined keys ----
  // Runs the key's program with the cursor's place as its arguments, then
  // tags the cursor's base with the key's tag type unless it is "none".
  void userPressedUserDefinedKey(const RWCString& soProgram, const RWCString& soArgument,
                                 const RWCString& soTagType);

  // ---- telling the assembler not to overlap discrepant reads ----
  // At the window column: marks the reads of the distinct good patterns
  // high quality, or advises.
  void tellQuelpNotToOverlapReadsDiscrepantAtThisLocation(int nColumn);

  // ---- how the reads are sorted ----
  // Sorting by quality at the cursor on (the at-cursor setting becomes
  // "quality") or off ("none"); re-sorts and redraws when the cursor shows.
  void sortByQualityValuesAtCursor(bool bOn);
  // The read-sort dialog changed the at-cursor setting, or the standing
  // order (alphabetical when bAlphabetical): re-sort the view and redraw.
  void sortAtCursorSettingChanged(const RWCString& soHow);
  void sortAlphabeticallyOrByStrandChanged(bool bAlphabetical);

  // ---- highlighted reads ----
  // Asks first when reads of the contig are highlighted already, then opens
  // the string dialog.
  void maybeHighlightReadsWithStringAtCursor();
  // Highlights the reads over the cursor that spell the string (lower
  // case, pads removed, both in place) from the cursor rightwards.
  void highlightReadsWithStringAtCursor(RWCString& soString);
  void highlightMatesOfHighlightedReads();
  // Appends the read's name (and the option words, when given) to the
  // project's read-list file, highlights the read and redraws.
  void addReadNameToReadListFile(LocatedFragment* pLocFrag, const RWCString* pOptions);

  // ---- custom tracks ----
  // The Add Track dialog for this window.
  void popupAddTrackWindow();
  // Appends a track read by the dialog, lays the tracks out and redraws.
  void addTrack(customTrack* pTrack);
  // Lays the tracks out again after a height changed (no redraw).
  void recalculateCustomTrackPositions();
  void removeTrackJustMessage();
  void removeTrackReally(int nTrack);
  // The Change Track Height dialog for a track.
  void editTrack(int nTrack);
  void drawCustomTracks();

 private:
  void takeNewContigView(int nStartConsPos, int nEndConsPos);
  // Takes the cursor away (the window's and the trace panes'), puts it on
  // the read or else on the consensus at the position, and validates it.
  void placeCursor(LocatedFragment* pLocFrag, int nConsPos);
  void resetVerticalScrollBarForView();
  void drawTagRunsOfLine(bool bRead, LocatedFragment* pRead, int nLine, int nLastColumn);
  // Lines for the tests: the state of the window after a full redraw or a
  // move of the cursor.
  void recordStateForTests() const;
  // A new consensus tag, and a tag of a type on every read over a range,
  // through their edit actions.
  void addConsensusTagByEdit(tag* pTag);
  void addTagsToAllReadsByEdit(Contig* pContig, int nStart, int nEnd, const RWCString& soType,
                               const RWCString& soComment);
  // The left or right arrow keys: a step of nStep to the left or right.
  void moveCursorSideways(int nStep);
  // Loads the read's traces; a failure other than a system failure is
  // shown over the window and passed on marked as shown.
  void readTracesOrShow(LocatedFragment* pLocFrag);
  // A new trace window; a failure not yet shown is shown over the window
  // and passed on marked as shown.
  void makeTeditor(int nPanes, bool bShowAll);
  // Room for n more panes at the top of the open pane-mode trace window.
  void makeRoomForPanes(int nPanes);
};

// Whether the window is still one of SorVel's windows: a dialog that keeps
// a pointer to its window checks this before it acts.
bool bContigWinIsOpen(const ContigWin* pContigWin);

// The highlighted reads' names, one a line, appended to the file: of every
// contig of the assembly (pJustThisContig null) or of one contig. Returns
// how many were written; a file that cannot be opened or written fails.
int nAppendHighlightedReadNames(const RWCString& soFile, Assembly* pAssembly, Contig* pJustThisContig);

// The option words of the read-list file's options list, from the setting.
std::vector<RWCString> aReadListOptionWords();
// The option words chosen (1-based positions in the list, ascending),
// separated by one blank, and the positions as the remembered choice.
void chooseReadListOptions(const std::vector<RWCString>& aWords, const std::vector<int>& aChosenPositions,
                           RWCString& soOptions, RWCString& soChosenPositions);

// The reads of the view that show one of at least two distinct good
// five-base patterns around padded position p are made high quality over
// those columns, one edit action each. With fewer patterns: advice when
// bAdvise (boxes over the window, or the application), else the reads of
// the one pattern (if any) are marked.
void tellQuelpNotToOverlapReadsDiscrepantAtThisLocation(ContigView* pView, int p, bool bAdvise, ContigWin* pWin);
void tryToHelpUserToTellQuelpToNotOverlapDiscrepantReads(ContigView* pView, int p, Widget parent);

// The exons of the contig's highlighted reads as navigation entries, in the
// contig's read order, each read's exons left to right and numbered in its
// direction of sequencing (an intron is a run of 30 pads); how many reads
// are highlighted, and whether any has an intron.
gotoList* pMakeListOfExonsInHighlightedReads(Contig* pContig, int& nHighlightedReads, bool& bSomeIntron);
// The extra button of the exon navigator; the client data is the window.
void cbGotoExonRightEnd(const gotoItem* pItem, void* pContigWin);

#endif
