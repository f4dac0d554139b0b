// The checked program runs of the conversions: the announcement, the wait
// statuses of failed runs in the message, and words that reach the program
// as they are.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runSystem.h"
#include "vek_exception.h"

namespace {

struct failedRun {
  std::vector<std::string> aArgv;
  std::string soStatusAndError;  // what the message says after "nReturnStatus = "
};

TEST(RunSystem, FailuresStopWithTheWaitStatusAndTheSystemErrorText) {
  const failedRun aRuns[] = {
      {{"sh", "-c", "exit 1"}, "256 or "},
      {{"false"}, "256 or "},
      {{"sh", "-c", "exit 3"}, "768 or "},
      {{"sh", "-c", "kill -9 $$"}, "9 or "},
      {{"/nonexistent/sorvel-program", "x"}, "-1 or No such file or directory (errno = 2)"},
  };
  for (const failedRun& r : aRuns) {
    std::string soCommand;
    for (const std::string& so : r.aArgv) soCommand += (soCommand.empty() ? "" : " ") + so;
    testing::internal::CaptureStderr();
    std::string soMessage;
    try {
      runSystem(r.aArgv);
    } catch (const InputDataError& e) {
      soMessage = e.szGetMessage();
    }
    // (the exception then reports itself there too)
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("about to run " + soCommand + "\n", 0), 0u);
    const std::string soStart = "command: " + soCommand + " failed with nReturnStatus = " + r.soStatusAndError;
    EXPECT_EQ(soMessage.rfind(soStart, 0), 0u) << soMessage;
    EXPECT_NE(soMessage.find("\n(File 'runSystem.cpp', line "), std::string::npos) << soMessage;
  }
}

TEST(RunSystem, WordsReachTheProgramAsTheyAre) {
  char szDir[] = "/tmp/sorvelRunSystemXXXXXX";
  ASSERT_TRUE(mkdtemp(szDir));
  const std::string soOdd = std::string(szDir) + "/a b;touch c$(x)";
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(runSystem({"touch", soOdd}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "about to run touch " + soOdd + "\n");
  // one file, of exactly that name
  std::vector<std::string> aNames;
  DIR* pDir = opendir(szDir);
  ASSERT_TRUE(pDir);
  while (dirent* p = readdir(pDir))
    if (p->d_name[0] != '.') aNames.push_back(p->d_name);
  closedir(pDir);
  EXPECT_EQ(aNames, std::vector<std::string>{"a b;touch c$(x)"});
  unlink(soOdd.c_str());
  rmdir(szDir);
}

}  // namespace
