/*
 * Keeps the reads of a contig that lie over a padded range in a pointer vector whose index is the
 * read's display line. Lookups go by index, with a bounds check, or by pointer. sortReads orders
 * the vector by name or by strand and left end, depending on the model setting. It then checks the
 * result with the matching bIsSorted method and records the sort used in cHowSorted_.
 */
#include "contigView.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "locatedFragment.h"
#include "vek_exception.h"
#include "modelSettings.h"
#include "vek_exception.h"

// Starts with no reads and marked unsorted ('u').
ContigView::ContigView(Contig* pContig, int nStartConsPos, int nEndConsPos)
    : nStartConsPos_(nStartConsPos),
      nEndConsPos_(nEndConsPos),
      nForFrags_(0),
      nRevFrags_(0),
      dapLocatedFragment_(0, (char*)""),
      nMaxCharsOfReadPrefix_(0),
      pContig_(pContig),
      cHowSorted_('u'),
      nSortedAtConsPos_(-666) {}

LocatedFragment* ContigView::pLocatedFragmentGet(int nIndex) const {
  // Any index outside 0..length - 1 throws a failed assertion.
  if (!((nIndex >= 0) && (nIndex < dapLocatedFragment_.length())))
    throwFailedAssertion("contigView.h", __LINE__, "(nIndex >= 0) && (nIndex < dapLocatedFragment_.length())");
  return dapLocatedFragment_[nIndex];
}

int ContigView::nWhatLineIsReadOn(LocatedFragment* pLocFrag) const {
  return dapLocatedFragment_.indexByPointers(pLocFrag);
}

// Three-way comparison by name: -1, 1 or 0 when neither name is less.
int nCmpLocatedFragmentAlphabetically(const LocatedFragment* p1, const LocatedFragment* p2) {
  if (p1->soGetName() < p2->soGetName()) return -1;
  if (p2->soGetName() < p1->soGetName()) return 1;
  return 0;
}

int nCmpLocatedFragmentByStrandAndLeftEnd(const LocatedFragment* p1, const LocatedFragment* p2) {
  // Uncomplemented reads come before complemented ones; within a strand, reads go by ascending
  // align start.
  if (p1->bComplemented_ != p2->bComplemented_) return p1->bComplemented_ ? 1 : -1;
  const int n1 = p1->nGetAlignStart(), n2 = p2->nGetAlignStart();
  return n1 < n2 ? -1 : (n1 > n2 ? 1 : 0);
}

void ContigView::sortReads() {
  const bool bAlphabetically = bModelShowReadsAlphabetically();
  const int nReads = dapLocatedFragment_.length();
  std::vector<LocatedFragment*> aReads;
  aReads.reserve(nReads);
  for (int n = 0; n < nReads; ++n) aReads.push_back(dapLocatedFragment_[n]);
  // A stable sort keeps the earlier relative order of reads that compare equal.
  std::stable_sort(aReads.begin(), aReads.end(), [&](const LocatedFragment* p1, const LocatedFragment* p2) {
    return (bAlphabetically ? nCmpLocatedFragmentAlphabetically(p1, p2)
                            : nCmpLocatedFragmentByStrandAndLeftEnd(p1, p2)) < 0;
  });
  for (int n = 0; n < nReads; ++n) dapLocatedFragment_[n] = aReads[n];
  cHowSorted_ = bAlphabetically ? 'a' : 's';
  // The result is checked again, and any disorder throws InputDataError.
  const bool bOk = bAlphabetically ? bIsSortedAlphabetically() : bIsSortedByStrandAndLeftEnd();
  if (!bOk) {
    RWCString soError = RWCString("ContigView::sortReads didn't work.  pCP->bShowReadsAlphabetically_ = ") +
                        (bAlphabetically ? "true" : "false");
    throw InputDataError(soError.data());
  }
}

bool ContigView::bIsSortedAlphabetically() const {
  bool bOk = true;
  // Reports every adjacent out-of-order pair and keeps going, returning false if any was found.
  for (int n = 1; n < dapLocatedFragment_.length(); ++n) {
    const LocatedFragment* p1 = dapLocatedFragment_[n - 1];
    const LocatedFragment* p2 = dapLocatedFragment_[n];
    if (p2->soGetName() < p1->soGetName()) {
      std::cout << "Reads " << p1->soGetName() << " and " << p2->soGetName() << " are out of order." << std::endl;
      bOk = false;
    }
  }
  return bOk;
}

bool ContigView::bIsSortedByStrandAndLeftEnd() const {
  const int nReads = dapLocatedFragment_.length();
  for (int n = 1; n < nReads; ++n) {
    const LocatedFragment* p1 = dapLocatedFragment_[n - 1];
    const LocatedFragment* p2 = dapLocatedFragment_[n];
    const bool bOk = (!p1->bComplemented_ && p2->bComplemented_) ||
                     (p1->bComplemented_ == p2->bComplemented_ && p1->nGetAlignStart() <= p2->nGetAlignStart());
    if (bOk) continue;
    std::cout << "Reads " << p1->soGetName() << " and " << p2->soGetName() << " are out of order." << std::endl;
    // On the first disorder it prints reads 0..n with their strand and start, then stops.
    for (int m = 0; m <= n; ++m) {
      const LocatedFragment* p = dapLocatedFragment_[m];
      std::cout << "Read " << m << " " << p->soGetName() << (p->bComplemented_ ? " comp " : " not comp ")
                << " nAlignStartPos_ = " << p->nGetAlignStart() << std::endl;
    }
    return false;
  }
  return true;
}
