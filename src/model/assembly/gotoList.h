#ifndef GOTOLIST_H
#define GOTOLIST_H

// An ordered list of navigation entries. The list holds pointers and does
// not own its entries: destroying it frees only its array. Only
// consolidateGotoItems destroys entries (the ones it merges away). The
// problem lists are subclasses that add only a constructor.

#include "gotoItem.h"
#include "vekPtrOrderedVector.h"

class gotoList {
 public:
  vekPtrOrderedVector<gotoItem> apGotoItem_;

  gotoList() : apGotoItem_(0, "gotoList::apGotoItem_") {}
  gotoList(const gotoList&) = delete;
  gotoList& operator=(const gotoList&) = delete;

  int nGetNumGotoItems() const { return apGotoItem_.length(); }

  // By gotoItem::operator<; equal entries keep their order.
  void sortByPosition();
  // Appends the other list's pointers in its order; nothing is copied.
  void appendAnotherList(gotoList* pOther);
  // Longest first (length |unpadded end - unpadded start|).
  void sortByLength();
  bool bIsSortedByLength();
  // On a list sorted by position: merges each entry into its predecessor
  // when both have the same contig and read, do not overlap and lie at most
  // nMaxGap apart; the merged-away entries are destroyed.
  void consolidateGotoItems(int nMaxGap);
  // On a sorted list: drops (does not destroy) entries equal to their
  // predecessor in positions, contig, read and display line.
  void removeDuplicates();
};

int cmpLength(const gotoItem** ppItem1, const gotoItem** ppItem2);

#endif
