// The shell of a trace window, its buttons and its pane form or scrolled
// list of panes, and the installation of the trace windows into the editor.
#include "guiTeditor.h"

#include <X11/Xutil.h>
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>

#include <algorithm>

#include "contig.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinSettings.h"
#include "guiApp.h"
#include "guiColorText.h"
#include "guiTedWin.h"
#include "guiGetTagType.h"
#include "guiPopupTagInfo.h"
#include "guiQuestions.h"
#include "guiShellPolicy.h"
#include "guiUtilities.h"
#include "guiWhatToDoWithSelection.h"
#include "sorvel.h"
#include "sorvelWindowHooks.h"
#include "teditor.h"
#include "tedwin.h"

namespace {

GuiTeditor* pGui(XtPointer p) { return static_cast<GuiTeditor*>(p); }

// Both Dismiss buttons delete the editor model reached through pTeditor_, not this display object
// directly. Like every callback here, the work runs inside guiRunInCallbackWrapper.
void cbDismissGuiTeditor(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { delete pGui(p)->pTeditor_; });
}

void cbHelpInsert(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] {
    // The text is a fixed instruction shown in a message box parented to this trace window's
    // shell. It changes no data.
    popupInfoMessage(pGui(p)->widTopLevel_,
                     "To insert a base, put cursor just after where you want to add a base.  Push the space bar, "
                     "which will add a column of pads (*'s).  Then overstrike the pad with a base.");
  });
}

void cbHelpDelete(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] {
    popupInfoMessage(pGui(p)->widTopLevel_,
                     "To delete a base, put cursor on the base and type '*'.  This removes the base, but leaves a "
                     "record of it.");
  });
}

// Navigation belongs to the aligned reads window: false asks it for the previous item, and
// cbNavigateToNextItem passes true for the next one.
void cbNavigateToPreviousItem(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pGui(p)->pTeditor_->pContigWin_->navigateToNextOrPreviousItem(false); });
}

void cbNavigateToNextItem(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pGui(p)->pTeditor_->pContigWin_->navigateToNextOrPreviousItem(true); });
}

// The previous-traces button passes 'p' and the next-traces button passes 'c' to
// showNextPrevTraces. Both buttons exist only in the show-all-traces layout.
void cbShowPrevTraces(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pGui(p)->pTeditor_->showNextPrevTraces('p'); });
}

void cbShowNextTraces(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pGui(p)->pTeditor_->showNextPrevTraces('c'); });
}

void cbUserPushedShowAllSomeTracesButton(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pGui(p)->userPushedShowSomeAllTracesButton(); });
}

// A series of Expose events for one window carries a falling count. This returns true only for the
// final one (count 0), or when there is no call data, no event, or a non-Expose event. For counts
// 2, 1, 0 only the third event redraws, so the area is drawn once and not three times.
bool bLastExposure(XtPointer pCallData) {
  const XmDrawingAreaCallbackStruct* pData = static_cast<XmDrawingAreaCallbackStruct*>(pCallData);
  return !pData || !pData->event || pData->event->type != Expose || pData->event->xexpose.count == 0;
}

// The shared scale and consensus rows above the panes are drawn through whichever pane is the
// scroll master. With no master, the exposure is ignored and the row stays blank until the next
// exposure.
void cbGuiTeditorConsensusScaleExposure(Widget, XtPointer p, XtPointer pCallData) {
  if (!bLastExposure(pCallData)) return;
  guiRunInCallbackWrapper([p] {
    if (TedWinDisplay* pMaster = pGui(p)->pTeditor_->pGuiTedWinScrollMaster_) pMaster->pTedWin_->drawScale(true, true);
  });
}

void cbGuiTeditorConsensusExposure(Widget, XtPointer p, XtPointer pCallData) {
  if (!bLastExposure(pCallData)) return;
  guiRunInCallbackWrapper([p] {
    if (TedWinDisplay* pMaster = pGui(p)->pTeditor_->pGuiTedWinScrollMaster_) pMaster->pTedWin_->drawConsensusBases();
  });
}

// Registered on the scrolled window's clip window, so every resize of the visible area re-fits the
// pane widths through resizeScrollingTraces.
void cbResizeWorkArea(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pGui(p)->resizeScrollingTraces(); });
}

// Escape closes the trace window as its Dismiss does, unless a program is
// bound to it: then it is the panes' key like any other.
bool bEscapeIsAUserDefinedKey(XKeyEvent* pEvent) {
  // Only the first character of the looked-up text is tested. If the key produces no text (nChars
  // 0), this returns false and Escape closes the window.
  char szText[20] = {0};
  KeySym keysym = 0;
  const int nChars = XLookupString(pEvent, szText, sizeof(szText), &keysym, nullptr);
  return nChars > 0 && TedWinDisplay::nUserDefinedKeyIndex(szText[0]) >= 0;
}

}  // namespace

// Buttons are placed by position attachments in units of the form's fractionBase. For example,
// with a base of 100, positions 41 to 59 make the button span the middle 18% of the width. Top
// buttons attach to the form's top edge; bottom buttons attach to its bottom edge, 1 pixel up.
Widget GuiTeditor::widButton(const char* szLabel, int nLeft, int nRight, bool bTop, bool bTraversal) {
  Widget w = XtVaCreateManagedWidget(
      szLabel, xmPushButtonWidgetClass, widForm_, XmNalignment, XmALIGNMENT_CENTER, XmNtraversalOn,
      bTraversal ? True : False, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, nLeft, XmNrightAttachment,
      XmATTACH_POSITION, XmNrightPosition, nRight, nullptr);
  if (bTop)
    XtVaSetValues(w, XmNtopAttachment, XmATTACH_FORM, nullptr);
  else
    XtVaSetValues(w, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 1, nullptr);
  // The widget name is also szLabel, but the visible text is set here through setLabelString.
  setLabelString(w, szLabel);
  return w;
}

GuiTeditor::GuiTeditor(Teditor* pTeditor, int nPanes, bool bShowAllTraces)
    : TeditorDisplay(pTeditor, nPanes, bShowAllTraces) {
  GuiApp* pApp = GuiApp::pGetGuiApp();
  const sorvelParameters* pCP = pContigWinParameters();
  // The width is kept within 1..32000 so it fits the unsigned short field and a Dimension. For
  // example, a setting of 0 becomes 1 and 50000 becomes 32000.
  nClipWindowWidth_ = static_cast<unsigned short>(std::max(1, std::min(pCP->nTracesWindowInitialPixelWidth_, 32000)));

  // Directly below the aligned reads window.
  Dimension nHeight = 0;
  int nX = 0, nY = 0;
  Widget widContigWin = pTeditor->pContigWin_->pGuiContigWin_->widTopLevel_;
  // Without a shell for the aligned reads window, nX, nY and nHeight stay 0, so the trace window
  // opens at the screen's top-left.
  if (widContigWin) {
    XtVaGetValues(widContigWin, XmNheight, &nHeight, nullptr);
    getPlaceOnScreen(widContigWin, nX, nY);
  }
  const RWCString soTitle = "Trace Window: " + pTeditor->pGetContig()->soGetName();
  // y is clamped to 30000 because Position is a short: nY 29000 plus a height of 2000 would
  // otherwise overflow. XmDO_NOTHING leaves the window manager's close request to
  // handleWindowManagerDelete.
  widTopLevel_ = XtVaCreatePopupShell("sorvel", topLevelShellWidgetClass, pApp->widGetTopLevel(), XmNtitle,
                                      soTitle.data(), XmNiconName, soTitle.data(), XmNx, static_cast<Position>(nX),
                                      XmNy, static_cast<Position>(std::min(nY + nHeight, 30000)), XmNdeleteResponse,
                                      XmDO_NOTHING, nullptr);
  handleWindowManagerDelete(widTopLevel_);
  // The predicate is consulted per key event. Escape keeps closing the window only while no
  // user-defined key program is bound to its character.
  keepEscapeForWindowWhen(widTopLevel_, bEscapeIsAUserDefinedKey);

  // The fraction base matches the button positions used below: 100 for the show-all layout, and 24
  // for the stacked one, whose five bottom buttons fill 0–4, 5–9, 10–14, 15–19 and 20–24.
  widForm_ = XtVaCreateManagedWidget("form", xmFormWidgetClass, widTopLevel_, XmNshadowThickness, 0, XmNborderWidth, 0,
                                     XmNfractionBase, bShowAllTraces_ ? 100 : 24, nullptr);
  // The maximum number of traces shown at once becomes part of the prev/next traces button labels.
  // For example, 8 gives "next 8 traces".
  const RWCString soMax(static_cast<long>(pCP->nShowAllTracesMaxNumberOfTracesToShowAtOnce_));
  if (bShowAllTraces_) {
    widDismissButtonTop_ = widButton("Dismiss", 41, 59, true, false);
    widHelpInsertButton_ = widButton("Help Insert", 2, 14, false, false);
    widPrevTracesButton_ = widButton(("prev " + soMax + " traces").data(), 15, 29, false, false);
    widPrevItemButton_ = widButton("prev", 30, 42, false, false);
    // Of the buttons, only the bottom Dismiss takes keyboard traversal. The top Dismiss shares its
    // horizontal span but sits at the top edge.
    widDismissButtonBottom_ = widButton("Dismiss", 44, 56, false, true);
    widNextItemButton_ = widButton("next", 58, 70, false, false);
    widNextTracesButton_ = widButton(("next " + soMax + " traces").data(), 71, 85, false, false);
    widHelpDeleteButton_ = widButton("Help Delete", 86, 98, false, false);
  } else {
    widDismissButtonTop_ = widButton("Dismiss", 10, 14, true, false);
    widHelpInsertButton_ = widButton("Help Insert", 0, 4, false, false);
    widPrevItemButton_ = widButton("prev", 5, 9, false, false);
    widDismissButtonBottom_ = widButton("Dismiss", 10, 14, false, true);
    widNextItemButton_ = widButton("next", 15, 19, false, false);
    widHelpDeleteButton_ = widButton("Help Delete", 20, 24, false, false);
  }
  XtAddCallback(widDismissButtonTop_, XmNactivateCallback, cbDismissGuiTeditor, this);
  XtAddCallback(widDismissButtonBottom_, XmNactivateCallback, cbDismissGuiTeditor, this);
  XtAddCallback(widHelpInsertButton_, XmNactivateCallback, cbHelpInsert, this);
  XtAddCallback(widHelpDeleteButton_, XmNactivateCallback, cbHelpDelete, this);
  XtAddCallback(widPrevItemButton_, XmNactivateCallback, cbNavigateToPreviousItem, this);
  XtAddCallback(widNextItemButton_, XmNactivateCallback, cbNavigateToNextItem, this);

  // The panes hang below whatever is lowest at the top: the top Dismiss in the stacked layout, or
  // the consensus frame in the show-all layout.
  Widget widAbovePanes = widDismissButtonTop_;
  if (bShowAllTraces_) {
    XtAddCallback(widPrevTracesButton_, XmNactivateCallback, cbShowPrevTraces, this);
    XtAddCallback(widNextTracesButton_, XmNactivateCallback, cbShowNextTraces, this);
    // The label given at creation does not last: the following
    // setShowAllTracesJustShowGoodTracesButton call sets the real text.
    widShowAllSomeTracesButton_ = XtVaCreateManagedWidget(
        "????", xmPushButtonWidgetClass, widForm_, XmNalignment, XmALIGNMENT_CENTER, XmNtraversalOn, False,
        XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 5, nullptr);
    XtAddCallback(widShowAllSomeTracesButton_, XmNactivateCallback, cbUserPushedShowAllSomeTracesButton, this);
    setShowAllTracesJustShowGoodTracesButton();
    // The status field is read-only and has no cursor. It stretches from the right edge of the top
    // Dismiss to the form's right edge, and applyStatusMessage fills it.
    widStatusTextField_ = XtVaCreateManagedWidget(
        "status", xmTextFieldWidgetClass, widForm_, XmNeditable, False, XmNcursorPositionVisible, False,
        XmNtraversalOn, False, XmNtopAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNleftAttachment,
        XmATTACH_WIDGET, XmNleftWidget, widDismissButtonTop_, nullptr);
    Widget widFrame = XtVaCreateManagedWidget(
        "frameForConsensusScaleAndBases", xmFrameWidgetClass, widForm_, XmNshadowType, XmSHADOW_IN, XmNtopAttachment,
        XmATTACH_WIDGET, XmNtopWidget, widStatusTextField_, XmNtopOffset, 0, XmNleftAttachment, XmATTACH_FORM,
        XmNleftOffset, 0, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 0, nullptr);
    Widget widInner = XtVaCreateManagedWidget("formInFrame", xmFormWidgetClass, widFrame, XmNshadowThickness, 0,
                                              XmNborderWidth, 0, nullptr);
    // The scale row is the font ascent plus 1 plus half the font height. For example, ascent 12
    // and height 16 give 12 + 1 + 8 = 21 pixels.
    widScaleDrawingArea_ = XtVaCreateManagedWidget(
        "scaleDrawingArea", xmDrawingAreaWidgetClass, widInner, XmNheight,
        static_cast<Dimension>(pApp->nFontAscent_ + 1 + pApp->nFontHeight_ / 2), XmNshadowThickness, 0, XmNborderWidth,
        0, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
        XmNmarginHeight, 0, XmNmarginWidth, 0, nullptr);
    // The consensus row is one text line plus 1 pixel. It is attached under the scale row and to
    // the bottom of the frame's inner form, so the frame is exactly these two rows tall.
    widConsensusDrawingArea_ = XtVaCreateManagedWidget(
        "consensusDrawingArea", xmDrawingAreaWidgetClass, widInner, XmNheight,
        static_cast<Dimension>(pApp->nFontHeight_ + 1), XmNshadowThickness, 0, XmNborderWidth, 0, XmNtopAttachment,
        XmATTACH_WIDGET, XmNtopWidget, widScaleDrawingArea_, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
        XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNmarginHeight, 0, XmNmarginWidth, 0, nullptr);
    XtAddCallback(widScaleDrawingArea_, XmNexposeCallback, cbGuiTeditorConsensusScaleExposure, this);
    XtAddCallback(widConsensusDrawingArea_, XmNexposeCallback, cbGuiTeditorConsensusExposure, this);
    widAbovePanes = widFrame;
  }

  // The pane form starts at 200 pixels per pane, capped at 30000, and has at least one pane. Its
  // fraction base equals the pane count, so each pane gets one unit through applyPaneRows. For
  // example, 3 panes start 600 pixels high with base 3.
  widTracesForm_ = XtVaCreateManagedWidget(
      "form", xmFormWidgetClass, widForm_, XmNwidth, static_cast<Dimension>(nClipWindowWidth_), XmNheight,
      static_cast<Dimension>(std::min(std::max(nPanes, 1) * 200, 30000)), XmNfractionBase, std::max(nPanes, 1),
      XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, widAbovePanes, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widDismissButtonBottom_,
      nullptr);
  // below the aligned reads window, but all of it on the screen
  keepShellOnScreen(widTopLevel_);
  // Popping up with XtGrabNone leaves the other windows usable while the trace window is open.
  XtPopup(widTopLevel_, XtGrabNone);
}

GuiTeditor::~GuiTeditor() {
  // Destroying the shell also destroys every widget created under it, including the panes'
  // widgets.
  XtPopdown(widTopLevel_);
  XtDestroyWidget(widTopLevel_);
}

void GuiTeditor::prepareToDie() {
  // This removes the only callback registered on the clip window with this object as client data,
  // so resizes during teardown no longer call resizeScrollingTraces.
  if (widClipWindow_) XtRemoveCallback(widClipWindow_, XmNresizeCallback, cbResizeWorkArea, this);
}

// Popping up an already popped-up shell re-shows and raises it; no new window is made.
void GuiTeditor::raiseTracesWindow() { XtPopup(widTopLevel_, XtGrabNone); }

void GuiTeditor::createScrollingWindowForTraces() {
  // Calling this again once the scrolled window exists does nothing, so there is never a second
  // scrolled window or a second resize callback.
  if (widScrolledWindow_) return;
  widScrolledWindow_ = XtVaCreateManagedWidget(
      "scrolled", xmScrolledWindowWidgetClass, widTracesForm_, XmNscrollingPolicy, XmAUTOMATIC,
      XmNscrollBarDisplayPolicy, XmSTATIC, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
      XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
  Widget widHorizontal = nullptr;
  XtVaGetValues(widScrolledWindow_, XmNhorizontalScrollBar, &widHorizontal, XmNclipWindow, &widClipWindow_, nullptr);
  // The horizontal scroll bar is unmanaged so the list only scrolls vertically. Horizontal motion
  // stays with each pane's own scroll bar, and pane widths follow the clip window.
  if (widHorizontal) XtUnmanageChild(widHorizontal);
  widRowColumn_ = XtVaCreateManagedWidget(
      "rowcol", xmRowColumnWidgetClass, widScrolledWindow_, XmNorientation, XmVERTICAL, XmNnumColumns, 1, XmNpacking,
      XmPACK_COLUMN, XmNwidth, static_cast<Dimension>(nClipWindowWidth_), XmNborderWidth, 0, XmNshadowThickness, 0,
      XmNmarginWidth, 0, nullptr);
  if (widClipWindow_) XtAddCallback(widClipWindow_, XmNresizeCallback, cbResizeWorkArea, this);
  // The width is reset from the setting and then narrowed to the clip window's real width when
  // that is known (greater than 1). For example, a setting of 1200 with a clip window of 900 gives
  // 900; a clip window of 1500 leaves 1200.
  nClipWindowWidth_ =
      static_cast<unsigned short>(std::max(1, std::min(pContigWinParameters()->nTracesWindowInitialPixelWidth_, 32000)));
  // The clip window is already laid out (the shell is up): the panes take
  // the width it really has, inside the vertical scroll bar.
  Dimension nWidth = 0;
  if (widClipWindow_) XtVaGetValues(widClipWindow_, XmNwidth, &nWidth, nullptr);
  if (nWidth > 1) nClipWindowWidth_ = std::min<unsigned short>(nClipWindowWidth_, nWidth);
}

void GuiTeditor::resizeScrollingTraces() {
  if (!widClipWindow_ || !widRowColumn_) return;
  Dimension nWidth = 0;
  XtVaGetValues(widClipWindow_, XmNwidth, &nWidth, nullptr);
  // Unlike the constructor and createScrollingWindowForTraces, this takes the clip width as is,
  // with no clamp, so the row-column and every pane frame match the visible area exactly.
  nClipWindowWidth_ = nWidth;
  XtVaSetValues(widRowColumn_, XmNwidth, nWidth, nullptr);
  for (int n = 0; n < nNumberOfGuiTedWins(); ++n)
    XtVaSetValues(static_cast<GuiTedWin*>(pGetGuiTedWin(n))->widFrame_, XmNwidth, nWidth, nullptr);
  // The step depends on the scroll bar's maximum, which the resize may have changed, so it is
  // recomputed here.
  setVerticalScrollBarIncrement(nNumberOfGuiTedWins());
}

namespace {

Widget widVerticalScrollBar(Widget widScrolledWindow) {
  Widget w = nullptr;
  // Without a scrolled window (the stacked layout), this returns null and its callers do nothing.
  if (widScrolledWindow) XtVaGetValues(widScrolledWindow, XmNverticalScrollBar, &w, nullptr);
  return w;
}

}  // namespace

void GuiTeditor::scrollScrollingWindow(int nIndex, int nTotal) {
  if (!bShowAllTraces_) return;
  Widget w = widVerticalScrollBar(widScrolledWindow_);
  if (!w) return;
  int nValue = 0, nSlider = 0, nIncrement = 0, nPage = 0, nMaximum = 0, nMinimum = 0;
  XmScrollBarGetValues(w, &nValue, &nSlider, &nIncrement, &nPage);
  XtVaGetValues(w, XmNmaximum, &nMaximum, XmNminimum, &nMinimum, nullptr);
  const int nNew = nScrollValueToShowPane(nValue, nSlider, nMinimum, nMaximum, nIndex, nTotal);
  // The new value comes from nScrollValueToShowPane and is set only when it differs. Passing True
  // makes the scroll bar notify, so the scrolled window moves its contents.
  if (nNew != nValue) XmScrollBarSetValues(w, nNew, nSlider, nIncrement, nPage, True);
}

void GuiTeditor::setVerticalScrollBarIncrement(int nPanes) {
  Widget w = widVerticalScrollBar(widScrolledWindow_);
  if (!w) return;
  int nMaximum = 0;
  XtVaGetValues(w, XmNmaximum, &nMaximum, nullptr);
  // The increment is kept at least 1 so arrow clicks always move the list, even when the
  // computation gives 0 for many panes on a short maximum.
  XtVaSetValues(w, XmNincrement, std::max(nVerticalIncrementForPanes(nMaximum, nPanes), 1), nullptr);
}

int GuiTeditor::nGetPaneAreaHeight() const {
  Dimension n = 0;
  // The row-column is measured only when the show-all list exists; otherwise the pane form gives
  // the height.
  Widget w = bShowAllTraces_ && widRowColumn_ ? widRowColumn_ : widTracesForm_;
  XtVaGetValues(w, XmNheight, &n, nullptr);
  return n;
}

void GuiTeditor::ringBell() { XBell(XtDisplay(widTopLevel_), 0); }

void GuiTeditor::applyWindowHeight(int nHeight) {
  // The height is capped at 32000 to fit a Dimension. The pane form gets the same height as the
  // shell.
  const Dimension h = static_cast<Dimension>(std::min(nHeight, 32000));
  XtVaSetValues(widTopLevel_, XmNheight, h, nullptr);
  XtVaSetValues(widTracesForm_, XmNheight, h, nullptr);
  // Wait a little for the window manager to grant it.
  XtAppContext app = GuiApp::pGetGuiApp()->appGetContext();
  const GuiNestedLoop loop;
  // This polls up to 5000 times, handling one pending event per try, until the shell reports the
  // requested height. If the window manager never grants it, the loop simply ends. GuiNestedLoop
  // lives for the whole loop.
  for (int n = 0; n < 5000; ++n) {
    Dimension nNow = 0;
    XtVaGetValues(widTopLevel_, XmNheight, &nNow, nullptr);
    if (nNow == h) break;
    if (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
  }
}

void GuiTeditor::applyFractionBase() { XtVaSetValues(widTracesForm_, XmNfractionBase, nFractionBase_, nullptr); }

void GuiTeditor::applyPaneRows(TedWinDisplay* pGuiTedWin) {
  GuiTedWin* p = static_cast<GuiTedWin*>(pGuiTedWin);
  // Row positions apply only to stacked panes that have a frame. For example, with fraction base 3
  // and positions 1 to 2, the frame fills the middle third of the pane form.
  if (bShowAllTraces_ || !p->widFrame_) return;
  XtVaSetValues(p->widFrame_, XmNbottomAttachment, XmATTACH_POSITION, XmNbottomPosition, p->nBottomPosition_,
                XmNtopAttachment, XmATTACH_POSITION, XmNtopPosition, p->nTopPosition_, nullptr);
}

void GuiTeditor::applyStatusMessage() {
  // The const_cast is needed only because XmTextFieldSetString takes a non-const char pointer.
  // Without a status field (stacked layout), nothing happens.
  if (widStatusTextField_) XmTextFieldSetString(widStatusTextField_, const_cast<char*>(soStatusMessage_.data()));
}

void GuiTeditor::applyShowAllSomeTracesLabel() {
  if (widShowAllSomeTracesButton_) setLabelString(widShowAllSomeTracesButton_, soShowAllSomeTracesLabel_.data());
}

void GuiTeditor::popupTagInfo(tag* pTag, int nIndex) { popupTagInfoForOneTag(pTag, nIndex, widTopLevel_); }

// ---- installation ----

namespace {

// The light background remade the colour names: new records, and the
// four traces drawn three pixels wide.
void reallocateTraceColors() {
  // This rebuilds every pane colour record first, so the four trace records reached next are the
  // new ones when their line width is set.
  GuiTedWin::allocateColors();
  for (GuiColorText* p : {TedWinDisplay::pGuiColorTextA_, TedWinDisplay::pGuiColorTextC_,
                          TedWinDisplay::pGuiColorTextG_, TedWinDisplay::pGuiColorTextT_})
    p->changeLineWidth(3);
}

}  // namespace

void installTraceWindows() {
  // These factories are how the core's Teditor and TedWin obtain their Motif displays. The lambdas
  // forward every argument unchanged.
  Teditor::pfnMakeTeditorDisplay_ = [](Teditor* p, int nPanes, bool bShowAll) -> TeditorDisplay* {
    return new GuiTeditor(p, nPanes, bShowAll);
  };
  TedWin::pfnMakeTedWinDisplay_ = [](TedWin* p, int nRow, bool bShowAll, bool bABI, bool bOmbry, bool bCons,
                                     bool bFrag, bool bFragPositions, bool bScrollBar) -> TedWinDisplay* {
    return new GuiTedWin(p, nRow, bShowAll, bABI, bOmbry, bCons, bFrag, bFragPositions, bScrollBar);
  };
  // This hook lets the application reallocate the trace colours after the colour names change.
  GuiApp::pfnReallocateTraceColors_ = reallocateTraceColors;
  traceWindowQuestions& questions = getTraceWindowQuestions();
  questions.pfnAskYesNo = bGuiGetAnswerYesNo;
  questions.pfnAskWhatToDoWithSelection = eAskWhatToDoWithSelection;
  questions.pfnChooseReadTagType = [](RWCString& soType, RWCString& soComment) {
    // The chooser is deleted on both paths: if the box throws, it is deleted and the exception
    // goes on. bCancelled starts true, so the result is false unless the box reports a choice. An
    // empty contig name is passed.
    guiGetTagType* pChooser = new guiGetTagType();
    bool bCancelled = true;
    RWCString soContigName;
    try {
      pChooser->popupBoxAndWaitForUserToSelectTagType(soType, bCancelled, true, tagType::onReads, true, soComment,
                                                      soContigName);
    } catch (...) {
      delete pChooser;
      throw;
    }
    delete pChooser;
    return !bCancelled;
  };
}
