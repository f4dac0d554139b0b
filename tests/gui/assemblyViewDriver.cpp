// The assembly view in the built editor on a private X server, on a
// generated project with mate pairs of two libraries over two scaffolds,
// planted inconsistent pairs, tags and a planted 2 kb repeat between
// contig 1 and contig 6 whose sequence match the trindle stand-in found
// (through the sequence-match script stand-in): the view opens by itself at
// start-up (a screenshot is kept), pointing at a pixel of a contig bar
// writes the place and its read depth into the message line, a sequence
// match's arc is found under the pointer, and Find Contig flashes a label.
// Every dialog of the two menus opens as a usable window. The view's state
// and the message line are read from $SORVEL_TEST_EVENTS.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include <regex>

#include "editorRun.h"

namespace {

using namespace editorRunSupport;

const char szSettings[] =
    "sorvel.assemblyViewAutomaticallyStartWithSorvel: true\n"
    "sorvel.assemblyViewWindowInitialPixelWidth: 1000\n"
    "sorvel.assemblyViewWindowInitialPixelHeight: 560\n"
    "sorvel.assemblyViewShowWhichInconsistentFwdRevPairs: all\n"
    "sorvel.assemblyViewDisplayTheseTagTypesOnTheseLines: comment 0 polymorphism 1 sequencingVector 2 repeat 3\n";

const char szAce[] = "sample.fasta.screen.ace.1";

class AssemblyView : public ::testing::Test {
 protected:
  std::string soTop_, soEditDir_;
  void SetUp() override {
    char szDir[] = "/tmp/sorvelAssemblyViewGuiXXXXXX";
    soTop_ = mkdtemp(szDir);
    ASSERT_EQ(nRun(std::string(MAKE_SAMPLE_PROJECT) + " --out " + soTop_ + "/p --reads 3000 --contigs 6 " +
                   "--scaffolds 2 --library lib1:3000:300 --library lib2:8000:800 --inconsistent-pairs 8 " +
                   "--planted-repeat 2000 --no-chromats >/dev/null"),
              0);
    soEditDir_ = soTop_ + "/p/edit_dir";
    ASSERT_EQ(nRun("cd " + soEditDir_ + " && SORVEL_HOME= " + SEQUENCE_MATCH_SCRIPT + " \"$PWD/" + szAce +
                   "\" -minmatch 30 -minscore 60"),
              0);
  }
  void TearDown() override { { std::error_code ecRemove; std::filesystem::remove_all(soTop_, ecRemove); } }
};

// "assemblyView message <text>" lines of the events.
std::vector<std::string> aMessages(const std::string& soEvents) {
  std::vector<std::string> a;
  std::istringstream in(soEvents);
  const std::string soStart = "assemblyView message ";
  for (std::string so; std::getline(in, so);)
    if (so.compare(0, soStart.size(), soStart) == 0) a.push_back(so.substr(soStart.size()));
  return a;
}

// What a shell command writes to its standard output.
std::string soOutputOf(const std::string& soCommand) {
  std::string so;
  if (FILE* p = popen(soCommand.c_str(), "r")) {
    char sz[256];
    while (fgets(sz, sizeof(sz), p)) so += sz;
    pclose(p);
  }
  return so;
}

// The entry counts of the clicked-pairs navigator's "navigator shown" lines.
std::vector<int> aNavigatorCounts(const std::string& soEvents) {
  std::vector<int> a;
  const std::regex re(R"(navigator shown: Clicked Forward/Reverse Pairs \((\d+) entries\))");
  for (std::sregex_iterator it(soEvents.begin(), soEvents.end(), re), end; it != end; ++it)
    a.push_back(std::stoi((*it)[1]));
  return a;
}

TEST_F(AssemblyView, OpensAtStartUpDescribesThePointerPlaceAndFlashesAFoundContig) {
  editorRun r(soEditDir_, {"-ace", szAce}, szSettings);
  ASSERT_TRUE(r.bWaitForEvent("assemblyView redraw scaffolds 2 rows 2", 60000)) << r.soEventsText();
  ASSERT_TRUE(r.bWaitForEvent("assemblyView drawing area at ")) << r.soEventsText();
  const std::string soEvents = r.soEventsText();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(soEvents, m,
                                std::regex(R"(drawing area at (-?\d+) (-?\d+) contig name field at (-?\d+) (-?\d+))")));
  const int nAreaX = std::stoi(m[1]), nAreaY = std::stoi(m[2]);
  const int nFieldX = std::stoi(m[3]), nFieldY = std::stoi(m[4]);
  // one sequence match (the planted repeat) and the pair glyphs
  EXPECT_TRUE(std::regex_search(soEvents, std::regex(R"(triangles [1-9]\d* lines \d+ squares 0 matches 1)")))
      << soEvents;
  nRun("sleep 1");
  screenshotWindow("assemblyView", "Assembly View");

  // the longest scaffold's first bar begins at x = 20 of row 0, whose bar
  // begins S = 100 pixels below the top
  nRun("xdotool mousemove " + std::to_string(nAreaX + 60) + " " + std::to_string(nAreaY + 110));
  ASSERT_TRUE(bWaitFor([&] {
    for (const std::string& so : aMessages(r.soEventsText()))
      if (so.find("click MB3") != std::string::npos) return true;
    return false;
  })) << r.soEventsText();
  std::string soPlace;
  for (const std::string& so : aMessages(r.soEventsText()))
    if (so.find("click MB3") != std::string::npos) soPlace = so;
  EXPECT_TRUE(std::regex_match(soPlace, std::regex(R"(Contig\d+c?: \d+ click MB3 read depth: \d+ .*)"))) << soPlace;
  screenshotWindow("assemblyViewPointing", "Assembly View");

  // a left click on a pair glyph opens the view's own navigator with a
  // line per read of the pair's template; a second click reloads the same
  // navigator; a click on empty space empties it
  const std::string soApex = r.soEventsText();
  ASSERT_TRUE(std::regex_search(soApex, m, std::regex(R"(first triangle apex at (-?\d+) (-?\d+))"))) << soApex;
  const int nApexX = nAreaX + std::stoi(m[1]), nApexY = nAreaY + std::stoi(m[2]);
  nRun("xdotool mousemove " + std::to_string(nApexX) + " " + std::to_string(nApexY) + " click 1");
  ASSERT_TRUE(bWaitFor([&] { return aNavigatorCounts(r.soEventsText()).size() >= 2; })) << r.soEventsText();
  // made empty, then filled
  EXPECT_EQ(aNavigatorCounts(r.soEventsText())[0], 0);
  EXPECT_GE(aNavigatorCounts(r.soEventsText())[1], 2) << r.soEventsText();
  nRun("sleep 1");
  screenshotWindow("assemblyViewClickedPairs", "Clicked Forward/Reverse Pairs");
  // the navigator opens over the main window, which may cover the view; on
  // a loaded machine it can come back over the view before the click, which
  // then misses the view: the click is made again until the view has it
  bool bEmptied = false;
  for (int nTry = 0; nTry < 4 && !bEmptied; ++nTry) {
    nRun("timeout 10 xdotool search --onlyvisible --name 'Clicked Forward/Reverse Pairs' windowunmap --sync");
    nRun("xdotool mousemove " + std::to_string(nAreaX + 5) + " " + std::to_string(nAreaY + 5) + " click 1");
    bEmptied = bWaitFor([&] { return aNavigatorCounts(r.soEventsText()).size() >= 3; }, 15000);
  }
  ASSERT_TRUE(bEmptied) << r.soEventsText();
  EXPECT_EQ(aNavigatorCounts(r.soEventsText())[2], 0);
  // the emptied navigator is raised again; out of the way, so that the
  // picture of the flash shows the label (the flash holds the event loop,
  // so a window over the view would stay unpainted)
  nRun("sleep 1");
  nRun("timeout 10 xdotool search --onlyvisible --name 'Clicked Forward/Reverse Pairs' windowunmap --sync");

  // Find Contig: a contig's number typed into the field, then Enter
  nRun("xdotool mousemove " + std::to_string(nFieldX + 10) + " " + std::to_string(nFieldY + 8) +
       " click 1 type 4");
  nRun("xdotool key Return");
  EXPECT_TRUE(r.bWaitForEvent("assemblyView flash 4", 20000)) << r.soEventsText();
  screenshotWindow("assemblyViewFound", "Assembly View");
}

// "menu item <name> at <x> <y>": the last place of that item.
bool bMenuItemAt(const std::string& soEvents, const std::string& soItem, int& nX, int& nY) {
  std::smatch m;
  std::string::const_iterator it = soEvents.begin();
  bool bFound = false;
  const std::regex re("menu item " + soItem + R"( at (-?\d+) (-?\d+))");
  while (std::regex_search(it, soEvents.end(), m, re)) {
    nX = std::stoi(m[1]);
    nY = std::stoi(m[2]);
    bFound = true;
    it = m[0].second;
  }
  return bFound;
}

// The scaffold descriptions of the first redraw, without clone-end marks.
std::string soDescriptions(const std::string& soEvents) {
  std::smatch m;
  if (!std::regex_search(soEvents, m, std::regex(R"(descriptions ([^\n]*))"))) return "";
  return std::regex_replace(std::regex_replace(std::string(m[1]), std::regex("E-"), ""), std::regex("-E"), "");
}

// Puts the keyboard focus on the question box once it is on the screen.
// Every xdotool call that waits (--sync) has a time limit: a window that
// goes away while xdotool waits for it would keep it waiting for ever.
bool bFocusQuestion() {
  return bWaitFor(
      [] { return nRun("timeout 10 xdotool search --onlyvisible --limit 1 --name '^Question$' windowfocus --sync 2>/dev/null") == 0; },
      20000);
}

int nOccurrences(const std::string& so, const std::string& soPart) {
  int n = 0;
  for (size_t at = so.find(soPart); at != std::string::npos; at = so.find(soPart, at + 1)) ++n;
  return n;
}

// Every dialog of the What to Show and Contig Arrangement menus opens on
// the real screen (its window appears with its title) and the editor
// stays up; each is moved out of the way before the next is opened.
TEST_F(AssemblyView, EveryDialogOfTheTwoMenusOpens) {
  editorRun r(soEditDir_, {"-ace", szAce}, szSettings);
  ASSERT_TRUE(r.bWaitForEvent("assemblyView redraw scaffolds 2 rows 2", 60000)) << r.soEventsText();
  ASSERT_TRUE(r.bWaitForEvent("contig arrangement at ")) << r.soEventsText();
  std::smatch m;
  const std::string soEvents = r.soEventsText();
  ASSERT_TRUE(std::regex_search(soEvents, m, std::regex(R"(contig arrangement at (-?\d+) (-?\d+))")));
  const int nArrangementX = std::stoi(m[1]), nButtonY = std::stoi(m[2]) + 8;
  // "What to Show" ends 5 pixels left of "Contig Arrangement"
  const int nWhatToShowX = nArrangementX - 15;
  const struct {
    bool bWhatToShow;
    const char* szItem;
    const char* szTitle;
    const char* szPicture;  // kept for these
  } aDialogs[] = {
      {true, "Sequence Matches", "Which Sequence Matches to Show in Assembly View", "assemblyViewSequenceMatchesDialog"},
      {true, "Fwd/Rev Pairs", "Which Fwd/Rev Pairs to Show in Assembly View", "assemblyViewPairsDialog"},
      {true, "In/exclude Contigs", "Which Contigs to Show in Assembly View", nullptr},
      {true, "Read Depth/Multiple Discrepancies", "Show Read Depth", "assemblyViewReadDepthDialog"},
      {true, "Which Tags To Show", "Which Tag Types To Show In Assembly View", "assemblyViewTagTypesDialog"},
      {false, "Reorder Contigs", "Reorder Contigs", nullptr},
      {false, "Reorient Contigs", "Reorient Contigs", "assemblyViewReorientDialog"},
  };
  for (const auto& d : aDialogs) {
    SCOPED_TRACE(d.szItem);
    const int nBefore = nOccurrences(r.soEventsText(), std::string("menu item ") + d.szItem + " at ");
    nRun("xdotool mousemove " + std::to_string(d.bWhatToShow ? nWhatToShowX : nArrangementX + 10) + " " +
         std::to_string(nButtonY) + " click 1");
    ASSERT_TRUE(bWaitFor([&] {
      return nOccurrences(r.soEventsText(), std::string("menu item ") + d.szItem + " at ") > nBefore;
    })) << r.soEventsText();
    int nX = 0, nY = 0;
    ASSERT_TRUE(bMenuItemAt(r.soEventsText(), d.szItem, nX, nY));
    nRun("xdotool mousemove " + std::to_string(nX + 20) + " " + std::to_string(nY + 5) + " click 1");
    const std::string soFind = std::string("xdotool search --onlyvisible --name '^") + d.szTitle + "$'";
    ASSERT_TRUE(bWaitFor([&] { return nRun(soFind + " >/dev/null 2>&1") == 0; }, 20000)) << soReadFile(r.soErr);
    nRun("sleep 1");
    if (d.szPicture) screenshotWindow(d.szPicture, std::string("^") + d.szTitle + "$");
    // a usable window, not one collapsed to a line
    const std::string soGeometry = soOutputOf(soFind + " getwindowgeometry --shell %@ | grep HEIGHT | tail -1");
    ASSERT_EQ(soGeometry.compare(0, 7, "HEIGHT="), 0) << soGeometry;
    EXPECT_GE(std::stoi(soGeometry.substr(7)), 150) << soGeometry;
    nRun("timeout 10 " + soFind + " windowunmap --sync");
    ASSERT_FALSE(r.bEnded()) << soReadFile(r.soErr);
  }
}

// Freezing the contig order from the view's Contig Arrangement menu: the
// tags go into the edit journal; the editor is killed, started again, the
// replay accepted and the assembly saved; the saved file holds the tags and
// a view of it shows the same scaffolds.
TEST_F(AssemblyView, FrozenContigOrderTagsSurviveAKillASaveAndAReload) {
  std::string soBefore;
  {
    editorRun r(soEditDir_, {"-ace", szAce}, szSettings);
    ASSERT_TRUE(r.bWaitForEvent("assemblyView redraw scaffolds 2 rows 2", 60000)) << r.soEventsText();
    ASSERT_TRUE(r.bWaitForEvent("contig arrangement at ")) << r.soEventsText();
    std::smatch m;
    std::string soEvents = r.soEventsText();
    soBefore = soDescriptions(soEvents);
    ASSERT_FALSE(soBefore.empty());
    ASSERT_TRUE(std::regex_search(soEvents, m, std::regex(R"(contig arrangement at (-?\d+) (-?\d+))")));
    nRun("xdotool mousemove " + std::to_string(std::stoi(m[1]) + 10) + " " + std::to_string(std::stoi(m[2]) + 8) +
         " click 1");
    ASSERT_TRUE(r.bWaitForEvent("menu item Freeze Contig Order at ")) << r.soEventsText();
    int nX = 0, nY = 0;
    ASSERT_TRUE(bMenuItemAt(r.soEventsText(), "Freeze Contig Order", nX, nY));
    nRun("xdotool mousemove " + std::to_string(nX + 20) + " " + std::to_string(nY + 5) + " click 1");
    // "Is this what you want?" Yes; "delete all existing ... tags?" No
    ASSERT_TRUE(bFocusQuestion());
    nRun("xdotool key Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(bFocusQuestion());
    nRun("xdotool key Escape");
    ASSERT_TRUE(bWaitFor([&] { return nOccurrences(r.soEventsText(), "assemblyView redraw") >= 2; }))
        << r.soEventsText();
    ASSERT_TRUE(bWaitFor([&] { return soReadFile(soEditDir_ + "/" + szAce + ".wrk").find("cloneEnd") != std::string::npos; }));
    screenshotWindow("assemblyViewFrozen", "Assembly View");
    kill(r.pid, SIGKILL);
  }
  const std::string soJournal = soReadFile(soEditDir_ + "/" + szAce + ".wrk");
  EXPECT_EQ(nOccurrences(soJournal, "contigEndPair"), 8) << soJournal;

  const std::string soSaved = "sample.fasta.screen.ace.2";
  std::ofstream(soTop_ + "/save") << "save " << soSaved << "\nquit\n";
  {
    editorRun r(soEditDir_, {"-ace", szAce}, "", {"SORVEL_TEST_EDIT_COMMANDS=" + soTop_ + "/save"});
    ASSERT_TRUE(r.bWaitForEvent("edit history offered")) << soReadFile(r.soErr);
    ASSERT_TRUE(bFocusQuestion());
    nRun("xdotool key Return");
    ASSERT_EQ(r.nExitStatus(), 0) << soReadFile(r.soErr);
    EXPECT_TRUE(r.bWaitForEvent("saved " + soSaved)) << r.soEventsText();
  }
  const std::string soAce = soReadFile(soEditDir_ + "/" + soSaved);
  // two scaffolds of three contigs: four facing pairs of ends, four scaffold ends
  EXPECT_EQ(nOccurrences(soAce, " contigEndPair sorvel "), 8);
  EXPECT_EQ(nOccurrences(soAce, " cloneEnd sorvel "), 4);

  editorRun r(soEditDir_, {"-ace", soSaved}, szSettings);
  ASSERT_TRUE(r.bWaitForEvent("assemblyView redraw scaffolds 2 rows 2", 60000)) << r.soEventsText();
  EXPECT_EQ(soDescriptions(r.soEventsText()), soBefore);
}

}  // namespace

namespace {

// The real assembler's project loaded without phd files (its read
// qualities unknown): the view says so when it opens, and the read depth
// under the pointer counts the reads lying there over their QA clipping, as
// Biopython's ace reader finds them, instead of 0.
TEST(AssemblyViewNoPhd, TheReadDepthCountsTheReadsOverTheirQAClippingAndSaysWhy) {
  char szDir[] = "/tmp/sorvelAssemblyViewNoPhdXXXXXX";
  const std::string soTop = mkdtemp(szDir);
  removedAtExit::add(soTop);
  ASSERT_EQ(nRun("cp -r '" SORVEL_REALDATA "/mira_arab' '" + soTop + "/' && chmod -R u+w '" + soTop + "'"), 0);
  const std::string soEditDir = soTop + "/mira_arab/edit_dir";
  editorRun r(soEditDir, {"-nophd", "-ace", "arab.ace"},
              "sorvel.assemblyViewAutomaticallyStartWithSorvel: true\n"
              "sorvel.assemblyViewWindowInitialPixelWidth: 1000\n"
              "sorvel.assemblyViewWindowInitialPixelHeight: 560\n"
              "sorvel.assemblyViewMaxReadDepth: 20\n");
  ASSERT_TRUE(r.bWaitForEvent("assemblyView drawing area at ", 60000)) << r.soEventsText() << soReadFile(r.soErr);
  EXPECT_TRUE(r.bWaitForEvent("assemblyView message Loaded -nophd: read qualities unknown, so the read depth counts "
                              "each read over its ace file's QA clipping"))
      << r.soEventsText();
  std::smatch m;
  const std::string soEvents = r.soEventsText();
  ASSERT_TRUE(std::regex_search(soEvents, m, std::regex(R"(drawing area at (-?\d+) (-?\d+))")));
  const int nAreaX = std::stoi(m[1]), nAreaY = std::stoi(m[2]);
  // the load's report of the tag types it added and the note that no
  // sequence matches were found hold the pointer until they are dismissed
  nRun("sleep 2");
  for (int n = 0; n < 5; ++n) {
    if (nRun("timeout 10 xdotool search --onlyvisible --limit 1 --name '^(error|info)$' windowfocus --sync "
             "2>/dev/null") != 0)
      break;
    nRun("xdotool key Return");
    nRun("sleep 1");
  }
  nRun("sleep 1");
  screenshotWindow("assemblyViewNoPhd", "Assembly View");

  // points along the first row's bar (100 pixels below the row's top)
  for (const int nX : {60, 240, 420}) {
    SCOPED_TRACE(nX);
    const size_t nBefore = aMessages(r.soEventsText()).size();
    nRun("xdotool mousemove " + std::to_string(nAreaX + nX) + " " + std::to_string(nAreaY + 110));
    std::smatch place;
    std::string soPlace;
    ASSERT_TRUE(bWaitFor([&] {
      const std::vector<std::string> a = aMessages(r.soEventsText());
      for (size_t n = nBefore; n < a.size(); ++n)
        if (a[n].find("click MB3") != std::string::npos) soPlace = a[n];
      return !soPlace.empty();
    })) << r.soEventsText();
    ASSERT_TRUE(std::regex_match(
        soPlace, place, std::regex(R"((\S+?)c?: (\d+) click MB3 read depth: (\d+) \(qualities unknown: QA clipping\) .*)")))
        << soPlace;
    const std::string soExpected = soOutputOf("/usr/bin/python3 " ACE_READ_DEPTH " '" + soEditDir + "/arab.ace' " +
                                              std::string(place[1]) + " " + std::string(place[2]));
    EXPECT_GT(std::stoi(place[3]), 0) << soPlace;
    EXPECT_EQ(std::string(place[3]) + "\n", soExpected) << soPlace;
  }
}

// Forty contigs zoomed out under a window manager: the view redraws at
// each zoom and its labels stay apart (the screenshot is kept).
TEST(AssemblyViewManyContigs, FortyContigsZoomedOut) {
  char szDir[] = "/tmp/sorvelAssemblyViewFortyXXXXXX";
  const std::string soTop = mkdtemp(szDir);
  removedAtExit::add(soTop);
  ASSERT_EQ(nRun(std::string(MAKE_SAMPLE_PROJECT) + " --out " + soTop + "/p --reads 2400 --contigs 40 --scaffolds 2 --library lib1:3000:300 --no-chromats >/dev/null"),
            0);
  editorRun r(soTop + "/p/edit_dir", {"-ace", szAce},
              "sorvel.assemblyViewAutomaticallyStartWithSorvel: true\n"
              "sorvel.assemblyViewWindowInitialPixelWidth: 1000\n"
              "sorvel.assemblyViewWindowInitialPixelHeight: 560\n");
  ASSERT_TRUE(r.bWaitForEvent("assemblyView drawing area at ", 60000)) << r.soEventsText() << soReadFile(r.soErr);
  std::smatch m;
  const std::string soEvents = r.soEventsText();
  ASSERT_TRUE(std::regex_search(soEvents, m,
                                std::regex(R"(drawing area at (-?\d+) (-?\d+) contig name field at (-?\d+) (-?\d+))")));
  const int nAreaX = std::stoi(m[1]), nFieldY = std::stoi(m[4]);
  // the boxes of the load (no sequence matches) go first
  nRun("sleep 2");
  for (int n = 0; n < 5; ++n) {
    if (nRun("timeout 10 xdotool search --onlyvisible --limit 1 --name '^(error|info)$' windowfocus --sync "
             "2>/dev/null") != 0)
      break;
    nRun("xdotool key Escape");
    nRun("sleep 1");
  }
  // "Zoom Out" is the second button of the row of the contig name field
  auto nRedraws = [&r] {
    const std::string so = r.soEventsText();
    size_t nCount = 0;
    for (size_t n = so.find("assemblyView redraw"); n != std::string::npos; n = so.find("assemblyView redraw", n + 1))
      ++nCount;
    return nCount;
  };
  for (int nZoom = 0; nZoom < 2; ++nZoom) {
    const size_t nBefore = nRedraws();
    nRun("xdotool mousemove " + std::to_string(nAreaX + 100) + " " + std::to_string(nFieldY + 12) + " click 1");
    EXPECT_TRUE(bWaitFor([&] { return nRedraws() > nBefore; })) << r.soEventsText();
  }
  nRun("sleep 1");
  screenshot("assemblyViewFortyContigsZoomedOut");
}

// A contig bar in the window, as the view tells of it.
struct barInWindow {
  std::string soName;
  int nLeft, nTop, nRight, nBottom;
};

// The window's size and the bars of the last "bars in window" event.
std::vector<barInWindow> aLastBars(const std::string& soEvents, int& nWidth, int& nHeight) {
  std::vector<barInWindow> a;
  const size_t nAt = soEvents.rfind("assemblyView bars in window ");
  if (nAt == std::string::npos) return a;
  std::istringstream line(soEvents.substr(nAt, soEvents.find('\n', nAt) - nAt));
  std::string soWord;
  line >> soWord >> soWord >> soWord >> soWord >> nWidth >> soWord;
  nHeight = std::stoi(soWord);  // "<height>:"
  const std::regex re(R"((\S+):(-?\d+),(-?\d+),(-?\d+),(-?\d+))");
  while (line >> soWord) {
    std::smatch m;
    if (std::regex_match(soWord, m, re))
      a.push_back({m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])});
  }
  return a;
}

// The real assembler's forty contigs under a window manager, the view at its
// start size: Zoom In pressed until "Cannot zoom in further.", then Zoom Out
// until the rows stop shrinking. After every zoom contig bars are in the
// window, among them the bar that crossed the window's middle column on
// the row nearest its middle (once the view showed only a depth grid after
// three zooms in), and the toolkit never warns of a scroll bar value out
// of its range. Pictures at both limits are kept.
TEST(AssemblyViewManyContigs, ZoomingToBothLimitsKeepsTheMiddleInViewWithScrollValuesInRange) {
  char szDir[] = "/tmp/sorvelAssemblyViewZoomXXXXXX";
  const std::string soTop = mkdtemp(szDir);
  removedAtExit::add(soTop);
  ASSERT_EQ(nRun("cp -r '" SORVEL_REALDATA "/mira_arab' '" + soTop + "/' && chmod -R u+w '" + soTop + "'"), 0);
  editorRun r(soTop + "/mira_arab/edit_dir", {"-ace", "arab.ace"}, "sorvel.assemblyViewAutomaticallyStartWithSorvel: true\n");
  ASSERT_TRUE(r.bWaitForEvent("assemblyView drawing area at ", 60000)) << r.soEventsText() << soReadFile(r.soErr);
  std::smatch m;
  const std::string soEvents = r.soEventsText();
  ASSERT_TRUE(std::regex_search(soEvents, m,
                                std::regex(R"(drawing area at (-?\d+) (-?\d+) contig name field at (-?\d+) (-?\d+))")));
  const int nAreaX = std::stoi(m[1]), nFieldY = std::stoi(m[4]);
  // the boxes of the load (tag types added, no sequence matches) go first
  nRun("sleep 2");
  for (int n = 0; n < 5; ++n) {
    if (nRun("timeout 10 xdotool search --onlyvisible --limit 1 --name '^(error|info)$' windowfocus --sync "
             "2>/dev/null") != 0)
      break;
    nRun("xdotool key Escape");
    nRun("sleep 1");
  }
  auto nBarEvents = [&r] { return nOccurrences(r.soEventsText(), "assemblyView bars in window "); };
  auto bandHeight = [&r] {
    std::smatch band;
    const std::string so = r.soEventsText();
    const size_t nAt = so.rfind("assemblyView redraw ");
    const std::string soLine = so.substr(nAt, so.find('\n', nAt) - nAt);
    return std::regex_search(soLine, band, std::regex(R"(bandHeight (\d+))")) ? std::stoi(band[1]) : -1;
  };
  int nChecked = 0;
  // one press of a button of the row of the contig name field ("Zoom In"
  // first, "Zoom Out" second); false when the view did not redraw
  auto zoom = [&](int nButtonX, const std::string& soWhat) {
    int nWidth = 0, nHeight = 0;
    const std::vector<barInWindow> aBefore = aLastBars(r.soEventsText(), nWidth, nHeight);
    // the bars crossing the middle column, on the row nearest the middle
    std::vector<std::string> aMiddle;
    int nNearest = 1 << 30;
    for (const barInWindow& b : aBefore)
      if (b.nLeft <= nWidth / 2 && nWidth / 2 <= b.nRight)
        nNearest = std::min(nNearest, std::abs((b.nTop + b.nBottom) / 2 - nHeight / 2));
    for (const barInWindow& b : aBefore)
      if (b.nLeft <= nWidth / 2 && nWidth / 2 <= b.nRight && std::abs((b.nTop + b.nBottom) / 2 - nHeight / 2) == nNearest)
        aMiddle.push_back(b.soName);
    const int nBefore = nBarEvents();
    nRun("xdotool mousemove " + std::to_string(nAreaX + nButtonX) + " " + std::to_string(nFieldY + 12) + " click 1");
    if (!bWaitFor([&] { return nBarEvents() > nBefore; }, 15000)) return false;
    const std::vector<barInWindow> aAfter = aLastBars(r.soEventsText(), nWidth, nHeight);
    EXPECT_FALSE(aAfter.empty()) << soWhat << ": no contig in the window";
    for (const std::string& soName : aMiddle) {
      ++nChecked;
      EXPECT_TRUE(std::any_of(aAfter.begin(), aAfter.end(), [&](const barInWindow& b) { return b.soName == soName; }))
          << soWhat << ": " << soName << " was at the middle and left the window";
    }
    return true;
  };
  bool bLimit = false;
  for (int n = 0; n < 20 && !bLimit; ++n) {
    ASSERT_TRUE(zoom(30, "zoom in " + std::to_string(n + 1))) << r.soEventsText();
    if (n == 2) screenshotWindow("assemblyViewZoomedInThreeTimes", "Assembly View");
    bLimit = bWaitFor([] { return nRun("xdotool search --onlyvisible --name '^error$' >/dev/null 2>&1") == 0; }, 1500);
  }
  ASSERT_TRUE(bLimit) << "never told \"Cannot zoom in further.\"";
  EXPECT_NE(soReadFile(r.soErr).find("Cannot zoom in further."), std::string::npos);
  nRun("timeout 10 xdotool search --onlyvisible --limit 1 --name '^error$' windowfocus --sync 2>/dev/null");
  nRun("xdotool key Escape");
  nRun("sleep 1");
  screenshotWindow("assemblyViewZoomedInToTheLimit", "Assembly View");
  int nLastBand = bandHeight();
  for (int n = 0; n < 40; ++n) {
    ASSERT_TRUE(zoom(100, "zoom out " + std::to_string(n + 1))) << r.soEventsText();
    const int nBand = bandHeight();
    if (nBand == nLastBand) break;
    nLastBand = nBand;
  }
  nRun("sleep 1");
  screenshotWindow("assemblyViewZoomedOutToTheLimit", "Assembly View");
  EXPECT_GT(nChecked, 10);
  EXPECT_EQ(soReadFile(r.soErr).find("scrollbar value"), std::string::npos) << "the toolkit warned of a scroll bar";
  EXPECT_FALSE(r.bEnded()) << soReadFile(r.soErr);
}

// A start-up view that cannot be built (a setting with a word the view does
// not know) is reported in an error box; the editor goes on without a view.
TEST_F(AssemblyView, AStartUpViewWithABadSettingIsReportedAndTheEditorGoesOn) {
  editorRun r(soEditDir_, {"-ace", szAce},
              "sorvel.assemblyViewAutomaticallyStartWithSorvel: true\n"
              "sorvel.assemblyViewShowWhichInconsistentFwdRevPairs: Filtered\n");
  ASSERT_TRUE(r.bWaitForEvent("contig row ", 60000)) << soReadFile(r.soErr);
  ASSERT_TRUE(bWaitFor(
      [] { return nRun("timeout 10 xdotool search --onlyvisible --limit 1 --name '^error$' windowfocus --sync 2>/dev/null") == 0; },
      20000))
      << soReadFile(r.soErr);
  nRun("sleep 1");
  screenshot("assemblyViewBadSetting");
  EXPECT_FALSE(r.bEnded()) << soReadFile(r.soErr);
  nRun("xdotool key Return");
  nRun("sleep 1");
  EXPECT_FALSE(r.bEnded()) << soReadFile(r.soErr);
  EXPECT_EQ(r.soEventsText().find("assemblyView redraw"), std::string::npos);
  EXPECT_EQ(soReadFile(r.soErr).find("Fatal"), std::string::npos) << soReadFile(r.soErr);
}

}  // namespace
