#ifndef BVFINDPROBLEMS_H
#define BVFINDPROBLEMS_H

// The problem and variant finder of the BAM view without its dialog: the
// per-position test (read depth too high or too low, too many reads with
// inconsistent mates, a discrepancy rate too high in enough sites of a
// window), the search for the first problem region after a position, and
// the search of a whole reference that writes every region to a problems
// file. The thresholds are the settings of the parameter object, read when
// a search starts.

#include <cstdio>
#include <memory>
#include <vector>

#include "bvSubregionScan.h"
#include "filename.h"
#include "rwcstring.h"
#include "vekValVector.h"

class bvAlignedReads;
class bamInputFile;
class safeOutputFile;

// The finder's settings, copied from the parameters.
struct bvFindProblemsSettings {
  bool bTooHigh = true;
  bool bTooLow = false;
  int nDepthAbove = 100;
  int nDepthBelow = 5;
  bool bInconsistent = true;
  double dPerCentInconsistentAbove = 20.0;
  int nInconsistentAbove = 6;
  bool bDiscrepancy = true;
  int nDiscrepancyRateAbove = 30;
  int nDiscrepantReadsAtLeast = 4;
  int nSitesInAWindow = 1;  // below 1 counts as 1
  int nWindowSize = 25;     // below 1 counts as 1
  int nHighQualityMinimum = 30;
  int nSubregionSize = 100000;
  static bvFindProblemsSettings fromParameters();
};

// A found problem region.
struct bvProblemRegion {
  bool bFound = false;
  int nStart = 0;
  int nEnd = 0;
  RWCString soDescription;
};

class bvFindProblems {
 public:
  bvFindProblemsSettings settings_;
  // The per-position arrays of one subregion, indexed by reference position.
  vekValVector<int> aNumberOfDiscrepanciesAtRefPos_;
  vekValVector<unsigned char> aTypeOfDiscrepancyAtRefPos_;
  vekValVector<int> aQualityFilteredReadDepthAtRefPos_;
  vekValVector<int> aReadDepthAtRefPos_;
  vekValVector<int> aInconsistentReadDepthAtRefPos_;

  // Takes the settings in force now (or those given) and makes the arrays.
  bvFindProblems();
  explicit bvFindProblems(const bvFindProblemsSettings& settings);

  // True when position nPos is a problem; nLast is the last position that a
  // discrepancy window may count.
  bool bIsAProblem(int nPos, int nLast, char& cKind) const;
  // Where each kind of problem was first found at or after a start, for
  // searches of one range of the same arrays whose starts only grow: a
  // later search from a start not past what was found needs no new scan.
  struct firstFinds {
    int nEnd = -1, nLast = -1;  // the range the finds are for
    int aFrom[4] = {0, 0, 0, 0};  // searched from
    int aAt[4] = {0, 0, 0, 0};    // found at (nEnd + 1: none)
    float rInconsistent = 0;
    int nDiscrepancySites = 0;
  };

  // The first problem position in [nStart, nEnd] and its description.
  // pFinds, when given, keeps and reuses what earlier searches found.
  void checkForProblems(int nStart, int nEnd, int nLast, bool& bFound, int& nPos,
                        RWCString& soDescription, firstFinds* pFinds = nullptr) const;
  void lookForFirstNonProblem(int nFrom, int nTo, int nLast, bool& bFound, int& nPos) const;
  void lookForBeginningOfProblemRegion(int nStart, int nEnd, int nLast, bool& bFoundStart,
                                       bool& bFoundEnd, int& nRegionStart, int& nRegionEnd,
                                       RWCString& soDescription,
                                       firstFinds* pFinds = nullptr) const;

  // The first problem region of the model's reference that begins at or
  // after nStartPosition.
  bvProblemRegion findNextProblemRegion(bvAlignedReads* pModel, int nStartPosition);

  // Searches one reference of the BAM view and writes all its regions;
  // the scan's threads read through handles kept in pHandles (those of the
  // reference's model when null).
  void batchFindAllProblemsInOneReferenceSequence(int nReferenceIndex, safeOutputFile& out,
                                                  bvScanHandles* pHandles = nullptr);
  static void writeProblemToFile(safeOutputFile& out, int nReferenceIndex, int nStart, int nEnd,
                                 const RWCString& soDescription);

 private:
  bool bDiscrepancyQualifies(int nPos) const;
  float fDiscrepancyRate(int nPos) const;
  // Fills the arrays for [nFirst, nLast] (nLast may run past the subregion
  // so that windows near its end see their positions).
  bool bScanSubregion(bvAlignedReads* pModel, int nFirst, int nLast,
                      bamInputFile* pOwnFile = nullptr);
  // The plan of a scan of nSubregions subregions of the model's BAM file
  // and the finders of its slots: this one when the calling thread scans
  // alone, else one of their own each (kept in apSlots).
  bvSubregionScan planScan(bvAlignedReads* pModel, size_t nSubregions, bvScanHandles& handles,
                           std::vector<std::unique_ptr<bvFindProblems>>& apSlots,
                           std::vector<bvFindProblems*>& apFinders);
  void sizeArrays();
  int nSitesNeeded() const { return settings_.nSitesInAWindow < 1 ? 1 : settings_.nSitesInAWindow; }
  int nWindow() const { return settings_.nWindowSize < 1 ? 1 : settings_.nWindowSize; }
};

// The -findBamProblems mode: every reference of one BAM file searched,
// every region written to the problems file.
class findBamProblems {
 public:
  FileName filBamFile_;
  FileName filReferenceFOF_;
  FileName filProblemLocationsFile_;

  findBamProblems(const FileName& filBamFile, const FileName& filReferenceFOF,
                  const FileName& filProblemLocationsFile);
  void doIt();
};

class commandLineOptions;
// The -findBamProblems mode's entry point.
void runFindBamProblems(const commandLineOptions& options);

// The "@CO" lines of the problems file: two fixed ones, then each finder
// setting that differs from its built-in default.
RWCString soChangedBVFindProblemsParameters();

#endif
