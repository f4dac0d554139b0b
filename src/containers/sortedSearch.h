#ifndef SORTEDSEARCH_H
#define SORTEDSEARCH_H

// Binary searches shared by the sorted vectors. at(i) gives the element at
// index i (a const reference); k is the value sought. Matches are found with
// the element's operator== (element == k) and the direction with operator<
// (k < element), which need not agree.

namespace vekSearch {

// Index of an element equal to k, else of the first element after k, else -1.
// Among equal elements, the first one a probe meets.
template <class At, class K>
int nMatchOrSuccessor(int nLength, At at, const K& k) {
  if (nLength <= 0) return -1;
  int nLow = 0;
  int nHigh = nLength - 1;
  for (;;) {
    int nWidth = nHigh - nLow + 1;
    int nMid = nLow + nWidth / 2;
    const auto& element = at(nMid);
    if (element == k) return nMid;
    if (k < element) {
      if (nWidth == 1 || nMid == 0) return nMid;
      nHigh = nMid - 1;
    } else {
      if (nWidth == 1 || nMid == nHigh) return nMid == nLength - 1 ? -1 : nMid + 1;
      nLow = nMid + 1;
    }
  }
}

// Index of an element equal to k, else of the last element before k, else -1.
template <class At, class K>
int nMatchOrPredecessor(int nLength, At at, const K& k) {
  if (nLength <= 0) return -1;
  int nLow = 0;
  int nHigh = nLength - 1;
  for (;;) {
    int nWidth = nHigh - nLow + 1;
    int nMid = nLow + nWidth / 2;
    const auto& element = at(nMid);
    if (element == k) return nMid;
    if (k < element) {
      if (nWidth == 1) return nMid - 1;
      nHigh = nMid - 1;
    } else {
      if (nWidth == 1 || nMid == nHigh) return nMid;
      nLow = nMid + 1;
    }
  }
}

// Index of the last element not after k (the last of several equal ones), or
// -1 when k is before every element.
template <class At, class K>
int nLastNotAfter(int nLength, At at, const K& k) {
  if (nLength <= 0) return -1;
  if (k < at(0)) return -1;
  int nLow = 0;
  int nHigh = nLength - 1;
  const auto& last = at(nHigh);
  if (last < k || last == k) return nHigh;
  while (nHigh - nLow > 1) {
    int nMid = nLow + (nHigh - nLow) / 2;
    if (k < at(nMid))
      nHigh = nMid;
    else
      nLow = nMid;
  }
  return nLow;
}

}  // namespace vekSearch

#endif
