#include "exitSorvel.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "sorvelParameters.h"
#include "stopBeforeExit.h"

namespace {

struct checkedOutputFile {
  FILE* pFile;
  std::string soName;
};

std::vector<checkedOutputFile>& aCheckedOutputFiles() {
  static std::vector<checkedOutputFile> aFiles;
  return aFiles;
}

[[noreturn]] void endBecauseOutputWasLost(const std::string& soWhat) {
  std::fprintf(stderr, "Fatal sorvel error: could not write all output: %s\n", soWhat.c_str());
  std::fflush(stderr);
  std::exit(1);
}

}  // namespace

void checkOutputFileAtExit(FILE* pFile, const char* szName) {
  aCheckedOutputFiles().push_back({pFile, szName ? szName : ""});
}

void exitSorvel(int nStatus) {
  // nothing may still run beside this thread once exit() begins
  stopWorkBeforeExit();
  std::cout.flush();
  std::clog.flush();
  std::cerr.flush();
  // The registered files are checked one by one, so that a failure names
  // the file that lost lines.
  std::string soLostFile;
  int nLostErrno = 0;
  for (const checkedOutputFile& f : aCheckedOutputFiles()) {
    if ((std::fflush(f.pFile) != 0 || std::ferror(f.pFile)) && soLostFile.empty()) {
      nLostErrno = errno;
      soLostFile = f.soName;
    }
  }
  const bool bFlushed = std::fflush(nullptr) == 0;
  const int nErrno = errno;
  // Closed here, not by the library at exit, so that an error the system
  // reports only when the file is closed (a full remote disk) is seen too.
  // Whatever still writes to the run's output afterwards goes to stderr.
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  std::vector<FILE*> apClosed;
  for (const checkedOutputFile& f : aCheckedOutputFiles()) {
    if (f.pFile == stdout || f.pFile == stderr) continue;
    bool bClosedAlready = false;
    for (FILE* p : apClosed) bClosedAlready = bClosedAlready || p == f.pFile;
    if (bClosedAlready) continue;
    apClosed.push_back(f.pFile);
    if (pCP && pCP->pOutput_ == f.pFile) pCP->pOutput_ = stderr;
    if (pCP && pCP->pLog_ == f.pFile) pCP->pLog_ = stderr;
    if (std::fclose(f.pFile) != 0 && soLostFile.empty()) {
      nLostErrno = errno;
      soLostFile = f.soName;
    }
  }
  aCheckedOutputFiles().clear();
  // A run that lost output has not succeeded.
  if (nStatus == 0) {
    if (!soLostFile.empty())
      endBecauseOutputWasLost(soLostFile + ": " + std::strerror(nLostErrno));
    if (!bFlushed || std::ferror(stdout) || !std::cout.good())
      endBecauseOutputWasLost(bFlushed ? "standard output failed" : std::strerror(nErrno));
  }
  std::exit(nStatus);
}
