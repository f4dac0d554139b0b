#ifndef COMMANDLINE_H
#define COMMANDLINE_H

// The command line: the run-mode word (first and second passes), every
// option with its value (third pass) and the rules that tie options to run
// modes, to each other and to -ace.

#include <ostream>
#include <string>
#include <vector>

#include "runModes.h"

// One row per option word (or group of words sharing a row), numbered in the
// order in which an argument is tested against them.
enum eOptionRow {
  eOptNoBaseSeg = 1,
  eOptHelp,
  eOptUnsortedBaseSegArray,
  eOptNoSetSequence,
  eOptNoFragments,
  eOptNoListOfFragments,
  eOptV,
  eOptNewPhdBall,
  eOptAce,  // 9
  eOptSocket,
  eOptNophd,
  eOptPelorun,
  eOptDoExperiments,
  eOptAutoPCRAmplify,
  eOptJustCheckPelorunReads,
  eOptId,
  eOptContig,
  eOptFileNamesFile,
  eOptFileOfPhdFiles,
  eOptTerminate,  // 20
  eOptReadOnly,
  eOptAddNewReads,
  eOptAddReads,
  eOptAddNewReadsFromPhdBall,
  eOptReadsList,
  eOptChem,
  eOptAutoEdit,
  eOptNewAceFileName,
  eOptAddAlignedSequence,
  eOptTagSNPs,  // 30
  eOptPhdWithWRItem,
  eOptAutoReport,
  eOptNav,
  eOptAllowTimestampMismatch,
  eOptSingleSignal,
  eOptMainContigPos,
  eOptSolexa2PhdBall,
  eOptPhdBallFOF,
  eOptPhdBall,
  eOptSelectRegions,  // 40
  eOptAlignments,
  eOptAlignmentFile,
  eOptPhdBall2Fasta,
  eOptFasta,
  eOptFastq,
  eOptTestReadPhdBall,
  eOptRemoveReads,
  eOptRemoveContigs,
  eOptPrintDefaultResources,
  eOptSff2PhdBall,  // 50
  eOptFof,
  eOptEditSorvelrc,
  eOptChangeConsensus,
  eOptSnpGenome,
  eOptGenome,
  eOptValid,
  eOptDiffChromosomes,
  eOptAddFlowcells,
  eOptControlFile,
  eOptFixContigEnds,  // 60
  eOptContigEndsFOF,
  eOptGeneClassifications,
  eOptChromosomesFOF,
  eOptKnownGene,
  eOptTarvex2PhdBall,
  eOptTarvexLocations,
  eOptPhyloFOF,
  eOptMiscProgram,
  eOptMiscOption,
  eOptTarvoutFile,  // 70
  eOptSamFile,
  eOptTarvex2Ace,
  eOptExportScaffolds,
  eOptDisplayMatches,
  eOptMakeJoins,
  eOptComplementContigs,
  eOptShallowerDepth,
  eOptBam2Ace,
  eOptBamFile,
  eOptBamFilesFOF,  // 80
  eOptRegionsFile,
  eOptLumrak,
  eOptReferenceFOF,
  eOptExomicRegionsFile,
  eOptFixConsensus,
  eOptDir,
  eOptCompareTarvex,
  eOptSam2Trindle,
  eOptTrindleFile,
  eOptRewriteReference,  // 90
  eOptNewReferenceFOF,
  eOptFindBamProblems,
  eOptAceFileFOF,
  eOptCalledFromLumrak,
  eOptBamview,
  eOptListingAlias,  // 96
  eOptNumberOfRows
};

// The usage text: one line per documented word, and below each word that
// takes a value a line of three blanks and the value's description.
const std::string& soGetUsage();

// Every word of the option table (the run-mode words among them), in the
// order in which an argument is tested against them, with its row and
// whether the usage text lists it.
struct optionWordListing {
  const char* szWord;
  int nRow;
  bool bInUsage;
};
std::vector<optionWordListing> aListOptionWords();

// The version text printed by -v.
extern const char szSorvelVersion[];

// The debugging switches of the old ace format reader (bNoBaseSeg ...).
#include "aceFormat1.h"

class commandLineOptions {
 public:
  // Returned by the parsing steps when the process goes on.
  static const int nGoOn = -1;

  // First and second passes: choose the run mode. Returns nGoOn or the exit
  // status (255) after writing the message on err.
  int nChooseRunMode(int argc, const char* const* argv, std::ostream& err);

  // Third pass and the rules. Returns nGoOn, or the exit status after writing
  // its messages (0 for -help and -v, 255 for every error).
  int nParseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

  bool bGiven(int nRow) const { return abGiven_[nRow]; }
  const std::string& soValue(int nRow) const { return asoValue_[nRow]; }

  // Every word of the command line, the program path included, each followed
  // by one blank.
  static std::string soJoinCommandLine(int argc, const char* const* argv);

  // The process's command line once main has read it; never freed.
  static commandLineOptions* pGlobalCommandLineOptions_;

  int nWhatIsRunning_ = nRunModeGraphicalSorvel;
  bool abGiven_[eOptNumberOfRows] = {};
  std::string asoValue_[eOptNumberOfRows];
  // The sentence about the last unrecognised argument without a leading "-".
  std::string soUnrecognizedArgument_;

 private:
  int nCheckCompanions(std::ostream& out, std::ostream& err) const;
  int nCheckOptionsTiedToRunModes(std::ostream& err) const;
  int nCheckOptionsTiedToAce(std::ostream& err) const;
};

#endif
