#ifndef VEKPTRORDEREDVECTOR_H
#define VEKPTRORDEREDVECTOR_H

// Pointer vector filled in any order and sorted on demand by T's operator<
// (resort, which keeps equal elements in their order and then verifies the
// order), searched by binary search. Nothing records whether it is sorted:
// the owner calls resort after filling it and before searching it.

#include <algorithm>

#include "rwtptrorderedvector.h"
#include "sortedSearch.h"

template <class T>
class vekPtrOrderedVector : public RWTPtrOrderedVector<T> {
 public:
  explicit vekPtrOrderedVector(size_t nCapacity = 0, const char* szName = "")
      : RWTPtrOrderedVector<T>(nCapacity, szName) {}

  // qsort-style comparison of two slots: -1, 1 or 0 by T's operator< alone.
  static int cmp(const void* a, const void* b) {
    const T* pA = *static_cast<T* const*>(a);
    const T* pB = *static_cast<T* const*>(b);
    if (*pA < *pB) return -1;
    if (*pB < *pA) return 1;
    return 0;
  }

  void resort() {
    std::stable_sort(this->ppArray_, this->ppArray_ + this->nCurrentLength_,
                     [](const T* pA, const T* pB) { return *pA < *pB; });
    if (!bIsSorted()) vekFaults::ptrOrderedResortFailed();
  }

  // Writes a line to standard output for every neighbouring pair out of order.
  bool bIsSorted() const {
    bool bSorted = true;
    for (int i = 0; i + 1 < this->nCurrentLength_; ++i) {
      if (*this->ppArray_[i + 1] < *this->ppArray_[i]) {
        vekFaults::reportElementsOutOfOrder(i, i + 1);
        bSorted = false;
      }
    }
    return bSorted;
  }

  int nFindIndexOfMatchOrSuccessor(const T* pKey) const {
    T* const* pp = this->ppArray_;
    return vekSearch::nMatchOrSuccessor(this->nCurrentLength_, [pp](int i) -> const T& { return *pp[i]; },
                                        *pKey);
  }

  // Index of the last element not after *pKey (the last of equal ones), or -1.
  int nFindIndexOfMatchOrPredecessor(const T* pKey) const {
    T* const* pp = this->ppArray_;
    return vekSearch::nLastNotAfter(this->nCurrentLength_, [pp](int i) -> const T& { return *pp[i]; }, *pKey);
  }
};

#endif
