#ifndef ASSEMBLYVIEW_H
#define ASSEMBLYVIEW_H

// The assembly view: the whole assembly in one window. Every scaffold (an
// ordered, oriented chain of contigs) is a run of grey contig bars on a row,
// each bar labelled and scaled; around the bars are the forward/reverse read
// pairs, the depth graphs, the sequence-match arcs, the clone ends and the
// rows of tags. The user points at objects to have them described in the
// message line, clicks to list them, finds contigs, zooms and scrolls, and
// edits the contig order.
//
// This object decides what is drawn where and what a pointer motion or a
// click means; its screen layer (assemblyViewDisplay, in the editor
// GuiAssemblyView) only builds the widgets and turns the drawing calls into
// X calls, so everything here runs without a display. At most one view
// exists; SorVel holds it.

#include <unordered_map>
#include <vector>

#include "assemblyViewDisplay.h"
#include "filename.h"
#include "fwdRevPair2.h"
#include "rwcstring.h"
#include "rwt2dptrvector.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"

class Assembly;
class Contig;
class GuiColorText;
class LocatedFragment;
class clScaffold;
class displayDigest;
class gotoItem;
class gotoList;
class restrictionFragment;
class seqMatch;
class subcloneTTemplate;
class tag;

class assemblyView {
 public:
  enum eHighlightType { eHighlight = 1, eUnhighlight = 2 };

  assemblyViewDisplay* pDisplay_ = nullptr;
  Assembly* pAssembly_ = nullptr;

  // colour records, made when the window is built and never freed
  GuiColorText* pGuiColorTextContigs_ = nullptr;
  GuiColorText* pGuiColorTextContigNames_ = nullptr;
  GuiColorText* pGuiColorTextConsistentFwdRevPairs_ = nullptr;
  GuiColorText* pGuiColorTextConsistentFwdRevPairDepth_ = nullptr;
  GuiColorText* pGuiColorTextTooFewConsistentFwdRevPairs_ = nullptr;
  GuiColorText* pGuiColorTextConsistentGapSpanningFwdRevPair_ = nullptr;
  GuiColorText* pGuiColorTextInconsistentFwdRevPair_ = nullptr;
  GuiColorText* pGuiColorTextScale_ = nullptr;
  GuiColorText* pGuiColorTextScaleNumbers_ = nullptr;
  GuiColorText* pGuiColorTextHighlight_ = nullptr;
  GuiColorText* pGuiColorTextDirectSequenceMatches_ = nullptr;
  GuiColorText* pGuiColorTextInvertedSequenceMatches_ = nullptr;
  GuiColorText* pGuiColorTextReadDepth_ = nullptr;
  GuiColorText* pGuiColorTextDiscrepanciesNotIndels_ = nullptr;
  GuiColorText* pGuiColorTextDiscrepanciesIndels_ = nullptr;
  GuiColorText* apGuiColorTextDigestFragment_[10] = {};
  GuiColorText* pGuiColorTextCloneEnd_ = nullptr;
  GuiColorText* pGuiColorTextRestrictionFragmentPairTooFarApart_ = nullptr;

  int nPixelsAboveContigBar_ = 100;  // S
  int nLongestScaffoldLength_ = 0;   // L
  double dPixelsPerBase_ = 0.004;    // Z
  long lWidthOfScaleTicks_ = 1;      // W
  int nHorizontalScrollPosition_ = 0;
  int nVerticalScrollPosition_ = 0;
  bool bWindowComplete_ = false;
  int nNumberOfScaffoldRows_ = 0;
  bool bShowConsistentFwdRevPairDepth_ = false;
  bool bShowConsistentFwdRevPairs_ = false;
  bool bShowGapSpanningFwdRevPairs_ = false;
  bool bShowConsistentFwdRevPairsBetweenDifferentScaffolds_ = false;
  bool bShowRestrictionDigestCutSites_ = false;
  int nWhichInconsistentFwdRevPairs_ = 2;  // 1 none, 2 filtered, 3 all
  bool bShowLegsOnSquares_ = false;
  bool bDoNotShowSpecifiedTemplates_ = false;
  RWTPtrOrderedVector<fwdRevPair2> aCurrentlyHighlightedFwdRevPairs_;
  RWTPtrOrderedVector<fwdRevPair2> aClickedFwdRevPairs_;  // owned copies
  RWTPtrOrderedVector<seqMatch> aCurrentlyHighlightedSeqMatches_;
  RWTPtrOrderedVector<seqMatch> aClickedSeqMatches_;
  RWTPtrOrderedVector<tag> aCurrentlyHighlightedTags_;
  // the digest fragments under the pointer; not owned (they belong to the
  // digests of the digest windows)
  RWTPtrOrderedVector<restrictionFragment> aCurrentlyHighlightedFragments_;
  RWTPtrOrderedVector<clScaffold> aScaffolds_;  // owned, longest first
  arrayOfFwdRevPairTriangles aArrayOfFwdRevPairTriangles_;
  arrayOfFwdRevPairLines aArrayOfFwdRevPairLines_;
  arrayOfFwdRevPairSquares aArrayOfFwdRevPairSquares_;
  RWT2DPtrVector<RWTPtrOrderedVector<seqMatch> >* p2DArrayOfArrayOfSeqMatches_ = nullptr;
  // the clicked-pairs navigator (a handle of the navigator window), owned
  void* pNavigator_ = nullptr;
  // the "Put Reads Into Their Own Contigs" window of this view, or null
  void* pRemoveReads_ = nullptr;
  RWTValOrderedVector<RWCString> aTemplatesToNotShow_;
  FileName filTemplatesToNotShow_;  // the file aTemplatesToNotShow_ was read from
  void* pReorderContigs_ = nullptr;
  void* pReorientContigs_ = nullptr;
  bool bReorientContigsRestarting_ = false;
  RWTPtrOrderedVector<seqMatch> aSeqMatches_;  // owned
  bool bSeqMatchesRead_ = false;
  int nButtonPressX_ = 0;
  int nButtonPressY_ = 0;
  RWTPtrOrderedVector<RWT2DPtrVector<RWTPtrOrderedVector<tag> > > aScaffoldRowTagBars_;
  int nNumberOfTagCells_ = 0;

  // Makes the screen layer of a new view (installed by the editor, or by a
  // test or benchmark that runs views without a display).
  static assemblyViewDisplay* (*pfnMakeAssemblyViewDisplay_)(assemblyView* pView);

  assemblyView();
  ~assemblyView();
  assemblyView(const assemblyView&) = delete;
  assemblyView& operator=(const assemblyView&) = delete;

  // Makes a new view of the assembly, registers it with SorVel and builds
  // its window; null when it closed itself again (no scaffolds) or failed
  // (the failure is passed on, the half-built view deleted).
  static assemblyView* pOpenNewAssemblyView(Assembly* pAssembly);
  // Raises the open view, or opens one; the main window's "Assembly View".
  static void openOrRaiseAssemblyView();

  // ---- the window (assemblyView.cpp) ----
  void createWindow(Assembly* pAssembly);
  void drawEverything(bool bRecalculate, bool bClearFirst);
  void setContigScaffolds();
  void raiseWindow();

  // ---- layout, zoom and scrolling (assemblyViewLayout.cpp) ----
  int nGetAssemblyViewWindowWidth() const;
  int nGetAssemblyViewWindowHeight() const;
  int nGetCharWidth() const;
  int nGetCharHeight() const;
  int nGetRowHeight() const;  // H
  int nGetPixelXFromScreenScaffoldPos(int nPos) const;
  int nGetPixelXFromScaffoldPos(int nScaffold, int nPos) const;
  int nGetPixelXFromContigBase(int nScaffold, Contig* pContig, int nUnpaddedPos) const;
  int nGetTopOfScaffold(int nScaffold) const;
  int nGetHeightFromSize(int nSize) const;
  int nGetScaffoldForContig(Contig* pContig) const;
  double dCalculateInitialZoomFactor() const;
  long lCalculateWidthOfScaleTicks() const;
  void arrangeScaffoldsOnScreen();
  void drawScaffolds();
  void drawScaffold(int nScaffold);
  void drawContigBar(int nContig, int nScaffold);
  // Where the contig's bar lies, in pixels across, before it is cut to
  // the window: apart from its neighbours by about 10 pixels.
  void getContigBarSpan(int nContig, int nScaffold, int& nLeft, int& nRight) const;
  void drawContigLabels(int nScaffold);
  void drawScaleForEachContigInScaffold(int nScaffold);
  void drawScaleTick(int nScaffold, int nScaffoldPos, int nUnpaddedPos, int& nLastLabelRight);
  // The contig bars that lie at least partly in the window, as
  // "name:left,top,right,bottom" in pixels, separated by blanks.
  RWCString soGetContigBarsInWindow() const;
  // The band above (and below) each bar never shrinks below the room the
  // depth scale needs for its bottom and top labels.
  int nGetSmallestBandHeight() const;
  void userZoomed(int nHow);
  void zoomVertically(int nHow);
  void zoomHorizontally(int nHow);
  void setHorizontalScrollBar();
  void setVerticalScrollBar();
  // the values of the scroll bars; with bShortSliderAtEnd the horizontal
  // slider ends at the longest scaffold's end
  viewScrollBar horizontalScrollBarValues(bool bShortSliderAtEnd) const;
  viewScrollBar verticalScrollBarValues() const;
  void adjustScrollBarsWhenZoom(bool bSetHorizontalValue, bool bSetVerticalValue);
  void horizontalScrollBarMoved(int nValue);
  void programMovedHorizontalScrollBar(int nValue);
  void verticalScrollBarMoved(int nValue);
  void programScrollVertically(int nY);
  void userResizedWindow();
  int nGetRightEdgePixelX() const;
  int nGetBottomEdgePixelY() const;
  bool bIsOnScreen(int nX, int nY) const;
  // the label of a contig: its short name, "c" when shown reversed
  RWCString soGetContigLabel(Contig* pContig) const;

  // ---- forward/reverse pairs (assemblyViewPairs.cpp) ----
  void calculateWhereFwdRevPairsAre();
  void drawFwdRevPairs(bool bRecalculate);
  fwdRevPair2* pCalculateWhereSingleFwdRevPairIs(LocatedFragment* p1, LocatedFragment* p2, bool bConsistent,
                                                 char cProblem);
  fwdRevPair2* pConsistentFwdRevPairWithinSingleContig(LocatedFragment* p1, LocatedFragment* p2, int nScaffold);
  fwdRevPair2* pConsistentGapSpanningPair(LocatedFragment* p1, LocatedFragment* p2, int nScaffold);
  fwdRevPair2* pConsistentPairBetweenDifferentScaffolds(LocatedFragment* p1, LocatedFragment* p2, int nScaffold1,
                                                        int nScaffold2);
  fwdRevPair2* pBadFwdRevPairInSameScaffold(LocatedFragment* p1, LocatedFragment* p2, int nScaffold, char cProblem);
  fwdRevPair2* pBadFwdRevPairInDifferentScaffolds(LocatedFragment* p1, LocatedFragment* p2, int nScaffold1,
                                                  int nScaffold2, char cProblem);
  void filteredBadFwdRevPairs();
  // the scaffold position of a read's outer end
  int nGetOuterScaffoldPos(LocatedFragment* pLocFrag) const;
  void appendGlyph(fwdRevPair2* pGlyph);
  // Each template's pair and whether it agrees with the contigs and the
  // scaffolds, worked out once per view (the scaffolds stay as the view
  // was built; templates rebuilt since then are looked at again).
  struct templatePair {
    subcloneTTemplate* pTemplate;
    LocatedFragment* pRead1;
    LocatedFragment* pRead2;
    bool bConsistent;
    char cProblem;
  };
  std::vector<templatePair> aTemplatePairs_;
  const void* pTemplatePairsOf_ = nullptr;
  int nTemplatePairsOf_ = -1;
  void findTemplatePairsIfNecessary();
  // the outer scaffold position of each read asked for, for the view's life
  mutable std::unordered_map<const LocatedFragment*, int> mOuterScaffoldPos_;

  // ---- depth graphs (assemblyViewDepth.cpp) ----
  int nGetNumberOfBasesPerFwdRevPairPoint() const;
  int nGetPixelYFromNumberOfFwdRevPairs(int nDepth, int nScaffold) const;
  void drawFwdRevPairDepth();
  void drawFwdRevPairDepthForOneContig(int nScaffold, int nContig);
  void drawReadDepth();
  void drawReadDepthForOneContig(int nScaffold, int nContig);
  void drawMultipleDiscrepancies();
  void drawMultipleDiscrepanciesForOneContig(int nScaffold, int nContig);
  void drawReadDepthScaleAllScaffolds();
  void drawReadDepthScaleForOneScaffold(int nScaffold);

  // ---- pointing and clicking (assemblyViewPointing.cpp) ----
  void pointerMoved(int nX, int nY);
  // A mouse button press at a pixel of the drawing area.
  void userPushedMouseButton(int nButton, int nX, int nY);
  void userPushedMouseButton3InDrawingArea();
  void userPushedGotoAlignedReadsWindow();
  void drawClickedObjects(bool bShow);
  void programHighlightsRead(LocatedFragment* pLocFrag);
  void displayContigLocation(int nX, int nY, RWCString& soMessage, bool& bOnContig, Contig*& pContig,
                             int& nUnpaddedPos);
  void displayReadDepth(RWCString& soMessage, Contig* pContig, int nUnpaddedPos);
  void displayFwdRevPairDepth(RWCString& soMessage, Contig* pContig, int nUnpaddedPos);
  void displayHighlightedObjects(RWCString& soMessage);
  void displayMessageAtBottom(const RWCString& soMessage);
  bool bIsPointerYOnAScaffoldRowOrItsTags(int nY, int& nScaffold) const;
  bool bIsPointerXOnAContig(int nScaffold, int nX, Contig*& pContig, int& nUnpaddedPos, bool& bComplemented) const;
  void unhighlightCurrentFwdRevPairs();
  void highlightNewObject(fwdRevPair2* pGlyph);
  void unhighlightClickedObjects();
  void highlightClickedObjects();
  void highlightClickedFwdRevPairs();
  void highlightClickedSeqMatches();
  void displayPopupBoxForClickedObjects();
  void displayPopupBoxForClickedFwdRevPairs();
  void makeGotoItemsForSubclone(fwdRevPair2* pGlyph, gotoList* pList);
  void userClickedButtonInNavigatorWindow();
  bool bIsPairGlyphUnderPixel(fwdRevPair2* pGlyph, int nX, int nY) const;
  // The message line's text after the last pointer motion (for the tests).
  RWCString soLastMessage_;
  // The clicked-pairs navigator's list (owned by the navigator once shown).
  gotoList* pNavigatorList_ = nullptr;

  // ---- commands (assemblyViewCommands.cpp) ----
  void findContig();
  void findContigByName(const RWCString& soText);
  void userPushedDigestCutSites();
  void drawCloneEnds();
  void drawCloneEndTag(tag* pTag);
  void guiDrawCloneEndTag(int nScaffold, int nScaffoldPos, bool bPointsRight);
  void readFileOfTemplatesToNotShowIfItExists();
  void readFileOfTemplatesToNotShow(const FileName& filName);
  void markFwdRevPairsForThoseNotToShow();
  void showDocumentationForAssemblyView();

  // ---- tags (assemblyViewTags.cpp) ----
  bool bIsThisADesiredTagType(const RWCString& soType, int& nLine) const;
  int nGetTagCellIndexFromContigBase(int nScaffold, Contig* pContig, int nUnpaddedPos) const;
  void getConsPosRangeOfTagCell(int nCell, int nScaffold, Contig* pContig, int& nPaddedStart, int& nPaddedEnd,
                                bool& bProblems) const;
  void getTagCellRangeForTag(Contig* pContig, int nScaffold, tag* pTag, int& nFirstCell, int& nLastCell,
                             bool& bEmpty) const;
  void calculateTagLines();
  void drawTags();
  void drawTagsOnOneScaffoldRow(int nRow);
  void drawTagCell(int nRow, int nLine, int nCell, GuiColorText* pColor, bool bUseBackground);
  void highlightTags(int nX, int nY);
  void highlightTag(tag* pTag, eHighlightType eKind);
  bool bCheckIfOnATag(int nX, int nY, RWTPtrOrderedVector<tag>* pTags) const;
  void checkIfOnATag(int nX, int nY, RWCString& soMessage) const;
  int nGetFirstScaffoldOnScaffoldRow(int nRow) const;
  int nGetTopOfTagLines(int nRow) const;
  bool bReadTagOccupiesCell(tag* pTag, int nCellStart, int nCellEnd) const;
  void userPushedGotoTagInAlignedReadsWindow();
  void userPushedHideOrShowTags();
  void freeTagLines();

  // ---- restriction digest fragments (assemblyViewDigest.cpp) ----
  static const int nMaxNumberOfRestrictionEnzymeLines = 10;
  // Gives each digest of the open digest windows its line: the first ten
  // 0 to 9, every further one -2 (never drawn).
  void assignEnzymeLinesToFragments();
  // The digest lines the layout reserves: the digests of all open digest
  // windows, at most ten.
  int nGetNumberOfDisplayedRestrictionEnzymes() const;
  void drawRestrictionDigestFragments();
  void drawRestrictionEnzymeFragment(restrictionFragment* pFragment, bool bHighlight);
  // Whether the fragment has a place in the view: its scaffold and its left
  // and right scaffold positions.
  bool bIsFragmentDisplayed(restrictionFragment* pFragment, int& nScaffold, int& nLeftScaffoldPos,
                            int& nRightScaffoldPos);
  // The top pixel row of digest line nLine under the scaffold's bar.
  int nGetTopOfDigestLine(int nScaffold, int nLine) const;
  void highlightRestrictionDigestFragments(int nX, int nY);
  void displayHighlightedRestrictionDigestCutSites(RWCString& soMessage);
  GuiColorText* pGetGuiColorTextForRestrictionFragment(restrictionFragment* pFragment, bool bHighlight);
  // A digest window closed or joined its fragments again: the highlighted
  // fragments are forgotten and the view redrawn.
  void digestFragmentsChanged();
  // The click popup's "Goto fragment in digest window".
  void userPushedGotoFragmentInDigestWindow();

  // ---- sequence matches (assemblyViewSeqMatches.cpp) ----
  void parseTrindleOutput();
  bool bFastaFileMatchesAceFile(const FileName& filFasta);
  // A problem of the sequence-match file is told once for the file as it
  // is: the views rebuilt after edits keep quiet about it, a rewritten file
  // is told of afresh. A new run of the comparison forgets what was told.
  void tellOfSeqMatchFileProblem(const RWCString& soMessage, bool bNameAceFile = true, bool bError = true);
  static void forgetToldSeqMatchFileProblems();
  RWCString soSeqMatchFileState_;  // the file's name, time and size as read

  // ---- sequence-match arcs (assemblyViewArcs.cpp) ----
  void drawRepeats(bool bRecalculate);
  void drawRepeats2(bool bPutIntoGrid);
  void calculateSeqMatchPositions();
  void calculatePositionOfOneSeqMatch(seqMatch* pSeqMatch);
  void calculateBezierCoefficientsOfOneSeqMatch(seqMatch* pSeqMatch);
  int nGetHeightFromRepeatSeparation(int nSeparation) const;
  void drawOneRepeat(seqMatch* pSeqMatch, bool bPutIntoGrid, bool bHighlight);
  void drawOneRepeatArc(seqMatch* pSeqMatch, int nArc, bool bPutIntoGrid, bool bHighlight);
  void drawOneRegionBaseline(seqMatch* pSeqMatch, int nSide, bool bHighlight);
  void createNewGridTable();
  void clearOldGridTable();
  void putLineSegmentIntoGrid(int nX1, int nY1, int nX2, int nY2, seqMatch* pSeqMatch);
  bool bIsLineSegmentInThisSquare(int nX1, int nY1, int nX2, int nY2, int nCellX, int nCellY) const;
  void highlightSeqMatch(seqMatch* pSeqMatch);
  void addToGridCell(int nColumn, int nRow, seqMatch* pSeqMatch, bool bWholeSegment);

  // ---- contig order (contigOrderEditing.cpp) ----
  void userPushedFreezeContigOrder();

  // ---- dialogs, through the display's installer ----
  void userPushedIncludeContigs();
  void userPushedWhichTagsToShow();

 private:
  void deleteGlyphs();
};

// The parameters' value of sorvel.assemblyViewShowWhichInconsistentFwdRevPairs
// as 1 none, 2 filtered, 3 all; InputDataError for any other text.
int nWhichInconsistentFwdRevPairsFromSetting(const RWCString& soSetting);

// The first and last unpadded position of the contig's high-quality
// segment (worked out when not yet known), 1 and the unpadded length when it
// has none.
int nHighQualityStartOr1(Contig* pContig);
int nHighQualityEndOrLength(Contig* pContig);

// The step of the depth scale: the first of 1, 2, 5, 10, 20, 50, ... that is
// at least nMaxDepth / 6.
int nDepthScaleStep(int nMaxDepth);

// A contig's label as it shows on nRoomInPixels of its bar, in characters
// nCharWidth wide: whole when it fits; else its end behind "..", when two
// of its characters or more fit so (the end tells contigs apart); else
// empty, left out.
RWCString soLabelThatFits(const RWCString& soLabel, int nRoomInPixels, int nCharWidth);

// Where the heading "ASSEMBLY VIEW" of the documentation's own section
// starts (a section number and ")" before it on its line), or -1.
int nFindAssemblyViewHeadingInDocumentation(const RWCString& soText);

// A line for the tests: the view's state after a full redraw, or a
// message-line text, through SORVEL_TEST_EVENTS.
void recordAssemblyViewEvent(const RWCString& soLine);

#endif
