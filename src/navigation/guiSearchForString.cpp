/*
 * Implements the non-modal "Search For String" dialog and the search it starts.
 * popupAskForSearchString builds the Motif window, and the callbacks in the anonymous namespace
 * get the dialog back from their client data and forward to its member functions through
 * guiRunInCallbackWrapper. The toggle callbacks keep the chosen method and the contigs-or-reads
 * mode in nSearchMethod_ and bSearchContigs_. guiDoSearch reads those fields, checks the text
 * fields and calls popupOutputWindowAndDoSearch, which opens a navigator and fills it with hits.
 * searchForStringDialog either raises the dialog held in SorVel::pGuiSearchForString_ or creates
 * and registers a new one, and the destructor clears that pointer.
 */
#include "guiSearchForString.h"
#include "fopenForReading.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <cstdio>

#include "assembly.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "gotoList.h"
#include "guiApp.h"
#include "guiMultiContigNavigator.h"
#include "guiUtilities.h"
#include "popupMessages.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "stringSearch.h"

// The query is normalised before the navigator is made because the heading shows the normalised
// form and says whether pads were removed; bCut reports that the query was cut to
// nMaxApproximateQueryLength characters.
void popupOutputWindowAndDoSearch(const RWCString& soQuery, int nMethod, bool bSearchContigs, int nPerCentMismatch,
                                  const FileName& filSingletsFile) {
  RWCString soNormalised;
  bool bPadsRemoved = false, bCut = false;
  normaliseSearchQuery(soQuery, nMethod, soNormalised, bPadsRemoved, bCut);
  guiMultiContigNavigator* pNavigator =
      new guiMultiContigNavigator(soSearchTitle(bSearchContigs), soSearchHeading(soNormalised, bPadsRemoved), "", 75,
                                  "", nullptr, nullptr, nullptr, nullptr, nullptr, "", false);
  // The navigator owns the list and every entry appended to it below.
  pNavigator->bOwnsListAndEntries_ = true;
  SorVel::pGlobalSorVel_->addGuiMultiContigNavigator(pNavigator);
  // The warning is parented to the new navigator's shell, so it appears over the results and not
  // over the dialog.
  if (bCut)
    popupErrorMessage2(pNavigator->widPopupShell_,
                       "warning:  search will only use the first %d characters of the query string",
                       nMaxApproximateQueryLength);
  // The search and the recorded test event both use the lower-cased query, so "ACGT" is searched
  // and logged as "acgt".
  RWCString soLower = soNormalised;
  soLower.toLower();
  {
    // The inner block limits the PleaseWait object to the search itself and ends it before the
    // count is recorded.
    PleaseWait pleaseWait(pNavigator->widPopupShell_);
    // Each hit is appended to the navigator as soon as it is found. The singlets file name is
    // passed only when reads are searched; a contig search always gets an empty name.
    doSearch(soLower, [pNavigator](gotoItem* pItem) { pNavigator->appendToMultiContigNavigator(pItem); }, nMethod,
             bSearchContigs, nPerCentMismatch, bSearchContigs ? FileName("") : filSingletsFile);
  }
  // Records the number of entries, for example "search for acgt found 3"; with no hits it records
  // 0.
  recordTestEvent("search for " + soLower + " found " + RWCString(static_cast<long>(pNavigator->nGetNumEntries())));
}

namespace {

// Every callback is registered with the dialog's own pointer as client data, so this cast recovers
// the dialog.
GuiSearchForString* pDialog(XtPointer p) { return static_cast<GuiSearchForString*>(p); }

// Registered twice: on the query field's activate (pressing Enter) and on the OK button.
void cbSearch(Widget w, XtPointer p, XtPointer pCallData) {
  guiRunInCallbackWrapper([=] { pDialog(p)->guiDoSearch(w, static_cast<XmAnyCallbackStruct*>(pCallData)); });
}
void cbClearQueryString(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->guiClearQueryString(); });
}
void cbChangeContigsVsReads(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->changeContigsVsReads(); });
}
void cbChangeSearchMethod(Widget w, XtPointer p, XtPointer pCallData) {
  guiRunInCallbackWrapper([=] { pDialog(p)->changeSearchMethod(w, pCallData); });
}
void cbCancelSearch(Widget, XtPointer p, XtPointer) {
  // Cancel deletes the dialog; the destructor destroys the shell and clears the application's
  // pointer when it points to this dialog.
  guiRunInCallbackWrapper([p] {
    if (p) delete pDialog(p);
  });
}

RWCString soTextOf(Widget w) {
  // XmTextGetString returns an allocated copy, which is freed once it has been copied into the
  // RWCString; a null result is read as empty text.
  char* sz = XmTextGetString(w);
  RWCString so(sz ? sz : "");
  XtFree(sz);
  return so;
}

}  // namespace

GuiSearchForString::~GuiSearchForString() {
  // With several search windows allowed the application's pointer may hold a newer dialog, so it
  // is cleared only when it still points to this one.
  if (SorVel::pGlobalSorVel_ && SorVel::pGlobalSorVel_->pGuiSearchForString_ == this)
    SorVel::pGlobalSorVel_->pGuiSearchForString_ = nullptr;
  if (widPopupShell_) XtDestroyWidget(widPopupShell_);
}

void GuiSearchForString::popupAskForSearchString() {
  XtPointer pThis = static_cast<XtPointer>(this);
  // Resets the fields to match the toggles created set below: "Exact" and "Search Just Contigs".
  nSearchMethod_ = 1;
  bSearchContigs_ = true;
  // XmDO_NOTHING stops Motif's own response to the window manager's close, leaving that event to
  // handleWindowManagerDelete.
  widPopupShell_ = XtVaCreatePopupShell("Search For String", topLevelShellWidgetClass,
                                        GuiApp::pGetGuiApp()->widGetTopLevel(), XmNtitle, "Search For String",
                                        XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete(widPopupShell_);
  Widget widMain = XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widPopupShell_, XmNancestorSensitive,
                                           True, nullptr);
  Widget widForm =
      XtVaCreateManagedWidget("form", xmFormWidgetClass, widMain, XmNshadowThickness, 0, XmNborderWidth, 0, nullptr);
  Widget widQueryLabel =
      XtVaCreateManagedWidget("Query string:  ", xmLabelWidgetClass, widForm, XmNtopAttachment, XmATTACH_FORM,
                              XmNtopOffset, 20, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20, nullptr);
  widQueryString_ = XtVaCreateManagedWidget(
      "QueryString", xmTextWidgetClass, widForm, XmNeditMode, XmSINGLE_LINE_EDIT, XmNleftAttachment, XmATTACH_FORM,
      XmNleftOffset, 20, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 20, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, widQueryLabel, nullptr);
  XtAddCallback(widQueryString_, XmNactivateCallback, cbSearch, pThis);
  widClearButton_ = XtVaCreateManagedWidget(
      "Clear", xmPushButtonWidgetClass, widForm, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widQueryString_,
      XmNtopOffset, 20, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20, XmNrightAttachment, XmATTACH_FORM,
      XmNrightOffset, 20, XmNtraversalOn, False, nullptr);
  XtAddCallback(widClearButton_, XmNactivateCallback, cbClearQueryString, pThis);

  // Builds a radio box with the common attachments and stacks it under widAbove; the second box
  // uses a zero offset so it sits directly under the first.
  auto radioBox = [&](Widget widAbove, int nTopOffset) {
    Arg args[10];
    int n = 0;
    XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); ++n;
    XtSetArg(args[n], XmNleftOffset, 20); ++n;
    XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); ++n;
    XtSetArg(args[n], XmNrightOffset, 20); ++n;
    XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET); ++n;
    XtSetArg(args[n], XmNtopWidget, widAbove); ++n;
    XtSetArg(args[n], XmNtopOffset, nTopOffset); ++n;
    XtSetArg(args[n], XmNbottomOffset, 40); ++n;
    XtSetArg(args[n], XmNmarginWidth, 0); ++n;
    XtSetArg(args[n], XmNtraversalOn, False); ++n;
    Widget w = XmCreateRadioBox(widForm, const_cast<char*>("radio_box"), args, n);
    XtManageChild(w);
    return w;
  };
  Widget widRadio1 = radioBox(widClearButton_, 40);
  widSearchJustContigs_ =
      XtVaCreateManagedWidget("Search Just Contigs", xmToggleButtonWidgetClass, widRadio1, XmNset, True, nullptr);
  widSearchJustReads_ =
      XtVaCreateManagedWidget("Search Just Reads", xmToggleButtonWidgetClass, widRadio1, XmNset, False, nullptr);
  // Only "Search Just Contigs" has a callback. Selecting either toggle of the radio box sets or
  // unsets it, so this one callback sees every change.
  XtAddCallback(widSearchJustContigs_, XmNvalueChangedCallback, cbChangeContigsVsReads, pThis);
  Widget widRadio2 = radioBox(widRadio1, 0);
  widExact_ = XtVaCreateManagedWidget("Exact", xmToggleButtonWidgetClass, widRadio2, XmNset, True, nullptr);
  widApproximate_ =
      XtVaCreateManagedWidget("Approximate", xmToggleButtonWidgetClass, widRadio2, XmNset, False, nullptr);
  // Both toggles report being set and being unset; changeSearchMethod ignores the unset report.
  XtAddCallback(widExact_, XmNvalueChangedCallback, cbChangeSearchMethod, pThis);
  XtAddCallback(widApproximate_, XmNvalueChangedCallback, cbChangeSearchMethod, pThis);

  Widget widPerCentForm = XtVaCreateManagedWidget(
      "Per Cent Mismatch Form", xmFormWidgetClass, widForm, XmNshadowThickness, 0, XmNleftAttachment, XmATTACH_FORM,
      XmNrightAttachment, XmATTACH_FORM, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widRadio2, XmNtopOffset,
      20, nullptr);
  Widget widPerCentLabel = XtVaCreateManagedWidget(
      "Per Cent Mismatch: ", xmLabelWidgetClass, widPerCentForm, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset,
      20, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, nullptr);
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // The default mismatch comes from the run-time parameters, falling back to 5 when none are
  // loaded.
  const RWCString soPerCent(static_cast<long>(pCP ? pCP->nInexactSearchForStringMaxPerCentMismatch_ : 5));
  widPerCentMismatch_ = XtVaCreateManagedWidget(
      "Per Cent Mismatch", xmTextWidgetClass, widPerCentForm, XmNeditMode, XmSINGLE_LINE_EDIT, XmNcolumns, 3,
      XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widPerCentLabel, XmNrightAttachment, XmATTACH_FORM,
      XmNrightOffset, 20, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNvalue,
      soPerCent.data(), nullptr);

  XmString xmsSinglets = xmsMakeMultiLine("Singlets file to also search\n(leave blank to not search it):");
  // The singlets label and field start insensitive because contigs are searched at first;
  // changeContigsVsReads enables them when reads are chosen.
  widSingletsLabel_ = XtVaCreateManagedWidget(
      "singlets_label", xmLabelWidgetClass, widForm, XmNlabelString, xmsSinglets, XmNalignment,
      XmALIGNMENT_BEGINNING, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20, XmNrightAttachment,
      XmATTACH_FORM, XmNrightOffset, 20, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widPerCentForm,
      XmNsensitive, False, nullptr);
  XmStringFree(xmsSinglets);
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  // The default singlets file name is derived from the assembly's ace file name, or from an empty
  // name when no assembly is loaded.
  const RWCString soSinglets = soDefaultSingletsFileName(pAssembly ? RWCString(pAssembly->soAceFileName_) : "");
  widSingletsFile_ = XtVaCreateManagedWidget(
      "singlets_file", xmTextWidgetClass, widForm, XmNeditMode, XmSINGLE_LINE_EDIT, XmNleftAttachment,
      XmATTACH_FORM, XmNleftOffset, 20, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 20, XmNtopAttachment,
      XmATTACH_WIDGET, XmNtopWidget, widSingletsLabel_, XmNsensitive, False, XmNvalue, soSinglets.data(), nullptr);

  // Buttons are placed by form position. With Motif's default fraction base of 100, OK covers 10
  // to 45 and Cancel covers 55 to 90 of the width.
  auto button = [&](const char* szName, int nLeft, int nRight) {
    return XtVaCreateManagedWidget(szName, xmPushButtonWidgetClass, widForm, XmNtopAttachment, XmATTACH_WIDGET,
                                   XmNtopWidget, widSingletsFile_, XmNtopOffset, 20, XmNbottomAttachment,
                                   XmATTACH_FORM, XmNbottomOffset, 20, XmNleftAttachment, XmATTACH_POSITION,
                                   XmNleftPosition, nLeft, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition,
                                   nRight, XmNtraversalOn, False, nullptr);
  };
  widOKButton_ = button("OK", 10, 45);
  widCancelButton_ = button("Cancel", 55, 90);
  XtAddCallback(widOKButton_, XmNactivateCallback, cbSearch, pThis);
  XtAddCallback(widCancelButton_, XmNactivateCallback, cbCancelSearch, pThis);

  // XtGrabNone keeps the dialog non-modal; the keyboard focus is then put in the query field.
  XtPopup(widPopupShell_, XtGrabNone);
  XmProcessTraversal(widQueryString_, XmTRAVERSE_CURRENT);
}

// The checks run in order, and the first one that fails shows a message and leaves the dialog open
// with nothing searched. A mismatch of "12" passes, while "40", "-1" or "abc" fail.
void GuiSearchForString::guiDoSearch(Widget, XmAnyCallbackStruct*) {
  const RWCString soQuery = soTextOf(widQueryString_);
  if (soQuery.isNull()) {
    popupErrorMessage2(widPopupShell_, "You must enter a query string");
    return;
  }
  int nPerCent = 0;
  if (!bIsNumericMaybeWithWhitespace(soTextOf(widPerCentMismatch_), nPerCent) || nPerCent < 0 || nPerCent > 30) {
    popupErrorMessage2(widPopupShell_, "The per cent mismatch must be between 0 and 30");
    return;
  }
  FileName filSinglets("");
  // A singlets file is looked at only when reads are searched. It is opened and closed just to be
  // sure it can be read before a navigator is opened.
  if (!bSearchContigs_) {
    filSinglets = soTextOf(widSingletsFile_).data();
    if (!filSinglets.isNull()) {
      FILE* pFile = fopenForReading(filSinglets.data());
      if (!pFile) {
        // The message joins the path with the system's error text.
        popupErrorMessageNoFormat("could not open " + filSinglets + " for read. " + soGetErrno());
        return;
      }
      fclose(pFile);
    }
  }
  // The dialog stays open afterwards, so further queries can be run from it.
  popupOutputWindowAndDoSearch(soQuery, nSearchMethod_, bSearchContigs_, nPerCent, filSinglets);
}

void GuiSearchForString::guiClearQueryString() { XmTextSetString(widQueryString_, const_cast<char*>("")); }

void GuiSearchForString::changeContigsVsReads() {
  // Flips the mode instead of reading the toggle, which relies on the callback firing once for
  // each change of "Search Just Contigs".
  bSearchContigs_ = !bSearchContigs_;
  XtSetSensitive(widSingletsLabel_, !bSearchContigs_);
  XtSetSensitive(widSingletsFile_, !bSearchContigs_);
}

void GuiSearchForString::changeSearchMethod(Widget w, void* pCallData) {
  const XmToggleButtonCallbackStruct* pToggle = static_cast<XmToggleButtonCallbackStruct*>(pCallData);
  // A missing callback struct or an unset report is ignored; the toggle that became set decides,
  // giving 2 for "Approximate" and 1 for "Exact".
  if (!pToggle || !pToggle->set) return;
  nSearchMethod_ = w == widApproximate_ ? 2 : 1;
}

void GuiSearchForString::raiseWindow() {
  // An unrealized shell has no X window to raise, so nothing is done then.
  if (XtIsRealized(widPopupShell_)) XRaiseWindow(XtDisplay(widPopupShell_), XtWindow(widPopupShell_));
}

void searchForStringDialog() {
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const bool bAllowMultiple = pCP && pCP->bAllowMultipleSearchForStringWindows_;
  // When multiple windows are not allowed and a dialog exists, it is only raised. Otherwise the
  // new dialog replaces the pointer; earlier dialogs stay open but are no longer the registered
  // one.
  if (!bAllowMultiple && pSorVel->pGuiSearchForString_) {
    pSorVel->pGuiSearchForString_->raiseWindow();
    return;
  }
  GuiSearchForString* pDialog = new GuiSearchForString;
  pSorVel->pGuiSearchForString_ = pDialog;
  pDialog->popupAskForSearchString();
}
