#include "exitSorvel.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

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
  // A run that lost output has not succeeded.
  if (nStatus == 0) {
    if (!soLostFile.empty())
      endBecauseOutputWasLost(soLostFile + ": " + std::strerror(nLostErrno));
    if (!bFlushed || std::ferror(stdout) || !std::cout.good())
      endBecauseOutputWasLost(bFlushed ? "standard output failed" : std::strerror(nErrno));
  }
  std::exit(nStatus);
}
