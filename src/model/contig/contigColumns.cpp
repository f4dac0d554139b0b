// Whole-column changes of a contig: inserting and deleting a column, and
// reverse-complementing the contig; and the list of consensus tags.

#include <algorithm>
#include <iostream>

#include "contig.h"
#include "modelServices.h"
#include "tag.h"
#include "vek_exception.h"

// Changes the contig a whole padded column at a time: inserting a pad column, deleting one or many
// columns, and reverse-complementing. It also keeps the list of consensus tags. Each column change
// edits the consensus first, then each read's bases, tags, align start and clip points, then the
// base segments and consensus tags, and finally updates the last displayable position.
// deleteColumns does many deletions in one pass by counting how many deleted columns lie at or
// left of each position.
#define CONTIG_ASSERT_TEXT(cond, text) \
  do { \
    if (!(cond)) throwFailedAssertion("contig.cpp", __LINE__, text); \
  } while (0)

// the pad a column insertion puts in: edited low quality
static Ntide ntInsertedPad() { return Ntide('*', ucQualityLowEdited); }

void Contig::insertColOfPads(int nConsPos) {
  // A column before 1 is refused: the user is told, and the thrown InputDataError is marked as
  // already shown.
  if (nConsPos < 1) {
    modelPopupErrorMessage(
        "Currently you can't insert before the beginning of the consensus\n (You may complement the "
        "contig and then insert at the end.)");
    InputDataError e("");
    e.bAlreadyShown_ = true;
    throw e;
  }
  // A position past the consensus end puts no pad into the consensus, but reads reaching that far
  // still get one.
  if (nConsPos <= length()) {
    insertNtideAtPos(ntInsertedPad(), nConsPos);
    setUnpaddedPositionsArray();
  }
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    // Reads ending left of the column stay untouched, clipping included. A read starting right of
    // it slides right by one. A read spanning it gets a pad there and may become the longest read.
    if (pLocFrag->nGetAlignEnd() < nConsPos) continue;
    pLocFrag->moveTagsToRight(nConsPos);
    if (nConsPos < pLocFrag->nGetAlignStart())
      ++pLocFrag->nAlignStart_;
    else {
      pLocFrag->insertNtideAtConsPos(nConsPos, ntInsertedPad());
      if (pLocFrag->length() > nLongestReadInLeftEndList_) nLongestReadInLeftEndList_ = pLocFrag->length();
    }
    pLocFrag->adjustQualAndAlignClippingWhenInsertColumnOfPads(nConsPos);
  }
  baseSegArray_.adjustSegsForInsertionAtPos(nConsPos);
  CONTIG_ASSERT_TEXT(baseSegArray_.bGetDataStructureOk(false), "baseSegArray_.bGetDataStructureOk()");
  for (int n = 0; n < aConsensusTags_.length(); ++n) aConsensusTags_[n]->adjustTagPosition(nConsPos, 1);
  updateLastDisplayableContigPos();
}

void Contig::deleteColumn(int nConsPos, bool bMustBePad) {
  const bool bInConsensus = 1 <= nConsPos && nConsPos <= length();
  if (bInConsensus) {
    // the column is checked before anything is taken out
    const Ntide ntShouldBePad = (*this)[nConsPos];
    if (bMustBePad)
      CONTIG_ASSERT_TEXT(ntShouldBePad.bIsPad(), "ntShouldBePad.bIsPad()");
    removeAt((size_t)(nConsPos - 1));
    setUnpaddedPositionsArray();
  }
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    if (pLocFrag->nGetAlignEnd() >= nConsPos) {
      pLocFrag->setChanged();
      pLocFrag->moveTagsToLeft(nConsPos);
      if (nConsPos < pLocFrag->nGetAlignStart()) {
        --pLocFrag->nAlignStart_;
      } else {
        pLocFrag->makeCopyOfOmbryCallsIfNecessary();
        // i is the column's 1-based place in the read: align start 50 and column 52 give i = 3, so
        // element 2 is removed.
        const int i = nConsPos - pLocFrag->nGetAlignStart() + 1;
        pLocFrag->removeAt((size_t)(i - 1));
        if (pLocFrag->cWhichPeakPositionsAreUsed_ != 'n') pLocFrag->deletePointPos(i);
      }
    }
    // Clipping is adjusted for every read, including those ending left of the column.
    pLocFrag->adjustQualAndAlignClippingWhenRemoveColumnOfPads(nConsPos);
  }
  baseSegArray_.adjustSegsForDeletionAtPos(nConsPos);
  CONTIG_ASSERT_TEXT(baseSegArray_.bGetDataStructureOk(false), "baseSegArray_.bGetDataStructureOk()");
  for (int n = 0; n < aConsensusTags_.length(); ++n) aConsensusTags_[n]->adjustTagPosition(nConsPos, -1);
  updateLastDisplayableContigPos();
}

// Takes the list by value so it can sort it. Positions outside 1..length() are allowed and only
// shift reads, segments and tags.
void Contig::deleteColumns(std::vector<int> anConsPos, bool bMustBePad) {
  if (anConsPos.empty()) return;
  std::sort(anConsPos.begin(), anConsPos.end());
  CONTIG_ASSERT_TEXT(std::adjacent_find(anConsPos.begin(), anConsPos.end()) == anConsPos.end(),
                     "columns to delete are distinct");
  const std::vector<int>& aCols = anConsPos;
  // columns at or left of a position: what deleting them one by one from the
  // right takes off a position that "v >= column" moves left
  auto nAtOrBefore = [&aCols](int v) {
    return int(std::upper_bound(aCols.begin(), aCols.end(), v) - aCols.begin());
  };
  auto nBefore = [&aCols](int v) { return int(std::lower_bound(aCols.begin(), aCols.end(), v) - aCols.begin()); };
  // With columns {3, 5} deleted, 4 becomes 3, 6 becomes 4, and 5 itself becomes 3, the new place
  // of its left neighbour.
  auto shifted = [&](int v) { return v - nAtOrBefore(v); };

  // the consensus: every column is checked before anything is taken out
  const int nOldLength = length();
  const auto itInConsensusBegin = std::lower_bound(aCols.begin(), aCols.end(), 1);
  const auto itInConsensusEnd = std::upper_bound(aCols.begin(), aCols.end(), nOldLength);
  if (bMustBePad)
    for (auto it = itInConsensusBegin; it != itInConsensusEnd; ++it)
      CONTIG_ASSERT_TEXT((*this)[*it].bIsPad(), "ntShouldBePad.bIsPad()");
  // Surviving columns are moved down in place in one pass, and the tail is then trimmed.
  if (itInConsensusBegin != itInConsensusEnd) {
    int nKept = 0;
    auto itNext = itInConsensusBegin;
    for (int c = 1; c <= nOldLength; ++c) {
      if (itNext != itInConsensusEnd && *itNext == c) {
        ++itNext;
        continue;
      }
      ++nKept;
      if (nKept != c) (*this)[nKept] = (*this)[c];
    }
    while (length() > nKept) removeLast();
    setUnpaddedPositionsArray();
  }

  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    const int nStart = pLocFrag->nGetAlignStart();
    const int nEnd = pLocFrag->nGetAlignEnd();
    // only columns at or left of the read's right end reach it
    const int nReaching = nAtOrBefore(nEnd);
    if (nReaching > 0) {
      pLocFrag->setChanged();
      for (int t = 0; t < pLocFrag->aTags_.length(); ++t) {
        tag* pTag = pLocFrag->aTags_[t];
        // A tag moves left only by the deleted columns that reach the read, so columns past the
        // read's end never shift its tags.
        pTag->nPaddedConsPosStart_ -= std::min(nReaching, nAtOrBefore(pTag->nPaddedConsPosStart_));
        pTag->nPaddedConsPosEnd_ -= std::min(nReaching, nAtOrBefore(pTag->nPaddedConsPosEnd_));
      }
      // the columns within the read take out its bases; those left of it
      // move it left
      const int nLeftOfRead = nBefore(nStart);
      // aCols[nLeftOfRead] to aCols[nReaching-1] are the columns inside the read, where base i
      // sits at column nStart + i - 1. With nStart 50 and columns {48, 52}, base 3 is dropped and
      // nAlignStart_ becomes 49.
      if (nReaching > nLeftOfRead) {
        pLocFrag->makeCopyOfOmbryCallsIfNecessary();
        const bool bPeaks = pLocFrag->cWhichPeakPositionsAreUsed_ != 'n';
        if (bPeaks && pLocFrag->cWhichPeakPositionsAreUsed_ != 'b' && pLocFrag->cWhichPeakPositionsAreUsed_ != 'l')
          pLocFrag->deletePointPos(1);  // reports the missing peak array as one deletion would
        const int nLength = pLocFrag->length();
        int nKept = 0;
        size_t nNext = size_t(nLeftOfRead);
        for (int i = 1; i <= nLength; ++i) {
          if (nNext < size_t(nReaching) && aCols[nNext] == nStart + i - 1) {
            ++nNext;
            continue;
          }
          ++nKept;
          if (nKept != i) {
            (*pLocFrag)[nKept] = (*pLocFrag)[i];
            // The big or little peak-position array is kept parallel to the bases: it is shifted
            // in the same step and trimmed by the same count.
            if (pLocFrag->cWhichPeakPositionsAreUsed_ == 'b')
              (*pLocFrag->pBigPeakPositions_)[size_t(nKept - 1)] = (*pLocFrag->pBigPeakPositions_)[size_t(i - 1)];
            else if (pLocFrag->cWhichPeakPositionsAreUsed_ == 'l')
              (*pLocFrag->pLittlePeakPositions_)[size_t(nKept - 1)] =
                  (*pLocFrag->pLittlePeakPositions_)[size_t(i - 1)];
          }
        }
        const int nTakenOut = nLength - nKept;
        for (int k = 0; k < nTakenOut; ++k) {
          pLocFrag->removeLast();
          if (pLocFrag->cWhichPeakPositionsAreUsed_ == 'b')
            pLocFrag->pBigPeakPositions_->removeLast();
          else if (pLocFrag->cWhichPeakPositionsAreUsed_ == 'l')
            pLocFrag->pLittlePeakPositions_->removeLast();
        }
      }
      pLocFrag->nAlignStart_ -= nLeftOfRead;
    }
    // Clip points are shifted for every read, even one that no deleted column reaches.
    for (int* p : {&pLocFrag->nQualityClipStart_, &pLocFrag->nQualityClipEnd_, &pLocFrag->nAlignClipStart_,
                   &pLocFrag->nAlignClipEnd_})
      *p = shifted(*p);
  }
  for (int n = 0; n < baseSegArray_.length(); ++n) {
    BaseSegment* pBs = baseSegArray_[n];
    const int nOldEnd = pBs->nEndInConsensus_;
    pBs->nEndInConsensus_ = shifted(nOldEnd);
    // The start moves only by columns strictly left of it, so a deleted start column leaves the
    // start on the next surviving column. For example, start 5 and end 10 with column 5 deleted
    // become 5 and 9.
    pBs->nStartInConsensus_ -= std::min(nBefore(pBs->nStartInConsensus_), nAtOrBefore(nOldEnd));
  }
  CONTIG_ASSERT_TEXT(baseSegArray_.bGetDataStructureOk(false), "baseSegArray_.bGetDataStructureOk()");
  for (int n = 0; n < aConsensusTags_.length(); ++n) {
    tag* pTag = aConsensusTags_[n];
    pTag->nPaddedConsPosStart_ = shifted(pTag->nPaddedConsPosStart_);
    pTag->nPaddedConsPosEnd_ = shifted(pTag->nPaddedConsPosEnd_);
  }
  updateLastDisplayableContigPos();
}

void Contig::complementContig() {
  modelServices& services = getModelServices();
  // Each model-services hook is called only when set: one before anything changes, one after all
  // state is flipped.
  if (services.pfnWhatToDoBeforeModifyAssembly) services.pfnWhatToDoBeforeModifyAssembly();
  complementSequence();
  complementEndPoints(nFirstDisplayableContigPos_, nLastDisplayableContigPos_);
  for (int n = 0; n < apLocatedFragment_.length(); ++n) apLocatedFragment_[n]->complementLocatedFragment();
  baseSegArray_.complementBaseSegArray();
  complementConsensusTags();
  // the pads have moved: both position maps are redone (the padded length,
  // by which the padded-from-unpadded one is otherwise judged, is the same)
  setUnpaddedPositionsArray();
  bPaddedFromUnpaddedIsValid_ = false;
  // a high-quality segment already found is the same bases read the other way
  const int nUnpaddedLength = nGetUnpaddedEndIndex();
  auto mirror = [nUnpaddedLength](int& nStart, int& nEnd) {
    // Bounds below 1 are left alone. Otherwise the segment is mirrored, so with 100 unpadded
    // bases, 10..30 becomes 71..91.
    if (nStart < 1 || nEnd < 1) return;
    const int nOldStart = nStart;
    nStart = nUnpaddedLength - nEnd + 1;
    nEnd = nUnpaddedLength - nOldStart + 1;
  };
  mirror(nUnpaddedHighQualitySegmentStart_, nUnpaddedHighQualitySegmentEnd_);
  mirror(nOriginalUnpaddedHighQualitySegmentStart_, nOriginalUnpaddedHighQualitySegmentEnd_);
  bComplemented_ = !bComplemented_;
  bReadListsNeedFixing_ = true;
  if (services.pfnComplementContigInMatchesDisplay) services.pfnComplementContigInMatchesDisplay(this);
}

void Contig::complementConsensusTags() {
  for (int n = 0; n < aConsensusTags_.length(); ++n) aConsensusTags_[n]->complementSelf();
}

void Contig::addConsensusTag(tag* pTag) { aConsensusTags_.append(pTag); }

void Contig::removeConsensusTag(tag* pConsensusTag) {
  // An absent tag leaves pRemoved null and fails the assertion. The tag is only taken out of the
  // list here, not deleted.
  const int nIndex = aConsensusTags_.indexByPointers(pConsensusTag);
  tag* pRemoved = nIndex >= 0 ? aConsensusTags_.removeAt(nIndex) : nullptr;
  CONTIG_ASSERT_TEXT(pConsensusTag == pRemoved, "pConsensusTag == aConsensusTags_.remove( pConsensusTag )");
}

void Contig::dumpConsensusTags() {
  for (int n = 0; n < aConsensusTags_.length(); ++n) {
    const tag* pTag = aConsensusTags_[n];
    std::cout << n << " type: " << pTag->soType_ << " source: " << pTag->soSource_ << " from "
              << pTag->nPaddedConsPosStart_ << " to " << pTag->nPaddedConsPosEnd_
              << " date: " << pTag->soDate_ << std::endl;
  }
}

void Contig::writeConsensusTagsToAceFile(std::ostream& os) {
  for (int n = 0; n < aConsensusTags_.length(); ++n) aConsensusTags_[n]->writeTagToAceFile(os);
}
