#ifndef RWTPTRORDEREDVECTOR_H
#define RWTPTRORDEREDVECTOR_H

// Growable, bounds-checked array of pointers that it does not own.
//
// capacity() (nMaxLength_) follows the documented growth rule: a full vector
// grows to capacity * (1 + fGrowthFactor_) + 1. The slot array underneath is
// kept separately (nAllocated_) and grows geometrically, so a long run of
// appends costs linear time whatever the growth factor.

#include <climits>
#include <cstdlib>
#include <cstring>

#include "containerFaults.h"

template <class T>
class RWTPtrOrderedVector {
 protected:
  T** ppArray_;

 public:
  const char* szName_;   // stored, never copied or freed
  float fGrowthFactor_;  // 0 after construction; owners may set it
  int nCurrentLength_;
  int nMaxLength_;

 protected:
  size_t nAllocated_;  // slots really held by ppArray_ (>= nMaxLength_)

 public:
  explicit RWTPtrOrderedVector(size_t nCapacity = 0, const char* szName = "")
      : ppArray_(nullptr), szName_(szName), fGrowthFactor_(0), nCurrentLength_(0),
        nMaxLength_(0), nAllocated_(0) {
    if (nCapacity >= 1) {
      if (nCapacity > size_t(INT_MAX)) vekFaults::ptrOrderedCtorMalloc(nCapacity);
      ppArray_ = static_cast<T**>(malloc(nCapacity * sizeof(T*)));
      if (!ppArray_) vekFaults::ptrOrderedCtorMalloc(nCapacity);
      nAllocated_ = nCapacity;
    }
    nMaxLength_ = int(nCapacity >= 1 ? nCapacity : 0);
  }

  // The copy has the source's pointers, growth factor and name, and one spare slot.
  RWTPtrOrderedVector(const RWTPtrOrderedVector& o)
      : ppArray_(nullptr), szName_(o.szName_), fGrowthFactor_(o.fGrowthFactor_),
        nCurrentLength_(0), nMaxLength_(0), nAllocated_(0) {
    resize(size_t(o.nCurrentLength_) + 1);
    nCurrentLength_ = o.nCurrentLength_;
    if (nCurrentLength_ > 0) memcpy(ppArray_, o.ppArray_, nCurrentLength_ * sizeof(T*));
  }

  RWTPtrOrderedVector(RWTPtrOrderedVector&& o) noexcept
      : ppArray_(o.ppArray_), szName_(o.szName_), fGrowthFactor_(o.fGrowthFactor_),
        nCurrentLength_(o.nCurrentLength_), nMaxLength_(o.nMaxLength_), nAllocated_(o.nAllocated_) {
    o.ppArray_ = nullptr;
    o.nCurrentLength_ = o.nMaxLength_ = 0;
    o.nAllocated_ = 0;
  }

  ~RWTPtrOrderedVector() { free(ppArray_); }

  // Takes the source's pointers into a capacity of its length + 1; keeps this
  // vector's own name and growth factor.
  RWTPtrOrderedVector& operator=(const RWTPtrOrderedVector& o) {
    if (this == &o) return *this;
    nCurrentLength_ = 0;
    resize(size_t(o.nCurrentLength_) + 1);
    nCurrentLength_ = o.nCurrentLength_;
    if (nCurrentLength_ > 0) memcpy(ppArray_, o.ppArray_, nCurrentLength_ * sizeof(T*));
    return *this;
  }

  T*& operator[](size_t nIndex) {
    if (nIndex >= nValidCount()) vekFaults::ptrOrderedIndex(164, nIndex, nCurrentLength_, szName_);
    return ppArray_[nIndex];
  }
  T* operator[](size_t nIndex) const {
    if (nIndex >= nValidCount()) vekFaults::ptrOrderedIndex(176, nIndex, nCurrentLength_, szName_);
    return ppArray_[nIndex];
  }

  int length() const { return nCurrentLength_; }
  int entries() const { return nCurrentLength_; }
  bool isEmpty() const { return nCurrentLength_ == 0; }
  int capacity() const { return nMaxLength_; }

  void append(T* p) {
    growIfFull();
    ppArray_[nCurrentLength_++] = p;
  }

  void insertAt(size_t nIndex, T* p) {
    if (nIndex > nValidCount()) vekFaults::ptrOrderedInsertAt(nIndex, nCurrentLength_);
    growIfFull();
    memmove(ppArray_ + nIndex + 1, ppArray_ + nIndex, (nCurrentLength_ - nIndex) * sizeof(T*));
    ++nCurrentLength_;
    ppArray_[nIndex] = p;
  }

  T* removeAt(size_t nIndex) {
    if (nIndex >= nValidCount()) vekFaults::ptrOrderedRemoveAt(nIndex, nCurrentLength_);
    T* p = ppArray_[nIndex];
    memmove(ppArray_ + nIndex, ppArray_ + nIndex + 1, (nCurrentLength_ - nIndex - 1) * sizeof(T*));
    --nCurrentLength_;
    return p;
  }

  T* removeLast() {
    if (nCurrentLength_ <= 0) return nullptr;
    return ppArray_[--nCurrentLength_];
  }

  // Removes the first element equal to *p (T's operator==); returns the
  // stored pointer, or null when none is equal.
  T* remove(const T* p) {
    int n = index(p);
    return n < 0 ? nullptr : removeAt(size_t(n));
  }

  // First index whose element equals *p by T's operator==, or -1. Null slots
  // never match an object; a null argument is looked for as a pointer.
  int index(const T* p) const {
    if (!p) return indexByPointers(p);
    for (int j = 0; j < nCurrentLength_; ++j)
      if (ppArray_[j] && *ppArray_[j] == *p) return j;
    return -1;
  }

  int indexByPointers(const T* p) const {
    for (int j = 0; j < nCurrentLength_; ++j)
      if (ppArray_[j] == p) return j;
    return -1;
  }

  // Empties the vector without deleting the elements; the capacity stays.
  void clear() { nCurrentLength_ = 0; }

  // Deletes every non-null element, last first; the capacity stays.
  void clearAndDestroy() {
    for (int j = nCurrentLength_ - 1; j >= 0; --j)
      if (ppArray_[j]) delete ppArray_[j];
    nCurrentLength_ = 0;
  }

  // Sets the capacity to exactly n, keeping the elements; n below the length
  // is refused.
  void resize(size_t n) {
    if (nValidCount() > n) vekFaults::ptrOrderedResizeBelowLength(n, nCurrentLength_, szName_);
    if (n > size_t(INT_MAX)) vekFaults::ptrOrderedResizeNoMemory(n);
    if (n > nAllocated_) {
      size_t nGeometric = nAllocated_ + nAllocated_ / 2;
      if (nGeometric > size_t(INT_MAX)) nGeometric = size_t(INT_MAX);
      if (!reallocateTo(n > nGeometric ? n : nGeometric) && !reallocateTo(n))
        vekFaults::ptrOrderedResizeNoMemory(n);
    } else if (n == 0) {
      free(ppArray_);
      ppArray_ = nullptr;
      nAllocated_ = 0;
    } else if (n < nAllocated_ / 4) {
      reallocateTo(n);  // giving memory back; keeping the larger array is fine too
    }
    nMaxLength_ = int(n);
  }

  void increaseButNotDecreaseMaxLength(size_t n) {
    if (n > size_t(nMaxLength_)) resize(n);
  }

 protected:
  size_t nValidCount() const { return nCurrentLength_ > 0 ? size_t(nCurrentLength_) : 0; }

  void growIfFull() {
    if (nCurrentLength_ + 1 <= nMaxLength_) return;
    double dNew = double(nMaxLength_) * (1.0 + double(fGrowthFactor_)) + 1.0;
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

  bool reallocateTo(size_t nSlots) {
    void* p = realloc(ppArray_, nSlots * sizeof(T*));
    if (!p) return false;
    ppArray_ = static_cast<T**>(p);
    nAllocated_ = nSlots;
    return true;
  }
};

#endif
