#include "createPrimerCandidates.h"

#include <cstdio>
#include <iostream>

#include "assembly.h"
#include "baseTables.h"
#include "contig.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

void checkActivePrimerLengths() {
  const sorvelParameters* pCP = pModelParameters();
  const int nMin = pCP->nPrimersMinimumLengthOfAPrimerToUse_;
  const int nMax = pCP->nPrimersMaximumLengthOfAPrimerToUse_;
  if (nMin < nShortestPrimerLength || nMax > nLongestPrimerLength || nMax < nMin) {
    char szMessage[400];
    snprintf(szMessage, sizeof(szMessage),
             "primer lengths from %d to %d cannot be used: the shortest primer must have at least %d bases, "
             "the longest at most %d, and the longest must not be shorter than the shortest.  Please check "
             "sorvel.primersMinimumLengthOfAPrimer, sorvel.primersMaximumLengthOfAPrimer, "
             "sorvel.primersMinimumLengthOfAPrimerForPCR and sorvel.primersMaximumLengthOfAPrimerForPCR",
             nMin, nMax, nShortestPrimerLength, nLongestPrimerLength);
    throw InputDataError(szMessage);
  }
}

void createPrimerCandidate(primerType* p, int nUnpaddedStart, int nLength, bool bTopStrand, Contig* pContig,
                           int nUnpaddedCursor) {
  const sorvelParameters* pCP = pModelParameters();
  p->pContig_ = pContig;
  p->nPrimerLength_ = nLength;
  p->nUnpaddedStart_ = nUnpaddedStart;
  p->nUnpaddedEnd_ = nUnpaddedStart + nLength - 1;
  p->bTopStrandNotBottomStrand_ = bTopStrand;
  p->nUnpaddedDistanceFromCursor_ = bTopStrand ? nUnpaddedCursor - p->nUnpaddedEnd_ : p->nUnpaddedStart_ - nUnpaddedCursor;

  if (!pContig->pContigMatchTablesTopStrand_) pContig->setContigMatchTables();
  contigMatchTablesStruct* pTable =
      bTopStrand ? pContig->pContigMatchTablesTopStrand_ : pContig->pContigMatchTablesBottomStrand_;
  const int nIndex = bTopStrand ? p->nUnpaddedStart_ : pTable->nLength_ - p->nUnpaddedEnd_ + 1;
  VEK_ASSERT(nLength >= nShortestPrimerLength);
  VEK_ASSERT(nIndex >= 1 && nIndex + nLength - 1 <= pTable->nLength_);
  p->pBases_ = pTable->pBases_ + nIndex - 1;
  p->pQualities_ = pTable->pQualities_ + nIndex - 1;
  p->pContigMatchTables_ = pContig->pContigMatchTablesTopStrand_;
  p->nMatchTablesGeneration_ = pContig->pContigMatchTablesTopStrand_->nGeneration_;

  unsigned char ucMin = 100;
  for (int n = nLength - 4; n < nLength; ++n)
    if (p->pQualities_[n] < ucMin) ucMin = p->pQualities_[n];
  p->ucMinQualityOf3PrimeEnd_ = ucMin;
  for (int n = 0; n < nLength - 4; ++n)
    if (p->pQualities_[n] < ucMin) ucMin = p->pQualities_[n];
  p->ucMinQuality_ = ucMin;

  if (p->ucMinQuality_ < pCP->nPrimersMinQuality_) {
    p->bAcceptable_ = false;
    p->nWhyNotAcceptable_ = nPrimerQualityTooLow;
  } else {
    p->bAcceptable_ = true;
    p->nWhyNotAcceptable_ = 0;
  }
  if (p->bAcceptable_ && (!pCP->bPrimersOKToChoosePrimersInSingleSubcloneRegion_ ||
                          !pCP->bPrimersOKToChoosePrimersWhereHighQualityDiscrepancies_ ||
                          !pCP->bPrimersOKToChoosePrimersWhereUnalignedHighQualityRegion_)) {
    int nReason = 0;
    if (pContig->bIsThereAProblemHere(p->nUnpaddedStart_, p->nUnpaddedEnd_, nReason)) {
      p->bAcceptable_ = false;
      p->nWhyNotAcceptable_ = (unsigned int)nReason;
    }
  }
  p->n3Prime4MerCode_ = n4MerCode(p->pBases_ + nLength - 4);

  p->pContigOfStickiestFalseMatch_ = nullptr;
  p->nScoreOfStickiestFalseMatch_ = 0;
  p->nUnpaddedStartOfStickiestFalseMatch_ = 0;
  p->bStickiestFalseMatchOnComplementedStrand_ = false;
  p->nScoreOfStickiestSelfMatch_ = 0;
  p->nScoreOfStickiestScreenMatch_ = 0;
  p->nScreenSequenceOfStickiestMatch_ = 0;
  p->nScreenPosOfStickiestMatch_ = 0;
  p->bScreenMatchOnComplementedSequence_ = false;
  p->nSelfMatchOffsetOfComplementedPrimer_ = 0;
  p->nSelfMatchPosOf3PrimeSubOligo_ = 0;
  p->nLongestMononucleotideRepeat_ = -1;
  p->dMeltingTemperature_ = 0.0;
  for (auto& pTemplate : p->pSubcloneTemplates_) pTemplate = nullptr;
}

void createPrimerCandidates(Contig* pContig, int nPaddedCursor, bool bTopStrand,
                            std::vector<primerType>& aCandidates) {
  const sorvelParameters* pCP = pModelParameters();
  aCandidates.clear();
  const int c = pContig->nUnpaddedIndex(nPaddedCursor);
  const int B = pCP->nPrimersNumberOfBasesToBackUpToStartLooking_;
  const int W = pCP->nPrimersWindowSizeInLookingToUse_;
  const int nMinLength = pCP->nPrimersMinimumLengthOfAPrimerToUse_;
  const int nMaxLength = pCP->nPrimersMaximumLengthOfAPrimerToUse_;
  const int E = pContig->nGetUnpaddedEndIndex();
  int nMin = 0;
  int nMax = 0;
  if (bTopStrand) {
    nMax = c - B;
    if (nMax < 1) {
      std::cout << "can't back up " << B << " so not backing up" << std::endl;
      nMax = c;
    }
    nMin = nMax - W;
    if (nMin < 1) nMin = 1;
  } else {
    nMin = c + B;
    if (nMin + nMinLength > E) {
      std::cout << "can't move to the right " << B << " so not moving to right" << std::endl;
      nMin = c;
    }
    nMax = nMin + W;
    if (nMax > E) nMax = E;
  }
  if (nMin > nMax || nMin < 1 || nMax > E) {
    std::cerr << "nMinUnpadded = " << nMin << "\n"
              << "nMaxUnpadded = " << nMax << "\n"
              << "nUnpaddedPosOfCursor = " << c << "\n"
              << "nPaddedPosOfCursor = " << nPaddedCursor << "\n"
              << "pContigOfCursor->nGetUnpaddedStartIndex() = " << 1 << "\n"
              << "pContigOfCursor->nGetUnpaddedEndIndex() = " << E << "\n"
              << "bForwardNotReversePrimer = " << (bTopStrand ? "true" : "false") << std::endl;
    throwFailedAssertion("createPrimerCandidates.cpp", __LINE__,
                         "nMinUnpadded <= nMaxUnpadded && 1 <= nMinUnpadded && nMaxUnpadded <= nUnpaddedEnd");
  }
  aCandidates.reserve((size_t)(nMax - nMin + 1) * (size_t)(nMaxLength - nMinLength + 1));
  for (int s = nMin; s <= nMax; ++s) {
    for (int L = nMinLength; L <= nMaxLength; ++L) {
      if (s + L - 1 > nMax) break;
      aCandidates.emplace_back();
      createPrimerCandidate(&aCandidates.back(), s, L, bTopStrand, pContig, c);
    }
  }
}

namespace {
std::vector<primerType> aPrimerArray;  // the buffer of createPrimerCandidatesWith3PrimeEnd
}

void createPrimerCandidatesWith3PrimeEnd(Contig* pContig, int nUnpaddedPos, bool bTopStrand,
                                         primerType*& pCandidates, int& nCandidates, bool& bSomeAcceptable) {
  const sorvelParameters* pCP = pModelParameters();
  nCandidates = 0;
  bSomeAcceptable = false;
  const int nMinLength = pCP->nPrimersMinimumLengthOfAPrimerToUse_;
  const int nMaxLength = pCP->nPrimersMaximumLengthOfAPrimerToUse_;
  const int E = pContig->nGetUnpaddedEndIndex();
  const size_t nRoom = nMaxLength >= nMinLength ? (size_t)(nMaxLength - nMinLength + 1) : 0;
  if (aPrimerArray.size() < nRoom) aPrimerArray.resize(nRoom);
  pCandidates = aPrimerArray.data();
  if (bTopStrand) {
    const int nLeftEndMax = nUnpaddedPos - nMinLength + 1;
    if (nLeftEndMax < 1) {
      std::cout << "nLeftEndMax < nLeftEndOfContig " << nLeftEndMax << " " << 1 << std::endl;
      throwFailedAssertion("createPrimerCandidates.cpp", __LINE__, "nLeftEndMax >= nLeftEndOfContig");
    }
    int nLeftEndMin = nUnpaddedPos - nMaxLength + 1;
    if (nLeftEndMin < 1) nLeftEndMin = 1;
    for (int nLeft = nLeftEndMin; nLeft <= nLeftEndMax; ++nLeft) {
      primerType* p = &aPrimerArray[(size_t)nCandidates++];
      createPrimerCandidate(p, nLeft, nUnpaddedPos - nLeft + 1, true, pContig, 0);
      if (p->bAcceptable_) bSomeAcceptable = true;
    }
  } else {
    const int nRightEndMin = nUnpaddedPos + nMinLength - 1;
    if (nRightEndMin > E)
      throwFailedAssertion("createPrimerCandidates.cpp", __LINE__, "nRightEndMin <= nRightEndOfContig");
    int nRightEndMax = nUnpaddedPos + nMaxLength - 1;
    if (nRightEndMax > E) nRightEndMax = E;
    for (int nRight = nRightEndMin; nRight <= nRightEndMax; ++nRight) {
      primerType* p = &aPrimerArray[(size_t)nCandidates++];
      createPrimerCandidate(p, nUnpaddedPos, nRight - nUnpaddedPos + 1, false, pContig, 0);
      if (p->bAcceptable_) bSomeAcceptable = true;
    }
  }
}

primerType* pFindShortestAcceptablePrimer(primerType* pCandidates, int nCandidates) {
  primerType* pBest = nullptr;
  for (int n = 0; n < nCandidates; ++n) {
    primerType* p = &pCandidates[n];
    if (!p->bAcceptable_) continue;
    if (!pBest || p->nPrimerLength_ < pBest->nPrimerLength_) pBest = p;
  }
  return pBest;
}

void setContigMatchTablesInAllContigs(Assembly* pAssembly) {
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) pAssembly->pGetContig(n)->setContigMatchTables();
}
