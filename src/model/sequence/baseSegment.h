#ifndef BASESEGMENT_H
#define BASESEGMENT_H

// Base segments: padded consensus ranges, each naming the read that supplies
// the consensus there, kept sorted by start.

#include <iosfwd>

#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"

class LocatedFragment;
class Contig;

class BaseSegment {
 public:
  LocatedFragment* pLocFrag_;
  int nStartInConsensus_;
  int nEndInConsensus_;

  BaseSegment() : pLocFrag_(nullptr), nStartInConsensus_(0), nEndInConsensus_(0) {}
  BaseSegment(LocatedFragment* pLocFrag, int nStart, int nEnd)
      : pLocFrag_(pLocFrag), nStartInConsensus_(nStart), nEndInConsensus_(nEnd) {}
  int nGetStartInConsensus() const { return nStartInConsensus_; }
  int nGetEndInConsensus() const { return nEndInConsensus_; }
  bool operator<(const BaseSegment& bs) const { return nStartInConsensus_ < bs.nStartInConsensus_; }
  bool operator==(const BaseSegment& bs) const {
    return pLocFrag_ == bs.pLocFrag_ && nStartInConsensus_ == bs.nStartInConsensus_ &&
           nEndInConsensus_ == bs.nEndInConsensus_;
  }

  // mirrors the range through the read's contig
  void complementBaseSegment();
  void dumpBaseSegment() const;
};

std::ostream& operator<<(std::ostream& os, const BaseSegment& bs);

// The segments inserted and deleted by one change of a base-segment array,
// each list sorted by start. An edit keeps it so that undo can reverse it.
class BaseSegChanges {
 public:
  RWTValOrderedVector<BaseSegment> aInsertedBaseSegments_;
  RWTValOrderedVector<BaseSegment> aDeletedBaseSegments_;

  BaseSegChanges() : aInsertedBaseSegments_(0, ""), aDeletedBaseSegments_(0, "") {}
  void insertInserted(const BaseSegment& bs);
  void insertDeleted(const BaseSegment& bs);
  void dumpBaseSegments() const;
};

std::ostream& operator<<(std::ostream& os, const BaseSegChanges& changes);

// Merges neighbouring inserted segments of one read; a change that inserts
// exactly what it deletes becomes empty.
void consolidateChanges(BaseSegChanges* pChanges);

class BaseSegArray {
 public:
  RWTPtrOrderedVector<BaseSegment> dapBs_;
  Contig* pContig_;

  BaseSegArray(int nCapacity, Contig* pContig);
  ~BaseSegArray();
  BaseSegArray(const BaseSegArray&) = delete;
  BaseSegArray& operator=(const BaseSegArray&) = delete;

  int length() const { return dapBs_.length(); }
  BaseSegment* operator[](int n) const { return dapBs_[n]; }
  // Inserts a segment in start order; the array owns it.
  void insert(BaseSegment* pBs);
  void clearAndDestroy() { dapBs_.clearAndDestroy(); }

  // ---- lookups ----
  int nGetBaseSegmentIndexByConsPos(int nConsPos) const;
  BaseSegment* pGetBaseSegmentByConsPos(int nConsPos) const;
  bool bIsInBaseSegment(int nConsPos, const LocatedFragment* pLocFrag) const;
  // index of the first segment ending at or after the position, or -1
  int nGetBaseSegmentAtOrAfterConsPos(int nConsPos) const;
  bool bIsBaseSegArraySorted(int& nBad) const;

  // ---- shifts and mirrors ----
  void adjustSegsForInsertionAtPos(int nConsPos);
  void adjustSegsForDeletionAtPos(int nConsPos);
  void complementBaseSegArray();
  void reverseBaseSegArray();
  // cuts the consensus supply off from the position on
  void removeBaseSegmentsToRight(int nConsPos);

  // ---- checks and repairs ----
  bool bGetDataStructureOk(bool bCheckEnds = false) const;
  void forceSegsToBeContiguous();
  void fixBaseSegments();
  void fixBaseSegment(int nIndex);
  void fixBaseSegmentAtBeginning();
  void fixBaseSegmentAtEnd();
  void findReadsToMatchConsensus(int nConsPosLeft, int nConsPosRight);

  // ---- recorded changes ----
  BaseSegChanges* setBaseSegToFragRegion(LocatedFragment* pLFrag, int nStartConsPos, int nEndConsPos);
  void makeBsChanges(BaseSegChanges* pChanges);
  void undoBaseSegChanges(BaseSegChanges* pChanges);

  void dumpBaseSegments() const;

 private:
  // index of the segment equal to bs, or -1
  int nFindEqualSegment(const BaseSegment& bs) const;
  void insertNewSegment(LocatedFragment* pLocFrag, int nStart, int nEnd);
  void removeAndDestroy(int nIndex);
};

#endif
