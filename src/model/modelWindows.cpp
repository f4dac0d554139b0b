/*
 * Routes the model's navigators, reports, questions and busy notices through function pointers in
 * one shared hooks record, and falls back to plain text on standard output or a negative or empty
 * answer when a hook is unset. Each call reads its hook at call time, so hooks may be installed or
 * cleared at any moment. The navigator fallback prints its list and then frees it, so the caller
 * gives up the list in both cases, just as when a real navigator takes it over.
 */
#include "modelWindows.h"

#include <cstdio>

#include "gotoList.h"
#include "modelServices.h"

modelWindowHooks& getModelWindowHooks() {
  static modelWindowHooks hooks;
  return hooks;
}

RWCString soDescribeNavigator(const gotoList* pList, const navigatorRequest& request) {
  // The title, both headings and each entry end in a newline; a null third heading is left out
  // entirely rather than printed as an empty line.
  RWCString so = request.soTitle + "\n";
  so += request.soHeading1 + "\n" + request.soHeading2 + "\n";
  if (!request.soHeading3.isNull()) so += request.soHeading3 + "\n";
  if (pList)
    for (int n = 0; n < pList->nGetNumGotoItems(); ++n) so += pList->apGotoItem_[n]->soFullDescription_ + "\n";
  return so;
}

void deleteGotoListAndItems(gotoList* pList) {
  if (!pList) return;
  // Each entry is deleted on its own, while the list can still be indexed, and only then the list
  // itself.
  for (int n = 0; n < pList->nGetNumGotoItems(); ++n) delete pList->apGotoItem_[n];
  delete pList;
}

const char* const szReadQualitiesUnknownNote =
    "This assembly was loaded without phd files (-nophd), so the read qualities are unknown: every read base has "
    "quality 0.  Nothing is high quality, the quality colours are grey, and finders driven by read quality find "
    "nothing.  Start sorvel without -nophd (with phdball_dir or phd_dir beside edit_dir) to use them.";

void* modelPopupNavigator(gotoList* pList, const navigatorRequest& request) {
  if (auto pfn = getModelWindowHooks().pfnPopupNavigator) return pfn(pList, request);
  const RWCString so = soDescribeNavigator(pList, request);
  fwrite(so.data(), 1, so.length(), stdout);
  fflush(stdout);
  // With no window to own the list it is freed here, so pList must not be used after this call
  // whichever branch ran.
  deleteGotoListAndItems(pList);
  // Null tells the caller there is no navigator to set client data on.
  return nullptr;
}

void modelShowReportWindow(const RWCString& soTitle, int nRows, const RWCString& soText) {
  if (auto pfn = getModelWindowHooks().pfnShowReportWindow) return pfn(soTitle, nRows, soText);
  fprintf(stdout, "%s\n", soTitle.data());
  fwrite(soText.data(), 1, soText.length(), stdout);
  // A newline is added only when the text lacks a final one, so an empty text still gives a line
  // break after the title.
  if (soText.length() == 0 || soText[soText.length() - 1] != '\n') fputc('\n', stdout);
  fflush(stdout);
}

RWCString soModelPopupFileSelector(const RWCString& soTitle, const RWCString& soMask, const RWCString& soProposed) {
  if (auto pfn = getModelWindowHooks().pfnPopupFileSelector) return pfn(soTitle, soMask, soProposed);
  return RWCString();
}

bool bModelPopupDecision(const RWCString& soQuestion) {
  if (auto pfn = getModelWindowHooks().pfnPopupDecision) return pfn(soQuestion);
  return false;
}

RWCString soModelGetAnswerText(const RWCString& soDialogName, const RWCString& soQuestion) {
  if (auto pfn = getModelWindowHooks().pfnGetAnswerText) return pfn(soDialogName, soQuestion);
  return RWCString();
}

bool bModelGetAnswerYesNo(const RWCString& soQuestion) {
  if (auto pfn = getModelWindowHooks().pfnGetAnswerYesNo) return pfn(soQuestion);
  return false;
}

void modelPopupInfoMessageOver(void* pNavigator, const RWCString& soText) {
  // With no hook an information message is dropped silently, unlike the error variant below.
  if (auto pfn = getModelWindowHooks().pfnPopupInfoMessageOver) return pfn(pNavigator, soText);
}

void modelPopupErrorMessageOver(void* pNavigator, const RWCString& soText) {
  if (auto pfn = getModelWindowHooks().pfnPopupErrorMessageOver) return pfn(pNavigator, soText);
  // Without the over-navigator hook the handle is ignored and the plain error message is shown
  // instead.
  modelPopupErrorMessage(soText);
}

void modelSearchForString(const RWCString& soQuery, int nMethod, bool bSearchContigs, int nPerCentMismatch,
                          const RWCString& soSingletsFile) {
  if (auto pfn = getModelWindowHooks().pfnSearchForString)
    return pfn(soQuery, nMethod, bSearchContigs, nPerCentMismatch, soSingletsFile);
  modelPopupErrorMessage("Searching for strings needs the editor's windows");
}

modelBusyNotice::modelBusyNotice() {
  // Show and hide use the same hook with true and false, so the notice lasts exactly as long as
  // the object's scope, including an exit by exception.
  if (auto pfn = getModelWindowHooks().pfnShowBusy) pfn(true);
}

modelBusyNotice::~modelBusyNotice() {
  if (auto pfn = getModelWindowHooks().pfnShowBusy) pfn(false);
}
