/*
 * Keeps what an edit needs to be undone exactly. savedReadTags copies each read's tag list and tag
 * end points before the edit. While a collecting object is alive, it also holds the tags taken out
 * of lists. savedConsensus copies a range of consensus Ntides. The changed-flag helpers record
 * whether the contig and the assembly were already changed, so undo clears only the flags the edit
 * set.
 */
#include "editActionChangeRead.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "assembly.h"
#include "contig.h"
#include "locatedFragment.h"
#include "tag.h"

// ---- savedReadTags ----

savedReadTags::~savedReadTags() {
  // Tags still taken out belong to this edit alone.
  for (int n = 0; n < aTagsTakenOut_.length(); ++n) delete aTagsTakenOut_[n];
}

// Deletes tags still held from a previous run of the edit before forgetting the saved lists.
void savedReadTags::clear() {
  aReads_.clear();
  for (int n = 0; n < aTagsTakenOut_.length(); ++n) delete aTagsTakenOut_[n];
  aTagsTakenOut_ = RWTPtrOrderedVector<tag>();
}

// The capacity is the tag count plus one, so even an empty list gets a nonzero size. Start and end
// are stored apart from the tag pointers because the edit may move a tag's end points.
void savedReadTags::save(LocatedFragment* pRead) {
  savedRead s;
  s.pRead_ = pRead;
  const RWTPtrOrderedVector<tag>& aTags = pRead->aTags_;
  s.aTags_.increaseButNotDecreaseMaxLength(size_t(aTags.length()) + 1);
  s.aStarts_.reserve(size_t(aTags.length()));
  s.aEnds_.reserve(size_t(aTags.length()));
  for (int n = 0; n < aTags.length(); ++n) {
    tag* pTag = aTags[n];
    s.aTags_.append(pTag);
    s.aStarts_.push_back(pTag->nPaddedConsPosStart_);
    s.aEnds_.push_back(pTag->nPaddedConsPosEnd_);
  }
  aReads_.push_back(std::move(s));
}

// Tags put back into a read's list are kept; every other taken-out tag is deleted and the holding
// list emptied.
void savedReadTags::deleteTakenOutTagsNotIn(const std::vector<const tag*>& aKeep) {
  std::unordered_set<const tag*> setKeep(aKeep.begin(), aKeep.end());
  // a tag back in its read's list belongs to the read again
  for (int n = 0; n < aTagsTakenOut_.length(); ++n)
    if (!setKeep.count(aTagsTakenOut_[n])) delete aTagsTakenOut_[n];
  aTagsTakenOut_ = RWTPtrOrderedVector<tag>();
}

// A tag now in the read's list but not in the saved one was made by the edit and is deleted. The
// saved tags then get their end points back and form the new list in their saved order.
void savedReadTags::restoreRead(int nRead) {
  savedRead& s = aReads_[size_t(nRead)];
  LocatedFragment* pRead = s.pRead_;
  std::unordered_set<const tag*> setSaved;
  for (int n = 0; n < s.aTags_.length(); ++n) setSaved.insert(s.aTags_[n]);
  // tags that the edit made
  for (int n = 0; n < pRead->aTags_.length(); ++n)
    if (!setSaved.count(pRead->aTags_[n])) delete pRead->aTags_[n];
  RWTPtrOrderedVector<tag> aList(size_t(s.aTags_.length()) + 1, "");
  for (int n = 0; n < s.aTags_.length(); ++n) {
    tag* pTag = s.aTags_[n];
    pTag->nPaddedConsPosStart_ = s.aStarts_[size_t(n)];
    pTag->nPaddedConsPosEnd_ = s.aEnds_[size_t(n)];
    aList.append(pTag);
  }
  pRead->aTags_ = aList;
}

void savedReadTags::restore() {
  // Last saved first: a read saved twice (before and after the edit
  // changed it) gets its first list back last.
  std::vector<const tag*> aBack;
  // Reverse walk over the saved reads. Each restored list's tags are collected so that the
  // taken-out tags put back are not deleted afterwards.
  for (size_t r = aReads_.size(); r-- > 0;) {
    restoreRead(int(r));
    for (int n = 0; n < aReads_[r].aTags_.length(); ++n) aBack.push_back(aReads_[r].aTags_[n]);
  }
  deleteTakenOutTagsNotIn(aBack);
}

// Points the global taken-out list at this object and remembers what was there before. The
// destructor puts that back, so nested collectors unwind in order.
savedReadTags::collecting::collecting(savedReadTags& saved) : pPrevious_(LocatedFragment::pTagsTakenOut_) {
  LocatedFragment::pTagsTakenOut_ = &saved.aTagsTakenOut_;
}

savedReadTags::collecting::~collecting() { LocatedFragment::pTagsTakenOut_ = pPrevious_; }

// ---- savedConsensus ----

void savedConsensus::save(Contig* pContig, int nFirst, int nLast) {
  pContig_ = pContig;
  aNtides_.clear();
  // The range is clamped to 1 to length. With save(c, 0, 5) on a contig of length 3, columns 1 to
  // 3 are kept and nFirst_ is 1.
  if (nFirst < 1) nFirst = 1;
  if (nLast > pContig->length()) nLast = pContig->length();
  nFirst_ = nFirst;
  for (int p = nFirst; p <= nLast; ++p) aNtides_.push_back(pContig->ntideGet(p));
}

void savedConsensus::restore() {
  if (!pContig_) return;
  bool bPadsChanged = false;
  for (size_t j = 0; j < aNtides_.size(); ++j) {
    Ntide& nt = pContig_->ntideGet(nFirst_ + int(j));
    if (nt.bIsPad() != aNtides_[j].bIsPad()) bPadsChanged = true;
    nt = aNtides_[j];
  }
  // The position table is rebuilt only when some column changed between pad and base.
  if (bPadsChanged) pContig_->setUnpaddedPositionsArray();
}

// ---- changed flags ----

void rememberChangedFlags(Contig* pContig, bool& bContigWasChanged, bool& bAssemblyWasChanged) {
  Assembly* pAssembly = pGetAssemblyForEdits();
  bContigWasChanged = pContig->bChanged_;
  bAssemblyWasChanged = pAssembly ? pAssembly->bChanged_ : false;
}

void giveBackChangedFlags(Contig* pContig, bool bContigWasChanged, bool bAssemblyWasChanged) {
  // Flags are only ever cleared here, never set: a flag that was already set before the edit stays
  // set.
  if (!bContigWasChanged) pContig->bChanged_ = false;
  Assembly* pAssembly = pGetAssemblyForEdits();
  if (!bAssemblyWasChanged && pAssembly) pAssembly->bChanged_ = false;
}

// ---- editActionChangeRead ----

editActionChangeRead::editActionChangeRead(LocatedFragment* pLocatedFragment)
    : pLocatedFragment_(pLocatedFragment) {}

void editActionChangeRead::setChangedIfNecessary() {
  // The read's own flag is taken before setChanged, which may also set the contig's and assembly's
  // flags.
  bReadWasChanged_ = pLocatedFragment_->bChanged_;
  rememberChangedFlags(pLocatedFragment_->pContig_, bContigWasChanged_, bAssemblyWasChanged_);
  pLocatedFragment_->setChanged();
}

void editActionChangeRead::undoSetChangedIfNecessary() {
  if (!bReadWasChanged_) pLocatedFragment_->bChanged_ = false;
  giveBackChangedFlags(pLocatedFragment_->pContig_, bContigWasChanged_, bAssemblyWasChanged_);
}

void editActionChangeRead::assertRead() const { EDIT_ASSERT(pLocatedFragment_, "pLocatedFragment_"); }

RWCString editActionChangeRead::soContigName() const { return pLocatedFragment_->pContig_->soGetName(); }
RWCString editActionChangeRead::soReadName() const { return pLocatedFragment_->soGetName(); }
int editActionChangeRead::nUnpadded(int nConsPos) const {
  return pLocatedFragment_->pContig_->nUnpaddedIndex(nConsPos);
}
