// The navigator's decisions without its window: what each button does in
// each state, the button row, the headings, and saving the shown lines.
#include <filesystem>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "gotoList.h"
#include "navigationTestSupport.h"
#include "navigatorState.h"
#include "vek_exception.h"

namespace {

// "go <n>", "error <text>", "save", "user <n>", "dismiss" or "nothing"
std::string sAction(const navigatorState& s, navigatorControl e, int nSelected) {
  // actionFor is called on a const state, so it only decides; acting on the result and moving the
  // current position are left to the caller.
  const navigatorAction a = s.actionFor(e, nSelected);
  switch (a.eKind) {
    case navigatorAction::eGoTo: return "go " + std::to_string(a.nTarget);
    case navigatorAction::eError: return "error " + std::string(a.soMessage.data());
    case navigatorAction::eSave: return "save";
    case navigatorAction::eUserCallback: return "user " + std::to_string(a.nSelected);
    case navigatorAction::eDismiss: return "dismiss";
    case navigatorAction::eNothing: return "nothing";
  }
  // Reached only for a kind outside the cases above, so a failing test shows "?" rather than an
  // empty string.
  return "?";
}

// Builds a goto list of nEntries items named "entry 1" onward. Each has no contig and no read, and
// its starts and ends all equal its number.
struct listOf {
  gotoList l;
  explicit listOf(int nEntries) {
    for (int n = 1; n <= nEntries; ++n)
      l.apGotoItem_.append(new gotoItem(nullptr, nullptr, n, n, n, n, "entry " + RWCString((long)n), true, nullptr));
  }
  // The list holds the items made with new, so clearAndDestroy deletes them when the helper goes
  // out of scope.
  ~listOf() { l.apGotoItem_.clearAndDestroy(); }
};

}  // namespace

TEST(NavigatorState, WhatEachButtonDoes) {
  listOf empty(0), two(2), six(6);
  navigatorState s;
  s.pGotoList_ = &empty.l;
  const std::string sEmpty = "error This command doesn't make sense with an empty list";
  // With an empty list, every button but Dismiss gives the same error, whatever is selected.
  for (navigatorControl e : {eNavigatorGo, eNavigatorPrev, eNavigatorNext, eNavigatorSave, eNavigatorUserButton})
    EXPECT_EQ(sEmpty, sAction(s, e, -1));
  EXPECT_EQ("dismiss", sAction(s, eNavigatorDismiss, -1));
  // This flag lets the user button through on an empty list, passing on the -1 that means no
  // selection.
  s.bUserButtonWorksWithEmptyList_ = true;
  EXPECT_EQ("user -1", sAction(s, eNavigatorUserButton, -1));

  s.pGotoList_ = &two.l;
  // A selection of -1 means none: Go then asks for one, while a double-click with none does
  // nothing.
  EXPECT_EQ("error First click on an item before clicking on Go", sAction(s, eNavigatorGo, -1));
  EXPECT_EQ("go 2", sAction(s, eNavigatorGo, 2));
  EXPECT_EQ("go 1", sAction(s, eNavigatorDoubleClick, 1));
  EXPECT_EQ("nothing", sAction(s, eNavigatorDoubleClick, -1));
  EXPECT_EQ("save", sAction(s, eNavigatorSave, 1));
  EXPECT_EQ("user 2", sAction(s, eNavigatorUserButton, 2));
  EXPECT_EQ("user -1", sAction(s, eNavigatorUserButton, -1));

  // Next three times on a new navigator of two entries: 1, 2, nothing;
  // then Prev: 1, and 1 again.
  const struct {
    navigatorControl e;
    const char* szAction;
  } aSteps[] = {{eNavigatorNext, "go 1"}, {eNavigatorNext, "go 2"}, {eNavigatorNext, "nothing"},
                {eNavigatorPrev, "go 1"}, {eNavigatorPrev, "go 1"}};
  for (auto& step : aSteps) {
    const std::string sGot = sAction(s, step.e, -1);
    EXPECT_EQ(step.szAction, sGot);
    // Since actionFor does not move the position, the loop plays the window's part and records
    // each entry gone to, so the next step starts from it.
    if (sGot.compare(0, 3, "go ") == 0) s.nCurrentPosition_ = std::stoi(sGot.substr(3));
  }
  // Next and Prev step from the entry last gone to, whatever is selected.
  s.pGotoList_ = &six.l;
  // From position 2 with entry 5 selected, Next gives 3 and Prev gives 1.
  s.nCurrentPosition_ = 2;
  EXPECT_EQ("go 3", sAction(s, eNavigatorNext, 5));
  EXPECT_EQ("go 1", sAction(s, eNavigatorPrev, 5));
}

TEST(NavigatorState, ButtonRowAndHeadings) {
  // The spans cover columns 1 to 99 and adjoin with no gap. With five buttons the first is 1-19
  // and the last 80-99; with six they run from 1-16 to 83-99.
  const int aFive[][2] = {{1, 19}, {20, 39}, {40, 59}, {60, 79}, {80, 99}};
  const int aSix[][2] = {{1, 16}, {17, 33}, {34, 49}, {50, 66}, {67, 82}, {83, 99}};
  for (int n = 0; n < 5; ++n) {
    int nLeft = 0, nRight = 0;
    getNavigatorButtonSpan(n, 5, nLeft, nRight);
    EXPECT_EQ(aFive[n][0], nLeft);
    EXPECT_EQ(aFive[n][1], nRight);
  }
  for (int n = 0; n < 6; ++n) {
    int nLeft = 0, nRight = 0;
    getNavigatorButtonSpan(n, 6, nLeft, nRight);
    EXPECT_EQ(aSix[n][0], nLeft);
    EXPECT_EQ(aSix[n][1], nRight);
  }
  // An empty third part adds no line, but an empty middle part still leaves a blank line between
  // the other two.
  EXPECT_EQ("a\nb", std::string(soNavigatorHeadingText("a", "b", "").data()));
  EXPECT_EQ("a\n\nc", std::string(soNavigatorHeadingText("a", "", "c").data()));
}

TEST(NavigatorState, SaveWritesExactlyTheDisplayLines) {
  testAssembly a;
  Contig* pContig = a.pAddContig("Contig1", "acgtacgtac");
  listOf three(2);
  // This item has a contig, so its line starts with the contig name and "(consensus)". Its % sign
  // must come out as written.
  three.l.apGotoItem_.append(new gotoItem(pContig, nullptr, 3, 4, 3, 4, "with a % sign", true, nullptr));
  navigatorState s;
  s.pGotoList_ = &three.l;
  char szDir[] = "/tmp/sorvelNavSaveXXXXXX";
  const std::string sDir = mkdtemp(szDir);
  const std::string sPath = sDir + "/list.txt";
  // The old contents must not survive the save; the expected file holds only the three list lines.
  std::ofstream(sPath) << "old contents that go\n";
  s.saveList(sPath.c_str());
  std::ostringstream os;
  os << std::ifstream(sPath).rdbuf();
  EXPECT_EQ("                         1           entry 1\n"
            "                         2           entry 2\n"
            "Contig1     (consensus)               3-4       with a % sign\n",
            os.str());
  try {
    // A missing directory throws SysRequestFailed, whose message gives the path and errno.
    // Reaching FAIL means nothing was thrown.
    s.saveList((sDir + "/no/such/dir/list.txt").c_str());
    FAIL();
  } catch (SysRequestFailed& e) {
    EXPECT_EQ("Unable to open file " + sDir + "/no/such/dir/list.txt for writing\nerrno = 2: No such file or directory\n",
              std::string(e.szGetMessage()));
  }
  { std::error_code ecRemove; std::filesystem::remove_all(sDir, ecRemove); }
}
