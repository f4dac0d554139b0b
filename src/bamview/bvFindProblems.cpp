/*
 * Finds problem regions along each reference of one BAM file: stretches where read depth is above
 * or below set limits, where the share of improperly paired reads is too high, or where enough
 * discrepant positions cluster within a window. A reference is cut into subregions of
 * nSubregionSize positions. bvBamLowLevel scans each subregion, with a look-ahead of nWindow()
 * positions, into five per-position arrays, possibly on worker threads that each have a finder and
 * file handle of their own. The results are read in subregion order on the calling thread, and a
 * region still open at a subregion's end carries into the next. findBamProblems writes a header of
 * changed parameters and references, then one tab-separated line per region.
 */
#include "bvFindProblems.h"

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <memory>
#include <vector>

#include "bamView.h"
#include "bvAlignedReads.h"
#include "bamAccess.h"
#include "bvBamLowLevel.h"
#include "commandLine.h"
#include "bvSubregionScan.h"
#include "safeOutputFile.h"
#include "soGetErrno.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "vek_exception.h"

namespace {

// Returns the global parameters, asserting they exist before any setting is read from them.
sorvelParameters* pParameters() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  VEK_ASSERT(pCP != nullptr);
  return pCP;
}

// Formats one double into a 64-byte buffer; snprintf truncates longer output instead of writing
// past it.
RWCString soPrintf(const char* szFormat, double d) {
  char szBuffer[64];
  snprintf(szBuffer, sizeof(szBuffer), szFormat, d);
  return RWCString(szBuffer);
}

// Names a base type by its number from the scan (0 to 5, as in bvBamLowLevel.h); callers must keep
// ucType in that range, as checkForProblems asserts.
const char* szNameOfType(unsigned char ucType) {
  static const char* aszNames[] = {"a", "c", "g", "t", "insertion", "deletion"};
  return aszNames[ucType];
}

}  // namespace

// Copies the find-problem switches and thresholds from the global parameters.
bvFindProblemsSettings bvFindProblemsSettings::fromParameters() {
  const sorvelParameters* pCP = pParameters();
  bvFindProblemsSettings s;
  s.bTooHigh = pCP->bBVFindProblemsTooHighDepthOfCoverage_;
  s.bTooLow = pCP->bBVFindProblemsTooLowDepthOfCoverage_;
  s.nDepthAbove = pCP->nBVFindProblemsDepthOfCoverageAboveThisNumber_;
  s.nDepthBelow = pCP->nBVFindProblemsDepthOfCoverageBelowThisNumber_;
  s.bInconsistent = pCP->bBVFindProblemsInconsistentReads_;
  s.dPerCentInconsistentAbove = pCP->dBVFindProblemsPerCentInconsistentReadsAboveThisNumber_;
  s.nInconsistentAbove = pCP->nBVFindProblemsNumberOfInconsistentReadsAboveThisNumber_;
  s.bDiscrepancy = pCP->bBVFindProblemsDiscrepancyRate_;
  s.nDiscrepancyRateAbove = pCP->nBVFindProblemsDiscrepancyRateIsAboveThisNumber_;
  s.nDiscrepantReadsAtLeast = pCP->nBVFindProblemsDiscrepancyNumberOfReadsIsAboveThisNumber_;
  s.nSitesInAWindow = pCP->nBVFindProblemsNumberOfDiscrepantSitesInAWindow_;
  s.nWindowSize = pCP->nBVFindProblemsWindowSizeForDiscrepancies_;
  s.nHighQualityMinimum = pCP->nBVHighQualityDiscrepancyMinimum_;
  // A size of 0 or less would divide by zero in the subregion counts and give empty arrays, so it
  // becomes 1.
  s.nSubregionSize = std::max(1, pCP->nBVSubregionSizeForDiscrepancies_);
  return s;
}

bvFindProblems::bvFindProblems() : bvFindProblems(bvFindProblemsSettings::fromParameters()) {}

bvFindProblems::bvFindProblems(const bvFindProblemsSettings& settings)
    : settings_(settings),
      aNumberOfDiscrepanciesAtRefPos_(0, 0, 1, "aNumberOfDiscrepanciesAtRefPos_"),
      aTypeOfDiscrepancyAtRefPos_(0, 0, 1, "aTypeOfDiscrepancyAtRefPos"),
      aQualityFilteredReadDepthAtRefPos_(0, 0, 1, "aQualityFilteredReadDepthAtRefPos_"),
      aReadDepthAtRefPos_(0, 0, 1, "aReadDepthAtRefPos_"),
      aInconsistentReadDepthAtRefPos_(0, 0, 1, "aInconsistentReadDepthAtRefPos_") {
  // One subregion and the look-ahead of a discrepancy window past its end.
  const size_t nElements = static_cast<size_t>(settings_.nSubregionSize) + nWindow();
  // A scan of [s, nLast] covers at most nSubregionSize + nWindow() - 1 positions, so these sizes
  // hold any subregion with its look-ahead.
  aNumberOfDiscrepanciesAtRefPos_.reshape(nElements, 0);
  aTypeOfDiscrepancyAtRefPos_.reshape(nElements, 0);
  aQualityFilteredReadDepthAtRefPos_.reshape(nElements, 0);
  aReadDepthAtRefPos_.reshape(nElements, 0);
  aInconsistentReadDepthAtRefPos_.reshape(nElements, 0);
}

// Per cent of the quality-filtered reads at nPos that are discrepant; for example, 6 of 20 gives
// 30.0.
float bvFindProblems::fDiscrepancyRate(int nPos) const {
  return static_cast<float>(aNumberOfDiscrepanciesAtRefPos_[nPos] * 100.0 /
                            aQualityFilteredReadDepthAtRefPos_[nPos]);
}

// Both tests must hold: the count reaches the minimum and the rate is strictly above the limit.
// With minimum 3 and limit 20, 3 of 12 (25 %) qualifies but 2 of 5 (40 %) does not.
bool bvFindProblems::bDiscrepancyQualifies(int nPos) const {
  return aNumberOfDiscrepanciesAtRefPos_[nPos] >= settings_.nDiscrepantReadsAtLeast &&
         fDiscrepancyRate(nPos) > static_cast<float>(settings_.nDiscrepancyRateAbove);
}

// Tests the kinds in the order high depth, low depth, inconsistent pairs, discrepancy cluster, and
// sets cKind to 'h', 'l', 'i' or 'd' for the first that holds. The tests match those of
// checkForProblems, so a region it opens ends where this first returns false.
bool bvFindProblems::bIsAProblem(int nPos, int nLast, char& cKind) const {
  const int nDepth = aReadDepthAtRefPos_[nPos];
  if (settings_.bTooHigh && nDepth > settings_.nDepthAbove) {
    cKind = 'h';
    return true;
  }
  if (settings_.bTooLow && nDepth < settings_.nDepthBelow) {
    cKind = 'l';
    return true;
  }
  if (settings_.bInconsistent) {
    const int nInconsistent = aInconsistentReadDepthAtRefPos_[nPos];
    if (nInconsistent > settings_.nInconsistentAbove) {
      const float r = static_cast<float>(nInconsistent * 100.0 /
                                         static_cast<double>(static_cast<float>(nDepth)));
      if (r > settings_.dPerCentInconsistentAbove) {
        cKind = 'i';
        return true;
      }
    }
  }
  if (settings_.bDiscrepancy && bDiscrepancyQualifies(nPos)) {
    int nCount = 1;
    // The window is [nPos, nPos + nWindow() - 1] cut at nLast; counting stops as soon as enough
    // qualifying sites are seen, nPos itself being the first.
    for (int q = nPos + 1; nCount < nSitesNeeded() && q <= std::min(nPos + nWindow() - 1, nLast);
         ++q)
      if (bDiscrepancyQualifies(q)) ++nCount;
    if (nCount >= nSitesNeeded()) {
      cKind = 'd';
      return true;
    }
  }
  return false;
}

// Finds the first problem position in [nStart, nEnd] over all enabled kinds and gives it in nPos,
// with one description per kind found at that same position. pFinds, when given, keeps each kind's
// last search so that repeated calls with rising nStart over the same range do not scan again.
void bvFindProblems::checkForProblems(int nStart, int nEnd, int nLast, bool& bFound, int& nPos,
                                      RWCString& soDescription, firstFinds* pFinds) const {
  bFound = false;
  // nNone, one past the range, stands for "not found", so std::min over the kinds picks the
  // earliest real find.
  const int nNone = nEnd + 1;
  // Each kind's search gives the first position at or after its start where
  // that kind is a problem; a search from a later start not past it gives
  // the same.
  firstFinds noFinds;
  firstFinds& f = pFinds ? *pFinds : noFinds;
  // Cached finds hold only for the same nEnd and nLast; any change starts afresh, and a start of
  // nNone + 1 makes every kind unknown.
  if (f.nEnd != nEnd || f.nLast != nLast) {
    f = firstFinds();
    f.nEnd = nEnd;
    f.nLast = nLast;
    for (int k = 0; k < 4; ++k) f.aFrom[k] = nNone + 1;  // nothing searched
  }
  // Example: if a search from 100 found 250, a call from 180 reuses 250, while a call from 260
  // searches again.
  auto bKnown = [&](int k) { return f.aFrom[k] <= nStart && nStart <= f.aAt[k]; };
  auto found = [&](int k, int nAt) {
    f.aFrom[k] = nStart;
    f.aAt[k] = nAt;
  };
  int nHigh = nNone, nLow = nNone, nInconsistent = nNone, nDiscrepancy = nNone;
  if (settings_.bTooHigh) {
    if (!bKnown(0)) {
      int p = nStart;
      while (p <= nEnd && aReadDepthAtRefPos_[p] <= settings_.nDepthAbove) ++p;
      // A search that ran past nEnd records nNone, which then stays known for every later start in
      // the range.
      found(0, p <= nEnd ? p : nNone);
    }
    nHigh = f.aAt[0];
  }
  if (settings_.bTooLow) {
    if (!bKnown(1)) {
      int p = nStart;
      while (p <= nEnd && aReadDepthAtRefPos_[p] >= settings_.nDepthBelow) ++p;
      found(1, p <= nEnd ? p : nNone);
    }
    nLow = f.aAt[1];
  }
  if (settings_.bInconsistent) {
    if (!bKnown(2)) {
      int nAt = nNone;
      for (int p = nStart; p <= nEnd && nAt == nNone; ++p) {
        const int nCount = aInconsistentReadDepthAtRefPos_[p];
        if (nCount <= settings_.nInconsistentAbove) continue;
        // Per cent of the reads at p whose mates are inconsistent; for example, 12 of 40 gives
        // 30.0. The count must also exceed nInconsistentAbove first.
        const float r = static_cast<float>(
            nCount * 100.0 / static_cast<double>(static_cast<float>(aReadDepthAtRefPos_[p])));
        if (r > settings_.dPerCentInconsistentAbove) {
          nAt = p;
          // The rate is kept with the find so that a reused find can still be described.
          f.rInconsistent = r;
        }
      }
      found(2, nAt);
    }
    nInconsistent = f.aAt[2];
  }
  if (settings_.bDiscrepancy) {
    if (!bKnown(3)) {
      // Window starts run to the end of the range; a window counts the
      // positions up to nLast, which may lie past the range.
      int nAt = nNone;
      int p = nStart;
      while (p <= nEnd && nAt == nNone) {
        if (!bDiscrepancyQualifies(p)) {
          ++p;
          continue;
        }
        int nCount = 1;
        int nFirstFurther = -1;
        // Counts qualifying sites in [p, p + nWindow() - 1] cut at nLast and stops once enough are
        // seen. Example: window 10 needing 3, with 100 and 104 qualifying and nothing else through
        // 109, gives 2.
        for (int q = p + 1; nCount < nSitesNeeded() && q <= std::min(p + nWindow() - 1, nLast); ++q)
          if (bDiscrepancyQualifies(q)) {
            ++nCount;
            if (nFirstFurther == -1) nFirstFurther = q;
          }
        if (nCount >= nSitesNeeded()) {
          nAt = p;
          // The count stops at nSitesNeeded(), so the description reports that number, not every
          // qualifying site in the window.
          f.nDiscrepancySites = nCount;
        } else {
          // A window can only start at a qualifying site, and the sites between p and the next
          // qualifying one do not qualify, so the search jumps there (104 in the example). With
          // none found, it moves to the first position after the window.
          p = nFirstFurther != -1 ? nFirstFurther : p + nWindow();
        }
      }
      found(3, nAt);
    }
    nDiscrepancy = f.aAt[3];
  }
  const float rInconsistent = f.rInconsistent;
  const int nDiscrepancySites = f.nDiscrepancySites;
  // The earliest find wins; every kind found at that same position adds its own description.
  nPos = std::min({nHigh, nLow, nInconsistent, nDiscrepancy});
  if (nPos == nNone) return;
  bFound = true;
  std::vector<RWCString> aDescriptions;
  if (nHigh == nPos)
    aDescriptions.push_back("read depth " + RWCString(long(aReadDepthAtRefPos_[nPos])) +
                            " too high");
  if (nLow == nPos)
    aDescriptions.push_back("read depth " + RWCString(long(aReadDepthAtRefPos_[nPos])) +
                            " too low");
  if (nInconsistent == nPos)
    aDescriptions.push_back(RWCString(long(aInconsistentReadDepthAtRefPos_[nPos])) +
                            " reads with inconsistent mates out of " +
                            RWCString(long(aReadDepthAtRefPos_[nPos])) + " or " +
                            soPrintf("%g", rInconsistent) + " %");
  if (nDiscrepancy == nPos) {
    const unsigned char ucTypeOfDiscrepancy = aTypeOfDiscrepancyAtRefPos_[nPos];
    // The type comes from the scan's array; a value above 5 would index past the name table.
    if (!(ucTypeOfDiscrepancy <= 5))
      throwFailedAssertion("bvFindProblems.cpp", __LINE__,
                           "ucTypeOfDiscrepancy <= nNumberFromBase3MaxValue");
    aDescriptions.push_back(
        soPrintf("%3g", fDiscrepancyRate(nPos)) + " % of reads are discrepant (" +
        RWCString(long(aNumberOfDiscrepanciesAtRefPos_[nPos])) + " discrepant out of " +
        RWCString(long(aQualityFilteredReadDepthAtRefPos_[nPos])) +
        " read base = " + szNameOfType(ucTypeOfDiscrepancy) + " all above or at quality " +
        RWCString(long(settings_.nHighQualityMinimum)) + ") There are " +
        RWCString(long(nDiscrepancySites)) + " discrepant positions in a window of size " +
        RWCString(long(nWindow())));
  }
  soDescription = "";
  for (size_t n = 0; n < aDescriptions.size(); ++n) {
    if (n > 0) soDescription += " and ";
    soDescription += aDescriptions[n];
  }
}

// Gives the first position in [nFrom, nTo] that is not a problem of any enabled kind, or sets
// bFound false when every position is one.
void bvFindProblems::lookForFirstNonProblem(int nFrom, int nTo, int nLast, bool& bFound,
                                            int& nPos) const {
  char cKind = ' ';
  for (int p = nFrom; p <= nTo; ++p)
    if (!bIsAProblem(p, nLast, cKind)) {
      bFound = true;
      nPos = p;
      return;
    }
  bFound = false;
}

// Finds where the next problem region starts in [nStart, nEnd] and, if it also ends there, its
// end: the position before the first non-problem after the start. bFoundEnd false leaves the
// region open past nEnd, to be continued by the next subregion.
void bvFindProblems::lookForBeginningOfProblemRegion(int nStart, int nEnd, int nLast,
                                                     bool& bFoundStart, bool& bFoundEnd,
                                                     int& nRegionStart, int& nRegionEnd,
                                                     RWCString& soDescription,
                                                     firstFinds* pFinds) const {
  bFoundStart = bFoundEnd = false;
  int nPos = 0;
  checkForProblems(nStart, nEnd, nLast, bFoundStart, nPos, soDescription, pFinds);
  if (!bFoundStart) return;
  nRegionStart = nPos;
  int nNonProblem = 0;
  // The search starts one past the region's start, since the start is itself a problem.
  lookForFirstNonProblem(nRegionStart + 1, nEnd, nLast, bFoundEnd, nNonProblem);
  if (bFoundEnd) nRegionEnd = nNonProblem - 1;
}

// Fills this finder's arrays from the reference's one BAM file over [nFirst, nLast], through
// pOwnFile when given, and returns whether any record was accepted. When none was, the arrays keep
// their old contents and must not be read.
bool bvFindProblems::bScanSubregion(bvAlignedReads* pModel, int nFirst, int nLast,
                                    bamInputFile* pOwnFile) {
  // a BAM file whose header names no reference sequence gives none here
  if (pModel->aBamFilesForThisReference_.length() == 0)
    throw InputDataError("no BAM file names the reference sequence " + pModel->soReferenceName_ +
                         " in its header, so there are no reads to look for problems in");
  VEK_ASSERT(pModel->aBamFilesForThisReference_.length() == 1);
  bool bFoundReads = false;
  bvBamLowLevel scan;
  scan.pOwnFile_ = pOwnFile;
  scan.addToDiscrepanciesOneBamFileOneSubregion2(
      pModel->aBamFilesForThisReference_[0], pModel->soReferenceName_, nFirst, nLast,
      aNumberOfDiscrepanciesAtRefPos_, aTypeOfDiscrepancyAtRefPos_,
      aQualityFilteredReadDepthAtRefPos_, aReadDepthAtRefPos_, aInconsistentReadDepthAtRefPos_,
      pModel->soReferenceBases_, bFoundReads);
  return bFoundReads;
}

// Plans the threaded scan and gives each slot a finder. With no workers every slot is this finder;
// otherwise each slot gets a new finder with the same settings, so subregions under way never
// share arrays.
bvSubregionScan bvFindProblems::planScan(bvAlignedReads* pModel, size_t nSubregions,
                                         bvScanHandles& handles,
                                         std::vector<std::unique_ptr<bvFindProblems>>& apSlots,
                                         std::vector<bvFindProblems*>& apFinders) {
  // no more arrays than about 512 MB hold
  std::vector<int> aBamFiles;  // the finder reads one file; with others it stops at the scan
  if (pModel->aBamFilesForThisReference_.length() == 1)
    aBamFiles.push_back(pModel->aBamFilesForThisReference_[0]);
  // Each slot holds four int arrays and one byte array of nSubregionSize + nWindow() positions;
  // the plan gets that size and the 512 MB cap.
  bvSubregionScan plan(
      nSubregions, aBamFiles, handles, (static_cast<size_t>(settings_.nSubregionSize) + nWindow()) * (4 * sizeof(int) + 1),
      size_t(512) << 20);
  apFinders.assign(plan.nSlots(), this);
  if (plan.nWorkers() > 0)
    for (size_t n = 0; n < plan.nSlots(); ++n) {
      apSlots.emplace_back(new bvFindProblems(settings_));
      apFinders[n] = apSlots.back().get();
    }
  return plan;
}

// Finds the first problem region at or after nStartPosition; region.bFound stays false when there
// is none.
bvProblemRegion bvFindProblems::findNextProblemRegion(bvAlignedReads* pModel,
                                                      int nStartPosition) {
  bvProblemRegion region;
  const int L = pModel->nGetLastPosition();
  const int S = settings_.nSubregionSize;
  // Counts subregions from nStartPosition to L. For example, L 2500, S 1000 and start 1 give 3:
  // [1,1000], [1001,2000] and [2001,2500].
  const size_t nSubregions =
      nStartPosition <= L ? static_cast<size_t>((long(L) - nStartPosition) / S + 1) : 0;
  auto subregion = [&](size_t k, int& s, int& e, int& nLast) {
    s = static_cast<int>(nStartPosition + long(k) * S);
    e = static_cast<int>(std::min<long>(long(s) + S - 1, L));
    // Each scan reaches nWindow() - 1 positions past e, cut at L, so windows that start near e see
    // their whole length.
    nLast = std::min(e + nWindow() - 1, L);
  };
  // The subregions are scanned ahead on several threads, as in the search
  // of a whole reference, and looked at here in order until the region
  // ends.
  std::vector<std::unique_ptr<bvFindProblems>> apSlots;
  std::vector<bvFindProblems*> apFinders;
  bvSubregionScan plan = planScan(pModel, nSubregions, pModel->scanHandles(), apSlots, apFinders);
  std::vector<char> aFoundReads(plan.nSlots(), 0);
  bool bInside = false;
  int nRunningEnd = 0;
  // Called in subregion order with the slot holding subregion k; returns false once the region's
  // end is known and true to go on.
  auto useSubregion = [&](size_t k, size_t nSlot) {
    int s = 0, e = 0, nLast = 0;
    subregion(k, s, e, nLast);
    const bvFindProblems* pFinder = apFinders[nSlot];
    // With no accepted record the arrays were not filled. When low depth is tested with a limit
    // above 0, depth 0 makes the whole subregion a problem; otherwise an open region ends at the
    // previous end, and outside a region the search goes on.
    if (!aFoundReads[nSlot]) {
      if (settings_.bTooLow && settings_.nDepthBelow > 0) {
        if (!bInside) {
          bInside = true;
          region.nStart = s;
          region.soDescription = "read depth 0 too low";
        }
        nRunningEnd = e;
        return true;
      }
      return !bInside;
    }
    if (bInside) {
      bool bFound = false;
      int nPos = 0;
      pFinder->lookForFirstNonProblem(s, e, nLast, bFound, nPos);
      if (bFound) {
        // The region ends just before the first position that is not a problem.
        nRunningEnd = nPos - 1;
        return false;
      }
      nRunningEnd = e;
      return true;
    }
    bool bFoundStart = false, bFoundEnd = false;
    int nRegionStart = 0, nRegionEnd = 0;
    RWCString soDescription;
    pFinder->lookForBeginningOfProblemRegion(s, e, nLast, bFoundStart, bFoundEnd, nRegionStart,
                                             nRegionEnd, soDescription);
    if (!bFoundStart) return true;
    region.nStart = nRegionStart;
    region.soDescription = soDescription;
    bInside = true;
    if (bFoundEnd) {
      nRunningEnd = nRegionEnd;
      return false;
    }
    nRunningEnd = e;
    return true;
  };
  plan.bRun(
      [&](size_t k, size_t nSlot, unsigned nWorker) {
        int s = 0, e = 0, nLast = 0;
        subregion(k, s, e, nLast);
        aFoundReads[nSlot] = apFinders[nSlot]->bScanSubregion(pModel, s, nLast, plan.pFile(nWorker));
      },
      useSubregion);
  // A region still open when the subregions run out ends at the last position covered.
  if (bInside) {
    region.bFound = true;
    region.nEnd = nRunningEnd;
  }
  return region;
}

// Writes one tab-separated line: reference name, start, end, "+" and the description.
void bvFindProblems::writeProblemToFile(safeOutputFile& out, int nReferenceIndex, int nStart,
                                        int nEnd, const RWCString& soDescription) {
  const RWCString soLine =
      bamView::pGlobalBamView_->aReferenceSequenceNames_[static_cast<size_t>(nReferenceIndex)] +
      "\t" + RWCString(long(nStart)) + "\t" + RWCString(long(nEnd)) + "\t+\t" + soDescription +
      "\n";
  out.write(soLine.data(), static_cast<size_t>(soLine.length()));
}

// Writes every problem region of one reference to out in position order, using pHandles when given
// so that the handles last across references.
void bvFindProblems::batchFindAllProblemsInOneReferenceSequence(int nReferenceIndex,
                                                                safeOutputFile& out,
                                                                bvScanHandles* pHandles) {
  bamView* pBamView = bamView::pGlobalBamView_;
  bvAlignedReads* pModel = new bvAlignedReads(
      nReferenceIndex, pBamView->aReferenceSequenceNames_[static_cast<size_t>(nReferenceIndex)],
      pBamView->aReferenceSequenceFiles_[static_cast<size_t>(nReferenceIndex)], pBamView);
  pBamView->aBVAlignedReads_.append(pModel);
  std::unique_ptr<bvAlignedReads> deleteModel(pModel);
  pModel->checkBamFilesForThisReferenceSequence();
  pModel->readReferenceSequence();
  const int L = pModel->nGetLastPosition();
  const int S = settings_.nSubregionSize;
  // The subregions cover 1 to L; a reference with no positions gives none.
  const size_t nSubregions = L >= 1 ? static_cast<size_t>((long(L) - 1) / S + 1) : 0;
  auto subregion = [&](size_t k, int& s, int& e, int& nLast) {
    s = static_cast<int>(1 + long(k) * S);
    e = static_cast<int>(std::min<long>(long(s) + S - 1, L));
    nLast = std::min(e + nWindow() - 1, L);
  };

  // The subregions are scanned on several threads, each into arrays of its
  // own and through a handle of the BAM file of its own; their problems are
  // found and written here, in order, as with one thread.
  std::vector<std::unique_ptr<bvFindProblems>> apSlots;  // arrays of the subregions under way
  std::vector<bvFindProblems*> apFinders;
  bvSubregionScan plan = planScan(pModel, nSubregions, pHandles ? *pHandles : pModel->scanHandles(),
                                  apSlots, apFinders);
  std::vector<char> aFoundReads(plan.nSlots(), 0);

  bool bInside = false;
  int nRegionStart = 0, nRunningEnd = 0;
  RWCString soRegionDescription;
  auto writeOpenRegion = [&](int nEnd) {
    writeProblemToFile(out, nReferenceIndex, nRegionStart, nEnd, soRegionDescription);
    bInside = false;
  };
  auto useSubregion = [&](size_t k, size_t nSlot) {
    int s = 0, e = 0, nLast = 0;
    subregion(k, s, e, nLast);
    const bvFindProblems* pFinder = apFinders[nSlot];
    const bool bFoundReads = aFoundReads[nSlot] != 0;
    if (!bFoundReads) {
      if (settings_.bTooLow && settings_.nDepthBelow > 0) {
        if (!bInside) {
          nRegionStart = s;
          soRegionDescription = "read depth 0 too low";
          bInside = true;
        }
        nRunningEnd = e;
      } else if (bInside) {
        // Without the low-depth test, a subregion with no reads ends an open region at the
        // previous subregion's end.
        writeOpenRegion(nRunningEnd);
      }
      return true;
    }
    // One cache serves all searches of this subregion, whose nEnd and nLast stay the same while
    // the starts only rise.
    firstFinds finds;
    int p = s;
    for (;;) {
      if (bInside) {
        bool bFound = false;
        int q = 0;
        pFinder->lookForFirstNonProblem(p, e, nLast, bFound, q);
        if (!bFound) {
          nRunningEnd = e;
          break;
        }
        // q is the first non-problem, so the region ends at q - 1 and the next search starts after
        // q.
        writeOpenRegion(q - 1);
        p = q + 1;
        continue;
      }
      bool bFoundStart = false, bFoundEnd = false;
      int a = 0, b = 0;
      RWCString soDescription;
      pFinder->lookForBeginningOfProblemRegion(p, e, nLast, bFoundStart, bFoundEnd, a, b,
                                               soDescription, &finds);
      if (!bFoundStart) break;
      if (bFoundEnd) {
        writeProblemToFile(out, nReferenceIndex, a, b, soDescription);
        // b + 1 is not a problem, so the next search starts at b + 2.
        p = b + 2;
        continue;
      }
      // A region that reaches e stays open; later subregions extend it or end it.
      nRegionStart = a;
      soRegionDescription = soDescription;
      nRunningEnd = e;
      bInside = true;
      break;
    }
    return true;
  };
  plan.bRun(
      [&](size_t k, size_t nSlot, unsigned nWorker) {
        int s = 0, e = 0, nLast = 0;
        subregion(k, s, e, nLast);
        aFoundReads[nSlot] = apFinders[nSlot]->bScanSubregion(pModel, s, nLast, plan.pFile(nWorker));
      },
      useSubregion);
  // A region still open at the reference's end is written with the last covered position.
  if (bInside) writeOpenRegion(nRunningEnd);
}

// ---- the mode and the problems file's header ----

RWCString soChangedBVFindProblemsParameters() {
  // Builds the @CO header lines: two fixed notes, then one line for each find-problem parameter
  // whose resource, by position, differs from its default. If either resource table is missing,
  // only the two notes remain.
  RWCString so =
      "@CO\tonly printing BVFindProblems parameters that are different than the defaults\n"
      "@CO\tto see defaults, type sorvel -printSorvelrcResources | grep BVFindProblems\n";
  const sorvelParameters* pCP = pParameters();
  const sorvelResources* pDefaults = sorvelResources::pDefaultResources_;
  const sorvelResources* pCurrent = sorvelResources::pCurrentResources_;
  auto bChanged = [&](int nPosition) {
    return pDefaults && pCurrent && !bSameSorvelResourceValue(*pDefaults, *pCurrent, nPosition);
  };
  auto szBool = [](bool b) { return b ? "true" : "false"; };
  auto line = [&](int nPosition, const char* szName, const RWCString& soValue) {
    if (bChanged(nPosition)) so += RWCString("@CO\tsorvel.") + szName + ": " + soValue + "\n";
  };
  auto number = [](long l) { return RWCString(l); };
  line(563, "BVFindProblemsTooHighDepthOfCoverage", szBool(pCP->bBVFindProblemsTooHighDepthOfCoverage_));
  line(564, "BVFindProblemsTooLowDepthOfCoverage", szBool(pCP->bBVFindProblemsTooLowDepthOfCoverage_));
  line(565, "BVFindProblemsDepthOfCoverageAboveThisNumber",
       number(pCP->nBVFindProblemsDepthOfCoverageAboveThisNumber_));
  line(566, "BVFindProblemsDepthOfCoverageBelowThisNumber",
       number(pCP->nBVFindProblemsDepthOfCoverageBelowThisNumber_));
  line(567, "BVFindProblemsInconsistentReads", szBool(pCP->bBVFindProblemsInconsistentReads_));
  line(568, "BVFindProblemsPerCentInconsistentReadsAboveThisNumber",
       soPrintf("%.3f", pCP->dBVFindProblemsPerCentInconsistentReadsAboveThisNumber_));
  line(569, "BVFindProblemsNumberOfInconsistentReadsAboveThisNumber",
       number(pCP->nBVFindProblemsNumberOfInconsistentReadsAboveThisNumber_));
  line(570, "BVFindProblemsDiscrepancyRate", szBool(pCP->bBVFindProblemsDiscrepancyRate_));
  line(571, "BVFindProblemsDiscrepancyRateIsAboveThisNumber",
       number(pCP->nBVFindProblemsDiscrepancyRateIsAboveThisNumber_));
  line(572, "BVFindProblemsDiscrepancyNumberOfReadsIsAboveThisNumber",
       number(pCP->nBVFindProblemsDiscrepancyNumberOfReadsIsAboveThisNumber_));
  line(573, "BVFindProblemsDiscrepancyIgnoreSoftTrimmed",
       szBool(pCP->bBVFindProblemsDiscrepancyIgnoreSoftTrimmed_));
  line(574, "BVFindProblemsNumberOfDiscrepantSitesInAWindow",
       number(pCP->nBVFindProblemsNumberOfDiscrepantSitesInAWindow_));
  line(575, "BVFindProblemsWindowSizeForDiscrepancies",
       number(pCP->nBVFindProblemsWindowSizeForDiscrepancies_));
  line(576, "BVFindProblemsIgnoreReadsWithAverageBaseQualityTooLow",
       szBool(pCP->bBVFindProblemsIgnoreReadsWithAverageBaseQualityTooLow_));
  line(577, "BVFindProblemsIgnoreReadsWithAverageBaseQualityBelowThisNumber",
       number(pCP->nBVFindProblemsIgnoreReadsWithAverageBaseQualityBelowThisNumber_));
  return so;
}

findBamProblems::findBamProblems(const FileName& filBamFile, const FileName& filReferenceFOF,
                                 const FileName& filProblemLocationsFile)
    : filBamFile_(filBamFile), filReferenceFOF_(filReferenceFOF),
      filProblemLocationsFile_(filProblemLocationsFile) {}

namespace {

// Given to safeOutputFile to report failures: it puts nErrno back into errno so that soGetErrno
// describes that error, then throws.
[[noreturn]] void reportProblemsFileFailure(const char* szPath, bool bOpening, int nErrno) {
  errno = nErrno;
  throw InputDataError(RWCString(bOpening ? "could not open file " : "could not write file ") +
                       szPath + " due to error " + soGetErrno() +
                       soBamViewOpenFailureNote("bvFindProblems.cpp", __LINE__));
}

}  // namespace

// Opens the BAM view and writes a header of changed parameters plus one @SQ line per reference
// (name, length, index). It then writes the problems of each reference in turn and commits the
// file at the end.
void findBamProblems::doIt() {
  bamView* pBamView = new bamView(filBamFile_, "", filReferenceFOF_, "");
  pBamView->establishHandlerForSorvelTermination();
  pBamView->readBamFiles();
  pBamView->readReferenceFOF();
  pBamView->referenceIDsAndReferenceNames();
  bvFindProblems finder;

  safeOutputFile out(filProblemLocationsFile_.data(), "", reportProblemsFileFailure);
  const int nReferences = pBamView->aReferenceSequenceNames_.length();
  vekValVector<int> aLengths(static_cast<size_t>(nReferences), -1, 0, "aLengths");
  pBamView->getSequenceLengths(aLengths);
  RWCString soHeader = soChangedBVFindProblemsParameters();
  for (int n = 0; n < nReferences; ++n)
    soHeader += "@SQ\tSN:" + pBamView->aReferenceSequenceNames_[static_cast<size_t>(n)] +
                "\tLN:" + RWCString(long(aLengths[n])) + "\tAS:" + RWCString(long(n)) + "\n";
  out.write(soHeader.data(), static_cast<size_t>(soHeader.length()));
  bvScanHandles handles;  // the scans' threads' handles, opened once for the run
  for (int n = 0; n < nReferences; ++n)
    finder.batchFindAllProblemsInOneReferenceSequence(n, out, &handles);
  out.commit();
  std::cerr << "see " << filProblemLocationsFile_ << std::endl;
}

// Runs the find-problems mode with the BAM file, reference list and output file named on the
// command line.
void runFindBamProblems(const commandLineOptions& options) {
  findBamProblems mode(options.soValue(eOptBamFile).c_str(),
                       options.soValue(eOptReferenceFOF).c_str(), options.soValue(eOptNav).c_str());
  mode.doIt();
}
