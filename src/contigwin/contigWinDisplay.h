#ifndef CONTIGWINDISPLAY_H
#define CONTIGWINDISPLAY_H

// What an aligned reads window (ContigWin) asks of its screen layer: the
// font measures and pixel layout of the drawing area, the scroll bars, the
// labels and message lines, and the drawing primitives, which take window
// columns and read lines. The layout arithmetic lives here, free of any
// toolkit, so that the columns and lines that fit are the same for the
// Motif layer (GuiContigWin) and for a window run without a display (tests
// and benchmarks). Only the operations that reach X are virtual.

#include "colorMode.h"
#include "popupMessages.h"
#include "rwcstring.h"
#include "tagType.h"

#include <vector>

class ContigWin;
class GuiColorText;
class customTrack;
class tag;

// The values one scroll bar was given.
struct scrollBarValues {
  int nMinimum = 0;
  int nMaximum = 1;  // one past the last value, as the toolkit counts it
  int nValue = 0;
  int nSliderSize = 1;
  int nPageIncrement = 1;
};

// The horizontal scroll bar over consensus positions (the slider is the
// window, its value the left edge) with its range nMin..nMax. The toolkit
// refuses a slider larger than the range or a value past maximum - slider;
// both are kept within those limits.
scrollBarValues horizontalScrollBarValues(int nValue, int nMin, int nMax, int nSliderSize);
// The vertical scroll bar over read lines (value = the top line). A top
// line beyond the last read line stretches the range to keep it.
scrollBarValues verticalScrollBarValues(int nValue, int nMin, int nMax, int nSliderSize);

class ContigWinDisplay {
 public:
  ContigWin* pContigWin_;
  // The window's top-level shell, for message boxes over the window (null
  // without a display: the boxes then go to the application).
  Widget widTopLevel_ = nullptr;

  // Font measures: W, H = A + D, A, D.
  int nCharWidth_ = 9;
  int nCharHeight_ = 15;
  int nCharAscent_ = 12;
  int nCharDescent_ = 3;

  int nRoomForReadNames_ = 0;         // names column in characters
  int nConsensusBaselinePixelY_ = 0;  // B
  int nTracksAreaHeight_ = 0;         // T: the custom tracks above the scale
  RWCString soMessageAtBottom_;
  scrollBarValues horizontalScrollBar_;
  scrollBarValues verticalScrollBar_;

  // Input state: the modifier and button bits of the last button press
  // (the X server's bits), and where the last right-button press was.
  unsigned int nStateOfLastButtonPress_ = 0;
  int nPopupPixelX_ = 0;
  int nPopupPixelY_ = 0;
  // Scrolling by itself while a drag is off the bases: whether the pointer
  // was within the bases columns at the last drag motion, the direction,
  // and whether a timer is pending.
  bool bPointerWithinBases_ = false;
  bool bAutomaticScrollingLeft_ = false;
  bool bAutomaticScrollingTimerRunning_ = false;

  // Colour records of the drawing (the scale-on-background record also
  // draws read names). Made by makeColorRecords; not freed, since tag and
  // mode records may be shared the same way.
  GuiColorText* pGuiColorTextScale_ = nullptr;
  GuiColorText* pGuiColorTextScaleOnBackground_ = nullptr;
  GuiColorText* pGuiColorTextReadName_ = nullptr;
  GuiColorText* pGuiColorTextHighlightedReadName_ = nullptr;
  GuiColorText* pGuiColorTextConsensusLabel_ = nullptr;
  GuiColorText* pGuiColorTextEditCursor_ = nullptr;
  GuiColorText* pGuiColorTextDirectionArrow_ = nullptr;
  GuiColorText* pGuiColorTextDirectionArrowTracesUp_ = nullptr;
  GuiColorText* pGuiColorTextHighlight_ = nullptr;
  GuiColorText* pGuiColorTextProteinTranslation_ = nullptr;
  GuiColorText* pGuiColorTextProteinTranslationLabels_ = nullptr;
  GuiColorText* pGuiColorTextProteinStartCodon_ = nullptr;
  GuiColorText* pGuiColorTextProteinStopCodon_ = nullptr;
  GuiColorText* pGuiColorTextHorizontalLineAtCursor_ = nullptr;
  GuiColorText* pGuiColorTextVerticalLineAtCursor_ = nullptr;
  GuiColorText* pGuiColorTextProteinTranslationBED_ = nullptr;
  // "Green" on "Black": the consensus label while the reads are scrolled
  // down (the scroll bar's highlight makes it the first time).
  GuiColorText* pGuiColorTextGreen_ = nullptr;

  explicit ContigWinDisplay(ContigWin* pContigWin) : pContigWin_(pContigWin) {}
  virtual ~ContigWinDisplay() = default;
  ContigWinDisplay(const ContigWinDisplay&) = delete;
  ContigWinDisplay& operator=(const ContigWinDisplay&) = delete;

  // The fifteen records of the window from the colour defaults, in their
  // order, and the green one.
  void makeColorRecords(colorRecordMaker pfnMake);

  // ---- layout (pixels; recomputed at each use) ----
  int nReadPrefixChars() const;                  // the view's widest prefix, 0 without a view
  int nFragmentNameXPixelPosition() const;       // P
  int nNamesColumnPixelWidth() const;            // N
  int nDirectionIndicatorPixelX() const;         // P + N
  int nFragmentBasesStartPixelX() const;         // X0 = P + N + H + 10
  int nScaleLinePixelY() const;                  // S
  int nScaleMarksHeight() const;
  int nScaleNumbersBaseline() const;
  int nProteinFrameBaseline(int nFrame) const;   // B0 + k H
  int nConsensusSeparatorLinePixelY() const;     // B + D + 3
  int nForFragLineTopPixelY() const;             // B + D + 7
  int nForFragsVisible() const;                  // F
  int nRevFragsVisible() const;                  // R
  int nDirectionSepLinePixelY() const;
  int nGetDirectionSepLineHeightPixels() const { return 7; }
  int nColumnPixelX(int nColumn) const { return nFragmentBasesStartPixelX() + nColumn * nCharWidth_; }
  // The middle of a column, where its ticks stand.
  int nColumnMiddlePixelX(int nColumn) const;
  // Baseline of a read line, -1 when the line is above the window.
  int nFragLineToPixelY(int nLine) const;
  // Lowest pixel row of the read area (the gap below the top-strand reads
  // counted whether or not the separator is drawn).
  int nGetFragmentBasesMaxPixelY() const;
  // Columns of bases that fit: at least 1, however narrow the window.
  int nGetDisplayedBasesWide() const;
  int nGetDisplayedReadsHigh() const;
  int nFragLinesToPixelsHigh(int nLines) const;
  bool bReadLineIsBelowBottomOfWindow(int nLine) const;
  // Height of a tag bar: the setting's share of a line.
  int nTagBarHeight() const;
  // The tracks area: the sum of the tracks' heights; the track under a
  // pixel row (false above or below the area); the same for BED tracks,
  // where a row inside a wig track finds the next BED track below it.
  int nGetTracksAreaHeight() const;
  int nGetBottomOfTracksArea() const { return nGetTracksAreaHeight() - 1; }
  bool bIsOnATrack(int nPixelY, int& nTrack) const;
  bool bIsOnABedTrack(int nPixelY, int& nTrack) const;
  // B from the tracks' height and whether a translation is shown.
  void setConsensusBaselinePixelY(int nShowProtein);

  // ---- the areas of the drawing area (pixels) ----
  // The window column under x (integer division truncating toward zero,
  // so the few pixels left of column 0 also give column 0).
  int nColumnFromPixelX(int nPixelX) const;
  bool bIsOnConsensusLine(int nPixelX, int nPixelY) const;
  bool bIsInFragmentBasesArea(int nPixelX, int nPixelY) const;
  bool bIsOnAReadName(int nPixelX, int nPixelY) const;
  bool bIsOnARead(int nPixelY) const;

  // ---- scrolling by itself during a drag ----
  // A drag motion at x: leaving the bases columns scrolls at once and
  // starts the timer; coming back stops it.
  void handleMovingMouseOffOrBackIntoWindow(int nPixelX);
  void resetScrollingTimer();
  void stopAutomaticScrollingIfNecessary();

  // ---- sizes and scroll bars ----
  // Sizes the drawing area to the columns and lines.
  void resizeContigWindow(int nCharsWide, int nCharsHigh);
  void guiResetSlider(int nValue, int nMin, int nMax, int nSliderSize);
  void guiResetSliderMax(int nMax);
  void guiResizeSlider();
  void guiSetSliderPos(int nValue);
  void guiResetVerticalScrollBar(int nValue, int nMin, int nMax, int nSliderSize);
  void guiSetSliderPosOfVerticalScrollBar(int nValue);
  int nGetMaxMinusSliderOfVerticalScrollBar() const;
  void displayMessageAtBottom(const RWCString& soText);

  virtual int nGetContigWindowPixelWidth() const = 0;
  virtual int nGetContigWindowPixelHeight() const = 0;
  virtual void setDrawingAreaSize(int nWidth, int nHeight) = 0;
  virtual void setHorizontalScrollBar(const scrollBarValues& values) = 0;
  virtual void setVerticalScrollBar(const scrollBarValues& values) = 0;
  virtual void highlightVerticalScrollBar(bool bHighlight) = 0;

  // ---- the window and its fields ----
  virtual void makeVisible() = 0;
  virtual void raiseWindow() = 0;
  virtual void ringBell() = 0;
  virtual void setAceFileLabel(const RWCString& soName) = 0;
  virtual void setContigLabel(const RWCString& soName) = 0;
  virtual void showMessageLine(const RWCString& soText) = 0;
  virtual void displayErrorRate(const RWCString& soText) = 0;
  virtual void setContigButtonsSensitive(bool bSensitive) = 0;
  // The Complement button's label for the contig's orientation.
  virtual void showComplementState(bool bComplemented) = 0;
  // The phase of the blinking cursor: true in its shown half.
  virtual bool bBlinkCursorShown() const = 0;

  // ---- what the window's input asks of the toolkit ----
  // Offers the text to other programs as the X primary selection.
  virtual void makeSelectionForPasting(const RWCString& soText) = 0;
  // A one-shot timer that calls ContigWin::automaticScrollingTimer and is
  // then renewed; and its removal.
  virtual void addScrollingTimer(int nMilliseconds) = 0;
  virtual void removeScrollingTimer() = 0;
  // Fills and pops up the popup menu for the press at the popup pixel
  // position.
  virtual void popupMenu() = 0;
  // Raises the tag's information window, or opens one (nIndex staggers the
  // windows opened for one click).
  virtual void popupTagInfo(tag* pTag, int nIndex) = 0;
  // The modal questions; true for Yes.
  virtual bool bAskYesNo(const RWCString& soQuestion) = 0;
  virtual bool bAskYesNoWithCheckBox(const RWCString& soTitle, const RWCString& soQuestion,
                                     const RWCString& soCheckBoxLabel, bool& bChecked) = 0;
  // The modal "Select Tag Type" chooser with the consensus/all-reads switch
  // and the comment and contig-name fields.
  virtual void chooseTagTypeForSelection(RWCString& soType, bool& bCancelled,
                                         tagType::readOrConsensusType& eWhere, RWCString& soComment,
                                         RWCString& soContigName) = 0;
  // "Please wait..." over the window while a long command runs (true), and
  // its removal (false).
  virtual void showPleaseWait(bool bShow) = 0;

  // The X window of the drawing area (0 without a display), which the
  // tests' state lines name so that a test can click at computed pixels.
  virtual unsigned long ulDrawingAreaWindow() const { return 0; }

  // ---- drawing, by window columns and read lines ----
  virtual void guiClearContigWindow() = 0;
  virtual void guiClearFixedReadsWindow() = 0;
  virtual void guiDrawScaleHorizontalLine() = 0;
  virtual void guiDrawScaleLittleTick(int nColumn) = 0;
  virtual void guiDrawScaleBigTick(int nColumn) = 0;
  virtual void guiDrawScaleBigBigTick(int nColumn) = 0;
  virtual void guiDrawScaleNumber(int nColumn, const RWCString& soNumber) = 0;
  virtual void guiDrawConsensusLabel(GuiColorText* pColor) = 0;
  virtual void guiDrawConsensusColorWord(int nColumn, const RWCString& soWord, GuiColorText* pColor) = 0;
  virtual void guiDrawOneConsensusChar(char cBase, int nColumn, GuiColorText* pColor) = 0;
  virtual void guiDrawConsensusSeparatorLine(GuiColorText* pColor) = 0;
  virtual void guiDrawReadPrefix(int nLine, const RWCString& soPrefix, GuiColorText* pColor) = 0;
  virtual int nGuiDrawFragmentName(int nLine, const RWCString& soName, bool bHighlighted) = 0;
  virtual int nGuiDrawSequencingDirectionArrow(int nLine, bool bComplemented, bool bTracesShown) = 0;
  virtual void guiDrawReadColorWord(int nColumn, int nLine, const RWCString& soWord, GuiColorText* pColor) = 0;
  // A tag bar under nChars columns of a read line (bRead) or of the consensus.
  virtual void guiDrawHalfCharacterTag(bool bRead, int nColumn, int nChars, int nLine, GuiColorText* pColor) = 0;
  virtual void guiDrawBasesWithoutBackground(bool bRead, int nColumn, int nLine, const RWCString& soBases,
                                             GuiColorText* pColor) = 0;
  virtual int nGuiDrawSepLine() = 0;
  virtual void guiDrawProteinTranslationLabel(const RWCString& soLabel, int nFrameRow) = 0;
  virtual void guiDrawAminoAcid(char cAminoAcid, int nColumn, int nFrameRow, GuiColorText* pColor) = 0;
  virtual void guiDrawVerticalLineAtCursor(int nColumn) = 0;
  virtual void guiDrawHorizontalLineAtCursor(int nLine) = 0;

  // ---- custom tracks: t is a track's top pixel row, r a row of a BED
  // track, c a window column ----
  // Baseline of row r of the track whose top row is t.
  int nTrackRowBaseline(int t, int r) const { return (r + 1) * (nCharHeight_ + 2) + t - 1; }
  virtual void guiCustomTrack_drawTrackSeparatorLineBelow(int nPixelY) = 0;
  virtual void guiCustomTrack_drawTrackName(int t, const RWCString& soName) = 0;
  virtual void guiCustomTrack_warnUser(int nBottomPixelY, const RWCString& soText) = 0;
  virtual void guiCustomTrack_drawBedLineName(int t, int r, const RWCString& soName) = 0;
  virtual void guiCustomTrack_drawStrandArrow(int t, int r, bool bMinus) = 0;
  virtual void guiCustomTrack_drawIntron(int c1, int c2, GuiColorText* pColor, int t, int r) = 0;
  virtual void guiCustomTrack_drawUntranslated(int c1, int c2, GuiColorText* pColor, int t, int r) = 0;
  virtual void guiCustomTrack_drawTranslatedBox(int c1, int c2, GuiColorText* pColor, int t, int r) = 0;
  virtual void guiCustomTrack_drawAminoAcid(char cAminoAcid, int c, int t, int r) = 0;
  // A wig plot's value label, ending at X0, on the baseline.
  virtual void guiCustomTrack_drawWigLabel(const RWCString& soValue, int nBaselinePixelY) = 0;
  // One wig value: a horizontal line over columns c1..c2 at pixel row y.
  virtual void guiCustomTrack_drawWigSegment(int c1, int c2, int nPixelY) = 0;

  // ---- the area of reads fixed at the top (y counted from its top) ----
  // Baseline of fixed line i: A + 1 + i x H.
  int nFragLineToPixelYOfFixedRead(int nLine) const { return nCharAscent_ + 1 + nLine * nCharHeight_; }
  bool bIsInFragmentBasesAreaOfFixedReads(int nPixelX, int) const { return nPixelX >= nFragmentBasesStartPixelX(); }
  bool bIsOnAReadNameOfFixedReads(int nPixelX, int) const { return nPixelX < nFragmentBasesStartPixelX(); }
  // Grows (n = 1) or shrinks (n = -1) the area by one line, the drawing
  // area below giving or taking that height; the shell keeps its size.
  virtual void changeSizeOfFixedReadsArea(int n) = 0;
  virtual void guiDrawFragmentNameOfFixedRead(int nLine, const RWCString& soName, bool bHighlighted) = 0;
  virtual void guiDrawSequencingDirectionArrowOfFixedRead(int nLine, bool bComplemented, bool bTracesShown) = 0;
  virtual void guiDrawFixedReadColorWord(int nColumn, int nLine, const RWCString& soWord, GuiColorText* pColor) = 0;
  virtual void guiDrawHalfCharacterTagFixedRead(int nColumn, int nLine, int nChars, GuiColorText* pColor) = 0;
  virtual void guiDrawBasesWithoutBackgroundFixedRead(int nColumn, int nLine, const RWCString& soBases,
                                                      GuiColorText* pColor) = 0;
  // Fills and pops up the fixed-reads area's popup menu for the press at
  // the popup pixel position.
  virtual void popupMenuFixedReads() = 0;

  // ---- dialogs and windows that the window's commands open ----
  // A question with several buttons; the index of the one pressed.
  virtual int nAskByButton(const RWCString& soTitle, const RWCString& soQuestion,
                           const std::vector<RWCString>& aButtonLabels) = 0;
  // The modal "Select Tag Type" chooser over the types of reads and of
  // the consensus; false when it was cancelled.
  virtual bool bChooseTagType(RWCString& soType) = 0;
  virtual void openAddTrackDialog() = 0;
  virtual void openEditTrackDialog(customTrack* pTrack) = 0;
  virtual void openHighlightReadsWithStringDialog() = 0;
};

// "Please wait..." over the window for the lifetime of the object.
class windowPleaseWait {
 public:
  explicit windowPleaseWait(ContigWinDisplay* pDisplay) : pDisplay_(pDisplay) { pDisplay_->showPleaseWait(true); }
  ~windowPleaseWait() { pDisplay_->showPleaseWait(false); }
  windowPleaseWait(const windowPleaseWait&) = delete;
  windowPleaseWait& operator=(const windowPleaseWait&) = delete;

 private:
  ContigWinDisplay* pDisplay_;
};

#endif
