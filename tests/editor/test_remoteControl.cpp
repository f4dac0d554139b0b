// The editor's parts that need no window: the remote-control line assembly
// and commands, and the ace-file list of the chooser.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../removedAtExit.h"
#include "aceFileList.h"
#include "assembly.h"
#include "chooseContig.h"
#include "childRun.h"
#include "contig.h"
#include "editAction.h"
#include "exitSorvel.h"
#include "locatedFragment.h"
#include "remoteControl.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "tagTypes.h"
#include "vek_exception.h"

namespace {

// Collects what addBytes produces: complete lines, and lines refused for being too long.
struct fedLines {
  std::vector<std::string> aLines;
  std::vector<std::string> aTooLong;
};

// A command split over pieces is joined, with its "\r\n" kept. A trailing piece with no newline is
// held until bTakeLastLine, which returns it once.
TEST(RemoteLineBuffer, LinesAcrossPiecesAndTheEndOfInput) {
  remoteLineBuffer buffer;
  fedLines f;
  // "Scro" and "ll Contig1 5\r" join with the next piece's "\n". " c 2" extends "Scroll" to
  // "Scroll c 2", which stays unterminated.
  for (const char* sz : {"Scro", "ll Contig1 5\r", "\nPopupTraces r 1\nScroll", " c 2"})
    buffer.addBytes(sz, strlen(sz), f.aLines, f.aTooLong);
  EXPECT_EQ(f.aLines, (std::vector<std::string>{"Scroll Contig1 5\r\n", "PopupTraces r 1\n"}));
  std::string soLast;
  ASSERT_TRUE(buffer.bTakeLastLine(soLast));
  EXPECT_EQ(soLast, "Scroll c 2");
  // The second call returns false because the held tail has already been taken.
  EXPECT_FALSE(buffer.bTakeLastLine(soLast));
  EXPECT_TRUE(f.aTooLong.empty());
}

// A line of exactly nMaxRemoteCommandLength bytes plus its newline is accepted. A longer line is
// reported once and dropped up to its newline, even across pieces.
TEST(RemoteLineBuffer, ALineTooLongIsRefusedWholeAndOnce) {
  remoteLineBuffer buffer;
  fedLines f;
  const std::string soLongest(nMaxRemoteCommandLength, 'a');
  // The 300000 x's have no newline, so the refused line continues into the next piece.
  const std::string soBytes = soLongest + "\n" + std::string(300000, 'x');
  buffer.addBytes(soBytes.data(), soBytes.size(), f.aLines, f.aTooLong);
  // still inside the refused line in the next piece
  const std::string soRest = std::string(1000, 'y') + "\nScroll c 1\n";
  buffer.addBytes(soRest.data(), soRest.size(), f.aLines, f.aTooLong);
  // The 1000 y's belong to the refused line, so the next accepted line is "Scroll c 1\n".
  EXPECT_EQ(f.aLines, (std::vector<std::string>{soLongest + "\n", "Scroll c 1\n"}));
  ASSERT_EQ(f.aTooLong.size(), 1u);
  // The reported entry starts with the refused line's first bytes.
  EXPECT_EQ(f.aTooLong[0].substr(0, 3), "xxx");

  // a refused line that the other side ends without newline gives nothing
  remoteLineBuffer other;
  const std::string soHuge(nMaxRemoteCommandLength + 1, 'z');
  other.addBytes(soHuge.data(), soHuge.size(), f.aLines, f.aTooLong);
  std::string soLast;
  // A refused line that ends without a newline is not handed back at the end of input.
  EXPECT_FALSE(other.bTakeLastLine(soLast));
}

// Names ending in ".ace", ".aceb" or ".ace." plus digits qualify. A name with any other suffix
// after ".ace" does not, and neither does "xace", which has no dot before "ace".
TEST(AceFileList, NamesThatQualify) {
  const struct {
    const char* szName;
    bool bQualifies;
  } aCases[] = {{"x.ace", true},          {"x.ace.12", true},       {"x.ace.12.wrk", false},
                {"x.ace.out", false},     {"x.ace.err", false},     {"x.ace.aview", false},
                {"x.ace.fasta", false},   {"x.fasta.ace", true},    {"x.ace.log", false},
                {"a.aceb", true},         {"x.ace.unpadded_transfer_table", false},
                {"xace", false},          {"notes.txt", false}};
  // The name is streamed on failure so the failing case can be identified.
  for (const auto& c : aCases) EXPECT_EQ(bIsAceFileName(c.szName), c.bQualifies) << c.szName;
}

// The ".wrk" file is the newest but does not qualify, so the order by time is a.ace.1 (3000),
// c.ace (2000), b.ace (1000).
TEST(AceFileList, NewestFirstAndAnUnreadableDirectory) {
  char szDir[] = "/tmp/aceFileListXXXXXX";
  // mkdtemp fills in the X's in place; the directory is registered for removal at exit.
  const std::string soDir = mkdtemp(szDir);
  removedAtExit::add(soDir);
  const struct {
    const char* szName;
    time_t tModified;
  } aFiles[] = {{"b.ace", 1000}, {"a.ace.1", 3000}, {"a.ace.1.wrk", 4000}, {"c.ace", 2000}};
  for (const auto& f : aFiles) {
    const std::string soPath = soDir + "/" + f.szName;
    // The temporary ofstream writes one byte and closes at the end of the statement, before utime
    // sets the times.
    std::ofstream(soPath) << "x";
    // Both the access and modification times get the same value.
    utimbuf times{f.tModified, f.tModified};
    ASSERT_EQ(utime(soPath.c_str(), &times), 0);
  }
  std::vector<std::string> aNames;
  for (const filenamePlus& f : aGetListOfAceFiles(soDir, nullptr)) aNames.push_back(f.soName);
  EXPECT_EQ(aNames, (std::vector<std::string>{"a.ace.1", "c.ace", "b.ace"}));
  // A directory that cannot be read throws InputDataError rather than returning an empty list.
  EXPECT_THROW(aGetListOfAceFiles(soDir + "/missing", nullptr), InputDataError);
  filenamePlus f;
  f.soName = "a.ace";
  f.stat_.st_mtime = 0;
  const std::string soItem = soAceFileListItem(f);
  // Only the last 9 characters are checked: four spaces, then the name. The time text before them
  // is not checked.
  EXPECT_EQ(soItem.substr(soItem.size() - 9), "    a.ace");
}

// Loads the small test assembly in a child: reads read1 and read2 in
// Contig1, read3 alone in Contig2.
void loadSmallAssembly(const sorvelTestTree& tree) {
  startRunIn(tree);
  // The tag-type check is installed before the tag types are saved.
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  saveTagTypes(sorvelResources::pCurrentResources_);
  // PHD files are turned off, so only the ace file is read.
  sorvelParameters::pGlobalSorvelParameters_->bUsePhdFiles_ = false;
  // The result is not kept; the object is reached afterwards through SorVel::pGlobalSorVel_.
  new SorVel();
  SorVel::pGlobalSorVel_->openAssemblyFile(SORVEL_TEST_DATA "/small.ace");
  CHILD_CHECK(SorVel::pGlobalSorVel_->pAssembly_ != nullptr);
}

// Runs each refused command and checks its message on stderr; then the
// first and last base of the contig and a read's first base, which are
// carried out.
void checkRemoteMessages(const std::string& soErrFile) {
  // The unpadded end index is the top of the valid scroll range. For example, if it is 20, then 21
  // is refused with "range is 1 to 20".
  const int nLength = SorVel::pGlobalSorVel_->pAssembly_->pGetContig(0)->nGetUnpaddedEndIndex();
  const std::string soLength = std::to_string(nLength);
  // Each pair holds a command and a substring its refusal must write to stderr.
  const std::pair<std::string, std::string> aCases[] = {
      {"   \n", "Some other program sent a null command to sorvel:  "},
      {"scroll Contig1 1\n",
       "unrecognized command: scroll acceptable commands are Scroll and PopupTraces"},
      {"Scroll\n", "incomplete scroll command"},
      {"Scroll Nope 1\n", "contig not found by sorvel:\nScroll Nope 1\n"},
      {"Scroll Contig1\n", "incomplete scrol command to sorvel (missing base position)"},
      {"Scroll Contig1 1x\n", "non-numeric consensus position:\nScroll Contig1 1x\n"},
      {"Scroll Contig1 0\n",
       "out of range.  Command to sorvel is\nScroll Contig1 0\n but range is 1 to " + soLength},
      {"Scroll Contig1 " + std::to_string(nLength + 1) + "\n", " but range is 1 to " + soLength},
      {"PopupTraces read1\n", "Some other program sent incomplete PopupTraces command"},
      {"PopupTraces nope 1\n",
       "Some other program sent command PopupTraces but couldn't find read nope"},
      {"PopupTraces read1 x\n", "but read position x wasn't numeric"},
      {"PopupTraces read1 9\n", "but position must be between 1 and 7"},
  };
  for (const auto& c : aCases) {
    // stderr is reopened and truncated for every case, so each search sees only that command's
    // messages.
    CHILD_CHECK(freopen(soErrFile.c_str(), "w", stderr) != nullptr);
    carryOutRemoteCommand(c.first.c_str());
    // The message is flushed before the file is read back.
    fflush(stderr);
    // The child prints the command and what was written, then exits with 2, which fails the
    // parent's expected exit code of 0.
    if (soFileContents(soErrFile).find(c.second) == std::string::npos) {
      fprintf(stdout, "missing message for %s: %s\n", c.first.c_str(),
              soFileContents(soErrFile).c_str());
      _Exit(2);
    }
  }
  CHILD_CHECK(freopen(soErrFile.c_str(), "w", stderr) != nullptr);
  // Both ends of the range, 1 and the contig length, are accepted, so no range message may appear.
  carryOutRemoteCommand("Scroll Contig1 1\n");
  carryOutRemoteCommand(("Scroll Contig1 " + soLength + "\n").c_str());
  // A valid read position with no window reports that the traces window is not available.
  carryOutRemoteCommand("PopupTraces read2 1\n");
  fflush(stderr);
  const std::string soMessages = soFileContents(soErrFile);
  CHILD_CHECK(soMessages.find("range") == std::string::npos);
  CHILD_CHECK(soMessages.find("The traces window is not available") != std::string::npos);
}

// Runs in a child because exitSorvel ends the process; the empty pattern accepts any stderr.
TEST(RemoteCommandDeathTest, EachRefusalHasItsMessage) {
  sorvelTestTree tree;
  const std::string soErrFile = tree.soRoot_ + "/messages";
  EXPECT_EXIT(
      {
        loadSmallAssembly(tree);
        checkRemoteMessages(soErrFile);
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(RemoteSocket, TakesTheNextFreePortOnLoopbackAndWritesIt) {
  int nFirstPort = 0;
  // Port 0 lets the system choose, and nFirstPort receives the port actually bound.
  const int fdFirst = nCreateSocket(0, nFirstPort);  // the system's choice
  ASSERT_GE(fdFirst, 0);
  int nBound = 0;
  // With the first port still held, asking for it binds a higher free port, at most 1000 above.
  const int fdSecond = nCreateSocket(nFirstPort, nBound);  // held: one up or further
  EXPECT_GT(nBound, nFirstPort);
  EXPECT_LE(nBound, nFirstPort + 1000);
  sockaddr_in address{};
  socklen_t nLength = sizeof(address);
  ASSERT_EQ(getsockname(fdSecond, reinterpret_cast<sockaddr*>(&address), &nLength), 0);
  // The socket is bound to the loopback address only.
  EXPECT_EQ(ntohl(address.sin_addr.s_addr), INADDR_LOOPBACK);
  close(fdFirst);
  close(fdSecond);

  // The port file is written in the current directory, so the test switches to a temporary
  // directory and then restores the old one.
  char szDir[] = "/tmp/portFileXXXXXX";
  char szOld[4096];
  ASSERT_NE(getcwd(szOld, sizeof(szOld)), nullptr);
  const std::string soOld = szOld;
  ASSERT_NE(mkdtemp(szDir), nullptr);
  removedAtExit::add(szDir);
  ASSERT_EQ(chdir(szDir), 0);
  EXPECT_TRUE(bWritePortFile(nBound));
  // The file holds just the decimal port number.
  EXPECT_EQ(soFileContents("sorvelSocketLocalPortNumber"), std::to_string(nBound));
  ASSERT_EQ(chdir(soOld.c_str()), 0);
}

// An editor that ends takes its port file with it, wherever its current
// directory is by then; a file that another editor has written over since
// stays.
TEST(RemoteSocketDeathTest, PortFileGoesWhenTheEditorEnds) {
  char szDir[] = "/tmp/portFileXXXXXX";
  ASSERT_NE(mkdtemp(szDir), nullptr);
  removedAtExit::add(szDir);
  const std::string soPortFile = std::string(szDir) + "/sorvelSocketLocalPortNumber";
  // Each case runs in its own child, then checks the file from the parent.
  for (bool bOverwritten : {false, true}) {
    SCOPED_TRACE(bOverwritten ? "written over" : "own");
    // The child moves to "/" before exiting, so the removal cannot depend on the current
    // directory. In the written-over case, the contents are replaced with 4322 first.
    EXPECT_EXIT(
        {
          CHILD_CHECK(chdir(szDir) == 0);
          CHILD_CHECK(bWritePortFile(4321));
          CHILD_CHECK(chdir("/") == 0);
          if (bOverwritten) std::ofstream(soPortFile) << "4322";
          exitSorvel(0);
        },
        ::testing::ExitedWithCode(0), "");
    struct stat st;
    // After the child has exited, the file exists only if it was written over.
    EXPECT_EQ(stat(soPortFile.c_str(), &st) == 0, bOverwritten);
  }
}

}  // namespace
