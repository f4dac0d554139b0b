#include "reportWorkFile.h"

#include <sys/stat.h>

#include <iostream>
#include <memory>
#include <string>

#include "assembly.h"
#include "comparativeReads.h"
#include "modelServices.h"
#include "runTemporaryDirectory.h"
#include "soGetErrno.h"
#include "vek_exception.h"

namespace {

const char szScratchPrefix[] = "sorvelAutoReport.";

std::string& sScratchPhdDir() {
  static std::string s;
  return s;
}
RWCString soScratchPhdDir() { return RWCString(sScratchPhdDir().c_str()); }

std::unique_ptr<runTemporaryDirectory>& pScratchDirectoryOfRun() {
  static std::unique_ptr<runTemporaryDirectory> p;
  return p;
}

// The scratch directory of the run, made on first need in $TMPDIR (or
// /tmp), with a phd_dir for the phd files of the changed reads.
const std::string& sScratchDirectory() {
  std::unique_ptr<runTemporaryDirectory>& pDir = pScratchDirectoryOfRun();
  if (pDir) return pDir->soPath();
  const std::string soTmp = runTemporaryDirectory::soSystemTemporaryDirectory();
  // the directories of runs from before they were removed at the end, of
  // the form "sorvelAutoReport." and six letters, once they are a day old
  runTemporaryDirectory::nRemoveOldFormDirectories(soTmp, szScratchPrefix,
                                                   runTemporaryDirectory::nOldFormSecondsUnchanged);
  pDir.reset(new runTemporaryDirectory(soTmp, szScratchPrefix));
  const std::string sPhdDir = pDir->soPath() + "/phd_dir";
  if (mkdir(sPhdDir.c_str(), 0700) != 0)
    throw SysRequestFailed(RWCString("could not make ") + sPhdDir.c_str() + ": " + soGetErrno(), true);
  return pDir->soPath();
}

}  // namespace

void forgetReportWorkFileDirectory() {
  // with everything in it
  pScratchDirectoryOfRun().reset();
  sScratchPhdDir().clear();
}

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
