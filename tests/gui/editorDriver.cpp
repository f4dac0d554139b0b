// Runs the built editor on a private X server against a generated sample
// project: start-up statuses, the main window's contig rows and choices,
// the ace-file chooser, and remote control over the socket. The editor
// records its main window's rows and choices, and the state of each aligned
// reads window after it is drawn, in $SORVEL_TEST_EVENTS.
#include <gtest/gtest.h>

#include "editorRun.h"

#include <X11/Xlib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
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
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  screenshot("editor_remote_control");
  EXPECT_FALSE(r.bEnded());
}

TEST_F(Editor, AceFileChooserListsAceFilesNewestFirst) {
  char szDir[] = "/tmp/sorvelChooserXXXXXX";
  const std::string soDir = mkdtemp(szDir);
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
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  nRun("xdotool mousemove 60 32 click --repeat 2 --delay 80 1");
  EXPECT_TRUE(r.bWaitForEvent("contig row Contig1")) << r.soEventsText();
}

TEST_F(Editor, EmptyDirectoryShowsTheChooserWithItsReason) {
  char szDir[] = "/tmp/sorvelChooserEmptyXXXXXX";
  editorRun r(mkdtemp(szDir), {"-nophd"});
  ASSERT_TRUE(r.bWaitForEvent("no ace files")) << soReadFile(r.soErr);
  EXPECT_EQ(nRun("xdotool search --sync --name 'Ace Files' >/dev/null"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  screenshot("editor_no_ace_files");
  EXPECT_FALSE(r.bEnded());
}

}  // namespace
