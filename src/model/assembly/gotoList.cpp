/*
 * Reorders and thins a gotoList in place. Sorting by position uses gotoItem::operator< through the
 * container's resort; sorting by length uses std::stable_sort on a copy of the pointers.
 * consolidateGotoItems and removeDuplicates compare only neighbours, so they assume a list already
 * sorted by position. Both only flag the entries they drop during the scan, and compact closes the
 * gaps in one pass at the end.
 */
#include "gotoList.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "vek_exception.h"

namespace {

// Reversed ranges count the same, and a single position has length 0.
int nLength(const gotoItem* p) { return std::abs(p->nUnpaddedEnd_ - p->nUnpaddedStart_); }

// Keeps the entries whose flag is false, in their order.
void compact(vekPtrOrderedVector<gotoItem>& ap, const std::vector<char>& aRemoved) {
  // nTo trails n, so each kept pointer slides down to the first free slot and the leftover tail is
  // then removed. For example, flags 0,1,0 over a,b,c leave a,c.
  int nTo = 0;
  const int nLen = ap.length();
  for (int n = 0; n < nLen; ++n)
    if (!aRemoved[n]) ap[nTo++] = ap[n];
  while (ap.length() > nTo) ap.removeLast();
}

}  // namespace

void gotoList::sortByPosition() {
  if (apGotoItem_.length() < 2) return;
  apGotoItem_.resort();
}

void gotoList::appendAnotherList(gotoList* pOther) {
  const int nLen = pOther->apGotoItem_.length();
  apGotoItem_.increaseButNotDecreaseMaxLength(apGotoItem_.length() + nLen);
  for (int n = 0; n < nLen; ++n) apGotoItem_.append(pOther->apGotoItem_[n]);
}

// The result is positive when the first entry is shorter, so negative means longer and a sort by
// this comparator puts the longest first.
int cmpLength(const gotoItem** ppItem1, const gotoItem** ppItem2) {
  const int n1 = nLength(*ppItem1);
  const int n2 = nLength(*ppItem2);
  if (n1 < n2) return 1;
  if (n1 > n2) return -1;
  return 0;
}

void gotoList::sortByLength() {
  const int nLen = apGotoItem_.length();
  if (nLen < 2) return;
  std::vector<gotoItem*> a(nLen);
  for (int n = 0; n < nLen; ++n) a[n] = apGotoItem_[n];
  // A stable sort keeps entries of equal length in their previous order.
  std::stable_sort(a.begin(), a.end(), [](const gotoItem* p1, const gotoItem* p2) {
    return cmpLength(&p1, &p2) < 0;
  });
  for (int n = 0; n < nLen; ++n) apGotoItem_[n] = a[n];
  // If the check fails, bIsSortedByLength has already printed every out-of-order pair to stdout.
  if (!bIsSortedByLength())
    throw ProgramLogicError(RWCString("File 'gotoList.cpp', line ") + __LINE__ +
                            " gotoList::sortByLength didn't work\n");
}

bool gotoList::bIsSortedByLength() {
  bool bSorted = true;
  for (int n = 0; n + 1 < apGotoItem_.length(); ++n) {
    const int n1 = nLength(apGotoItem_[n]);
    const int n2 = nLength(apGotoItem_[n + 1]);
    if (n1 < n2) {
      std::cout << "Elements " << n << " and " << n + 1 << " are out of order since lengths " << n1 << " and "
                << n2 << std::endl;
      bSorted = false;
    }
  }
  return bSorted;
}

void gotoList::consolidateGotoItems(int nMaxGap) {
  const int nLen = apGotoItem_.length();
  if (nLen < 2) return;
  // Walking backwards, an entry that absorbed its successor is next compared
  // with its own predecessor, so chains of close entries collapse into one.
  // Merged-away slots are only marked here and closed up once at the end.
  std::vector<char> aRemoved(nLen, 0);
  // Example with nMaxGap 5 and entries 10-20, 25-30, 33-40: at i=2 the gap is |33-30|=3, giving
  // 25-40; at i=1 the gap is |25-20|=5, giving 10-40.
  for (int i = nLen - 1; i >= 1; --i) {
    gotoItem* pEarlier = apGotoItem_[i - 1];
    gotoItem* pLater = apGotoItem_[i];
    // Contig and read are compared by pointer identity.
    if (pEarlier->pContig_ != pLater->pContig_ || pEarlier->pLocFrag_ != pLater->pLocFrag_) continue;
    // Closed ranges that overlap or touch are left as they are.
    if (pEarlier->nUnpaddedStart_ <= pLater->nUnpaddedEnd_ && pLater->nUnpaddedStart_ <= pEarlier->nUnpaddedEnd_)
      continue;
    if (std::abs(pLater->nUnpaddedStart_ - pEarlier->nUnpaddedEnd_) > nMaxGap) continue;
    // The earlier entry keeps its start and description and takes over the later entry's ends.
    pEarlier->nUnpaddedEnd_ = pLater->nUnpaddedEnd_;
    pEarlier->nPaddedEnd_ = pLater->nPaddedEnd_;
    aRemoved[i] = 1;
    delete pLater;
    apGotoItem_[i] = nullptr;
  }
  compact(apGotoItem_, aRemoved);
}

void gotoList::removeDuplicates() {
  const int nLen = apGotoItem_.length();
  if (nLen < 2) return;
  std::vector<char> aRemoved(nLen, 0);
  // Each entry is compared with its original successor, so a run of three equal entries keeps only
  // the first.
  for (int n = nLen - 2; n >= 0; --n) {
    const gotoItem* p = apGotoItem_[n];
    const gotoItem* q = apGotoItem_[n + 1];
    if (p->nPaddedStart_ == q->nPaddedStart_ && p->nPaddedEnd_ == q->nPaddedEnd_ && p->pContig_ == q->pContig_ &&
        p->pLocFrag_ == q->pLocFrag_ && p->soFullDescription_ == q->soFullDescription_)
      aRemoved[n + 1] = 1;
  }
  compact(apGotoItem_, aRemoved);
}
