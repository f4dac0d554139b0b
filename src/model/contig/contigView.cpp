/*
 * Holds the reads shown over a stretch of consensus positions of a contig, the translation of that
 * stretch into amino acids, and the orders in which the reads can be listed. When translation
 * display is on, construction fills per-frame arrays of amino acids and of their screen offsets
 * from the stretch start. The whole-view sorts (by file order, by name, or by strand then left
 * end) and the sorts at a position (by a quality window, by base, or by prefix then base)
 * rearrange dapLocatedFragment_ in place and then check the result. Each sort records a letter in
 * cHowSorted_, and the position sorts also record the position; soGetHowReadsAreSorted turns these
 * into a description.
 */
#include "contigView.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <iostream>
#include <vector>

#include "baseTables.h"
#include "contig.h"
#include "locatedFragment.h"
#include "modelSettings.h"
#include "sequenceUtilities.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "contigView.cpp";

// Reports a failed check with this file's name and line through throwFailedAssertion. The do-while
// wrapper makes the macro act as a single statement, even after an unbraced if.
#define VIEW_ASSERT(cond, text) \
  do { \
    if (!(cond)) throwFailedAssertion(szSource, __LINE__, text); \
  } while (0)

// True when the read has a base (clipped parts included) at the position.
bool bCovers(const LocatedFragment* p, int nConsPos) {
  return p->nGetAlignStart() <= nConsPos && nConsPos <= p->nGetAlignEnd();
}

// The key of the sorts by base: the read's base in lower case, or 'z'
// for a read that has none there.
char cBaseKey(const LocatedFragment* p, int nConsPos) {
  // In ascending order 'z' sorts after the lower-case letters, so reads with no base here go last.
  // A pad '*' sorts before every letter.
  if (!bCovers(p, nConsPos)) return 'z';
  return static_cast<char>(tolower(static_cast<unsigned char>(p->ntGetFragFromConsPos(nConsPos).cGetBase())));
}

// The read must have a base at nConsPos; every caller checks that before calling.
int nQualityAt(const LocatedFragment* p, int nConsPos) {
  return nEffectiveQualityForSorting(p->ntGetFragFromConsPos(nConsPos).ucGetQuality());
}

// The score of the sort by quality: the sum of the effective qualities of
// the read's aligned bases within 4 of the position; -1 for a read whose
// clipped part only covers it; -2 for a read that does not reach it.
int nQualityScore(const LocatedFragment* p, int nConsPos) {
  const int nClipStart = p->nGetAlignClipStart();
  const int nClipEnd = p->nGetAlignClipEnd();
  // The window is clipped to the aligned region. Example: with position 10 and clip range 8..100,
  // the window is 8..14 and sums 7 qualities.
  if (!p->bWholeReadUnaligned_ && nClipStart <= nConsPos && nConsPos <= nClipEnd) {
    const int nLeft = std::max(nConsPos - 4, nClipStart);
    const int nRight = std::min(nConsPos + 4, nClipEnd);
    // This always holds here, because nConsPos lies inside the clip range and the window always
    // includes it.
    VIEW_ASSERT(nLeft <= nRight,
                "bIntersect( pLocFrag->nGetAlignClipStart(), pLocFrag->nGetAlignClipEnd(), nWindowLeft, "
                "nWindowRight, nWindowLeft, nWindowRight )");
    int nSum = 0;
    for (int n = nLeft; n <= nRight; ++n) nSum += nQualityAt(p, n);
    return nSum;
  }
  // In a descending sort this puts aligned reads first, then reads whose clipped part alone covers
  // the position, then reads that miss it.
  return bCovers(p, nConsPos) ? -1 : -2;
}

int nCompareInts(int n1, int n2) { return n1 < n2 ? -1 : (n1 > n2 ? 1 : 0); }

}  // namespace

// Sorting uses the same quality mapping as arithmetic on qualities.
int nEffectiveQualityForSorting(unsigned char ucQuality) { return nQualityForArithmetic(ucQuality); }

// 'u' and -666 mean that the view has not been sorted yet. Reads are not added here. The
// translation arrays are made only for frames 1..3, and only when the translation display is on;
// slot 0 stays empty.
ContigView::ContigView(Contig* pContig, int nStartConsPos, int nEndConsPos)
    : nStartConsPos_(nStartConsPos),
      nEndConsPos_(nEndConsPos),
      nForFrags_(0),
      nRevFrags_(0),
      dapLocatedFragment_(0, ""),
      nMaxCharsOfReadPrefix_(0),
      pContig_(pContig),
      cHowSorted_('u'),
      nSortedAtConsPos_(-666) {
  if (nModelShowProteinTranslation() == 0) return;
  for (int nFrame = 1; nFrame <= 3; ++nFrame) {
    apProteinTranslationArray_[nFrame] = std::make_shared<RWTValOrderedVector<char>>(50, "");
    apProteinTranslationScreenCharXArray_[nFrame] = std::make_shared<RWTValOrderedVector<int>>(50, "");
  }
  fillProteinTranslation();
}

// The counters and the sort state keep their initial values. Only the fields set in operator= come
// from the other view.
ContigView::ContigView(const ContigView& view)
    : nStartConsPos_(view.nStartConsPos_),
      nEndConsPos_(view.nEndConsPos_),
      nForFrags_(0),
      nRevFrags_(0),
      dapLocatedFragment_(static_cast<size_t>(view.dapLocatedFragment_.length()), ""),
      nMaxCharsOfReadPrefix_(0),
      pContig_(view.pContig_),
      cHowSorted_('u'),
      nSortedAtConsPos_(-666) {
  *this = view;
}

// Reads are appended to this view's list, not put in place of it. The translation arrays are
// shared through shared_ptr rather than copied, so both views refer to the same arrays. The
// counts, the prefix width and the sort state are not copied.
ContigView& ContigView::operator=(const ContigView& view) {
  if (this == &view) return *this;
  nStartConsPos_ = view.nStartConsPos_;
  nEndConsPos_ = view.nEndConsPos_;
  pContig_ = view.pContig_;
  for (int n = 0; n < view.dapLocatedFragment_.length(); ++n) dapLocatedFragment_.append(view.dapLocatedFragment_[n]);
  for (int n = 0; n < 4; ++n) {
    apProteinTranslationArray_[n] = view.apProteinTranslationArray_[n];
    apProteinTranslationScreenCharXArray_[n] = view.apProteinTranslationScreenCharXArray_[n];
  }
  return *this;
}

LocatedFragment* ContigView::pLocatedFragmentGet(int nIndex) const {
  VIEW_ASSERT((nIndex >= 0) && (nIndex < dapLocatedFragment_.length()),
              "(nIndex >= 0) && (nIndex < dapLocatedFragment_.length())");
  return dapLocatedFragment_[nIndex];
}

int ContigView::nWhatLineIsReadOn(LocatedFragment* pLocFrag) const {
  return dapLocatedFragment_.indexByPointers(pLocFrag);
}

// ---- the translation of the stretch ----

void ContigView::fillProteinTranslation() {
  Contig* pContig = pContig_;
  const int nLength = pContig->length();
  // If the stretch does not meet the contig, the translation arrays stay empty.
  if (!(nStartConsPos_ <= nLength && nEndConsPos_ >= 1)) return;
  // Starts one base to the left, so that the first codon of the stretch has its left neighbour.
  int nConsPos = std::max(nStartConsPos_ - 1, 1);
  const int nEndConsPos = std::min(nEndConsPos_, nLength);
  VIEW_ASSERT(nConsPos <= nEndConsPos, "nConsPos <= nEndConsPos");

  // The consensus bases of the stretch without pads, with one base of
  // context on each side where the contig has one.
  RWCString soBases(static_cast<size_t>(nEndConsPos - nConsPos + 3));
  RWTValOrderedVector<int> aPositions(150, "");
  auto take = [&](int n) {
    soBases.append((*pContig)[n].cGetBase());
    aPositions.append(n);
  };
  while (nConsPos >= 1 && (*pContig)[nConsPos].bIsPad()) --nConsPos;
  if (nConsPos >= 1) take(nConsPos);
  // The max keeps the loop from starting at position 0 when the leftward search ran off the
  // contig.
  for (int n = std::max(nConsPos + 1, 1); n <= nEndConsPos; ++n)
    if (!(*pContig)[n].bIsPad()) take(n);
  // The right context is the first non-pad base past the stretch, if there is one.
  for (int n = nEndConsPos + 1; n <= nLength; ++n)
    if (!(*pContig)[n].bIsPad()) {
      take(n);
      break;
    }

  const int nBases = soBases.length();
  // At least three bases are needed to form one codon.
  if (nBases <= 2) return;
  const int nUnpaddedOfFirst = pContig->nUnpaddedIndex(aPositions[0]);
  const int nUnpaddedLength = pContig->nGetUnpaddedEndIndex();
  const bool bTopStrand = nModelShowProteinTranslation() == 1;
  const char* sz = soBases.data();
  // Each j is the middle base of the codon sz[j-1..j+1]. Its amino acid is shown at the middle
  // base's screen column, measured from the view start. Because pads were skipped, the unpadded
  // positions of sz are consecutive.
  for (int j = 1; j <= nBases - 2; ++j) {
    int nFrame = 0;
    char cAminoAcid = 0;
    if (bTopStrand) {
      // The frame is the unpadded position of the codon's first base, modulo 3, with 0 mapped to
      // 3. Example: if the first base taken has unpadded position 1, then j=1 gives frame 1 and
      // j=3 gives 3%3=0, which becomes frame 3.
      nFrame = (nUnpaddedOfFirst + j - 1) % 3;
      cAminoAcid = cGetProtein(sz[j - 1], sz[j], sz[j + 1]);
    } else {
      // On the bottom strand the codon is reverse-complemented and its frame is counted from the
      // unpadded end of the contig. Example: with unpadded length 100 and the codon's last base at
      // 100, (100-100+1)%3 gives frame 1.
      nFrame = (nUnpaddedLength - (nUnpaddedOfFirst + j + 1) + 1) % 3;
      cAminoAcid = cGetProtein(cComplementBase(sz[j + 1]), cComplementBase(sz[j]), cComplementBase(sz[j - 1]));
    }
    if (nFrame <= 0) nFrame += 3;
    apProteinTranslationArray_[nFrame]->append(cAminoAcid);
    apProteinTranslationScreenCharXArray_[nFrame]->append(aPositions[j] - nStartConsPos_);
  }
}

// ---- whole-view orders ----

int nCmpLocatedFragmentAlphabetically(const LocatedFragment* p1, const LocatedFragment* p2) {
  if (p1->soGetName() < p2->soGetName()) return -1;
  if (p2->soGetName() < p1->soGetName()) return 1;
  return 0;
}

int nCmpLocatedFragmentByStrandAndLeftEnd(const LocatedFragment* p1, const LocatedFragment* p2) {
  // Uncomplemented reads come before complemented ones; within a strand, reads are ordered by
  // align start.
  if (p1->bComplemented_ != p2->bComplemented_) return p1->bComplemented_ ? 1 : -1;
  return nCompareInts(p1->nGetAlignStart(), p2->nGetAlignStart());
}

int nCmpLocatedFragmentByFileOrder(const LocatedFragment* p1, const LocatedFragment* p2) {
  const int n = nCompareInts(p1->nReadOrderInAlignedReadsWindow_, p2->nReadOrderInAlignedReadsWindow_);
  // Reads with the same file order are ordered by name.
  return n != 0 ? n : nCmpLocatedFragmentAlphabetically(p1, p2);
}

namespace {

// Copies the reads to a std::vector, sorts them stably with cmp<0 and writes them back. Reads with
// equal keys keep their current relative order.
template <class Compare>
void stableSortReads(RWTPtrOrderedVector<LocatedFragment>& aReads, Compare cmp) {
  const int nReads = aReads.length();
  std::vector<LocatedFragment*> a(static_cast<size_t>(nReads));
  for (int n = 0; n < nReads; ++n) a[static_cast<size_t>(n)] = aReads[n];
  std::stable_sort(a.begin(), a.end(), [&](const LocatedFragment* p1, const LocatedFragment* p2) { return cmp(p1, p2) < 0; });
  for (int n = 0; n < nReads; ++n) aReads[n] = a[static_cast<size_t>(n)];
}

}  // namespace

void ContigView::sortReads() {
  // File order takes precedence over the other settings. Otherwise the sort is alphabetical or by
  // strand and left end, and a failed check throws InputDataError.
  if (bModelShowReadsInAlignedReadsWindowOrderedByFile()) {
    sortReadsByFile();
    return;
  }
  const bool bAlphabetically = bModelShowReadsAlphabetically();
  if (bAlphabetically)
    stableSortReads(dapLocatedFragment_, nCmpLocatedFragmentAlphabetically);
  else
    stableSortReads(dapLocatedFragment_, nCmpLocatedFragmentByStrandAndLeftEnd);
  // The sort letter is set before the check, so it stays recorded even if the check throws.
  cHowSorted_ = bAlphabetically ? 'a' : 's';
  const bool bOk = bAlphabetically ? bIsSortedAlphabetically() : bIsSortedByStrandAndLeftEnd();
  if (!bOk) {
    RWCString soError = RWCString("ContigView::sortReads didn't work.  pCP->bShowReadsAlphabetically_ = ") +
                        (bAlphabetically ? "true" : "false");
    throw InputDataError(soError.data());
  }
}

// Loads any read order that is still unset from the file before sorting. The assert requires that
// every read ends up with an order.
void ContigView::sortReadsByFile() {
  for (int n = 0; n < dapLocatedFragment_.length(); ++n) {
    LocatedFragment* p = dapLocatedFragment_[n];
    if (p->nReadOrderInAlignedReadsWindow_ == nReadOrderInAlignedReadsWindowNotYetSet)
      p->findReadOrderInAlignedReadsWindowFromFile();
    VIEW_ASSERT(p->nReadOrderInAlignedReadsWindow_ != nReadOrderInAlignedReadsWindowNotYetSet,
                "pLocFrag->nReadOrderInAlignedReadsWindow_ != nReadOrderInAlignedReadsWindowNotYetSet");
  }
  stableSortReads(dapLocatedFragment_, nCmpLocatedFragmentByFileOrder);
  if (!bIsSortedByFileOrder()) throw InputDataError("ContigView::sortReadsByFile didn't work");
  // Here the letter is set only after the check passes.
  cHowSorted_ = 'f';
}

bool ContigView::bIsSortedAlphabetically() const {
  bool bOk = true;
  // Prints every adjacent pair that is out of order instead of stopping at the first one.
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
  // At the first disorder, prints every read up to that point with its strand and start, then
  // returns false.
  for (int n = 1; n < nReads; ++n) {
    const LocatedFragment* p1 = dapLocatedFragment_[n - 1];
    const LocatedFragment* p2 = dapLocatedFragment_[n];
    const bool bOk = (!p1->bComplemented_ && p2->bComplemented_) ||
                     (p1->bComplemented_ == p2->bComplemented_ && p1->nGetAlignStart() <= p2->nGetAlignStart());
    if (bOk) continue;
    std::cout << "Reads " << p1->soGetName() << " and " << p2->soGetName() << " are out of order." << std::endl;
    for (int m = 0; m <= n; ++m) {
      const LocatedFragment* p = dapLocatedFragment_[m];
      std::cout << "Read " << m << " " << p->soGetName() << (p->bComplemented_ ? " comp " : " not comp ")
                << " nAlignStartPos_ = " << p->nGetAlignStart() << std::endl;
    }
    return false;
  }
  return true;
}

bool ContigView::bIsSortedByFileOrder() const {
  for (int n = 1; n < dapLocatedFragment_.length(); ++n) {
    const int n1 = dapLocatedFragment_[n - 1]->nReadOrderInAlignedReadsWindow_;
    const int n2 = dapLocatedFragment_[n]->nReadOrderInAlignedReadsWindow_;
    VIEW_ASSERT(n1 != nReadOrderInAlignedReadsWindowNotYetSet && n2 != nReadOrderInAlignedReadsWindowNotYetSet,
                "both read orders are set");
    if (n2 < n1) return false;
  }
  return true;
}

// ---- orders at a position ----

void ContigView::maybeSortReadsAtCursor(int nConsPos) {
  const RWCString soHow = soModelShowReadsAtCursorSortedHow();
  // Any other setting leaves the order unchanged.
  if (soHow == "quality")
    sortReadsByQualityAtConsPos(nConsPos);
  else if (soHow == "base")
    sortReadsByBaseAtConsPos(nConsPos);
  else if (soHow == "bamThenBase")
    sortReadsByBamThenBaseAtConsPos(nConsPos);
}

// aIndex must be a permutation of 0..nReads-1; new slot n receives the read from old slot
// aIndex[n]. The temporary copy lets the old list be read while it is rewritten.
void ContigView::rearrange(const int* aIndex) {
  const int nReads = dapLocatedFragment_.length();
  std::vector<LocatedFragment*> a(static_cast<size_t>(nReads));
  for (int n = 0; n < nReads; ++n) a[static_cast<size_t>(n)] = dapLocatedFragment_[aIndex[n]];
  for (int n = 0; n < nReads; ++n) dapLocatedFragment_[n] = a[static_cast<size_t>(n)];
}

void ContigView::sortReadsByQualityAtConsPos(int nConsPos) {
  const int nReads = dapLocatedFragment_.length();
  // Each score is computed once per read before the sort, so the comparator does not recompute
  // window sums. The sort is descending and stable, so equal scores keep their prior order.
  std::vector<int> aScore(static_cast<size_t>(nReads));
  std::vector<int> aIndex(static_cast<size_t>(nReads));
  for (int n = 0; n < nReads; ++n) {
    aScore[static_cast<size_t>(n)] = nQualityScore(dapLocatedFragment_[n], nConsPos);
    aIndex[static_cast<size_t>(n)] = n;
  }
  // nCmpReadByQualityAtCursor: the greater score first
  std::stable_sort(aIndex.begin(), aIndex.end(), [&](int n1, int n2) {
    return aScore[static_cast<size_t>(n1)] > aScore[static_cast<size_t>(n2)];
  });
  // Rechecks the result and asserts only after reporting every pair that is out of order.
  bool bSorted = true;
  for (int n = 1; n < nReads; ++n) {
    const int nA = aScore[static_cast<size_t>(aIndex[static_cast<size_t>(n - 1)])];
    const int nB = aScore[static_cast<size_t>(aIndex[static_cast<size_t>(n)])];
    if (nA < nB) {
      std::cerr << "reads out of order indices " << n - 1 << " and " << n << " with qualities " << nA << " and " << nB
                << std::endl;
      bSorted = false;
    }
  }
  VIEW_ASSERT(bSorted, "bSorted");
  rearrange(aIndex.data());
  cHowSorted_ = 'q';
  nSortedAtConsPos_ = nConsPos;
}

void ContigView::sortReadsByBaseAtConsPos(int nConsPos) {
  const int nReads = dapLocatedFragment_.length();
  std::vector<char> aBase(static_cast<size_t>(nReads));
  // Quality stays 0 for reads without a base here; the comparator never uses it for them.
  std::vector<int> aQuality(static_cast<size_t>(nReads), 0);
  std::vector<int> aIndex(static_cast<size_t>(nReads));
  for (int n = 0; n < nReads; ++n) {
    const LocatedFragment* p = dapLocatedFragment_[n];
    aBase[static_cast<size_t>(n)] = cBaseKey(p, nConsPos);
    if (aBase[static_cast<size_t>(n)] != 'z') aQuality[static_cast<size_t>(n)] = nQualityAt(p, nConsPos);
    aIndex[static_cast<size_t>(n)] = n;
  }
  // nCmpReadByBaseAtCursor: the smaller key first; between equal bases the
  // higher quality first
  auto nCmp = [&](int n1, int n2) {
    const char c1 = aBase[static_cast<size_t>(n1)], c2 = aBase[static_cast<size_t>(n2)];
    if (c1 != c2) return c1 < c2 ? -1 : 1;
    // Reads with no base here compare equal, so the stable sort keeps their prior order.
    if (c1 == 'z') return 0;
    return nCompareInts(aQuality[static_cast<size_t>(n2)], aQuality[static_cast<size_t>(n1)]);
  };
  std::stable_sort(aIndex.begin(), aIndex.end(), [&](int n1, int n2) { return nCmp(n1, n2) < 0; });
  // Disorders are only printed here; unlike the other position sorts, nothing asserts.
  for (int n = 1; n < nReads; ++n) {
    const int n1 = aIndex[static_cast<size_t>(n - 1)], n2 = aIndex[static_cast<size_t>(n)];
    const RWCString& so1 = dapLocatedFragment_[n1]->soGetName();
    const RWCString& so2 = dapLocatedFragment_[n2]->soGetName();
    const char c1 = aBase[static_cast<size_t>(n1)], c2 = aBase[static_cast<size_t>(n2)];
    if (c1 == 'z' && c2 != 'z')
      std::cerr << "out of order not in read " << so1 << " and " << so2 << std::endl;
    else if (c1 > c2)
      std::cerr << "out of base order: " << so1 << " and " << so2 << std::endl;
    else if (c1 == c2 && c1 != 'z' && aQuality[static_cast<size_t>(n1)] < aQuality[static_cast<size_t>(n2)])
      std::cerr << "quality out of order: " << so1 << " and " << so2 << std::endl;
  }
  rearrange(aIndex.data());
  cHowSorted_ = 'b';
  nSortedAtConsPos_ = nConsPos;
}

void ContigView::sortReadsByBamThenBaseAtConsPos(int nConsPos) {
  const int nReads = dapLocatedFragment_.length();
  std::vector<char> aBase(static_cast<size_t>(nReads));
  std::vector<int> aIndex(static_cast<size_t>(nReads));
  for (int n = 0; n < nReads; ++n) {
    aBase[static_cast<size_t>(n)] = cBaseKey(dapLocatedFragment_[n], nConsPos);
    aIndex[static_cast<size_t>(n)] = n;
  }
  // nCmpReadByBamThenBaseAtCursor; the second value names the step that
  // decided, for the report of a disorder
  auto nCmp = [&](int n1, int n2, int& nStep) {
    const LocatedFragment* p1 = dapLocatedFragment_[n1];
    const LocatedFragment* p2 = dapLocatedFragment_[n2];
    const bool b1 = bCovers(p1, nConsPos), b2 = bCovers(p2, nConsPos);
    nStep = 0;
    if (b1 != b2) return b1 ? -1 : 1;
    if (!b1) return 0;
    nStep = 1;
    if (p1->soReadPrefix_ != p2->soReadPrefix_) return p1->soReadPrefix_ < p2->soReadPrefix_ ? -1 : 1;
    nStep = 2;
    const char c1 = aBase[static_cast<size_t>(n1)], c2 = aBase[static_cast<size_t>(n2)];
    if (c1 != c2) return c1 < c2 ? -1 : 1;
    nStep = 3;
    if (p1->bComplemented_ != p2->bComplemented_) return p1->bComplemented_ ? 1 : -1;
    nStep = 4;
    return nCompareInts(p1->nGetAlignStart(), p2->nGetAlignStart());
  };
  std::stable_sort(aIndex.begin(), aIndex.end(), [&](int n1, int n2) {
    int nStep = 0;
    return nCmp(n1, n2, nStep) < 0;
  });
  // Indexed by nStep 0..4, naming the step of the comparison that found the disorder.
  static const char* const aszWhy[] = {"out of order not in read ", "out of order due to read prefix: ",
                                       "out of order: ", "strand out of order: ", "start pos out of order: "};
  bool bOutOfOrder = false;
  for (int n = 1; n < nReads; ++n) {
    const int n1 = aIndex[static_cast<size_t>(n - 1)], n2 = aIndex[static_cast<size_t>(n)];
    int nStep = 0;
    if (nCmp(n1, n2, nStep) > 0) {
      std::cerr << aszWhy[nStep] << dapLocatedFragment_[n1]->soGetName() << " and "
                << dapLocatedFragment_[n2]->soGetName() << std::endl;
      bOutOfOrder = true;
    }
  }
  VIEW_ASSERT(!bOutOfOrder, "!bOutOfOrder");
  rearrange(aIndex.data());
  cHowSorted_ = 'm';
  nSortedAtConsPos_ = nConsPos;
}

RWCString ContigView::soGetHowReadsAreSorted() const {
  auto soAt = [this](const char* szText) {
    // The sort position is shown in unpadded numbering.
    return RWCString(szText) + RWCString(static_cast<long>(pContig_->nUnpaddedIndex(nSortedAtConsPos_)));
  };
  // Each letter is set by the matching sort above; 'u' and any other value read as unsorted.
  switch (cHowSorted_) {
    case 'q':
      return soAt("reads sorted by quality in 9bp window about ");
    case 'b':
      return soAt("reads sorted by base at position ");
    case 'm':
      return soAt("reads sorted by bam then base at position ");
    case 's':
      return "reads sorted by strand and then position";
    case 'a':
      return "reads sorted alphabetically";
    case 'f':
      return RWCString("reads are sorted by file ") + soModelReadOrderFileName();
    default:
      return "reads are not sorted";
  }
}
