/*
 * Builds records of inconsistent forward/reverse read pairs with a fixed read order, and sorts a
 * vector of them. The constructor picks which read comes first: the one starting further left when
 * both share a contig, otherwise the one whose contig name sorts lower. It also caches each read's
 * contig and start. resort stable-sorts by the first read's contig name and position, then checks
 * every neighbour and throws if any pair is out of order.
 */
#include "fwdRevPair.h"

#include <cstdio>

#include "contig.h"
#include "locatedFragment.h"
#include "pointerVectorSort.h"
#include "vek_exception.h"

namespace {

// A complemented read starts at its alignment end, so the position taken is where the read begins
// in its own direction, unpadded.
int nStartPosition(LocatedFragment* p) {
  return p->bComplemented_ ? p->nGetAlignEndUnpadded() : p->nGetAlignStartUnpadded();
}

}  // namespace

fwdRevPair::fwdRevPair(LocatedFragment* pA, LocatedFragment* pB, char cProblem) : cProblem_(cProblem) {
  const int nA = nStartPosition(pA);
  const int nB = nStartPosition(pB);
  bool bAFirst;
  // Ties go to B: equal positions in one contig, or two contigs with equal names, make B the first
  // read.
  if (pA->pContig_ == pB->pContig_)
    bAFirst = nA < nB;
  else
    bAFirst = pA->pContig_->soGetName() < pB->pContig_->soGetName();
  pRead1_ = bAFirst ? pA : pB;
  pRead2_ = bAFirst ? pB : pA;
  nUnpaddedPos1_ = bAFirst ? nA : nB;
  nUnpaddedPos2_ = bAFirst ? nB : nA;
  pContig1_ = pRead1_->pContig_;
  pContig2_ = pRead2_->pContig_;
}

// Pairs in the same first contig are compared by position, then by first read name. Pairs in
// different contigs are compared by contig name only, so two distinct contigs with equal names
// compare as equal.
int arrayOfFwdRevPairs::cmpFwdRevPairs(const fwdRevPair** pp1, const fwdRevPair** pp2) {
  const fwdRevPair* p1 = *pp1;
  const fwdRevPair* p2 = *pp2;
  if (p1->pContig1_ == p2->pContig1_) {
    if (p1->nUnpaddedPos1_ != p2->nUnpaddedPos1_) return p1->nUnpaddedPos1_ < p2->nUnpaddedPos1_ ? -1 : 1;
    const RWCString& s1 = p1->pRead1_->soGetName();
    const RWCString& s2 = p2->pRead1_->soGetName();
    if (s1 == s2) return 0;
    return s1 < s2 ? -1 : 1;
  }
  const RWCString& c1 = p1->pContig1_->soGetName();
  const RWCString& c2 = p2->pContig1_->soGetName();
  if (c1 == c2) return 0;
  return c1 < c2 ? -1 : 1;
}

void arrayOfFwdRevPairs::resort() {
  stableSortPointerVector(*this, [](const fwdRevPair* a, const fwdRevPair* b) { return cmpFwdRevPairs(&a, &b) < 0; });
  bool bBad = false;
  for (int n = 0; n + 1 < length(); ++n) {
    const fwdRevPair* a = (*this)[n];
    const fwdRevPair* b = (*this)[n + 1];
    if (a->pContig1_ != b->pContig1_) {
      if (b->pContig1_->soGetName() < a->pContig1_->soGetName()) {
        fprintf(stderr, "pairs out of order.  reads %s and %s\n", a->pRead1_->soGetName().data(),
                b->pRead1_->soGetName().data());
        bBad = true;
      }
    } else if (a->nUnpaddedPos1_ > b->nUnpaddedPos1_) {
      fprintf(stderr, "pairs out of order.  Reads at: %d and %d\n", a->nUnpaddedPos1_, b->nUnpaddedPos1_);
      bBad = true;
    }
  }
  // Raised after every out-of-order neighbour has been reported on stderr.
  if (bBad) throw InputDataError("qsort failed for arrayOfFwdRevPairs::resort");
}
