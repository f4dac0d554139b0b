// The write lock, the batch log file with "auto.fof", the phd directory check
// and the file that records a new ace file's name.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>

#include "batchSaving.h"
#include "batchStartup.h"
#include "childRun.h"
#include "exitSorvel.h"
#include "stopBeforeExit.h"
#include "runModes.h"
#include "runSorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// Settings text for work/.sorvelrc that turns the write lock on; tests write it where the lock
// should be checked or taken.
const char szLockOn[] = "sorvel.onlyAllowOneReadWriteSorvelAtATime: true\n";

// Another process that holds the write lock of a directory until the object
// goes away.
class otherProcessHoldingLock {
 public:
  // The child opens the lock file, waits for a write lock with F_SETLKW, sends 'y' or 'n' on the
  // ready pipe, then keeps the lock until its read on the release pipe hits end of file. Waiting
  // here for that one byte means the lock is held, or known to have failed, before the constructor
  // returns.
  explicit otherProcessHoldingLock(const std::string& soDirectory) {
    int aReady[2];
    int aRelease[2];
    if (pipe(aReady) != 0 || pipe(aRelease) != 0) std::abort();
    const std::string soLockFile = soDirectory + "/" + szWriteLockFileName;
    nPid_ = fork();
    if (nPid_ == 0) {
      close(aReady[0]);
      close(aRelease[1]);
      const int nFd = open(soLockFile.c_str(), O_WRONLY | O_CREAT, 0666);
      struct flock lk = {};
      // l_start and l_len stay zero from the brace initialisation, so the lock covers the whole
      // file however long it grows.
      lk.l_type = F_WRLCK;
      lk.l_whence = SEEK_SET;
      const char c = (nFd >= 0 && fcntl(nFd, F_SETLKW, &lk) == 0) ? 'y' : 'n';
      if (write(aReady[1], &c, 1) != 1) _exit(3);
      char cIgnored;
      while (read(aRelease[0], &cIgnored, 1) > 0) {
      }
      _exit(0);
    }
    close(aReady[1]);
    close(aRelease[0]);
    nRelease_ = aRelease[1];
    char c = 'n';
    // bHolding_ is false when the child could not open or lock the file, or ended before writing,
    // which makes read return 0.
    bHolding_ = read(aReady[0], &c, 1) == 1 && c == 'y';
    close(aReady[0]);
  }
  // Closing the parent's write end, the only one left open, ends the child's read loop; the child
  // exits, its lock goes with it, and waitpid reaps it.
  ~otherProcessHoldingLock() {
    close(nRelease_);
    int nStatus;
    waitpid(nPid_, &nStatus, 0);
  }
  bool bHolding_ = false;

 private:
  pid_t nPid_ = -1;
  int nRelease_ = -1;
};

// True when another process cannot lock the file now.
bool bLockedByUs(const char* szFile) {
  // The check runs in a child because fcntl record locks never conflict within one process. The
  // child exits 0 only when the file opens and a non-blocking F_SETLK is refused; with O_NOFOLLOW
  // a symbolic link fails to open and so counts as not locked.
  const pid_t nPid = fork();
  if (nPid == 0) {
    const int nFd = open(szFile, O_WRONLY | O_NOFOLLOW);
    struct flock lk = {};
    lk.l_type = F_WRLCK;
    lk.l_whence = SEEK_SET;
    _exit(nFd >= 0 && fcntl(nFd, F_SETLK, &lk) == -1 ? 0 : 1);
  }
  int nStatus = 0;
  waitpid(nPid, &nStatus, 0);
  return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

// Matched by EXPECT_EXIT as a regular expression against the child's stderr: the first line
// accepts any errno number and text, and the trailing spaces inside the lines are part of the
// expected output.
const char szLockHeldMessage[] =
    "errno = [0-9]+ [^\n]*\n"
    "There is another read-write Sorvel or Pelorun \n"
    "running in this same directory.  \n"
    "If you are trying to run Sorvel, you can run it read-only \n"
    "by typing \"sorvel -read_only\"";

}  // namespace

// A fresh tree per case, with the lock already held by another process. Only the cases expecting
// status 1 demand the held-lock message; for the others the empty pattern matches any stderr and
// the child must reach exitSorvel(0).
TEST(WriteLockDeathTest, SecondReadWriteProcessEndsWithStatusOneWhenTheSettingIsOn) {
  struct lockCase {
    const char* szName;
    bool bSettingOn;
    bool bReadOnly;
    int nRunMode;
    bool bDoExperiments;
    int nExpectedStatus;
  };
  // By the table, the run is refused for the read-write editor, batch mode and pelorun with
  // -doExperiments, and let through when the setting is off, when read-only, or for pelorun
  // without -doExperiments.
  const lockCase aCases[] = {
      {"read-write editor", true, false, nRunModeGraphicalSorvel, false, 1},
      {"setting off", false, false, nRunModeGraphicalSorvel, false, 0},
      {"read-only", true, true, nRunModeGraphicalSorvel, false, 0},
      {"pelorun without -doExperiments", true, false, nRunModePelorun, false, 0},
      {"pelorun with -doExperiments", true, false, nRunModePelorun, true, 1},
      {"batch mode", true, false, nRunModeRemoveReads, false, 1},
  };
  for (const lockCase& c : aCases) {
    SCOPED_TRACE(c.szName);
    sorvelTestTree tree;
    if (c.bSettingOn) tree.writeFile("work/.sorvelrc", szLockOn);
    otherProcessHoldingLock holder(tree.soWork_);
    ASSERT_TRUE(holder.bHolding_);
    EXPECT_EXIT(
        {
          startRunIn(tree);
          sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
          pCP->bReadOnly_ = c.bReadOnly;
          pCP->nWhatIsRunning_ = c.nRunMode;
          pCP->bPelorunDoExperiments_ = c.bDoExperiments;
          maybeTerminateIfAnotherReadWriteSorvel();
          exitSorvel(0);
        },
        ::testing::ExitedWithCode(c.nExpectedStatus),
        c.nExpectedStatus == 1 ? szLockHeldMessage : "");
  }
}

// bLockedByUs checks from a separate process that the lock is held after the first call and still
// held after the second; a second tree without the setting shows that no lock file is made at all.
TEST(WriteLockDeathTest, FreeLockIsTakenAndKeptAndMadeOnlyWhenAsked) {
  sorvelTestTree tree;
  tree.writeFile("work/.sorvelrc", szLockOn);
  EXPECT_EXIT(
      {
        startRunIn(tree);
        maybeTerminateIfAnotherReadWriteSorvel();
        CHILD_CHECK(bLockedByUs(szWriteLockFileName));
        // a second call in the same process keeps the lock
        maybeTerminateIfAnotherReadWriteSorvel();
        CHILD_CHECK(bLockedByUs(szWriteLockFileName));
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "");
  // the lock file stays
  struct stat st;
  EXPECT_EQ(lstat((tree.soWork_ + "/" + szWriteLockFileName).c_str(), &st), 0);

  // with the setting off (the default) no lock file is made
  sorvelTestTree treeOff;
  EXPECT_EXIT(
      {
        startRunIn(treeOff);
        maybeTerminateIfAnotherReadWriteSorvel();
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_NE(lstat((treeOff.soWork_ + "/" + szWriteLockFileName).c_str(), &st), 0);
}

// The lock file's name is a symbolic link to a target that does not exist, so following it would
// create the target; the run must instead end with status 1 and an open failure, and the target
// must stay absent.
TEST(WriteLockDeathTest, LockFileIsNeverFollowedThroughASymbolicLink) {
  sorvelTestTree tree;
  tree.writeFile("work/.sorvelrc", szLockOn);
  const std::string soTarget = tree.soRoot_ + "/elsewhere";
  ASSERT_EQ(symlink(soTarget.c_str(), (tree.soWork_ + "/" + szWriteLockFileName).c_str()), 0);
  EXPECT_EXIT(
      {
        startRunIn(tree);
        maybeTerminateIfAnotherReadWriteSorvel();
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(1), "failed to open file due to [0-9]+ ");
  struct stat st;
  EXPECT_NE(lstat(soTarget.c_str(), &st), 0);
}

// Work registered to be stopped is stopped when the program exits, the
// last registered first and each once, before exit() begins (before its
// handlers and the destruction of static objects).
TEST(ExitDeathTest, WorkBesideIsStoppedBeforeExitBegins) {
  // pfnFirst is registered twice and appears once, in the place of its first registration:
  // registering first, second, first yields second then first. The anchors demand exactly these
  // three lines on stderr, the atexit handler's last.
  EXPECT_EXIT(
      {
        atexit([] { fputs("exit begun\n", stderr); });
        void (*pfnFirst)() = [] { fputs("first stopped\n", stderr); };
        stopBeforeExit(pfnFirst);
        stopBeforeExit([] { fputs("second stopped\n", stderr); });
        stopBeforeExit(pfnFirst);
        exitSorvel(3);
      },
      ::testing::ExitedWithCode(3), "^second stopped\nfirst stopped\nexit begun\n$");
}

TEST(BatchLogFile, NameIsAceFileWithDateAndTime) {
  // TZ is set to UTC and tzset called so the time stamp is the same on any machine.
  setenv("TZ", "UTC0", 1);
  tzset();
  const time_t t = 1377695045;  // 2013-08-28 13:04:05 UTC
  const struct {
    const char* szAceFile;
    const char* szLogFile;
  } aCases[] = {
      {"proj.ace", "proj.ace.130828.130405.out"},
      {"x.fasta.screen.ace.1", "x.130828.130405.out"},
      {"../edit_dir/x.fasta.screen.ace", "../edit_dir/x.130828.130405.out"},
  };
  // The cases keep proj.ace whole but cut names ending .fasta.screen.ace, with or without a
  // trailing version, back to x, keeping the directory part; the stamp is two digits each of year,
  // month and day, a dot, then hour, minute and second.
  for (const auto& c : aCases)
    EXPECT_EQ(std::string(soMakeLogFileName(c.szAceFile, t).data()), c.szLogFile);
  unsetenv("TZ");
  tzset();
}

// With umask 022 the log and the rewritten auto.fof both come out 0644; output written through
// pOutput_ must land in the log, and auto.fof's two old names must give way to the new log's name
// alone.
TEST(BatchLogFileDeathTest, OpensLogAndNamesItAloneInAutoFofWithTheUmask) {
  sorvelTestTree tree;
  tree.writeFile("work/auto.fof", "old.out\nolder.out\n");
  EXPECT_EXIT(
      {
        startRunIn(tree);
        umask(022);
        openLogFiles("proj.ace");
        sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
        CHILD_CHECK(pCP->pOutput_ == pCP->pLog_);
        fprintf(pCP->pOutput_, "a line of the run\n");
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0),
      "opened file proj\\.ace\\.[0-9]{6}\\.[0-9]{6}\\.out for output\n");

  // The log's name is read from auto.fof rather than rebuilt, since its stamp comes from the
  // child's clock.
  const std::string soAutoFof = soFileContents(tree.soWork_ + "/auto.fof");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(soAutoFof, m, std::regex("(proj\\.ace\\.[0-9]{6}\\.[0-9]{6}\\.out)\n")))
      << soAutoFof;
  const std::string soLog = tree.soWork_ + "/" + m[1].str();
  EXPECT_EQ(soFileContents(soLog), "a line of the run\n");
  for (const std::string& so : {soLog, tree.soWork_ + "/auto.fof"}) {
    struct stat st;
    ASSERT_EQ(stat(so.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << so;
  }
}

// Each failure must reach the caller as the expected exception, whose message is printed before
// exiting with 1; a failure that threw nothing would instead reach exitSorvel(0).
TEST(BatchLogFileDeathTest, FailuresAreReportedNotSilent) {
  sorvelTestTree tree;
  // a log file in a directory that does not exist
  EXPECT_EXIT(
      {
        startRunIn(tree);
        try {
          openLogFiles("nodir/proj.ace");
        } catch (const InputDataError& e) {
          fprintf(stderr, "caught: %s", e.szGetMessage());
          exitSorvel(1);
        }
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(1),
      "caught: cannot open file: nodir/proj\\.ace\\.[0-9]{6}\\.[0-9]{6}\\.out\n");

  // "auto.fof" that cannot be replaced
  ASSERT_EQ(mkdir((tree.soWork_ + "/auto.fof").c_str(), 0700), 0);
  EXPECT_EXIT(
      {
        startRunIn(tree);
        try {
          // A directory under the name auto.fof makes its rewrite fail with SysRequestFailed
          // rather than InputDataError.
          openLogFiles("proj.ace");
        } catch (const SysRequestFailed& e) {
          fprintf(stderr, "caught: %s", e.szGetMessage());
          exitSorvel(1);
        }
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(1), "caught: could not write auto.fof");

  // lines lost on the way to a log file turn success into failure
  EXPECT_EXIT(
      {
        FILE* pFull = fopen("/dev/full", "w");
        CHILD_CHECK(pFull != nullptr);
        checkOutputFileAtExit(pFull, "/dev/full");
        fprintf(pFull, "a line that cannot be kept\n");
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(1), "could not write all output: /dev/full: ");
}

// Only the working directory matters here: the child changes into work without loading settings,
// and either directory is accepted in the root, which is work's parent. With neither, the run ends
// with status 255 and the whole anchored message.
TEST(PhdDirectoryCheckDeathTest, ParentMustHoldPhdDirOrPhdBallDir) {
  const struct {
    const char* szParentHolds;  // null: neither
    int nExpectedStatus;
  } aCases[] = {{"phd_dir", 0}, {"phdball_dir", 0}, {nullptr, 255}};
  for (const auto& c : aCases) {
    sorvelTestTree tree;
    if (c.szParentHolds) {
      ASSERT_EQ(mkdir((tree.soRoot_ + "/" + c.szParentHolds).c_str(), 0700), 0);
    }
    EXPECT_EXIT(
        {
          CHILD_CHECK(chdir(tree.soWork_.c_str()) == 0);
          terminateIfNoPhdDir();
          exitSorvel(0);
        },
        ::testing::ExitedWithCode(c.nExpectedStatus),
        c.nExpectedStatus == 0
            ? ""
            : "^Fatal:  The parent directory must contain either phdball_dir or else phd_dir, "
              "but it doesn't\\.  A typical directory structure .* \\(containg the phdballs\\).*"
              "Sorvel is run from within edit_dir\\.\nVersion 26\\.0 \\(130828\\)\n$");
  }
}

// Two writes leave only the second name, so the file is rewritten rather than appended to, and
// with umask 022 it is 0644. In the second tree the setting names a file in a missing directory,
// and the write throws InputDataError with the exact message matched.
TEST(NewAceFileNameDeathTest, FileHoldsOnlyTheLatestNameAndRefusesAnUnwritablePlace) {
  sorvelTestTree tree;
  tree.writeFile("work/.sorvelrc", "sorvel.newAceFileFOF: newAce.fof\n");
  EXPECT_EXIT(
      {
        startRunIn(tree);
        umask(022);
        writeNewAceFileNameToFile("proj.ace.1");
        writeNewAceFileNameToFile("proj.ace.2");
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(soFileContents(tree.soWork_ + "/newAce.fof"), "proj.ace.2\n");
  struct stat st;
  ASSERT_EQ(stat((tree.soWork_ + "/newAce.fof").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  sorvelTestTree treeBad;
  treeBad.writeFile("work/.sorvelrc", "sorvel.newAceFileFOF: nodir/newAce.fof\n");
  EXPECT_EXIT(
      {
        startRunIn(treeBad);
        try {
          writeNewAceFileNameToFile("proj.ace.1");
        } catch (const InputDataError& e) {
          fprintf(stderr, "caught: %s", e.szGetMessage());
          exitSorvel(1);
        }
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(1),
      "caught: could not open file cannot write to nodir/newAce\\.fof due to error No such "
      "file or directory \\(errno = 2\\)\nError from file writeNewAceFileNameToFile line 27\n");
}

// The three trees show the order of steps: without a phd directory the run ends with 255 and no
// lock file; with phdball_dir and an ace file that opens but cannot be loaded, the lock file
// exists and status 1 names the file; with an ace file that cannot be opened, status 1 and no lock
// file.
TEST(AutomatedStartDeathTest, ChecksPhdDirectoryThenLockThenLoads) {
  // no phd directory: ends before the lock file is made
  sorvelTestTree treeNoPhd;
  treeNoPhd.writeFile("work/.sorvelrc", szLockOn);
  EXPECT_EXIT(
      {
        startRunIn(treeNoPhd);
        automatedSorvelInit("missing.ace");
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(255), "Fatal:  The parent directory must contain");
  struct stat st;
  EXPECT_NE(lstat((treeNoPhd.soWork_ + "/" + szWriteLockFileName).c_str(), &st), 0);

  // a project: batch state set, lock taken, then the load's failure names the file
  sorvelTestTree tree;
  tree.writeFile("work/.sorvelrc", szLockOn);
  // An ace text that opens but is not a loadable assembly, so its failure comes after the lock is
  // taken.
  tree.writeFile("work/bad.ace", "AS 1 1\n\nCO Contig1 x\n");
  ASSERT_EQ(mkdir((tree.soRoot_ + "/phdball_dir").c_str(), 0700), 0);
  EXPECT_EXIT(
      {
        startRunIn(tree);
        sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
        CHILD_CHECK(pCP->bInteractive_);
        try {
          // A load failure must end the process with status 1 from inside automatedSorvelInit; an
          // exception escaping to here counts as a failed check and gives status 2.
          automatedSorvelInit("bad.ace");
        } catch (...) {
          CHILD_CHECK(false);
        }
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(1), "ace file = bad\\.ace\n");
  EXPECT_EQ(lstat((tree.soWork_ + "/" + szWriteLockFileName).c_str(), &st), 0);

  // an ace file that cannot be opened ends the run before the lock is taken
  sorvelTestTree treeNoAce;
  treeNoAce.writeFile("work/.sorvelrc", szLockOn);
  ASSERT_EQ(mkdir((treeNoAce.soRoot_ + "/phdball_dir").c_str(), 0700), 0);
  EXPECT_EXIT(
      {
        startRunIn(treeNoAce);
        automatedSorvelInit("missing.ace");
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(1), "ace file = missing\\.ace\n");
  EXPECT_NE(lstat((treeNoAce.soWork_ + "/" + szWriteLockFileName).c_str(), &st), 0);
}

// The name of the new ace file is one of the run's messages: on standard
// error, or in the run's log file once the mode has opened one; standard
// output, the run's report, never gets it.
TEST(BatchSaveDeathTest, NewAceFileNameGoesToStandardErrorOrTheLog) {
  sorvelTestTree tree;
  tree.writeFile("work/edits.ace", soFileContents(SORVEL_TEST_DATA "/edits.ace"));
  ASSERT_EQ(mkdir((tree.soRoot_ + "/phd_dir").c_str(), 0700), 0);
  // stdout is redirected to a file before anything runs so the test can later check that no save
  // message reached it. The first save comes before any log is open, so its message must be on
  // stderr; the second follows openLogFiles, so its message must be in the log.
  const std::string soStdout = tree.soRoot_ + "/stdout.txt";
  EXPECT_EXIT(
      {
        CHILD_CHECK(freopen(soStdout.c_str(), "w", stdout) != nullptr);
        startRunIn(tree);
        sorvelParameters::pGlobalSorvelParameters_->bUsePhdFiles_ = false;
        automatedSorvelInit("edits.ace");
        FileName filNew;
        saveAssembly("edits.ace", filNew);
        CHILD_CHECK(filNew == "edits.ace.1");
        openLogFiles("edits.ace");
        FileName filNext;
        saveAssembly("edits.ace", filNext);
        CHILD_CHECK(filNext == "edits.ace.2");
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "writing new ace file edits\\.ace\\.1\n");
  EXPECT_EQ(soFileContents(soStdout).find("writing new ace file"), std::string::npos) << soFileContents(soStdout);
  // the log is the one file that "auto.fof" names
  const std::string soAutoFof = soFileContents(tree.soWork_ + "/auto.fof");
  const std::string soLog = soFileContents(tree.soWork_ + "/" + soAutoFof.substr(0, soAutoFof.find('\n')));
  EXPECT_NE(soLog.find("writing new ace file edits.ace.2\n"), std::string::npos) << soLog;
}

// The new name takes one more than the highest version existing where the file will be written:
// opening proj.ace.3 with .1 to .5 present gives .6, not .4, and asking for sub/out.ace gives
// sub/out.ace.5 from sub/out.ace.4, ignoring work/out.ace.9.
TEST(BatchSaveName, NeverOverwritesAndSearchesWhereItWrites) {
  sorvelTestTree tree;
  for (int i = 1; i <= 5; ++i) tree.writeFile("work/proj.ace." + std::to_string(i), "");
  tree.writeFile("work/out.ace.9", "");
  ASSERT_EQ(mkdir((tree.soWork_ + "/sub").c_str(), 0700), 0);
  tree.writeFile("work/sub/out.ace.4", "");
  char szOld[4096];
  ASSERT_NE(getcwd(szOld, sizeof(szOld)), nullptr);
  // filChooseNewAceFileName works from the current directory, so the test moves into work and
  // returns to the old directory afterwards.
  ASSERT_EQ(chdir(tree.soWork_.c_str()), 0);
  const struct {
    const char* szOpened;
    const char* szAskedFor;
    const char* szExpected;
  } aCases[] = {
      {"proj.ace.3", "", "proj.ace.6"},
      {"proj.ace", "new.ace", "new.ace.1"},
      {"proj.ace", "sub/out.ace", "sub/out.ace.5"},
      {"sub/out.ace.4", "", "sub/out.ace.5"},
  };
  for (const auto& c : aCases)
    EXPECT_EQ(std::string(filChooseNewAceFileName(c.szOpened, c.szAskedFor).data()), c.szExpected)
        << c.szOpened << " " << c.szAskedFor;
  ASSERT_EQ(chdir(szOld), 0);
}
