// Outputs named by the date and time of their run: a name that another run
// of the same second has taken is never written over, between processes
// too.

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "datedOutputs.h"
#include "safeOutputFile.h"
#include "soGetDateTime.h"

namespace {

// A temporary directory removed with rm -rf when the object goes; soDir is empty when mkdtemp
// fails, which each test asserts against first.
struct scratch {
  std::string soDir;
  scratch() {
    char sz[] = "/tmp/datedOutputsXXXXXX";
    soDir = mkdtemp(sz) ? sz : "";
  }
  ~scratch() {
    if (!soDir.empty()) std::system(("rm -rf '" + soDir + "'").c_str());
  }
};

std::string soRead(const std::string& soPath) {
  std::ifstream f(soPath);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void writeFile(const std::string& soPath, const std::string& soText) { std::ofstream(soPath) << soText; }

TEST(DatedOutputs, ManyProcessesOfOneSecondEachGetTheirOwnReport) {
  scratch dir;
  ASSERT_FALSE(dir.soDir.empty());
  const time_t t = time(nullptr);
  const std::string soStem = dir.soDir + "/proj";
  const std::string soStamp = soFormatDateTime(t, 3).data();
  // a file of another kind under the first name takes it for a family that
  // has that kind
  writeFile(soStem + "." + soStamp + ".nav", "taken\n");

  // Twelve children race for names of the same second, each writing its own index into its .out
  // file and sending back the base name it got over its own pipe; the parent waits for them in
  // order and checks each report and that all bases differ.
  const int nProcesses = 12;
  int aPipes[nProcesses][2];
  pid_t aPids[nProcesses];
  for (int n = 0; n < nProcesses; ++n) {
    ASSERT_EQ(pipe(aPipes[n]), 0);
    aPids[n] = fork();
    ASSERT_GE(aPids[n], 0);
    if (aPids[n] == 0) {
      RWCString soBase;
      // Listing .nav as well makes a base count as taken when a file of either kind exists, which
      // is why the .nav written earlier pushes every child past the plain stamp.
      FILE* p = pCreateDatedOutput(soStem.c_str(), t, {".out", ".nav"}, soBase);
      if (!p) _exit(2);
      fprintf(p, "run %d\n", n);
      const bool bOk = fclose(p) == 0;
      const std::string so = std::string(soBase.data()) + "\n";
      if (write(aPipes[n][1], so.data(), so.size()) != ssize_t(so.size())) _exit(3);
      _exit(bOk ? 0 : 4);
    }
    close(aPipes[n][1]);
  }
  std::set<std::string> aBases;
  for (int n = 0; n < nProcesses; ++n) {
    char sz[4096] = "";
    const ssize_t nRead = read(aPipes[n][0], sz, sizeof(sz) - 1);
    close(aPipes[n][0]);
    int nStatus = 0;
    waitpid(aPids[n], &nStatus, 0);
    ASSERT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << n;
    ASSERT_GT(nRead, 1);
    // The child wrote the base and a newline in one write; dropping the last byte leaves the base.
    const std::string soBase(sz, size_t(nRead - 1));
    aBases.insert(soBase);
    // each report holds its own run only
    EXPECT_EQ(soRead(soBase + ".out"), "run " + std::to_string(n) + "\n") << soBase;
  }
  // the names _2 to _13: the first was taken by the other file
  std::set<std::string> aExpected;
  for (int n = 2; n < 2 + nProcesses; ++n) aExpected.insert(soStem + "." + soStamp + "_" + std::to_string(n));
  EXPECT_EQ(aBases, aExpected);
  EXPECT_EQ(soRead(soStem + "." + soStamp + ".nav"), "taken\n");
}

TEST(DatedOutputs, AWholeFileTakesTheFirstFreeNameAndReplacesNone) {
  scratch dir;
  ASSERT_FALSE(dir.soDir.empty());
  const time_t t = time(nullptr);
  const std::string soStem = dir.soDir + "/proj";
  const std::string soFirst = soStem + "." + soFormatDateTime(t, 3).data();
  writeFile(soFirst + ".nav", "first\n");
  writeFile(soFirst + "_2.nav", "second\n");
  {
    safeOutputFile file((soFirst + ".nav").c_str(), "could not write");
    file.write("third\n");
    // The finished file goes to the first free dated name: with the plain stamp and _2 taken as
    // .nav, it lands at _3 and the other two keep their contents.
    EXPECT_EQ(std::string(soCommitUnderFreeDatedName(file, soStem.c_str(), t, ".nav").data()), soFirst + "_3.nav");
  }
  EXPECT_EQ(soRead(soFirst + ".nav"), "first\n");
  EXPECT_EQ(soRead(soFirst + "_2.nav"), "second\n");
  EXPECT_EQ(soRead(soFirst + "_3.nav"), "third\n");
  // nothing else: no temporary is left
  std::set<std::string> aNames;
  DIR* pDir = opendir(dir.soDir.c_str());
  ASSERT_NE(pDir, nullptr);
  // Only . and .. are skipped, so a leftover hidden temporary file would still be listed and fail
  // the comparison.
  while (const dirent* pEntry = readdir(pDir))
    if (pEntry->d_name[0] != '.' || (strcmp(pEntry->d_name, ".") != 0 && strcmp(pEntry->d_name, "..") != 0))
      aNames.insert(pEntry->d_name);
  closedir(pDir);
  const std::string soName = soFirst.substr(dir.soDir.size() + 1);
  EXPECT_EQ(aNames, (std::set<std::string>{soName + ".nav", soName + "_2.nav", soName + "_3.nav"}));
}

}  // namespace
