/*
 * Implements undoable adding and deleting of one tag, either on a contig's consensus or on a read.
 * Adds insert the tag into the owner's list, and their undo removes and deletes it. Deletes take
 * the tag out while remembering its index, and their undo puts it back there. bTagInModel_ tracks
 * whether the model holds the tag, so a destructor deletes it only when the edit owns it.
 * Consensus-tag edits also flag the contig changed and restore its old flag on undo.
 */
#include "editTags.h"

#include "assembly.h"
#include "contig.h"
#include "editJournal.h"
#include "locatedFragment.h"
#include "soFormat.h"
#include "tag.h"

namespace {

// Converts the tag's padded start and end to unpadded indexes within its contig.
RWCString soFromTo(tag* pTag) {
  Contig* pContig = pTag->pGetContig();
  return soFormat("from %d to %d", pContig->nUnpaddedIndex(pTag->nPaddedConsPosStart_),
                  pContig->nUnpaddedIndex(pTag->nPaddedConsPosEnd_));
}

void refreshNameAndWindow(EditAction* pAction, ContigWin* pContigWin) {
  if (gEditWindowRefreshHooks.pfnRefreshContigName) gEditWindowRefreshHooks.pfnRefreshContigName(pContigWin);
  // Qualified call to the base version: the consensus edits' refreshContigWin overrides call this
  // helper, so a virtual call would loop back into them.
  pAction->EditAction::refreshContigWin(pContigWin);
}

// Takes the tag out of the list, returning where it stood.
int nTakeOut(RWTPtrOrderedVector<tag>& aTags, tag* pTag, const char* szCondition) {
  const int nIndex = aTags.indexByPointers(pTag);
  // Fails before anything is removed when the tag is not in the list, reporting the caller's
  // condition text.
  if (nIndex < 0) throwFailedAssertion("editTags.cpp", __LINE__, szCondition);
  aTags.removeAt(size_t(nIndex));
  return nIndex;
}

// A consensus tag marks its contig changed, and with it the assembly. Its
// undo clears the contig's flag when that was clear before, and leaves the
// assembly marked.
void markContigOfConsensusTagChanged(Contig* pContig, bool& bContigWasChanged) {
  // The old flag goes into the edit's field by reference before setChanged overwrites it.
  bContigWasChanged = pContig->bChanged_;
  pContig->setChanged();
}

void unmarkContigOfConsensusTagChanged(Contig* pContig, bool bContigWasChanged) {
  // A flag that was already set stays set.
  if (!bContigWasChanged) pContig->bChanged_ = false;
}

void putBack(RWTPtrOrderedVector<tag>& aTags, tag* pTag, int nIndex) {
  // An index that is -1 or past the list's end falls back to appending.
  if (nIndex >= 0 && nIndex <= aTags.length())
    aTags.insertAt(size_t(nIndex), pTag);
  else
    aTags.append(pTag);
}

}  // namespace

// ---- editAddConsensusTag ----

editAddConsensusTag::editAddConsensusTag(tag* pTag) : pTag_(pTag), pContig_(pTag->pContig_) {}

editAddConsensusTag::~editAddConsensusTag() {
  // The edit owns the tag only when it is out of the model.
  if (!bTagInModel_) delete pTag_;
}

void editAddConsensusTag::doEditSpecific() {
  // A failing check leaves the list unchanged and bTagInModel_ false.
  checkTagCanBeAddedWithItsRecord(pTag_);
  pTag_->pContig_->addConsensusTag(pTag_);
  bTagInModel_ = true;
}

RWCString editAddConsensusTag::soGetDescriptionOfEdit() {
  return "added " + pTag_->soType_ + " consensus tag " + pTag_->pContig_->soGetName() + " " + soFromTo(pTag_);
}

void editAddConsensusTag::undoEditSpecific() {
  pTag_->pContig_->removeConsensusTag(pTag_);
  bTagInModel_ = false;
  // Nulled after deletion, so the destructor's delete does nothing.
  delete pTag_;
  pTag_ = nullptr;
}

void editAddConsensusTag::refreshContigWin(ContigWin* pContigWin) { refreshNameAndWindow(this, pContigWin); }

// Uses the contig cached at construction, since undo has deleted the tag by the time
// undoSetChangedIfNecessary runs.
void editAddConsensusTag::setChangedIfNecessary() { markContigOfConsensusTagChanged(pContig_, bContigWasChanged_); }

void editAddConsensusTag::undoSetChangedIfNecessary() {
  // (the tag is gone by now: its contig was kept)
  unmarkContigOfConsensusTagChanged(pContig_, bContigWasChanged_);
}

// Tag records carry false for an add and true for a delete.
void editAddConsensusTag::writeEditToEditHistoryFile() { writeEditRecord(soTagRecord(pTag_, false)); }

// ---- editDeleteConsensusTag ----

editDeleteConsensusTag::editDeleteConsensusTag(tag* pTag) : pTag_(pTag) {}

editDeleteConsensusTag::~editDeleteConsensusTag() {
  if (!bTagInModel_) delete pTag_;
}

void editDeleteConsensusTag::doEditSpecific() {
  checkTagCanBeDeletedWithItsRecord(pTag_);
  // The index is kept so that undo reinserts at the same place.
  nIndexInList_ =
      nTakeOut(pTag_->pContig_->aConsensusTags_, pTag_, "pConsensusTag == aConsensusTags_.remove( pConsensusTag )");
  bTagInModel_ = false;
}

RWCString editDeleteConsensusTag::soGetDescriptionOfEdit() {
  return "delete " + pTag_->soType_ + " consensus tag " + pTag_->pContig_->soGetName() + " " + soFromTo(pTag_);
}

void editDeleteConsensusTag::undoEditSpecific() {
  putBack(pTag_->pContig_->aConsensusTags_, pTag_, nIndexInList_);
  bTagInModel_ = true;
}

void editDeleteConsensusTag::refreshContigWin(ContigWin* pContigWin) { refreshNameAndWindow(this, pContigWin); }

void editDeleteConsensusTag::setChangedIfNecessary() {
  // The deleted tag still exists, so its contig can be reached through it.
  markContigOfConsensusTagChanged(pTag_->pContig_, bContigWasChanged_);
}

void editDeleteConsensusTag::undoSetChangedIfNecessary() {
  unmarkContigOfConsensusTagChanged(pTag_->pContig_, bContigWasChanged_);
}

void editDeleteConsensusTag::writeEditToEditHistoryFile() { writeEditRecord(soTagRecord(pTag_, true)); }

// ---- editAddReadTag ----

editAddReadTag::editAddReadTag(tag* pTag) : editActionChangeRead(pTag->pLocFrag_), pTag_(pTag) {}

editAddReadTag::~editAddReadTag() {
  if (!bTagInModel_) delete pTag_;
}

void editAddReadTag::doEditSpecific() {
  assertRead();
  checkTagCanBeAddedWithItsRecord(pTag_);
  pLocatedFragment_->addTag(pTag_);
  bTagInModel_ = true;
}

RWCString editAddReadTag::soGetDescriptionOfEdit() {
  return "added " + pTag_->soType_ + " tag " + soContigName() + " " + soReadName() + " " + soFromTo(pTag_);
}

void editAddReadTag::undoEditSpecific() {
  pLocatedFragment_->removeTag(pTag_);
  bTagInModel_ = false;
  delete pTag_;
  pTag_ = nullptr;
}

void editAddReadTag::writeEditToEditHistoryFile() { writeEditRecord(soTagRecord(pTag_, false)); }

// ---- editDeleteReadTag ----

editDeleteReadTag::editDeleteReadTag(tag* pTag) : editActionChangeRead(pTag->pLocFrag_), pTag_(pTag) {}

editDeleteReadTag::~editDeleteReadTag() {
  if (!bTagInModel_) delete pTag_;
}

void editDeleteReadTag::doEditSpecific() {
  assertRead();
  checkTagCanBeDeletedWithItsRecord(pTag_);
  // The removed tag now belongs to this edit until undo or destruction.
  nIndexInList_ = nTakeOut(pLocatedFragment_->aTags_, pTag_, "pReturnedTag");
  bTagInModel_ = false;
}

RWCString editDeleteReadTag::soGetDescriptionOfEdit() {
  return "delete " + pTag_->soType_ + " read tag " + soContigName() + " " + soReadName() + " " + soFromTo(pTag_);
}

void editDeleteReadTag::undoEditSpecific() {
  putBack(pLocatedFragment_->aTags_, pTag_, nIndexInList_);
  bTagInModel_ = true;
}

void editDeleteReadTag::writeEditToEditHistoryFile() { writeEditRecord(soTagRecord(pTag_, true)); }
