/*
 * Holds the navigator's logic apart from its widgets, so it can be checked without a display.
 * actionFor turns a control and the selected row into a navigatorAction. goTo carries out a move,
 * and saveList writes every entry's description. Positions are counted from 1, and
 * nCurrentPosition_ is -1 until the first move. pMoveAlignedReadsWindowToItem is a free function
 * that scrolls or opens a contig window at an entry and puts the cursor on the entry's read if
 * that read is still in the contig, otherwise on the consensus.
 */
#include "navigatorState.h"

#include <cmath>
#include <iostream>
#include <string>

#include "assembly.h"
#include "contig.h"
#include "contigWin.h"
#include "gotoList.h"
#include "safeOutputFile.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

const char szNavigatorEmptyListMessage[] = "This command doesn't make sense with an empty list";
const char szNavigatorNothingSelectedMessage[] = "First click on an item before clicking on Go";

// A navigator without a list counts as empty.
int navigatorState::nGetNumEntries() const { return pGotoList_ ? pGotoList_->nGetNumGotoItems() : 0; }

const gotoItem* navigatorState::pGetEntry(int nPosition) const {
  // Positions run from 1 to nGetNumEntries() and are not checked here, so callers must keep to
  // that range.
  return pGotoList_->apGotoItem_[static_cast<size_t>(nPosition - 1)];
}

// The checks run in a fixed order. Dismiss always works. An empty list is an error unless the user
// button accepts it. Save needs no selection. Any other control sees a selection outside the list
// as -1.
navigatorAction navigatorState::actionFor(navigatorControl eControl, int nSelected) const {
  navigatorAction a;
  if (eControl == eNavigatorDismiss) {
    a.eKind = navigatorAction::eDismiss;
    return a;
  }
  const int nEntries = nGetNumEntries();
  if (nEntries == 0 && !(eControl == eNavigatorUserButton && bUserButtonWorksWithEmptyList_)) {
    a.eKind = navigatorAction::eError;
    a.soMessage = szNavigatorEmptyListMessage;
    return a;
  }
  if (eControl == eNavigatorSave) {
    a.eKind = navigatorAction::eSave;
    return a;
  }
  // With 5 entries, a selection of 0 or 7 becomes -1.
  if (nSelected < 1 || nSelected > nEntries) nSelected = -1;
  switch (eControl) {
    case eNavigatorUserButton:
      a.eKind = navigatorAction::eUserCallback;
      a.nSelected = nSelected;
      return a;
    case eNavigatorGo:
    case eNavigatorDoubleClick:
      if (nSelected == -1) {
        // A double click that hits no entry is silently ignored, while Go with no selection
        // reports an error.
        if (eControl == eNavigatorDoubleClick) return a;
        a.eKind = navigatorAction::eError;
        a.soMessage = szNavigatorNothingSelectedMessage;
        return a;
      }
      a.eKind = navigatorAction::eGoTo;
      a.nTarget = nSelected;
      return a;
    case eNavigatorNext:
      // Next from no position goes to 1, from 3 of 5 goes to 4, and from 5 of 5 stays put.
      if (nCurrentPosition_ == -1) {
        a.nTarget = 1;
      } else if (nCurrentPosition_ + 1 <= nEntries) {
        a.nTarget = nCurrentPosition_ + 1;
      } else {
        return a;  // at the end: nothing happens
      }
      a.eKind = navigatorAction::eGoTo;
      return a;
    case eNavigatorPrev:
      // Prev from no position or from 1 goes to 1, and from 4 goes to 3. If current is 9 but only
      // 5 entries remain, the target 8 is capped to 5.
      a.nTarget = (nCurrentPosition_ == -1 || nCurrentPosition_ <= 1) ? 1 : nCurrentPosition_ - 1;
      if (a.nTarget > nEntries) a.nTarget = nEntries;  // the list may have shrunk
      a.eKind = navigatorAction::eGoTo;
      return a;
    default:
      VEK_ASSERT(false);
  }
  return a;
}

namespace {

sorvelParameters* pParameters() { return sorvelParameters::pGlobalSorvelParameters_; }

}  // namespace

void navigatorState::goTo(int nPosition) {
  // The position is stored before the window moves, so Next and Prev continue from here even if no
  // window can be shown.
  nCurrentPosition_ = nPosition;
  const gotoItem* pItem = pGetEntry(nPosition);
  recordTestEvent("navigator goes to " + RWCString(static_cast<long>(nPosition)) + ": " +
                  pItem->soFullDescription_);
  pMoveAlignedReadsWindowToItem(pItem, pContigWin_);
}

namespace {

// The entry's read while it is still a read of the entry's contig, else
// null. An entry outlives the changes of the assembly: a removal may have
// deleted its read, or moved it into another contig. Nothing of the read is
// looked at unless the contig is still in the assembly and holds it.
LocatedFragment* pReadOfEntryIfStillThere(const gotoItem* pItem) {
  Assembly* pAssembly = SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr;
  if (!pItem->pLocFrag_ || !pAssembly || pAssembly->dapContigs_.indexByPointers(pItem->pContig_) < 0) return nullptr;
  const Contig* pContig = pItem->pContig_;
  for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n)
    if (pContig->apLocatedFragment_[static_cast<size_t>(n)] == pItem->pLocFrag_) return pItem->pLocFrag_;
  std::cerr << "the read of \"" << pItem->soFullDescription_ << "\" is no longer in " << pContig->soGetName()
            << ": the cursor goes on the consensus there" << std::endl;
  return nullptr;
}

}  // namespace

ContigWin* pMoveAlignedReadsWindowToItem(const gotoItem* pItem, ContigWin* pOwnWindow) {
  // Returns null for an entry with no contig, or when no window could be scrolled or made.
  if (!pItem->pContig_) return nullptr;
  const int nPaddedPos = pItem->nPaddedStart_;
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  // The navigator's own window is moved only while it shows the entry's
  // contig: a read of another contig cannot take its cursor.
  ContigWin* pWindow = (pOwnWindow && pOwnWindow->pContig_ == pItem->pContig_) ? pOwnWindow : nullptr;
  LocatedFragment* pRead = pReadOfEntryIfStillThere(pItem);
  if (pRead) {
    if (pWindow)
      pWindow->scrollToConsensusPosInCenter(nPaddedPos);
    else
      pWindow = pSorVel->pScrollExistingContigWinOrMakeNewContigWin(pItem->pContig_, nPaddedPos);
    if (!pWindow) return nullptr;
    pWindow->moveCursorToFragPos(nPaddedPos, pRead);
  } else {
    if (pWindow)
      pWindow->scrollToConsensusPosInCenterAndSetCursorOnConsensus(nPaddedPos);
    else
      pWindow = pSorVel->pScrollExistingContigWinOrMakeNewContigWinAndSetCursorOnConsensus(pItem->pContig_,
                                                                                         nPaddedPos);
    if (!pWindow) return nullptr;
  }
  pWindow->raiseWindow();
  const sorvelParameters* pCP = pParameters();
  if (!pCP) return pWindow;
  // The trace popup needs a read that is still in the contig. All traces are shown only for
  // entries without a read, so an entry whose read has gone gets neither.
  if (pCP->bNavigateAutomaticTracePopup_ && pRead) pWindow->scrollExistingTracesOrPopupIfNecessary(pRead, nPaddedPos);
  if (pCP->bNavigateAutomaticAllTracesPopup_ && !pItem->pLocFrag_) pWindow->showAllTracesByConsensusPosition(nPaddedPos);
  return pWindow;
}

namespace {

// Passed to safeOutputFile as its failure handler. It never returns: it throws SysRequestFailed
// with errno attached, worded by whether opening or writing failed.
[[noreturn]] void reportSaveFailure(const char* szPath, bool bOpening, int nErrno) {
  const RWCString soText = RWCString(bOpening ? "Unable to open file " : "Unable to write file ") + szPath +
                           (bOpening ? " for writing" : "") + soGetSystemErrorTail(nErrno);
  SysRequestFailed e(soText);
  e.nErrno_ = nErrno;
  throw e;
}

}  // namespace

void navigatorState::saveList(const RWCString& soPath) const {
  safeOutputFile out(soPath.data(), "", reportSaveFailure);
  // Each entry's full description is written as one line, in list order; commit is called only
  // after all lines are written.
  for (int n = 1; n <= nGetNumEntries(); ++n) {
    const RWCString& so = pGetEntry(n)->soFullDescription_;
    out.write(so.data(), so.length());
    out.put('\n');
  }
  out.commit();
}

void getNavigatorButtonSpan(int nButton, int nButtons, int& nLeft, int& nRight) {
  // nButton counts from 0. For 3 buttons, dStep is 32, giving spans of 1–33, 34–66 and 67–99,
  // which leaves a one-unit gap between neighbours.
  const double dStep = (99.0 - nButtons) / nButtons;
  nLeft = static_cast<int>(std::floor(nButton * dStep)) + nButton + 1;
  nRight = static_cast<int>(std::floor((nButton + 1) * dStep)) + nButton + 1;
}

RWCString soNavigatorHeadingText(const RWCString& soHeading1, const RWCString& soHeading2,
                                 const RWCString& soHeading3) {
  RWCString so = soHeading1 + "\n" + soHeading2;
  // The third heading line is added only when it is not empty.
  if (!soHeading3.isNull()) so += "\n" + soHeading3;
  return so;
}
