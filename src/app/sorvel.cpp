#include "sorvel.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "assemblyLoader.h"
#include "displayDigest.h"
#include "exitSorvel.h"
#include "fopenForReading.h"
#include "modelHooks.h"
#include "modelServices.h"
#include "navigationHooks.h"
#include "popupMessages.h"
#include "sorvelParameters.h"
#include "sorvelWindowHooks.h"
#include "szGetSorvelVersionText.h"
#include "toolkitHooks.h"
#include "vek_exception.h"

SorVel* SorVel::pGlobalSorVel_ = nullptr;
bool SorVel::bSorVelCreated_ = false;

namespace {

// The index the pointer lists give for a pointer they do not hold.
const int RW_NPOS = -1;

// The exception self-report names the ace file of the open assembly.
const char* szCurrentAceFileName() {
  return SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->szGetCurrentAceFileName() : nullptr;
}

// The phd readers of the model read the application's phd directory.
RWCString soApplicationPhdDirectory() { return SorVel::pGlobalSorVel_->soPhdDir_; }
RWCString soApplicationChromatDirectory() { return SorVel::pGlobalSorVel_->filChromatDir_; }

void beforeModifyAssembly() { SorVel::pGlobalSorVel_->whatToDoBeforeModifyAssembly(); }

// A contig is being destroyed: its windows and dialogs close, and the
// digests forget it.
void deleteAllWindowsForContig(Contig* pContig) {
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  pSorVel->deleteAllContigWinsForContig(pContig);
  if (gSorvelWindowHooks.pfnDeleteAllCompareContigsForContig)
    gSorvelWindowHooks.pfnDeleteAllCompareContigsForContig(pContig);
  if (gSorvelWindowHooks.pfnCloseExportConsensusDialogsForContig)
    gSorvelWindowHooks.pfnCloseExportConsensusDialogsForContig(pContig);
  if (gSorvelWindowHooks.pfnCloseTearContigDialogsForContig)
    gSorvelWindowHooks.pfnCloseTearContigDialogsForContig(pContig);
  for (int n = 0; n < pSorVel->apGuiDisplayDigest_.length(); ++n) pSorVel->apGuiDisplayDigest_[n]->forgetContig(pContig);
}

void refreshAllWindows() { SorVel::pGlobalSorVel_->refreshAllContigWinsAndAllTeditors(); }

RWCString soDirectoryFromEnvironment(const char* szVariable, const char* szDefault) {
  const char* szValue = std::getenv(szVariable);
  return RWCString(szValue ? szValue : szDefault);
}

}  // namespace

SorVel::SorVel() {
  if (bSorVelCreated_) {
    std::cerr << "Fatal program error:  SorVel ctor called twice." << std::endl;
    exitSorvel(255);
  }
  pGlobalSorVel_ = this;
  bSorVelCreated_ = true;
  getToolkitHooks().pfnCurrentAceFileName = szCurrentAceFileName;
  getModelServices().pfnGetPhdDirectory = soApplicationPhdDirectory;
  getModelServices().pfnGetChromatDirectory = soApplicationChromatDirectory;
  getModelServices().pfnWhatToDoBeforeModifyAssembly = beforeModifyAssembly;

  getModelHooks().pfnDeleteAllWindowsForContig = deleteAllWindowsForContig;
  getModelServices().pfnRefreshAllContigWinsAndAllTeditors = refreshAllWindows;

  // The shared selection belongs to the aligned reads windows, which make it
  // when they are part of the program.
  if (gSorvelWindowHooks.pfnMakeSelection) pSelection_ = gSorvelWindowHooks.pfnMakeSelection();
  filChromatDir_ = soDirectoryFromEnvironment("SORVEL_CHROMAT_DIR", "../chromat_dir");
  soPhdDir_ = soDirectoryFromEnvironment("SORVEL_PHD_DIR", "../phd_dir");
}

const char* SorVel::szGetSorvelVersion() { return szGetSorvelVersionText(); }

const char* SorVel::szGetCurrentAceFileName() const {
  // while the first assembly loads, it is already the model's current one
  return szGetAceFileNameOfAssembly(pAssembly_);
}

void SorVel::endIfAceFileCannotBeOpened(const char* szAceFile) {
  FILE* pFile = fopenForReading(szAceFile);
  if (pFile) {
    fclose(pFile);
    return;
  }
  // Said here once, without an exception: its own report would say it a
  // second time.
  const int nErrno = errno;
  const RWCString soMessage =
      RWCString("Unable to open file ") + szAceFile + "\n" + soGetSystemErrorTail(nErrno) + "ace file = " + szAceFile;
  if (pfnShowMessageBox_) {
    // the editor shows it in a box too, as any other load that fails
    popupInfoOrErrorMessageNoFormat(nullptr, true, soMessage, false);
  } else {
    std::cerr.write(soMessage.data(), soMessage.length());
    std::cerr << std::endl;
  }
  exitSorvel(1);
}

void SorVel::openAssemblyFile(const char* szAceFile) {
  endIfAceFileCannotBeOpened(szAceFile);
  try {
    Assembly* pAssembly = pLoadCurrentAssembly(szAceFile);
    if (!pAssembly_) pAssembly_ = pAssembly;
  } catch (const ExceptionBase& e) {
    const RWCString soMessage = RWCString(e.szGetMessage()) + "ace file = " + szAceFile;
    // the message goes to standard error there too
    popupInfoOrErrorMessageNoFormat(nullptr, true, soMessage, false);
    exitSorvel(1);
  }
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (pCP && pCP->bTerminate_) exitSorvel(0);
}

void SorVel::whatToDoBeforeModifyAssembly() {
  // The assembly view shows the old contigs: it goes, and a new one is made
  // when asked for.
  deleteAssemblyView();
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (pCP) pCP->bTemplateArraysNeedResetting_ = true;
}

void SorVel::deleteAssemblyView() {
  assemblyView* pView = pAssemblyView_;
  pAssemblyView_ = nullptr;
  if (pView && gSorvelWindowHooks.pfnDeleteAssemblyView) gSorvelWindowHooks.pfnDeleteAssemblyView(pView);
}

namespace {

// A view that cannot be built (a bad setting value) is reported like a
// failed button press; the editor goes on without it.
void openAssemblyViewOrTellWhyNot() {
  try {
    gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
  } catch (ExceptionBase& e) {
    if (!e.bAlreadyShown_) popupErrorMessageNoFormat(e.getMessage());
  }
}

}  // namespace

void SorVel::startAssemblyViewIfAsked() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (!(pCP && pCP->bAssemblyViewAutomaticallyStartWithSorvel_ && pAssembly_ &&
        gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView))
    return;
  openAssemblyViewOrTellWhyNot();
}

void SorVel::reopenAssemblyViewAfterChange(bool bViewWasOpen) {
  // a view opened meanwhile already shows the changed assembly
  if (!bViewWasOpen || pAssemblyView_ || !pAssembly_ || !gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView) return;
  openAssemblyViewOrTellWhyNot();
}

void SorVel::addNewContigWin(ContigWin* pContigWin) { apContigWin_.append(pContigWin); }

void SorVel::removeContigWin(ContigWin* pContigWin) {
  if (gNavigationHooks.pfnContigWinClosing) gNavigationHooks.pfnContigWinClosing(pContigWin);
  if (gSorvelWindowHooks.pfnForgetContigWinInCompareContigs)
    gSorvelWindowHooks.pfnForgetContigWinInCompareContigs(pContigWin);
  const int nIndex = apContigWin_.indexByPointers(pContigWin);
  VEK_ASSERT(nIndex != RW_NPOS);
  apContigWin_.removeAt(static_cast<size_t>(nIndex));
}

EditAction* SorVel::pGetLastEditAction() const {
  const int nLength = apEditAction_.length();
  return nLength > 0 ? apEditAction_[static_cast<size_t>(nLength - 1)] : nullptr;
}

void SorVel::addGuiMultiContigNavigator(guiMultiContigNavigator* pNavigator) {
  apGuiMultiContigNavigator_.append(pNavigator);
}

bool SorVel::bRemoveGuiMultiContigNavigator(guiMultiContigNavigator* pNavigator) {
  const int nIndex = apGuiMultiContigNavigator_.indexByPointers(pNavigator);
  if (nIndex == RW_NPOS) return false;
  apGuiMultiContigNavigator_.removeAt(static_cast<size_t>(nIndex));
  return true;
}

bool SorVel::bFoundAndDeletedThisCompareContigsFromList(compareContigs* pCompareContigs) {
  const int nIndex = apCompareContigs_.indexByPointers(pCompareContigs);
  if (nIndex == RW_NPOS) return false;
  apCompareContigs_.removeAt(static_cast<size_t>(nIndex));
  return true;
}
