/*
 * Tests where settings come from when getSorvelResources runs: the built-in defaults, the
 * SORVEL_PARAMETERS file, the home directory's sorvelrc, .sorvelrc or .Xdefaults, and the current
 * directory's rc file. Each of these is kept as its own layer record. Every load runs in a child
 * through runInChild, because loading changes the environment, the current directory and static
 * layer pointers, and can end the process. The tests compare the child's exit status, stdout and
 * stderr. settingsTree builds a temporary root holding a home and a project directory, and deletes
 * the whole root when it goes out of scope.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "childProcess.h"
#include "settingsTestSupport.h"

namespace {

// A fresh home directory and project directory under one temporary root.
class settingsTree {
 public:
  settingsTree() {
    char szTemplate[] = "/tmp/sorvelSettingsXXXXXX";
    soRoot_ = mkdtemp(szTemplate);
    soHome_ = soRoot_ + "/home";
    soProject_ = soRoot_ + "/proj";
    mkdir(soHome_.c_str(), 0755);
    mkdir(soProject_.c_str(), 0755);
  }
  // Removes the root along with every file the test wrote under it.
  ~settingsTree() { std::filesystem::remove_all(soRoot_); }

  static void write(const std::string& soPath, const std::string& soText) {
    // Binary mode writes the text byte for byte, with no newline translation.
    std::ofstream(soPath, std::ios::binary) << soText;
  }
  void writeHome(const std::string& soName, const std::string& soText) const {
    write(soHome_ + "/" + soName, soText);
  }
  void writeProject(const std::string& soName, const std::string& soText) const {
    write(soProject_ + "/" + soName, soText);
  }

  // Loads the settings in a child whose HOME and current directory are this
  // tree's, with SORVEL_HOME and SORVEL_PARAMETERS unset unless given; then
  // runs afterLoad there.
  childOutcome load(const std::function<void()>& afterLoad = [] {},
                    const char* szSorvelHome = nullptr,
                    const char* szSorvelParameters = nullptr, bool bHome = true) const {
    // Running in a child keeps setenv, chdir and the layer pointers set by loading out of the test
    // process, and turns an exit during loading into a status.
    return runInChild([&] {
      if (bHome)
        setenv("HOME", soHome_.c_str(), 1);
      else
        unsetenv("HOME");
      if (szSorvelHome)
        setenv("SORVEL_HOME", szSorvelHome, 1);
      else
        unsetenv("SORVEL_HOME");
      if (szSorvelParameters)
        setenv("SORVEL_PARAMETERS", szSorvelParameters, 1);
      else
        unsetenv("SORVEL_PARAMETERS");
      // Status 9 marks a setup failure, distinct from the status 1 that loading errors produce.
      if (chdir(soProject_.c_str()) != 0) std::exit(9);
      sorvelResources::getSorvelResources();
      afterLoad();
    });
  }

  std::string soRoot_, soHome_, soProject_;
};

// These exact notes appear on stderr when no rc file is found; the tests prefix them to their
// expected error text.
const char szNoHomeFile[] = "no ~/sorvelrc file so no user resources will be used--that's ok\n";
const char szNoProjectFile[] = "no sorvelrc file so no project-specific resources--that's ok\n";

// Makes a name that exists but that no one can open for reading: a socket.
void makeSocketFile(const std::string& soPath) {
  // A bound Unix-domain socket shows up as a name in the filesystem, but opening it for reading
  // fails with ENXIO (error 6), which the error cases expect.
  const int nSocket = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(nSocket, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  // The path must be strictly shorter than sun_path so that a terminating zero, left by the
  // value-initialisation above, still fits.
  ASSERT_LT(soPath.size(), sizeof(address.sun_path));
  soPath.copy(address.sun_path, soPath.size());
  EXPECT_EQ(0, bind(nSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
  // Closing the descriptor leaves the socket's name in the filesystem.
  close(nSocket);
}

// Prints one layer per line, with values separated by ';', so a single stdout string shows every
// layer.
void printValues(const sorvelResources* p, const std::vector<const char*>& names) {
  for (const char* sz : names) std::cout << soValueText(*p, sz) << ";";
  std::cout << "\n";
}

}  // namespace

TEST(SettingsSources, WithoutFilesTheRecordInForceIsTheBuiltInDefaults) {
  settingsTree tree;
  childOutcome o = tree.load([] {
    sorvelResources* p = sorvelResources::pCurrentResources_;
    // The record in force must be the current-directory layer itself, and a record separate from
    // the defaults.
    if (p != sorvelResources::pCurrentDirectoryResources_ || p == sorvelResources::pDefaultResources_)
      std::cout << "layers not distinct\n";
    for (const sorvelSettingInfo& s : aSorvelSettings) {
      std::string soExpected = soValueText(builtInRecord(), s.nPosition);
      // With SORVEL_HOME unset, only settings flagged SF_SORVEL_HOME have every $SORVEL_HOME
      // replaced by /usr/local/genome. The 12 below is the length of "$SORVEL_HOME".
      if (s.uFlags & SF_SORVEL_HOME) {
        for (size_t n; (n = soExpected.find("$SORVEL_HOME")) != std::string::npos;)
          soExpected.replace(n, 12, "/usr/local/genome");
      }
      for (const sorvelResources* pLayer :
           {sorvelResources::pDefaultResources_, sorvelResources::pEnvVariableResources_,
            sorvelResources::pUsersHomeResources_, p})
        if (soValueText(*pLayer, s.nPosition) != soExpected) std::cout << s.szFullName << "\n";
    }
    std::cout << p->filFullPathnameOfTrindle_ << "\n";
  });
  EXPECT_EQ(0, o.nStatus);
  EXPECT_EQ("/usr/local/genome/bin/trindle\n", o.soOut);
  // With neither rc file present, the home note comes first and the project note second.
  EXPECT_EQ(std::string(szNoHomeFile) + szNoProjectFile, o.soErr);
}

TEST(SettingsSources, EachLayerOverridesTheOneBefore) {
  settingsTree tree;
  const std::string soParameters = tree.soRoot_ + "/params";
  settingsTree::write(soParameters,
                      "sorvel.primersMinQuality: 1\n"
                      "sorvel.maximumNumberOfTracesShown: 1\n"
                      "sorvel.BVReadsInReferenceWindowWidth: 1\n");
  // A line starting with '!' and a blank line are both skipped without error.
  tree.writeHome(".sorvelrc",
                 "! the user's own settings\n"
                 "\n"
                 "sorvel.maximumNumberOfTracesShown: 2\n"
                 "sorvel.BVReadsInReferenceWindowWidth: 2\n"
                 "sorvel.fullPathnameOfTrindle: $SORVEL_HOME/x$SORVEL_HOMEy\n"
                 "sorvel.colorScale: $SORVEL_HOME\n");
  // A whitespace-only line is skipped, and a repeated setting takes the value of its later line,
  // 4.
  tree.writeProject("sorvelrc",
                    "sorvel.BVReadsInReferenceWindowWidth: 3\n"
                    "   \t\n"
                    "sorvel.BVReadsInReferenceWindowWidth: 4\n");
  childOutcome o = tree.load(
      [] {
        const std::vector<const char*> names = {
            "sorvel.primersMinQuality", "sorvel.maximumNumberOfTracesShown",
            "sorvel.BVReadsInReferenceWindowWidth", "sorvel.fullPathnameOfTrindle",
            "sorvel.colorScale"};
        printValues(sorvelResources::pDefaultResources_, names);
        printValues(sorvelResources::pEnvVariableResources_, names);
        printValues(sorvelResources::pUsersHomeResources_, names);
        printValues(sorvelResources::pCurrentResources_, names);
      },
      "/opt/sv", soParameters.c_str());
  EXPECT_EQ(0, o.nStatus);
  // One row per layer: the defaults, the SORVEL_PARAMETERS file, home, then the record in force.
  // The home layer keeps the raw $SORVEL_HOME text. The record in force replaces every occurrence
  // in the flagged trindle path, so x$SORVEL_HOMEy becomes x/opt/svy. colorScale is not flagged
  // and keeps the token.
  EXPECT_EQ(
      "30;4;800;/opt/sv/bin/trindle;Yellow;\n"
      "1;1;1;/opt/sv/bin/trindle;Yellow;\n"
      "1;2;2;$SORVEL_HOME/x$SORVEL_HOMEy;$SORVEL_HOME;\n"
      "1;2;4;/opt/sv/x/opt/svy;$SORVEL_HOME;\n",
      o.soOut);
  // Both rc files exist, so the SORVEL_PARAMETERS notice is the only stderr.
  EXPECT_EQ("SORVEL_PARAMETERS is set to " + soParameters + "\n", o.soErr);
}

TEST(SettingsSources, HomeFileChoiceAndXdefaults) {
  auto redundancy = [] { std::cout << soValueText(*sorvelResources::pCurrentResources_, "sorvel.pelorunRedundancy"); };
  {  // sorvelrc wins over .Xdefaults, which is then not read at all
    settingsTree tree;
    tree.writeHome("sorvelrc", "sorvel.pelorunRedundancy: 4\n");
    tree.writeHome(".Xdefaults", "sorvel.noSuchSetting: 1\n");
    childOutcome o = tree.load(redundancy);
    EXPECT_EQ(0, o.nStatus);
    EXPECT_EQ("4", o.soOut);
    // The unknown setting in .Xdefaults raises no error, which shows that .Xdefaults was not read
    // at all.
    EXPECT_EQ(szNoProjectFile, o.soErr);
  }
  {  // other programs' lines in .Xdefaults are skipped
    settingsTree tree;
    // The xterm line is skipped, and the sorvel line applies, listed as 3.5.
    tree.writeHome(".Xdefaults", "xterm*background: black\nsorvel.pelorunRedundancy: 3.5\n");
    childOutcome o = tree.load(redundancy);
    EXPECT_EQ(0, o.nStatus);
    EXPECT_EQ("3.5", o.soOut);
  }
  {  // ... but a line holding "sorvel." must be a setting
    settingsTree tree;
    // "sorvel." anywhere in a line makes it a setting line, so this line ends loading with status
    // 1.
    tree.writeHome(".Xdefaults", "xterm*background: black\nxterm*title: see sorvel.doc\n");
    childOutcome o = tree.load();
    EXPECT_EQ(1, o.nStatus);
    const std::string soLine = "xterm*title: see sorvel.doc\n";
    EXPECT_EQ("unrecognized sorvel resource\nError in file " + tree.soHome_ +
                  "/.Xdefaults at line 2.  Line:\n" + soLine + "\nor:\n" + soLine +
                  "\n sorvel resources error detected from source file sorvelResources.cpp at #\n"
                  "Version 26.0 (130828)\n",
              soWithoutSourceLines(o.soErr));
  }
}

TEST(SettingsSources, SorvelHomeValues) {
  settingsTree tree;
  auto trindle = [] { std::cout << sorvelResources::pCurrentResources_->filFullPathnameOfTrindle_; };
  // An empty SORVEL_HOME substitutes nothing, leaving /bin/trindle.
  EXPECT_EQ("/bin/trindle", tree.load(trindle, "").soOut);
  // A directory holding the token itself is put in once per substitution
  // (built-in values are substituted in layer 1 and again in force); the
  // substitution ends.
  EXPECT_EQ("/a/a$SORVEL_HOME/bin/trindle", tree.load(trindle, "/a$SORVEL_HOME").soOut);
}

TEST(SettingsSources, StartUpErrorsEndTheProcess) {
  // Each case prepares the tree and an optional SORVEL_PARAMETERS value, and builds its expected
  // stderr from the tree's own paths.
  struct errorCase {
    const char* szWhat;
    std::function<void(settingsTree&)> prepare;
    const char* szSorvelParameters;
    std::function<std::string(const settingsTree&)> expected;
  };
  const std::vector<errorCase> aCases = {
      {"both names at home",
       [](settingsTree& t) {
         // Both names exist in both places, but the home check fails first: nothing about the
         // project is reported and no note is printed.
         t.writeHome(".sorvelrc", "");
         t.writeHome("sorvelrc", "");
         t.writeProject(".sorvelrc", "");
         t.writeProject("sorvelrc", "");
       },
       nullptr,
       [](const settingsTree&) -> std::string {
         return "Fatal:  there is both a .sorvelrc and a sorvelrc in the home directory\n";
       }},
      {"both names in the project",
       [](settingsTree& t) {
         t.writeProject(".sorvelrc", "");
         t.writeProject("sorvelrc", "");
       },
       nullptr,
       [](const settingsTree&) -> std::string {
         // The home directory has no file, so its note precedes the fatal message about the
         // project.
         return std::string(szNoHomeFile) +
                "Fatal:  there is both a .sorvelrc and a sorvelrc in the current directory\n";
       }},
      {"empty SORVEL_PARAMETERS", [](settingsTree&) {}, "",
       [](const settingsTree&) -> std::string {
         // An empty value still counts as set: it is echoed, then opening "" fails with ENOENT
         // (2).
         return "SORVEL_PARAMETERS is set to \nError: SORVEL_PARAMETERS is set to  but couldn't "
                "open that file due to error 2 No such file or directory\n";
       }},
      {"missing SORVEL_PARAMETERS file", [](settingsTree&) {}, "/nonexistent/params",
       [](const settingsTree&) -> std::string {
         return "SORVEL_PARAMETERS is set to /nonexistent/params\nError: SORVEL_PARAMETERS is "
                "set to /nonexistent/params but couldn't open that file due to error 2 No such "
                "file or directory\n";
       }},
      {"unreadable home file",
       [](settingsTree& t) { mkdir((t.soHome_ + "/.sorvelrc").c_str(), 0755); }, nullptr,
       [](const settingsTree& t) -> std::string {
         // A directory named .sorvelrc gives "couldn't read" with EISDIR (21), whereas the socket
         // cases below give "couldn't open" with ENXIO.
         return "Error:  couldn't read resources file " + t.soHome_ +
                "/.sorvelrc due to error 21 Is a directory\n";
       }},
      {"home file that cannot be opened",
       [](settingsTree& t) { makeSocketFile(t.soHome_ + "/sorvelrc"); }, nullptr,
       [](const settingsTree& t) -> std::string {
         return "Error:  couldn't open user resources file " + t.soHome_ +
                "/sorvelrc due to error 6 No such device or address\n";
       }},
      {"project file that cannot be opened",
       [](settingsTree& t) { makeSocketFile(t.soProject_ + "/.sorvelrc"); }, nullptr,
       [](const settingsTree& t) -> std::string {
         return std::string(szNoHomeFile) + "Error:  couldn't open current directory resources file " +
                t.soProject_ + "/.sorvelrc due to error 6 No such device or address\n";
       }},
      {"bad line in the project file",
       [](settingsTree& t) { t.writeProject(".sorvelrc", "sorvel.countPads: true\nsorvel.printPS: maybe"); },
       nullptr,
       [](const settingsTree& t) -> std::string {
         return std::string(szNoHomeFile) +
                "value for resource sorvel.printPS must be true or false\n"
                "Value: \"maybe\"Error in file " + t.soProject_ +
                "/.sorvelrc at line 2. Line (soResourceLine):\n"
                "sorvel.printPS: maybe\nor (szLine):\nsorvel.printPS: maybe\n"
                " source file: sorvelResources.cpp at #\nVersion 26.0 (130828)\n";
       }},
  };
  for (const errorCase& c : aCases) {
    // A fresh tree per case keeps files from one case out of the next.
    settingsTree tree;
    c.prepare(tree);
    childOutcome o = tree.load([] {}, nullptr, c.szSorvelParameters);
    EXPECT_EQ(1, o.nStatus) << c.szWhat;
    EXPECT_EQ(c.expected(tree), soWithoutSourceLines(o.soErr)) << c.szWhat;
  }
}

TEST(SettingsSources, MissingHomeOrCurrentDirectory) {
  settingsTree tree;
  // A missing HOME only prints a warning; loading goes on and exits with 0.
  childOutcome o = tree.load([] {}, nullptr, nullptr, /*bHome=*/false);
  EXPECT_EQ(0, o.nStatus);
  EXPECT_EQ(
      "something is really screwed up because HOME is not set.  Thus no user-defined resources "
      "can be set\n" +
          std::string(szNoProjectFile),
      o.soErr);

  // A current directory that no longer exists is an error, not a silent skip.
  o = runInChild([&] {
    // runInChild is used directly because load always changes to the project directory, which this
    // case must avoid.
    setenv("HOME", tree.soHome_.c_str(), 1);
    unsetenv("SORVEL_PARAMETERS");
    std::string soGone = tree.soRoot_ + "/gone";
    mkdir(soGone.c_str(), 0755);
    // The child changes into a directory and then removes it, so looking up the current directory
    // fails with ENOENT.
    if (chdir(soGone.c_str()) != 0 || rmdir(soGone.c_str()) != 0) std::exit(9);
    sorvelResources::getSorvelResources();
  });
  EXPECT_EQ(1, o.nStatus);
  // The home note comes first, so the home directory is handled before the current-directory
  // lookup fails.
  EXPECT_EQ(std::string(szNoHomeFile) +
                "Error:  couldn't get the current directory due to error 2 No such file or "
                "directory\n",
            o.soErr);
}

TEST(SettingsSources, LongLinesAreReadWhole) {
  settingsTree tree;
  // A 150000-character value checks that the line is read whole: its length survives and the
  // countPads line after it still applies.
  const std::string soLong(150000, 'x');
  tree.writeProject("sorvelrc", "sorvel.autoReportSpecies: " + soLong +
                                    "\nsorvel.countPads: true\n");
  childOutcome o = tree.load([] {
    std::cout << sorvelResources::pCurrentResources_->soAutoReportSpecies_.length() << " "
              << sorvelResources::pCurrentResources_->bCountPads_;
  });
  EXPECT_EQ(0, o.nStatus);
  // The bool is printed by the stream as 1.
  EXPECT_EQ("150000 1", o.soOut);

  tree.writeProject("sorvelrc", "sorvel.autoReportSpecies: " + soLong + "\nsorvel.countPads: true\nsorvel.noSuchSetting: 1\n");
  o = tree.load();
  EXPECT_EQ(1, o.nStatus);
  EXPECT_NE(std::string::npos, o.soErr.find("/sorvelrc at line 3.  Line:\n")) << o.soErr;
}

TEST(SettingsSources, CrossChecksOnTheRecordInForce) {
  struct checkCase {
    const char* szLines;
    // When szMessage is set, the load must exit with 1 and print exactly that text after the home
    // note.
    const char* szMessage;  // null: the checks pass
  };
  // Start 300 equals the default end of 300, which fails the strict "<". Negative values print
  // with six significant digits. True is refused for alwaysRunProgramToGetChromats, but
  // storeTracePeakPositions accepts NEVER and WhenChromatAvailable. In the last case only the
  // redundancy message appears, so that check runs first and ends the process.
  const checkCase aCases[] = {
      {"sorvel.pelorunPotentialHighQualityPartOfReadStart: 300\n",
       "Error:  you must have sorvel.pelorunPotentialHighQualityPartOfReadStart < "
       "sorvel.pelorunPotentialHighQualityPartOfReadEnd but "
       "sorvel.pelorunPotentialHighQualityPartOfReadStart = 300 and "
       "sorvel.pelorunPotentialHighQualityPartOfReadEnd = 300\n"},
      {"sorvel.pelorunRedundancy: 0\n",
       "Error:  sorvel.pelorunRedundancy must be > 0 but instead is 0\n"},
      {"sorvel.pelorunRedundancy: -0.1234567\n",
       "Error:  sorvel.pelorunRedundancy must be > 0 but instead is -0.123457\n"},
      {"sorvel.pelorunRedundancy: 0.001\n", nullptr},
      {"sorvel.pelorunCallHowManyReversesToFlankGaps: 0\n",
       "sorvel.pelorunCallHowManyReversesToFlankGaps must be positive.  If you want to turn off "
       "gap-flanking reverses, do it by using sorvel.pelorunCallReversesToFlankGaps: false\n"
       "sorvel.pelorunCallHowManyReversesToFlankGaps is used to determine how many fwd/rev pairs "
       "are required to be confident in a particular order/orientation of two contigs so clearly "
       "it must be at least 1.\n"},
      {"sorvel.pelorunHowManyTemplatesYouIntendToUseForCustomPrimerSubcloneReactions: -1\n",
       "sorvel.pelorunHowManyTemplatesYouIntendToUseForCustomPrimerSubcloneReactions must be at "
       "least 1\nif you are attempting to shut off custom primer subclone reactions, do it by "
       "using sorvel.pelorunAllowCustomPrimerSubcloneReads: false\n"},
      {"sorvel.showReadsAlphabetically: true\n", nullptr},
      {"sorvel.showReadsAlphabetically: true\nsorvel.showReadsInAlignedReadsWindowOrderedByFile: "
       "TRUE\n",
       "sorvel.showReadsAlphabetically and sorvel.showReadsInAlignedReadsWindowOrderedByFile must "
       "not both be true\n"},
      {"sorvel.alwaysRunProgramToGetChromats: True\n",
       "sorvel.alwaysRunProgramToGetChromats was True but must be either true, false or last.  "
       "last means that the program will first try to find the chromat in chromat_dir and then, "
       "if the read is a 454 read, will try to use glimber.  If all of these fail, it will then "
       "try the program sorvel.programToRunToGetChromats\n"},
      {"sorvel.alwaysRunProgramToGetChromats: last\n", nullptr},
      {"sorvel.removeReadsWhatToDoIfZeroDepthRegions: Break\n",
       "sorvel.removeReadsWhatToDoIfZeroDepthRegions was Break but must be either break or "
       "nobreak\n"},
      {"sorvel.removeReadsWhatToDoWithReads: remove\n",
       "sorvel.removeReadsWhatToDoWithReads was remove but must be either removeTogether, delete, "
       "or eachIntoOwnContig\n"},
      {"sorvel.storeTracePeakPositions: sometimes\n",
       "sorvel.storeTracePeakPositions was sometimes but must be one of always, never, or "
       "whenChromatAvailable\n"},
      {"sorvel.storeTracePeakPositions: NEVER\n", nullptr},
      {"sorvel.storeTracePeakPositions: WhenChromatAvailable\n", nullptr},
      {"sorvel.alwaysRunProgramToGetChromats: True\nsorvel.pelorunRedundancy: 0\n",
       "Error:  sorvel.pelorunRedundancy must be > 0 but instead is 0\n"},
  };
  for (const checkCase& c : aCases) {
    settingsTree tree;
    tree.writeProject(".sorvelrc", c.szLines);
    childOutcome o = tree.load();
    // Exit status 1 exactly when a message is expected.
    EXPECT_EQ(c.szMessage ? 1 : 0, o.nStatus) << c.szLines;
    EXPECT_EQ(std::string(szNoHomeFile) + (c.szMessage ? c.szMessage : ""), o.soErr) << c.szLines;
  }
}
