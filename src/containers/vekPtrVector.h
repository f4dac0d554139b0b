#ifndef VEKPTRVECTOR_H
#define VEKPTRVECTOR_H

// RWTPtrVector addressed from an offset: valid positions run from nOffset_
// through nOffset_ + nCurrentLength_ - 1.

#include "rwtptrvector.h"

template <class T>
class vekPtrVector : public RWTPtrVector<T> {
 public:
  int nOffset_;

  vekPtrVector(size_t n, int nOffset, const char* szName = "")
      : RWTPtrVector<T>(n, nullptr, ""), nOffset_(nOffset) {
    this->szName_ = szName;
  }

  T*& operator[](long nPos) { return RWTPtrVector<T>::operator[](size_t(nPos - (long)nOffset_)); }
  T* operator[](long nPos) const { return RWTPtrVector<T>::operator[](size_t(nPos - (long)nOffset_)); }
};

#endif
