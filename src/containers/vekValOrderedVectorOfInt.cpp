/*
 * Holds the sort, check and search steps for the int vector. resort sorts with std::sort and then
 * calls bIsSorted, which prints every pair out of order. The predecessor search assumes the
 * elements are already ascending, and operator+ joins two vectors without sorting the result.
 */
#include "vekValOrderedVectorOfInt.h"

#include <algorithm>

#include "vek_exception.h"

int vekValOrderedVectorOfInt::cmp(const int* a, const int* b) {
  if (*a < *b) return -1;
  if (*a == *b) return 0;
  return 1;
}

bool vekValOrderedVectorOfInt::bIsSorted() {
  bool bSorted = true;
  for (int i = 0; i + 1 < nCurrentLength_; ++i) {
    if (pArray_[i + 1] < pArray_[i]) {
      vekFaults::reportElementsOutOfOrder(i, i + 1);
      bSorted = false;
    }
  }
  return bSorted;
}

void vekValOrderedVectorOfInt::resort() {
  // bIsSorted prints each neighbouring pair out of order before resort throws, so a failure leaves
  // both output and an exception.
  std::sort(pArray_, pArray_ + nCurrentLength_);  // equal ints are indistinguishable
  if (!bIsSorted()) throw InputDataError("vekValOrderedVectorOfInt::resort didn't work\n");
}

int vekValOrderedVectorOfInt::nFindIndexOfMatchOrPredecessor(int n) const {
  if (nCurrentLength_ <= 0) return -1;
  if (n < pArray_[0]) return -1;
  // Inside the loop pArray_[nLow] <= n < pArray_[nHigh] holds. For {2, 4, 4, 7} and n = 5 the
  // bounds move to 1, then 2, and index 2 (the last 4) is returned.
  if (pArray_[nCurrentLength_ - 1] <= n) return nCurrentLength_ - 1;
  int nLow = 0;
  int nHigh = nCurrentLength_ - 1;
  while (nHigh - nLow > 1) {
    int nMid = nLow + (nHigh - nLow) / 2;
    if (n < pArray_[nMid])
      nHigh = nMid;
    else
      nLow = nMid;
  }
  return nLow;
}

vekValOrderedVectorOfInt operator+(const vekValOrderedVectorOfInt& a, const vekValOrderedVectorOfInt& b) {
  // The result starts as a copy of a, and b's elements are appended in their own order, so the sum
  // is sorted only if the caller resorts it.
  vekValOrderedVectorOfInt result(a);
  int nAdd = b.length();
  for (int i = 0; i < nAdd; ++i) result.append(b[size_t(i)]);
  return result;
}
