/*
 * Starts searches of one contig from an aligned reads window and shows each result in a
 * guiMultiContigNavigator tied to that window. The open reading frame, single-strand and
 * single-subclone searches fill a local gotoList. They copy its entry pointers into the navigator
 * with appendToList, then call displayList once. The unaligned and reference-read searches pass a
 * heap list straight to the navigator's constructor. Every navigator made here is marked
 * bOwnsListAndEntries_, so the entries go when it is dismissed. The reference-read dialog is a
 * heap object driven by Xt callbacks. OK may run any number of times, and only Cancel or the
 * window manager's close deletes it.
 */
#include "guiContigNavigators.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>

#include <memory>

#include "contig.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "gotoList.h"
#include "guiApp.h"
#include "guiMultiContigNavigator.h"
#include "guiUtilities.h"
#include "openReadingFrames.h"
#include "popupMessages.h"
#include "problemGotoLists.h"

guiSearchForOpenReadingFrames::guiSearchForOpenReadingFrames(Widget widParent, Contig* pContig, ContigWin* pContigWin)
    : pContig_(pContig), pGuiMultiContigNavigator_(nullptr) {
  // Held for the whole constructor, so the wait indication covers both the search and the filling
  // of the list.
  PleaseWait pleaseWait(widParent);
  pContig_->setPaddedPositionsArray();
  // No list is passed, so the navigator makes its own empty one. Because a window is passed, the
  // navigator becomes that window's navigator.
  pGuiMultiContigNavigator_ = new guiMultiContigNavigator(
      "Open Reading Frames", " Length   Reading    Start          End", "          Frame        Pos          Pos",
      100, "", nullptr, nullptr, widParent, nullptr, pContigWin, "", false);
  // The frames' entries are moved into the navigator's list below, so the navigator frees them and
  // the list it made.
  pGuiMultiContigNavigator_->bOwnsListAndEntries_ = true;
  gotoList frames;
  appendOpenReadingFrames(pContig_, &frames);
  // The list is ordered by length here, and displayList(false) below keeps that order instead of
  // re-sorting by position.
  frames.sortByLength();
  for (int n = 0; n < frames.nGetNumGotoItems(); ++n)
    pGuiMultiContigNavigator_->appendToList(frames.apGotoItem_[static_cast<size_t>(n)]);
  pGuiMultiContigNavigator_->displayList(false);
}

namespace {

// Shared body of the two region searches. pfnAppend fills the list, given the "%5d bp" format it
// receives. displayList(true) then sorts the entries by position before showing them.
void regionsNavigator(Widget widParent, Contig* pContig, ContigWin* pContigWin, const char* szTitle,
                      void (*pfnAppend)(Contig*, const char*, gotoList*)) {
  guiMultiContigNavigator* pNavigator =
      new guiMultiContigNavigator(szTitle, "Contig                            Start End",
                                  "                                    Pos Pos", 100, "", nullptr, nullptr,
                                  widParent, nullptr, pContigWin, "", false);
  pNavigator->bOwnsListAndEntries_ = true;
  gotoList regions;
  pfnAppend(pContig, "%5d bp", &regions);
  for (int n = 0; n < regions.nGetNumGotoItems(); ++n)
    pNavigator->appendToList(regions.apGotoItem_[static_cast<size_t>(n)]);
  pNavigator->displayList(true);
}

}  // namespace

void searchForSingleStrandedRegions(Widget widParent, Contig* pContig, ContigWin* pContigWin) {
  regionsNavigator(widParent, pContig, pContigWin,
                   "Regions Covered by Only 1 Strand and Only 1 Chemistry (or None at All)",
                   appendSingleStrandedRegions);
}

void searchForSingleSubcloneRegions(Widget widParent, Contig* pContig, ContigWin* pContigWin) {
  regionsNavigator(widParent, pContig, pContigWin, "Regions Covered by Only 1 Subclone (or None at All)",
                   appendSingleSubcloneRegions);
}

void createUnalignedHighQualityNavigator(Widget widParent, Contig* pContig, ContigWin* pContigWin) {
  // The list goes to the constructor, so its lines are shown as soon as the window is built. With
  // bOwnsListAndEntries_ set, the list and its entries are freed with the navigator.
  gotoList* pList = new unalignedHighQualityRegionsGotoList(pContig, true);
  guiMultiContigNavigator* pNavigator = new guiMultiContigNavigator(
      "Unaligned High Quality Regions", "Contig      Read                  Start End     Length",
      "                                  Pos   Pos     ", 100, "", nullptr, nullptr, widParent, pList, pContigWin,
      "", false);
  pNavigator->bOwnsListAndEntries_ = true;
  if (pContigWin) pContigWin->pGuiMultiContigNavigator_ = pNavigator;
  pNavigator->displayList(true);
}

// ---- the reference-read dialog ----

namespace {

// Turns the callback's client data back into the dialog that createWindow registered as pThis.
guiGetReferenceRead* pDialog(XtPointer p) { return static_cast<guiGetReferenceRead*>(p); }

void cbUserPushedOK(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->userPushedOK(); });
}

void cbUserPushedCancel(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] {
    // Deleting the dialog runs its destructor, which pops down and destroys the shell.
    if (p) delete pDialog(p);
  });
}

}  // namespace

guiGetReferenceRead::~guiGetReferenceRead() {
  // The shell is torn down only if createWindow got as far as popping it up.
  if (bPoppedUp_ && widPopupShell_) {
    XtPopdown(widPopupShell_);
    XtDestroyWidget(widPopupShell_);
  }
}

void guiGetReferenceRead::createWindow() {
  XtPointer pThis = static_cast<XtPointer>(this);
  // XmDO_NOTHING stops the window manager from closing the shell itself.
  // handleWindowManagerDelete2 then sends its close request to the same handler as Cancel.
  widPopupShell_ = XtVaCreatePopupShell("reference", topLevelShellWidgetClass, widParent_, XmNtitle,
                                        "Enter Name of Reference Read", XmNallowShellResize, True, XmNautoUnmanage,
                                        False, XmNtransient, False, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widPopupShell_, cbUserPushedCancel, pThis);
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_, XmNshadowThickness, 0,
                                           XmNborderWidth, 0, nullptr);
  Widget widLabel = XtVaCreateManagedWidget("Enter Name of Reference Read", xmLabelWidgetClass, widForm,
                                            XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                                            XmNrightAttachment, XmATTACH_FORM, nullptr);
  // OK spans 35–45% and Cancel 55–65% of the form's width along the bottom. The text field is
  // stretched between the label and the buttons.
  Widget widOK = XtVaCreateManagedWidget("OK", xmPushButtonWidgetClass, widForm, XmNbottomAttachment,
                                         XmATTACH_FORM, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 35,
                                         XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 45, nullptr);
  Widget widCancel = XtVaCreateManagedWidget("Cancel", xmPushButtonWidgetClass, widForm, XmNbottomAttachment,
                                             XmATTACH_FORM, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition,
                                             55, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 65, nullptr);
  widReferenceRead_ = XtVaCreateManagedWidget(
      "Reference Read", xmTextWidgetClass, widForm, XmNeditMode, XmSINGLE_LINE_EDIT, XmNcolumns, 50,
      XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widLabel, XmNtopOffset, 10, XmNleftAttachment, XmATTACH_FORM,
      XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widOK, XmNbottomOffset, 10, nullptr);
  XtAddCallback(widOK, XmNactivateCallback, cbUserPushedOK, pThis);
  XtAddCallback(widCancel, XmNactivateCallback, cbUserPushedCancel, pThis);
  // XtGrabNone leaves the other windows usable while the dialog is open.
  XtPopup(widPopupShell_, XtGrabNone);
  bPoppedUp_ = true;
  // The keyboard focus goes to the name field, so typing starts there.
  XmProcessTraversal(widReferenceRead_, XmTRAVERSE_CURRENT);
}

void guiGetReferenceRead::userPushedOK() {
  // XmTextGetString returns a copy that must be released with XtFree. The name is copied into
  // soName first so it outlives that release.
  char* sz = XmTextGetString(widReferenceRead_);
  const RWCString soName(sz ? sz : "");
  XtFree(sz);
  pReferenceRead_ = pContig_->pLocFragGetByName(soName);
  // An unknown name only shows an error box. The dialog stays open so the name can be corrected.
  if (!pReferenceRead_) {
    popupErrorMessage2(widPopupShell_, "could not find read %s", soName.data());
    return;
  }
  // The list goes to the navigator, and bOwnsListAndEntries_ makes the navigator free it. The
  // dialog keeps no pointer to either. Each OK makes the newest navigator the window's navigator.
  gotoList* pList = new gotoList;
  pContig_->searchForHighQualityDiscrepanciesWithReference(pReferenceRead_, pList);
  guiMultiContigNavigator* pNavigator =
      new guiMultiContigNavigator("Discrepancies with " + pReferenceRead_->soGetName(), "", "", 50, "", nullptr,
                                  nullptr, widParent_, pList, pContigWin_, "", false);
  pNavigator->bOwnsListAndEntries_ = true;
}

void compareReadsToReference(ContigWin* pContigWin) {
  // Heap-allocated because the dialog outlives this call; Cancel deletes it.
  guiGetReferenceRead* pDialog = new guiGetReferenceRead;
  pDialog->bPoppedUp_ = false;
  pDialog->widParent_ = pContigWin->pGuiContigWin_->widTopLevel_;
  pDialog->pContig_ = pContigWin->pContig_;
  pDialog->pContigWin_ = pContigWin;
  pDialog->createWindow();
}
