#ifndef GOTOITEM_H
#define GOTOITEM_H

// One navigation entry: a place in the assembly (a contig, maybe one read of
// it, a range of consensus positions) and the one-line text a navigator shows
// for it. Positions are 1-based consensus positions; a read entry still
// names the consensus columns the read covers.

#include "rwcstring.h"

class Contig;
class LocatedFragment;

class gotoItem {
 public:
  Contig* pContig_;            // null: a line of text that cannot be gone to
  LocatedFragment* pLocFrag_;  // null: a place on the consensus
  RWCString soFullDescription_;  // the display line
  RWCString soDescription_;      // the caller's text, as given
  int nUnpaddedStart_;
  int nUnpaddedEnd_;
  int nPaddedStart_;  // where a navigator goes
  int nPaddedEnd_;
  void* pUserData_;  // the creator's; never interpreted or freed here

  // Note the order: padded positions before unpadded ones. With
  // bMakeFullDescription the display line is formatted from the fields,
  // otherwise it is the description itself.
  gotoItem(Contig* pContig, LocatedFragment* pLocFrag, int nPaddedStart, int nPaddedEnd,
           int nUnpaddedStart, int nUnpaddedEnd, const RWCString& soDescription,
           bool bMakeFullDescription, void* pUserData);
  // a copy of every field of another entry, sharing its pointers
  explicit gotoItem(gotoItem* pOther);

  void setFullDescription();
  // Sets both ends and always rebuilds the display line.
  void setNewEnd(int nNewPaddedEnd, int nNewUnpaddedEnd);

  // Entries of one contig (or where one has no contig) by padded start;
  // entries of different contigs by contig name, names of the form
  // Contig<number> by their number.
  bool operator<(const gotoItem& other) const;
};

// Compares two contig names the way navigation lists order contigs:
// "Contig" followed by a number sorts by the number (Contig2 before
// Contig10), ahead of every other name that sorts after "Contig"; all other
// names compare as text. This is a total order. Negative, zero or positive.
int nCompareContigNamesForNavigation(const RWCString& soName1, const RWCString& soName2);

#endif
