#ifndef CONTIGVIEW_H
#define CONTIGVIEW_H

// The reads of a contig that overlap a stretch of padded positions, in
// display order (a read's index is its line).

#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class Contig;
class LocatedFragment;

class ContigView {
 public:
  int nStartConsPos_;
  int nEndConsPos_;
  int nForFrags_;
  int nRevFrags_;
  RWTPtrOrderedVector<LocatedFragment> dapLocatedFragment_;
  int nMaxCharsOfReadPrefix_;
  Contig* pContig_;
  char cHowSorted_;
  int nSortedAtConsPos_;

  ContigView(Contig* pContig, int nStartConsPos, int nEndConsPos);
  ContigView(const ContigView&) = delete;
  ContigView& operator=(const ContigView&) = delete;

  int nGetNumberOfFragments() const { return dapLocatedFragment_.length(); }
  LocatedFragment* pLocatedFragmentGet(int nIndex) const;
  int nWhatLineIsReadOn(LocatedFragment* pLocFrag) const;

  void sortReads();
  bool bIsSortedAlphabetically() const;
  bool bIsSortedByStrandAndLeftEnd() const;
};

int nCmpLocatedFragmentAlphabetically(const LocatedFragment* p1, const LocatedFragment* p2);
int nCmpLocatedFragmentByStrandAndLeftEnd(const LocatedFragment* p1, const LocatedFragment* p2);

#endif
