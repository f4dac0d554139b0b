#ifndef RUNMODES_H
#define RUNMODES_H

// The run-mode table. A run mode is an index into aszWhatIsRunning; index 0
// is a sentinel that is never selected, index 1 is the editor (never typed),
// indices 2 to 41 are the words that choose a run mode on the command line.

#include <string>

const int nNumberOfRunModes = 42;

extern const char* const aszWhatIsRunning[nNumberOfRunModes];

enum {
  nRunModeSentinel = 0,
  nRunModeGraphicalSorvel = 1,
  nRunModePelorun = 2,
  nRunModeAutoEdit = 3,
  nRunModeAutoReport = 4,
  nRunModeAutoPCRAmplify = 5,
  nRunModeAddReads = 6,
  nRunModeAddNewReads = 7,
  nRunModeAddAlignedSequence = 8,
  nRunModeAddNewReadsFromPhdBall = 9,
  nRunModeSingleSignal = 10,
  nRunModeTagSNPs = 11,
  nRunModeSolexa2PhdBall = 12,
  nRunModeSelectRegions = 13,
  nRunModePhdBall2Fasta = 14,
  nRunModeRemoveReads = 15,
  nRunModeRemoveContigs = 16,
  nRunModePrintDefaultResources = 17,
  nRunModeSff2PhdBall = 18,
  nRunModeTestReadPhdBall = 19,
  nRunModeEditSorvelrc = 20,
  nRunModeChangeConsensus = 21,
  nRunModeSnpGenome = 22,
  nRunModeDiffChromosomes = 23,
  nRunModeAddFlowcells = 24,
  nRunModeFixContigEnds = 25,
  nRunModeGeneClassifications = 26,
  nRunModeTarvex2PhdBall = 27,
  nRunModeMiscProgram = 28,
  nRunModeTarvex2Ace = 29,
  nRunModeExportScaffolds = 30,
  nRunModeDisplayMatches = 31,
  nRunModeMakeJoins = 32,
  nRunModeComplementContigs = 33,
  nRunModeShallowerDepth = 34,
  nRunModeBam2Ace = 35,
  nRunModeLumrak = 36,
  nRunModeFixConsensus = 37,
  nRunModeCompareTarvex = 38,
  nRunModeSam2Trindle = 39,
  nRunModeRewriteReference = 40,
  nRunModeFindBamProblems = 41
};

// Index (2..41) of the run-mode word equal to szArgument without regard to
// case, or -1 when it is none of them.
int nFindRunModeWord(const std::string& soArgument);

// A lower-case copy (ASCII letters only, as the C library's tolower in the
// "C" locale).
std::string soLowerCase(const std::string& so);

#endif
