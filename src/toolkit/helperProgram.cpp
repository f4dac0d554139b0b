/*
 * Checks whether the program named by a setting's first word can be started, looking up a bare
 * name in PATH, and builds the single message for a run that cannot start it.
 * soWhyProgramCannotBeRun gives the reason that soCannotRunHelperMessage then quotes.
 */
#include "helperProgram.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Empty when the path is a file this process may execute.
std::string soWhyFileCannotBeRun(const std::string& soPath) {
  struct stat st;
  // The reason is the errno text from stat, for instance when no such file exists.
  if (stat(soPath.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "it is a directory";
  if (!S_ISREG(st.st_mode)) return "it is not a file";
  if (access(soPath.c_str(), X_OK) != 0) return std::string("it is not executable: ") + std::strerror(errno);
  return "";
}

}  // namespace

std::string soWhyProgramCannotBeRun(const std::string& soSettingValue) {
  std::istringstream is(soSettingValue);
  std::string soProgram;
  if (!(is >> soProgram)) return "the setting names no program";
  // A name holding a '/' is checked as a path as it stands, relative to the current directory,
  // with no PATH search.
  if (soProgram.find('/') != std::string::npos) return soWhyFileCannotBeRun(soProgram);
  // a bare name is looked for in PATH, as it will be when it is run
  const char* szPath = std::getenv("PATH");
  std::string soPathList = szPath ? szPath : "";
  size_t nStart = 0;
  for (;;) {
    // Each entry between colons is tried in turn: PATH "/bin::/usr/bin" tries /bin/x, ./x and
    // /usr/bin/x.
    const size_t nColon = soPathList.find(':', nStart);
    std::string soDirectory = soPathList.substr(nStart, nColon == std::string::npos ? std::string::npos
                                                                                    : nColon - nStart);
    // An empty entry means the current directory; an unset or empty PATH gives one empty entry, so
    // only "." is tried.
    if (soDirectory.empty()) soDirectory = ".";
    const std::string soCandidate = soDirectory + "/" + soProgram;
    struct stat st;
    // A candidate that exists but cannot be run, such as a directory, is passed over and the
    // search goes on.
    if (stat(soCandidate.c_str(), &st) == 0) {
      const std::string soWhy = soWhyFileCannotBeRun(soCandidate);
      if (soWhy.empty()) return "";
    }
    if (nColon == std::string::npos) break;
    nStart = nColon + 1;
  }
  return "it is not in any directory of PATH";
}

RWCString soCannotRunHelperMessage(const char* szSettingName, const std::string& soSettingValue,
                                   const std::string& soWhy) {
  std::istringstream is(soSettingValue);
  std::string soProgram;
  is >> soProgram;
  std::string so = "This run needs the program " + (soProgram.empty() ? std::string("(none)") : soProgram) +
                   ", named by the setting " + szSettingName + ", but cannot run it: " + soWhy +
                   ".  Install it there, or set " + szSettingName +
                   " (or SORVEL_HOME, the installation directory its default names) to where it is.";
  return RWCString(so.c_str());
}
