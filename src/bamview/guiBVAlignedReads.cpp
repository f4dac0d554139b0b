/*
 * Builds and runs the Motif window that plots a bvAlignedReads model: read depth in the top 101
 * pixel rows, a reference-position scale under it, and the per cent of discrepant reads in a band
 * below, with key boxes at the right edge. createWindow lays out the menu bar, move and zoom
 * buttons, position field, drawing area and message lines. It registers static callbacks that
 * recover this object from their client data and forward into it, or straight to the model through
 * pBVAlignedReads_. The drawing methods map positions and depths to pixels from the model's left
 * edge and bases per pixel. Mouse input sets an XOR cursor with button 1, swipes a highlighted
 * range with button 2, or opens a zoom popup with button 3. installBVAlignedReadsWindow hands
 * pMakeWindowLayer to the model class; that factory builds the layer, links it into the model and
 * then calls createWindow, which makes every widget and colour context the drawing methods use.
 */
#include "guiBVAlignedReads.h"

#include <X11/Xlib.h>
#include <Xm/CascadeB.h>
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "bamView.h"
#include "bvGotoItem.h"
#include "colorDefaults.h"
#include "guiApp.h"
#include "guiBVFindProblems.h"
#include "guiBVWhatToDoWithSwipedRegion.h"
#include "guiColorText.h"
#include "guiShellPolicy.h"
#include "guiUtilities.h"
#include "popupMessages.h"
#include "soAddCommas.h"
#include "soMakeNumberWithKMG.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// Every callback in createWindow is registered with this object as client data, so this cast
// recovers it inside each static handler.
guiBVAlignedReads* pWindow(XtPointer p) { return static_cast<guiBVAlignedReads*>(p); }

// Each move button passes the fraction at its own index to the model's userPushedMove; the sign
// gives the direction, so "<" passes -0.1 and ">>>" passes 0.95.
const char* const aszMoveLabels[6] = {"<<<", "<<", "<", ">", ">>", ">>>"};
const float afMoveFractions[6] = {-0.95f, -0.475f, -0.1f, 0.1f, 0.475f, 0.95f};
// The zoom-in and zoom-out labels repeat, so userPushedZoom and recordWidgetPlaces work by index
// rather than by label.
const char* const aszZoomLabels[7] = {"1.5x", "3x", "10x", "base", "1.5x", "3x", "10x"};
// The first three factors are the reciprocals of their labels (1.5x zoom in gives 0.6667) and the
// last three equal them; index 3, "base", is never passed to zoom, because userPushedZoom sends it
// to zoomToBaseLevel instead.
const float afZoomFactors[7] = {0.6666667f, 0.33333334f, 0.1f, 0.0f, 1.5f, 3.0f, 10.0f};
// Names under which the buttons' places are recorded for the tests.
const char* const aszZoomKeys[7] = {"zoomIn1.5x", "zoomIn3x", "zoomIn10x", "zoomInBase",
                                    "zoomOut1.5x", "zoomOut3x", "zoomOut10x"};

// Kept in two pieces so buttonPress can splice the current minimum discrepancy quality from
// sorvelParameters between them.
const char szDiscrepancyExplanationStart[] =
    "At each reference position, I calculate the per cent of reads that disagree with the "
    "reference.  A pixel typically represents multiple reference positions.  So I take the "
    "maximum of the per cents for each position represented by a pixel.  That is the number I "
    "plot at a pixel.  Thus when you see a high per cent at a pixel, it means that *some* "
    "position represented by that pixel has a high per cent of reads disagreeing with the "
    "reference.  \n\nDiscrepancies include substitutions, insertions, and deletions.  "
    "Soft-clipping (at the beginning or end of the read) is counted as an insertion.  An "
    "insertion is only counted once, no matter how many bases in a row are inserted.  A deletion "
    "is only counted once no matter how many bases in a row are deleted.  \n\nOnly bases at or "
    "above quality ";
const char szDiscrepancyExplanationEnd[] =
    " are counted.  The same quality filter applies to the denominator (read depth) when "
    "calculating the discrepancy rate.  \n\nIf there is only 1 discrepant read at a position, it "
    "is ignored, since single discrepant read usually just indicates a base-calling error.";

// Quit goes to the global bamView rather than to this window, so the client data is ignored.
void cbQuitBamView(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] { bamView::pGlobalBamView_->quitBamView(); });
}

void cbGuiCreateMultiProblemNavigator(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->findProblemsSetup(); });
}

void cbUserPushedSorvel(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->userPushedEditor(); });
}

// The pressed widget is passed on so userPushedMove can find which of the six buttons it is.
void cbUserPushedMove(Widget w, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([w, p] { pWindow(p)->userPushedMove(w); });
}

void cbUserPushedZoom(Widget w, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([w, p] { pWindow(p)->userPushedZoom(w); });
}

void cbUserEnteredPosition(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->pBVAlignedReads_->gotoPositionInBox(); });
}

void cbDismiss(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->pBVAlignedReads_->deleteIfOK(); });
}

// The drawing area's call data carries the X event, which exposed uses to skip all but the last of
// a burst of exposures.
void cbExposure(Widget, XtPointer p, XtPointer pCallData) {
  guiRunInCallbackWrapper([p, pCallData] {
    pWindow(p)->exposed(static_cast<XmDrawingAreaCallbackStruct*>(pCallData)->event);
  });
}

void cbResize(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->pBVAlignedReads_->userResizedWindow(); });
}

void cbInput(Widget, XtPointer p, XtPointer pCallData) {
  guiRunInCallbackWrapper([p, pCallData] {
    pWindow(p)->inputCallback(static_cast<XmDrawingAreaCallbackStruct*>(pCallData));
  });
}

void cbZoomInAboutPointer(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->pBVAlignedReads_->zoomInAboutPointer(); });
}

void cbZoomOutAboutPointer(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pWindow(p)->pBVAlignedReads_->zoomOutAboutPointer(); });
}

// A raw Xt event handler, so it gets the XEvent itself; it sees every button press in the drawing
// area alongside cbInput.
void buttonPressXtEventHandler(Widget, XtPointer p, XEvent* pEvent, Boolean*) {
  guiRunInCallbackWrapper([p, pEvent] { pWindow(p)->buttonPress(pEvent); });
}

// Registered for Button2MotionMask, so it only gets pointer motion while button 2 is held, which
// is when a swipe is in progress.
void button2MotionXtEventHandler(Widget, XtPointer p, XEvent* pEvent, Boolean*) {
  guiRunInCallbackWrapper([p, pEvent] { pWindow(p)->continueBVHighlight(pEvent); });
}

// Places a button below widTop and to the right of widLeft, or at the form's left edge when
// widLeft is null; traversal is off, so keyboard focus never lands on it.
Widget widMakeButton(const char* szLabel, Widget widForm, Widget widLeft, Widget widTop) {
  return XtVaCreateManagedWidget(
      szLabel, xmPushButtonWidgetClass, widForm, XmNtraversalOn, False, XmNtopAttachment,
      XmATTACH_WIDGET, XmNtopWidget, widTop, XmNleftAttachment,
      widLeft ? XmATTACH_WIDGET : XmATTACH_FORM, XmNleftWidget, widLeft, nullptr);
}

// Same placement as widMakeButton, with a 4 pixel gap to the left so the label stands apart from
// the preceding button.
Widget widMakeLabel(const char* szLabel, Widget widForm, Widget widLeft, Widget widTop) {
  return XtVaCreateManagedWidget(
      szLabel, xmLabelWidgetClass, widForm, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
      widTop, XmNleftAttachment, widLeft ? XmATTACH_WIDGET : XmATTACH_FORM, XmNleftWidget,
      widLeft, XmNleftOffset, 4, nullptr);
}

}  // namespace

// Stores only the model; no widget or colour exists until createWindow runs.
guiBVAlignedReads::guiBVAlignedReads(bvAlignedReads* pModel) : pBVAlignedReads_(pModel) {}

// The expose callback is removed first, so popping down and destroying the shell cannot send an
// expose into this object while it is being torn down.
guiBVAlignedReads::~guiBVAlignedReads() {
  if (widDrawingArea_) XtRemoveCallback(widDrawingArea_, XmNexposeCallback, cbExposure, this);
  if (widTopLevel_) {
    XtPopdown(widTopLevel_);
    XtDestroyWidget(widTopLevel_);
  }
  // each colour record frees its own graphics contexts
  for (GuiColorText* p : {pReadDepthColor_, pScaleColor_, pZeroReadDepthColor_,
                          pInconsistentDepthColor_, pHighlightColor_, pBackgroundColor_,
                          pBlackColor_, pDiscrepancyColor_, pLightGreyColor_, pDarkGreyColor_,
                          pCursorColor_})
    delete p;
}

// The display comes from the application's top-level widget, not from this window's own shell.
Display* guiBVAlignedReads::pDisplay() { return XtDisplay(GuiApp::pGetGuiApp()->widGetTopLevel()); }
Window guiBVAlignedReads::window() { return XtWindow(widDrawingArea_); }
int guiBVAlignedReads::nFontHeight() const { return GuiApp::pGetGuiApp()->nFontHeight_; }
int guiBVAlignedReads::nGetCharWidth() { return GuiApp::pGetGuiApp()->nFontWidth_; }

// Clamped to at least 1, so pixel arithmetic and the key box position still work before the
// drawing area has been given a real width.
int guiBVAlignedReads::nGetPixelWidth() {
  Dimension nWidth = 0;
  XtVaGetValues(widDrawingArea_, XmNwidth, &nWidth, nullptr);
  return std::max(1, static_cast<int>(nWidth));
}

// Widgets are created in dependency order: the drawing area attaches to the position field above
// and the message lines below, and the message lines attach above the dismiss button, so each must
// already exist.
void guiBVAlignedReads::createWindow() {
  GuiApp* pApp = GuiApp::pGetGuiApp();
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const int H = nFontHeight();
  XtPointer pThis = static_cast<XtPointer>(this);

  // XmDO_NOTHING stops Motif from destroying the shell on a window-manager close; the next line
  // routes that close to cbDismiss, which lets the model decide through deleteIfOK.
  widTopLevel_ = XtVaCreatePopupShell("Reads vs Reference", topLevelShellWidgetClass,
                                      pApp->widGetTopLevel(), XmNtitle, "Reads vs Reference",
                                      XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widTopLevel_, cbDismiss, pThis);
  widMainWindow_ = XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widTopLevel_,
                                           nullptr);
  widMenuBar_ = XmCreateMenuBar(widMainWindow_, const_cast<char*>("menubar"), nullptr, 0);
  XtManageChild(widMenuBar_);
  widQuit_ = XtVaCreateManagedWidget("Quit", xmCascadeButtonWidgetClass, widMenuBar_, nullptr);
  XtAddCallback(widQuit_, XmNactivateCallback, cbQuitBamView, pThis);
  Widget widNavigatePulldown =
      XmCreatePulldownMenu(widMenuBar_, const_cast<char*>("Navigate"), nullptr, 0);
  widNavigate_ = XtVaCreateManagedWidget("Navigate", xmCascadeButtonWidgetClass, widMenuBar_,
                                         XmNsubMenuId, widNavigatePulldown, nullptr);
  Widget widSearch = XtVaCreateManagedWidget("Search for next problem", xmPushButtonWidgetClass,
                                             widNavigatePulldown, nullptr);
  XtAddCallback(widSearch, XmNactivateCallback, cbGuiCreateMultiProblemNavigator, pThis);
  Widget widHelp = XtVaCreateManagedWidget("Help", xmCascadeButtonWidgetClass, widMenuBar_, nullptr);
  // The help widget is placed by Motif at the right end of the menu bar.
  XtVaSetValues(widMenuBar_, XmNmenuHelpWidget, widHelp, nullptr);

  widForm_ = XtVaCreateManagedWidget("form", xmFormWidgetClass, widMainWindow_, nullptr);

  // first row: the BAM files, the reference and its size, the editor button
  Widget widBamFiles = XtVaCreateManagedWidget(
      "bamFile", xmTextFieldWidgetClass, widForm_, XmNvalue,
      pBVAlignedReads_->pBamView_->soGetBamFiles().data(), XmNeditable, False,
      XmNcursorPositionVisible, False, XmNtraversalOn, False, XmNtopAttachment, XmATTACH_FORM,
      XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition,
      45, nullptr);
  Widget widRefLabel = XtVaCreateManagedWidget(
      "ref:", xmLabelWidgetClass, widForm_, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
      XmATTACH_WIDGET, XmNleftWidget, widBamFiles, nullptr);
  widEditorButton_ = XtVaCreateManagedWidget(
      "editor", xmPushButtonWidgetClass, widForm_, XmNtraversalOn, False, XmNtopAttachment,
      XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
  XtAddCallback(widEditorButton_, XmNactivateCallback, cbUserPushedSorvel, pThis);
  // For example, a reference of 1234567 bases shows as its name followed by " size:  1,234,567".
  const RWCString soReference = pBVAlignedReads_->soReferenceName_ + " size:  " +
                                soAddCommas(pBVAlignedReads_->lReferenceLength_);
  XtVaCreateManagedWidget("reference", xmTextFieldWidgetClass, widForm_, XmNvalue,
                          soReference.data(), XmNeditable, False, XmNcursorPositionVisible, False,
                          XmNtraversalOn, False, XmNtopAttachment, XmATTACH_FORM,
                          XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widRefLabel,
                          XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, widEditorButton_,
                          nullptr);
  // Aligning the label's bottom with the BAM file field keeps "ref:" level with the text fields in
  // the first row.
  XtVaSetValues(widRefLabel, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget,
                widBamFiles, nullptr);

  // second row: move, zoom, the typed range
  Widget widLeft = widMakeLabel("move", widForm_, nullptr, widBamFiles);
  // The six move buttons are chained left to right, each attached to the one before it.
  for (int n = 0; n < 6; ++n) {
    aMoveButtons_[n] = widMakeButton(aszMoveLabels[n], widForm_, widLeft, widBamFiles);
    XtAddCallback(aMoveButtons_[n], XmNactivateCallback, cbUserPushedMove, pThis);
    widLeft = aMoveButtons_[n];
  }
  widLeft = widMakeLabel("zoom in", widForm_, widLeft, widBamFiles);
  for (int n = 0; n < 7; ++n) {
    // Index 4 is the first zoom-out button, so the "zoom out" label goes before it, giving: zoom
    // in, 1.5x, 3x, 10x, base, zoom out, 1.5x, 3x, 10x.
    if (n == 4) widLeft = widMakeLabel("zoom out", widForm_, widLeft, widBamFiles);
    aZoomButtons_[n] = widMakeButton(aszZoomLabels[n], widForm_, widLeft, widBamFiles);
    XtAddCallback(aZoomButtons_[n], XmNactivateCallback, cbUserPushedZoom, pThis);
    widLeft = aZoomButtons_[n];
  }
  widLeft = widMakeButton("pos:", widForm_, widLeft, widBamFiles);
  widPositionField_ = XtVaCreateManagedWidget(
      "pos", xmTextFieldWidgetClass, widForm_, XmNcolumns, 23, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, widBamFiles, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widLeft,
      nullptr);
  // Pressing Enter in the field and pushing jump both make the model read the box through
  // gotoPositionInBox.
  XtAddCallback(widPositionField_, XmNactivateCallback, cbUserEnteredPosition, pThis);
  widJumpButton_ = widMakeButton("jump", widForm_, widPositionField_, widBamFiles);
  XtAddCallback(widJumpButton_, XmNactivateCallback, cbUserEnteredPosition, pThis);

  // bottom: dismiss, the message lines; the drawing area between
  widDismiss_ = XtVaCreateManagedWidget("dismiss", xmPushButtonWidgetClass, widForm_,
                                        XmNtraversalOn, False, XmNbottomAttachment, XmATTACH_FORM,
                                        XmNbottomOffset, 5, nullptr);
  XtAddCallback(widDismiss_, XmNactivateCallback, cbDismiss, pThis);
  escapePressesButton(widTopLevel_, widDismiss_);
  // Room for ten arguments; five are set below.
  Arg args[10];
  int nArgs = 0;
  XtSetArg(args[nArgs], XmNrows, 2); ++nArgs;
  XtSetArg(args[nArgs], XmNeditMode, XmMULTI_LINE_EDIT); ++nArgs;
  XtSetArg(args[nArgs], XmNeditable, False); ++nArgs;
  XtSetArg(args[nArgs], XmNcursorPositionVisible, False); ++nArgs;
  XtSetArg(args[nArgs], XmNtraversalOn, False); ++nArgs;
  widMessageLines_ = XmCreateText(widForm_, const_cast<char*>("statusLines"), args, nArgs);
  XtVaSetValues(widMessageLines_, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widDismiss_,
                XmNbottomOffset, 5, nullptr);
  XtManageChild(widMessageLines_);

  // The height H + 182 holds the whole fixed layout: depth graph in rows 0 to 100, scale line at
  // 102, ticks to 110, position labels on baseline H + 107, and the discrepancy band from H + 117
  // down to its baseline at H + 167.
  widDrawingArea_ = XtVaCreateManagedWidget(
      "bvReadsOnReference", xmDrawingAreaWidgetClass, widForm_, XmNwidth,
      static_cast<Dimension>(std::max(1, pCP->nBVReadsInReferenceWindowWidth_)), XmNheight,
      static_cast<Dimension>(H + 182), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
      widPositionField_, XmNtopOffset, 4, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
      XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widMessageLines_,
      XmNbottomOffset, 4, XmNresizePolicy, XmRESIZE_NONE, nullptr);
  // Exposure redraws, resize is reported to the model, presses and releases go to inputCallback,
  // while the two raw handlers add the key-box click test and the swipe tracking.
  XtAddCallback(widDrawingArea_, XmNexposeCallback, cbExposure, pThis);
  XtAddCallback(widDrawingArea_, XmNresizeCallback, cbResize, pThis);
  XtAddCallback(widDrawingArea_, XmNinputCallback, cbInput, pThis);
  XtAddEventHandler(widDrawingArea_, ButtonPressMask, False, buttonPressXtEventHandler, pThis);
  XtAddEventHandler(widDrawingArea_, Button2MotionMask, False, button2MotionXtEventHandler, pThis);

  // colours
  const ColorDefaults* pColors = ColorDefaults::pGlobalColorDefaults_;
  XFontStruct* pSmall = pApp->pSmallFontStruct_;
  XGCValues values{};
  // The depth, zero-depth, inconsistent-pair and discrepancy colours are built with the small
  // font, since their key labels are drawn in it.
  pReadDepthColor_ = new GuiColorText(pSmall, pColors->soColorBamViewReadDepth_, "black", values, 0);
  pScaleColor_ = new GuiColorText(pColors->soColorAssemblyViewScale_, "black");
  pZeroReadDepthColor_ =
      new GuiColorText(pSmall, pColors->soColorBamViewZeroReadDepth_, "black", values, 0);
  pInconsistentDepthColor_ =
      new GuiColorText(pSmall, pColors->soColorBamViewInconsistentReadPairDepth_, "black", values, 0);
  pHighlightColor_ = new GuiColorText(pColors->soColorBamViewHighlight_, "black");
  pBackgroundColor_ = new GuiColorText(pColors->soColorBVAlignedReadsBackground_, "black");
  pBlackColor_ = new GuiColorText("black", "black");
  pDiscrepancyColor_ =
      new GuiColorText(pSmall, pColors->soColorBVAlignedReadsReadDiscrepancies_, "black", values, 0);
  pLightGreyColor_ = new GuiColorText("Grey88", "Grey88");
  pDarkGreyColor_ = new GuiColorText("Grey45", "Grey45");
  // GXxor makes a second identical line restore the original pixels, which is how
  // drawCursorAtPixel erases the cursor by drawing it again.
  XGCValues xorValues{};
  xorValues.function = GXxor;
  pCursorColor_ = new GuiColorText(nullptr, "red", "red", xorValues, GCFunction);

  // the drawing area's background
  XColor exact{}, screen{};
  Colormap colormap = 0;
  XtVaGetValues(widDrawingArea_, XmNcolormap, &colormap, nullptr);
  // The model's background colour name is looked up and allocated here so the drawing area's own
  // background matches it and erase clears to it.
  const int nStatus = XAllocNamedColor(pDisplay(), colormap,
                                       pColors->soColorBVAlignedReadsBackground_.data(), &screen, &exact);
  // XAllocNamedColor returns nonzero on success; any other status aborts window creation.
  VEK_ASSERT(nStatus == 1);
  XtVaSetValues(widDrawingArea_, XmNbackground, screen.pixel, nullptr);

  // key boxes
  const int nSmallWidth = std::max(1, pApp->nSmallFontWidth_);
  // Width is 3 pixels of margin, an 8 pixel sample line from X + 3 to X + 11, then text from X +
  // 14; for a 6 pixel font and a 20 character maximum label the box is 6 * 20 + 14 = 134 pixels
  // wide.
  nKeyBoxWidth_ = nSmallWidth * nMaxKeyLabelLength_ + 14;
  // Three text rows of the depth key plus the font descent and one pixel, so the last label's
  // descenders stay inside the box.
  nDepthKeyBoxHeight_ = 3 * pApp->nSmallFontHeight_ + pApp->nSmallFontDescent_ + 1;
  nDiscrepancyKeyBoxHeight_ = pApp->nSmallFontHeight_ + 3;

  // the popup menu
  widPopupMenu_ = XmCreatePopupMenu(widDrawingArea_, const_cast<char*>("popup"), nullptr, 0);
  Widget widZoomIn = XtVaCreateManagedWidget("Zoom In", xmPushButtonWidgetClass, widPopupMenu_,
                                             nullptr);
  XtAddCallback(widZoomIn, XmNactivateCallback, cbZoomInAboutPointer, pThis);
  Widget widZoomOut = XtVaCreateManagedWidget("Zoom Out", xmPushButtonWidgetClass, widPopupMenu_,
                                              nullptr);
  XtAddCallback(widZoomOut, XmNactivateCallback, cbZoomOutAboutPointer, pThis);

  // The shell is shown and waited on before centring and recording, since both read geometry that
  // exists only once the widgets are realised and laid out.
  XtPopup(widTopLevel_, XtGrabNone);
  waitUntilDialogIsVisible(widTopLevel_);
  centerWidgetOnWidget(widDismiss_, widForm_);
  recordWidgetPlaces();
}

// The places of the buttons and of the drawing area on the screen, for the
// tests that press them (only when a test asks for events).
void recordWidgetPlaceForTests(const char* szName, Widget w) { recordWidgetPlace("bv widget", szName, w); }

// Zoom buttons are recorded under aszZoomKeys because their labels repeat.
void guiBVAlignedReads::recordWidgetPlaces() {
  auto record = recordWidgetPlaceForTests;
  for (int n = 0; n < 6; ++n) record(aszMoveLabels[n], aMoveButtons_[n]);
  for (int n = 0; n < 7; ++n) record(aszZoomKeys[n], aZoomButtons_[n]);
  record("pos", widPositionField_);
  record("jump", widJumpButton_);
  record("editor", widEditorButton_);
  record("drawingArea", widDrawingArea_);
  record("Navigate", widNavigate_);
  record("dismiss", widDismiss_);
  record("quit", widQuit_);
}

// ---- pixel arithmetic ----

int guiBVAlignedReads::nGetPixelXFromRefPos(int nRefPos) {
  // Pixel is (position - left edge) / bases per pixel, truncated toward zero: with left edge 1000
  // and 2.5 bases per pixel, position 1010 gives 4, and 999 gives -0.4, which truncates to 0.
  return static_cast<int>((nRefPos - pBVAlignedReads_->nLeftEdgeReferencePosition_) /
                          pBVAlignedReads_->dBasesPerPixel_);
}

int guiBVAlignedReads::nGetRefPosFromPixelX(int nPixelX) {
  // Inverse of nGetPixelXFromRefPos, truncated: pixel 4 at 2.5 bases per pixel from 1000 gives
  // 1010; at 0.5 bases per pixel, pixel 3 gives 1001.5, which becomes 1001.
  return static_cast<int>(nPixelX * pBVAlignedReads_->dBasesPerPixel_ +
                          pBVAlignedReads_->nLeftEdgeReferencePosition_);
}

int guiBVAlignedReads::nGetPixelYFromReadDepth(int nDepth) {
  // atan maps depth * fDepthScale_ into [0, pi/2), and 0.63662028 is 2/pi, which scales that to
  // [0, 1); depth 0 lands on row 100 and growing depths approach row 0, with depth 1/fDepthScale_
  // landing on row 50.
  const float a = std::atan(static_cast<float>(nDepth) * fDepthScale_);
  return static_cast<int>((1.0 - static_cast<double>(a * 0.63662028f)) * 100.0);
}

int guiBVAlignedReads::nGetPixelYFromDiscrepantReadsPerCent(int nPerCent) {
  // Zero per cent sits on the baseline H + 167 and 100 per cent 50 pixels higher: 0 gives H + 167,
  // 50 gives H + 142, 100 gives H + 117.
  return nFontHeight() + 167 - static_cast<int>(static_cast<float>(nPerCent / 100.0) * 50.0);
}

int guiBVAlignedReads::nGetPixelYOfBottomOfScaleTick(char cKind) {
  // Ticks start at the scale line on row 102, so 'l' is 2 pixels long, 'm' 5, and any other kind
  // 8; drawScaleTick labels only 'b'.
  return cKind == 'l' ? 104 : cKind == 'm' ? 107 : 110;
}

// XDrawRectangle draws one pixel wider than its width, so with this left edge the box's right side
// falls on the last column, nGetPixelWidth() - 1.
int guiBVAlignedReads::nGetPixelXLeftForKeyBox() { return nGetPixelWidth() - nKeyBoxWidth_ - 1; }

// Key row n has its text baseline at (n + 1) small-font heights from the top.
int guiBVAlignedReads::nGetPixelYForKeyString(int nLine) {
  return (nLine + 1) * GuiApp::pGetGuiApp()->nSmallFontHeight_;
}

int guiBVAlignedReads::nGetPixelYForKeyLine(int nLine) {
  // The sample line sits half an ascent above the baseline, level with the middle of the label's
  // letters.
  return static_cast<int>(nGetPixelYForKeyString(nLine) -
                          GuiApp::pGetGuiApp()->nSmallFontAscent_ * 0.5);
}

// ---- drawing ----

namespace {

// A lone point is drawn with XDrawPoint so that a one-column run still shows; the vector is
// cleared so the caller can start its next run in it.
void drawPolyline(Display* pDisplay, Window window, GC gc, std::vector<XPoint>& aPoints) {
  if (aPoints.size() == 1)
    XDrawPoint(pDisplay, window, gc, aPoints[0].x, aPoints[0].y);
  else if (aPoints.size() > 1)
    XDrawLines(pDisplay, window, gc, aPoints.data(), static_cast<int>(aPoints.size()),
               CoordModeOrigin);
  aPoints.clear();
}

// XPoint holds shorts, so coordinates are narrowed here.
XPoint point(int x, int y) {
  XPoint p;
  p.x = static_cast<short>(x);
  p.y = static_cast<short>(y);
  return p;
}

// Caps each XDrawLines request at 2000 points; the drawing loops flush a batch when it reaches
// this size.
const size_t nMaxPointsPerRequest = 2000;

}  // namespace

// Clears to the drawing area background set in createWindow.
void guiBVAlignedReads::erase() { XClearWindow(pDisplay(), window()); }

void guiBVAlignedReads::drawReadDepth(const RWTValVector<int>& aReadDepthAtPixel, bool bJustPart,
                                      int nPixelStart, int nPixelEnd) {
  // Without bJustPart the whole vector is drawn and the given range is ignored.
  if (!bJustPart) {
    nPixelStart = 0;
    nPixelEnd = aReadDepthAtPixel.nCurrentLength_ - 1;
  }
  // An empty vector gives nPixelEnd of -1, which returns before the range assertions.
  if (nPixelEnd < 0) return;
  if (!(nPixelEnd <= aReadDepthAtPixel.nCurrentLength_ - 1))
    throwFailedAssertion("guiBVAlignedReads.cpp", __LINE__,
                         "nPixelEnd <= aReadDepthAtPixel.nGetEndIndex()");
  if (!(nPixelStart <= nPixelEnd))
    throwFailedAssertion("guiBVAlignedReads.cpp", __LINE__, "nPixelStart <= nPixelEnd");
  std::vector<XPoint> aPoints;
  aPoints.reserve(nMaxPointsPerRequest);
  bool bZeroRun = false;
  // Columns are grouped into runs of zero and nonzero depth, each drawn in its own colour: depths
  // 5, 0, 0, 7 give a single point for column 0, a zero-colour line over columns 1 to 2, and a
  // single point for column 3.
  for (int x = nPixelStart; x <= nPixelEnd; ++x) {
    const int nDepth = aReadDepthAtPixel[static_cast<size_t>(x)];
    const bool bZero = nDepth == 0;
    // A change of zero-ness flushes the current run before the new column is added, so no segment
    // joins two runs of different colour.
    if (!aPoints.empty() && bZero != bZeroRun)
      drawPolyline(pDisplay(), window(),
                   (bZeroRun ? pZeroReadDepthColor_ : pReadDepthColor_)->gcGet(), aPoints);
    if (aPoints.empty()) bZeroRun = bZero;
    aPoints.push_back(point(x, nGetPixelYFromReadDepth(nDepth)));
    if (x == nPixelEnd || aPoints.size() >= nMaxPointsPerRequest)
      drawPolyline(pDisplay(), window(),
                   (bZeroRun ? pZeroReadDepthColor_ : pReadDepthColor_)->gcGet(), aPoints);
  }
}

void guiBVAlignedReads::drawInconsistentReadPairDepth(const RWTValVector<int>& aDepthAtPixel,
                                                      bool bJustPart, int nPixelLeft,
                                                      int nPixelRight) {
  // Same range rules as drawReadDepth, but in one colour with no run splitting; the same
  // depth-to-row mapping lets this line overlay the read depth graph.
  if (!bJustPart) {
    nPixelLeft = 0;
    nPixelRight = aDepthAtPixel.nCurrentLength_ - 1;
  }
  if (nPixelRight < 0) return;
  if (!(nPixelLeft <= nPixelRight))
    throwFailedAssertion("guiBVAlignedReads.cpp", __LINE__, "nPixelLeft <= nPixelRight");
  if (!(nPixelRight <= aDepthAtPixel.nCurrentLength_ - 1))
    throwFailedAssertion("guiBVAlignedReads.cpp", __LINE__,
                         "nPixelRight <= aInconsistentReadPairDepthAtPixel.nGetEndIndex()");
  std::vector<XPoint> aPoints;
  aPoints.reserve(nMaxPointsPerRequest);
  GC gc = pInconsistentDepthColor_->gcGet();
  for (int x = nPixelLeft; x <= nPixelRight; ++x) {
    aPoints.push_back(point(x, nGetPixelYFromReadDepth(aDepthAtPixel[static_cast<size_t>(x)])));
    if (x == nPixelRight || aPoints.size() >= nMaxPointsPerRequest)
      drawPolyline(pDisplay(), window(), gc, aPoints);
  }
}

void guiBVAlignedReads::drawVerticalScale() {
  GC gc = pScaleColor_->gcGet();
  const int H = nFontHeight();
  // The vertical axis runs at x = 5 over the depth graph's rows 0 to 100.
  XDrawLine(pDisplay(), window(), gc, 5, 0, 5, 100);
  int nLastLabelledY = 0;
  bool bFirst = true;
  long d = 0;
  // Depths step 0, 1, ..., 9, 10, 20, ..., 90, 100, 200, ...: the step is the largest power of ten
  // not above d, so from 90 the step is 10 and gives 100, and from 100 it is 100 and gives 200.
  for (;;) {
    const int y = nGetPixelYFromReadDepth(static_cast<int>(d));
    // Stops once a depth maps above row H, where a label would no longer fit below the window's
    // top.
    if (y < H) break;
    // A depth gets a tick and a label only if it is the first or lies more than one font height
    // above the last labelled one, so labels never overlap.
    if (bFirst || nLastLabelledY - y > H) {
      XDrawLine(pDisplay(), window(), gc, 3, y, 7, y);
      const RWCString soLabel = soMakeNumberWithKMG(d);
      XDrawString(pDisplay(), window(), gc, 8, y + H / 2, soLabel.data(), soLabel.length());
      nLastLabelledY = y;
      bFirst = false;
    }
    if (d == 0) {
      d = 1;
    } else {
      long lStep = 1;
      while (lStep * 10 <= d) lStep *= 10;
      d += lStep;
    }
    // Ends the loop when the scale never reaches row H, for example with a very small
    // fDepthScale_, and keeps d within int range for the cast above.
    if (d > 2000000000L) break;
  }
}

void guiBVAlignedReads::drawHorizontalScaleLine() {
  // The reference scale line sits on row 102, just under the depth graph.
  XDrawLine(pDisplay(), window(), pScaleColor_->gcGet(), 0, 102, nGetPixelWidth(), 102);
}

// nLastLabelRightPixel is carried by the caller from one call to the next; the overlap test
// assumes ticks arrive in increasing x.
void guiBVAlignedReads::drawScaleTick(int nRefPos, char cKind, int& nLastLabelRightPixel) {
  GC gc = pScaleColor_->gcGet();
  const int x = nGetPixelXFromRefPos(nRefPos);
  XDrawLine(pDisplay(), window(), gc, x, 102, x, nGetPixelYOfBottomOfScaleTick(cKind));
  if (cKind != 'b') return;
  const RWCString soLabel = soAddCommas(nRefPos);
  const int w = nGetCharWidth();
  // Centred with the fixed character width: with 8 pixel characters, "1,000" at x = 200 starts at
  // 180, is drawn only if the previous label ended before 176, and leaves 220 as the new right
  // edge.
  const int nLeft = x - (soLabel.length() * w) / 2;
  if (nLeft > nLastLabelRightPixel + w / 2) {
    XDrawString(pDisplay(), window(), gc, nLeft, nFontHeight() + 107, soLabel.data(),
                soLabel.length());
    nLastLabelRightPixel = nLeft + soLabel.length() * w;
  }
}

void guiBVAlignedReads::drawDiscrepanciesScale() {
  GC gc = pScaleColor_->gcGet();
  const int H = nFontHeight();
  // The discrepancy axis runs from the band's top at H + 118 down to its baseline at H + 167.
  XDrawLine(pDisplay(), window(), gc, 5, H + 118, 5, H + 167);
  for (int nPerCent : {0, 50, 100}) {
    const int y = nGetPixelYFromDiscrepantReadsPerCent(nPerCent);
    XDrawLine(pDisplay(), window(), gc, 3, y, 7, y);
    const RWCString soLabel(long{nPerCent});
    XDrawString(pDisplay(), window(), gc, 8, y + H / 2, soLabel.data(), soLabel.length());
  }
  // The baseline spans the full width so columns with no discrepancies still show a line.
  XDrawLine(pDisplay(), window(), gc, 0, H + 167, nGetPixelWidth() - 1, H + 167);
}

// Columns at zero per cent draw nothing; each nonzero run becomes a peak that leaves the baseline
// at the previous column and returns to it at the next zero column, so 0, 40, 60, 0 draws (0,
// base), (1, y40), (2, y60), (3, base) as one line.
void guiBVAlignedReads::drawDiscrepancies(const RWTValVector<unsigned char>& aPerCentAtPixel) {
  GC gc = pDiscrepancyColor_->gcGet();
  const int nBaseLine = nFontHeight() + 167;
  const int nColumns = aPerCentAtPixel.nCurrentLength_;
  std::vector<XPoint> aPoints;
  aPoints.reserve(nMaxPointsPerRequest);
  for (int x = 0; x < nColumns; ++x) {
    const int nPerCent = aPerCentAtPixel[static_cast<size_t>(x)];
    // Per cents above 100 would plot above the band, so they abort drawing.
    if (!(nPerCent <= 100)) throwFailedAssertion("guiBVAlignedReads.cpp", __LINE__, "nPerCent <= 100");
    if (nPerCent == 0) {
      if (!aPoints.empty()) {
        aPoints.push_back(point(x, nBaseLine));
        drawPolyline(pDisplay(), window(), gc, aPoints);
      }
      continue;
    }
    // A run starting at column 0 has no column to its left, so it starts at its own height rather
    // than at the baseline.
    if (aPoints.empty() && x > 0) aPoints.push_back(point(x - 1, nBaseLine));
    aPoints.push_back(point(x, nGetPixelYFromDiscrepantReadsPerCent(nPerCent)));
    if (x == nColumns - 1) {
      drawPolyline(pDisplay(), window(), gc, aPoints);
    } else if (aPoints.size() >= nMaxPointsPerRequest) {
      // Re-adding the last point after a full batch makes the next batch start where this one
      // ended, so the peak has no gap.
      const XPoint last = aPoints.back();
      drawPolyline(pDisplay(), window(), gc, aPoints);
      aPoints.push_back(last);
    }
  }
}

void guiBVAlignedReads::drawKeys() {
  drawKeyForInconsistentReadDepth();
  drawKeyForDiscrepantReads();
}

// The box is filled with the background and then outlined in black at the top right, over whatever
// graph lay there; each of its three rows shows a sample line and label in that line's own colour.
void guiBVAlignedReads::drawKeyForInconsistentReadDepth() {
  const int X = nGetPixelXLeftForKeyBox();
  XFillRectangle(pDisplay(), window(), pBackgroundColor_->gcGet(), X, 0,
                 static_cast<unsigned>(nKeyBoxWidth_), static_cast<unsigned>(nDepthKeyBoxHeight_));
  XDrawRectangle(pDisplay(), window(), pBlackColor_->gcGet(), X, 0,
                 static_cast<unsigned>(nKeyBoxWidth_), static_cast<unsigned>(nDepthKeyBoxHeight_));
  const struct {
    GuiColorText* pColor;
    const RWCString* pLabel;
  } aLines[3] = {{pReadDepthColor_, &soReadDepthLabel_},
                 {pZeroReadDepthColor_, &soZeroReadDepthLabel_},
                 {pInconsistentDepthColor_, &soInconsistentReadPairDepthLabel_}};
  for (int i = 0; i < 3; ++i) {
    GC gc = aLines[i].pColor->gcGet();
    XDrawLine(pDisplay(), window(), gc, X + 3, nGetPixelYForKeyLine(i), X + 11,
              nGetPixelYForKeyLine(i));
    XDrawString(pDisplay(), window(), gc, X + 14, nGetPixelYForKeyString(i),
                aLines[i].pLabel->data(), aLines[i].pLabel->length());
  }
}

// The box's top is aligned with the top of the discrepancy band at H + 118; its right end holds a
// two-character "?" button.
void guiBVAlignedReads::drawKeyForDiscrepantReads() {
  GuiApp* pApp = GuiApp::pGetGuiApp();
  const int H = nFontHeight();
  const int X = nGetPixelXLeftForKeyBox();
  const int K = nDiscrepancyKeyBoxHeight_;
  const int c = pApp->nSmallFontWidth_;
  const int nAscent = pApp->nSmallFontAscent_;
  XFillRectangle(pDisplay(), window(), pBackgroundColor_->gcGet(), X, H + 118,
                 static_cast<unsigned>(nKeyBoxWidth_), static_cast<unsigned>(K));
  XDrawRectangle(pDisplay(), window(), pBlackColor_->gcGet(), X, H + 118,
                 static_cast<unsigned>(nKeyBoxWidth_), static_cast<unsigned>(K));
  GC gc = pDiscrepancyColor_->gcGet();
  const int nLineY = static_cast<int>(H + 120 + nAscent * 0.5);
  XDrawLine(pDisplay(), window(), gc, X + 3, nLineY, X + 11, nLineY);
  XDrawString(pDisplay(), window(), gc, X + 14, H + 118 + nAscent + 2, soDiscrepancyLabel_.data(),
              soDiscrepancyLabel_.length());
  // Light top and left edges with dark right and bottom ones give the "?" a raised look;
  // buttonPress tests the same x1, x2, H + 119 and yb bounds, so the two must change together.
  const int x1 = X + nKeyBoxWidth_ - 1 - 2 * c;
  const int x2 = X + nKeyBoxWidth_ - 1;
  const int yTop = H + 119;
  const int yb = H + 118 + K - 2;
  GC gcLight = pLightGreyColor_->gcGet();
  GC gcDark = pDarkGreyColor_->gcGet();
  XDrawLine(pDisplay(), window(), gcLight, x1, yTop, x2, yTop);
  XDrawLine(pDisplay(), window(), gcLight, x1, yTop, x1, yb);
  XDrawLine(pDisplay(), window(), gcDark, x2, yTop, x2, yb);
  XDrawLine(pDisplay(), window(), gcDark, x1, yb, x2, yb);
  XDrawString(pDisplay(), window(), gc, static_cast<int>(x1 + c * 0.5), H + 118 + K - 3, "?", 1);
}

void guiBVAlignedReads::drawPositionBox(const RWCString& soText) {
  XmTextFieldSetString(widPositionField_, const_cast<char*>(soText.data()));
}

RWCString guiBVAlignedReads::soGetPositionBox() {
  // XmTextFieldGetString returns an allocated copy, which is freed once it has been copied into
  // the RWCString.
  char* sz = XmTextFieldGetString(widPositionField_);
  const RWCString so(sz ? sz : "");
  XtFree(sz);
  return so;
}

void guiBVAlignedReads::drawCursorAtRefPos(int nRefPos) {
  drawCursorAtPixel(nGetPixelXFromRefPos(nRefPos));
}

// With the XOR colour, drawing at the same x a second time erases the line, so bCursorDrawn_ flips
// on each call to track whether the cursor is showing; the line runs from the top down to the
// discrepancy baseline.
void guiBVAlignedReads::drawCursorAtPixel(int nPixelX) {
  XDrawLine(pDisplay(), window(), pCursorColor_->gcGet(), nPixelX, 0, nPixelX,
            nFontHeight() + 167);
  pBVAlignedReads_->bCursorDrawn_ = !pBVAlignedReads_->bCursorDrawn_;
}

void guiBVAlignedReads::exposed(XEvent* pEvent) {
  // One redraw for a burst of exposures.
  if (pEvent && pEvent->type == Expose && pEvent->xexpose.count > 0) return;
  pBVAlignedReads_->maybeDrawEverything(false, false);
}

// ---- message lines ----

void guiBVAlignedReads::showMessageLines() {
  // Both lines are rewritten whenever either changes, and each change is recorded for the tests.
  const RWCString so = soMessageLine1_ + "\n" + soMessageLine2_;
  XmTextSetString(widMessageLines_, const_cast<char*>(so.data()));
  recordTestEvent("bv message " + soMessageLine1_ + " | " + soMessageLine2_);
}

void guiBVAlignedReads::displayMessageLine1(const RWCString& so) {
  soMessageLine1_ = so;
  showMessageLines();
}

void guiBVAlignedReads::displayMessageLine2(const RWCString& so) {
  soMessageLine2_ = so;
  showMessageLines();
}

int guiBVAlignedReads::nGetMessageLinesWidth() {
  short nColumns = 0;
  // XmNcolumns is a width in characters, not pixels.
  XtVaGetValues(widMessageLines_, XmNcolumns, &nColumns, nullptr);
  return nColumns;
}

// ---- buttons ----

void guiBVAlignedReads::userPushedMove(Widget w) {
  // An unknown widget ends in a failed assertion.
  for (int n = 0; n < 6; ++n)
    if (w == aMoveButtons_[n]) {
      pBVAlignedReads_->userPushedMove(afMoveFractions[n]);
      return;
    }
  throwFailedAssertion("guiBVAlignedReads.cpp", __LINE__, "false");
}

void guiBVAlignedReads::userPushedZoom(Widget w) {
  for (int n = 0; n < 7; ++n)
    if (w == aZoomButtons_[n]) {
      // "base" goes to zoomToBaseLevel; every other button passes its factor, so "3x" under zoom
      // in calls zoom(0.33333334).
      if (n == 3)
        pBVAlignedReads_->zoomToBaseLevel();
      else
        pBVAlignedReads_->zoom(afZoomFactors[n]);
      return;
    }
  throwFailedAssertion("guiBVAlignedReads.cpp", __LINE__, "false");
}

void guiBVAlignedReads::userPushedEditor() {
  bamView* pBamView = pBVAlignedReads_->pBamView_;
  // With at least one swiped region the editor starts on all of them; otherwise a message explains
  // how to swipe a region first.
  if (!pBamView->aSwipedRegion_.isEmpty()) {
    pBamView->startSorvelOnAllRegions();
    return;
  }
  popupInfoOrErrorMessageNoFormat(
      widTopLevel_, false,
      "In the read depth graph, hold down mouse button 2 (middle mouse button) and swipe and "
      "release on the region you want to view in sorvel.  When the Swiped Region window pops up, "
      "click on \"Add New Region to List and Start Sorvel\"",
      false);
}

void guiBVAlignedReads::findProblemsSetup() {
  // The dialog gets this window so it can reach it; no pointer to it is kept here.
  guiBVFindProblems* pDialog = new guiBVFindProblems(this);
  pDialog->createWindow();
}

// ---- mouse ----

void guiBVAlignedReads::buttonPress(XEvent* pEvent) {
  // Sees every button press in the drawing area, but acts only on one inside the "?" button of the
  // discrepancy key, using the geometry drawKeyForDiscrepantReads drew it with.
  if (pEvent->type != ButtonPress) return;
  GuiApp* pApp = GuiApp::pGetGuiApp();
  const int H = nFontHeight();
  const int X = nGetPixelXLeftForKeyBox();
  const int c = pApp->nSmallFontWidth_;
  const int x1 = X + nKeyBoxWidth_ - 1 - 2 * c;
  const int x2 = X + nKeyBoxWidth_ - 1;
  const int yb = H + 118 + nDiscrepancyKeyBoxHeight_ - 2;
  const int x = pEvent->xbutton.x;
  const int y = pEvent->xbutton.y;
  if (x1 <= x && x <= x2 && H + 119 <= y && y <= yb) {
    const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
    const RWCString soText = RWCString(szDiscrepancyExplanationStart) +
                             RWCString(long(pCP->nBVHighQualityDiscrepancyMinimum_)) +
                             szDiscrepancyExplanationEnd;
    recordTestEvent("bv explanation of discrepancies");
    popupInfoOrErrorMessageNoFormat(widTopLevel_, false, soText, false);
  }
}

// Presses record the pointer and start a popup (button 3) or a swipe (button 2); releases set the
// cursor (button 1) or end a swipe (button 2).
void guiBVAlignedReads::inputCallback(XmDrawingAreaCallbackStruct* pCallData) {
  XEvent* pEvent = pCallData->event;
  if (!pEvent) return;
  if (pEvent->type == ButtonPress) {
    nPointerX_ = pEvent->xbutton.x;
    nPointerY_ = pEvent->xbutton.y;
    if (pEvent->xbutton.button == Button3)
      popupMenu(pEvent);
    else if (pEvent->xbutton.button == Button2)
      startBVHighlight();
  } else if (pEvent->type == ButtonRelease) {
    // The release can happen outside the window after a drag, so x is clamped to 0 .. width - 1.
    nPointerX_ = std::min(std::max(pEvent->xbutton.x, 0), nGetPixelWidth() - 1);
    nPointerY_ = pEvent->xbutton.y;
    if (pEvent->xbutton.button == Button1)
      userClickedToSetCursor(nPointerX_);
    else if (pEvent->xbutton.button == Button2 && bHighlightInProgress_)
      endBVHighlight();
  }
}

void guiBVAlignedReads::popupMenu(XEvent* pEvent) {
  XButtonEvent event = pEvent->xbutton;
  // XmMenuPosition places the menu at the event's root coordinates, so moving y_root down 20
  // pixels opens the menu below the pointer.
  event.y_root += 20;
  XmMenuPosition(widPopupMenu_, &event);
  XtManageChild(widPopupMenu_);
}

void guiBVAlignedReads::userClickedToSetCursor(int nPixelX) {
  bvAlignedReads* pModel = pBVAlignedReads_;
  // The old cursor is XOR-erased only if it was set, lies inside the visible range and is
  // currently drawn; otherwise the erase draw would instead leave a stray line.
  if (pModel->bCursorSet_ && pModel->nLeftEdgeReferencePosition_ <= pModel->nCursorReferencePosition_ &&
      pModel->nCursorReferencePosition_ <= pModel->nGetRightEdgeReferencePosition() &&
      pModel->bCursorDrawn_)
    drawCursorAtRefPos(pModel->nCursorReferencePosition_);
  // For example, a release at pixel 4 with left edge 1000 and 2.5 bases per pixel puts the cursor
  // at 1010.
  pModel->nCursorReferencePosition_ = nGetRefPosFromPixelX(nPixelX);
  pModel->bCursorSet_ = true;
  drawCursorAtRefPos(pModel->nCursorReferencePosition_);
  recordTestEvent("bv cursor " + RWCString(long(pModel->nCursorReferencePosition_)));
}

void guiBVAlignedReads::startBVHighlight() {
  // The swipe starts as a single column at the press x, with the anchor fixed there for the rest
  // of the drag.
  nHighlightAnchorPixel_ = nHighlightEndPixel_ = nPointerX_;
  bHighlightInProgress_ = true;
  pBVAlignedReads_->drawEverything(true, false);
}

void guiBVAlignedReads::continueBVHighlight(XEvent* pEvent) {
  if (!bHighlightInProgress_ || pEvent->type != MotionNotify) return;
  // Clamped like a release, since motion continues outside the window while button 2 is held.
  const int x = std::min(std::max(pEvent->xmotion.x, 0), nGetPixelWidth() - 1);
  // Columns the swipe no longer covers are restored before the new extent is painted.
  maybeUnhighlightRegion(x);
  nHighlightEndPixel_ = x;
  drawHighlightedRegion();
}

void guiBVAlignedReads::drawHighlightedRegion() {
  const int nLeft = std::min(nHighlightAnchorPixel_, nHighlightEndPixel_);
  const int nRight = std::max(nHighlightAnchorPixel_, nHighlightEndPixel_);
  // The highlight covers rows 0 to 100, the depth graph only; the graphs are then redrawn over it,
  // clipped to the last data column because the swipe can reach past the data.
  XFillRectangle(pDisplay(), window(), pHighlightColor_->gcGet(), nLeft, 0,
                 static_cast<unsigned>(nRight - nLeft + 1), 101);
  const int nLastColumn = pBVAlignedReads_->aReadDepthAtPixel_.nCurrentLength_ - 1;
  const int nDrawRight = std::min(nRight, nLastColumn);
  if (nLeft <= nDrawRight) {
    drawReadDepth(pBVAlignedReads_->aReadDepthAtPixel_, true, nLeft, nDrawRight);
    drawInconsistentReadPairDepth(pBVAlignedReads_->aInconsistentReadPairDepthAtPixel_, true,
                                  nLeft, nDrawRight);
  }
  // The highlight fill can cover the key box, so the key is redrawn last.
  drawKeyForInconsistentReadDepth();
}

void guiBVAlignedReads::maybeUnhighlightRegion(int x) {
  if (!bHighlightInProgress_) return;
  int nFirst = 0, nLast = -1;
  // Only a shrinking swipe clears columns: with anchor 10 and end 40, moving to 25 clears 26 to
  // 40; with anchor 40 and end 10, moving to 25 clears 10 to 24.
  if (nHighlightAnchorPixel_ <= x && x < nHighlightEndPixel_) {
    nFirst = x + 1;
    nLast = nHighlightEndPixel_;
  } else if (nHighlightEndPixel_ < x && x <= nHighlightAnchorPixel_) {
    nFirst = nHighlightEndPixel_;
    nLast = x - 1;
  }
  if (nFirst > nLast) return;
  XFillRectangle(pDisplay(), window(), pBackgroundColor_->gcGet(), nFirst, 0,
                 static_cast<unsigned>(nLast - nFirst + 1), 101);
  const int nLastColumn = pBVAlignedReads_->aReadDepthAtPixel_.nCurrentLength_ - 1;
  // The redraw extends one column past each side of the cleared span so the graph segments joining
  // the neighbours into it are restored, clipped to 0 and the last data column.
  const int nDrawLeft = std::max(0, nFirst - 1);
  const int nDrawRight = std::min(nLastColumn, nLast + 1);
  if (nDrawLeft <= nDrawRight) {
    drawReadDepth(pBVAlignedReads_->aReadDepthAtPixel_, true, nDrawLeft, nDrawRight);
    drawInconsistentReadPairDepth(pBVAlignedReads_->aInconsistentReadPairDepthAtPixel_, true,
                                  nDrawLeft, nDrawRight);
  }
  drawKeyForInconsistentReadDepth();
}

void guiBVAlignedReads::endBVHighlight() {
  if (!bHighlightInProgress_)
    throwFailedAssertion("guiBVAlignedReads.cpp", __LINE__, "bHighlightInProgress_");
  maybeUnhighlightRegion(nPointerX_);
  nHighlightEndPixel_ = nPointerX_;
  bHighlightInProgress_ = false;
  // A release at the anchor column is a plain click, so no region is reported.
  if (nHighlightEndPixel_ == nHighlightAnchorPixel_) return;
  drawHighlightedRegion();
  // Positions come from the model's own pixel conversion, and are put in order so a right-to-left
  // swipe gives the same range as a left-to-right one.
  int nLeft = pBVAlignedReads_->nGetRefPosFromPixelX(nHighlightAnchorPixel_);
  int nRight = pBVAlignedReads_->nGetRefPosFromPixelX(nHighlightEndPixel_);
  if (nLeft > nRight) std::swap(nLeft, nRight);
  recordTestEvent("bv swiped " + RWCString(long(nLeft)) + " " + RWCString(long(nRight)));
  // The inconsistent mate clusters in the range are gathered into a new list that goes to the
  // dialog with the range.
  bvGotoList* pClusters = new bvGotoList();
  pBVAlignedReads_->clusterInconsistentMates(nLeft, nRight, pClusters);
  guiBVWhatToDoWithSwipedRegion2* pDialog =
      new guiBVWhatToDoWithSwipedRegion2(this, nLeft, nRight, pClusters);
  pDialog->doIt();
}

// ---- installation ----

namespace {

bvAlignedReadsView* pMakeWindowLayer(bvAlignedReads* pModel) {
  guiBVAlignedReads* pWindowLayer = new guiBVAlignedReads(pModel);
  // the model owns the layer as soon as it exists
  pModel->pGuiBVAlignedReads_ = pWindowLayer;
  pWindowLayer->createWindow();
  return pWindowLayer;
}

}  // namespace

// pMakeWindowLayer is reached only through this pointer, so nothing here creates a window layer
// until this has run.
void installBVAlignedReadsWindow() { bvAlignedReads::pfnMakeWindowLayer_ = pMakeWindowLayer; }
