/*
 * Gives each test a fresh temporary directory with a home subdirectory, files written and read by
 * relative path, and a runner for the built program. run forks; the child changes into the given
 * directory, sends stdout and stderr to home/.out and home/.err, points HOME and SORVEL_HOME at
 * home, then execs. The parent waits and reads both files back into a genomeRun.
 */
#ifndef GENOMETESTSUPPORT_H
#define GENOMETESTSUPPORT_H

// A private directory tree for one genome-tool run and a runner that starts
// the built program in any directory of it.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../removedAtExit.h"

struct genomeRun {
  // Stays -1 when the child did not exit normally, for instance when a signal killed it.
  int nStatus = -1;
  std::string soOut;
  std::string soErr;
};

class genomeTree {
 public:
  genomeTree() {
    char szTemplate[] = "/tmp/sorvelGenomeXXXXXX";
    // mkdtemp fills in the XXXXXX in place, so the template must be a writable array.
    soRoot_ = mkdtemp(szTemplate);
    removedAtExit::add(soRoot_);
    std::filesystem::create_directories(soRoot_ + "/home");
  }
  ~genomeTree() {
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing from the destructor.
    std::filesystem::remove_all(soRoot_, ec);
  }
  genomeTree(const genomeTree&) = delete;
  genomeTree& operator=(const genomeTree&) = delete;

  std::string path(const std::string& soRelative) const { return soRoot_ + "/" + soRelative; }

  void write(const std::string& soRelative, const std::string& soText) const {
    const std::string soPath = path(soRelative);
    // Missing parents are made first, so writing "same/.keep" also creates the directory same.
    std::filesystem::create_directories(std::filesystem::path(soPath).parent_path());
    std::ofstream(soPath, std::ios::binary) << soText;
  }

  std::string read(const std::string& soRelative) const {
    std::ifstream in(path(soRelative), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  bool bExists(const std::string& soRelative) const { return std::filesystem::exists(path(soRelative)); }

  // Runs sorvel with the arguments in the directory (relative to the root).
  genomeRun run(const std::string& soDirectory, const std::vector<std::string>& aArgs) const {
    // Every run truncates these two files, so they hold only the latest run's output.
    const std::string soOut = path("home/.out"), soErr = path("home/.err");
    const pid_t pid = fork();
    if (pid == 0) {
      // A failed chdir and a failed execv both give status 127.
      if (chdir(path(soDirectory).c_str()) != 0) _exit(127);
      const int nOut = open(soOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int nErr = open(soErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(nOut, 1);
      dup2(nErr, 2);
      setenv("HOME", path("home").c_str(), 1);
      setenv("SORVEL_HOME", path("home").c_str(), 1);
      unsetenv("DISPLAY");
      std::vector<char*> aArgv;
      // execv takes non-const char*, so argv points into writable string buffers.
      static std::string soBinary = SORVEL_BINARY;
      aArgv.push_back(&soBinary[0]);
      std::vector<std::string> aCopy = aArgs;
      for (std::string& s : aCopy) aArgv.push_back(&s[0]);
      aArgv.push_back(nullptr);
      execv(soBinary.c_str(), aArgv.data());
      _exit(127);
    }
    int nWait = 0;
    waitpid(pid, &nWait, 0);
    genomeRun r;
    r.nStatus = WIFEXITED(nWait) ? WEXITSTATUS(nWait) : -1;
    r.soOut = read("home/.out");
    r.soErr = read("home/.err");
    return r;
  }

  std::string soRoot_;
};

// A FASTA file of one sequence, 60 bases a line.
inline std::string soFasta(const std::string& soName, const std::string& soBases) {
  std::string so = ">" + soName + "\n";
  // 130 bases give lines of 60, 60 and 10; no bases give the header line alone.
  for (size_t n = 0; n < soBases.size(); n += 60) so += soBases.substr(n, 60) + "\n";
  return so;
}

#endif
