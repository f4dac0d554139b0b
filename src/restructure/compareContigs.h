#ifndef COMPARECONTIGS_H
#define COMPARECONTIGS_H

// One comparison of two contigs: the Compare Contigs window's model. It
// shows each contig in a strip of consensus bases, aligns the two consensus
// sequences (outward from two pinned bases, or over two known regions of a
// sequence match), counts the discrepancies, walks from one to the next and
// joins the two contigs along the alignment. The window layer only draws
// what this object decides, in character columns; a comparison without a
// window (the batch joins) does the same work silently.

#include "rwcstring.h"
#include "rwtvalorderedvector.h"

class Contig;
class ContigWin;
class LocatedFragment;
class paddedPieceOfRead;
class seqMatch;
class compareContigsWindowLayer;

enum compareContigsTypes { eContig1 = 0, eContig2 = 1 };
enum compareContigsWindowTypes { eTopContigWindow = 0, eBottomContigWindow = 1, eAlignmentWindow = 2 };
enum compareContigsAlignmentWindowLineTypes { eTopLine = 0, eMiddleLine = 1, eBottomLine = 2 };
enum scaleTickSizeTypes { eBigTick = 0, eSmallTick = 1 };

// One stretch of a join: where it lies in each old contig (unpadded), which
// contig supplies the joined consensus there, and where it lands in the
// joined contig (padded).
struct contigSegment {
  int nUnpaddedStart1_ = 0;
  int nUnpaddedEnd1_ = 0;
  int nUnpaddedStart2_ = 0;
  int nUnpaddedEnd2_ = 0;
  bool bBestIsContig1_ = false;
  int nNewPaddedStart_ = 0;
  int nNewPaddedEnd_ = 0;
  bool operator==(const contigSegment& c) const {
    return nUnpaddedStart1_ == c.nUnpaddedStart1_ && nUnpaddedEnd1_ == c.nUnpaddedEnd1_ &&
           nUnpaddedStart2_ == c.nUnpaddedStart2_ && nUnpaddedEnd2_ == c.nUnpaddedEnd2_ &&
           bBestIsContig1_ == c.bBestIsContig1_ && nNewPaddedStart_ == c.nNewPaddedStart_ &&
           nNewPaddedEnd_ == c.nNewPaddedEnd_;
  }
};

// Colour of a run of aligned bases as the window layer receives it: a
// consensus quality 0..97, or one of these.
const int nCompareContigsBlankColour = -1;   // a blank context column
const int nCompareContigsCursorColour = -2;  // a cursor drawn on

class compareContigs {
 public:
  enum ePrevOrNextType { ePrevious = 1, eNext = 2 };

  compareContigsWindowLayer* pGuiCompareContigs_ = nullptr;
  ContigWin* pContigWin1_ = nullptr;
  ContigWin* pContigWin2_ = nullptr;
  ContigWin* pContigWinOfNewContig_ = nullptr;
  Contig* pContig1_ = nullptr;
  Contig* pContig2_ = nullptr;
  bool bComplemented1_ = false;
  bool bComplemented2_ = false;
  int nLeftEdgeConsensusPosition1_ = 1;
  int nLeftEdgeConsensusPosition2_ = 1;
  int nAlignmentWindowLeftEdge_ = 0;
  RWCString soAlignmentMiddleLine_;
  paddedPieceOfRead* pPaddedPieceOfReadTop_ = nullptr;
  paddedPieceOfRead* pPaddedPieceOfReadBot_ = nullptr;
  bool bAlignmentExists_ = false;
  bool bCursorSet1_ = false;
  int nCursorConsensusPosition1_ = 0;
  bool bCursorSet2_ = false;
  int nCursorConsensusPosition2_ = 0;
  int nPinnedConsensusPosition1_ = 0;
  int nPinnedConsensusPosition2_ = 0;
  bool bAlignmentCursorSet_ = false;
  int nAlignmentCursorZeroBasedPosition_ = 0;
  Contig* pNewContig_ = nullptr;
  RWTValOrderedVector<contigSegment> contigSegments_;
  int nConsPosAlignedRegionStart_ = 0;
  int nConsPosAlignedRegionEnd_ = 0;
  LocatedFragment* pFakeRead_ = nullptr;
  seqMatch* pSeqMatch_ = nullptr;  // owned copy during a batch join
  bool bNoGui_ = false;

  // ---- life cycle ----
  // From an aligned reads window and its cursor: the first contig.
  compareContigs(ContigWin* pWin, int nCursorConsPos);
  // Empty: filled by popupForAssemblyView or a batch join.
  compareContigs();
  ~compareContigs();
  compareContigs(const compareContigs&) = delete;
  compareContigs& operator=(const compareContigs&) = delete;
  void addSecondContig(ContigWin* pWin, int nCursorConsPos);

  // ---- alignment ----
  void doCompareContigs();
  void alignKnownRegions(int nUnpaddedStart1, int nUnpaddedEnd1, int nUnpaddedStart2, int nUnpaddedEnd2,
                         bool bComplemented2);
  void popupForAssemblyView(seqMatch* pSeqMatch);
  void addContext(compareContigsTypes eContig, RWCString& soAligned, int nUnpaddedEnd1, int nUnpaddedEnd2);
  void printAlignment(const RWCString& soTop, const RWCString& soMiddle, const RWCString& soBottom);
  float fGetEstimatedTimeToDoAlignment();
  bool bUserThoughtAlignmentWouldTakeTooLong();

  // ---- display ----
  void contigExposure(compareContigsTypes eContig);
  void alignmentWindowExposure();
  void drawScaleAndBases(compareContigsTypes eContig);
  void drawAlignmentWindowScaleAndBases();
  void horizontalScrollBarMoved(compareContigsWindowTypes eWindow, int nValue);
  void setScrollBarForNewContig(compareContigsTypes eContig);
  void setAlignmentWindowScrollBarForNewAlignment();
  void complementContig(compareContigsTypes eContig);
  void displayDiscrepancyNumberAndRate();
  // the two fields' texts (count, rate)
  void getDiscrepancyNumberAndRate(RWCString& soCount, RWCString& soRate) const;

  // ---- cursors ----
  void setTopContigCursorByConsensusPosition(compareContigsTypes eContig, int nPaddedPos);
  void setTopContigCursorByScreenPos(compareContigsTypes eContig, int nScreenChar);
  void setAlignmentCursor(int nScreenChar);
  void setAlignmentCursorAtAlignmentPos(int nZeroBasedColumn);
  void blinkAllCursors(bool bOn);
  void drawTopContigWindowCursor(bool bOn, compareContigsTypes eContig);
  void drawAlignmentWindowCursor(bool bOn);
  void getColourAndBaseForCursor(int nZeroBasedColumn, paddedPieceOfRead* pPiece, bool bOn, char& cBase,
                                 int& nColour);

  // ---- navigation ----
  void prevNextDiscrepancy(ePrevOrNextType eWhich);
  void scrollContigWin(compareContigsTypes eContig);
  // Both aligned reads windows; a reason that stops both is shown once.
  void scrollBothContigWins();

  // ---- conversions ----
  bool bIsContigComplemented(compareContigsTypes eContig) const;
  int nGetRightEdgeConsensusPosition(compareContigsTypes eContig);
  int nConsensusPositionToScreenChar(compareContigsTypes eContig, int nPaddedPos);
  int nScreenCharToConsensusPosition(compareContigsTypes eContig, int nScreenChar);
  int nGetScrollBarPositionFromLeftEdgeConsensusPosition(compareContigsTypes eContig, int nLeftEdge);
  int nGetRightEdgeAlignmentWindowZeroBasedPosition();
  bool bVisibleOnAlignmentWindow(int nZeroBasedColumn);
  paddedPieceOfRead* pGetPaddedPieceOfRead(compareContigsTypes eContig);
  Contig* pGetContig(compareContigsTypes eContig) const { return eContig == eContig1 ? pContig1_ : pContig2_; }

  // ---- joining (the window's "Join Contigs" and the batch twin) ----
  void joinContigs();
  // Aligns the match's regions and joins its two contigs. A match whose
  // alignment cannot serve (it starts with a gap) throws InputDataError
  // before anything changes.
  void alignAndJoinContigs(seqMatch* pSeqMatch);
  void joinContigsWithoutGui();

  // ---- join steps: pad columns and contig segments ----
  void addColumnsOfPadsToAlignContigs();
  bool bCheckAddColumnsOfPadsToAlignContigs();
  void findEndOfDiscrepantSegment(int nAlignPos, int& nAlignEnd, int& nUnpaddedEnd1, int& nUnpaddedEnd2,
                                  bool& bEndOfAlignment);
  void findEndOfMatchSegment(int nAlignPos, int& nAlignEnd, int& nUnpaddedEnd1, int& nUnpaddedEnd2,
                             bool& bSegmentFound);
  void addContigSegment(int nUnpaddedStart1, int nUnpaddedEnd1, int nUnpaddedStart2, int nUnpaddedEnd2);
  // false: the alignment is not good enough for a join
  bool bFindContigSegments();
  void calculateTotalQualitiesOfContigSegment(contigSegment& seg);
  void getBestContigSegment(int nSegment, Contig*& pContig, int& nNewPaddedStart, int& nNewPaddedEnd);
  void makeContigSegmentsContiguous(Contig* pLeftContig, int nOffset);
  bool bContigSegmentsOK();
  void dumpContigSegments();

  // ---- the artificial joining read ----
  void createFakeRead();

 private:
  void drawScale(compareContigsTypes eContig);
  void drawContigBases(compareContigsTypes eContig);
  void drawAlignmentWindowScale(compareContigsTypes eContig);
  void drawAlignmentWindowBases(compareContigsTypes eContig);
  void drawAlignmentWindowMiddleLine();
  void replacePieces(paddedPieceOfRead* pTop, paddedPieceOfRead* pBot);
  // the join of both kinds; bWithWindow false for the batch twin
  void joinContigs2(bool bWithWindow);
  void showMessage(const RWCString& soMessage);
  int nColourOfColumn(int nZeroBasedColumn, paddedPieceOfRead* pPiece);
  char cCaseByQuality(char c, int nQuality);
};

// The window layer of a comparison: what the model asks of the Motif
// window. Made by the hook below when the editor runs with its windows.
class compareContigsWindowLayer {
 public:
  virtual ~compareContigsWindowLayer() {}
  virtual int nScreenWidthInChars() = 0;
  virtual int nScreenWidthInCharsNotRoundedUp() = 0;
  virtual void guiClearContigWindow(compareContigsTypes eContig) = 0;
  virtual void guiClearAlignmentWindow() = 0;
  virtual void guiDrawScaleTick(compareContigsTypes eContig, scaleTickSizeTypes eTick, int nScreenChar) = 0;
  virtual void guiDrawScaleNumber(compareContigsTypes eContig, int nScreenChar, const char* szNumber) = 0;
  virtual void guiDrawScaleHorizontalLine(compareContigsTypes eContig) = 0;
  virtual void guiDrawContigBases(compareContigsTypes eContig, const RWCString& soBases) = 0;
  virtual void guiDrawContigCursor(compareContigsTypes eContig, int nScreenChar, bool bOn, char cBase) = 0;
  virtual void guiDrawAlignmentWindowScaleTick(compareContigsTypes eContig, scaleTickSizeTypes eTick,
                                               int nScreenChar) = 0;
  virtual void guiDrawAlignmentWindowScaleNumber(compareContigsTypes eContig, int nScreenChar,
                                                 const char* szNumber) = 0;
  virtual void guiDrawAlignmentWindowScaleHorizontalLine(compareContigsTypes eContig) = 0;
  virtual void guiDrawAlignmentWindowBases(compareContigsAlignmentWindowLineTypes eLine,
                                           const RWCString& soLine) = 0;
  virtual void guiDrawAlignmentWindowBases(compareContigsAlignmentWindowLineTypes eLine, int nZeroBasedColumn,
                                           const RWCString& soRun, int nColour) = 0;
  virtual void guiDrawAlignmentWindowCursor(compareContigsTypes eContig, int nScreenChar, char cBase,
                                            int nColour) = 0;
  virtual void guiResetScrollBar(int nValue, int nMinimum, int nMaximum, int nSliderSize,
                                 compareContigsWindowTypes eWindow) = 0;
  virtual void guiSetScrollBarPos(int nValue, compareContigsWindowTypes eWindow) = 0;
  virtual void programMovesAlignmentWindowScrollBarInCenter(int nZeroBasedColumn) = 0;
  virtual void setContigName(compareContigsTypes eContig, const RWCString& soName) = 0;
  virtual void setComplementContigButton(compareContigsTypes eContig) = 0;
  virtual void raiseWindow() = 0;
  virtual void setDiscrepancyFields(const RWCString& soCount, const RWCString& soRate) = 0;
  virtual void makeAlignButtonInsensitive() = 0;
  virtual void makeJoinButtonInsensitive() = 0;
  virtual bool bHighlightRightReads() = 0;
  virtual void ringBell() = 0;
  // the busy indicator over the window
  virtual void showBusy(bool bOn) = 0;
  // a message box over the window: an error, or information
  virtual void popupMessage(const RWCString& soMessage, bool bError) = 0;
  // a Yes/No question over the window; true for Yes
  virtual bool bAskYesNo(const RWCString& soQuestion) = 0;
};

// Installed by the window library: makes the window layer of a comparison.
extern compareContigsWindowLayer* (*pfnMakeCompareContigsWindow)(compareContigs* pCompareContigs);

#endif
