#ifndef RWTPTRSORTEDVECTOR_H
#define RWTPTRSORTEDVECTOR_H

// Pointer vector kept sorted at every insertion by T's operator<, searched
// by binary search. Elements must enter only through insert to stay sorted.

#include "rwtptrorderedvector.h"
#include "sortedSearch.h"

template <class T>
class RWTPtrSortedVector : public RWTPtrOrderedVector<T> {
 public:
  explicit RWTPtrSortedVector(size_t nCapacity = 0, const char* szName = "")
      : RWTPtrOrderedVector<T>(nCapacity, szName) {}

  // Places p at the match-or-successor index of *p, or at the end. A new
  // element equal to an existing one goes before the equal element met.
  void insert(T* p) {
    int n = nFindIndexOfMatchOrSuccessor(p);
    this->insertAt(size_t(n < 0 ? this->nCurrentLength_ : n), p);
  }

  int nFindIndexOfMatchOrSuccessor(const T* pKey) const {
    T* const* pp = this->ppArray_;
    return vekSearch::nMatchOrSuccessor(this->nCurrentLength_, [pp](int i) -> const T& { return *pp[i]; },
                                        *pKey);
  }

  int nFindIndexOfMatchOrPredecessor(const T* pKey) const {
    T* const* pp = this->ppArray_;
    return vekSearch::nMatchOrPredecessor(this->nCurrentLength_, [pp](int i) -> const T& { return *pp[i]; },
                                          *pKey);
  }
};

#endif
