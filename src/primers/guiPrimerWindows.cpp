/*
 * Turns the results of primer picking and checking into Motif windows. Picking a sequencing primer
 * fills a guiMultiContigNavigator list from the acceptable candidates, and its Accept Primer
 * button checks the primer for staleness both before and after asking for a comment. The Check
 * Primer dialog reads the two ends, the strand and the template type, and hands them to
 * bCheckPrimer. PCR picking takes two calls that share the picker held in the global
 * sorvelParameters, with bReadyToPickSecondPCRPrimer_ set only after a first step that found
 * primers. None of this is reachable until installPrimerWindows routes the window hooks here.
 */
#include "guiPrimerWindows.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "checkPrimer.h"
#include "contig.h"
#include "contigWin.h"
#include "findPrimerMatchesElsewhere.h"
#include "gotoItem.h"
#include "guiApp.h"
#include "guiContigWin.h"
#include "guiDialogSupport.h"
#include "guiGetCommentForTag.h"
#include "guiMultiContigNavigator.h"
#include "guiTextBox.h"
#include "guiUtilities.h"
#include "pickPCRPrimers.h"
#include "pickPrimers.h"
#include "popupMessages.h"
#include "primerList.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelWindowHooks.h"
#include "vek_exception.h"

namespace {

// The list's width in characters: every heading and line shows whole (the
// window is cut to the screen only when wider than it), 100 at least.
int nColumnsForEveryLine(std::initializer_list<RWCString> aHeadings, const std::vector<RWCString>& aLines) {
  // Example: if the longest line has 130 characters and the headings are shorter, the width is
  // 132; a 2000-character line is capped at 1000.
  size_t nWidest = 100;
  for (const RWCString& so : aHeadings) nWidest = std::max(nWidest, size_t(so.length()) + 2);
  for (const RWCString& so : aLines) nWidest = std::max(nWidest, size_t(so.length()) + 2);
  return int(std::min<size_t>(nWidest, 1000));
}


Widget widOfWindow(ContigWin* pContigWin) {
  // A contig window without a GUI counterpart makes the cast yield null, and the application's top
  // level then parents the new window.
  auto* pGui = dynamic_cast<GuiContigWin*>(pContigWin->pGuiContigWin_);
  return pGui ? pGui->widTopLevel_ : GuiApp::pGetGuiApp()->widGetTopLevel();
}

void showTextWindow(const RWCString& soTitle, const RWCString& soText) {
  auto* pBox = new TextBox(soTitle.data(), 20, soText);
  pBox->makeVisible();
}

// ---- the list of primers ----

// The client record of one list: the primers it shows, kept with it.
struct primerListRecord {
  bool bWholeCloneTemplate = false;
  bool bTopStrand = true;
  guiMultiContigNavigator* pNavigator = nullptr;
  // Copies of the shown primers. Each gotoItem keeps a pointer into this vector, so it must not
  // grow or shrink once the items are appended.
  std::vector<primerType> aShown;
};

void acceptPrimer(const gotoItem* pItem, void* pClientData) {
  auto* pRecord = static_cast<primerListRecord*>(pClientData);
  // A null item means no entry of the list is selected.
  if (!pItem) {
    GuiApp::popupErrorMessage("Please first click on a primer");
    return;
  }
  auto* pPrimer = static_cast<primerType*>(pItem->pUserData_);
  RWCString soMessage;
  // The primer may have gone stale while the list stayed open. It is checked before the comment
  // dialog so the user is not asked for a comment in vain.
  if (bIsPrimerStale(pPrimer, soMessage)) {
    popupErrorMessage2(pRecord->pNavigator->widPopupShell_, "%s", soMessage.data());
    return;
  }
  RWCString soComment;
  bool bCancelled = false;
  popupBoxAndWaitForUserToEnterComment(soComment, bCancelled, pRecord->pNavigator->widPopupShell_);
  if (bCancelled) return;
  // the comment dialog waited in a nested loop: look again
  if (bIsPrimerStale(pPrimer, soMessage)) {
    popupErrorMessage2(pRecord->pNavigator->widPopupShell_, "%s", soMessage.data());
    return;
  }
  pAcceptPrimerAsOligo(pPrimer, pRecord->bWholeCloneTemplate, soComment);
  // the list's own aligned reads window, while it still shows the contig
  ContigWin* pWin = pRecord->pNavigator->pContigWin_;
  // The window is scrolled only when it still shows the primer's contig and a scroll hook is
  // installed; otherwise acceptance just closes the list.
  if (pWin && pWin->pContig_ == pItem->pContig_ && gSorvelWindowHooks.pfnScrollToConsensusPosInCenter)
    gSorvelWindowHooks.pfnScrollToConsensusPosInCenter(pWin, pPrimer->pContig_->nPaddedIndex(pPrimer->nUnpaddedStart_));
  // Closing the list can free pRecord through cbFreePrimerListRecord, and pPrimer points into that
  // record's aShown, so neither is used after this step.
  pRecord->pNavigator->popDownAndDestroy();
}

// The window of the list is gone (its entries went with the navigator).
void cbFreePrimerListRecord(Widget, XtPointer p, XtPointer) { delete static_cast<primerListRecord*>(p); }

void displayPrimers(std::vector<primerType>& aCandidates, int nAcceptable, bool bTopStrand, bool bWholeCloneTemplate,
                    ContigWin* pContigWin) {
  // At least one acceptable candidate is required, because aCandidates[0] below supplies the
  // contig for every entry.
  VEK_ASSERT(nAcceptable > 0);
  // a record per list, kept as long as its window, as the list may be used
  // until it is dismissed; it holds only the primers shown
  auto* pRecord = new primerListRecord;
  pRecord->bWholeCloneTemplate = bWholeCloneTemplate;
  pRecord->bTopStrand = bTopStrand;
  std::vector<int> aShownIndexes;
  // Only the first nAcceptable candidates are considered, and bShowPrimerInList decides which of
  // those appear. The indexes are gathered first and copied afterwards.
  for (int n = 0; n < nAcceptable; ++n)
    if (bShowPrimerInList(aCandidates.data(), n)) aShownIndexes.push_back(n);
  for (int n : aShownIndexes) pRecord->aShown.push_back(aCandidates[(size_t)n]);
  RWCString soHeading1, soHeading2;
  // The headings are computed over all nAcceptable candidates, not only the shown ones.
  getPrimerListHeadings(aCandidates.data(), nAcceptable, bWholeCloneTemplate, soHeading1, soHeading2);
  std::vector<RWCString> aLines;
  for (primerType& p : pRecord->aShown)
    aLines.push_back(soPrimerListLine(&p, int(aLines.size()) + 1, bWholeCloneTemplate));
  pRecord->pNavigator = new guiMultiContigNavigator(
      "Primers", soHeading1, soHeading2, nColumnsForEveryLine({soHeading1, soHeading2}, aLines), "Accept Primer",
      acceptPrimer, pRecord, widOfWindow(pContigWin), nullptr, pContigWin, "", false);
  // The record lives exactly as long as the list's shell and is deleted when that shell is
  // destroyed.
  XtAddCallback(pRecord->pNavigator->widPopupShell_, XmNdestroyCallback, cbFreePrimerListRecord, pRecord);
  Contig* pContig = aCandidates[0].pContig_;
  // Run before the nPaddedIndex conversions below, which turn each primer's unpadded ends into
  // padded positions.
  pContig->setPaddedPositionsArray();
  int nNumber = 0;
  for (primerType& p : pRecord->aShown) {
    ++nNumber;
    pRecord->pNavigator->appendToList(new gotoItem(pContig, nullptr, pContig->nPaddedIndex(p.nUnpaddedStart_),
                                                   pContig->nPaddedIndex(p.nUnpaddedEnd_), p.nUnpaddedStart_,
                                                   p.nUnpaddedEnd_, aLines[size_t(nNumber - 1)], false, &p));
    // Each shown primer's stickiest false match also goes to standard output, under the same
    // number as its line.
    printStickiestFalseMatch(&p, nNumber);
  }
  // From here on the navigator owns the list and its gotoItems.
  pRecord->pNavigator->bOwnsListAndEntries_ = true;
  pRecord->pNavigator->displayList(false);
}

// ---- the Check Primer dialog ----

guiCheckPrimer* pCheck(XtPointer p) { return static_cast<guiCheckPrimer*>(p); }
void cbUserPushedDismiss(Widget, XtPointer p, XtPointer) {
  // The dialog's destructor destroys its shell, so Dismiss and a window-manager close both end the
  // dialog.
  guiRunInCallbackWrapper([p] { delete pCheck(p); });
}
void cbUserPushedCheckPrimer(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pCheck(p)->userPushedCheckPrimer(); });
}

// A label ending at 47 % of the width and its field from 53 %, 10 pixels
// below the row above.
Widget widRowOf(Widget form, Widget widAbove, const char* szLabel, Widget widField) {
  if (widAbove)
    XtVaSetValues(widField, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widAbove, XmNtopOffset, 10, nullptr);
  else
    XtVaSetValues(widField, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 10, nullptr);
  XtVaSetValues(widField, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 53, nullptr);
  // The label's top follows the field's top, so each label lines up with its field whatever the
  // row's height.
  XtVaCreateManagedWidget(szLabel, xmLabelWidgetClass, form, XmNalignment, XmALIGNMENT_END, XmNleftAttachment,
                          XmATTACH_FORM, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 47,
                          XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widField, nullptr);
  return widField;
}

// ---- the PCR pair list ----

void acceptPrimerPair(const gotoItem* pItem, void* pClientData) {
  auto* pPicker = static_cast<pickPCRPrimers*>(pClientData);
  if (!pItem) {
    GuiApp::popupErrorMessage("Please first click on a primer pair");
    return;
  }
  RWCString soError;
  // On failure the picker and its list stay open, so another pair can be chosen.
  if (!pPicker->bAcceptPrimerPair2(static_cast<const pcrPrimerPair*>(pItem->pUserData_), soError)) {
    GuiApp::popupErrorMessage("%s", soError.data());
    return;
  }
  delete pPicker;  // closes the list
}

// Installed as pickPCRPrimers::pfnDestroyNavigator_, which lets the picker close its list through
// a function pointer.
void destroyNavigator(guiMultiContigNavigator* pNavigator) { pNavigator->popDownAndDestroy(); }

void displayAcceptablePCRPrimerPairs(pickPCRPrimers* pPicker) {
  std::vector<RWCString> aLines;
  for (size_t k = 0; k < pPicker->aPCRPrimerPairs_.size(); ++k) aLines.push_back(pPicker->soPairLine((int)k + 1));
  // The list is parented to the window of the second pick, with no contig window attached.
  pPicker->pNavigator_ = new guiMultiContigNavigator(
      "PCR Primer Pairs", pickPCRPrimers::szPairListHeading1, pickPCRPrimers::szPairListHeading2,
      nColumnsForEveryLine({pickPCRPrimers::szPairListHeading1, pickPCRPrimers::szPairListHeading2}, aLines),
      "Accept Pair", acceptPrimerPair, pPicker, widOfWindow(pPicker->pSecondContigWin_), nullptr, nullptr, "",
      false);
  for (size_t k = 0; k < pPicker->aPCRPrimerPairs_.size(); ++k) {
    pcrPrimerPair* pPair = pPicker->aPCRPrimerPairs_[k];
    primerType* p = pPair->pFirstPrimer_;
    Contig* pContig = p->pContig_;
    // Each entry is placed at the pair's first primer and carries the pair itself as user data,
    // which acceptPrimerPair reads back.
    pPicker->pNavigator_->appendToList(new gotoItem(pContig, nullptr, pContig->nPaddedIndex(p->nUnpaddedStart_),
                                                    pContig->nPaddedIndex(p->nUnpaddedEnd_), p->nUnpaddedStart_,
                                                    p->nUnpaddedEnd_, aLines[k], false, pPair));
  }
  pPicker->pNavigator_->bOwnsListAndEntries_ = true;
  pPicker->pNavigator_->displayList(false);
}

}  // namespace

// ---- sequencing primers ----

void guiPickPrimer(ContigWin* pContigWin, int nPaddedPos, bool bTopStrand, bool bWholeCloneTemplate) {
  primerPickingResult result;
  pickPrimers(pContigWin->pContig_, nPaddedPos, bTopStrand, bWholeCloneTemplate, result);
  // The error box is independent of the outcome: it can appear together with the list or with the
  // text window.
  if (!result.soErrorBox.isNull()) GuiApp::popupErrorMessage("%s", result.soErrorBox.data());
  if (result.eOutcome == ePrimersFound)
    displayPrimers(result.aCandidates, result.nAcceptable, bTopStrand, bWholeCloneTemplate, pContigWin);
  if (!result.soWindowTitle.isNull()) showTextWindow(result.soWindowTitle, result.soWindowText);
}

// ---- Check Primer ----

guiCheckPrimer::~guiCheckPrimer() { destroyDialogShell(this); }

void guiCheckPrimer::display() {
  widPopupShell_ = XtVaCreatePopupShell("Check Primer", topLevelShellWidgetClass, widParent_, XmNtitle, "Check Primer",
                                        XmNtransient, True, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  // XmDO_NOTHING hands a window-manager close to cbUserPushedDismiss, so the object is deleted
  // along with its window.
  handleWindowManagerDelete2(widPopupShell_, cbUserPushedDismiss, this);
  deleteDialogWithItsShell(this);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_, nullptr);
  widLeftPosition_ = widRowOf(form, nullptr, "Left End of Primer:",
                              XtVaCreateManagedWidget("left", xmTextFieldWidgetClass, form, XmNcolumns, 10, nullptr));
  widRightPosition_ = widRowOf(form, widLeftPosition_, "Right End of Primer:",
                               XtVaCreateManagedWidget("right", xmTextFieldWidgetClass, form, XmNcolumns, 10, nullptr));
  Widget widStrand = widRowOf(form, widRightPosition_, "Strand:",
                              XmCreateRadioBox(form, (char*)"strand", nullptr, 0));
  XtVaSetValues(widStrand, XmNorientation, XmHORIZONTAL, nullptr);
  // By default the forward strand and the subclone template are selected.
  widReverseToggle_ = XtVaCreateManagedWidget("<-", xmToggleButtonWidgetClass, widStrand, XmNset, False, nullptr);
  XtVaCreateManagedWidget("->", xmToggleButtonWidgetClass, widStrand, XmNset, True, nullptr);
  XtManageChild(widStrand);
  Widget widTemplate = widRowOf(form, widStrand, "Template Type:", XmCreateRadioBox(form, (char*)"template", nullptr, 0));
  XtVaSetValues(widTemplate, XmNorientation, XmHORIZONTAL, nullptr);
  widSubcloneToggle_ = XtVaCreateManagedWidget("subclone", xmToggleButtonWidgetClass, widTemplate, XmNset, True, nullptr);
  XtVaCreateManagedWidget("whole clone", xmToggleButtonWidgetClass, widTemplate, XmNset, False, nullptr);
  XtManageChild(widTemplate);
  Widget widCheck = widBottomButton("Check Primer", form, 25, 45, cbUserPushedCheckPrimer, this);
  widDismissButton_ = widBottomButton("Dismiss", form, 55, 75, cbUserPushedDismiss, this);
  // Both buttons sit 20 pixels below the template row.
  XtVaSetValues(widCheck, XmNbottomOffset, 10, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widTemplate,
                XmNtopOffset, 20, nullptr);
  XtVaSetValues(widDismissButton_, XmNbottomOffset, 10, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widTemplate,
                XmNtopOffset, 20, nullptr);
  XtPopup(widPopupShell_, XtGrabNone);
}

void guiCheckPrimer::userPushedCheckPrimer() {
  // The top strand is used unless "<-" is set, and the whole clone unless "subclone" is set.
  const bool bTopStrand = !XmToggleButtonGetState(widReverseToggle_);
  const bool bWholeClone = !XmToggleButtonGetState(widSubcloneToggle_);
  RWCString soReport, soError;
  // When the input cannot be checked, bCheckPrimer returns false with soError filled; otherwise
  // soReport is shown.
  if (!bCheckPrimer(pContig_, soTextOfField(widLeftPosition_), soTextOfField(widRightPosition_), bTopStrand,
                    bWholeClone, soReport, soError)) {
    GuiApp::popupErrorMessage("%s", soError.data());
    return;
  }
  auto* pBox = new TextBox("What is Wrong With This Primer", 30, soReport);
  pBox->makeVisible();
}

void guiOpenCheckPrimer(ContigWin* pContigWin) {
  (new guiCheckPrimer(widOfWindow(pContigWin), pContigWin->pContig_))->display();
}

// ---- PCR primers ----

void guiPickFirstPCRPrimer(ContigWin* pContigWin, int nPaddedPos, bool bTopStrand) {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // A first step must not begin while a picker is still waiting for its second site.
  VEK_ASSERT(!pCP->bReadyToPickSecondPCRPrimer_);
  // a picker left by a first step that found nothing goes now
  delete pCP->pPickPCRPrimers_;
  pCP->pPickPCRPrimers_ = nullptr;
  // If the picker finds no acceptable first primers or throws, unique_ptr frees it, and the global
  // pointer stays null.
  std::unique_ptr<pickPCRPrimers> pPicker;
  {
    // The wait indicator covers only the picker's construction and ends before any result window
    // appears.
    PleaseWait wait(widOfWindow(pContigWin));
    pPicker.reset(new pickPCRPrimers(pContigWin->pContig_, nPaddedPos, bTopStrand, pContigWin));
  }
  if (pPicker->nNumberOfAcceptableFirstPrimers_ == 0) {
    auto* pBox = new TextBox("Why There Are No Acceptable Primers", 20,
                             pickPCRPrimers::soNoPrimersReport(pPicker->aFirstPrimers_,
                                                               "Sorry--there are no acceptable first primers so \nthere "
                                                               "won't be any PCR primer pairs\n"));
    pBox->makeVisible();
    return;
  }
  // The message is read before ownership passes to the global parameters.
  const RWCString soMessage = pPicker->soNowPickSecondMessage();
  pCP->pPickPCRPrimers_ = pPicker.release();
  pCP->bReadyToPickSecondPCRPrimer_ = true;
  popupInfoMessage(widOfWindow(pContigWin), "%s", soMessage.data());
}

void guiPickSecondPCRPrimer(ContigWin* pContigWin, int nPaddedPos, bool bTopStrand) {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  VEK_ASSERT(pCP->bReadyToPickSecondPCRPrimer_);
  VEK_ASSERT(pCP->pPickPCRPrimers_);
  pickPCRPrimers* pPicker = pCP->pPickPCRPrimers_;
  RWCString soMessage;
  pickPCRPrimers::secondStepOutcome eOutcome;
  try {
    PleaseWait wait(widOfWindow(pContigWin));
    // userPickedSecondPCRPrimerSite returns the outcome and fills soMessage for the explanation
    // and error cases.
    eOutcome = pPicker->userPickedSecondPCRPrimerSite(pContigWin->pContig_, nPaddedPos, bTopStrand, pContigWin, soMessage);
  } catch (...) {
    // the picker no longer waits for its second site
    delete pPicker;
    throw;
  }
  // When no acceptable second primers exist, the explanation window is shown and the picker is
  // freed. When there are no compatible pairs or the first primers are stale, an error is shown
  // and the picker is freed. Otherwise the picker becomes the list's client data, and
  // acceptPrimerPair deletes it once a pair is accepted.
  if (eOutcome == pickPCRPrimers::eNoAcceptableSecondPrimers) {
    (new TextBox("Why There Are No Acceptable Primers", 20, soMessage))->makeVisible();
    delete pPicker;
  } else if (eOutcome == pickPCRPrimers::eNoCompatiblePairs || eOutcome == pickPCRPrimers::eFirstPrimersStale) {
    GuiApp::popupErrorMessage("%s", soMessage.data());
    delete pPicker;
  } else {
    displayAcceptablePCRPrimerPairs(pPicker);
  }
}

void guiCancelPickingPCRPrimers() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // Cancelling requires a picker to exist. Both the picker and the ready flag are cleared so that
  // the next first step starts afresh.
  VEK_ASSERT(pCP->pPickPCRPrimers_);
  delete pCP->pPickPCRPrimers_;
  pCP->pPickPCRPrimers_ = nullptr;
  pCP->bReadyToPickSecondPCRPrimer_ = false;
}

void installPrimerWindows() {
  // These assignments must run before any primer command of the aligned reads window can reach the
  // functions above.
  pickPCRPrimers::pfnDestroyNavigator_ = destroyNavigator;
  gSorvelWindowHooks.pfnPickPrimer = guiPickPrimer;
  gSorvelWindowHooks.pfnCheckPrimer = guiOpenCheckPrimer;
  gSorvelWindowHooks.pfnPickFirstPCRPrimer = guiPickFirstPCRPrimer;
  gSorvelWindowHooks.pfnPickSecondPCRPrimer = guiPickSecondPCRPrimer;
  gSorvelWindowHooks.pfnCancelPickingPCRPrimers = guiCancelPickingPCRPrimers;
}
