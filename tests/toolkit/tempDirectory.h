#ifndef TEMPDIRECTORY_H
#define TEMPDIRECTORY_H

// A fresh directory under /tmp for one test, removed with its contents at
// the end of the test.

#include <filesystem>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "vek_exception.h"

class tempDirectory {
 public:
  tempDirectory() {
    char szTemplate[] = "/tmp/sorvel-test-XXXXXX";
    const char* szMade = mkdtemp(szTemplate);
    soPath_ = szMade ? szMade : "";
  }
  ~tempDirectory() {
    if (!soPath_.empty()) { std::error_code ecRemove; std::filesystem::remove_all(soPath_, ecRemove); }
  }
  tempDirectory(const tempDirectory&) = delete;
  tempDirectory& operator=(const tempDirectory&) = delete;

  const std::string& path() const { return soPath_; }
  std::string operator/(const std::string& soName) const { return soPath_ + "/" + soName; }

  // returns the file's path
  std::string writeFile(const std::string& soName, const std::string& soContent) const {
    std::ofstream file(*this / soName, std::ios::binary);
    file << soContent;
    return *this / soName;
  }

 private:
  std::string soPath_;
};

inline std::string readWholeFile(const std::string& soPath) {
  std::ifstream file(soPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The message an exception carries.
inline std::string messageOf(const ExceptionBase& e) { return e.soMessage_.data(); }

// Runs the current directory elsewhere for one scope.
class changeDirectory {
 public:
  explicit changeDirectory(const std::string& soDirectory) {
    char szOld[4096];
    soOld_ = getcwd(szOld, sizeof(szOld)) ? szOld : "/";
    bChanged_ = chdir(soDirectory.c_str()) == 0;
  }
  ~changeDirectory() {
    if (chdir(soOld_.c_str()) != 0) std::perror("chdir");
  }
  bool bChanged() const { return bChanged_; }

 private:
  std::string soOld_;
  bool bChanged_ = false;
};

#endif
