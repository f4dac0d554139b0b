/*
 * Keeps, for one contig, the ordered array of base segments that say which read supplies each
 * padded consensus position, and keeps it consistent through edits, complementing, checks and
 * repairs. The array owns its segments and is sorted by start; lookups are binary searches that
 * rely on that order, while shifts adjust every segment's ends in place. Edits that give one read
 * a region go through BaseSegChanges records: setBaseSegToFragRegion builds the inserted and
 * deleted segments, makeBsChanges consolidates and applies them, and undoBaseSegChanges reverses
 * them by swapping the roles of the two lists. Repairs fill gaps by searching reads whose bases
 * match the consensus, and tag the mended range.
 */
#include "baseSegment.h"

#include <cstdio>
#include <iostream>

#include "contig.h"
#include "locatedFragment.h"
#include "soAddCommas.h"
#include "soFormat.h"
#include "tag.h"
#include "toolkitHooks.h"
#include "vek_exception.h"

// Failures report this file's name and the macro's own line, and throw rather than abort.
#define BS_ASSERT(cond, text) \
  do { \
    if (!(cond)) throwFailedAssertion("basesegment.cpp", __LINE__, text); \
  } while (0)

static std::ostream& runOutput() {
  // A hook may supply the stream; when no hook is set or it returns null, output goes to standard
  // error.
  std::ostream* (*pfn)() = getToolkitHooks().pfnRunOutputStream;
  std::ostream* pOs = pfn ? pfn() : nullptr;
  return pOs ? *pOs : std::cerr;
}

static RWCString soSegmentLine(const BaseSegment& bs, int nIndex) {
  const RWCString soStart = soAddCommas(bs.nStartInConsensus_);
  const RWCString soEnd = soAddCommas(bs.nEndInConsensus_);
  const RWCString& soRead = bs.pLocFrag_->soGetName();
  // Start and end get thousands separators and are right-aligned in ten columns, then come the
  // read name and the index; both dump methods use this format.
  return soFormat("%10s %10s %s %d\n", soStart.data(), soEnd.data(), soRead.data(), nIndex);
}

// ---- BaseSegment ----

void BaseSegment::complementBaseSegment() {
  // The contig mirrors the two padded positions; the array must then be reversed to stay sorted,
  // as complementBaseSegArray does.
  pLocFrag_->pContig_->complementEndPoints(nStartInConsensus_, nEndInConsensus_);
}

void BaseSegment::dumpBaseSegment() const {
  runOutput() << "read: " << pLocFrag_->soGetName() << " padded: " << soAddCommas(nStartInConsensus_)
              << " to " << soAddCommas(nEndInConsensus_) << "\n";
  runOutput().flush();
}

std::ostream& operator<<(std::ostream& os, const BaseSegment& bs) {
  // A segment without a read prints an empty name instead of dereferencing null.
  os << "<BaseSegment Read=" << (bs.pLocFrag_ ? bs.pLocFrag_->soGetName().data() : "")
     << " StartInCons=" << bs.nStartInConsensus_ << " EndInCons=" << bs.nEndInConsensus_ << ">"
     << std::endl;
  return os;
}

// ---- BaseSegArray: lookups ----

BaseSegArray::BaseSegArray(int nCapacity, Contig* pContig)
    : dapBs_(nCapacity, (char*)"BaseSegArray dapBs_"), pContig_(pContig) {}

// Every segment still held is destroyed, since the array owns them.
BaseSegArray::~BaseSegArray() { dapBs_.clearAndDestroy(); }

void BaseSegArray::insert(BaseSegment* pBs) {
  // usually appended in order; otherwise the first later start moves right
  int n = dapBs_.length();
  while (n > 0 && pBs->nStartInConsensus_ < dapBs_[n - 1]->nStartInConsensus_) --n;
  // Equal starts do not move the new segment to their left, so it lands after them.
  dapBs_.insertAt(n, pBs);
}

int BaseSegArray::nGetBaseSegmentIndexByConsPos(int nConsPos) const {
  // the segment with the largest start at or below the position
  int nLow = 0, nHigh = dapBs_.length() - 1, nFound = -1;
  // For segments [1,10], [11,20], [21,30] and position 15 the search ends on index 1; position 35
  // ends on index 2 by start, but that segment ends at 30, so the result is -1.
  while (nLow <= nHigh) {
    const int nMid = nLow + (nHigh - nLow) / 2;
    if (dapBs_[nMid]->nStartInConsensus_ <= nConsPos) {
      nFound = nMid;
      nLow = nMid + 1;
    } else {
      nHigh = nMid - 1;
    }
  }
  // A position in a gap between segments, or before the first start, gives -1.
  if (nFound < 0 || dapBs_[nFound]->nEndInConsensus_ < nConsPos) return -1;
  return nFound;
}

BaseSegment* BaseSegArray::pGetBaseSegmentByConsPos(int nConsPos) const {
  const int n = nGetBaseSegmentIndexByConsPos(nConsPos);
  return n < 0 ? nullptr : dapBs_[n];
}

bool BaseSegArray::bIsInBaseSegment(int nConsPos, const LocatedFragment* pLocFrag) const {
  const BaseSegment* pBs = pGetBaseSegmentByConsPos(nConsPos);
  // True only when the segment covering the position belongs to this very fragment, compared by
  // pointer.
  return pBs && pBs->pLocFrag_ == pLocFrag;
}

int BaseSegArray::nGetBaseSegmentAtOrAfterConsPos(int nConsPos) const {
  int nLow = 0, nHigh = dapBs_.length() - 1, nFound = -1;
  // Finds the lowest index whose end reaches the position: with [1,10], [11,20] and position 12
  // that is index 1, and beyond the last end it is -1. This relies on ends rising with starts, as
  // they do in a non-overlapping array.
  while (nLow <= nHigh) {
    const int nMid = nLow + (nHigh - nLow) / 2;
    if (dapBs_[nMid]->nEndInConsensus_ >= nConsPos) {
      nFound = nMid;
      nHigh = nMid - 1;
    } else {
      nLow = nMid + 1;
    }
  }
  return nFound;
}

bool BaseSegArray::bIsBaseSegArraySorted(int& nBad) const {
  for (int n = 0; n + 1 < dapBs_.length(); ++n) {
    // The test is strict: two segments with the same start fail, and nBad is the index of the
    // first of the pair.
    if (!(dapBs_[n]->nStartInConsensus_ < dapBs_[n + 1]->nStartInConsensus_)) {
      nBad = n;
      return false;
    }
  }
  return true;
}

// ---- shifts and mirrors ----

void BaseSegArray::adjustSegsForInsertionAtPos(int nConsPos) {
  for (int n = 0; n < dapBs_.length(); ++n) {
    BaseSegment* pBs = dapBs_[n];
    // For an insertion at p, a segment ending at or after p grows by one at its end and also
    // shifts when it starts after p: [5,9] with p 5 becomes [5,10], and [6,9] becomes [7,10].
    // Segments ending before p stay as they are.
    if (pBs->nEndInConsensus_ >= nConsPos) {
      ++pBs->nEndInConsensus_;
      if (pBs->nStartInConsensus_ > nConsPos) ++pBs->nStartInConsensus_;
    }
  }
}

void BaseSegArray::adjustSegsForDeletionAtPos(int nConsPos) {
  for (int n = 0; n < dapBs_.length(); ++n) {
    BaseSegment* pBs = dapBs_[n];
    // Deletion mirrors insertion: with p 5, [5,9] becomes [5,8] and [6,9] becomes [5,8].
    if (pBs->nEndInConsensus_ >= nConsPos) {
      --pBs->nEndInConsensus_;
      if (pBs->nStartInConsensus_ > nConsPos) --pBs->nStartInConsensus_;
    }
  }
}

void BaseSegArray::reverseBaseSegArray() {
  for (int nLeft = 0, nRight = dapBs_.length() - 1; nLeft < nRight; ++nLeft, --nRight) {
    BaseSegment* p = dapBs_[nLeft];
    dapBs_[nLeft] = dapBs_[nRight];
    dapBs_[nRight] = p;
  }
}

void BaseSegArray::complementBaseSegArray() {
  for (int n = 0; n < dapBs_.length(); ++n) dapBs_[n]->complementBaseSegment();
  // Complementing turns ascending starts into descending ones, so reversing restores the ascending
  // order, which the assertion then checks strictly pair by pair.
  reverseBaseSegArray();
  for (int nIndex = 0; nIndex + 1 < dapBs_.length(); ++nIndex)
    BS_ASSERT(*dapBs_[nIndex] < *dapBs_[nIndex + 1], "*dapBs_[ nIndex ] < *dapBs_[ nIndex + 1 ]");
}

// removeAt hands back the pointer, which is deleted here because the array owns it.
void BaseSegArray::removeAndDestroy(int nIndex) { delete dapBs_.removeAt(nIndex); }

void BaseSegArray::removeBaseSegmentsToRight(int nConsPos) {
  int nBaseSeg = nGetBaseSegmentAtOrAfterConsPos(nConsPos);
  if (nBaseSeg < 0) return;
  int nFirstToRemove = nBaseSeg;
  // A segment straddling the cut is trimmed to end just before it and kept: with [8,15] and cut 12
  // it becomes [8,11], and every segment from the next index on is destroyed.
  if (dapBs_[nBaseSeg]->nStartInConsensus_ < nConsPos) {
    dapBs_[nBaseSeg]->nEndInConsensus_ = nConsPos - 1;
    nFirstToRemove = nBaseSeg + 1;
  }
  // the array owns its segments: those taken out are destroyed
  for (int n = dapBs_.length() - 1; n >= nFirstToRemove; --n) removeAndDestroy(n);
}

// ---- checks ----

bool BaseSegArray::bGetDataStructureOk(bool bCheckEnds) const {
  const int nSegs = dapBs_.length();
  // An empty array passes every check, including the end checks.
  if (nSegs == 0) return true;
  for (int i = 0; i < nSegs; ++i) {
    const BaseSegment* pBs = dapBs_[i];
    const LocatedFragment* pLocFrag = pBs->pLocFrag_;
    if (pBs->nStartInConsensus_ > pBs->nEndInConsensus_) {
      std::cerr << "base segment " << i << " has nGetStartInConsensus() = " << pBs->nStartInConsensus_
                << " and nGetEndInConsensus() = " << pBs->nEndInConsensus_
                << " but start should be <= end" << std::endl;
      std::cerr << "base segment for read " << pLocFrag->soGetName() << " in contig "
                << pContig_->soGetName() << std::endl;
      return false;
    }
    // Each segment must lie inside its own read's aligned range.
    if (pLocFrag->nGetAlignStart() > pBs->nStartInConsensus_ ||
        pBs->nEndInConsensus_ > pLocFrag->nGetAlignEnd()) {
      std::cerr << "base segment from padded cons pos " << pBs->nStartInConsensus_ << " to "
                << pBs->nEndInConsensus_ << " is not within read " << pLocFrag->soGetName()
                << " which lies within padded cons pos " << pLocFrag->nGetAlignStart() << " to "
                << pLocFrag->nGetAlignEnd() << std::endl;
      return false;
    }
    // Touching segments such as [1,10] and [11,20] pass, while [1,10] and [10,20] overlap and
    // fail; gaps between segments are not checked here.
    if (i > 0 && dapBs_[i - 1]->nEndInConsensus_ >= pBs->nStartInConsensus_) {
      std::cerr << "not strictly increasing at " << i << std::endl;
      const int nLast = i + 1 < nSegs ? i + 1 : i;
      for (int j = i - 1; j <= nLast; ++j) std::cerr << "index " << j << " " << *dapBs_[j];
      const int nFrom = dapBs_[i - 1]->nStartInConsensus_;
      const int nTo = dapBs_[nLast]->nEndInConsensus_;
      std::cerr << "base from " << nFrom << " to " << nTo << std::endl;
      for (int p = nFrom; p <= nTo; ++p)
        if (p >= 1 && p <= pContig_->length()) std::cerr << (*pContig_)[p].cBase_;
      std::cerr << std::endl;
      return false;
    }
  }
  // With false only the per-segment and ordering rules apply; the array then need not start at 1
  // or end at the contig's length.
  if (!bCheckEnds) return true;
  if (dapBs_[0]->nStartInConsensus_ != 1) {
    std::cerr << "Base segment 0 of contig " << pContig_->soGetName()
              << " is not at position 1--it should be" << std::endl;
    return false;
  }
  const BaseSegment* pLast = dapBs_[nSegs - 1];
  if (pLast->nEndInConsensus_ != pContig_->length()) {
    std::cerr << "In contig " << pContig_->soGetName() << " last base segment (" << nSegs - 1
              << ") should end on the last padded consensus base (" << pContig_->length()
              << ") but instead ends on " << pLast->nEndInConsensus_ << std::endl;
    return false;
  }
  return true;
}

// ---- repairs ----

void BaseSegArray::forceSegsToBeContiguous() {
  for (int i = 1; i < dapBs_.length(); ++i) {
    BaseSegment* pPrev = dapBs_[i - 1];
    BaseSegment* pThis = dapBs_[i];
    if (pPrev->nEndInConsensus_ == pThis->nStartInConsensus_ - 1) continue;
    // A gap or an overlap is closed by moving the previous end when its read reaches far enough,
    // otherwise by moving the next start back when its read does. For [1,10] from a read aligned
    // to 25 followed by [14,20], the first becomes [1,13]; for [1,10] followed by [8,20] it
    // becomes [1,7].
    if (pPrev->pLocFrag_->nGetAlignEnd() >= pThis->nStartInConsensus_ - 1) {
      pPrev->nEndInConsensus_ = pThis->nStartInConsensus_ - 1;
    } else if (pThis->pLocFrag_->nGetAlignStart() <= pPrev->nEndInConsensus_ + 1) {
      pThis->nStartInConsensus_ = pPrev->nEndInConsensus_ + 1;
    } else {
      std::cerr << "could not make base segments contiguous at padded pos "
                << pPrev->nEndInConsensus_ + 1 << " after read " << pPrev->pLocFrag_->soGetName()
                << std::endl;
    }
  }
}

void BaseSegArray::fixBaseSegments() {
  const int L = pContig_->length();
  // Walking from the last index down means a segment removed at i never shifts one still to be
  // visited.
  for (int i = dapBs_.length() - 1; i >= 0; --i) {
    if (i >= dapBs_.length()) continue;
    const BaseSegment* pBs = dapBs_[i];
    const LocatedFragment* pLocFrag = pBs->pLocFrag_;
    if (pBs->nStartInConsensus_ < pLocFrag->nGetAlignStart() || pBs->nEndInConsensus_ < pBs->nStartInConsensus_ ||
        pBs->nEndInConsensus_ > pLocFrag->nGetAlignEnd()) {
      std::cerr << "Base segment in contig " << pContig_->soGetName() << " from padded cons pos "
                << pBs->nStartInConsensus_ << " to " << pBs->nEndInConsensus_ << " is not within read "
                << pLocFrag->soGetName() << " which lies within padded cons pos "
                << pLocFrag->nGetAlignStart() << " to " << pLocFrag->nGetAlignEnd() << " in contig "
                << pContig_->soGetName() << std::endl;
      std::cerr << "Sorvel is repairing base segments." << std::endl;
      fixBaseSegment(i);
    } else if (pBs->nStartInConsensus_ < 1 || pBs->nEndInConsensus_ > L) {
      std::cerr << "Base segment in contig " << pContig_->soGetName() << " from padded cons pos "
                << pBs->nStartInConsensus_ << " to " << pBs->nEndInConsensus_
                << " is not within the contig which goes from " << 1 << " to " << L << std::endl;
      std::cerr << "Sorvel is repairing base segments." << std::endl;
      fixBaseSegment(i);
    }
  }
  if (dapBs_.length() == 0) {
    std::cerr << "all base segments have been deleted for contig " << pContig_->soGetName() << std::endl;
    return;
  }
  const BaseSegment* pFirst = dapBs_[0];
  if (pFirst->nStartInConsensus_ != 1) {
    std::cerr << "Base segment 0 of contig " << pContig_->soGetName() << " is from "
              << pFirst->nStartInConsensus_ << " to " << pFirst->nEndInConsensus_
              << " but should start at 1 so attempting to fix this" << std::endl;
    // Only a late start is filled from reads; a start below 1 is reported here but not repaired.
    if (pFirst->nStartInConsensus_ > 1) fixBaseSegmentAtBeginning();
  }
  const int nLast = dapBs_.length() - 1;
  const BaseSegment* pLast = dapBs_[nLast];
  if (pLast->nEndInConsensus_ != L) {
    std::cerr << "Last base segment " << nLast << " in contig " << pContig_->soGetName() << " in read "
              << pLast->pLocFrag_->soGetName() << " is from " << pLast->nStartInConsensus_ << " to "
              << pLast->nEndInConsensus_ << " but contig ends at " << L << " so attempting to fix this"
              << std::endl;
    // Only an end short of L is filled; an end past L is reported but not repaired.
    if (pLast->nEndInConsensus_ < L) fixBaseSegmentAtEnd();
  }
}

void BaseSegArray::fixBaseSegment(int nIndex) {
  BaseSegment* pBs = dapBs_[nIndex];
  const int L = pContig_->length();
  // Clips first to the contig, then to the read: for a segment [0,12] in a contig of length 10
  // from a read aligned 3 to 20 the result is [3,10], and positions 1 to 2 are refilled from other
  // reads.
  const int nContigStart = pBs->nStartInConsensus_ > 1 ? pBs->nStartInConsensus_ : 1;
  const int nContigEnd = pBs->nEndInConsensus_ < L ? pBs->nEndInConsensus_ : L;
  if (nContigStart > nContigEnd) {
    removeAndDestroy(nIndex);
    return;
  }
  const LocatedFragment* pLocFrag = pBs->pLocFrag_;
  const int nReadStart = nContigStart > pLocFrag->nGetAlignStart() ? nContigStart : pLocFrag->nGetAlignStart();
  const int nReadEnd = nContigEnd < pLocFrag->nGetAlignEnd() ? nContigEnd : pLocFrag->nGetAlignEnd();
  // When the segment has no overlap with its own read it is dropped and the whole clipped range is
  // refilled.
  if (nReadStart > nReadEnd) {
    removeAndDestroy(nIndex);
    findReadsToMatchConsensus(nContigStart, nContigEnd);
    return;
  }
  pBs->nStartInConsensus_ = nReadStart;
  pBs->nEndInConsensus_ = nReadEnd;
  if (nContigStart < nReadStart) findReadsToMatchConsensus(nContigStart, nReadStart - 1);
  if (nReadEnd < nContigEnd) findReadsToMatchConsensus(nReadEnd + 1, nContigEnd);
}

void BaseSegArray::fixBaseSegmentAtBeginning() {
  findReadsToMatchConsensus(1, dapBs_[0]->nStartInConsensus_ - 1);
}

void BaseSegArray::fixBaseSegmentAtEnd() {
  findReadsToMatchConsensus(dapBs_[dapBs_.length() - 1]->nEndInConsensus_ + 1, pContig_->length());
}

void BaseSegArray::insertNewSegment(LocatedFragment* pLocFrag, int nStart, int nEnd) {
  // first index whose start is at or after the new start
  int nLow = 0, nHigh = dapBs_.length();
  while (nLow < nHigh) {
    const int nMid = nLow + (nHigh - nLow) / 2;
    if (dapBs_[nMid]->nStartInConsensus_ < nStart)
      nLow = nMid + 1;
    else
      nHigh = nMid;
  }
  dapBs_.insertAt(nLow, new BaseSegment(pLocFrag, nStart, nEnd));
}

void BaseSegArray::findReadsToMatchConsensus(int nLeft, int nRight) {
  const int L = pContig_->length();
  if (nLeft < 1 || nRight < nLeft || nRight > L) {
    std::cerr << "severe warning:  pContig_->nGetStartConsensusIndex() = " << 1
              << " nConsPosLeft = " << nLeft << " nConsPosRight = " << nRight
              << " pContig_->nGetEndConsensusIndex() = " << L
              << " while trying to fix corrupted base segments.  Aborting trying to fix base "
                 "segments.  Good luck!"
              << std::endl;
    return;
  }
  // Fragments are resorted when needed, so the search below visits them in the list's sorted
  // order.
  if (!pContig_->apLocatedFragment_.bSorted_) pContig_->apLocatedFragment_.resort();
  int p = nLeft;
  while (p <= nRight) {
    // Greedy filling: at each position the first fragment covering it whose base equals the
    // consensus base is taken, then extended while its bases keep matching. If that read matches
    // the first two consensus bases and differs at the third, it gets a two-base segment and a new
    // search starts at the third.
    const char cCons = (*pContig_)[p].cBase_;
    LocatedFragment* pFound = nullptr;
    for (int n = 0; n < pContig_->apLocatedFragment_.length() && !pFound; ++n) {
      LocatedFragment* pLocFrag = pContig_->apLocatedFragment_[n];
      if (pLocFrag->nGetAlignStart() <= p && p <= pLocFrag->nGetAlignEnd() &&
          pLocFrag->ntGetFragFromConsPos(p).cBase_ == cCons)
        pFound = pLocFrag;
    }
    if (!pFound) {
      std::cerr << "severe warning--cannot fix corrupted base segment at padded consensus base" << p
                << std::endl;
      // Filling stops at the first position no read matches; segments already inserted stay, and
      // no tag is added.
      return;
    }
    int nEnd = p;
    while (nEnd + 1 <= nRight && nEnd + 1 <= pFound->nGetAlignEnd() &&
           pFound->ntGetFragFromConsPos(nEnd + 1).cBase_ == (*pContig_)[nEnd + 1].cBase_)
      ++nEnd;
    insertNewSegment(pFound, p, nEnd);
    p = nEnd + 1;
  }
  // A consensus tag over the whole requested range marks where repairs rebuilt segments.
  pContig_->addConsensusTag(new tag(nullptr, pContig_, "sorvelFixedGoldenPath", nLeft, nRight, false, "",
                                    "sorvel", "", false));
}

// ---- recorded changes ----

static void insertSorted(RWTValOrderedVector<BaseSegment>& a, const BaseSegment& bs) {
  int n = a.length();
  while (n > 0 && bs.nStartInConsensus_ < a[n - 1].nStartInConsensus_) --n;
  a.insertAt(n, bs);
}

void BaseSegChanges::insertInserted(const BaseSegment& bs) { insertSorted(aInsertedBaseSegments_, bs); }
void BaseSegChanges::insertDeleted(const BaseSegment& bs) { insertSorted(aDeletedBaseSegments_, bs); }

void BaseSegChanges::dumpBaseSegments() const {
  std::ostream& os = runOutput();
  os << "inserted base segments:\n";
  for (int n = 0; n < aInsertedBaseSegments_.length(); ++n) os << soSegmentLine(aInsertedBaseSegments_[n], n);
  os << "deleted base segments:\n";
  for (int n = 0; n < aDeletedBaseSegments_.length(); ++n) os << soSegmentLine(aDeletedBaseSegments_[n], n);
  os.flush();
}

std::ostream& operator<<(std::ostream& os, const BaseSegChanges& changes) {
  os << "Inserted base segments:" << std::endl;
  for (int n = 0; n < changes.aInsertedBaseSegments_.length(); ++n)
    os << n << ": " << changes.aInsertedBaseSegments_[n];
  os << "Removed base segments:" << std::endl;
  for (int n = 0; n < changes.aDeletedBaseSegments_.length(); ++n)
    os << n << ": " << changes.aDeletedBaseSegments_[n];
  return os;
}

void consolidateChanges(BaseSegChanges* pChanges) {
  RWTValOrderedVector<BaseSegment>& aIns = pChanges->aInsertedBaseSegments_;
  // Adjacent inserted pieces from the same read merge: [5,9] and [10,14] of one read become
  // [5,14], since only the later end is carried over.
  if (aIns.length() >= 2) {
    int n = 0;
    while (n + 1 < aIns.length()) {
      if (aIns[n].pLocFrag_ == aIns[n + 1].pLocFrag_) {
        aIns[n].nEndInConsensus_ = aIns[n + 1].nEndInConsensus_;
        aIns.removeAt(n + 1);
      } else {
        ++n;
      }
    }
  }
  RWTValOrderedVector<BaseSegment>& aDel = pChanges->aDeletedBaseSegments_;
  // A single insertion equal to the single deletion changes nothing, so both are dropped and the
  // array is left as it is.
  if (aIns.length() == 1 && aDel.length() == 1 && aIns[0] == aDel[0]) {
    aIns.removeLast();
    aDel.removeLast();
  }
}

int BaseSegArray::nFindEqualSegment(const BaseSegment& bs) const {
  int nLow = 0, nHigh = dapBs_.length();
  while (nLow < nHigh) {
    const int nMid = nLow + (nHigh - nLow) / 2;
    if (dapBs_[nMid]->nStartInConsensus_ < bs.nStartInConsensus_)
      nLow = nMid + 1;
    else
      nHigh = nMid;
  }
  // Only the first segment with that start is compared; the result is -1 when it differs or no
  // segment has that start.
  if (nLow < dapBs_.length() && *dapBs_[nLow] == bs) return nLow;
  return -1;
}

void BaseSegArray::makeBsChanges(BaseSegChanges* pChanges) {
  consolidateChanges(pChanges);
  // Deletions go first, so an old and a new segment with the same start are never both present
  // during the lookups.
  for (int n = 0; n < pChanges->aDeletedBaseSegments_.length(); ++n)
    removeAndDestroy(nFindEqualSegment(pChanges->aDeletedBaseSegments_[n]));
  for (int n = 0; n < pChanges->aInsertedBaseSegments_.length(); ++n) {
    const BaseSegment& bs = pChanges->aInsertedBaseSegments_[n];
    insertNewSegment(bs.pLocFrag_, bs.nStartInConsensus_, bs.nEndInConsensus_);
  }
}

void BaseSegArray::undoBaseSegChanges(BaseSegChanges* pChanges) {
  // Undo runs the record backwards: inserted segments are removed and deleted ones restored, and
  // then the whole array is checked, including its ends.
  for (int n = 0; n < pChanges->aInsertedBaseSegments_.length(); ++n)
    removeAndDestroy(nFindEqualSegment(pChanges->aInsertedBaseSegments_[n]));
  for (int n = 0; n < pChanges->aDeletedBaseSegments_.length(); ++n) {
    const BaseSegment& bs = pChanges->aDeletedBaseSegments_[n];
    insertNewSegment(bs.pLocFrag_, bs.nStartInConsensus_, bs.nEndInConsensus_);
  }
  BS_ASSERT(bGetDataStructureOk(), "bGetDataStructureOk()");
}

BaseSegChanges* BaseSegArray::setBaseSegToFragRegion(LocatedFragment* pLFrag, int nStartConsPos,
                                                     int nEndConsPos) {
  // With no segments there is nothing to replace, and an empty record is returned without adding
  // the region.
  if (dapBs_.length() == 0) return new BaseSegChanges();
  BS_ASSERT(bGetDataStructureOk(), "bGetDataStructureOk()");
  BS_ASSERT((nStartConsPos <= nEndConsPos) && pLFrag, "(nStartConsPos <= nEndConsPos) && pLFrag");
  BS_ASSERT((pLFrag->nGetAlignStart() <= nStartConsPos) && (pLFrag->nGetAlignEnd() >= nEndConsPos),
            "(pLFrag->nGetAlignStart() <= nStartConsPos) && (pLFrag->nGetAlignEnd() >= nEndConsPos)");
  // Positions below 1 are rejected after the assertions, with a message that tells the user how to
  // extend at the left end instead.
  if (nStartConsPos < 1)
    throw InputDataError(
        "You cannot extend the consensus on the left end, but you can extend it on the right end.  So "
        "complement, extend, and complement back.");
  const int a = nStartConsPos;
  const int b = nEndConsPos;
  BaseSegChanges* pChanges = new BaseSegChanges();
  // The region itself is always the first inserted piece; the code below decides which old
  // segments it replaces.
  pChanges->insertInserted(BaseSegment(pLFrag, a, b));

  // F: the segment with the largest start at or below a (0 when none)
  int nF = 0;
  // With segments [1,10], [11,20], [21,30] and the region a 15, b 25, F is index 1, and L then
  // walks on to index 2, the first segment whose end reaches 25.
  for (int nLow = 0, nHigh = dapBs_.length() - 1; nLow <= nHigh;) {
    const int nMid = nLow + (nHigh - nLow) / 2;
    if (dapBs_[nMid]->nStartInConsensus_ <= a) {
      nF = nMid;
      nLow = nMid + 1;
    } else {
      nHigh = nMid - 1;
    }
  }
  int nL = nF;
  while (nL < dapBs_.length() - 1 && dapBs_[nL]->nEndInConsensus_ < b) ++nL;

  auto apply = [&]() {
    // The record is applied to the array and also returned, so the caller can later pass it to
    // undoBaseSegChanges.
    makeBsChanges(pChanges);
    BS_ASSERT(bGetDataStructureOk(false), "bGetDataStructureOk( false )");
    return pChanges;
  };

  // A region wholly before F or wholly after L overlaps nothing, so only the insertion is applied.
  if (b < dapBs_[nF]->nStartInConsensus_ || a > dapBs_[nL]->nEndInConsensus_) return apply();

  // Every segment from F to L is recorded as deleted; trimmed remnants are added back below as
  // insertions.
  for (int n = nF; n <= nL; ++n) pChanges->insertDeleted(*dapBs_[n]);
  const BaseSegment segF = *dapBs_[nF];
  // When F matches the region exactly it is deleted and the same range is reinserted for the new
  // read.
  if (segF.nStartInConsensus_ == a && segF.nEndInConsensus_ == b) return apply();
  // A region strictly inside F splits it: with F [1,30] and region [10,20], the pieces [1,9] and
  // [21,30] of F's read are kept around it.
  if (segF.nStartInConsensus_ < a && segF.nEndInConsensus_ > b) {
    pChanges->insertInserted(BaseSegment(segF.pLocFrag_, segF.nStartInConsensus_, a - 1));
    pChanges->insertInserted(BaseSegment(segF.pLocFrag_, b + 1, segF.nEndInConsensus_));
    return apply();
  }
  // Keeps the part of an end segment that lies outside [a,b]: in the example above F [11,20] keeps
  // [11,14] and L [21,30] keeps [26,30], while segments between them are dropped whole.
  auto trim = [&](int nFixThisSeg) {
    const BaseSegment* pS = dapBs_[nFixThisSeg];
    if (pS->nEndInConsensus_ > b) {
      const int nNewStart = pS->nStartInConsensus_ > b + 1 ? pS->nStartInConsensus_ : b + 1;
      BS_ASSERT(nNewStart <= dapBs_[nFixThisSeg]->nGetEndInConsensus(),
                "nNewStart <= dapBs_[nFixThisSeg]->nGetEndInConsensus()");
      pChanges->insertInserted(BaseSegment(pS->pLocFrag_, nNewStart, pS->nEndInConsensus_));
    } else if (pS->nStartInConsensus_ < a) {
      const int nNewEnd = a - 1 < pS->nEndInConsensus_ ? a - 1 : pS->nEndInConsensus_;
      BS_ASSERT(dapBs_[nFixThisSeg]->nGetStartInConsensus() <= nNewEnd,
                "dapBs_[nFixThisSeg]->nGetStartInConsensus() <= nNewEnd");
      pChanges->insertInserted(BaseSegment(pS->pLocFrag_, pS->nStartInConsensus_, nNewEnd));
    }
  };
  trim(nF);
  if (nL != nF) trim(nL);
  return apply();
}

void BaseSegArray::dumpBaseSegments() const {
  std::ostream& os = runOutput();
  // Writes one line per segment in array order, in the shared soSegmentLine format.
  for (int n = 0; n < dapBs_.length(); ++n) os << soSegmentLine(*dapBs_[n], n);
  os.flush();
}
