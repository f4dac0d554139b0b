#ifndef FWDREVPAIR_H
#define FWDREVPAIR_H

// An inconsistent forward/reverse read pair of one template, with the
// problem code its template gave (see subcloneTTemplate) and whether enough
// similar pairs confirm it; and the sortable vector of such pairs.

#include "rwtptrorderedvector.h"

class Contig;
class LocatedFragment;

class fwdRevPair {
 public:
  LocatedFragment* pRead1_;
  LocatedFragment* pRead2_;
  Contig* pContig1_;
  int nUnpaddedPos1_;
  Contig* pContig2_;
  int nUnpaddedPos2_;
  char cProblem_;
  bool bConfirmed_ = false;

  // The two reads ordered by position in one contig, else by contig name.
  fwdRevPair(LocatedFragment* pReadA, LocatedFragment* pReadB, char cProblem);
};

class arrayOfFwdRevPairs : public RWTPtrOrderedVector<fwdRevPair> {
 public:
  explicit arrayOfFwdRevPairs(size_t nCapacity) : RWTPtrOrderedVector<fwdRevPair>(nCapacity, "arrayOfFwdRevPairs") {}
  static int cmpFwdRevPairs(const fwdRevPair** pp1, const fwdRevPair** pp2);
  void resort();
};

#endif
