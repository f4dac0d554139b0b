/*
 * Backs one "Reads vs Reference" window: it finds which BAM files name the window's reference,
 * reads that reference's bases from its FASTA file, and turns the visible stretch into three
 * per-pixel-column arrays (read depth, inconsistent read-pair depth and the largest percentage of
 * discrepant reads), which the window layer from pfnMakeWindowLayer_ draws. The view is a
 * left-edge reference position plus a bases-per-pixel scale; every move, zoom and goto changes
 * those two values and then redraws with recalculation. doIt fixes the order: check the BAM files,
 * read the bases, make the window, initialize, draw. Subregions are scanned on several threads
 * through bvSubregionScan, and their results are used in order. Swipes become regions in the
 * bamView's list, and inconsistent mates are clustered into goto items.
 */
#include "bvAlignedReads.h"
#include "fopenForReading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "bIsNumeric.h"
#include "bReadLongLine.h"
#include "bamView.h"
#include "bvBamLowLevel.h"
#include "bvGotoItem.h"
#include "bvSubregionScan.h"
#include "orderedWork.h"
#include "rwcregexp.h"
#include "soAddCommas.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"
#include "vekValVector.h"

// __LINE__ expands where the macro is used, so each error names its own line in this file.
#define BVALIGNEDREADS_NOTE soBamViewSourceNote("bvAlignedReads.cpp", __LINE__)

// Stays null until the window code installs it; doIt throws ProgramLogicError while it is still
// null.
bvAlignedReadsView* (*bvAlignedReads::pfnMakeWindowLayer_)(bvAlignedReads* pModel) = nullptr;

namespace {

// Built on first use and kept for the life of the process. Only digits, one dash and digits, with
// nothing around them, pass, so blanks, signs and empty numbers are refused.
const RWCRegexp& regPositionRange() {
  static const RWCRegexp* pRegexp = new RWCRegexp("^[0-9]+-[0-9]+$");
  return *pRegexp;
}

// Every parameter read goes through here, so a missing global parameters object fails the
// assertion instead of being dereferenced.
sorvelParameters* pParameters() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  VEK_ASSERT(pCP != nullptr);
  return pCP;
}

}  // namespace

// The group arrays start with one entry and the pixel arrays empty; calculateReadDepth reshapes
// both to the view before filling them.
bvAlignedReads::bvAlignedReads(int nReferenceIndex, const RWCString& soReferenceName,
                               const FileName& filFasta, bamView* pBamView)
    : pBamView_(pBamView), nReferenceIndex_(nReferenceIndex), soReferenceName_(soReferenceName),
      filReferenceFasta_(filFasta),
      aReadDepthAtGroupOfBases_(1, 0, "bvAlignedReads::aReadDepthAtGroupOfBases_"),
      aInconsistentReadPairDepthAtGroupOfBases_(1, 0, "bvAlignedReads::aReadDepthAtGroupOfBases_"),
      aReadDepthAtPixel_(0, 0, "bvAlignedReads::aReadDepthAtPixel_"),
      aInconsistentReadPairDepthAtPixel_(0, 0, "bvAlignedReads::aReadDepthAtPixel_"),
      aMaxPerCentReadsDiscrepantAtPixel_(0, 0, "aMaxPerCentReadsDiscrepantAtPixel_") {}

// Takes itself out of the bamView's window list by pointer, so the list never keeps a destroyed
// window, and then deletes the window layer it owns.
bvAlignedReads::~bvAlignedReads() {
  // A destructor throws nothing: a window missing from the list is only
  // reported.
  const int nIndex = pBamView_ ? pBamView_->aBVAlignedReads_.indexByPointers(this) : -1;
  if (nIndex >= 0)
    pBamView_->aBVAlignedReads_.removeAt(static_cast<size_t>(nIndex));
  else if (pBamView_)
    std::cerr << "bvAlignedReads.cpp: failed assertion "
                 "'pBamView_->aBVAlignedReads_.remove( this )'"
              << std::endl;
  delete pGuiBVAlignedReads_;
}

// Always deletes; the caller must not touch the object afterwards.
void bvAlignedReads::deleteIfOK() { delete this; }

// Made on first use and kept with the window, so every later recalculation and mate scan reuses
// the same handles.
bvScanHandles& bvAlignedReads::scanHandles() {
  if (!pScanHandles_) pScanHandles_.reset(new bvScanHandles);
  return *pScanHandles_;
}

// Both checks throw InputDataError before any window exists. The window is made before initialize
// because initialize needs its pixel width. Clearing bBusyDrawing_ lets later maybeDrawEverything
// calls draw.
void bvAlignedReads::doIt() {
  checkBamFilesForThisReferenceSequence();
  readReferenceSequence();
  if (!pfnMakeWindowLayer_)
    throw ProgramLogicError("the Reads vs Reference window is not part of this program");
  pGuiBVAlignedReads_ = pfnMakeWindowLayer_(this);
  initialize();
  bBusyDrawing_ = false;
  drawEverything(true, true);
}

// Without a window the width comes from the parameters, so the computations can still run.
int bvAlignedReads::nGetPixelWidth() const {
  if (pGuiBVAlignedReads_) return pGuiBVAlignedReads_->nGetPixelWidth();
  return pParameters()->nBVReadsInReferenceWindowWidth_;
}

// Truncates toward zero: with left edge 1 and 2.5 bases per pixel, pixel 3 gives 1 + 7.5, which is
// 8.
int bvAlignedReads::nGetRefPosFromPixelX(int nPixelX) const {
  return static_cast<int>(nLeftEdgeReferencePosition_ + nPixelX * dBasesPerPixel_);
}

int bvAlignedReads::nGetWindowBasesWide() const {
  return static_cast<int>(nGetPixelWidth() * dBasesPerPixel_);
}

// Rounds up, so a partly covered last column still counts: with 3 pixels at 0.5 bases per pixel
// and left edge 10, ceil(1.5) + 10 - 1 gives 11.
int bvAlignedReads::nGetRightEdgeReferencePosition() const {
  return static_cast<int>(std::ceil(nGetPixelWidth() * dBasesPerPixel_) +
                          nLeftEdgeReferencePosition_ - 1);
}

// With no window the popup is given a null parent.
void bvAlignedReads::showMessage(const RWCString& soText) {
  popupErrorMessage2(pGuiBVAlignedReads_ ? pGuiBVAlignedReads_->widGetShell() : nullptr, "%s",
                     soText.data());
}

// ---- the reference and its BAM files ----

void bvAlignedReads::getReferenceSequences(int nBamFile, RWTValOrderedVector<RWCString>& aNames) {
  const bamInputFile* pBam = pBamView_->aSamFileHandles_[static_cast<size_t>(nBamFile)];
  std::vector<RWCString> aFound;
  // The header text is walked one line at a time, and the SN: field of each @SQ line is collected.
  const RWCString soHeader = pBam->soGetHeaderText();
  size_t nLineStart = 0;
  while (nLineStart < static_cast<size_t>(soHeader.length())) {
    int nLineEnd = soHeader.index("\n", nLineStart);
    // The last line may lack a newline; it then runs to the end of the text.
    if (nLineEnd < 0) nLineEnd = soHeader.length();
    const RWCString soLine(soHeader(nLineStart, static_cast<size_t>(nLineEnd) - nLineStart));
    if (soLine.bStartsWith("@SQ")) {
      size_t nPos = 0;
      for (RWCString soField = soLine.soGetNextToken(nPos); !soField.isNull();
           soField = soLine.soGetNextToken(nPos))
        if (soField.bStartsWith("SN:")) aFound.push_back(soField.soGetRestOfString(3));
    }
    // Skips the newline; after the last line the loop ends.
    nLineStart = static_cast<size_t>(nLineEnd) + 1;
  }
  // The binary header's target names are added as well, so a name found in both places appears
  // twice; duplicates are kept.
  for (int j = 0; j < pBam->nGetNumberOfTargets(); ++j)
    aFound.push_back(RWCString(pBam->szGetTargetName(j)));
  // Sorted so the caller can binary_search the names.
  std::stable_sort(aFound.begin(), aFound.end());
  for (const RWCString& so : aFound) aNames.append(so);
}

void bvAlignedReads::checkBamFilesForThisReferenceSequence() {
  bool bEveryListEmpty = true;
  std::vector<RWCString> aAllNames;
  for (int i = 0; i < pBamView_->aBamFiles_.length(); ++i) {
    RWTValOrderedVector<RWCString> aNames;
    getReferenceSequences(i, aNames);
    // A file with no names neither matches nor clears bEveryListEmpty.
    if (aNames.isEmpty()) continue;
    std::vector<RWCString> aSorted;
    for (int n = 0; n < aNames.length(); ++n) aSorted.push_back(aNames[static_cast<size_t>(n)]);
    // The naming convention lives in the single bamView and is set by whichever reference is
    // checked first. A later reference that needs the other convention is an input error.
    if (std::binary_search(aSorted.begin(), aSorted.end(), soReferenceName_)) {
      if (pBamView_->cReferenceNameConvention_ == 'w')
        throw InputDataError(
            "some reference sequences have chr in the reference file but not in BAM file and "
            "some do not such as " +
            soReferenceName_ + BVALIGNEDREADS_NOTE);
      pBamView_->cReferenceNameConvention_ = 'm';
      // The matching BAM file number is kept; calculateReadDepth and clusterInconsistentMates scan
      // only these files.
      aBamFilesForThisReference_.append(i);
    } else if (soReferenceName_.bStartsWith("chr") &&
               std::binary_search(aSorted.begin(), aSorted.end(),
                                  RWCString(soReferenceName_.soGetRestOfString(3)))) {
      if (pBamView_->cReferenceNameConvention_ == 'm')
        throw InputDataError(
            "some reference sequences match the header of the BAM file but some have chr in the "
            "reference file but not in BAM file such as " +
            soReferenceName_ + BVALIGNEDREADS_NOTE);
      pBamView_->cReferenceNameConvention_ = 'w';
      aBamFilesForThisReference_.append(i);
    }
    // Every file's names are collected, but only for the message below.
    aAllNames.insert(aAllNames.end(), aSorted.begin(), aSorted.end());
    bEveryListEmpty = false;
  }
  // Sorted and made unique, so each name appears once in the message.
  std::sort(aAllNames.begin(), aAllNames.end());
  aAllNames.erase(std::unique(aAllNames.begin(), aAllNames.end()), aAllNames.end());
  // When no file lists any name at all, nothing is thrown and the window opens with no BAM files.
  if (aBamFilesForThisReference_.isEmpty() && !bEveryListEmpty) {
    RWCString soMessage = "There is no bam file that refers to reference sequence " +
                          soReferenceName_ + "\nReference sequences in the bam files are:\n";
    for (const RWCString& so : aAllNames) soMessage += so + "\n";
    throw InputDataError(soMessage + BVALIGNEDREADS_NOTE);
  }
}

// Works in two passes over the FASTA file: it first counts the bases of the wanted record to
// reserve room, then seeks back and appends them.
void bvAlignedReads::readReferenceSequence() {
  std::cerr << "reading reference sequence " << filReferenceFasta_ << " ..." << std::flush;
  FILE* pFasta = fopenForReading(filReferenceFasta_.data());
  if (!pFasta)
    throw InputDataError("could not open file " + filReferenceFasta_ + " due to error " +
                         soGetErrno() +
                         soBamViewOpenFailureNote("bvAlignedReads.cpp", __LINE__));
  // Closes the file on every exit from this method, including each throw below.
  struct closer {
    FILE* p;
    ~closer() { fclose(p); }
  } closeFasta{pFasta};

  std::vector<RWCString> aHeaders;
  RWCString soLine;
  bool bFound = false;
  // Stops at the first header whose first word after '>' equals the name exactly; the headers seen
  // so far are kept for the error message.
  while (!bFound && bReadNextWholeLine(soLine, pFasta)) {
    if (soLine.isNull() || soLine[0] != '>') continue;
    aHeaders.push_back(soLine);
    RWCString soName;
    RWCString(soLine.soGetRestOfString(1)).getFirstToken(soName);
    bFound = soName == soReferenceName_;
  }
  if (!bFound) {
    RWCString soMessage = "could not find reference sequence " + soReferenceName_ + " in file " +
                          filReferenceFasta_ + "\nThis file contains these headers:\n";
    for (const RWCString& so : aHeaders) soMessage += so + "\n";
    throw InputDataError(soMessage + BVALIGNEDREADS_NOTE);
  }
  // The file position just after the matching header line, which is where the bases begin.
  const long lStartOfBasesForDesiredSequence = ftell(pFasta);
  if (lStartOfBasesForDesiredSequence == -1)
    throwFailedAssertion("bvAlignedReads.cpp", __LINE__, "lStartOfBasesForDesiredSequence != -1");
  lReferenceLength_ = 0;
  // The count ends at the next header or at the end of the file. Only a trailing newline is taken
  // off, so the count serves as a capacity and nothing more.
  while (bReadNextWholeLine(soLine, pFasta) && !(soLine.length() > 0 && soLine[0] == '>')) {
    long lLength = soLine.length();
    if (soLine.bEndsWith("\n")) --lLength;
    lReferenceLength_ += lLength;
  }
  soReferenceBases_ = RWCString();
  // The extra byte is for the leading blank added below.
  soReferenceBases_.increaseMaxLength(static_cast<size_t>(lReferenceLength_) + 1);
  const int nReturn = fseek(pFasta, lStartOfBasesForDesiredSequence, SEEK_SET);
  if (nReturn != 0) throwFailedAssertion("bvAlignedReads.cpp", __LINE__, "nReturn == 0");
  // The leading blank makes the string 1-based: soReferenceBases_[1] is the first base, matching
  // the positions that addRegion and the scans use.
  soReferenceBases_ = " ";
  while (bReadNextWholeLine(soLine, pFasta) && !(soLine.length() > 0 && soLine[0] == '>')) {
    // Trailing whitespace is removed and the bases are made upper case before they are appended.
    soLine.stripTrailingWhitespaceFast();
    soLine.toUpper();
    soReferenceBases_ += soLine;
  }
  std::cerr << "done" << std::endl;
}

// ---- the view ----

void bvAlignedReads::initialize() {
  // Starts at position 1 with 1000 bases per pixel. If that view runs past the last position, the
  // scale shrinks so the whole reference fills the width exactly: a last position of 50000 on 1000
  // pixels gives 50 bases per pixel.
  nLeftEdgeReferencePosition_ = 1;
  dBasesPerPixel_ = 1000.0;
  if (nGetRightEdgeReferencePosition() > nGetLastPosition())
    dBasesPerPixel_ = static_cast<double>(nGetLastPosition()) / nGetPixelWidth();
}

void bvAlignedReads::calculateReadDepth() {
  const int nPixelWidth = nGetPixelWidth();
  const int nLeft = nLeftEdgeReferencePosition_;
  const int nRight = nGetRightEdgeReferencePosition();
  const int nPositions = nRight - nLeft + 1;
  // A subregion size below 1 in the parameters is treated as 1.
  const int nSubregion = std::max(1, pParameters()->nBVSubregionSizeForDiscrepancies_);
  const int nLast = nGetLastPosition();
  const double dBpp = dBasesPerPixel_;
  // One entry for each ten positions plus two: a view of 2000 positions gets 202 entries.
  const size_t nGroupEntries = static_cast<size_t>(std::max(0, nPositions) / 10 + 2);
  aReadDepthAtGroupOfBases_.reshape(nGroupEntries, 0);
  aInconsistentReadPairDepthAtGroupOfBases_.reshape(nGroupEntries, 0);
  aMaxPerCentReadsDiscrepantAtPixel_.reshape(static_cast<size_t>(nPixelWidth), 0);
  // A subregion's discrepancies and quality-filtered depth, by position.
  struct subregionArrays {
    vekValVector<int> aDiscrepancies;
    vekValVector<int> aDepth;
    subregionArrays(int nSubregion)
        : aDiscrepancies(static_cast<size_t>(nSubregion), 0, 1, "aNumberOfDiscrepanciesAtRefPos"),
          aDepth(static_cast<size_t>(nSubregion) + 1, 0, 1, "aQualityFilteredReadDepthAtRefPos") {}
  };
  // Subregion k starts at nLeft + k * size and is clipped to at least 1 and at most the right edge
  // and the last position. With nLeft 1, size 500, right edge 1200 and last position 1100, k = 2
  // gives 1001..1100. A subregion wholly past the end comes out empty, with a > b.
  auto subregionAt = [&](size_t k, int& a, int& b) {
    const long x = nLeft + static_cast<long>(k) * nSubregion;
    a = static_cast<int>(std::max<long>(1, x));
    b = static_cast<int>(std::min<long>({x + nSubregion - 1, nRight, nLast}));
  };
  // Enough subregions to cover left to right: (1200 - 1) / 500 + 1 is 3.
  const size_t nSubregions =
      nRight >= nLeft ? static_cast<size_t>((static_cast<long>(nRight) - nLeft) / nSubregion + 1) : 0;
  // The subregions are scanned on several threads, each through handles of
  // the files of its own, into arrays of their own; the columns are worked
  // out here in order. The read depths of groups of bases are sums, each
  // thread's added at the end.
  std::vector<int> aBamFiles;
  for (int n = 0; n < aBamFilesForThisReference_.length(); ++n)
    aBamFiles.push_back(aBamFilesForThisReference_[static_cast<size_t>(n)]);
  // no more arrays than about 256 MB hold
  bvSubregionScan plan(nSubregions, aBamFiles, scanHandles(),
                       (2 * static_cast<size_t>(nSubregion) + 1) * sizeof(int), size_t(256) << 20);

  auto scanSubregion = [&](size_t k, subregionArrays& arrays, unsigned nWorker,
                           RWTValVector<int>& aGroupDepth, RWTValVector<int>& aGroupInconsistent) {
    int a = 0, b = 0;
    subregionAt(k, a, b);
    // A subregion past the reference's end scans nothing.
    if (a > b) return;
    // Slots are reused across subregions; reshaping before each scan and offsetting by a make the
    // arrays indexable by reference positions a..b.
    arrays.aDiscrepancies.reshape(static_cast<size_t>(nSubregion), 0);
    arrays.aDepth.reshape(static_cast<size_t>(nSubregion) + 1, 0);
    arrays.aDiscrepancies.nOffset_ = a;
    arrays.aDepth.nOffset_ = a;
    for (int n = 0; n < aBamFilesForThisReference_.length(); ++n) {
      bvBamLowLevel scan;
      // Each worker reads through its own handle of each file from the plan, so threads never
      // share a file position.
      scan.pOwnFile_ = plan.pFile(nWorker, static_cast<size_t>(n));
      scan.addToDiscrepanciesOneBamFileOneSubregion(
          aBamFilesForThisReference_[static_cast<size_t>(n)], soReferenceName_, a, b, arrays.aDiscrepancies,
          arrays.aDepth, soReferenceBases_, nLeft, nRight, aGroupDepth, aGroupInconsistent);
    }
  };

  std::vector<std::unique_ptr<subregionArrays>> apSlots;
  // One arrays object per slot, not per subregion, which keeps memory within the plan's limit.
  for (size_t n = 0; n < plan.nSlots(); ++n) apSlots.emplace_back(new subregionArrays(nSubregion));
  std::vector<std::unique_ptr<RWTValVector<int>>> aGroupDepths, aGroupInconsistents;
  // One pair of group arrays per worker, so workers add to them without locking; they are summed
  // after the run.
  for (unsigned n = 0; n < plan.nWorkers(); ++n) {
    aGroupDepths.emplace_back(new RWTValVector<int>(nGroupEntries, 0, "aReadDepthAtGroupOfBases"));
    aGroupInconsistents.emplace_back(
        new RWTValVector<int>(nGroupEntries, 0, "aInconsistentReadPairDepthAtGroupOfBases"));
  }
  // the calling thread's into the window's own
  auto groupDepth = [&](unsigned nWorker) -> RWTValVector<int>& {
    return nWorker < aGroupDepths.size() ? *aGroupDepths[nWorker] : aReadDepthAtGroupOfBases_;
  };
  auto groupInconsistent = [&](unsigned nWorker) -> RWTValVector<int>& {
    return nWorker < aGroupInconsistents.size() ? *aGroupInconsistents[nWorker]
                                                : aInconsistentReadPairDepthAtGroupOfBases_;
  };

  // the columns of a subregion, in order
  auto useSubregion = [&](size_t k, size_t nSlot) {
    int a = 0, b = 0;
    subregionAt(k, a, b);
    if (a > b) return true;
    const subregionArrays* pArrays = apSlots[nSlot].get();
    const vekValVector<int>& aNumberOfDiscrepanciesAtRefPos = pArrays->aDiscrepancies;
    const vekValVector<int>& aQualityFilteredReadDepthAtRefPos = pArrays->aDepth;
    // Pixel columns of the subregion's ends: with nLeft 1 and 2.5 bases per pixel, a = 1001 gives
    // column 400.
    int nPixelLeft = static_cast<int>((a - nLeft) / dBpp);
    int nPixelRight = static_cast<int>((b - nLeft) / dBpp);
    if (nPixelRight > nPixelWidth)
      throw InputDataError(RWCString("pixels for subregion too far off window") +
                           BVALIGNEDREADS_NOTE);
    // Rounding can put an end exactly on the width; it is pulled back to the last column.
    if (nPixelRight == nPixelWidth) {
      std::cerr << "fixed n0SubregionPixelRight" << std::endl;
      nPixelRight = nPixelWidth - 1;
    }
    if (nPixelLeft >= nPixelWidth) {
      std::cerr << "fixed n0SubregionPixelLeft" << std::endl;
      nPixelLeft = nPixelWidth - 1;
    }
    for (int p = nPixelLeft; p <= nPixelRight; ++p) {
      // The positions of column p run from nLeft + ceil(p * bpp) to nLeft + ceil((p + 1) * bpp) -
      // 1, but never end before they start. At 2.5 bases per pixel, column 1 covers nLeft + 3 to
      // nLeft + 4. At 0.5 bases per pixel, column 1 covers the single position nLeft + 1.
      const long lFirst = nLeft + static_cast<long>(std::ceil(p * dBpp));
      const long lLast = nLeft + std::max(static_cast<long>(std::ceil((p + 1) * dBpp)) - 1,
                                          static_cast<long>(std::ceil(p * dBpp)));
      // Starts from the stored maximum, because a column can straddle two subregions and the
      // second must not lower what the first found.
      unsigned char ucMax = aMaxPerCentReadsDiscrepantAtPixel_[static_cast<size_t>(p)];
      for (long r = std::max<long>(lFirst, a); r <= std::min<long>(lLast, b); ++r) {
        int nDepth = aQualityFilteredReadDepthAtRefPos[r];
        // A depth of 0 counts as 1 so nothing divides by zero, and a single discrepancy is
        // ignored. Three discrepancies at depth 10 give 30; any result is capped at 100.
        if (nDepth == 0) nDepth = 1;
        int nDiscrepancies = aNumberOfDiscrepanciesAtRefPos[r];
        if (nDiscrepancies == 1) nDiscrepancies = 0;
        const int nPerCent = std::min(100, static_cast<int>(nDiscrepancies * 100.0 / nDepth));
        if (nPerCent > ucMax) ucMax = static_cast<unsigned char>(nPerCent);
      }
      aMaxPerCentReadsDiscrepantAtPixel_[static_cast<size_t>(p)] = ucMax;
    }
    return true;
  };
  plan.bRun(
      [&](size_t k, size_t nSlot, unsigned nWorker) {
        scanSubregion(k, *apSlots[nSlot], nWorker, groupDepth(nWorker), groupInconsistent(nWorker));
      },
      useSubregion);
  // The workers' group arrays are added into the members only after every subregion is done.
  for (size_t n = 0; n < aGroupDepths.size(); ++n)
    for (size_t i = 0; i < nGroupEntries; ++i) {
      aReadDepthAtGroupOfBases_[i] += (*aGroupDepths[n])[i];
      aInconsistentReadPairDepthAtGroupOfBases_[i] += (*aGroupInconsistents[n])[i];
    }
  // Turns each entry into the running total of the entries up to it: 2, 1, 0 become 2, 3, 3.
  for (size_t i = 1; i < nGroupEntries; ++i) {
    aReadDepthAtGroupOfBases_[i] += aReadDepthAtGroupOfBases_[i - 1];
    aInconsistentReadPairDepthAtGroupOfBases_[i] += aInconsistentReadPairDepthAtGroupOfBases_[i - 1];
  }
  aReadDepthAtPixel_.reshape(static_cast<size_t>(nPixelWidth), 0);
  aInconsistentReadPairDepthAtPixel_.reshape(static_cast<size_t>(nPixelWidth), 0);

  // Groups of ten positions to pixel columns: a column takes the largest
  // group that falls on it; columns between two groups repeat the earlier.
  const int nGroups = static_cast<int>(nGroupEntries) - 1;
  int nPreviousColumn = -1;
  for (int i = 0; i <= nGroups; ++i) {
    // Group i falls on column 10 * i / bpp, rounded. At 2.5 bases per pixel, groups 0, 1 and 2
    // land on columns 0, 4 and 8. At 100 bases per pixel, groups 0 to 4 share column 0, which
    // keeps their maximum.
    int q = static_cast<int>(10.0 * i / dBpp + 0.5);
    bool bLastStep = false;
    // Past the last column, q becomes the width, so the fill below reaches the final column and
    // the loop then stops.
    if (q > nPixelWidth - 1) {
      q = nPixelWidth;
      bLastStep = true;
    }
    // Fills the columns skipped since the previous group: at 2.5 bases per pixel, columns 1 to 3
    // copy column 0.
    if (nPreviousColumn >= 0)
      for (int c = nPreviousColumn + 1; c < q; ++c) {
        aReadDepthAtPixel_[static_cast<size_t>(c)] =
            aReadDepthAtPixel_[static_cast<size_t>(nPreviousColumn)];
        aInconsistentReadPairDepthAtPixel_[static_cast<size_t>(c)] =
            aInconsistentReadPairDepthAtPixel_[static_cast<size_t>(nPreviousColumn)];
      }
    // The last group entry is used only to fill up to its column; it is never placed itself.
    if (bLastStep || i == nGroups) break;
    int& nDepth = aReadDepthAtPixel_[static_cast<size_t>(q)];
    nDepth = std::max(nDepth, aReadDepthAtGroupOfBases_[static_cast<size_t>(i)]);
    int& nInconsistent = aInconsistentReadPairDepthAtPixel_[static_cast<size_t>(q)];
    nInconsistent = std::max(nInconsistent, aInconsistentReadPairDepthAtGroupOfBases_[static_cast<size_t>(i)]);
    nPreviousColumn = q;
  }
  // Shrunk back to one entry once the pixel arrays are built, so the group arrays hold no memory
  // between redraws.
  aReadDepthAtGroupOfBases_.reshape(1, 0);
  aInconsistentReadPairDepthAtGroupOfBases_.reshape(1, 0);
}

void bvAlignedReads::recordView() {
  RWCString so = "bv view " + soReferenceName_ + " " +
                 RWCString(long(nLeftEdgeReferencePosition_)) + " " +
                 RWCString(long(nGetRightEdgeReferencePosition()));
  // The cursor position is recorded only when a cursor has been set.
  if (bCursorSet_) so += " cursor " + RWCString(long(nCursorReferencePosition_));
  recordTestEvent(so);
}

// The first argument is ignored. bBusyDrawing_ is set while drawing, so maybeDrawEverything calls
// made meanwhile do nothing.
void bvAlignedReads::drawEverything(bool, bool bRecalculate) {
  VEK_ASSERT(pGuiBVAlignedReads_ != nullptr);
  bvAlignedReadsView& view = *pGuiBVAlignedReads_;
  bBusyDrawing_ = true;
  view.erase();
  if (bRecalculate) {
    calculateReadDepth();
    // The tick spacing depends on the scale, so it is recomputed together with the depths.
    nBasesPerScaleTick_ = nCalculateBasesPerScaleTick();
  }
  view.drawInconsistentReadPairDepth(aInconsistentReadPairDepthAtPixel_, false, 0, 0);
  view.drawReadDepth(aReadDepthAtPixel_, false, 0, 0);
  view.drawVerticalScale();
  drawHorizontalScale();
  drawPositionBox();
  view.drawDiscrepanciesScale();
  view.drawDiscrepancies(aMaxPerCentReadsDiscrepantAtPixel_);
  view.drawKeys();
  bBusyDrawing_ = false;
  // The erase removed any cursor, so the cursor is redrawn only when it is set and lies inside the
  // view.
  bCursorDrawn_ = false;
  if (bCursorSet_ && nLeftEdgeReferencePosition_ <= nCursorReferencePosition_ &&
      nCursorReferencePosition_ <= nGetRightEdgeReferencePosition())
    view.drawCursorAtRefPos(nCursorReferencePosition_);
  // Only recalculated views are recorded as test events.
  if (bRecalculate) recordView();
}

void bvAlignedReads::maybeDrawEverything(bool bUnused, bool bRecalculate) {
  if (!bBusyDrawing_) drawEverything(bUnused, bRecalculate);
}

// Resizing changes the pixel width, so the depths must be recalculated.
void bvAlignedReads::userResizedWindow() { maybeDrawEverything(true, true); }

int bvAlignedReads::nCalculateBasesPerScaleTick() {
  const double dCharWidth = pGuiBVAlignedReads_ ? pGuiBVAlignedReads_->nGetCharWidth() : 1;
  int nTick = 1;
  while (!(nTick / dBasesPerPixel_ > dCharWidth / 3.0) && nTick < 1000000000) nTick *= 10;
  return nTick;
}

void bvAlignedReads::drawHorizontalScale() {
  bvAlignedReadsView& view = *pGuiBVAlignedReads_;
  view.drawHorizontalScaleLine();
  const long t = nBasesPerScaleTick_;
  const long lLeft = nLeftEdgeReferencePosition_;
  const long lRight = nGetRightEdgeReferencePosition();
  int nLastLabelPixel = -666;
  // From the first multiple of t at or after the left edge to the last one at or before the right
  // edge: t = 1000 over 1..40000 draws 1000 to 40000.
  for (long p = (lLeft + t - 1) / t * t; p <= lRight / t * t; p += t) {
    const long lTick = p / t;
    // Every tenth tick is 'b' and every fifth is 'm': with t = 1000, 10000 is 'b', 5000 is 'm' and
    // 3000 is 'l'.
    const char cKind = lTick % 10 == 0 ? 'b' : lTick % 5 == 0 ? 'm' : 'l';
    view.drawScaleTick(static_cast<int>(p), cKind, nLastLabelPixel);
  }
}

void bvAlignedReads::drawPositionBox() {
  pGuiBVAlignedReads_->drawPositionBox(soAddCommas(nLeftEdgeReferencePosition_) + "-" +
                                       soAddCommas(nGetRightEdgeReferencePosition()));
}

void bvAlignedReads::gotoPositionInBox() {
  RWCString soText = pGuiBVAlignedReads_->soGetPositionBox();
  // Commas are removed first, so "1,000-2,000" becomes "1000-2000" and passes the pattern.
  soText.removeAllCommas();
  if (!soText.bContains(regPositionRange())) {
    showMessage("range must be in the form 9999-9999 (where the numbers can have commas in them)");
    return;
  }
  // The pattern allows exactly one dash, so splitting at the first dash gives both numbers.
  const int nDash = soText.first('-');
  const RWCString soFirst(soText(0, static_cast<size_t>(nDash)));
  const RWCString soSecond(soText.soGetRestOfString(static_cast<size_t>(nDash) + 1));
  if (!bIsNumeric(soFirst)) {
    showMessage(soFirst + " (the first number) is not numeric but should be");
    return;
  }
  if (!bIsNumeric(soSecond)) {
    showMessage(soSecond + " (the second number) is not numeric but should be");
    return;
  }
  // Numbers too large for an int are past any reference's end.
  const long long llFirst = std::min(atoll(soFirst.data()), 2000000000LL);
  const long long llSecond = std::min(atoll(soSecond.data()), 2000000000LL);
  if (llFirst > llSecond) {
    showMessage(soText + " must have left number <= right number");
    return;
  }
  if (llFirst < 1) {
    showMessage(soText + " must have left number >= 1");
    return;
  }
  // The right end may not pass the last position; the left end is at least 1 and at most the right
  // end.
  if (llSecond > nGetLastPosition()) {
    showMessage(soText + " must have right number <= " + RWCString(long(nGetLastPosition())) +
                " which is the largest index in the reference sequence");
    return;
  }
  nLeftEdgeReferencePosition_ = static_cast<int>(llFirst);
  // The range exactly fills the width: 1000-2999 on 1000 pixels gives 2 bases per pixel, and the
  // right edge comes out as 2999.
  dBasesPerPixel_ = static_cast<double>(llSecond - llFirst + 1) / nGetPixelWidth();
  drawEverything(true, true);
}

// ---- moving, zooming, the cursor ----

void bvAlignedReads::keepReferenceInWindow() {
  // First shifts the view back so it ends at the last position, then clamps it to 1. The clamp
  // wins when the view is wider than the reference: with a last position of 10000, a width of 2000
  // and a left edge of 9500, the left edge becomes 8001.
  const int w = nGetWindowBasesWide();
  if (nLeftEdgeReferencePosition_ + w - 1 > nGetLastPosition())
    nLeftEdgeReferencePosition_ = nGetLastPosition() - w + 1;
  if (nLeftEdgeReferencePosition_ < 1) nLeftEdgeReferencePosition_ = 1;
}

void bvAlignedReads::userPushedMove(float fFraction) {
  const int w = nGetRightEdgeReferencePosition() - nLeftEdgeReferencePosition_ + 1;
  // Moves by a fraction of the width: 0.5 of 2000 moves 1000 to the right. Negative fractions
  // truncate toward zero, so -0.5 moves 999 to the left.
  nLeftEdgeReferencePosition_ += static_cast<int>(static_cast<float>(w) * fFraction + 0.5f);
  if (nLeftEdgeReferencePosition_ + w - 1 > nGetLastPosition())
    nLeftEdgeReferencePosition_ = nGetLastPosition() - w + 1;
  if (nLeftEdgeReferencePosition_ < 1) nLeftEdgeReferencePosition_ = 1;
  drawEverything(true, true);
}

void bvAlignedReads::zoomInAboutPointer() {
  // Keeps the position under the pointer at the centre of the zoomed view.
  const int p = nGetRefPosFromPixelX(pGuiBVAlignedReads_->nGetPointerX());
  dBasesPerPixel_ /= fZoomFactor_;
  nLeftEdgeReferencePosition_ = p - nGetWindowBasesWide() / 2;
  keepReferenceInWindow();
  drawEverything(true, true);
}

void bvAlignedReads::zoomOutAboutPointer() {
  const int p = nGetRefPosFromPixelX(pGuiBVAlignedReads_->nGetPointerX());
  dBasesPerPixel_ *= fZoomFactor_;
  // The coarsest scale allowed, at which the whole reference fills the width.
  const double dMax = static_cast<float>(nGetLastPosition()) / static_cast<float>(nGetPixelWidth());
  if (dBasesPerPixel_ > dMax) dBasesPerPixel_ = dMax;
  nLeftEdgeReferencePosition_ = p - nGetWindowBasesWide() / 2;
  keepReferenceInWindow();
  drawEverything(true, true);
}

void bvAlignedReads::zoom(float fFactor) {
  dBasesPerPixel_ *= fFactor;
  // Only zooming out is capped; zooming in is not limited here.
  if (fFactor > 1.0f) {
    const double dMax = static_cast<double>(nGetLastPosition()) / nGetPixelWidth();
    if (dBasesPerPixel_ > dMax) dBasesPerPixel_ = dMax;
  }
  keepReferenceInWindow();
  drawEverything(true, true);
}

void bvAlignedReads::zoomToBaseLevel() {
  const int nCharWidth = pGuiBVAlignedReads_->nGetCharWidth();
  // One character width of pixels per base: a width of 8 gives 0.125 bases per pixel. A width
  // below 1 counts as 1.
  dBasesPerPixel_ = 1.0 / std::max(1, nCharWidth);
  keepReferenceInWindow();
  drawEverything(true, true);
}

void bvAlignedReads::gotoGotoItem(bvGotoItem* pItem) {
  dBasesPerPixel_ = static_cast<float>(pItem->nEnd_ - pItem->nStart_ + 1) / nGetPixelWidth();
  // The scale never drops below 0.01 bases per pixel: the range 1-1 on 800 pixels would give
  // 0.00125, which is raised to 0.01.
  if (dBasesPerPixel_ < 0.01) dBasesPerPixel_ = 0.01;
  nLeftEdgeReferencePosition_ = pItem->nStart_;
  drawEverything(true, true);
}

void bvAlignedReads::scrollToRefPosInCenter(int nRefPos) {
  const int w = nGetRightEdgeReferencePosition() - nLeftEdgeReferencePosition_ + 1;
  // Centres the position but keeps the view inside the reference: with width 2000 and position
  // 5000 the left edge becomes 4000. Nothing is drawn here; scrollAndMoveCursor draws.
  nLeftEdgeReferencePosition_ = std::min(nRefPos + w / 2, nGetLastPosition()) - w;
  if (nLeftEdgeReferencePosition_ < 1) nLeftEdgeReferencePosition_ = 1;
}

void bvAlignedReads::moveCursor(int nRefPos) {
  bCursorSet_ = true;
  // Only sets the position; drawing is left to drawEverything or blinkCursor.
  nCursorReferencePosition_ = nRefPos;
}

void bvAlignedReads::scrollAndMoveCursor(int nRefPos) {
  scrollToRefPosInCenter(nRefPos);
  moveCursor(nRefPos);
  drawEverything(true, true);
}

void bvAlignedReads::blinkCursor(bool bOn) {
  // Nothing happens without a window, without a set cursor, or when the cursor lies outside the
  // view.
  if (!pGuiBVAlignedReads_ || !bCursorSet_) return;
  if (nCursorReferencePosition_ < nLeftEdgeReferencePosition_ ||
      nCursorReferencePosition_ > nGetRightEdgeReferencePosition())
    return;
  // Asks the window to draw only when the wanted state differs from bCursorDrawn_.
  if (bOn != bCursorDrawn_) pGuiBVAlignedReads_->drawCursorAtRefPos(nCursorReferencePosition_);
}

// ---- mates and regions ----

void bvAlignedReads::clusterInconsistentMates(int n1Left, int n1Right, bvGotoList* pList) {
  printf("interval size: %d\n", n1Right - n1Left);
  fflush(stdout);
  // The clusters are as wide as the given interval, and at least 1.
  nMateClusterWidth_ = std::max(1, n1Right - n1Left);
  // A stretch long enough is scanned in subregions (a few for each thread,
  // none much under a quarter of the least bases for threads) on several
  // threads; the mates of each subregion are appended in order.
  std::vector<referenceAndPosition> aMates;
  const long lBases = std::max(0, n1Right - n1Left + 1);
  // A stretch shorter than the threads' minimum is one subregion. Otherwise the size is about a
  // quarter of the stretch per thread, but never under a quarter of that minimum.
  const long lSubregion =
      lBases < bvSubregionScan::nLeastBasesForThreads()
          ? std::max(1L, lBases)
          : std::max<long>({1L, bvSubregionScan::nLeastBasesForThreads() / 4L,
                            (lBases + 4L * nLoadSaveThreads() - 1) / (4L * nLoadSaveThreads())});
  // Rounds up; a stretch with no bases gives no subregions.
  const size_t nSubregions = static_cast<size_t>((lBases + lSubregion - 1) / lSubregion);
  for (int n = 0; n < aBamFilesForThisReference_.length(); ++n) {
    const int nBamFile = aBamFilesForThisReference_[static_cast<size_t>(n)];
    // Each BAM file is scanned on its own, and its mates are appended in subregion order.
    bvSubregionScan scan(nSubregions, {nBamFile}, scanHandles());
    std::vector<RWTValOrderedVector<referenceAndPosition>> aSlots(scan.nSlots());
    scan.bRun(
        [&](size_t k, size_t nSlot, unsigned nWorker) {
          const long a = n1Left + static_cast<long>(k) * lSubregion;
          const long b = std::min<long>(a + lSubregion - 1, n1Right);
          RWTValOrderedVector<referenceAndPosition>& aFound = aSlots[nSlot];
          // Each slot is reset before use, so no mates carry over from an earlier subregion.
          aFound = RWTValOrderedVector<referenceAndPosition>(1000, "aInconsistentMates");
          aFound.fGrowthFactor_ = 2.0f;
          bvBamLowLevel low;
          low.pOwnFile_ = scan.pFile(nWorker);
          // The last argument is true only for the first subregion of each file.
          low.addInconsistentMatesOneBamFile(nBamFile, soReferenceName_, static_cast<int>(a),
                                             static_cast<int>(b), aFound, k == 0);
        },
        [&](size_t, size_t nSlot) {
          const RWTValOrderedVector<referenceAndPosition>& aFound = aSlots[nSlot];
          for (int j = 0; j < aFound.length(); ++j) aMates.push_back(aFound[static_cast<size_t>(j)]);
          return true;
        });
  }
  std::stable_sort(aMates.begin(), aMates.end());

  std::vector<referenceInterval> aClusters;
  // Walks the sorted mates: a mate joins the last cluster when its reference id matches and its
  // position lies inside that cluster; otherwise it opens a new cluster at its own position. With
  // a width of 500, mates at 100, 400 and 650 give 100-599 with two mates, then 650-1149 with one.
  for (const referenceAndPosition& mate : aMates) {
    if (!aClusters.empty()) {
      referenceInterval& last = aClusters.back();
      if (last.nReferenceId == mate.nReferenceId && last.nStart <= mate.nPosition &&
          mate.nPosition <= last.nEnd) {
        ++last.nNumberOfMates;
        continue;
      }
    }
    referenceInterval cluster;
    cluster.nReferenceId = mate.nReferenceId;
    cluster.nStart = mate.nPosition;
    cluster.nEnd = mate.nPosition + nMateClusterWidth_ - 1;
    cluster.nNumberOfMates = 1;
    aClusters.push_back(cluster);
  }
  // Orders clusters by most mates first, then by higher reference id, then by later start.
  std::stable_sort(aClusters.begin(), aClusters.end(),
                   [](const referenceInterval& a, const referenceInterval& b) {
                     if (a.nNumberOfMates != b.nNumberOfMates)
                       return a.nNumberOfMates > b.nNumberOfMates;
                     if (a.nReferenceId != b.nReferenceId) return a.nReferenceId > b.nReferenceId;
                     return a.nStart > b.nStart;
                   });
  pList->increaseButNotDecreaseMaxLength(static_cast<size_t>(pList->length()) + aClusters.size());
  long lUnnamedMates = 0;
  for (const referenceInterval& cluster : aClusters) {
    // A cluster whose reference id has no name is not listed; its mates are counted and reported
    // once at the end.
    if (cluster.nReferenceId < 0 ||
        cluster.nReferenceId >= pBamView_->aReferenceIDToReferenceName_.length()) {
      lUnnamedMates += cluster.nNumberOfMates;
      continue;
    }
    char szCount[32];
    // The mate count, right-aligned in seven characters.
    snprintf(szCount, sizeof(szCount), "%7d", cluster.nNumberOfMates);
    pList->append(new bvGotoItem(
        pBamView_->aReferenceIDToReferenceName_[static_cast<size_t>(cluster.nReferenceId)],
        cluster.nStart, cluster.nEnd, szCount, true, nullptr));
  }
  if (lUnnamedMates > 0)
    showMessage("There were " + soAddCommas(lUnnamedMates) +
                " reads that were mapped to a sequence whose name is not listed in the reference");
}

void bvAlignedReads::addRegion(int n1Left, int n1Right) {
  // The swipe is clipped to 1..last position: a swipe from -50 to 300 keeps 1 to 300.
  const int r = std::min(n1Right, nGetLastPosition());
  const int l = std::max(n1Left, 1);
  if (r < l) {
    showMessage("You have swiped " + soAddCommas(n1Left) + " to " + soAddCommas(n1Right) +
                " but these are not within the reference sequence");
    return;
  }
  swipedRegion* pRegion = new swipedRegion;
  pRegion->filReferenceFasta_ = filReferenceFasta_;
  // Because the bases string is 1-based, the substring starts at l and holds r - l + 1 bases.
  pRegion->soBases_ = soReferenceBases_(static_cast<size_t>(l), static_cast<size_t>(r - l + 1));
  pRegion->soReferenceSequenceName_ = soReferenceName_;
  pRegion->n1RefPosLeft_ = l;
  pRegion->n1RefPosRight_ = r;
  // The region joins the bamView's list, which owns it until startSorvelOnAllRegions clears the
  // list.
  pBamView_->aSwipedRegion_.append(pRegion);
}
