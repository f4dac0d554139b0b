#ifndef CANDIDATESBYLEFTEND_H
#define CANDIDATESBYLEFTEND_H

#include <algorithm>
#include <vector>

#include "experiment.h"
#include "rwtptrorderedvector.h"

// Candidate experiments by left end, so that a choice rescores only the
// candidates it overlaps instead of walking every candidate. The candidates
// must not move while this is in use.
class candidatesByLeftEnd {
 public:
  explicit candidatesByLeftEnd(const RWTPtrOrderedVector<experiment>& aCandidates) : aCandidates_(aCandidates) {
    const int nCandidates = aCandidates.length();
    aByLeft_.reserve(size_t(nCandidates));
    for (int n = 0; n < nCandidates; ++n) {
      const experiment* pExp = aCandidates[n];
      aByLeft_.push_back(n);
      nLongest_ = std::max(nLongest_, pExp->nUnpaddedRight_ - pExp->nUnpaddedLeft_);
    }
    std::stable_sort(aByLeft_.begin(), aByLeft_.end(),
                     [&](int a, int b) { return aCandidates[a]->nUnpaddedLeft_ < aCandidates[b]->nUnpaddedLeft_; });
  }

  // the candidates overlapping the experiment, in their order in the list
  std::vector<int>& aOverlapping(const experiment* pExp) {
    aFound_.clear();
    const int nFrom = pExp->nUnpaddedLeft_ - nLongest_;
    auto it = std::lower_bound(aByLeft_.begin(), aByLeft_.end(), nFrom,
                               [&](int n, int nLeft) { return aCandidates_[n]->nUnpaddedLeft_ < nLeft; });
    for (; it != aByLeft_.end() && aCandidates_[*it]->nUnpaddedLeft_ <= pExp->nUnpaddedRight_; ++it)
      if (aCandidates_[*it]->bOverlaps(pExp)) aFound_.push_back(*it);
    std::sort(aFound_.begin(), aFound_.end());
    return aFound_;
  }

 private:
  const RWTPtrOrderedVector<experiment>& aCandidates_;
  std::vector<int> aByLeft_;
  std::vector<int> aFound_;
  int nLongest_ = 0;
};

#endif
