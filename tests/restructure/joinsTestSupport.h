#ifndef RESTRUCTURE_JOINSTESTSUPPORT_H
#define RESTRUCTURE_JOINSTESTSUPPORT_H

// Runs of the built program on generated projects, for the tests of joins.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace joinsTest {

// the ace file of a generated project
const char szAce[] = "sample.fasta.screen.ace.1";

inline std::string soRunCommand(const std::string& soCommand, int& nStatus) {
  std::string so;
  FILE* p = popen(soCommand.c_str(), "r");
  if (!p) {
    nStatus = -1;
    return so;
  }
  char sz[4096];
  size_t n;
  while ((n = fread(sz, 1, sizeof(sz), p)) > 0) so.append(sz, n);
  const int nRaw = pclose(p);
  nStatus = WIFEXITED(nRaw) ? WEXITSTATUS(nRaw) : -1;
  return so;
}

inline std::string soQuote(const std::string& so) {
  std::string soOut = "'";
  for (char c : so) soOut += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return soOut + "'";
}

inline void writeTextFile(const std::string& soPath, const std::string& soText) {
  std::ofstream os(soPath);
  os << soText;
}

inline std::string soReadTextFile(const std::string& soPath) {
  std::ifstream is(soPath);
  std::stringstream ss;
  ss << is.rdbuf();
  return ss.str();
}

inline bool bFileExists(const std::string& soPath) { return access(soPath.c_str(), F_OK) == 0; }

// A private directory for one test, removed by the destructor.
class scratchDirectory {
 public:
  scratchDirectory() {
    char szTemplate[] = "/tmp/sorvelJoinsXXXXXX";
    const char* sz = mkdtemp(szTemplate);
    soPath_ = sz ? sz : "";
  }
  ~scratchDirectory() {
    int nStatus = 0;
    if (!soPath_.empty()) soRunCommand("rm -rf " + soQuote(soPath_), nStatus);
  }
  scratchDirectory(const scratchDirectory&) = delete;
  scratchDirectory& operator=(const scratchDirectory&) = delete;
  std::string soPath_;
};

struct programRun {
  int nStatus = -1;
  std::string soOutput;  // standard output and standard error
};

// Makes a sample project in soDir; returns its edit_dir ("" on failure).
inline std::string soMakeSampleProject(const std::string& soDir, const std::string& soArguments) {
  int nStatus = 0;
  soRunCommand(std::string(MAKE_SAMPLE_PROJECT) + " --out " + soQuote(soDir) + " --no-chromats " + soArguments +
                   " >/dev/null 2>&1",
               nStatus);
  return nStatus == 0 ? soDir + "/edit_dir" : "";
}

// The program in the edit directory with HOME and SORVEL_HOME in the
// scratch directory.
inline programRun runSorvel(const std::string& soEditDir, const std::string& soHome, const std::string& soArguments) {
  programRun r;
  r.soOutput = soRunCommand("cd " + soQuote(soEditDir) + " && HOME=" + soQuote(soHome) + " SORVEL_HOME=" +
                                soQuote(soHome) + " " + soQuote(SORVEL_BINARY) + " " + soArguments + " 2>&1",
                            r.nStatus);
  return r;
}

}  // namespace joinsTest

#endif
