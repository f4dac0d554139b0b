// The "edit" tags that base edits leave on a read, and how the read's other
// tags move off a base that became a pad.

#include "locatedFragment.h"
#include "vek_exception.h"
#include "tag.h"

// Keeps the "edit" tags a read gets when its bases are overwritten, and moves the read's other
// tags off a base that has turned into a pad. addEditTag is the entry point. A position that ends
// up as a base gets a one-base edit tag, unless an edit tag already covers it. A base that becomes
// a pad loses the tags lying only on it and has the tag ends on it moved to the nearest bases. It
// then gets an edit tag spanning the bases on either side, and overlapping edit tags are merged.
// Each tag taken out goes through disposeOfTagTakenOut; since pTagsTakenOut_ starts null, such
// tags are deleted unless a holder has been set.
RWTPtrOrderedVector<tag>* LocatedFragment::pTagsTakenOut_ = nullptr;

tag* LocatedFragment::pMakeEditTag(int nConsPos1, int nConsPos2) {
  // An edit tag spans padded consensus positions nConsPos1 to nConsPos2 on this read. The
  // remaining constructor arguments are the same for every edit tag made here.
  return new tag(this, nullptr, "edit", nConsPos1, nConsPos2, true, "", "sorvel", "", false);
}

void LocatedFragment::disposeOfTagTakenOut(tag* pTag) {
  if (pTagsTakenOut_)
    pTagsTakenOut_->append(pTag);
  else
    delete pTag;
}

// Scans leftwards from just before nConsPos down to the read's align start. When only pads lie
// there, it sets bError and returns -1.
int LocatedFragment::nGetConsPosOfPriorBaseNotAPad(int nConsPos, bool& bError) const {
  for (int c = nConsPos - 1; c >= nGetAlignStart(); --c) {
    if (!ntGetFragFromConsPos(c).bIsPad()) {
      bError = false;
      return c;
    }
  }
  bError = true;
  return -1;
}

int LocatedFragment::nGetConsPosOfNextBaseNotAPad(int nConsPos, bool& bError) const {
  for (int c = nConsPos + 1; c <= nGetAlignEnd(); ++c) {
    if (!ntGetFragFromConsPos(c).bIsPad()) {
      bError = false;
      return c;
    }
  }
  bError = true;
  return -1;
}

// Falls back to the nearest base on the right when none lies to the left, and asserts that one
// side had a base. For example, a pad at the read's first position resolves to the first base
// after it.
int LocatedFragment::nGetConsPosOfPriorBaseNotAPad(int nConsPos) const {
  bool bError = false;
  int c = nGetConsPosOfPriorBaseNotAPad(nConsPos, bError);
  if (bError) c = nGetConsPosOfNextBaseNotAPad(nConsPos, bError);
  VEK_ASSERT(!bError);
  return c;
}

// The mirror of the method above: right first, then left.
int LocatedFragment::nGetConsPosOfNextBaseNotAPad(int nConsPos) const {
  bool bError = false;
  int c = nGetConsPosOfNextBaseNotAPad(nConsPos, bError);
  if (bError) c = nGetConsPosOfPriorBaseNotAPad(nConsPos, bError);
  VEK_ASSERT(!bError);
  return c;
}

// Returns the first edit tag, in list order, whose padded range includes nConsPos. pTag is left
// untouched when no tag does.
bool LocatedFragment::bThereIsAnEditTagCoveringThisBase(tag*& pTag, int nConsPos) {
  for (int n = 0; n < aTags_.length(); ++n) {
    tag* p = aTags_[n];
    if (p->soType_ == "edit" && p->nPaddedConsPosStart_ <= nConsPos && nConsPos <= p->nPaddedConsPosEnd_) {
      pTag = p;
      return true;
    }
  }
  return false;
}

bool LocatedFragment::bThereIsAnEditTagCoveringThisBaseButNotEndingHere(int nConsPos) {
  tag* pTag = nullptr;
  if (!bThereIsAnEditTagCoveringThisBase(pTag, nConsPos)) return false;
  // True only when the position lies strictly inside the first covering edit tag. A tag that
  // starts or ends here does not count.
  return pTag->nPaddedConsPosStart_ != nConsPos && pTag->nPaddedConsPosEnd_ != nConsPos;
}

void LocatedFragment::removeAnyTagsJustOnThisBase(int nConsPos) {
  // Walks backwards so that removeAt does not shift entries not yet visited.
  for (int n = aTags_.length() - 1; n >= 0; --n) {
    tag* p = aTags_[n];
    if (p->nPaddedConsPosStart_ == nConsPos && p->nPaddedConsPosEnd_ == nConsPos) {
      aTags_.removeAt(n);
      disposeOfTagTakenOut(p);
    }
  }
}

void LocatedFragment::fixEndPointsOfTagsNotOnAPad(int nConsPos) {
  // The end points move in place, so the tag keeps everything else it holds
  // (comment, misc data, ID, user-defined fields).
  for (int n = 0; n < aTags_.length(); ++n) {
    tag* pTag = aTags_[n];
    const bool bStartsHere = pTag->nPaddedConsPosStart_ == nConsPos;
    const bool bEndsHere = pTag->nPaddedConsPosEnd_ == nConsPos;
    if (bStartsHere == bEndsHere) continue;  // untouched, or just on this base
    if (bStartsHere) {
      // For example, a tag from 10 to 14 whose start at 10 became a pad, with 11 also a pad and a
      // base at 12, becomes 12 to 14.
      pTag->nPaddedConsPosStart_ = nGetConsPosOfNextBaseNotAPad(nConsPos);
      // when no base is left inside the tag, it shrinks onto the base it was
      // moved to rather than ending before it starts
      if (pTag->nPaddedConsPosStart_ > pTag->nPaddedConsPosEnd_)
        pTag->nPaddedConsPosEnd_ = pTag->nPaddedConsPosStart_;
    } else {
      pTag->nPaddedConsPosEnd_ = nGetConsPosOfPriorBaseNotAPad(nConsPos);
      if (pTag->nPaddedConsPosEnd_ < pTag->nPaddedConsPosStart_)
        pTag->nPaddedConsPosStart_ = pTag->nPaddedConsPosEnd_;
    }
  }
}

void LocatedFragment::addEditTag(bool bOldWasPad, bool bNewIsPad, int nConsPos) {
  // A pad overwritten by a pad changes nothing, so no tag is made.
  if (bOldWasPad && bNewIsPad) return;
  if (!bNewIsPad) {
    tag* pTag = nullptr;
    if (!bThereIsAnEditTagCoveringThisBase(pTag, nConsPos)) aTags_.append(pMakeEditTag(nConsPos, nConsPos));
    return;
  }
  removeAnyTagsJustOnThisBase(nConsPos);
  fixEndPointsOfTagsNotOnAPad(nConsPos);
  // An edit tag lying strictly around the pad already marks the change, so no new tag is needed.
  if (bThereIsAnEditTagCoveringThisBaseButNotEndingHere(nConsPos)) return;
  // The new tag runs from the base before the pad to the base after it, so the edit stays marked
  // although the pad holds no base. For example, a pad at 20 with bases at 19 and 21 gets an edit
  // tag from 19 to 21. At either end of the read, the position fallbacks pick the other side.
  aTags_.append(pMakeEditTag(nGetConsPosOfPriorBaseNotAPad(nConsPos), nGetConsPosOfNextBaseNotAPad(nConsPos)));
  consolidateEditTags();
}

void LocatedFragment::addWideEditTag(int nConsPos1, int nConsPos2) {
  // A range holding at least one base is tagged as given; an all-pad range is widened to the
  // nearest bases outside it. Unlike addEditTag, this neither checks for nor merges with existing
  // edit tags.
  bool bAnyBase = false;
  for (int c = nConsPos1; c <= nConsPos2 && !bAnyBase; ++c)
    if (!ntGetFragFromConsPos(c).bIsPad()) bAnyBase = true;
  if (bAnyBase)
    aTags_.append(pMakeEditTag(nConsPos1, nConsPos2));
  else
    aTags_.append(pMakeEditTag(nGetConsPosOfPriorBaseNotAPad(nConsPos1), nGetConsPosOfNextBaseNotAPad(nConsPos2)));
}

void LocatedFragment::consolidateEditTags() {
  // Repeats whole passes until one merges nothing. After sorting, each edit tag is compared with
  // the next edit tag in the list. When that one starts at or before the first one's end, both are
  // replaced by one tag covering the two; for example, 5–9 and 8–12 become 5–12. Tags that only
  // touch, such as 5–9 and 10–12, stay apart.
  bool bMerged = true;
  while (bMerged) {
    bMerged = false;
    sortTags();
    for (int i = 0; i < aTags_.length() - 1; ++i) {
      tag* pPriorTag = aTags_[i];
      if (pPriorTag->soType_ != "edit") continue;
      tag* pAfterTag = nullptr;
      for (int j = i + 1; j < aTags_.length(); ++j) {
        if (aTags_[j]->soType_ == "edit") {
          pAfterTag = aTags_[j];
          break;
        }
      }
      if (!pAfterTag || pAfterTag->nPaddedConsPosStart_ > pPriorTag->nPaddedConsPosEnd_) continue;
      const int nStart = pPriorTag->nPaddedConsPosStart_ < pAfterTag->nPaddedConsPosStart_
                             ? pPriorTag->nPaddedConsPosStart_
                             : pAfterTag->nPaddedConsPosStart_;
      const int nEnd = pPriorTag->nPaddedConsPosEnd_ > pAfterTag->nPaddedConsPosEnd_
                           ? pPriorTag->nPaddedConsPosEnd_
                           : pAfterTag->nPaddedConsPosEnd_;
      tag* pNew = pMakeEditTag(nStart, nEnd);
      // Both old tags leave the list and pass through disposeOfTagTakenOut, so a holder set in
      // pTagsTakenOut_ receives them.
      VEK_ASSERT(aTags_.remove( pPriorTag ));
      VEK_ASSERT(aTags_.remove( pAfterTag ));
      disposeOfTagTakenOut(pPriorTag);
      disposeOfTagTakenOut(pAfterTag);
      aTags_.append(pNew);
      sortTags();
      bMerged = true;
    }
  }
}
