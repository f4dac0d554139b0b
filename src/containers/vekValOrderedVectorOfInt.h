#ifndef VEKVALORDEREDVECTOROFINT_H
#define VEKVALORDEREDVECTOROFINT_H

// Growable vector of ints that can be sorted and searched for the last
// element not above a value.

#include "rwtvalorderedvector.h"

class vekValOrderedVectorOfInt : public RWTValOrderedVector<int> {
 public:
  explicit vekValOrderedVectorOfInt(size_t nCapacity = 0, const char* szName = "")
      : RWTValOrderedVector<int>(nCapacity, szName) {}

  // qsort-style: -1, 0 or 1.
  static int cmp(const int* a, const int* b);

  // Writes every neighbouring pair out of order to standard output.
  bool bIsSorted();
  void resort();

  // Index of the last element not greater than n, or -1. Does not sort first.
  int nFindIndexOfMatchOrPredecessor(int n) const;
};

// The elements of a followed by those of b.
vekValOrderedVectorOfInt operator+(const vekValOrderedVectorOfInt& a, const vekValOrderedVectorOfInt& b);

#endif
