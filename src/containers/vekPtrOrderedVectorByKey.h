#ifndef VEKPTRORDEREDVECTORBYKEY_H
#define VEKPTRORDEREDVECTORBYKEY_H

// Pointer vector sorted on demand by a text key of each element. The element
// type supplies the key with a member `soGetKey() const` returning it by value.

#include "rwtptrorderedvector.h"
#include "stableSortByKey.h"

template <class T>
class vekPtrOrderedVectorByKey : public RWTPtrOrderedVector<T> {
 public:
  explicit vekPtrOrderedVectorByKey(size_t nCapacity = 0, const char* szName = "")
      : RWTPtrOrderedVector<T>(nCapacity, szName) {}

  static int nCompareByKeys(const void* a, const void* b) {
    return nCompareKeys((*static_cast<T* const*>(a))->soGetKey(), (*static_cast<T* const*>(b))->soGetKey());
  }

  // Sorts by key, keeping elements of equal keys in their order, then checks
  // every neighbouring pair (each offending pair goes to standard error).
  void resort() {
    if (!bStableSortByKey(this->ppArray_, this->nCurrentLength_, this->szName_,
                          [](const T* p) { return p->soGetKey(); }))
      vekFaults::ptrByKeyResortFailed();
  }
};

#endif
