// Recomputing consensus bases from the reads: a vote over each column,
// weighted by the reads' base qualities.

#include <cctype>
#include <memory>
#include <vector>

#include "contig.h"
#include "contigView.h"
#include "ntide.h"
#include "sorvelParameters.h"
#include "tag.h"

namespace {

const char szBaseByIndex[] = "acgtn*";
const int nBaseIndexes = 6;

// 0 a, 1 c, 2 g, 3 t, 5 pad, 4 anything else
int nBaseIndex(char c) {
  switch (c) {
    case 'a': case 'A': return 0;
    case 'c': case 'C': return 1;
    case 'g': case 'G': return 2;
    case 't': case 'T': return 3;
    case '*': return 5;
    default: return 4;
  }
}

// The quality a read base votes with: an x votes nothing; edited qualities
// count as 0 (low) and 60 (high).
int nCountedQuality(const Ntide& nt) {
  if (nt.cBase_ == 'x' || nt.cBase_ == 'X') return 0;
  return nQualityForArithmetic(nt.ucQuality_);
}

}  // namespace

void Contig::recalculateConsensusBases(int nStart, int nEnd, bool bTagChanges, bool bAlsoWhereBaseStays) {
  if (nStart < 1) nStart = 1;
  if (nEnd > length()) nEnd = length();
  if (nStart > nEnd) return;

  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const int nMinQuality = pCP ? pCP->nNavigateByQuestionableConsensusBasesMinQuality_ : 0;
  const bool bKeepEditedBases = pCP ? pCP->bRemoveReadsDoNotRecalculateEditedBases_ : true;

  const size_t nColumns = size_t(nEnd - nStart + 1);
  // per column: base index x strand
  std::vector<int> aCounts(nColumns * 12, 0);
  std::vector<int> aHighestQuality(nColumns * 12, 0);
  // per column: base index, both strands
  std::vector<int> aSumOfHighQualities(nColumns * nBaseIndexes, 0);

  std::unique_ptr<ContigView> pView(pGetContigView(nStart, nEnd));
  for (int n = 0; n < pView->dapLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = pView->dapLocatedFragment_[n];
    if (pLocFrag->bWholeReadUnaligned_ || pLocFrag == pReferenceRead_) continue;
    const int nStrand = pLocFrag->bComplemented_ ? 1 : 0;
    const int nFrom = nStart > pLocFrag->nAlignClipStart_ ? nStart : pLocFrag->nAlignClipStart_;
    const int nTo = nEnd < pLocFrag->nAlignClipEnd_ ? nEnd : pLocFrag->nAlignClipEnd_;
    for (int p = nFrom; p <= nTo; ++p) {
      const Ntide nt = pLocFrag->ntGetFragFromConsPos(p);
      const int nBase = nBaseIndex(nt.cBase_);
      const int nQuality = nCountedQuality(nt);
      const size_t nColumn = size_t(p - nStart);
      const size_t i = nColumn * 12 + size_t(2 * nBase + nStrand);
      ++aCounts[i];
      if (nQuality > aHighestQuality[i]) aHighestQuality[i] = nQuality;
      if (nQuality >= nMinQuality) aSumOfHighQualities[nColumn * nBaseIndexes + size_t(nBase)] += nQuality;
    }
  }

  for (int p = nStart; p <= nEnd; ++p) {
    Ntide& ntCons = ntideGet(p);
    const char cOld = ntCons.cBase_;
    const unsigned char ucOld = ntCons.ucQuality_;
    if ((ucOld == ucQualityLowEdited || ucOld == ucQualityHighEdited) && bKeepEditedBases) continue;

    const size_t nColumn = size_t(p - nStart);
    const int* pSums = &aSumOfHighQualities[nColumn * nBaseIndexes];
    int nMax = 0;
    int nBest = -1;
    for (int k = 0; k < nBaseIndexes; ++k)
      if (pSums[k] > nMax) {
        nMax = pSums[k];
        nBest = k;
      }
    const int nOld = nBaseIndex(cOld);
    if (pSums[nOld] == nMax) {
      if (!bAlsoWhereBaseStays) continue;
      nBest = nOld;
    }
    if (nMax == 0) {
      // no voting quality at all: the most frequent base, or n for none
      int nMostCount = 0;
      nBest = 4;
      for (int k = 0; k < nBaseIndexes; ++k) {
        const int nCount = aCounts[nColumn * 12 + size_t(2 * k)] + aCounts[nColumn * 12 + size_t(2 * k + 1)];
        if (nCount > nMostCount) {
          nMostCount = nCount;
          nBest = k;
        }
      }
    }
    const char cNew = szBaseByIndex[nBest];
    int nNewQuality = aHighestQuality[nColumn * 12 + size_t(2 * nBest)] +
                      aHighestQuality[nColumn * 12 + size_t(2 * nBest + 1)];
    if (nNewQuality > 90) nNewQuality = 90;

    // the case of a consensus letter shows its quality only: an upper-case
    // base that keeps its letter is not a change
    const bool bChanged = tolower((unsigned char)cNew) != tolower((unsigned char)cOld);
    if (bTagChanges && bChanged)
      addConsensusTag(new tag(nullptr, this, "automatedEdit", p, p, false, RWCString("old base: ") + cOld,
                              "sorvel", "", false));
    if (bChanged) ntCons.cBase_ = cNew;
    ntCons.ucQuality_ = (unsigned char)nNewQuality;
  }
}
