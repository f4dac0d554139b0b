// The command line of the built sorvel: run-mode words, options, their rules
// and the exit statuses, run in a fresh directory each time.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commandLine.h"
#include "defaultResources.h"
#include "runModeCases.h"
#include "runModeDispatch.h"
#include "runSorvel.h"

namespace {

// Holds the lines of one output stream after aSplitLines, or the lines expected from it.
typedef std::vector<std::string> lines;

// Can appear in either the stdout or the stderr expectations. For example, HelpIsExact and
// EditorWordIsNotARunMode put it on different streams.
const char szUsageMark[] = "<usage>";  // stands for the usage text and a newline

// One row of the CommandLine table. Each field is compared against a single run of the built
// program in a fresh tree.
struct commandLineCase {
  // Becomes the googletest name of the instance, so each name must be unique and made only of
  // letters, digits or underscores.
  const char* szName;
  lines aArgs;
  // In these rows, 255 goes with rule failures found while reading the command line. 1 goes with
  // failures after settings are loaded, and 0 goes with normal ends.
  int nStatus;
  lines aOut;  // expected stdout lines
  lines aErr;  // expected stderr lines
};

// The usage text as -help prints it, split into lines.
const lines& aUsageLines() {
  // Filled once and then reused by every later call. If -help ever printed nothing, the vector
  // stays empty and the next call runs -help again.
  static lines a;
  if (a.empty()) {
    sorvelTestTree tree;
    a = aSplitLines(tree.run({"-help"}).soOut);
    // -help ends with a blank line and the pointer to further help
    if (a.size() >= 2) a.resize(a.size() - 2);
  }
  return a;
}

// Replaces each usage mark with the usage lines and a blank line, and keeps every other entry as
// it is. For example, {"<usage>", "x"} becomes the usage lines, then "", then "x".
lines aExpand(const lines& aExpected) {
  lines a;
  for (const std::string& so : aExpected) {
    if (so == szUsageMark) {
      // Both calls return the same static vector, so the begin and end iterators belong to one
      // container.
      a.insert(a.end(), aUsageLines().begin(), aUsageLines().end());
      a.push_back("");
    } else {
      a.push_back(so);
    }
  }
  return a;
}

// What loading the settings and building the parameters write when there
// are no settings files.
const lines aNoSettingsFiles = {
    "no ~/sorvelrc file so no user resources will be used--that's ok",
    "no sorvelrc file so no project-specific resources--that's ok",
    "couldn't open readOrder.txt--that's ok"};

// What a run mode that this build cannot run writes after its checks pass.
lines aNotAvailable(const std::string& soWord) {
  // The order is: settings notices, the exception report, the version line, then the fatal message
  // with the same text. RunMode.ReachesItsEntryPoint compares stderr against this line by line.
  const std::string so = "run mode " + soWord + " is not available in this version";
  lines a = aNoSettingsFiles;
  a.insert(a.end(), {"exception thrown: " + so, "Version 26.0 (130828)", "Fatal sorvel error: " + so});
  return a;
}

// What the editor writes when there is no display to open its windows on.
lines aNoDisplay() {
  // The editor reaches this report only after settings have loaded. That is why the settings
  // notices come first.
  lines a = aNoSettingsFiles;
  a.push_back(
      "sorvel: the editor needs an X display, but DISPLAY is not set.  Set DISPLAY or run a batch "
      "mode.");
  return a;
}

// Takes the left side by value and appends to that copy. This lets table rows build expectations
// as lines{...} + aNoSettingsFiles + lines{...} without touching the shared vectors.
lines operator+(lines a, const lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Stream contents are matched exactly, line by line. Any new notice the program prints will break
// the rows it appears in. Within the rows, -v wins over a later unknown word, and a run-mode word
// is accepted in any case but reported in its table spelling. A value may itself begin with a
// dash, as "-read_only" after -ace shows.
const commandLineCase aCases[] = {
    // version and usage
    {"Version", {"-v"}, 0, {"Version 26.0 (130828)"}, {}},
    {"VersionAnyCase", {"-V"}, 0, {"Version 26.0 (130828)"}, {}},
    {"VersionAfterOtherOptions", {"-nophd", "-v", "-bogus"}, 0, {"Version 26.0 (130828)"}, {}},
    {"Help",
     {"-help"},
     0,
     {szUsageMark,
      "for more help, bring up Sorvel and click on 'Help' or else see the README.txt file"},
     {}},
    {"HelpIsExact",
     {"-HELP"},
     255,
     {szUsageMark},
     {"Error:  do not recognize argument -HELP lowercase: -help"}},

    // missing values
    {"AceWithoutValue",
     {"-ace"},
     255,
     {},
     {"Fatal Error: -ace must be followed by a space and then the ace filename"}},
    {"NewAceFileWithoutValue",
     {"-autoEdit", "-ace", "a.ace", "-newAceFile"},
     255,
     {},
     {"-autoEdit will be run.",
      "Fatal Error: -newAceFilename must be followed by a space and then the name of the ace file "
      "to be created"}},
    {"RunModeWordWithoutValue",
     {"-removeReads"},
     255,
     {},
     {"-removeReads will be run.",
      "Fatal Error: -removeReads must be followed by a space and then the file containing the "
      "reads to be removed.  Use sorvel.removeReadsWhatToDoWithReads: removeTogether, delete, or "
      "eachIntoOwnContig to determine whether the removed reads that overlap stay together in new "
      "contigs, are completely removed, or are each put into a contig of its own"}},
    {"ValueMayBeginWithDash",
     {"-ace", "-read_only"},
     1,
     {},
     aNoDisplay()},

    // run-mode words
    {"TwoRunModes",
     {"-autoEdit", "-pelorun"},
     255,
     {},
     {"Fatal Error: arguments -autoEdit and -pelorun are mutually incompatible"}},
    {"SameRunModeTwice",
     {"-autoEdit", "-AUTOEDIT"},
     255,
     {},
     {"Fatal Error: arguments -autoEdit and -AUTOEDIT are mutually incompatible"}},
    {"RunModeAnyCase",
     {"-ADDREADS", "f", "-chem", "Sanger", "-ace", "a.ace"},
     1,
     {},
     lines{"-addReads will be run."} + aNoSettingsFiles +
         lines{"exception thrown: unrecognized chemistry: Sanger", "", "Version 26.0 (130828)",
               "Fatal sorvel error: unrecognized chemistry: Sanger", ""}},
    {"BamviewWithOtherRunMode",
     {"-bamview", "-autoEdit"},
     255,
     {},
     {"-autoEdit will be run.",
      "Fatal Error: arguments -autoEdit and -bamview are mutually incompatible"}},
    {"RunModeWordAsValueChoosesRunMode",
     {"-nav", "-autoEdit"},
     255,
     {},
     {"-autoEdit will be run.", "-nav cannot be used with -autoEdit",
      "-nav must only be used with: ", "   graphical_sorvel", "   -lumrak", "   -findBamProblems"}},
    {"EditorWordIsNotARunMode",
     {"graphical_sorvel"},
     255,
     {},
     lines{szUsageMark,
           "Error:  do not recognize argument graphical_sorvel lowercase: graphical_sorvel"}},

    // unrecognised and withdrawn words, debugging switches
    {"UnknownDashWord",
     {"-Bogus", "-v"},
     255,
     {szUsageMark},
     {"Error:  do not recognize argument -Bogus lowercase: -bogus"}},
    {"LastStrayWordReportedAfterChecks",
     {"stray1", "stray2"},
     255,
     {},
     {szUsageMark, "Error:  do not recognize argument stray2 lowercase: stray2"}},
    {"FailingCheckReportedBeforeStrayWord",
     {"stray", "-fasta", "out.fa"},
     255,
     {},
     {"-fasta cannot be used with graphical_sorvel", "-fasta must only be used with: ",
      "   -phdBall2Fasta"}},
    {"WithdrawnOption",
     {"-NewPhdBall"},
     255,
     {},
     {"Fatal error:  -newPhdBall is no longer supported.  phdballs go into ../phdball_dir and are "
      "labelled phd.ball.1 phd.ball.2 ..."}},
    {"DebugSwitches",
     {"-noBaseSeg", "-unsortedBaseSegArray", "-noSetSequence", "-noFragments",
      "-noListOfFragments", "-v"},
     0,
     {"bNoBaseSeg", "bUnsortedBaseSegArray", "bNoSetSequence", "bNoFragments",
      "bNoListOfFragments", "Version 26.0 (130828)"},
     {}},
    {"DebugSwitchIsExact",
     {"-nobaseseg"},
     255,
     {szUsageMark},
     {"Error:  do not recognize argument -nobaseseg lowercase: -nobaseseg"}},

    // companions
    {"NophdNotice", {"-nophd"}, 1, {"Not using phd files"}, aNoDisplay()},

    {"NophdNoticeOnlyAfterFirstCompanions",
     {"-nophd", "-addReads", "f", "-ace", "a.ace"},
     255,
     {},
     {"-addReads will be run.",
      "Fatal Error:  if you specify -addReads, you must also specify -chem to give the type of "
      "chemistry of reads being added.  At this time, each chemistry of reads must be added one "
      "at a time."}},
    {"NophdNoticeBeforeLaterCompanions",
     {"-nophd", "-addFlowcells", "f"},
     255,
     {"Not using phd files"},
     {"-addFlowcells will be run.",
      "Fatal Error:  if you specify -addFlowCell, you must also specify -controlFile"}},
    {"Solexa2PhdBallNeedsPhdBallFOF",
     {"-solexa2PhdBall", "f"},
     255,
     {},
     {"-solexa2PhdBall will be run.",
      "Fatal Error: if you specify -solexa2PhdBall, you must also specify -phdBallFOF (file for "
      "this program to write the phdball filenames)"}},
    {"PhdBall2FastaNeedsAnOutput",
     {"-phdBall2Fasta", "b"},
     255,
     {},
     {"-phdBall2Fasta will be run.",
      "Fatal Error:  if you specify -phdBall2Fasta, you must also specify -fasta (fasta file) or "
      "-fastq (fastq file)"}},
    {"SnpGenomeNeedsValid",
     {"-snpGenome", "s", "-genome", "g"},
     255,
     {},
     {"-snpGenome will be run.",
      "Fatal Error:  if you specify -snpGenome, you must also specify -valid"}},
    {"Tarvex2PhdBallNeedsPhdBallFOF",
     {"-tarvex2PhdBall", "t", "-tarvexLocations", "l"},
     255,
     {},
     {"-tarvex2PhdBall will be run.",
      "Fatal Error:  if you specify -tarvex2PhdBall, you must also specify -phdBallFOF (file for "
      "this program to write the phdball filenames)"}},
    {"Bam2AceNeedsBamFile",
     {"-bam2Ace", "-regionsFile", "r"},
     255,
     {},
     {"-bam2Ace will be run.",
      "Fatal Error:  if you specify -bam2Ace, you must also specify -bamFile or -bamFilesFOF"}},
    {"BamFileAndBamFilesFOFEvenInEditor",
     {"-bamFile", "b", "-bamFilesFOF", "f"},
     255,
     {},
     {"Fatal Error:  you cannot specify both -bamFile and -bamFilesFOF"}},
    {"LumrakNeedsReferenceFOF",
     {"-bamview", "-bamFile", "b"},
     255,
     {},
     {"Fatal Error:  if you specify -lumrak, you must also specify -referenceFOF"}},
    {"CompareTarvexNeedsBothOrNeither",
     {"-compareTarvex", "-samFile", "s"},
     255,
     {},
     {"-compareTarvex will be run.",
      "Fatal Error:  if you specify -compareTarvex, you must either specify both -samFile and "
      "-tarvoutFile or you must specify neither.  You can't specify one and not the other"}},
    {"AddNewReadsFromPhdBallNotBothBalls",
     {"-addNewReadsFromPhdBall", "-readsList", "r", "-phdBall", "p", "-phdBallFOF", "f"},
     255,
     {},
     {"-addNewReadsFromPhdBall will be run.",
      "Fatal Error:  use either -phdBall or -phdBallFOF but not both"}},
    {"Sam2TrindleNeedsChem",
     {"-sam2Trindle", "-alignmentFile", "a"},
     255,
     {},
     {"-sam2Trindle will be run.",
      "Fatal Error:  if you specify -sam2Trindle, you must also specify -chemistry"}},
    {"RewriteReferenceNeedsAnAceFile",
     {"-rewriteReference", "-referenceFOF", "r", "-newReferenceFOF", "n"},
     255,
     {},
     {"-rewriteReference will be run.",
      "Fatal Error: if you specify -rewriteReference, you must specify -aceFileFOF (fof of ace "
      "files) or -ace (ace file of that contains the edited parts of the reference sequence.  "
      "These parts must have been created with lumrak so that the contig names are of the form "
      "(chromosome)_(chromosome start)_(chromosome end)"}},
    {"RewriteReferenceNotBothAceFiles",
     {"-rewriteReference", "-referenceFOF", "r", "-newReferenceFOF", "n", "-ace", "a",
      "-aceFileFOF", "f"},
     255,
     {},
     {"-rewriteReference will be run.",
      "Fatal Error:  specify -ace or -aceFileFOF but not both"}},
    {"FindBamProblemsNeedsBamFile",
     {"-findBamProblems", "-nav", "n", "-bamFilesFOF", "f"},
     255,
     {},
     {"-findBamProblems will be run.",
      "Fatal Error:  if you specify -findBamProblems, you must also specify -bamFile (bamFile)"}},

    // options tied to run modes
    {"OptionOfAnotherRunMode",
     {"-phdBall2Fasta", "b", "-fasta", "o", "-genome", "g"},
     255,
     {},
     {"-phdBall2Fasta will be run.", "-genome cannot be used with -phdBall2Fasta",
      "-genome must only be used with: ", "   -snpGenome"}},
    {"SocketNotWithDisplayMatches",
     {"-socket", "5", "-displayMatches", "m", "-ace", "a"},
     255,
     {},
     {"-displayMatches will be run.", "-socket cannot be used with -displayMatches",
      "-socket must only be used with: ", "   graphical_sorvel"}},
    {"NewAceFileNameInEditor",
     {"-newAceFile", "n.ace"},
     255,
     {},
     {"-newAceFileName cannot be used with graphical_sorvel",
      "-newAceFileName must only be used with: ", "   -autoEdit", "   -addAlignedSequence",
      "   -tagSNPs", "   -addReads", "   -addNewReads", "   -removeReads", "   -removeContigs",
      "   -changeConsensus", "   -tarvex2Ace", "   -makeJoins", "   -complementContigs",
      "   -shallowerDepth", "   -bam2Ace", "   -fixConsensus", "   -addNewReadsFromPhdBall"}},
    {"NewAceFileNameWithAddReads",
     {"-newAceFileName", "n.ace", "-addReads", "f", "-chem", "Sanger", "-ace", "a"},
     1,
     {},
     lines{"-addReads will be run."} + aNoSettingsFiles +
         lines{"exception thrown: unrecognized chemistry: Sanger", "", "Version 26.0 (130828)",
               "Fatal sorvel error: unrecognized chemistry: Sanger", ""}},
    {"FirstTiedOptionInTableOrder",
     {"-calledFromLumrak", "c", "-fileNamesFile", "f", "-ace", "a"},
     255,
     {},
     {"-fileNamesFile cannot be used with graphical_sorvel",
      "-fileNamesFile must only be used with: ", "   -pelorun"}},

    // -ace needed or refused
    {"RunModeNeedsAce",
     {"-autoEdit"},
     255,
     {},
     {"-autoEdit will be run.",
      "Error:  If you specify -autoEdit, you must also specify -ace (ace file)"}},
    {"OptionNeedsAce",
     {"-mainContigPos", "100"},
     255,
     {},
     {"Error:  If you specify -mainContigPos, you must also specify -ace (ace file)"}},
    {"RunModeRefusesAce",
     {"-sff2PhdBall", "s.sff", "-phdBall", "p", "-ace", "a.ace"},
     255,
     {},
     {"-sff2PhdBall will be run.",
      "Error:  If you specify -sff2PhdBall, you must not also specify -ace (ace file)"}},
    {"ListingAliasRefusesAce",
     {"-printParameters", "-ace", "a.ace"},
     255,
     {},
     {"Error:  If you specify -printDefaultResources, you must not also specify -ace (ace file)"}},
    {"BamviewWithAceRefusedAtItsBamFile",
     {"-bamview", "-bamFile", "b", "-referenceFOF", "r", "-ace", "a.ace"},
     255,
     {},
     {"Error:  If you specify -bamFile, you must not also specify -ace (ace file)"}},
    {"FirstAceRuleInOrder",
     {"-phdBall2Fasta", "b", "-fasta", "o", "-fastq", "q", "-ace", "a"},
     255,
     {},
     {"-phdBall2Fasta will be run.",
      "Error:  If you specify -phdBall2Fasta, you must not also specify -ace (ace file)"}},

    // dispatch
    {"AddAlignedSequenceNeedsPhdWithWRItem",
     {"-addAlignedSequence", "f.fasta", "-ace", "a.ace"},
     255,
     {},
     lines{"-addAlignedSequence will be run."} + aNoSettingsFiles +
         lines{"Error:  if -addAlignedSequence is specified, -phdWithWRItem must also be "
               "specified"}},
    {"MiscProgramSaysHowToBuildOneAndEnds",
     {"-miscProgram", "-miscOption", "x"},
     0,
     {},
     lines{"-miscProgram will be run."} + aNoSettingsFiles + lines{"recompile using -DMISC_PROGRAM"}},
};

// Makes googletest print a failing row by its name instead of by its bytes.
void PrintTo(const commandLineCase& c, std::ostream* os) { *os << c.szName; }

class CommandLine : public ::testing::TestWithParam<commandLineCase> {};

// Each row gets its own sorvelTestTree, so no settings file or output from another row can leak
// in.
TEST_P(CommandLine, StatusAndMessages) {
  const commandLineCase& c = GetParam();
  sorvelTestTree tree;
  const sorvelRun r = tree.run(c.aArgs);
  EXPECT_EQ(r.nStatus, c.nStatus);
  EXPECT_EQ(aSplitLines(r.soOut), aExpand(c.aOut));
  EXPECT_EQ(aSplitLines(r.soErr), aExpand(c.aErr));
  // Splitting into lines alone may not show whether the last line was ended. These checks require
  // every non-empty stream to end with a newline.
  if (!r.soOut.empty()) {
    EXPECT_EQ(r.soOut.back(), '\n');
  }
  if (!r.soErr.empty()) {
    EXPECT_EQ(r.soErr.back(), '\n');
  }
}

// Uses szName as the instance name, so a row reads as
// CommandLine/Table/CommandLine.StatusAndMessages/<name> in reports.
INSTANTIATE_TEST_SUITE_P(Table, CommandLine, ::testing::ValuesIn(aCases),
                         [](const ::testing::TestParamInfo<commandLineCase>& info) {
                           return std::string(info.param.szName);
                         });

// Every run mode, with arguments that pass the command-line rules, reaches
// its entry point: a mode this build cannot run says so and fails.
// -bamview chooses the BAM view, alone or beside -lumrak: the view starts by
// opening the BAM file, which here does not exist.
TEST(CommandLine, BamviewChoosesTheBamView) {
  // The second case spells the word in capitals and adds -lumrak, to show both that case does not
  // matter and that -lumrak does not pull the run away from the BAM view.
  const lines aCases[] = {{"-bamview", "-bamFile", "b.bam", "-referenceFOF", "ref.fof"},
                          {"-BAMVIEW", "-lumrak", "-bamFile", "b.bam", "-referenceFOF", "ref.fof"}};
  for (const lines& aArgs : aCases) {
    sorvelTestTree tree;
    const sorvelRun r = tree.run(aArgs);
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.soErr.find("Fatal sorvel error: could not open file b.bam due to error No such "
                           "file or directory"),
              std::string::npos)
        << r.soErr;
    // Rules out the branch where the run mode is reported as missing from this build.
    EXPECT_EQ(r.soErr.find("not available"), std::string::npos) << r.soErr;
  }
}

class RunMode : public ::testing::TestWithParam<runModeCase> {};

// The cases split three ways. The editor and -displayMatches take the editor's path and stop for
// lack of a display. An available mode only has to avoid the not-available report, since its
// inputs may be missing. An unavailable mode must print exactly the not-available sequence and
// nothing on stdout.
TEST_P(RunMode, ReachesItsEntryPoint) {
  const runModeCase& c = GetParam();
  sorvelTestTree tree;
  const sorvelRun r = tree.run(c.aArgs);
  const std::string soWord = aszWhatIsRunning[c.nRunMode];
  const std::string soNotAvailable = "run mode " + soWord + " is not available in this version";
  if (c.nRunMode == nRunModeGraphicalSorvel || c.nRunMode == nRunModeDisplayMatches) {
    // The editor's path: without a display it says so and ends.
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.soErr.find("the editor needs an X display"), std::string::npos) << r.soErr;
  } else if (bRunModeIsAvailable(c.nRunMode)) {
    EXPECT_EQ(r.soErr.find(soNotAvailable), std::string::npos) << r.soErr;
  } else {
    lines aErr;
    // Run-mode words announce themselves with "<word> will be run." before the not-available
    // report.
    if (c.nRunMode != nRunModeGraphicalSorvel) aErr.push_back(soWord + " will be run.");
    aErr = aErr + aNotAvailable(soWord);
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_EQ(aSplitLines(r.soErr), aErr);
    EXPECT_EQ(r.soOut, "");
  }
}

// googletest names may not contain '-', so the leading dash is removed. For example, "-pelorun"
// becomes "pelorun", while "graphical_sorvel" stays as it is.
INSTANTIATE_TEST_SUITE_P(EveryRunMode, RunMode, ::testing::ValuesIn(aRunModeCases),
                         [](const ::testing::TestParamInfo<runModeCase>& info) {
                           std::string so = aszWhatIsRunning[info.param.nRunMode];
                           if (so[0] == '-') so = so.substr(1);
                           return so;
                         });

TEST(SettingsListing, EveryAliasPrintsTheDocumentedDefaults) {
  std::string soListing;
  // The defaults array ends with a null pointer. The expected listing is its entries joined with
  // nothing between them.
  for (int n = 0; aszDefaultResources[n]; ++n) soListing += aszDefaultResources[n];
  // Stops the test before the loop, so an empty defaults table cannot make every alias match
  // trivially.
  ASSERT_FALSE(soListing.empty());
  for (const char* szWord :
       {"-printDefaultResources", "-PRINTDEFAULTRESOURCES", "-dumpdefaultresources",
        "-printsorvelresources", "-printsorvelrcresources", "-printSorvelParameters",
        "-printsorvelrcparameters", "-printParameters", "-dumpparameters", "-printsorvelrc",
        "-sorvelrc", "-dumpsorvelrc"}) {
    SCOPED_TRACE(szWord);
    sorvelTestTree tree;
    const sorvelRun r = tree.run({szWord});
    EXPECT_EQ(r.nStatus, 0);
    EXPECT_TRUE(r.soOut == soListing) << "the listing differs from the documented defaults";
    lines aErr = aNoSettingsFiles;
    // Only the canonical word, in either spelling, announces itself as a run mode. The other
    // aliases go straight to the settings notices.
    if (std::string(szWord) == "-printDefaultResources" ||
        std::string(szWord) == "-PRINTDEFAULTRESOURCES")
      aErr.insert(aErr.begin(), "-printDefaultResources will be run.");
    EXPECT_EQ(aSplitLines(r.soErr), aErr);
  }
}

TEST(SettingsListing, ComesFirstAmongBatchModes) {
  sorvelTestTree tree;
  // Another batch mode, its value and -terminate are all present. The listing must still be what
  // runs, and it must end with status 0.
  const sorvelRun r = tree.run({"-diffChromosomes", "other", "-printParameters", "-terminate"});
  EXPECT_EQ(r.nStatus, 0);
  // A result of 0 means stdout starts with exactly these ten characters, that is, with the listing
  // rather than anything the other mode would print.
  EXPECT_EQ(r.soOut.compare(0, 10, "! In the f"), 0);
}

// Output that cannot be written makes a run fail instead of succeed.
TEST(LostOutput, EndsWithFailure) {
  for (const lines& aArgs : {lines{"-v"}, lines{"-help"}, lines{"-printParameters"}}) {
    SCOPED_TRACE(aArgs[0]);
    sorvelTestTree tree;
    // On Linux, writes to /dev/full fail with "no space left", so the output is lost. This must be
    // set before run so that stdout is redirected there.
    tree.soStdoutTarget_ = "/dev/full";
    const sorvelRun r = tree.run(aArgs);
    // Each of these words ends with 0 when its output can be written. Here the failed write must
    // turn that into 1.
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.soErr.find("Fatal sorvel error: "), std::string::npos) << r.soErr;
  }
}

// A bad settings file ends every run with the settings' own report.
TEST(SettingsFiles, BadFileInCurrentDirectoryEndsAnyRun) {
  for (const lines& aArgs : {lines{}, lines{"-printParameters"}, lines{"-autoEdit", "-ace", "a"},
                             lines{"-miscProgram"}}) {
    // An empty argument list means the editor, and aArgs[0] would be out of range, so the trace
    // names it instead.
    SCOPED_TRACE(aArgs.empty() ? std::string("editor") : aArgs[0]);
    sorvelTestTree tree;
    // A non-numeric value for a numeric setting, in the settings file of the working directory.
    tree.writeFile("work/.sorvelrc", "sorvel.primersMinQuality: abc\n");
    const sorvelRun r = tree.run(aArgs);
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_EQ(r.soOut, "");
    EXPECT_NE(r.soErr.find("value for resource sorvel.primersMinQuality must be numeric"),
              std::string::npos)
        << r.soErr;
    EXPECT_NE(r.soErr.find("Error in file " + tree.soWork_ + "/.sorvelrc at line 1."),
              std::string::npos)
        << r.soErr;
    // The settings code's own report must end the run, not the general fatal-error path.
    EXPECT_EQ(r.soErr.find("Fatal sorvel error"), std::string::npos) << r.soErr;
  }
}

// The setting that the usage text of the removal words names exists, and
// every value it offers loads from a settings file (the listing checks the
// names and values of the files it loads).
TEST(Usage, RemovalWordsNameARealSettingAndItsValues) {
  // Group 1 captures the setting name and groups 2 to 4 capture the three values the usage line
  // offers.
  const std::regex reUse("Use (sorvel\\.[A-Za-z]+): ([A-Za-z]+), ([A-Za-z]+), or ([A-Za-z]+) to ");
  int nFound = 0;
  for (const std::string& so : aUsageLines()) {
    // Only the usage lines of -removeReads and -removeContigs are checked.
    if (so.find("-removeReads must") == std::string::npos && so.find("-removeContigs must") == std::string::npos)
      continue;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(so, m, reUse)) << so;
    ++nFound;
    for (int n = 2; n <= 4; ++n) {
      sorvelTestTree tree;
      // Each value is loaded alone from a fresh tree's settings file. A status of 0 from
      // -printParameters means the name and value were both accepted.
      tree.writeFile("work/.sorvelrc", m[1].str() + ": " + m[n].str() + "\n");
      const sorvelRun r = tree.run({"-printParameters"});
      EXPECT_EQ(r.nStatus, 0) << m[n] << ": " << r.soErr;
    }
  }
  // Exactly two usage lines must carry the phrase, so the test fails if either removal word stops
  // naming the setting.
  EXPECT_EQ(nFound, 2);
}

TEST(Usage, ListsDocumentedWordsWithTheirValues) {
  const lines& a = aUsageLines();
  int nWords = 0;
  for (const std::string& so : a) {
    // Option lines start with a dash, and their descriptions are indented by three spaces, as a[1]
    // shows. So this counts option words, not text lines.
    if (so.compare(0, 1, "-") == 0) ++nWords;
    // Words left out of the usage text must not appear as a whole line of it.
    for (const char* szHidden : {"-fileOfPhdFiles", "-terminate", "-newAceFile", "-tagSNPs",
                                 "-addAlignedSequence", "-phdWithWRItem", "-singleSignal",
                                 "-bamview", "-printparameters", "-v", "-help", "-noBaseSeg"})
      EXPECT_NE(so, szHidden);
  }
  EXPECT_EQ(nWords, 80);
  ASSERT_GE(a.size(), 5u);
  EXPECT_EQ(a[0], "-ace");
  EXPECT_EQ(a[1], "   -ace must be followed by a space and then the ace filename");
  EXPECT_EQ(a[4], "-nophd");
  EXPECT_EQ(a[5], "-pelorun");
  EXPECT_EQ(a[a.size() - 2], "-calledFromLumrak");
}

// The README and the option table agree: every run-mode word and option
// the table knows is in the README's "Run modes", and the words the README
// says -help leaves out are exactly those the usage text leaves out (but
// for -v, -help, the debugging switches, the withdrawn -newPhdBall and the
// listing aliases, which it names in other words).
TEST(Usage, ReadmeNamesEveryOptionAndTheOnesHelpLeavesOut) {
  std::ifstream in(std::string(SORVEL_TEST_DATA) + "/../../README.md");
  ASSERT_TRUE(in.good());
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string soReadme = ss.str();
  // Starts at the "## Run modes" heading. The section runs up to the next "## " heading.
  const size_t nRunModes = soReadme.find("\n## Run modes\n");
  ASSERT_NE(nRunModes, std::string::npos);
  // If no later heading exists, npos minus the start still reaches past the end, so substr takes
  // the rest of the README.
  const std::string soRunModes = soReadme.substr(nRunModes, soReadme.find("\n## ", nRunModes + 1) - nRunModes);
  // A word is a dash and letters, digits or underscores, preceded by the start or by a character
  // that is neither a dash nor a word character. For example, " -ace" gives "-ace", while
  // "file-name" gives nothing.
  const std::regex reWord("(^|[^-\\w])(-[A-Za-z_0-9]+)");
  std::set<std::string> aInRunModes;
  for (std::sregex_iterator it(soRunModes.begin(), soRunModes.end(), reWord), end; it != end; ++it)
    aInRunModes.insert((*it)[2]);

  const std::string soMark = "`sorvel -help` lists the options";
  const size_t nHelp = soReadme.find(soMark);
  ASSERT_NE(nHelp, std::string::npos);
  const size_t nLeftOut = soReadme.find("leaves out ", nHelp);
  ASSERT_NE(nLeftOut, std::string::npos);
  // The clause runs from "leaves out " to the next ';', or to the end if there is none.
  const std::string soLeftOut = soReadme.substr(nLeftOut, soReadme.find(';', nLeftOut) - nLeftOut);
  std::set<std::string> aSaidLeftOut;
  for (std::sregex_iterator it(soLeftOut.begin(), soLeftOut.end(), reWord), end; it != end; ++it)
    aSaidLeftOut.insert((*it)[2]);

  std::set<std::string> aLeftOut;
  std::set<std::string> aKnown;
  for (const optionWordListing& w : aListOptionWords()) {
    aKnown.insert(w.szWord);
    // Relies on the option table placing -v, -help, the debugging switches and -newPhdBall at or
    // before eOptNewPhdBall. The README names these in other words, so they are skipped.
    const bool bNamedOtherwise = w.nRow <= eOptNewPhdBall || w.nRow == eOptListingAlias;
    if (bNamedOtherwise) continue;
    EXPECT_TRUE(aInRunModes.count(w.szWord)) << w.szWord << " is not in the README's Run modes";
    if (!w.bInUsage) aLeftOut.insert(w.szWord);
  }
  // Equal sets mean the README names no extra left-out word and misses none.
  EXPECT_EQ(aSaidLeftOut, aLeftOut);
  // Run modes numbered below nRunModePelorun are not checked against the table.
  for (int n = nRunModePelorun; n < nNumberOfRunModes; ++n)
    EXPECT_TRUE(aKnown.count(aszWhatIsRunning[n])) << aszWhatIsRunning[n] << " is not in the option table";
  // Words of two characters or fewer, and words with no letter after the dash, are skipped. A
  // known lowercase form is enough, since the table is matched without regard to case.
  for (const std::string& so : aInRunModes)
    if (so.size() > 2 && std::isalpha(static_cast<unsigned char>(so[1])) && !aKnown.count(so) &&
        !aKnown.count(soLowerCase(so)))
      ADD_FAILURE() << "the README's Run modes name " << so << ", which sorvel does not know";
}

// Every line of the README's list of run modes is accepted as written, with
// all its optional words, in a project's edit_dir: the run gets past the
// command-line rules (an input file that is not there ends it with status
// 1, naming the file).
TEST(Usage, EveryReadmeRunModeLineIsAcceptedWithAllItsWords) {
  std::ifstream in(std::string(SORVEL_TEST_DATA) + "/../../README.md");
  ASSERT_TRUE(in.good());
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string soReadme = ss.str();
  const size_t nMark = soReadme.find("was tried as written in the demo project");
  ASSERT_NE(nMark, std::string::npos);
  // The block starts after the first blank line following the marker sentence, and ends at the
  // next blank line.
  const size_t nBlock = soReadme.find("\n\n", nMark) + 2;
  const std::string soBlock = soReadme.substr(nBlock, soReadme.find("\n\n", nBlock) - nBlock);
  int nLines = 0;
  for (const std::string& soLine : aSplitLines(soBlock)) {
    // Each line must be an indented code line starting with "sorvel ".
    ASSERT_EQ(soLine.compare(0, 11, "    sorvel "), 0) << soLine;
    std::string soWords = soLine;
    // Turning brackets into spaces keeps the optional words, so each line is run with every
    // optional word it shows.
    for (char& c : soWords)
      if (c == '[' || c == ']') c = ' ';
    std::istringstream words(soWords);
    lines aArgs;
    std::string soWord;
    words >> soWord;  // sorvel
    while (words >> soWord) aArgs.push_back(soWord);
    SCOPED_TRACE(soLine);
    ++nLines;
    sorvelTestTree tree;
    // A phdball_dir beside work/ has to be created before the run, and it must succeed.
    ASSERT_EQ(mkdir((tree.soRoot_ + "/phdball_dir").c_str(), 0700), 0);  // work/ is an edit_dir
    const sorvelRun r = tree.run(aArgs);
    // Missing input files may end a run with 1, but any other status means the command line was
    // handled wrongly.
    EXPECT_TRUE(r.nStatus == 0 || r.nStatus == 1) << r.nStatus << "\n" << r.soErr;
    // None of the command-line rule messages may appear, which shows the run got past every rule.
    for (const char* sz : {" cannot be used with ", " must only be used with", "you must also specify",
                           "you must not also specify", "do not recognize argument", "mutually incompatible",
                           "must be followed by", "Fatal Error"})
      EXPECT_EQ(r.soErr.find(sz), std::string::npos) << r.soErr;
  }
  // At least 40 lines must be found, so a block that was shortened or lost by a changed marker
  // cannot pass.
  EXPECT_GE(nLines, 40);
}

}  // namespace
