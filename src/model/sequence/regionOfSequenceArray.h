#ifndef REGIONOFSEQUENCEARRAY_H
#define REGIONOFSEQUENCEARRAY_H

// Regions of reference sequences (a name and a 1-based, inclusive range) and
// the sorted list of them, with the lookup of a region that overlaps a
// query region.

#include "rwcstring.h"
#include "vekPtrOrderedVector.h"

class regionOfSequence {
 public:
  RWCString soSequenceName_;
  int nStart_ = 0;
  int nEnd_ = 0;

  regionOfSequence() = default;
  regionOfSequence(const RWCString& soSequenceName, int nStart, int nEnd)
      : soSequenceName_(soSequenceName), nStart_(nStart), nEnd_(nEnd) {}

  // By sequence name, then by start; the end takes no part.
  bool operator<(const regionOfSequence& other) const {
    if (soSequenceName_ < other.soSequenceName_) return true;
    if (other.soSequenceName_ < soSequenceName_) return false;
    return nStart_ < other.nStart_;
  }
  // Equal in that order: the same name and start.
  bool operator==(const regionOfSequence& other) const {
    return soSequenceName_ == other.soSequenceName_ && nStart_ == other.nStart_;
  }
};

// The owner fills the list and sorts it (resort) before any lookup.
class regionOfSequenceArray : public vekPtrOrderedVector<regionOfSequence> {
 public:
  explicit regionOfSequenceArray(const char* szName = "")
      : vekPtrOrderedVector<regionOfSequence>(0, szName) {}

  // A region of the same sequence that overlaps the query (inclusive ends),
  // or null. The search starts at the last region not after the query and
  // walks forward: the first overlapping region from there wins, and a
  // query that sorts before every region finds nothing.
  regionOfSequence* pGetOverlappingRegion(const regionOfSequence* pQuery) const;
};

#endif
