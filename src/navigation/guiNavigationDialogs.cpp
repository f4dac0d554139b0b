/*
 * Builds the Motif dialogs for assembly-wide navigation: highly discrepant positions, high or low
 * read depth, oligo tags by name, tag comments, and tags of chosen types in all contigs. Each
 * dialog object creates its popup shell in createWindow, fills its fields from the global
 * sorvelParameters, and writes the typed values back there before a search. Widget callbacks
 * receive the dialog as client data and run through guiRunInCallbackWrapper. Dismiss, Cancel and
 * the window manager's close button delete the dialog, and its destructor pops down and destroys
 * the shell. The discrepant and depth searches hand their gotoList to a new
 * guiMultiContigNavigator registered with SorVel, and then delete their own dialog.
 */
#include "guiNavigationDialogs.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "assembly.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "contig.h"
#include "filename.h"
#include "gotoList.h"
#include "guiApp.h"
#include "guiGetTagType.h"
#include "guiMultiContigNavigator.h"
#include "guiQuestions.h"
#include "guiUtilities.h"
#include "modelWindows.h"
#include "navigationDialogTexts.h"
#include "popupMessages.h"
#include "problemGotoLists.h"
#include "safeOutputFile.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "tagTypes.h"
#include "vek_exception.h"

namespace {

sorvelParameters* pParameters() { return sorvelParameters::pGlobalSorvelParameters_; }

Assembly* pOpenAssembly() { return Assembly::pGetCurrentAssembly(); }

Widget widMainShell() { return GuiApp::pGetGuiApp()->widGetTopLevel(); }

// XmTextFieldGetString returns an allocated copy, so the text is copied into the RWCString before
// XtFree releases it. A null result becomes an empty string.
RWCString soFieldText(Widget w) {
  char* sz = XmTextFieldGetString(w);
  RWCString so(sz ? sz : "");
  XtFree(sz);
  return so;
}

// Makes Enter in a number field move focus to the next tab group instead of doing anything else.
void cbNextTabGroup(Widget w, XtPointer, XtPointer) { XmProcessTraversal(w, XmTRAVERSE_NEXT_TAB_GROUP); }

// Each row is a separate form inside the row-column, so that the row's children can attach to
// percentage positions of the row's width.
Widget widRowForm(Widget widRowColumn) {
  return XtVaCreateManagedWidget("form", xmFormWidgetClass, widRowColumn, XmNshadowThickness, 0, nullptr);
}

// A label from the row's left edge to the position, its text at the end.
Widget widRowLabel(Widget widRow, const char* szLabel, int nRightPosition) {
  // Positions are fractions of the form's width, and the default fraction base is 100. For
  // example, 70 ends the label at 70% of the row's width.
  return XtVaCreateManagedWidget(szLabel, xmLabelWidgetClass, widRow, XmNalignment, XmALIGNMENT_END,
                                 XmNleftAttachment, XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM,
                                 XmNbottomAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_POSITION,
                                 XmNrightPosition, nRightPosition, nullptr);
}

// A number field from the position to the row's right edge; Enter moves on.
Widget widNumberField(Widget widRow, const char* szName, int nLeftPosition, int nValue) {
  const RWCString soValue(static_cast<long>(nValue));
  // The field fills the row from nLeftPosition to the right edge. With the 80 used by the callers,
  // it takes the last 20% of the row.
  Widget w = XtVaCreateManagedWidget(szName, xmTextFieldWidgetClass, widRow, XmNtraversalOn, True, XmNvalue,
                                     soValue.data(), XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
                                     XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNleftAttachment,
                                     XmATTACH_POSITION, XmNleftPosition, nLeftPosition, nullptr);
  XtAddCallback(w, XmNactivateCallback, cbNextTabGroup, nullptr);
  return w;
}

// A horizontal radio box True/False at position 80; returns the "True" toggle.
Widget widTrueFalse(Widget widRow, const char* szName, bool bValue, Widget& widRadio) {
  // Five of the eight slots are used: a horizontal layout starting at 80%, stretched from the
  // row's top to its bottom.
  Arg args[8];
  int n = 0;
  XtSetArg(args[n], XmNorientation, XmHORIZONTAL); ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_POSITION); ++n;
  XtSetArg(args[n], XmNleftPosition, 80); ++n;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM); ++n;
  // XmCreateRadioBox lets only one toggle be set at a time. Reading the "True" toggle alone is
  // therefore enough to recover the choice.
  widRadio = XmCreateRadioBox(widRow, const_cast<char*>(szName), args, n);
  Widget widTrue = XtVaCreateManagedWidget("True", xmToggleButtonWidgetClass, widRadio, XmNset, bValue, nullptr);
  XtVaCreateManagedWidget("False", xmToggleButtonWidgetClass, widRadio, XmNset, !bValue, nullptr);
  // XmCreate functions return unmanaged widgets, so the radio box is managed only after both of
  // its toggles exist.
  XtManageChild(widRadio);
  return widTrue;
}

bool bIsSet(Widget widToggle) { return XmToggleButtonGetState(widToggle) == True; }

// ---- highly discrepant positions ----

guiNavigateByHighlyDiscrepantPositions* pHighlyDiscrepant(XtPointer p) {
  return static_cast<guiNavigateByHighlyDiscrepantPositions*>(p);
}
void cbHighlyDiscrepantSearch(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pHighlyDiscrepant(p)->userClickedSearch(); });
}
void cbSaveChangesToSorvelrc(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pHighlyDiscrepant(p)->saveChangesToSorvelrc(); });
}
void cbHighlyDiscrepantDismiss(Widget, XtPointer p, XtPointer) {
  // Deleting the dialog runs its destructor, which takes down the shell along with the buttons.
  guiRunInCallbackWrapper([p] { delete pHighlyDiscrepant(p); });
}

// bRightEdge chooses which side of the button attaches to nPosition. For example, Dismiss at
// (true, 70) ends at 70%, while Search at (false, 10) starts at 10%.
Widget widBottomButton(Widget widForm, const char* szName, bool bRightEdge, int nPosition) {
  return XtVaCreateManagedWidget(szName, xmPushButtonWidgetClass, widForm, XmNbottomAttachment, XmATTACH_FORM,
                                 XmNbottomOffset, 10, bRightEdge ? XmNrightAttachment : XmNleftAttachment,
                                 XmATTACH_POSITION, bRightEdge ? XmNrightPosition : XmNleftPosition, nPosition,
                                 nullptr);
}

}  // namespace

guiNavigateByHighlyDiscrepantPositions::~guiNavigateByHighlyDiscrepantPositions() {
  // A dialog whose window was never created has no shell, and the widget teardown is skipped.
  if (widPopupShell_) {
    XtPopdown(widPopupShell_);
    XtDestroyWidget(widPopupShell_);
  }
}

void guiNavigateByHighlyDiscrepantPositions::createWindow() {
  XtPointer pThis = static_cast<XtPointer>(this);
  const sorvelParameters* pCP = pParameters();
  // XmDO_NOTHING stops the window manager's close from destroying the shell on its own. The next
  // line routes that close to the Dismiss callback instead, so the object and the shell always go
  // away together.
  widPopupShell_ = XtVaCreatePopupShell("Navigate by Highly Discrepant Regions", topLevelShellWidgetClass,
                                        widMainShell(), XmNtitle, "Navigate by Highly Discrepant Regions",
                                        XmNtransient, False, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widPopupShell_, cbHighlyDiscrepantDismiss, pThis);
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_, nullptr);
  // The buttons are made before the row-column because the row-column attaches its bottom to the
  // Dismiss button.
  widDismissButton_ = widBottomButton(widForm, "Dismiss", true, 70);
  widSearchButton_ = widBottomButton(widForm, "Search", false, 10);
  widSaveButton_ = widBottomButton(widForm, "Save to sorvelrc", false, 40);
  XtAddCallback(widDismissButton_, XmNactivateCallback, cbHighlyDiscrepantDismiss, pThis);
  XtAddCallback(widSearchButton_, XmNactivateCallback, cbHighlyDiscrepantSearch, pThis);
  XtAddCallback(widSaveButton_, XmNactivateCallback, cbSaveChangesToSorvelrc, pThis);

  Widget widRows = XtVaCreateManagedWidget(
      "rowcol", xmRowColumnWidgetClass, widForm, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
      XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widDismissButton_,
      nullptr);
  // One table drives all three number rows. Each szName also becomes the field's widget name,
  // which fetchUserInput shows through XtName when a value is not numeric.
  const struct {
    const char* szLabel;
    const char* szName;
    int nValue;
    Widget* pWidget;
  } aNumbers[] = {
      {"minimum # of discrepant reads", "NavigateByHighlyDiscrepantPositionsMinDiscrepantReads",
       pCP->nNavigateByHighlyDiscrepantPositionsMinDiscrepantReads_, &widMinDiscrepantReads_},
      {"maximum depth of coverage", "NavigateByHighlyDiscrepantPositionsMaxDepthOfCoverage",
       pCP->nNavigateByHighlyDiscrepantPositionsMaxDepthOfCoverage_, &widMaxDepthOfCoverage_},
      {"ignore bases below this quality", "NavigateByHighlyDiscrepantPositionsIgnoreBasesBelowThisQuality",
       pCP->nNavigateByHighlyDiscrepantPositionsIgnoreBasesBelowThisQuality_, &widIgnoreBasesBelowThisQuality_},
  };
  for (const auto& row : aNumbers) {
    Widget widRow = widRowForm(widRows);
    // Labels end at 70% and the fields start at 80%, which lines up the fields with the radio
    // boxes of the rows below.
    widRowLabel(widRow, row.szLabel, 70);
    *row.pWidget = widNumberField(widRow, row.szName, 80, row.nValue);
  }
  Widget widRow = widRowForm(widRows);
  widRowLabel(widRow, "Just list indels", 70);
  widJustListIndelsTrue_ =
      widTrueFalse(widRow, "radio", pCP->bNavigateByHighlyDiscrepantPositionsJustListIndels_, widJustListIndelsRadio_);
  widRow = widRowForm(widRows);
  widRowLabel(widRow, "Count only first of multiple reads starting at same location", 70);
  widIgnoreOtherReadsTrue_ =
      widTrueFalse(widRow, "radio", pCP->bNavigateByHighlyDiscrepantPositionsIgnoreOtherReadsStartingAtSameLocation_,
                   widIgnoreOtherReadsRadio_);
  widRow = widRowForm(widRows);
  // The text field is created first so that the label can attach its right edge to it. The field
  // ends at 70% and the radio box starts at 80%, so all three share one row.
  widIgnoreIfTheseBases_ = XtVaCreateManagedWidget(
      "NavigateByHighlyDiscrepantPositionsIgnoreIfTheseBasesInConsensusTextField", xmTextFieldWidgetClass, widRow,
      XmNvalue, pCP->soNavigateByHighlyDiscrepantPositionsIgnoreIfTheseBasesInConsensus_.data(), XmNtopAttachment,
      XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition,
      70, nullptr);
  XtVaCreateManagedWidget("Ignore location if consensus base is one of:", xmLabelWidgetClass, widRow,
                          XmNalignment, XmALIGNMENT_END, XmNleftAttachment, XmATTACH_FORM, XmNtopAttachment,
                          XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_WIDGET,
                          XmNrightWidget, widIgnoreIfTheseBases_, nullptr);
  widIgnoreIfListedBasesTrue_ =
      widTrueFalse(widRow, "radio2", pCP->bNavigateByHighlyDiscrepantPositionsIgnoreIfListedBasesInConsensus_,
                   widIgnoreIfListedBasesRadio_);
  // XtGrabNone keeps the dialog modeless, so the other windows still take input while it is open.
  XtPopup(widPopupShell_, XtGrabNone);
}

// Stores the three numbers in table order, each one as soon as it parses. At the first non-numeric
// field it shows an error and returns, and everything after it stays unchanged. For example, if
// the maximum depth reads "abc", the minimum discrepant reads is saved, but the quality, the
// toggles and the bases text are not.
void guiNavigateByHighlyDiscrepantPositions::fetchUserInput() {
  sorvelParameters* pCP = pParameters();
  const struct {
    Widget wid;
    int* pValue;
  } aNumbers[] = {
      {widMinDiscrepantReads_, &pCP->nNavigateByHighlyDiscrepantPositionsMinDiscrepantReads_},
      {widMaxDepthOfCoverage_, &pCP->nNavigateByHighlyDiscrepantPositionsMaxDepthOfCoverage_},
      {widIgnoreBasesBelowThisQuality_, &pCP->nNavigateByHighlyDiscrepantPositionsIgnoreBasesBelowThisQuality_},
  };
  for (const auto& field : aNumbers) {
    const RWCString soText = soFieldText(field.wid);
    int nValue = 0;
    if (!bIsNumericMaybeWithWhitespace(soText, nValue)) {
      popupErrorMessageNoFormat(RWCString(XtName(field.wid)) + " must be numeric but instead is: \"" + soText +
                                "\"");
      return;
    }
    *field.pValue = nValue;
  }
  pCP->bNavigateByHighlyDiscrepantPositionsJustListIndels_ = bIsSet(widJustListIndelsTrue_);
  pCP->bNavigateByHighlyDiscrepantPositionsIgnoreOtherReadsStartingAtSameLocation_ = bIsSet(widIgnoreOtherReadsTrue_);
  pCP->bNavigateByHighlyDiscrepantPositionsIgnoreIfListedBasesInConsensus_ = bIsSet(widIgnoreIfListedBasesTrue_);
  pCP->soNavigateByHighlyDiscrepantPositionsIgnoreIfTheseBasesInConsensus_ = soFieldText(widIgnoreIfTheseBases_);
}

// Callback of the result navigator's extra button. Its pNavigator argument is the navigator
// itself, because userClickedSearch sets it as the client data. With no open assembly it does
// nothing.
void cbTellQuelpNotToOverlapReadsDiscrepantAtThisLocation(const gotoItem* pItem, void* pNavigator) {
  if (Assembly* pAssembly = pOpenAssembly())
    pAssembly->userPushedTellQuelpToNotOverlapReadsDiscrepantAtThisLocation(pItem, pNavigator);
}

// Takes the settings from the parameters that fetchUserInput has just updated, and scans every
// contig in index order into one shared list. With no open assembly the list stays empty, but the
// navigator is still opened.
void guiNavigateByHighlyDiscrepantPositions::userClickedSearch() {
  fetchUserInput();
  const highlyDiscrepantSettings h = highlyDiscrepantSettings::from(*pParameters());
  gotoList* pList = new gotoList;
  if (Assembly* pAssembly = pOpenAssembly()) {
    // The wait indicator lives until the end of the if block, so it covers the whole scan.
    PleaseWait pleaseWait(widMainShell());
    try {
      for (int n = 0; n < pAssembly->nNumContigs(); ++n)
        pAssembly->pGetContig(n)->navigateByHighlyDiscrepantPositions(
            h.nMinDiscrepantReads, h.nMaxDepthOfCoverage, h.nIgnoreBasesBelowThisQuality, h.bJustListIndels,
            h.bIgnoreOtherReadsStartingAtSameLocation, h.bIgnoreIfListedBasesInConsensus,
            h.soIgnoreIfTheseBasesInConsensus, true, pList);
    } catch (...) {
      // On any exception the items and the list are freed before rethrowing, so no navigator opens
      // and nothing is left behind.
      pList->apGotoItem_.clearAndDestroy();
      delete pList;
      throw;
    }
  }
  guiMultiContigNavigator* pNavigator = new guiMultiContigNavigator(
      "Highly Discrepant Positions", soHighlyDiscrepantHeading1(h), soHighlyDiscrepantHeading2(h), 75,
      "Quelp No Overlap", cbTellQuelpNotToOverlapReadsDiscrepantAtThisLocation, nullptr, nullptr, pList, nullptr,
      szHighlyDiscrepantHeading3, false);
  pNavigator->bOwnsListAndEntries_ = true;
  // Makes the extra button's callback receive this navigator as its client data.
  pNavigator->pUserClientData_ = pNavigator;
  SorVel::pGlobalSorVel_->addGuiMultiContigNavigator(pNavigator);
  // The dialog closes after a search. This is the last statement, because the members no longer
  // exist afterwards.
  delete this;
}

namespace {

// Serves both as safeOutputFile's failure callback and for a failed read; the bool argument is not
// used. It always throws an InputDataError that carries strerror's text for the error number.
[[noreturn]] void reportSettingsFileFailure(const char* szPath, bool, int nErrno) {
  throw InputDataError(RWCString("could not open file ") + szPath + " due to error " + strerror(nErrno) +
                       "\n(File 'guiNavigationDialogs.cpp', line " + RWCString(static_cast<long>(__LINE__)) + ")\n");
}

}  // namespace

// Compares the current parameters with the settings loaded from the current directory's resources,
// or with default settings when none are loaded. Only the differences go into the summary and the
// appended lines.
void guiNavigateByHighlyDiscrepantPositions::saveChangesToSorvelrc() {
  fetchUserInput();
  const highlyDiscrepantSettings loaded =
      sorvelResources::pCurrentDirectoryResources_
          ? highlyDiscrepantSettings::from(*sorvelResources::pCurrentDirectoryResources_)
          : highlyDiscrepantSettings();
  const highlyDiscrepantSettings current = highlyDiscrepantSettings::from(*pParameters());
  const RWCString soSummary = soHighlyDiscrepantChangesSummary(loaded, current);
  // A null summary means no setting differs, so nothing is written.
  if (soSummary.isNull()) {
    popupErrorMessage2(widPopupShell_,
                       "All of your parameters are the same as the defaults so no need to save anything to "
                       "sorvelrc");
    return;
  }
  RWCString soFile, soError;
  // Whether .sorvelrc and sorvelrc already exist decides which file is chosen. A failure comes
  // back as a message in soError instead of a file name.
  if (!bChooseProjectSettingsFile(FileName(".sorvelrc").bFileByThisNameExists(),
                                  FileName("sorvelrc").bFileByThisNameExists(), soFile, soError)) {
    popupErrorMessageNoFormat(soError);
    return;
  }
  // Nothing is written unless the user answers yes.
  if (!bGuiGetAnswerYesNo("will write the following to " + soFile + " :\n" + soSummary + " ok?")) return;
  // Appending: the old lines and the new ones go out together through the
  // safe path, so that a failure leaves the file as it was.
  std::string sOld;
  if (FileName(soFile).bFileByThisNameExists()) {
    // Reads in binary so that the old bytes are copied unchanged. A failed open throws through
    // reportSettingsFileFailure with the current errno.
    std::ifstream in(soFile.data(), std::ios::binary);
    if (!in) reportSettingsFileFailure(soFile.data(), true, errno);
    std::ostringstream os;
    os << in.rdbuf();
    sOld = os.str();
  }
  safeOutputFile out(soFile.data(), "", reportSettingsFileFailure);
  out.write(sOld.data(), sOld.size());
  // Stops the first new line from joining the last old one. For example, old text "a=1" without a
  // final newline is written back as "a=1\n" before the new lines.
  if (!sOld.empty() && sOld.back() != '\n') out.put('\n');
  out.write(soHighlyDiscrepantSettingsLines(loaded, current).data());
  out.commit();
  popupInfoMessage(widPopupShell_, "written to %s", soFile.data());
}

// ---- regions of high or low read depth ----

namespace {

guiNavigateByReadDepth* pReadDepth(XtPointer p) { return static_cast<guiNavigateByReadDepth*>(p); }
void cbReadDepthApply(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pReadDepth(p)->userClickedSearch(); });
}
void cbReadDepthDismiss(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { delete pReadDepth(p); });
}

}  // namespace

guiNavigateByReadDepth::~guiNavigateByReadDepth() {
  if (widPopupShell_) {
    XtPopdown(widPopupShell_);
    XtDestroyWidget(widPopupShell_);
  }
}

void guiNavigateByReadDepth::createWindow() {
  XtPointer pThis = static_cast<XtPointer>(this);
  const sorvelParameters* pCP = pParameters();
  widPopupShell_ = XtVaCreatePopupShell("Navigate by High (or Low) Depth of Coverage", topLevelShellWidgetClass,
                                        widMainShell(), XmNtitle, "Navigate by High (or Low) Depth of Coverage",
                                        XmNtransient, False, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widPopupShell_, cbReadDepthDismiss, pThis);
  // Here the form sits inside a main window. Search starts at 30% and Dismiss ends at 70%.
  Widget widMain = XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widPopupShell_, nullptr);
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widMain, nullptr);
  widDismissButton_ = widBottomButton(widForm, "Dismiss", true, 70);
  widSearchButton_ = widBottomButton(widForm, "Search", false, 30);
  XtAddCallback(widDismissButton_, XmNactivateCallback, cbReadDepthDismiss, pThis);
  XtAddCallback(widSearchButton_, XmNactivateCallback, cbReadDepthApply, pThis);
  Widget widRows = XtVaCreateManagedWidget(
      "rowcol", xmRowColumnWidgetClass, widForm, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
      XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widSearchButton_,
      XmNbottomOffset, 10, nullptr);
  Widget widRow = widRowForm(widRows);
  // Labels in this dialog end at 79%, and the fields and the toggle start at 80%.
  widRowLabel(widRow, "show high depth (not low depth)", 79);
  // An empty label leaves only the indicator beside the row's label. The XmString can be freed
  // right after the widget is created, because Motif keeps its own copy.
  XmString xmsEmpty = XmStringCreateLocalized(const_cast<char*>(""));
  widHighNotLow_ = XtVaCreateManagedWidget(
      "NavigateByHighDepthOfCoverageNotLow", xmToggleButtonWidgetClass, widRow, XmNlabelString, xmsEmpty,
      XmNindicatorOn, True, XmNindicatorSize, 20, XmNshadowThickness, 0, XmNtraversalOn, False, XmNset,
      pCP->bNavigateByHighDepthOfCoverageNotLow_ ? True : False, XmNtopAttachment, XmATTACH_FORM,
      XmNbottomAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_POSITION,
      XmNleftPosition, 80, nullptr);
  XmStringFree(xmsEmpty);
  widRow = widRowForm(widRows);
  widRowLabel(widRow, "ignore read bases below this quality", 79);
  widQuality_ = widNumberField(widRow, "QualityThresholdForNavigateByDepthOfCoverage", 80,
                               pCP->nQualityThresholdForNavigateByDepthOfCoverage_);
  widRow = widRowForm(widRows);
  widRowLabel(widRow, "min (for high depth regions) or max (for low depth regions) depth of coverage", 79);
  widDepth_ = widNumberField(widRow, "MinDepthForNavigateByDepthOfCoverage", 80,
                             pCP->nMinDepthForNavigateByDepthOfCoverage_);
  XtPopup(widPopupShell_, XtGrabNone);
}

// Checks the quality and then the depth, storing each one as soon as it parses. A bad depth
// therefore still leaves a new quality saved, and the toggle is saved only when both parse.
// Without an open assembly it returns after saving, the dialog stays open and no navigator is
// made.
void guiNavigateByReadDepth::userClickedSearch() {
  sorvelParameters* pCP = pParameters();
  int nQuality = 0, nDepth = 0;
  const RWCString soQuality = soFieldText(widQuality_);
  if (!bIsNumericMaybeWithWhitespace(soQuality, nQuality)) {
    popupErrorMessageNoFormat("QualityThresholdForNavigateByDepthOfCoverage must be numeric but instead is: \"" +
                              soQuality + "\"");
    return;
  }
  pCP->nQualityThresholdForNavigateByDepthOfCoverage_ = nQuality;
  const RWCString soDepth = soFieldText(widDepth_);
  if (!bIsNumericMaybeWithWhitespace(soDepth, nDepth)) {
    popupErrorMessageNoFormat("MinDepthForNavigateByDepthOfCoverage must be numeric but instead is: \"" + soDepth +
                              "\"");
    return;
  }
  pCP->nMinDepthForNavigateByDepthOfCoverage_ = nDepth;
  const bool bHigh = bIsSet(widHighNotLow_);
  pCP->bNavigateByHighDepthOfCoverageNotLow_ = bHigh;
  Assembly* pAssembly = pOpenAssembly();
  if (!pAssembly) return;
  gotoList* pList = nullptr;
  // pList starts out null and is passed to the assembly's query; the result is handed on to the
  // navigator.
  pAssembly->getHighOrLowDepthOfCoverageRegions(bHigh, nQuality, nDepth, pList);
  guiMultiContigNavigator* pNavigator = new guiMultiContigNavigator(
      soReadDepthTitle(bHigh), soReadDepthHeading1(bHigh, nDepth),
      soReadDepthHeading2(nQuality, pCP->nNavigateByHighOrLowDepthCoalesceRegionsIfThisClose_), 75, "", nullptr,
      nullptr, nullptr, pList, nullptr, "", false);
  pNavigator->bOwnsListAndEntries_ = true;
  SorVel::pGlobalSorVel_->addGuiMultiContigNavigator(pNavigator);
  // read qualities are all 0 without phd files: no base reaches a threshold
  if (nQuality > 0 && !pCP->bUsePhdFiles_) modelPopupInfoMessageOver(pNavigator, szReadQualitiesUnknownNote);
  // Same as the discrepant search: the dialog deletes itself as the last step.
  delete this;
}

// ---- oligo tags by name, tag comments ----

namespace {

// The layout both search dialogs share; the search gets the typed text.
template <class Dialog>
void makeTagSearchWindow(Dialog* pDialog, const char* szTitle, const char* szFieldName, const char* szLabel,
                         unsigned char ucAlignment) {
  // Works for any Dialog that has widPopupShell_, widText_ and userPushedSearchButton. The lambdas
  // have no captures, so they convert to plain XtCallbackProc pointers. Because they are made once
  // per Dialog type, each one casts the client data back to its own class.
  XtPointer pThis = static_cast<XtPointer>(pDialog);
  static const XtCallbackProc cbSearch = [](Widget, XtPointer p, XtPointer) {
    guiRunInCallbackWrapper([p] { static_cast<Dialog*>(p)->userPushedSearchButton(); });
  };
  static const XtCallbackProc cbCancel = [](Widget, XtPointer p, XtPointer) {
    guiRunInCallbackWrapper([p] { delete static_cast<Dialog*>(p); });
  };
  pDialog->widPopupShell_ =
      XtVaCreatePopupShell(szTitle, topLevelShellWidgetClass, widMainShell(), XmNtitle, szTitle, XmNallowShellResize,
                           True, XmNtransient, False, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(pDialog->widPopupShell_, cbCancel, pThis);
  Widget widForm = XtVaCreateManagedWidget("top form", xmFormWidgetClass, pDialog->widPopupShell_,
                                           XmNshadowThickness, 0, XmNborderWidth, 0, nullptr);
  pDialog->widText_ =
      XtVaCreateManagedWidget(szFieldName, xmTextFieldWidgetClass, widForm, XmNtopAttachment, XmATTACH_FORM, nullptr);
  Widget widLabel = XtVaCreateManagedWidget(
      szLabel, xmLabelWidgetClass, widForm, XmNalignment, ucAlignment, XmNleftAttachment, XmATTACH_FORM,
      XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, pDialog->widText_, XmNbottomAttachment,
      XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, pDialog->widText_, nullptr);
  // The label's width is known only once it exists, so the text field's left offset is set
  // afterwards to that width plus 10 pixels.
  XtVaSetValues(pDialog->widText_, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, nGetWidthOfWidget(widLabel) + 10,
                XmNrightAttachment, XmATTACH_FORM, nullptr);
  Widget widSearch = XtVaCreateManagedWidget("search", xmPushButtonWidgetClass, widForm, XmNtopAttachment,
                                             XmATTACH_WIDGET, XmNtopWidget, pDialog->widText_, XmNbottomAttachment,
                                             XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, nullptr);
  Widget widCancel = XtVaCreateManagedWidget("cancel", xmPushButtonWidgetClass, widForm, XmNtopAttachment,
                                             XmATTACH_WIDGET, XmNtopWidget, pDialog->widText_, XmNbottomAttachment,
                                             XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
  // Enter in the text field runs the same search as the button.
  XtAddCallback(pDialog->widText_, XmNactivateCallback, cbSearch, pThis);
  XtAddCallback(widSearch, XmNactivateCallback, cbSearch, pThis);
  XtAddCallback(widCancel, XmNactivateCallback, cbCancel, pThis);
  XtPopup(pDialog->widPopupShell_, XtGrabNone);
  // Puts keyboard focus in the text field, so the user can start typing at once.
  XmProcessTraversal(pDialog->widText_, XmTRAVERSE_CURRENT);
}

void destroyShell(Widget widShell) {
  // A null shell means no window was made, and there is nothing to destroy.
  if (!widShell) return;
  XtPopdown(widShell);
  XtDestroyWidget(widShell);
}

}  // namespace

guiSearchForOligoTags::~guiSearchForOligoTags() { destroyShell(widPopupShell_); }

void guiSearchForOligoTags::createWindow() {
  makeTagSearchWindow(this, "Search for Oligo Tags", "oligo_name", "Name (or part of name):", XmALIGNMENT_BEGINNING);
}

// The dialog stays open after a search, so several names can be tried in turn. With no open
// assembly nothing happens.
void guiSearchForOligoTags::userPushedSearchButton() {
  if (Assembly* pAssembly = pOpenAssembly()) pAssembly->navigateByCertainOligoTags(soFieldText(widText_));
}

guiSearchForTagsByComment::~guiSearchForTagsByComment() { destroyShell(widPopupShell_); }

void guiSearchForTagsByComment::createWindow() {
  makeTagSearchWindow(this, "Search for String in Tag Comments", "string_in_comment",
                      "String to find in tag comments:", XmALIGNMENT_END);
}

void guiSearchForTagsByComment::userPushedSearchButton() {
  if (Assembly* pAssembly = pOpenAssembly()) pAssembly->navigateByTagsFindStringInComment(soFieldText(widText_));
}

// ---- tags of chosen types in all contigs ----

void navigateByTagsInAllContigs() {
  RWTValOrderedVector<RWCString> aTypes;
  bool bCancelled = false;
  {
    // The chooser lives only in this block, so it is destroyed before any navigator is built, even
    // if the call throws.
    std::unique_ptr<guiGetTagType> pChooser(new guiGetTagType);
    pChooser->popupBoxAndWaitForUserToSelectMultipleTagTypes(aTypes, bCancelled);
  }
  // A cancelled choice opens no navigator.
  if (bCancelled) return;
  navigateByTagsInAllContigs2(aTypes);
}

void navigateByTagsInAllContigs2(const RWTValOrderedVector<RWCString>& aTagTypes) {
  // Items are added contig by contig, and within each contig in the chosen type order. For
  // example, two contigs and types A and B give contig 0 A, contig 0 B, contig 1 A, contig 1 B.
  // The navigator starts with no list and is registered before anything is added. With no open
  // assembly it is shown empty.
  RWCString soHeading1, soHeading2;
  tagTypes::pGlobalTagTypes_->getColumnHeadingsForNavigatorBox("", soHeading1, soHeading2);
  guiMultiContigNavigator* pNavigator =
      new guiMultiContigNavigator(soTagsInAllContigsTitle(aTagTypes), soHeading1, soHeading2, 100, "", nullptr,
                                  nullptr, nullptr, nullptr, nullptr, "", false);
  pNavigator->bOwnsListAndEntries_ = true;
  SorVel::pGlobalSorVel_->addGuiMultiContigNavigator(pNavigator);
  Assembly* pAssembly = pOpenAssembly();
  for (int c = 0; pAssembly && c < pAssembly->nNumContigs(); ++c)
    for (int t = 0; t < aTagTypes.length(); ++t) {
      // A separate list is built for each contig and type pair, and its items are appended one by
      // one to the navigator.
      tagsGotoList tags(pAssembly->pGetContig(c), aTagTypes[static_cast<size_t>(t)]);
      for (int n = 0; n < tags.nGetNumGotoItems(); ++n)
        pNavigator->appendToList(tags.apGotoItem_[static_cast<size_t>(n)]);
    }
  // The list is shown only once, after all items have been appended.
  pNavigator->displayList(false);
}
