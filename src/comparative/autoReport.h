#ifndef AUTOREPORT_H
#define AUTOREPORT_H

// The comparative report over an assembly whose contigs hold one human
// (backbone) read and the forward and reverse reads of several other primate
// species: the -autoReport run. doIt prepares the run (output file, run
// header, libraries, species list, assembly) and then runs the sections of
// one fixed table, top to bottom, each only when its setting is on. Later
// sections see the contigs as earlier ones left them (some analyses delete
// pad columns or adjust read qualities in memory); nothing is saved.

#include <cstdio>
#include <ctime>
#include <memory>

#include "filename.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtptrvector.h"
#include "rwtvalvector.h"
#include "vekValOrderedVectorOfRWCString.h"

class Assembly;
class Contig;
class LocatedFragment;
class autoReport;
class safeOutputFile;

// One row of the section table. A per-contig row names the analysis run on
// every contig; a row the report computes itself names its operation.
struct autoReportSection {
  const char* szSetting;  // the setting's name without "sorvel."
  bool (*pfnIsOn)();      // reads the setting from the parameter object
  void (autoReport::*pmfSection)();
  // What the section reads of the reads' traces: nothing; their
  // single-signal codes, which come from the base caller's poly files while
  // sorvel.autoReportFilterSingleSignal is on; or the relative areas of
  // their uncalled peaks, for which the base caller is always run.
  enum traces { eNoTraces, eSingleSignalCodes, eRelativeAreas } eTraces = eNoTraces;
};

// The species list and a few queries on it that the analyses share.
class autoReport {
 public:
  FileName filAceFile_;
  vekValOrderedVectorOfRWCString aArrayOfSpecies_;
  vekValOrderedVectorOfRWCString aReadNamesToPrint_;

  // Per species (at its position in the species list), for the contig last
  // handled by the species alignment section; one element per unpadded
  // consensus position. Owned here.
  RWTPtrOrderedVector<RWTValVector<char>> apBasesOfSpecies_;
  RWTPtrOrderedVector<RWTValVector<signed char>> apQualitiesOfSpecies_;
  RWTPtrOrderedVector<RWTValVector<bool>> apHighQualitySegmentOfSpecies_;
  RWTPtrOrderedVector<RWTPtrVector<LocatedFragment>> apReadOfSpecies_;
  RWTPtrOrderedVector<RWTValVector<int>> apReadPositionsOfSpecies_;

  explicit autoReport(const FileName& filAceFile);
  ~autoReport();
  autoReport(const autoReport&) = delete;
  autoReport& operator=(const autoReport&) = delete;

  // The whole run; exceptions reach the caller. The report is written under
  // a temporary name and takes the run's dated name (listed in "auto.fof")
  // only when the run has ended well: a failed run leaves no report. The
  // run's work files go with its scratch directory when it ends, well or not.
  void doIt();

  // Runs every section whose setting is on, in table order, on the given
  // assembly (doIt's step 11; tests call it on an assembly of their own).
  void runSections(Assembly* pAssembly);

  void parseSpecies();

  // The table, in the order doIt runs it, and its length.
  static const autoReportSection* pGetSectionTable(int& nRows);

  // Whether a section that is on may run the base caller (sorvel.fullPathnameOfOmbry).
  static bool bSomeSectionRunsTheBaseCaller();

  // ---- sections the report computes itself ----
  void dumpSpeciesAlignment();
  void dumpSpeciesAlignmentForOneContig(Contig* pContig);
  void printThisContig(Contig* pContig);

  void printReadAlignment();
  void readReadFile();
  void findListOfReadsInThisContig(Contig* pContig, RWTPtrOrderedVector<LocatedFragment>* pList);
  void printReadAlignmentForOneContig(Contig* pContig);

  void printHighQualityDiscrepancies();
  void printLowConsensusQualityRegions();
  void printSingleSubcloneRegions();
  void printHighlyDiscrepantRegions();

  void printScaffolds();
  void printLinkingForwardReversePairs();
  void printFilteredInconsistentForwardReversePairs();

  void quibReviewsRecalculateConsensusAlgorithms();

  // ---- sections that run one analysis on every contig ----
  void printDiscrepantRegions();
  void printBasesInDiscrepantRegions();
  void printMinimumQualityHistogram();
  void printNumberOfIsolatedPads();
  void printNumberOfIsolatedPadsForEachSpecies();
  void printAgreeDisagreeBetweenPairsOfSpecies();
  void printAgreeDisagreeBetweenPairsOfSpecies2();
  void calculateErrorProbabilitiesByComparingPTroPPan();
  void printIfReadsAreCorrectlyAligned();
  void printLengthsOfUnalignedHighQualitySegments();
  void printLengthsOfAlignedSegments();
  void compareTopAndBottomStrands();
  void compareTopAndBottomStrands2();
  void compareTopAndBottomStrands3();
  void compareTopAndBottomStrands4();
  void singleSignalInfo();
  void singleSignalInfo2();
  void compareTopAndBottomStrandsWithHuman();
  void countColumnsForGroupsOfSpecies();
  void compareHQSWithLQS();
  void lowQualityBasesInHQS();
  void singleSignalOrQuality();
  void discrepancyRateInFlankedRegions();
  void discrepancyRateInFlankedRegions2();
  void discrepancyRateInFlankedRegions4();
  void discrepancyRateInFlankedRegions5();
  void countReadsDueToBugInGoodReads();
  void compareTopAndBottomStrandsNoHuman();
  void highQualitySegmentData();
  void printFlankedColumns();
  void printFlankedColumns2();
  void printFlankedColumns3();
  void printFlankedColumns4();
  void countAcceptableColumnsWithNoneOnLeft();
  void countAllMutations();
  void countAllMutationsML();
  void printMutationsWithContext();
  void printCrudeChimpHumanMutations();
  void printToCompareToTovik();

  // ---- assembly-wide reports of the assembly ----
  void printReadNamesInRegion();
  void printAssemblySummary();
  void printPotentialJoins();
  void calculateGenotypes();

  // The report whose sections are running (for the analyses that are given
  // no report object).
  static autoReport* pGetRunningReport();

  // The assembly the sections work on.
  Assembly* pGetAssembly() const { return pAssembly_; }

  // Runs the analysis on every contig in the assembly's order. A contig
  // the analysis refuses (contigSkipped) is reported and the next goes on;
  // any other exception ends the run.
  void forEachContig(void (*pfnAnalysis)(Contig*, autoReport*));

 private:
  Assembly* pAssembly_ = nullptr;
  std::unique_ptr<safeOutputFile> pReportFile_;
  RWCString soReportFileStem_;
  time_t tStart_ = 0;
  void deleteSpeciesArrays();
  void openReportFile();
  void commitReportFile();
  void abandonReportFile();
};

// The report's output file (the run's output stream).
FILE* pAutoReportOutput();

// Thrown by an analysis that refuses one contig where its rules leave that
// to the report (the discrepancy rates of variants 4 and 5 on a contig
// without a human read that spans it or with a good-hit read it cannot
// use, the pads of each species without a human species in the list): the
// report says why on its output file and on standard error, and goes on
// with the next contig. Anything the analysis changed in the contig before
// that stays changed. A contig that breaks a rule an analysis asserts ends
// the run instead (ProgramLogicError).
class contigSkipped {
 public:
  RWCString soReason_;
  explicit contigSkipped(const RWCString& soReason) : soReason_(soReason) {}
};

#endif
