/*
 * Keeps a contig's segments sorted by start, which the binary-search lookup depends on; the
 * pointer and membership queries build on that lookup and give null or false where no segment
 * covers a position.
 */
#include "baseSegment.h"

BaseSegArray::BaseSegArray(int nCapacity, Contig* pContig)
    : dapBs_(nCapacity, (char*)"BaseSegArray dapBs_"), pContig_(pContig) {}

BaseSegArray::~BaseSegArray() { dapBs_.clearAndDestroy(); }

void BaseSegArray::insert(BaseSegment* pBs) {
  // usually appended in order; otherwise the first later start moves right
  int n = dapBs_.length();
  while (n > 0 && pBs->nStartInConsensus_ < dapBs_[n - 1]->nStartInConsensus_) --n;
  // A new start of 60 among starts 1, 50 and 100 stops n at 2; a start equal to existing ones goes
  // after them.
  dapBs_.insertAt(n, pBs);
}

int BaseSegArray::nGetBaseSegmentIndexByConsPos(int nConsPos) const {
  // the segment with the largest start at or below the position
  int nLow = 0, nHigh = dapBs_.length() - 1, nFound = -1;
  while (nLow <= nHigh) {
    const int nMid = nLow + (nHigh - nLow) / 2;
    if (dapBs_[nMid]->nStartInConsensus_ <= nConsPos) {
      nFound = nMid;
      nLow = nMid + 1;
    } else {
      nHigh = nMid - 1;
    }
  }
  // With segments 1–40 and 50–90, position 45 finds index 0, but its end 40 is below 45, so the
  // result is -1.
  if (nFound < 0 || dapBs_[nFound]->nEndInConsensus_ < nConsPos) return -1;
  return nFound;
}

BaseSegment* BaseSegArray::pGetBaseSegmentByConsPos(int nConsPos) const {
  const int n = nGetBaseSegmentIndexByConsPos(nConsPos);
  return n < 0 ? nullptr : dapBs_[n];
}

bool BaseSegArray::bIsInBaseSegment(int nConsPos, const LocatedFragment* pLocFrag) const {
  const BaseSegment* pBs = pGetBaseSegmentByConsPos(nConsPos);
  return pBs && pBs->pLocFrag_ == pLocFrag;
}
