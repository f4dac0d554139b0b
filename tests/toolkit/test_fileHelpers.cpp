/*
 * Tests the file helpers against real files, most of them in a fresh temporary directory per test:
 * copying, renaming, deleting, finding the current directory and executables, choosing unique
 * names, checking that a directory is writable, opening input files and removing old work folders.
 * Many checks compare the exact text of the exception or popup, so a change to a message's wording
 * breaks them. Listings made by `ls -A` check that no stray file remains. Process-wide state that
 * a test changes (umask, popup hook, PATH, current directory, file-size limit) is put back
 * afterwards or kept inside a forked child.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "copyFiles.h"
#include "deleteFileIfItExists.h"
#include "deleteFileOrPopupErrorMessage.h"
#include "filGetCurrentDirectory.h"
#include "filGetFullPathOfExecutable.h"
#include "filGetUniqueFilename.h"
#include "fopenForReading.h"
#include "nDeleteFile.h"
#include "renameFiles.h"
#include "runTemporaryDirectory.h"
#include "tempDirectory.h"
#include "terminateIfDirectoryIsNotWritable.h"
#include "toolkitHooks.h"
#include "toolkitTestHelpers.h"

namespace {

// Collects every popup text with +=, so two popups between clears would run together and fail an
// exact comparison.
std::string soLastPopup;
void recordPopup(const char* szText) { soLastPopup += szText; }

TEST(CopyFiles, CopiesAndReplaces) {
  tempDirectory dir;
  std::string soBig(300000, 'a');
  // Every seventh byte gets n % 251, which mixes many byte values (0 among them, at n = 0) into
  // the 300000-byte file, so a copy that loses or changes bytes no longer compares equal.
  for (size_t n = 0; n < soBig.size(); n += 7) soBig[n] = static_cast<char>(n % 251);
  dir.writeFile("big", soBig);
  dir.writeFile("old", "old content that is longer");
  dir.writeFile("empty", "");

  copyFiles(FileName((dir / "big").c_str()), FileName((dir / "new").c_str()));
  EXPECT_EQ(readWholeFile(dir / "new"), soBig);
  // Copying an empty file over a longer one must shorten the destination to nothing, not just
  // overwrite its start.
  copyFiles(FileName((dir / "empty").c_str()), FileName((dir / "old").c_str()));
  EXPECT_EQ(readWholeFile(dir / "old"), "");
  // A file copied onto itself keeps its content.
  copyFiles(FileName((dir / "big").c_str()), FileName((dir / "big").c_str()));
  EXPECT_EQ(readWholeFile(dir / "big"), soBig);

  // Through a symbolic link the link stays and its target is replaced.
  dir.writeFile("target", "t");
  ASSERT_EQ(symlink((dir / "target").c_str(), (dir / "link").c_str()), 0);
  copyFiles(FileName((dir / "empty").c_str()), FileName((dir / "link").c_str()));
  struct stat statLink;
  ASSERT_EQ(lstat((dir / "link").c_str(), &statLink), 0);
  EXPECT_TRUE(S_ISLNK(statLink.st_mode));
  EXPECT_EQ(readWholeFile(dir / "target"), "");

  // No temporary file is left behind: the directory holds what it held.
  const std::string soListing = dir / "listing";
  // The shell creates the listing file before ls runs, which is why "listing" appears in its own
  // output; the expected names are in ls's sorted order.
  ASSERT_EQ(std::system(("ls -A '" + dir.path() + "' > '" + soListing + "'").c_str()), 0);
  EXPECT_EQ(readWholeFile(soListing), "big\nempty\nlink\nlisting\nnew\nold\ntarget\n");
}

TEST(CopyFiles, NewFileFollowsTheUmask) {
  tempDirectory dir;
  dir.writeFile("src", "x");
  // With mask 027 the expected 0640 is 0666 less the masked bits; the old mask goes back at once
  // so other tests see the usual mask.
  const mode_t nOldMask = umask(027);
  copyFiles(FileName((dir / "src").c_str()), FileName((dir / "dst").c_str()));
  umask(nOldMask);
  struct stat statBuf;
  ASSERT_EQ(stat((dir / "dst").c_str(), &statBuf), 0);
  EXPECT_EQ(statBuf.st_mode & 0777, 0640u);
}

TEST(CopyFiles, OpenErrors) {
  tempDirectory dir;
  dir.writeFile("dst", "keep me");
  dir.writeFile("src", "x");
  const std::string soMissing = dir / "missing";
  try {
    copyFiles(FileName(soMissing.c_str()), FileName((dir / "dst").c_str()));
    FAIL() << "no exception";
  } catch (const InputDataError& e) {
    EXPECT_EQ(messageOf(e),
              "cannot open file " + soMissing + " for reading. 2: No such file or directory\n");
  }
  // A source that cannot be opened leaves the existing destination untouched.
  EXPECT_EQ(readWholeFile(dir / "dst"), "keep me");

  // The missing parent directories make opening the destination for writing fail with errno 2.
  const std::string soBadDestination = dir / "no/such/file";
  try {
    copyFiles(FileName((dir / "src").c_str()), FileName(soBadDestination.c_str()));
    FAIL() << "no exception";
  } catch (const InputDataError& e) {
    EXPECT_EQ(messageOf(e), "cannot open file " + soBadDestination +
                                " for writing. 2: No such file or directory\n");
  }
}

TEST(CopyFiles, WriteErrorIsReported) {
  // /dev/full accepts the open and refuses every write.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  tempDirectory dir;
  dir.writeFile("src", "some bytes");
  // A failed write raises SysRequestFailed, unlike the open failures above, which raise
  // InputDataError.
  EXPECT_THROW(copyFiles(FileName((dir / "src").c_str()), FileName("/dev/full")),
               SysRequestFailed);
}

// A copy that cannot be written in full leaves the old destination as it
// was and no temporary file behind. A file-size limit makes the writes fail.
TEST(CopyFiles, FailedWriteKeepsTheOldFile) {
  tempDirectory dir;
  dir.writeFile("src", std::string(200000, 's'));
  dir.writeFile("dst", "old content");
  // The limit and the ignored signal apply only in the child, so the test process itself runs
  // unlimited.
  const pid_t nChild = fork();
  ASSERT_GE(nChild, 0);
  if (nChild == 0) {
    // With SIGXFSZ ignored, a write past the 65536-byte limit fails with an error instead of
    // ending the child; the 200000-byte source is sure to go over it.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {65536, 65536};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    try {
      copyFiles(FileName((dir / "src").c_str()), FileName((dir / "dst").c_str()));
    } catch (const SysRequestFailed& e) {
      // rfind at position 0 is a prefix test, since the errno text after "errno = " depends on the
      // system.
      const bool bNamed = messageOf(e).rfind("error writing file " + (dir / "dst") + "\n\nerrno = ", 0) == 0;
      // Exit codes tell the parent what happened: 0 means the expected message, 3 means the limit
      // could not be set, 4 a different message, 5 no exception; _exit skips destructors, so the
      // child's copy of dir does not delete the directory the parent still checks.
      _exit(bNamed ? 0 : 4);
    }
    _exit(5);
  }
  int nStatus = 0;
  ASSERT_EQ(waitpid(nChild, &nStatus, 0), nChild);
  ASSERT_TRUE(WIFEXITED(nStatus));
  EXPECT_EQ(WEXITSTATUS(nStatus), 0);
  // The old content must survive the failed copy, and the listing must hold no leftover temporary
  // file.
  EXPECT_EQ(readWholeFile(dir / "dst"), "old content");
  const std::string soListing = dir / "listing";
  ASSERT_EQ(std::system(("ls -A '" + dir.path() + "' > '" + soListing + "'").c_str()), 0);
  EXPECT_EQ(readWholeFile(soListing), "dst\nlisting\nsrc\n");
}

TEST(RenameFiles, RenamesOrThrows) {
  tempDirectory dir;
  dir.writeFile("a", "A");
  dir.writeFile("b", "B");
  // Renaming onto an existing name replaces that file, and the old name is gone.
  renameFiles(FileName((dir / "a").c_str()), FileName((dir / "b").c_str()));
  EXPECT_EQ(readWholeFile(dir / "b"), "A");
  EXPECT_FALSE(FileName((dir / "a").c_str()).bFileByThisNameExists());

  // "a" no longer exists after the rename, so renaming it again fails with errno 2.
  const std::string soMissing = dir / "a";
  const std::string soNew = dir / "c";
  try {
    renameFiles(FileName(soMissing.c_str()), FileName(soNew.c_str()));
    FAIL() << "no exception";
  } catch (const SysRequestFailed& e) {
    EXPECT_EQ(messageOf(e), "Cannot rename " + soMissing + " to " + soNew +
                                "\n\nerrno = 2: No such file or directory\n");
  }
}

TEST(DeleteFile, ReportsFailuresOnlyThroughTheirChannel) {
  tempDirectory dir;
  toolkitHooks& hooks = getToolkitHooks();
  void (*pfnOld)(const char*) = hooks.pfnPopupErrorMessage;
  hooks.pfnPopupErrorMessage = recordPopup;
  soLastPopup.clear();

  dir.writeFile("x", "");
  // nDeleteFile reports success as 0 and a missing file as -1, and opens no popup for either.
  EXPECT_EQ(nDeleteFile(RWCString((dir / "x").c_str())), 0);
  EXPECT_EQ(nDeleteFile(RWCString((dir / "x").c_str())), -1);
  EXPECT_EQ(soLastPopup, "");

  // Deleting a file that is already gone is silent.
  deleteFileIfItExists(RWCString((dir / "x").c_str()));
  EXPECT_EQ(soLastPopup, "");

  // A name full of format directives is shown as it is, never formatted.
  deleteFileOrPopupErrorMessage(RWCString((dir / "%s%n%s").c_str()));
  // The recorded text is only the errno line after a newline, and nothing in it was expanded from
  // the % directives of the name.
  EXPECT_EQ(soLastPopup, "\nerrno = 2: No such file or directory\n");

  dir.writeFile("y", "");
  deleteFileIfItExists(RWCString((dir / "y").c_str()));
  EXPECT_FALSE(FileName((dir / "y").c_str()).bFileByThisNameExists());

  hooks.pfnPopupErrorMessage = pfnOld;
  }

TEST(CurrentDirectory, LongPathsAreNotCut) {
  tempDirectory dir;
  std::string soDeep = dir.path();
  // Each level adds 61 characters; from the 23-character temporary path, 20 levels reach 1243
  // characters.
  while (soDeep.size() < 1200) {
    soDeep += "/" + std::string(60, 'd');
    ASSERT_EQ(mkdir(soDeep.c_str(), 0700), 0);
  }
  // The expected value is the resolved path, because /tmp may be reached through links that the
  // current directory reports resolved.
  char* szReal = realpath(soDeep.c_str(), nullptr);
  ASSERT_NE(szReal, nullptr);
  const std::string soReal = szReal;
  free(szReal);
  changeDirectory cd(soDeep);
  ASSERT_TRUE(cd.bChanged());
  EXPECT_EQ(s(filGetCurrentDirectory()), soReal);
}

TEST(FullPathOfExecutable, Candidates) {
  tempDirectory dir;
  ASSERT_EQ(mkdir((dir / "bin").c_str(), 0700), 0);
  dir.writeFile("bin/prog", "");
  dir.writeFile("here", "");
  char* szReal = realpath(dir.path().c_str(), nullptr);
  ASSERT_NE(szReal, nullptr);
  const std::string soReal = szReal;
  free(szReal);

  const char* szOldPath = getenv("PATH");
  const std::string soOldPath = szOldPath ? szOldPath : "";
  changeDirectory cd(dir.path());

  // An absolute name comes back as it is, while a relative name containing a slash is joined to
  // the resolved current directory with its "./" kept.
  EXPECT_EQ(s(filGetFullPathOfExecutable(RWCString((dir / "bin/prog").c_str()))),
            dir / "bin/prog");
  EXPECT_EQ(s(filGetFullPathOfExecutable(RWCString("./bin/prog"))), soReal + "/./bin/prog");
  // A name with a slash that names no file throws ProgramLogicError instead of returning empty.
  EXPECT_THROW(filGetFullPathOfExecutable(RWCString("/no/such/prog")), ProgramLogicError);
  EXPECT_THROW(filGetFullPathOfExecutable(RWCString("bin/none")), ProgramLogicError);

  // Empty pieces of the search path are not the current directory.
  setenv("PATH", (":/usr/bin::" + dir.path() + "/bin:").c_str(), 1);
  EXPECT_EQ(s(filGetFullPathOfExecutable(RWCString("prog"))), dir / "bin/prog");
  // "here" lies only in the current directory, and the empty PATH entries do not stand for it, so
  // the result is empty rather than an exception.
  EXPECT_EQ(s(filGetFullPathOfExecutable(RWCString("here"))), "");
  setenv("PATH", "/nowhere:.", 1);
  // An explicit "." entry does search the current directory, and the result is joined to its
  // resolved path.
  EXPECT_EQ(s(filGetFullPathOfExecutable(RWCString("here"))), soReal + "/here");

  // Without PATH the lookup throws InputDataError; only the message's start is compared, because
  // the text after it names a source location.
  unsetenv("PATH");
  try {
    filGetFullPathOfExecutable(RWCString("prog"));
    ADD_FAILURE() << "no exception";
  } catch (const InputDataError& e) {
    EXPECT_EQ(messageOf(e).rfind(
                  "can't find PATH while trying to find full path of executable\n(File '", 0),
              0u);
  }
  setenv("PATH", soOldPath.c_str(), 1);
}

TEST(UniqueFilename, NeverTheSameNameTwice) {
  // In struct tm, year 110 is 2010 and month 2 is March, giving the "100307.080509" stamp;
  // tm_isdst -1 lets mktime work out daylight saving, so the local time comes back unchanged.
  struct tm tmWhen = {};
  tmWhen.tm_year = 110;
  tmWhen.tm_mon = 2;
  tmWhen.tm_mday = 7;
  tmWhen.tm_hour = 8;
  tmWhen.tm_min = 5;
  tmWhen.tm_sec = 9;
  tmWhen.tm_isdst = -1;
  const time_t tWhen = mktime(&tmWhen);
  EXPECT_EQ(s(filGetUniqueFilename("run", tWhen)), "run.100307.080509");
  // Names already handed out in this process are remembered per prefix and time, so repeats get
  // _2, then _3; another prefix or another second starts without a suffix.
  EXPECT_EQ(s(filGetUniqueFilename("run", tWhen)), "run.100307.080509_2");
  EXPECT_EQ(s(filGetUniqueFilename("other", tWhen)), "other.100307.080509");
  EXPECT_EQ(s(filGetUniqueFilename("run", tWhen)), "run.100307.080509_3");
  EXPECT_EQ(s(filGetUniqueFilename("run", tWhen + 1)), "run.100307.080510");

  // A name that already exists is not handed out either.
  tempDirectory dir;
  const std::string soPrefix = dir / "log";
  // Taken before the files below exist, at +5 seconds, giving the stamp 080514.
  const std::string soFirst = s(filGetUniqueFilename(soPrefix.c_str(), tWhen + 5));
  dir.writeFile("log.100307.080514_2", "");
  dir.writeFile("log.100307.080515", "");
  // At +6 seconds the plain name ".100307.080515" exists on disk, so _2 is added even though this
  // process never handed that name out.
  EXPECT_EQ(s(filGetUniqueFilename(soPrefix.c_str(), tWhen + 6)), soPrefix + ".100307.080515_2");
  EXPECT_EQ(soFirst, soPrefix + ".100307.080514");
}

TEST(WritableDirectory, TestFileComesAndGoes) {
  tempDirectory dir;
  dir.writeFile("test.txt.1", "one");
  dir.writeFile("test.txt.2", "two");
  {
    changeDirectory cd(dir.path());
    ASSERT_TRUE(cd.bChanged());
    // The inner scope puts the old directory back before the listing is made; the pre-existing
    // test.txt.1 and test.txt.2 must come through unchanged.
    terminateIfDirectoryIsNotWritable();
  }
  const std::string soListing = dir / "..listing";
  ASSERT_EQ(std::system(("ls -A '" + dir.path() + "' > '" + soListing + "'").c_str()), 0);
  EXPECT_EQ(readWholeFile(soListing), "..listing\ntest.txt.1\ntest.txt.2\n");
  EXPECT_EQ(readWholeFile(dir / "test.txt.1"), "one");
}

// The death test runs the block in a child process; a failed chdir exits with 1, which does not
// match the expected code 255 and stderr text.
TEST(WritableDirectoryDeathTest, EndsTheProcess) {
  // /proc refuses new files even to root.
  EXPECT_EXIT(
      {
        if (chdir("/proc") != 0) std::exit(1);
        terminateIfDirectoryIsNotWritable();
        std::exit(0);
      },
      ::testing::ExitedWithCode(255), "^Fatal error: directory is not writable$");
}

}  // namespace

// Input files are opened only when they are regular files: a directory, a
// FIFO (which fopen would wait on for good) or a device is refused at once.
TEST(FopenForReading, OnlyRegularFilesAreOpened) {
  tempDirectory dir;
  const std::string soFile = dir.writeFile("plain", "text\n");
  FILE* pFile = fopenForReading(soFile.c_str());
  ASSERT_NE(pFile, nullptr);
  char sz[8] = {0};
  EXPECT_NE(fgets(sz, sizeof(sz), pFile), nullptr);
  EXPECT_STREQ(sz, "text\n");
  fclose(pFile);
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  struct {
    std::string soPath;
    int nErrno;
  } aCases[] = {{dir.path(), EISDIR}, {dir / "fifo", EINVAL}, {"/dev/zero", EINVAL}, {dir / "missing", ENOENT}};
  for (const auto& c : aCases) {
    // Cleared before each call so that an errno left from an earlier case cannot pass the check.
    errno = 0;
    EXPECT_EQ(fopenForReading(c.soPath.c_str()), nullptr) << c.soPath;
    EXPECT_EQ(errno, c.nErrno) << c.soPath;
  }
}

namespace {

// sets a path's modification time that many seconds back
void ageBy(const std::string& soPath, long lSeconds) {
  // Access and modification time both get "now minus lSeconds".
  struct timeval at[2];
  gettimeofday(&at[0], nullptr);
  at[0].tv_sec -= lSeconds;
  at[1] = at[0];
  ASSERT_EQ(utimes(soPath.c_str(), at), 0) << soPath;
}

}  // namespace

// Work folders of the old form of the name ("<prefix>" and six letters or
// digits) tell no process: they go only when nothing in them changed for
// the given time, and nothing else of a like name goes.
TEST(OldFormWorkFolders, OnlyUnchangedFoldersOfThatFormGo) {
  tempDirectory dir;
  // The threshold itself is the unit of age: 2 * lDay is clearly older than it, 60 seconds clearly
  // newer.
  const long lDay = runTemporaryDirectory::nOldFormSecondsUnchanged;
  struct {
    const char* szName;
    bool bDirectory;
    long lAge, lAgeOfFileIn;  // a file inside when lAgeOfFileIn >= 0
    bool bGoes;
  } aCases[] = {
      {"sorvelWorkAb12Cd", true, 2 * lDay, -1, true},
      {"sorvelWorkEf34Gh", true, 2 * lDay, 2 * lDay, true},
      {"sorvelWorkIj56Kl", true, 60, -1, false},             // in use, perhaps
      {"sorvelWorkMn78Op", true, 2 * lDay, 60, false},       // a file in it changed lately
      {"sorvelWorkQr90St1", true, 2 * lDay, -1, false},      // not six letters and digits
      {"sorvelWork.123.host.Ab12Cd", true, 2 * lDay, -1, false},
      {"sorvelWorkUv_2Wx", true, 2 * lDay, -1, false},
      {"sorvelWorkYz34Ab", false, 2 * lDay, -1, false},      // a file, not a folder
  };
  for (const auto& c : aCases) {
    const std::string soPath = dir / c.szName;
    if (c.bDirectory) {
      ASSERT_EQ(mkdir(soPath.c_str(), 0700), 0);
      if (c.lAgeOfFileIn >= 0) {
        dir.writeFile(std::string(c.szName) + "/reads.fa", ">r\nACGT\n");
        ageBy(soPath + "/reads.fa", c.lAgeOfFileIn);
      }
    } else {
      dir.writeFile(c.szName, "x");
    }
    ageBy(soPath, c.lAge);
  }
  int nGoing = 0;
  for (const auto& c : aCases) nGoing += c.bGoes;
  EXPECT_EQ(runTemporaryDirectory::nRemoveOldFormDirectories(dir.path(), "sorvelWork", lDay), nGoing);
  for (const auto& c : aCases) {
    struct stat st;
    EXPECT_EQ(lstat((dir / c.szName).c_str(), &st) != 0, c.bGoes) << c.szName;
  }
}
