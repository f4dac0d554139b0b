/*
 * Runs the "Search for Problems/Variants" dialog of one Reads vs Reference window. createWindow
 * builds the form, prefilled from the global sorvelParameters, and each button callback turns the
 * dialog pointer back into an object and calls a member. Every search or refresh first copies the
 * form back into those parameters through gatherUserOptionsFromFields. bvFindProblems then
 * searches, and a found region is shown on the window's two message lines and added to a
 * "Problems" navigator. The navigator is made lazily and outlives the dialog. The dialog is
 * deleted either by Cancel or by the destruction of its shell, which is a child of the reads
 * window's shell.
 */
#include "guiBVFindProblems.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <cstdio>

#include "bIsNumericDouble.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "bvAlignedReads.h"
#include "bvFindProblems.h"
#include "guiApp.h"
#include "guiBVAlignedReads.h"
#include "guiBVNavigator.h"
#include "guiTextBox.h"
#include "guiUtilities.h"
#include "soAddCommas.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// Turns the client data given when each callback was registered back into the dialog that
// registered it.
guiBVFindProblems* pFinder(XtPointer p) { return static_cast<guiBVFindProblems*>(p); }

// Cancel and the window manager's close both end here; the destructor takes down the shell and
// detaches the navigator.
void cbCancel(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { delete pFinder(p); });
}
void cbRefreshGraphs(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pFinder(p)->refreshGraphs(); });
}
void cbFindFirstProblemAfterCursor(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pFinder(p)->findNextProblem('a'); });
}
void cbFindFirstProblemInReferenceSequence(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pFinder(p)->findNextProblem('b'); });
}
void cbUserPushedHelp(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pFinder(p)->userPushedHelp(); });
}
// The window it belongs to was closed and took the dialog's shell with it.
void cbShellDestroyed(Widget, XtPointer p, XtPointer) {
  guiBVFindProblems* pThis = pFinder(p);
  pThis->widTopLevel_ = nullptr;
  delete pThis;
}

// One horizontal line of the form; tight packing and zero margin height keep the rows of controls
// close together.
Widget widRow(Widget widColumn) {
  return XtVaCreateManagedWidget("row", xmRowColumnWidgetClass, widColumn, XmNorientation,
                                 XmHORIZONTAL, XmNpacking, XmPACK_TIGHT, XmNmarginHeight, 0,
                                 nullptr);
}

Widget widLabel(Widget widParent, const char* szText) {
  return XtVaCreateManagedWidget(szText, xmLabelWidgetClass, widParent, nullptr);
}

// The toggle gets an empty label because the label after it in the row carries the text; the
// XmString is freed at once, since Motif keeps its own copy of a label string.
Widget widToggle(Widget widParent, const char* szName, bool bSet) {
  XmString xmsEmpty = XmStringCreateLocalized(const_cast<char*>(""));
  Widget w = XtVaCreateManagedWidget(szName, xmToggleButtonWidgetClass, widParent, XmNlabelString,
                                     xmsEmpty, XmNset, bSet ? XmSET : XmUNSET, nullptr);
  XmStringFree(xmsEmpty);
  return w;
}

// XmNcolumns is a short resource, hence the cast; the field starts with soValue as its text.
Widget widField(Widget widParent, const char* szName, int nColumns, const RWCString& soValue) {
  return XtVaCreateManagedWidget(szName, xmTextFieldWidgetClass, widParent, XmNcolumns,
                                 static_cast<short>(nColumns), XmNvalue, soValue.data(), nullptr);
}

RWCString soInt(int n) { return RWCString(long(n)); }

// XmTextFieldGetString returns a fresh copy that must go back through XtFree; a null result is
// read as an empty string.
RWCString soFieldText(Widget w) {
  char* sz = XmTextFieldGetString(w);
  const RWCString so(sz ? sz : "");
  XtFree(sz);
  return so;
}

bool bToggleSet(Widget w) { return XmToggleButtonGetState(w) == True; }

// Reads an integer field or throws InputDataError naming it, e.g. "\"window size\" must be numeric
// but instead is 1O" for the text "1O".
int nIntegerField(Widget w, const RWCString& soMessageStart, const char* szTail) {
  const RWCString soText = soFieldText(w);
  int n = 0;
  if (!bIsNumericMaybeWithWhitespace(soText, n)) throw InputDataError(soMessageStart + szTail + soText);
  return n;
}

// Shared tail of the messages built by nIntegerField.
const char szMustBeNumeric[] = " must be numeric but instead is ";

}  // namespace

// Only the owning window is stored; no widgets exist until createWindow.
guiBVFindProblems::guiBVFindProblems(guiBVAlignedReads* pWindow) : pGuiBVAlignedReads_(pWindow) {}

guiBVFindProblems::~guiBVFindProblems() {
  // The navigator stays open after the dialog goes, so its pointer back into this object is
  // cleared first, else it would write into freed memory when it is later destroyed.
  if (pGuiBVNavigator_) pGuiBVNavigator_->ppOwnerPointer_ = nullptr;
  if (widTopLevel_) {
    // Removing the destroy callback before destroying the shell stops cbShellDestroyed from
    // deleting this object a second time.
    XtRemoveCallback(widTopLevel_, XmNdestroyCallback, cbShellDestroyed, this);
    XtPopdown(widTopLevel_);
    XtDestroyWidget(widTopLevel_);
  }
}

void guiBVFindProblems::createWindow() {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  XtPointer pThis = static_cast<XtPointer>(this);
  // The shell is a child of the reads window's shell, so closing that window destroys this dialog
  // too, by way of cbShellDestroyed. XmDO_NOTHING leaves the window manager's close to
  // handleWindowManagerDelete2, which routes it to cbCancel.
  widTopLevel_ = XtVaCreatePopupShell(
      "Search for Problems/Variants", topLevelShellWidgetClass, pGuiBVAlignedReads_->widTopLevel_,
      XmNtitle, "Search for Problems/Variants", XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widTopLevel_, cbCancel, pThis);
  XtAddCallback(widTopLevel_, XmNdestroyCallback, cbShellDestroyed, pThis);
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widTopLevel_, nullptr);

  // buttons: stacked upwards from the bottom left; Help at the bottom right
  widCancelButton_ = XtVaCreateManagedWidget("Cancel", xmPushButtonWidgetClass, widForm,
                                             XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset,
                                             5, XmNleftAttachment, XmATTACH_FORM, nullptr);
  XtAddCallback(widCancelButton_, XmNactivateCallback, cbCancel, pThis);
  // Each button is attached to the top of the one below it, so the buttons stack upwards from
  // Cancel in this order.
  Widget widRefresh = XtVaCreateManagedWidget(
      "Refresh graphs", xmPushButtonWidgetClass, widForm, XmNbottomAttachment, XmATTACH_WIDGET,
      XmNbottomWidget, widCancelButton_, XmNleftAttachment, XmATTACH_FORM, nullptr);
  XtAddCallback(widRefresh, XmNactivateCallback, cbRefreshGraphs, pThis);
  widFindFirstProblemAfterCursor_ = XtVaCreateManagedWidget(
      "Find first problem after cursor", xmPushButtonWidgetClass, widForm, XmNbottomAttachment,
      XmATTACH_WIDGET, XmNbottomWidget, widRefresh, XmNleftAttachment, XmATTACH_FORM, nullptr);
  XtAddCallback(widFindFirstProblemAfterCursor_, XmNactivateCallback,
                cbFindFirstProblemAfterCursor, pThis);
  widFindFirstProblemInReferenceSequence_ = XtVaCreateManagedWidget(
      "Find first problem in reference sequence", xmPushButtonWidgetClass, widForm,
      XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widFindFirstProblemAfterCursor_,
      XmNleftAttachment, XmATTACH_FORM, nullptr);
  XtAddCallback(widFindFirstProblemInReferenceSequence_, XmNactivateCallback,
                cbFindFirstProblemInReferenceSequence, pThis);
  Widget widHelp = XtVaCreateManagedWidget("Help", xmPushButtonWidgetClass, widForm,
                                           XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 5,
                                           XmNrightAttachment, XmATTACH_FORM, nullptr);
  XtAddCallback(widHelp, XmNactivateCallback, cbUserPushedHelp, pThis);

  // The column of rows fills the form above the topmost button, 10 pixels clear of it.
  Widget widColumn = XtVaCreateManagedWidget(
      "rows", xmRowColumnWidgetClass, widForm, XmNorientation, XmVERTICAL, XmNtopAttachment,
      XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
      XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget,
      widFindFirstProblemInReferenceSequence_, XmNbottomOffset, 10, nullptr);
  widLabel(widColumn, "Go to next location in which:");

  Widget w = widRow(widColumn);
  widTooHighDepthOfCoverageCheckbox_ =
      widToggle(w, "tooHighDepthOfCoverageCheckbox", pCP->bBVFindProblemsTooHighDepthOfCoverage_);
  widLabel(w, "Read depth > ");
  widDepthOfCoverageAboveThisNumber_ = widField(
      w, "depthOfCoverageAboveThisNumber", 6, soInt(pCP->nBVFindProblemsDepthOfCoverageAboveThisNumber_));
  widLabel(w, "reads");
  widLabel(widColumn, "OR");

  w = widRow(widColumn);
  widTooLowDepthOfCoverageCheckbox_ =
      widToggle(w, "tooLowDepthOfCoverageCheckbox", pCP->bBVFindProblemsTooLowDepthOfCoverage_);
  widLabel(w, "Read depth < ");
  widDepthOfCoverageBelowThisNumber_ = widField(
      w, "depthOfCoverageBelowThisNumber", 6, soInt(pCP->nBVFindProblemsDepthOfCoverageBelowThisNumber_));
  widLabel(w, "reads");
  widLabel(widColumn, "OR");

  w = widRow(widColumn);
  widInconsistentReadsCheckBox_ =
      widToggle(w, "inconsistentReadsCheckBox", pCP->bBVFindProblemsInconsistentReads_);
  widLabel(w, ">");
  // "%g" drops trailing zeros, so 5.0 shows as "5" and 12.5 as "12.5", which suits the two-column
  // field.
  char szPerCent[64];
  snprintf(szPerCent, sizeof(szPerCent), "%g",
           pCP->dBVFindProblemsPerCentInconsistentReadsAboveThisNumber_);
  widPerCentInconsistentReadsAbove_ = widField(w, "per_cent_inconsistent_reads_above", 2, szPerCent);
  widLabel(w, "% reads (minimum");
  widNumberOfInconsistentReads_ =
      widField(w, "numberOfInconsistentReads", 3,
               soInt(pCP->nBVFindProblemsNumberOfInconsistentReadsAboveThisNumber_));
  widLabel(w, "reads) have inconsistent mates");
  widLabel(widColumn, "OR");

  w = widRow(widColumn);
  widDiscrepancyRateCheckbox_ =
      widToggle(w, "discrepancyRateCheckbox", pCP->bBVFindProblemsDiscrepancyRate_);
  widLabel(w, "Base discrepancy rate >");
  widDiscrepancyRateIsAboveThisNumber_ = widField(
      w, "discrepancyRateIsAboveThisNumber", 3, soInt(pCP->nBVFindProblemsDiscrepancyRateIsAboveThisNumber_));
  widLabel(w, "% (minimum");
  widNumberOfDiscrepantReads_ =
      widField(w, "numberOfDiscrepantReads", 3,
               soInt(pCP->nBVFindProblemsDiscrepancyNumberOfReadsIsAboveThisNumber_));
  widLabel(w, "discrepant reads),");

  w = widRow(widColumn);
  XtVaSetValues(w, XmNmarginWidth, 30, nullptr);
  widLabel(w, "and >=");
  widNumberOfSuchSitesInAWindow_ =
      widField(w, "numberOfSuchSitesInAWindow", 3,
               soInt(pCP->nBVFindProblemsNumberOfDiscrepantSitesInAWindow_));
  widLabel(w, "discrepant sites in a window of size");
  widWindowSizeForDiscrepancies_ = widField(
      w, "windowSizeForDiscrepancies", 3, soInt(pCP->nBVFindProblemsWindowSizeForDiscrepancies_));
  widLabel(w, "bp");

  w = widRow(widColumn);
  widLabel(w, "ignoring bases with quality <");
  widHighQualityDiscrepancyMinimum_ =
      widField(w, "highQualityDiscrepancyMinimum", 2, soInt(pCP->nBVHighQualityDiscrepancyMinimum_));
  widLabel(w, "ignoring bases in soft-trimmed regions");
  // Only the "Yes" toggle is kept, since the radio box sets exactly one of the pair and
  // gatherUserOptionsFromFields reads Yes alone. XmCreateRadioBox makes an unmanaged widget, so it
  // is managed once its children exist.
  Widget widRadio = XmCreateRadioBox(w, const_cast<char*>("softTrimmed"), nullptr, 0);
  XtVaSetValues(widRadio, XmNorientation, XmHORIZONTAL, nullptr);
  widIgnoreSoftTrimmedYes_ = XtVaCreateManagedWidget(
      "Yes", xmToggleButtonWidgetClass, widRadio, XmNset,
      pCP->bBVFindProblemsDiscrepancyIgnoreSoftTrimmed_ ? XmSET : XmUNSET, nullptr);
  XtVaCreateManagedWidget("No", xmToggleButtonWidgetClass, widRadio, XmNset,
                          pCP->bBVFindProblemsDiscrepancyIgnoreSoftTrimmed_ ? XmUNSET : XmSET,
                          nullptr);
  XtManageChild(widRadio);

  w = widRow(widColumn);
  widBaseQualityFilterCheckbox_ = widToggle(
      w, "averageBaseQualityCheckbox", pCP->bBVFindProblemsIgnoreReadsWithAverageBaseQualityTooLow_);
  widLabel(w, "Ignore reads with average base quality <");
  widIgnoreReadsWithAverageBaseQualityBelowThisNumber_ =
      widField(w, "ignoreReadsWithAverageBaseQualityBelowThisNumber", 2,
               soInt(pCP->nBVFindProblemsIgnoreReadsWithAverageBaseQualityBelowThisNumber_));

  // XtGrabNone leaves the reads window usable while the dialog is up. The places of the buttons
  // are recorded for tests only after the dialog is visible, because before that they have no
  // screen position.
  XtPopup(widTopLevel_, XtGrabNone);
  waitUntilDialogIsVisible(widTopLevel_);
  recordWidgetPlaceForTests("findFirstProblemInReferenceSequence",
                            widFindFirstProblemInReferenceSequence_);
  recordWidgetPlaceForTests("findFirstProblemAfterCursor", widFindFirstProblemAfterCursor_);
  recordWidgetPlaceForTests("findCancel", widCancelButton_);
  recordTestEvent("bv find problems dialog");
}

// Copies every control back into the global parameters, one field at a time. A non-numeric field
// throws InputDataError, and any field read before it has already been stored.
void guiBVFindProblems::gatherUserOptionsFromFields() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->bBVFindProblemsTooHighDepthOfCoverage_ = bToggleSet(widTooHighDepthOfCoverageCheckbox_);
  pCP->bBVFindProblemsTooLowDepthOfCoverage_ = bToggleSet(widTooLowDepthOfCoverageCheckbox_);
  RWCString soText = soFieldText(widDepthOfCoverageAboveThisNumber_);
  if (!bIsNumericMaybeWithWhitespace(soText, pCP->nBVFindProblemsDepthOfCoverageAboveThisNumber_))
    throw InputDataError("the depth of coverage: " + soText + " is not numeric but should be");
  soText = soFieldText(widDepthOfCoverageBelowThisNumber_);
  if (!bIsNumericMaybeWithWhitespace(soText, pCP->nBVFindProblemsDepthOfCoverageBelowThisNumber_))
    throw InputDataError("the depth of coverage: " + soText + " is not numeric but should be");
  pCP->bBVFindProblemsInconsistentReads_ = bToggleSet(widInconsistentReadsCheckBox_);
  soText = soFieldText(widPerCentInconsistentReadsAbove_);
  if (!bIsNumericDouble(soText, pCP->dBVFindProblemsPerCentInconsistentReadsAboveThisNumber_))
    throw InputDataError(
        "\"Per cent reads with inconsistent mates above\" should be numeric but instead is " +
        soText);
  soText = soFieldText(widNumberOfInconsistentReads_);
  if (!bIsNumericMaybeWithWhitespace(soText,
                                     pCP->nBVFindProblemsNumberOfInconsistentReadsAboveThisNumber_))
    throw InputDataError(
        "\"# of reads with inconsistent mates at least\" should be numeric but instead is " + soText);
  pCP->bBVFindProblemsDiscrepancyRate_ = bToggleSet(widDiscrepancyRateCheckbox_);
  pCP->nBVFindProblemsDiscrepancyRateIsAboveThisNumber_ = nIntegerField(
      widDiscrepancyRateIsAboveThisNumber_, "\"Discrepancy rate of reads is above\"", szMustBeNumeric);
  pCP->nBVFindProblemsDiscrepancyNumberOfReadsIsAboveThisNumber_ = nIntegerField(
      widNumberOfDiscrepantReads_, "\"# of discrepant reads is at least\"", szMustBeNumeric);
  pCP->bBVFindProblemsIgnoreReadsWithAverageBaseQualityTooLow_ =
      bToggleSet(widBaseQualityFilterCheckbox_);
  pCP->nBVFindProblemsIgnoreReadsWithAverageBaseQualityBelowThisNumber_ =
      nIntegerField(widIgnoreReadsWithAverageBaseQualityBelowThisNumber_,
                    "\"Ignore reads whose average base quality is below\"", szMustBeNumeric);
  pCP->nBVHighQualityDiscrepancyMinimum_ = nIntegerField(
      widHighQualityDiscrepancyMinimum_, "\"ignoring bases with quality less than\"", szMustBeNumeric);
  // The radio box guarantees that "No" is set exactly when "Yes" is not, so Yes alone gives the
  // setting.
  pCP->bBVFindProblemsDiscrepancyIgnoreSoftTrimmed_ = bToggleSet(widIgnoreSoftTrimmedYes_);
  pCP->nBVFindProblemsNumberOfDiscrepantSitesInAWindow_ = nIntegerField(
      widNumberOfSuchSitesInAWindow_, "\"number of such sites in a window\"", szMustBeNumeric);
  pCP->nBVFindProblemsWindowSizeForDiscrepancies_ =
      nIntegerField(widWindowSizeForDiscrepancies_, "\"window size\"", szMustBeNumeric);
}

void guiBVFindProblems::refreshGraphs() {
  // The settings are gathered before the redraw so the graphs reflect what is typed in the dialog,
  // even before any search.
  gatherUserOptionsFromFields();
  pGuiBVAlignedReads_->pBVAlignedReads_->drawEverything(true, true);
}

// 'a' searches from just past the cursor: with the cursor at 1,000 the search starts at 1,001. Any
// other value, here 'b', searches from position 1 of the reference.
void guiBVFindProblems::findNextProblem(char cWhere) {
  gatherUserOptionsFromFields();
  bvAlignedReads* pModel = pGuiBVAlignedReads_->pBVAlignedReads_;
  // The search needs a single BAM file for this reference; with more than one it refuses before
  // looking.
  if (pModel->aBamFilesForThisReference_.length() > 1)
    throw InputDataError("This feature is only available if you are using a single BAM file");
  int nStart = 1;
  if (cWhere == 'a') {
    if (!pModel->bCursorSet_)
      throw InputDataError(
          "The cursor is not set.  Either set the cursor or else look for problems starting at "
          "the beginning of the reference sequence");
    nStart = pModel->nCursorReferencePosition_ + 1;
  }
  bvFindProblems finder;
  const bvProblemRegion region = finder.findNextProblemRegion(pModel, nStart);
  // When nothing is found, the window and navigator are left alone; only the message lines and a
  // bell report it.
  if (!region.bFound) {
    pGuiBVAlignedReads_->displayMessageLine1("no further problems");
    pGuiBVAlignedReads_->displayMessageLine2("");
    XBell(XtDisplay(widTopLevel_), 0);
    return;
  }
  // The view moves to the region's right end while the message gives both ends.
  pModel->scrollAndMoveCursor(region.nEnd);
  addToNavigatorWindow(pModel, region.nStart, region.nEnd, region.soDescription);
  const RWCString soMessage = region.soDescription + " (at left end of region: " +
                              soAddCommas(region.nStart) + "-" + soAddCommas(region.nEnd) + ")";
  const int nWidth = pGuiBVAlignedReads_->nGetMessageLinesWidth();
  RWCString soLine1 = soMessage, soLine2;
  if (soMessage.length() > nWidth) {
    int nBreak = -1;
    for (int n = std::min(nWidth, soMessage.length() - 1); n >= 0 && nBreak < 0; --n)
      if (soMessage[static_cast<size_t>(n)] == ' ' || soMessage[static_cast<size_t>(n)] == '\t')
        nBreak = n;
    if (nBreak >= 0) {
      soLine1 = soMessage(0, static_cast<size_t>(nBreak));
      soLine2 = soMessage.soGetRestOfString(static_cast<size_t>(nBreak) + 1);
    }
  }
  pGuiBVAlignedReads_->displayMessageLine1(soLine1);
  pGuiBVAlignedReads_->displayMessageLine2(soLine2);
}

// The navigator is made on the first region found. It gets the address of pGuiBVNavigator_, which
// it clears when it is destroyed, so a later find after the navigator was dismissed makes a new
// one.
void guiBVFindProblems::addToNavigatorWindow(bvAlignedReads* pModel, int nStart, int nEnd,
                                             const RWCString& soDescription) {
  if (!pGuiBVNavigator_) {
    pGuiBVNavigator_ = new guiBVNavigator("Problems", szBVNavigatorHeading, "", &pGuiBVNavigator_);
    pGuiBVNavigator_->createWindow();
  }
  pGuiBVNavigator_->addLocation(pModel, nStart, nEnd, soDescription);
}

// Opens the whole documentation and scrolls to the section's heading, found as a newline followed
// by that heading.
void guiBVFindProblems::userPushedHelp() {
  const RWCString soDocumentation = sorvelParameters::pGlobalSorvelParameters_->soGetDocumentation();
  TextBox* pBox = new TextBox("Documentation", 30, soDocumentation);
  pBox->makeVisible();
  const int nPosition = soDocumentation.index("\n[SEARCH FOR PROBLEMS/VARIANTS] (needed");
  // The box is already shown when the heading is missing, so it stays open, unscrolled, while the
  // error is thrown.
  if (nPosition < 0)
    throw InputDataError(
        "Please report to the developers that the documentation for "
        "\"[SEARCH FOR PROBLEMS/VARIANTS]\" is wrong");
  pBox->scrollWindowToLocation(nPosition);
}
