// Queries that automatic finishing and its dialogs ask of a contig:
// expected errors in a range, single-subclone bases, whether the contig is
// worth finishing; and the per-base single-subclone coverage they read.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "baseTables.h"
#include "contig.h"
#include "modelParameters.h"
#include "rwtvalvector.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"

// Answers finishing questions about a contig from its consensus qualities and read placement. The
// error queries sum dErrorRateOfQuality over consensus bases, skipping pads and qualities 98 and
// 99. pelorunSetSingleSubcloneArrays gives each unpadded position a code: 0 for no coverage, 1 for
// one subclone template, 2 for more, and nMaxSubcloneCoverage for whole-clone reads or tagged
// regions. It also keeps a saved copy, which nGetCurrentSingleSubcloneBases reads and requires to
// exist, while getSingleSubcloneInfo rebuilds both arrays on every call. bIAmARealContig filters
// contigs by length, read count and mean depth, printing the reason for each rejection.
void Contig::getErrorInfo(int nUnpaddedStart, int nUnpaddedEnd, double& dSumOfErrors, int& nNumberOfBases,
                          double& dMeanError) {
  dSumOfErrors = 0.0;
  nNumberOfBases = 0;
  const int L = length();
  const int U = nGetUnpaddedEndIndex();
  // positions outside the consensus hold no bases
  const int nFrom = nUnpaddedStart < 1 ? 1 : nUnpaddedStart;
  const int nTo = nUnpaddedEnd > U ? U : nUnpaddedEnd;
  if (nFrom <= nTo) {
    const int nPaddedFrom = nPaddedIndex(nFrom);
    const int nPaddedTo = nPaddedIndex(nTo);
    // Walks padded columns between the padded positions of the clamped ends, so pads inside the
    // range are met and skipped.
    for (int p = nPaddedFrom; p <= nPaddedTo && p <= L; ++p) {
      const Ntide& nt = (*this)[p];
      if (nt.bIsPad() || nt.ucQuality_ == 98 || nt.ucQuality_ == 99) continue;
      ++nNumberOfBases;
      dSumOfErrors += dErrorRateOfQuality(nt.ucQuality_);
    }
  }
  // A range with no counted base, including one wholly outside the consensus, gives a mean of -1
  // instead of dividing by zero.
  dMeanError = nNumberOfBases == 0 ? -1.0 : dSumOfErrors / nNumberOfBases;
}

double Contig::dGetExpectedNumberOfErrorsPerMegabaseForConsensus() {
  double dSum = 0.0;
  long lCount = 0;
  for (int p = 1; p <= length(); ++p) {
    const Ntide& nt = (*this)[p];
    if (nt.bIsPad() || nt.ucQuality_ == 98 || nt.ucQuality_ == 99) continue;
    ++lCount;
    dSum += dErrorRateOfQuality(nt.ucQuality_);
  }
  // Mean error rate scaled to a million bases; -1 when no base was counted.
  return lCount == 0 ? -1.0 : dSum * 1000000.0 / static_cast<double>(lCount);
}

namespace {

// Marks positions that must never count as single-subclone: it is above 1, so the <= 1 tests
// always exclude it.
const int nMaxSubcloneCoverage = 10000;

// The reads of a contig in read-name order (the contig's list is left as it is).
std::vector<LocatedFragment*> aReadsByName(Contig* pContig) {
  std::vector<LocatedFragment*> a;
  for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) a.push_back(pContig->apLocatedFragment_[n]);
  // Name order makes which read first claims a position independent of the contig's list order;
  // stable_sort keeps equal names in list order.
  std::stable_sort(a.begin(), a.end(),
                   [](const LocatedFragment* p1, const LocatedFragment* p2) { return p1->soName_ < p2->soName_; });
  return a;
}

}  // namespace

void Contig::pelorunSetSingleSubcloneArrays(bool bExamineDoNotFinishTags) {
  const int U = nGetUnpaddedSeqLength();
  // Both arrays are freed and rebuilt, so earlier codes and the earlier saved copy are discarded.
  delete pSingleSubcloneArray_;
  pSingleSubcloneArray_ = nullptr;
  delete pSavedSingleSubcloneArray_;
  pSavedSingleSubcloneArray_ = nullptr;
  // Positions run 1..U; index 0 stays 0.
  pSingleSubcloneArray_ = new RWTValVector<int>((size_t)U + 1, 0, "Contig::pSingleSubcloneArray_");
  RWTValVector<int>& aCodes = *pSingleSubcloneArray_;
  // the read that first gave each position code 1
  std::vector<LocatedFragment*> aReadOfSingleSubcloneBase((size_t)U + 1, nullptr);

  // Ends are clamped to 1..U, so tag or read positions beyond the consensus are cut to it.
  auto setRange = [&](int nFrom, int nTo, int nCode) {
    if (nFrom < 1) nFrom = 1;
    if (nTo > U) nTo = U;
    for (int u = nFrom; u <= nTo; ++u) aCodes[u] = nCode;
  };

  const std::vector<LocatedFragment*> aReads = aReadsByName(this);
  for (LocatedFragment* pLocFrag : aReads) {
    if (pLocFrag->bWholeReadUnaligned_) continue;
    int nFrom = nUnpaddedIndex(pLocFrag->nAlignClipStart_);
    int nTo = nUnpaddedIndex(pLocFrag->nAlignClipEnd_);
    if (nFrom < 1) nFrom = 1;
    if (nTo > U) nTo = U;
    if (nFrom > nTo) continue;
    // A whole-clone read overwrites its span with the top code, which no later read changes, since
    // the loop below only raises 0 or 1.
    if (pLocFrag->bIsWholeCloneTemplateNotSubcloneTemplate()) {
      setRange(nFrom, nTo, nMaxSubcloneCoverage);
      continue;
    }
    const RWCString& soTemplate = pLocFrag->soGetTemplateName();
    for (int u = nFrom; u <= nTo; ++u) {
      int& nCode = aCodes[u];
      // Templates are compared with the first read only. For example, reads A (template t1) and B
      // (t1) leave code 1, then C (t2) raises it to 2; a third template leaves 2.
      if (nCode == 0) {
        nCode = 1;
        aReadOfSingleSubcloneBase[u] = pLocFrag;
      } else if (nCode == 1 && aReadOfSingleSubcloneBase[u]->soGetTemplateName() != soTemplate) {
        nCode = 2;
      }
    }
  }

  // A cloneEnd tag with comment "->" marks 1 through its end, and one with "<-" marks its start
  // through U. Every cloneEnd tag, and every tag whose type is listed in aDoNotFinishTagTypes_,
  // also marks its own span. Read tags come first, then consensus tags.
  if (bExamineDoNotFinishTags) {
    const RWTValOrderedVector<RWCString>& aDoNotFinish = pModelParameters()->aDoNotFinishTagTypes_;
    auto examine = [&](tag* pTag) {
      const bool bCloneEnd = pTag->soType_ == "cloneEnd";
      if (bCloneEnd) {
        if (pTag->soComment_ == "->")
          setRange(1, nUnpaddedIndex(pTag->nPaddedConsPosEnd_), nMaxSubcloneCoverage);
        else if (pTag->soComment_ == "<-")
          setRange(nUnpaddedIndex(pTag->nPaddedConsPosStart_), U, nMaxSubcloneCoverage);
      }
      if (bCloneEnd || aDoNotFinish.index(pTag->soType_) >= 0)
        setRange(nUnpaddedIndex(pTag->nPaddedConsPosStart_), nUnpaddedIndex(pTag->nPaddedConsPosEnd_),
                 nMaxSubcloneCoverage);
    };
    for (LocatedFragment* pLocFrag : aReads)
      for (int t = 0; t < pLocFrag->aTags_.length(); ++t) examine(pLocFrag->aTags_[t]);
    for (int t = 0; t < aConsensusTags_.length(); ++t) examine(aConsensusTags_[t]);
  }

  // Copied after the tags are applied, so the saved codes include them.
  pSavedSingleSubcloneArray_ = new RWTValVector<int>((size_t)U + 1, 0, "Contig::pSavedSingleSubcloneArray_");
  for (int u = 0; u <= U; ++u) (*pSavedSingleSubcloneArray_)[u] = aCodes[u];
}

void Contig::getSingleSubcloneInfo(int nUnpaddedStart, int nUnpaddedEnd, int& nSingleSubcloneBases) {
  pelorunSetSingleSubcloneArrays(true);
  const int U = nGetUnpaddedSeqLength();
  nSingleSubcloneBases = 0;
  // Counts positions with code 0 or 1 in the range clamped to 1..U.
  for (int u = nUnpaddedStart < 1 ? 1 : nUnpaddedStart; u <= nUnpaddedEnd && u <= U; ++u)
    if ((*pSingleSubcloneArray_)[u] <= 1) ++nSingleSubcloneBases;
}

int Contig::nGetCurrentSingleSubcloneBases(int nUnpaddedStart, int nUnpaddedEnd) {
  const int U = nGetUnpaddedEndIndex();
  const int nFrom = nUnpaddedStart < 1 ? 1 : nUnpaddedStart;
  const int nTo = nUnpaddedEnd > U ? U : nUnpaddedEnd;
  // A range wholly off the consensus counts every position as single-subclone; for example, 0..0
  // gives 1 without touching the saved array.
  if (nFrom > nTo) return nUnpaddedEnd - nUnpaddedStart + 1;
  if (!pSavedSingleSubcloneArray_) throwFailedAssertion("contig.cpp", __LINE__, "pSavedSingleSubcloneArray_");
  // Parts of the range outside 1..U count as single-subclone too: -2..10 on an 8-base contig
  // starts at 3 + 2 = 5 before the loop.
  int nCount = (nFrom - nUnpaddedStart) + (nUnpaddedEnd - nTo);
  for (int u = nFrom; u <= nTo; ++u)
    if ((*pSavedSingleSubcloneArray_)[u] <= 1) ++nCount;
  return nCount;
}

bool Contig::bIAmARealContig() {
  sorvelParameters* pCP = pModelParameters();
  FILE* pOut = pModelRunOutput();
  const int U = nGetUnpaddedSeqLength();
  // Length and read count reject at or below their thresholds; depth rejects only strictly above
  // its threshold.
  if (!(U > pCP->nPelorunExcludeContigIfThisManyBasesOrLess_)) {
    fprintf(pOut,
            "%s has only %d bases \n( sorvel.pelorunExcludeContigIfThisManyBasesOrLess = %d ) \nso not processing "
            "it\n\n",
            soName_.data(), U, pCP->nPelorunExcludeContigIfThisManyBasesOrLess_);
    return false;
  }
  const int nReads = nGetNumberOfFragsInContig();
  if (!(nReads > pCP->nPelorunExcludeContigIfOnlyThisManyReadsOrLess_)) {
    fprintf(pOut, "contig %s has only %d reads so not processing it\n", soName_.data(), nReads);
    return false;
  }
  const double dDepth = dGetDepthOfCoverage();
  if (dDepth > pCP->dPelorunExcludeContigIfDepthOfCoverageGreaterThanThis_) {
    fprintf(pOut,
            "contig %s has depth of coverage %.1f but the user-settable parameter "
            "sorvel.pelorunExcludeContigIfDepthOfCoverageGreaterThanThis is set to %.1f so not processing this "
            "contig\n",
            soName_.data(), dDepth, pCP->dPelorunExcludeContigIfDepthOfCoverageGreaterThanThis_);
    return false;
  }
  return true;
}
