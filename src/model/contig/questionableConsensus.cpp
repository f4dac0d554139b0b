// Questionable consensus bases: the consensus checked column by column
// against three simple rules for choosing a base from the reads (majority,
// sum of qualities, best quality on each strand), and a one-column review
// of the quality sums per strand.

#include <cstdio>
#include <memory>
#include <vector>

#include "consensusBaseClasses.h"
#include "contig.h"
#include "contigView.h"
#include "gotoList.h"
#include "modelParameters.h"
#include "rwt2dvalvector.h"
#include "soAddCommas.h"
#include "soFormat.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// Rebuilds a base choice from the reads at each consensus column and lists the columns where that
// choice differs from the consensus base. The model parameter picks majority count, quality sum,
// or best quality per strand. "all" runs the three and merges their lists by position into one
// entry per column, telling which rules flagged it. The three rules count the same reads over the
// same columns through forEachCountedRead, and strandTables holds the per-strand counts and top
// qualities. quibReviewsRecalculateConsensusAlgorithms prints a per-strand quality-sum verdict for
// a single column to the model run output.
const int nTopStrand = 0;
const int nBotStrand = 1;
const int nRunModeEditor = 1;
// The majority rule appends this suffix on a tied count. The "all" merge removes it and adds it
// back so that it stays last.
const char* const szSameNumberOfReads = " (same # of reads as cons) ";

// The reads the rules count and the columns each contributes to: every read
// of the contig except wholly unaligned ones and the reference read, over
// its aligned part within the consensus.
template <class F>
void forEachCountedRead(Contig* pContig, F f) {
  const int L = pContig->length();
  for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = pContig->apLocatedFragment_[n];
    if (pLocFrag->bWholeReadUnaligned_ || pLocFrag == pContig->pReferenceRead_) continue;
    const int nFrom = pLocFrag->nAlignClipStart_ > 1 ? pLocFrag->nAlignClipStart_ : 1;
    const int nTo = pLocFrag->nAlignClipEnd_ < L ? pLocFrag->nAlignClipEnd_ : L;
    f(n, pLocFrag, nFrom, nTo);
  }
}

// Reads per (position, class, strand) and the highest counting quality
// there; cell ((p - 1) x 6 + class) x 2 + strand.
struct strandTables {
  std::vector<int> aCounts;
  std::vector<unsigned char> aHighestQuality;
  // Each position has 12 cells, 6 classes by 2 strands. For example, position 3, class 2, bottom
  // strand is ((2 x 6) + 2) x 2 + 1 = 29.
  explicit strandTables(int L) : aCounts((size_t)L * 12, 0), aHighestQuality((size_t)L * 12, 0) {}
  static size_t nCell(int p, int nClass, int nStrand) { return ((size_t)(p - 1) * 6 + nClass) * 2 + nStrand; }
};

// The class with the greatest sum of the best quality on each strand, plus
// 5 where a strand has more than one read of it.
int nBestByStrandQualities(const strandTables& t, int p) {
  int nBest = 0;
  // Only a strictly greater score replaces the best, so on a tie the lower class wins. -666 is
  // below any reachable score, so class 0 wins when no class scores more. Example: a with top 40
  // and bottom 0 scores 40, while c with top 30, bottom 20 and two top reads scores 55.
  int nMax = -666;
  for (int c = 0; c < nNumberOfBaseClasses; ++c) {
    int nScore = t.aHighestQuality[strandTables::nCell(p, c, nTopStrand)] +
                 t.aHighestQuality[strandTables::nCell(p, c, nBotStrand)];
    if (t.aCounts[strandTables::nCell(p, c, nTopStrand)] > 1 || t.aCounts[strandTables::nCell(p, c, nBotStrand)] > 1)
      nScore += 5;
    if (nScore > nMax) {
      nMax = nScore;
      nBest = c;
    }
  }
  return nBest;
}

bool bNoReadOfClass(const strandTables& t, int p, int nClass) {
  return t.aCounts[strandTables::nCell(p, nClass, nTopStrand)] == 0 &&
         t.aCounts[strandTables::nCell(p, nClass, nBotStrand)] == 0;
}

}  // namespace

// The first three names are compared case-insensitively, but "all" must match exactly in lower
// case. Any other value throws a failed assertion.
void Contig::appendListOfQuestionableConsensusBases(gotoList* pGotoList) {
  const RWCString& soRule = pModelParameters()->soQuestionableConsensusMethod_;
  const RWCString soLower = soRule.returnToLower();
  if (soLower == "majorityrule")
    appendListOfQuestionableConsensusBasesMajorityRule(pGotoList);
  else if (soLower == "sumqualities")
    appendListOfQuestionableConsensusBasesSumQualities(pGotoList);
  else if (soLower == "sumbestqualityeachstrand")
    appendListOfQuestionableConsensusBasesSumBestQualityEachStrand(pGotoList);
  else if (soRule == "all")
    appendListOfQuestionableConsensusBasesAllAlgorithms(pGotoList);
  else
    throwFailedAssertion("contig.cpp", __LINE__, "false");
}

// Text layout: contig name in 15 columns, comma-formatted unpadded position in 10, the best class
// character and the consensus character, then the suffix.
void Contig::appendQuestionableConsensusEntry(gotoList* pGotoList, int nConsPos, int nBestClass,
                                              const RWCString& soSuffix) {
  const int nUnpadded = nUnpaddedIndex(nConsPos);
  RWCString soText = soFormat("%15s %10s best base vs cons: %c %c", soName_.data(), soAddCommas(nUnpadded).data(),
                              cBaseFromNumber[nBestClass], (*this)[nConsPos].cBase_);
  soText += soSuffix;
  pGotoList->apGotoItem_.append(
      new gotoItem(this, nullptr, nConsPos, nConsPos, nUnpadded, nUnpadded, soText, false, nullptr));
}

void Contig::appendListOfQuestionableConsensusBasesMajorityRule(gotoList* pGotoList) {
  const int L = length();
  if (L == 0) return;
  // 32-bit counts: a column may hold any number of reads of one class
  RWT2DValVector<int> aCounts(L, nNumberOfBaseClasses, 1, "appendListOfQuestionableConsensusBases");
  int* pCounts = aCounts.pArray_;
  const bool bEditor = pModelParameters()->nWhatIsRunning_ == nRunModeEditor;
  forEachCountedRead(this, [&](int nIndex, LocatedFragment* pLocFrag, int nFrom, int nTo) {
    if (nFrom > nTo) return;
    // Prints a progress dot at every read index that is a multiple of 100000, index 0 included.
    if (bEditor && nIndex % 100000 == 0) {
      printf(".");
      fflush(stdout);
    }
    const Ntide* pRead = pLocFrag->pNtides();
    const int nAlignStart = pLocFrag->nAlignStart_;
    for (int p = nFrom; p <= nTo; ++p)
      ++pCounts[(size_t)(p - 1) * nNumberOfBaseClasses + nNumberFromBase3(pRead[p - nAlignStart].cBase_)];
  });
  const bool bIncludePads = pModelParameters()->bNavigateByQuestionableConsensusBasesIncludePads_;
  for (int p = 1; p <= L; ++p) {
    const int* pC = pCounts + (size_t)(p - 1) * nNumberOfBaseClasses;
    int nBest = 0;
    long long llTotal = 0;
    for (int c = 0; c < nNumberOfBaseClasses; ++c) {
      llTotal += pC[c];
      // Only a strictly greater count replaces the best, so ties keep the lowest class. nBest can
      // therefore differ from nCons with equal counts, and that is when the tie suffix is added.
      if (pC[c] > pC[nBest]) nBest = c;
    }
    const int nCons = nNumberFromBase3((*this)[p].cBase_);
    // Columns where the consensus class already has the top count, or that hold 2 or fewer reads,
    // are not listed.
    if (nCons == nBest || llTotal <= 2) continue;
    if (!bIncludePads && (nCons == nClassPad || nBest == nClassPad)) continue;
    appendQuestionableConsensusEntry(pGotoList, p, nBest, pC[nCons] == pC[nBest] ? szSameNumberOfReads : "");
  }
}

void Contig::appendListOfQuestionableConsensusBasesSumQualities(gotoList* pGotoList) {
  const int L = length();
  if (L == 0) return;
  strandTables t(L);
  RWT2DValVector<int> aSumOfHighQualities(L, nNumberOfBaseClasses, 1, "aSumOfHighQualities");
  int* pSums = aSumOfHighQualities.pArray_;
  const int nMinQuality = pModelParameters()->nNavigateByQuestionableConsensusBasesMinQuality_;
  // Every counted base updates the per-strand count and top quality, but only bases at or above
  // the minimum quality add to the sum.
  forEachCountedRead(this, [&](int, LocatedFragment* pLocFrag, int nFrom, int nTo) {
    const int nStrand = pLocFrag->bComplemented_ ? nBotStrand : nTopStrand;
    const Ntide* pRead = pLocFrag->pNtides();
    const int nAlignStart = pLocFrag->nAlignStart_;
    for (int p = nFrom; p <= nTo; ++p) {
      const Ntide& nt = pRead[p - nAlignStart];
      const int c = nNumberFromBase3(nt.cBase_);
      const int q = nCountingQuality(nt.cBase_, nt.ucQuality_);
      const size_t nCell = strandTables::nCell(p, c, nStrand);
      ++t.aCounts[nCell];
      if (q > t.aHighestQuality[nCell]) t.aHighestQuality[nCell] = (unsigned char)q;
      if (q >= nMinQuality) pSums[(size_t)(p - 1) * nNumberOfBaseClasses + c] += q;
    }
  });
  const bool bIncludePads = pModelParameters()->bNavigateByQuestionableConsensusBasesIncludePads_;
  for (int p = 1; p <= L; ++p) {
    const int* pS = pSums + (size_t)(p - 1) * nNumberOfBaseClasses;
    int nBest = -1;
    int nMax = 0;
    for (int c = 0; c < nNumberOfBaseClasses; ++c)
      if (pS[c] > nMax) {
        nMax = pS[c];
        nBest = c;
      }
    // If no class has a positive sum, the strand-quality rule decides instead.
    if (nBest == -1) nBest = nBestByStrandQualities(t, p);
    const int nCons = nNumberFromBase3((*this)[p].cBase_);
    if (nCons == nBest) continue;
    if (!bIncludePads && (nCons == nClassPad || nBest == nClassPad)) continue;
    // A best class with no read on either strand is not listed. This happens when
    // nBestByStrandQualities falls back to class 0 because all scores are zero.
    if (bNoReadOfClass(t, p, nBest)) continue;
    appendQuestionableConsensusEntry(pGotoList, p, nBest, "");
  }
}

void Contig::appendListOfQuestionableConsensusBasesSumBestQualityEachStrand(gotoList* pGotoList) {
  const int L = length();
  if (L == 0) return;
  strandTables t(L);
  forEachCountedRead(this, [&](int, LocatedFragment* pLocFrag, int nFrom, int nTo) {
    const int nStrand = pLocFrag->bComplemented_ ? nBotStrand : nTopStrand;
    const Ntide* pRead = pLocFrag->pNtides();
    const int nAlignStart = pLocFrag->nAlignStart_;
    for (int p = nFrom; p <= nTo; ++p) {
      const Ntide& nt = pRead[p - nAlignStart];
      const size_t nCell = strandTables::nCell(p, nNumberFromBase3(nt.cBase_), nStrand);
      const int q = nCountingQuality(nt.cBase_, nt.ucQuality_);
      ++t.aCounts[nCell];
      if (q > t.aHighestQuality[nCell]) t.aHighestQuality[nCell] = (unsigned char)q;
    }
  });
  const bool bIncludePads = pModelParameters()->bNavigateByQuestionableConsensusBasesIncludePads_;
  for (int p = 1; p <= L; ++p) {
    const int nBest = nBestByStrandQualities(t, p);
    const int nCons = nNumberFromBase3((*this)[p].cBase_);
    if (nCons == nBest) continue;
    if (!bIncludePads && (nCons == nClassPad || nBest == nClassPad)) continue;
    if (bNoReadOfClass(t, p, nBest)) continue;
    appendQuestionableConsensusEntry(pGotoList, p, nBest, "");
  }
}

void Contig::appendListOfQuestionableConsensusBasesAllAlgorithms(gotoList* pGotoList) {
  // Each rule fills its own list in increasing position order.
  gotoList aLists[3];
  for (gotoList& l : aLists) {
    l.apGotoItem_.increaseButNotDecreaseMaxLength(300);
    l.apGotoItem_.fGrowthFactor_ = 1;
  }
  gotoItem* pSentinel = nullptr;
  try {
    appendListOfQuestionableConsensusBasesMajorityRule(&aLists[0]);
    appendListOfQuestionableConsensusBasesSumQualities(&aLists[1]);
    appendListOfQuestionableConsensusBasesSumBestQualityEachStrand(&aLists[2]);
    // A sentinel beyond every real position is appended to each list, so the merge can read each
    // list's next item without a bounds test. The same object is shared by all three lists.
    const int nSentinelPos = length() + 10;
    pSentinel = new gotoItem(this, nullptr, nSentinelPos, nSentinelPos, nSentinelPos, nSentinelPos, "sentinel", false,
                             nullptr);
    for (gotoList& l : aLists) l.apGotoItem_.append(pSentinel);
    int n[3] = {0, 0, 0};
    for (;;) {
      gotoItem* p[3];
      for (int i = 0; i < 3; ++i) p[i] = aLists[i].apGotoItem_[n[i]];
      if (p[0] == pSentinel && p[1] == pSentinel && p[2] == pSentinel) break;
      // Each round takes the smallest padded start P among the three current items. Each list
      // whose item is at P adds its tag and advances; the others add "missing". For example, items
      // at 50, 50 and 72 give one entry at 50 with sumqual, missing, majority.
      int P = p[0]->nPaddedStart_;
      for (int i = 1; i < 3; ++i)
        if (p[i]->nPaddedStart_ < P) P = p[i]->nPaddedStart_;
      RWCString soText;
      bool bSuffixRemoved = false;
      // The text is taken from the majority list first, then the sum list, then the strand list.
      if (p[0]->nPaddedStart_ == P) {
        soText = p[0]->soFullDescription_;
        bSuffixRemoved = soText.bEndsWithAndRemove(szSameNumberOfReads);
      } else if (p[1]->nPaddedStart_ == P) {
        soText = p[1]->soFullDescription_;
      } else {
        soText = p[2]->soFullDescription_;
      }
      if (p[1]->nPaddedStart_ == P) {
        soText += " sumqual ";
        ++n[1];
      } else {
        soText += " missing ";
      }
      if (p[2]->nPaddedStart_ == P) {
        soText += " strandql";
        ++n[2];
      } else {
        soText += " missing ";
      }
      if (p[0]->nPaddedStart_ == P) {
        soText += " majority";
        ++n[0];
      } else {
        soText += " missing ";
      }
      if (bSuffixRemoved) soText += szSameNumberOfReads;
      const int nUnpadded = nUnpaddedIndex(P);
      // The description is set after construction, replacing the empty text.
      gotoItem* pNew = new gotoItem(this, nullptr, P, P, nUnpadded, nUnpadded, "", false, nullptr);
      pNew->soFullDescription_ = soText;
      pGotoList->apGotoItem_.append(pNew);
    }
  } catch (...) {
    for (gotoList& l : aLists) {
      // The shared sentinel is taken out of each list by pointer before clearAndDestroy, then
      // deleted once.
      const int nSentinel = l.apGotoItem_.indexByPointers(pSentinel);
      if (pSentinel && nSentinel >= 0) l.apGotoItem_.removeAt(nSentinel);
      l.apGotoItem_.clearAndDestroy();
    }
    delete pSentinel;
    throw;
  }
  // On normal exit the sentinel is last in every list, so removing the last item detaches it
  // before the list items are destroyed.
  for (gotoList& l : aLists) {
    l.apGotoItem_.removeLast();  // the sentinel
    l.apGotoItem_.clearAndDestroy();
  }
  delete pSentinel;
}

// Over every read in a view of one column, sums counting qualities at or above the minimum by
// class and strand, then picks the top class on each strand. It prints soLine without trailing
// whitespace, followed by each strand's class, sum and tie flag, and whether the two strands
// agree.
void Contig::quibReviewsRecalculateConsensusAlgorithms(const RWCString& soLine, int nConsPos) {
  std::unique_ptr<ContigView> pView(pGetContigView(nConsPos, nConsPos));
  // Index is class x 2 + strand: 6 classes by 2 strands.
  int aSumOfHighValues[12] = {0};
  const int nMinQuality = pModelParameters()->nNavigateByQuestionableConsensusBasesMinQuality_;
  for (int n = 0; n < pView->nGetNumberOfFragments(); ++n) {
    LocatedFragment* pLocFrag = pView->pLocatedFragmentGet(n);
    const Ntide nt = pLocFrag->ntGetFragFromConsPos(nConsPos);
    const int q = nCountingQuality(nt.cBase_, nt.ucQuality_);
    if (q >= nMinQuality)
      aSumOfHighValues[nNumberFromBase3(nt.cBase_) * 2 + (pLocFrag->bComplemented_ ? nBotStrand : nTopStrand)] += q;
  }
  int aBest[2];
  bool aTie[2];
  for (int nStrand = 0; nStrand < 2; ++nStrand) {
    int nMax = -666;
    aBest[nStrand] = 0;
    aTie[nStrand] = false;
    for (int c = 0; c < nNumberOfBaseClasses; ++c) {
      const int nSum = aSumOfHighValues[c * 2 + nStrand];
      // The tie flag is set when a later class equals the current maximum and cleared when a later
      // class beats it. If every sum is 0, class 0 wins and is marked as a tie.
      if (nSum == nMax) {
        aTie[nStrand] = true;
      } else if (nSum > nMax) {
        nMax = nSum;
        aBest[nStrand] = c;
        aTie[nStrand] = false;
      }
    }
  }
  RWCString soStripped = soLine;
  soStripped.stripTrailingWhitespaceFast();
  fprintf(pModelRunOutput(), "%s %c (%6d %s) %c (%6d %s) %s\n", soStripped.data(), cBaseFromNumber3[aBest[0]],
          aSumOfHighValues[aBest[0] * 2 + nTopStrand], aTie[0] ? "  tie" : "notie", cBaseFromNumber3[aBest[1]],
          aSumOfHighValues[aBest[1] * 2 + nBotStrand], aTie[1] ? "  tie" : "notie",
          aBest[0] == aBest[1] ? "strands same" : "strands diff");
}
