// Comparing and joining contigs in the built editor on a private X server,
// on a generated project whose contig 1 ends with the first 2 kb of contig
// 6 (the planted repeat, found by the trindle stand-in through the
// sequence-match script stand-in):
// - in the assembly view, a click on the match's arc opens the list of
//   clicked matches; "Show Alignment" opens the Compare Contigs window with
//   the match aligned, and "Join Contigs" makes one contig of the two (the
//   journal and the window's state are read back; screenshots kept); the
//   joining read is named past the assembly's own reads and its phd file is
//   written;
// - -displayMatches with a file of potential joins opens the "Sequence
//   Matches" list with one line per match.
#include <filesystem>
#include <gtest/gtest.h>

#include <regex>

#include "editorRun.h"

namespace {

using namespace editorRunSupport;

const char szSettings[] =
    "sorvel.assemblyViewAutomaticallyStartWithSorvel: true\n"
    "sorvel.assemblyViewWindowInitialPixelWidth: 1000\n"
    "sorvel.assemblyViewWindowInitialPixelHeight: 560\n";

const char szAce[] = "sample.fasta.screen.ace.1";

class Joins : public ::testing::Test {
 protected:
  std::string soTop_, soEditDir_;
  void SetUp() override {
    char szDir[] = "/tmp/sorvelJoinsGuiXXXXXX";
    soTop_ = mkdtemp(szDir);
    ASSERT_EQ(nRun(std::string(MAKE_SAMPLE_PROJECT) + " --out " + soTop_ + "/p --reads 3000 --contigs 6 " +
                   "--library lib1:3000:300 --planted-repeat 2000 --no-chromats >/dev/null"),
              0);
    soEditDir_ = soTop_ + "/p/edit_dir";
  }
  void TearDown() override {
    std::error_code ecRemove;
    std::filesystem::remove_all(soTop_, ecRemove);
  }
};

// The x, y, width and height of "<prefix> <name> x y w h" in the events.
bool bPlaceOf(const std::string& soEvents, const std::string& soPrefixAndName, int& x, int& y, int& w, int& h) {
  std::smatch m;
  const std::regex re(soPrefixAndName + R"( (-?\d+) (-?\d+) (\d+) (\d+))");
  std::string::const_iterator it = soEvents.begin();
  bool bFound = false;
  while (std::regex_search(it, soEvents.end(), m, re)) {  // the last one
    x = std::stoi(m[1]), y = std::stoi(m[2]), w = std::stoi(m[3]), h = std::stoi(m[4]);
    bFound = true;
    it = m[0].second;
  }
  return bFound;
}

void clickMiddleOf(const std::string& soEvents, const std::string& soPrefixAndName) {
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(bPlaceOf(soEvents, soPrefixAndName, x, y, w, h)) << soPrefixAndName << "\n" << soEvents;
  nRun("xdotool mousemove " + std::to_string(x + w / 2) + " " + std::to_string(y + h / 2) + " click 1");
}

TEST_F(Joins, ClickedMatchOpensCompareContigsWhichAlignsAndJoins) {
  ASSERT_EQ(nRun("cd " + soEditDir_ + " && SORVEL_HOME= " + SEQUENCE_MATCH_SCRIPT + " \"$PWD/" + szAce +
                 "\" -minmatch 30 -minscore 60"),
            0);
  // a read of the assembly already has the first joining read's name
  ASSERT_EQ(nRun("cd " + soEditDir_ + " && sed -i 's/template000001\\.b1/JoiningRead_1.a1/g' " + szAce +
                 " ../phdball_dir/phd.ball.1 && mkdir -p ../phd_dir"),
            0);
  editorRun r(soEditDir_, {"-ace", szAce}, szSettings);
  ASSERT_TRUE(r.bWaitForEvent("assemblyView first match arc point at ", 60000)) << r.soEventsText();
  ASSERT_TRUE(r.bWaitForEvent("assemblyView drawing area at ")) << r.soEventsText();
  std::string soEvents = r.soEventsText();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(soEvents, m, std::regex(R"(drawing area at (-?\d+) (-?\d+))")));
  const int nAreaX = std::stoi(m[1]), nAreaY = std::stoi(m[2]);
  ASSERT_TRUE(std::regex_search(soEvents, m, std::regex(R"(first match arc point at (-?\d+) (-?\d+))")));
  const int nArcX = nAreaX + std::stoi(m[1]), nArcY = nAreaY + std::stoi(m[2]);
  nRun("sleep 1");
  // pointing at the arc highlights the match; a click chooses it
  nRun("xdotool mousemove " + std::to_string(nArcX) + " " + std::to_string(nArcY - 1));
  nRun("xdotool mousemove " + std::to_string(nArcX) + " " + std::to_string(nArcY) + " click 1");
  ASSERT_TRUE(r.bWaitForEvent("clickedSeqMatches lines 1")) << r.soEventsText();
  ASSERT_TRUE(r.bWaitForEvent("clickedSeqMatches list ")) << r.soEventsText();
  screenshotWindow("joinsClickedMatches", "Sequence Matches");

  // the line, then "Show Alignment"
  soEvents = r.soEventsText();
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(bPlaceOf(soEvents, "clickedSeqMatches list", x, y, w, h));
  nRun("xdotool mousemove " + std::to_string(x + 40) + " " + std::to_string(y + 8) + " click 1");
  nRun("sleep 0.5");
  clickMiddleOf(soEvents, "clickedSeqMatches ShowAlignment");
  ASSERT_TRUE(r.bWaitForEvent("compareContigs discrepancies ", 60000)) << r.soEventsText();
  ASSERT_TRUE(r.bWaitForEvent("compareContigs JoinContigs ")) << r.soEventsText();
  soEvents = r.soEventsText();
  // the planted copy matches base for base
  EXPECT_NE(soEvents.find("compareContigs discrepancies 0 rate 0.0000"), std::string::npos) << soEvents;
  nRun("sleep 1");
  screenshotWindow("joinsCompareContigsAligned", "Compare Contigs");

  clickMiddleOf(soEvents, "compareContigs JoinContigs");
  ASSERT_TRUE(r.bWaitForEvent("compareContigs joined into Contig7", 60000)) << r.soEventsText();
  nRun("sleep 1");
  screenshot("joinsJoined");
  // the journal of the join: comment lines only
  const std::string soJournal = soReadFile(soEditDir_ + "/" + szAce + ".wrk");
  EXPECT_TRUE(std::regex_search(soJournal, std::regex("! joining contigs Contig1 and Contig6 "))) << soJournal;
  EXPECT_NE(soJournal.find("! aligned with pinned positions at "), std::string::npos) << soJournal;

  // the joining read: the first name free both on disk and in the assembly
  // the new contig's aligned reads window opened over the comparison
  nRun("timeout 10 xdotool search --onlyvisible --name '^info$' windowunmap --sync 2>/dev/null");
  nRun("timeout 10 xdotool search --onlyvisible --name '^Compare Contigs$' windowraise 2>/dev/null; sleep 0.5");
  // the strips of the two old contigs are empty now: one colour each
  for (const char* szStrip : {"compareContigs TopStrip", "compareContigs BottomStrip"}) {
    ASSERT_TRUE(bPlaceOf(soEvents, szStrip, x, y, w, h)) << szStrip;
    const std::string soColours = r.soEvents + ".colours";
    nRun("import -window root -crop " + std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" +
         std::to_string(y) + " +repage png:- 2>/dev/null | convert png:- -format %k info: >'" + soColours + "'");
    EXPECT_EQ(soReadFile(soColours), "1") << szStrip;
  }
  screenshotWindow("joinsCompareContigsAfterJoin", "Compare Contigs");
  clickMiddleOf(soEvents, "compareContigs FakeRead");
  ASSERT_TRUE(r.bWaitForEvent("compareContigs fake read JoiningRead_2.a1", 30000)) << r.soEventsText();
  EXPECT_TRUE(std::filesystem::exists(soTop_ + "/p/phd_dir/JoiningRead_2.a1.phd.1"));
  EXPECT_FALSE(std::filesystem::exists(soTop_ + "/p/phd_dir/JoiningRead_1.a1.phd.1"));
}

TEST_F(Joins, DisplayMatchesOpensTheListOfPotentialJoins) {
  std::ofstream(soEditDir_ + "/matches.txt")
      << "header\nprintPotentialJoins {\n"
      << "ALIGNMENT do 300 99 Contig1 right 100 400 Contig6 left 1 301 U\n"
      << "ALIGNMENT maybe 120 95 Contig2 right 10 130 Contig3 left 80 200 C\n"
      << "} printPotentialJoins\n";
  editorRun r(soEditDir_, {"-ace", szAce, "-displayMatches", "matches.txt"});
  ASSERT_TRUE(r.bWaitForEvent("seqMatches2 lines 2", 60000)) << r.soEventsText();
  ASSERT_TRUE(r.bWaitForEvent("seqMatches2 list ")) << r.soEventsText();
  nRun("sleep 1");
  screenshotWindow("joinsDisplayMatches", "Sequence Matches");
  // a line and "Show Alignment": the alignment of that match
  const std::string soEvents = r.soEventsText();
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(bPlaceOf(soEvents, "seqMatches2 list", x, y, w, h));
  nRun("xdotool mousemove " + std::to_string(x + 40) + " " + std::to_string(y + 8) + " click 1");
  nRun("sleep 0.5");
  clickMiddleOf(soEvents, "seqMatches2 ShowAlignment");
  EXPECT_TRUE(r.bWaitForEvent("compareContigs discrepancies ", 60000)) << r.soEventsText();
}

}  // namespace
