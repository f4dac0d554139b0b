#ifndef VEKPTRORDEREDVECTORBYINTKEY_H
#define VEKPTRORDEREDVECTORBYINTKEY_H

// Pointer vector sorted on demand by an integer key of each element, with a
// search by key value. The element type supplies the key with a member
// `nGetKey() const` returning it by value.

#include "rwtptrorderedvector.h"
#include "stableSortByKey.h"

template <class T>
class vekPtrOrderedVectorByIntKey : public RWTPtrOrderedVector<T> {
 public:
  explicit vekPtrOrderedVectorByIntKey(size_t nCapacity = 0, const char* szName = "")
      : RWTPtrOrderedVector<T>(nCapacity, szName) {}

  static int nCompareByKeys(const void* a, const void* b) {
    return nCompareKeys((*static_cast<T* const*>(a))->nGetKey(), (*static_cast<T* const*>(b))->nGetKey());
  }

  // Sorts by key, keeping elements of equal keys in their order, then checks
  // every neighbouring pair (each offending pair goes to standard error).
  void resort() {
    if (!bStableSortByKey(this->ppArray_, this->nCurrentLength_, this->szName_,
                          [](const T* p) { return p->nGetKey(); }))
      vekFaults::ptrByIntKeyResortFailed();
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
