// Saves killed with SIGKILL at random moments: the ace file the assembly
// was loaded from stays as it was, a numbered version either does not
// exist or is complete, and once a later save has succeeded no temporary
// file is left in the directory. SORVEL_KILLED_SAVES sets the number of
// kills (50 by default, for each way of writing temporaries).

#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>

#include "loadSaveTestSupport.h"
#include "safeOutputFile.h"

namespace {

std::vector<std::string> aFilesIn(const std::string& soDir) {
  std::vector<std::string> a;
  if (DIR* pDir = opendir(soDir.c_str())) {
    while (struct dirent* p = readdir(pDir))
      if (std::string(p->d_name) != "." && std::string(p->d_name) != "..") a.push_back(p->d_name);
    closedir(pDir);
  }
  return a;
}

bool bTemporary(const std::string& soName) { return soName.compare(0, 10, ".sorvelTmp") == 0; }

class namedTemporariesOnly {
 public:
  explicit namedTemporariesOnly(bool b) { safeOutputFile::setNamedTemporariesOnly(b); }
  ~namedTemporariesOnly() { safeOutputFile::setNamedTemporariesOnly(false); }
};

TEST(KilledSaves, LeaveTheOriginalNoPartialVersionAndNoTemporaryAfterTheNextSave) {
  installLoadSaveTestTagTypes();
  const bool bUsePhd = pFormatsTestParameters()->bUsePhdFiles_;
  pFormatsTestParameters()->bUsePhdFiles_ = false;
  const char* szRounds = std::getenv("SORVEL_KILLED_SAVES");
  const int nRounds = szRounds ? std::atoi(szRounds) : 50;
  std::mt19937 random(12345);

  // unnamed temporaries (where the file system has them), then named ones,
  // as elsewhere
  for (bool bNamedOnly : {false, true}) {
    SCOPED_TRACE(bNamedOnly ? "named temporaries" : "unnamed temporaries");
    namedTemporariesOnly only(bNamedOnly);
    const std::string soTop = soMakeTempDir();
    const std::string soEditDir = soMakeSampleProject(soTop, "--reads 150 --contigs 3 --read-length 400");
    ASSERT_FALSE(soEditDir.empty());
    workIn here(soEditDir);
    const std::string soOriginal = soReadTextFile(szSampleAce());
    std::unique_ptr<Assembly> pAssembly(new Assembly(szSampleAce(), false, false));

    // every save writes these bytes; the time of one sets the kill times
    // (saved by a child, which leaves this process's assembly and its file
    // name as they are)
    const auto tStart = std::chrono::steady_clock::now();
    const pid_t pidReference = fork();
    ASSERT_GE(pidReference, 0);
    if (pidReference == 0) {
      try {
        pAssembly->saveToFile("../reference.ace", false);
      } catch (...) {
        _exit(3);
      }
      _exit(0);
    }
    int nReferenceStatus = 0;
    ASSERT_EQ(waitpid(pidReference, &nReferenceStatus, 0), pidReference);
    ASSERT_TRUE(WIFEXITED(nReferenceStatus) && WEXITSTATUS(nReferenceStatus) == 0);
    const long nSaveMicroseconds = std::max<long>(
        1000, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - tStart)
                  .count());
    const std::string soReference = soReadTextFile("../reference.ace");
    ASSERT_GT(soReference.size(), 50000u);

    int nKillsWithTemporaryLeft = 0, nVersionsWritten = 0;
    for (int nRound = 0; nRound < nRounds; ++nRound) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        // saves the next numbered version again and again until killed
        const int nNull = open("/dev/null", O_WRONLY);
        dup2(nNull, 1);
        dup2(nNull, 2);
        try {
          for (;;) pAssembly->saveAssemblyToUserSpecifiedOrNextAvailableVersionOfAceFile(FileName());
        } catch (...) {
        }
        _exit(3);
      }
      std::uniform_int_distribution<long> delay(0, 2 * nSaveMicroseconds);
      usleep(useconds_t(delay(random)));
      kill(pid, SIGKILL);
      int nStatus = 0;
      ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
      ASSERT_TRUE(WIFSIGNALED(nStatus)) << "the saving process ended by itself, status " << nStatus;

      ASSERT_TRUE(soReadTextFile(szSampleAce()) == soOriginal) << "the original changed in round " << nRound;
      bool bTemporaryLeft = false;
      for (const std::string& soName : aFilesIn(".")) {
        bTemporaryLeft = bTemporaryLeft || bTemporary(soName);
        if (soName.compare(0, 24, "sample.fasta.screen.ace.") != 0 || soName == szSampleAce()) continue;
        ASSERT_TRUE(soReadTextFile(soName) == soReference) << soName << " is partial in round " << nRound;
        // complete versions go, so that every round writes the same names
        ASSERT_EQ(unlink(soName.c_str()), 0);
        ++nVersionsWritten;
      }
      if (bTemporaryLeft) ++nKillsWithTemporaryLeft;
    }
    std::cout << (bNamedOnly ? "named" : "unnamed") << " temporaries: " << nRounds << " kills, "
              << nVersionsWritten << " complete versions, " << nKillsWithTemporaryLeft
              << " kills left a temporary" << std::endl;
    // a kill while a named temporary is written leaves it
    if (bNamedOnly && nRounds >= 50) {
      EXPECT_GT(nKillsWithTemporaryLeft, 0);
    }

    // the next save, the first of this process in the directory, removes
    // what the killed ones left
    pAssembly->saveAssemblyToUserSpecifiedOrNextAvailableVersionOfAceFile(FileName());
    for (const std::string& soName : aFilesIn(".")) EXPECT_FALSE(bTemporary(soName)) << soName;
    EXPECT_TRUE(soReadTextFile("sample.fasta.screen.ace.2") == soReference);
    EXPECT_TRUE(soReadTextFile(szSampleAce()) == soOriginal);
    int nStatus = 0;
    soRunCommand("rm -rf '" + soTop + "'", nStatus);
  }
  pFormatsTestParameters()->bUsePhdFiles_ = bUsePhd;
}

// Only temporaries of this program whose writer has ended go: another
// process's (still running) and other files stay.
TEST(KilledSaves, OnlyTemporariesOfEndedWritersAreRemoved) {
  const std::string soDir = soMakeTempDir();
  char szHost[256] = "";
  gethostname(szHost, sizeof(szHost) - 1);
  const pid_t pidEnded = fork();
  if (pidEnded == 0) _exit(0);
  waitpid(pidEnded, nullptr, 0);
  const std::string soEnded = ".sorvelTmp." + std::to_string(pidEnded) + "." + szHost + ".aB3xYz";
  const std::string soRunning = ".sorvelTmp." + std::to_string(getppid()) + "." + szHost + ".aB3xYz";
  const std::string soOtherHost = ".sorvelTmp." + std::to_string(pidEnded) + ".elsewhere.aB3xYz";
  for (const std::string& so : {soEnded, soRunning, soOtherHost, std::string(".sorvelTmpQ1w2E3"),
                                std::string("notes.txt")})
    writeTextFile(soDir + "/" + so, "x");
  EXPECT_EQ(safeOutputFile::nRemoveTemporariesOfEndedWriters(soDir.c_str()), 1);
  std::vector<std::string> aLeft = aFilesIn(soDir);
  std::sort(aLeft.begin(), aLeft.end());
  std::vector<std::string> aExpected = {soRunning, soOtherHost, ".sorvelTmpQ1w2E3", "notes.txt"};
  std::sort(aExpected.begin(), aExpected.end());
  EXPECT_EQ(aLeft, aExpected);
  int nStatus = 0;
  soRunCommand("rm -rf '" + soDir + "'", nStatus);
}

}  // namespace
