// Runs the BAM view (-lumrak) on a private X server against a simulated,
// mapped project: the reference list and the problems navigator at
// start-up, a Reads vs Reference window with its depth and discrepancy
// bands, its zoom and move buttons and typed range, the cursor, a swipe and
// the problem finder. The program writes what it shows and where its
// buttons lie to $SORVEL_TEST_EVENTS; screenshots go to
// $SORVEL_GUI_ARTIFACTS.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "editorRun.h"

namespace {

using namespace editorRunSupport;

void settle(int nMilliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(nMilliseconds));
}

// The simulated project, made once: a.bam against chr1 (20,000 bases) and
// the problems file that -findBamProblems writes for it.
std::string soProject;

struct place {
  int x = 0, y = 0, nWidth = 0, nHeight = 0;
  int xCentre() const { return x + nWidth / 2; }
  int yCentre() const { return y + nHeight / 2; }
};

class bamViewRun : public editorRun {
 public:
  explicit bamViewRun(std::vector<std::string> aArgs, const std::string& soDir = soProject)
      : editorRun(soDir, std::move(aArgs)) {}
  // The number of events that begin with the text.
  int nEvents(const std::string& soStart) {
    std::istringstream in(soEventsText());
    std::string soLine;
    int n = 0;
    while (std::getline(in, soLine))
      if (soLine.compare(0, soStart.size(), soStart) == 0) ++n;
    return n;
  }
  // The last recorded place of a widget.
  place placeOf(const std::string& soName) {
    place p;
    bWaitForEvent("bv widget " + soName + " ");
    std::istringstream in(soEventsText());
    std::string soLine;
    const std::string soStart = "bv widget " + soName + " ";
    while (std::getline(in, soLine))
      if (soLine.compare(0, soStart.size(), soStart) == 0)
        sscanf(soLine.c_str() + soStart.size(), "%d %d %d %d", &p.x, &p.y, &p.nWidth, &p.nHeight);
    return p;
  }
  // Waits for the view to show exactly this range.
  bool bWaitForView(int nLeft, int nRight) {
    return bWaitForEvent("bv view chr1 " + std::to_string(nLeft) + " " + std::to_string(nRight) +
                         "\n");
  }
};

void raise(const std::string& soWindowName) {
  nRun("xdotool search --sync --name '" + soWindowName + "' windowraise >/dev/null 2>&1");
  settle(150);
}

// What a command prints on its standard output.
std::string soRunOutput(const std::string& soCommand) {
  std::string so;
  if (FILE* p = popen(soCommand.c_str(), "r")) {
    char sz[256];
    while (fgets(sz, sizeof(sz), p)) so += sz;
    pclose(p);
  }
  return so;
}

void click(const place& p, int nButton = 1) {
  nRun("xdotool mousemove " + std::to_string(p.xCentre()) + " " + std::to_string(p.yCentre()) +
       " click " + std::to_string(nButton));
}

// The first window of that name on the screen, 0 when there is none.
unsigned long ulWindowNamed(const std::string& soPattern) {
  return std::strtoul(soRunOutput("xdotool search --name '" + soPattern + "' 2>/dev/null | head -1").c_str(),
                      nullptr, 10);
}

bool bWindowGone(const std::string& soPattern) {
  return bWaitFor([&] { return ulWindowNamed(soPattern) == 0; }, 10000);
}

// The window manager's close request: a WM_PROTOCOLS message naming
// WM_DELETE_WINDOW, sent to the program's own window.
void sendCloseRequest(unsigned long ulWindow) {
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = ulWindow;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, ulWindow, False, NoEventMask, &event);
  XCloseDisplay(d);
}

class BamView : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char szDir[] = "/tmp/sorvelBamViewProjectXXXXXX";
    soProject = std::string(mkdtemp(szDir)) + "/p";
    removedAtExit::add(szDir);
    ASSERT_EQ(nRun("python3 " SIMULATE_READS " --out " + soProject +
                   " --length 20000 --n-stretch 50 >/dev/null 2>&1"),
              0);
    ASSERT_EQ(nRun("cd " + soProject + " && HOME=" + soProject + " " SORVEL_BINARY
                   " -findBamProblems -bamFile a.bam -referenceFOF refs.fof -nav p.txt "
                   ">/dev/null 2>&1"),
              0);
  }
};

// Data lines of the problems file.
int nProblemLines() {
  std::istringstream in(soReadFile(soProject + "/p.txt"));
  std::string soLine;
  int n = 0;
  while (std::getline(in, soLine))
    if (!soLine.empty() && soLine[0] != '@') ++n;
  return n;
}

TEST_F(BamView, StartUpShowsReferencesAndProblemsAndAWindowDrawsTheBands) {
  bamViewRun r({"-lumrak", "-bamFile", "a.bam", "-referenceFOF", "refs.fof", "-nav", "p.txt"});
  ASSERT_TRUE(r.bWaitForEvent("bv navigator problems")) << soReadFile(r.soErr);
  ASSERT_TRUE(bWaitFor([&] { return r.nEvents("bv navigator line ") == nProblemLines(); }))
      << r.soEventsText();
  EXPECT_GT(nProblemLines(), 20);
  EXPECT_EQ(r.nEvents("bv reference chr1"), 1);
  // The navigator's list line: name, position, the description in column 32.
  EXPECT_NE(r.soEventsText().find("bv navigator line     chr1        455            100 % of "
                                  "reads are discrepant"),
            std::string::npos);
  nRun("xdotool search --sync --name '^problems$' windowmove 0 330 >/dev/null 2>&1");
  settle(300);
  screenshot("bamview_startup");

  // A double click on the reference opens its Reads vs Reference window,
  // which shows the whole reference (20,000 bases over 800 columns).
  raise("^lumrak$");
  const place list = r.placeOf("referenceList");
  nRun("xdotool mousemove " + std::to_string(list.x + 30) + " " + std::to_string(list.y + 10) +
       " click --repeat 2 --delay 80 1");
  ASSERT_TRUE(r.bWaitForView(1, 20000)) << r.soEventsText() << soReadFile(r.soErr);
  raise("Reads vs Reference");
  settle(500);
  screenshot("bamview_reads_vs_reference");

  // Zoom in 3x: a third of the bases per pixel, the left edge kept.
  click(r.placeOf("zoomIn3x"));
  ASSERT_TRUE(r.bWaitForView(1, 6667)) << r.soEventsText();
  // ">" moves a tenth of the window to the right.
  click(r.placeOf(">"));
  ASSERT_TRUE(r.bWaitForView(668, 7334)) << r.soEventsText();
  // "<<<" would pass the start: the view stops at position 1.
  click(r.placeOf("<<<"));
  ASSERT_TRUE(r.bWaitForEvent("bv view chr1 1 6667\nbv view chr1 668 7334\nbv view chr1 1 6667\n"))
      << r.soEventsText();
  // Zooming out never shows more than the whole reference.
  click(r.placeOf("zoomOut10x"));
  ASSERT_TRUE(r.bWaitForEvent("bv view chr1 668 7334\nbv view chr1 1 6667\nbv view chr1 1 20000\n"))
      << r.soEventsText();
  // A typed range with thousands separators.
  const place pos = r.placeOf("pos");
  nRun("xdotool mousemove " + std::to_string(pos.xCentre()) + " " + std::to_string(pos.yCentre()) +
       " click --repeat 3 --delay 60 1 key ctrl+a BackSpace");
  nRun("xdotool type --delay 20 '3,000-3,999'");
  nRun("xdotool key Return");
  ASSERT_TRUE(r.bWaitForView(3000, 3999)) << r.soEventsText();
  settle(400);
  screenshot("bamview_zoomed_on_variants");

  // A click of button 1 sets the cursor at the position under the pointer.
  const place area = r.placeOf("drawingArea");
  nRun("xdotool mousemove " + std::to_string(area.x + 400) + " " + std::to_string(area.y + 50) +
       " click 1");
  // The drawing area may be wider than its setting (the button row sets
  // the form's width); positions follow its real width.
  const double dBasesPerPixel = 1000.0 / area.nWidth;
  auto nPosAt = [&](int x) { return static_cast<int>(x * dBasesPerPixel + 3000); };
  EXPECT_TRUE(r.bWaitForEvent("bv cursor " + std::to_string(nPosAt(400)))) << r.soEventsText();

  // A swipe with button 2 opens the swiped-region dialog; adding the region
  // lists it.
  nRun("xdotool mousemove " + std::to_string(area.x + 100) + " " + std::to_string(area.y + 50) +
       " mousedown 2 mousemove " + std::to_string(area.x + 200) + " " +
       std::to_string(area.y + 50) + " mousemove " + std::to_string(area.x + 300) + " " +
       std::to_string(area.y + 50) + " mouseup 2");
  ASSERT_TRUE(r.bWaitForEvent("bv swiped " + std::to_string(nPosAt(100)) + " " +
                              std::to_string(nPosAt(300))))
      << r.soEventsText();
  ASSERT_TRUE(r.bWaitForEvent("bv regions for sorvel 0")) << r.soEventsText();
  raise("Swiped Region");
  click(r.placeOf("addRegion"));
  EXPECT_TRUE(r.bWaitForEvent("bv regions for sorvel 1")) << r.soEventsText();
  EXPECT_FALSE(r.bEnded()) << soReadFile(r.soErr);
}

// A swiped region becomes a new project made by -bam2Ace, and an editor
// opens on its assembly; Quit of the view, answered Yes, ends that editor
// too.
TEST_F(BamView, SwipedRegionOpensAnEditorOnItsAssembly) {
  bamViewRun r({"-bamview", "-bamFile", "a.bam", "-referenceFOF", "refs.fof"});
  ASSERT_TRUE(r.bWaitForEvent("bv reference chr1")) << soReadFile(r.soErr);
  raise("^lumrak$");
  const place list = r.placeOf("referenceList");
  nRun("xdotool mousemove " + std::to_string(list.x + 30) + " " + std::to_string(list.y + 10) +
       " click --repeat 2 --delay 80 1");
  ASSERT_TRUE(r.bWaitForView(1, 20000)) << r.soEventsText() << soReadFile(r.soErr);
  raise("Reads vs Reference");
  const place pos = r.placeOf("pos");
  nRun("xdotool mousemove " + std::to_string(pos.xCentre()) + " " + std::to_string(pos.yCentre()) +
       " click --repeat 3 --delay 60 1 key ctrl+a BackSpace");
  nRun("xdotool type --delay 20 '3,000-3,999'");
  nRun("xdotool key Return");
  ASSERT_TRUE(r.bWaitForView(3000, 3999)) << r.soEventsText();
  const place area = r.placeOf("drawingArea");
  nRun("xdotool mousemove " + std::to_string(area.x + 100) + " " + std::to_string(area.y + 50) +
       " mousedown 2 mousemove " + std::to_string(area.x + 200) + " " +
       std::to_string(area.y + 50) + " mousemove " + std::to_string(area.x + 300) + " " +
       std::to_string(area.y + 50) + " mouseup 2");
  ASSERT_TRUE(r.bWaitForEvent("bv swiped ")) << r.soEventsText();
  int nLeft = 0, nRight = 0;
  const std::string soEvents = r.soEventsText();
  sscanf(soEvents.c_str() + soEvents.find("bv swiped ") + 10, "%d %d", &nLeft, &nRight);
  ASSERT_LT(nLeft, nRight);
  raise("Swiped Region");
  click(r.placeOf("addRegionAndStartSorvel"));

  // The editor's main window lists the one contig of the new assembly.
  const std::string soContig = "contig row chr1_" + std::to_string(nLeft) + "_" + std::to_string(nRight) + " (";
  ASSERT_TRUE(r.bWaitForEvent(soContig, 60000)) << r.soEventsText() << soReadFile(r.soErr);
  const std::string soErr = soReadFile(r.soErr);
  const size_t nPid = soErr.find("child is pid: ");
  ASSERT_NE(nPid, std::string::npos) << soErr;
  const pid_t pidEditor = std::atoi(soErr.c_str() + nPid + 14);
  const size_t nCd = soErr.find("\ncd ");
  ASSERT_NE(nCd, std::string::npos) << soErr;
  const std::string soEditDir = soErr.substr(nCd + 4, soErr.find('\n', nCd + 1) - nCd - 4);
  EXPECT_EQ(nRun("ls " + soEditDir + "*.ace >/dev/null"), 0) << soEditDir;
  // the regions file and the file of BAM files are gone
  EXPECT_NE(nRun("ls " + soProject + "/bam2Ace*.regions " + soProject + "/bam2Ace*.bamfof >/dev/null 2>&1"), 0);
  settle(1500);
  screenshot("bamview_editor_on_swiped_region");

  raise("Reads vs Reference");
  click(r.placeOf("quit"));
  ASSERT_EQ(nRun("xdotool search --sync --name '^Question$' >/dev/null"), 0);
  settle(300);
  screenshot("bamview_quit_question");
  nRun("xdotool search --sync --limit 1 --name '^Question$' windowfocus --sync");
  nRun("xdotool key Return");
  EXPECT_EQ(r.nExitStatus(), 0) << soReadFile(r.soErr);
  // killed: gone, or a zombie until someone reaps it
  auto bEnded = [pidEditor] {
    const std::string soStat = soReadFile("/proc/" + std::to_string(pidEditor) + "/stat");
    const size_t n = soStat.rfind(')');
    return soStat.empty() || (n != std::string::npos && soStat.compare(n, 4, ") Z ") == 0);
  };
  EXPECT_TRUE(bWaitFor(bEnded, 10000)) << "the editor " << pidEditor << " still runs";
}

TEST_F(BamView, FinderStepsFromProblemToProblem) {
  bamViewRun r({"-bamview", "-bamFile", "a.bam", "-referenceFOF", "refs.fof"});
  ASSERT_TRUE(r.bWaitForEvent("bv reference chr1")) << soReadFile(r.soErr);
  const place list = r.placeOf("referenceList");
  nRun("xdotool mousemove " + std::to_string(list.x + 30) + " " + std::to_string(list.y + 10) +
       " click --repeat 2 --delay 80 1");
  ASSERT_TRUE(r.bWaitForView(1, 20000)) << r.soEventsText() << soReadFile(r.soErr);
  raise("Reads vs Reference");
  const place navigate = r.placeOf("Navigate");
  click(navigate);
  settle(300);
  nRun("xdotool mousemove " + std::to_string(navigate.x + 20) + " " +
       std::to_string(navigate.y + navigate.nHeight + 12) + " click 1");
  ASSERT_TRUE(r.bWaitForEvent("bv find problems dialog")) << r.soEventsText();
  raise("Search for Problems/Variants");
  click(r.placeOf("findFirstProblemInReferenceSequence"));
  // The first region of the problems file, found again interactively: the
  // cursor on its last position, the navigator and the message lines.
  std::istringstream in(soReadFile(soProject + "/p.txt"));
  std::string soLine;
  while (std::getline(in, soLine) && soLine[0] == '@') {
  }
  std::istringstream fields(soLine);
  std::string soName;
  int nStart = 0, nEnd = 0;
  fields >> soName >> nStart >> nEnd;
  ASSERT_TRUE(r.bWaitForEvent("cursor " + std::to_string(nEnd) + "\n")) << r.soEventsText();
  EXPECT_TRUE(r.bWaitForEvent("bv navigator Problems")) << r.soEventsText();
  EXPECT_TRUE(r.bWaitForEvent("bv message ")) << r.soEventsText();
  const std::string soDescription = soLine.substr(soLine.rfind('\t') + 1);
  EXPECT_NE(r.soEventsText().find(soDescription.substr(0, 30)), std::string::npos)
      << soDescription << "\n" << r.soEventsText();
  // After the cursor: the second region.
  raise("Search for Problems/Variants");
  click(r.placeOf("findFirstProblemAfterCursor"));
  std::getline(in, soLine);
  std::istringstream fields2(soLine);
  fields2 >> soName >> nStart >> nEnd;
  EXPECT_TRUE(r.bWaitForEvent("cursor " + std::to_string(nEnd) + "\n")) << r.soEventsText();
  EXPECT_TRUE(bWaitFor([&] { return r.nEvents("bv navigator line ") == 2; }));
  nRun("xdotool search --sync --name '^Problems$' windowmove 0 420 >/dev/null 2>&1");
  raise("Reads vs Reference");
  settle(300);
  screenshot("bamview_finder");
  EXPECT_FALSE(r.bEnded()) << soReadFile(r.soErr);

  // Cancel the search dialog first, then dismiss the navigator it made: the
  // navigator must forget the dialog rather than write into it, and close.
  raise("Search for Problems/Variants");
  click(r.placeOf("findCancel"));
  ASSERT_TRUE(bWaitFor([] { return nRun("xdotool search --name '^Search for Problems/Variants$' >/dev/null 2>&1") != 0; }));
  raise("^Problems$");
  int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
  {
    const std::string soGeometry = soRunOutput("xdotool search --name '^Problems$' getwindowgeometry --shell");
    sscanf(soGeometry.substr(soGeometry.find("X=")).c_str(), "X=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &nX, &nY, &nWidth,
           &nHeight);
  }
  ASSERT_GT(nWidth, 0);
  // Dismiss is the last of the five buttons along the bottom edge.
  nRun("xdotool mousemove " + std::to_string(nX + nWidth * 9 / 10) + " " + std::to_string(nY + nHeight - 22) +
       " click 1");
  EXPECT_TRUE(bWaitFor([] { return nRun("xdotool search --name '^Problems$' >/dev/null 2>&1") != 0; }))
      << "the navigator is still up";
  settle(300);
  EXPECT_FALSE(r.bEnded()) << soReadFile(r.soErr);
}

// The small sorted BAM of the test data, indexed here, against its two
// references, each in a FASTA file of its own.
std::string soEx1Project;

class BamViewClosing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char szDir[] = "/tmp/sorvelBamViewEx1XXXXXX";
    soEx1Project = mkdtemp(szDir);
    removedAtExit::add(soEx1Project);
    const std::string soData = SORVEL_TEST_DATA "/realdata/bam/";
    ASSERT_EQ(nRun("cp " + soData + "ex1.bam " + soEx1Project + " && samtools index " + soEx1Project +
                   "/ex1.bam"),
              0);
    ASSERT_EQ(nRun("cd " + soEx1Project + " && awk '/^>/ { f = substr($1, 2) \".fa\" } { print > f }' " + soData +
                   "ex1.fa"),
              0);
    std::ofstream(soEx1Project + "/refs.fof") << "chr1 chr1.fa\nchr2 chr2.fa\n";
  }
};

// A Reads vs Reference window closes by its dismiss button (taking a
// swipe's dialog with it), by the window manager's close request (taking
// its problem finder with it) and by Escape, and opens again each time;
// Quit then ends the program normally.
TEST_F(BamViewClosing, ReadsVsReferenceClosesAndOpensAgain) {
  bamViewRun r({"-lumrak", "-bamFile", "ex1.bam", "-referenceFOF", "refs.fof"}, soEx1Project);
  ASSERT_TRUE(r.bWaitForEvent("bv reference chr2")) << soReadFile(r.soErr);
  const std::string soWindow = "^Reads vs Reference$";
  int nOpened = 0;
  auto open = [&] {
    raise("^lumrak$");
    const place list = r.placeOf("referenceList");
    nRun("xdotool mousemove " + std::to_string(list.x + 30) + " " + std::to_string(list.y + 10) +
         " click --repeat 2 --delay 80 1");
    ++nOpened;
    return bWaitFor([&] { return r.nEvents("bv widget dismiss ") == nOpened; }) && ulWindowNamed(soWindow) != 0;
  };

  ASSERT_TRUE(open()) << r.soEventsText() << soReadFile(r.soErr);
  ASSERT_TRUE(r.bWaitForEvent("bv view chr1 1 ")) << r.soEventsText();
  raise(soWindow);
  settle(300);
  screenshot("bamview_ex1_reads_vs_reference");
  // a swipe's dialog is up when the window is dismissed, and goes with it
  const place area = r.placeOf("drawingArea");
  nRun("xdotool mousemove " + std::to_string(area.x + 100) + " " + std::to_string(area.y + 50) +
       " mousedown 2 mousemove " + std::to_string(area.x + 200) + " " + std::to_string(area.y + 50) +
       " mousemove " + std::to_string(area.x + 300) + " " + std::to_string(area.y + 50) + " mouseup 2");
  ASSERT_TRUE(bWaitFor([] { return ulWindowNamed("^Swiped Region$") != 0; })) << r.soEventsText();
  raise(soWindow);
  click(r.placeOf("dismiss"));
  EXPECT_TRUE(bWindowGone(soWindow)) << "dismiss left the window up";
  EXPECT_TRUE(bWindowGone("^Swiped Region$")) << "the swipe's dialog outlived its window";
  settle(300);
  ASSERT_FALSE(r.bEnded()) << "after dismiss: status " << r.nExitStatus() << "\n" << soReadFile(r.soErr);

  ASSERT_TRUE(open()) << r.soEventsText() << soReadFile(r.soErr);
  raise(soWindow);
  const place navigate = r.placeOf("Navigate");
  click(navigate);
  settle(300);
  nRun("xdotool mousemove " + std::to_string(navigate.x + 20) + " " +
       std::to_string(navigate.y + navigate.nHeight + 12) + " click 1");
  ASSERT_TRUE(r.bWaitForEvent("bv find problems dialog")) << r.soEventsText();
  sendCloseRequest(ulWindowNamed(soWindow));
  EXPECT_TRUE(bWindowGone(soWindow)) << "the close request left the window up";
  EXPECT_TRUE(bWindowGone("^Search for Problems/Variants$")) << "the finder outlived its window";
  settle(300);
  ASSERT_FALSE(r.bEnded()) << "after the close request: status " << r.nExitStatus() << "\n" << soReadFile(r.soErr);

  ASSERT_TRUE(open()) << r.soEventsText() << soReadFile(r.soErr);
  const std::string soId = std::to_string(ulWindowNamed(soWindow));
  nRun("xdotool windowraise " + soId + " windowfocus --sync " + soId + " >/dev/null 2>&1");
  nRun("xdotool key --clearmodifiers Escape");
  EXPECT_TRUE(bWindowGone(soWindow)) << "Escape left the window up";
  settle(300);
  ASSERT_FALSE(r.bEnded()) << "after Escape: status " << r.nExitStatus() << "\n" << soReadFile(r.soErr);

  ASSERT_TRUE(open()) << r.soEventsText() << soReadFile(r.soErr);
  raise(soWindow);
  click(r.placeOf("quit"));
  EXPECT_EQ(r.nExitStatus(), 0) << soReadFile(r.soErr);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
