#ifndef RWTPTRVECTOR_H
#define RWTPTRVECTOR_H

// Fixed-length, bounds-checked array of pointers that it does not own. The
// length is set by a constructor and changed only by reshape, which nulls
// every slot.

#include <climits>
#include <cstdlib>

#include "containerFaults.h"

template <class T>
class RWTPtrVector {
 protected:
  T** ppArray_;

 public:
  const char* szName_;  // stored, never copied or freed
  int nCurrentLength_;
  int nMaxLength_;  // always equal to nCurrentLength_

  RWTPtrVector(size_t n, T* pInitial, const char* szName = "")
      : ppArray_(nullptr), szName_(szName), nCurrentLength_(0), nMaxLength_(0) {
    if (n > 0) {
      if (n > size_t(INT_MAX)) vekFaults::ptrVectorCtorMalloc(n, pInitial);
      ppArray_ = static_cast<T**>(malloc(n * sizeof(T*)));
      if (!ppArray_) vekFaults::ptrVectorCtorMalloc(n, pInitial);
      for (size_t i = 0; i < n; ++i) ppArray_[i] = pInitial;
    }
    nCurrentLength_ = nMaxLength_ = int(n);
  }

  // Slots start null.
  explicit RWTPtrVector(size_t n) : ppArray_(nullptr), szName_(""), nCurrentLength_(0), nMaxLength_(0) {
    if (n > 0) {
      if (n > size_t(INT_MAX)) vekFaults::ptrVectorCtorMallocNoInitial(n);
      ppArray_ = static_cast<T**>(calloc(n, sizeof(T*)));
      if (!ppArray_) vekFaults::ptrVectorCtorMallocNoInitial(n);
    }
    nCurrentLength_ = nMaxLength_ = int(n);
  }

  RWTPtrVector(const RWTPtrVector&) = delete;
  RWTPtrVector& operator=(const RWTPtrVector&) = delete;

  ~RWTPtrVector() { free(ppArray_); }

  T*& operator[](size_t nIndex) {
    if (nIndex >= nValidCount()) vekFaults::ptrVectorIndex(nIndex, nCurrentLength_, szName_);
    return ppArray_[nIndex];
  }
  T* operator[](size_t nIndex) const {
    if (nIndex >= nValidCount()) vekFaults::ptrVectorIndex(nIndex, nCurrentLength_, szName_);
    return ppArray_[nIndex];
  }

  // Replaces the slots by n null slots; the objects pointed to are untouched.
  void reshape(size_t n) {
    if (n > size_t(INT_MAX)) vekFaults::ptrVectorReshapeMalloc(n);
    T** ppNew = nullptr;
    if (n > 0) {
      ppNew = static_cast<T**>(calloc(n, sizeof(T*)));
      if (!ppNew) vekFaults::ptrVectorReshapeMalloc(n);
    }
    free(ppArray_);
    ppArray_ = ppNew;
    nCurrentLength_ = nMaxLength_ = int(n);
  }

  int length() const { return nCurrentLength_; }

 protected:
  size_t nValidCount() const { return nCurrentLength_ > 0 ? size_t(nCurrentLength_) : 0; }
};

#endif
