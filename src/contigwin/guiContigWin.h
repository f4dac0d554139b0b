#ifndef GUICONTIGWIN_H
#define GUICONTIGWIN_H

// The Motif layer of one aligned reads window: the shell with its menu bar
// of ten menus, the two rows of controls, the area of reads fixed at the
// top, the scrolled drawing area of the bases with its scroll bars, the row
// of scroll buttons with the message line, the two popup menus, and the
// drawing primitives that turn the window's columns and read lines into X
// calls. Every decision is the ContigWin's.

#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

#include <memory>
#include <vector>

#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinPopupMenu.h"
#include "guiUtilities.h"
#include "rwtvalorderedvector.h"

class LocatedFragment;

class GuiContigWin : public ContigWinDisplay {
 public:
  int nTrackRowHeight_;
  int nTrackRowAscent_;
  int nTrackRowNegDescent_;
  XPoint aReverseArrowPoints_[4];
  XPoint aForwardArrowPoints_[4];
  std::unique_ptr<PleaseWait> pPleaseWait_;
  Widget widMainWindow_ = nullptr;
  Widget widMenuBar_ = nullptr;
  Widget widForm_ = nullptr;
  Widget widScrolledWindow_ = nullptr;
  Widget widHorizontalScrollBar_ = nullptr;
  Widget widVerticalScrollBar_ = nullptr;
  Widget widDrawingArea_ = nullptr;
  Widget widFixedReadsDrawingArea_ = nullptr;
  Widget widFixedReadsFrame_ = nullptr;
  Widget widAceFileName_ = nullptr;
  Widget widContigName_ = nullptr;
  Widget widShowSomeTagsButton_ = nullptr;
  Widget widGotoConsensusPos_ = nullptr;
  Widget widClearConsensusPosButton_ = nullptr;
  Widget widErrorRate_ = nullptr;
  Widget widErrorRateButton_ = nullptr;
  Widget widDismissButton_ = nullptr;
  Widget widMessages_ = nullptr;
  Widget widPopupMenu_ = nullptr;
  Widget widPopupMenuFixedReads_ = nullptr;
  Widget widNavigateMultiProblem_ = nullptr;
  Widget widNavigateLowConsensusQuality_ = nullptr;
  Widget widNavigateHighQualityDiscrepancies_ = nullptr;
  Widget widNavigateUnalignedHighQuality_ = nullptr;
  Widget widNavigateSingleStranded_ = nullptr;
  Widget widNavigateSingleSubclone_ = nullptr;
  Widget widToggleAutomaticTracePopup_ = nullptr;
  Widget widToggleAutomaticAllTracesPopup_ = nullptr;
  Widget widDimNothing_ = nullptr;
  Widget widDimUnaligned_ = nullptr;
  Widget widDimLowQuality_ = nullptr;
  Widget widDimLowQualityOrUnaligned_ = nullptr;
  Widget widShowTopStrandProtein_ = nullptr;
  Widget widShowBottomStrandProtein_ = nullptr;
  Widget widDontShowProtein_ = nullptr;
  InfoButton ibComplementContig_;
  InfoButton ibCompareContigs_;
  RWCString soReadNameToAddToFile_;
  LocatedFragment* pLocFragToAddToFile_ = nullptr;
  XmString xmsComplementContig_ = nullptr;
  XmString xmsUncomplement_ = nullptr;
  bool bScrollBarColorsSaved_ = false;
  Pixel ulNormalTopShadow_ = 0;
  Pixel ulNormalBottomShadow_ = 0;
  Pixel ulHighlightTopShadow_ = 0;
  Pixel ulHighlightBottomShadow_ = 0;
  // Push buttons added to a popup menu for one press.
  RWTValOrderedVector<Widget> aPopupMenuDynamicItems_;
  // What the dynamic items carry to their callbacks; kept until the next
  // filling, since an item's callback runs after its menu is unmapped.
  std::vector<std::unique_ptr<popupMenuItem>> apPopupMenuRecords_;
  XtIntervalId ulAutomaticScrollingTimer_ = 0;
  // The last button press, where the popup menu is put.
  XButtonEvent lastButtonPress_{};

  explicit GuiContigWin(ContigWin* pContigWin);
  ~GuiContigWin() override;

  // ---- the window's own commands ----
  void fixNavigateMenuLabels();
  void resetDimMenuLabels();
  void fixDimMenuLabels();
  void fixShowProteinTranslationLabels();
  void setLabelOfShowSomeTagsButton();
  void userPushedShowSomeTagsButton();
  // File > "Export consensus sequence (with options)...": the dialog of
  // the conversions library, when this program has it.
  void exportConsensusWithOptions();
  // 0 none, 1 the top strand, -1 the bottom strand, for every window.
  void showProteinTranslation(int nWhich);
  void guiResizeCallback();
  // Turns an event of the drawing area into the window's input.
  void GuiInputCallback(XmDrawingAreaCallbackStruct* pCallData);
  // The dynamic items of the popup menu for the last right-button press.
  void fixPopupMenuLabels();
  // One push button for each item, with its record, in the menu.
  void putItemsIntoMenu(Widget widMenu, const popupMenuFilling& filling);
  // The input and exposure callbacks of the fixed-reads area.
  void setUpFixedReadsArea();
  void GuiInputCallbackFixedReads(XmDrawingAreaCallbackStruct* pCallData);
  void resetPopupMenuLabels();
  void toggleComplementContigButtonLabel();

  // ---- ContigWinDisplay ----
  int nGetContigWindowPixelWidth() const override;
  int nGetContigWindowPixelHeight() const override;
  void setDrawingAreaSize(int nWidth, int nHeight) override;
  void setHorizontalScrollBar(const scrollBarValues& values) override;
  void setVerticalScrollBar(const scrollBarValues& values) override;
  void highlightVerticalScrollBar(bool bHighlight) override;
  void makeVisible() override;
  void raiseWindow() override;
  void ringBell() override;
  void setAceFileLabel(const RWCString& soName) override;
  void setContigLabel(const RWCString& soName) override;
  void showMessageLine(const RWCString& soText) override;
  void displayErrorRate(const RWCString& soText) override;
  void setContigButtonsSensitive(bool bSensitive) override;
  void showComplementState(bool bComplemented) override;
  unsigned long ulDrawingAreaWindow() const override;
  bool bBlinkCursorShown() const override;
  void makeSelectionForPasting(const RWCString& soText) override;
  void addScrollingTimer(int nMilliseconds) override;
  void removeScrollingTimer() override;
  void popupMenu() override;
  void popupTagInfo(tag* pTag, int nIndex) override;
  bool bAskYesNo(const RWCString& soQuestion) override;
  bool bAskYesNoWithCheckBox(const RWCString& soTitle, const RWCString& soQuestion, const RWCString& soCheckBoxLabel,
                             bool& bChecked) override;
  void chooseTagTypeForSelection(RWCString& soType, bool& bCancelled, tagType::readOrConsensusType& eWhere,
                                 RWCString& soComment, RWCString& soContigName) override;
  void showPleaseWait(bool bShow) override;

  void guiClearContigWindow() override;
  void guiClearFixedReadsWindow() override;
  void guiDrawScaleHorizontalLine() override;
  void guiDrawScaleLittleTick(int nColumn) override;
  void guiDrawScaleBigTick(int nColumn) override;
  void guiDrawScaleBigBigTick(int nColumn) override;
  void guiDrawScaleNumber(int nColumn, const RWCString& soNumber) override;
  void guiDrawConsensusLabel(GuiColorText* pColor) override;
  void guiDrawConsensusColorWord(int nColumn, const RWCString& soWord, GuiColorText* pColor) override;
  void guiDrawOneConsensusChar(char cBase, int nColumn, GuiColorText* pColor) override;
  void guiDrawConsensusSeparatorLine(GuiColorText* pColor) override;
  void guiDrawReadPrefix(int nLine, const RWCString& soPrefix, GuiColorText* pColor) override;
  int nGuiDrawFragmentName(int nLine, const RWCString& soName, bool bHighlighted) override;
  int nGuiDrawSequencingDirectionArrow(int nLine, bool bComplemented, bool bTracesShown) override;
  void guiDrawReadColorWord(int nColumn, int nLine, const RWCString& soWord, GuiColorText* pColor) override;
  void guiDrawHalfCharacterTag(bool bRead, int nColumn, int nChars, int nLine, GuiColorText* pColor) override;
  void guiDrawBasesWithoutBackground(bool bRead, int nColumn, int nLine, const RWCString& soBases,
                                     GuiColorText* pColor) override;
  int nGuiDrawSepLine() override;
  void guiDrawProteinTranslationLabel(const RWCString& soLabel, int nFrameRow) override;
  void guiDrawAminoAcid(char cAminoAcid, int nColumn, int nFrameRow, GuiColorText* pColor) override;
  void guiDrawVerticalLineAtCursor(int nColumn) override;
  void guiDrawHorizontalLineAtCursor(int nLine) override;

  // ---- custom tracks ----
  void guiCustomTrack_drawTrackSeparatorLineBelow(int nPixelY) override;
  void guiCustomTrack_drawTrackName(int t, const RWCString& soName) override;
  void guiCustomTrack_warnUser(int nBottomPixelY, const RWCString& soText) override;
  void guiCustomTrack_drawBedLineName(int t, int r, const RWCString& soName) override;
  void guiCustomTrack_drawStrandArrow(int t, int r, bool bMinus) override;
  void guiCustomTrack_drawIntron(int c1, int c2, GuiColorText* pColor, int t, int r) override;
  void guiCustomTrack_drawUntranslated(int c1, int c2, GuiColorText* pColor, int t, int r) override;
  void guiCustomTrack_drawTranslatedBox(int c1, int c2, GuiColorText* pColor, int t, int r) override;
  void guiCustomTrack_drawAminoAcid(char cAminoAcid, int c, int t, int r) override;
  void guiCustomTrack_drawWigLabel(const RWCString& soValue, int nBaselinePixelY) override;
  void guiCustomTrack_drawWigSegment(int c1, int c2, int nPixelY) override;

  // ---- the reads fixed at the top ----
  void changeSizeOfFixedReadsArea(int n) override;
  void guiDrawFragmentNameOfFixedRead(int nLine, const RWCString& soName, bool bHighlighted) override;
  void guiDrawSequencingDirectionArrowOfFixedRead(int nLine, bool bComplemented, bool bTracesShown) override;
  void guiDrawFixedReadColorWord(int nColumn, int nLine, const RWCString& soWord, GuiColorText* pColor) override;
  void guiDrawHalfCharacterTagFixedRead(int nColumn, int nLine, int nChars, GuiColorText* pColor) override;
  void guiDrawBasesWithoutBackgroundFixedRead(int nColumn, int nLine, const RWCString& soBases,
                                              GuiColorText* pColor) override;
  void popupMenuFixedReads() override;

  // ---- dialogs the window's commands open ----
  int nAskByButton(const RWCString& soTitle, const RWCString& soQuestion,
                   const std::vector<RWCString>& aButtonLabels) override;
  bool bChooseTagType(RWCString& soType) override;
  void openAddTrackDialog() override;
  void openEditTrackDialog(customTrack* pTrack) override;
  void openHighlightReadsWithStringDialog() override;

 private:
  void makeMenus();
  void makeForm();
  void makePopupMenus();
  Display* pDisplay() const;
  Window window() const;
  void drawImageString(GuiColorText* pColor, int nX, int nY, const RWCString& so);
  void drawString(GuiColorText* pColor, int nX, int nY, const RWCString& so);
  void drawLine(GuiColorText* pColor, int nX1, int nY1, int nX2, int nY2);
  void fillTrackBar(int c1, int c2, GuiColorText* pColor, int nTop, int nHeight);
  void drawImageStringIn(Widget w, GuiColorText* pColor, int nX, int nY, const RWCString& so);
};

// The window's key of a key press, and the first character it types.
contigWinKey eKeyOfEvent(XKeyEvent* pEvent, char& cChar);

// What a dynamic item of the popup menu does when chosen.
void activatePopupMenuItem(const popupMenuItem& item);

// The File menu's plain consensus export, for the window's ContigWin.
void cbExportConsensus(void* pContigWin);

// Installs the aligned reads windows into the editor: their Motif layer,
// the shell's hooks, the colour records of the tag types and the light
// background. Called by main before the tag types are made, and by the
// tests that open windows.
void installContigWins();

#endif
