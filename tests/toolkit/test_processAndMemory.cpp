/*
 * Checks the toolkit's process and memory helpers: reading ps-style listings into a process table,
 * ordering a process tree for killing, killing live trees, memory and elapsed-time reports, and
 * starting child programs and waiting for them. Tests that change toolkit hooks first copy the
 * whole hooks struct and assign it back afterwards, so later tests see the hooks as they were.
 * Several tests fork real processes, rely on Linux /proc and PR_SET_CHILD_SUBREAPER, and reap
 * every child with waitpid. Captured stderr is compared character for character, so any change to
 * the toolkit's message wording has to be mirrored here.
 */
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "getProcessTree.h"
#include "killListOfProcessesAndDescendants.h"
#include "killListOfProcessesAndDescendants2.h"
#include "printMemory.h"
#include "printTime.h"
#include "runProgramAndWait.h"
#include "tempDirectory.h"
#include "toolkitHooks.h"
#include "toolkitTestHelpers.h"

namespace {

// Parses listing text through a stdio stream that fmemopen opens on the string's own bytes, so
// readProcessListing reads it exactly as it would read ps output. fmemopen does not copy the
// buffer, so soListing must stay alive until the stream is closed. The const_cast only satisfies
// fmemopen's char* parameter, because mode "r" never writes. The stream is closed on both the
// normal path and the throwing path.
processTable tableFromListing(const std::string& soListing) {
  processTable table;
  FILE* pListing = fmemopen(const_cast<char*>(soListing.data()), soListing.size(), "r");
  try {
    readProcessListing(pListing, table);
  } catch (...) {
    // A missing or unusable header makes readProcessListing throw, so the stream is closed here
    // before the exception is passed on.
    fclose(pListing);
    throw;
  }
  fclose(pListing);
  return table;
}

// The header follows the ps -l column layout, and PID and PPID are found by their header
// positions. The error texts count fields from zero: F is 0, S is 1, UID is 2, PID is 3 and PPID
// is 4. A row too short to hold PPID, and rows whose PID or PPID is not a number, are reported and
// dropped rather than thrown. Only the first and last rows reach the table.
TEST(ProcessListing, ColumnsAndBadLines) {
  const std::string soListing =
      "F S UID PID PPID C PRI NI ADDR SZ WCHAN TTY TIME CMD\n"
      "0 S 1000 4321 4000 0 80 0 - 1234 - pts/0 00:00:01 bash\n"
      "0 S 1000 4322\n"
      "0 S 1000 x4 4000 0 80 0 - 1 - pts/0 00:00:00 a\n"
      "0 S 1000 4323 y 0 80 0 - 1 - pts/0 00:00:00 b\n"
      "0 R 1000 4330 4321 0 80 0 - 1 - pts/0 00:00:00\n";
  // Bad rows are reported on stderr rather than thrown, so stderr is captured before the parse and
  // read back right after it.
  testing::internal::CaptureStderr();
  const processTable table = tableFromListing(soListing);
  const std::string soErrors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(table.aPids_, (std::vector<int>{4321, 4330}));
  EXPECT_EQ(table.aParentPids_, (std::vector<int>{4000, 4321}));
  ASSERT_EQ(table.aNames_.size(), 2u);
  EXPECT_EQ(s(table.aNames_[0]), "bash");
  EXPECT_EQ(s(table.aNames_[1]), "00:00:00");  // short line: its last word
  // The expected text is exact, including the double space after "problem:" and the first
  // "error:", the single space after the second "error:", and the blank line after each report.
  EXPECT_EQ(soErrors,
            "problem:  couldn't find PID and PPID fields on this line: 0 S 1000 4322\n\n"
            "error:  couldn't understand field 3 in line 0 S 1000 x4 4000 0 80 0 - 1 - pts/0 "
            "00:00:00 a\n\n"
            "error: couldn't understand field 4 in line 0 S 1000 4323 y 0 80 0 - 1 - pts/0 "
            "00:00:00 b\n\n");

  // When the header has no CMD column, every name is the fixed text shown here instead of a word
  // from the row.
  const processTable tableNoCmd = tableFromListing("PID PPID\n5 1\n");
  ASSERT_EQ(tableNoCmd.aNames_.size(), 1u);
  EXPECT_EQ(s(tableNoCmd.aNames_[0]), "couldn't find");
}

// Both bad headers must surface as InputDataError, so a caller can recover instead of the program
// ending. Only the empty-listing case is also checked on stderr.
TEST(ProcessListing, MissingHeaderIsAnErrorNotAnExit) {
  testing::internal::CaptureStderr();
  EXPECT_THROW(tableFromListing(""), InputDataError);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "could not read header line of ps so can't terminate ombryQuelp\n"),
            std::string::npos);
  // A try/catch is used here instead of EXPECT_THROW so the message can be inspected. rfind with
  // position 0 is a prefix test, because the message goes on to name a file.
  try {
    tableFromListing("UID PID CMD\n1 2 x\n");
    FAIL() << "no exception";
  } catch (const InputDataError& e) {
    EXPECT_EQ(messageOf(e).rfind(
                  "could not find PID or PPID in ps header so can't terminate processes\n(File '",
                  0),
              0u);
  }
}

// Reads the live process table of the system. This test process must appear in it with the parent
// id the kernel reports.
TEST(ProcessListing, ListsThisProcessWithoutATerminal) {
  processTable table;
  readProcessTable(table);
  bool bFound = false;
  for (size_t n = 0; n < table.aPids_.size(); ++n)
    if (table.aPids_[n] == getpid()) {
      bFound = true;
      EXPECT_EQ(table.aParentPids_[n], getppid());
    }
  EXPECT_TRUE(bFound);
}

// Process 100 is not itself listed; its children are 200 and 201, and 300 is a child of 200.
// Process 999 is unrelated, and 10 and 11 are each other's parent.
TEST(KillOrder, DescendantsFirstInListingOrder) {
  processTable table;
  table.aPids_ = {200, 300, 201, 999, 10, 11};
  table.aParentPids_ = {100, 200, 100, 1, 11, 10};
  table.aNames_.assign(6, RWCString("x"));
  // Descendants come before their ancestors, and siblings keep listing order: 200's child 300
  // comes first, then 200, then 201, and the root 100 comes last.
  EXPECT_EQ(aGetKillOrder(table, 100), (std::vector<int>{300, 200, 201, 100}));
  EXPECT_EQ(aGetKillOrder(table, 12345), (std::vector<int>{12345}));
  // A cycle in the parent relation is walked once.
  EXPECT_EQ(aGetKillOrder(table, 10), (std::vector<int>{11, 10}));
}

// The ids a child process writes into a pipe.
std::vector<int> readIds(int nFd, size_t nCount) {
  // Loops because a pipe read may return fewer bytes than asked. It stops on end of file or on
  // error, and any ints not filled stay 0 because the vector is value-initialised. The caller
  // catches that 0 with ASSERT_GT.
  std::vector<int> aIds(nCount);
  size_t nBytes = 0;
  char* p = reinterpret_cast<char*>(aIds.data());
  while (nBytes < nCount * sizeof(int)) {
    const ssize_t n = read(nFd, p + nBytes, nCount * sizeof(int) - nBytes);
    if (n <= 0) break;
    nBytes += static_cast<size_t>(n);
  }
  return aIds;
}

// Polls with WNOHANG 500 times at 10 ms, about 5 s in all. If the process has not ended by then,
// it is killed and reaped so no stray process or zombie outlives the test, and the result is
// false. waitpid only works on this process's own children, or on processes reparented to it.
bool bEndedBySigkill(pid_t nPid) {
  int nStatus = 0;
  for (int nTry = 0; nTry < 500; ++nTry) {
    const pid_t nDone = waitpid(nPid, &nStatus, WNOHANG);
    if (nDone == nPid) return WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGKILL;
    usleep(10000);
  }
  kill(nPid, SIGKILL);
  waitpid(nPid, &nStatus, 0);
  return false;
}

// A minimal vector with the members the templates use.
struct intVector {
  std::vector<int> a_;
  int length() const { return static_cast<int>(a_.size()); }
  int operator[](size_t n) const { return a_[n]; }
};

TEST(KillProcesses, KillsRunningTreesOnly) {
  // Orphaned grandchildren come back to this process, so they can be reaped.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);

  // The pipe carries the grandchild's id from the first child to the test process, because only
  // the first child learns that id from fork.
  int aPipe[2];
  ASSERT_EQ(pipe(aPipe), 0);
  const pid_t nFirst = fork();
  ASSERT_GE(nFirst, 0);
  // The child branches never return into the test framework; they pause until a signal ends them.
  if (nFirst == 0) {
    const pid_t nGrandchild = fork();
    if (nGrandchild == 0) {
      for (;;) pause();
    }
    const int nId = static_cast<int>(nGrandchild);
    // If the write fails, the child exits with status 2. The parent then reads no id, gets 0, and
    // ASSERT_GT fails.
    if (write(aPipe[1], &nId, sizeof(nId)) != sizeof(nId)) _exit(2);
    for (;;) pause();
  }
  const pid_t nSecond = fork();
  ASSERT_GE(nSecond, 0);
  if (nSecond == 0) {
    for (;;) pause();
  }
  const pid_t nGone = fork();
  ASSERT_GE(nGone, 0);
  // This child exits at once and is reaped before the kill, so its id names no running process
  // when the list is processed.
  if (nGone == 0) _exit(0);
  int nStatus = 0;
  waitpid(nGone, &nStatus, 0);

  // The parent closes its own write end so the read can reach end of file if the first child dies
  // without writing. Otherwise the parent's copy would keep the pipe open and the read would block
  // forever.
  close(aPipe[1]);
  const int nGrandchild = readIds(aPipe[0], 1)[0];
  close(aPipe[0]);
  ASSERT_GT(nGrandchild, 0);

  intVector aList;
  aList.a_ = {static_cast<int>(nGone), static_cast<int>(nFirst), static_cast<int>(nSecond)};
  testing::internal::CaptureStderr();
  // Passes intVector as the template's list type. All three ids are passed, but the grandchild is
  // not in the list and must be found through the process tree.
  killListOfProcessesAndDescendants(aList);
  const std::string soErrors = testing::internal::GetCapturedStderr();

  EXPECT_TRUE(bEndedBySigkill(nFirst));
  EXPECT_TRUE(bEndedBySigkill(nSecond));
  // This waitpid can only reap the grandchild because the subreaper setting made the grandchild
  // this process's child when its parent was killed.
  EXPECT_TRUE(bEndedBySigkill(nGrandchild));
  // The id that had already ended is not signalled, so nothing is reported.
  EXPECT_EQ(soErrors, "");
  // The subreaper setting is turned back off so later tests do not collect orphans.
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// A plain number is taken as KB, and the suffixes m, g and t scale by 1000, 1000000 and 1000000000
// whatever their case. For example, 512m gives 512000 and 1.5g gives 1500000. A trailing '+' is
// accepted, but the suffix k is rejected. The value 20.0t, which is 20000000000 KB, needs a 64-bit
// long.
TEST(MemoryReport, ConvertsTopSizes) {
  const struct {
    const char* szWord;
    bool bConverts;
    long lKB;
  } aCases[] = {{"123456", true, 123456},
                {"512m", true, 512000},
                {"1.5g", true, 1500000},
                {"2.5M+", true, 2500},
                {"20.0t", true, 20000000000L},
                {"21474836480", true, 21474836480L},
                {"abc", false, 0},
                {"xg", false, 0},
                {"12k", false, 0},
                {"", false, 0}};
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szWord);
    // The -1 only marks that the call has not yet written a value. The result is compared only
    // when the conversion succeeds.
    long lKB = -1;
    EXPECT_EQ(bConvertTopMemoryField(RWCString(c.szWord), lKB), c.bConverts);
    if (c.bConverts) {
      EXPECT_EQ(lKB, c.lKB);
    }
  }
}

TEST(MemoryReport, PSLineAndRecords) {
  // reportPSMemory keeps its state in these globals between calls, so they are reset to make the
  // first report start from zero.
  nLastPSMemoryKB = 0;
  nMemoryToExcludeKB = 0;
  nNumberOfReadsDebug = 0;
  lSumOfReadLengths = 0;
  std::ostringstream out;
  reportPSMemory("memory", "nothing", 12345, out);
  // Against a previous value of 0, the difference is the whole 12345 KB. Although the read count
  // is 0, the line shows 1 read, and diff/read is 12345 × 1000 / 1 = 12345000.
  EXPECT_EQ(out.str(),
            "memory nothing PS memory = 12,345 KB, diff = 12,345 KB diff/read = 12345000 excess "
            "memory per read: 12345000 number of reads: 1 sum of read lengths: 0 avg read "
            "length: 0 excluding 0 KB additional excluded memory 0 KB\n");

  // With "diff", the 7655 KB grown since the last report (20000 − 12345) is added to the
  // exclusion. A second 20000 adds nothing, because the difference is 0. With "total", the whole
  // 20000 is added, giving 27655.
  reportPSMemory("a", "diff", 20000, out);
  EXPECT_EQ(nMemoryToExcludeKB, 7655);
  reportPSMemory("a", "diff", 20000, out);
  EXPECT_EQ(nMemoryToExcludeKB, 7655);
  reportPSMemory("a", "total", 20000, out);
  EXPECT_EQ(nMemoryToExcludeKB, 27655);

  // Products that do not fit in 32 bits.
  out.str("");
  nMemoryToExcludeKB = 0;
  nLastPSMemoryKB = 0;
  reportPSMemory("big", "nothing", 30000000000L, out);
  // 30000000000 KB × 1000 is 30000000000000, which must appear in full rather than wrapped.
  EXPECT_NE(out.str().find("diff/read = 30000000000000 "), std::string::npos) << out.str();
}

// The run-output hook returns this stream, so printMemory's output can be read back. It is emptied
// with str("") before each use.
std::ostringstream memoryOut;
std::ostream* pMemoryOut() { return &memoryOut; }
const char* szPlan9() { return "plan9"; }

TEST(MemoryReport, WritesToTheRunOutput) {
  toolkitHooks& hooks = getToolkitHooks();
  const toolkitHooks saved = hooks;
  hooks.pfnRunOutputStream = pMemoryOut;

  memoryOut.str("");
  EXPECT_NO_THROW(printMemory("memory", "nothing"));
  const std::string soReport = memoryOut.str();
  // Either a full report or one line saying what could not be read.
  const bool bComplete = soReport.size() >= 31 &&
                         soReport.compare(soReport.size() - 31, 31,
                                          "------------------------------\n") == 0;
  const bool bOneLine = !soReport.empty() && soReport.find('\n') == soReport.size() - 1;
  EXPECT_TRUE(bComplete || bOneLine) << soReport;

  // The operating-system hook is given a name the report does not recognise, so the whole output
  // is one fixed line.
  hooks.pfnOperatingSystemName = szPlan9;
  memoryOut.str("");
  printMemory("memory", "nothing");
  EXPECT_EQ(memoryOut.str(), "unrecognized operating system: plan9\n");

  // ADD_FAILURE is used rather than FAIL because FAIL would return before the hooks are assigned
  // back below.
  try {
    printMemory("memory", "everything");
    ADD_FAILURE() << "no exception";
  } catch (const InputDataError& e) {
    EXPECT_EQ(messageOf(e), "soWhatToExclude must be total, diff, or nothing but is everything\n");
  }
  hooks = saved;
}

// The report read from the process's own record gives the size ps shows,
// and ends as the full report does.
TEST(MemoryReport, FromProcessStatusAsPsShowsIt) {
  toolkitHooks& hooks = getToolkitHooks();
  const toolkitHooks saved = hooks;
  hooks.pfnRunOutputStream = pMemoryOut;
  memoryOut.str("");
  nLastPSMemoryKB = 0;
  printMemoryFromProcessStatus("here", "nothing");
  const long lReported = nLastPSMemoryKB;
  // In "vsz=", the empty header name stops ps from printing a header line, so fscanf reads the
  // number directly. vsz is given in KB.
  const std::string soCommand = "ps -o vsz= -p " + std::to_string(long(getpid()));
  FILE* pPs = popen(soCommand.c_str(), "r");
  ASSERT_NE(pPs, nullptr);
  long lPs = -1;
  const bool bRead = fscanf(pPs, "%ld", &lPs) == 1;
  pclose(pPs);
  // The hooks are restored before GTEST_SKIP, because GTEST_SKIP returns from the test. The 1024
  // KB margin allows for memory changing between the two reads.
  hooks = saved;
  if (!bRead) GTEST_SKIP() << "no ps here";
  EXPECT_NEAR(lReported, lPs, 1024);
  const std::string soReport = memoryOut.str();
  EXPECT_EQ(soReport.rfind("here nothing PS memory = ", 0), 0u) << soReport;
  EXPECT_EQ(soReport.substr(soReport.size() - 31), "------------------------------\n");
}

// The start time that printTime reads and resets through the hooks. setMark is the reset hook, so
// its effect shows up in tMark.
time_t tMark = 0;
void setMark(time_t t) { tMark = t; }

TEST(TimeReport, ElapsedTimeLines) {
  // Up to 60 seconds are printed as a bare count. From 61 on, the form is minutes:seconds with
  // two-digit seconds, so 61 gives 1:01, and 3725 gives 62:05 because minutes do not roll over
  // into hours.
  EXPECT_EQ(s(soFormatElapsedTime("time for sorvel to start:", 0)), "time for sorvel to start: 0\n");
  EXPECT_EQ(s(soFormatElapsedTime("step", 60)), "step 60\n");
  EXPECT_EQ(s(soFormatElapsedTime("step", 61)), "step 1:01\n");
  EXPECT_EQ(s(soFormatElapsedTime("step", 3725)), "step 62:05\n");

  toolkitHooks& hooks = getToolkitHooks();
  const toolkitHooks saved = hooks;
  // The start time is set 125 s in the past, so the line should read 2:05. The "2:0" prefix
  // tolerates the clock ticking during the test. The "%s%n" in the label must come out literally,
  // not be used as a format. Afterwards, the mark must have been reset to about now.
  tMark = time(nullptr) - 125;
  hooks.ptStartTime = &tMark;
  hooks.pfnSetStartTime = setMark;
  testing::internal::CaptureStderr();
  printTime("%s%n label");
  const std::string soLine = testing::internal::GetCapturedStderr();
  EXPECT_EQ(soLine.rfind("%s%n label 2:0", 0), 0u) << soLine;
  EXPECT_LE(time(nullptr) - tMark, 1);
  hooks = saved;
}

}  // namespace

// A program's end told apart: its exit status, the signal that ended it,
// or the reason it could not be started; the words reach it as they are.
// A program started without waiting writes its standard output to the file
// while the caller goes on; waiting gives the status nRunProgramAndWait
// would, and one killed before it ends is told apart.
TEST(ProgramStartedWithoutWaiting, OutputToTheFileAndTheStatusOnWaiting) {
  tempDirectory dir;
  const std::string soOut = dir.path() + "/out";
  // Under sh -c, "$0" is the next argument. It comes back unexpanded, showing that no shell
  // re-parses the words. Exit status 3 is returned by the wait.
  const pid_t pid = startProgramWithOutputTo({"/bin/sh", "-c", "echo \"$0\"; exit 3", "a b;$(x)"}, soOut);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(nWaitForProgram(pid), 3);
  std::ifstream in(soOut);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "a b;$(x)\n");

  const pid_t pidSleeping = startProgramWithOutputTo({"/bin/sh", "-c", "sleep 30"}, soOut);
  ASSERT_GT(pidSleeping, 0);
  ASSERT_EQ(kill(pidSleeping, SIGKILL), 0);
  // A child killed by signal 9 yields 128 + 9, which is 137.
  EXPECT_EQ(nWaitForProgram(pidSleeping), 128 + SIGKILL);

  // A program that cannot be started yields 127. An output file that cannot be opened, or an empty
  // argument list, yields -1 and no process.
  EXPECT_EQ(nWaitForProgram(startProgramWithOutputTo({"/nonexistent-dir/program"}, soOut)), 127);
  EXPECT_EQ(startProgramWithOutputTo({"/bin/true"}, dir.path() + "/no-such-dir/out"), -1);
  EXPECT_EQ(startProgramWithOutputTo({}, soOut), -1);
}

// A signal is reported in its 128 + signal form with a note, as in "137 (ended by signal 9)". A
// failed start keeps its errno, here ENOENT. bSucceeded is true only for an exit with status 0.
TEST(ProgramEnd, ExitSignalAndFailedStartAreToldApart) {
  const struct {
    std::vector<std::string> aArgv;
    programEnd::kind eKind;
    int nStatus, nErrno;
    const char* szDescription;
  } aCases[] = {
      {{"/bin/sh", "-c", "exit 0"}, programEnd::eExited, 0, 0, "0"},
      {{"/bin/sh", "-c", "exit 3"}, programEnd::eExited, 3, 0, "3"},
      {{"/bin/sh", "-c", "kill -KILL $$"}, programEnd::eSignalled, 9, 0, "137 (ended by signal 9)"},
      {{"/nonexistent-dir/program", "a b; rm -rf x"}, programEnd::eNotStarted, 0, ENOENT,
       "127 (the program could not be started)"},
      {{"/bin/sh", "-c", "test \"$0\" = 'a b;$(x)'", "a b;$(x)"}, programEnd::eExited, 0, 0, "0"},
  };
  for (const auto& c : aCases) {
    const programEnd end = runProgramAndWaitForItsEnd(c.aArgv);
    EXPECT_EQ(end.eKind, c.eKind) << c.aArgv[0];
    EXPECT_EQ(end.nStatus, c.nStatus) << c.aArgv[0];
    EXPECT_EQ(end.nErrno, c.nErrno) << c.aArgv[0];
    EXPECT_EQ(end.soDescription(), c.szDescription);
    EXPECT_EQ(end.bSucceeded(), c.eKind == programEnd::eExited && c.nStatus == 0);
  }
}

namespace {

// the process id a file holds, -1 while it holds none
long lPidInFile(const std::string& soFile) {
  // The stream fails if the file is missing, empty or not a number, and any of these gives -1.
  std::ifstream in(soFile);
  long l = -1;
  in >> l;
  return in ? l : -1;
}

long lWaitForPidInFile(const std::string& soFile) {
  // Polls up to 500 times at 10 ms, about 5 s, for a helper to write its id.
  for (int n = 0; n < 500; ++n) {
    const long l = lPidInFile(soFile);
    if (l > 0) return l;
    usleep(10000);
  }
  return -1;
}

// whether a process lives (a zombie does not), within about 5 s
bool bStillRunsAfterAWhile(long lPid) {
  // The state letter follows the ") " that closes the command name. rfind is used because the name
  // itself may contain ')'. A missing /proc entry gives an empty line and so false. True is
  // returned only if the process stays alive and not a zombie through 100 checks 50 ms apart.
  for (int n = 0; n < 100; ++n) {
    std::ifstream stat("/proc/" + std::to_string(lPid) + "/stat");
    std::string soStat;
    std::getline(stat, soStat);
    const size_t nAt = soStat.rfind(')');
    if (soStat.empty() || nAt == std::string::npos || soStat.compare(nAt + 2, 1, "Z") == 0) return false;
    usleep(50000);
  }
  return true;
}

}  // namespace

// A program's helpers end with it: what a helper left running when it
// ended is ended (unless the caller lets it go on), and when the run that
// waits for a helper dies, by SIGKILL or SIGTERM, the helper and what the
// helper started end too.
TEST(HelperPrograms, EndWithTheProgramAndWithTheRun) {
  tempDirectory dir;
  const std::string soPidFile = dir / "grandchild";
  // sh starts sleep in the background, writes its id to the file named by $0, and exits at once,
  // leaving the sleep behind.
  const std::vector<std::string> aLeaves = {"/bin/sh", "-c", "sleep 30 & echo $! > \"$0\"", soPidFile};
  EXPECT_TRUE(runProgramAndWaitForItsEnd(aLeaves).bSucceeded());
  long lGrandchild = lPidInFile(soPidFile);
  ASSERT_GT(lGrandchild, 0);
  EXPECT_FALSE(bStillRunsAfterAWhile(lGrandchild));
  // With false as the second argument, the leftover sleep must survive. kill with signal 0 only
  // tests that it exists, and the next line ends it.
  EXPECT_TRUE(runProgramAndWaitForItsEnd(aLeaves, false).bSucceeded());
  lGrandchild = lPidInFile(soPidFile);
  ASSERT_GT(lGrandchild, 0);
  EXPECT_EQ(kill(pid_t(lGrandchild), 0), 0);
  kill(pid_t(lGrandchild), SIGKILL);

  for (const int nSignal : {SIGKILL, SIGTERM}) {
    const std::string soHelper = dir / ("helper" + std::to_string(nSignal));
    const std::string soGrandchild = dir / ("grandchild" + std::to_string(nSignal));
    // Flushing before the fork keeps buffered stdio output from being written a second time by the
    // child.
    fflush(nullptr);
    const pid_t pidRun = fork();
    ASSERT_GE(pidRun, 0);
    if (pidRun == 0) {
      // the run: it waits for a helper that waits for what it started
      runProgramAndWaitForItsEnd(
          {"/bin/sh", "-c", "echo $$ > \"$0\"; sleep 30 & echo $! > \"$1\"; wait", soHelper, soGrandchild});
      // _exit keeps the forked child from running the test framework's exit handlers. The parent
      // kills the child before this line is normally reached.
      _exit(0);
    }
    const long lHelper = lWaitForPidInFile(soHelper);
    lGrandchild = lWaitForPidInFile(soGrandchild);
    ASSERT_GT(lHelper, 0);
    ASSERT_GT(lGrandchild, 0);
    kill(pidRun, nSignal);
    int nStatus = 0;
    waitpid(pidRun, &nStatus, 0);
    // The run must have died from the very signal sent, not exited by handling it.
    EXPECT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == nSignal) << nStatus;
    EXPECT_FALSE(bStillRunsAfterAWhile(lHelper)) << strsignal(nSignal);
    EXPECT_FALSE(bStillRunsAfterAWhile(lGrandchild)) << strsignal(nSignal);
    // These kills only clean up if the helper or grandchild survived; a kill on an ended process
    // just fails.
    kill(pid_t(lHelper), SIGKILL);
    kill(pid_t(lGrandchild), SIGKILL);
  }
}
