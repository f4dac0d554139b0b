/*
 * Runs the thinning batch mode. doIt loads the ace file, checks the histogram interval and calls
 * doItMore. doItMore records each contig's depth histogram, thins the contig with
 * makeOneContigShallower and records the histogram again, then places mates still waiting for
 * contigs that were already thinned. Thinning turns high-quality base counts per allele and column
 * into quotas of wanted reads, then offers reads best first, keeping a read that meets any
 * positive quota and subtracting its bases from the quotas. aMarked_ persists across contigs, so
 * no read is chosen twice. Finally every remaining read is written into numbered phd balls that
 * are named together with the new ace file, and these balls are deleted if saving fails.
 */
#include "shallowerDepth.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "assembly.h"
#include "batchSaving.h"
#include "batchStartup.h"
#include "commandLine.h"
#include "contig.h"
#include "locatedFragment.h"
#include "ntide.h"
#include "outputsNamedTogether.h"
#include "safeOutputFile.h"
#include "soAddCommas.h"
#include "soGetDateTime.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "szGetSorvelVersionText.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

// Bases that are none of a, c, g, t or * map to this index and are never counted, so the arrays at
// this index are left unsized and never read.
const int nNoAllele = 4;

// where the new balls go, beside the ace files' directory
const char soPhdBallDirectory[] = "../phdball_dir";

// a, c, g and t in either case map to 0 to 3, the pad '*' maps to 5, and any other character maps
// to nNoAllele.
int nBaseNumber(char c) {
  switch (c) {
    case 'a': case 'A': return 0;
    case 'c': case 'C': return 1;
    case 'g': case 'G': return 2;
    case 't': case 'T': return 3;
    case '*': return 5;
    default: return nNoAllele;
  }
}

const sorvelParameters* pParameters() { return sorvelParameters::pGlobalSorvelParameters_; }

bool bHighQuality(const Ntide& nt) {
  // The test uses >=, so a base exactly at the setting counts as high quality.
  return nQualityForArithmetic(nt.ucQuality_) >= pParameters()->nShallowerDepthOfCoverageHighQuality_;
}

// the trimmed range of a read in a contig of padded length L
void getTrimmedRange(const LocatedFragment* p, int L, int& nFrom, int& nTo) {
  // Example: aligned 10..200, trim 15, L 180 gives 25..180. A read shorter than twice the trim
  // gives nFrom > nTo, which is an empty range.
  const int nTrim = pParameters()->nShallowerDepthBasesToTrimOnReadEnds_;
  nFrom = std::max(1, p->nGetAlignStart() + nTrim);
  nTo = std::min(L, p->nGetAlignEnd() - nTrim);
}

// A new phd ball that cannot be made ends the run with the ball's name and
// the reason; a failure while it is written keeps the ball's own message.
void reportPhdBallFailure(const char* szPath, bool bOpening, int nErrno) {
  if (!bOpening) return;
  // errno is set back before soGetErrno, so the message describes the failure that was passed in
  // and not a later one.
  errno = nErrno;
  throw InputDataError(RWCString("could not open file ") + szPath + " due to error " + soGetErrno() +
                       "\nError from file shallowerDepth.cpp line " + RWCString(long(__LINE__)) + "\n");
}

FILE* pOutput() {
  const sorvelParameters* pCP = pParameters();
  // Falls back to stdout when there are no parameters or no output file.
  return pCP && pCP->pOutput_ ? pCP->pOutput_ : stdout;
}

}  // namespace

void (*pfnPrintShallowerDepthRunHeader)(const RWCString& soAceFileName, const RWCString& soID) = nullptr;

bool bDoReadsHaveAnyHighQualityDiscrepancies(LocatedFragment* pRead1, LocatedFragment* pRead2) {
  const int nTrim = pParameters()->nShallowerDepthBasesToTrimOnReadEnds_;
  // The compared range is pRead1's trimmed range intersected with pRead2's untrimmed aligned
  // range. Example: read1 50..300, read2 100..400, trim 20 gives 100..280. An empty range returns
  // false.
  const int nFrom = std::max(pRead2->nGetAlignStart(), pRead1->nGetAlignStart() + nTrim);
  const int nTo = std::min(pRead1->nGetAlignEnd() - nTrim, pRead2->nGetAlignEnd());
  for (int p = nFrom; p <= nTo; ++p) {
    const Ntide nt1 = pRead1->ntGetFragFromConsPos(p);
    const Ntide nt2 = pRead2->ntGetFragFromConsPos(p);
    // Bases are compared by their raw characters, and both bases must pass the high-quality test
    // for a difference to count.
    if (nt1.cBase_ != nt2.cBase_ && bHighQuality(nt1) && bHighQuality(nt2)) return true;
  }
  return false;
}

shallowerDepth::shallowerDepth(const FileName& filAceFile, const FileName& filNewAceFile)
    : filAceFile_(filAceFile), filNewAceFile_(filNewAceFile) {}

shallowerDepth::~shallowerDepth() = default;

void shallowerDepth::doIt() {
  automatedSorvelInit(filAceFile_);
  openLogFiles(filAceFile_);
  // Checked before any work, because printHistogramsOfDepthOfCoverage divides by this interval and
  // steps down by it; a value of zero could never advance.
  if (pParameters()->nShallowerDepthOfCoverageHistogramInterval_ < 1)
    throw InputDataError("sorvel.shallowerDepthOfCoverageHistogramInterval must be at least 1 but was " +
                         RWCString(long(pParameters()->nShallowerDepthOfCoverageHistogramInterval_)) + "\n");
  // Printed only when the program has installed the hook.
  if (pfnPrintShallowerDepthRunHeader) pfnPrintShallowerDepthRunHeader(RWCString(filAceFile_.data()), RWCString(""));
  doItMore();
  // The balls are named only once all are written, and the ace file that
  // names them is saved right after; a run killed in between leaves a note
  // by which the next run takes the balls away again before it numbers its
  // own.
  outputsNamedTogether naming(soPhdBallDirectory);
  try {
    writeNewPhdBalls();
    // The ace file name is chosen after the balls are written and before naming, because it is
    // given to naming as the last file.
    filNewAceFile_ = filChooseNewAceFileName(filAceFile_, filNewAceFile_);
    // with no read left there is no ball, and nothing to name with the ace
    // file: the ball directory is not needed
    if (!aBalls_.empty()) {
      for (std::unique_ptr<safeOutputFile>& p : aBalls_) naming.add(p.get());
      naming.setLastFile(filNewAceFile_.data());
      naming.nameAll();
    }
    // This message goes to the log output when one is set and otherwise to stderr, unlike pOutput,
    // which falls back to stdout.
    fprintf(pParameters() && pParameters()->pOutput_ ? pParameters()->pOutput_ : stderr, "writing new ace file %s\n",
            filNewAceFile_.data());
    saveAssemblyOfBatchRun(SorVel::pGlobalSorVel_->pAssembly_, filNewAceFile_);
    // Called only after saveAssemblyOfBatchRun has returned without throwing.
    naming.finished();
  } catch (...) {
    // balls that no saved ace file names would only be found by the next
    // run, which would then number its own balls after them
    for (const FileName& fil : aBallsWritten_) unlink(fil.data());
    // Clearing destroys the safeOutputFile objects before the exception is rethrown.
    aBalls_.clear();
    throw;
  }
  fprintf(stderr, "See output in %s\n", pParameters()->soLogFileName_.data());
}

void shallowerDepth::doItMore() {
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  pAssembly->setContigTemplateArrays();
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) {
    Contig* pContig = pAssembly->pGetContig(n);
    // The same contig is measured before and after thinning, so each padded column counts once in
    // each histogram.
    addToHistogramOfDepthOfCoverage(pContig, true);
    makeOneContigShallower(pContig);
    addToHistogramOfDepthOfCoverage(pContig, false);
  }
  // Mates queued for contigs that were thinned earlier are placed here. Mates queued for later
  // contigs were already chosen when those contigs were reached.
  if (pParameters()->bShallowerDepthIncludeMates_) assignRemainingMates();
  // The read set has changed, so the name-sorted list is marked out of date.
  pAssembly->setReadsSortedByReadNameOutOfDate();
  pAssembly->setNumberOfReadsInAssemblyAccurate();
  printHistogramsOfDepthOfCoverage();
}

void shallowerDepth::setTargetDepthForEachPositionEachAllele(Contig* pContig) {
  const int L = pContig->length();
  for (int b = 0; b < 6; ++b) {
    if (b == nNoAllele) continue;
    // Indexed by padded position 1..L, so size L + 1 leaves index 0 unused.
    aReadDepthArraysByBase_[b].assign(size_t(L + 1), 0);
  }
  for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n) {
    LocatedFragment* p = pContig->apLocatedFragment_[size_t(n)];
    p->setAverageBaseQuality();
    int nFrom, nTo;
    getTrimmedRange(p, L, nFrom, nTo);
    for (int c = nFrom; c <= nTo; ++c) {
      const Ntide nt = p->ntGetFragFromConsPos(c);
      const int b = nBaseNumber(nt.cBase_);
      if (b != nNoAllele && bHighQuality(nt)) ++aReadDepthArraysByBase_[b][size_t(c)];
    }
  }
  // Quotas are computed in long long so that target times count cannot overflow int.
  const long long nTarget = pParameters()->nShallowerDepthTargetDepth_;
  for (int c = 1; c <= L; ++c) {
    long long T = 0;
    for (int b = 0; b < 6; ++b)
      if (b != nNoAllele) T += aReadDepthArraysByBase_[b][size_t(c)];
    for (int b = 0; b < 6; ++b) {
      if (b == nNoAllele) continue;
      int& nCount = aReadDepthArraysByBase_[b][size_t(c)];
      // Example: target 10, column counts a = 30 and g = 3, T = 33. a wants 10*30/33 = 9, and g
      // wants 10*3/33 = 0, which the next line raises to 1. An allele seen in any high-quality
      // read therefore keeps at least one read, and a column with T = 0 wants nothing.
      long long nWanted = T >= 1 ? nTarget * nCount / T : 0;
      if (nWanted == 0 && nCount > 0) nWanted = 1;
      nCount = int(nWanted);
    }
  }
}

void shallowerDepth::decrementAlleleArrays(LocatedFragment* pLocFrag) {
  int nFrom, nTo;
  // Uses the same trimmed range and high-quality test as the counting, so a chosen read lowers the
  // quotas it was counted towards. Quotas may go below zero; the selection treats anything at or
  // below zero as met.
  getTrimmedRange(pLocFrag, pLocFrag->pContig_->length(), nFrom, nTo);
  for (int c = nFrom; c <= nTo; ++c) {
    const Ntide nt = pLocFrag->ntGetFragFromConsPos(c);
    const int b = nBaseNumber(nt.cBase_);
    if (b != nNoAllele && bHighQuality(nt)) --aReadDepthArraysByBase_[b][size_t(c)];
  }
}

void shallowerDepth::choose(LocatedFragment* p) {
  // Every choice goes through here, so aDesiredReadsOneContig3_, aMarked_ and the quotas stay in
  // step. The quota arrays must belong to the read's contig, because decrementAlleleArrays indexes
  // them by that contig's length.
  aDesiredReadsOneContig3_.push_back(p);
  aMarked_.insert(p);
  decrementAlleleArrays(p);
}

// Runs at the start of a contig's selection, after its quotas are set, so mates queued by earlier
// contigs are kept first and reduce the quotas before this contig's own reads compete.
void shallowerDepth::addMatesToChosenReadsInOtherContigs(Contig* pContig) {
  auto it = aMatesByContig_.find(pContig);
  if (it == aMatesByContig_.end()) return;
  for (LocatedFragment* p : it->second) {
    if (bMarked(p)) continue;
    // A queued mate without a mate link of its own stops the run as a failed assertion.
    if (!p->pMate_) throwFailedAssertion("shallowerDepth.cpp", __LINE__, "pLocFrag->pMate_");
    fprintf(pOutput(),
            "addMatesToChosenReadsInOtherContigs adding mate %s since already chosen its mate which is probably %s\n",
            p->soGetName().data(), p->pMate_->soGetName().data());
    choose(p);
  }
}

void shallowerDepth::makeOneContigShallower(Contig* pContig) {
  const sorvelParameters* pCP = pParameters();
  FILE* pOut = pOutput();
  const int L = pContig->length();
  // The quotas must be set before queued mates are chosen below, because choose subtracts from
  // them.
  setTargetDepthForEachPositionEachAllele(pContig);
  aDesiredReadsOneContig2_.clear();

  // Pass 0 takes complemented reads and pass 1 uncomplemented ones, so a group only ever holds
  // reads of one strand; both passes append to aDesiredReadsOneContig2_.
  for (int nPass = 0; nPass < 2; ++nPass) {
    const bool bComplemented = nPass == 0;
    aReadsSortedByPosition_.clear();
    for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n) {
      LocatedFragment* p = pContig->apLocatedFragment_[size_t(n)];
      if (p->bComplemented_ != bComplemented) continue;
      p->setAverageBaseQuality();
      aReadsSortedByPosition_.push_back(p);
    }
    // Sorted by aligned start, then end, then rising average quality, so within a group of equal
    // extent the best read comes last.
    std::stable_sort(aReadsSortedByPosition_.begin(), aReadsSortedByPosition_.end(),
                     [](const LocatedFragment* p1, const LocatedFragment* p2) {
                       if (p1->nGetAlignStart() != p2->nGetAlignStart()) return p1->nGetAlignStart() < p2->nGetAlignStart();
                       if (p1->nGetAlignEnd() != p2->nGetAlignEnd()) return p1->nGetAlignEnd() < p2->nGetAlignEnd();
                       return p1->fAverageBaseQuality_ < p2->fAverageBaseQuality_;
                     });
    fprintf(pOut, "%s aReadsSortedByPosition_.length() = %d\n", pContig->soGetName().data(),
            int(aReadsSortedByPosition_.size()));
    // groups of the same extent, from the end of the list
    int nEnd = int(aReadsSortedByPosition_.size()) - 1;
    while (nEnd >= 0) {
      int nStart = nEnd;
      LocatedFragment* pLast = aReadsSortedByPosition_[size_t(nEnd)];
      // Extends the group to the left while start and end both match those of the group's last
      // read.
      while (nStart - 1 >= 0 && aReadsSortedByPosition_[size_t(nStart - 1)]->nGetAlignStart() == pLast->nGetAlignStart() &&
             aReadsSortedByPosition_[size_t(nStart - 1)]->nGetAlignEnd() == pLast->nGetAlignEnd())
        --nStart;
      // The group's last and best read is always kept. Every other read is kept only if it has a
      // high-quality discrepancy with each read kept so far. Example: with A best, B matching A
      // and C differing from A, C is kept and B is dropped.
      std::vector<LocatedFragment*> aKept{pLast};
      for (int n = nEnd - 1; n >= nStart; --n) {
        LocatedFragment* pCandidate = aReadsSortedByPosition_[size_t(n)];
        bool bDifferentFromAll = true;
        for (LocatedFragment* pKept : aKept)
          if (!bDoReadsHaveAnyHighQualityDiscrepancies(pKept, pCandidate)) {
            bDifferentFromAll = false;
            break;
          }
        if (bDifferentFromAll) aKept.push_back(pCandidate);
      }
      aDesiredReadsOneContig2_.insert(aDesiredReadsOneContig2_.end(), aKept.begin(), aKept.end());
      nEnd = nStart - 1;
    }
  }
  fprintf(pOut, "%s aDesiredReadsOneContig2_.length() = %d\n", pContig->soGetName().data(),
          int(aDesiredReadsOneContig2_.size()));
  // Both strands are merged and sorted by falling average quality, so each column's quota goes to
  // better reads first; the stable sort keeps group order among reads of equal quality.
  std::stable_sort(aDesiredReadsOneContig2_.begin(), aDesiredReadsOneContig2_.end(),
                   [](const LocatedFragment* p1, const LocatedFragment* p2) {
                     return p1->fAverageBaseQuality_ > p2->fAverageBaseQuality_;
                   });

  aDesiredReadsOneContig3_.clear();
  // Queued mates for this contig are chosen before any of its own candidates.
  if (pCP->bShallowerDepthIncludeMates_) addMatesToChosenReadsInOtherContigs(pContig);
  for (LocatedFragment* p : aDesiredReadsOneContig2_) {
    if (bMarked(p)) continue;
    int nFrom, nTo;
    getTrimmedRange(p, L, nFrom, nTo);
    bool bWanted = false;
    // A read is wanted as soon as one of its trimmed high-quality bases meets a positive quota for
    // its allele in that column; the scan stops at the first such column.
    for (int c = nFrom; c <= nTo && !bWanted; ++c) {
      const Ntide nt = p->ntGetFragFromConsPos(c);
      const int b = nBaseNumber(nt.cBase_);
      if (b == nNoAllele || !bHighQuality(nt) || aReadDepthArraysByBase_[b][size_t(c)] <= 0) continue;
      fprintf(pOut, "want read %s due to %d (%d) base %c\n", p->soGetName().data(), pContig->nUnpaddedIndex(c), c,
              nt.cBase_);
      bWanted = true;
    }
    if (!bWanted) continue;
    choose(p);
    LocatedFragment* pMate = p->pMate_;
    // With mates included, the unmarked mate of a chosen read is chosen at once when it is in this
    // contig. Otherwise it is queued, both in the flat list and under its own contig, until that
    // contig is thinned or assignRemainingMates runs.
    if (!pCP->bShallowerDepthIncludeMates_ || !pMate || bMarked(pMate)) continue;
    if (pMate->pContig_ == pContig) {
      fprintf(pOut, "adding mate %s since choosing %s\n", pMate->soGetName().data(), p->soGetName().data());
      choose(pMate);
    } else {
      fprintf(pOut, "adding to list mate %s since choosing %s\n", pMate->soGetName().data(), p->soGetName().data());
      aMatesInOtherContigs_.push_back(pMate);
      aMatesByContig_[pMate->pContig_].push_back(pMate);
    }
  }
  fprintf(pOut, "%s aDesiredReadsOneContig3_.length() = %d\n", pContig->soGetName().data(),
          int(aDesiredReadsOneContig3_.size()));

  // the contig keeps the chosen reads only; the others are in no contig any more
  pContig->apLocatedFragment_.clear();
  // The read array is emptied and refilled with only the chosen reads, then resorted.
  pContig->apLocatedFragment_.resize(aDesiredReadsOneContig3_.size() + 1);
  for (LocatedFragment* p : aDesiredReadsOneContig3_) pContig->apLocatedFragment_.append(p);
  pContig->apLocatedFragment_.resort();
  // Base segments can point to dropped reads, so all of them are destroyed, and the read lists are
  // flagged and fixed for the new read set.
  pContig->baseSegArray_.clearAndDestroy();
  pContig->bReadListsNeedFixing_ = true;
  pContig->fixReadLists();
  pContig->updateFirstAndLastDisplayableContigPos();
  pContig->setChanged();
}

void shallowerDepth::assignRemainingMates() {
  // A copy is stably sorted by contig pointer only to group each contig's mates, so each contig is
  // finished once after its run of mates.
  std::vector<LocatedFragment*> aMates = aMatesInOtherContigs_;
  std::stable_sort(aMates.begin(), aMates.end(), [](const LocatedFragment* p1, const LocatedFragment* p2) {
    return std::less<Contig*>()(p1->pContig_, p2->pContig_);
  });
  auto finish = [](Contig* pContig) {
    pContig->apLocatedFragment_.resort();
    pContig->bReadListsNeedFixing_ = true;
    pContig->fixReadLists();
    pContig->updateFirstAndLastDisplayableContigPos();
  };
  Contig* pCurrent = nullptr;
  for (LocatedFragment* p : aMates) {
    // Mates that were already marked, by their own contig's thinning or by an earlier entry, are
    // skipped.
    if (bMarked(p)) continue;
    // A contig is finished when its run of mates ends, and the last one after the loop.
    if (pCurrent && pCurrent != p->pContig_) finish(pCurrent);
    pCurrent = p->pContig_;
    pCurrent->addLocatedFragment(p);
    aMarked_.insert(p);
    fprintf(pOutput(), "assignRemainingMates adding mate read %s to %s\n", p->soGetName().data(),
            pCurrent->soGetName().data());
  }
  if (pCurrent) finish(pCurrent);
}

void shallowerDepth::addToHistogramOfDepthOfCoverage(Contig* pContig, bool bOriginal) {
  const int L = pContig->length();
  // A difference array: +1 at each read's clipped start and -1 just past its end, so the running
  // sum below gives the depth of every column; size L + 2 holds the -1 at L + 1. Example: reads
  // 1..5 and 3..8 with L = 8 give depths 1,1,2,2,2,1,1,1.
  std::vector<int> aReadDepth(size_t(L + 2), 0);
  for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n) {
    const LocatedFragment* p = pContig->apLocatedFragment_[size_t(n)];
    const int nFrom = std::max(1, p->nAlignClipStart_);
    const int nTo = std::min(L, p->nAlignClipEnd_);
    if (nFrom > nTo) continue;
    ++aReadDepth[size_t(nFrom)];
    --aReadDepth[size_t(nTo + 1)];
  }
  int nDepth = 0, nMax = 0;
  for (int c = 1; c <= L; ++c) {
    nDepth += aReadDepth[size_t(c)];
    aReadDepth[size_t(c)] = nDepth;
    nMax = std::max(nMax, nDepth);
  }
  if (bOriginal) {
    // Both histograms grow together and always have the same length, which the printing relies on
    // when it reads the revised counts up to the original size.
    while (int(aHistogramOfOriginalDepth_.size()) < nMax + 1) {
      aHistogramOfOriginalDepth_.push_back(0);
      aHistogramOfRevisedDepth_.push_back(0);
    }
    // Columns that no read covers count in entry 0.
    for (int c = 1; c <= L; ++c) ++aHistogramOfOriginalDepth_[size_t(aReadDepth[size_t(c)])];
  } else {
    for (int c = 1; c <= L; ++c) {
      const size_t d = size_t(aReadDepth[size_t(c)]);
      // When a revised depth reaches past the current size, both histograms grow together so their
      // lengths stay equal.
      if (d >= aHistogramOfRevisedDepth_.size()) {
        aHistogramOfOriginalDepth_.resize(d + 1, 0);
        aHistogramOfRevisedDepth_.resize(d + 1, 0);
      }
      ++aHistogramOfRevisedDepth_[d];
    }
  }
}

void shallowerDepth::printHistogramsOfDepthOfCoverage() {
  FILE* pOut = pOutput();
  const int w = pParameters()->nShallowerDepthOfCoverageHistogramInterval_;
  const int N = int(aHistogramOfOriginalDepth_.size());
  fprintf(pOut, "range of depth,        original    revised cum orig  cum revised\n");
  fprintf(pOut, "(in # of base pos)\n");
  // Bins of width w are printed from the highest down, so the cumulative columns add up from the
  // deepest bins. Example: 12 entries and w = 5 give bins starting at 10, 5 and 0, and the first
  // bin holds depths 10 and 11.
  long long nCumOriginal = 0, nCumRevised = 0;
  // with no entries (no contig) the one bin from 0 is written, all zero
  for (int nLow = N == 0 ? 0 : ((N - 1) / w) * w; nLow >= 0; nLow -= w) {
    long long B = 0, A = 0;
    for (int d = nLow; d <= std::min(nLow + w - 1, N - 1); ++d) {
      B += aHistogramOfOriginalDepth_[size_t(d)];
      A += aHistogramOfRevisedDepth_[size_t(d)];
    }
    nCumOriginal += B;
    nCumRevised += A;
    fprintf(pOut, "%6d <= x < %6d %10s %10s %10s %10s\n", nLow, nLow + w, soAddCommas(long(B)).data(),
            soAddCommas(long(A)).data(), soAddCommas(long(nCumOriginal)).data(),
            soAddCommas(long(nCumRevised)).data());
  }
}

void shallowerDepth::writeNewPhdBalls() {
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  // At least one read goes into each ball, even when the setting is zero or negative.
  const int nMaxReads = std::max(1, pParameters()->nMaxNumberOfReadsPerPhdBall_);
  // Existing phdBall items are removed from the back, so removeAt never shifts an index still to
  // be visited.
  for (int n = pAssembly->apWholeAssemblyItems_.length() - 1; n >= 0; --n)
    if (pAssembly->apWholeAssemblyItems_[size_t(n)]->soType_ == "phdBall")
      delete pAssembly->apWholeAssemblyItems_.removeAt(size_t(n));

  // the balls of an earlier run killed before its ace file was saved go
  // first, so that the numbers are those of an undisturbed run
  outputsNamedTogether::nUndoUnfinishedNamings(soPhdBallDirectory);
  // Each ball waits without a name until all are written; past a bound on
  // open files the finished ones are put aside under temporary names.
  const size_t nBallsKeptOpen = 64;
  safeOutputFile* pBall = nullptr;
  FileName filFirst;
  int nReadsInBall = 0;
  for (int c = 0; c < pAssembly->nNumContigs(); ++c) {
    Contig* pContig = pAssembly->pGetContig(c);
    for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n) {
      // A new ball opens before the first read and whenever the current ball holds nMaxReads
      // reads; with no reads at all, no ball is made.
      if (!pBall || nReadsInBall >= nMaxReads) {
        if (pBall && aBalls_.size() >= nBallsKeptOpen) pBall->park();
        FileName filBall;
        if (filFirst.isNull()) {
          const RWCString soFirst = RWCString(soPhdBallDirectory) + "/phd.ball.1";
          // a directory that cannot be listed (none there) is one where no
          // ball can be opened: said as for any ball that cannot be
          if (DIR* pDir = opendir(soPhdBallDirectory))
            closedir(pDir);
          else
            reportPhdBallFailure(soFirst.data(), true, errno);
          filFirst = FileName(soFirst).filFindOneHigherThanHighestVersion3();
          filBall = filFirst;
        } else {
          // Later balls take the first ball's number plus the count of balls made so far. Example:
          // if the first ball is phd.ball.7, the third ball is phd.ball.9.
          const int nDot = filFirst.last('.');
          filBall = FileName(filFirst(0, size_t(nDot + 1)) +
                             RWCString(atol(filFirst.data() + nDot + 1) + long(aBalls_.size())));
        }
        // reportPhdBallFailure is passed as the handler, so a ball that cannot be opened ends the
        // run with its path.
        aBalls_.emplace_back(new safeOutputFile(filBall.data(), ("could not write phd ball " + filBall + "\n").data(),
                                                reportPhdBallFailure));
        pBall = aBalls_.back().get();
        // The name is recorded right after the ball is created, so a later failure can delete the
        // file.
        aBallsWritten_.push_back(filBall);
        nReadsInBall = 0;
        // Each ball becomes a whole-assembly item, which is how the saved ace file names it.
        pAssembly->apWholeAssemblyItems_.append(new wholeAssemblyItem("phdBall", "sorvel", soGetDateTime(3), filBall));
      }
      // Reads are written in contig order, and in each contig in the order of its read array.
      pContig->apLocatedFragment_[size_t(n)]->writeReadToPhdBall(pBall->pFile());
      ++nReadsInBall;
    }
  }
}

void runShallowerDepth(const commandLineOptions& options) {
  shallowerDepth mode(options.soValue(eOptAce).c_str(), options.soValue(eOptNewAceFileName).c_str());
  mode.doIt();
}
