#include "reportWorkFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "assembly.h"
#include "comparativeReads.h"
#include "modelServices.h"
#include "soGetErrno.h"
#include "vek_exception.h"

namespace {

std::string& sScratchPhdDir() {
  static std::string s;
  return s;
}
RWCString soScratchPhdDir() { return RWCString(sScratchPhdDir().c_str()); }

std::string& sScratchDirectoryOfRun() {
  static std::string s;
  return s;
}

// The scratch directory of the run, made on first need.
const std::string& sScratchDirectory() {
  std::string& sDir = sScratchDirectoryOfRun();
  if (!sDir.empty()) return sDir;
  const char* szTmp = getenv("TMPDIR");
  std::string sTemplate = std::string(szTmp && *szTmp ? szTmp : "/tmp") + "/sorvelAutoReport.XXXXXX";
  std::vector<char> aName(sTemplate.begin(), sTemplate.end());
  aName.push_back('\0');
  if (!mkdtemp(aName.data()))
    throw SysRequestFailed(RWCString("could not make a scratch directory from ") + sTemplate.c_str() + ": " +
                               soGetErrno(),
                           true);
  sDir = aName.data();
  if (mkdir((sDir + "/phd_dir").c_str(), 0700) != 0)
    throw SysRequestFailed(RWCString("could not make ") + (sDir + "/phd_dir").c_str() + ": " + soGetErrno(), true);
  return sDir;
}

}  // namespace

void forgetReportWorkFileDirectory() { sScratchDirectoryOfRun().clear(); }

void writeReportWorkFile(Assembly* pAssembly) {
  const std::string& sDir = sScratchDirectory();
  sScratchPhdDir() = sDir + "/phd_dir";
  const FileName filOwnName = pAssembly->soAceFileName_;
  RWCString (*pOldPhdDir)() = getModelServices().pfnGetPhdDirectory;
  getModelServices().pfnGetPhdDirectory = soScratchPhdDir;
  const std::string sWorkFile = sDir + "/temp_no_columns.ace";
  try {
    pAssembly->saveToFile(sWorkFile.c_str(), false);
  } catch (...) {
    getModelServices().pfnGetPhdDirectory = pOldPhdDir;
    pAssembly->soAceFileName_ = filOwnName;
    throw;
  }
  getModelServices().pfnGetPhdDirectory = pOldPhdDir;
  pAssembly->soAceFileName_ = filOwnName;
  fprintf(pReportOut(), "wrote %s\n", sWorkFile.c_str());
  std::cerr << "wrote " << sWorkFile << std::endl;
}
