/*
 * Gives a command line for each run mode that passes that mode's option checks. The tests in
 * test_commandLine.cpp run each one and check that the mode reaches its entry point. Each row
 * pairs a run-mode number with the arguments that follow the program name. The editor's row has no
 * arguments, because with no run-mode word the editor is chosen. The run-mode word and the
 * companions it requires make up the other rows. PrintTo names each case by its run-mode word, so
 * a failing parameter shows as that word.
 */
#ifndef RUNMODECASES_H
#define RUNMODECASES_H

// A command line that reaches each run mode past the checks of its options.

#include <ostream>
#include <string>
#include <vector>

#include "runModes.h"

// One row of the table. The arguments are passed to sorvel exactly as listed, in this order.
struct runModeCase {
  // Index into aszWhatIsRunning and the run-mode constants from runModes.h. It must be a valid
  // index, because PrintTo reads that array with it.
  int nRunMode;
  std::vector<std::string> aArgs;
};

// Declared inline const, so every translation unit that includes this header shares one
// definition. It serves as the value source for the RunMode parameterised test.
inline const runModeCase aRunModeCases[] = {
    {nRunModeGraphicalSorvel, {}},
    {nRunModePelorun, {"-pelorun", "-ace", "a"}},
    {nRunModeAutoEdit, {"-autoEdit", "-ace", "a"}},
    {nRunModeAutoReport, {"-autoReport", "-ace", "a"}},
    {nRunModeAutoPCRAmplify, {"-autoPCRAmplify", "p", "-ace", "a"}},
    {nRunModeAddReads, {"-addReads", "f", "-chem", "solexa", "-ace", "a"}},
    {nRunModeAddNewReads, {"-addNewReads", "f", "-ace", "a"}},
    {nRunModeAddAlignedSequence, {"-addAlignedSequence", "f", "-phdWithWRItem", "p", "-ace", "a"}},
    {nRunModeAddNewReadsFromPhdBall,
     {"-addNewReadsFromPhdBall", "-readsList", "r", "-phdBallFOF", "p", "-ace", "a"}},
    {nRunModeSingleSignal, {"-singleSignal", "5", "-ace", "a"}},
    {nRunModeTagSNPs, {"-tagSNPs", "f", "-ace", "a"}},
    {nRunModeSolexa2PhdBall, {"-solexa2PhdBall", "f", "-phdBallFOF", "p", "-readsList", "r"}},
    {nRunModeSelectRegions, {"-selectRegions", "r", "-alignments", "al", "-ace", "a"}},
    {nRunModePhdBall2Fasta, {"-phdBall2Fasta", "b", "-fastq", "o"}},
    {nRunModeRemoveReads, {"-removeReads", "f", "-ace", "a"}},
    {nRunModeRemoveContigs, {"-removeContigs", "f", "-ace", "a"}},
    {nRunModeSff2PhdBall, {"-sff2PhdBall", "s", "-phdBall", "p", "-fof", "f"}},
    {nRunModeTestReadPhdBall, {"-testReadPhdBall", "b"}},
    {nRunModeEditSorvelrc, {"-editSorvelrc"}},
    {nRunModeChangeConsensus, {"-changeConsensus", "f", "-ace", "a"}},
    {nRunModeSnpGenome, {"-snpGenome", "s", "-genome", "g", "-valid", "v"}},
    {nRunModeDiffChromosomes, {"-diffChromosomes", "d"}},
    {nRunModeAddFlowcells, {"-addFlowcells", "f", "-controlFile", "c"}},
    {nRunModeFixContigEnds, {"-fixContigEnds", "-contigEndsFOF", "e", "-ace", "a"}},
    {nRunModeGeneClassifications,
     {"-geneClassifications", "g", "-chromosomesFOF", "c", "-knownGene", "k", "-phyloFOF", "p"}},
    {nRunModeTarvex2PhdBall, {"-tarvex2PhdBall", "t", "-tarvexLocations", "l", "-phdBallFOF", "p"}},
    {nRunModeTarvex2Ace, {"-tarvex2Ace", "t", "-tarvexLocations", "l", "-ace", "a"}},
    {nRunModeExportScaffolds, {"-exportScaffolds", "o", "-ace", "a"}},
    {nRunModeDisplayMatches, {"-displayMatches", "m", "-ace", "a"}},
    {nRunModeMakeJoins, {"-makeJoins", "m", "-ace", "a", "-newAceFileName", "n"}},
    {nRunModeComplementContigs, {"-complementContigs", "c", "-ace", "a"}},
    {nRunModeShallowerDepth, {"-shallowerDepth", "-ace", "a"}},
    {nRunModeBam2Ace, {"-bam2Ace", "-bamFilesFOF", "b", "-regionsFile", "r", "-dir", "d"}},
    {nRunModeLumrak, {"-lumrak", "-bamFile", "b", "-referenceFOF", "r", "-nav", "n"}},
    {nRunModeFixConsensus, {"-fixConsensus", "-ace", "a"}},
    {nRunModeCompareTarvex,
     {"-compareTarvex", "-samFile", "s", "-tarvoutFile", "t", "-exomicRegionsFile", "e"}},
    {nRunModeSam2Trindle,
     {"-sam2Trindle", "-chem", "solexa", "-alignmentFile", "al", "-trindleFile", "t"}},
    {nRunModeRewriteReference,
     {"-rewriteReference", "-referenceFOF", "r", "-newReferenceFOF", "n", "-aceFileFOF", "f"}},
    {nRunModeMiscProgram, {"-miscProgram"}},
    {nRunModePrintDefaultResources, {"-printDefaultResources"}},
    {nRunModeFindBamProblems, {"-findBamProblems", "-nav", "n", "-bamFile", "b", "-referenceFOF", "r"}},
};

// googletest finds this by argument-dependent lookup when it prints a runModeCase parameter.
// Without it, failures would show raw bytes instead of the run-mode word.
inline void PrintTo(const runModeCase& c, std::ostream* os) { *os << aszWhatIsRunning[c.nRunMode]; }

#endif
