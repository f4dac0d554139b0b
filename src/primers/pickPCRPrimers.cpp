/*
 * Picks PCR primer pairs interactively in two steps. The constructor makes and screens candidates
 * at the first site the user chose. userPickedSecondPCRPrimerSite does the same at the second
 * site, groups both candidate lists into windows of start positions, and tries every pair of
 * groups for compatible primers. Accepted pairs are kept sorted by distance, capped at the display
 * limit, and point into aFirstPrimers_ and aSecondPrimers_, so those vectors must not change size
 * while pairs exist. soPairLine formats the list, and bAcceptPrimerPair2 turns a chosen pair into
 * consensus tags through edit actions.
 */
#include "pickPCRPrimers.h"

#include <cstdio>
#include <cstdlib>

#include "assembly.h"
#include "contig.h"
#include "createPrimerCandidates.h"
#include "findPrimerMatchesElsewhere.h"
#include "modelParameters.h"
#include "oligoTag.h"
#include "pcrPrimer.h"
#include "primerAcceptance.h"
#include "primerList.h"
#include "primerOligoTag.h"
#include "primerScreening.h"
#include "editTags.h"
#include "soFormat.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelWindowHooks.h"

// Optional hook, null by default; the destructor hands pNavigator_ to it only when both are set.
void (*pickPCRPrimers::pfnDestroyNavigator_)(guiMultiContigNavigator* pNavigator) = nullptr;

const char szFirstPCRPrimersStaleMessage[] =
    "The first PCR primers can no longer be paired: their contig has been changed or removed, or primers were "
    "picked or checked since the first step.  Pick the first PCR primer again.";

// Column titles for the rows soPairLine builds: number, distance, each primer's contig, left and
// right, then both melting temperatures.
const char pickPCRPrimers::szPairListHeading1[] =
    "pair distance      primer1             primer2           melting    primer1               primer2";
const char pickPCRPrimers::szPairListHeading2[] = "#    between contig   left  right    contig   left  right p1 p2";

// Candidates are screened against matches elsewhere and then by the whole-clone check, which
// receives nAcceptable by reference.
void pickPCRPrimers::candidatesOfSite(Contig* pContig, int nPaddedPos, bool bTopStrand,
                                      std::vector<primerType>& aPrimers, int& nAcceptable) {
  createPrimerCandidates(pContig, nPaddedPos, bTopStrand, aPrimers);
  primerType* p = aPrimers.data();
  const int n = (int)aPrimers.size();
  findPrimerMatchesElsewhere(p, n, bTopStrand, true);
  checkWholeClonePrimersAfterCloneSearch(p, n, bTopStrand, nAcceptable);
  // the candidates stay in order of their starts, as the groups need
  sortPrimersByStartPosition(p, n);
}

pickPCRPrimers::pickPCRPrimers(Contig* pContig, int nPaddedPos, bool bTopStrand, ContigWin* pContigWin)
    : pFirstContig_(pContig), nFirstPaddedPos_(nPaddedPos), bFirstTopStrand_(bTopStrand), pFirstContigWin_(pContigWin) {
  sorvelParameters* pCP = pModelParameters();
  Assembly* pAssembly = pContig->pAssembly_ ? pContig->pAssembly_ : Assembly::pGetCurrentAssembly();
  // With an assembly, match tables and padded-position arrays are built for every contig, so later
  // false-match searches can cover it. Without one, only this contig is prepared.
  if (pAssembly) {
    setContigMatchTablesInAllContigs(pAssembly);
    pAssembly->setAllPaddedPositionsArrays();
  } else {
    pContig->setContigMatchTables();
    pContig->setPaddedPositionsArray();
  }
  // The PCR limits, not the sequencing ones, are made active before any candidate is created.
  pCP->setParametersForSequencingPrimersNotPCRPrimers(false);
  checkActivePrimerLengths();
  candidatesOfSite(pContig, nPaddedPos, bTopStrand, aFirstPrimers_, nNumberOfAcceptableFirstPrimers_);
}

pickPCRPrimers::~pickPCRPrimers() {
  // The pairs were made with new in addPCRPrimerPairIfPossible and are owned here; the primers
  // they point to live in this object's vectors.
  for (pcrPrimerPair* p : aPCRPrimerPairs_) delete p;
  if (pNavigator_ && pfnDestroyNavigator_) pfnDestroyNavigator_(pNavigator_);
  sorvelParameters* pCP = pModelParameters();
  // Clears the shared pointer only while it still names this object, so a newer picker registered
  // since is left alone.
  if (pCP->pPickPCRPrimers_ == this) {
    pCP->pPickPCRPrimers_ = nullptr;
    pCP->bReadyToPickSecondPCRPrimer_ = false;
  }
}

RWCString pickPCRPrimers::soNowPickSecondMessage() const {
  return soFormat("Now Pick 2nd PCR Primer\n\nFound %d first PCR primers\nGo to the location for the 2nd PCR primer, "
                  "press down the right mouse button and release either on \"pick top strand Second PCR primer\" "
                  "\nor on \n\"pick bottom strand Second PCR primer\"",
                  nNumberOfAcceptableFirstPrimers_);
}

// Counts rejection codes 1 to 8 among unacceptable candidates; any other code is not counted. Each
// share is taken over all candidates tried, acceptable ones included, so the lines need not sum to
// 100. Example: 40 candidates, 10 with code 2, gives 25.00% on the somewhere-else line.
RWCString pickPCRPrimers::soNoPrimersReport(const std::vector<primerType>& aPrimers, const RWCString& soMessage) {
  const int n = (int)aPrimers.size();
  int aCount[9] = {};
  for (const primerType& p : aPrimers)
    if (!p.bAcceptable_ && p.nWhyNotAcceptable_ >= 1 && p.nWhyNotAcceptable_ <= 8) ++aCount[p.nWhyNotAcceptable_];
  RWCString so = soMessage;
  so += "\n\n\n";
  so += "You may want to relax the primer picking requirements.\nTo do this, in the main window, click on\n"
        "Options/Primer Picking Preferences\nConsider raising the PrimersMaxLengthOfMononucleotideRepeat\n"
        "Consider increasing the PrimersMaxMatchElsewhereScore.  If you do choose to increase the "
        "PrimersMaxMatchElsewhereScore, and you find primers, see the xterm for the alignments of those primers "
        "against possible false priming sites.\n\n\n";
  so += soFormat("primers tried:        %d\n", n);
  // with no candidate at all every share is 0
  auto line = [&](const char* szFormat, int nCode) { so += soFormat(szFormat, n ? aCount[nCode] * 100.0 / n : 0.0); };
  line("primers anneal to sequences in file:             %6.2f%%\n", 1);
  line("primers too low quality:                         %6.2f%%\n", 6);
  line("primers anneal to somewhere else in assembly:    %6.2f%%\n", 2);
  line("primers anneal to self:                          %6.2f%%\n", 3);
  line("primers melting temp too low:                    %6.2f%%\n", 4);
  line("primers melting temp too high:                   %6.2f%%\n", 5);
  line("primers with mononucleotide repeats:             %6.2f%%\n", 7);
  line("primers with no template:                        %6.2f%%\n", 8);
  return so;
}

// Expects aPrimers sorted by start. Cuts positions into windows of W bases aligned to the first
// acceptable start, and opens a group at the first acceptable primer of each new window. A group's
// index range runs to just before the next group's first primer, so it can hold unacceptable
// primers too. Example, W = 10 and starts 100, 104, 112, 135: windows 100-109 (two primers),
// 110-119, then 130-139; the empty window 120-129 gets no group.
void pickPCRPrimers::dividePrimersIntoGroups(std::vector<groupOfPrimersForPCR>& aGroups,
                                             std::vector<primerType>& aPrimers) {
  // With W ≤ 0 the stepping loop below would never pass s, so W is raised to 1.
  const int W = pModelParameters()->nPrimersPCRPrimersGroupedIntoWindowOfThisManyBases_ > 0
                    ? pModelParameters()->nPrimersPCRPrimersGroupedIntoWindowOfThisManyBases_
                    : 1;
  aGroups.clear();
  long E = 0;
  for (int k = 0; k < (int)aPrimers.size(); ++k) {
    const primerType& p = aPrimers[(size_t)k];
    if (!p.bAcceptable_) continue;
    const int s = p.nUnpaddedStart_;
    if (aGroups.empty()) {
      E = (long)s + W;
      aGroups.push_back({k, k, s, s, (int)(E - 1)});
      continue;
    }
    // Still inside the current window, so the primer joins the current group through its index
    // range.
    if (s < E) continue;
    aGroups.back().nLastIndex_ = k - 1;
    while (E <= s) E += W;
    aGroups.push_back({k, k, s, (int)(E - W), (int)(E - 1)});
  }
  // The last group runs to the end of the vector.
  if (!aGroups.empty()) aGroups.back().nLastIndex_ = (int)aPrimers.size() - 1;
}

// Once the display limit is reached, later pairs are dropped even if they are shorter. On one
// contig the distance is between the n3Prime positions. Across contigs it is each primer's
// distance to the contig end it faces plus the assumed gap. Example: a top primer ending at 900 in
// a contig ending at 1000, a bottom primer starting at 40, and a gap of 100 give 240.
void pickPCRPrimers::addPCRPrimerPairIfPossible(primerType* pFirst, primerType* pSecond) {
  const sorvelParameters* pCP = pModelParameters();
  if ((int)aPCRPrimerPairs_.size() >= pCP->nPrimersMaxPCRPrimerPairsToDisplay_) return;
  auto n3Prime = [](const primerType* p) { return p->bTopStrandNotBottomStrand_ ? p->nUnpaddedEnd_ : p->nUnpaddedStart_; };
  auto nToEnd = [](const primerType* p) {
    return p->bTopStrandNotBottomStrand_ ? p->pContig_->nGetUnpaddedEndIndex() - p->nUnpaddedEnd_ : p->nUnpaddedStart_;
  };
  auto* pPair = new pcrPrimerPair;
  pPair->pFirstPrimer_ = pFirst;
  pPair->pSecondPrimer_ = pSecond;
  pPair->nDistance_ = pFirst->pContig_ == pSecond->pContig_
                          ? abs(n3Prime(pFirst) - n3Prime(pSecond))
                          : nToEnd(pFirst) + nToEnd(pSecond) + pCP->nPelorunNumberOfBasesBetweenContigsAssumed_;
  // after every pair of equal distance
  auto it = aPCRPrimerPairs_.begin();
  while (it != aPCRPrimerPairs_.end() && (*it)->nDistance_ <= pPair->nDistance_) ++it;
  aPCRPrimerPairs_.insert(it, pPair);
}

// Both index ranges refer to the sorted candidate vectors, and unacceptable primers inside them
// are skipped. With the just-some option, this pair of groups stops once its quota of compatible
// pairs is reached. nPairsFound_ counts compatible pairs even beyond the display limit.
void pickPCRPrimers::findAcceptablePrimersInThisPairOfGroups(const groupOfPrimersForPCR& first,
                                                             const groupOfPrimersForPCR& second) {
  const sorvelParameters* pCP = pModelParameters();
  int nFoundHere = 0;
  for (int i = first.nFirstIndex_; i <= first.nLastIndex_; ++i) {
    primerType* pFirst = &aFirstPrimers_[(size_t)i];
    if (!pFirst->bAcceptable_) continue;
    for (int j = second.nFirstIndex_; j <= second.nLastIndex_; ++j) {
      primerType* pSecond = &aSecondPrimers_[(size_t)j];
      if (!pSecond->bAcceptable_) continue;
      ++nPairsTried_;
      bool bTm = false, bStick = false;
      if (bIsPCRPrimerPairOK(pFirst, pSecond, bTm, bStick)) {
        ++nPairsFound_;
        ++nFoundHere;
        addPCRPrimerPairIfPossible(pFirst, pSecond);
        if (pCP->bPrimersCheckJustSomePCRPrimerPairsRatherThanAll_ &&
            nFoundHere >= pCP->nPrimersLookForThisManyPCRPrimerPairsPerPairOfGroups_)
          return;
      } else if (bTm) {
        ++nPairsWithIncompatibleMeltingTemps_;
      } else {
        ++nPairsThatStick_;
      }
    }
  }
}

pickPCRPrimers::secondStepOutcome pickPCRPrimers::userPickedSecondPCRPrimerSite(Contig* pContig, int nPaddedPos,
                                                                                bool bTopStrand, ContigWin* pContigWin,
                                                                                RWCString& soMessage) {
  sorvelParameters* pCP = pModelParameters();
  pSecondContigWin_ = pContigWin;
  // The ready flag and shared pointer are cleared first, so they stay cleared on every return
  // below.
  pCP->bReadyToPickSecondPCRPrimer_ = false;
  if (pCP->pPickPCRPrimers_ == this) pCP->pPickPCRPrimers_ = nullptr;
  pSecondContig_ = pContig;
  nSecondPaddedPos_ = nPaddedPos;
  bSecondTopStrand_ = bTopStrand;
  RWCString soStale;
  // Only the first candidate is tested; with no first candidates the check is skipped.
  if (!aFirstPrimers_.empty() && bIsPrimerStale(&aFirstPrimers_[0], soStale)) {
    soMessage = szFirstPCRPrimersStaleMessage;
    return eFirstPrimersStale;
  }
  pCP->setParametersForSequencingPrimersNotPCRPrimers(false);
  checkActivePrimerLengths();
  candidatesOfSite(pContig, nPaddedPos, bTopStrand, aSecondPrimers_, nNumberOfAcceptableSecondPrimers_);
  if (nNumberOfAcceptableSecondPrimers_ == 0) {
    soMessage = soNoPrimersReport(aSecondPrimers_,
                                  "Sorry--there are no acceptable second primers so there won't be any PCR primer pairs\n");
    return eNoAcceptableSecondPrimers;
  }
  std::vector<groupOfPrimersForPCR> aFirstGroups, aSecondGroups;
  dividePrimersIntoGroups(aFirstGroups, aFirstPrimers_);
  dividePrimersIntoGroups(aSecondGroups, aSecondPrimers_);
  printf("nNumberOfAcceptableFirstPrimers_ = %d and nNumberOfAcceptableSecondPrimers_ = %d\n",
         nNumberOfAcceptableFirstPrimers_, nNumberOfAcceptableSecondPrimers_);
  // Reserves the most pairs the quota could give, at least one per pair of groups; when all pairs
  // are checked, the vector may still grow past it.
  aPCRPrimerPairs_.reserve(aFirstGroups.size() * aSecondGroups.size() *
                           (size_t)std::max(1, pCP->nPrimersLookForThisManyPCRPrimerPairsPerPairOfGroups_));
  // Reset here so the report below covers only this second site.
  nPairsTried_ = nPairsWithIncompatibleMeltingTemps_ = nPairsThatStick_ = nPairsFound_ = 0;
  for (const groupOfPrimersForPCR& first : aFirstGroups)
    for (const groupOfPrimersForPCR& second : aSecondGroups) findAcceptablePrimersInThisPairOfGroups(first, second);
  if (aPCRPrimerPairs_.empty()) {
    soMessage = soFormat("Sorry--of the %d pairs of acceptable primers, there were none that were compatible.  %d did "
                         "not have compatible melting temperatures and %d stuck to each other",
                         nPairsTried_, nPairsWithIncompatibleMeltingTemps_, nPairsThatStick_);
    return eNoCompatiblePairs;
  }
  printf("primer pairs found: %d\n", nPairsFound_);
  fflush(stdout);
  return ePairsFound;
}

// k is 1-based, as printed in the first column. Melting temperatures are truncated here, unlike
// the rounded ones in the PRIMER_PAIR block. The trailing fields are each primer's stickiest self,
// false and screen match scores and its minimum quality.
RWCString pickPCRPrimers::soPairLine(int k) const {
  const pcrPrimerPair* pPair = aPCRPrimerPairs_[(size_t)(k - 1)];
  const primerType* p1 = pPair->pFirstPrimer_;
  const primerType* p2 = pPair->pSecondPrimer_;
  RWCString so = soFormat("%3d %5d %9s %6d %6d %9s %6d %6d %d %d ", k, pPair->nDistance_,
                          p1->pContig_->soGetName().data(), p1->nUnpaddedStart_, p1->nUnpaddedEnd_,
                          p2->pContig_->soGetName().data(), p2->nUnpaddedStart_, p2->nUnpaddedEnd_,
                          (int)p1->dMeltingTemperature_, (int)p2->dMeltingTemperature_);
  so += RWCString(p1->pBases_, (size_t)p1->nPrimerLength_);
  so += "  ";
  so += RWCString(p2->pBases_, (size_t)p2->nPrimerLength_);
  so += soFormat(" primer1: %2d %2d %2d %2d primer2: %2d %2d %2d %2d", p1->nScoreOfStickiestSelfMatch_,
                 p1->nScoreOfStickiestFalseMatch_, p1->nScoreOfStickiestScreenMatch_, (int)p1->ucMinQuality_,
                 p2->nScoreOfStickiestSelfMatch_, p2->nScoreOfStickiestFalseMatch_, p2->nScoreOfStickiestScreenMatch_,
                 (int)p2->ucMinQuality_);
  return so;
}

// Fails before any edit when either primer is stale, with soError as bIsPrimerStale left it.
// Otherwise each primer gets a consensus oligo tag through its own edit action, both carrying the
// same comment that names the pair.
bool pickPCRPrimers::bAcceptPrimerPair2(const pcrPrimerPair* pPair, RWCString& soError) {
  primerType* p1 = pPair->pFirstPrimer_;
  primerType* p2 = pPair->pSecondPrimer_;
  if (bIsPrimerStale(p1, soError) || bIsPrimerStale(p2, soError)) return false;
  RWCString soComment = soFormat("pcr primer pair with primers at \n%s %d to %d with sequence\n",
                                 p1->pContig_->soGetName().data(), p1->nUnpaddedStart_, p1->nUnpaddedEnd_);
  soComment += RWCString(p1->pBases_, (size_t)p1->nPrimerLength_) + "\n";
  soComment += soFormat("and at \n%s %d to %d with sequence\n", p2->pContig_->soGetName().data(), p2->nUnpaddedStart_,
                        p2->nUnpaddedEnd_);
  soComment += RWCString(p2->pBases_, (size_t)p2->nPrimerLength_);
  for (primerType* p : {p1, p2}) {
    oligoTag* pTag = pMakeOligoTagForPrimer(p, true, bOligoIsComplemented(p), -1, soComment);
    SorVel::pGlobalSorVel_->doEditAction(new editAddConsensusTag(pTag), true);
  }
  ContigWin* pFirstWin = SorVel::pGlobalSorVel_->pGetContigWinByContig(p1->pContig_);
  // Each primer's window is centred on its start and given the cursor. The second is skipped when
  // it shares the first's window, so the first primer stays in view. Either hook may be absent.
  for (primerType* p : {p1, p2}) {
    ContigWin* pWin = SorVel::pGlobalSorVel_->pGetContigWinByContig(p->pContig_);
    if (!pWin || (p == p2 && pWin == pFirstWin)) continue;
    const int nPadded = p->pContig_->nPaddedIndex(p->nUnpaddedStart_);
    if (gSorvelWindowHooks.pfnScrollToConsensusPosInCenter) gSorvelWindowHooks.pfnScrollToConsensusPosInCenter(pWin, nPadded);
    if (gSorvelWindowHooks.pfnMoveCursorToConsPos) gSorvelWindowHooks.pfnMoveCursorToConsPos(pWin, nPadded);
  }
  return true;
}
