// The restriction digest in the built editor on a private X server: the
// main window's "Digests" opens the set-up dialog, OK opens the "Display
// Digests" window whose gel shows bands (a screenshot is kept), a list line
// and "Left End" open the aligned reads window with its cursor at the
// fragment's left end, "Show Problems" lists the problem fragments, and
// the main window's "Assembly View" draws the digest's fragments under the
// contig bars, where pointing at one names it in the message line (both
// screenshots kept).
// The windows' state is read from $SORVEL_TEST_EVENTS; the places of the
// buttons and list lines come from there too.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <random>
#include <regex>

#include "editorRun.h"

namespace {

using namespace editorRunSupport;

struct place {
  int x = 0, y = 0, w = 0, h = 0;
  bool bFound = false;
};

// The last recorded place of "<prefix> widget <name> x y w h".
place placeOf(const std::string& sEvents, const std::string& sPrefix, const std::string& sName) {
  const std::regex re(sPrefix + " widget " + sName + R"( (-?\d+) (-?\d+) (\d+) (\d+))");
  place p;
  for (std::sregex_iterator it(sEvents.begin(), sEvents.end(), re), end; it != end; ++it) {
    p.x = std::stoi((*it)[1]);
    p.y = std::stoi((*it)[2]);
    p.w = std::stoi((*it)[3]);
    p.h = std::stoi((*it)[4]);
    p.bFound = true;
  }
  return p;
}

void clickAt(int x, int y) { nRun("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"); }

void clickOn(const place& p) { clickAt(p.x + p.w / 2, p.y + p.h / 2); }

TEST(DigestWindow, OpensFromTheMainWindowDrawsBandsAndJumpsToAFragmentsLeftEnd) {
  static Display* pDisplay = XOpenDisplay(nullptr);  // held, so that the server does not reset
  ASSERT_NE(pDisplay, nullptr);
  char szDir[] = "/tmp/sorvelDigestWindowXXXXXX";
  const std::string sTop = mkdtemp(szDir);
  removedAtExit::add(sTop);
  const std::string sProject = sTop + "/p";
  ASSERT_EQ(nRun(std::string(MAKE_SAMPLE_PROJECT) + " --out " + sProject +
                 " --reads 60 --contigs 2 --read-length 300 --seed 7 >/dev/null"),
            0);
  std::mt19937 rng(29);
  std::string sVector;
  for (int n = 0; n < 2700; ++n) sVector += "acgt"[rng() % 4];
  std::ofstream(sTop + "/vector.fasta") << ">vector\n" << sVector << "\n";
  // three measured sizes of AluI: 882 is the predicted piece of Contig1
  // from its start to its first site (seed 7), 2600 and 123 have no partner
  std::ofstream(sTop + "/fragSizes.txt") << ">AluI\n2600\n882\n123\n-1\n>HaeIII\n900\n-1\n";
  const std::string sSettings = "sorvel.commonRestrictionEnzymes: AluI HaeIII EcoRI\n"
                                "sorvel.defaultSelectedRestrictionEnzymes: AluI HaeIII\n"
                                "sorvel.defaultVectorPathnameForRestrictionFragments: " + sTop + "/vector.fasta\n"
                                "sorvel.restrictionEnzymesActualFragmentsFile: " + sTop + "/fragSizes.txt\n"
                                "sorvel.restrictionDigestInitialWindowSizeInTextRows: 30\n"
                                "sorvel.assemblyViewWindowInitialPixelWidth: 900\n"
                                "sorvel.assemblyViewWindowInitialPixelHeight: 500\n";
  editorRun r(sProject + "/edit_dir", {"-ace", "sample.fasta.screen.ace.1"}, sSettings);
  ASSERT_TRUE(r.bWaitForEvent("contig row Contig2")) << soReadFile(r.soErr);
  const place digests = placeOf(r.soEventsText(), "main window", "Digests");
  ASSERT_TRUE(digests.bFound) << r.soEventsText();
  nRun("xdotool search --sync --name 'Sorvel Main Window' >/dev/null");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  clickOn(digests);
  ASSERT_TRUE(r.bWaitForEvent("digest dialog shown")) << r.soEventsText() << soReadFile(r.soErr);
  EXPECT_EQ(nRun("xdotool search --sync --onlyvisible --name 'Select Enzyme and Contigs' >/dev/null"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  screenshotWindow("digest_setup_dialog", "Select Enzyme and Contigs");
  clickOn(placeOf(r.soEventsText(), "digest dialog", "OK"));

  // the window shows the first enzyme with bands in both columns
  ASSERT_TRUE(r.bWaitForEvent("digest shows AluI")) << r.soEventsText() << soReadFile(r.soErr);
  const std::regex reGel(R"(digest gel AluI predicted bands (\d+) actual bands (\d+) top)");
  std::smatch m;
  const std::string sEvents = r.soEventsText();
  ASSERT_TRUE(std::regex_search(sEvents, m, reGel)) << sEvents;
  EXPECT_GT(std::stoi(m[1]), 3);
  EXPECT_EQ(std::stoi(m[2]), 3);
  EXPECT_EQ(nRun("xdotool search --sync --onlyvisible --name 'Display Digests' >/dev/null"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  screenshotWindow("digest_display_digests", "Display Digests");

  // the problems of the enzyme on show: the lone measured 123 at least
  clickOn(placeOf(r.soEventsText(), "digest window", "ShowProblems"));
  const std::regex reProblems(R"(digest problems (\d+))");
  ASSERT_TRUE(r.bWaitForEvent("digest problems ")) << r.soEventsText();
  const std::string sProblems = r.soEventsText();
  ASSERT_TRUE(std::regex_search(sProblems, m, reProblems));
  EXPECT_GE(std::stoi(m[1]), 1);
  // out of the way of the digest window (no window manager places it)
  nRun("xdotool search --sync --onlyvisible --name 'Restriction Digest Problems' windowmove 950 600 >/dev/null");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  // the first list line whose left end is a site in a contig
  const std::regex reLine(R"(digest list line (\d+) +\d+  (Contig\d+)c? \((\d+)-)");
  int nLine = 0;
  std::string sContig;
  int nUnpadded = 0;
  for (std::sregex_iterator it(sEvents.begin(), sEvents.end(), reLine), end; it != end; ++it) {
    nLine = std::stoi((*it)[1]);
    sContig = (*it)[2];
    nUnpadded = std::stoi((*it)[3]);
    break;
  }
  ASSERT_GT(nLine, 0) << sEvents;
  const place item = placeOf(r.soEventsText(), "digest list", "item" + std::to_string(nLine));
  ASSERT_TRUE(item.bFound) << "line " << nLine << "\n" << r.soEventsText();
  clickOn(item);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  clickOn(placeOf(r.soEventsText(), "digest window", "LeftEnd"));
  const std::string sGoto = "digest goto " + sContig + " unpadded " + std::to_string(nUnpadded) + " padded ";
  ASSERT_TRUE(r.bWaitForEvent(sGoto)) << r.soEventsText();
  const std::string sAfter = r.soEventsText();
  const int nPadded = std::stoi(sAfter.substr(sAfter.find(sGoto) + sGoto.size()));
  EXPECT_TRUE(r.bWaitForEvent("aligned reads window " + sContig + " ")) << r.soEventsText();
  EXPECT_TRUE(r.bWaitForEvent(" cursor " + std::to_string(nPadded) + " mode")) << r.soEventsText();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  screenshotWindow("digest_left_end_aligned_reads", "Aligned Reads");

  // the assembly view draws the fragments of the open digest
  nRun("xdotool search --sync --name 'Sorvel Main Window' windowraise %@ >/dev/null");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  clickOn(placeOf(r.soEventsText(), "main window", "AssemblyView"));
  ASSERT_TRUE(r.bWaitForEvent("assemblyView drawing area at ", 60000)) << r.soEventsText() << soReadFile(r.soErr);
  const std::regex reFragments(R"(assemblyView digest fragments (\d+) first AluI (\d+) at (-?\d+) (-?\d+) (\d+))");
  ASSERT_TRUE(r.bWaitForEvent("assemblyView digest fragments ")) << r.soEventsText();
  std::string sView = r.soEventsText();
  ASSERT_TRUE(std::regex_search(sView, m, reFragments)) << sView;
  EXPECT_GT(std::stoi(m[1]), 3);
  const std::string sSize = m[2];
  const int nFragmentX = std::stoi(m[3]), nFragmentY = std::stoi(m[4]), nFragmentWidth = std::stoi(m[5]);
  ASSERT_TRUE(std::regex_search(sView, m, std::regex(R"(drawing area at (-?\d+) (-?\d+))")));
  const int nAreaX = std::stoi(m[1]), nAreaY = std::stoi(m[2]);
  // the view's note that this project has no sequence matches goes aside
  nRun("xdotool search --onlyvisible --name '^error$' windowmove %@ 950 100 >/dev/null");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  screenshotWindow("digest_assembly_view", "Assembly View");
  nRun("xdotool mousemove " + std::to_string(nAreaX + nFragmentX + nFragmentWidth / 2) + " " +
       std::to_string(nAreaY + nFragmentY + 4));
  EXPECT_TRUE(r.bWaitForEvent("AluI: frag  sz: " + sSize + " ")) << r.soEventsText();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  screenshotWindow("digest_assembly_view_pointing", "Assembly View");

  EXPECT_FALSE(r.bEnded()) << soReadFile(r.soErr);
}

}  // namespace
