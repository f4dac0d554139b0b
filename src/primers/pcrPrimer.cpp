/*
 * Scores how strongly two PCR primers could anneal to each other and decides whether a pair is
 * compatible. It also gathers each primer's serious false matches across the assembly and runs a
 * candidate pair's checks against those matches. A pcrPrimer must have run
 * findAllSeriousFalseMatchesInAssembly before its pair is checked, because the pair methods read
 * matches only through the three parallel vectors it fills: position, contig and strand, sharing
 * one index. bDoesThisPassChecks calls the checks in a fixed order, and the first failure decides.
 * The within/enclosing checks can also mark the offending pcrPrimer eliminated with a one-letter
 * reason. Reports and pair blocks go to the run's output file.
 */
#include "soFormat.h"
#include "pcrPrimer.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "assembly.h"
#include "contig.h"
#include "createPrimerCandidates.h"
#include "modelParameters.h"
#include "primerAcceptance.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// Scores of two facing bases by their letters 'a' to 'z'.
int nScoreOfPairOfBases_[26][26];
// Set by the first primer-dimer score; the table is filled once and not changed afterwards.
bool bScoreOfPairOfBasesIsSet = false;

// Any pair of a, c, g and t scores -6 unless it is complementary (a-t scores 2, c-g scores 3).
// Every other letter, such as n, keeps 0, so it neither helps nor hurts a dimer.
void setScoreOfPairOfBases() {
  for (auto& aRow : nScoreOfPairOfBases_)
    for (int& n : aRow) n = 0;
  const char szACGT[] = "acgt";
  for (const char* p = szACGT; *p; ++p)
    for (const char* q = szACGT; *q; ++q) nScoreOfPairOfBases_[*p - 'a'][*q - 'a'] = -6;
  nScoreOfPairOfBases_['a' - 'a']['t' - 'a'] = nScoreOfPairOfBases_['t' - 'a']['a' - 'a'] = 2;
  nScoreOfPairOfBases_['c' - 'a']['g' - 'a'] = nScoreOfPairOfBases_['g' - 'a']['c' - 'a'] = 3;
  bScoreOfPairOfBasesIsSet = true;
}

// A letter outside a..z (after lower-casing) pairs with nothing: score 0.
inline int nPairScore(char c1, char c2) {
  // tolower needs a non-negative value, hence the unsigned char cast. A non-letter gives an index
  // outside 0..25 and is caught below.
  const int n1 = tolower((unsigned char)c1) - 'a';
  const int n2 = tolower((unsigned char)c2) - 'a';
  if (n1 < 0 || n1 >= 26 || n2 < 0 || n2 >= 26) return 0;
  return nScoreOfPairOfBases_[n1][n2];
}

const char* szStrand(bool bTopStrand) { return bTopStrand ? "top strand" : "bottom strand"; }

FILE* pOut() { return pModelRunOutput(); }

// Falls back to the current assembly when the contig is null or has no assembly of its own.
Assembly* pAssemblyOf(Contig* pContig) {
  if (pContig && pContig->pAssembly_) return pContig->pAssembly_;
  return Assembly::pGetCurrentAssembly();
}

}  // namespace

// Lays P against Q reversed at every shift i, with P[x] facing Q[K-x]. At i = 0 only the last base
// of each faces the other, and at i = m+n-2 only the first bases do. On each shift it keeps
// running sums from both ends and returns the best prefix sum over all shifts and both walks. So a
// strongly paired stretch at one end counts even when the rest of the overlap mismatches. Example,
// m = n = 2: the shifts pair (P1,Q1), then (P0,Q1) and (P1,Q0), then (P0,Q0).
int nGetPrimerDimerScore(const primerType* p1, const primerType* p2) {
  if (!bScoreOfPairOfBasesIsSet) setScoreOfPairOfBases();
  const char* P = p1->pBases_;
  const char* Q = p2->pBases_;
  const int m = p1->nPrimerLength_;
  const int n = p2->nPrimerLength_;
  // Lower than any reachable sum, so the first pair scored replaces it; it is returned only when
  // no shift is tried (m + n < 2).
  int nBest = -66666;
  for (int i = 0; i <= m + n - 2; ++i) {
    const int K = m + n - 2 - i;  // x + y of every facing pair
    // Clamps x so that both x ≤ m-1 and K-x ≤ n-1 stay valid indices.
    const int nXLow = K - (n - 1) > 0 ? K - (n - 1) : 0;
    const int nXHigh = K < m - 1 ? K : m - 1;
    if (nXLow > nXHigh) throwFailedAssertion("pcrPrimer.cpp", __LINE__, "nXLow <= nXHigh");
    // walk A, from Q's 3' side
    int nSum = i >= m ? -6 * (i - m + 1) : 0;
    // When i ≥ m this walk starts at x = 0, y = K, and Q's bases K+1..n-1 hang past P's start. The
    // starting sum charges each of them -6, as a mismatch. Example: m = 3, n = 5, i = 4 gives K =
    // 2, two bases of Q overhang, and the sum starts at -12.
    for (int x = nXLow; x <= nXHigh; ++x) {
      nSum += nPairScore(P[x], Q[K - x]);
      // Checked after every pair, so the best covers every prefix of the walk, not only the full
      // overlap.
      if (nSum > nBest) nBest = nSum;
    }
    // walk B, from P's 3' side
    nSum = i >= n ? -6 * (i - n + 1) : 0;
    // Mirror of walk A: when i ≥ n, P's bases K+1..m-1 overhang Q and each starts the sum at -6.
    for (int x = nXHigh; x >= nXLow; --x) {
      nSum += nPairScore(P[x], Q[K - x]);
      if (nSum > nBest) nBest = nSum;
    }
  }
  return nBest;
}

bool bDoPCRPrimersStickToEachOther(const primerType* p1, const primerType* p2) {
  // Strictly greater: a score equal to the limit still counts as not sticking.
  return nGetPrimerDimerScore(p1, p2) > pModelParameters()->nPrimersMaxPrimerDimerScoreForPCR_;
}

bool bIsPCRPrimerPairOK(const primerType* p1, const primerType* p2, bool& bMeltingTempsTooFarApart,
                        bool& bPrimersStick) {
  // Both flags are cleared first. Melting temperatures are compared before the dimer score, so on
  // a temperature failure bPrimersStick stays false and the dimer score is never computed.
  bMeltingTempsTooFarApart = false;
  bPrimersStick = false;
  if (fabs(p1->dMeltingTemperature_ - p2->dMeltingTemperature_) >
      pModelParameters()->dPrimersMaxMeltingTempDifferenceForPCR_) {
    bMeltingTempsTooFarApart = true;
    return false;
  }
  if (bDoPCRPrimersStickToEachOther(p1, p2)) {
    bPrimersStick = true;
    return false;
  }
  return true;
}

// The three match vectors start empty, and the found flag stays false until
// findAllSeriousFalseMatchesInAssembly has run.
pcrPrimer::pcrPrimer(const primerType& primer)
    : primer_(primer),
      aSeriousFalseMatchPositions_(0, "pcrPrimer::aSeriousFalseMatchPositions_"),
      aSeriousFalseMatchContigs_(0, "pcrPrimer::aSeriousFalseMatchContigs_"),
      aSeriousFalseMatchTopStrand_(0, "pcrPrimer::aSeriousFalseMatchTopStrand_") {}

// The primer's false-match score array is set before any contig is scanned. With an assembly that
// has contigs, every contig is scanned and its match tables are built on first use. Otherwise only
// the primer's own contig is scanned, so pContig_ must not be null there.
void pcrPrimer::findAllSeriousFalseMatchesInAssembly() {
  setPrimerFalseMatchScoreArray(&primer_);
  Assembly* pAssembly = pAssemblyOf(primer_.pContig_);
  if (pAssembly && pAssembly->nNumContigs() > 0) {
    for (int n = 0; n < pAssembly->nNumContigs(); ++n) {
      Contig* pContig = pAssembly->pGetContig(n);
      if (!pContig->pContigMatchTablesTopStrand_) pContig->setContigMatchTables();
      pContig->addAllSeriousFalseMatchesInOneContig(&primer_, aSeriousFalseMatchPositions_,
                                                    aSeriousFalseMatchContigs_, aSeriousFalseMatchTopStrand_);
    }
  } else {
    primer_.pContig_->addAllSeriousFalseMatchesInOneContig(&primer_, aSeriousFalseMatchPositions_,
                                                           aSeriousFalseMatchContigs_, aSeriousFalseMatchTopStrand_);
  }
  bSeriousFalseMatchesFound_ = true;
}

// The within/enclosing check runs first and may mark a pcrPrimer eliminated as a side effect. The
// temperature and dimer check runs only when both match checks pass.
bool pcrPrimerrPair::bDoesThisPassChecks() {
  if (bDoesThisFormProductWithinWithoutDesiredProduct()) {
    ucWhyNotAcceptable_ = nPrimerPairFormsProductWithinOrEnclosing;
    return false;
  }
  if (bDoesThisFormFalseProductSomewhereElse()) {
    ucWhyNotAcceptable_ = nPrimerPairFormsProductElsewhere;
    return false;
  }
  bool bMeltingTempsTooFarApart = false;
  bool bPrimersStick = false;
  if (!bIsPCRPrimerPairOK(&pPCR1_->primer_, &pPCR2_->primer_, bMeltingTempsTooFarApart, bPrimersStick)) {
    // bIsPCRPrimerPairOK sets only one flag on failure, so any failure that is not a temperature
    // problem is a dimer.
    ucWhyNotAcceptable_ = bMeltingTempsTooFarApart ? nPrimerPairMeltingTempsDiffer : nPrimerPairFormsPrimerDimer;
    return false;
  }
  return true;
}

bool pcrPrimerrPair::bDoesThisFormProductWithinWithoutDesiredProduct() {
  if (pPCR1_->primer_.pContig_ == pPCR2_->primer_.pContig_)
    return bDoesThisFormProductWithinWithoutDesiredProductSameContig();
  return bDoesThisFormProductWithinWithoutDesiredProductDifferentContigs();
}

// The two primers must lie on opposite strands. [L, R] is the desired product, from the top-strand
// primer's start to the bottom-strand primer's end, and X widens it on both sides. The first
// qualifying match of either primer on this contig decides the result. A match wholly inside [L,
// R] gives true with nobody eliminated. A top-strand match just left of L, or a bottom-strand
// match just right of R, within X, eliminates the primer that owns the match ('e'/'f' for the
// first, 'g'/'h' for the second).
bool pcrPrimerrPair::bDoesThisFormProductWithinWithoutDesiredProductSameContig() {
  if (!(pPCR1_->primer_.bTopStrandNotBottomStrand_ != pPCR2_->primer_.bTopStrandNotBottomStrand_))
    throwFailedAssertion("pcrPrimer.cpp", __LINE__,
                         "pPCR1_->primer_.bTopStrandNotBottomStrand_ != pPCR2_->primer_.bTopStrandNotBottomStrand_");
  const pcrPrimer* pTop = pPCR1_->primer_.bTopStrandNotBottomStrand_ ? pPCR1_ : pPCR2_;
  const pcrPrimer* pBottom = pTop == pPCR1_ ? pPCR2_ : pPCR1_;
  const int L = pTop->primer_.nUnpaddedStart_;
  const int R = pBottom->primer_.nUnpaddedEnd_;
  const int X = pModelParameters()->nAutoPCRAmplifyMaybeRejectPrimerIfThisCloseToDesiredProduct_;
  Contig* pContig = pPCR1_->primer_.pContig_;
  for (pcrPrimer* pOwner : {pPCR1_, pPCR2_}) {
    const int nLength = pOwner->primer_.nPrimerLength_;
    for (int k = 0; k < pOwner->aSeriousFalseMatchPositions_.length(); ++k) {
      const int p = pOwner->aSeriousFalseMatchPositions_[k];
      const bool bMatchTop = pOwner->aSeriousFalseMatchTopStrand_[k];
      if (pOwner->aSeriousFalseMatchContigs_[k] != pContig) continue;
      if (L <= p && p <= R) {
        // A top-strand match position is its high end and a bottom-strand one is its low end; the
        // match counts as inside only if both ends fall in [L, R]. Example: L = 100, R = 500,
        // length 20: a bottom match at 490 reaches 509 and is passed over.
        const int nOtherEnd = bMatchTop ? p - nLength + 1 : p + nLength - 1;
        if (L <= nOtherEnd && nOtherEnd <= R) return true;
      } else if (L - X <= p && p <= R + X) {
        // Example with X = 50 and L = 100: a top-strand match at 70 lies in [50, 550] and left of
        // L, so its owner is eliminated. A match near the product but on the other strand is
        // passed over.
        if (p < L && bMatchTop) {
          pOwner->bEliminated_ = true;
          pOwner->cEliminationReason_ = pOwner == pPCR1_ ? 'e' : 'g';
          if (pOwner == pPCR1_)
            fprintf(pOut(), "eliminating pcr primer %s from %d to %d reason e false match %s at %d\n",
                    szStrand(pOwner->primer_.bTopStrandNotBottomStrand_), pOwner->primer_.nUnpaddedStart_,
                    pOwner->primer_.nUnpaddedEnd_, szStrand(bMatchTop), p);
          else
            fprintf(pOut(), "eliminating pcr primer from %d to %d reason: g\n", pOwner->primer_.nUnpaddedStart_,
                    pOwner->primer_.nUnpaddedEnd_);
          return true;
        }
        if (p > R && !bMatchTop) {
          pOwner->bEliminated_ = true;
          pOwner->cEliminationReason_ = pOwner == pPCR1_ ? 'f' : 'h';
          fprintf(pOut(), "eliminating pcr primer from %d to %d reason: %c\n", pOwner->primer_.nUnpaddedStart_,
                  pOwner->primer_.nUnpaddedEnd_, pOwner->cEliminationReason_);
          return true;
        }
      }
    }
  }
  return false;
}

// For each primer P, Z lies X bases before P's start for a top-strand P, or after P's end for a
// bottom-strand P. A match of either primer on P's contig is examined when it is at or above Z for
// a top-strand P, or below Z for a bottom-strand P. A match on P's own strand eliminates its owner
// ('b' for top, 'c' for bottom). An opposite-strand match reaching P's own position returns true,
// and it eliminates P ('a', 'd') only when P owns the match. The first such match ends the search.
bool pcrPrimerrPair::bDoesThisFormProductWithinWithoutDesiredProductDifferentContigs() {
  const int X = pModelParameters()->nAutoPCRAmplifyMaybeRejectPrimerIfThisCloseToDesiredProduct_;
  for (pcrPrimer* P : {pPCR1_, pPCR2_}) {
    Contig* C = P->primer_.pContig_;
    const bool bPTop = P->primer_.bTopStrandNotBottomStrand_;
    const int Z = bPTop ? P->primer_.nUnpaddedStart_ - X : P->primer_.nUnpaddedEnd_ + X;
    for (pcrPrimer* O : {pPCR1_, pPCR2_}) {
      for (int k = 0; k < O->aSeriousFalseMatchPositions_.length(); ++k) {
        if (O->aSeriousFalseMatchContigs_[k] != C) continue;
        const int p = O->aSeriousFalseMatchPositions_[k];
        const bool bMatchTop = O->aSeriousFalseMatchTopStrand_[k];
        const char* szMatchContig = O->aSeriousFalseMatchContigs_[k]->soGetName().data();
        if (bPTop && p >= Z) {
          if (bMatchTop) {
            O->bEliminated_ = true;
            O->cEliminationReason_ = 'b';
            fprintf(pOut(), "eliminating pcr primer from %d to %d %s contig %s reason: b false match at %s of %s %d\n",
                    O->primer_.nUnpaddedStart_, O->primer_.nUnpaddedEnd_, szStrand(O->primer_.bTopStrandNotBottomStrand_),
                    O->primer_.pContig_->soGetName().data(), szStrand(bMatchTop), szMatchContig, p);
            return true;
          }
          // A bottom-strand match between Z and P's start is passed over; only one at or right of
          // P's start counts. When it belongs to the other primer, only a message is written and
          // nobody is eliminated.
          if (p >= P->primer_.nUnpaddedStart_) {
            if (O == P) {
              P->bEliminated_ = true;
              P->cEliminationReason_ = 'a';
              fprintf(pOut(), "eliminating pcr primer from %d to %d %s of %s reason: a false match at %s of %s %d\n",
                      O->primer_.nUnpaddedStart_, O->primer_.nUnpaddedEnd_,
                      szStrand(O->primer_.bTopStrandNotBottomStrand_), O->primer_.pContig_->soGetName().data(),
                      szStrand(bMatchTop), szMatchContig, p);
            } else {
              fprintf(pOut(),
                      "eliminating primer pair %s of %s %d-%d and %s of %s %d-%d due to false match %s of %s at %d\n",
                      szStrand(pPCR1_->primer_.bTopStrandNotBottomStrand_), pPCR1_->primer_.pContig_->soGetName().data(),
                      pPCR1_->primer_.nUnpaddedStart_, pPCR1_->primer_.nUnpaddedEnd_,
                      szStrand(pPCR2_->primer_.bTopStrandNotBottomStrand_), pPCR2_->primer_.pContig_->soGetName().data(),
                      pPCR2_->primer_.nUnpaddedStart_, pPCR2_->primer_.nUnpaddedEnd_, szStrand(bMatchTop),
                      szMatchContig, p);
            }
            return true;
          }
        } else if (!bPTop && p < Z) {
          if (!bMatchTop) {
            O->bEliminated_ = true;
            O->cEliminationReason_ = 'c';
            fprintf(pOut(), "eliminating pcr primer %s of %s from %d to %d reason: c false match %s of %s at %d\n",
                    szStrand(O->primer_.bTopStrandNotBottomStrand_), O->primer_.pContig_->soGetName().data(),
                    O->primer_.nUnpaddedStart_, O->primer_.nUnpaddedEnd_, szStrand(bMatchTop), szMatchContig, p);
            return true;
          }
          // Mirror of the top-strand case, except that a match owned by the other primer returns
          // true with no message and no elimination.
          if (p <= P->primer_.nUnpaddedEnd_) {
            if (O == P) {
              P->bEliminated_ = true;
              P->cEliminationReason_ = 'd';
              fprintf(pOut(), "eliminating pcr primer from %d to %d %s of %s reason: d false match at %d %s of %s\n",
                      P->primer_.nUnpaddedStart_, P->primer_.nUnpaddedEnd_,
                      szStrand(P->primer_.bTopStrandNotBottomStrand_), P->primer_.pContig_->soGetName().data(), p,
                      szStrand(bMatchTop), szMatchContig);
            }
            return true;
          }
        }
      }
    }
  }
  return false;
}

// Pairs each primer with the other and with itself, since one primer binding at two facing sites
// can also make a product; stops at the first hit.
bool pcrPrimerrPair::bDoesThisFormFalseProductSomewhereElse() {
  return bDoesThisFormFalseProductSomewhereElse2(pPCR1_, pPCR2_) ||
         bDoesThisFormFalseProductSomewhereElse2(pPCR1_, pPCR1_) ||
         bDoesThisFormFalseProductSomewhereElse2(pPCR2_, pPCR2_);
}

// T is the top-strand site and S the bottom-strand site of two matches on one contig with opposite
// strands. They form a false product when S lies no more than the longest PCR primer length left
// of T, and the estimate S - T + 2 × shortest length is at most the OK-if-larger limit. Example: T
// = 1000, S = 1300, shortest 18 gives 336, a false product under a limit of 3000. With pA equal to
// pB, a match never pairs with itself, as its strands are equal. The printed size is the plain |nA
// - nB|.
bool pcrPrimerrPair::bDoesThisFormFalseProductSomewhereElse2(pcrPrimer* pA, pcrPrimer* pB) {
  const sorvelParameters* pCP = pModelParameters();
  for (int a = 0; a < pA->aSeriousFalseMatchPositions_.length(); ++a) {
    for (int b = 0; b < pB->aSeriousFalseMatchPositions_.length(); ++b) {
      const bool bATop = pA->aSeriousFalseMatchTopStrand_[a];
      const bool bBTop = pB->aSeriousFalseMatchTopStrand_[b];
      if (bATop == bBTop || pA->aSeriousFalseMatchContigs_[a] != pB->aSeriousFalseMatchContigs_[b]) continue;
      const int nA = pA->aSeriousFalseMatchPositions_[a];
      const int nB = pB->aSeriousFalseMatchPositions_[b];
      const int T = bATop ? nA : nB;
      const int S = bATop ? nB : nA;
      if (!(S >= T - pCP->nPrimersMaximumLengthOfAPrimerForPCR_)) continue;
      if (!(S - T + 2 * pCP->nPrimersMinimumLengthOfAPrimerForPCR_ <= pCP->nAutoPCRAmplifyFalseProductsOKIfLargerThanThis_))
        continue;
      fprintf(pOut(),
              "primer pair %d-%d (%s) and %d-%d (%s) has false match at %s %d of %s and %s %d of %s product size %d\n",
              pA->primer_.nUnpaddedStart_, pA->primer_.nUnpaddedEnd_, szStrand(pA->primer_.bTopStrandNotBottomStrand_),
              pB->primer_.nUnpaddedStart_, pB->primer_.nUnpaddedEnd_, szStrand(pB->primer_.bTopStrandNotBottomStrand_),
              szStrand(bATop), nA, pA->aSeriousFalseMatchContigs_[a]->soGetName().data(), szStrand(bBTop), nB,
              pB->aSeriousFalseMatchContigs_[b]->soGetName().data(), abs(nA - nB));
      return true;
    }
  }
  return false;
}

bool pcrPrimerrPair::bSpansTwoContigs() const { return pPCR1_->primer_.pContig_ != pPCR2_->primer_.pContig_; }

// Top and bottom are chosen by pPCR1_'s strand, so the primers are expected on opposite strands.
// Example on one contig: top start 100 and bottom end 599 give 500.
long long pcrPrimerrPair::llProductSize() const {
  const primerType& top = pPCR1_->primer_.bTopStrandNotBottomStrand_ ? pPCR1_->primer_ : pPCR2_->primer_;
  const primerType& bottom = pPCR1_->primer_.bTopStrandNotBottomStrand_ ? pPCR2_->primer_ : pPCR1_->primer_;
  if (!bSpansTwoContigs()) return (long long)bottom.nUnpaddedEnd_ - top.nUnpaddedStart_ + 1;
  // Example across contigs: top contig end index 1000 and top start 901 give 100, plus a bottom
  // end of 50, for 150 before the gap.
  return ((long long)top.pContig_->nGetUnpaddedEndIndex() - top.nUnpaddedStart_ + 1) + bottom.nUnpaddedEnd_;
}

RWCString pcrPrimerrPair::soProductSize() const {
  return soFormat("%lld", llProductSize()) + (bSpansTwoContigs() ? " plus the gap" : "");
}

RWCString pcrPrimerrPair::soGetPrimerPairBlock(const RWCString& soID) const {
  const primerType& top = pPCR1_->primer_.bTopStrandNotBottomStrand_ ? pPCR1_->primer_ : pPCR2_->primer_;
  const primerType& bottom = pPCR1_->primer_.bTopStrandNotBottomStrand_ ? pPCR2_->primer_ : pPCR1_->primer_;
  auto line = [](const primerType& p) {
    // Adding 0.5 before truncation rounds a positive melting temperature to the nearest degree.
    return RWCString(p.pBases_, (size_t)p.nPrimerLength_) +
           soFormat(" temp: %d %d-%d in %s", (int)(p.dMeltingTemperature_ + 0.5), p.nUnpaddedStart_,
                          p.nUnpaddedEnd_, p.pContig_->soGetName().data());
  };
  // The id line comes first, then the top-strand primer's line and the bottom-strand one's, with
  // no trailing newline; printThyself adds it.
  return "id: " + soID + " product_size: " + soProductSize() + "\n" + line(top) + "\n" + line(bottom);
}

void pcrPrimerrPair::printThyself(const RWCString& soID) {
  fprintf(pOut(), "\nPRIMER_PAIR {\n");
  fprintf(pOut(), "%s\n", soGetPrimerPairBlock(soID).data());
  fprintf(pOut(), "}\n\n");
}
