// A run mode that may start a helper program checks, before it reads or
// writes anything, that it can start it: one it cannot start ends the run
// with status 1 and one message naming the program and its setting. The
// table of such modes is checked against what the modes really start: every
// run mode runs on a small project with every program setting pointing at a
// stand-in that writes down that it was started.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "defaultResources.h"
#include "runModeCases.h"
#include "runModeHelpers.h"
#include "runModes.h"
#include "runSorvel.h"

namespace {

typedef std::vector<std::string> words;

const char szAce[] = "sample.fasta.screen.ace.1";

std::string soQuote(const std::string& so) {
  std::string soQuoted = "'";
  for (char c : so) soQuoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return soQuoted + "'";
}

std::string soFileContents(const std::string& soPath) {
  std::ifstream in(soPath, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

size_t nOccurrences(const std::string& so, const std::string& soPart) {
  size_t n = 0;
  for (size_t i = so.find(soPart); i != std::string::npos; i = so.find(soPart, i + 1)) ++n;
  return n;
}

// Every file and folder under a directory with its size, one per line.
std::string soListing(const std::string& soDir, const std::string& soPrefix = "") {
  std::vector<std::string> aNames;
  if (DIR* p = opendir(soDir.c_str())) {
    while (const dirent* e = readdir(p))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") aNames.push_back(e->d_name);
    closedir(p);
  }
  std::set<std::string> aSorted(aNames.begin(), aNames.end());
  std::string so;
  for (const std::string& soName : aSorted) {
    const std::string soPath = soDir + "/" + soName;
    struct stat st;
    if (lstat(soPath.c_str(), &st) != 0) continue;
    so += soPrefix + soName + " " + std::to_string(S_ISDIR(st.st_mode) ? 0 : st.st_size) + "\n";
    if (S_ISDIR(st.st_mode)) so += soListing(soPath, soPrefix + soName + "/");
  }
  return so;
}

// The settings whose default names a program in a bin folder, found in the
// settings listing, each with the number of such programs its value names.
std::map<std::string, int> aProgramSettings() {
  std::map<std::string, int> a;
  for (int n = 0; aszDefaultResources[n]; ++n) {
    const std::string soLine = aszDefaultResources[n];
    const size_t nColon = soLine.find(": ");
    if (soLine.rfind("sorvel.", 0) != 0 || nColon == std::string::npos) continue;
    std::istringstream is(soLine.substr(nColon + 2));
    int nPrograms = 0;
    for (std::string soWord; is >> soWord;)
      if (soWord.find("bin/") != std::string::npos) ++nPrograms;
    if (nPrograms > 0) a[soLine.substr(0, nColon)] = nPrograms;
  }
  return a;
}

// A project that gives the modes real inputs: the generated sample (two
// contigs joined by a library's pairs, chromatograms, phd files), four reads
// to add under new names (as phd files, new.fof, and in a phd ball,
// newReads.txt and ../new.ball), a contig end to repair (ends.txt) and an sff
// file (../reads.sff). Every program setting names a stand-in that writes
// its setting's name into started.txt and fails.
class helperProject {
 public:
  sorvelTestTree tree;
  std::string soProject, soStarted, soTmp;

  helperProject() {
    soProject = tree.soRoot_ + "/p";
    soStarted = tree.soRoot_ + "/started.txt";
    soTmp = tree.soRoot_ + "/tmp";
    const std::string soOther = tree.soRoot_ + "/other";
    const std::string soMake = std::string(MAKE_SAMPLE_PROJECT);
    const std::string soCommand =
        soMake + " --out " + soQuote(soProject) +
        " --reads 16 --contigs 2 --read-length 300 --seed 5 --library lib:1500:100 --phd-files >/dev/null && " +
        soMake + " --out " + soQuote(soOther) + " --reads 4 --contigs 1 --read-length 300 --seed 9 --phd-files " +
        "--no-chromats >/dev/null && cd " + soQuote(soOther) +
        " && for f in phd_dir/*; do n=$(basename $f | sed s/template/newread/); sed s/template/newread/g $f > " +
        soQuote(soProject) + "/phd_dir/$n; echo $n; done > " + soQuote(soProject + "/edit_dir/new.fof") +
        " && sed s/template/newread/g phdball_dir/phd.ball.1 > " + soQuote(soProject + "/new.ball") +
        " && sed -n 's/^BEGIN_SEQUENCE \\([^ ]*\\).*/\\1/p' " + soQuote(soProject + "/new.ball") + " > " +
        soQuote(soProject + "/edit_dir/newReads.txt") + " && cp " +
        soQuote(SORVEL_REALDATA "/sff/E3MFGYR02_random_10_reads.sff") + " " + soQuote(soProject + "/reads.sff");
    if (std::system(soCommand.c_str()) != 0) throw std::runtime_error("could not make the project");
    tree.writeFile("p/edit_dir/ends.txt", "Contig1 RIGHT\n");
    // linkers that match nothing: every read of the sff file is screened
    tree.writeFile("linkers.fa", ">linker\nGTTGGAACCGAAAGGGTTTGAATTCAAACCCTTTCGGTTCCAAC\n");
    tree.writeFile("screen.fa", ">puc\nACGTACGTACGTACGTACGTACGTACGTACGTACGT\n");
    mkdir((tree.soRoot_ + "/helpers").c_str(), 0700);
    mkdir(soTmp.c_str(), 0700);
    tree.soWork_ = soProject + "/edit_dir";
  }

  std::string soStandIn(const std::string& soSetting) const { return tree.soRoot_ + "/helpers/" + soSetting; }

  // The settings file: every program setting at its stand-in, then the
  // lines given (which win).
  void writeSettings(const words& aLines) const {
    std::string so = "sorvel.454LinkerSequences: " + tree.soRoot_ + "/linkers.fa\nsorvel.munkettAgainstThis: " +
                     tree.soRoot_ + "/screen.fa\n";
    for (const auto& setting : aProgramSettings()) {
      const std::string soPath = soStandIn(setting.first);
      std::ofstream(soPath) << "#!/bin/sh\necho " << setting.first << " >> " << soQuote(soStarted) << "\nexit 1\n";
      chmod(soPath.c_str(), 0755);
      so += setting.first + ":";
      for (int n = 0; n < setting.second; ++n) so += " " + soPath;
      so += "\n";
    }
    for (const std::string& soLine : aLines) so += soLine + "\n";
    tree.writeFile("p/edit_dir/.sorvelrc", so);
  }

  // A run with TMPDIR in the tree.
  sorvelRun run(const words& aArgs) const {
    const char* sz = getenv("TMPDIR");
    const std::string soOldTmp = sz ? sz : "";
    setenv("TMPDIR", soTmp.c_str(), 1);
    const sorvelRun r = tree.run(aArgs);
    if (sz)
      setenv("TMPDIR", soOldTmp.c_str(), 1);
    else
      unsetenv("TMPDIR");
    return r;
  }

  // The settings whose programs were started, each once.
  std::set<std::string> aStarted() const {
    std::set<std::string> a;
    std::istringstream is(soFileContents(soStarted));
    for (std::string so; std::getline(is, so);) a.insert(so);
    return a;
  }
};

// A command line for each run mode that takes it as far as the project's
// inputs allow: those above for the modes that read them, else the one that
// reaches the mode, on the project's ace file.
words aScenario(int nRunMode) {
  static const std::map<int, words> aWithInputs = {
      {nRunModeAddNewReads, {"-addNewReads", "new.fof", "-ace", szAce, "-newAceFileName", "new.ace"}},
      {nRunModeAddNewReadsFromPhdBall,
       {"-addNewReadsFromPhdBall", "-readsList", "newReads.txt", "-phdBall", "../new.ball", "-ace", szAce,
        "-newAceFileName", "new.ace"}},
      {nRunModeTagSNPs, {"-tagSNPs", "newReads.txt", "-ace", szAce, "-newAceFileName", "new.ace"}},
      {nRunModeFixContigEnds, {"-fixContigEnds", "-contigEndsFOF", "ends.txt", "-ace", szAce}},
      {nRunModeSff2PhdBall, {"-sff2PhdBall", "../reads.sff", "-phdBall", "../out.ball"}},
      {nRunModeSingleSignal, {"-singleSignal", "100", "-ace", szAce}},
  };
  const auto it = aWithInputs.find(nRunMode);
  if (it != aWithInputs.end()) return it->second;
  for (const runModeCase& c : aRunModeCases) {
    if (c.nRunMode != nRunMode) continue;
    words a = c.aArgs;
    for (size_t n = 0; n + 1 < a.size(); ++n)
      if (a[n] == "-ace") a[n + 1] = szAce;
    return a;
  }
  return {};
}

// The settings that let the modes get furthest: the potential joins of
// -autoReport on, over contigs however small.
const words aScenarioSettings = {"sorvel.autoReportPrintPotentialJoins: true",
                                 "sorvel.pelorunExcludeContigIfThisManyBasesOrLess: 0",
                                 "sorvel.pelorunExcludeContigIfOnlyThisManyReadsOrLess: 0"};

// Every run mode that may start a helper, with settings that make it do so.
struct helperCase {
  int nRunMode;
  const char* szSetting;
  words aSettings;
};

const helperCase aHelperCases[] = {
    {nRunModeAddNewReads, "sorvel.fullPathnameOfAddReads2SorvelScript", {}},
    {nRunModeAddNewReadsFromPhdBall, "sorvel.fullPathnameOfTrindle", {}},
    {nRunModeTagSNPs, "sorvel.fullPathnameOfAddReads2SorvelScript", {}},
    {nRunModeAutoReport, "sorvel.fullPathnameOfTrindle", {"sorvel.autoReportPrintPotentialJoins: true"}},
    // a section that reads relative areas, and one that reads single-signal codes
    {nRunModeAutoReport, "sorvel.fullPathnameOfOmbry", {"sorvel.autoReportSingleSignalInfo: true"}},
    {nRunModeAutoReport, "sorvel.fullPathnameOfOmbry", {"sorvel.autoReportPrintFlankedColumns: true"}},
    {nRunModeSingleSignal, "sorvel.fullPathnameOfOmbry", {}},
    {nRunModeSff2PhdBall, "sorvel.fullPathnameOfMunkettScript", {}},
    {nRunModeFixContigEnds, "sorvel.fullPathnameOfFixContigEndScript", {}},
};

std::set<std::pair<int, std::string>> aCasePairs() {
  std::set<std::pair<int, std::string>> a;
  for (const helperCase& c : aHelperCases) a.insert({c.nRunMode, c.szSetting});
  return a;
}

std::string soModeName(int nRunMode) {
  std::string so = aszWhatIsRunning[nRunMode];
  return so[0] == '-' ? so.substr(1) : so;
}

class HelperCannotBeStarted : public ::testing::TestWithParam<size_t> {};

// The helper missing, a folder, or a file that is not executable: the run
// ends before it reads the project, and says so once.
TEST_P(HelperCannotBeStarted, EndsTheRunBeforeItDoesAnything) {
  const helperCase& c = aHelperCases[GetParam()];
  helperProject p;
  const std::string soSetting = std::string(c.szSetting).substr(7);
  const std::string soUnusable = p.tree.soRoot_ + "/unusable";
  words aSettings = c.aSettings;
  switch (GetParam() % 3) {
    case 0:
      aSettings.push_back(std::string(c.szSetting) + ": " + soUnusable + "/" + soSetting);
      break;
    case 1:
      mkdir(soUnusable.c_str(), 0700);
      aSettings.push_back(std::string(c.szSetting) + ": " + soUnusable);
      break;
    default:
      p.tree.writeFile("unusable", "#!/bin/sh\nexit 0\n");
      aSettings.push_back(std::string(c.szSetting) + ": " + soUnusable);
  }
  p.writeSettings(aSettings);
  const std::string soBefore = soListing(p.soProject);
  const sorvelRun r = p.run(aScenario(c.nRunMode));
  const std::string soAll = r.soOut + r.soErr;
  EXPECT_EQ(r.nStatus, 1) << soAll;
  EXPECT_EQ(nOccurrences(soAll, "This run needs the program " + soUnusable), 1u) << soAll;
  EXPECT_EQ(nOccurrences(soAll, ", named by the setting " + std::string(c.szSetting) + ", but cannot run it: "), 1u)
      << soAll;
  // nothing read, nothing written, no helper started
  EXPECT_EQ(soAll.find("reads read so far"), std::string::npos) << soAll;
  EXPECT_EQ(soListing(p.soProject), soBefore);
  EXPECT_EQ(soListing(p.soTmp), "");
  EXPECT_TRUE(p.aStarted().empty());

  // an ace file that cannot be opened is said first, as the mode says it
  words aArgs = aScenario(c.nRunMode);
  for (size_t n = 0; n + 1 < aArgs.size(); ++n)
    if (aArgs[n] == "-ace") aArgs[n + 1] = "missing.ace";
  if (aArgs == aScenario(c.nRunMode)) return;
  const sorvelRun noAce = p.run(aArgs);
  EXPECT_EQ(noAce.nStatus, 1);
  EXPECT_NE(noAce.soErr.find("Unable to open file missing.ace\n"), std::string::npos) << noAce.soErr;
  EXPECT_EQ((noAce.soOut + noAce.soErr).find("cannot run it"), std::string::npos) << noAce.soErr;
}

INSTANTIATE_TEST_SUITE_P(EveryModeAndHelper, HelperCannotBeStarted,
                         ::testing::Range(size_t(0), sizeof(aHelperCases) / sizeof(aHelperCases[0])),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           const helperCase& c = aHelperCases[info.param];
                           return soModeName(c.nRunMode) + "_" + std::string(c.szSetting).substr(7) + "_" +
                                  std::to_string(info.param);
                         });

// The cases above are the program's own table of modes and helpers.
TEST(RunModeHelpers, TheCasesAreTheProgramsTable) {
  std::set<std::pair<int, std::string>> aTable;
  int nRows = 0;
  const runModeHelper* pRows = pRunModeHelpers(nRows);
  for (int n = 0; n < nRows; ++n) aTable.insert({pRows[n].nRunMode, pRows[n].szSetting});
  EXPECT_EQ(aCasePairs(), aTable);
}

class RunModeStartsHelpers : public ::testing::TestWithParam<int> {};

// Whatever helper a run mode starts on the project is one of the cases
// above, so a mode that starts a helper cannot go without the check.
TEST_P(RunModeStartsHelpers, OnlyThoseOfTheCases) {
  const int nRunMode = GetParam();
  const words aArgs = aScenario(nRunMode);
  ASSERT_TRUE(nRunMode == nRunModeGraphicalSorvel || !aArgs.empty())
      << "no command line reaches " << aszWhatIsRunning[nRunMode];
  helperProject p;
  p.writeSettings(aScenarioSettings);
  const sorvelRun r = p.run(aArgs);
  const std::set<std::pair<int, std::string>> aCases = aCasePairs();
  for (const std::string& soSetting : p.aStarted())
    EXPECT_EQ(aCases.count({nRunMode, soSetting}), 1u)
        << aszWhatIsRunning[nRunMode] << " started the program of " << soSetting
        << " but is not among the cases\n"
        << r.soOut << r.soErr;
}

INSTANTIATE_TEST_SUITE_P(EveryRunMode, RunModeStartsHelpers, ::testing::Range(1, nNumberOfRunModes),
                         [](const ::testing::TestParamInfo<int>& info) { return soModeName(info.param); });

// The stand-ins are started: each mode of the cases reaches its helper on
// the project, so the check above sees what it is to see.
TEST(RunModeHelpers, TheProjectTakesTheModesToTheirHelpers) {
  for (const auto& pair : aCasePairs()) {
    // -autoReport's sections need a primate project, which this is not
    if (pair.first == nRunModeAutoReport && pair.second == "sorvel.fullPathnameOfOmbry") continue;
    SCOPED_TRACE(aszWhatIsRunning[pair.first]);
    helperProject p;
    p.writeSettings(aScenarioSettings);
    const sorvelRun r = p.run(aScenario(pair.first));
    EXPECT_EQ(p.aStarted().count(pair.second), 1u) << r.soOut << r.soErr;
  }
}

// A run whose settings do not call for a helper runs without it.
TEST(RunModeHelpers, ARunThatDoesNotNeedTheHelperGoesOn) {
  const struct {
    int nRunMode;
    const char* szSetting;
    words aSettings;
  } aCases[] = {
      // without the filter every read is single signal, no trace is read
      {nRunModeSingleSignal, "sorvel.fullPathnameOfOmbry", {"sorvel.autoReportFilterSingleSignal: false"}},
      {nRunModeAutoReport, "sorvel.fullPathnameOfTrindle", {}},
      {nRunModeAutoReport, "sorvel.fullPathnameOfOmbry", {"sorvel.autoReportPrintAssemblySummary: true"}},
      {nRunModeAutoReport,
       "sorvel.fullPathnameOfOmbry",
       {"sorvel.autoReportPrintFlankedColumns: true", "sorvel.autoReportFilterSingleSignal: false"}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(std::string(aszWhatIsRunning[c.nRunMode]) + " " + c.szSetting);
    helperProject p;
    words aSettings = c.aSettings;
    aSettings.push_back(std::string(c.szSetting) + ": " + p.tree.soRoot_ + "/missing");
    p.writeSettings(aSettings);
    const sorvelRun r = p.run(aScenario(c.nRunMode));
    EXPECT_EQ((r.soOut + r.soErr).find("cannot run it"), std::string::npos) << r.soOut << r.soErr;
    EXPECT_NE((r.soOut + r.soErr).find("reads read so far"), std::string::npos) << r.soOut << r.soErr;
  }
}

}  // namespace
