// The aligned reads window in the built editor on a private X server: it
// opens from -mainContigPos and from the remote Scroll command, each colour
// mode is chosen from its menu with the keyboard and drawn (a screenshot of
// each is kept), and 500 remote scrolls of a 100,000-read contig neither
// take long nor leave memory behind. The window's state after each redraw
// is read from $SORVEL_TEST_EVENTS.
#include <filesystem>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <random>
#include <regex>

#include "editorRun.h"

namespace {

using namespace editorRunSupport;

// Window size and font are pinned: the font by the program's own fallback
// resources, the window by these settings.
const char szSettings[] =
    "sorvel.alignedReadsWindowInitialCharsWide: 100\n"
    "sorvel.alignedReadsWindowInitialCharsHigh: 24\n";

const char szAce[] = "sample.fasta.screen.ace.1";

std::string soMakeProject(const std::string& soOptions) {
  char szDir[] = "/tmp/sorvelAlignedReadsXXXXXX";
  const std::string soProject = std::string(mkdtemp(szDir)) + "/p";
  removedAtExit::add(szDir);
  EXPECT_EQ(nRun(std::string(MAKE_SAMPLE_PROJECT) + " --out " + soProject + " " + soOptions + " >/dev/null"), 0);
  return soProject;
}

// The window lines of the events, each as its numbers.
struct windowState {
  std::string soContig, soMode;
  int nLeft = 0, nTop = 0, nColumns = 0, nReads = 0, nCursor = 0;
};

std::vector<windowState> aWindowStates(const std::string& soEvents) {
  static const std::regex re(
      R"(aligned reads window (\S+) left (-?\d+) top (\d+) columns (\d+) reads (\d+) cursor (-?\d+) mode (.*))");
  std::vector<windowState> a;
  std::istringstream in(soEvents);
  std::string soLine;
  std::smatch m;
  while (std::getline(in, soLine))
    if (std::regex_match(soLine, m, re))
      a.push_back({m[1], m[7], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])});
  return a;
}

bool bWaitForState(editorRun& r, const std::function<bool(const windowState&)>& bWanted, int nMilliseconds = 30000) {
  return bWaitFor(
      [&] {
        for (const windowState& s : aWindowStates(r.soEventsText()))
          if (bWanted(s)) return true;
        return false;
      },
      nMilliseconds);
}

long lResidentKilobytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string soLine;
  while (std::getline(in, soLine))
    if (soLine.compare(0, 6, "VmRSS:") == 0) return std::stol(soLine.substr(6));
  return -1;
}

void sendLine(int nPort, const std::string& soLine) {
  const int fd = nConnect(nPort);
  ASSERT_GE(fd, 0);
  sendAll(fd, soLine);
  close(fd);
}

class AlignedReads : public ::testing::Test {
 protected:
  static std::string soProject;
  static void SetUpTestSuite() {
    // Held open for the whole run, so that the server does not reset.
    static Display* pDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(pDisplay, nullptr);
    soProject = soMakeProject("--reads 60 --contigs 2 --read-length 300");
  }
};
std::string AlignedReads::soProject;

TEST_F(AlignedReads, MainContigPosOpensTheWindowCentredWithTheCursorThere) {
  editorRun r(soProject + "/edit_dir", {"-ace", szAce, "-mainContigPos", "150"}, szSettings);
  ASSERT_TRUE(bWaitForState(r, [](const windowState& s) { return s.nCursor != -666; })) << r.soEventsText();
  const windowState s = aWindowStates(r.soEventsText()).back();
  EXPECT_EQ(s.soContig, "Contig1");
  EXPECT_EQ(s.nColumns, 100);
  EXPECT_GE(s.nCursor, 150);                 // padded position of unpadded 150
  EXPECT_EQ(s.nLeft, s.nCursor - 100 / 2);   // centred
  EXPECT_GT(s.nReads, 0);
  EXPECT_EQ(s.soMode, "quality and tags");
  EXPECT_EQ(nRun("xdotool search --sync --onlyvisible --name 'Aligned Reads' >/dev/null"), 0);
  // past the first half-second of the cursor's blink, which starts hidden
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  screenshotWindow("aligned_reads_main_contig_pos", "Aligned Reads");
  EXPECT_FALSE(r.bEnded());
}

TEST_F(AlignedReads, RemoteScrollOpensTheWindowAndEveryColourModeIsDrawn) {
  editorRun r(soProject + "/edit_dir", {"-ace", szAce, "-socket", "0"}, szSettings);
  const int nPort = r.nPort();
  ASSERT_GT(nPort, 0) << soReadFile(r.soErr);
  // Contig2 about unpadded 690: a pad column, a consensus comment tag, read
  // tags, discrepancies and low-quality read ends.
  sendLine(nPort, "Scroll Contig2 690\n");
  ASSERT_TRUE(bWaitForState(r, [](const windowState& s) { return s.soContig == "Contig2" && s.nCursor > 0; }))
      << r.soEventsText();
  EXPECT_EQ(nRun("xdotool search --sync --onlyvisible --name 'Aligned Reads' >/dev/null"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  screenshotWindow("aligned_reads_color_quality_and_tags", "Aligned Reads");

  // A second Scroll moves the same window.
  sendLine(nPort, "Scroll Contig2 250\n");
  ASSERT_TRUE(bWaitForState(r, [](const windowState& s) { return s.soContig == "Contig2" && s.nCursor >= 250 &&
                                                                 s.nCursor < 300; }));
  sendLine(nPort, "Scroll Contig2 690\n");
  ASSERT_TRUE(bWaitForState(r, [](const windowState& s) { return s.nCursor >= 690 && s.nCursor < 700; }));

  // The Color menu, by the keyboard: F10 reaches the menu bar, three steps
  // right the Color menu, then down to the item.
  const struct {
    int nItem;
    const char* szMode;
    const char* szPicture;
  } aModes[] = {{1, "edited and tags", "aligned_reads_color_edited_and_tags"},
                {2, "match", "aligned_reads_color_match"},
                {3, "quality", "aligned_reads_color_quality"},
                {4, "edited", "aligned_reads_color_edited"},
                {0, "quality and tags", ""}};
  for (const auto& c : aModes) {
    std::string soKeys = "F10 Right Right Right";
    for (int n = 0; n <= c.nItem; ++n) soKeys += " Down";
    nRun("xdotool search --onlyvisible --name 'Aligned Reads' windowfocus --sync %1 >/dev/null 2>&1");
    nRun("xdotool key --delay 60 " + soKeys + " Return");
    const std::string soMode = c.szMode;
    EXPECT_TRUE(bWaitForState(r, [&](const windowState& s) { return s.soMode == soMode; })) << c.szMode;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (*c.szPicture) screenshotWindow(c.szPicture, "Aligned Reads");
  }

  // Misc > "Show Top Strand Protein Translation": three frames above the
  // consensus (a picture; the frames themselves are checked without X).
  const size_t nLinesBefore = aWindowStates(r.soEventsText()).size();
  nRun("xdotool search --onlyvisible --name 'Aligned Reads' windowfocus --sync %1 >/dev/null 2>&1");
  nRun("xdotool key --delay 60 F10 Right Right Right Right Right Right Right Down Return");
  EXPECT_TRUE(bWaitFor([&] { return aWindowStates(r.soEventsText()).size() > nLinesBefore; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  screenshotWindow("aligned_reads_protein_translation", "Aligned Reads");

  // Misc > "Change Color for Discrepant Bases": a name the X server does not
  // know is refused with its message; "blue" then colours the discrepant
  // bases and every tag bar.
  nRun("xdotool search --onlyvisible --name 'Aligned Reads' windowfocus --sync %1 >/dev/null 2>&1");
  nRun("xdotool key --delay 60 F10 Right Right Right Right Right Right Right Down Down Down Down Down Return");
  ASSERT_EQ(nRun("xdotool search --sync --onlyvisible --name 'change color' windowfocus --sync %1 >/dev/null 2>&1"),
            0);
  nRun("xdotool type --delay 30 notacolour");
  nRun("xdotool key Return");
  EXPECT_TRUE(bWaitFor([&] {
    return soReadFile(r.soErr).find("Could not allocate colormap entry for color \"notacolour\"") != std::string::npos;
  })) << soReadFile(r.soErr);
  const size_t nLinesRefused = aWindowStates(r.soEventsText()).size();
  nRun("xdotool search --onlyvisible --name 'change color' windowfocus --sync %1 >/dev/null 2>&1");
  nRun("xdotool key --delay 20 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace "
       "BackSpace BackSpace");
  nRun("xdotool type --delay 30 blue");
  nRun("xdotool key Return");
  EXPECT_TRUE(bWaitFor([&] { return aWindowStates(r.soEventsText()).size() > nLinesRefused; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  screenshot("aligned_reads_changed_color_blue");  // the dialog over the window
  EXPECT_FALSE(r.bEnded());
}

// 500 Scroll commands to random positions of one 100,000-read contig: the
// time they take, and the process's memory after the first and after all,
// which must not grow (no view or drawing state left behind per scroll).
TEST(AlignedReadsLarge, FiveHundredRemoteScrollsOfAHundredThousandReadContig) {
  static Display* pDisplay = XOpenDisplay(nullptr);
  ASSERT_NE(pDisplay, nullptr);
  const std::string soProject = soMakeProject("--reads 100000 --contigs 1 --read-length 700 --depth 70 --no-chromats");
  struct removeProject {  // some 800 MB: removed on every path
    std::string so;
    ~removeProject() { { std::error_code ecRemove; std::filesystem::remove_all(so, ecRemove); } }
  } remove{soProject.substr(0, soProject.rfind('/'))};
  editorRun r(soProject + "/edit_dir", {"-ace", szAce, "-socket", "0"}, szSettings);
  const int nPort = r.nPort(120000);
  ASSERT_GT(nPort, 0) << soReadFile(r.soErr);
  const std::string soLength = [&] {
    std::ifstream in(soProject + "/edit_dir/" + szAce);
    std::string so;
    std::getline(in, so);
    std::getline(in, so);
    std::getline(in, so);  // "CO Contig1 <padded length> ..."
    std::istringstream ss(so);
    std::string soCo, soName, soPadded;
    ss >> soCo >> soName >> soPadded;
    return soPadded;
  }();
  const int nLastUnpadded = std::stoi(soLength) * 9 / 10;  // unpadded positions stay below this
  sendLine(nPort, "Scroll Contig1 400000\n");
  ASSERT_TRUE(bWaitForState(r, [](const windowState& s) { return s.nCursor >= 400000; }, 60000)) << soReadFile(r.soErr);
  const long lAfterFirst = lResidentKilobytes(r.pid);

  std::mt19937 rng(23);
  std::string soCommands;
  for (int n = 0; n < 499; ++n) soCommands += "Scroll Contig1 " + std::to_string(2 + rng() % (nLastUnpadded - 2)) + "\n";
  soCommands += "Scroll Contig1 1\n";  // the last one: the cursor at 1
  const auto tStart = clockType::now();
  const int fd = nConnect(nPort);
  ASSERT_GE(fd, 0);
  sendAll(fd, soCommands);
  ASSERT_TRUE(bWaitForState(r, [](const windowState& s) { return s.nCursor == 1; }, 120000)) << soReadFile(r.soErr);
  const double dSeconds = std::chrono::duration<double>(clockType::now() - tStart).count();
  close(fd);
  const long lAfterAll = lResidentKilobytes(r.pid);
  std::cout << "500 remote scrolls of a 100,000-read contig of " << soLength << " padded bases: " << dSeconds
            << " s (" << dSeconds * 1000 / 500 << " ms each); resident memory " << lAfterFirst << " kB after the first, "
            << lAfterAll << " kB after all" << std::endl;
  RecordProperty("seconds_for_500_scrolls", std::to_string(dSeconds));
  RecordProperty("kilobytes_after_first", std::to_string(lAfterFirst));
  RecordProperty("kilobytes_after_all", std::to_string(lAfterAll));
  EXPECT_GT(lAfterFirst, 0);
#ifndef __SANITIZE_ADDRESS__
  EXPECT_LE(lAfterAll, lAfterFirst * 105 / 100);
#else
  // The sanitizer keeps freed memory in quarantine, so the resident size
  // grows by design; the leak check of that build looks for lost memory.
  std::cout << "(memory bound not checked in the sanitizer build)" << std::endl;
#endif
  // Every command was carried out: one window, moved 500 times.
  int nCursorLines = 0;
  for (const windowState& s : aWindowStates(r.soEventsText())) nCursorLines += s.nCursor != -666 ? 1 : 0;
  EXPECT_GE(nCursorLines, 500);
  screenshotWindow("aligned_reads_large_contig", "Aligned Reads");
}

}  // namespace
