#ifndef VEKPTRORDEREDVECTOR2_H
#define VEKPTRORDEREDVECTOR2_H

// Pointer vector sorted on demand with a comparison function its owner
// stores in it (qsort-style: two pointers to slots; negative, 0, positive).

#include <algorithm>

#include "rwtptrorderedvector.h"

template <class T>
class vekPtrOrderedVector2 : public RWTPtrOrderedVector<T> {
 public:
  typedef int (*CompareFunction)(const void*, const void*);

  CompareFunction pCompareFunction_;

  explicit vekPtrOrderedVector2(size_t nCapacity = 0, const char* szName = "",
                                CompareFunction pCompareFunction = nullptr)
      : RWTPtrOrderedVector<T>(nCapacity, szName), pCompareFunction_(pCompareFunction) {}

  // Sorts, keeping elements that compare equal in their order, then checks
  // every neighbouring pair (each offending pair goes to standard output).
  void resort() {
    CompareFunction pCompare = pCompareFunction_;
    if (!pCompare) vekFaults::ptrOrdered2NoCompareFunction();
    std::stable_sort(this->ppArray_, this->ppArray_ + this->nCurrentLength_,
                     [pCompare](T* const& a, T* const& b) { return pCompare(&a, &b) < 0; });
    bool bSorted = true;
    for (int i = 0; i + 1 < this->nCurrentLength_; ++i) {
      if (pCompare(&this->ppArray_[i], &this->ppArray_[i + 1]) > 0) {
        vekFaults::reportElementsOutOfOrder(i, i + 1);
        bSorted = false;
      }
    }
    if (!bSorted) vekFaults::ptrOrdered2ResortFailed();
  }
};

#endif
