// Recomputing consensus bases from the reads: a vote over each column,
// weighted by the reads' base qualities.

#include <vector>

#include "contig.h"
#include "ntide.h"
#include "sorvelParameters.h"
#include "tag.h"

namespace {

const char szBaseByIndex[] = "acgtn*";
const int nBaseIndexes = 6;

// 0 a, 1 c, 2 g, 3 t, 5 pad, 4 anything else
struct baseIndexTable {
  signed char a[256];
  baseIndexTable() {
    for (int c = 0; c < 256; ++c) a[c] = 4;
    a['a'] = a['A'] = 0;
    a['c'] = a['C'] = 1;
    a['g'] = a['G'] = 2;
    a['t'] = a['T'] = 3;
    a['*'] = 5;
  }
};
const baseIndexTable baseIndexes;

inline int nBaseIndex(char c) { return baseIndexes.a[(unsigned char)c]; }

// one column's votes: per base index, both strands together, and the
// highest quality per base index and strand (a counted quality is at most
// 255)
struct columnTallies {
  int anCounts_[nBaseIndexes] = {};
  int anSumOfHighQualities_[nBaseIndexes] = {};
  unsigned char aucHighestQuality_[2 * nBaseIndexes] = {};
};

}  // namespace

void Contig::recalculateConsensusBases(int nStart, int nEnd, bool bTagChanges, bool bAlsoWhereBaseStays) {
  if (nStart < 1) nStart = 1;
  if (nEnd > length()) nEnd = length();
  if (nStart > nEnd) return;

  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const int nMinQuality = pCP ? pCP->nNavigateByQuestionableConsensusBasesMinQuality_ : 0;
  const bool bKeepEditedBases = pCP ? pCP->bRemoveReadsDoNotRecalculateEditedBases_ : true;

  const size_t nColumns = size_t(nEnd - nStart + 1);
  // The tallies live in an array kept from one call to the next: a removal
  // of many reads recalculates thousands of stretches, and fresh arrays for
  // each were more than a gigabyte of allocations, which scattered the heap
  // among the reads and contigs made in between and made it grow. A
  // column's tallies lie together, so that a read's votes walk one array.
  static thread_local std::vector<columnTallies> aKept;
  struct releaseLargeTallies {
    std::vector<columnTallies>& a;
    ~releaseLargeTallies() {
      if (a.capacity() > (size_t(1) << 18)) std::vector<columnTallies>().swap(a);
    }
  } release{aKept};
  aKept.assign(nColumns, columnTallies());
  columnTallies* const aTallies = aKept.data();
  // what a quality votes with (edited qualities count as 0, low, and 60,
  // high), and what it adds to the sum (nothing under the least quality
  // that counts)
  unsigned char aucVote[256];
  int anSumOfVote[256];
  for (int n = 0; n < 256; ++n) {
    aucVote[n] = (unsigned char)nQualityForArithmetic((unsigned char)n);
    anSumOfVote[n] = aucVote[n] >= nMinQuality ? aucVote[n] : 0;
  }

  // The reads over the stretch, found as a view of it finds them (the votes
  // do not depend on their order). Nothing of the contig changes here but its
  // consensus in the stretch, so that stretches apart can be recalculated at
  // once on several threads once the read lists are in order.
  if (bReadListsNeedFixing_) fixReadLists();
  std::vector<LocatedFragment*> apReads;
  for (int n = 0; n < apVeryLongReads_.length(); ++n) {
    LocatedFragment* pLocFrag = apVeryLongReads_[n];
    if (pLocFrag->nGetAlignStart() <= nEnd && pLocFrag->nGetAlignEnd() >= nStart) apReads.push_back(pLocFrag);
  }
  const long lSearchFrom = (long)nStart - nLongestReadInLeftEndList_;
  const int nSearchFrom = lSearchFrom < -2147483647L ? -2147483647 : (int)lSearchFrom;
  for (int n = apLocatedFragment2_.nFindIndexOfMatchOrSuccessor(nSearchFrom); n >= 0 && n < apLocatedFragment2_.length();
       ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment2_[n];
    if (pLocFrag->nGetAlignStart() > nEnd) break;
    if (pLocFrag->nGetAlignEnd() >= nStart) apReads.push_back(pLocFrag);
  }
  // one read base's vote; an x votes nothing
  auto vote = [&](columnTallies& t, const Ntide nt, int nStrand) {
    const int nBase = nBaseIndex(nt.cBase_);
    const bool bX = nt.cBase_ == 'x' || nt.cBase_ == 'X';
    const unsigned char ucVote = bX ? 0 : aucVote[nt.ucQuality_];
    ++t.anCounts_[nBase];
    unsigned char& ucHighest = t.aucHighestQuality_[2 * nBase + nStrand];
    if (ucVote > ucHighest) ucHighest = ucVote;
    t.anSumOfHighQualities_[nBase] += bX ? 0 : anSumOfVote[nt.ucQuality_];
  };
  for (LocatedFragment* pLocFrag : apReads) {
    if (pLocFrag->bWholeReadUnaligned_ || pLocFrag == pReferenceRead_) continue;
    const int nStrand = pLocFrag->bComplemented_ ? 1 : 0;
    const int nFrom = nStart > pLocFrag->nAlignClipStart_ ? nStart : pLocFrag->nAlignClipStart_;
    const int nTo = nEnd < pLocFrag->nAlignClipEnd_ ? nEnd : pLocFrag->nAlignClipEnd_;
    if (nFrom > nTo) continue;
    // the read's bases nFrom..nTo, checked once: then a pointer walks them
    const int nFirstIndex = nFrom - pLocFrag->nAlignStart_ + 1;
    const int nLastIndex = nTo - pLocFrag->nAlignStart_ + 1;
    if (nFirstIndex >= 1 && nLastIndex <= pLocFrag->length()) {
      const Ntide* pNt = &(*pLocFrag)[nFirstIndex];
      columnTallies* pTallies = aTallies + (nFrom - nStart);
      for (int k = 0; k <= nTo - nFrom; ++k) vote(pTallies[k], pNt[k], nStrand);
      continue;
    }
    for (int p = nFrom; p <= nTo; ++p)  // reports the base outside the read
      vote(aTallies[p - nStart], pLocFrag->ntGetFragFromConsPos(p), nStrand);
  }

  for (int p = nStart; p <= nEnd; ++p) {
    Ntide& ntCons = ntideGet(p);
    const char cOld = ntCons.cBase_;
    const unsigned char ucOld = ntCons.ucQuality_;
    if ((ucOld == ucQualityLowEdited || ucOld == ucQualityHighEdited) && bKeepEditedBases) continue;

    const columnTallies& t = aTallies[p - nStart];
    const int* pSums = t.anSumOfHighQualities_;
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
        const int nCount = t.anCounts_[k];
        if (nCount > nMostCount) {
          nMostCount = nCount;
          nBest = k;
        }
      }
    }
    const char cNew = szBaseByIndex[nBest];
    int nNewQuality = t.aucHighestQuality_[2 * nBest] + t.aucHighestQuality_[2 * nBest + 1];
    if (nNewQuality > 90) nNewQuality = 90;

    // the case of a consensus letter shows its quality only: an upper-case
    // base that keeps its letter is not a change
    // (the new letter is one of acgtn*, its own lower case; the old one
    // is lowered as in the C locale, whatever the user's)
    const char cOldLower = cOld >= 'A' && cOld <= 'Z' ? char(cOld - 'A' + 'a') : cOld;
    const bool bChanged = cOld != cNew && cOldLower != cNew;
    if (bTagChanges && bChanged)
      addConsensusTag(new tag(nullptr, this, "automatedEdit", p, p, false, RWCString("old base: ") + cOld,
                              "sorvel", "", false));
    if (bChanged) ntCons.cBase_ = cNew;
    ntCons.ucQuality_ = (unsigned char)nNewQuality;
  }
}
