/*
 * Filters a contig's columns for the mutation analyses into a filteredColumns. applyFilters runs
 * the steps in order: good-hit and human reads, single-signal arrays of each species' forward and
 * reverse reads, pad deletion and quality summing, one combined read per species, and per-column
 * masks of species that agree with the consensus or meet the strict test. From those masks it
 * picks acceptable columns, builds each column's base string and candidate ancestral trees, and
 * narrows the trees by bad data, deamination counts and Kimura probability, keeping columns left
 * with one tree. A contig the steps cannot take goes to badContigFound, which refuses it or fails
 * an assertion as eBadContig says.
 */
#include "columnFilters.h"

#include <cstdio>

#include "ancestralTrees.h"
#include "autoReport.h"
#include "comparativeReads.h"
#include "contig.h"
#include "kimuraBranchProb.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "speciesMasks.h"
#include "speciesTree.h"
#include "vek_exception.h"

// Defined here, where LocatedFragment is a complete type, because the unique_ptr members must
// delete their reads and the header only declares the class.
filteredColumns::~filteredColumns() = default;

namespace {

// The contig cannot be filtered: the failed assertion, or the refusal.
[[noreturn]] void badContigFound(badContig eBadContig, int nLine, const char* szExpression,
                                 const RWCString& soWhy) {
  // Refusal throws contigSkipped so the caller can go on with the next contig; otherwise the
  // failure is reported as an analysis assertion with the given expression text.
  if (eBadContig == eBadContigIsRefused) throw contigSkipped(soWhy);
  failAnalysisAssertion(vekBaseName(__FILE__), nLine, szExpression, soWhy);
}

}  // namespace

// Loops over the list's names first, so the reads come out in list order; a read is appended once
// for each list entry naming it.
void getGoodHitReads(Contig* pContig, RWTPtrOrderedVector<LocatedFragment>& aGoodHitReads, badContig eBadContig) {
  const goodReadList& good = getGoodReadList(pModelParameters()->filAutoReportGoodHitReads_);
  for (int n = 0; n < good.aNames_.length(); ++n)
    for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
      LocatedFragment* p = pContig->apLocatedFragment_[r];
      if (p->soName_ != good.aNames_[n]) continue;
      if (bNameContains(p, "b."))
        badContigFound(eBadContig, __LINE__, "!pLocFrag->soGetName().bContains( \"b.\" )",
                       "good-hit read " + p->soName_ + " of contig " + pContig->soGetName() +
                           " has \"b.\" in its name");
      aGoodHitReads.append(p);
    }
}

void combineQualitiesOfAgreeingPair(LocatedFragment* pF, LocatedFragment* pR) {
  // The overlap runs from the later clip start to the earlier clip end: clips 10..200 and 50..300
  // give 50..200; no overlap leaves both reads untouched.
  const int nLeft = pF->nAlignClipStart_ > pR->nAlignClipStart_ ? pF->nAlignClipStart_ : pR->nAlignClipStart_;
  const int nRight = pF->nAlignClipEnd_ < pR->nAlignClipEnd_ ? pF->nAlignClipEnd_ : pR->nAlignClipEnd_;
  if (nLeft > nRight) return;
  pF->makeCopyOfOmbryCallsIfNecessary();
  pR->makeCopyOfOmbryCallsIfNecessary();
  for (int p = nLeft; p <= nRight; ++p) {
    Ntide& ntF = pF->ntGetFragFromConsPos(p);
    Ntide& ntR = pR->ntGetFragFromConsPos(p);
    // Only equal bases gain: qualities 40 and 35 become 75 in both reads, while 60 and 50 become
    // 90 rather than 110.
    if (ntF.cBase_ != ntR.cBase_) continue;
    int q = ntF.ucQuality_ + ntR.ucQuality_;
    if (q > 90) q = 90;
    ntF.ucQuality_ = ntR.ucQuality_ = (unsigned char)q;
  }
  // Both segments are recomputed because the qualities they rest on may have changed.
  pF->calculateHighQualitySegmentOfRead();
  pR->calculateHighQualitySegmentOfRead();
}

void adjustReadQualitiesAndRecalculateHighQualitySegments(autoReport* pReport,
                                                          const RWTPtrOrderedVector<LocatedFragment>& aReads) {
  // A species lacking a forward or a reverse read among aReads keeps its qualities.
  for (int k = 0; k < pReport->aArrayOfSpecies_.length(); ++k) {
    LocatedFragment *pF, *pR;
    findForwardAndReverseReads(pReport->aArrayOfSpecies_[k], aReads, pF, pR);
    if (pF && pR) combineQualitiesOfAgreeingPair(pF, pR);
  }
}

void chooseTreesUsingBadData(const RWCString& soColumnOfBadBases, const RWTValOrderedVector<RWCString>& aTrees,
                             std::vector<char>& aChosen) {
  // leaf order: PPan, PTro, HSap, GGor, PPyg, MMul
  RWCString soReordered(soColumnOfBadBases.data() + 1);
  soReordered = RWCString(soReordered.data(), 2) + soColumnOfBadBases[0] + RWCString(soReordered.data() + 2);
  std::vector<char> aMatching(aTrees.length(), 0);
  int nCount = 0;
  for (int j = 0; j < aTrees.length(); ++j) {
    // Only trees still chosen are tested, and an n in the column matches any leaf.
    if (!aChosen[(size_t)j]) continue;
    const RWCString soStripped = soStripTree(aTrees[j]);
    const RWCString soLeaves(soStripped.data() + 4);
    if (soLeaves.length() != soReordered.length())
      throw InputDataError("bad bases: " + soReordered + " not same length as present-day " + soLeaves + "\n");
    bool bMatch = true;
    for (size_t n = 0; n < soReordered.length() && bMatch; ++n)
      if (soReordered[n] != 'n' && soReordered[n] != soLeaves[n]) bMatch = false;
    if (bMatch) {
      aMatching[(size_t)j] = 1;
      ++nCount;
    }
  }
  // When no tree matches, the choice is kept as it was; otherwise only the matching trees stay
  // chosen.
  if (nCount >= 1) aChosen = aMatching;
}

bool bFindDeaminationEvents(const RWCString& soLeft, const RWCString& soRight, std::vector<RWCString>& aTG,
                            std::vector<RWCString>& aCA) {
  // di(n) pairs the characters at position n of the left and right stripped trees.
  auto di = [&](int nPos) { return RWCString(soLeft[(size_t)nPos]) + soRight[(size_t)nPos]; };
  bool bCpG = false;
  auto event = [&](const RWCString& soDi, int nNode, int nSide) {
    if (soDi == "tg") aTG.push_back(soGetBranchNameWithoutTree(nNode, nSide));
    if (soDi == "ca") aCA.push_back(soGetBranchNameWithoutTree(nNode, nSide));
  };
  // For each of positions 0..3 holding cg, positions 8-K, K+1 and, for K 0, 9 are checked for tg
  // (filed in aTG) or ca (filed in aCA) on the named branch; a cg at position 9 checks position 0.
  // Example: cg at 1 with tg at 7 files the down-to-right branch of node 1 in aTG.
  for (int K = 0; K <= 3; ++K) {
    if (K == 0 && di(9) == "cg") {
      bCpG = true;
      event(di(0), -1, nOnBackbone);
    }
    if (di(K) == "cg") {
      bCpG = true;
      event(di(8 - K), K, nDownToRight);
      if (K == 0) event(di(9), -1, nOnBackbone);
      event(di(K + 1), K, nOnBackbone);
    }
  }
  // True when any of positions 0..3 or 9 holds cg, even if no event was found.
  return bCpG;
}

void checkForDeaminationMutationsAmongMultipleTrees(Contig* pContig, const RWTValOrderedVector<RWCString>& aLeft,
                                                    const RWTValOrderedVector<RWCString>& aRight, int nConsPosOfLeft,
                                                    std::vector<char>& aChosenLeft, std::vector<char>& aChosenRight) {
  const sorvelParameters* pCP = pModelParameters();
  // Every pair of chosen left and right trees is scored by its event count; with nBest starting at
  // 0, every pair counts as best when no pair has an event.
  int nBest = 0, nWithCpG = 0, nWithEvent = 0;
  std::vector<int> aBestLeft, aBestRight;
  int nChosenLeft = 0, nChosenRight = 0;
  for (char c : aChosenLeft) nChosenLeft += c != 0;
  for (char c : aChosenRight) nChosenRight += c != 0;
  for (int i = 0; i < aLeft.length(); ++i) {
    if (!aChosenLeft[(size_t)i]) continue;
    const RWCString soL = soStripTree(aLeft[i]);
    for (int j = 0; j < aRight.length(); ++j) {
      if (!aChosenRight[(size_t)j]) continue;
      std::vector<RWCString> aTG, aCA;
      const bool bCpG = bFindDeaminationEvents(soL, soStripTree(aRight[j]), aTG, aCA);
      const int nEvents = (int)(aTG.size() + aCA.size());
      nWithCpG += bCpG;
      nWithEvent += nEvents > 0;
      // A higher count clears the earlier best pairs; an equal count adds the pair to them.
      if (nEvents > nBest) {
        nBest = nEvents;
        aBestLeft.clear();
        aBestRight.clear();
      }
      if (nEvents >= nBest) {
        aBestLeft.push_back(i);
        aBestRight.push_back(j);
      }
    }
  }
  FILE* pOut = pReportOut();
  // Counts all candidate trees, chosen or not.
  const int nProduct = aLeft.length() * aRight.length();
  const int nUnpadded = pContig->nUnpaddedIndex(nConsPosOfLeft);
  if (pCP->bAutoReportPrintCpGMutations_) {
    if (nWithCpG > 0)
      fprintf(pOut, "cpg_mutations %d trees with ancestral CpG %d trees with deamination mutation %d pairs of trees %d %s\n",
              nWithCpG, nWithEvent, nProduct, nUnpadded, pContig->soGetName().data());
    if (nProduct > 1) fprintf(pOut, "multiple trees %d equal CpG trees: %d\n", nProduct, (int)aBestLeft.size());
    if (nBest > 0) {
      fprintf(pOut, "trees with greatest number of deamination mutations %d at %d of %s is %d", nBest, nUnpadded,
              pContig->soGetName().data(), (int)aBestLeft.size());
      if (aBestLeft.size() > 1)
        for (size_t n = 0; n < aBestLeft.size(); ++n)
          fprintf(pOut, " pair %s %s", aLeft[aBestLeft[n]].data(), aRight[aBestRight[n]].data());
      fprintf(pOut, "\n");
    }
  }
  // Narrows only when some chosen pair falls short of the best: with two chosen left trees and one
  // right tree scoring 1 and 0 events, the second left tree is dropped. Trees outside every best
  // pair lose their choice on both sides.
  if (pCP->bAutoReportChooseTreesByCountingDeaminationMutations_ &&
      (int)aBestLeft.size() < nChosenLeft * nChosenRight) {
    std::vector<char> aA(aLeft.length(), 0), aB(aRight.length(), 0);
    for (size_t n = 0; n < aBestLeft.size(); ++n) {
      aA[(size_t)aBestLeft[n]] = 1;
      aB[(size_t)aBestRight[n]] = 1;
    }
    for (size_t n = 0; n < aA.size(); ++n)
      if (!aA[n]) aChosenLeft[n] = 0;
    for (size_t n = 0; n < aB.size(); ++n)
      if (!aB[n]) aChosenRight[n] = 0;
  }
}

void checkForDeaminationMutationsAmongUniqueTrees(const std::vector<RWCString>& aOneTree,
                                                  std::vector<RWCString>& aDeamination, std::vector<char>& aCpG) {
  // Index 0 is unused, so pairs run from (1,2) up to (L-1,L); an empty vector gives L of -1 and no
  // pairs.
  const int L = (int)aOneTree.size() - 1;
  for (int c = 2; c <= L; ++c) {
    // Only adjacent columns that both kept a single tree are compared.
    if (aOneTree[(size_t)c - 1].isNull() || aOneTree[(size_t)c].isNull()) continue;
    std::vector<RWCString> aTG, aCA;
    // A CpG marks both columns of the pair 'y'; tg branches are added to the left column's text
    // and ca branches to the right one's, joined by spaces.
    if (bFindDeaminationEvents(soStripTree(aOneTree[(size_t)c - 1]), soStripTree(aOneTree[(size_t)c]), aTG, aCA)) {
      aCpG[(size_t)c - 1] = 'y';
      aCpG[(size_t)c] = 'y';
    }
    for (const RWCString& so : aTG) {
      RWCString& soText = aDeamination[(size_t)c - 1];
      soText += (soText.isNull() ? "" : " ") + so;
    }
    for (const RWCString& so : aCA) {
      RWCString& soText = aDeamination[(size_t)c];
      soText += (soText.isNull() ? "" : " ") + so;
    }
  }
}

void applyFilters(Contig* pContig, autoReport* pReport, filteredColumns& f, badContig eBadContig) {
  const sorvelParameters* pCP = pModelParameters();
  const vekValOrderedVectorOfRWCString& aSpecies = pReport->aArrayOfSpecies_;
  const int nSpecies = aSpecies.length();
  RWTPtrOrderedVector<LocatedFragment> aGoodHitReads(0, "aGoodHitReads");
  getGoodHitReads(pContig, aGoodHitReads, eBadContig);
  f.pHumanRead = nullptr;
  // The human read is the first read whose name contains HSap.
  for (int r = 0; r < pContig->apLocatedFragment_.length() && !f.pHumanRead; ++r)
    if (bNameContains(pContig->apLocatedFragment_[r], "HSap")) f.pHumanRead = pContig->apLocatedFragment_[r];
  if (!f.pHumanRead)
    badContigFound(eBadContig, __LINE__, "pHumanRead",
                   "contig " + pContig->soGetName() + " has no human read (no read name contains HSap)");
  // checked before anything changes (the pad columns go below)
  for (int nConsPos = 1; nConsPos <= pContig->length(); ++nConsPos)
    if (!bIsInAlignedPartOfRead(f.pHumanRead, nConsPos))
      badContigFound(eBadContig, __LINE__, "pHumanRead->bIsInAlignedPartOfRead( nConsPos )",
                     "human read " + f.pHumanRead->soName_ + " of contig " + pContig->soGetName() +
                         " is not aligned at padded position " + RWCString((long)nConsPos));

  RWTPtrOrderedVector<LocatedFragment> aChosenReads(0, "aChosenReads");
  RWTPtrOrderedVector<VEKValOrderedOffsetVector<char>> aArrays(0, "aSingleSignalArraysOfChosenReads");
  // Frees the single-signal arrays on every exit, including the throws of badContigFound.
  struct arraysOwner {
    RWTPtrOrderedVector<VEKValOrderedOffsetVector<char>>& a;
    ~arraysOwner() { a.clearAndDestroy(); }
  } owner{aArrays};
  for (int k = 0; k < nSpecies; ++k) {
    LocatedFragment *pF, *pR;
    findForwardAndReverseReads(aSpecies[k], aGoodHitReads, pF, pR);
    // Forward read first, then reverse; a missing one is skipped, so aChosenReads and aArrays stay
    // parallel.
    for (LocatedFragment* p : {pF, pR}) {
      if (!p) continue;
      VEKValOrderedOffsetVector<char>* pArray = nullptr;
      if (!p->bGetSingleSignalBasesConsensusLength(pArray)) {
        // The array is not yet in aArrays, so the owner would not free it.
        delete pArray;
        badContigFound(eBadContig, __LINE__, "pLocFrag->bGetSingleSignalBasesConsensusLength( pSingleSignalArray )",
                       "could not get the single-signal information of read " + p->soName_ + " of contig " +
                           pContig->soGetName());
      }
      aChosenReads.append(p);
      aArrays.append(pArray);
    }
  }
  // The parameter only swaps the order of pad deletion and quality adjustment; both always run.
  if (pCP->bAutoReportDeleteColumnsOfPadsBeforeAdjustingReadQualityValues_) {
    deleteColumnsOfPads(pContig, true, pReport, f.pHumanRead, aGoodHitReads, aChosenReads, aArrays);
    adjustReadQualitiesAndRecalculateHighQualitySegments(pReport, aGoodHitReads);
  } else {
    adjustReadQualitiesAndRecalculateHighQualitySegments(pReport, aGoodHitReads);
    deleteColumnsOfPads(pContig, false, pReport, f.pHumanRead, aGoodHitReads, aChosenReads, aArrays);
  }
  // The length after pad deletion; every per-column vector below uses 1..L with index 0 unused.
  const int L = pContig->length();

  f.aCombinedReads.clear();
  for (int k = 0; k < nSpecies; ++k) f.aCombinedReads.emplace_back(pMakeCombinedRead(pContig, aSpecies[k]));
  std::vector<unsigned char> aMeeting(L + 1, 0), aAgreeing(L + 1, 0);
  for (int k = 0; k < nSpecies; ++k) {
    const unsigned char m = ucGetMaskForSpecies(aSpecies[k]);
    LocatedFragment *pF, *pR;
    findForwardAndReverseReads(aSpecies[k], aGoodHitReads, pF, pR);
    // A read's array is found by the read's place in aChosenReads, which matches the array's place
    // in aArrays.
    VEKValOrderedOffsetVector<char>* pFArray = pF ? aArrays[aChosenReads.indexByPointers(pF)] : nullptr;
    VEKValOrderedOffsetVector<char>* pRArray = pR ? aArrays[aChosenReads.indexByPointers(pR)] : nullptr;
    LocatedFragment* pComb = f.aCombinedReads[(size_t)k].get();
    for (int c = 1; c <= L; ++c) {
      char cBase = 0;
      int nQuality = -666;
      bool bFlanking = false;
      // A strict base sets the species bit in aMeeting; a strict or flanking base is written into
      // the combined read and, when it equals a non-pad consensus base, sets the bit in aAgreeing.
      const bool bStrict = bGetCombinedReadAtBase3(false, pF, pFArray, pR, pRArray, c, cBase, nQuality, bFlanking);
      if (bStrict || bFlanking) {
        Ntide& nt = pComb->ntGetFragFromConsPos(c);
        nt.cBase_ = cBase;
        // The quality is clamped to 0..255, so the -666 starting value would be stored as 0.
        nt.ucQuality_ = (unsigned char)(nQuality < 0 ? 0 : (nQuality > 255 ? 255 : nQuality));
        const char cCons = pContig->ntGetCons(c).cBase_;
        if (cBase == cCons && cCons != '*') aAgreeing[(size_t)c] |= m;
      }
      if (bStrict) aMeeting[(size_t)c] |= m;
    }
  }
  // acceptable columns: between two flanking columns at most four apart
  std::vector<unsigned char>& X = f.aSpeciesInAcceptableColumns;
  X.assign((size_t)L + 1, 0);
  // Flanking columns k and r are two to four apart, so one to three columns lie between them; both
  // must have all needed species agreeing, and each column between takes the agreeing species that
  // also meet there.
  for (int k = 1; k <= L; ++k) {
    if (!bAllNeededSpecies(aAgreeing[(size_t)k])) continue;
    for (int r = k + 2; r <= k + 4 && r <= L; ++r) {
      const unsigned char F = aAgreeing[(size_t)k] & aAgreeing[(size_t)r];
      if (!bAllNeededSpecies(F)) continue;
      for (int n = k + 1; n <= r - 1; ++n) {
        const unsigned char x = F & aMeeting[(size_t)n];
        if (!bAllNeededSpecies(x)) continue;
        // A column's mask only grows by a set containing what it already has: X 0110 with x 0011
        // is left as is, while X 0010 with x 0011 becomes 0011.
        if (X[(size_t)n] == 0 || (x & X[(size_t)n]) == X[(size_t)n]) X[(size_t)n] |= x;
      }
    }
  }
  f.aArrayOfOneTreeAtEachConsPos.assign((size_t)L + 1, RWCString());
  f.aArrayOfBasesAtEachConsPos.assign((size_t)L + 1, RWCString());
  f.aArrayOfLenientlyFilteredBasesAtEachConsPos.assign((size_t)L + 1, RWCString());
  std::vector<RWTValOrderedVector<RWCString>> aTrees((size_t)L + 1);
  std::vector<bool> aHasTrees((size_t)L + 1, false);
  std::vector<std::vector<char>> aChosen((size_t)L + 1);
  for (int c = 1; c <= L; ++c) {
    // The consensus base leads, then each non-human species' base, or n where that species is not
    // accepted here; soBadBases keeps every base unfiltered.
    RWCString soBases(pContig->ntGetCons(c).cBase_);
    RWCString soBadBases = soBases;
    for (int k = 0; k < nSpecies; ++k) {
      if (aSpecies[k] == "HSap") continue;
      const char b = cReadBase(f.aCombinedReads[(size_t)k].get(), c);
      soBases += (ucGetMaskForSpecies(aSpecies[k]) & X[(size_t)c]) ? b : 'n';
      soBadBases += b;
    }
    f.aArrayOfBasesAtEachConsPos[(size_t)c] = soBases;
    f.aArrayOfLenientlyFilteredBasesAtEachConsPos[(size_t)c] = soBadBases;
    findAncestralTrees(soBases, aTrees[(size_t)c]);
    aHasTrees[(size_t)c] = true;
    // All candidate trees start chosen; the bad-data choice only narrows them when there are
    // several.
    aChosen[(size_t)c].assign(aTrees[(size_t)c].length(), 1);
    if (aTrees[(size_t)c].length() > 1 && pCP->bAutoReportChooseTreesUsingBadData_)
      chooseTreesUsingBadData(soBadBases, aTrees[(size_t)c], aChosen[(size_t)c]);
  }
  // With this parameter a column with several candidates loses its acceptance and its trees before
  // any later choice.
  if (pCP->bAutoReportIgnoreMultipleTrees_)
    for (int c = 1; c <= L; ++c)
      if (aHasTrees[(size_t)c] && aTrees[(size_t)c].length() > 1) {
        X[(size_t)c] = 0;
        aHasTrees[(size_t)c] = false;
      }
  // Runs left to right, so a column narrowed as the right of one pair enters the next pair already
  // narrowed.
  for (int c = 2; c <= L; ++c)
    if (aHasTrees[(size_t)c - 1] && aHasTrees[(size_t)c])
      checkForDeaminationMutationsAmongMultipleTrees(pContig, aTrees[(size_t)c - 1], aTrees[(size_t)c], c - 1,
                                                     aChosen[(size_t)c - 1], aChosen[(size_t)c]);
  if (pCP->bAutoReportChooseTreesUsingKimura_)
    for (int c = 1; c <= L; ++c) {
      if (!aHasTrees[(size_t)c]) continue;
      RWTValOrderedVector<RWCString>& a = aTrees[(size_t)c];
      std::vector<char>& aFlags = aChosen[(size_t)c];
      if (a.length() == 1) {
        aFlags[0] = 1;
        continue;
      }
      // The highest probability among chosen trees wins, the first on ties; if none beats 0, nBest
      // stays -666, no tree stays chosen and the column is refused below.
      float fBest = 0.0f;
      int nBest = -666;
      for (int i = 0; i < a.length(); ++i) {
        if (!aFlags[(size_t)i]) continue;
        const float p = fGetProbabilityOfTree(a[i]);
        if (p > fBest) {
          fBest = p;
          nBest = i;
        }
      }
      for (int i = 0; i < a.length(); ++i) aFlags[(size_t)i] = i == nBest;
    }
  for (int c = 1; c <= L; ++c) {
    if (!aHasTrees[(size_t)c]) continue;
    int nChosen = 0, nLast = -1;
    for (size_t i = 0; i < aChosen[(size_t)c].size(); ++i)
      if (aChosen[(size_t)c][i]) {
        ++nChosen;
        nLast = (int)i;
      }
    // Exactly one chosen tree gives the column its tree; none or several clear its acceptance,
    // though its bases are kept.
    if (nChosen == 1)
      f.aArrayOfOneTreeAtEachConsPos[(size_t)c] = aTrees[(size_t)c][nLast];
    else
      X[(size_t)c] = 0;
  }
  f.aDeaminationMutationsAtEachConsPos.assign((size_t)L + 1, RWCString());
  // n is the default for a column with no ancestral CpG; the call below sets y.
  f.aAncestralCpGAtEachConsPos.assign((size_t)L + 1, 'n');
  checkForDeaminationMutationsAmongUniqueTrees(f.aArrayOfOneTreeAtEachConsPos, f.aDeaminationMutationsAtEachConsPos,
                                               f.aAncestralCpGAtEachConsPos);
  // Keeps only columns whose two neighbours still have all needed species, so the first and last
  // columns never qualify. Every column is tested before any is cleared, so clearing does not
  // spread.
  if (pCP->bAutoReportOnlyAllowSitesThatAreBetweenAcceptableSites_) {
    std::vector<char> aBetween((size_t)L + 1, 0);
    for (int c = 2; c <= L - 1; ++c)
      aBetween[(size_t)c] = bAllNeededSpecies(X[(size_t)c - 1]) && bAllNeededSpecies(X[(size_t)c + 1]);
    for (int c = 1; c <= L; ++c)
      if (!aBetween[(size_t)c]) {
        X[(size_t)c] = 0;
        f.aArrayOfOneTreeAtEachConsPos[(size_t)c] = RWCString();
      }
  }
}
