#ifndef POINTERVECTORSORT_H
#define POINTERVECTORSORT_H

// Small helpers for the assembly's pointer vectors: a stable sort by a
// "comes before" test on the pointed-to records, and emptying a vector
// without destroying its elements.

#include <algorithm>

#include "rwtptrorderedvector.h"

template <class T, class Less>
void stableSortPointerVector(RWTPtrOrderedVector<T>& v, Less less) {
  if (v.length() < 2) return;
  T** pp = &v[0];
  std::stable_sort(pp, pp + v.length(), less);
}

template <class T>
void emptyPointerVector(RWTPtrOrderedVector<T>& v) {
  v.nCurrentLength_ = 0;
}

#endif
