/*
 * Runs the comparative report batch and its section table. doIt points the parameter object at a
 * fresh report file, reads libraries and the species list, refuses bad settings, opens the
 * assembly, and hands it to runSections, which calls each table row whose setting is on. Most rows
 * give one free analysis to forEachContig, which reports a contigSkipped and moves on to the next
 * contig. While the report is open, the run's output and log streams both point at its file;
 * commit or abandon points them back at stderr. Analyses that get no report object find this one
 * through pGetRunningReport.
 */
#include "autoReport.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "assembly.h"
#include "batchSaving.h"
#include "batchStartup.h"
#include "comparativeReads.h"
#include "contig.h"
#include "contigAnalyses.h"
#include "datedOutputs.h"
#include "library.h"
#include "flankedRegions.h"
#include "mutationCounting.h"
#include "mutationCountingML.h"
#include "printPelorunMiscInfo.h"
#include "reportWorkFile.h"
#include "rwctokenizer.h"
#include "safeOutputFile.h"
#include "sorvel.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "singlets.h"
#include "speciesMasks.h"
#include "strandComparisons.h"
#include "vek_exception.h"

// Follows whatever the parameter object holds: the report file between openReportFile and commit
// or abandon, stderr after either.
FILE* pAutoReportOutput() { return pModelParameters()->pOutput_; }

// The two name lists start with room for 64 entries. The per-species arrays start empty and own
// whatever is later put in them.
autoReport::autoReport(const FileName& filAceFile)
    : filAceFile_(filAceFile),
      aArrayOfSpecies_(64, "autoReport::aArrayOfSpecies_"),
      aReadNamesToPrint_(64, "autoReport::aReadNamesToPrint_"),
      apBasesOfSpecies_(0, "autoReport::apBasesOfSpecies_"),
      apQualitiesOfSpecies_(0, "autoReport::apQualitiesOfSpecies_"),
      apHighQualitySegmentOfSpecies_(0, "autoReport::apHighQualitySegmentOfSpecies_"),
      apReadOfSpecies_(0, "autoReport::apReadOfSpecies_"),
      apReadPositionsOfSpecies_(0, "autoReport::apReadPositionsOfSpecies_") {}

// Frees the per-species arrays and every element they point to.
autoReport::~autoReport() { deleteSpeciesArrays(); }

// clearAndDestroy deletes each pointed-to element and then empties the vector, so nothing stays
// reachable through these members afterwards.
void autoReport::deleteSpeciesArrays() {
  apBasesOfSpecies_.clearAndDestroy();
  apQualitiesOfSpecies_.clearAndDestroy();
  apHighQualitySegmentOfSpecies_.clearAndDestroy();
  apReadOfSpecies_.clearAndDestroy();
  apReadPositionsOfSpecies_.clearAndDestroy();
}

// Rebuilds the species list from the whitespace-separated setting, keeping its order, since a
// species' place in the list is what the analyses and checkPrimateSpeciesAndConstants use.
// Emptying it first lets the many sections that call this again get the same list instead of a
// doubled one. Example: "HSap PPan PTro" gives three entries, HSap at index 0. An empty setting
// gives an empty list.
void autoReport::parseSpecies() {
  while (aArrayOfSpecies_.length() > 0) aArrayOfSpecies_.removeLast();
  const sorvelParameters* pCP = pModelParameters();
  RWCTokenizer tokens(pCP->soAutoReportSpecies_);
  for (;;) {
    RWCString soWord = tokens();
    // The tokenizer returns a null string once no words remain.
    if (soWord.isNull()) break;
    aArrayOfSpecies_.append(soWord);
    // The list is in setting order, not sorted, so the flag is cleared after each append and the
    // list is never taken as sorted.
    aArrayOfSpecies_.bSorted_ = false;
  }
}

// Each constant is a 1-based place. Example: if nGGor were 4, index 3 must hold "GGor". A mismatch
// throws a failed assertion that carries the expression text stored with that place.
void checkPrimateSpeciesAndConstants(autoReport* pAutoReport) {
  // The analyses find a primate's mask bit by its place in the list. Each
  // place is read through the list's bounds check, so a short list fails
  // there; what follows the fifth place is not looked at.
  static const struct {
    int nPlace;
    const char* szCode;
    const char* szExpression;
  } aPlaces[] = {
      {nPPan, "PPan", "pAutoReport->aArrayOfSpecies_[ nPPan - 1 ] == \"PPan\""},
      {nPTro, "PTro", "pAutoReport->aArrayOfSpecies_[ nPTro - 1 ] == \"PTro\""},
      {nGGor, "GGor", "pAutoReport->aArrayOfSpecies_[ nGGor - 1 ] == \"GGor\""},
      {nPPyg, "PPyg", "pAutoReport->aArrayOfSpecies_[ nPPyg - 1 ] == \"PPyg\""},
      {nMMul, "MMul", "pAutoReport->aArrayOfSpecies_[ nMMul - 1 ] == \"MMul\""},
  };
  // nPlace - 1 turns the 1-based place into the list index.
  for (const auto& place : aPlaces)
    if (!(pAutoReport->aArrayOfSpecies_[(size_t)place.nPlace - 1] == place.szCode))
      throwFailedAssertion(vekBaseName(__FILE__), __LINE__, place.szExpression);
}

// The steps run in a fixed order. The parameter object is made non-interactive before SorVel is
// constructed. The ace file is checked before the report file exists. Everything after
// openReportFile runs inside the try, so a failure there drops the half-written report.
void autoReport::doIt() {
  sorvelParameters* pCP = pModelParameters();
  pCP->bInteractive_ = false;
  pCP->bUsingGraphicalInterface_ = false;
  new SorVel();
  // The new SorVel is reached only through pGlobalSorVel_. Registering this report there is what
  // pGetRunningReport checks first.
  SorVel::pGlobalSorVel_->pAutoReport_ = this;
  // This comes before openReportFile and outside the try, so a failure here never reaches
  // abandonReportFile.
  SorVel::endIfAceFileCannotBeOpened(filAceFile_.data());
  openReportFile();
  try {
    terminateIfNoPhdDir();
    printPelorunMiscInfo(filAceFile_, "");
    pCP->pListOfLibraries_ = new listOfLibraries("listOfLibraries::aLibraries_");
    pCP->pListOfLibraries_->parseLibraryFile();
    parseSpecies();
    // settings the sections would refuse only on their first use are refused
    // before anything runs
    checkAllNeededSpeciesCode();
    if (pCP->bAutoReportPrintToCompareToTovik_ && pCP->bAutoReportOnlyAllowSitesThatAreBetweenAcceptableSites_)
      throw InputDataError(
          "sorvel.autoReportOnlyAllowSitesThatAreBetweenAcceptableSites must be false when "
          "sorvel.autoReportPrintToCompareToTovik is true\n");
    // The group check runs only when that section is on, but still before the assembly is opened,
    // so a bad list fails early.
    if (pCP->bAutoReportCountColumnsForGroupsOfSpecies_) checkSpeciesListForGroups(this);
    SorVel::pGlobalSorVel_->openAssemblyFile(filAceFile_.data());
    Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
    // Padded position arrays are set once for the whole assembly before any section reads them.
    pAssembly->setAllPaddedPositionsArrays();
    // Runs after both parseSpecies and the assembly open. It reads aArrayOfSpecies_ as
    // parseSpecies left it.
    checkPrimateSpeciesAndConstants(this);
    runSections(pAssembly);
    // Reached only when every section has returned normally.
    commitReportFile();
  } catch (...) {
    // the exception ends the run; the report it cut short goes with it
    abandonReportFile();
    throw;
  }
  // soLogFileName_ now holds the name the report was actually committed under, which may differ
  // from the one chosen at open.
  std::cerr << "see " << pCP->soLogFileName_.data() << std::endl;
}

namespace {

// The failure handler given to safeOutputFile. A failure to open becomes InputDataError. A write
// failure puts back the errno that was current when it failed, then throws SysRequestFailed naming
// the path.
void reportReportFileFailure(const char* szPath, bool bOpening, int nErrno) {
  if (bOpening) throw InputDataError(RWCString("cannot open file: ") + szPath + "\n");
  errno = nErrno;
  throw SysRequestFailed(RWCString("could not write ") + szPath, true);
}

}  // namespace

// Records the start time and the stem taken from the ace file name. Both are used again if the
// commit must look for another free dated name.
void autoReport::openReportFile() {
  sorvelParameters* pCP = pModelParameters();
  tStart_ = time(nullptr);
  soReportFileStem_ = soLogFileStem(filAceFile_);
  // the name the report will have, unless another run takes it meanwhile
  const RWCString soName = soFirstFreeDatedBase(soReportFileStem_, tStart_, {".out"}) + ".out";
  pCP->soLogFileName_ = soName;
  // The output and log streams below both use this object's FILE*, so it must outlive every write
  // made while the sections run.
  pReportFile_.reset(new safeOutputFile(soName.data(), "", reportReportFileFailure));
  pCP->pOutput_ = pReportFile_->pFile();
  pCP->pLog_ = pCP->pOutput_;
  std::cerr << "opened file " << soName.data() << " for output" << std::endl;
}

// The streams go back to stderr before the file object is released, so nothing writes through its
// FILE* afterwards. If another run took the chosen name meanwhile, bCommitWithoutReplacing fails,
// and the report is committed under the next free dated name from the same stem and start time.
// The final name is then stored and listed in the fof.
void autoReport::commitReportFile() {
  sorvelParameters* pCP = pModelParameters();
  // whatever writes to the run's output from here on goes to stderr
  pCP->pOutput_ = stderr;
  pCP->pLog_ = stderr;
  RWCString soName = pCP->soLogFileName_;
  if (!pReportFile_->bCommitWithoutReplacing(soName.data()))
    soName = soCommitUnderFreeDatedName(*pReportFile_, soReportFileStem_, tStart_, ".out");
  // Released before writeAutoFof. If that call throws, abandonReportFile finds no file and leaves
  // the committed report alone.
  pReportFile_.reset();
  pCP->soLogFileName_ = soName;
  writeAutoFof(soName);
}

// Does nothing when no report file is held, for example when commitReportFile already released it
// before throwing.
void autoReport::abandonReportFile() {
  if (!pReportFile_) return;
  sorvelParameters* pCP = pModelParameters();
  pCP->pOutput_ = stderr;
  pCP->pLog_ = stderr;
  // takes the temporary with it
  pReportFile_.reset();
}

namespace {
// Set by runSections. It is the fallback for pGetRunningReport when no global SorVel report is
// registered, as when runSections is called on an assembly of its own.
autoReport* pRunningReport = nullptr;
}

autoReport* autoReport::pGetRunningReport() {
  // A report registered on the global SorVel wins over the one runSections last recorded.
  if (SorVel::pGlobalSorVel_ && SorVel::pGlobalSorVel_->pAutoReport_) return SorVel::pGlobalSorVel_->pAutoReport_;
  return pRunningReport;
}

// Resets the module-level state the analyses keep: good read lists, singlets, the work file
// directory and both mutation estimates. This way nothing from an earlier call to runSections
// carries over into this one.
void autoReport::runSections(Assembly* pAssembly) {
  pAssembly_ = pAssembly;
  pRunningReport = this;
  forgetGoodReadLists();
  forgetSinglets();
  forgetReportWorkFileDirectory();
  // the work files are the run's own: they go when the sections end, also
  // when one of them ends the run
  struct workFilesOfTheRun {
    // Its destructor runs on normal return and during unwinding alike, so the work file directory
    // is forgotten either way.
    ~workFilesOfTheRun() { forgetReportWorkFileDirectory(); }
  } workFiles;
  resetMutationEstimates();
  resetMutationEstimatesML();
  int nRows = 0;
  // The table's order is the run order. Later rows see the contigs as earlier rows changed them.
  const autoReportSection* pTable = pGetSectionTable(nRows);
  for (int n = 0; n < nRows; ++n)
    if (pTable[n].pfnIsOn()) (this->*pTable[n].pmfSection)();
}

// Visits contigs by index from 0 to nNumContigs() - 1. Only contigSkipped is caught, and its
// reason goes to both the report and stderr. Any other exception leaves this loop and ends
// runSections.
void autoReport::forEachContig(void (*pfnAnalysis)(Contig*, autoReport*)) {
  for (int n = 0; n < pAssembly_->nNumContigs(); ++n) {
    Contig* pContig = pAssembly_->pGetContig(n);
    try {
      pfnAnalysis(pContig, this);
    } catch (const contigSkipped& e) {
      fprintf(pAutoReportOutput(), "skipping contig %s: %s\n", pContig->soGetName().data(), e.soReason_.data());
      std::cerr << "skipping contig " << pContig->soGetName().data() << ": " << e.soReason_.data() << std::endl;
    }
  }
}

// ---- the sections that only run an analysis on every contig ----

void autoReport::printDiscrepantRegions() { forEachContig(::printDiscrepantRegions); }
// Re-reads the species list so this section uses the setting's order.
void autoReport::printBasesInDiscrepantRegions() {
  parseSpecies();
  forEachContig(::printBasesInDiscrepantRegions);
}

namespace {

// One "quality count" line for every quality 0..99: the count of quality
// 100 is kept but not written.
void writeQualityRows(FILE* pOut, const RWTValVector<int>& a) {
  // Writes the rows 0 through 99 and nothing else. Slots 100 and above of the given vector are
  // counted by the callers but never printed.
  for (int q = 0; q <= 99; ++q) fprintf(pOut, "%d %d\n", q, a[q]);
}

}  // namespace

// 102 slots, all zero. Every contig adds to the one histogram, which is printed once at the end.
// No contigSkipped is caught here, unlike in forEachContig.
void autoReport::printMinimumQualityHistogram() {
  RWTValVector<int> aHistogram(102, 0, "aMinimumQualityHistogram");
  for (int n = 0; n < pAssembly_->nNumContigs(); ++n) addToMinimumQualityHistogram(pAssembly_->pGetContig(n), aHistogram);
  FILE* pOut = pAutoReportOutput();
  fprintf(pOut, "MINIMUM_QUALITY_HISTOGRAM {\n");
  writeQualityRows(pOut, aHistogram);
  fprintf(pOut, "} MINIMUM_QUALITY_HISTOGRAM\n");
}

// Two separate 101-slot histograms, one for primate pads and one for human pads. Both are filled
// over all contigs, then each is printed in its own block.
void autoReport::printNumberOfIsolatedPads() {
  RWTValVector<int> aPrimate(101, 0, "aPrimatePads");
  RWTValVector<int> aHuman(101, 0, "aHumanPads");
  for (int n = 0; n < pAssembly_->nNumContigs(); ++n)
    addNumberOfIsolatedPads(pAssembly_->pGetContig(n), aPrimate, aHuman);
  FILE* pOut = pAutoReportOutput();
  fprintf(pOut, "ISOLATED_PRIMATE_PADS {\n");
  writeQualityRows(pOut, aPrimate);
  fprintf(pOut, "} ISOLATED_PRIMATE_PADS\n");
  fprintf(pOut, "ISOLATED_HUMAN_PADS {\n");
  writeQualityRows(pOut, aHuman);
  fprintf(pOut, "} ISOLATED_HUMAN_PADS\n");
}

// Leaves aArrayOfSpecies_ as it is. The counters below are indexed by place in this local list.
void autoReport::printNumberOfIsolatedPadsForEachSpecies() {
  // the section's own list, read from the setting
  vekValOrderedVectorOfRWCString aSpecies(64, "aSpecies");
  RWCTokenizer tokens(pModelParameters()->soAutoReportSpecies_);
  for (;;) {
    RWCString soWord = tokens();
    if (soWord.isNull()) break;
    aSpecies.append(soWord);
  }
  RWTValOrderedVector<int> aPads(0, "aPads"), aBases(0, "aBasesAgainstHumanPad");
  // The <= makes one slot more than there are species. Example: 3 species give 4 slots in each
  // counter. The extra slot is never printed, because the print loop uses <.
  for (int n = 0; n <= aSpecies.length(); ++n) {
    aPads.append(0);
    aBases.append(0);
  }
  // countPadsForEachSpecies adds to this across contigs. A skipped contig adds whatever it counted
  // before throwing.
  int nPossibleSites = 0;
  for (int n = 0; n < pAssembly_->nNumContigs(); ++n) {
    Contig* pContig = pAssembly_->pGetContig(n);
    try {
      countPadsForEachSpecies(pContig, aSpecies, aPads, aBases, nPossibleSites);
    } catch (const contigSkipped& e) {
      fprintf(pAutoReportOutput(), "skipping contig %s: %s\n", pContig->soGetName().data(), e.soReason_.data());
      std::cerr << "skipping contig " << pContig->soGetName().data() << ": " << e.soReason_.data() << std::endl;
    }
  }
  FILE* pOut = pAutoReportOutput();
  fprintf(pOut, "POSSIBLE_SITES: %d\n", nPossibleSites);
  fprintf(pOut, "ISOLATED_PADS_FOR_EACH_SPECIES {\n");
  for (int n = 0; n < aSpecies.length(); ++n)
    fprintf(pOut, "%s: %d %d %d\n", aSpecies[n].data(), aPads[n], aBases[n], aPads[n] - aBases[n]);
  fprintf(pOut, "} ISOLATE_PADS_FOR_EACH_SPECIES\n");
}

void autoReport::printAgreeDisagreeBetweenPairsOfSpecies() {
  parseSpecies();
  forEachContig(::printAgreeDisagreeBetweenPairsOfSpecies);
}
void autoReport::printAgreeDisagreeBetweenPairsOfSpecies2() {
  parseSpecies();
  forEachContig(::printAgreeDisagreeBetweenPairsOfSpecies2);
}
void autoReport::calculateErrorProbabilitiesByComparingPTroPPan() {
  forEachContig(::calculateErrorProbabilitiesByComparingPTroPPan);
}
void autoReport::printIfReadsAreCorrectlyAligned() { forEachContig(::areReadsCorrectlyAligned); }
void autoReport::printLengthsOfUnalignedHighQualitySegments() {
  forEachContig(::printLengthsOfUnalignedHighQualitySegments);
}
void autoReport::printLengthsOfAlignedSegments() {
  // The brace lines bracket the output of every contig, including the skip messages forEachContig
  // writes.
  fprintf(pAutoReportOutput(), "AlignedSegmentsOfReads{\n");
  forEachContig(::printLengthsOfAlignedSegments);
  fprintf(pAutoReportOutput(), "}AlignedSegmentsOfReads\n");
}
void autoReport::compareTopAndBottomStrands() {
  parseSpecies();
  forEachContig(::compareTopAndBottomStrands);
  // the work file holds the assembly as the last contig left it; written
  // once, not for every contig, so that the section stays linear
  if (bStrandWorkFileIsNeeded()) writeReportWorkFile(pAssembly_);
}
void autoReport::compareTopAndBottomStrands2() {
  parseSpecies();
  forEachContig(::compareTopAndBottomStrands2);
}
void autoReport::compareTopAndBottomStrands3() {
  parseSpecies();
  forEachContig(::compareTopAndBottomStrands3);
}
void autoReport::compareTopAndBottomStrands4() {
  parseSpecies();
  forEachContig(::compareTopAndBottomStrands4);
}
void autoReport::singleSignalInfo() {
  fprintf(pAutoReportOutput(), "singleSignalInfo {\n");
  forEachContig(::singleSignalInfo);
  fprintf(pAutoReportOutput(), "} singleSignalInfo\n");
}
void autoReport::singleSignalInfo2() { forEachContig(::singleSignalInfo2); }
void autoReport::compareTopAndBottomStrandsWithHuman() {
  parseSpecies();
  forEachContig(::compareTopAndBottomStrandsWithHuman);
}
void autoReport::countColumnsForGroupsOfSpecies() {
  parseSpecies();
  forEachContig(::countColumnsForGroupsOfSpecies);
}
void autoReport::compareHQSWithLQS() { forEachContig(::compareHQSWithLQS); }
void autoReport::lowQualityBasesInHQS() { forEachContig(::lowQualityBasesInHQS); }
void autoReport::singleSignalOrQuality() { forEachContig(::singleSignalOrQuality); }
// The work file is written once, after all contigs, and only when bFlankedRegionsWorkFileNeeded
// says so.
void autoReport::discrepancyRateInFlankedRegions() {
  forEachContig(::discrepancyRateInFlankedRegions);
  if (bFlankedRegionsWorkFileNeeded()) writeReportWorkFile(pAssembly_);
}
void autoReport::discrepancyRateInFlankedRegions2() {
  forEachContig(::discrepancyRateInFlankedRegions2);
  if (bFlankedRegionsWorkFileNeeded()) writeReportWorkFile(pAssembly_);
}
void autoReport::discrepancyRateInFlankedRegions4() { forEachContig(::discrepancyRateInFlankedRegions4); }
void autoReport::discrepancyRateInFlankedRegions5() { forEachContig(::discrepancyRateInFlankedRegions5); }
void autoReport::countReadsDueToBugInGoodReads() { forEachContig(::countReadsDueToBugInGoodReads); }
void autoReport::compareTopAndBottomStrandsNoHuman() { forEachContig(::compareTopAndBottomStrandsNoHuman); }
void autoReport::highQualitySegmentData() { forEachContig(::highQualitySegmentData); }
void autoReport::printFlankedColumns() { forEachContig(::printFlankedColumns); }
void autoReport::printFlankedColumns2() { forEachContig(::printFlankedColumns2); }
void autoReport::printFlankedColumns3() { forEachContig(::printFlankedColumns3); }
void autoReport::printFlankedColumns4() { forEachContig(::printFlankedColumns4); }
void autoReport::countAcceptableColumnsWithNoneOnLeft() { forEachContig(::countAcceptableColumnsWithNoneOnLeft); }
void autoReport::countAllMutations() { forEachContig(::countAllMutations); }
void autoReport::countAllMutationsML() { forEachContig(::countAllMutationsML); }
void autoReport::printMutationsWithContext() {
  fprintf(pAutoReportOutput(), "printMutationsWithContext {\n");
  forEachContig(::printMutationsWithContext);
  fprintf(pAutoReportOutput(), "} printMutationsWithContext\n");
}
void autoReport::printCrudeChimpHumanMutations() { forEachContig(::printCrudeChimpHumanMutations); }
void autoReport::printToCompareToTovik() {
  fprintf(pAutoReportOutput(), "printToCompareToTovik {\n");
  forEachContig(::printToCompareToTovik);
  fprintf(pAutoReportOutput(), "} printToCompareToTovik\n");
}

// The assembly-wide rows call the assembly once and do not go through forEachContig, so a
// contigSkipped thrown here is not caught.
void autoReport::printReadNamesInRegion() { pAssembly_->printReadNamesInRegion(); }
void autoReport::printAssemblySummary() { pAssembly_->printAssemblySummary(); }
void autoReport::printPotentialJoins() { pAssembly_->printPotentialJoins(); }
void autoReport::calculateGenotypes() { pAssembly_->calculateGenotypes(); }

// ---- the table ----

#define SECTION(name, member, operation)                                                            \
  {                                                                                                 \
    name, [] { return (bool)pModelParameters()->member; }, &autoReport::operation \
  }
// a section that reads traces
#define TRACES_SECTION(name, member, operation, traces)                                           \
  {                                                                                                 \
    name, [] { return (bool)pModelParameters()->member; }, &autoReport::operation,                   \
        autoReportSection::traces                                                                   \
  }

namespace {

// Each row holds the setting name, a lambda that reads the matching flag from the parameter
// object, and the member to run. SECTION leaves eTraces at eNoTraces, and TRACES_SECTION sets it.
// Moving a row changes what the later rows see, and a row's trace kind decides whether it counts
// in bSomeSectionRunsTheBaseCaller.
const autoReportSection aSections[] = {
    SECTION("autoReportPrintSpeciesAlignment", bAutoReportPrintSpeciesAlignment_, dumpSpeciesAlignment),
    SECTION("autoReportPrintReadAlignment", bAutoReportPrintReadAlignment_, printReadAlignment),
    SECTION("autoReportPrintDiscrepantRegions", bAutoReportPrintDiscrepantRegions_, printDiscrepantRegions),
    SECTION("autoReportPrintBasesInDiscrepantRegions", bAutoReportPrintBasesInDiscrepantRegions_,
            printBasesInDiscrepantRegions),
    SECTION("autoReportPrintMinimumQualityHistogram", bAutoReportPrintMinimumQualityHistogram_,
            printMinimumQualityHistogram),
    SECTION("autoReportPrintNumberOfIsolatedPads", bAutoReportPrintNumberOfIsolatedPads_, printNumberOfIsolatedPads),
    SECTION("autoReportPrintNumberOfIsolatedPadsForEachSpecies", bAutoReportPrintNumberOfIsolatedPadsForEachSpecies_,
            printNumberOfIsolatedPadsForEachSpecies),
    SECTION("autoReportPrintAgreeDisagreeBetweenPairsOfSpecies", bAutoReportPrintAgreeDisagreeBetweenPairsOfSpecies_,
            printAgreeDisagreeBetweenPairsOfSpecies),
    SECTION("autoReportPrintAgreeDisagreeBetweenPairsOfSpecies2",
            bAutoReportPrintAgreeDisagreeBetweenPairsOfSpecies2_, printAgreeDisagreeBetweenPairsOfSpecies2),
    SECTION("autoReportPrintScaffolds", bAutoReportPrintScaffolds_, printScaffolds),
    SECTION("autoReportCalculateErrorProbabilitiesByComparingPTroPPan",
            bAutoReportCalculateErrorProbabilitiesByComparingPTroPPan_, calculateErrorProbabilitiesByComparingPTroPPan),
    SECTION("autoReportPrintIfReadsAreCorrectlyAligned", bAutoReportPrintIfReadsAreCorrectlyAligned_,
            printIfReadsAreCorrectlyAligned),
    SECTION("autoReportPrintLengthsOfUnalignedHighQualitySegmentsOfReads",
            bAutoReportPrintLengthsOfUnalignedHighQualitySegmentsOfReads_, printLengthsOfUnalignedHighQualitySegments),
    SECTION("autoReportPrintLengthsOfAlignedSegmentsOfReads", bAutoReportPrintLengthsOfAlignedSegmentsOfReads_,
            printLengthsOfAlignedSegments),
    TRACES_SECTION("autoReportCompareTopAndBottomStrands", bAutoReportCompareTopAndBottomStrands_,
                   compareTopAndBottomStrands, eSingleSignalCodes),
    TRACES_SECTION("autoReportCompareTopAndBottomStrands2", bAutoReportCompareTopAndBottomStrands2_,
                   compareTopAndBottomStrands2, eRelativeAreas),
    SECTION("autoReportCompareTopAndBottomStrands3", bAutoReportCompareTopAndBottomStrands3_,
            compareTopAndBottomStrands3),
    TRACES_SECTION("autoReportCompareTopAndBottomStrands4", bAutoReportCompareTopAndBottomStrands4_,
                   compareTopAndBottomStrands4, eSingleSignalCodes),
    TRACES_SECTION("autoReportSingleSignalInfo", bAutoReportSingleSignalInfo_, singleSignalInfo, eRelativeAreas),
    TRACES_SECTION("autoReportSingleSignalInfo2", bAutoReportSingleSignalInfo2_, singleSignalInfo2, eSingleSignalCodes),
    TRACES_SECTION("autoReportCompareTopAndBottomStrandsWithHuman", bAutoReportCompareTopAndBottomStrandsWithHuman_,
                   compareTopAndBottomStrandsWithHuman, eRelativeAreas),
    TRACES_SECTION("autoReportCountColumnsForGroupsOfSpecies", bAutoReportCountColumnsForGroupsOfSpecies_,
                   countColumnsForGroupsOfSpecies, eSingleSignalCodes),
    TRACES_SECTION("autoReportCompareHQSWithLQS", bAutoReportCompareHQSWithLQS_, compareHQSWithLQS, eRelativeAreas),
    TRACES_SECTION("autoReportLowQualityBasesInHQS", bAutoReportLowQualityBasesInHQS_,
                   lowQualityBasesInHQS, eRelativeAreas),
    TRACES_SECTION("autoReportSingleSignalOrQuality", bAutoReportSingleSignalOrQuality_,
                   singleSignalOrQuality, eRelativeAreas),
    TRACES_SECTION("autoReportDiscrepancyRateInFlankedRegions", bAutoReportDiscrepancyRateInFlankedRegions_,
                   discrepancyRateInFlankedRegions, eSingleSignalCodes),
    TRACES_SECTION("autoReportDiscrepancyRateInFlankedRegions2", bAutoReportDiscrepancyRateInFlankedRegions2_,
                   discrepancyRateInFlankedRegions2, eSingleSignalCodes),
    TRACES_SECTION("autoReportDiscrepancyRateInFlankedRegions4", bAutoReportDiscrepancyRateInFlankedRegions4_,
                   discrepancyRateInFlankedRegions4, eSingleSignalCodes),
    TRACES_SECTION("autoReportDiscrepancyRateInFlankedRegions5", bAutoReportDiscrepancyRateInFlankedRegions5_,
                   discrepancyRateInFlankedRegions5, eSingleSignalCodes),
    SECTION("autoReportGoodReadsBug", bAutoReportGoodReadsBug_, countReadsDueToBugInGoodReads),
    TRACES_SECTION("autoReportCompareTopAndBottomStrandsNoHuman", bAutoReportCompareTopAndBottomStrandsNoHuman_,
                   compareTopAndBottomStrandsNoHuman, eSingleSignalCodes),
    SECTION("autoReportHighQualitySegmentData", bAutoReportHighQualitySegmentData_, highQualitySegmentData),
    TRACES_SECTION("autoReportPrintFlankedColumns", bAutoReportPrintFlankedColumns_,
                   printFlankedColumns, eSingleSignalCodes),
    TRACES_SECTION("autoReportPrintFlankedColumns2", bAutoReportPrintFlankedColumns2_,
                   printFlankedColumns2, eSingleSignalCodes),
    TRACES_SECTION("autoReportPrintFlankedColumns3", bAutoReportPrintFlankedColumns3_,
                   printFlankedColumns3, eSingleSignalCodes),
    TRACES_SECTION("autoReportPrintFlankedColumns4", bAutoReportPrintFlankedColumns4_,
                   printFlankedColumns4, eSingleSignalCodes),
    TRACES_SECTION("autoReportCountAcceptableColumnsWithNoneOnLeft", bAutoReportCountAcceptableColumnsWithNoneOnLeft_,
                   countAcceptableColumnsWithNoneOnLeft, eSingleSignalCodes),
    TRACES_SECTION("autoReportCountAllMutations", bAutoReportCountAllMutations_, countAllMutations, eSingleSignalCodes),
    TRACES_SECTION("autoReportCountAllMutationsML", bAutoReportCountAllMutationsML_,
                   countAllMutationsML, eSingleSignalCodes),
    SECTION("autoReportPrintHighQualityDiscrepancies", bAutoReportPrintHighQualityDiscrepancies_,
            printHighQualityDiscrepancies),
    SECTION("autoReportPrintLowConsensusQualityRegions", bAutoReportPrintLowConsensusQualityRegions_,
            printLowConsensusQualityRegions),
    SECTION("autoReportPrintSingleSubcloneRegions", bAutoReportPrintSingleSubcloneRegions_,
            printSingleSubcloneRegions),
    TRACES_SECTION("autoReportPrintMutationsWithContext", bAutoReportPrintMutationsWithContext_,
                   printMutationsWithContext, eSingleSignalCodes),
    TRACES_SECTION("autoReportPrintCrudeChimpHumanMutations", bAutoReportPrintCrudeChimpHumanMutations_,
                   printCrudeChimpHumanMutations, eSingleSignalCodes),
    TRACES_SECTION("autoReportPrintToCompareToTovik", bAutoReportPrintToCompareToTovik_,
                   printToCompareToTovik, eSingleSignalCodes),
    SECTION("autoReportPrintLinkingForwardReversePairs", bAutoReportPrintLinkingForwardReversePairs_,
            printLinkingForwardReversePairs),
    SECTION("autoReportPrintFilteredInconsistentForwardReversePairs",
            bAutoReportPrintFilteredInconsistentForwardReversePairs_, printFilteredInconsistentForwardReversePairs),
    SECTION("autoReportPrintHighlyDiscrepantRegions", bAutoReportPrintHighlyDiscrepantRegions_,
            printHighlyDiscrepantRegions),
    SECTION("autoReportPrintReadNamesInRegion", bAutoReportPrintReadNamesInRegion_, printReadNamesInRegion),
    SECTION("autoReportPrintAssemblySummary", bAutoReportPrintAssemblySummary_, printAssemblySummary),
    SECTION("autoReportPrintPotentialJoins", bAutoReportPrintPotentialJoins_, printPotentialJoins),
    SECTION("autoReportMisc", bAutoReportMisc_, quibReviewsRecalculateConsensusAlgorithms),
    SECTION("autoReportCalculateGenotypes", bAutoReportCalculateGenotypes_, calculateGenotypes),
};

}  // namespace

// The row count comes from the array's size, so it follows any row added or removed.
const autoReportSection* autoReport::pGetSectionTable(int& nRows) {
  nRows = (int)(sizeof(aSections) / sizeof(aSections[0]));
  return aSections;
}

// True when any row that is on reads relative areas, or reads single-signal codes while
// sorvel.autoReportFilterSingleSignal is on. Example: with only compareTopAndBottomStrands on,
// which reads single-signal codes, and the filter off, this returns false. It reads the flags as
// they are when called.
bool autoReport::bSomeSectionRunsTheBaseCaller() {
  const bool bCodesNeedIt = pModelParameters()->bAutoReportFilterSingleSignal_;
  for (const autoReportSection& r : aSections)
    if (r.pfnIsOn() && (r.eTraces == autoReportSection::eRelativeAreas ||
                        (r.eTraces == autoReportSection::eSingleSignalCodes && bCodesNeedIt)))
      return true;
  return false;
}
