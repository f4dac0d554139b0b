/*
 * Keeps a string vector that sorts itself the first time it is searched after its own append.
 * bSorted_ is cleared by append and set by resort, and each search calls resort first while it is
 * false. The searches are binary searches over the sorted strings. nFindIndexOfFirstMatch looks
 * for a stored string that is a prefix of the key. removeDuplicates compacts equal neighbours in
 * place.
 */
#include "vekValOrderedVectorOfRWCString.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "stableSortValues.h"
#include "vek_exception.h"

vekValOrderedVectorOfRWCString::vekValOrderedVectorOfRWCString(size_t nCapacity, const char* szName)
    : RWTValOrderedVector<RWCString>(nCapacity, szName), bSorted_(false) {}

vekValOrderedVectorOfRWCString::vekValOrderedVectorOfRWCString(const vekValOrderedVectorOfRWCString& o)
    : RWTValOrderedVector<RWCString>(o), bSorted_(o.bSorted_) {}

void vekValOrderedVectorOfRWCString::append(const RWCString& so) {
  RWTValOrderedVector<RWCString>::append(so);
  // Only this append clears the flag, so changes made through base-class members that bypass it
  // can leave bSorted_ stale.
  bSorted_ = false;
}

int vekValOrderedVectorOfRWCString::nCompareStrings(const RWCString* a, const RWCString* b) {
  if (*a == *b) return 0;
  if (*a < *b) return -1;
  return 1;
}

bool vekValOrderedVectorOfRWCString::bIsSorted() {
  bool bSorted = true;
  for (int i = 0; i + 1 < nCurrentLength_; ++i) {
    if (pArray_[i + 1] < pArray_[i]) {
      std::cerr << "Elements " << i << " (" << pArray_[i] << ") and " << i + 1 << " (" << pArray_[i + 1]
                << ") are out of order" << std::endl;
      bSorted = false;
    }
  }
  return bSorted;
}

void vekValOrderedVectorOfRWCString::resort() {
  vekSort::stableSortValues(pArray_, nCurrentLength_, nAllocated_,
                            [](const RWCString& a, const RWCString& b) { return a < b; });
  if (!bIsSorted()) throw InputDataError("vekValOrderedVectorOfRWCString::resort didn't work\n");
  // The flag is set only after the order check passes, so a throw from resort leaves the vector
  // marked unsorted.
  bSorted_ = true;
}

int vekValOrderedVectorOfRWCString::nFindIndexOfMatchOrSuccessor(const RWCString& soKey) {
  if (!bSorted_) resort();
  if (nCurrentLength_ <= 0) return -1;
  if (soKey > pArray_[nCurrentLength_ - 1]) return -1;
  // Inside the loop pArray_[nLow] < soKey <= pArray_[nHigh] holds. nHigh therefore ends on the
  // first string not less than the key, which is the first of several equal strings.
  if (soKey <= pArray_[0]) return 0;
  int nLow = 0;
  int nHigh = nCurrentLength_ - 1;
  while (nHigh - nLow > 1) {
    int nMid = nLow + (nHigh - nLow) / 2;
    if (pArray_[nMid] < soKey)
      nLow = nMid;
    else
      nHigh = nMid;
  }
  return nHigh;
}

int vekValOrderedVectorOfRWCString::nFindIndexOfMatchOrPredecessor(const RWCString& soKey) {
  if (!bSorted_) resort();
  if (nCurrentLength_ <= 0) return -1;
  if (soKey < pArray_[0]) return -1;
  // Inside the loop pArray_[nLow] <= soKey < pArray_[nHigh] holds, so nLow ends on the last of
  // several strings equal to the key.
  if (pArray_[nCurrentLength_ - 1] <= soKey) return nCurrentLength_ - 1;
  int nLow = 0;
  int nHigh = nCurrentLength_ - 1;
  while (nHigh - nLow > 1) {
    int nMid = nLow + (nHigh - nLow) / 2;
    if (soKey < pArray_[nMid])
      nHigh = nMid;
    else
      nLow = nMid;
  }
  return nLow;
}

int vekValOrderedVectorOfRWCString::nFindIndexOfFirstMatch(const char* szKey) {
  if (!bSorted_) resort();
  if (nCurrentLength_ <= 0) return -1;

  // The quick probe: a binary search comparing each string with the key over
  // the string's length. It finds a prefix in most cases...
  int nQuick = -1;
  // strncmp over the first string's length is zero when the key begins with that string. When it
  // is negative the key sorts below every stored string's prefix, the quick probe is skipped and
  // only the prefix walk runs.
  int nFirst = strncmp(szKey, pArray_[0].data(), pArray_[0].length());
  if (nFirst == 0) return 0;
  if (nFirst > 0) {
    int nLow = 0;
    int nHigh = nCurrentLength_ - 1;
    while (nHigh - nLow > 1) {
      int nMid = nLow + (nHigh - nLow) / 2;
      if (strncmp(pArray_[nMid].data(), szKey, pArray_[nMid].length()) < 0)
        nLow = nMid;
      else
        nHigh = nMid;
    }
    // The loop leaves nHigh on the first string whose own-length comparison with the key is not
    // below zero. It is taken only when that comparison is exactly zero.
    if (strncmp(pArray_[nHigh].data(), szKey, pArray_[nHigh].length()) == 0) nQuick = nHigh;
  }
  if (nQuick >= 0) return nQuick;

  // ...but a string sorting between a shorter prefix and the key can steer
  // it away (a, ab, b with the key ac). Look up each prefix of the key in
  // turn, shortest first, and stop once no string begins with it.
  size_t nKeyLength = strlen(szKey);
  for (size_t nLength = 0; nLength <= nKeyLength; ++nLength) {
    RWCString soPrefix(szKey, nLength);
    RWCString* pAt = std::lower_bound(pArray_, pArray_ + nCurrentLength_, soPrefix,
                                      [](const RWCString& a, const RWCString& b) { return a < b; });
    if (pAt == pArray_ + nCurrentLength_) break;
    if (*pAt == soPrefix) return int(pAt - pArray_);
    // When the first string not below this prefix does not begin with it, no stored string begins
    // with it. A longer prefix of the key cannot then match either, so the walk stops.
    if (size_t(pAt->length()) < nLength || strncmp(pAt->data(), szKey, nLength) != 0) break;
  }
  return -1;
}

void vekValOrderedVectorOfRWCString::removeDuplicates() {
  // bIsSorted prints every pair out of order before resort runs. Equal strings end up adjacent, so
  // comparing each with the last one kept is enough.
  if (!bIsSorted()) resort();
  int nKept = 0;
  for (int k = 0; k < nCurrentLength_; ++k) {
    if (nKept > 0 && pArray_[k] == pArray_[nKept - 1]) continue;
    if (k != nKept) pArray_[nKept] = pArray_[k];
    ++nKept;
  }
  // Only the length shrinks. The slots past nKept keep their old strings, and the allocation stays
  // as it was.
  nCurrentLength_ = nKept;
}
