/*
 * Builds the entries behind the read list and maps list rows back to contigs and reads.
 * nGetNumberOfReadsMatchingPattern counts the matching reads and caches the count. fillThyself
 * then sizes the vector from that count, or from the total, and fills it with one owned
 * FragmentAndContig per read, in assembly order, before sorting by name. getChosenContig turns a
 * 1-based row back into its contig and read.
 */
#include "chooseContig.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "locatedFragment.h"
#include "rwcregexp.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

long lMaximumReadsInReadList() {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // Without a parameters object the limit is 200000 reads.
  return pCP ? pCP->nMaximumReadsInReadList_ : 200000;
}

// Calls visit(read) for every read of the assembly, contigs in the
// assembly's order and reads in the contig's order.
template <class Visit>
void forEachRead(Assembly* pAssembly, Visit&& visit) {
  for (int nContig = 0; nContig < pAssembly->nNumContigs(); ++nContig) {
    Contig* pContig = pAssembly->pGetContig(nContig);
    const int nReads = pContig->nGetNumberOfFragsInContig();
    for (int nRead = 0; nRead < nReads; ++nRead) visit(pContig->pLocatedFragmentGet(nRead));
  }
}

}  // namespace

long lCountReadsOfAssembly(Assembly* pAssembly) {
  long lReads = 0;
  for (int n = 0; n < pAssembly->nNumContigs(); ++n)
    lReads += pAssembly->pGetContig(n)->nGetNumberOfFragsInContig();
  return lReads;
}

ChooseContig::ChooseContig(Assembly* pAssembly, const RWCString& soPattern)
    : daFragmentAndContig_(0, "ChooseContig::daFragmentAndContig_"),
      pAssembly_(pAssembly),
      soPattern_(soPattern) {}

ChooseContig::~ChooseContig() {
  // The entries are owned here and freed with the object.
  for (int n = daFragmentAndContig_.length() - 1; n >= 0; --n)
    delete daFragmentAndContig_[static_cast<size_t>(n)];
}

int ChooseContig::nGetNumberOfReadsMatchingPattern() {
  int nCount = 0;
  // An empty pattern counts every read without building an expression.
  if (soPattern_.isNull()) {
    nCount = static_cast<int>(lCountReadsOfAssembly(pAssembly_));
  } else {
    RWCRegexp regexp(soPattern_);
    forEachRead(pAssembly_, [&](LocatedFragment* pRead) {
      if (pRead->soGetName().bContains(regexp)) ++nCount;
    });
  }
  // The count is kept so that fillThyself can size the vector from it.
  nNumberOfReadsMatchingPattern_ = nCount;
  bNumberOfReadsMatchingPatternKnown_ = true;
  return nCount;
}

void ChooseContig::fillThyself(bool bLimitNumberOfReads) {
  // the limit applies only to the full list
  if (!soPattern_.isNull() && bLimitNumberOfReads)
    throwFailedAssertion(vekBaseName(__FILE__), __LINE__, "!bLimitNumberOfReads");
  const long lReads = lCountReadsOfAssembly(pAssembly_);
  const bool bTooMany = bLimitNumberOfReads && lReads > lMaximumReadsInReadList();
  // A cached pattern count takes precedence over the total; with too many reads nothing is sized.
  if (bNumberOfReadsMatchingPatternKnown_)
    daFragmentAndContig_.resize(static_cast<size_t>(nNumberOfReadsMatchingPattern_));
  else if (!bTooMany)
    daFragmentAndContig_.resize(static_cast<size_t>(lReads));

  if (!soPattern_.isNull()) {
    RWCRegexp regexp(soPattern_);
    forEachRead(pAssembly_, [&](LocatedFragment* pRead) {
      if (pRead->soGetName().bContains(regexp))
        daFragmentAndContig_.append(new FragmentAndContig(pRead));
    });
  } else if (bTooMany) {
    // The list stays empty, so the sort below has nothing to do.
    bTooManyReadsToList_ = true;
  } else {
    forEachRead(pAssembly_, [&](LocatedFragment* pRead) {
      daFragmentAndContig_.append(new FragmentAndContig(pRead));
    });
  }

  // A stable sort by read name, then the order is checked.
  std::vector<FragmentAndContig*> aEntries;
  // The pointers are copied out so that std::stable_sort can keep assembly order among reads with
  // equal names.
  aEntries.reserve(static_cast<size_t>(daFragmentAndContig_.length()));
  for (int n = 0; n < daFragmentAndContig_.length(); ++n)
    aEntries.push_back(daFragmentAndContig_[static_cast<size_t>(n)]);
  std::stable_sort(aEntries.begin(), aEntries.end(),
                   [](const FragmentAndContig* p1, const FragmentAndContig* p2) { return *p1 < *p2; });
  for (size_t n = 0; n < aEntries.size(); ++n) {
    daFragmentAndContig_[n] = aEntries[n];
    // Each entry is compared with the one before it using the same operator<, and any inversion
    // throws RWInternalError.
    if (n > 0 && *aEntries[n] < *aEntries[n - 1])
      throw RWInternalError("ChooseContig::daFragmentAndContig_ is out of order after sorting");
  }
}

void ChooseContig::getChosenContig(int nPosition, bool bIsRead, Contig*& pContig,
                                   LocatedFragment*& pLocFrag) {
  if (bIsRead) {
    // Positions are 1-based: row 1 is entry 0.
    FragmentAndContig* pEntry = daFragmentAndContig_[static_cast<size_t>(nPosition - 1)];
    pContig = pEntry->pContig_;
    pLocFrag = pEntry->pLocatedFragment_;
  } else {
    // Contig rows index the assembly's contigs directly, unsorted, and give no read.
    pContig = pAssembly_->dapContigs_[static_cast<size_t>(nPosition - 1)];
    pLocFrag = nullptr;
  }
}
