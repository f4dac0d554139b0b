#ifndef BVGOTOITEM_H
#define BVGOTOITEM_H

// A navigation entry of the BAM view: a stretch of a reference sequence,
// in the reference's own 1-based positions, with the line that lists it.

#include "rwcstring.h"
#include "vekPtrOrderedVector.h"

class bvGotoItem {
 public:
  RWCString soReferenceName_;  // as the BAM header names the reference
  int nStart_ = 0;
  int nEnd_ = 0;
  RWCString soFullDescription_;  // the display line
  void* pUserData_ = nullptr;

  // With bMakeFullDescription the display line is the name padded to 15
  // characters, the start and the end with thousands separators each
  // right-aligned in 15, and the description when there is one, separated
  // by blanks; otherwise the display line is the description itself.
  bvGotoItem(const RWCString& soReferenceName, int nStart, int nEnd,
             const RWCString& soDescription, bool bMakeFullDescription, void* pUserData);
  explicit bvGotoItem(const bvGotoItem* pOther);

  // By reference name, then start.
  bool operator<(const bvGotoItem& other) const;
};

// The list of entries; its maker owns the entries.
class bvGotoList : public vekPtrOrderedVector<bvGotoItem> {
 public:
  explicit bvGotoList(size_t nCapacity = 0) : vekPtrOrderedVector<bvGotoItem>(nCapacity, "bvGotoList") {}
};

#endif
