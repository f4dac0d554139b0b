/*
 * Makes a throwaway directory tree for each test and runs the built program there in a forked
 * child. The child reads stdin from /dev/null and sends stdout and stderr to files under the root,
 * which run() reads back once the child ends. The destructor deletes the whole tree.
 */
#include "runSorvel.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::string soCapturedOutput(const std::string& soPath) {
  std::ifstream in(soPath, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

sorvelTestTree::sorvelTestTree() {
  const char* szTmp = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp; mkdtemp replaces the XXXXXX in the string's own
  // buffer.
  std::string soTemplate = std::string(szTmp && *szTmp ? szTmp : "/tmp") + "/sorvelTestXXXXXX";
  if (!mkdtemp(&soTemplate[0])) throw std::runtime_error("mkdtemp failed");
  soRoot_ = soTemplate;
  soWork_ = soRoot_ + "/work";
  soHome_ = soRoot_ + "/home";
  soSorvelHome_ = soRoot_ + "/sorvelHome";
  for (const std::string* pso : {&soWork_, &soHome_, &soSorvelHome_})
    if (mkdir(pso->c_str(), 0700) != 0) throw std::runtime_error("mkdir failed");
}

sorvelTestTree::~sorvelTestTree() {
  // depth first, without following symbolic links; a leftover is harmless
  nftw(soRoot_.c_str(),
       [](const char* szPath, const struct stat*, int, struct FTW*) { return remove(szPath); }, 16,
       FTW_DEPTH | FTW_PHYS);
}

void sorvelTestTree::writeFile(const std::string& soRelativePath, const std::string& soText) const {
  std::ofstream out(soRoot_ + "/" + soRelativePath, std::ios::binary);
  out << soText;
  if (!out.flush()) throw std::runtime_error("cannot write " + soRelativePath);
}

sorvelRun sorvelTestTree::run(const std::vector<std::string>& aArgs) const {
  const std::string soOutPath = soRoot_ + "/stdout.txt";
  const std::string soErrPath = soRoot_ + "/stderr.txt";
  std::vector<char*> apArgv;
  // execv needs writable char pointers, so the binary name and each argument are copied into
  // strings that outlive the exec call; the array ends with nullptr.
  std::string soBinary = SORVEL_BINARY;
  apArgv.push_back(&soBinary[0]);
  std::vector<std::string> aCopies(aArgs);
  for (std::string& so : aCopies) apArgv.push_back(&so[0]);
  apArgv.push_back(nullptr);

  sorvelRun r;
  const pid_t pid = fork();
  // A failed fork returns the default run: status -1 and no output.
  if (pid < 0) return r;
  if (pid == 0) {
    const std::string& soOutTarget = soStdoutTarget_.empty() ? soOutPath : soStdoutTarget_;
    const int fdOut = open(soOutTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int fdErr = open(soErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int fdIn = open("/dev/null", O_RDONLY);
    // Statuses 120 (set-up failed) and 121 (execv returned) come from the child itself, so a test
    // sees them only as exit codes.
    if (fdOut < 0 || fdErr < 0 || fdIn < 0 || chdir(soWork_.c_str()) != 0) _exit(120);
    dup2(fdIn, 0);
    dup2(fdOut, 1);
    dup2(fdErr, 2);
    setenv("HOME", soHome_.c_str(), 1);
    setenv("SORVEL_HOME", soSorvelHome_.c_str(), 1);
    unsetenv("SORVEL_PARAMETERS");
    unsetenv("DISPLAY");
    execv(apArgv[0], apArgv.data());
    _exit(121);
  }
  int nWaitStatus = 0;
  while (waitpid(pid, &nWaitStatus, 0) < 0 && errno == EINTR) {
  }
  r.nStatus = WIFEXITED(nWaitStatus) ? WEXITSTATUS(nWaitStatus) : -1;
  // When soStdoutTarget_ was used, this run did not write stdout.txt, so soOut is empty or holds
  // what an earlier run of the same tree left.
  r.soOut = soCapturedOutput(soOutPath);
  r.soErr = soCapturedOutput(soErrPath);
  return r;
}

std::vector<std::string> aSplitLines(const std::string& so) {
  std::vector<std::string> a;
  size_t nStart = 0;
  // For "a\n\nb" this gives a, an empty line and b; a final newline adds no empty line, and empty
  // text gives no lines.
  while (nStart < so.size()) {
    size_t nEnd = so.find('\n', nStart);
    if (nEnd == std::string::npos) nEnd = so.size();
    a.push_back(so.substr(nStart, nEnd - nStart));
    nStart = nEnd + 1;
  }
  return a;
}
