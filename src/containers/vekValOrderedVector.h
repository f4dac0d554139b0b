#ifndef VEKVALORDEREDVECTOR_H
#define VEKVALORDEREDVECTOR_H

// Value vector filled in any order and sorted on demand by T's operator<
// (resort keeps equal elements in their order, then verifies the order).
// Nothing records whether it is sorted.

#include "rwtvalorderedvector.h"
#include "sortedSearch.h"
#include "stableSortValues.h"

template <class T>
class vekValOrderedVector : public RWTValOrderedVector<T> {
 public:
  explicit vekValOrderedVector(size_t nCapacity = 0, const char* szName = "")
      : RWTValOrderedVector<T>(nCapacity, szName) {}

  // A copy of the source, named szName.
  vekValOrderedVector(const RWTValOrderedVector<T>& aSource, const char* szName)
      : RWTValOrderedVector<T>(aSource) {
    this->szName_ = szName;
  }

  // qsort-style comparison: -1, 1 or 0 by T's operator< alone.
  static int cmp(const T* a, const T* b) {
    if (*a < *b) return -1;
    if (*b < *a) return 1;
    return 0;
  }

  // Writes a line to standard output for every neighbouring pair out of order.
  bool bIsSorted() const {
    bool bSorted = true;
    for (int i = 0; i + 1 < this->nCurrentLength_; ++i) {
      if (this->pArray_[i + 1] < this->pArray_[i]) {
        vekFaults::reportElementsOutOfOrder(i, i + 1);
        bSorted = false;
      }
    }
    return bSorted;
  }

  void resort() {
    vekSort::stableSortValues(this->pArray_, this->nCurrentLength_, this->nAllocated_,
                              [](const T& a, const T& b) { return a < b; });
    if (!bIsSorted()) vekFaults::valOrderedResortFailed();
  }

  int nFindIndexOfMatchOrSuccessor(const T& key) const {
    const T* p = this->pArray_;
    return vekSearch::nMatchOrSuccessor(this->nCurrentLength_, [p](int i) -> const T& { return p[i]; }, key);
  }
};

#endif
