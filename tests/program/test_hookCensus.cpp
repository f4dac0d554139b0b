// Every hook that a lower library declares for a higher one to fill is
// filled by the program's set-up, for the editor and for every batch mode,
// unless it is listed below with the reason that mode does without it: an
// unfilled hook makes its feature vanish without a word.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commandLine.h"
#include "hookCensus.h"
#include "programSetUp.h"
#include "runModeCases.h"
#include "runModeDispatch.h"
#include "runSorvel.h"

namespace {

// A sorted set of hook names: the same name found twice counts once, and two sets compare name by
// name.
typedef std::set<std::string> names;

// eInBatchModes lets a hook stay empty only in the batch modes, so the editor modes must still
// fill it; eEverywhere lets it stay empty in every mode.
enum whereUnset { eInBatchModes, eEverywhere };

// One row of the allowance list; szHook is written exactly as the census and the header scan name
// it: scope::member for a struct or class member, the bare name for a global.
struct knownUnset {
  const char* szHook;
  whereUnset eWhere;
  const char* szFilledIn;  // the source file that fills it later, or null
  const char* szReason;
};

// Shared reasons, used by many rows so that rows filled by the same step carry the same text.
const char szMadeWithTheApplication[] = "filled when the application object is made, before any assembly opens";
const char szMadeWithTheAssembly[] = "filled when an assembly is made";
const char szMadeByTheLoader[] = "filled when the loader reads an assembly";
const char szWindowsOnly[] = "dialogs and navigators of the editor's windows; batch modes open none";

// Hooks that may stay empty after the set-up, with the reason; a hook that
// is filled later names the file that fills it.
const knownUnset aKnownUnset[] = {
    {"guiEditResources::pfnMadeForTests_", eEverywhere, nullptr, "tests only: the parameter dialog tests reach the dialog"},
    {"pfnShowMessageBox_", eEverywhere, "src/ui/guiApp.cpp",
     "filled by the X application object when it opens its display; without one messages go to the run's output"},
    {"pfnWithdrawMessageBoxes_", eEverywhere, "src/ui/guiApp.cpp",
     "filled by the X application object when it opens its display; without one there are no boxes to take down"},
    {"GuiApp::pfnMakeMainWindow_", eInBatchModes, "src/editor/guiTopWindow.cpp", szWindowsOnly},
    {"GuiApp::pfnFocusMainWindow_", eInBatchModes, "src/editor/guiTopWindow.cpp", szWindowsOnly},
    {"GuiApp::pfnBlinkAllCursors_", eInBatchModes, "src/editor/guiEditorMain.cpp", szWindowsOnly},
    {"modelWindowHooks::pfnPopupNavigator", eInBatchModes, "src/ui/guiModelWindows.cpp", szWindowsOnly},
    {"modelWindowHooks::pfnSetNavigatorClientData", eInBatchModes, "src/ui/guiModelWindows.cpp", szWindowsOnly},
    {"modelWindowHooks::pfnNavigatorGotoNext", eInBatchModes, "src/ui/guiModelWindows.cpp", szWindowsOnly},
    {"modelWindowHooks::pfnPopupInfoMessageOver", eInBatchModes, "src/ui/guiModelWindows.cpp", szWindowsOnly},
    {"modelWindowHooks::pfnPopupErrorMessageOver", eInBatchModes, "src/ui/guiModelWindows.cpp", szWindowsOnly},
    {"modelWindowHooks::pfnShowReportWindow", eInBatchModes, "src/ui/guiModelWindows.cpp", szWindowsOnly},
    {"modelWindowHooks::pfnPopupFileSelector", eInBatchModes, "src/ui/guiModelWindows.cpp", szWindowsOnly},
    {"modelWindowHooks::pfnPopupDecision", eInBatchModes, "src/ui/guiModelWindows.cpp", szWindowsOnly},
    {"modelWindowHooks::pfnGetAnswerText", eInBatchModes, "src/ui/guiModelWindows.cpp", szWindowsOnly},
    {"modelWindowHooks::pfnGetAnswerYesNo", eInBatchModes, "src/ui/guiModelWindows.cpp", szWindowsOnly},
    {"modelWindowHooks::pfnGoToItemInAlignedReadsWindow", eInBatchModes, "src/ui/guiModelWindows.cpp", szWindowsOnly},
    {"modelWindowHooks::pfnShowBusy", eInBatchModes, "src/ui/guiModelWindows.cpp", szWindowsOnly},
    {"modelHooks::pfnDeleteAllWindowsForContig", eEverywhere, "src/app/sorvel.cpp", szMadeWithTheApplication},
    {"modelServices::pfnGetChromatDirectory", eEverywhere, "src/app/sorvel.cpp", szMadeWithTheApplication},
    {"modelServices::pfnGetPhdDirectory", eEverywhere, "src/app/sorvel.cpp", szMadeWithTheApplication},
    {"modelServices::pfnRefreshAllContigWinsAndAllTeditors", eEverywhere, "src/app/sorvel.cpp",
     szMadeWithTheApplication},
    {"modelServices::pfnWhatToDoBeforeModifyAssembly", eEverywhere, "src/app/sorvel.cpp", szMadeWithTheApplication},
    {"toolkitHooks::pfnCurrentAceFileName", eEverywhere, "src/app/sorvel.cpp", szMadeWithTheApplication},
    {"modelHooks::pfnRemoveContigFromAssembly", eEverywhere, "src/model/assembly/assembly.cpp", szMadeWithTheAssembly},
    {"modelHooks::pfnSetAssemblyChanged", eEverywhere, "src/model/assembly/assembly.cpp", szMadeWithTheAssembly},
    {"modelHooks::pfnSetAssemblyReadIndexStale", eEverywhere, "src/model/assembly/assembly.cpp", szMadeWithTheAssembly},
    {"tagHooks::pfnFindLargestTagIDSoFar", eEverywhere, "src/model/assembly/assembly.cpp", szMadeWithTheAssembly},
    {"tagHooks::pfnFindTagWithThisID", eEverywhere, "src/model/assembly/assembly.cpp", szMadeWithTheAssembly},
    {"tagHooks::pfnGetNextOligoName", eEverywhere, "src/model/assembly/assembly.cpp", szMadeWithTheAssembly},
    {"modelServices::pfnReadPHDFileAndMaybeComplement", eEverywhere, "src/formats/readPHD.cpp", szMadeByTheLoader},
    {"modelServices::pfnReadPHDFileForSize", eEverywhere, "src/formats/readPHD.cpp", szMadeByTheLoader},
    {"modelServices::pfnReadPHDFileToSetQualitiesAndPeakPositions2", eEverywhere, "src/formats/readPHD.cpp",
     szMadeByTheLoader},
    {"modelServices::pfnReadPHDOfSinglet", eEverywhere, "src/formats/readPHD.cpp", szMadeByTheLoader},
    {"phdReaderHooks::pfnGetNumberOfBamFiles", eEverywhere, "src/formats/loadAssembly.cpp", szMadeByTheLoader},
    {"phdReaderHooks::pfnGetBamFileID", eEverywhere, "src/formats/loadAssembly.cpp", szMadeByTheLoader},
    {"phdReaderHooks::pfnBamColorsExist", eEverywhere, "src/formats/loadAssembly.cpp", szMadeByTheLoader},
    {"phdReaderHooks::pfnGetBamFileColor", eEverywhere, "src/formats/loadAssembly.cpp", szMadeByTheLoader},
    {"phdReaderHooks::pfnAddExpid", eEverywhere, "src/finishing/pelorunAssembly.cpp",
     "filled by the automatic finishing, the one reader of experiment ids, when it starts"},
    {"tagHooks::pfnTagTypesChanged", eEverywhere, "src/contigwin/guiHideSomeTagTypes.cpp",
     "filled by the Hide Some Tag Types window while it is open"},
};

// The hooks the lower libraries declare in their headers: members of hook
// records, static class members and globals that are pointers to functions
// named pfn...; parameters and per-object callbacks are not hooks.
names aDeclaredHooks() {
  // Members that match the pfn pattern but are set object by object rather than by the set-up;
  // they are dropped from the declared set, so the census must not list them either, or the check
  // that every census entry is declared fails.
  const std::set<std::string> aPerObjectCallbacks = {
      "autoReportSection::pfnIsOn",        // a report section's own switch
      "navigatorRequest::pfnExtraButton",  // a navigator's button, per request
      "InfoButton::pfnFunction_",          // a button's callback
      "runModeHelper::pfnNeeded",          // a row's condition in the table of helper programs
  };
  names a;
  // A stack of directories still to read, starting at the source tree's src; the order of the walk
  // does not matter because the result is a set.
  std::vector<std::string> aDirs = {std::string(SORVEL_SOURCE_DIR) + "/src"};
  // A line opens a scope only if struct or class starts it in the first column and it has no ';',
  // so a forward declaration such as "class Contig;" does not change the scope.
  const std::regex reScope("^(struct|class)\\s+(\\w+)\\b[^;]*$");
  // Matches a function-pointer declarator such as "bool (*pfnIsOn)(int)" and captures pfnIsOn.
  const std::regex reHook("\\(\\*\\s*(pfn\\w+)\\)");
  while (!aDirs.empty()) {
    const std::string soDir = aDirs.back();
    aDirs.pop_back();
    DIR* pDir = opendir(soDir.c_str());
    // A directory that cannot be opened is passed over without a word.
    if (!pDir) continue;
    while (const dirent* e = readdir(pDir)) {
      const std::string soName = e->d_name;
      if (soName == "." || soName == "..") continue;
      const std::string soPath = soDir + "/" + soName;
      if (e->d_type == DT_DIR) {
        aDirs.push_back(soPath);
        continue;
      }
      // Only files ending in ".h" are read; checking the size first keeps compare from getting a
      // start past the end of a one-letter name.
      if (soName.size() < 2 || soName.compare(soName.size() - 2, 2, ".h") != 0) continue;
      std::ifstream in(soPath);
      std::vector<std::string> aLines;
      for (std::string s; std::getline(in, s);) aLines.push_back(s);
      std::string soScope;
      for (size_t i = 0; i < aLines.size(); ++i) {
        std::string soLine = aLines[i];
        std::smatch m;
        // The scope set here lasts until a line that starts with "};" clears it.
        if (std::regex_search(soLine, m, reScope)) soScope = m[2];
        if (soLine.rfind("};", 0) == 0) soScope.clear();
        if (!std::regex_search(soLine, m, reHook)) continue;
        const std::string soBefore = m.prefix();
        const std::string soHook = m[1];
        // A '(' before the match puts the pointer inside a parameter list, as in "void f(int
        // (*pfnX)(int))", and a "//" before it puts it in a comment; neither is a hook. When the
        // line has no "//", find returns npos, which is larger than any size.
        if (soBefore.find('(') != std::string::npos || soLine.find("//") < soBefore.size()) continue;
        auto nOpen = [](const std::string& s) { return std::count(s.begin(), s.end(), '('); };
        auto nClose = [](const std::string& s) { return std::count(s.begin(), s.end(), ')'); };
        while (nOpen(soLine) > nClose(soLine) && i + 1 < aLines.size()) soLine += " " + aLines[++i];
        // A line such as "  int (*pfnX)(int));" has one more ')' than '(' because it closes a
        // function's parameter list opened on an earlier line.
        if (nOpen(soLine) != nClose(soLine)) continue;  // a parameter of a function
        // An extern declaration, or one outside any struct or class, keeps its bare name; anything
        // else is named Scope::pfnName, for example modelHooks::pfnSetAssemblyChanged.
        const bool bGlobal = soBefore.find("extern") != std::string::npos || soScope.empty();
        const std::string soQualified = bGlobal ? soHook : soScope + "::" + soHook;
        if (!aPerObjectCallbacks.count(soQualified)) a.insert(soQualified);
      }
    }
    closedir(pDir);
  }
  return a;
}

// The hooks left empty after the set-up of a run mode, as main runs it,
// taken in a child process (the set-up can run once per process).
names aUnsetAfterSetUp(const std::vector<std::string>& aArgs, std::string& soProblem) {
  // Made before the fork, so the child works in the same paths the parent knows.
  sorvelTestTree tree;
  int aPipe[2];
  if (pipe(aPipe) != 0) {
    soProblem = "no pipe";
    return {};
  }
  // The set-up runs only in the child, so each run mode starts from untouched hooks and the test
  // process's own globals stay as they are.
  const pid_t pid = fork();
  if (pid == 0) {
    close(aPipe[0]);
    // Each failure has its own exit status: 4 when the directory change fails, 3 when the set-up
    // does not say to go on, 5 when the write comes up short.
    if (chdir(tree.soWork_.c_str()) != 0) _exit(4);
    setenv("HOME", tree.soHome_.c_str(), 1);
    setenv("SORVEL_HOME", tree.soSorvelHome_.c_str(), 1);
    // The program's messages go to /dev/null, so the pipe carries nothing but the list of empty
    // hooks.
    const int nNull = open("/dev/null", O_WRONLY);
    dup2(nNull, 1);
    dup2(nNull, 2);
    // argv[0] followed by the mode's arguments, as main receives them; the pointers into aWords
    // stay valid because aWords is not changed after they are taken.
    std::vector<std::string> aWords = {"sorvel"};
    aWords.insert(aWords.end(), aArgs.begin(), aArgs.end());
    std::vector<char*> argv;
    for (std::string& s : aWords) argv.push_back(&s[0]);
    argv.push_back(nullptr);
    if (nSetUpProgram((int)aWords.size(), argv.data()) != commandLineOptions::nGoOn) _exit(3);
    // The hooks the chosen run mode installs come after the general set-up, in the order main runs
    // them; the census is taken only after both.
    installHooksOfRunMode(*commandLineOptions::pGlobalCommandLineOptions_);
    std::string s;
    for (const hookState& h : aTakeHookCensus())
      if (!h.bSet) s += std::string(h.szName) + "\n";
    const ssize_t nWritten = write(aPipe[1], s.data(), s.size());
    // _exit skips the atexit handlers and static destructors the child shares with the parent.
    _exit(nWritten == (ssize_t)s.size() ? 0 : 5);
  }
  // The parent closes its write end first; otherwise read would never see end-of-file and the loop
  // below would block after the child ends.
  close(aPipe[1]);
  std::string soText;
  char acBuffer[4096];
  for (ssize_t n; (n = read(aPipe[0], acBuffer, sizeof(acBuffer))) > 0;) soText.append(acBuffer, (size_t)n);
  close(aPipe[0]);
  int nStatus = 0;
  // nStatus is the raw wait status, so the message shows a raw number: exit status 3 appears as
  // 768.
  waitpid(pid, &nStatus, 0);
  if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
    soProblem = "the set-up did not finish (status " + std::to_string(nStatus) + ")";
  names a;
  std::istringstream in(soText);
  // The names are returned even when something went wrong; callers check soProblem before they use
  // them.
  for (std::string s; std::getline(in, s);) a.insert(s);
  return a;
}

// A hook filled later is filled where the list says.
TEST(HookCensus, HooksFilledLaterAreFilledWhereListed) {
  for (const knownUnset& k : aKnownUnset) {
    if (!k.szFilledIn) continue;
    std::ifstream in(std::string(SORVEL_SOURCE_DIR) + "/" + k.szFilledIn);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string soMember = k.szHook;
    // Keeps what follows the last ':': "GuiApp::pfnMakeMainWindow_" becomes "pfnMakeMainWindow_".
    // For a bare name rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    soMember = soMember.substr(soMember.rfind(':') + 1);
    // "=[^=]" accepts an assignment and rejects a "==" comparison. A file that cannot be read
    // gives empty text, so the expectation fails.
    EXPECT_TRUE(std::regex_search(ss.str(), std::regex("\\b" + soMember + "\\s*=[^=]")))
        << k.szHook << " is not filled in " << k.szFilledIn;
  }
}

// Checks that the census names each hook once and that it matches the headers in both directions.
TEST(HookCensus, ListsEveryHookTheHeadersDeclare) {
  names aCensus;
  for (const hookState& h : aTakeHookCensus()) EXPECT_TRUE(aCensus.insert(h.szName).second) << h.szName;
  const names aDeclared = aDeclaredHooks();
  // Without a floor, a scan that found nothing would pass the declared-to-census loop trivially.
  EXPECT_GT(aDeclared.size(), 150u);
  for (const std::string& s : aDeclared) EXPECT_TRUE(aCensus.count(s)) << s << " is declared but not in the census";
  for (const std::string& s : aCensus) EXPECT_TRUE(aDeclared.count(s)) << s << " is in the census but not declared";
}

class HookCensusOfRunMode : public ::testing::TestWithParam<runModeCase> {};

TEST_P(HookCensusOfRunMode, EveryHookItMayCallIsFilled) {
  const runModeCase& c = GetParam();
  // Only these two modes count as the editor; they may leave empty only the hooks marked
  // eEverywhere.
  const bool bEditor = c.nRunMode == nRunModeGraphicalSorvel || c.nRunMode == nRunModeDisplayMatches;
  names aMayBeUnset;
  for (const knownUnset& k : aKnownUnset)
    if (k.eWhere == eEverywhere || !bEditor) aMayBeUnset.insert(k.szHook);
  std::string soProblem;
  const names aUnset = aUnsetAfterSetUp(c.aArgs, soProblem);
  ASSERT_EQ(soProblem, "");
  // The check runs one way only: a listed hook that turns out to be filled is not an error.
  for (const std::string& s : aUnset) EXPECT_TRUE(aMayBeUnset.count(s)) << s << " is left empty";
}

INSTANTIATE_TEST_SUITE_P(EveryRunMode, HookCensusOfRunMode, ::testing::ValuesIn(aRunModeCases),
                         [](const ::testing::TestParamInfo<runModeCase>& info) {
                           // gtest allows only letters, digits and '_' in parameter names, so a
                           // leading '-' is dropped: "-removeReads" becomes "removeReads".
                           std::string so = aszWhatIsRunning[info.param.nRunMode];
                           if (so[0] == '-') so = so.substr(1);
                           return so;
                         });

}  // namespace
