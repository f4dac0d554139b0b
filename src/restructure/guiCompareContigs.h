/*
 * Declares the window object that implements compareContigsWindowLayer for one comparison. The
 * constructor fills the public widget handles once; the drawing, scroll-bar and dispatch methods
 * read them afterwards. The comparison calls the overrides to draw and to ask questions, while the
 * three dispatch methods receive the toolkit callbacks and hand them to the comparison. Copying is
 * deleted because one instance owns the widgets and colour objects and releases them in its
 * destructor.
 */
#ifndef GUICOMPARECONTIGS_H
#define GUICOMPARECONTIGS_H

// The Compare Contigs window: two contig strips, the alignment strip, the
// discrepancy fields and the buttons. It turns the comparison's character
// columns into pixels with the application's fixed-width font and forwards
// every user action to the comparison.

#include <X11/Intrinsic.h>

#include <memory>

#include "compareContigs.h"

class GuiColorText;
class PleaseWait;

class guiCompareContigs : public compareContigsWindowLayer {
 public:
  // Set once by the constructor; every callback and most overrides dereference it, and the Dismiss
  // button deletes it.
  compareContigs* pCompareContigs_;
  // Top-level shell; the destructor pops it down and destroys it along with all its children.
  Widget widShell_ = nullptr;
  Widget widContigName1_ = nullptr;
  Widget widScrollBar1_ = nullptr;
  // Top strip; its pixel width is used as the width of every strip.
  Widget widDrawingArea1_ = nullptr;
  Widget widDrawingArea2_ = nullptr;
  Widget widScrollBar2_ = nullptr;
  Widget widContigName2_ = nullptr;
  Widget widAlignButton_ = nullptr;
  Widget widJoinButton_ = nullptr;
  Widget widFakeReadButton_ = nullptr;
  Widget widAlignmentDrawingArea_ = nullptr;
  Widget widAlignmentScrollBar_ = nullptr;
  Widget widScrollContigWinsButton_ = nullptr;
  Widget widDismissButton_ = nullptr;
  // The True toggle of the yes/no radio box, the only toggle kept; its state answers
  // bHighlightRightReads.
  Widget widHighlightRightReadsTrue_ = nullptr;
  Widget widComplementButton1_ = nullptr;
  Widget widComplementButton2_ = nullptr;
  Widget widNumberOfDiscrepancies_ = nullptr;
  Widget widDiscrepancyRate_ = nullptr;
  Widget widPrevDiscrepancyButton_ = nullptr;
  Widget widNextDiscrepancyButton_ = nullptr;
  // Owned colour objects for plain bases, scale marks and the cursor, created in the constructor
  // and deleted in the destructor.
  GuiColorText* pGuiColorTextBases_ = nullptr;
  GuiColorText* pGuiColorTextScale_ = nullptr;
  GuiColorText* pGuiColorTextCursor_ = nullptr;

  explicit guiCompareContigs(compareContigs* pCompareContigs);
  ~guiCompareContigs() override;
  guiCompareContigs(const guiCompareContigs&) = delete;
  guiCompareContigs& operator=(const guiCompareContigs&) = delete;

  int nGetContigWindowPixelWidth();
  int nScreenWidthInChars() override;
  int nScreenWidthInCharsNotRoundedUp() override;
  void guiClearContigWindow(compareContigsTypes eContig) override;
  void guiClearAlignmentWindow() override;
  void guiDrawScaleTick(compareContigsTypes eContig, scaleTickSizeTypes eTick, int nScreenChar) override;
  void guiDrawScaleNumber(compareContigsTypes eContig, int nScreenChar, const char* szNumber) override;
  void guiDrawScaleHorizontalLine(compareContigsTypes eContig) override;
  void guiDrawContigBases(compareContigsTypes eContig, const RWCString& soBases) override;
  void guiDrawContigCursor(compareContigsTypes eContig, int nScreenChar, bool bOn, char cBase) override;
  void guiDrawAlignmentWindowScaleTick(compareContigsTypes eContig, scaleTickSizeTypes eTick,
                                       int nScreenChar) override;
  void guiDrawAlignmentWindowScaleNumber(compareContigsTypes eContig, int nScreenChar,
                                         const char* szNumber) override;
  void guiDrawAlignmentWindowScaleHorizontalLine(compareContigsTypes eContig) override;
  void guiDrawAlignmentWindowBases(compareContigsAlignmentWindowLineTypes eLine, const RWCString& soLine) override;
  void guiDrawAlignmentWindowBases(compareContigsAlignmentWindowLineTypes eLine, int nZeroBasedColumn,
                                   const RWCString& soRun, int nColour) override;
  void guiDrawAlignmentWindowCursor(compareContigsTypes eContig, int nScreenChar, char cBase, int nColour) override;
  void guiResetScrollBar(int nValue, int nMinimum, int nMaximum, int nSliderSize,
                         compareContigsWindowTypes eWindow) override;
  // Not part of the layer interface; sets a contig bar's maximum using the same plus-one
  // convention as guiResetScrollBar.
  void guiResetScrollBarMax(int nMaximum, compareContigsTypes eContig);
  void guiResizeScrollBar(compareContigsWindowTypes eWindow);
  void guiSetScrollBarPos(int nValue, compareContigsWindowTypes eWindow) override;
  void programMovesAlignmentWindowScrollBarInCenter(int nZeroBasedColumn) override;
  // Moves the alignment bar without clamping, stores the left edge and redraws; the centring
  // method clamps before calling it.
  void programMovesAlignmentWindowScrollBar2(int nLeft);
  void setContigName(compareContigsTypes eContig, const RWCString& soName) override;
  void setComplementContigButton(compareContigsTypes eContig) override;
  void raiseWindow() override;
  void setDiscrepancyFields(const RWCString& soCount, const RWCString& soRate) override;
  void makeAlignButtonInsensitive() override;
  void makeJoinButtonInsensitive() override;
  bool bHighlightRightReads() override;
  void ringBell() override;
  void showBusy(bool bOn) override;
  void popupMessage(const RWCString& soMessage, bool bError) override;
  bool bAskYesNo(const RWCString& soQuestion) override;
  void guiScrollContigWins();
  Widget widGetWidget(compareContigsWindowTypes eWindow);
  Widget widGetScrollBarWidget(compareContigsWindowTypes eWindow);

  // dispatch of the callbacks
  void guiHorizontalScrollBarMoved(Widget wid, int nValue);
  // Each dispatcher maps the widget back to a strip and throws for any widget that is not one of
  // the three.
  void guiCompareContigsExposure(Widget wid);
  void guiSetCursor(Widget wid, int x, int y);

 private:
  // Maps eContig1 to the top strip and every other value to the bottom strip.
  Widget widContigArea(compareContigsTypes eContig);
  GuiColorText* pColourOf(int nColour);
  int nTickLength(scaleTickSizeTypes eTick);
  // Half the font height, truncated; the band unit for all the strip layout arithmetic.
  int c();
  // Busy indicator, present only between showBusy(true) and showBusy(false) or destruction.
  std::unique_ptr<PleaseWait> pPleaseWait_;
};

#endif
