// Fragments of a virtual restriction digest: their description lines, the
// problem test against the gel, the two sorts, and the recognition-site
// tables with the two-strand site search.

#include "restrictionFragment.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "contig.h"
#include "modelParameters.h"
#include "pointerVectorSort.h"
#include "soFormat.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// A cleared pointer means forgetContig has run, so the name kept there stands in for the contig's
// own.
RWCString soName(const Contig* p, const RWCString& soKept) { return p ? p->soGetName() : soKept; }

// The contig's unpadded end index serves as its length; once the pointer is cleared, the length
// kept by forgetContig is used instead.
int nLength(Contig* p, int nKept) { return p ? p->nGetUnpaddedEndIndex() : nKept; }

RWCString soNumber(int n) { return RWCString((long)n); }

}  // namespace

// The setting is an int in position units; it is returned as a float so it can be compared
// directly with gel positions in bIsProblemFragment.
float restrictionFragment::fGetTolerance() {
  return (float)pModelParameters()->nRestrictionDigestToleranceInPositionUnits_;
}

void restrictionFragment::getDescriptionLine(RWCString& soLine) const {
  // soLine is emptied first, so any earlier text is lost; the capacity is raised so the appends
  // below need not regrow it.
  soLine = "";
  soLine.increaseMaxLengthIfNecessary(200);
  soLine += soFormat("%8d", nSize_);

  const RWCString soNameL = soName(pContigLeft_, soContigLeftName_);
  const RWCString soNameR = soName(pContigRight_, soContigRightName_);
  const RWCString soMarkL = bContigLeftComplemented_ ? "c" : "";
  const RWCString soMarkR = bContigRightComplemented_ ? "c" : "";
  const RWCString soArrowL = bContigLeftComplemented_ ? "<-" : "->";
  const RWCString soArrowR = bContigRightComplemented_ ? "<-" : "->";
  const RWCString soL = soNumber(nPosLeft_);
  const RWCString soR = soNumber(nPosRight_);

  // For two contigs, the left part runs from nPosLeft_ to that contig's far end in scaffold
  // direction, and the right part runs from its near end. Example: left A (length 500, not
  // complemented) at 420 and right B (length 300, complemented) at 120 give "A (420-500)   Bc
  // (300-120)".
  auto soSpan = [&]() -> RWCString {
    // Both pointers are null once forgetContig has run, so the kept names must match as well
    // before the ends count as one contig.
    if (pContigLeft_ == pContigRight_ && soNameL == soNameR) return soNameL + soMarkL + " (" + soL + "-" + soR + ")";
    RWCString so = soNameL + soMarkL + " (" + soL + "-";
    so += bContigLeftComplemented_ ? RWCString("1") : soNumber(nLength(pContigLeft_, nContigLeftLength_));
    so += ")   " + soNameR + soMarkR + " (";
    so += bContigRightComplemented_ ? soNumber(nLength(pContigRight_, nContigRightLength_)) + "-" + soR : "1-" + soR;
    so += ")";
    return so;
  };

  // A combined fragment always gets the span text, whatever its end kinds are.
  if (bCombinedFragment_) {
    soLine += bAllOfVector_ ? "  all of vector/part insert " : "  part vector/part insert ";
    soLine += soSpan();
    return;
  }
  // Each end kind is a single bit; exactly one branch below matches each known pair.
  const int l = fragLeft_;
  const int r = fragRight_;
  if (l == CUT_SITE_IN_INSERT && r == CUT_SITE_IN_INSERT) {
    soLine += "  " + soSpan();
  } else if (l == CUT_SITE_IN_INSERT && r == END_OF_KNOWN_SEQUENCE) {
    soLine += "+ " + soNameL + " (" + soL + "-" + soR + ") (extends beyond end at " + soR + ")";
  } else if (l == END_OF_KNOWN_SEQUENCE && r == CUT_SITE_IN_INSERT) {
    soLine += "+ " + soNameL + " (" + soL + "-" + soR + ") (extends beyond end at " + soL + ")";
  } else if (l == CUT_SITE_IN_VECTOR && r == CUT_SITE_IN_VECTOR) {
    soLine += "  vector ";
  } else if (l == END_OF_KNOWN_SEQUENCE && r == CUT_SITE_IN_VECTOR) {
    soLine += "+ vector and extends off end of " + soNameL;
  } else if (l == CUT_SITE_IN_VECTOR && r == END_OF_KNOWN_SEQUENCE) {
    soLine += "+ vector and extends off end of " + soNameR;
  } else if (l == END_OF_KNOWN_SEQUENCE && r == END_OF_KNOWN_SEQUENCE) {
    soLine += "+ " + soNameL;
    // The second name is added only when the two ends lie in different contigs.
    if (pContigLeft_ != pContigRight_ || !(soNameL == soNameR)) soLine += "   " + soNameR;
    soLine += " both ends are unknown--no cut sites";
  } else if (l == VECTOR_INSERT_JUNCTION && r == CUT_SITE_IN_INSERT) {
    soLine += "   vector/insert junction of " + soNameL + soArrowL + " at " + soL + " to " + soR + " of " + soNameR +
              soArrowR;
  } else if (l == CUT_SITE_IN_INSERT && r == VECTOR_INSERT_JUNCTION) {
    soLine += "  " + soL + " of " + soNameL + soArrowL;
    // A right end with neither a contig nor a kept name is read as a fragment that holds all of
    // the vector.
    if (!pContigRight_ && soContigRightName_.isNull())
      soLine += " contains all of vector";
    else
      soLine += " to vector/insert junction of " + soNameR + soArrowR + " at " + soR;
  } else if ((l == CUT_SITE_IN_VECTOR && r == VECTOR_INSERT_JUNCTION) ||
             (l == VECTOR_INSERT_JUNCTION && r == CUT_SITE_IN_VECTOR)) {
    // Both mixed vector/junction pairs share this text; only the side named changes.
    soLine += RWCString("  in vector to ") + (r == VECTOR_INSERT_JUNCTION ? "right" : "left") +
              " vector/insert junction";
  } else if (l == VECTOR_INSERT_JUNCTION && r == VECTOR_INSERT_JUNCTION) {
    soLine += bVectorFragment_ ? "   vector " : "   insert ";
    soLine += "fragment from vector/insert junction to vector/insert junction (no cut sites)";
  } else if (l == END_OF_KNOWN_SEQUENCE && r == VECTOR_INSERT_JUNCTION) {
    soLine += "  off left end of " + soNameL + " to vector/insert junction";
  } else if (l == VECTOR_INSERT_JUNCTION && r == END_OF_KNOWN_SEQUENCE) {
    soLine += "  off right end of " + soNameR + " to vector/insert junction";
  } else {
    soLine += "  ?????";
    throw InputDataError("unknown type of fragment: fragLeft_ = " + soNumber(fragLeft_) +
                         " fragRight_ = " + soNumber(fragRight_) + "\n");
  }
}

void restrictionFragment::forgetContig(const Contig* pContig) {
  // A null contig changes nothing.
  if (!pContig) return;
  if (pContigLeft_ == pContig) {
    soContigLeftName_ = pContig->soGetName();
    // The const_cast allows the length to be read through the const pointer.
    nContigLeftLength_ = const_cast<Contig*>(pContig)->nGetUnpaddedEndIndex();
    pContigLeft_ = nullptr;
  }
  // Both ends are checked separately, since both may lie in the same contig.
  if (pContigRight_ == pContig) {
    soContigRightName_ = pContig->soGetName();
    nContigRightLength_ = const_cast<Contig*>(pContig)->nGetUnpaddedEndIndex();
    pContigRight_ = nullptr;
  }
  // Flanks are shared as const, so one that refers to the contig is copied and this fragment's
  // copy has its pointers cleared. Other holders keep the original; bases and positions are
  // unchanged.
  for (auto* ppFlank : {&pLeftFlank_, &pRightFlank_}) {
    if (!*ppFlank) continue;
    bool bHolds = false;
    for (Contig* p : (*ppFlank)->apContig_) bHolds = bHolds || p == pContig;
    if (!bHolds) continue;
    auto pCopy = std::make_shared<junctionFlank>(**ppFlank);
    for (Contig*& p : pCopy->apContig_)
      if (p == pContig) p = nullptr;
    *ppFlank = pCopy;
  }
}

bool restrictionFragment::bIsProblemFragment() const {
  // A fragment with no partner is always a problem.
  if (!pCorrespondingFrag_) return true;
  // Example: gel positions 10.0 and 13.5 with a tolerance of 3 differ by 3.5, so the fragment is a
  // problem; a difference exactly equal to the tolerance is not.
  return std::fabs(fPositionOnGel_ - pCorrespondingFrag_->fPositionOnGel_) > fGetTolerance();
}

RWCString restrictionFragment::soGetProblemDescription() const {
  const char* szKind = cActualOrPredictedFragment_ == ACTUAL_FRAGMENT      ? "real"
                       : cActualOrPredictedFragment_ == PREDICTED_FRAGMENT ? "in-silico"
                                                                          : "???";
  return soFormat("%6d  %10s", nSize_, szKind);
}

// ---- sorting ----

int arrayOfRestrictionFragments::cmpFragmentsBySize(const void* p1, const void* p2) {
  // The arguments point at the array's elements, which are themselves fragment pointers.
  const restrictionFragment* a = *static_cast<restrictionFragment* const*>(p1);
  const restrictionFragment* b = *static_cast<restrictionFragment* const*>(p2);
  // The order is reversed so larger fragments come first: a=300 and b=500 return 1, which puts 500
  // ahead.
  if (a->nSize_ < b->nSize_) return 1;
  if (a->nSize_ == b->nSize_) return 0;
  return -1;
}

int arrayOfRestrictionFragments::cmpFragmentsByPosition(const void* p1, const void* p2) {
  const restrictionFragment* a = *static_cast<restrictionFragment* const*>(p1);
  const restrictionFragment* b = *static_cast<restrictionFragment* const*>(p2);
  if (a->nPositionOrder_ < b->nPositionOrder_) return -1;
  if (a->nPositionOrder_ == b->nPositionOrder_) return 0;
  return 1;
}

namespace {

// A stable sort of the pointer array with a three-way comparison.
void sortFragments(RWTPtrOrderedVector<restrictionFragment>& a, int (*pfnCmp)(const void*, const void*)) {
  // The three-way comparer is turned into a less-than test by passing the addresses of the two
  // local pointers, which matches the layout it expects.
  stableSortPointerVector(a, [pfnCmp](restrictionFragment* x, restrictionFragment* y) { return pfnCmp(&x, &y) < 0; });
}

}  // namespace

bool arrayOfRestrictionFragments::bIsSortedBySize() {
  bool bOK = true;
  // Every adjacent pair is checked, and each pair out of order is printed rather than stopping at
  // the first; equal sizes pass.
  for (int n = 0; n + 1 < length(); ++n) {
    if ((*this)[n]->nSize_ < (*this)[n + 1]->nSize_) {
      fprintf(stderr, "Fragments %d with size %d and %d with size %d are out of order\n", n, (*this)[n]->nSize_,
              n + 1, (*this)[n + 1]->nSize_);
      bOK = false;
    }
  }
  return bOK;
}

bool arrayOfRestrictionFragments::bIsSortedByPosition() {
  bool bOK = true;
  for (int n = 0; n + 1 < length(); ++n) {
    if ((*this)[n + 1]->nPositionOrder_ < (*this)[n]->nPositionOrder_) {
      fprintf(stderr, "Fragments %d with nPositionOrder_ %d and %d with nPositionOrder_ %d are out of order\n", n,
              (*this)[n]->nPositionOrder_, n + 1, (*this)[n + 1]->nPositionOrder_);
      bOK = false;
    }
  }
  return bOK;
}

void arrayOfRestrictionFragments::sortFragmentsBySize() {
  sortFragments(*this, cmpFragmentsBySize);
  // The check after the sort turns a failed sort into an InputDataError.
  if (!bIsSortedBySize()) throw InputDataError("arrayOfRestrictionFragments::sortFragmentsBySize() didn't work");
}

void arrayOfRestrictionFragments::sortFragmentsByPosition() {
  sortFragments(*this, cmpFragmentsByPosition);
  if (!bIsSortedByPosition()) throw InputDataError("arrayOfRestrictionFragments::sortByPosition didn't work");
}

// ---- recognition sites ----

void makeSiteTables(const RWCString& soSite, RWTPtrOrderedVector<unsigned char>& aTables) {
  aTables.increaseButNotDecreaseMaxLength(soSite.length());
  for (size_t n = 0; n < static_cast<size_t>(soSite.length()); ++n) {
    // Each table is indexed by byte value, and 1 means the byte is accepted. Only lower-case bases
    // are ever accepted, so a letter not listed leaves an all-zero table that matches nothing.
    unsigned char* pTable = new unsigned char[256];
    memset(pTable, 0, 256);
    const char* szAccepted = "";
    switch (soSite[n]) {
      case 'a': szAccepted = "a"; break;
      case 'c': szAccepted = "c"; break;
      case 'g': szAccepted = "g"; break;
      case 't': szAccepted = "t"; break;
      // 'r' accepts both 'a' and 'g'; the other ambiguity codes follow the same pattern.
      case 'r': szAccepted = "ag"; break;
      case 'y': szAccepted = "ct"; break;
      case 'm': szAccepted = "ac"; break;
      case 'k': szAccepted = "gt"; break;
      case 's': szAccepted = "cg"; break;
      case 'w': szAccepted = "at"; break;
      case 'b': szAccepted = "cgt"; break;
      case 'd': szAccepted = "agt"; break;
      case 'h': szAccepted = "act"; break;
      case 'v': szAccepted = "acg"; break;
      // 'n' accepts every byte, not only the four bases; szAccepted stays empty for it.
      case 'n': memset(pTable, 1, 256); break;
      default: break;
    }
    for (const char* p = szAccepted; *p; ++p) pTable[(unsigned char)*p] = 1;
    // aTables now owns the table; deleteSiteTables frees it.
    aTables.append(pTable);
  }
}

void deleteSiteTables(RWTPtrOrderedVector<unsigned char>& aTables) {
  for (int n = 0; n < aTables.length(); ++n) delete[] aTables[n];
  // The length is set to zero directly once each table has been freed.
  aTables.nCurrentLength_ = 0;
}

namespace {

// Only the four lower-case bases are swapped; any other byte maps to itself.
unsigned char ucComplement(unsigned char c) {
  switch (c) {
    case 'a': return 't';
    case 'c': return 'g';
    case 'g': return 'c';
    case 't': return 'a';
    default: return c;
  }
}

}  // namespace

restrictionSiteFinder::restrictionSiteFinder(const RWTPtrOrderedVector<unsigned char>& aTables) {
  const int m = aTables.length();
  // The forward tables are borrowed, not copied, so aTables must outlive the finder.
  for (int n = 0; n < m; ++n) aForward_.push_back(aTables[n]);
  // the other strand read in this strand's direction: letter k is the
  // complement of letter m - 1 - k
  aReverseTables_.assign(m, std::vector<unsigned char>(256, 0));
  bool bSame = true;
  for (int k = 0; k < m; ++k)
    for (int c = 0; c < 256; ++c) {
      // Reverse table k accepts c when forward table m-1-k accepts the complement of c. Example:
      // for "acg", table 0 accepts only 'c', so the reversed site reads "cgt".
      aReverseTables_[k][c] = aForward_[m - 1 - k][ucComplement((unsigned char)c)] ? 1 : 0;
      if ((aReverseTables_[k][c] != 0) != (aForward_[k][c] != 0)) bSame = false;
    }
  // When all tables agree for every byte, the site is its own reverse complement: the reverse
  // tables are dropped, bPalindromic reports true, and searches make one pass.
  if (bSame)
    aReverseTables_.clear();
  else
    for (auto& v : aReverseTables_) aReverse_.push_back(v.data());
}

int restrictionSiteFinder::nStrandsAt(const char* pBases, int nStart) const {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pBases) + nStart;
  const int m = (int)aForward_.size();
  int nStrands = 0;
  int k = 0;
  while (k < m && aForward_[k][p[k]]) ++k;
  if (k == m) nStrands |= 1;
  // For a palindromic site only bit 1 is ever set, since this test would repeat the forward one.
  if (!aReverse_.empty()) {
    k = 0;
    while (k < m && aReverse_[k][p[k]]) ++k;
    if (k == m) nStrands |= 2;
  }
  return nStrands;
}

void restrictionSiteFinder::findStarts(const char* pBases, int nLength, std::vector<int>& aStarts, int nFrom,
                                       int nTo) const {
  const int m = (int)aForward_.size();
  if (m == 0) return;
  // nLast is the last start where the whole site fits: with nLength 10 and m 4 it is 6. A negative
  // or larger nTo leaves it there; when nFrom is beyond it, nothing is found.
  int nLast = nLength - m;
  if (nTo >= 0 && nTo < nLast) nLast = nTo;
  if (nFrom < 0) nFrom = 0;
  const unsigned char* const* ppForward = aForward_.data();
  const unsigned char* const* ppReverse = aReverse_.empty() ? nullptr : aReverse_.data();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pBases);
  for (int s = nFrom; s <= nLast; ++s) {
    const unsigned char* q = p + s;
    int k = 0;
    while (k < m && ppForward[k][q[k]]) ++k;
    if (k == m) {
      aStarts.push_back(s);
      // Skipping the reverse test after a forward match keeps each start from being reported
      // twice.
      continue;
    }
    if (!ppReverse) continue;
    k = 0;
    while (k < m && ppReverse[k][q[k]]) ++k;
    if (k == m) aStarts.push_back(s);
  }
}
