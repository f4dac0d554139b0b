/*
 * Builds primer candidate records: each record points its bases and qualities into one strand's
 * match table of the contig, takes its lowest qualities, its 3'-terminal 4-mer code and the
 * contig's problem verdict, and has its match results cleared. createPrimerCandidates lays out
 * every start and length inside a window behind or ahead of a cursor.
 * createPrimerCandidatesWith3PrimeEnd gives every length sharing one 3' end: it works out the
 * qualities, the 4-mer code and the problem lookups once and hands them to the shared filler. Its
 * records live in per-thread buffers that the next call on the same thread overwrites.
 */
#include "createPrimerCandidates.h"

#include <algorithm>
#include <climits>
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
  // Refused, for example: a minimum of 3, a maximum above nLongestPrimerLength, or a minimum of 18
  // with a maximum of 15.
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

namespace {

// The record of one candidate. The lowest qualities of its 3'-terminal four
// bases and of all its bases, and the code of its 3'-terminal 4-mer, are
// looked up here unless given (not -1), and bProblemHere(start, end,
// nReason) is the contig's problem test.
template <class problemTest>
void fillPrimerCandidate(primerType* p, int nUnpaddedStart, int nLength, bool bTopStrand, Contig* pContig,
                         int nUnpaddedCursor, int nMinQualityOf3PrimeEnd, int nMinQuality, int n3Prime4MerCode,
                         problemTest bProblemHere) {
  const sorvelParameters* pCP = pModelParameters();
  p->pContig_ = pContig;
  p->nPrimerLength_ = nLength;
  p->nUnpaddedStart_ = nUnpaddedStart;
  p->nUnpaddedEnd_ = nUnpaddedStart + nLength - 1;
  p->bTopStrandNotBottomStrand_ = bTopStrand;
  // A top-strand primer lies left of the cursor and a bottom-strand one lies right of it. Example:
  // top strand, cursor 100, start 80 and length 20 give end 99 and distance 1.
  p->nUnpaddedDistanceFromCursor_ = bTopStrand ? nUnpaddedCursor - p->nUnpaddedEnd_ : p->nUnpaddedStart_ - nUnpaddedCursor;

  // The tables are built on first need, and building them fills both strands.
  if (!pContig->pContigMatchTablesTopStrand_) pContig->setContigMatchTables();
  contigMatchTablesStruct* pTable =
      bTopStrand ? pContig->pContigMatchTablesTopStrand_ : pContig->pContigMatchTablesBottomStrand_;
  // The bottom-strand table counts from the contig's right end. Example: table length 1000 and a
  // primer at 981..1000 give index 1.
  const int nIndex = bTopStrand ? p->nUnpaddedStart_ : pTable->nLength_ - p->nUnpaddedEnd_ + 1;
  VEK_ASSERT(nLength >= nShortestPrimerLength);
  VEK_ASSERT(nIndex >= 1 && nIndex + nLength - 1 <= pTable->nLength_);
  p->pBases_ = pTable->pBases_ + nIndex - 1;
  p->pQualities_ = pTable->pQualities_ + nIndex - 1;
  // The top strand's table and generation are recorded even for a bottom-strand primer; a rebuild
  // of the tables makes a new generation.
  p->pContigMatchTables_ = pContig->pContigMatchTablesTopStrand_;
  p->nMatchTablesGeneration_ = pContig->pContigMatchTablesTopStrand_->nGeneration_;

  // If either minimum is unknown, both are worked out here and a given one is overwritten. The
  // 3'-end minimum comes first, and the loop over the remaining bases then lowers it to the
  // whole-primer minimum. This needs at least 4 bases.
  if (nMinQualityOf3PrimeEnd < 0 || nMinQuality < 0) {
    unsigned char ucMin = 100;
    for (int n = nLength - 4; n < nLength; ++n)
      if (p->pQualities_[n] < ucMin) ucMin = p->pQualities_[n];
    nMinQualityOf3PrimeEnd = ucMin;
    for (int n = 0; n < nLength - 4; ++n)
      if (p->pQualities_[n] < ucMin) ucMin = p->pQualities_[n];
    nMinQuality = ucMin;
  }
  p->ucMinQualityOf3PrimeEnd_ = (unsigned char)nMinQualityOf3PrimeEnd;
  p->ucMinQuality_ = (unsigned char)nMinQuality;

  // The quality test comes first, so a low-quality primer never costs a problem lookup and keeps
  // nPrimerQualityTooLow as its reason.
  if (p->ucMinQuality_ < pCP->nPrimersMinQuality_) {
    p->bAcceptable_ = false;
    p->nWhyNotAcceptable_ = nPrimerQualityTooLow;
  } else {
    p->bAcceptable_ = true;
    p->nWhyNotAcceptable_ = 0;
  }
  // The problem test runs only when some setting forbids a kind of region; with all three allowed,
  // every quality-passing primer stays acceptable.
  if (p->bAcceptable_ && (!pCP->bPrimersOKToChoosePrimersInSingleSubcloneRegion_ ||
                          !pCP->bPrimersOKToChoosePrimersWhereHighQualityDiscrepancies_ ||
                          !pCP->bPrimersOKToChoosePrimersWhereUnalignedHighQualityRegion_)) {
    int nReason = 0;
    if (bProblemHere(p->nUnpaddedStart_, p->nUnpaddedEnd_, nReason)) {
      p->bAcceptable_ = false;
      p->nWhyNotAcceptable_ = (unsigned int)nReason;
    }
  }
  // Without a given code, the code is taken from the last four bases, which are the 3' end on the
  // primer's own strand.
  p->n3Prime4MerCode_ = n3Prime4MerCode >= 0 ? n3Prime4MerCode : n4MerCode(p->pBases_ + nLength - 4);

  // The match searches compare against these results and raise them, so each new record has to
  // start from zero.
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

}  // namespace

// Passing -1 for all three values makes the filler work them out for this one primer, and it uses
// the contig's own problem test.
void createPrimerCandidate(primerType* p, int nUnpaddedStart, int nLength, bool bTopStrand, Contig* pContig,
                           int nUnpaddedCursor) {
  fillPrimerCandidate(p, nUnpaddedStart, nLength, bTopStrand, pContig, nUnpaddedCursor, -1, -1, -1,
                      [pContig](int nStart, int nEnd, int& nReason) {
                        return pContig->bIsThereAProblemHere(nStart, nEnd, nReason);
                      });
}

void createPrimerCandidates(Contig* pContig, int nPaddedCursor, bool bTopStrand,
                            std::vector<primerType>& aCandidates, std::ostream* pMessages) {
  std::ostream& messages = pMessages ? *pMessages : std::cout;
  const sorvelParameters* pCP = pModelParameters();
  aCandidates.clear();
  // The window, with example settings cursor 500, B 50 and W 300: top strand gives nMax 450 and
  // nMin 150; bottom strand gives nMin 550 and nMax 850, clipped to E.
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
      messages << "can't back up " << B << " so not backing up" << std::endl;
      nMax = c;
    }
    nMin = nMax - W;
    if (nMin < 1) nMin = 1;
  } else {
    nMin = c + B;
    // When the window cannot move right by B, it starts at the cursor, provided a shortest primer
    // still fits before E.
    if (nMin + nMinLength > E) {
      messages << "can't move to the right " << B << " so not moving to right" << std::endl;
      nMin = c;
    }
    nMax = nMin + W;
    if (nMax > E) nMax = E;
  }
  // An inverted or out-of-contig window is reported on standard error and thrown as a failed
  // assertion.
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
  // This is the most records the loops can make, so emplace_back never reallocates while pointers
  // into the vector are passed on.
  aCandidates.reserve((size_t)(nMax - nMin + 1) * (size_t)(nMaxLength - nMinLength + 1));
  for (int s = nMin; s <= nMax; ++s) {
    for (int L = nMinLength; L <= nMaxLength; ++L) {
      // Every candidate must end by nMax. A longer length from the same start would overrun too,
      // so the inner loop stops. The records come ordered by start and then by length.
      if (s + L - 1 > nMax) break;
      aCandidates.emplace_back();
      createPrimerCandidate(&aCandidates.back(), s, L, bTopStrand, pContig, c);
    }
  }
}

namespace {
// the buffer of createPrimerCandidatesWith3PrimeEnd and its working arrays,
// one of each for every thread that looks for primers
thread_local std::vector<primerType> aPrimerArray;
// These buffers only grow, so their memory is reused from call to call on the same thread.
thread_local std::vector<int> aMinQualityOfLength;
thread_local std::vector<int> aFirstProblemAtOrAfter;
thread_local std::vector<int> aReasonOfFirstProblem;
}

void createPrimerCandidatesWith3PrimeEnd(Contig* pContig, int nUnpaddedPos, bool bTopStrand,
                                         primerType*& pCandidates, int& nCandidates, bool& bSomeAcceptable) {
  const sorvelParameters* pCP = pModelParameters();
  nCandidates = 0;
  bSomeAcceptable = false;
  const int nMinLength = pCP->nPrimersMinimumLengthOfAPrimerToUse_;
  const int nMaxLength = pCP->nPrimersMaximumLengthOfAPrimerToUse_;
  const int E = pContig->nGetUnpaddedEndIndex();
  // With a maximum below the minimum there is no room, and no candidate is made.
  const size_t nRoom = nMaxLength >= nMinLength ? (size_t)(nMaxLength - nMinLength + 1) : 0;
  std::vector<primerType>& aBuffer = aPrimerArray;
  // The buffer is never shrunk. pCandidates stays valid until a later call on this thread writes
  // into it.
  if (aBuffer.size() < nRoom) aBuffer.resize(nRoom);
  pCandidates = aBuffer.data();
  // The candidates share their 3' end: the lowest quality of each comes
  // from that of the next shorter one, their 3'-terminal 4-mer is one, and
  // the problem test of each comes from one look at every base they span,
  // made when a candidate first needs it.
  if (!pContig->pContigMatchTablesTopStrand_) pContig->setContigMatchTables();
  const contigMatchTablesStruct* pTable =
      bTopStrand ? pContig->pContigMatchTablesTopStrand_ : pContig->pContigMatchTablesBottomStrand_;
  const int nLongest = std::max(nMaxLength, nMinLength);
  // the 3'-terminal base in the strand's table (1-based)
  const int e = bTopStrand ? nUnpaddedPos : pTable->nLength_ - nUnpaddedPos + 1;
  std::vector<int>& aMinQuality = aMinQualityOfLength;  // by length
  aMinQuality.assign(size_t(nLongest + 1), -1);
  int nMinQualityOf3PrimeEnd = -1;
  int n3Prime4MerCode = -1;
  // The shared values are worked out only when every length holds the 4-mer and the 4-mer lies
  // inside the table. Otherwise they stay -1 and each candidate works out its own.
  if (nMinLength >= 4 && e >= 4 && e <= pTable->nLength_) {
    n3Prime4MerCode = n4MerCode(pTable->pBases_ + e - 4);
    const unsigned char* q = pTable->pQualities_;
    unsigned char ucMin = 100;
    for (int n = e - 4; n < e; ++n) ucMin = std::min(ucMin, q[n]);
    nMinQualityOf3PrimeEnd = ucMin;
    // aMinQuality[L] is the lowest quality of the L bases ending at e. Example: e = 10, L = 4
    // covers q[6..9], and L = 5 adds q[5]. Lengths that reach before the table stay -1.
    for (int L = 4; L <= nLongest && e - L >= 0; ++L) {
      if (L > 4) ucMin = std::min(ucMin, q[e - L]);
      aMinQuality[size_t(L)] = ucMin;
    }
  }
  // the first problem at or after each base the candidates span (top
  // strand numbering), from the 3' end's side
  const int nSpanLeft = bTopStrand ? std::max(1, nUnpaddedPos - nLongest + 1) : nUnpaddedPos;
  const int nSpanRight = bTopStrand ? nUnpaddedPos : std::min(E, nUnpaddedPos + nLongest - 1);
  std::vector<int>& aFirstProblem = aFirstProblemAtOrAfter;
  std::vector<int>& aReason = aReasonOfFirstProblem;
  bool bProblemsLookedAt = false;
  int nProblemsInSpan = -1;  // -1: not looked at yet; 0: none
  // Ranges outside the span go straight to the contig's test.
  auto bProblemHere = [&](int nStart, int nEnd, int& nReason) {
    if (nStart < nSpanLeft || nEnd > nSpanRight) return pContig->bIsThereAProblemHere(nStart, nEnd, nReason);
    // most often there is none in the whole span: one look then tells
    if (nProblemsInSpan < 0) {
      int nReasonInSpan = 0;
      nProblemsInSpan = pContig->bIsThereAProblemHere(nSpanLeft, nSpanRight, nReasonInSpan) ? 1 : 0;
    }
    if (nProblemsInSpan == 0) return false;
    // The first time it is needed, a table of first problems is built from right to left. Each
    // base gets the nearest single-base problem at or after it, and the entry past the end is
    // INT_MAX. A range then counts as a problem when that nearest problem lies within it, and it
    // takes that problem's reason. Example: span 101..120 with a problem only at 110 gives
    // 105..120 a problem and 111..120 none.
    if (!bProblemsLookedAt) {
      const size_t nSpan = size_t(nSpanRight - nSpanLeft + 1);
      aFirstProblem.assign(nSpan + 1, INT_MAX);
      aReason.assign(nSpan + 1, 0);
      for (int u = nSpanRight; u >= nSpanLeft; --u) {
        const size_t i = size_t(u - nSpanLeft);
        int nReasonHere = 0;
        if (pContig->bIsThereAProblemHere(u, u, nReasonHere)) {
          aFirstProblem[i] = u;
          aReason[i] = nReasonHere;
        } else {
          aFirstProblem[i] = aFirstProblem[i + 1];
          aReason[i] = aReason[i + 1];
        }
      }
      bProblemsLookedAt = true;
    }
    const size_t i = size_t(nStart - nSpanLeft);
    if (aFirstProblem[i] > nEnd) return false;
    nReason = aReason[i];
    return true;
  };
  // A length beyond nLongest has no precomputed minimum, so the filler works it out itself.
  auto minQuality = [&](int nLength) { return nLength <= nLongest ? aMinQuality[size_t(nLength)] : -1; };
  if (bTopStrand) {
    // The 3' end is fixed and the left end moves. Example: position 100, lengths 18..25 give left
    // ends 76..83, which is lengths 25 down to 18. A position too close to the contig start for
    // even the shortest primer throws.
    const int nLeftEndMax = nUnpaddedPos - nMinLength + 1;
    if (nLeftEndMax < 1) {
      std::cout << "nLeftEndMax < nLeftEndOfContig " << nLeftEndMax << " " << 1 << std::endl;
      throwFailedAssertion("createPrimerCandidates.cpp", __LINE__, "nLeftEndMax >= nLeftEndOfContig");
    }
    int nLeftEndMin = nUnpaddedPos - nMaxLength + 1;
    if (nLeftEndMin < 1) nLeftEndMin = 1;
    for (int nLeft = nLeftEndMin; nLeft <= nLeftEndMax; ++nLeft) {
      // There are at most nMaxLength - nMinLength + 1 left ends, so the index stays inside the
      // buffer.
      primerType* p = &aBuffer[(size_t)nCandidates++];
      const int nLength = nUnpaddedPos - nLeft + 1;
      // The cursor is given as 0, so the distance field here is measured from position 0.
      fillPrimerCandidate(p, nLeft, nLength, true, pContig, 0, nMinQualityOf3PrimeEnd, minQuality(nLength),
                          n3Prime4MerCode, bProblemHere);
      if (p->bAcceptable_) bSomeAcceptable = true;
    }
  } else {
    // The left end is fixed at nUnpaddedPos and the right end grows, clipped to E, so lengths
    // ascend from the minimum.
    const int nRightEndMin = nUnpaddedPos + nMinLength - 1;
    if (nRightEndMin > E)
      throwFailedAssertion("createPrimerCandidates.cpp", __LINE__, "nRightEndMin <= nRightEndOfContig");
    int nRightEndMax = nUnpaddedPos + nMaxLength - 1;
    if (nRightEndMax > E) nRightEndMax = E;
    for (int nRight = nRightEndMin; nRight <= nRightEndMax; ++nRight) {
      primerType* p = &aBuffer[(size_t)nCandidates++];
      const int nLength = nRight - nUnpaddedPos + 1;
      fillPrimerCandidate(p, nUnpaddedPos, nLength, false, pContig, 0, nMinQualityOf3PrimeEnd, minQuality(nLength),
                          n3Prime4MerCode, bProblemHere);
      if (p->bAcceptable_) bSomeAcceptable = true;
    }
  }
}

// Because the comparison is strict, a tie in length keeps the earliest record. Null comes back
// when none is acceptable or nCandidates is 0.
primerType* pFindShortestAcceptablePrimer(primerType* pCandidates, int nCandidates) {
  primerType* pBest = nullptr;
  for (int n = 0; n < nCandidates; ++n) {
    primerType* p = &pCandidates[n];
    if (!p->bAcceptable_) continue;
    if (!pBest || p->nPrimerLength_ < pBest->nPrimerLength_) pBest = p;
  }
  return pBest;
}

// The tables of every contig are built again, whether or not they already exist.
void setContigMatchTablesInAllContigs(Assembly* pAssembly) {
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) pAssembly->pGetContig(n)->setContigMatchTables();
}
