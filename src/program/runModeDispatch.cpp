/*
 * Works out which run mode the command line asks for and runs it. The table aDispatchOrder drives
 * all three public functions: nChosenRunMode, bRunModeIsAvailable and dispatchRunMode each walk
 * its rows in order, and the first row whose mark was given wins. dispatchRunMode first installs
 * the hooks for the chosen mode. For the winning row it then runs that mode's own checks, refuses
 * a row with no entry point, checks the helper programs, and calls the entry point. When no mark
 * was given, the editor runs. The global sorvelParameters are read and written here, so they must
 * exist before dispatch.
 */
#include "runModeDispatch.h"

#include <iostream>

#include "addReadsModes.h"
#include "autoPCRAmplify.h"
#include "autoReportMode.h"
#include "bam2Ace.h"
#include "conversionsRunModes.h"
#include "bvFindProblems.h"
#include "compareContigsList.h"
#include "compareTarvex.h"
#include "complementContigs.h"
#include "defaultResources.h"
#include "diffChromosomes.h"
#include "exitSorvel.h"
#include "geneClassifications.h"
#include "fixContigEnds.h"
#include "guiBamView.h"
#include "guiEditResources.h"
#include "guiEditorMain.h"
#include "installEditing.h"
#include "makeJoins.h"
#include "pelorunMode.h"
#include "phdBall2Fasta.h"
#include "printPelorunMiscInfo.h"
#include "printSingleSignal.h"
#include "snpGenome.h"
#include "removeReads.h"
#include "runModeHelpers.h"
#include "shallowerDepth.h"
#include "sorvelParameters.h"
#include "testReadPhdBall.h"
#include "vek_exception.h"

namespace {

// printDefaultResources reports failure by returning false, and that becomes a thrown
// SysRequestFailed, since an entry point signals failure only by throwing.
void runPrintDefaultResources(const commandLineOptions&) {
  if (!printDefaultResources())
    throw SysRequestFailed("could not write the settings listing to standard output", true);
}

// The value of -testReadPhdBall is the file the test reads.
void runTestReadPhdBall(const commandLineOptions& options) {
  testReadPhdBall test(options.soValue(eOptTestReadPhdBall).c_str());
  test.doIt();
}

void runMiscProgram(const commandLineOptions& options) {
  miscProgram(options.soValue(eOptMiscOption));
}

// The converter takes the values of the phdBall2Fasta, fasta and fastq options, in that order.
void runPhdBall2Fasta(const commandLineOptions& options) {
  phdBall2Fasta converter(FileName(options.soValue(eOptPhdBall2Fasta).c_str()),
                          FileName(options.soValue(eOptFasta).c_str()),
                          FileName(options.soValue(eOptFastq).c_str()));
  converter.doIt();
}

// The settings editor runs in windows, so the global parameters are marked graphical and
// interactive before it starts; the parameters must already exist, because pCP is used directly.
void runEditSorvelrc(const commandLineOptions&) {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->bUsingGraphicalInterface_ = true;
  pCP->bInteractive_ = true;
  runEditSorvelrcStandalone();
}

// The ace file comes first, then the file named by -autoPCRAmplify.
void runAutoPCRAmplifyMode(const commandLineOptions& options) {
  runAutoPCRAmplify(FileName(options.soValue(eOptAce).c_str()), FileName(options.soValue(eOptAutoPCRAmplify).c_str()));
}

// The argument order is ace file, then the -complementContigs file, then the new ace file name.
void runComplementContigs(const commandLineOptions& options) {
  complementContigs mode(options.soValue(eOptAce).c_str(), options.soValue(eOptComplementContigs).c_str(),
                         options.soValue(eOptNewAceFileName).c_str());
  mode.doIt();
}

// The argument order is ace file, then the -makeJoins file, then the new ace file name, the same
// as complementContigs.
void runMakeJoins(const commandLineOptions& options) {
  makeJoins mode(options.soValue(eOptAce).c_str(), options.soValue(eOptMakeJoins).c_str(),
                 options.soValue(eOptNewAceFileName).c_str());
  mode.doIt();
}

// The order differs from the two modes above: the new ace file name comes before the contig-ends
// file of files.
void runFixContigEnds(const commandLineOptions& options) {
  fixContigEnds mode(options.soValue(eOptAce).c_str(), options.soValue(eOptNewAceFileName).c_str(),
                     options.soValue(eOptContigEndsFOF).c_str());
  mode.doIt();
}

// One row per batch mode: the option mark that selects it, the run-mode number, and the function
// that runs it.
struct dispatchRow {
  int nOptionRow;           // the mark tested
  int nRunMode;             // the run mode it stands for
  runModeEntryPoint pEntry; // null: this build cannot run the mode yet
};

// The batch modes in the order in which their marks are tested; the first
// whose word was given runs. This table is the one place that knows every
// run mode and where it lives; it is also the one list of the run modes
// this build cannot run: those with no entry point.
const dispatchRow aDispatchOrder[] = {
    {eOptPelorun, nRunModePelorun, runPelorun},
    {eOptAddNewReads, nRunModeAddNewReads, runAddNewReads},
    {eOptAutoPCRAmplify, nRunModeAutoPCRAmplify, runAutoPCRAmplifyMode},
    {eOptAutoEdit, nRunModeAutoEdit, runAutoEdit},
    {eOptAddAlignedSequence, nRunModeAddAlignedSequence, runAddAlignedSequence},
    {eOptTagSNPs, nRunModeTagSNPs, runTagSNPs},
    {eOptAutoReport, nRunModeAutoReport, runAutoReport},
    {eOptSingleSignal, nRunModeSingleSignal, runPrintSingleSignal},
    {eOptAddReads, nRunModeAddReads, runAddReads},
    {eOptRemoveContigs, nRunModeRemoveContigs, runRemoveContigs},
    {eOptRemoveReads, nRunModeRemoveReads, runRemoveReads},
    {eOptPrintDefaultResources, nRunModePrintDefaultResources, runPrintDefaultResources},
    {eOptSolexa2PhdBall, nRunModeSolexa2PhdBall, runSolexa2PhdBall},
    {eOptSelectRegions, nRunModeSelectRegions, runSelectRegions},
    {eOptPhdBall2Fasta, nRunModePhdBall2Fasta, runPhdBall2Fasta},
    {eOptTestReadPhdBall, nRunModeTestReadPhdBall, runTestReadPhdBall},
    {eOptSff2PhdBall, nRunModeSff2PhdBall, runSff2PhdBall},
    {eOptEditSorvelrc, nRunModeEditSorvelrc, runEditSorvelrc},
    {eOptChangeConsensus, nRunModeChangeConsensus, runChangeConsensus},
    {eOptSnpGenome, nRunModeSnpGenome, runSnpGenome},
    {eOptDiffChromosomes, nRunModeDiffChromosomes, runDiffChromosomes},
    {eOptAddFlowcells, nRunModeAddFlowcells, runAddFlowcells},
    {eOptFixContigEnds, nRunModeFixContigEnds, runFixContigEnds},
    {eOptGeneClassifications, nRunModeGeneClassifications, runGeneClassifications},
    {eOptTarvex2PhdBall, nRunModeTarvex2PhdBall, runTarvex2PhdBall},
    {eOptMiscProgram, nRunModeMiscProgram, runMiscProgram},
    {eOptTarvex2Ace, nRunModeTarvex2Ace, runTarvex2Ace},
    {eOptExportScaffolds, nRunModeExportScaffolds, runExportScaffolds},
    {eOptMakeJoins, nRunModeMakeJoins, runMakeJoins},
    {eOptComplementContigs, nRunModeComplementContigs, runComplementContigs},
    {eOptShallowerDepth, nRunModeShallowerDepth, runShallowerDepth},
    {eOptBam2Ace, nRunModeBam2Ace, runBam2Ace},
    {eOptLumrak, nRunModeLumrak, runBamView},  // the BAM viewer, with its own windows
    {eOptFixConsensus, nRunModeFixConsensus, runFixConsensus},
    {eOptCompareTarvex, nRunModeCompareTarvex, runCompareTarvex},
    {eOptAddNewReadsFromPhdBall, nRunModeAddNewReadsFromPhdBall, runAddNewReadsFromPhdBall},
    {eOptSam2Trindle, nRunModeSam2Trindle, runSam2Trindle},
    {eOptRewriteReference, nRunModeRewriteReference, runRewriteReference},
    {eOptFindBamProblems, nRunModeFindBamProblems, runFindBamProblems},
};

// The mode's word is taken from aszWhatIsRunning, indexed by the run-mode number, so nRunMode must
// be a valid index into that array.
[[noreturn]] void refuseUnavailableRunMode(int nRunMode) {
  throw InputDataError(RWCString("run mode ") + aszWhatIsRunning[nRunMode] +
                       " is not available in this version");
}

// Checks made before -addAlignedSequence runs.
void checkAddAlignedSequence(const commandLineOptions& options) {
  // This is called only when -addAlignedSequence was given, so its value is expected to be
  // non-empty; the assertion enforces that.
  const bool bHaveAlignmentFastaFile = !options.soValue(eOptAddAlignedSequence).empty();
  VEK_ASSERT(bHaveAlignmentFastaFile);
  // A missing -phdWithWRItem ends the process with status 255 instead of throwing, before the mode
  // does any work.
  if (options.soValue(eOptPhdWithWRItem).empty()) {
    std::cerr << "Error:  if -addAlignedSequence is specified, -phdWithWRItem must also be "
                 "specified"
              << std::endl;
    exitSorvel(255);
  }
}

// The read-mapper and SAM files named on the command line, and for the
// mapper comparison its reference and exomic regions, as the modes read
// them from the parameters.
void storeMapperFiles(const commandLineOptions& options, bool bAlsoComparisonSettings) {
  // Without global parameters nothing is stored. Only options that were actually given overwrite a
  // parameter; the others keep the values from the settings.
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (!pCP) return;
  if (options.bGiven(eOptTarvoutFile))
    pCP->filMapperOutputFile_ = options.soValue(eOptTarvoutFile).c_str();
  if (options.bGiven(eOptSamFile)) pCP->filSamFile_ = options.soValue(eOptSamFile).c_str();
  // The miscProgram mode passes false and stops here; the compareTarvex mode passes true and also
  // gets the reference and exomic-region files.
  if (!bAlsoComparisonSettings) return;
  if (options.bGiven(eOptReferenceFOF))
    pCP->filHumanGenomeFOF_ = options.soValue(eOptReferenceFOF).c_str();
  if (options.bGiven(eOptExomicRegionsFile))
    pCP->filExomicRegions_ = options.soValue(eOptExomicRegionsFile).c_str();
}

}  // namespace

// The order of the table decides ties. For example, if both -pelorun and -addReads are given,
// Pelorun runs because its row comes first. With no batch mark, -displayMatches picks the match
// display, and anything else picks the graphical editor.
int nChosenRunMode(const commandLineOptions& options) {
  for (const dispatchRow& r : aDispatchOrder)
    if (options.bGiven(r.nOptionRow)) return r.nRunMode;
  return options.bGiven(eOptDisplayMatches) ? nRunModeDisplayMatches : nRunModeGraphicalSorvel;
}

// Both editor modes are always available. A table mode is available exactly when its row has an
// entry point. A number that appears in no row counts as unavailable.
bool bRunModeIsAvailable(int nRunMode) {
  if (nRunMode == nRunModeGraphicalSorvel || nRunMode == nRunModeDisplayMatches) return true;
  for (const dispatchRow& r : aDispatchOrder)
    if (r.nRunMode == nRunMode) return r.pEntry != nullptr;
  return false;
}

// The run mode is derived again from the options, so the same mode is found here as in
// dispatchRunMode.
void installHooksOfRunMode(const commandLineOptions& options) {
  const int nRunMode = nChosenRunMode(options);
  if (nRunMode == nRunModeGraphicalSorvel || nRunMode == nRunModeDisplayMatches) installEditorStartHooks();
  // the run header shared with the automatic-finishing run
  if (nRunMode == nRunModeAutoPCRAmplify) pfnPrintAutoPCRAmplifyRunHeader = printPelorunMiscInfo;
  // This header hook is assigned for every run mode, not only for the shallower-depth mode.
  pfnPrintShallowerDepthRunHeader = printPelorunMiscInfo;
  // a contig complemented before a join turns the joins' matches too
  if (nRunMode == nRunModeMakeJoins) installRestructureHooks();
}

// The order of steps matters. Hooks come first, then the mode's own checks, then the refusal of an
// unavailable mode, then the helper-program check, and only then the entry point. Exactly one row
// runs before returning.
void dispatchRunMode(const commandLineOptions& options) {
  installHooksOfRunMode(options);
  for (const dispatchRow& r : aDispatchOrder) {
    if (!options.bGiven(r.nOptionRow)) continue;
    if (r.nRunMode == nRunModeAddAlignedSequence) checkAddAlignedSequence(options);
    if (r.nRunMode == nRunModeMiscProgram) storeMapperFiles(options, false);
    if (r.nRunMode == nRunModeCompareTarvex) storeMapperFiles(options, true);
    // The per-mode checks above run even for a mode that is then refused.
    if (!r.pEntry) refuseUnavailableRunMode(r.nRunMode);
    // A helper program that cannot be started ends the run here, before the mode has read or
    // written anything.
    endRunUnlessHelpersOfRunModeCanRun(r.nRunMode, options);
    r.pEntry(options);
    return;
  }
  // This is reached only when no batch mark was given; it covers both the graphical editor and the
  // match display.
  runEditor(options);
}

// The argument is ignored; this only prints the message.
void miscProgram(const std::string&) {
  // a placeholder for a site's own program: it says how to build one
  std::cerr << "recompile using -DMISC_PROGRAM" << std::endl;
}
