#ifndef WEAKREGIONCHOICE_H
#define WEAKREGIONCHOICE_H

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "candidatesByLeftEnd.h"
#include "experiment.h"
#include "rwtptrorderedvector.h"

// The candidates of the weak-region search as the choice looks at them: a
// tree of the largest errors fixed per dollar over ranges of the list, so
// that walking the list for the best candidate visits only the candidates
// that beat the best one found before them, as a walk over every candidate
// would, in the same order; and the candidates by left end, so that a choice
// rescores only the candidates it overlaps. A candidate that is not
// available or fixes too few errors counts as -infinity.
class weakRegionChoice {
 public:
  weakRegionChoice(const RWTPtrOrderedVector<experiment>& aCandidates, double dMinimumErrorsFixed)
      : aCandidates_(aCandidates), byLeft_(aCandidates), dMinimumErrorsFixed_(dMinimumErrorsFixed) {
    const int nCandidates = aCandidates.length();
    while (nLeaves_ < nCandidates) nLeaves_ *= 2;
    aTree_.assign(size_t(2 * nLeaves_), dNone());
    for (int n = 0; n < nCandidates; ++n) aTree_[size_t(nLeaves_ + n)] = dKey(aCandidates[n]);
    for (int i = nLeaves_ - 1; i >= 1; --i)
      aTree_[size_t(i)] = std::max(aTree_[size_t(2 * i)], aTree_[size_t(2 * i + 1)]);
  }

  // after the candidate's state or errors fixed changed
  void update(int nIndex) {
    size_t i = size_t(nLeaves_ + nIndex);
    aTree_[i] = dKey(aCandidates_[nIndex]);
    for (i /= 2; i >= 1; i /= 2) aTree_[i] = std::max(aTree_[2 * i], aTree_[2 * i + 1]);
  }

  // the first candidate from nFrom on that counts and fixes more than d
  // errors per dollar, -1 for none
  int nFirstAbove(int nFrom, double d) const { return nFirstAbove(1, 0, nLeaves_ - 1, nFrom, d); }

  // the candidates overlapping the experiment, in their order in the list
  std::vector<int>& aOverlapping(const experiment* pExp) { return byLeft_.aOverlapping(pExp); }

 private:
  static double dNone() { return -std::numeric_limits<double>::infinity(); }
  double dKey(const experiment* pExp) const {
    if (pExp->nState_ != nAvailableExperiment || pExp->dErrorsFixed_ < dMinimumErrorsFixed_) return dNone();
    // (a candidate whose figure is not a number beats nothing)
    return std::isnan(pExp->dErrorsFixedPerDollar_) ? dNone() : pExp->dErrorsFixedPerDollar_;
  }
  int nFirstAbove(int nNode, int nLow, int nHigh, int nFrom, double d) const {
    if (nHigh < nFrom || !(aTree_[size_t(nNode)] > d)) return -1;
    if (nLow == nHigh) return nLow;
    const int nMiddle = nLow + (nHigh - nLow) / 2;
    const int n = nFirstAbove(2 * nNode, nLow, nMiddle, nFrom, d);
    return n != -1 ? n : nFirstAbove(2 * nNode + 1, nMiddle + 1, nHigh, nFrom, d);
  }

  const RWTPtrOrderedVector<experiment>& aCandidates_;
  candidatesByLeftEnd byLeft_;
  const double dMinimumErrorsFixed_;
  int nLeaves_ = 1;
  std::vector<double> aTree_;  // aTree_[1] the root; the leaf of candidate n at nLeaves_ + n
};

#endif
