#ifndef RWTVALVECTOR_H
#define RWTVALVECTOR_H

// Fixed-length, bounds-checked array of values. The length is set by a
// constructor and changed only by reshape, which refills every slot (fill
// refills them and keeps the length).

#include <climits>
#include <cstddef>

#include "containerFaults.h"

template <class T>
class RWTValVector {
 protected:
  T* pArray_;

 public:
  const char* szName_;  // stored, never copied or freed
  int nCurrentLength_;
  int nMaxLength_;  // always equal to nCurrentLength_

  RWTValVector(size_t n, const T& initialValue, const char* szName = "")
      : pArray_(nullptr), szName_(szName), nCurrentLength_(0), nMaxLength_(0) {
    if (n > size_t(INT_MAX)) vekFaults::valVectorTooLarge(n, szName_);
    if (n > 0) {
      pArray_ = new T[n];
      try {
        for (size_t i = 0; i < n; ++i) pArray_[i] = initialValue;
      } catch (...) {
        delete[] pArray_;
        throw;
      }
    }
    nCurrentLength_ = nMaxLength_ = int(n);
  }

  // Elements of a class type are default-constructed, numbers and pointers zero.
  explicit RWTValVector(size_t n) : pArray_(nullptr), szName_(""), nCurrentLength_(0), nMaxLength_(0) {
    if (n > size_t(INT_MAX)) vekFaults::valVectorTooLarge(n, szName_);
    if (n > 0) pArray_ = new T[n]();
    nCurrentLength_ = nMaxLength_ = int(n);
  }

  RWTValVector(const RWTValVector&) = delete;

  ~RWTValVector() { delete[] pArray_; }

  // Copies the elements of a vector of the same length; the name stays.
  RWTValVector& operator=(const RWTValVector& rwRef) {
    if (nCurrentLength_ != rwRef.nCurrentLength_)
      vekFaults::failedAssertion("rwtvalvector", 188, "nCurrentLength_ == rwRef.nCurrentLength_");
    if (this != &rwRef)
      for (int i = 0; i < nCurrentLength_; ++i) pArray_[i] = rwRef.pArray_[i];
    return *this;
  }

  T& operator[](size_t nIndex) {
    if (nIndex >= nValidCount()) vekFaults::valVectorIndex(nIndex, nCurrentLength_, szName_);
    return pArray_[nIndex];
  }
  T operator[](size_t nIndex) const {
    if (nIndex >= nValidCount()) vekFaults::valVectorIndexConst(nIndex, nCurrentLength_, szName_);
    return pArray_[nIndex];
  }

  // Sets every element to value, keeping the storage (a scan that refills
  // its arrays many times does not allocate each time).
  void fill(const T& value) {
    const T valueCopy(value);
    for (int i = 0; i < nCurrentLength_; ++i) pArray_[i] = valueCopy;
  }

  // Replaces the contents by n copies of value (value may be one of this
  // vector's own elements).
  void reshape(size_t n, const T& value) {
    if (n > size_t(INT_MAX)) vekFaults::valVectorTooLarge(n, szName_);
    T valueCopy(value);
    T* pNew = new T[n];
    try {
      for (size_t i = 0; i < n; ++i) pNew[i] = valueCopy;
    } catch (...) {
      delete[] pNew;
      throw;
    }
    delete[] pArray_;
    pArray_ = pNew;
    nCurrentLength_ = nMaxLength_ = int(n);
  }

  int nGetEndIndex() const { return nCurrentLength_ - 1; }
  int length() const { return nCurrentLength_; }

 protected:
  size_t nValidCount() const { return nCurrentLength_ > 0 ? size_t(nCurrentLength_) : 0; }
};

#endif
