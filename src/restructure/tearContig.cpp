/*
 * Tears one contig into two at a padded position. The constructor highlights the reads that go
 * left by default and makes the assembly read-only, and doTear later sorts reads by those
 * highlights and by position. doTear finds the torn region where both sides have reads, checks the
 * order and coverage of both sides and writes the journal. It then builds the left contig, builds
 * the right contig and hands over the consensus tags in that order, each step using the sides and
 * region fields set earlier. In the torn region, each new consensus column takes the base of the
 * best-scoring read of its own side. The destructor clears read-only.
 */
#include "tearContig.h"

#include <algorithm>
#include <iostream>

#include "assembly.h"
#include "baseSegment.h"
#include "contig.h"
#include "contigView.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "locatedFragment.h"
#include "modelWindows.h"
#include "popupMessages.h"
#include "restructureSupport.h"
#include "soAddCommas.h"
#include "soGetDateTime.h"
#include "sorvel.h"
#include "tag.h"
#include "vek_exception.h"

// The reason given to setReadOnly while a tear is pending.
const char szTearReadOnlyReason[] =
    "You cannot edit the assembly when you are in the middle of tearing a contig.  Either click cancel on the tear "
    "contig window or else do not make edits";

namespace {

// a read base's score in the torn region: x and edited low bases 0, edited
// high bases 60
int nColumnScore(const Ntide& nt) {
  if (nt.cBase_ == 'x' || nt.cBase_ == 'X') return 0;
  return nQualityForArithmetic(nt.ucQuality_);
}

// Failed conditions are reported under the name guiTearContig.cpp with the caller's line.
void assertTear(bool bCondition, const char* szText, int nLine) {
  if (!bCondition) throwFailedAssertion("guiTearContig.cpp", nLine, szText);
}

}  // namespace

tearContig::tearContig(ContigWin* pContigWin, Contig* pContig, ContigView* pContigView, int nTearConsPos)
    : pContigWin_(pContigWin), pContig_(pContig), nTearConsPos_(nTearConsPos) {
  setHighlightingOfReadNames(pContigView);
  // Read-only lasts until doTear clears it before building, or until this object is destroyed.
  if (pContig_->pAssembly_) pContig_->pAssembly_->setReadOnly(szTearReadOnlyReason);
}

tearContig::~tearContig() {
  // Uses the global assembly rather than pContig_'s, because pContig_ is null once a tear is done.
  Assembly* pAssembly = SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr;
  if (pAssembly) pAssembly->clearReadOnly();
}

// A read that spans the tear goes left when the middle of its high-quality segment lies left of
// the tear. Example: quality clip 100..300 and tear 250 give a middle of 200 < 250, so the read
// goes left. A read with no high-quality segment uses its aligned extent instead.
bool tearContig::bDoesThisReadGoLeftNotRightByDefault(LocatedFragment* p) {
  int nStart = p->nGetAlignStart(), nEnd = p->nGetAlignEnd();
  if (!p->bNoHighQualitySegment_) {
    nStart = p->nQualityClipStart_;
    nEnd = p->nQualityClipEnd_;
  }
  return (nStart + nEnd) / 2 < nTearConsPos_;
}

void tearContig::setHighlightingOfReadNames(ContigView* pContigView) {
  if (pContigView)
    for (int n = 0; n < pContigView->dapLocatedFragment_.length(); ++n) {
      LocatedFragment* p = pContigView->dapLocatedFragment_[size_t(n)];
      // Reads that end before the tear are highlighted for the left and reads that start after it
      // are not; only reads that span the tear use the default test.
      if (p->nGetAlignEnd() < nTearConsPos_)
        p->bHighlighted_ = true;
      else if (nTearConsPos_ < p->nGetAlignStart())
        p->bHighlighted_ = false;
      else
        p->bHighlighted_ = bDoesThisReadGoLeftNotRightByDefault(p);
    }
  if (pContigWin_) pContigWin_->drawBasesAndConsensus(true);
}

bool tearContig::bCheckContiguous(leftOrRight eSide) {
  const int L = nLeftEndOfTear_, R = nRightEndOfTear_;
  const std::vector<LocatedFragment*>& aReads = eSide == nLeft ? aLeftReadsInTornRegion_ : aRightReadsInTornRegion_;
  // Marks each column of L..R that some read of that side covers; the first uncovered column stops
  // the check with a message that gives old positions.
  std::vector<char> aCovered(size_t(R - L + 1), 0);
  for (LocatedFragment* p : aReads)
    for (int c = std::max(L, p->nGetAlignStart()); c <= std::min(R, p->nGetAlignEnd()); ++c)
      aCovered[size_t(c - L)] = 1;
  for (int c = L; c <= R; ++c) {
    if (aCovered[size_t(c - L)]) continue;
    popupErrorMessage(
        "This tear cannot be done because, after tearing, there would be a region in the resulting %s contig "
        "starting at old consensus position %d (position counting *'s: %d) that would not be covered by any read.  "
        "Perhaps you should go to that area first and try tearing the contig, although this is not guaranteed to "
        "work either.\n",
        eSide == nLeft ? "left" : "right", pContig_->nUnpaddedIndex(c), c);
    return false;
  }
  return true;
}

void tearContig::findBestReadPerColumn(const std::vector<LocatedFragment*>& aReads,
                                       std::vector<LocatedFragment*>& aBest) {
  const int L = nLeftEndOfTear_, R = nRightEndOfTear_;
  // aBest and aScore are indexed by column minus L.
  aBest.assign(size_t(R - L + 1), nullptr);
  std::vector<int> aScore(size_t(R - L + 1), 0);
  for (LocatedFragment* p : aReads)
    for (int c = std::max(L, p->nGetAlignStart()); c <= std::min(R, p->nGetAlignEnd()); ++c) {
      const int nScore = nColumnScore(p->ntGetFragFromConsPos(c));
      LocatedFragment*& pBest = aBest[size_t(c - L)];
      // The highest score wins and ties keep the earlier read; any covering read replaces a null
      // entry even at score 0, so every covered column gets a read.
      if (!pBest || nScore > aScore[size_t(c - L)]) {
        pBest = p;
        aScore[size_t(c - L)] = nScore;
      }
    }
}

bool tearContig::doTear() {
  Contig* pOld = pContig_;
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  Assembly* pAssembly = pSorVel && pSorVel->pAssembly_ ? pSorVel->pAssembly_ : pOld->pAssembly_;

  // the window or the contig may have gone while the dialog was open
  if (pContigWin_ && (!pSorVel || pSorVel->apContigWin_.indexByPointers(pContigWin_) < 0)) pContigWin_ = nullptr;
  if (!pAssembly || pAssembly->dapContigs_.indexByPointers(pOld) < 0) {
    popupErrorMessage("This contig has changed too much.");
    return false;
  }

  // 1. the cursor
  if (pContigWin_ && pContigWin_->editCursor_.bIsSet()) {
    pContigWin_->editCursor_.validate();
    const int nCursor = pContigWin_->editCursor_.nConsPos_;
    if (nCursor != nTearConsPos_) {
      const RWCString soQuestion = "You have moved the cursor from " +
                                   soAddCommas(long(pOld->nUnpaddedIndex(nTearConsPos_))) + " to " +
                                   soAddCommas(long(pOld->nUnpaddedIndex(nCursor))) +
                                   ".\nThe tear will be done with respect to the first position.\nIs that ok?";
      if (!bModelGetAnswerYesNo(soQuestion)) return false;
      // the contig may have gone while the question waited
      if (pContig_ != pOld) {
        popupErrorMessage("This contig has changed too much.");
        return false;
      }
    }
  }

  // 2. sides
  aReadsForLeftContig_.clear();
  aReadsForRightContig_.clear();
  for (int n = 0; n < pOld->apLocatedFragment_.length(); ++n) {
    LocatedFragment* p = pOld->apLocatedFragment_[size_t(n)];
    // The left side gets reads that end before the tear and highlighted reads that start at or
    // before it; every other read goes right, including unhighlighted spanning reads.
    if (p->nGetAlignEnd() < nTearConsPos_ || (p->nGetAlignStart() <= nTearConsPos_ && p->bHighlighted_))
      aReadsForLeftContig_.push_back(p);
    else
      aReadsForRightContig_.push_back(p);
  }
  // Each read lands on exactly one side.
  assertTear(int(aReadsForLeftContig_.size() + aReadsForRightContig_.size()) == pOld->apLocatedFragment_.length(),
             "aReadsForLeftContig_.length() + aReadsForRightContig_.length() == pContig_->nGetNumberOfFragsInContig()",
             __LINE__);

  // 3. both sides must have reads
  if (aReadsForLeftContig_.empty()) {
    popupErrorMessage("You are putting all of the reads into the right contig so this is not a tear");
    return false;
  }
  if (aReadsForRightContig_.empty()) {
    popupErrorMessage("You are putting all of the reads into the left contig so this is not a tear");
    return false;
  }

  // 4. the torn region
  auto extremes = [](const std::vector<LocatedFragment*>& a, LocatedFragment*& pLeftmost, LocatedFragment*& pRightmost) {
    // The list is never empty here, because both sides were checked above.
    pLeftmost = pRightmost = a[0];
    for (LocatedFragment* p : a) {
      if (p->nGetAlignStart() < pLeftmost->nGetAlignStart()) pLeftmost = p;
      if (p->nGetAlignEnd() > pRightmost->nGetAlignEnd()) pRightmost = p;
    }
  };
  LocatedFragment *pLeftLeftmost, *pLeftRightmost, *pRightLeftmost, *pRightRightmost;
  extremes(aReadsForLeftContig_, pLeftLeftmost, pLeftRightmost);
  extremes(aReadsForRightContig_, pRightLeftmost, pRightRightmost);
  // The torn region runs from the later of the two sides' leftmost starts to the earlier of their
  // rightmost ends. Example: left reads spanning 1..500 and right reads spanning 400..900 give
  // 400..500. When the sides do not overlap, the region shrinks to the tear position alone.
  int L = std::max(pLeftLeftmost->nGetAlignStart(), pRightLeftmost->nGetAlignStart());
  int R = std::min(pLeftRightmost->nGetAlignEnd(), pRightRightmost->nGetAlignEnd());
  if (R < L) L = R = nTearConsPos_;
  nLeftEndOfTear_ = L;
  nRightEndOfTear_ = R;
  std::cout << "tearing contigs from " << pOld->nUnpaddedIndex(L) << " to " << pOld->nUnpaddedIndex(R) << std::endl;

  // 5. the order of the two sides
  if (pRightLeftmost->nGetAlignStart() < pLeftLeftmost->nGetAlignStart()) {
    popupErrorMessage(
        "There is a problem because the new right contig has a read %s which has left position %d which is more "
        "left than any read in the new left contig.  (The leftmost position of the left contig is %d due to read "
        "%s.) Thus this is not a tear.  Instead you could use PutReadIntoItsOwnContig",
        pRightLeftmost->soGetName().data(), pOld->nUnpaddedIndex(pRightLeftmost->nGetAlignStart()),
        pOld->nUnpaddedIndex(pLeftLeftmost->nGetAlignStart()), pLeftLeftmost->soGetName().data());
    return false;
  }
  if (pLeftRightmost->nGetAlignEnd() > pRightRightmost->nGetAlignEnd()) {
    popupErrorMessage(
        "There is a problem because the new left contig has a read %s which protrudes to the right to %d, further "
        "than any read in the new right contig.  (The rightmost read in the right contig is %s which extends to "
        "%d.)  Thus this is not a tear.  Instead you could use PutReadIntoItsOwnContig",
        pLeftRightmost->soGetName().data(), pOld->nUnpaddedIndex(pLeftRightmost->nGetAlignEnd()),
        pRightRightmost->soGetName().data(), pOld->nUnpaddedIndex(pRightRightmost->nGetAlignEnd()));
    return false;
  }

  // 6. the reads of each side in the torn region
  aLeftReadsInTornRegion_.clear();
  aRightReadsInTornRegion_.clear();
  // A read belongs to the torn region when its aligned range overlaps L..R.
  for (LocatedFragment* p : aReadsForLeftContig_)
    if (p->nGetAlignStart() <= R && p->nGetAlignEnd() >= L) aLeftReadsInTornRegion_.push_back(p);
  for (LocatedFragment* p : aReadsForRightContig_)
    if (p->nGetAlignStart() <= R && p->nGetAlignEnd() >= L) aRightReadsInTornRegion_.push_back(p);

  // 7. each side covers the torn region
  const bool bLeftOK = bCheckContiguous(nLeft);
  const bool bRightOK = bCheckContiguous(nRight);
  if (!bLeftOK || !bRightOK) return false;

  // the old segments are checked before anything changes
  if (pOld->baseSegArray_.length() > 0) {
    assertTear(pOld->baseSegArray_.bGetDataStructureOk(false), "pContig_->baseSegArray_.bGetDataStructureOk( false )",
               __LINE__);
    // buildLeftContig copies the segments up to the one holding L, so a missing segment there is
    // caught before anything changes.
    if (L > 1 && pOld->baseSegArray_.nGetBaseSegmentIndexByConsPos(L) < 0) {
      std::cerr << "nLastBaseSegmentToBeTransferred == RW_NPOS, nLeftEndOfTear_ = " << L << std::endl;
      assertTear(false, "nLastBaseSegmentToBeTransferred != RW_NPOS", __LINE__);
    }
  }
  // The region, clipped to the old contig, must hold at least one column.
  assertTear(std::max(L, 1) <= std::min(R, pOld->length()), "max( L, 1 ) <= min( R, N )", __LINE__);

  // 8.-10. the journal
  {
    // The journal record names the tear and the cursor of each contig window on this contig, and
    // it is written before the assembly changes.
    RWCString soRecord = "!tearing contig " + pOld->soGetName() + " with cursor at unpadded pos " +
                         RWCString(long(pOld->nUnpaddedIndex(nTearConsPos_))) + " padded pos " +
                         RWCString(long(nTearConsPos_)) + " at " + soGetDateTime(2) + "\n!reads at cursor:";
    if (pSorVel)
      for (int n = pSorVel->apContigWin_.length() - 1; n >= 0; --n) {
        ContigWin* pWin = pSorVel->apContigWin_[size_t(n)];
        if (pWin->pContig_ != pOld || !pWin->editCursor_.bIsSet()) continue;
        const EditCursor& cursor = pWin->editCursor_;
        const int p = cursor.nConsPos_;
        const int u = pOld->nUnpaddedIndex(p);
        RWCString soLine = "! cursor on one contigwin was on contig " + cursor.pGetContigEvenIfCursorIsOnRead()->soGetName();
        if (cursor.pLocFrag_)
          soLine += " on read " + cursor.pLocFrag_->soGetName() + " at unpadded cons pos " + RWCString(long(u)) +
                    " and padded " + RWCString(long(p));
        else
          soLine += " on consensus at unpadded " + RWCString(long(u)) + " and padded " + RWCString(long(p));
        soRecord += "\n" + soLine;
      }
    journalLine(pAssembly, soRecord);
  }
  // the assembly view shows the old contig: it closes now, and one that was
  // open opens again on the two new contigs
  const bool bAssemblyViewWasOpen = pSorVel && pSorVel->pAssemblyView_;
  if (pSorVel) pSorVel->whatToDoBeforeModifyAssembly();

  // 11. editable again; the old contig's windows close
  if (pAssembly) pAssembly->clearReadOnly();
  // Cleared before the old contig's windows are deleted, because this window may be one of them.
  pContigWin_ = nullptr;
  if (pSorVel) pSorVel->deleteAllContigWinsForContig(pOld);

  // 12.-13.
  buildLeftContig();
  buildRightContig();
  handOverConsensusTags();

  // 14. the old contig goes; its reads and tags belong to the new ones
  while (pOld->apLocatedFragment_.length() > 0) pOld->apLocatedFragment_.removeLast();
  pOld->aConsensusTags_.clear();
  delete pOld;
  // No pointer to the deleted contig stays in this object.
  pContig_ = nullptr;
  if (pAssembly) pAssembly->setReadsSortedByReadNameOutOfDate();
  pNewLeftContig_->setChanged();
  pNewRightContig_->setChanged();
  if (pAssembly) pAssembly->bChanged_ = true;
  // the note goes over the right contig's window
  Widget widRightContigWindow = nullptr;
  if (pSorVel) {
    updateMainWindowContigList();
    if (bRestructureGraphicalMode()) {
      // The left window scrolls to the end of its contig and the right window to the start of its
      // contig, the two sides of the tear.
      pSorVel->pScrollExistingContigWinOrMakeNewContigWin(pNewLeftContig_, pNewLeftContig_->length());
      ContigWin* pRight = pSorVel->pScrollExistingContigWinOrMakeNewContigWin(pNewRightContig_, 1);
      if (pRight && pRight->pGuiContigWin_) widRightContigWindow = pRight->pGuiContigWin_->widTopLevel_;
    }
    // Undos are disallowed once the old contig has been replaced.
    pSorVel->disallowUndos();
    pSorVel->reopenAssemblyViewAfterChange(bAssemblyViewWasOpen);
  }
  // It says what must be done before any other edit: placed over the right
  // contig's window, and kept over every window (the rebuilt assembly view
  // opens over that window and takes the next click).
  popupNoteOverAllWindows(widRightContigWindow,
                          "tear complete.  You must save the assembly before doing any other edits or else "
                          "the .wrk recovery file will not be usable and sorvel may crash if you try to undo "
                          "any edits");
  return true;
}

void tearContig::buildLeftContig() {
  Contig* pOld = pContig_;
  Assembly* pAssembly = pOld->pAssembly_;
  const int L = nLeftEndOfTear_, R = nRightEndOfTear_, N = pOld->length();
  const RWCString soName = pAssembly->soGetNewContigName();
  // The name comes from the assembly and is noted in the run's list; the contig joins the assembly
  // before reads move in.
  Contig* pLeft = new Contig((char*)soName.data(), int(aReadsForLeftContig_.size()), 0, pOld->bComplemented_, pAssembly);
  pNewLeftContig_ = pLeft;
  pAssembly->addContig(pLeft);
  noteNewContigName(soName);
  // Whole-read items and tags move over with offset 0, because the left contig keeps the old
  // padded positions.
  for (LocatedFragment* p : aReadsForLeftContig_) {
    pOld->takeOutWholeReadItemsOf(p);
    p->pContig_ = pLeft;
    p->transferTagsToNewContig(pLeft, 0);
    pLeft->addLocatedFragment(p);
    pLeft->addWholeReadItemsOf(p);
  }
  std::vector<LocatedFragment*> aBest;
  findBestReadPerColumn(aLeftReadsInTornRegion_, aBest);
  // Columns 1..L-1 are copied from the old contig, then L..R, clipped to 1..N, come from the best
  // left-side read of each column. Example: N = 1000, L = 400, R = 500 give a left contig of 500
  // columns.
  const int nFrom = std::max(L, 1), nTo = std::min(R, N);
  pLeft->resize(std::max(nTo, 0) + 1);
  for (int c = 1; c <= L - 1 && c <= N; ++c) pLeft->append((*pOld)[c]);
  for (int c = nFrom; c <= nTo; ++c) {
    // Never null, because bCheckContiguous passed for this side's reads over L..R; the read's
    // aligned region grows to cover the column it supplies.
    LocatedFragment* p = aBest[size_t(c - L)];
    pLeft->append(p->ntGetFragFromConsPos(c));
    p->extendAlignedRegion(c);
  }
  pLeft->updateFirstAndLastDisplayableContigPos();
  pLeft->setUnpaddedPositionsArray();
  pLeft->setPaddedPositionsArray();
  // Segments are rebuilt only when the old contig had any. Segments before the one holding L are
  // copied, that segment is cut to end at L - 1, and each torn column gets a one-column segment of
  // its best read.
  if (pOld->baseSegArray_.length() > 0) {
    if (L > 1) {
      const int i = pOld->baseSegArray_.nGetBaseSegmentIndexByConsPos(L);
      for (int n = 0; n < i; ++n) {
        const BaseSegment* pBs = pOld->baseSegArray_[n];
        pLeft->baseSegArray_.insert(new BaseSegment(pBs->pLocFrag_, pBs->nStartInConsensus_, pBs->nEndInConsensus_));
      }
      const BaseSegment* pBs = pOld->baseSegArray_[i];
      if (pBs->nStartInConsensus_ < L) {
        assertTear(pBs->nEndInConsensus_ >= L, "pBaseSegment->nEndInConsensus_ >= nLeftEndOfTear_", __LINE__);
        pLeft->baseSegArray_.insert(new BaseSegment(pBs->pLocFrag_, pBs->nStartInConsensus_, L - 1));
      }
    }
    for (int c = nFrom; c <= nTo; ++c) pLeft->baseSegArray_.insert(new BaseSegment(aBest[size_t(c - L)], c, c));
  }
  // Consensus qualities are recomputed only over the torn columns.
  pLeft->recalculateConsensusQualitiesAndChange(nFrom, std::min(R, pLeft->length()));
}

void tearContig::buildRightContig() {
  Contig* pOld = pContig_;
  Assembly* pAssembly = pOld->pAssembly_;
  const int L = nLeftEndOfTear_, R = nRightEndOfTear_, N = pOld->length();
  // Shifts old positions so that old column L becomes column 1 of the right contig. Example: L =
  // 400 gives an offset of -399, so old column 500 becomes 101. When L < 1 there is no shift, and
  // old column 1 stays first.
  const int nOffset = L < 1 ? 0 : 1 - L;
  const RWCString soName = pAssembly->soGetNewContigName();
  Contig* pRight =
      new Contig((char*)soName.data(), int(aReadsForRightContig_.size()), 0, pOld->bComplemented_, pAssembly);
  pNewRightContig_ = pRight;
  pAssembly->addContig(pRight);
  noteNewContigName(soName);
  std::vector<LocatedFragment*> aBest;
  findBestReadPerColumn(aRightReadsInTornRegion_, aBest);
  const int nFrom = std::max(L, 1), nTo = std::min(R, N);
  pRight->resize(size_t(std::max(N - nFrom + 1, 0) + 1));
  for (int c = nFrom; c <= nTo; ++c) {
    LocatedFragment* p = aBest[size_t(c - L)];
    pRight->append(p->ntGetFragFromConsPos(c));
    p->extendAlignedRegion(c);
  }
  // After the torn columns, the old columns past R are copied unchanged.
  for (int c = R + 1; c <= N; ++c) pRight->append((*pOld)[c]);
  // Reads move with the same offset, so their positions match the shifted consensus.
  for (LocatedFragment* p : aReadsForRightContig_) p->moveReadAndReadTagsToNewContig(pRight, nOffset);
  pRight->updateFirstAndLastDisplayableContigPos();
  pRight->setUnpaddedPositionsArray();
  pRight->setPaddedPositionsArray();
  if (pOld->baseSegArray_.length() > 0) {
    for (int c = nFrom; c <= nTo; ++c)
      pRight->baseSegArray_.insert(new BaseSegment(aBest[size_t(c - L)], c + nOffset, c + nOffset));
    if (R < N) {
      // Old segments from the one holding R + 1 onwards are shifted over, and the first of them is
      // cut to start at R + 1; segments ending before R + 1 are skipped. A negative index starts
      // the copy from segment 0.
      const int i = pOld->baseSegArray_.nGetBaseSegmentIndexByConsPos(R + 1);
      for (int n = std::max(i, 0); n < pOld->baseSegArray_.length(); ++n) {
        const BaseSegment* pBs = pOld->baseSegArray_[n];
        const int nStart = n == i ? R + 1 : pBs->nStartInConsensus_;
        if (pBs->nEndInConsensus_ < R + 1) continue;
        pRight->baseSegArray_.insert(new BaseSegment(pBs->pLocFrag_, nStart + nOffset, pBs->nEndInConsensus_ + nOffset));
      }
    }
    // Both new contigs' segment arrays are checked here, after both have been built.
    assertTear(pNewLeftContig_->baseSegArray_.bGetDataStructureOk(false),
               "pNewLeftContig_->baseSegArray_.bGetDataStructureOk( false )", __LINE__);
    assertTear(pRight->baseSegArray_.bGetDataStructureOk(false),
               "pNewRightContig_->baseSegArray_.bGetDataStructureOk( false )", __LINE__);
  }
  // Recomputed over columns 1 to R + offset, which is the torn region in the new numbering.
  pRight->recalculateConsensusQualitiesAndChange(1, std::min(R + nOffset, pRight->length()));
}

void tearContig::handOverConsensusTags() {
  Contig* pOld = pContig_;
  const int L = nLeftEndOfTear_, R = nRightEndOfTear_;
  const int nOffset = L < 1 ? 0 : 1 - L;
  // Tags that touch the region and cannot go to one side go to the contig with the longer unpadded
  // length; a tie goes left.
  const bool bLeftLonger = pNewLeftContig_->nGetUnpaddedSeqLength() >= pNewRightContig_->nGetUnpaddedSeqLength();
  for (int n = 0; n < pOld->aConsensusTags_.length(); ++n) {
    tag* pTag = pOld->aConsensusTags_[size_t(n)];
    int& s = pTag->nPaddedConsPosStart_;
    int& e = pTag->nPaddedConsPosEnd_;
    bool bToLeft;
    // A tag that ends by R and starts before L goes left, and one that starts at or after L and
    // ends past R goes right. Any other tag goes to the longer side, clipped at R on the left or
    // at L on the right. Example: L 400, R 500 and a tag 350..600 with the left side longer become
    // 350..500 on the left.
    if (e <= R && s < L)
      bToLeft = true;
    else if (s >= L && e > R)
      bToLeft = false;
    else {
      bToLeft = bLeftLonger;
      if (bToLeft && e > R) e = R;
      if (!bToLeft && s < L) s = L;
    }
    if (bToLeft) {
      pTag->pContig_ = pNewLeftContig_;
      pNewLeftContig_->addConsensusTag(pTag);
    } else {
      // Right-side tags shift by the same offset as the right contig's columns; each tag object
      // itself moves, with its contig pointer updated.
      s += nOffset;
      e += nOffset;
      pTag->pContig_ = pNewRightContig_;
      pNewRightContig_->addConsensusTag(pTag);
    }
  }
}
