// The commands of an aligned reads window that change the assembly: typing
// over a consensus base, making all reads at a column agree with one read
// or turning them to N, X's to one side in all reads, trimming the
// consensus, clone-end tags, tags from a selection, complementing the
// contig; and the tag changes of the tag information window. Every change
// is an edit action handed to the application object (journalled,
// undoable), except the trim and a tag's changed positions or comment,
// which are journalled without undo.
#include "contigWinEditing.h"
#include "contigWinRestructureHooks.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "assembly.h"
#include "baseTables.h"
#include "contig.h"
#include "contigView.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinSettings.h"
#include "editColumns.h"
#include "editConsensus.h"
#include "editDirectChanges.h"
#include "editReadBases.h"
#include "editTags.h"
#include "locatedFragment.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "tag.h"
#include "tagTypes.h"
#include "vek_exception.h"

namespace {

// Hands the action to the application object; a refused action is freed.
void doEdit(EditAction* pAction, bool bRefresh = true) {
  std::unique_ptr<EditAction> pOwned(pAction);
  if (bRefresh)
    SorVel::pGlobalSorVel_->doEditAction(pAction, true);
  else
    SorVel::pGlobalSorVel_->doEditActionNoRefresh(pAction, true);
  pOwned.release();
}

// The action that adds a new tag, which owns the tag from then on (a tag
// whose action cannot even be built is freed here).
EditAction* pAddTagAction(tag* pTag) {
  std::unique_ptr<tag> pOwned(pTag);
  EditAction* pAction =
      pTag->bReadTag_ ? static_cast<EditAction*>(new editAddReadTag(pTag)) : new editAddConsensusTag(pTag);
  pOwned.release();
  return pAction;
}

bool bWindowIsOpen(const ContigWin* pContigWin) {
  const SorVel* pSorVel = SorVel::pGlobalSorVel_;
  return pSorVel && pSorVel->apContigWin_.indexByPointers(pContigWin) >= 0;
}

bool bAlignedAt(const LocatedFragment* pRead, int nConsPos) {
  return !pRead->bWholeReadUnaligned_ && pRead->nGetAlignClipStart() <= nConsPos &&
         nConsPos <= pRead->nGetAlignClipEnd();
}

// Two bases agree when their codes (IUPAC letters as sets of bases) share
// one.
bool bBasesAgree(char c1, char c2) {
  static const bool bTableFilled = [] {
    setNumberFromBase4();
    return true;
  }();
  (void)bTableFilled;
  return (nNumberFromBase4[static_cast<unsigned char>(c1)] & nNumberFromBase4[static_cast<unsigned char>(c2)]) != 0;
}

}  // namespace

void ContigWin::userOverstrikingConsensus(int nConsPos, char cNewBase) {
  bool bCovered = false, bSupported = false;
  for (int nLine = 0; pContigView_ && nLine < pContigView_->nGetNumberOfFragments() && !bSupported; ++nLine) {
    const LocatedFragment* pRead = pContigView_->pLocatedFragmentGet(nLine);
    if (nConsPos < pRead->nGetAlignStart() || nConsPos > pRead->nGetAlignEnd()) continue;
    bCovered = true;
    bSupported = bBasesAgree(pRead->ntGetFragFromConsPos(nConsPos).cGetBase(), cNewBase);
  }
  Contig* pContig = pContig_;
  sorvelParameters* pCP = pContigWinParameters();
  if (!bSupported && bCovered && pCP->bOkToAskIfSureWhenOverstrikingConsensus_) {
    bool bChecked = false;
    const ContigWin* pThis = this;
    const bool bYes = pGuiContigWin_->bAskYesNoWithCheckBox(
        "Are you sure?", "There is no read that has base " + RWCString(cNewBase) + ".  Are you sure? (y/n)",
        "do not ask this question again", bChecked);
    // The question waited in a nested loop, in which the window, its
    // contig or the consensus there may have gone.
    if (!bWindowIsOpen(pThis) || !bStillShows(pContig) || nConsPos > pContig->length()) return;
    if (!bYes) return;
    pCP->bOkToAskIfSureWhenOverstrikingConsensus_ = !bChecked;
  }
  doEdit(new editOverstrikeConsensus(pContig, nConsPos, cNewBase, true));
}

void ContigWin::editAllReads(LocatedFragment* pReadToMatch, int nConsPos) {
  sorvelParameters* pCP = pContigWinParameters();
  Contig* pContig = pContig_;
  const ContigWin* pThis = this;
  if (pCP->bWarnUserWhenTryingToEditAllReads_) {
    const bool bGoOn = pGuiContigWin_->bAskYesNo(
        "Warning: You are attempting to change all of the reads at this position at once.  We suggest that you do "
        "not do this, but instead open each trace and edit it there.  Do you still want to edit all reads at "
        "once? (y/n)");
    if (!bWindowIsOpen(pThis) || !bStillShows(pContig, pReadToMatch)) return;
    if (!bGoOn) return;
    const bool bTurnOff = pGuiContigWin_->bAskYesNo(
        "click \"yes\" to not get this warning again in the future (unless you restart sorvel)");
    if (!bWindowIsOpen(pThis) || !bStillShows(pContig, pReadToMatch)) return;
    if (bTurnOff) {
      popupInfoMessage(pGuiContigWin_->widTopLevel_, "%s",
                       "Warning turned off.  If you want to turn it off forever, you can set the sorvelrc resource  "
                       "sorvel.warnUserWhenTryingToEditAllReads: false");
      pCP->bWarnUserWhenTryingToEditAllReads_ = false;
    }
  }
  RWTPtrOrderedVector<LocatedFragment> aReads(0, "");
  for (int nLine = 0; pContigView_ && nLine < pContigView_->nGetNumberOfFragments(); ++nLine) {
    LocatedFragment* pRead = pContigView_->pLocatedFragmentGet(nLine);
    if (bAlignedAt(pRead, nConsPos)) aReads.append(pRead);
  }
  doEdit(new editOverstrikeAllReadsAtConsPos(nConsPos, pReadToMatch, aReads));
}

void ContigWin::makeAllReadsNAtThisLocation(int nColumn) {
  const int nConsPos = nColumn + nLeftEdgeConsensusPosition_;
  // The reads first: each edit redraws the window.
  std::vector<LocatedFragment*> aReads;
  for (int nLine = 0; pContigView_ && nLine < pContigView_->nGetNumberOfFragments(); ++nLine) {
    LocatedFragment* pRead = pContigView_->pLocatedFragmentGet(nLine);
    if (bAlignedAt(pRead, nConsPos)) aReads.push_back(pRead);
  }
  for (LocatedFragment* pRead : aReads) doEdit(new editChangeToNs(pRead, nConsPos, nConsPos));
}

void ContigWin::changeToXsToLeftInAllReads() { changeToXsInAllReads('l'); }
void ContigWin::changeToXsToRightInAllReads() { changeToXsInAllReads('r'); }

void ContigWin::changeToXsInAllReads(char cDirection) {
  if (!editCursor_.bIsSet()) {
    popupErrorMessage2(pGuiContigWin_->widTopLevel_, "you must first set the cursor by clicking on a consensus base");
    return;
  }
  if (cDirection != 'l' && cDirection != 'r') throwFailedAssertion("contigwin", __LINE__, "false");
  struct pleaseWait {
    ContigWinDisplay* p;
    explicit pleaseWait(ContigWinDisplay* pDisplay) : p(pDisplay) { p->showPleaseWait(true); }
    ~pleaseWait() { p->showPleaseWait(false); }
  } wait(pGuiContigWin_);
  const int nConsPos = editCursor_.nConsPos_;
  const bool bRight = cDirection == 'r';
  const int nReadsFrom = bRight ? nConsPos : pContig_->nGetFirstDisplayableContigPos();
  const int nReadsTo = bRight ? pContig_->nGetLastDisplayableContigPos() : nConsPos;
  std::unique_ptr<ContigView> pView(pContig_->pGetContigView(nReadsFrom, nReadsTo));
  for (int nLine = 0; nLine < pView->nGetNumberOfFragments(); ++nLine) {
    LocatedFragment* pRead = pView->pLocatedFragmentGet(nLine);
    const int nFrom = std::max(nReadsFrom, pRead->nGetAlignStart());
    const int nTo = std::min(nReadsTo, pRead->nGetAlignEnd());
    if (nFrom <= nTo) doEdit(new editChangeToXs(pRead, nFrom, nTo, cDirection), false);
  }
  const int nConsensusFrom = bRight ? nConsPos : 1;
  const int nConsensusTo = bRight ? pContig_->length() : nConsPos;
  for (int q = std::max(nConsensusFrom, 1); q <= std::min(nConsensusTo, pContig_->length()); ++q)
    doEdit(new editOverstrikeConsensus(pContig_, q, 'x', false), false);
  // One "edit" tag over the consensus range, as an edit of its own, so that
  // it is journalled and undone like the X's (none when the cursor is on a
  // read beyond the consensus).
  if (std::max(nConsensusFrom, 1) <= std::min(nConsensusTo, pContig_->length())) {
    tag* pTag = new tag(nullptr, pContig_, "edit", std::max(nConsensusFrom, 1), std::min(nConsensusTo, pContig_->length()),
                        false, "", "sorvel", "", false);
    doEdit(pAddTagAction(pTag), false);
  }
  SorVel::pGlobalSorVel_->refreshAllContigWinsAndAllTeditors();
}

void ContigWin::trimConsensusOnRight() {
  if (!editCursor_.bIsSet()) {
    popupErrorMessage2(pGuiContigWin_->widTopLevel_, "you must first set the cursor by clicking on a consensus base");
    return;
  }
  const int nConsPos = editCursor_.nConsPos_;
  Contig* pContig = pContig_;
  RWCString soBases;
  for (int q = nConsPos; q <= std::min(nConsPos + 9, pContig->length()); ++q)
    if (q >= 1) soBases.append(pContig->ntGetCons(q).cGetBase());
  const ContigWin* pThis = this;
  const bool bYes = pGuiContigWin_->bAskYesNo(
      "Warning--trimming cannot be undone.  You are going to trim all of the bases starting with " + soBases +
      ".\nYes/No?");
  if (!bWindowIsOpen(pThis) || !bStillShows(pContig) || !bYes) return;
  // Journalled, so that a replay trims too; and since it cannot be undone,
  // the edits before it can no longer be undone either.
  // No window of the contig keeps a cursor, which could stand past the new
  // end; they are taken away while they can still be drawn.
  SorVel::pGlobalSorVel_->unsetAllCursorsForContig(pContig);
  editCursor_.clear();
  trimConsensusOnRightJournalled(pContig, nConsPos);
  SorVel::pGlobalSorVel_->getNewContigViewsAndRefreshAllContigWinsForContig(pContig);
  SorVel::pGlobalSorVel_->refreshAllContigWinsAndAllTeditors();
}

void ContigWin::createCloneEndTag(bool bInsertToTheRight) {
  if (!editCursor_.bIsSet()) {
    popupErrorMessage2(pGuiContigWin_->widTopLevel_,
                       "you must first set the cursor by clicking on a consensus or read base");
    return;
  }
  const int nConsPos = editCursor_.nConsPos_;
  bool bCancelled = false;
  tagTypes* pTypes = tagTypes::pGlobalTagTypes_;
  tag* pTag = editCursor_.pLocFrag_
                  ? pTypes->pCreateReadTag("cloneEnd", "", nConsPos, nConsPos, editCursor_.pLocFrag_, true, bCancelled)
                  : pTypes->pCreateConsensusTag("cloneEnd", "", nConsPos, nConsPos, pContig_, false, bCancelled, "");
  if (bCancelled || !pTag) return;
  pTag->soMiscData_ = bInsertToTheRight ? "->" : "<-";
  doEdit(pAddTagAction(pTag));
}

void ContigWin::complementContig() {
  if (!pContig_->bComplemented_) {
    if (pContig_->nUserDefinedStartNumber_ != 1)
      popupErrorMessage2(pGuiContigWin_->widTopLevel_,
                         "after complementing the contig, the chromosome positions will no longer be valid until "
                         "you complement back");
    if (aCustomTracks_.length() > 0)
      popupErrorMessage2(pGuiContigWin_->widTopLevel_,
                         "after complementing the contig, the custom tracks will not be correctly aligned until you "
                         "complement back");
  }
  EditAction* pAction = new EditComplementContig(pContig_);
  pGuiContigWin_->showPleaseWait(true);
  try {
    doEdit(pAction);
  } catch (...) {
    pGuiContigWin_->showPleaseWait(false);
    throw;
  }
  pGuiContigWin_->showPleaseWait(false);
}

contigWinRestructureHooks& getContigWinRestructureHooks() {
  static contigWinRestructureHooks hooks;
  return hooks;
}

void ContigWin::tearContigs(int nColumn) {
  if (!getContigWinRestructureHooks().pfnTearContig) {
    popupFeatureNotAvailable("Tearing contigs");
    return;
  }
  getContigWinRestructureHooks().pfnTearContig(this, nColumn + nLeftEdgeConsensusPosition_);
}

void ContigWin::putReadIntoItsOwnContig(LocatedFragment* pLocFrag) {
  if (!getContigWinRestructureHooks().pfnRemoveReads) {
    popupFeatureNotAvailable("Removing reads");
    return;
  }
  RWTPtrOrderedVector<LocatedFragment> aReads(1, "aReads");
  aReads.append(pLocFrag);
  getContigWinRestructureHooks().pfnRemoveReads(this, aReads, true);
}

void ContigWin::removeHighlightedReads() {
  if (!getContigWinRestructureHooks().pfnRemoveReads) {
    popupFeatureNotAvailable("Removing reads");
    return;
  }
  // only this contig's reads go; the user is told of the others
  Assembly* pAssembly = pContig_->pAssembly_;
  int nElsewhere = 0;
  RWCString soContigs;
  for (int c = 0; pAssembly && c < pAssembly->nNumContigs(); ++c) {
    Contig* pOther = pAssembly->pGetContig(c);
    if (pOther == pContig_) continue;
    int nHere = 0;
    for (int n = 0; n < pOther->nGetNumberOfFragsInContig(); ++n)
      if (pOther->apLocatedFragment_[size_t(n)]->bHighlighted_) ++nHere;
    if (nHere == 0) continue;
    nElsewhere += nHere;
    soContigs += (soContigs.length() > 0 ? " " : "") + pOther->soGetName();
  }
  if (nElsewhere > 0)
    popupInfoMessage(pGuiContigWin_ ? pGuiContigWin_->widTopLevel_ : nullptr,
                     "There are %d highlighted reads in other contigs (%s) but be aware the only reads removed will "
                     "be those from this contig",
                     nElsewhere, soContigs.data());
  std::vector<LocatedFragment*> aHighlighted;
  for (int n = 0; n < pContig_->nGetNumberOfFragsInContig(); ++n)
    if (pContig_->apLocatedFragment_[size_t(n)]->bHighlighted_) aHighlighted.push_back(pContig_->apLocatedFragment_[size_t(n)]);
  std::stable_sort(aHighlighted.begin(), aHighlighted.end(), [](const LocatedFragment* p1, const LocatedFragment* p2) {
    return p1->soGetName() < p2->soGetName();
  });
  RWTPtrOrderedVector<LocatedFragment> aReads(aHighlighted.size() + 1, "aReads");
  for (LocatedFragment* p : aHighlighted) aReads.append(p);
  getContigWinRestructureHooks().pfnRemoveReads(this, aReads, false);
}

void ContigWin::addConsensusTagByEdit(tag* pTag) { doEdit(pAddTagAction(pTag)); }

void ContigWin::addTagsToAllReadsByEdit(Contig* pContig, int nStart, int nEnd, const RWCString& soType,
                                        const RWCString& soComment) {
  doEdit(new editAddTagsToAllReadsAtConsPos(pContig, nStart, nEnd, soType, soComment));
}

// ---- the tag information window's changes ----

void deleteTagByEdit(tag* pTag) {
  doEdit(pTag->bReadTag_ ? static_cast<EditAction*>(new editDeleteReadTag(pTag)) : new editDeleteConsensusTag(pTag));
}

void changeTagWithItsRecord(tag* pTag, const std::function<void()>& change) {
  const int nOldStart = pTag->nPaddedConsPosStart_;
  const int nOldEnd = pTag->nPaddedConsPosEnd_;
  const RWCString soOldComment = pTag->soComment_;
  change();
  if (pTag->nPaddedConsPosStart_ == nOldStart && pTag->nPaddedConsPosEnd_ == nOldEnd &&
      pTag->soComment_ == soOldComment)
    return;
  try {
    journalTagChange(pTag, nOldStart, nOldEnd, soOldComment);
  } catch (...) {
    // No change without its record.
    pTag->nPaddedConsPosStart_ = nOldStart;
    pTag->nPaddedConsPosEnd_ = nOldEnd;
    pTag->soComment_ = soOldComment;
    throw;
  }
}
