// Whole-column changes of a contig: inserting and deleting a column, and
// reverse-complementing the contig; and the list of consensus tags.

#include <iostream>

#include "contig.h"
#include "modelServices.h"
#include "tag.h"
#include "vek_exception.h"

#define CONTIG_ASSERT_TEXT(cond, text) \
  do { \
    if (!(cond)) throwFailedAssertion("contig.cpp", __LINE__, text); \
  } while (0)

// the pad a column insertion puts in: edited low quality
static Ntide ntInsertedPad() { return Ntide('*', ucQualityLowEdited); }

void Contig::insertColOfPads(int nConsPos) {
  if (nConsPos < 1) {
    modelPopupErrorMessage(
        "Currently you can't insert before the beginning of the consensus\n (You may complement the "
        "contig and then insert at the end.)");
    InputDataError e("");
    e.bAlreadyShown_ = true;
    throw e;
  }
  if (nConsPos <= length()) {
    insertNtideAtPos(ntInsertedPad(), nConsPos);
    setUnpaddedPositionsArray();
  }
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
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
        const int i = nConsPos - pLocFrag->nGetAlignStart() + 1;
        pLocFrag->removeAt((size_t)(i - 1));
        if (pLocFrag->cWhichPeakPositionsAreUsed_ != 'n') pLocFrag->deletePointPos(i);
      }
    }
    pLocFrag->adjustQualAndAlignClippingWhenRemoveColumnOfPads(nConsPos);
  }
  baseSegArray_.adjustSegsForDeletionAtPos(nConsPos);
  CONTIG_ASSERT_TEXT(baseSegArray_.bGetDataStructureOk(false), "baseSegArray_.bGetDataStructureOk()");
  for (int n = 0; n < aConsensusTags_.length(); ++n) aConsensusTags_[n]->adjustTagPosition(nConsPos, -1);
  updateLastDisplayableContigPos();
}

void Contig::complementContig() {
  modelServices& services = getModelServices();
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
