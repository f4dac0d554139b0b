#include "pelorunOutputFiles.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "datedOutputs.h"
#include "exitSorvel.h"
#include "outputsNamedTogether.h"
#include "rwcregexp.h"
#include "safeOutputFile.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// The files of one run; the first, the report, claims the base for all.
const std::vector<std::string>& aEndings() {
  static const std::vector<std::string> a = {".out", ".univReverses", ".univForwards", ".customPrimers",
                                             ".sorted", ".nav", ".minilibraries"};
  return a;
}

RWCString soStemOf(const RWCString& soAceFileName) {
  RWCString soName = soAceFileName;
  RWCRegexp reScreenedTail("\\.fasta\\.screen\\..*$");
  soName(reScreenedTail) = "";
  return soName;
}

[[noreturn]] void throwCannotOpen(const RWCString& soPath, int nSourceLine) {
  throw SysRequestFailed("File 'pelorunOutputFiles.cpp', line " + RWCString(long(nSourceLine)) +
                         " cannot open file: " + soPath + "\n");
}

// The files of the run that appear only when the run has made them whole:
// until then each is a temporary of its directory, gone if the run fails or
// is killed.
std::vector<std::unique_ptr<safeOutputFile>>& aPendingFiles() {
  static std::vector<std::unique_ptr<safeOutputFile>> a;
  return a;
}

// Files that take their names with the lists, before the list file.
std::vector<std::unique_ptr<safeOutputFile>>& aFilesWithTheLists() {
  static std::vector<std::unique_ptr<safeOutputFile>> a;
  return a;
}

std::string soDirectoryOf(const RWCString& soPath) {
  const std::string s = soPath.data();
  const std::string::size_type n = s.rfind('/');
  if (n == std::string::npos) return ".";
  return n == 0 ? "/" : s.substr(0, n);
}

FILE* pOpenForWriting(const RWCString& soPath, int nSourceLine) {
  std::unique_ptr<safeOutputFile> pFile;
  try {
    pFile.reset(new safeOutputFile(soPath.data(), ("could not write " + soPath).data()));
  } catch (const SysRequestFailed&) {
    throwCannotOpen(soPath, nSourceLine);
  }
  FILE* p = pFile->pFile();
  aPendingFiles().push_back(std::move(pFile));
  return p;
}

}  // namespace

RWCString soPelorunBaseName(const RWCString& soAceFileName, time_t tWhen) {
  return soFirstFreeDatedBase(soStemOf(soAceFileName), tWhen, aEndings());
}

void openPelorunOutputFiles(const RWCString& soAceFileName, const FileName& filFileOfFileNames) {
  sorvelParameters* pCP = pModelParameters();
  pCP->filPelorunFOF_ = filFileOfFileNames.length() > 0 ? filFileOfFileNames : FileName("pelorun.fof");
  // what a run killed while naming its files had named goes again, and
  // the files they had replaced have their names back
  outputsNamedTogether::nUndoUnfinishedNamings(soDirectoryOf(soAceFileName));

  // The .out file claims the base name: a run started in the same second
  // that took it first makes this run move on to the next suffix.
  RWCString soBase;
  FILE* pOut = pCreateDatedOutput(soStemOf(soAceFileName), time(nullptr), aEndings(), soBase);
  if (!pOut) throwCannotOpen(soBase + ".out", __LINE__);

  pCP->filUnivReverses_ = soBase + ".univReverses";
  pCP->filUnivForwards_ = soBase + ".univForwards";
  pCP->filCustomPrimers_ = soBase + ".customPrimers";
  pCP->filSortedExperiments_ = soBase + ".sorted";
  pCP->filOutput_ = soBase + ".out";
  pCP->filNavigation_ = soBase + ".nav";
  pCP->filMinilibraries_ = soBase + ".minilibraries";

  pCP->pUnivForwards_ = pOpenForWriting(pCP->filUnivForwards_, __LINE__);
  pCP->pUnivReverses_ = pOpenForWriting(pCP->filUnivReverses_, __LINE__);
  pCP->pCustomPrimers_ = pOpenForWriting(pCP->filCustomPrimers_, __LINE__);
  pCP->pSortedExperiments_ = pOpenForWriting(pCP->filSortedExperiments_, __LINE__);
  pCP->pOutput_ = pOut;
  // flushed and checked however the run ends
  checkOutputFileAtExit(pOut, pCP->filOutput_.data());
  pCP->soLogFileName_ = pCP->filOutput_;
  pCP->pNavigation_ = pOpenForWriting(pCP->filNavigation_, __LINE__);
  if (pCP->bPelorunPrintMinilibrariesSummaryFile_)
    pCP->pMinilibraries_ = pOpenForWriting(pCP->filMinilibraries_, __LINE__);
  pCP->pLog_ = pCP->pOutput_;
}

void namePelorunFileWithTheLists(std::unique_ptr<safeOutputFile> pFile) {
  aFilesWithTheLists().push_back(std::move(pFile));
}

void commitPelorunOutputFiles() {
  sorvelParameters* pCP = pModelParameters();
  // the list file last: once it is there, so are the files it names and
  // what goes with them (the ace file tagged with the run's experiments)
  std::unique_ptr<safeOutputFile> pFOF;
  try {
    pFOF.reset(new safeOutputFile(pCP->filPelorunFOF_.data(),
                                  ("could not write the list of output files " + pCP->filPelorunFOF_).data()));
  } catch (const SysRequestFailed&) {
    throwCannotOpen(pCP->filPelorunFOF_, __LINE__);
  }
  RWCString soList = pCP->filOutput_ + "\n" + pCP->filUnivForwards_ + "\n" + pCP->filUnivReverses_ + "\n" +
                     pCP->filCustomPrimers_ + "\n" + pCP->filSortedExperiments_ + "\n";
  if (pCP->bPelorunPrintMinilibrariesSummaryFile_) soList += pCP->filMinilibraries_ + "\n";
  pFOF->write(soList.data(), size_t(soList.length()));

  outputsNamedTogether naming(soDirectoryOf(pCP->filOutput_));
  for (std::unique_ptr<safeOutputFile>& pFile : aPendingFiles()) naming.add(pFile.get());
  for (std::unique_ptr<safeOutputFile>& pFile : aFilesWithTheLists()) naming.add(pFile.get());
  naming.add(pFOF.get());
  naming.nameAll();
  aPendingFiles().clear();
  aFilesWithTheLists().clear();
  pCP->pUnivForwards_ = pCP->pUnivReverses_ = pCP->pCustomPrimers_ = pCP->pSortedExperiments_ = nullptr;
  pCP->pNavigation_ = pCP->pMinilibraries_ = nullptr;
}
