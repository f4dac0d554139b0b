#ifndef VEKVALVECTOR_H
#define VEKVALVECTOR_H

// RWTValVector addressed from an offset: valid positions run from nOffset_
// through nOffset_ + nCurrentLength_ - 1.

#include "rwtvalvector.h"

template <class T>
class vekValVector : public RWTValVector<T> {
 public:
  int nOffset_;

  vekValVector(size_t n, const T& initialValue, int nOffset, const char* szName = "")
      : RWTValVector<T>(n, initialValue, szName), nOffset_(nOffset) {}

  // Own storage, the source's length, offset and elements, and the empty name.
  vekValVector(const vekValVector& s) : RWTValVector<T>(size_t(s.nCurrentLength_ > 0 ? s.nCurrentLength_ : 0)),
                                        nOffset_(s.nOffset_) {
    for (int i = 0; i < s.nCurrentLength_; ++i) this->pArray_[i] = s.pArray_[i];
  }

  vekValVector& operator=(const vekValVector& o) {
    RWTValVector<T>::operator=(o);
    nOffset_ = o.nOffset_;
    return *this;
  }

  T& operator[](long nPos) { return RWTValVector<T>::operator[](size_t(nPos - (long)nOffset_)); }
  T operator[](long nPos) const { return RWTValVector<T>::operator[](size_t(nPos - (long)nOffset_)); }

  int nGetStartIndex() const { return nOffset_; }
  int nGetEndIndex() const { return nOffset_ + this->nCurrentLength_ - 1; }
};

#endif
