/*
 * Decides, for one primate species at one consensus column, which base its forward and reverse
 * reads give together and whether that base can be used, and names the reason when it cannot.
 * Species names map to single mask bits, and bAllNeededSpecies judges a mask under the configured
 * rule. eUseOfRead and nCombine serve both bGetCombinedReadAtBase and its reporting variant, while
 * bGetCombinedReadAtBase3 runs its own strict tier and then a lenient tier. deleteColumnsOfPads
 * pairs reads with findForwardAndReverseReads and uses that two-tier base to decide which columns
 * to keep. It trims the single-signal arrays before the contig. cCpGMatrix is all zeros until
 * setCpGMatrix runs, so bIsCpG returns false before that call.
 */
#include "speciesMasks.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

#include "autoReport.h"
#include "comparativeReads.h"
#include "contig.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

// Each listed species owns one bit, so a mask is a set of species. Names are compared whole, so a
// name that only contains a code gets 0 and never joins a mask.
unsigned char ucGetMaskForSpecies(const RWCString& soSpecies) {
  if (soSpecies == "PPan") return 1;
  if (soSpecies == "PTro") return 2;
  if (soSpecies == "GGor") return 4;
  if (soSpecies == "PPyg") return 8;
  if (soSpecies == "MMul") return 16;
  return 0;
}

// The only accepted codes are 1 to 3, the cases of bAllNeededSpecies.
void checkAllNeededSpeciesCode() {
  const int nCode = pModelParameters()->nAutoReportAllNeededSpeciesCode_;
  if (nCode < 1 || nCode > 3)
    throw InputDataError("sorvel.autoReportAllNeededSpeciesCode is " + RWCString((long)nCode) +
                         " but must be 1, 2 or 3\n");
}

// In these masks 3 is PPan|PTro, 4 is GGor, 24 is PPyg|MMul, 30 is PTro|GGor|PPyg|MMul and 6 is
// PTro|GGor. For example, 21 (PPan, GGor, MMul) passes rule 1 but fails rule 2, since 21 & 30 is
// 20. An out-of-range code reaches checkAllNeededSpeciesCode, which throws for it.
bool bAllNeededSpecies(unsigned char ucMask) {
  switch (pModelParameters()->nAutoReportAllNeededSpeciesCode_) {
    case 1:
      return (ucMask & 3) != 0 && (ucMask & 4) != 0 && (ucMask & 24) != 0;
    case 2:
      return (ucMask & 30) == 30;
    case 3:
      return (ucMask & 6) == 6 && (ucMask & 24) != 0;
    default:
      checkAllNeededSpeciesCode();
      return false;
  }
}

bool bAllNeededSpeciesFixedRule(unsigned char ucMask) {
  return (ucMask & 3) != 0 && (ucMask & 4) != 0 && (ucMask & 24) != 0;
}

namespace {

// One read's part in the combined base: usable, and why not.
enum readUse { eNotGiven, eNotAligned, eOutsideHQS, eNotSingleSignal, eUsable };

// The tests run in a fixed order and the first failure is returned. A read that is both unaligned
// and outside its high-quality segment therefore reports eNotAligned. With the single-signal test
// on, a missing array or a column outside 1..length counts as not single-signal.
readUse eUseOfRead(LocatedFragment* p, VEKValOrderedOffsetVector<char>* pArray, int nConsPos, bool bSingleSignalTest) {
  if (!p) return eNotGiven;
  if (!bIsInAlignedPartOfRead(p, nConsPos)) return eNotAligned;
  if (!bIsInHighQualitySegmentOfRead(p, nConsPos)) return eOutsideHQS;
  if (bSingleSignalTest && !(pArray && nConsPos >= 1 && nConsPos <= pArray->length() && (*pArray)[nConsPos] == 's'))
    return eNotSingleSignal;
  return eUsable;
}

// The combination of the usable reads: 0 no base, 1 a base, 2 different
// bases of equal quality (refused).
int nCombine(LocatedFragment* pF, bool bF, LocatedFragment* pR, bool bR, int nConsPos, char& cBase, int& nQuality) {
  // Agreeing reads sum their qualities, capped at 90: 40+45 gives 85, 50+50 gives 90. Disagreeing
  // reads give the higher-quality base. A tie between them returns 2 and writes nothing, and so
  // does the case with no usable read, which returns 0.
  if (bF && bR) {
    const Ntide ntF = ntReadBase(pF, nConsPos), ntR = ntReadBase(pR, nConsPos);
    if (ntF.cBase_ == ntR.cBase_) {
      cBase = ntF.cBase_;
      nQuality = ntF.ucQuality_ + ntR.ucQuality_;
      if (nQuality > 90) nQuality = 90;
      return 1;
    }
    if (ntF.ucQuality_ == ntR.ucQuality_) return 2;
    const Ntide& nt = ntF.ucQuality_ > ntR.ucQuality_ ? ntF : ntR;
    cBase = nt.cBase_;
    nQuality = nt.ucQuality_;
    return 1;
  }
  if (bF || bR) {
    const Ntide nt = ntReadBase(bF ? pF : pR, nConsPos);
    cBase = nt.cBase_;
    nQuality = nt.ucQuality_;
    return 1;
  }
  return 0;
}

}  // namespace

bool bGetCombinedReadAtBase(LocatedFragment* pForwardRead, VEKValOrderedOffsetVector<char>* pForwardReadSingleSignalArray,
                            LocatedFragment* pReverseRead, VEKValOrderedOffsetVector<char>* pReverseReadSingleSignalArray,
                            int nConsPos, char& cBase, int& nQuality) {
  // The single-signal test is always on here, whatever the flanking settings say.
  const bool bF = eUseOfRead(pForwardRead, pForwardReadSingleSignalArray, nConsPos, true) == eUsable;
  const bool bR = eUseOfRead(pReverseRead, pReverseReadSingleSignalArray, nConsPos, true) == eUsable;
  // nCombine works on copies, so cBase and nQuality change only when it yields exactly one base. A
  // tie or no usable read leaves the caller's values as they were.
  char c = cBase;
  int q = nQuality;
  if (nCombine(pForwardRead, bF, pReverseRead, bR, nConsPos, c, q) != 1) return false;
  cBase = c;
  nQuality = q;
  return q >= pModelParameters()->nQualityThresholdForFindingHighQualityDiscrepancies_;
}

bool bGetCombinedReadAtBaseAndReportProblem(char cMode, LocatedFragment* pForwardRead,
                                            VEKValOrderedOffsetVector<char>* pForwardReadSingleSignalArray,
                                            LocatedFragment* pReverseRead,
                                            VEKValOrderedOffsetVector<char>* pReverseReadSingleSignalArray,
                                            int nConsPos, char& cBase, int& nQuality, char& cProblem) {
  // one read is enough: only a call with neither is a fault of the caller
  if (!pForwardRead && !pReverseRead)
    throwFailedAssertion(vekBaseName(__FILE__), __LINE__, "pForwardRead && pReverseRead");
  const sorvelParameters* pCP = pModelParameters();
  // Quality starts at 0, and the tie and no-read paths never write it, so on those paths the
  // caller sees 0.
  nQuality = 0;
  // Any mode other than 'n' follows the flanking setting for the single-signal test. Only 'f'
  // selects the flanking quality threshold; every other mode uses the discrepancy threshold.
  const bool bSingleSignalTest = cMode == 'n' || pCP->bAutoReportFlankingBasesMustBeSingleSignal_;
  const readUse eF = eUseOfRead(pForwardRead, pForwardReadSingleSignalArray, nConsPos, bSingleSignalTest);
  const readUse eR = eUseOfRead(pReverseRead, pReverseReadSingleSignalArray, nConsPos, bSingleSignalTest);
  const int nResult = nCombine(pForwardRead, eF == eUsable, pReverseRead, eR == eUsable, nConsPos, cBase, nQuality);
  if (nResult == 2) {
    cProblem = 'd';
    // Result 2 needs both reads usable, so pForwardRead is non-null here.
    cBase = cReadBase(pForwardRead, nConsPos);
    return false;
  }
  if (nResult == 1) {
    const int nThreshold = cMode == 'f' ? pCP->nAutoReportMinimumQualityOfFlankingBases_
                                        : pCP->nQualityThresholdForFindingHighQualityDiscrepancies_;
    cProblem = nQuality >= nThreshold ? 'e' : 'q';
    return cProblem == 'e';
  }
  // why neither read is usable
  if (eF == eNotSingleSignal) {
    cProblem = 'm';
    cBase = cReadBase(pForwardRead, nConsPos);
  } else if (eR == eNotSingleSignal) {
    cProblem = 'm';
    cBase = cReadBase(pReverseRead, nConsPos);
  } else if (eF == eOutsideHQS) {
    cProblem = 'l';
    cBase = cReadBase(pForwardRead, nConsPos);
  } else if (eR == eOutsideHQS) {
    cProblem = 'l';
    cBase = cReadBase(pReverseRead, nConsPos);
  } else {
    cProblem = 'u';
    cBase = '?';
  }
  return false;
}

bool bCheckThatFlankingBasesAgree(const RWCString& soColumnOfBases, unsigned char ucAcceptableSpecies) {
  autoReport* pReport = autoReport::pGetRunningReport();
  VEK_ASSERT(pReport);
  // The first character is the consensus base, and species k of the report's list sits at k + 1.
  // The string must therefore be at least one longer than the species list.
  const char c = soColumnOfBases[0];
  bool bAgree = true;
  for (int k = 0; k < pReport->aArrayOfSpecies_.length(); ++k) {
    // Species outside the mask, including any species whose mask is 0, are not compared.
    if (!(ucAcceptableSpecies & ucGetMaskForSpecies(pReport->aArrayOfSpecies_[k]))) continue;
    if (soColumnOfBases[k + 1] != c) bAgree = false;
  }
  if (bAgree) return true;
  fprintf(pReportOut(), "required bases disagree  %s acceptable species: %d\n", soColumnOfBases.data(),
          (int)ucAcceptableSpecies);
  std::cerr << "required bases disagree " << soColumnOfBases.data() << " acceptable species "
            << (int)ucAcceptableSpecies << std::endl;
  return false;
}

namespace {

bool bIsSingleSignalAt(VEKValOrderedOffsetVector<char>* pArray, int nConsPos) {
  return pArray && nConsPos >= 1 && nConsPos <= pArray->length() && (*pArray)[nConsPos] == 's';
}

}  // namespace

// The strict tier uses the same read tests as bGetCombinedReadAtBase but has no cap of 90. When
// bAddQualities is false it takes the higher of two agreeing qualities: 20 and 15 give 20 instead
// of 35. A tie between different bases finds nothing here.
bool bGetCombinedReadAtBase3(bool bAddQualities, LocatedFragment* pForwardRead,
                             VEKValOrderedOffsetVector<char>* pForwardReadSingleSignalArray,
                             LocatedFragment* pReverseRead,
                             VEKValOrderedOffsetVector<char>* pReverseReadSingleSignalArray, int nConsPos,
                             char& cBase, int& nQuality, bool& bFlanking) {
  const sorvelParameters* pCP = pModelParameters();
  bFlanking = true;

  // strict tier
  auto bStrict = [&](LocatedFragment* p, VEKValOrderedOffsetVector<char>* pArray) {
    return p && bIsInAlignedPartOfRead(p, nConsPos) && bIsInHighQualitySegmentOfRead(p, nConsPos) &&
           bIsSingleSignalAt(pArray, nConsPos);
  };
  const bool bF = bStrict(pForwardRead, pForwardReadSingleSignalArray);
  const bool bR = bStrict(pReverseRead, pReverseReadSingleSignalArray);
  bool bFound = false;
  if (bF && bR) {
    const Ntide ntF = ntReadBase(pForwardRead, nConsPos);
    const Ntide ntR = ntReadBase(pReverseRead, nConsPos);
    if (ntF.cBase_ == ntR.cBase_) {
      cBase = ntF.cBase_;
      nQuality = bAddQualities ? ntF.ucQuality_ + ntR.ucQuality_
                               : (ntF.ucQuality_ > ntR.ucQuality_ ? ntF.ucQuality_ : ntR.ucQuality_);
      bFound = true;
    } else if (ntF.ucQuality_ != ntR.ucQuality_) {
      const Ntide& nt = ntF.ucQuality_ > ntR.ucQuality_ ? ntF : ntR;
      cBase = nt.cBase_;
      nQuality = nt.ucQuality_;
      bFound = true;
    }
  } else if (bF || bR) {
    const Ntide nt = ntReadBase(bF ? pForwardRead : pReverseRead, nConsPos);
    cBase = nt.cBase_;
    nQuality = nt.ucQuality_;
    bFound = true;
  }
  // Only this return gives true, and then bFlanking stays true.
  if (bFound && nQuality >= pCP->nQualityThresholdForFindingHighQualityDiscrepancies_) return true;

  // lenient tier
  auto bLenient = [&](LocatedFragment* p, VEKValOrderedOffsetVector<char>* pArray) {
    if (!p || !bIsInAlignedPartOfRead(p, nConsPos)) return false;
    if (pCP->bAutoReportFlankingBasesMustBeSingleSignal_ && pArray && !bIsSingleSignalAt(pArray, nConsPos))
      return false;
    if (pCP->bAutoReportFlankingBasesMustBeInHighQualitySegment_ && !bIsInHighQualitySegmentOfRead(p, nConsPos))
      return false;
    return true;
  };
  const bool bLF = bLenient(pForwardRead, pForwardReadSingleSignalArray);
  const bool bLR = bLenient(pReverseRead, pReverseReadSingleSignalArray);
  if (bLF && bLR) {
    const Ntide ntF = ntReadBase(pForwardRead, nConsPos);
    const Ntide ntR = ntReadBase(pReverseRead, nConsPos);
    if (ntF.cBase_ == ntR.cBase_) {
      cBase = ntF.cBase_;
      nQuality = bAddQualities ? ntF.ucQuality_ + ntR.ucQuality_
                               : (ntF.ucQuality_ > ntR.ucQuality_ ? ntF.ucQuality_ : ntR.ucQuality_);
    } else {
      // Unlike the strict tier, a tie between different bases is settled here in favour of the
      // forward read.
      const Ntide& nt = ntR.ucQuality_ > ntF.ucQuality_ ? ntR : ntF;
      cBase = nt.cBase_;
      nQuality = nt.ucQuality_;
    }
  } else if (bLF || bLR) {
    const Ntide nt = ntReadBase(bLF ? pForwardRead : pReverseRead, nConsPos);
    cBase = nt.cBase_;
    nQuality = nt.ucQuality_;
  } else {
    bFlanking = false;
    return false;
  }
  // The lenient tier always returns false. It decides only bFlanking, which is cleared when no
  // read passed or the quality is under the flanking minimum.
  if (nQuality < pCP->nAutoReportMinimumQualityOfFlankingBases_) bFlanking = false;
  return false;
}

// A name matches when it contains the species code anywhere. Later matches overwrite earlier ones.
void findForwardAndReverseReads(const RWCString& soSpecies, const RWTPtrOrderedVector<LocatedFragment>& aCandidates,
                                LocatedFragment*& pForward, LocatedFragment*& pReverse) {
  pForward = nullptr;
  pReverse = nullptr;
  for (int n = 0; n < aCandidates.length(); ++n) {
    LocatedFragment* p = aCandidates[n];
    if (!bNameContains(p, soSpecies)) continue;
    if (bNameEndsWith(p, ".f"))
      pForward = p;
    else
      pReverse = p;
  }
}

void requireHumanReadAlignedEverywhere(Contig* pContig, LocatedFragment* pHumanRead) {
  const int L = pContig->length();
  for (int p = 1; p <= L; ++p)
    if (!bIsInAlignedPartOfRead(pHumanRead, p))
      throw contigSkipped("human read " + pHumanRead->soName_ + " is not aligned at padded position " +
                          RWCString((long)p));
}

void assertHumanReadAlignedEverywhere(Contig* pContig, LocatedFragment* pHumanRead) {
  const int L = pContig->length();
  for (int nConsPos = 1; nConsPos <= L; ++nConsPos) {
    if (bIsInAlignedPartOfRead(pHumanRead, nConsPos)) continue;
    failAnalysisAssertion(vekBaseName(__FILE__), __LINE__, "pHumanRead->bIsInAlignedPartOfRead( nConsPos )",
                          "human read " + pHumanRead->soName_ + " of contig " + pContig->soGetName() +
                              " is not aligned at padded position " + RWCString((long)nConsPos));
  }
}

void deleteColumnsOfPads(Contig* pContig, bool bAddQualities, autoReport* pReport, LocatedFragment* pHumanRead,
                         RWTPtrOrderedVector<LocatedFragment>& aCandidateReads,
                         RWTPtrOrderedVector<LocatedFragment>& aReadsWithSingleSignalArrays,
                         RWTPtrOrderedVector<VEKValOrderedOffsetVector<char>>& aSingleSignalArrays) {
  // This check runs first, so a refused contig leaves the contig and the arrays unchanged.
  requireHumanReadAlignedEverywhere(pContig, pHumanRead);
  const int L = pContig->length();
  std::vector<char> aKeep(L + 1, 0);  // "Contig::aSomeCombinedReadHasNoPad"
  for (int p = 1; p <= L; ++p)
    if (cReadBase(pHumanRead, p) != '*') aKeep[p] = 1;

  const bool bOld = pModelParameters()->bAutoReportUseOldCriteriaForDeletingColumnsOfPads_;
  for (int k = 0; k < pReport->aArrayOfSpecies_.length(); ++k) {
    LocatedFragment* pF;
    LocatedFragment* pR;
    findForwardAndReverseReads(pReport->aArrayOfSpecies_[k], aCandidateReads, pF, pR);
    // Each chosen read must already have an array, found by pointer identity; a read without one
    // fails VEK_ASSERT.
    auto pArrayOf = [&](LocatedFragment* p) -> VEKValOrderedOffsetVector<char>* {
      if (!p) return nullptr;
      const int n = aReadsWithSingleSignalArrays.indexByPointers(p);
      VEK_ASSERT(n >= 0);
      return aSingleSignalArrays[n];
    };
    VEKValOrderedOffsetVector<char>* pFArray = pArrayOf(pF);
    VEKValOrderedOffsetVector<char>* pRArray = pArrayOf(pR);
    for (int p = 1; p <= L; ++p) {
      char cBase = ' ';
      int nQuality = 0;
      bool bFlanking = false;
      // Under the old criteria a species keeps a column only when the strict tier accepts a
      // non-pad base.
      if (bOld) {
        if (!pF && !pR) continue;
        if (bGetCombinedReadAtBase3(bAddQualities, pF, pFArray, pR, pRArray, p, cBase, nQuality, bFlanking) &&
            cBase != '*')
          aKeep[p] = 1;
      } else if ((pF && bIsInAlignedPartOfRead(pF, p)) || (pR && bIsInAlignedPartOfRead(pR, p))) {
        const bool bStrict =
            bGetCombinedReadAtBase3(bAddQualities, pF, pFArray, pR, pRArray, p, cBase, nQuality, bFlanking);
        if (!bStrict || cBase != '*') aKeep[p] = 1;
      }
    }
  }

  // the arrays lose the same entries, in one pass each
  for (int n = 0; n < aSingleSignalArrays.length(); ++n) {
    VEKValOrderedOffsetVector<char>& a = *aSingleSignalArrays[n];
    VEKValOrderedOffsetVector<char> aKept((size_t)a.length(), "pSingleSignalConsensusLength");
    // Entries past the contig length L have no keep flag and are kept as they are.
    for (int p = 1; p <= a.length(); ++p)
      if (p > L || aKeep[p]) aKept.append(a[p]);
    a = aKept;
  }
  // Positions are in the numbering from before any deletion, which is the same numbering the
  // arrays were trimmed by.
  std::vector<int> aDropped;
  for (int p = 1; p <= L; ++p)
    if (!aKeep[p]) aDropped.push_back(p);
  pContig->deleteColumns(aDropped, false);
}

LocatedFragment* pMakeCombinedRead(Contig* pContig, const RWCString& soSpecies) {
  // The caller owns the new read.
  auto* p = new LocatedFragment(soSpecies + ".comb", false, pContig, 1);
  const int L = pContig->length();
  RWCString soBases('n', (size_t)L);
  p->setSequence(soBases);
  for (int n = 1; n <= L; ++n) (*p)[n].ucQuality_ = 0;
  // Both clip pairs span 1..L, the whole read.
  p->nAlignClipStart_ = p->nQualityClipStart_ = 1;
  p->nAlignClipEnd_ = p->nQualityClipEnd_ = L;
  return p;
}

// Indexed by two unsigned characters; the table has static storage, so it is all zeros until
// setCpGMatrix fills it.
unsigned char cCpGMatrix[256][256];

void setCpGMatrix() {
  memset(cCpGMatrix, 0, sizeof(cCpGMatrix));
  cCpGMatrix[(unsigned char)'c'][(unsigned char)'g'] = 1;
  cCpGMatrix[(unsigned char)'t'][(unsigned char)'g'] = 2;
  cCpGMatrix[(unsigned char)'c'][(unsigned char)'a'] = 4;
}

// Each dinucleotide of window a is compared with the one at the same place in window b. It counts
// only when both are in the table and have different codes. For example, a = c,g,… against b =
// t,g,… gives 1 against 2, so true. cg against ag gives 0 for ag, so no. Only lowercase letters
// appear in the table.
bool bIsCpG(char a1, char a2, char a3, char b1, char b2, char b3) {
  auto m = [](char x, char y) { return cCpGMatrix[(unsigned char)x][(unsigned char)y]; };
  if (m(a1, a2) && m(b1, b2) && m(a1, a2) != m(b1, b2)) return true;
  if (m(a2, a3) && m(b2, b3) && m(a2, a3) != m(b2, b3)) return true;
  return false;
}
