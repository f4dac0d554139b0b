// The message entry point without an X application object: every message
// goes to stderr with the version and to the run's output file, and no X
// library is ever loaded.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "../removedAtExit.h"
#include "popupMessages.h"
#include "runModes.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "toolkitHooks.h"

namespace {

std::string soReadFile(const std::string& soPath) {
  std::ifstream in(soPath);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class messagesBatch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char szHome[] = "/tmp/sorvelMessagesXXXXXX";
    ASSERT_NE(mkdtemp(szHome), nullptr);
    removedAtExit::add(szHome);
    soHome_ = szHome;
    setenv("HOME", szHome, 1);
    unsetenv("SORVEL_PARAMETERS");
    sorvelResources::getSorvelResources();
    new sorvelParameters(sorvelResources::pCurrentResources_);
    installPopupMessageHook();
  }

  void SetUp() override {
    soOutput_ = soHome_ + "/run.out";
    pOutput_ = fopen(soOutput_.c_str(), "w");
    ASSERT_NE(pOutput_, nullptr);
    pCP()->pOutput_ = pOutput_;
    pCP()->nWhatIsRunning_ = nRunModeAutoReport;
    pCP()->bLoadingAssembly_ = false;
    testing::internal::CaptureStderr();
  }

  void TearDown() override {
    soStderr_ = testing::internal::GetCapturedStderr();
    pCP()->pOutput_ = stdout;
    fclose(pOutput_);
  }

  std::string soStopAndReadStderr() {
    fflush(pOutput_);
    return testing::internal::GetCapturedStderr();
  }

  static sorvelParameters* pCP() { return sorvelParameters::pGlobalSorvelParameters_; }

  static std::string soHome_;
  std::string soOutput_;
  FILE* pOutput_ = nullptr;
  std::string soStderr_;
};

std::string messagesBatch::soHome_;

TEST_F(messagesBatch, longMessageArrivesWholeOnStderrAndRunOutput) {
  // Longer than any fixed buffer the message could have been cut to.
  const std::string soLong(25000, 'q');
  popupErrorMessage("start %s end", soLong.c_str());
  const std::string soErr = soStopAndReadStderr();
  testing::internal::CaptureStderr();
  const std::string soExpected = "start " + soLong + " end\nVersion 26.0 (130828)\n";
  EXPECT_EQ(soErr, soExpected);
  EXPECT_EQ(soReadFile(soOutput_), soExpected);
  EXPECT_EQ(nNumberOfErrorWindowsCurrentlyUp, 0);
}

TEST_F(messagesBatch, userTextIsNeverAFormat) {
  // Through the toolkit's hook, as lower layers send a file name.
  getToolkitHooks().pfnPopupErrorMessage("cannot delete /tmp/a%s%n%d.txt");
  popupErrorMessageNoFormat("100%s done");
  const std::string soErr = soStopAndReadStderr();
  testing::internal::CaptureStderr();
  EXPECT_NE(soErr.find("cannot delete /tmp/a%s%n%d.txt\n"), std::string::npos);
  EXPECT_NE(soErr.find("100%s done\n"), std::string::npos);
}

TEST_F(messagesBatch, infoMessageIsCutAt1999WithANote) {
  const std::string soText(2500, 'i');
  popupInfoMessage(nullptr, "%s", soText.c_str());
  const std::string soErr = soStopAndReadStderr();
  testing::internal::CaptureStderr();
  EXPECT_EQ(soErr, std::string(1999, 'i') + "...(full message needed 501 more bytes)\n" +
                       "Version 26.0 (130828)\n");
}

TEST_F(messagesBatch, automaticFinishingWritesToItsOutputFileWithTheAceFile) {
  pCP()->nWhatIsRunning_ = nRunModePelorun;
  getToolkitHooks().pfnCurrentAceFileName = [] { return "/p/edit_dir/x.ace.1"; };
  popupErrorMessage("no primer at %d", 42);
  getToolkitHooks().pfnCurrentAceFileName = nullptr;
  const std::string soErr = soStopAndReadStderr();
  testing::internal::CaptureStderr();
  // the ace file is named on stderr too
  EXPECT_EQ(soErr, "no primer at 42\nVersion 26.0 (130828)\nace file: /p/edit_dir/x.ace.1\n");
  EXPECT_EQ(soReadFile(soOutput_),
            "no primer at 42\nVersion 26.0 (130828)\nace file: /p/edit_dir/x.ace.1\n");
}

// A format of more than 10,000 characters (a whole text handed over as the
// format) is not formatted: it goes to stderr as it is, and the message
// says where to read it. Up to 10,000 it is formatted as any other.
TEST_F(messagesBatch, formatLongerThanTenThousandGoesToStderrAsItIs) {
  const struct {
    size_t nLength;
    bool bError2;
    bool bTooLong;
  } aCases[] = {{10000, false, false}, {10001, false, true}, {10001, true, true}, {30000, false, true}};
  for (const auto& c : aCases) {
    // "%%" is one character once formatted; a text that is too long keeps
    // both, and its "%s" is never filled from arguments that are not there
    const std::string soFormat = "%%s " + std::string(c.nLength - 4, 'f');
    const std::string soFormatted = "%s " + std::string(c.nLength - 4, 'f');
    void (*pfnError)(const char*, ...) = popupErrorMessage;
    if (c.bError2)
      popupErrorMessage2(nullptr, soFormat.c_str(), 0);
    else
      pfnError(soFormat.c_str());
    const std::string soErr = soStopAndReadStderr();
    testing::internal::CaptureStderr();
    const std::string soBox = c.bTooLong ? "error message too long--see xterm" : soFormatted;
    EXPECT_EQ(soErr, (c.bTooLong ? soFormat + "\n" : "") + soBox + "\nVersion 26.0 (130828)\n") << c.nLength;
  }
}

TEST_F(messagesBatch, silentOnceTooManyErrorsWhileLoading) {
  pCP()->bLoadingAssembly_ = true;
  const int nOldCount = pCP()->nNumberOfErrors_;
  pCP()->nNumberOfErrors_ = pCP()->nMaximumStartupErrorsToReport_ + 1;
  popupErrorMessage("one too many");
  pCP()->nNumberOfErrors_ = nOldCount;
  pCP()->bLoadingAssembly_ = false;
  EXPECT_EQ(soStopAndReadStderr(), "");
  testing::internal::CaptureStderr();
  EXPECT_EQ(soReadFile(soOutput_), "");
}

TEST(messagesBatchProcess, noXLibraryIsLoaded) {
  EXPECT_EQ(getenv("DISPLAY"), nullptr);
  const std::string soMaps = soReadFile("/proc/self/maps");
  EXPECT_EQ(soMaps.find("libX11"), std::string::npos);
  EXPECT_EQ(soMaps.find("libXm"), std::string::npos);
}

}  // namespace
