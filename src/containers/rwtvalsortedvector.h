#ifndef RWTVALSORTEDVECTOR_H
#define RWTVALSORTEDVECTOR_H

// Value vector that its users keep sorted by inserting every element where a
// binary search (T's operator< and operator==) finds its place.

#include "rwtvalorderedvector.h"
#include "sortedSearch.h"

template <class T>
class RWTValSortedVector : public RWTValOrderedVector<T> {
 public:
  explicit RWTValSortedVector(size_t nCapacity = 0, const char* szName = "")
      : RWTValOrderedVector<T>(nCapacity, szName) {}

  // Index of an element equal to the key, else of the first element greater,
  // else -1.
  int nFindIndexOfMatchOrSuccessor(const T& key) const {
    const T* p = this->pArray_;
    return vekSearch::nMatchOrSuccessor(this->nCurrentLength_, [p](int i) -> const T& { return p[i]; }, key);
  }

  void insert(const T& element) {
    int n = nFindIndexOfMatchOrSuccessor(element);
    this->insertAt(size_t(n < 0 ? this->nCurrentLength_ : n), element);
  }
};

#endif
