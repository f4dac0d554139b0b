#ifndef VEKPTRORDEREDVECTORBYKEY_H
#define VEKPTRORDEREDVECTORBYKEY_H

// Pointer vector sorted on demand by a text key of each element. The element
// type supplies the key with a member `soGetKey() const` returning it by value.

#include <algorithm>
#include <utility>
#include <vector>

#include "rwtptrorderedvector.h"

template <class T>
class vekPtrOrderedVectorByKey : public RWTPtrOrderedVector<T> {
 public:
  explicit vekPtrOrderedVectorByKey(size_t nCapacity = 0, const char* szName = "")
      : RWTPtrOrderedVector<T>(nCapacity, szName) {}

  static int nCompareByKeys(const void* a, const void* b) {
    auto keyA = (*static_cast<T* const*>(a))->soGetKey();
    auto keyB = (*static_cast<T* const*>(b))->soGetKey();
    if (keyA < keyB) return -1;
    if (keyA > keyB) return 1;
    return 0;
  }

  // Sorts by key, keeping elements of equal keys in their order, then checks
  // every neighbouring pair (each offending pair goes to standard error).
  void resort() {
    typedef decltype(std::declval<const T&>().soGetKey()) Key;
    std::vector<std::pair<Key, T*>> aKeyed;
    aKeyed.reserve(size_t(this->nCurrentLength_));
    for (int i = 0; i < this->nCurrentLength_; ++i)
      aKeyed.emplace_back(this->ppArray_[i]->soGetKey(), this->ppArray_[i]);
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
    if (!bSorted) vekFaults::ptrByKeyResortFailed();
  }
};

#endif
