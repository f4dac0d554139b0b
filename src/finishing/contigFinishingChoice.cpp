// The per-contig driver, the universal-primer candidates and the greedy
// choice by expected errors fixed per dollar.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "contigFinishing.h"
#include "experiment.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "pelorunAssembly.h"
#include "pelorunModelRead.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "subcloneTemplateQueries.h"
#include "vek_exception.h"
#include "weakRegionChoice.h"

namespace {

// Plans finishing reads for one contig, each scored by the expected errors it would fix.
// batchFindFinishingReads builds the candidate reads in stages (resequenced and de novo
// universal-primer reads, then custom-primer reads) and hands each list to
// chooseExperimentsToCoverLowQualityRegionsAndGaps2. That loop greedily takes the candidate with
// the most errors fixed per dollar, applies it to the per-base error probabilities and rescores
// the candidates it overlaps, until the contig reaches its target or no candidate is left.
// errorTotals rechecks the running error totals after each pick at the cost of the changed bases
// only. saveStateOfConsensus and restoreStateOfConsensus bracket a redundancy pass by blending the
// chosen reads' effect back toward the saved state.
sorvelParameters* pParameters() { return pModelParameters(); }

// Falls back to stderr when no output file is set, so every report below always has somewhere to
// go.
FILE* pOut() {
  FILE* p = pParameters()->pOutput_;
  return p ? p : stderr;
}

// Flushed at once so a progress message shows before the long step that follows it.
void writeAndFlush(const char* sz) {
  fputs(sz, pOut());
  fflush(pOut());
}

// No candidate fixing fewer expected errors than this is ever created or chosen.
double dMinimumErrorsFixed() { return pParameters()->dPelorunMinNumberOfErrorsFixedByAnExpToUse_; }

// The expected errors of the consensus and of the extended contig kept up
// to date in sums of blocks of bases, so that checking the running totals
// after each choice costs the bases the choice changed, not the contig.
// Summed in another order than base by base, they may differ from that sum
// in the last bits: how much at most is dRoundingBound().
class errorTotals {
 public:
  // Splits the array's range into three parts: bases up to 0, the consensus 1..L, and bases past
  // L. E.g. a range -100..1200 with L = 1000 gives -100..0, 1..1000 and 1001..1200; the middle
  // part has (999 / 512 + 1) = 2 blocks. A part whose nLast is below its nFirst gets no blocks.
  errorTotals(const offsetArray<double>& a, int L) : a_(a) {
    aParts_[0].nFirst = a.nFirst();
    aParts_[0].nLast = std::min(0, a.nLast());
    aParts_[1].nFirst = std::max(1, a.nFirst());
    aParts_[1].nLast = std::min(L, a.nLast());
    aParts_[2].nFirst = std::max(L + 1, a.nFirst());
    aParts_[2].nLast = a.nLast();
    for (part& p : aParts_) {
      p.aBlocks.assign(p.nLast >= p.nFirst ? size_t((p.nLast - p.nFirst) / nBlock + 1) : 0, 0.0);
      for (size_t b = 0; b < p.aBlocks.size(); ++b) sumBlock(p, b);
    }
  }
  // after the bases nFrom .. nTo changed
  void refresh(int nFrom, int nTo) {
    for (part& p : aParts_) {
      const int l = std::max(nFrom, p.nFirst);
      const int r = std::min(nTo, p.nLast);
      if (l > r) continue;
      for (size_t b = size_t((l - p.nFirst) / nBlock); b <= size_t((r - p.nFirst) / nBlock); ++b) sumBlock(p, b);
    }
  }
  // Only the bases 1..L count toward the consensus, while the extended total adds the parts off
  // both ends.
  double dConsensus() const { return dPart(aParts_[1]); }
  double dExtendedContig() const { return dPart(aParts_[0]) + dPart(aParts_[1]) + dPart(aParts_[2]); }
  // how far either total may lie from the same errors summed base by base
  double dRoundingBound() const {
    // The bound grows with the array length and with the size of the total, since both widen the
    // gap that reordered sums can have.
    return 4.0 * double(a_.length() + 8) * 1.2e-16 * (std::fabs(dExtendedContig()) + 1.0);
  }

 private:
  // Refreshing costs at most one block per touched part per base changed in it, plus one pass over
  // the block sums when a total is read.
  static const int nBlock = 512;
  struct part {
    int nFirst = 1, nLast = 0;
    std::vector<double> aBlocks;
  };
  // Block b covers nFirst + 512 b up to the part's end or 511 bases further, whichever comes
  // first.
  void sumBlock(part& p, size_t b) {
    const int l = p.nFirst + int(b) * nBlock;
    const int r = std::min(p.nLast, l + nBlock - 1);
    double d = 0.0;
    for (int x = l; x <= r; ++x) d += a_[x];
    p.aBlocks[b] = d;
  }
  static double dPart(const part& p) {
    double d = 0.0;
    for (double dBlock : p.aBlocks) d += dBlock;
    return d;
  }
  // A reference, not a copy: the blocks read the live probabilities, so refresh must come after
  // the bases have been changed in place, and the array must outlive this object.
  const offsetArray<double>& a_;
  part aParts_[3];
};

// A total that agrees with the running one: the same test, within 1e-6, as
// on the totals summed base by base, unless it is too close to call.
enum class agreement { yes, no, tooClose };
// E.g. a running 10.0 against a block total 10.0000008 gives d = 8e-7; with a rounding bound of
// 1e-6 that is within the bound of the 1e-6 cutoff, so tooClose; with a bound of 1e-8 it is yes.
agreement agreementOf(double dTotal, double dRunning, double dRounding) {
  const double d = std::fabs(dTotal - dRunning);
  if (std::fabs(d - 0.000001) <= dRounding) return agreement::tooClose;
  return d <= 0.000001 ? agreement::yes : agreement::no;
}

// Where a read resequenced from the start of an existing read would lie:
// it starts where that read's clipped alignment does and runs the model
// read's length along its strand, within the template's known ends.
void resequencingReadWindow(LocatedFragment* pRead, subcloneTTemplate* pTemplate, int& nStart, int& nLeft,
                            int& nRight) {
  // E.g. with a model read of 500 bases, an uncomplemented read clipped from 300 gives 300..799,
  // and a complemented one clipped to end at 1200 gives 701..1200. The template clipping below can
  // leave nLeft above nRight, which the callers treat as no read.
  const int M = pelorunModelRead::pGetRunModel()->nLength();
  const bool bComplemented = pRead->bIsComplemented();
  nStart = bComplemented ? pRead->nGetAlignClipEndUnpadded() : pRead->nGetAlignClipStartUnpadded();
  nLeft = bComplemented ? nStart - M + 1 : nStart;
  nRight = bComplemented ? nStart : nStart + M - 1;
  if (pTemplate->bExactStart_) nLeft = std::max(nLeft, pTemplate->nUnpaddedStart_);
  if (pTemplate->bExactEnd_) nRight = std::min(nRight, pTemplate->nUnpaddedEnd_);
}

}  // namespace

// ---- B. the per-contig driver ----

void contigFinishing::batchFindFinishingReads() {
  sorvelParameters* pCP = pParameters();
  FILE* pFile = pOut();
  const char* szContig = pContig_->soGetName().data();
  // The per-base error probabilities are computed only the first time this contig is worked on.
  if (pUnpaddedErrorProbabilities_.bEmpty()) setUnpaddedErrorProbabilitiesAndMore();
  // the primers of the sites likely to be tried, looked for while the
  // reads with universal primers are chosen; ended on every way out
  lookForPrimersEarly();
  // A local guard whose destructor calls endEarlySearch, so a return or an exception thrown from
  // the steps below both end the early search.
  struct earlySearchEnd {
    contigFinishing* p;
    ~earlySearchEnd() { p->endEarlySearch(); }
  } earlySearchEnd{this};
  fprintf(pFile, "\n\nCONTIG: %s ( with %d reads and length %d )\n", szContig, pContig_->nGetNumberOfFragsInContig(),
          L_);
  // Must run before the error estimates below are printed, as they are printed as it leaves them.
  setUpForCreatingExperimentsList();
  fprintf(pFile, "Estimated number of errors in consensus (not including doNotFinish tags): %.2f\n",
          dExpectedNumberOfErrorsInConsensus_);
  fprintf(pFile, "Estimated number of errors in contig (includes gaps on ends): %.2f\n",
          dExpectedNumberOfErrorsInExtendedContig_);
  fprintf(pFile, "Target number of errors for contig: %.2f\n\n", dTargetNumberOfErrors_);
  if (pContig_->bIsThisEndTheEndOfTheClone(nLeftGap))
    fprintf(pFile, "Left end of contig %s is one end of the clone\n", szContig);
  if (pContig_->bIsThisEndTheEndOfTheClone(nRightGap))
    fprintf(pFile, "Right end of contig %s is one end of the clone\n", szContig);
  dealWithContigEnds();

  const bool bWork = pCP->bPelorunCoverLowConsensusQualityRegions_ || pCP->bPelorunCloseGaps_;
  // The emulation path builds all three candidate lists at once and chooses from them in a single
  // pass; it takes none of the save, redundancy and restore steps below.
  if (pCP->bPelorunEmulate9_66Behavior_) {
    if (bWork) chooseExperimentsToCoverLowQualityRegionsAndGapsFor9_66();
  } else if (bWork) {
    // Saved before any read is chosen, so the redundancy pass below can start again from this
    // state.
    saveStateOfConsensus();
    if (pCP->bPelorunNearGapsSuggestEachMissingReadOfReadPairs_) {
      if (pCP->bPelorunAllowDeNovoUniversalPrimerSubcloneReads_) {
        fprintf(pFile, "\n\nChoosing de novo universal primer reads to try to close gaps\n\n");
        nearGapsSuggestEachMissingReadOfReadPairs();
      } else {
        fprintf(pFile,
                "\n\nYou have specified:\nsorvel.pelorunAllowDeNovoUniversalPrimerSubcloneReads: "
                "false\nsorvel.pelorunNearGapsSuggestEachMissingReadOfReadPairs: true\nso pelorun will *not* suggest "
                "each missing read of read pairs\n");
      }
    }
    fprintf(pFile, "\n\nChoosing universal primer reads to cover low quality regions and close gaps...\n\n");
    createUniversalPrimerExperimentCandidatesList();
    chooseExperimentsToCoverLowQualityRegionsAndGaps(true);
    // With redundancy above 1, the first pick's effect is partly undone by
    // restoreStateOfConsensus, the totals and candidate scores are recomputed, and a second pick
    // finds more universal reads over the same weak regions. The consensus is then rebuilt from
    // the saved state with every chosen universal read applied, and the candidates are cleared
    // before custom primers are listed.
    if (pCP->dPelorunRedundancy_ > 1.0) {
      lookForWeakRegionPrimersEarly();
      restoreStateOfConsensus();
      recalculateCurrentExpectedNumberOfErrorsForThisContig(dExpectedNumberOfErrorsInConsensus_,
                                                            dExpectedNumberOfErrorsInExtendedContig_);
      recalculateErrorsFixedOfExperimentCandidates();
      fprintf(pFile, "\n\nChoosing redundant univeral primer reads to cover low quality regions and close gaps...\n\n");
      chooseExperimentsToCoverLowQualityRegionsAndGaps(true);
      restoreStateOfConsensus();
      recalculateConsensusUsingAllChosenUniversalPrimerExperiments();
      recalculateCurrentExpectedNumberOfErrorsForThisContig(dExpectedNumberOfErrorsInConsensus_,
                                                            dExpectedNumberOfErrorsInExtendedContig_);
      clearExperimentCandidatesList();
    }
    // Custom-primer reads are listed and chosen only after the universal ones, against the errors
    // those leave behind.
    createCustomPrimerExperimentCandidatesList();
    fprintf(pFile, "\n\nChoosing custom primer reads to cover low quality regions and close gaps...\n\n");
    chooseExperimentsToCoverLowQualityRegionsAndGaps(false);
    if (pCP->bPelorunCloseGaps_) warnUserIfCouldNotExtendContig();
  }
  // Runs whether or not the weak-region work above ran.
  if (pCP->bPelorunCoverSingleSubcloneRegions_) {
    fprintf(pFile, "\n\nChoosing custom primer reads to cover single subclone regions for contig %s\n\n", szContig);
    coverSingleSubcloneRegions();
  }
  fprintf(pFile, "Contig %s had %d suggested experiments.\n\n\n", szContig, aChosenExperiments_.length());
  clearExperimentCandidatesList();
  releaseSearchState();
}

// ---- universal-primer candidates ----

void contigFinishing::createUniversalPrimerExperimentCandidatesList() {
  // Each kind of universal-primer candidate is built only when its parameter allows it.
  sorvelParameters* pCP = pParameters();
  if (pCP->bPelorunAllowResequencingReads_) {
    writeAndFlush("creating list of possible experiments with universal primers...");
    createExperimentsWithResequencingUniversalPrimers();
    writeAndFlush("done\n");
  }
  if (pCP->bPelorunAllowDeNovoUniversalPrimerSubcloneReads_) {
    writeAndFlush(
        "creating list of possible experiments of reverses where there is only a forward or forwards where there is "
        "only a reverse...");
    createExperimentsWithFirstForwardsOrFirstReverses();
    writeAndFlush("done\n\n");
  }
}

void contigFinishing::createExperimentsWithResequencingUniversalPrimers() {
  errorsFixedReuse reuse(this);
  // the reads first, then what each fixes (on several threads), then the
  // candidates in the order of the reads
  std::vector<std::pair<LocatedFragment*, subcloneTTemplate*>> aReads;
  // For each usable template, keeps the read on each strand with the longest high-quality segment
  // among its universal-primer reads aligned in this contig; the strict > keeps the first read on
  // a tie, and the -1 start lets a read of length 0 still be chosen.
  for (int n = 0; n < pContig_->aSubcloneTemplates_.length(); ++n) {
    subcloneTTemplate* pTemplate = pContig_->aSubcloneTemplates_[n];
    if (!pTemplate->bOKToUse_) continue;
    LocatedFragment* pUncomplemented = nullptr;
    LocatedFragment* pComplemented = nullptr;
    int nBestUncomplemented = -1, nBestComplemented = -1;
    for (int r = 0; r < pTemplate->aReads_.length(); ++r) {
      LocatedFragment* pRead = pTemplate->aReads_[r];
      if (pRead->pContig_ != pContig_ || !pRead->bIsUniversalPrimerRead() || pRead->bWholeReadUnaligned_) continue;
      const int nLength = pRead->nGetHighQualitySegmentLengthSortOfUnpadded();
      if (pRead->bIsComplemented()) {
        if (nLength > nBestComplemented) {
          nBestComplemented = nLength;
          pComplemented = pRead;
        }
      } else if (nLength > nBestUncomplemented) {
        nBestUncomplemented = nLength;
        pUncomplemented = pRead;
      }
    }
    if (pUncomplemented) aReads.emplace_back(pUncomplemented, pTemplate);
    if (pComplemented) aReads.emplace_back(pComplemented, pTemplate);
  }
  std::vector<universalReadToScore> aScored;
  // Maps each read to its place in aScored, or size_t(-1) when the read was filtered out before
  // scoring.
  std::vector<size_t> aScoredOfRead(aReads.size(), size_t(-1));
  for (size_t n = 0; n < aReads.size(); ++n) {
    universalReadToScore r;
    if (!bResequencingReadToScore(aReads[n].first, aReads[n].second, r)) continue;
    aScoredOfRead[n] = aScored.size();
    aScored.push_back(r);
  }
  scoreUniversalReads(aScored);
  // Candidates are appended in the order of the reads, whatever order the scoring finished in.
  for (size_t n = 0; n < aReads.size(); ++n)
    if (aScoredOfRead[n] != size_t(-1))
      createExperimentWithResequencingUniversalPrimer(aReads[n].first, aReads[n].second,
                                                      aScored[aScoredOfRead[n]].dErrorsFixed);
}

// Filters a read before scoring: an empty window, a window without a run or stop when resequencing
// is limited to those, or an initial maximum of errors fixed below the threshold each drop it.
bool contigFinishing::bResequencingReadToScore(LocatedFragment* pRead, subcloneTTemplate* pTemplate,
                                               universalReadToScore& r) {
  sorvelParameters* pCP = pParameters();
  const bool bComplemented = pRead->bIsComplemented();
  int nStart, nLeft, nRight;
  resequencingReadWindow(pRead, pTemplate, nStart, nLeft, nRight);
  if (nLeft > nRight) return false;
  if (pCP->bPelorunAllowResequencingReadsOnlyForRunsAndStops_) {
    bool bRun = false, bStop = false;
    if (!bDoesRegionCrossARunOrStop(nLeft, nRight, bRun, bStop)) return false;
  }
  if (dGetInitialMaxErrorsFixed(nLeft, nRight) < dMinimumErrorsFixed()) return false;
  r.pTemplate = pTemplate;
  r.bTopStrand = !bComplemented;
  r.nStart = nStart;
  // When resequencing may not extend the contig, the read is scored on the consensus bases alone.
  r.bJustConsensus = !pCP->bPelorunAllowResequencingReadsToExtendContigs_;
  return true;
}

void contigFinishing::createExperimentWithResequencingUniversalPrimer(LocatedFragment* pRead,
                                                                      subcloneTTemplate* pTemplate,
                                                                      double dFixed) {
  sorvelParameters* pCP = pParameters();
  const bool bComplemented = pRead->bIsComplemented();
  int nStart, nLeft, nRight;
  // The window is recomputed exactly as the filter computed it, so the experiment covers the bases
  // that were scored.
  resequencingReadWindow(pRead, pTemplate, nStart, nLeft, nRight);
  // Scoring can lower the errors fixed below the threshold even after the read passed the initial
  // maximum.
  if (dFixed < dMinimumErrorsFixed()) return;
  experiment* pExp = new experiment;
  pExp->dErrorsFixed_ = dFixed;
  pExp->ucStrandAndChemistry_ = bComplemented ? BOTTOM_STRAND_TERMINATOR_READS : TOP_STRAND_TERMINATOR_READS;
  pExp->nReadType_ = pRead->bIsForwardNotReverseRead() ? nUniversalForward : nUniversalReverse;
  pExp->bCloneNotSubcloneTemplate_ = false;
  pExp->fCost_ = float(pCP->dPelorunCostOfResequencingUniversalPrimerSubcloneReaction_);
  pExp->pContig_ = pContig_;
  pExp->pSubcloneTemplate_ = pTemplate;
  pExp->nUnpaddedStartOfRead_ = nStart;
  pExp->nUnpaddedLeft_ = nLeft;
  pExp->nUnpaddedRight_ = nRight;
  pExp->bTopStrandNotBottomStrand_ = !bComplemented;
  pExp->bDeNovoNotResequence_ = false;
  if (pExp->nUnpaddedLeft_ > pExp->nUnpaddedRight_)
    throwFailedAssertion("contig4.cpp", __LINE__, "pExp->nUnpaddedLeft_ <= pExp->nUnpaddedRight_");
  // Called after every position and type field is set, since the error data is derived from them.
  setVariousErrorData(pExp);
  aExperimentCandidates_.append(pExp);
  // Prints the candidate when it matches the assembly's debug read, to trace why it is or is not
  // chosen later.
  if (pContig_->pAssembly_ && bFoundPelorunDebugRead(pContig_->pAssembly_, pExp)) {
    fprintf(pOut(), "\nfound debug read in createExperimentWithResequencingUniversalPrimer--printing:\n");
    pExp->print();
  }
}

void contigFinishing::createExperimentsWithFirstForwardsOrFirstReverses() {
  errorsFixedReuse reuse(this);
  sorvelParameters* pCP = pParameters();
  const int M = pelorunModelRead::pGetRunModel()->nLength();
  // Vector bases read at the start of a universal-primer read before the insert begins.
  const int v = pCP->nPelorunNumberOfVectorBasesAtBeginningOfAUniveralPrimerRead_;
  // the reads first, then what each fixes (on several threads), then the
  // candidates in the order of the reads
  std::vector<universalReadToScore> aScored;
  struct found {
    int nReadType, nLeft, nRight;
  };
  std::vector<found> aFound;
  for (int n = 0; n < pContig_->aSubcloneTemplates_.length(); ++n) {
    subcloneTTemplate* pTemplate = pContig_->aSubcloneTemplates_[n];
    bool bTopStrand = true;
    int nReadType = 0;
    if (!bOKToCallDeNovoUniversalPrimerRead(pTemplate, bTopStrand, nReadType, pContig_)) continue;
    // Skips templates already marked as used when a universal-primer read on them was chosen.
    if (pTemplate->bUsedForAnExperiment_) continue;
    int nStart, nLeft, nRight;
    // The read starts v bases outside the template and runs M bases, so only the part inside the
    // template is kept: template start 1000, v = 40, M = 500 gives start 960 and window
    // 1000..1459; a template end of 2000 on the bottom strand gives start 2040 and window
    // 1541..2000. With v of M or more the window is empty and skipped.
    if (bTopStrand) {
      nStart = pTemplate->nUnpaddedStart_ - v;
      nLeft = pTemplate->nUnpaddedStart_;
      nRight = nStart + M - 1;
    } else {
      nStart = pTemplate->nUnpaddedEnd_ + v;
      nLeft = nStart - M + 1;
      nRight = pTemplate->nUnpaddedEnd_;
    }
    if (nLeft > nRight) continue;
    if (dGetInitialMaxErrorsFixed2(nStart, bTopStrand) < dMinimumErrorsFixed()) continue;
    universalReadToScore r;
    r.pTemplate = pTemplate;
    r.bTopStrand = bTopStrand;
    r.nStart = nStart;
    aScored.push_back(r);
    // aFound grows only beside aScored, so the two stay index for index.
    aFound.push_back(found{nReadType, nLeft, nRight});
  }
  scoreUniversalReads(aScored);
  for (size_t n = 0; n < aScored.size(); ++n) {
    subcloneTTemplate* pTemplate = aScored[n].pTemplate;
    const bool bTopStrand = aScored[n].bTopStrand;
    const int nStart = aScored[n].nStart;
    const int nReadType = aFound[n].nReadType;
    const int nLeft = aFound[n].nLeft;
    const int nRight = aFound[n].nRight;
    const double dFixed = aScored[n].dErrorsFixed;
    if (dFixed < dMinimumErrorsFixed()) continue;
    experiment* pExp = new experiment;
    pExp->dErrorsFixed_ = dFixed;
    pExp->ucStrandAndChemistry_ = bTopStrand ? TOP_STRAND_TERMINATOR_READS : BOTTOM_STRAND_TERMINATOR_READS;
    pExp->nReadType_ = nReadType;
    pExp->fCost_ = float(pCP->dPelorunCostOfDeNovoUniversalPrimerSubcloneReaction_);
    pExp->pContig_ = pContig_;
    pExp->pSubcloneTemplate_ = pTemplate;
    pExp->nUnpaddedStartOfRead_ = nStart;
    pExp->nUnpaddedLeft_ = nLeft;
    pExp->nUnpaddedRight_ = nRight;
    pExp->bTopStrandNotBottomStrand_ = bTopStrand;
    pExp->bDeNovoNotResequence_ = true;
    setVariousErrorData(pExp);
    aExperimentCandidates_.append(pExp);
  }
}

void contigFinishing::createCustomPrimerExperimentCandidatesList() {
  sorvelParameters* pCP = pParameters();
  // Nothing is listed unless custom-primer subclone reads or whole-clone reads are allowed.
  if (!(pCP->bPelorunAllowCustomPrimerSubcloneReads_ || pCP->bPelorunAllowWholeCloneReads_)) return;
  writeAndFlush("creating list of possible experiments with custom primers...");
  createExperimentsWithCustomPrimers();
  writeAndFlush("done\n\n");
}

// ---- choosing ----

void contigFinishing::chooseExperimentsToCoverLowQualityRegionsAndGaps(bool bUniversalPrimerReads) {
  // Written as a negated comparison so a NaN in either value also ends the choice here.
  if (!(dExpectedNumberOfErrorsInExtendedContig_ > dTargetNumberOfErrors_)) {
    fprintf(pOut(), "Estimated number of errors in extended contig %.2f is already less than the maximum %.2f for this contig\n",
            dExpectedNumberOfErrorsInExtendedContig_, dTargetNumberOfErrors_);
    return;
  }
  chooseExperimentsToCoverLowQualityRegionsAndGaps2(bUniversalPrimerReads);
}

void contigFinishing::chooseExperimentsToCoverLowQualityRegionsAndGaps2(bool bUniversalPrimerReads) {
  FILE* pFile = pOut();
  if (aExperimentCandidates_.length() == 0) {
    fprintf(pFile, "No possible experiments found\n");
    return;
  }
  errorsFixedReuse reuse(this);
  // Built from the probabilities as they stand before any pick, so the later refreshes only have
  // to follow the changes.
  errorTotals totals(pUnpaddedErrorProbabilities_, L_);
  weakRegionChoice choice(aExperimentCandidates_, dMinimumErrorsFixed());
  for (;;) {
    int nBest = -1;
    experiment* pBest = pGetBestExperimentCandidate(choice, nBest);
    if (!pBest) break;
    // Guards the rule that the choice index hands back only candidates at or above the threshold.
    if (pBest->dErrorsFixed_ < dMinimumErrorsFixed())
      throwFailedAssertion("contig4.cpp", __LINE__,
                           "pBestExp->dErrorsFixed_ >= "
                           "sorvelParameters::pGetSorvelParameters()->dPelorunMinNumberOfErrorsFixedByAnExpToUse_");
    pBest->nPurpose_ = nPurposeWeakRegion;
    // The experiment is chosen before the index is updated, so the index sees its new state and
    // never returns it again.
    pBest->chooseExperiment();
    choice.update(nBest);
    // Widening the working segment here changes which later candidates pass the overlap test in
    // the candidate scan.
    possiblyUpdateContigHighQualitySegment(pBest);
    aChosenExperiments_.append(pBest);
    if (bUniversalPrimerReads) aChosenUniversalPrimerExperiments_.append(pBest);
    // Marks the template so no de novo universal read is later suggested on it.
    if (pBest->pSubcloneTemplate_ && pBest->bIsUniversalPrimerRead()) pBest->pSubcloneTemplate_->bUsedForAnExperiment_ = true;
    if (pContig_->pAssembly_ && pContig_->pAssembly_->pChosenExperiments_)
      pContig_->pAssembly_->pChosenExperiments_->append(pBest);
    adjustExpectedNumberOfErrors(pBest);
    // A read after which there are still too many errors is applied to the
    // error model now, and its window of most errors fixed is found in the
    // same pass over its bases (nothing changes the model between the two);
    // the read that ends the choice is not applied.
    const bool bGoOn = bStillTooManyExpectedErrors();
    double dApplied = 0.0;
    if (bGoOn)
      dApplied = dApplyChosenRead(pBest, true);
    else
      findWindowOfMostErrorsFixed(pBest);
    pBest->print();
    fprintf(pFile, "After this experiment,\ncalculated number of errors in extended contig: %.2f and consensus: %.2f\n\n",
            dExpectedNumberOfErrorsInExtendedContig_, dExpectedNumberOfErrorsInConsensus_);
    if (!bGoOn) break;
    // Reached only for reads that were applied; the read that ends the choice was never applied.
    reportAppliedRead(pBest, dApplied);
    // The applied read lowered the error probabilities under it, so only candidates overlapping it
    // need new scores.
    rescoreCandidatesOverlapping(pBest, choice);
    int nChangedFrom = 0, nChangedTo = -1;
    // Refreshes the block sums over just the bases the applied read changed; when it reports none,
    // the sums are left as they were.
    if (bGetBasesOfExperimentRead(pBest, false, nChangedFrom, nChangedTo)) totals.refresh(nChangedFrom, nChangedTo);
    const double dRounding = totals.dRoundingBound();
    const agreement consensus = agreementOf(totals.dConsensus(), dExpectedNumberOfErrorsInConsensus_, dRounding);
    const agreement extended =
        agreementOf(totals.dExtendedContig(), dExpectedNumberOfErrorsInExtendedContig_, dRounding);
    bool bAgree = consensus == agreement::yes && extended == agreement::yes;
    double dConsensus = 0.0, dExtended = 0.0;
    // A total that clearly disagrees goes straight to the base-by-base sums, only to print them in
    // the warning; when both agree on the block sums, dConsensus and dExtended stay 0 and are
    // never printed.
    if (!bAgree && consensus != agreement::no && extended != agreement::no) {
      // too close to call on the block sums: decide on the sums base by base
      recalculateCurrentExpectedNumberOfErrorsForThisContig(dConsensus, dExtended);
      bAgree = std::fabs(dConsensus - dExpectedNumberOfErrorsInConsensus_) <= 0.000001 &&
               std::fabs(dExtended - dExpectedNumberOfErrorsInExtendedContig_) <= 0.000001;
    } else if (!bAgree) {
      recalculateCurrentExpectedNumberOfErrorsForThisContig(dConsensus, dExtended);
    }
    if (bAgree)
      fprintf(pFile, "OK3\n");
    else
      fprintf(pFile,
              "Warning:  dExpectedNumberOfErrorsInConsensus = %e but calculated is %e and "
              "dExpectedNumberOfErrorsInExtendedContig_ = %e but calculated is %e\n",
              dExpectedNumberOfErrorsInConsensus_, dConsensus, dExpectedNumberOfErrorsInExtendedContig_, dExtended);
  }
  if (bStillTooManyExpectedErrors()) {
    fprintf(pFile, "There are still too many expected errors but we stopped because\n");
    fprintf(pFile, "there were no more experiments this program could \nfind to resolve the remaining errors.\n");
    printWorstRemainingRegion();
  } else {
    fprintf(pFile, "The expected error count for the contig should be acceptable after doing these experiments\n");
  }
}

experiment* contigFinishing::pGetBestExperimentCandidateButMightHaveBeenTriedBefore(weakRegionChoice& choice,
                                                                                    int& nIndex) {
  sorvelParameters* pCP = pParameters();
  experiment* pBest = nullptr;
  nIndex = -1;
  double dBest = 0.0;
  // Minimum overlap a read reaching outside the high-quality segment must have with it.
  const int nMinOverlap = pCP->nPelorunMinBaseOverlapBetweenAReadAndHighQualitySegmentOfConsensus_;
  // the candidates in their order, each only if it beats the best so far:
  // the earliest of the best wins
  for (int n = choice.nFirstAbove(0, dBest); n != -1; n = choice.nFirstAbove(n + 1, dBest)) {
    experiment* pExp = aExperimentCandidates_[n];
    // A custom-primer walk too close on the same strand to one already chosen is rejected and
    // updated in the index, so later scans skip it.
    if (pExp->nReadType_ == nCustomPrimerWalk) {
      if (!pExp->bCloneNotSubcloneTemplate_ && pCP->bPelorunDoNotAllowSubcloneCustomPrimerReadsCloseTogether_ &&
          bThereIsAnotherSubcloneCustomPrimerReadTooCloseOnTheSameStrand(pExp)) {
        pExp->nState_ = nRejectedExperiment;
        choice.update(n);
        continue;
      }
      if (pExp->bCloneNotSubcloneTemplate_ && pCP->bPelorunDoNotAllowWholeCloneCustomPrimerReadsCloseTogether_ &&
          bThereIsAnotherWholeCloneCustomPrimerReadTooCloseOnTheSameStrand(pExp)) {
        pExp->nState_ = nRejectedExperiment;
        choice.update(n);
        continue;
      }
    }
    // A read reaching left of the working segment start or right of the original segment end must
    // overlap the original segment: with a segment 100..900 and a minimum of 50, a read 20..120
    // overlaps by 21 bases and is skipped. When the segment is unset (-1) the overlap counts as 0.
    if (pExp->nUnpaddedLeft_ < nWorkingHighQualitySegmentStart_ || pExp->nUnpaddedRight_ > nHighQualitySegmentEnd_) {
      int nOverlap = 0;
      if (nHighQualitySegmentStart_ != -1 && nHighQualitySegmentEnd_ != -1) {
        const int l = std::max(pExp->nUnpaddedLeft_, nHighQualitySegmentStart_);
        const int r = std::min(pExp->nUnpaddedRight_, nHighQualitySegmentEnd_);
        nOverlap = std::max(0, r - l + 1);
      }
      if (nOverlap < nMinOverlap) {
        fprintf(pOut(),
                "\nrejecting experiment from %d to %d because it doesn't overlap the high quality segment %d to %d by "
                "at least %d bases\n",
                pExp->nUnpaddedLeft_, pExp->nUnpaddedRight_, nHighQualitySegmentStart_, nHighQualitySegmentEnd_,
                nMinOverlap);
        // Skipped without being marked rejected, so it stays available and may be reported again
        // on a later pick.
        continue;
      }
    }
    pBest = pExp;
    nIndex = n;
    // Raising the bar makes the next nFirstAbove call return only candidates strictly better than
    // this one.
    dBest = pExp->dErrorsFixedPerDollar_;
  }
  return pBest;
}

// Keeps scanning after each best candidate found to have been tried before, marking it rejected so
// the next scan moves past it; returns null only when the scan finds nothing.
experiment* contigFinishing::pGetBestExperimentCandidate(weakRegionChoice& choice, int& nIndex) {
  for (;;) {
    experiment* pBest = pGetBestExperimentCandidateButMightHaveBeenTriedBefore(choice, nIndex);
    if (!pBest) return nullptr;
    if (!pBest->bHasThisExperimentOrOneLikeItBeenTriedBefore()) return pBest;
    pBest->nState_ = nRejectedExperiment;
    choice.update(nIndex);
  }
}

bool contigFinishing::bChosenCustomPrimerReadStartsWithin(bool bWholeClone, bool bTopStrand, int nStart,
                                                          int nLimit) {
  // Indexes lazily: nChosenReadsIndexed_ remembers how many chosen experiments are already in the
  // start sets, so each custom-primer walk start is inserted once, by template kind and strand.
  for (; nChosenReadsIndexed_ < aChosenExperiments_.length(); ++nChosenReadsIndexed_) {
    const experiment* p = aChosenExperiments_[nChosenReadsIndexed_];
    if (p->nReadType_ == nCustomPrimerWalk)
      aChosenCustomPrimerReadStarts_[p->bCloneNotSubcloneTemplate_][p->bTopStrandNotBottomStrand_].insert(
          p->nUnpaddedStartOfRead_);
  }
  // A limit of 0 or less never counts a read as too close, but the index above is still brought up
  // to date.
  if (nLimit <= 0) return false;
  const std::set<int>& aStarts = aChosenCustomPrimerReadStarts_[bWholeClone][bTopStrand];
  // the first start above nStart - nLimit
  const long long nAbove = (long long)nStart - nLimit;
  auto it = nAbove < INT_MIN ? aStarts.begin() : aStarts.upper_bound(int(nAbove));
  return it != aStarts.end() && (long long)*it - nStart < nLimit;
}

bool contigFinishing::bThereIsAnotherSubcloneCustomPrimerReadTooCloseOnTheSameStrand(experiment* pExp) {
  return bChosenCustomPrimerReadStartsWithin(
      false, pExp->bTopStrandNotBottomStrand_, pExp->nUnpaddedStartOfRead_,
      pParameters()->nPelorunDoNotAllowSubcloneCustomPrimerReadsCloserThanThisManyBases_);
}

bool contigFinishing::bThereIsAnotherWholeCloneCustomPrimerReadTooCloseOnTheSameStrand(experiment* pExp) {
  return bChosenCustomPrimerReadStartsWithin(
      true, pExp->bTopStrandNotBottomStrand_, pExp->nUnpaddedStartOfRead_,
      pParameters()->nPelorunDoNotAllowWholeCloneCustomPrimerReadsCloserThanThisManyBases_);
}

// A value of -1 means the segment end is unset, so the first chosen read sets it outright and
// later ones only widen it.
void contigFinishing::possiblyUpdateContigHighQualitySegment(experiment* pExp) {
  if (nWorkingHighQualitySegmentStart_ == -1 || pExp->nUnpaddedLeft_ < nWorkingHighQualitySegmentStart_)
    nWorkingHighQualitySegmentStart_ = pExp->nUnpaddedLeft_;
  if (nWorkingHighQualitySegmentEnd_ == -1 || pExp->nUnpaddedRight_ > nWorkingHighQualitySegmentEnd_)
    nWorkingHighQualitySegmentEnd_ = pExp->nUnpaddedRight_;
}

void contigFinishing::adjustRemainingExperimentCandidates(experiment* pExp) {
  adjustConsensusDistributionsAndArrays(pExp);
  rescoreCandidatesOverlapping(pExp);
}

// Scans every candidate for overlap; the overload below asks the choice index for the overlapping
// ones instead and updates their scores in it.
void contigFinishing::rescoreCandidatesOverlapping(experiment* pExp) {
  if (aExperimentCandidates_.length() <= 1) return;
  for (int n = 0; n < aExperimentCandidates_.length(); ++n) {
    experiment* p = aExperimentCandidates_[n];
    if (p == pExp || p->nState_ != nAvailableExperiment || !p->bOverlaps(pExp)) continue;
    adjustErrorsFixed(p);
  }
}

void contigFinishing::rescoreCandidatesOverlapping(experiment* pExp, weakRegionChoice& choice) {
  if (aExperimentCandidates_.length() <= 1) return;
  // Each rescored candidate is updated in the index, or the next best-candidate scan would rank it
  // by its old score.
  for (int n : choice.aOverlapping(pExp)) {
    experiment* p = aExperimentCandidates_[n];
    if (p == pExp || p->nState_ != nAvailableExperiment) continue;
    adjustErrorsFixed(p);
    choice.update(n);
  }
}

void contigFinishing::printWorstRemainingRegion() {
  pelorunModelRead* pModel = pelorunModelRead::pGetRunModel();
  // Window length is the model read's length from its high-quality segment start; when that is not
  // positive or longer than the array, the whole contig 1..L is reported with its extended total.
  const int W = pModel->nLength() - pModel->nModelReadHighQualitySegmentStart_;
  if (W > pUnpaddedErrorProbabilities_.length() || W <= 0) {
    fprintf(pOut(), "Worst %d base region that is left unfixed is from %d to %d with %.3f errors\n", W, 1, L_,
            dExpectedNumberOfErrorsInExtendedContig_);
    return;
  }
  const int nFirst = pUnpaddedErrorProbabilities_.nFirst();
  double dSum = 0.0;
  for (int n = nFirst; n < nFirst + W; ++n) dSum += pUnpaddedErrorProbabilities_[n];
  double dBest = dSum;
  int nBestStart = nFirst;
  // Slides the window one base at a time, adding the base entering and dropping the base leaving;
  // the strict > keeps the earliest window on a tie.
  for (int nStart = nFirst + 1; nStart + W - 1 <= pUnpaddedErrorProbabilities_.nLast(); ++nStart) {
    dSum += pUnpaddedErrorProbabilities_[nStart + W - 1] - pUnpaddedErrorProbabilities_[nStart - 1];
    if (dSum > dBest) {
      dBest = dSum;
      nBestStart = nStart;
    }
  }
  fprintf(pOut(), "Worst %d base region that is left unfixed is from %d to %d with %.3f errors\n", W, nBestStart,
          nBestStart + W - 1, dBest);
}

// An end that is not a clone end and may be extended is flagged as extended by reads when the
// working segment moved past the original segment there, and warned about when it did not.
void contigFinishing::warnUserIfCouldNotExtendContig() {
  if (!pContig_->bIsThisEndTheEndOfTheClone(nLeftGap) && !bDoNotExtendLeft_) {
    if (nWorkingHighQualitySegmentStart_ == nHighQualitySegmentStart_)
      fprintf(pOut(), "WARNING:  COULD NOT EXTEND CONTIG TO LEFT--MIGHT NEED PCR\n");
    else
      bLeftEndExtendedByReads_ = true;
  }
  if (!pContig_->bIsThisEndTheEndOfTheClone(nRightGap) && !bDoNotExtendRight_) {
    if (nWorkingHighQualitySegmentEnd_ == nHighQualitySegmentEnd_)
      fprintf(pOut(), "WARNING:  COULD NOT EXTEND CONTIG TO RIGHT--MIGHT NEED PCR\n");
    else
      bRightEndExtendedByReads_ = true;
  }
}

void contigFinishing::saveStateOfConsensus() {
  // Throws unless the saved and working arrays have the same shape, since the assignments below
  // copy base for base.
  if (!pSavedUnpaddedErrorProbabilities_.bSameShape(pUnpaddedErrorProbabilities_) ||
      !pSavedUnpaddedReadsThatCouldImproveQualities_.bSameShape(pUnpaddedReadsThatCouldImproveQualities_))
    throwFailedAssertion("rwtvalvector", 188, "nCurrentLength_ == rwRef.nCurrentLength_");
  pSavedUnpaddedErrorProbabilities_ = pUnpaddedErrorProbabilities_;
  pSavedUnpaddedReadsThatCouldImproveQualities_ = pUnpaddedReadsThatCouldImproveQualities_;
  // (the saved lists share their entries with the working ones until
  // either is changed)
  for (int n = pDistributionsOfChosenReads_.nFirst(); n <= pDistributionsOfChosenReads_.nLast(); ++n)
    pDistributionsOfChosenReads_[n].markShared();
  pSavedDistributionsOfChosenReads_ = pDistributionsOfChosenReads_;
}

void contigFinishing::restoreStateOfConsensus() {
  // The lists of reads that could improve each base are put back wholly as saved, unlike the error
  // probabilities below.
  pUnpaddedReadsThatCouldImproveQualities_ = pSavedUnpaddedReadsThatCouldImproveQualities_;
  // (the runs of working lists the saved ones do not share are free again)
  for (int n = pDistributionsOfChosenReads_.nFirst(); n <= pDistributionsOfChosenReads_.nLast(); ++n)
    theDistributionStore_.forget(pDistributionsOfChosenReads_[n]);
  pDistributionsOfChosenReads_ = pSavedDistributionsOfChosenReads_;
  // Blends each base geometrically with the redundancy clamped to 1..2: the new value is c^(2-r)
  // times s^(r-1), so r = 1 keeps the current value and r = 2 restores the saved one. E.g. r =
  // 1.5, c = 0.01 and s = 0.04 give 0.02. A zero on either side gives 0, since its log is
  // undefined.
  const double r = std::min(2.0, std::max(1.0, pParameters()->dPelorunRedundancy_));
  for (int n = pUnpaddedErrorProbabilities_.nFirst(); n <= pUnpaddedErrorProbabilities_.nLast(); ++n) {
    const double c = pUnpaddedErrorProbabilities_[n];
    const double s = pSavedUnpaddedErrorProbabilities_[n];
    pUnpaddedErrorProbabilities_[n] = c != 0.0 && s != 0.0 ? exp((2.0 - r) * log(c) + (r - 1.0) * log(s)) : 0.0;
  }
}

void contigFinishing::clearExperimentCandidatesList() {
  for (int n = 0; n < aExperimentCandidates_.length(); ++n)
    if (aExperimentCandidates_[n]->nState_ != nChosenExperiment) delete aExperimentCandidates_[n];
  aExperimentCandidates_.clear();
}

// Builds all three lists unconditionally, without consulting the parameters that allow
// resequencing and de novo reads, then runs one choice with false, so no pick is recorded as a
// chosen universal-primer read.
void contigFinishing::chooseExperimentsToCoverLowQualityRegionsAndGapsFor9_66() {
  sorvelParameters* pCP = pParameters();
  writeAndFlush("creating list of possible experiments with universal primers...");
  createExperimentsWithResequencingUniversalPrimers();
  writeAndFlush("done\n");
  createCustomPrimerExperimentCandidatesList();
  writeAndFlush(
      "creating list of possible experiments of reverses where there is only a forward or forwards where there is "
      "only a reverse...");
  createExperimentsWithFirstForwardsOrFirstReverses();
  writeAndFlush("done\n\n");
  fprintf(pOut(), "now attempting to solve weak regions in consensus and extend the consensus...\n\n");
  chooseExperimentsToCoverLowQualityRegionsAndGaps(false);
  if (pCP->bPelorunCloseGaps_) warnUserIfCouldNotExtendContig();
}
