#ifndef RWTVALORDEREDVECTOR_H
#define RWTVALORDEREDVECTOR_H

// Growable, bounds-checked array of values, and its one-based view
// VEKValOrderedOffsetVector.
//
// capacity() (nMaxLength_) follows the documented growth rule: a full vector
// grows to capacity * (fGrowthFactor_ + 1) + 1. The slot array underneath
// (nAllocated_ slots, all constructed) grows geometrically, so a long run of
// appends costs linear time whatever the growth factor. Slots from the length
// up to nAllocated_ always hold a constructed value; slots from nMaxLength_
// on hold the default value.

#include <climits>
#include <cstddef>
#include <utility>

#include "containerFaults.h"

template <class T>
class RWTValOrderedVector {
 protected:
  T* pArray_;

 public:
  const char* szName_;   // stored, never copied or freed
  float fGrowthFactor_;  // 0 after construction; owners may set it
  int nCurrentLength_;
  int nMaxLength_;

 protected:
  size_t nAllocated_;

 public:
  explicit RWTValOrderedVector(size_t nCapacity = 0, const char* szName = "")
      : pArray_(nullptr), szName_(szName), fGrowthFactor_(0), nCurrentLength_(0),
        nMaxLength_(0), nAllocated_(0) {
    if (nCapacity > size_t(INT_MAX)) vekFaults::valOrderedTooLarge(nCapacity, szName_);
    if (nCapacity > 0) pArray_ = new T[nCapacity];
    nAllocated_ = nCapacity;
    nMaxLength_ = int(nCapacity);
  }

  // The copy has the source's capacity, length, growth factor and name.
  RWTValOrderedVector(const RWTValOrderedVector& o)
      : pArray_(nullptr), szName_(o.szName_), fGrowthFactor_(o.fGrowthFactor_),
        nCurrentLength_(0), nMaxLength_(0), nAllocated_(0) {
    if (o.nMaxLength_ > 0) pArray_ = new T[o.nMaxLength_];
    nAllocated_ = size_t(o.nMaxLength_ > 0 ? o.nMaxLength_ : 0);
    try {
      for (int i = 0; i < o.nCurrentLength_; ++i) pArray_[i] = o.pArray_[i];
    } catch (...) {
      delete[] pArray_;
      throw;
    }
    nMaxLength_ = o.nMaxLength_;
    nCurrentLength_ = o.nCurrentLength_;
  }

  RWTValOrderedVector(RWTValOrderedVector&& o) noexcept
      : pArray_(o.pArray_), szName_(o.szName_), fGrowthFactor_(o.fGrowthFactor_),
        nCurrentLength_(o.nCurrentLength_), nMaxLength_(o.nMaxLength_), nAllocated_(o.nAllocated_) {
    o.pArray_ = nullptr;
    o.nCurrentLength_ = o.nMaxLength_ = 0;
    o.nAllocated_ = 0;
  }

  // Copies the elements into an array of this vector's own (the source's
  // capacity); keeps this vector's name and growth factor.
  RWTValOrderedVector& operator=(const RWTValOrderedVector& o) {
    if (this == &o) return *this;
    RWTValOrderedVector copy(o);
    std::swap(pArray_, copy.pArray_);
    std::swap(nAllocated_, copy.nAllocated_);
    nMaxLength_ = copy.nMaxLength_;
    nCurrentLength_ = copy.nCurrentLength_;
    return *this;
  }

  ~RWTValOrderedVector() { delete[] pArray_; }

  T& operator[](size_t nIndex) {
    if (nIndex >= nValidCount()) vekFaults::valOrderedIndex(nIndex, nCurrentLength_, szName_);
    return pArray_[nIndex];
  }
  T operator[](size_t nIndex) const {
    if (nIndex >= nValidCount()) vekFaults::valOrderedIndexConst(nIndex, nCurrentLength_);
    return pArray_[nIndex];
  }

  int length() const { return nCurrentLength_; }
  int entries() const { return nCurrentLength_; }
  bool isEmpty() const { return nCurrentLength_ == 0; }
  int capacity() const { return nMaxLength_; }

  void append(const T& v) {
    if (nCurrentLength_ + 1 > nMaxLength_) {
      if (bRefersIntoArray(v)) {  // growth may replace the array v lives in
        T copy(v);
        growForInsertion();
        pArray_[nCurrentLength_] = std::move(copy);
        ++nCurrentLength_;
        return;
      }
      growForInsertion();
    }
    pArray_[nCurrentLength_] = v;
    ++nCurrentLength_;
  }

  void insertAt(size_t nIndex, const T& v) {
    if (nIndex > nValidCount()) vekFaults::valOrderedInsertAt(nIndex, nCurrentLength_, szName_);
    if (bRefersIntoArray(v)) {  // the shift (or growth) would change what v refers to
      T copy(v);
      insertAtUnchecked(nIndex, std::move(copy));
    } else {
      insertAtUnchecked(nIndex, v);
    }
  }

  T removeAt(size_t nIndex) {
    if (nIndex >= nValidCount()) vekFaults::valOrderedRemoveAt(nIndex, nCurrentLength_);
    T result(pArray_[nIndex]);
    int nLast = nCurrentLength_ - 1;
    if (int(nIndex) < nLast) {
      for (int j = int(nIndex); j < nLast - 1; ++j) pArray_[j] = std::move(pArray_[j + 1]);
      pArray_[nLast - 1] = pArray_[nLast];  // the former last element stays behind the end
    }
    --nCurrentLength_;
    return result;
  }

  T removeLast() {
    if (nCurrentLength_ <= 0) vekFaults::valOrderedRemoveLastEmpty();
    --nCurrentLength_;
    return pArray_[nCurrentLength_];
  }

  T last() const {
    if (nCurrentLength_ <= 0) vekFaults::valOrderedLastEmpty(szName_);
    return pArray_[nCurrentLength_ - 1];
  }

  int index(const T& v) const {
    for (int i = 0; i < nCurrentLength_; ++i)
      if (pArray_[i] == v) return i;
    return -1;
  }

  // Sets the capacity to exactly n, keeping the elements; a request below the
  // length is ignored. Slots beyond the length hold the default value after it.
  void resize(size_t n) {
    if (n < nValidCount()) return;
    if (n > size_t(INT_MAX)) vekFaults::valOrderedTooLarge(n, szName_);
    int nOldMax = nMaxLength_;
    if (n > nAllocated_) {
      size_t nGeometric = nAllocated_ + nAllocated_ / 2;
      if (nGeometric > size_t(INT_MAX)) nGeometric = size_t(INT_MAX);
      replaceArray(n > nGeometric ? n : nGeometric);
    } else if (n < nAllocated_ / 4) {
      replaceArray(n);
    } else {
      for (int i = nCurrentLength_; i < nOldMax; ++i) pArray_[i] = T();
    }
    nMaxLength_ = int(n);
  }

  // As resize, but a slot array that must grow is made just large enough:
  // for a one-off widening, where room to spare would be memory never used.
  void resizeExactly(size_t n) {
    if (n > nAllocated_ && n >= nValidCount()) {
      if (n > size_t(INT_MAX)) vekFaults::valOrderedTooLarge(n, szName_);
      replaceArray(n);
      nMaxLength_ = int(n);
      return;
    }
    resize(n);
  }

  void increaseButNotDecreaseMaxLength(size_t n) {
    if (n > size_t(nMaxLength_ > 0 ? nMaxLength_ : 0)) resize(n);
  }

  // Makes room for n more elements.
  void increaseMaxLengthIfNecessary(int n) {
    long long nWanted = (long long)nCurrentLength_ + n;
    if (nWanted > nMaxLength_) resize(nWanted < 0 ? 0 : size_t(nWanted));
  }

  // Sets the length to n; new slots receive v.
  void increaseCurrentLength(size_t n, const T& v) {
    if (n > size_t(nMaxLength_ > 0 ? nMaxLength_ : 0)) {
      if (bRefersIntoArray(v)) {
        T copy(v);
        increaseCurrentLength(n, copy);
        return;
      }
      resize(n);
    }
    int nOld = nCurrentLength_;
    nCurrentLength_ = int(n);
    for (int i = nOld; i < nCurrentLength_; ++i) pArray_[i] = v;
  }

  void appendArray(const RWTValOrderedVector& a) {
    int nAdd = a.nCurrentLength_;
    increaseMaxLengthIfNecessary(nAdd);
    for (int i = 0; i < nAdd; ++i) pArray_[nCurrentLength_ + i] = a.pArray_[i];
    nCurrentLength_ += nAdd;
  }

  void reverseElementOrder() {
    for (int i = 0; i < nCurrentLength_ / 2; ++i)
      std::swap(pArray_[i], pArray_[nCurrentLength_ - 1 - i]);
  }

  // Replaces the contents by copies of aArray's elements nStart to
  // nStart + nLength - 1; aArray may be this vector.
  void substring(const RWTValOrderedVector& aArray, int nStart, int nLength);

 protected:
  size_t nValidCount() const { return nCurrentLength_ > 0 ? size_t(nCurrentLength_) : 0; }

  bool bRefersIntoArray(const T& v) const {
    const T* p = &v;
    return pArray_ && !(p < pArray_) && p < pArray_ + nAllocated_;
  }

  void growForInsertion() {
    double dNew = double(nMaxLength_) * (double(fGrowthFactor_) + 1.0) + 1.0;
    size_t nNeeded = size_t(nCurrentLength_) + 1;
    size_t nNew;
    if (!(dNew >= double(nNeeded)))
      nNew = nNeeded;  // a negative or NaN factor must still make room
    else if (dNew >= 4.0e18)
      nNew = size_t(4.0e18);
    else
      nNew = size_t(dNew);
    resize(nNew);
  }

  template <class U>
  void insertAtUnchecked(size_t nIndex, U&& v) {
    if (nCurrentLength_ + 1 > nMaxLength_) growForInsertion();
    for (int j = nCurrentLength_; j > int(nIndex); --j) pArray_[j] = std::move(pArray_[j - 1]);
    ++nCurrentLength_;
    pArray_[nIndex] = std::forward<U>(v);
  }

  // Moves the elements into a new array of nSlots default-constructed slots.
  void replaceArray(size_t nSlots) {
    T* pNew = nSlots > 0 ? new T[nSlots] : nullptr;
    try {
      for (int i = 0; i < nCurrentLength_; ++i) pNew[i] = std::move(pArray_[i]);
    } catch (...) {
      delete[] pNew;
      throw;
    }
    delete[] pArray_;
    pArray_ = pNew;
    nAllocated_ = nSlots;
  }
};

// The same container addressed by positions counted from 1.
template <class T>
class VEKValOrderedOffsetVector : public RWTValOrderedVector<T> {
 public:
  explicit VEKValOrderedOffsetVector(size_t nCapacity = 0, const char* szName = "")
      : RWTValOrderedVector<T>(nCapacity, szName) {}

  int nGetStartIndex() const { return 1; }
  int nGetEndIndex() const { return this->nCurrentLength_; }

  T& operator[](int nPos) { return RWTValOrderedVector<T>::operator[](size_t((long long)nPos - 1)); }
  T operator[](int nPos) const {
    return RWTValOrderedVector<T>::operator[](size_t((long long)nPos - 1));
  }
};

#include "rwtvalorderedvector_inc.h"

#endif
