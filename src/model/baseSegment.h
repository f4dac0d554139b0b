/*
 * Declares a segment record that ties a padded consensus range to one read, and the array that
 * owns a contig's segments. Ordering compares starts alone, but equality needs the same read and
 * both ends, so two segments with equal starts sort alike yet are unequal.
 */
#ifndef BASESEGMENT_H
#define BASESEGMENT_H

// Base segments: padded consensus ranges, each naming the read that supplies
// the consensus there, kept sorted by start.

#include "rwtptrorderedvector.h"

class LocatedFragment;
class Contig;

class BaseSegment {
 public:
  LocatedFragment* pLocFrag_;
  // Both ends are inclusive: a lookup succeeds up to and including nEndInConsensus_.
  int nStartInConsensus_;
  int nEndInConsensus_;

  BaseSegment(LocatedFragment* pLocFrag, int nStart, int nEnd)
      : pLocFrag_(pLocFrag), nStartInConsensus_(nStart), nEndInConsensus_(nEnd) {}
  int nGetStartInConsensus() const { return nStartInConsensus_; }
  int nGetEndInConsensus() const { return nEndInConsensus_; }
  bool operator<(const BaseSegment& bs) const { return nStartInConsensus_ < bs.nStartInConsensus_; }
  bool operator==(const BaseSegment& bs) const {
    return pLocFrag_ == bs.pLocFrag_ && nStartInConsensus_ == bs.nStartInConsensus_ &&
           nEndInConsensus_ == bs.nEndInConsensus_;
  }
};

class BaseSegArray {
 public:
  RWTPtrOrderedVector<BaseSegment> dapBs_;
  Contig* pContig_;

  BaseSegArray(int nCapacity, Contig* pContig);
  ~BaseSegArray();
  // Copying is deleted because the destructor destroys every held segment, which a copy would do a
  // second time.
  BaseSegArray(const BaseSegArray&) = delete;
  BaseSegArray& operator=(const BaseSegArray&) = delete;

  int length() const { return dapBs_.length(); }
  BaseSegment* operator[](int n) const { return dapBs_[n]; }
  // Inserts a segment in start order; the array owns it.
  void insert(BaseSegment* pBs);
  void clearAndDestroy() { dapBs_.clearAndDestroy(); }

  int nGetBaseSegmentIndexByConsPos(int nConsPos) const;
  BaseSegment* pGetBaseSegmentByConsPos(int nConsPos) const;
  bool bIsInBaseSegment(int nConsPos, const LocatedFragment* pLocFrag) const;
};

#endif
