/*
 * Picks PCR primer pairs between two regions of contigs, in two flows. findPCRPrimerPair pairs
 * region1_ with region2_ of a named transcript, and pelorunPCRToCloseAGap pairs two contig ends
 * across a gap. Both flows fill aPCRPrimersRegion1_ and aPCRPrimersRegion2_ with one pcrPrimer per
 * candidate 3' end, namely the shortest acceptable primer that lies inside the region, and print
 * the tally of rejection reasons. The transcript flow then takes pairs in order of product size
 * and keeps the first pair that passes. The gap flow sorts primers by distance to the high-quality
 * segment's end and widens a product-size limit in steps of 50 until a pair fits. It keeps its
 * state in member fields between calls.
 */
#include "regionToAmplify.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "createPrimerCandidates.h"
#include "dGetPrimerMeltingTemperature.h"
#include "modelParameters.h"
#include "oligoTag.h"
#include "primerOligoTag.h"
#include "primerAcceptance.h"
#include "soFormat.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

FILE* pOut() { return pModelRunOutput(); }

// Any value other than nLeftGap or nRightGap gives "unknown end".
const char* szEndText(int nWhichEnd) {
  if (nWhichEnd == nLeftGap) return "left end";
  if (nWhichEnd == nRightGap) return "right end";
  return "unknown end";
}

double dSecondsSince(std::chrono::steady_clock::time_point tStart) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
}

// The 3' end is the higher position of a top-strand primer and the lower position of a
// bottom-strand one.
int n3PrimeEnd(const primerType& p) { return p.bTopStrandNotBottomStrand_ ? p.nUnpaddedEnd_ : p.nUnpaddedStart_; }

}  // namespace

regionToAmplify::regionToAmplify()
    : aPCRPrimersRegion1_(0, "regionToAmplify :: aPCRPrimersRegion1_"),
      aPCRPrimersRegion2_(0, "regionToAmplify :: aPCRPrimersRegion2_"),
      aPairSubscripts_(0, "regionToAmplify :: aPairSubscripts_") {}

regionToAmplify::~regionToAmplify() {
  // The lists own their pcrPrimer objects, and clearAndDestroy deletes them.
  aPCRPrimersRegion1_.clearAndDestroy();
  aPCRPrimersRegion2_.clearAndDestroy();
}

bool regionToAmplify::bIsThereAnAcceptablePrimerWithThis3PrimeEnd(primerType* pCandidate,
                                                                  primerType*& pShortestAcceptablePrimer,
                                                                  int& nReason) {
  pShortestAcceptablePrimer = nullptr;
  primerType* pCandidates = nullptr;
  int nCandidates = 0;
  bool bSome = false;
  // Makes every candidate that shares this 3' end, then applies the tests in order. The first test
  // that leaves no survivor supplies nReason, and none of the tests screens for false matches.
  createPrimerCandidatesWith3PrimeEnd(pCandidate->pContig_, n3PrimeEnd(*pCandidate),
                                      pCandidate->bTopStrandNotBottomStrand_, pCandidates, nCandidates, bSome);
  if (!bSome) {
    nReason = nPrimerQualityTooLow;
    return false;
  }
  whichPrimersHaveAcceptableMeltingTemp(pCandidates, nCandidates, bSome);
  if (!bSome) {
    // The melting-temperature reason is taken from the first candidate alone, so it may be either
    // too low or too high.
    nReason = (int)pCandidates[0].nWhyNotAcceptable_;
    return false;
  }
  whichPrimersHaveAcceptableSelfMatch(pCandidates, nCandidates, bSome);
  if (!bSome) {
    nReason = nPrimerAnnealsToSelf;
    return false;
  }
  int nAcceptable = 0;
  checkPrimersForMononucleotideRepeats(pCandidates, nCandidates, nAcceptable);
  if (nAcceptable == 0) {
    nReason = nPrimerMononucleotideRepeat;
    return false;
  }
  checkPrimersForACGT(pCandidates, nCandidates, nAcceptable);
  if (nAcceptable == 0) {
    nReason = nPrimerNotAllACGT;
    return false;
  }
  // The shortest candidate that passed all four tests is the answer.
  pShortestAcceptablePrimer = pFindShortestAcceptablePrimer(pCandidates, nCandidates);
  return pShortestAcceptablePrimer != nullptr;
}

void regionToAmplify::checkRegionForAcceptablePrimersWithNotTooManyFalseMatches(const regionOfContig& region,
                                                                                bool bTopStrand, bool bRegion1) {
  const sorvelParameters* pCP = pModelParameters();
  const int m = pCP->nPrimersMinimumLengthOfAPrimerForPCR_;
  const int S = region.nUnpaddedLeft_;
  const int E = region.nUnpaddedRight_;
  RWTPtrOrderedVector<pcrPrimer>& aList = bRegion1 ? aPCRPrimersRegion1_ : aPCRPrimersRegion2_;
  int nTried = 0, nKept = 0, nProtruding = 0, nOther = 0;
  int nReasonCount[18] = {};
  // Tries one minimum-length candidate per start position. With S = 100, E = 200 and m = 18, p
  // runs from 100 to 183, giving 84 candidates.
  for (int p = S; p <= E - m + 1; ++p) {
    primerType candidate;
    createPrimerCandidate(&candidate, p, m, bTopStrand, region.pContig_, 0);
    ++nTried;
    primerType* pShortest = nullptr;
    int nReason = 0;
    if (bIsThereAnAcceptablePrimerWithThis3PrimeEnd(&candidate, pShortest, nReason)) {
      // The kept primer may be longer than m, so it is checked against [S, E] again and counted as
      // protruding when it falls outside.
      if (pShortest->nUnpaddedStart_ >= S && pShortest->nUnpaddedEnd_ <= E) {
        aList.append(new pcrPrimer(*pShortest));
        ++nKept;
      } else {
        ++nProtruding;
      }
    } else if (nReason >= 3 && nReason <= 13 && nReason != 8 && nReason != 12) {
      ++nReasonCount[nReason];
    } else {
      ++nOther;
    }
  }
  fprintf(pOut(), "%d acceptable primers for region %d\n", aList.length(), bRegion1 ? 1 : 2);
  if (nTried > 0) {
    // Each share is count * 100 / nTried, so 5 of 84 prints as 5.95%. The false-matches line
    // always prints 0%.
    auto line = [&](const char* szFormat, int nCount) { fprintf(pOut(), szFormat, nCount * 100.0 / nTried); };
    line("acceptable primers:                              %6.2f%%\n", nKept);
    line("primers with too many false matches:             %6.2f%%\n", 0);
    line("primers anneal to self:                          %6.2f%%\n", nReasonCount[3]);
    line("primers too low quality:                         %6.2f%%\n", nReasonCount[6]);
    line("primers with mononucleotide repeats:             %6.2f%%\n", nReasonCount[7]);
    line("primers in single subclone region:               %6.2f%%\n", nReasonCount[9]);
    line("primers where high quality discrepancies:        %6.2f%%\n", nReasonCount[10]);
    line("primers where high quality unaligned region:     %6.2f%%\n", nReasonCount[11]);
    line("primers with not all acgt:                       %6.2f%%\n", nReasonCount[13]);
    line("primers melting temp too low:                    %6.2f%%\n", nReasonCount[4]);
    line("primers melting temp too high:                   %6.2f%%\n", nReasonCount[5]);
    line("primer protruding beyond region:                 %6.2f%%\n", nProtruding);
    line("primers with some other problem:                 %6.2f%%\n", nOther);
  }
  // Each candidate lands in exactly one bucket, so the category total should equal nTried.
  int nByCategory = nKept + nProtruding + nOther;
  for (int n : nReasonCount) nByCategory += n;
  fprintf(pOut(), "total primers tried: %d by category: %d\n", nTried, nByCategory);
}

void regionToAmplify::makeOnePrimerOutOfRegion(const regionOfContig& region, bool bTopStrand, bool bRegion1) {
  // The whole region becomes a single primer. It must be between nShortestPrimerLength and
  // nLongestPrimerLength bases long, so a 30-base region needs a longest length of at least 30.
  const int nLength = region.nUnpaddedRight_ - region.nUnpaddedLeft_ + 1;
  if (nLength < nShortestPrimerLength || nLength > nLongestPrimerLength) {
    fprintf(pOut(),
            "region %d-%d of %s is %d bases long, but a primer must have from %d to %d bases, so it cannot be made "
            "into one primer\n",
            region.nUnpaddedLeft_, region.nUnpaddedRight_, region.pContig_->soGetName().data(), nLength,
            nShortestPrimerLength, nLongestPrimerLength);
    return;
  }
  primerType primer;
  createPrimerCandidate(&primer, region.nUnpaddedLeft_, nLength, bTopStrand, region.pContig_, 0);
  primer.dMeltingTemperature_ = dGetPrimerMeltingTemperature(primer.pBases_, primer.nPrimerLength_);
  std::cerr << "melting temp = " << primer.dMeltingTemperature_ << std::endl;
  // The region's primer is marked acceptable without any of the tests; only its melting
  // temperature is computed.
  primer.bAcceptable_ = true;
  primer.nWhyNotAcceptable_ = 0;
  (bRegion1 ? aPCRPrimersRegion1_ : aPCRPrimersRegion2_).append(new pcrPrimer(primer));
}

void regionToAmplify::findPCRPrimerPair() {
  const sorvelParameters* pCP = pModelParameters();
  fprintf(pOut(), "looking for pcr primer pair for transcript %s from regions %d to %d of %s (%s) and %d to %d of %s (%s)\n",
          soName_.data(), region1_.nUnpaddedLeft_, region1_.nUnpaddedRight_, region1_.pContig_->soGetName().data(),
          region1_.bTopStrand_ ? "->" : "<-", region2_.nUnpaddedLeft_, region2_.nUnpaddedRight_,
          region2_.pContig_->soGetName().data(), region2_.bTopStrand_ ? "->" : "<-");
  auto tStart = std::chrono::steady_clock::now();
  // Region 1 is either taken whole as one primer or searched like region 2, while region 2 is
  // always searched. Timings go to standard error.
  if (pCP->bAutoPCRAmplifyMakePrimerOutOfFirstRegion_) {
    makeOnePrimerOutOfRegion(region1_, region1_.bTopStrand_, true);
  } else {
    std::cerr << "working on " << soName_.data() << std::endl;
    std::cerr << "checkRegionForAcceptablePrimersWithNotTooManyFalseMatches 1..." << std::endl;
    checkRegionForAcceptablePrimersWithNotTooManyFalseMatches(region1_, region1_.bTopStrand_, true);
    fflush(pOut());
    std::cerr << "done in " << dSecondsSince(tStart) << " seconds" << std::endl;
  }
  tStart = std::chrono::steady_clock::now();
  std::cerr << "checkRegionForAcceptablePrimersWithNotTooManyFalseMatches 2..." << std::endl;
  checkRegionForAcceptablePrimersWithNotTooManyFalseMatches(region2_, region2_.bTopStrand_, false);
  fflush(pOut());
  std::cerr << "done in " << dSecondsSince(tStart) << " seconds" << std::endl;

  tStart = std::chrono::steady_clock::now();
  std::cerr << "finding best acceptable primer pair..." << std::endl;
  pcrPrimerrPair* pBest = nullptr;
  findBestAcceptablePCRPrimerPair(pBest);
  std::cerr << "done in " << dSecondsSince(tStart) << " seconds" << std::endl;
  if (pBest) {
    pBest->printThyself(soName_);
    // The pair is owned here and deleted after printing.
    delete pBest;
  } else {
    fprintf(pOut(), "found no acceptable pcr primer pair\n");
  }
  fflush(pOut());
}

bool regionToAmplify::bNotTooManySeriousFalseMatches(pcrPrimer* pPrimer) {
  // The assembly-wide false-match search runs at most once per primer, guarded by
  // bSeriousFalseMatchesFound_.
  if (!pPrimer->bSeriousFalseMatchesFound_) pPrimer->findAllSeriousFalseMatchesInAssembly();
  return pPrimer->nNumberOfSeriousFalseMatches() <= pModelParameters()->nAutoPCRAmplifyTooManySeriousFalseMatches_;
}

void regionToAmplify::findBestAcceptablePCRPrimerPair(pcrPrimerrPair*& pBest) {
  pBest = nullptr;
  const sorvelParameters* pCP = pModelParameters();
  const int n1 = aPCRPrimersRegion1_.length();
  const int n2 = aPCRPrimersRegion2_.length();
  std::cerr << "found " << (long long)n1 * n2 << " primer pairs.  Now try to find one that is acceptable..."
            << std::endl;
  // The pairs are every primer of the first list with every primer of the
  // second, in that order; the attempts take them by product size (the
  // smallest first, or the biggest), the earlier pair first among equal
  // sizes. Rejections and eliminations only ever remove pairs, so taking
  // the pairs once in that order makes the same choices as searching all
  // of them at every attempt. The pairs are not all made: the product size
  // is a part of the first primer plus a part of the second, so the second
  // list is sorted once by its part and a heap merges the first list's runs
  // through it.
  const bool bBiggest = region2_.bBiggestProduct_;
  // The part of a top-strand primer is 1 - start and that of a bottom-strand primer is its end.
  // For a top primer starting at 100 and a bottom primer ending at 600, the sum is -99 + 600 =
  // 501, which equals end - start + 1.
  auto nPartOf = [](const primerType& p) { return p.bTopStrandNotBottomStrand_ ? 1 - p.nUnpaddedStart_ : p.nUnpaddedEnd_; };
  std::vector<int> aOrder2((size_t)n2);
  for (int b = 0; b < n2; ++b) aOrder2[(size_t)b] = b;
  // The stable sort keeps equal parts in list order, so ties among second primers go to the
  // earlier one.
  std::stable_sort(aOrder2.begin(), aOrder2.end(), [&](int x, int y) {
    const int nX = nPartOf(aPCRPrimersRegion2_[x]->primer_);
    const int nY = nPartOf(aPCRPrimersRegion2_[y]->primer_);
    return bBiggest ? nX > nY : nX < nY;
  });
  struct heapEntry {
    long long nKey;  // the size, negated for the biggest first
    int nA;
    int nRank;  // place in aOrder2
    int nB;
  };
  // bLater orders by greater key, so the standard max-heap yields the smallest key first. Ties go
  // to the lower first index, then the lower second index.
  auto bLater = [](const heapEntry& x, const heapEntry& y) {
    if (x.nKey != y.nKey) return x.nKey > y.nKey;
    if (x.nA != y.nA) return x.nA > y.nA;
    return x.nB > y.nB;
  };
  auto entry = [&](int a, int nRank) {
    const primerType& pa = aPCRPrimersRegion1_[a]->primer_;
    const int b = aOrder2[(size_t)nRank];
    const primerType& pb = aPCRPrimersRegion2_[b]->primer_;
    VEK_ASSERT(pa.bTopStrandNotBottomStrand_ != pb.bTopStrandNotBottomStrand_);
    const long long nSize = (long long)nPartOf(pa) + nPartOf(pb);
    return heapEntry{bBiggest ? -nSize : nSize, a, nRank, b};
  };
  std::vector<heapEntry> aHeap;
  if (n2 > 0)
    for (int a = 0; a < n1; ++a) aHeap.push_back(entry(a, 0));
  std::make_heap(aHeap.begin(), aHeap.end(), bLater);
  while (!aHeap.empty()) {
    std::pop_heap(aHeap.begin(), aHeap.end(), bLater);
    const heapEntry next = aHeap.back();
    aHeap.pop_back();
    pcrPrimer* pA = aPCRPrimersRegion1_[next.nA];
    // A cursor whose first primer is eliminated is dropped without being advanced, so none of that
    // primer's later pairs are ever popped.
    if (pA->bEliminated_) continue;  // every later pair of this primer goes too
    // The cursor advances before pB is checked, so an eliminated second primer skips only this one
    // pair.
    if (next.nRank + 1 < n2) {
      aHeap.push_back(entry(next.nA, next.nRank + 1));
      std::push_heap(aHeap.begin(), aHeap.end(), bLater);
    }
    pcrPrimer* pB = aPCRPrimersRegion2_[next.nB];
    if (pB->bEliminated_) continue;
    pcrPrimerrPair candidate;
    // pPCR1_ is always the top-strand primer, so the product size uses its start and the bottom
    // primer's end, giving the same value as the heap key.
    candidate.pPCR1_ = pA->primer_.bTopStrandNotBottomStrand_ ? pA : pB;
    candidate.pPCR2_ = candidate.pPCR1_ == pA ? pB : pA;
    candidate.nProductSize_ = candidate.pPCR2_->primer_.nUnpaddedEnd_ - candidate.pPCR1_->primer_.nUnpaddedStart_ + 1;
    // With the first region made into one primer, that primer is the
    // user's own and its false matches are not collected: the other
    // primer's always are.
    bool bTooMany = false;
    for (pcrPrimer* pPrimer : {candidate.pPCR1_, candidate.pPCR2_}) {
      if (pCP->bAutoPCRAmplifyMakePrimerOutOfFirstRegion_ && pPrimer == pA) continue;
      if (!bNotTooManySeriousFalseMatches(pPrimer)) {
        std::cerr << (pPrimer == candidate.pPCR1_ ? "    too many first matches " : "     too many second matches ")
                  << pPrimer->nNumberOfSeriousFalseMatches() << std::endl;
        bTooMany = true;
        break;
      }
    }
    if (bTooMany) continue;
    // A failing check leaves its reason code in ucWhyNotAcceptable_, which
    // soWhyIsPrimerNotAcceptable turns into text.
    if (!candidate.bDoesThisPassChecks()) {
      std::cerr << " failed other compatibilities " << std::endl;
      fprintf(pOut(), "product: %s from %d-%d to %d-%d fails check because %s\n", candidate.soProductSize().data(),
              candidate.pPCR1_->primer_.nUnpaddedStart_, candidate.pPCR1_->primer_.nUnpaddedEnd_,
              candidate.pPCR2_->primer_.nUnpaddedStart_, candidate.pPCR2_->primer_.nUnpaddedEnd_,
              soWhyIsPrimerNotAcceptable(candidate.ucWhyNotAcceptable_).data());
      continue;
    }
    fprintf(pOut(), "product: %s from %d-%d to %d-%d passes checks\n", candidate.soProductSize().data(),
            candidate.pPCR1_->primer_.nUnpaddedStart_, candidate.pPCR1_->primer_.nUnpaddedEnd_,
            candidate.pPCR2_->primer_.nUnpaddedStart_, candidate.pPCR2_->primer_.nUnpaddedEnd_);
    // The first pair to pass is the best in the chosen size order; a copy goes to the caller, who
    // deletes it.
    pBest = new pcrPrimerrPair(candidate);
    return;
  }
  fprintf(pOut(), "could not find an acceptable primer pair\n");
}

// ---------------------------------------------------------------- gap search

void regionToAmplify::pelorunPCRToCloseAGap(Contig* pContig1, int nWhichEnd1, Contig* pContig2, int nWhichEnd2) {
  soName_ = RWCString(szEndText(nWhichEnd1)) + " of " + pContig1->soGetName() + " to " + szEndText(nWhichEnd2) +
            " of " + pContig2->soGetName();
  std::cerr << "picking pcr primer pairs to span gap from " << soName_.data() << std::endl;
  bool bError = false;
  // Either region failing to get a range stops the search, and setRegion has already printed why.
  setRegion(1, pContig1, nWhichEnd1, bError);
  if (bError) return;
  setRegion(2, pContig2, nWhichEnd2, bError);
  if (bError) return;
  region2_.bBiggestProduct_ = false;
  findPCRPrimerPairToCloseGap();
}

void regionToAmplify::setRegion(int nWhichRegion, Contig* pContig, int nWhichEnd, bool& bError) {
  VEK_ASSERT(nWhichRegion == 1 || nWhichRegion == 2);
  regionOfContig& region = nWhichRegion == 1 ? region1_ : region2_;
  region.pContig_ = pContig;
  pContig->getUnpaddedRangeForMakingPCRPrimers(nWhichEnd, region.nUnpaddedLeft_, region.nUnpaddedRight_, bError);
  // A top-strand primer extends toward higher positions, so the right end of a contig takes a
  // top-strand primer.
  region.bTopStrand_ = nWhichEnd == nRightGap;
  if (bError)
    fprintf(pOut(),
            "cannot get range in %s sufficiently back from end of contig probably since the contig is too small\n",
            pContig->soGetName().data());
}

void regionToAmplify::calculateDistanceToGap(RWTPtrOrderedVector<pcrPrimer>& aList, Contig* pContig,
                                             bool bTopStrand) {
  // -2 means the high-quality segment has not been computed yet. -1 means the contig has none, and
  // the whole contig from 1 to its end is used instead.
  if (pContig->nUnpaddedHighQualitySegmentStart_ == -2) pContig->setHighQualitySegment();
  const bool bNoSegment = pContig->nUnpaddedHighQualitySegmentStart_ == -1;
  const int nSegmentStart = bNoSegment ? 1 : pContig->nUnpaddedHighQualitySegmentStart_;
  const int nSegmentEnd = bNoSegment ? pContig->nGetUnpaddedEndIndex() : pContig->nUnpaddedHighQualitySegmentEnd_;
  for (int n = 0; n < aList.length(); ++n) {
    const primerType& p = aList[n]->primer_;
    // Gives the distance from the primer's far end to the segment edge it faces. With a segment
    // end of 5000, a top-strand primer ending at 4800 gets 200.
    aList[n]->nDistanceToGap_ = bTopStrand ? nSegmentEnd - p.nUnpaddedEnd_ : p.nUnpaddedStart_ - nSegmentStart;
  }
}

void regionToAmplify::calculateDistancesToGap() {
  calculateDistanceToGap(aPCRPrimersRegion1_, region1_.pContig_, region1_.bTopStrand_);
  calculateDistanceToGap(aPCRPrimersRegion2_, region2_.pContig_, region2_.bTopStrand_);
}

void regionToAmplify::checkSorted(const RWTPtrOrderedVector<pcrPrimer>& aList) {
  bool bOutOfOrder = false;
  for (int n = 0; n + 1 < aList.length(); ++n) {
    if (aList[n]->nDistanceToGap_ <= aList[n + 1]->nDistanceToGap_) continue;
    std::cerr << "primer at " << n << " value " << aList[n]->nDistanceToGap_ << " and " << n + 1 << " value "
              << aList[n + 1]->nDistanceToGap_ << " are out of order" << std::endl;
    bOutOfOrder = true;
  }
  // Every out-of-order neighbour pair is printed first, and then one InputDataError is thrown.
  if (bOutOfOrder) throw InputDataError("primers are not sorted by distance to gap--see xterm");
}

int regionToAmplify::nGetIndexFromProductSize(int nProductSize, bool bRegion1) {
  RWTPtrOrderedVector<pcrPrimer>& aList = bRegion1 ? aPCRPrimersRegion1_ : aPCRPrimersRegion2_;
  int& nCached = bRegion1 ? nCachedIndexRegion1_ : nCachedIndexRegion2_;
  // The result is -1 when the list is empty or even its nearest primer lies beyond nProductSize.
  if (aList.length() == 0 || nProductSize < aList[0]->nDistanceToGap_) return -1;
  int nIndex = aList.length() - 1;
  // Returns the first primer from the cached index whose distance is at least nProductSize, or the
  // last primer when there is none. For distances 10, 60 and 120 and a size of 50, the result is
  // 1. Resuming at the cache relies on the list being sorted and on the caller only ever raising
  // the size.
  for (int n = nCached; n < aList.length(); ++n) {
    if (aList[n]->nDistanceToGap_ >= nProductSize) {
      nIndex = n;
      break;
    }
  }
  nCached = nIndex;
  return nIndex;
}

void regionToAmplify::replaceBestPrimerPairIfNecessary(int nIndexA, int nIndexB, int nProductSize) {
  // Only a strictly smaller product replaces the best, so among equal sizes the first pair found
  // is kept.
  if (!bFoundPair_ || nProductSize < nSmallestProductSize_) {
    bFoundPair_ = true;
    nBestAIndex_ = nIndexA;
    nBestBIndex_ = nIndexB;
    nSmallestProductSize_ = nProductSize;
  }
}

void regionToAmplify::processPrimerPair(int nIndexA, int nIndexB) {
  pcrPrimer* pA = aPCRPrimersRegion1_[nIndexA];
  pcrPrimer* pB = aPCRPrimersRegion2_[nIndexB];
  if (pA->bEliminated_ || pB->bEliminated_) return;
  if (!bNotTooManySeriousFalseMatches(pA)) return;
  if (!bNotTooManySeriousFalseMatches(pB)) return;
  pcrPrimerrPair tempPCRPrimerPair;
  tempPCRPrimerPair.pPCR1_ = pA;
  tempPCRPrimerPair.pPCR2_ = pB;
  // In the gap flow the product estimate is the sum of both distances to the gap.
  tempPCRPrimerPair.nProductSize_ = pA->nDistanceToGap_ + pB->nDistanceToGap_;
  if (!tempPCRPrimerPair.bDoesThisPassChecks()) return;
  if (tempPCRPrimerPair.nProductSize_ <= nMaxProductSize_) {
    replaceBestPrimerPairIfNecessary(nIndexA, nIndexB, tempPCRPrimerPair.nProductSize_);
  } else {
    pcrPrimerPairSubscripts kept;
    kept.nIndexA_ = nIndexA;
    kept.nIndexB_ = nIndexB;
    kept.nProductSize_ = tempPCRPrimerPair.nProductSize_;
    kept.bProcessed_ = false;
    aPairSubscripts_.append(kept);
  }
}

namespace {

// Copies the pointers out, sorts them stably by distance and refills the list, so the list keeps
// owning the same primers.
void sortByDistanceToGap(RWTPtrOrderedVector<pcrPrimer>& aList) {
  std::vector<pcrPrimer*> a;
  for (int n = 0; n < aList.length(); ++n) a.push_back(aList[n]);
  std::stable_sort(a.begin(), a.end(),
                   [](const pcrPrimer* x, const pcrPrimer* y) { return x->nDistanceToGap_ < y->nDistanceToGap_; });
  aList.clear();
  for (pcrPrimer* p : a) aList.append(p);
}

}  // namespace

void regionToAmplify::findPCRPrimerPairToCloseGap() {
  const sorvelParameters* pCP = pModelParameters();
  checkRegionForAcceptablePrimersWithNotTooManyFalseMatches(region1_, region1_.bTopStrand_, true);
  if (aPCRPrimersRegion1_.length() == 0) {
    fprintf(pOut(), "could find no pcr primers for %s of %s so cannot close this gap with pcr\n",
            region1_.bTopStrand_ ? "right end" : "left end", region1_.pContig_->soGetName().data());
    return;
  }
  checkRegionForAcceptablePrimersWithNotTooManyFalseMatches(region2_, region2_.bTopStrand_, false);
  if (aPCRPrimersRegion2_.length() == 0) {
    fprintf(pOut(), "could find no pcr primer for %s of %s so cannot close this gap with pcr\n",
            region2_.bTopStrand_ ? "right end" : "left end", region2_.pContig_->soGetName().data());
    return;
  }
  calculateDistancesToGap();
  sortByDistanceToGap(aPCRPrimersRegion1_);
  sortByDistanceToGap(aPCRPrimersRegion2_);
  checkSorted(aPCRPrimersRegion1_);
  checkSorted(aPCRPrimersRegion2_);

  // Starting at 50, the limit grows by 50 and stays below twice the window size. A window of 300
  // gives bands 50, 100 and so on up to 550.
  const int nLimit = 2 * pCP->nPrimersWindowSizeInLookingToUse_;
  nCachedIndexRegion1_ = nCachedIndexRegion2_ = 0;
  int nLastA = -1, nLastB = -1;
  bool bFirstBand = true;
  bFoundPair_ = false;
  nMaxProductSize_ = 50;
  while (nMaxProductSize_ < nLimit) {
    const int iA = nGetIndexFromProductSize(nMaxProductSize_, true);
    const int iB = nGetIndexFromProductSize(nMaxProductSize_, false);
    if (iA != -1 && iB != -1) {
      // nOldA and nOldB are the first indices not yet paired, taken before nLastA and nLastB move.
      const bool bAGrew = iA > nLastA;
      const bool bBGrew = iB > nLastB;
      const int nOldA = nLastA + 1;
      const int nOldB = nLastB + 1;
      nLastA = iA;
      nLastB = iB;
      if (bFirstBand) {
        for (int i = 0; i <= iA; ++i)
          for (int j = 0; j <= iB; ++j) processPrimerPair(i, j);
        bFirstBand = false;
      } else {
        // Pairs kept from earlier bands are claimed as soon as they fit under the new limit, and
        // each is claimed only once.
        for (int k = 0; k < aPairSubscripts_.length(); ++k) {
          pcrPrimerPairSubscripts& kept = aPairSubscripts_[k];
          if (kept.bProcessed_ || kept.nProductSize_ > nMaxProductSize_) continue;
          kept.bProcessed_ = true;
          replaceBestPrimerPairIfNecessary(kept.nIndexA_, kept.nIndexB_, kept.nProductSize_);
        }
        // New rows are paired with every column and new columns with the old rows only, so each
        // pair is processed exactly once.
        if (bAGrew)
          for (int i = nOldA; i <= iA; ++i)
            for (int j = 0; j <= iB; ++j) processPrimerPair(i, j);
        if (bBGrew)
          for (int i = 0; i <= nOldA - 1; ++i)
            for (int j = nOldB; j <= iB; ++j) processPrimerPair(i, j);
      }
    }
    nMaxProductSize_ += 50;
    // The limit grows before the break, so the search stops after the first band that yields any
    // pair.
    if (bFoundPair_) break;
  }
  if (!bFoundPair_) {
    fprintf(pOut(), "Could not find an acceptable combination of primers that works for both contigs at once.\n");
    return;
  }

  pcrPrimer* pBestA = aPCRPrimersRegion1_[nBestAIndex_];
  pcrPrimer* pBestB = aPCRPrimersRegion2_[nBestBIndex_];
  Assembly* pAssembly = region1_.pContig_->pAssembly_ ? region1_.pContig_->pAssembly_ : Assembly::pGetCurrentAssembly();
  RWCString soOrder = "Please make the following PCR primers:\n";
  RWCString aNames[2];
  int n = 0;
  for (pcrPrimer* pBest : {pBestA, pBestB}) {
    const primerType& p = pBest->primer_;
    // Oligo names come from the assembly's next free names, or are "oligo" when there is no
    // assembly.
    aNames[n] = pAssembly ? pAssembly->soGetNextOligoName() : RWCString("oligo");
    soOrder += soFormat("   %s: ", aNames[n].data());
    soOrder += RWCString(p.pBases_, (size_t)p.nPrimerLength_);
    soOrder += soFormat(" %d to %d (%s) for %s of %s melt: %5.1f\n", p.nUnpaddedStart_, p.nUnpaddedEnd_,
                        p.bTopStrandNotBottomStrand_ ? "top strand" : "bottom strand",
                        p.bTopStrandNotBottomStrand_ ? "right end" : "left end", p.pContig_->soGetName().data(),
                        p.dMeltingTemperature_);
    ++n;
  }
  soOrder += soFormat("est. product size: %d\n", nSmallestProductSize_);
  fprintf(pOut(), "%s", soOrder.data());
  fflush(pOut());
  VEK_ASSERT(nSmallestProductSize_ == pBestA->nDistanceToGap_ + pBestB->nDistanceToGap_);

  if (pCP->bPelorunDoExperiments_ && pCP->bPelorunTagOligosWhenDoExperiments_ && pAssembly) {
    auto*& pChosen = reinterpret_cast<RWTPtrOrderedVector<oligoTag>*&>(pAssembly->pChosenPrimersForPelorunPCR_);
    if (!pChosen) pChosen = new RWTPtrOrderedVector<oligoTag>(50, "Assembly::>pChosenPrimersForPelorunPCR_");
    n = 0;
    for (pcrPrimer* pBest : {pBestA, pBestB}) {
      primerType& p = pBest->primer_;
      // Here a primer counts as complemented when its strand flag equals the contig's complemented
      // flag.
      const bool bComplemented = p.bTopStrandNotBottomStrand_ == p.pContig_->bComplemented_;
      oligoTag* pTag = pMakeOligoTagForPrimer(&p, true, bComplemented, 666, soOrder);
      // The tag's generated name is replaced by the name printed in the order text, and the tag is
      // appended to the assembly's chosen-primer list.
      pTag->soOligoName_ = aNames[n++];
      pChosen->append(pTag);
    }
  }
}
