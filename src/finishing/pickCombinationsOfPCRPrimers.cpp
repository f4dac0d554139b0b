/*
 * Chooses multiplex PCR primers for unoriented contig ends. It first makes and checks the
 * candidates of every end, on threads where it can, and drops the ends that have no acceptable
 * candidate. It then pairs the remaining ends and searches depth-first for one primer per end that
 * is compatible with every other chosen primer. aContigEnds_ holds each end's candidates,
 * acceptable count, chosen index and oligo name. aPairsOfEnds_ indexes into it, and dComparisons_
 * counts comparisons over the whole search. installMultiplexPCR connects this search to
 * pelorunPCR's chooser.
 */
#include "pickCombinationsOfPCRPrimers.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "assembly.h"
#include "contig.h"
#include "createPrimerCandidates.h"
#include "findPrimerMatchesElsewhere.h"
#include "modelParameters.h"
#include "oligoTag.h"
#include "orderedWork.h"
#include "pcrPrimer.h"
#include "pelorunPCR.h"
#include "primerAcceptance.h"
#include "primerOligoTag.h"
#include "primerScreening.h"
#include "regionToAmplify.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

FILE* pOut() {
  FILE* p = pModelParameters()->pOutput_;
  return p ? p : stderr;
}

// Sets the look-back to zero while in scope and restores the saved value on destruction, including
// when an exception leaves the scope.
struct lookBackOfZero {
  int& nLookBack;
  const int nSaved;
  explicit lookBackOfZero(int& n) : nLookBack(n), nSaved(n) { nLookBack = 0; }
  ~lookBackOfZero() { nLookBack = nSaved; }
};

const char* szEndText(int nEnd) { return nEnd == nLeftGap ? "left end" : (nEnd == nRightGap ? "right end" : "unknown end"); }

}  // namespace

namespace {

// No candidates give a count of 0 at once. Otherwise the clone-wide match search runs, in its
// OnThisThread form when bCloneSearchHere and in the strand-taking form when not, and the
// whole-clone checks then count the acceptable candidates.
void checkPCRPrimerCandidates(std::vector<primerType>& aCandidates, bool bTop, bool bCloneSearchHere,
                              int& nAcceptable) {
  primerType* p = aCandidates.data();
  const int n = int(aCandidates.size());
  nAcceptable = 0;
  if (n == 0) return;
  // only the chosen (acceptable) primers are ever shown
  if (bCloneSearchHere)
    findWhichPrimersHaveNoMatchesElsewhereInTheCloneOnThisThread(p, n);
  else
    findWhichPrimersHaveNoMatchesElsewhereInTheClone(p, n, bTop);
  checkWholeClonePrimersAfterCloneSearch(p, n, bTop, nAcceptable);
}

// Candidates start at the padded consensus position the contig gives for this end, and true is
// passed as the strand flag for the right end; messages go to pMessages when it is given.
void makePCRPrimerCandidates(std::vector<primerType>& aCandidates, Contig* pContig, int nWhichEnd,
                             std::ostream* pMessages = nullptr) {
  const int nPadded = pContig->nGetPaddedConsPosForMakingPCRPrimers(nWhichEnd);
  createPrimerCandidates(pContig, nPadded, nWhichEnd == nRightGap, aCandidates, pMessages);
}

void printAcceptable(const contigEndd& end) {
  fprintf(pOut(), "%d acceptable primers on %s end of contig %s\n", end.nAcceptable_,
          end.nWhichEnd_ == nLeftGap ? "left" : "right", end.pContig_->soGetName().data());
}

void printPicking(const contigEndd& end) {
  std::cerr << "picking pcr primer candidates for " << szEndText(end.nWhichEnd_) << " of "
            << end.pContig_->soGetName().data() << "..." << std::endl;
}

}  // namespace

// Does one end completely on the calling thread, from making its candidates to counting the
// acceptable ones; this is the sequential path.
void pickPCRPrimersForOneEndOfContig(std::vector<primerType>& aCandidates, Contig* pContig, int nWhichEnd,
                                     int& nAcceptable) {
  sorvelParameters* pCP = pModelParameters();
  pCP->setParametersForSequencingPrimersNotPCRPrimers(false);
  // the window starts at the end itself; the user's look-back is given
  // back on every way out
  lookBackOfZero lookBack(pCP->nPrimersNumberOfBasesToBackUpToStartLooking_);
  makePCRPrimerCandidates(aCandidates, pContig, nWhichEnd);
  checkPCRPrimerCandidates(aCandidates, nWhichEnd == nRightGap, false, nAcceptable);
  fprintf(pOut(), "%d acceptable primers on %s end of contig %s\n", nAcceptable,
          nWhichEnd == nLeftGap ? "left" : "right", pContig->soGetName().data());
}

void pickCombinationsOfPCRPrimers::pickPCRPrimersForEveryEnd() {
  // The ends are checked side by side: their candidates are made here, one
  // end after another (that fills the contigs' tables the checks read),
  // then each end's checks run on a thread of their own, and what is shown
  // of them is shown here in the order of the ends. Where the clone's
  // searches may not share the threads, or anything goes wrong on the way,
  // the ends are checked one after another (with the candidates made so
  // far, the rest made on the way).
  const unsigned nThreads = nLoadSaveThreads();
  const size_t N = aContigEnds_.size();
  // Working side by side needs at least two threads and at least two ends.
  bool bSideBySide = nThreads >= 2 && N >= 2;
  sorvelParameters* pCP = pModelParameters();
  // In the sequential fallback, ends with an index below nMade reuse their candidates, and later
  // ends are made from scratch.
  size_t nMade = 0;  // the ends whose candidates are made
  // what making each end's candidates said, shown after the line that
  // names the end, where it comes when the ends are done one after another
  std::vector<std::string> aMadeMessages;
  auto showMadeMessages = [&](size_t n) {
    if (n >= aMadeMessages.size() || aMadeMessages[n].empty()) return;
    std::cout << aMadeMessages[n] << std::flush;
  };
  if (bSideBySide) {
    pCP->setParametersForSequencingPrimersNotPCRPrimers(false);
    lookBackOfZero lookBack(pCP->nPrimersNumberOfBasesToBackUpToStartLooking_);
    try {
      for (contigEndd& end : aContigEnds_) {
        std::ostringstream messages;
        makePCRPrimerCandidates(end.aCandidates_, end.pContig_, end.nWhichEnd_, &messages);
        aMadeMessages.push_back(messages.str());
        ++nMade;
        // One end whose clone search cannot run on threads stops the making; the ends made so far
        // keep their candidates.
        if (!bCloneSearchesMayRunOnThreads(end.aCandidates_.data(), int(end.aCandidates_.size()))) {
          bSideBySide = false;
          break;
        }
      }
      // (the file of sequences to screen against is read here, once)
      if (bSideBySide && pCP->bPrimersScreenForVector_ && !bPrimerScreeningReady(true)) bSideBySide = false;
    } catch (...) {
      bSideBySide = false;
    }
    if (bSideBySide) {
      // The clone searches of an end's candidates, each its own, in pieces
      // (a few ends of many candidates each would leave threads idle); the
      // piece of an end that ends last checks the end's candidates further.
      struct piece {
        size_t nEnd;
        int nFrom, nTo;
      };
      // Example: 5000 candidates give 3 pieces, with bounds 0, 1666, 3333 and 5000. An end with no
      // candidates still gets one empty piece, so its counter reaches zero and its acceptable
      // count is set to 0.
      const int nCandidatesAPiece = 2048;
      std::vector<piece> aPieces;
      std::vector<size_t> aEndOfPieces(N);  // of each end's pieces
      std::unique_ptr<std::atomic<int>[]> aPiecesLeft(new std::atomic<int>[N]);
      for (size_t n = 0; n < N; ++n) {
        const int nCandidates = int(aContigEnds_[n].aCandidates_.size());
        const int nPieces = std::max(1, (nCandidates + nCandidatesAPiece - 1) / nCandidatesAPiece);
        aPiecesLeft[n].store(nPieces, std::memory_order_relaxed);
        for (int k = 0; k < nPieces; ++k)
          aPieces.push_back(piece{n, int(long(nCandidates) * k / nPieces), int(long(nCandidates) * (k + 1) / nPieces)});
        // Pieces are pushed in end order, so this index, one past end n's last piece, covers every
        // piece of ends 0 to n.
        aEndOfPieces[n] = aPieces.size();
      }
      orderedWork work(aPieces.size(), nThreads - 1, aPieces.size(), [this, &aPieces, &aPiecesLeft](size_t k,
                                                                                                    unsigned) {
        const piece& pc = aPieces[k];
        contigEndd& end = aContigEnds_[pc.nEnd];
        findWhichPrimersHaveNoMatchesElsewhereInTheCloneOnThisThread(end.aCandidates_.data() + pc.nFrom,
                                                                     pc.nTo - pc.nFrom);
        // fetch_sub returns the previous value, so only the piece that takes the count from 1 to 0
        // runs the whole-end check. Acquire-release ordering makes the searches of the other
        // pieces visible to it.
        if (aPiecesLeft[pc.nEnd].fetch_sub(1, std::memory_order_acq_rel) != 1) return;
        end.nAcceptable_ = 0;
        if (!end.aCandidates_.empty())
          checkWholeClonePrimersAfterCloneSearch(end.aCandidates_.data(), int(end.aCandidates_.size()),
                                                 end.nWhichEnd_ == nRightGap, end.nAcceptable_);
      });
      // Output stays in end order: the picking line and the made messages of end n come first,
      // then every piece up to end n's last is waited for, then the count is printed.
      size_t nWaited = 0;
      for (size_t n = 0; n < N; ++n) {
        printPicking(aContigEnds_[n]);
        showMadeMessages(n);
        for (; nWaited < aEndOfPieces[n]; ++nWaited) work.waitFor(nWaited);
        printAcceptable(aContigEnds_[n]);
        work.release(aEndOfPieces[n]);
      }
      return;
    }
  }
  for (size_t n = 0; n < N; ++n) {
    contigEndd& end = aContigEnds_[n];
    printPicking(end);
    // An end whose candidates were never made is done entirely here, with its look-back set to
    // zero.
    if (n >= nMade) {
      pickPCRPrimersForOneEndOfContig(end.aCandidates_, end.pContig_, end.nWhichEnd_, end.nAcceptable_);
      continue;
    }
    showMadeMessages(n);
    // Sets the PCR settings again before checking the candidates made on the side-by-side attempt.
    pCP->setParametersForSequencingPrimersNotPCRPrimers(false);
    checkPCRPrimerCandidates(end.aCandidates_, end.nWhichEnd_ == nRightGap, false, end.nAcceptable_);
    printAcceptable(end);
  }
}

// Checks pPrimer against the chosen primer of each of the first n ends; n = 0 always passes. Each
// comparison counts toward one budget for the whole search. With a budget of 1000, the 1001st
// comparison throws InputDataError, which suggestPCRIfNecessaryForClosingGaps catches.
bool pickCombinationsOfPCRPrimers::bIsThisPrimerCompatibleWithSetOfPrimersChosenSoFar(primerType* pPrimer, int n) {
  const double dBudget = pModelParameters()->dPelorunDoNotComparePCRPrimersMoreThanThisManyTimes_;
  for (int k = 0; k < n; ++k) {
    dComparisons_ += 1.0;
    if (dComparisons_ > dBudget)
      throw InputDataError(
          "could not find a compatible set of PCR primers after trying "
          "sorvel.pelorunDoNotComparePCRPrimersMoreThanThisManyTimes\n");
    const contigEndd& earlier = aContigEnds_[size_t(k)];
    bool bTempsApart = false, bStick = false;
    if (!bIsPCRPrimerPairOK(&earlier.aCandidates_[size_t(earlier.nChosen_)], pPrimer, bTempsApart, bStick))
      return false;
  }
  return true;
}

// Depth-first search: tries the acceptable candidates of end n in order, keeps the first that fits
// ends 0 to n-1 in nChosen_, and recurses to n+1. It returns true once the last end has a choice;
// on false, the caller moves on to its next candidate. The recursion depth equals the number of
// ends.
bool pickCombinationsOfPCRPrimers::bConsiderPrimerForOneContigEndWithPrecedingContigEnds(int n) {
  contigEndd& end = aContigEnds_[size_t(n)];
  for (size_t c = 0; c < end.aCandidates_.size(); ++c) {
    primerType* p = &end.aCandidates_[c];
    if (!p->bAcceptable_) continue;
    if (!bIsThisPrimerCompatibleWithSetOfPrimersChosenSoFar(p, n)) continue;
    end.nChosen_ = int(c);
    if (n == int(aContigEnds_.size()) - 1) return true;
    if (bConsiderPrimerForOneContigEndWithPrecedingContigEnds(n + 1)) return true;
  }
  return false;
}

void pickCombinationsOfPCRPrimers::suggestPCRIfNecessaryForClosingGaps(RWTPtrOrderedVector<Contig>* pContigs,
                                                                       RWTValOrderedVector<unsigned char>* pEnds) {
  sorvelParameters* pCP = pModelParameters();
  FILE* pFile = pOut();
  // The contigs and ends arrive as parallel vectors, so their lengths must match.
  if (pContigs->length() != pEnds->length())
    throwFailedAssertion("pickCombinationsOfPCRPrimers.cpp", __LINE__,
                         "pContigEndsForMultiplexPCR->length() == pContigEndsForMultiplexPCRWhichEnd->length()");
  for (int i = 0; i < pContigs->length(); ++i) {
    contigEndd end;
    end.pContig_ = (*pContigs)[i];
    end.nWhichEnd_ = (*pEnds)[i];
    // Records whether the contig's opposite end is the end of the clone; the pairing below uses
    // this.
    end.bOtherEndIsEndOfClone_ = end.pContig_->bIsThisEndTheEndOfTheClone(end.nWhichEnd_ == nLeftGap ? nRightGap : nLeftGap);
    aContigEnds_.push_back(std::move(end));
  }
  pickPCRPrimersForEveryEnd();
  // Ends are erased from back to front so that the indices of ends not yet visited stay valid.
  for (int i = int(aContigEnds_.size()) - 1; i >= 0; --i) {
    if (aContigEnds_[size_t(i)].nAcceptable_ != 0) continue;
    fprintf(pFile, "could find no pcr primers for %s of %s so excluding this contig end from pcr\n",
            szEndText(aContigEnds_[size_t(i)].nWhichEnd_), aContigEnds_[size_t(i)].pContig_->soGetName().data());
    aContigEnds_.erase(aContigEnds_.begin() + i);
  }
  const int N = int(aContigEnds_.size());
  // The assembly comes from the first remaining end's contig, and otherwise from the current
  // assembly.
  Assembly* pAssembly = N > 0 && aContigEnds_[0].pContig_->pAssembly_ ? aContigEnds_[0].pContig_->pAssembly_
                                                                       : Assembly::pGetCurrentAssembly();
  // At most N(N-1)/2 pairs can be made, so this reserve is enough.
  aPairsOfEnds_.reserve(size_t(N) * size_t(N) + 1);
  for (int i = 0; i < N; ++i)
    for (int j = i + 1; j < N; ++j) {
      contigEndd& a = aContigEnds_[size_t(i)];
      contigEndd& b = aContigEnds_[size_t(j)];
      // Two ends of one contig are never paired. Two ends whose other ends both end the clone are
      // paired only when exactly two ends remain.
      if (a.pContig_ == b.pContig_) continue;
      if (a.bOtherEndIsEndOfClone_ && b.bOtherEndIsEndOfClone_ && N > 2) continue;
      if (a.pContig_->bInAScaffold_ && b.pContig_->bInAScaffold_ && pAssembly &&
          pAssembly->nGetScaffoldForContig(a.pContig_) == pAssembly->nGetScaffoldForContig(b.pContig_)) {
        fprintf(pFile, "contig-ends %s of %s and %s of %s are in the same scaffold so not considering pcr for them\n",
                szEndText(a.nWhichEnd_), a.pContig_->soGetName().data(), szEndText(b.nWhichEnd_),
                b.pContig_->soGetName().data());
        continue;
      }
      aPairsOfEnds_.push_back({i, j});
    }
  if (aPairsOfEnds_.empty()) {
    fprintf(pFile, "There were no pairs of ends available for pcr.\n");
    return;
  }
  const int nLimit = pCP->nPelorunDoNotDoUnorientedPCRIfThisManyOrMoreUnorientedPCRReactions_;
  // At or above the limit nothing is done: the candidate reactions are only listed.
  if (int(aPairsOfEnds_.size()) >= nLimit) {
    fprintf(pFile,
            "Pelorun could have done %d unoriented pcr reactions, but\n"
            "sorvel.pelorunDoNotDoUnorientedPCRIfThisManyOrMoreUnorientedPCRReactions: %d\nso not doing any\n",
            int(aPairsOfEnds_.size()), nLimit);
    fprintf(pFile, "In case you are wondering, Pelorun was considering the following unoriented pcr reactions:\n");
    for (const pairOfEnds& p : aPairsOfEnds_)
      fprintf(pFile, "    between %s of %s and %s of %s\n", szEndText(aContigEnds_[size_t(p.n1)].nWhichEnd_),
              aContigEnds_[size_t(p.n1)].pContig_->soGetName().data(), szEndText(aContigEnds_[size_t(p.n2)].nWhichEnd_),
              aContigEnds_[size_t(p.n2)].pContig_->soGetName().data());
    return;
  }
  // Exactly one pair is handed to the oriented search, and the candidates checked above go unused.
  if (aPairsOfEnds_.size() == 1) {
    fprintf(pFile,
            "contig ends were unoriented, but only 2 of them so using method of finding pcr primers for oriented pair "
            "of contigs:\n");
    const contigEndd& a = aContigEnds_[size_t(aPairsOfEnds_[0].n1)];
    const contigEndd& b = aContigEnds_[size_t(aPairsOfEnds_[0].n2)];
    regionToAmplify region;
    region.pelorunPCRToCloseAGap(a.pContig_, a.nWhichEnd_, b.pContig_, b.nWhichEnd_);
    return;
  }
  // Every choice starts at 0 before the search; the search overwrites nChosen_ for each end it
  // fixes.
  for (contigEndd& end : aContigEnds_) end.nChosen_ = 0;
  try {
    if (!bConsiderPrimerForOneContigEndWithPrecedingContigEnds(0)) {
      fprintf(pFile, "could not find an acceptable combination of primers that works for all contigs ends at once.\n");
      return;
    }
  } catch (const InputDataError& e) {
    fprintf(pFile, "could not find compatible set of pcr primers\n");
    fprintf(pFile, "%s\n", e.szGetMessage());
    return;
  }
  fprintf(pFile, "Please make the following PCR primers:\n");
  for (contigEndd& end : aContigEnds_) {
    primerType& p = end.aCandidates_[size_t(end.nChosen_)];
    // Each end gets the assembly's next oligo name, or "oligo" when there is no assembly.
    end.soOligoName_ = pAssembly ? pAssembly->soGetNextOligoName() : RWCString("oligo");
    fprintf(pFile, "   %s: %s %d to %d (%s) for %s of %s melt: %5.1f\n", end.soOligoName_.data(),
            RWCString(p.pBases_, size_t(p.nPrimerLength_)).data(), p.nUnpaddedStart_, p.nUnpaddedEnd_,
            p.bTopStrandNotBottomStrand_ ? "top strand" : "bottom strand", szEndText(end.nWhichEnd_),
            p.pContig_ ? p.pContig_->soGetName().data() : "", p.dMeltingTemperature_);
  }
  // The same text is also passed into each oligo tag below.
  RWCString soPairs(static_cast<size_t>(3000));
  soPairs = "Do PCR reactions with the following pairs of primers:\n";
  for (const pairOfEnds& pair : aPairsOfEnds_) {
    const contigEndd& a = aContigEnds_[size_t(pair.n1)];
    const contigEndd& b = aContigEnds_[size_t(pair.n2)];
    const primerType& pa = a.aCandidates_[size_t(a.nChosen_)];
    const primerType& pb = b.aCandidates_[size_t(b.nChosen_)];
    soPairs += "   " + a.soOligoName_ + ": " + RWCString(pa.pBases_, size_t(pa.nPrimerLength_)) + "   " + b.soOligoName_ +
               ": " + RWCString(pb.pBases_, size_t(pb.nPrimerLength_)) + "\n";
  }
  fprintf(pFile, "%s", soPairs.data());
  if (pCP->bPelorunDoExperiments_ && pCP->bPelorunTagOligosWhenDoExperiments_ && pAssembly &&
      pAssembly->pChosenPrimersForPelorunPCR_) {
    auto* pTags = static_cast<RWTPtrOrderedVector<oligoTag>*>(pAssembly->pChosenPrimersForPelorunPCR_);
    for (contigEndd& end : aContigEnds_) {
      primerType& p = end.aCandidates_[size_t(end.nChosen_)];
      // Exclusive-or of the two flags: a bottom-strand primer on an uncomplemented contig, or a
      // top-strand primer on a complemented one, gives true.
      const bool bComplemented = !p.bTopStrandNotBottomStrand_ != end.pContig_->bComplemented_;
      oligoTag* pTag = pMakeOligoTagForPrimer(&p, true, bComplemented, 666, soPairs);
      pTag->soOligoName_ = end.soOligoName_;
      pTags->append(pTag);
    }
  }
}

void installMultiplexPCR() {
  // Each call copies the raw arrays into vectors and runs a fresh picker, so no ends, pairs or
  // comparison count carry over between calls. The Assembly argument is ignored; the picker takes
  // the assembly from the contigs.
  setSuggestMultiplexPCR([](Assembly*, Contig** apContigs, const unsigned char* aucEnds, int nEnds) {
    RWTPtrOrderedVector<Contig> aContigs(size_t(nEnds), "pelorunPCR unoriented contigs");
    RWTValOrderedVector<unsigned char> aEnds(size_t(nEnds), "pelorunPCR unoriented ends");
    for (int n = 0; n < nEnds; ++n) {
      aContigs.append(apContigs[n]);
      aEnds.append(aucEnds[n]);
    }
    pickCombinationsOfPCRPrimers picker;
    picker.suggestPCRIfNecessaryForClosingGaps(&aContigs, &aEnds);
  });
}
