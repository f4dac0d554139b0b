/*
 * Sorts and searches read lists ordered by read name or by aligned start. Each resort copies the
 * pointers out, stable-sorts them, and writes them back. It then checks every neighbouring pair,
 * reports each one out of order, and throws InputDataError; bSorted_ is set only when all pairs
 * pass. pFindReadByName sorts first when needed, then does a binary search.
 * nFindIndexOfMatchOrSuccessor does not sort and relies on the list already being in order.
 */
#include "readLists.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "locatedFragment.h"
#include "vek_exception.h"

template <class LIST, class LESS>
static void stableSortList(LIST& list, LESS less) {
  const int nLength = list.length();
  std::vector<LocatedFragment*> aReads;
  aReads.reserve(nLength);
  for (int n = 0; n < nLength; ++n) aReads.push_back(list[n]);
  std::stable_sort(aReads.begin(), aReads.end(), less);
  for (int n = 0; n < nLength; ++n) list[n] = aReads[n];
}

void readsSortedByReadName::resort() {
  stableSortList(*this, [](const LocatedFragment* p1, const LocatedFragment* p2) {
    return p1->soGetName() < p2->soGetName();
  });
  bool bOk = true;
  // Every pair out of order is reported on cerr before the single throw.
  for (int n = 1; n < length(); ++n) {
    if ((*this)[n]->soGetName() < (*this)[n - 1]->soGetName()) {
      std::cerr << "Elements " << n - 1 << " (" << (*this)[n - 1]->soGetName() << ") and " << n << " ("
                << (*this)[n]->soGetName() << ") are out of order" << std::endl;
      bOk = false;
    }
  }
  if (!bOk) throw InputDataError("reads out of order\n");
  bSorted_ = true;
}

LocatedFragment* readsSortedByReadName::pFindReadByName(const RWCString& soName) {
  // Returns nullptr when no read has the name. With duplicate names, any one of them may be
  // returned.
  if (!bSorted_) resort();
  int nLow = 0, nHigh = length() - 1;
  while (nLow <= nHigh) {
    const int nMid = nLow + (nHigh - nLow) / 2;
    LocatedFragment* pLocFrag = (*this)[nMid];
    if (pLocFrag->soGetName() == soName) return pLocFrag;
    if (pLocFrag->soGetName() < soName)
      nLow = nMid + 1;
    else
      nHigh = nMid - 1;
  }
  return nullptr;
}

int readsSortedByLeftEndPosition::cmp(const LocatedFragment** ppLocFrag1, const LocatedFragment** ppLocFrag2) {
  const int n1 = (*ppLocFrag1)->nGetAlignStart();
  const int n2 = (*ppLocFrag2)->nGetAlignStart();
  // Returns -1, 0 or 1 by aligned start, comparing rather than subtracting, so extreme values
  // cannot overflow.
  return n1 < n2 ? -1 : (n1 > n2 ? 1 : 0);
}

void readsSortedByLeftEndPosition::resort() {
  stableSortList(*this, [](const LocatedFragment* p1, const LocatedFragment* p2) {
    return cmp(&p1, &p2) < 0;
  });
  bool bOk = true;
  for (int n = 1; n < length(); ++n) {
    if ((*this)[n - 1]->nGetAlignStart() > (*this)[n]->nGetAlignStart()) {
      std::cerr << "Elements " << n - 1 << " (" << (*this)[n - 1]->soGetName() << ") and " << n << " ("
                << (*this)[n]->soGetName() << ") are out of order" << std::endl;
      bOk = false;
    }
  }
  if (!bOk) throw InputDataError("reads out of order\n");
  bSorted_ = true;
}

int readsSortedByLeftEndPosition::nFindIndexOfMatchOrSuccessor(int nPos) const {
  const int nLength = length();
  // Returns the first index whose aligned start is at least nPos, or -1 for an empty list or when
  // every read starts before nPos. Example: starts 5, 10, 10, 20 give 1 for nPos 10, 0 for nPos 3
  // and -1 for nPos 21.
  if (nLength == 0 || (*this)[nLength - 1]->nGetAlignStart() < nPos) return -1;
  if ((*this)[0]->nGetAlignStart() >= nPos) return 0;
  // The comment's bracket holds on every step: the search narrows until nLow and nHigh are
  // neighbours, and nHigh is then the answer.
  int nLow = 0, nHigh = nLength - 1;  // start(low) < nPos <= start(high)
  while (nHigh - nLow > 1) {
    const int nMid = (nLow + nHigh) / 2;
    if ((*this)[nMid]->nGetAlignStart() < nPos)
      nLow = nMid;
    else
      nHigh = nMid;
  }
  return nHigh;
}
