/*
 * Defines substring for RWTValOrderedVector, rebuilding the vector from a slice of another.
 */
#ifndef RWTVALORDEREDVECTOR_INC_H
#define RWTVALORDEREDVECTOR_INC_H

// Out-of-class members of RWTValOrderedVector; included by rwtvalorderedvector.h.

#include "rwtvalorderedvector.h"

template <class T>
void RWTValOrderedVector<T>::substring(const RWTValOrderedVector& aArray, int nStart, int nLength) {
  if (!(0 <= nStart)) vekFaults::failedAssertion("rwtvalorderedvector_inc", 67, "0 <= nStart");
  if (!((long long)nStart + nLength <= aArray.length()))
    vekFaults::failedAssertion("rwtvalorderedvector_inc", 68, "nStart + nLength <= aArray.length()");
  if (!(0 <= nLength)) vekFaults::failedAssertion("rwtvalorderedvector_inc", 68, "0 <= nLength");
  T* pNew = nLength > 0 ? new T[nLength] : nullptr;
  // If a copy throws, only the new array is freed and this vector is unchanged.
  try {
    for (int i = 0; i < nLength; ++i) pNew[i] = aArray.pArray_[nStart + i];
  } catch (...) {
    delete[] pNew;
    throw;
  }
  delete[] pArray_;
  pArray_ = pNew;
  // Allocation, capacity and length all become nLength, leaving no spare slot.
  nAllocated_ = size_t(nLength);
  nMaxLength_ = nLength;
  nCurrentLength_ = nLength;
}

#endif
