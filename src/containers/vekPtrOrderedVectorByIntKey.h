#ifndef VEKPTRORDEREDVECTORBYINTKEY_H
#define VEKPTRORDEREDVECTORBYINTKEY_H

// Pointer vector sorted on demand by an integer key of each element, with a
// search by key value. The element type supplies the key with a member
// `nGetKey() const` returning it by value.

#include <algorithm>
#include <utility>
#include <vector>

#include "rwtptrorderedvector.h"

template <class T>
class vekPtrOrderedVectorByIntKey : public RWTPtrOrderedVector<T> {
 public:
  explicit vekPtrOrderedVectorByIntKey(size_t nCapacity = 0, const char* szName = "")
      : RWTPtrOrderedVector<T>(nCapacity, szName) {}

  static int nCompareByKeys(const void* a, const void* b) {
    auto nA = (*static_cast<T* const*>(a))->nGetKey();
    auto nB = (*static_cast<T* const*>(b))->nGetKey();
    if (nA < nB) return -1;
    if (nA > nB) return 1;
    return 0;
  }

  // Sorts by key, keeping elements of equal keys in their order, then checks
  // every neighbouring pair (each offending pair goes to standard error).
  void resort() {
    typedef decltype(std::declval<const T&>().nGetKey()) Key;
    std::vector<std::pair<Key, T*>> aKeyed;
    aKeyed.reserve(size_t(this->nCurrentLength_));
    for (int i = 0; i < this->nCurrentLength_; ++i)
      aKeyed.emplace_back(this->ppArray_[i]->nGetKey(), this->ppArray_[i]);
    std::stable_sort(aKeyed.begin(), aKeyed.end(),
                     [](const std::pair<Key, T*>& a, const std::pair<Key, T*>& b) { return a.first < b.first; });
    bool bSorted = true;
    for (size_t i = 0; i < aKeyed.size(); ++i) {
      this->ppArray_[i] = aKeyed[i].second;
      if (i > 0 && aKeyed[i - 1].first > aKeyed[i].first) {
        vekFaults::reportKeyedElementsOutOfOrder(this->szName_, (long long)i - 1, (long long)i);
        bSorted = false;
      }
    }
    if (!bSorted) vekFaults::ptrByIntKeyResortFailed();
  }

  // Index of the first element whose key is not below n (the first of equal
  // keys), or -1 when every key is below n.
  int nFindIndexOfMatchOrSuccessor(int n) const {
    int nLength = this->nCurrentLength_;
    if (nLength <= 0) return -1;
    int nHigh = nLength - 1;
    if (key(nHigh) < n) return -1;
    if (n <= key(0)) return 0;
    int nLow = 0;
    while (nHigh - nLow > 1) {
      int nMid = nLow + (nHigh - nLow) / 2;
      if (key(nMid) < n)
        nLow = nMid;
      else
        nHigh = nMid;
    }
    return nHigh;
  }

 private:
  auto key(int i) const { return this->ppArray_[i]->nGetKey(); }
};

#endif
