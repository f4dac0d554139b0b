/*
 * Builds two "Sequence Matches" list windows from shared parts. makeListWindow lays out headings
 * that scroll with a single-select list, plus "Show Alignment" and "Dismiss" buttons. Each class
 * fills the list with formatted lines and maps the chosen 1-based line back to a seqMatch, whose
 * alignment opens in a new Compare Contigs window. guiChoiceOfSeqMatches2 lists pSeqMatches_, and
 * deleting it also deletes its displayMatches. A single guiChoiceOfSeqMatches, held in
 * pTheChoiceOfSeqMatches, lists its view's aClickedSeqMatches_; its shell is a child of the view's
 * shell, so a destroy callback deletes the object when that shell goes.
 */
#include "guiChoiceOfSeqMatches2.h"

#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "assemblyView.h"
#include "assemblyViewDisplay.h"
#include "compareContigs.h"
#include "compareContigsList.h"
#include "contig.h"
#include "guiApp.h"
#include "guiCompareContigs.h"
#include "guiListHeading.h"
#include "guiUtilities.h"
#include "popupMessages.h"
#include "seqMatch.h"
#include "sorvel.h"
#include "vek_exception.h"

namespace {

// Named in failed-assertion reports raised from this file.
const char szSource[] = "guiChoiceOfSeqMatches2.cpp";
const char szNoLineSelected[] = "You must first select a line in the list before clicking on \"Show Alignment\"";

// The common parts of the two windows.
struct listWindowWidgets {
  Widget widShell = nullptr;
  Widget widShowAlignment = nullptr;
  Widget widDismiss = nullptr;
  Widget widList = nullptr;
};

// Returns the widgets for the caller to store. A double click (the list's default action) calls
// pfnShow just as the button does, and a window-manager close calls pfnDismiss.
listWindowWidgets makeListWindow(const char* szShellName, Widget widParent, const char* szHeadings,
                                 XtCallbackProc pfnShow, XtCallbackProc pfnDismiss, XtPointer pClient) {
  listWindowWidgets w;
  w.widShell = XtVaCreatePopupShell(szShellName, topLevelShellWidgetClass, widParent, XmNtitle, "Sequence Matches",
                                    XmNallowShellResize, True, XmNautoUnmanage, False, XmNtransient, False,
                                    XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(w.widShell, pfnDismiss, pClient);
  // A fraction base of 100 makes the buttons' positions 10 and 90 percentages of the form's width.
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, w.widShell, XmNshadowThickness, 0,
                                           XmNborderWidth, 0, XmNfractionBase, 100, nullptr);
  // the headings move sideways with the list below them
  Widget widHeadingClip = widMakeListHeadingClip(widForm);
  XtVaSetValues(widHeadingClip, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                XmNrightAttachment, XmATTACH_FORM, nullptr);
  Widget widHeadings = XtVaCreateManagedWidget(
      "headings", xmTextWidgetClass, widHeadingClip, XmNrows, 2, XmNcolumns, 100, XmNeditMode, XmMULTI_LINE_EDIT,
      XmNeditable, False, XmNcursorPositionVisible, False, XmNtraversalOn, False, XmNvalue, szHeadings, nullptr);
  w.widShowAlignment = XtVaCreateManagedWidget(
      "Show Alignment", xmPushButtonWidgetClass, widForm, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10,
      XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 10, XmNtraversalOn, False, nullptr);
  XtAddCallback(w.widShowAlignment, XmNactivateCallback, pfnShow, pClient);
  w.widDismiss = XtVaCreateManagedWidget("Dismiss", xmPushButtonWidgetClass, widForm, XmNbottomAttachment,
                                         XmATTACH_FORM, XmNbottomOffset, 10, XmNrightAttachment, XmATTACH_POSITION,
                                         XmNrightPosition, 90, XmNtraversalOn, False, nullptr);
  XtAddCallback(w.widDismiss, XmNactivateCallback, pfnDismiss, pClient);
  Arg args[16];
  int n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmSINGLE_SELECT), ++n;
  XtSetArg(args[n], XmNlistMarginWidth, 0), ++n;
  XtSetArg(args[n], XmNlistMarginHeight, 0), ++n;
  XtSetArg(args[n], XmNvisibleItemCount, 10), ++n;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET), ++n;
  XtSetArg(args[n], XmNtopWidget, widHeadingClip), ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_WIDGET), ++n;
  XtSetArg(args[n], XmNbottomWidget, w.widDismiss), ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM), ++n;
  w.widList = XmCreateScrolledList(widForm, const_cast<char*>("list"), args, n);
  // 100 text columns wide
  GuiApp* pApp = GuiApp::pGlobalGuiApp_;
  // Only set when the application reports a positive font width; otherwise the list keeps its
  // natural width.
  if (pApp && pApp->nFontWidth_ > 0) XtVaSetValues(w.widList, XmNwidth, 100 * pApp->nFontWidth_, nullptr);
  XtAddCallback(w.widList, XmNdefaultActionCallback, pfnShow, pClient);
  XtManageChild(w.widList);
  headingFollowsList(widHeadings, w.widList);
  return w;
}

// where the tests click, and how many lines the list shows
void recordListWindow(const char* szPrefix, Widget widShell, Widget widShow, Widget widList) {
  // Only runs when SORVEL_TEST_EVENTS is set. It waits for the shell to be visible so that the
  // recorded places are real screen positions.
  if (!getenv("SORVEL_TEST_EVENTS")) return;
  waitUntilDialogIsVisible(widShell);
  recordWidgetPlace(szPrefix, "ShowAlignment", widShow);
  recordWidgetPlace(szPrefix, "list", widList);
}

void setListLines(Widget widList, const std::vector<RWCString>& aLines) {
  std::vector<XmString> aItems;
  aItems.reserve(aLines.size());
  for (const RWCString& so : aLines) aItems.push_back(XmStringCreateLocalized(const_cast<char*>(so.data())));
  // Replaces every item at once. An empty vector sets a null item array with a count of 0, which
  // empties the list.
  XtVaSetValues(widList, XmNitems, aItems.empty() ? nullptr : aItems.data(), XmNitemCount,
                static_cast<int>(aItems.size()), nullptr);
  for (XmString x : aItems) XmStringFree(x);
}

// The chosen line, counted from 1, or 0 after the message.
int nChosenLine(Widget widCallback, Widget widButton, Widget widList, Widget widShell, XmListCallbackStruct* pCall) {
  // On a double click the callback struct already holds the 1-based position. The button path
  // reads the selection instead and returns 0 after the message when nothing is selected, which
  // callers reject.
  if (widCallback == widList) return pCall->item_position;
  if (widCallback != widButton)
    throwFailedAssertion(szSource, __LINE__,
                         "( widCallback == widShowAlignmentButton_ ) || ( widCallback == widScrolledList_ )");
  int* pnPositions = nullptr;
  int nSelected = 0;
  if (!XmListGetSelectedPos(widList, &pnPositions, &nSelected) || nSelected == 0) {
    popupErrorMessage2(widShell, "%s", szNoLineSelected);
    return 0;
  }
  const int nLine = pnPositions[0];
  XtFree(reinterpret_cast<char*>(pnPositions));
  // The list is single-select, so more than one selected line counts as an assertion failure.
  if (nSelected != 1) throwFailedAssertion(szSource, __LINE__, "nNumberOfItemsSelected == 1");
  return nLine;
}

// Codes 1 and 2 are shown as left and right; any other value shows as "unknown".
const char* szEndWord(unsigned char uc) {
  if (uc == 1) return "left";
  if (uc == 2) return "right";
  return "unknown";
}

RWCString soFormat(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
// Formats twice: the first vsnprintf with a null buffer only measures. va_copy is needed because a
// va_list cannot be reused once consumed. For example, "%6d-" with 42 measures 7 and gets an
// 8-byte buffer; a negative count gives an empty string.
RWCString soFormat(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  va_list args2;
  va_copy(args2, args);
  const int n = vsnprintf(nullptr, 0, szFormat, args);
  va_end(args);
  std::vector<char> a(static_cast<size_t>(n > 0 ? n : 0) + 1);
  vsnprintf(a.data(), a.size(), szFormat, args2);
  va_end(args2);
  return RWCString(a.data());
}

// ---- -displayMatches ----

void cbShowAlignment2(Widget w, XtPointer pClient, XtPointer pCall) {
  // The widget is passed on so that nChosenLine can tell the button from the list.
  guiRunInCallbackWrapper([w, pClient, pCall] {
    static_cast<guiChoiceOfSeqMatches2*>(pClient)->userWantsToShowAlignment(
        w, static_cast<XmListCallbackStruct*>(pCall));
  });
}
void cbUserPushedDismissButton2(Widget, XtPointer pClient, XtPointer) {
  // The destructor also deletes the window's displayMatches.
  guiRunInCallbackWrapper([pClient] { delete static_cast<guiChoiceOfSeqMatches2*>(pClient); });
}

// ---- the assembly view's list ----

guiChoiceOfSeqMatches* pTheChoiceOfSeqMatches = nullptr;

void cbShowAlignment(Widget w, XtPointer pClient, XtPointer pCall) {
  guiRunInCallbackWrapper([w, pClient, pCall] {
    static_cast<guiChoiceOfSeqMatches*>(pClient)->userWantsToShowAlignment(w,
                                                                         static_cast<XmListCallbackStruct*>(pCall));
  });
}
void cbUserPushedDismissButton(Widget, XtPointer pClient, XtPointer) {
  guiRunInCallbackWrapper([pClient] { delete static_cast<guiChoiceOfSeqMatches*>(pClient); });
}
// the view's shell went, and this window with it
void cbShellDestroyed(Widget, XtPointer pClient, XtPointer) {
  guiChoiceOfSeqMatches* p = static_cast<guiChoiceOfSeqMatches*>(pClient);
  // When the destructor itself destroys the shell, this callback fires during that call and must
  // not delete a second time.
  if (p->bBeingDestroyed_) return;
  // The shell is already being destroyed, so the destructor must not pop it down or destroy it
  // again.
  p->widPopupShell_ = nullptr;
  delete p;
}

}  // namespace

// Each side shows the contig name padded to 11, the end word 5 wide and the range right-aligned in
// 14. Side 2's ends are swapped when the match is complemented: start 500 and end 420 print as
// "420-500", and size = |420-500|+1 = 81. The two orientation strings are both 11 characters wide,
// which keeps the columns that follow aligned.
RWCString soLineOfSeqMatch2(const seqMatch* pMatch) {
  RWCString soLine;
  for (int nSide = 0; nSide < 2; ++nSide) {
    int a = pMatch->nUnpaddedStartConsPos_[nSide], b = pMatch->nUnpaddedEndConsPos_[nSide];
    if (nSide == 1 && pMatch->bComplemented_) std::swap(a, b);
    const RWCString soRange = soFormat("%6d-", a) + soFormat("%-6d", b);
    soLine += soFormat("%-11s", pMatch->pContig_[nSide]->soGetName().data()) + " " +
              soFormat("%5s", szEndWord(pMatch->ucContigEnd_[nSide])) + soFormat("%14s", soRange.data());
    if (nSide == 0) soLine += " to ";
  }
  soLine += pMatch->bComplemented_ ? " (comp)    " : " (not comp)";
  soLine += soFormat(" %4d %3d %3.0f ",
                     std::abs(pMatch->nUnpaddedEndConsPos_[1] - pMatch->nUnpaddedStartConsPos_[1]) + 1,
                     pMatch->nScore_, pMatch->fPercentSimilarity_);
  soLine += pMatch->soComment_;
  return soLine;
}

// Unlike the -displayMatches line, names are not padded, ranges are not swapped, there is no
// score, and similarity has one decimal.
RWCString soLineOfClickedSeqMatch(const seqMatch* pMatch) {
  RWCString soLine;
  for (int nSide = 0; nSide < 2; ++nSide) {
    const RWCString soRange =
        soFormat("%d-%d", pMatch->nUnpaddedStartConsPos_[nSide], pMatch->nUnpaddedEndConsPos_[nSide]);
    soLine += pMatch->pContig_[nSide]->soGetName() + " " + soFormat("%14s", soRange.data());
    if (nSide == 0) soLine += " to ";
  }
  soLine += pMatch->bComplemented_ ? " (comp)" : " (not comp)";
  soLine += soFormat(" %d %4.1f", std::abs(pMatch->nUnpaddedEndConsPos_[1] - pMatch->nUnpaddedStartConsPos_[1]) + 1,
                     pMatch->fPercentSimilarity_);
  return soLine;
}

void showAlignmentOfSeqMatch(seqMatch* pMatch) {
  // A new comparison is created on every call, so each alignment gets its own window.
  compareContigs* pCompare = pCreateCompareContigsForAssemblyView();
  pCompare->popupForAssemblyView(pMatch);
}

// ---- guiChoiceOfSeqMatches2 ----

guiChoiceOfSeqMatches2::guiChoiceOfSeqMatches2(displayMatches* pDisplayMatches, Widget widParent,
                                               RWTPtrOrderedVector<seqMatch>* pMatches)
    : pDisplayMatches_(pDisplayMatches), widParent_(widParent), pSeqMatches_(pMatches) {}

guiChoiceOfSeqMatches2::~guiChoiceOfSeqMatches2() {
  if (widPopupShell_) {
    XtPopdown(widPopupShell_);
    XtDestroyWidget(widPopupShell_);
  }
  if (pDisplayMatches_) {
    // displayMatches' pointer back to this window is cleared before it is deleted.
    pDisplayMatches_->pChoiceOfSeqMatches2_ = nullptr;
    delete pDisplayMatches_;
  }
}

void guiChoiceOfSeqMatches2::createWindow() {
  const listWindowWidgets w = makeListWindow(
      "guiChoiceOfSeqMatches2", widParent_,
      "------sequence 1---------          ------sequence 2---------        orient   size S/W   %   comment\n"
      "contig       end      pos          contig       end      pos                           sim",
      cbShowAlignment2, cbUserPushedDismissButton2, static_cast<XtPointer>(this));
  widPopupShell_ = w.widShell;
  widShowAlignmentButton_ = w.widShowAlignment;
  widDismissButton_ = w.widDismiss;
  widScrolledList_ = w.widList;
  // Filled before XtPopup, so the window first appears with its lines.
  loadWindowWithSeqMatches();
  XtPopup(widPopupShell_, XtGrabNone);
  recordListWindow("seqMatches2", widPopupShell_, widShowAlignmentButton_, widScrolledList_);
}

void guiChoiceOfSeqMatches2::loadWindowWithSeqMatches() {
  std::vector<RWCString> aLines;
  // Line k of the list is match k-1, which userWantsToShowAlignment depends on.
  for (int n = 0; n < pSeqMatches_->length(); ++n) aLines.push_back(soLineOfSeqMatch2((*pSeqMatches_)[n]));
  setListLines(widScrolledList_, aLines);
  recordTestEvent("seqMatches2 lines " + RWCString(long(aLines.size())));
}

void guiChoiceOfSeqMatches2::raiseWindow() {
  // A shell has no X window until it is realized, so raising is skipped before then.
  if (widPopupShell_ && XtIsRealized(widPopupShell_)) XMapRaised(XtDisplay(widPopupShell_), XtWindow(widPopupShell_));
}

void guiChoiceOfSeqMatches2::userWantsToShowAlignment(Widget widCallback, XmListCallbackStruct* pCallData) {
  const int nLine = nChosenLine(widCallback, widShowAlignmentButton_, widScrolledList_, widPopupShell_, pCallData);
  // Rejects the 0 from nChosenLine and any line beyond the current number of matches.
  if (nLine < 1 || nLine > pSeqMatches_->length()) return;
  showAlignmentOfSeqMatch((*pSeqMatches_)[nLine - 1]);
}

// ---- guiChoiceOfSeqMatches ----

guiChoiceOfSeqMatches::guiChoiceOfSeqMatches(assemblyView* pAssemblyView) : pAssemblyView_(pAssemblyView) {}

guiChoiceOfSeqMatches::~guiChoiceOfSeqMatches() {
  // Set first so that the destroy callback fired by XtDestroyWidget below returns without
  // deleting.
  bBeingDestroyed_ = true;
  if (pTheChoiceOfSeqMatches == this) pTheChoiceOfSeqMatches = nullptr;
  if (widPopupShell_) {
    XtPopdown(widPopupShell_);
    XtDestroyWidget(widPopupShell_);
  }
}

// Places the window under the view: x from the view and y at the view's y plus its height. For
// example, 200 + 600 = 800, capped at 30000 to fit a Position. The application's top level is used
// when the view has no display.
void guiChoiceOfSeqMatches::createWindow() {
  Widget widViewShell = pAssemblyView_->pDisplay_ ? pAssemblyView_->pDisplay_->widTopLevel_ : nullptr;
  if (!widViewShell) widViewShell = GuiApp::pGlobalGuiApp_->widTopLevel_;
  Dimension nHeight = 0;
  int x = 0, y = 0;
  XtVaGetValues(widViewShell, XmNheight, &nHeight, nullptr);
  getPlaceOnScreen(widViewShell, x, y);
  const listWindowWidgets w =
      makeListWindow("guiChoiceOfSeqMatches", widViewShell,
                     "copy                       copy                       size  similarity\n"
                     "  1                          2 ",
                     cbShowAlignment, cbUserPushedDismissButton, static_cast<XtPointer>(this));
  widPopupShell_ = w.widShell;
  widShowAlignmentButton_ = w.widShowAlignment;
  widDismissButton_ = w.widDismiss;
  widScrolledList_ = w.widList;
  XtVaSetValues(widPopupShell_, XmNx, static_cast<Position>(x), XmNy,
                static_cast<Position>(std::min(y + nHeight, 30000)), nullptr);
  // Ties this object's life to the shell, which goes when the view's shell is destroyed.
  XtAddCallback(widPopupShell_, XmNdestroyCallback, cbShellDestroyed, static_cast<XtPointer>(this));
  XtPopup(widPopupShell_, XtGrabNone);
  recordListWindow("clickedSeqMatches", widPopupShell_, widShowAlignmentButton_, widScrolledList_);
}

// createWindow does not fill the list, so callers load it after creating the window.
void guiChoiceOfSeqMatches::loadWindowWithClickedSeqMatches() {
  std::vector<RWCString> aLines;
  for (int n = 0; n < pAssemblyView_->aClickedSeqMatches_.length(); ++n)
    aLines.push_back(soLineOfClickedSeqMatch(pAssemblyView_->aClickedSeqMatches_[n]));
  setListLines(widScrolledList_, aLines);
  recordTestEvent("clickedSeqMatches lines " + RWCString(long(aLines.size())));
}

void guiChoiceOfSeqMatches::raiseWindow() {
  if (widPopupShell_ && XtIsRealized(widPopupShell_)) XMapRaised(XtDisplay(widPopupShell_), XtWindow(widPopupShell_));
}

void guiChoiceOfSeqMatches::userWantsToShowAlignment(Widget widCallback, XmListCallbackStruct* pCallData) {
  const int nLine = nChosenLine(widCallback, widShowAlignmentButton_, widScrolledList_, widPopupShell_, pCallData);
  // The clicked matches may have changed since the list was loaded; out-of-range lines are
  // ignored.
  if (nLine < 1 || nLine > pAssemblyView_->aClickedSeqMatches_.length()) return;
  showAlignmentOfSeqMatch(pAssemblyView_->aClickedSeqMatches_[nLine - 1]);
}

void showClickedSeqMatches(assemblyView* pAssemblyView) {
  // For the same view the window is reloaded and raised even when no matches are left.
  if (pTheChoiceOfSeqMatches && pTheChoiceOfSeqMatches->pAssemblyView_ == pAssemblyView) {
    pTheChoiceOfSeqMatches->loadWindowWithClickedSeqMatches();
    pTheChoiceOfSeqMatches->raiseWindow();
    return;
  }
  // With no matches for a different view, any window of another view stays open.
  if (pAssemblyView->aClickedSeqMatches_.length() == 0) return;
  // The destructor clears pTheChoiceOfSeqMatches before it is replaced.
  delete pTheChoiceOfSeqMatches;
  pTheChoiceOfSeqMatches = new guiChoiceOfSeqMatches(pAssemblyView);
  pTheChoiceOfSeqMatches->createWindow();
  pTheChoiceOfSeqMatches->loadWindowWithClickedSeqMatches();
}
