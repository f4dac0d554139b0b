// The How to Sort Reads dialog.
#include "guiHowToSortAlignedReads.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ToggleB.h>

#include "contigWin.h"
#include "contigWinSettings.h"
#include "guiApp.h"
#include "guiContigWin.h"
#include "guiDialogSupport.h"
#include "guiUtilities.h"

namespace {

// Recovers the dialog from the client data; createWindow registers every callback in this file
// with this as that data.
guiHowToSortAlignedReads* pDialog(XtPointer p) { return static_cast<guiHowToSortAlignedReads*>(p); }

// The widget is passed on so that sortAtCursorChanged can tell whether this event came from the
// toggle being turned on or the one being turned off.
void cbSortAtCursorChanged(Widget w, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([w, p] { pDialog(p)->sortAtCursorChanged(w); });
}
// Only the Alpha toggle is given this callback. Choosing Strand/Left End turns Alpha off inside
// the radio box, so this callback still fires.
void cbSortAlphaStrandChanged(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->sortAlphaStrandChanged(); });
}
// Both Dismiss and the window manager's close run this. Deleting the dialog runs its destructor,
// which takes the shell down through destroyDialogShell.
void cbUserPushedDismiss(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] {
    if (p) delete pDialog(p);
  });
}

const char szExplanation1[] =
    "There are 3 ways to sort reads in the Aligned Reads \nWindow:  \n\n1) alphabetically \n2) strand/left end \n3) a "
    "user-defined file.  \n\nYou can switch between #1 and #2 by clicking below: \nNote that these sorts do not "
    "apply if the cursor is on the \nconsensus and visible and \"by quality\" is selected below.\n";
const char szExplanation2[] =
    "If \"by quality\" is selected (above) and if you clicked \nthe cursor on the consensus, then the displayed "
    "\nreads will be sorted by quality at that consensus \nposition.  They will revert to the previous sort (alpha or "
    "strand) if \nyou scroll so the cursor is no longer visisble.  \n\nThe following sorvelrc resources can set these "
    "\nmore permanently:\n\nsorvel.showReadsAlphabetically: false\nsorvel.showReadsInAlignedReadsWindowOrderedByFile: "
    "false\nsorvel.showReadsInAlignedReadsWindowOrderedByThisFile: readOrder.txt\n"
    "sorvel.showReadsSortedByQualityValuesAtCursor: false";

// Makes a left-aligned label below widAbove, or at the top of the form when widAbove is null. The
// XmString is freed right away because the label keeps its own copy.
Widget widTextLabel(const char* szName, const char* szText, Widget form, Widget widAbove) {
  XmString xms = xmsMakeMultiLine(szText);
  Widget w = XtVaCreateManagedWidget(szName, xmLabelWidgetClass, form, XmNlabelString, xms, XmNalignment,
                                     XmALIGNMENT_BEGINNING, XmNleftAttachment, XmATTACH_FORM, nullptr);
  XmStringFree(xms);
  if (widAbove)
    XtVaSetValues(w, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widAbove, nullptr);
  else
    XtVaSetValues(w, XmNtopAttachment, XmATTACH_FORM, nullptr);
  return w;
}

// The top attachment is always XmATTACH_WIDGET, so widAbove must be a real widget here.
Widget widRadioBox(const char* szName, Widget form, Widget widAbove) {
  Arg args[10];
  int n = 0;
  XtSetArg(args[n], XmNorientation, XmHORIZONTAL); ++n;
  XtSetArg(args[n], XmNtraversalOn, True); ++n;
  XtSetArg(args[n], XmNshadowThickness, 0); ++n;
  XtSetArg(args[n], XmNborderWidth, 0); ++n;
  XtSetArg(args[n], XmNmarginWidth, 0); ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNtopWidget, widAbove); ++n;
  Widget w = XmCreateRadioBox(form, const_cast<char*>(szName), args, n);
  XtManageChild(w);
  return w;
}

Widget widToggle(const char* szName, Widget widRadio, bool bSet) {
  return XtVaCreateManagedWidget(szName, xmToggleButtonWidgetClass, widRadio, XmNset, bSet ? XmSET : XmUNSET,
                                 nullptr);
}

}  // namespace

guiHowToSortAlignedReads::~guiHowToSortAlignedReads() { destroyDialogShell(this); }

// Both radio boxes start from the shared parameters, so the dialog opens showing the settings now
// in force.
void guiHowToSortAlignedReads::createWindow() {
  const sorvelParameters* pCP = pContigWinParameters();
  // XmDO_NOTHING keeps the window manager from destroying the shell on its own. The close is sent
  // to cbUserPushedDismiss instead, so the object is deleted together with its widgets.
  widPopupShell_ = XtVaCreatePopupShell("How to Sort Reads", topLevelShellWidgetClass,
                                        pContigWin_->pGuiContigWin_->widTopLevel_, XmNdeleteResponse, XmDO_NOTHING,
                                        nullptr);
  handleWindowManagerDelete2(widPopupShell_, cbUserPushedDismiss, this);
  deleteDialogWithItsShell(this);
  Widget form = XtVaCreateManagedWidget("top form", xmFormWidgetClass, widPopupShell_, XmNshadowThickness, 0,
                                        XmNborderWidth, 0, nullptr);
  Widget w = widTextLabel("explanation", szExplanation1, form, nullptr);
  w = widTextLabel("Display reads sorted alphabetically\nor by strand/left read end?",
                   "Display reads sorted alphabetically\nor by strand/left read end?", form, w);
  Widget widRadio = widRadioBox("radioAlphaStrand", form, w);
  widAlpha_ = widToggle("Alpha", widRadio, pCP->bShowReadsAlphabetically_);
  XtAddCallback(widAlpha_, XmNvalueChangedCallback, cbSortAlphaStrandChanged, this);
  // This toggle needs no callback. Turning it on turns Alpha off, and Alpha's callback reports the
  // change.
  widToggle("Strand/Left End", widRadio, !pCP->bShowReadsAlphabetically_);
  w = widTextLabel("label1", "When you click on the consensus, \nhow do you want reads sorted at cursor position?",
                   form, widRadio);
  widRadio = widRadioBox("radio1", form, w);
  // One toggle starts set only when the setting is one of the four strings compared below; any
  // other value leaves all four unset.
  const RWCString& soHow = pCP->soShowReadsAtCursorSortedHow_;
  widByQuality_ = widToggle("by quality", widRadio, soHow == "quality");
  widByBase_ = widToggle("by base", widRadio, soHow == "base");
  widByBamThenBase_ = widToggle("by bam and then base", widRadio, soHow == "bamThenBase");
  widByMethodSpecifiedAbove_ = widToggle("by method specified above", widRadio, soHow == "none");
  // All four toggles share one callback, which works out the choice from their states.
  for (Widget wid : {widByQuality_, widByBase_, widByBamThenBase_, widByMethodSpecifiedAbove_})
    XtAddCallback(wid, XmNvalueChangedCallback, cbSortAtCursorChanged, this);
  w = widTextLabel("explanation", szExplanation2, form, widRadio);
  widDismissButton_ = XtVaCreateManagedWidget("Dismiss", xmPushButtonWidgetClass, form, XmNtopAttachment,
                                              XmATTACH_WIDGET, XmNtopWidget, w, XmNbottomAttachment, XmATTACH_FORM,
                                              nullptr);
  XtAddCallback(widDismissButton_, XmNactivateCallback, cbUserPushedDismiss, this);
  XtPopup(widPopupShell_, XtGrabNone);
  centerWidgetOnWidget(widDismissButton_, form);
}

// A radio click fires valueChanged on the toggle turned off as well as on the one turned on.
// Returning on the off one means each click is reported once.
void guiHowToSortAlignedReads::sortAtCursorChanged(Widget wid) {
  if (!XmToggleButtonGetState(wid)) return;
  // The toggles are tested in order, and "by method specified above" maps to "none", the same
  // string that sets it when the window is created.
  const char* szHow = XmToggleButtonGetState(widByQuality_)        ? "quality"
                      : XmToggleButtonGetState(widByBase_)        ? "base"
                      : XmToggleButtonGetState(widByBamThenBase_) ? "bamThenBase"
                                                                  : "none";
  pContigWin_->sortAtCursorSettingChanged(szHow);
}

void guiHowToSortAlignedReads::sortAlphaStrandChanged() {
  // Passes Alpha's state after the change: true for alphabetical, false for strand and left end.
  pContigWin_->sortAlphabeticallyOrByStrandChanged(XmToggleButtonGetState(widAlpha_));
}
