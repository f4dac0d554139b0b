// Runs the built editor on a private X server against a generated sample
// project: start-up statuses, the main window's contig rows and choices,
// the ace-file chooser, and remote control over the socket. The editor
// records its main window's rows and choices, and the state of each aligned
// reads window after it is drawn, in $SORVEL_TEST_EVENTS.
#include <filesystem>
#include <gtest/gtest.h>

#include "editorRun.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <dirent.h>

#include <algorithm>
#include <regex>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace editorRunSupport;

// A sample project made once for all tests, and a fresh home per run.
std::string soProject;

// The local address of the socket listening on the port, from the kernel's
// table ("0100007F" is 127.0.0.1).
std::string soListeningAddress(int nPort) {
  std::ifstream in("/proc/net/tcp");
  std::string soLine;
  char szPort[8];
  snprintf(szPort, sizeof(szPort), "%04X", nPort);
  while (std::getline(in, soLine)) {
    std::istringstream ss(soLine);
    std::string soSlot, soLocal, soRemote, soState;
    ss >> soSlot >> soLocal >> soRemote >> soState;
    if (soState == "0A" && soLocal.size() > 5 && soLocal.substr(soLocal.size() - 4) == szPort)
      return soLocal.substr(0, soLocal.find(':'));
  }
  return "";
}

std::string soCommandOutput(const std::string& soCommand) {
  std::string so;
  FILE* p = popen(soCommand.c_str(), "r");
  if (!p) return so;
  char sz[256];
  while (fgets(sz, sizeof sz, p)) so += sz;
  pclose(p);
  return so;
}

// The last made of the viewable windows whose names match, once there is
// one (30 s at most); 0 when none came.
Window windowShown(const std::string& soNamePattern) {
  const std::string so =
      soCommandOutput("timeout 30 xdotool search --sync --onlyvisible --name '" + soNamePattern + "' | tail -1");
  return so.empty() ? 0 : std::stoul(so);
}

int nIgnoreXError(Display*, XErrorEvent*) { return 0; }

// The pixels that the screen shows of a window (the part of it on the
// screen, as the root window has them); empty when it is not viewable.
std::string soScreenPixelsOf(Display* pDisplay, Window window) {
  XErrorHandler pfnOld = XSetErrorHandler(nIgnoreXError);
  std::string so;
  XWindowAttributes a{};
  const Window root = DefaultRootWindow(pDisplay);
  int x = 0, y = 0;
  Window child = 0;
  if (XGetWindowAttributes(pDisplay, window, &a) && a.map_state == IsViewable &&
      XTranslateCoordinates(pDisplay, window, root, 0, 0, &x, &y, &child)) {
    const int nLeft = std::max(x, 0), nTop = std::max(y, 0);
    const int nRight = std::min(x + a.width, DisplayWidth(pDisplay, DefaultScreen(pDisplay)));
    const int nBottom = std::min(y + a.height, DisplayHeight(pDisplay, DefaultScreen(pDisplay)));
    if (nRight > nLeft && nBottom > nTop) {
      if (XImage* pImage = XGetImage(pDisplay, root, nLeft, nTop, unsigned(nRight - nLeft), unsigned(nBottom - nTop),
                                     AllPlanes, ZPixmap)) {
        so.assign(pImage->data, size_t(pImage->bytes_per_line) * size_t(pImage->height));
        XDestroyImage(pImage);
      }
    }
  }
  XSync(pDisplay, False);
  XSetErrorHandler(pfnOld);
  return so;
}

// Waits until a window of that name is on the screen and drawn: viewable,
// of more than one colour, and the same in two looks in a row, so that a
// screenshot or the input that follows finds it settled.
bool bWaitUntilDrawn(const std::string& soNamePattern) {
  const Window window = windowShown(soNamePattern);
  if (!window) return false;
  Display* pDisplay = XOpenDisplay(nullptr);
  if (!pDisplay) return false;
  std::string soLast;
  const bool bDrawn = bWaitFor([&] {
    std::string so = soScreenPixelsOf(pDisplay, window);
    bool bOneColour = true;
    for (size_t n = 4; bOneColour && n + 4 <= so.size(); n += 4) bOneColour = so.compare(n, 4, so, 0, 4) == 0;
    const bool bSettled = !so.empty() && !bOneColour && so == soLast;
    soLast = std::move(so);
    return bSettled;
  });
  XCloseDisplay(pDisplay);
  return bDrawn;
}

std::string soEditDir() { return soProject + "/edit_dir"; }
const char szAce[] = "sample.fasta.screen.ace.1";

class Editor : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Held open for the whole run, so that the server does not reset
    // (and refuse connections for a moment) each time an editor ends.
    static Display* pDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(pDisplay, nullptr);
    char szDir[] = "/tmp/sorvelEditorProjectXXXXXX";
    soProject = std::string(mkdtemp(szDir)) + "/p";
    removedAtExit::add(szDir);
    ASSERT_EQ(nRun(std::string(MAKE_SAMPLE_PROJECT) + " --out " + soProject +
                   " --reads 60 --contigs 3 --read-length 300 >/dev/null"),
              0);
  }
};

TEST_F(Editor, TerminateEndsWithStatusZeroAfterLoading) {
  editorRun r(soEditDir(), {"-ace", szAce, "-terminate"});
  EXPECT_EQ(r.nExitStatus(), 0) << soReadFile(r.soErr) << soReadFile(r.soOut);
  EXPECT_NE(soReadFile(r.soErr).find("Total reads in assembly: 60"), std::string::npos);
  // Ended before the main window's lists were filled.
  EXPECT_EQ(r.soEventsText().find("contig row"), std::string::npos);
}

TEST_F(Editor, BadMainContigPosEndsWithStatusOne) {
  const struct {
    const char* szValue;
    const char* szMessage;
  } aCases[] = {{"12x", "fatal: 12x is not numeric"},
                {"999999", "fatal: -mainContigPos 999999 is outside contig Contig1"},
                {"0", "fatal: -mainContigPos 0 is outside contig Contig1"}};
  for (const auto& c : aCases) {
    editorRun r(soEditDir(), {"-ace", szAce, "-mainContigPos", c.szValue});
    EXPECT_EQ(r.nExitStatus(), 1) << c.szValue;
    EXPECT_NE(soReadFile(r.soErr).find(c.szMessage), std::string::npos) << soReadFile(r.soErr);
  }
}

// An ace file the editor cannot read is shown in an error box, with the
// path, before the editor ends with status 1; standard error has it too.
TEST_F(Editor, AnAceFileThatCannotBeReadIsShownInABoxBeforeStatusOne) {
  char szDir[] = "/tmp/sorvelUnreadableAceXXXXXX";
  ASSERT_NE(mkdtemp(szDir), nullptr);
  removedAtExit::add(szDir);
  const std::string soDir = szDir;
  std::ofstream(soDir + "/notAnAce.ace") << "this is not an ace file\n";
  mkdir((soDir + "/aDirectory.ace").c_str(), 0755);
  const struct {
    const char* szAce;
    const char* szBox;  // the first line of the box
  } aCases[] = {
      {"noSuchFile.ace", "error box shown: Unable to open file noSuchFile.ace"},
      {"aDirectory.ace", "error box shown: Unable to open file aDirectory.ace"},
      {"notAnAce.ace", "error box shown: "},
  };
  for (const auto& c : aCases) {
    editorRun r(soDir, {"-ace", c.szAce, "-nophd"});
    EXPECT_EQ(r.nExitStatus(), 1) << c.szAce << "\n" << soReadFile(r.soErr);
    EXPECT_NE(r.soEventsText().find(c.szBox), std::string::npos) << c.szAce << "\n" << r.soEventsText();
    EXPECT_NE(soReadFile(r.soErr).find(std::string("ace file = ") + c.szAce), std::string::npos)
        << soReadFile(r.soErr);
  }
}

TEST_F(Editor, SocketValueMustBeANumber) {
  editorRun r(soEditDir(), {"-ace", szAce, "-socket", "12x"});
  EXPECT_EQ(r.nExitStatus(), 255);
  EXPECT_NE(soReadFile(r.soErr).find("Fatal Error:  -socket must be followed by a number (the "
                                     "local port number) but instead is followed by 12x"),
            std::string::npos);
}

TEST_F(Editor, MainWindowListsContigsAndChoosingReachesTheApplication) {
  editorRun r(soEditDir(), {"-ace", szAce, "-mainContigPos", " 5 "});
  ASSERT_TRUE(r.bWaitForEvent("contig row Contig3")) << soReadFile(r.soErr);
  const std::string soEvents = r.soEventsText();
  for (const char* sz : {"contig row Contig1 (20 reads, 1109 bps)",
                         "contig row Contig2 (20 reads, 1063 bps)",
                         "contig row Contig3 (20 reads, 1094 bps)"})
    EXPECT_NE(soEvents.find(sz), std::string::npos) << soEvents;
  // -mainContigPos: the first contig of the most reads, at unpadded 5.
  // the window centres unpadded 5 and puts the cursor on the consensus there
  EXPECT_TRUE(r.bWaitForEvent("aligned reads window Contig1 left ")) << r.soEventsText();
  EXPECT_TRUE(r.bWaitForEvent(" cursor 5 mode quality and tags")) << r.soEventsText();
  EXPECT_TRUE(bWaitUntilDrawn("Sorvel Main Window"));
  EXPECT_TRUE(bWaitUntilDrawn("Aligned Reads"));
  screenshot("editor_main_window");

  // A double click on the first row of each list (no window manager: the
  // main window sits at the screen's corner).
  nRun("xdotool search --sync --name 'Sorvel Main Window' windowraise %@ >/dev/null");
  nRun("xdotool mousemove 100 220 click --repeat 2 --delay 80 1");
  EXPECT_TRUE(r.bWaitForEvent("choseContig contig 1 Contig1")) << r.soEventsText();
  nRun("xdotool search --sync --name 'Sorvel Main Window' windowraise %@ >/dev/null");
  nRun("xdotool mousemove 100 438 click --repeat 2 --delay 80 1");
  EXPECT_TRUE(r.bWaitForEvent("choseContig read 1 template000001.b1")) << r.soEventsText();
  EXPECT_FALSE(r.bEnded());
}

TEST_F(Editor, RemoteControlOnLoopbackWithLongAndHalfSentLines) {
  editorRun r(soEditDir(), {"-ace", szAce, "-socket", "0"});
  const int nPort = r.nPort();
  ASSERT_GT(nPort, 0) << soReadFile(r.soErr);
  EXPECT_NE(soReadFile(r.soOut).find("success bind to local port number: " + std::to_string(nPort)),
            std::string::npos);
  EXPECT_EQ(soListeningAddress(nPort), "0100007F");
  ASSERT_TRUE(r.bWaitForEvent("contig row Contig3"));

  // A client that sends half a line and waits does not hold up the editor.
  const int fdHalf = nConnect(nPort);
  ASSERT_GE(fdHalf, 0);
  sendAll(fdHalf, "Scroll Cont");

  const int fd = nConnect(nPort);
  ASSERT_GE(fd, 0);
  sendAll(fd, "Scroll Contig2 5\r\nPopupTraces template000001.b1 3\n");
  EXPECT_TRUE(r.bWaitForEvent("aligned reads window Contig2 ")) << r.soEventsText();
  EXPECT_TRUE(r.bWaitForEvent("traces of template000001.b1 at ")) << r.soEventsText();

  // A line of 1 MB is refused whole; the next line on the same connection
  // is carried out.
  sendAll(fd, std::string(1 << 20, 'x') + "\nScroll Contig3 1\n");
  EXPECT_TRUE(r.bWaitForEvent("aligned reads window Contig3 ")) << r.soEventsText();
  EXPECT_EQ(r.soEventsText().find("xxxxxxxxxx"), std::string::npos);
  close(fd);

  // The rest of the half line, then the other side closes.
  sendAll(fdHalf, "ig1 2\n");
  close(fdHalf);
  EXPECT_TRUE(r.bWaitForEvent("aligned reads window Contig1 ")) << r.soEventsText();
  EXPECT_TRUE(bWaitUntilDrawn("Aligned Reads"));
  screenshot("editor_remote_control");
  EXPECT_FALSE(r.bEnded());
}

TEST_F(Editor, AceFileChooserListsAceFilesNewestFirst) {
  char szDir[] = "/tmp/sorvelChooserXXXXXX";
  const std::string soDir = mkdtemp(szDir);
  removedAtExit::add(soDir);
  const std::string soAce = soEditDir() + "/" + szAce;
  ASSERT_EQ(nRun("cp " + soAce + " " + soDir + "/old.ace && touch -d '2020-01-01' " + soDir +
                 "/old.ace && cp " + soAce + " " + soDir + "/new.ace.2 && touch " + soDir +
                 "/other.ace.wrk " + soDir + "/x.ace.log " + soDir + "/y.fasta"),
            0);
  editorRun r(soDir, {"-nophd"});
  ASSERT_TRUE(r.bWaitForEvent("ace file old.ace")) << soReadFile(r.soErr);
  const std::string soEvents = r.soEventsText();
  EXPECT_LT(soEvents.find("ace file new.ace.2\n"), soEvents.find("ace file old.ace"));
  EXPECT_EQ(soEvents.find(".wrk"), std::string::npos);
  EXPECT_EQ(soEvents.find(".log"), std::string::npos);
  EXPECT_EQ(soEvents.find("fasta"), std::string::npos);
  EXPECT_EQ(nRun("xdotool search --sync --name 'Ace Files' >/dev/null"), 0);
  screenshot("editor_ace_file_chooser");

  // Double-click the newest file: it opens and fills the main window.
  nRun("xdotool search --sync --name 'Ace Files' windowmove --sync 0 0 >/dev/null");
  ASSERT_TRUE(bWaitUntilDrawn("Ace Files"));
  nRun("xdotool mousemove 60 32 click --repeat 2 --delay 80 1");
  EXPECT_TRUE(r.bWaitForEvent("contig row Contig1")) << r.soEventsText();
}

TEST_F(Editor, EmptyDirectoryShowsTheChooserWithItsReason) {
  char szDir[] = "/tmp/sorvelChooserEmptyXXXXXX";
  ASSERT_NE(mkdtemp(szDir), nullptr);
  removedAtExit::add(szDir);
  editorRun r(szDir, {"-nophd"});
  ASSERT_TRUE(r.bWaitForEvent("no ace files")) << soReadFile(r.soErr);
  EXPECT_TRUE(bWaitUntilDrawn("Ace Files"));
  screenshot("editor_no_ace_files");
  EXPECT_FALSE(r.bEnded());
}

// ---- the read-prefix file and the order of the start-up ----

// The first reads of a contig of the sample project, as its ace file has
// them (defined with the crash replay below).
std::vector<std::string> aFirstReadsOfContig1(size_t nReads);

// Once the assembly is open the editor reads the read-prefix file, here
// named by the setting; what it says of it on standard error, row by row.
TEST_F(Editor, TheReadPrefixFileIsReadAtStartUpAndItsWarningsWritten) {
  char szDir[] = "/tmp/sorvelPrefixesXXXXXX";
  const std::string soDir = mkdtemp(szDir);
  removedAtExit::add(soDir);
  const std::string soFile = soDir + "/prefixes.txt";
  const std::string soRead = aFirstReadsOfContig1(1).at(0);
  const struct prefixCase {
    const char* szWhat;
    bool bNamed;         // the setting names the file (else the default name)
    const char* szText;  // null: no file
    std::vector<std::string> aLines;
  } aCases[] = {
      {"the default name, no file", false, nullptr, {"no sorvel.readPrefixesFile: readPrefixes.txt that's ok\n"}},
      {"the named file missing", true, nullptr, {"no sorvel.readPrefixesFile: " + soFile + " that's ok\n"}},
      {"a read the assembly has not, and an empty line", true, "nobody ++ red\n\n",
       {"Warning:  read nobody in file " + soFile + " does not exist in assembly \n",
        "Warning:  read  in file " + soFile + " does not exist in assembly \n"}},
      {"a read named twice", true, "@ >> red\n@ << blue\n", {"Warning:  read @ is twice in file " + soFile + "\n"}},
      {"a read named once", true, "@ >> red\n", {}},
  };
  for (const prefixCase& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    std::filesystem::remove(soFile);
    if (c.szText) {
      std::string so = c.szText;
      for (size_t n = so.find('@'); n != std::string::npos; n = so.find('@')) so.replace(n, 1, soRead);
      std::ofstream(soFile) << so;
    }
    editorRun r(soEditDir(), {"-ace", szAce}, c.bNamed ? "sorvel.readPrefixesFile: " + soFile + "\n" : "");
    // the file is read before the start-up ends
    ASSERT_TRUE(bWaitFor([&] { return soReadFile(r.soErr).find("time for sorvel to start: ") != std::string::npos; }))
        << soReadFile(r.soErr);
    std::string soErr = soReadFile(r.soErr);
    for (std::string soLine : c.aLines) {
      for (size_t n = soLine.find('@'); n != std::string::npos; n = soLine.find('@')) soLine.replace(n, 1, soRead);
      const size_t nAt = soErr.find(soLine);
      EXPECT_NE(nAt, std::string::npos) << soLine << " in\n" << soErr;
      if (nAt != std::string::npos) soErr.erase(nAt, soLine.size());  // each line once
    }
    EXPECT_EQ(soErr.find("readPrefixes"), std::string::npos) << soErr;
    EXPECT_EQ(soErr.find("Warning:  read "), std::string::npos) << soErr;
    EXPECT_FALSE(r.bEnded());
  }
}

// A read of the file gets its prefix, drawn before its name in the colour
// the file gives it.
TEST_F(Editor, AReadPrefixIsDrawnInItsColour) {
  char szDir[] = "/tmp/sorvelPrefixesXXXXXX";
  const std::string soDir = mkdtemp(szDir);
  removedAtExit::add(soDir);
  std::ofstream(soDir + "/prefixes.txt") << aFirstReadsOfContig1(1).at(0) << " +++ #13579b\n";
  // the port of this run, not of an earlier one
  std::filesystem::remove(soEditDir() + "/sorvelSocketLocalPortNumber");
  editorRun r(soEditDir(), {"-ace", szAce, "-socket", "0"}, "sorvel.readPrefixesFile: " + soDir + "/prefixes.txt\n");
  const int nPort = r.nPort();
  ASSERT_GT(nPort, 0) << soReadFile(r.soErr);
  const int fd = nConnect(nPort);
  ASSERT_GE(fd, 0);
  sendAll(fd, "Scroll Contig1 20\n");
  close(fd);
  ASSERT_TRUE(r.bWaitForEvent("aligned reads window Contig1 ")) << r.soEventsText();
  const Window window = windowShown("Aligned Reads");
  ASSERT_NE(window, 0u);
  nRun("xdotool windowraise " + std::to_string(window));
  Display* pDisplay = XOpenDisplay(nullptr);
  ASSERT_NE(pDisplay, nullptr);
  // the prefix's pixels, once the raised window shows them, lie left in the
  // window, left of the read names
  int nPixels = 0, nLeftmost = 0;
  const bool bShown = bWaitFor([&] {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(pDisplay, window, &a) || a.map_state != IsViewable) return false;
    XImage* pImage = XGetImage(pDisplay, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!pImage) return false;
    nPixels = 0;
    nLeftmost = a.width;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x)
        if ((XGetPixel(pImage, x, y) & 0xffffff) == 0x13579b) {
          ++nPixels;
          nLeftmost = std::min(nLeftmost, x);
        }
    XDestroyImage(pImage);
    return nPixels > 10;
  });
  XCloseDisplay(pDisplay);
  EXPECT_TRUE(bShown) << nPixels << " pixels of the prefix's colour";
  EXPECT_LT(nLeftmost, 60);
  screenshotWindow("aligned_reads_read_prefix", "Aligned Reads");
  EXPECT_FALSE(r.bEnded());
}

// The assembly view that the settings open at start-up comes after the
// window of the start-up action, so that it lies over it.
TEST_F(Editor, TheAssemblyViewOpensAfterTheStartUpWindow) {
  editorRun r(soEditDir(), {"-ace", szAce, "-mainContigPos", "5"},
              "sorvel.assemblyViewAutomaticallyStartWithSorvel: true\n");
  // The start-up has ended (the view is opened before it says so) and both
  // windows are drawn, so the editor has handled their first exposures: the
  // server has them stacked as the editor left them.
  ASSERT_TRUE(bWaitFor([&] { return soReadFile(r.soErr).find("time for sorvel to start: ") != std::string::npos; }))
      << soReadFile(r.soErr);
  ASSERT_TRUE(r.bWaitForEvent("aligned reads window Contig1 ")) << r.soEventsText();
  ASSERT_TRUE(bWaitUntilDrawn("^Assembly View$"));
  ASSERT_TRUE(bWaitUntilDrawn("Aligned Reads"));
  const Window view = windowShown("^Assembly View$");
  const Window reads = windowShown("Aligned Reads");
  // the root's children, bottom to top
  Display* pDisplay = XOpenDisplay(nullptr);
  ASSERT_NE(pDisplay, nullptr);
  Window root = 0, parent = 0, *aChildren = nullptr;
  unsigned int nChildren = 0;
  ASSERT_TRUE(XQueryTree(pDisplay, DefaultRootWindow(pDisplay), &root, &parent, &aChildren, &nChildren));
  const std::vector<Window> aStack(aChildren, aChildren + nChildren);
  XFree(aChildren);
  XCloseDisplay(pDisplay);
  const auto itView = std::find(aStack.begin(), aStack.end(), view);
  const auto itReads = std::find(aStack.begin(), aStack.end(), reads);
  ASSERT_NE(itView, aStack.end());
  ASSERT_NE(itReads, aStack.end());
  EXPECT_GT(itView - aStack.begin(), itReads - aStack.begin()) << "the assembly view lies under the aligned reads window";
  screenshot("editor_assembly_view_after_main_contig_pos");
  EXPECT_FALSE(r.bEnded());
}

// ---- crash replay ----

struct aceRead {
  std::string soName;
  int nStart = 0;   // padded consensus position of the first base
  int nLength = 0;  // padded
  int nEnd() const { return nStart + nLength - 1; }
};
struct aceContig {
  std::string soName;
  int nLength = 0;
  std::vector<aceRead> aReads;
  // the reads that cover the position, first the lowest start
  std::vector<const aceRead*> aCovering(int nPos, int nMargin = 0) const {
    std::vector<const aceRead*> a;
    for (const aceRead& r : aReads)
      if (r.nStart + nMargin <= nPos && nPos <= r.nEnd() - nMargin) a.push_back(&r);
    return a;
  }
};

// Contigs and reads of an ace file, from its CO, AF and RD lines.
std::vector<aceContig> aReadAce(const std::string& soPath) {
  std::vector<aceContig> aContigs;
  std::istringstream in(soReadFile(soPath));
  std::string soLine;
  while (std::getline(in, soLine)) {
    std::istringstream ss(soLine);
    std::string soWord;
    ss >> soWord;
    if (soWord == "CO") {
      aContigs.emplace_back();
      ss >> aContigs.back().soName >> aContigs.back().nLength;
    } else if (soWord == "AF") {
      aceRead r;
      std::string soStrand;
      ss >> r.soName >> soStrand >> r.nStart;
      aContigs.back().aReads.push_back(r);
    } else if (soWord == "RD") {
      std::string soName;
      int nLength = 0;
      ss >> soName >> nLength;
      for (aceRead& r : aContigs.back().aReads)
        if (r.soName == soName) r.nLength = nLength;
    }
  }
  return aContigs;
}

std::vector<std::string> aFirstReadsOfContig1(size_t nReads) {
  std::vector<std::string> a;
  const std::vector<aceContig> aContigs = aReadAce(soEditDir() + "/" + szAce);
  for (const aceContig& c : aContigs)
    if (c.soName == "Contig1")
      for (const aceRead& r : c.aReads)
        if (a.size() < nReads) a.push_back(r.soName);
  return a;
}

// Mixed edits (29) in journal form, written for the sample project:
// bases, qualities, pads, a complemented contig, tags with comments and
// misc data (one added and deleted again), column edits and undos. Tag
// dates are given, so that a run that makes them and a run that replays
// them make the same tags.
std::string soMixedEdits(const std::vector<aceContig>& aContigs) {
  const aceContig& c1 = aContigs[0];
  const aceContig& c2 = aContigs[1];
  const aceContig& c3 = aContigs[2];
  std::ostringstream os;
  auto readAt = [](const aceContig& c, int nPos, size_t nWhich) {
    const std::vector<const aceRead*> a = c.aCovering(nPos, 12);
    return a.at(nWhich % a.size());
  };
  const std::string C1 = c1.soName, C2 = c2.soName, C3 = c3.soName;
  const int p = c1.nLength / 4;
  const aceRead* pA = readAt(c1, p, 0);
  const aceRead* pB = readAt(c1, p + 40, 1);
  const aceRead* pC = readAt(c1, p + 100, 0);
  const aceRead* pD = readAt(c1, p + 160, 1);
  os << "overstrike " << C1 << " " << pA->soName << " " << p << " G\n"
     << "overstrike " << C1 << " " << pB->soName << " " << p + 40 << " c\n"
     << "overstrike " << C1 << " " << pA->soName << " " << p + 3 << " *\n"
     << "makeLowQuality " << C1 << " " << pC->soName << " " << p + 100 << " " << p + 105 << "\n"
     << "makeHighQuality " << C1 << " " << pC->soName << " " << p + 110 << " " << p + 114
     << " 25/01/02 03:04:05\n"
     << "makeLowQualityToRight " << C1 << " " << pD->soName << " " << pD->nEnd() - 5 << "\n"
     << "changeToNs " << C1 << " " << pB->soName << " " << p + 42 << " " << p + 44 << "\n"
     << "undo\n"
     << "changeToNsToLeft " << C1 << " " << pD->soName << " " << pD->nStart + 4 << "\n"
     << "overstrikeConsensus " << C1 << " padded: " << p + 60 << " a 250102:030405\n"
     << "overstrikeConsensus " << C1 << " padded: " << p + 61 << " * noEditTag\n"
     << "addReadTag comment sorvel " << C1 << " " << pA->soName << " " << p - 5 << " " << p + 5
     << " 25/01/02 03:04:05\nBEGIN_COMMENT\ntwo\nlines\nEND_COMMENT\n"
     << "addConsensusTag repeat sorvel " << C1 << " " << p + 20 << " " << p + 30
     << " 250102:030405 NoTrans\nBEGIN_COMMENT\na repeat\nEND_COMMENT\nBEGIN_MISC\nmisc 50% d\nEND_MISC\n"
     << "changeAllReads " << C1 << " " << pA->soName;
  const int nColumn = p + 8;
  os << " " << nColumn;
  for (const aceRead* r : c1.aCovering(nColumn)) os << " " << r->soName;
  os << "\n"
     << "addColumnOfReadTags polymorphism " << C1 << " " << p + 70 << " " << p + 72
     << " 25/01/02 03:04:05\nBEGIN_COMMENT\nin a column\nEND_COMMENT\n"
     << "makeHighQualityAndChangeConsensus " << C1 << " " << pC->soName << " " << p + 120 << " " << p + 124 << "\n"
     << "undo\n"
     << "makeHighQualityAndChangeConsensus " << C1 << " " << pC->soName << " " << p + 126 << " " << p + 128 << "\n"
     << "deleteReadTag comment sorvel " << C1 << " " << pA->soName << " " << p - 5 << " " << p + 5
     << " 25/01/02 03:04:05\nBEGIN_COMMENT\ntwo\nlines\nEND_COMMENT\n"
     << "deleteReadTag markedHighQuality sorvel " << C1 << " " << pC->soName << " " << p + 110 << " " << p + 114
     << " 25/01/02 03:04:05\n";
  // the second contig: edits, then it is complemented
  const int q = c2.nLength / 2;
  const aceRead* pE = readAt(c2, q, 0);
  os << "overstrike " << C2 << " " << pE->soName << " " << q << " t\n"
     << "changeToXsToRight " << C2 << " " << pE->soName << " " << pE->nEnd() - 3 << "\n"
     << "makeLowQualityToLeft " << C2 << " " << pE->soName << " " << pE->nStart + 6 << "\n"
     << "complementContig " << C2 << "\n"
     << "overstrikeConsensus " << C2 << " padded: 5 g 250102:030406\n"
     // pads last, so that the positions above were those of the file
     << "insertColumnOfPads " << C1 << " " << c1.nLength - 30 << "\n"
     << "insertColumnOfPads " << C3 << " " << c3.nLength / 2 << "\n"
     << "undo\n"
     << "insertColumnOfPads " << C3 << " " << c3.nLength / 3 << "\n";
  return os.str();
}

// The phd files a save wrote, by name, without the times they hold: those
// of their tags (the edit tags that base edits leave carry the time they
// were made) and of the whole-read items the save writes.
std::string soPhdFilesWithoutDates(const std::string& soDir) {
  std::string soAll;
  std::vector<std::string> aNames;
  if (DIR* pDir = opendir(soDir.c_str())) {
    while (dirent* p = readdir(pDir))
      if (p->d_name[0] != '.') aNames.push_back(p->d_name);
    closedir(pDir);
  }
  std::sort(aNames.begin(), aNames.end());
  for (const std::string& soName : aNames) {
    soAll += "== " + soName + "\n";
    std::istringstream in(soReadFile(soDir + "/" + soName));
    std::string soLine;
    const std::regex reTime("[0-9]{6}:[0-9]{6}");
    while (std::getline(in, soLine))
      if (soLine.rfind("DATE:", 0) != 0) soAll += std::regex_replace(soLine, reTime, "(time)") + "\n";
  }
  return soAll;
}

std::string soCopyOfProject(const std::string& soName) {
  char szDir[] = "/tmp/sorvelReplayXXXXXX";
  const std::string soCopy = std::string(mkdtemp(szDir)) + "/" + soName;
  EXPECT_EQ(nRun("cp -r " + soProject + " " + soCopy + " && mkdir " + soCopy + "/phd_dir"), 0);
  return soCopy;
}

// Edits made through the edit road, the editor killed, started again on the
// same ace file, the replay accepted and the assembly saved: the saved ace
// file is the one a run that made the same edits and saved normally wrote.
TEST_F(Editor, ReplayAfterAKillGivesTheAssemblyOfACleanRun) {
  const std::vector<aceContig> aContigs = aReadAce(soEditDir() + "/" + szAce);
  ASSERT_EQ(aContigs.size(), 3u);
  const std::string soEdits = soMixedEdits(aContigs);
  int nEdits = 0;
  const std::string soLines = "\n" + soEdits;
  for (const char* szKeyword : {"overstrike", "make", "change", "undo", "add", "delete", "complement", "insert"})
    for (size_t n = soLines.find(std::string("\n") + szKeyword); n != std::string::npos;
         n = soLines.find(std::string("\n") + szKeyword, n + 1))
      ++nEdits;
  EXPECT_GE(nEdits, 20);
  const std::string soSaved = "sample.fasta.screen.ace.2";

  // a clean run: the edits, then save and quit
  const std::string soClean = soCopyOfProject("clean");
  std::ofstream(soClean + "/edits") << soEdits << "save " << soSaved << "\nquit\n";
  {
    editorRun r(soClean + "/edit_dir", {"-ace", szAce}, "", {"SORVEL_TEST_EDIT_COMMANDS=" + soClean + "/edits"});
    ASSERT_EQ(r.nExitStatus(), 0) << soReadFile(r.soErr);
    ASSERT_TRUE(r.bWaitForEvent("saved " + soSaved)) << soReadFile(r.soErr);
  }

  // the same edits, and the editor killed
  const std::string soCrash = soCopyOfProject("crash");
  std::ofstream(soCrash + "/edits") << soEdits;
  {
    editorRun r(soCrash + "/edit_dir", {"-ace", szAce}, "", {"SORVEL_TEST_EDIT_COMMANDS=" + soCrash + "/edits"});
    ASSERT_TRUE(r.bWaitForEvent("test edit commands applied")) << soReadFile(r.soErr);
    kill(r.pid, SIGKILL);
    EXPECT_EQ(r.nExitStatus(), 128 + SIGKILL);
  }
  const std::string soJournal = soReadFile(soCrash + "/edit_dir/" + szAce + ".wrk");
  EXPECT_NE(soJournal.find("complementContig"), std::string::npos) << soJournal;

  // started again: the offer answered Yes, then save and quit
  std::ofstream(soCrash + "/save") << "save " << soSaved << "\nquit\n";
  {
    editorRun r(soCrash + "/edit_dir", {"-ace", szAce}, "", {"SORVEL_TEST_EDIT_COMMANDS=" + soCrash + "/save"});
    ASSERT_TRUE(r.bWaitForEvent("edit history offered")) << soReadFile(r.soErr);
    ASSERT_TRUE(bWaitUntilDrawn("^Question$"));
    screenshot("editor_replay_offer");
    nRun("xdotool search --sync --limit 1 --name '^Question$' windowfocus --sync");
    nRun("xdotool key Return");
    ASSERT_EQ(r.nExitStatus(), 0) << soReadFile(r.soErr);
    EXPECT_TRUE(r.bWaitForEvent("edit history applied")) << r.soEventsText();
    EXPECT_TRUE(r.bWaitForEvent("saved " + soSaved)) << r.soEventsText();
  }
  const std::string soCleanAce = soReadFile(soClean + "/edit_dir/" + soSaved);
  ASSERT_FALSE(soCleanAce.empty());
  EXPECT_NE(soCleanAce, soReadFile(soEditDir() + "/" + szAce));
  EXPECT_TRUE(soReadFile(soCrash + "/edit_dir/" + soSaved) == soCleanAce);
  // the qualities live in the phd files of the edited reads
  const std::string soCleanPhd = soPhdFilesWithoutDates(soClean + "/phd_dir");
  EXPECT_NE(soCleanPhd, "");
  EXPECT_TRUE(soPhdFilesWithoutDates(soCrash + "/phd_dir") == soCleanPhd);
  if (!HasFailure()) { std::error_code ecRemove; std::filesystem::remove_all(soClean.substr(0, soClean.rfind('/')), ecRemove); std::filesystem::remove_all(soCrash.substr(0, soCrash.rfind('/')), ecRemove); }
}

// The replay needs a read's traces only for an edit of its bases, and a
// read whose chromatogram cannot be read (cut short, or a FIFO that fopen
// would wait on for good) gets made-up traces with a warning: every record
// of the journal is applied, and the start-up says so.
TEST_F(Editor, AReplayGoesOnPastChromatogramsThatCannotBeRead) {
  const std::vector<aceContig> aContigs = aReadAce(soEditDir() + "/" + szAce);
  ASSERT_EQ(aContigs.size(), 3u);
  const aceContig& c1 = aContigs[0];
  const int p = c1.nLength / 3;
  const std::vector<const aceRead*> aCovering = c1.aCovering(p, 12);
  ASSERT_GE(aCovering.size(), 2u);
  const std::string soA = aCovering[0]->soName, soB = aCovering[1]->soName;
  const std::string soProjectCopy = soCopyOfProject("traces");
  // the first read's chromatogram cut short, the second's a FIFO
  ASSERT_EQ(truncate((soProjectCopy + "/chromat_dir/" + soA).c_str(), 100), 0);
  ASSERT_EQ(unlink((soProjectCopy + "/chromat_dir/" + soB).c_str()), 0);
  ASSERT_EQ(mkfifo((soProjectCopy + "/chromat_dir/" + soB).c_str(), 0600), 0);
  std::ofstream(soProjectCopy + "/edit_dir/" + szAce + ".wrk")
      << "overstrike " << c1.soName << " " << soA << " " << p << " G\n"
      << "addReadTag comment sorvel " << c1.soName << " " << soB << " " << p << " " << p + 2
      << " 25/01/02 03:04:05\nBEGIN_COMMENT\nafter the cut chromatogram\nEND_COMMENT\n"
      << "overstrike " << c1.soName << " " << soB << " " << p + 1 << " c\n";
  std::ofstream(soProjectCopy + "/save") << "save sample.fasta.screen.ace.2\nquit\n";
  editorRun r(soProjectCopy + "/edit_dir", {"-ace", szAce}, "", {"SORVEL_TEST_EDIT_COMMANDS=" + soProjectCopy + "/save"});
  ASSERT_TRUE(r.bWaitForEvent("edit history offered")) << soReadFile(r.soErr);
  ASSERT_TRUE(bWaitUntilDrawn("^Question$"));
  nRun("xdotool search --sync --limit 1 --name '^Question$' windowfocus --sync");
  nRun("xdotool key Return");
  ASSERT_EQ(r.nExitStatus(120000), 0) << soReadFile(r.soErr);
  EXPECT_TRUE(r.bWaitForEvent("edit history applied")) << r.soEventsText() << soReadFile(r.soErr);
  const std::string soErr = soReadFile(r.soErr);
  EXPECT_NE(soErr.find("warning: the chromatogram of read " + soA + " could not be read"), std::string::npos) << soErr;
  EXPECT_NE(soErr.find("warning: the chromatogram of read " + soB + " could not be read"), std::string::npos) << soErr;
  // the edited reads' new phd files hold the base edits and the read tag
  EXPECT_NE(soReadFile(soProjectCopy + "/phd_dir/" + soB + ".phd.2").find("after the cut chromatogram"),
            std::string::npos);
  EXPECT_FALSE(soReadFile(soProjectCopy + "/phd_dir/" + soA + ".phd.2").empty());
  if (!HasFailure()) {
    std::error_code ec;
    std::filesystem::remove_all(soProjectCopy.substr(0, soProjectCopy.rfind('/')), ec);
  }
}

// Reopening an older version whose edits a save put into a newer one: the
// offer says where the edits went instead of suggesting a crash, and No
// leaves the older version as it was.
TEST_F(Editor, TheOfferOfAJournalSavedIntoANewerVersionSaysSo) {
  const std::vector<aceContig> aContigs = aReadAce(soEditDir() + "/" + szAce);
  ASSERT_FALSE(aContigs.empty());
  const aceContig& c1 = aContigs[0];
  const std::vector<const aceRead*> aCovering = c1.aCovering(c1.nLength / 2, 3);
  ASSERT_FALSE(aCovering.empty());
  const std::string soProjectCopy = soCopyOfProject("savedInto");
  const std::string soDir = soProjectCopy + "/edit_dir/";
  ASSERT_EQ(nRun("cp '" + soDir + szAce + "' '" + soDir + "sample.fasta.screen.ace.2'"), 0);
  std::ofstream(soDir + szAce + ".wrk")
      << "addReadTag comment sorvel " << c1.soName << " " << aCovering[0]->soName << " " << c1.nLength / 2 << " "
      << c1.nLength / 2 + 2 << " 25/01/02 03:04:05\nBEGIN_COMMENT\nsaved already\nEND_COMMENT\n"
      << "savedAs sample.fasta.screen.ace.2 251213:040506\n";
  editorRun r(soDir, {"-ace", szAce});
  ASSERT_TRUE(r.bWaitForEvent("edit history offered")) << soReadFile(r.soErr);
  EXPECT_TRUE(r.bWaitForEvent("edit history offered: saved into sample.fasta.screen.ace.2 on 251213:040506"))
      << r.soEventsText();
  ASSERT_TRUE(bWaitUntilDrawn("^Question$"));
  screenshot("editorOfferSavedIntoNewer");
  nRun("timeout 10 xdotool search --limit 1 --name '^Question$' windowfocus --sync");
  nRun("xdotool key Escape");
  ASSERT_TRUE(r.bWaitForEvent("contig row ", 60000)) << r.soEventsText();
  EXPECT_EQ(r.soEventsText().find("edit history applied"), std::string::npos) << r.soEventsText();
  EXPECT_EQ(r.soEventsText().find("edit history partly applied"), std::string::npos) << r.soEventsText();
  if (!HasFailure()) {
    std::error_code ec;
    std::filesystem::remove_all(soProjectCopy.substr(0, soProjectCopy.rfind('/')), ec);
  }
}

// A real assembler's project (MIRA's, with tag types and DS items of its own)
// opened in the editor and saved: the saved ace file holds every tag block,
// tag and DS item of the input (compare_ace_tags.py, with Biopython), and the
// load said once which tag types it added.
TEST_F(Editor, AnotherAssemblersProjectSurvivesAnEditorSave) {
  char szDir[] = "/tmp/sorvelMiraXXXXXX";
  const std::string soTop = mkdtemp(szDir);
  removedAtExit::add(soTop);
  ASSERT_EQ(nRun("cp -r '" SORVEL_REALDATA "/mira_arab' '" + soTop + "/' && chmod -R u+w '" + soTop + "'"), 0);
  const std::string soEditDirOfMira = soTop + "/mira_arab/edit_dir";
  std::ofstream(soTop + "/save") << "save arab.ace.1\nquit\n";
  {
    editorRun r(soEditDirOfMira, {"-ace", "arab.ace"}, "", {"SORVEL_TEST_EDIT_COMMANDS=" + soTop + "/save"});
    ASSERT_TRUE(r.bWaitForEvent("saved arab.ace.1")) << soReadFile(r.soErr);
    EXPECT_EQ(r.nExitStatus(), 0) << soReadFile(r.soErr);
    const std::string soOut = soReadFile(r.soOut) + soReadFile(r.soErr);
    EXPECT_NE(soOut.find("This assembly has tags of types that sorvel did not know."), std::string::npos) << soOut;
    EXPECT_NE(soOut.find("HAF3: 293 read tags, 0 consensus tags"), std::string::npos) << soOut;
  }
  EXPECT_EQ(nRun("/usr/bin/python3 " COMPARE_ACE_TAGS " '" + soEditDirOfMira + "/arab.ace' '" + soEditDirOfMira +
                 "/arab.ace.1' >&2"),
            0);
}

}  // namespace
