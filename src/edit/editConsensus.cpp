/*
 * Carries out three whole-contig edits (overstriking one consensus base, inserting a column of
 * pads, reverse-complementing the contig), each as an EditAction. doEditSpecific makes the change
 * and undoEditSpecific takes it back. setChangedIfNecessary and undoSetChangedIfNecessary mark the
 * contig and assembly changed and later give both flags back, sharing the pair of remembered flags
 * that each action keeps, so an undo belongs after a do of the same object.
 * writeEditToEditHistoryFile appends the journal record. Window refreshes go through hook tables
 * and do nothing for a hook that is null.
 */
#include "editConsensus.h"

#include <vector>

#include "assembly.h"
#include "contig.h"
#include "editActionChangeRead.h"
#include "editJournal.h"
#include "locatedFragment.h"
#include "soFormat.h"
#include "sorvelWindowHooks.h"
#include "tag.h"

// False when no hook to read a window's contig is installed, so every refresh guarded by this test
// then skips the window.
bool bContigWinShows(ContigWin* pContigWin, Contig* pContig) {
  return gSorvelWindowHooks.pfnGetContigOfContigWin &&
         gSorvelWindowHooks.pfnGetContigOfContigWin(pContigWin) == pContig;
}

// Marks the contig (and with it the assembly) changed, remembering both
// flags as they were.
void markContigChanged(Contig* pContig, bool& bContigWasChanged, bool& bAssemblyWasChanged) {
  // The flags are remembered before setChanged runs, so the saved values are the ones from before
  // this edit, which the undo gives back.
  rememberChangedFlags(pContig, bContigWasChanged, bAssemblyWasChanged);
  pContig->setChanged();
}

// Undo gives back both flags: an undone edit leaves nothing to save.
void unmarkContigChanged(Contig* pContig, bool bContigWasChanged, bool bAssemblyWasChanged) {
  giveBackChangedFlags(pContig, bContigWasChanged, bAssemblyWasChanged);
}

// ---- editOverstrikeConsensus ----

editOverstrikeConsensus::editOverstrikeConsensus(Contig* pContig, int nConsPos, char cNewBase, bool bAddEditTag)
    : nConsPos_(nConsPos), pContig_(pContig), cNewBase_(cNewBase), bAddEditTag_(bAddEditTag) {}

// Saves the old base and quality, writes the new base with the low edited quality and, when asked,
// adds an "edit" consensus tag over that one column.
void editOverstrikeConsensus::doEditSpecific() {
  const Ntide ntOld = pContig_->ntGetCons(nConsPos_);
  // Positions are padded and 1-based: the valid range is 1 to length().
  if (nConsPos_ < 1 || nConsPos_ > pContig_->length())
    throw InputDataError(soFormat("padded position %d is outside the consensus of %s (1 to %d)", nConsPos_,
                                  pContig_->soGetName().data(), pContig_->length()));
  cOldBase_ = ntOld.cBase_;
  ucOldQuality_ = ntOld.ucQuality_;
  Ntide& nt = pContig_->ntideGet(nConsPos_);
  nt.cBase_ = cNewBase_;
  // The new base gets the low edited quality whatever the old quality was; the undo puts the saved
  // quality back.
  nt.ucQuality_ = ucQualityLowEdited;
  // Unpadded positions shift only when a pad becomes a base or a base a pad, e.g. '*' to 'A' or
  // 'A' to '*'; 'A' to 'C' leaves the table as it is, so the table is rebuilt only in the first
  // two cases.
  if ((cOldBase_ == '*') != (cNewBase_ == '*')) pContig_->setUnpaddedPositionsArray();
  if (bAddEditTag_) {
    // A date that is already set, as on a replayed record, is kept, so the replay makes a tag with
    // the same date as the first time.
    if (soTagDate_.length() == 0) soTagDate_ = soConsensusTagDateNow();
    pEditTag_ = new tag(nullptr, pContig_, "edit", nConsPos_, nConsPos_, false, "", "sorvel", soTagDate_, false);
    pContig_->addConsensusTag(pEditTag_);
  }
}

RWCString editOverstrikeConsensus::soGetDescriptionOfEdit() {
  return soFormat("overstrikeConsensus in %s at padded %d approx unpadded: %d from %c to %c",
                  pContig_->soGetName().data(), nConsPos_, pContig_->nUnpaddedIndex(nConsPos_), cOldBase_,
                  cNewBase_);
}

// Reverses doEditSpecific: the saved base and quality go back, the edit tag is taken off the
// contig and freed, and the position table is rebuilt under the same pad test.
void editOverstrikeConsensus::undoEditSpecific() {
  Ntide& nt = pContig_->ntideGet(nConsPos_);
  nt.cBase_ = cOldBase_;
  nt.ucQuality_ = ucOldQuality_;
  if (pEditTag_) {
    pContig_->removeConsensusTag(pEditTag_);
    delete pEditTag_;
    pEditTag_ = nullptr;
  }
  // Rebuilt after the base is restored, so the table matches the restored pad or base.
  if ((cOldBase_ == '*') != (cNewBase_ == '*')) pContig_->setUnpaddedPositionsArray();
}

void editOverstrikeConsensus::setChangedIfNecessary() {
  markContigChanged(pContig_, bContigWasChanged_, bAssemblyWasChanged_);
}

void editOverstrikeConsensus::undoSetChangedIfNecessary() {
  unmarkContigChanged(pContig_, bContigWasChanged_, bAssemblyWasChanged_);
}

void editOverstrikeConsensus::writeEditToEditHistoryFile() {
  // The record says whether the edit made its tag, and the tag's date, so
  // that the replay makes the same tag or none.
  const RWCString soTagPart = bAddEditTag_ ? soTagDate_ : RWCString("noEditTag");
  // Example record: "overstrikeConsensus Contig1 padded: 120 g noEditTag" for an edit made without
  // its tag.
  writeEditRecord(soFormat("overstrikeConsensus %s padded: %d %c %s", pContig_->soGetName().data(), nConsPos_,
                           cNewBase_, soTagPart.data()));
}

// ---- EditInsertColOfPads ----

EditInsertColOfPads::EditInsertColOfPads(Contig* pContig, int nConsPos) : pContig_(pContig), nConsPos_(nConsPos) {}

// The whole insertion is done by the contig; this action only checks that it has one.
void EditInsertColOfPads::doEditSpecific() {
  EDIT_ASSERT(pContig_, "pContig_");
  pContig_->insertColOfPads(nConsPos_);
}

RWCString EditInsertColOfPads::soGetDescriptionOfEdit() {
  return soFormat("insert column of pads %s unpadded pos: %d", pContig_->soGetName().data(),
                  pContig_->nUnpaddedIndex(nConsPos_));
}

void EditInsertColOfPads::undoEditSpecific() {
  EDIT_ASSERT(pContig_, "pContig_");
  // Taking the column out marks the reads it crosses changed, which the
  // insertion did not: their flags are put back as they were.
  std::vector<bool> aReadWasChanged;
  // The flags are saved and put back by index into apLocatedFragment_, over the nReads entries
  // counted before the column is removed.
  const int nReads = pContig_->nGetNumberOfFragsInContig();
  aReadWasChanged.reserve(size_t(nReads));
  for (int n = 0; n < nReads; ++n) aReadWasChanged.push_back(pContig_->apLocatedFragment_[n]->bChanged_);
  pContig_->undoInsertColOfPads(nConsPos_);
  for (int n = 0; n < nReads; ++n) pContig_->apLocatedFragment_[n]->bChanged_ = aReadWasChanged[size_t(n)];
}

// Only a window showing this contig is refreshed: the slider range is reset after the contig's
// length changes, and then the bases and consensus are redrawn.
void EditInsertColOfPads::refreshContigWin(ContigWin* pContigWin) {
  if (!bContigWinShows(pContigWin, pContig_)) return;
  if (gEditWindowRefreshHooks.pfnResetSliderMax) gEditWindowRefreshHooks.pfnResetSliderMax(pContigWin);
  if (gEditWindowRefreshHooks.pfnDrawBasesAndConsensus)
    gEditWindowRefreshHooks.pfnDrawBasesAndConsensus(pContigWin, true);
}

// Each hook is optional; with none installed the refresh does nothing.
void EditInsertColOfPads::refreshTeditor(Teditor* pTeditor) {
  if (gEditWindowRefreshHooks.pfnRefreshAllTedWins) gEditWindowRefreshHooks.pfnRefreshAllTedWins(pTeditor, true);
}

void EditInsertColOfPads::setChangedIfNecessary() {
  markContigChanged(pContig_, bContigWasChanged_, bAssemblyWasChanged_);
}

void EditInsertColOfPads::undoSetChangedIfNecessary() {
  unmarkContigChanged(pContig_, bContigWasChanged_, bAssemblyWasChanged_);
}

void EditInsertColOfPads::writeEditToEditHistoryFile() {
  writeEditRecord(soFormat("insertColumnOfPads %s %d", pContig_->soGetName().data(), nConsPos_));
}

// ---- EditComplementContig ----

EditComplementContig::EditComplementContig(Contig* pContig) : pContig_(pContig) { nEditType_ = 1; }

void EditComplementContig::doEditSpecific() {
  EDIT_ASSERT(pContig_, "pContig_");
  pContig_->complementContig();
}

RWCString EditComplementContig::soGetDescriptionOfEdit() { return "complement contig " + pContig_->soGetName(); }

// Complementing twice gives the contig back as it was, so the undo calls the same operation as the
// do.
void EditComplementContig::undoEditSpecific() {
  EDIT_ASSERT(pContig_, "pContig_");
  pContig_->complementContig();
}

void EditComplementContig::refreshContigWin(ContigWin* pContigWin) {
  if (bContigWinShows(pContigWin, pContig_) && gEditWindowRefreshHooks.pfnRefreshAfterCompContig)
    gEditWindowRefreshHooks.pfnRefreshAfterCompContig(pContigWin);
}

void EditComplementContig::refreshTeditor(Teditor* pTeditor) {
  // Only a text editor whose contig is this one is refreshed, and only when both hooks are
  // installed.
  if (gEditWindowRefreshHooks.pfnGetContigOfTeditor &&
      gEditWindowRefreshHooks.pfnGetContigOfTeditor(pTeditor) == pContig_ &&
      gEditWindowRefreshHooks.pfnRefreshAllTedWinsAfterCompContig)
    gEditWindowRefreshHooks.pfnRefreshAllTedWinsAfterCompContig(pTeditor);
}

void EditComplementContig::setChangedIfNecessary() {
  markContigChanged(pContig_, bContigWasChanged_, bAssemblyWasChanged_);
}

void EditComplementContig::undoSetChangedIfNecessary() {
  unmarkContigChanged(pContig_, bContigWasChanged_, bAssemblyWasChanged_);
}

void EditComplementContig::writeEditToEditHistoryFile() {
  // (nothing reaches the journal in a -read_only process)
  writeEditRecord("complementContig " + pContig_->soGetName());
}
