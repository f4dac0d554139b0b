/*
 * Checks that building an exception reports it on stderr, followed by the version line, and adds
 * to the error count through the toolkit hooks. It also covers the report limit while an assembly
 * loads, system-error and assertion messages, a forked child that dumps core for RWInternalError
 * when asked, and silence while a thread works ahead. The SelfReport fixture points the hooks at
 * its own fields for each test and restores the saved hooks afterwards.
 */
#include "vek_exception.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "szGetSorvelVersionText.h"
#include "toolkitHooks.h"

namespace {

// Installs a parameter object's members in the hooks for one test.
class SelfReport : public ::testing::Test {
 protected:
  // The whole hooks struct is copied before any change so TearDown can put it back. The ace-file
  // hook is cleared so no "ace file:" line appears unless a test sets one.
  void SetUp() override {
    saved_ = getToolkitHooks();
    toolkitHooks& hooks = getToolkitHooks();
    hooks.pnErrorCount = &nErrors_;
    hooks.pbLoadingAssembly = &bLoading_;
    hooks.pnMaximumStartupErrorsToReport = &nMaximum_;
    hooks.pbDumpCoreIfBoundsError = &bDumpCore_;
    hooks.pfnCurrentAceFileName = nullptr;
  }
  void TearDown() override { getToolkitHooks() = saved_; }

  toolkitHooks saved_;
  int nErrors_ = 0;
  bool bLoading_ = false;
  int nMaximum_ = 50;
  bool bDumpCore_ = false;
};

const std::string soVersion = std::string(szGetSorvelVersionText()) + "\n";

TEST_F(SelfReport, ReportLinesAndCount) {
  testing::internal::CaptureStderr();
  // The report is written by the constructor, before any throw, and the count rises with it.
  InputDataError e("bad value");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "exception thrown: bad value\n" + soVersion);
  EXPECT_EQ(nErrors_, 1);

  // copies neither count nor report
  testing::internal::CaptureStderr();
  // Copying, and throwing the copy, must neither report nor count. The copy also does not carry
  // the shown flag.
  InputDataError eCopy(e);
  try {
    throw eCopy;
  } catch (const ExceptionBase& caught) {
    EXPECT_EQ(caught.getMessage(), "bad value");
    EXPECT_FALSE(caught.bAlreadyShown_);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(nErrors_, 1);

  // A lambda with no captures converts to the function pointer the hook holds. With it set, the
  // report adds an "ace file:" line, even for an empty message.
  getToolkitHooks().pfnCurrentAceFileName = [] { return "/p/edit_dir/x.ace.1"; };
  testing::internal::CaptureStderr();
  RWInternalError eEmpty;
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "exception thrown: \nace file: /p/edit_dir/x.ace.1\n" + soVersion);
  EXPECT_EQ(nErrors_, 2);
}

TEST_F(SelfReport, StartupLimitWhileLoading) {
  bLoading_ = true;
  // With the limit at 50, exceptions 1 to 49 are reported, the 50th prints only the notice, and
  // later ones print nothing. All 52 are still counted.
  for (int i = 1; i <= 52; ++i) {
    testing::internal::CaptureStderr();
    ProgramLogicError e("x");
    std::string so = testing::internal::GetCapturedStderr();
    if (i < 50)
      EXPECT_EQ(so, "exception thrown: x\n" + soVersion) << i;
    else if (i == 50)
      EXPECT_EQ(so, "\n\nmore errors, but will not report them\n\n\n") << i;
    else
      EXPECT_EQ(so, "") << i;
  }
  EXPECT_EQ(nErrors_, 52);
  // after loading every exception reports again
  bLoading_ = false;
  testing::internal::CaptureStderr();
  ProgramLogicError e("y");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "exception thrown: y\n" + soVersion);
}

TEST_F(SelfReport, LimitAtZeroOrAlreadyPassedIsSilent) {
  struct {
    int nMaximum;
    int nErrorsBefore;
  } cases[] = {{0, 0}, {-3, 0}, {5, 5}, {5, 9}};
  for (const auto& c : cases) {
    nMaximum_ = c.nMaximum;
    nErrors_ = c.nErrorsBefore;
    bLoading_ = true;
    testing::internal::CaptureStderr();
    InputDataError e1("a");
    InputDataError e2("b");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.nMaximum << " " << c.nErrorsBefore;
    EXPECT_EQ(nErrors_, c.nErrorsBefore + 2);
  }
}

TEST_F(SelfReport, SystemErrorFormTakesErrnoFirst) {
  errno = 2;
  testing::internal::CaptureStderr();
  // With the flag true, errno is stored at construction and appended to the message. The stderr
  // report shows only the plain text.
  SysRequestFailed e("could not open x", true);
  std::string soReport = testing::internal::GetCapturedStderr();
  EXPECT_EQ(soReport, "exception thrown: could not open x\n" + soVersion);
  EXPECT_EQ(e.nErrno_, 2);
  EXPECT_EQ(e.getMessage(), "could not open x\nerrno = 2: No such file or directory\n");
  // A number with no system text still gets a tail line.
  EXPECT_EQ(soGetSystemErrorTail(99999), "\nerrno = 99999: bad error number!\n");

  errno = 2;
  testing::internal::CaptureStderr();
  // Without the flag, the message is left unchanged even though errno is set.
  SysRequestFailed ePlain("plain");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(ePlain.getMessage(), "plain");
}

TEST_F(SelfReport, FailedAssertion) {
  testing::internal::CaptureStderr();
  int n = 3;
  try {
    VEK_ASSERT_AT(n < 2, "contig.cpp", 1234);
    FAIL();
  } catch (const ProgramLogicError& e) {
    // The message is "file:line Failed assertion 'expr' ", with a trailing space and a newline.
    EXPECT_EQ(e.getMessage(), "contig.cpp:1234 Failed assertion 'n < 2' \n");
  }
  // the message ends in a newline, so the report line is followed by an empty line
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "exception thrown: contig.cpp:1234 Failed assertion 'n < 2' \n\n" + soVersion);
  EXPECT_NO_THROW(VEK_ASSERT_AT(n == 3, "contig.cpp", 1));
}

TEST_F(SelfReport, InternalErrorDumpsCoreInAChildWhenAsked) {
  // A core size limit of 0 keeps the aborting child from writing a core file. The saved limit is
  // restored after the child is reaped.
  struct rlimit noCore = {0, 0};
  struct rlimit saved;
  getrlimit(RLIMIT_CORE, &saved);
  setrlimit(RLIMIT_CORE, &noCore);
  bDumpCore_ = true;
  testing::internal::CaptureStderr();
  try {
    throw RWInternalError("bounds");
  } catch (const RWInternalError& e) {
    EXPECT_EQ(e.getMessage(), "bounds");
  }
  int nStatus = 0;
  // waitpid(-1) reaps whichever child the constructor forked. That child must end by SIGABRT.
  pid_t pid = waitpid(-1, &nStatus, 0);
  std::string so = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_CORE, &saved);
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGABRT);
  EXPECT_NE(so.find("exception thrown: bounds\n"), std::string::npos);
  EXPECT_NE(so.find("child will now attempt to dump core\n"), std::string::npos);
  // other exceptions never fork
  InputDataError eInput("no fork");
  EXPECT_EQ(waitpid(-1, &nStatus, WNOHANG), -1);
}

// A thread working ahead of the reporting one makes exceptions that report
// nothing, count nothing and dump no core; the thread reports again after.
TEST_F(SelfReport, WorkingAheadIsQuiet) {
  // Core dumping is switched on to show that even this causes no fork while working ahead. The
  // outer guard must stay active after the nested one ends, and must clear only when it leaves
  // scope.
  bDumpCore_ = true;
  testing::internal::CaptureStderr();
  {
    workingAheadInThisThread ahead;
    EXPECT_TRUE(workingAheadInThisThread::bActive());
    {
      workingAheadInThisThread nested;
    }
    EXPECT_TRUE(workingAheadInThisThread::bActive());
    try {
      throw RWInternalError("bounds");
    } catch (const RWInternalError& e) {
      EXPECT_EQ(e.getMessage(), "bounds");
    }
    InputDataError eInput("bad value");
  }
  int nStatus = 0;
  // With no child at all, waitpid returns -1.
  EXPECT_EQ(waitpid(-1, &nStatus, WNOHANG), -1);  // no child dumps core
  EXPECT_FALSE(workingAheadInThisThread::bActive());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(nErrors_, 0);
  bDumpCore_ = false;
  testing::internal::CaptureStderr();
  InputDataError eAfter("bad value");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "exception thrown: bad value\n" + soVersion);
  EXPECT_EQ(nErrors_, 1);
}

TEST(SelfReportWithoutParameters, CountsLocallyAndReports) {
  toolkitHooks saved = getToolkitHooks();
  // With every hook at its default value, the report must still appear.
  getToolkitHooks() = toolkitHooks();
  testing::internal::CaptureStderr();
  InputDataError e("early");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "exception thrown: early\n" + soVersion);
  getToolkitHooks() = saved;
}

}  // namespace
