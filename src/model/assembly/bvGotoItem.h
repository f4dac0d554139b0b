#ifndef BVGOTOITEM_H
#define BVGOTOITEM_H

// The BAM view's navigation entry: a range on a reference sequence, in the
// BAM view's numbering, with its display line; and the list of them.

#include "rwcstring.h"
#include "vekPtrOrderedVector.h"

class bvGotoItem {
 public:
  RWCString soReferenceName_;
  int nStart_;
  int nEnd_;
  RWCString soFullDescription_;
  void* pUserData_;

  // With bMakeFullDescription: the name padded to 15, the start and the end
  // with thousands separators right-aligned in 15, and the description when
  // it is not empty; otherwise the display line is the description.
  bvGotoItem(const RWCString& soReferenceName, int nStart, int nEnd, const RWCString& soDescription,
             bool bMakeFullDescription, void* pUserData);
  explicit bvGotoItem(bvGotoItem* pOther);

  // by reference name as text, then by start
  bool operator<(const bvGotoItem& other) const;
};

class bvGotoList : public vekPtrOrderedVector<bvGotoItem> {
 public:
  bvGotoList() : vekPtrOrderedVector<bvGotoItem>(0, "bvGotoList") {}
  void sortByPosition() { resort(); }
};

#endif
