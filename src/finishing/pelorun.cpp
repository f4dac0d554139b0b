#include "pelorun.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <sys/stat.h>

#include "assembly.h"
#include "batchSaving.h"
#include "batchStartup.h"
#include "contig.h"
#include "exitSorvel.h"
#include "experiment.h"
#include "library.h"
#include "pelorunAssembly.h"
#include "pelorunFinishingEngine.h"
#include "pelorunModelRead.h"
#include "pelorunOutputFiles.h"
#include "printMemory.h"
#include "printPelorunMiscInfo.h"
#include "sorvel.h"
#include "modelParameters.h"
#include "orderedWork.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

pelorunEngine*& pEngineSlot() {
  static pelorunFinishingEngine defaultEngine;
  static pelorunEngine* pEngine = &defaultEngine;
  return pEngine;
}

void setAllUnpaddedErrorProbabilitiesAndMore(Assembly* pAssembly) {
  pGetPelorunEngine()->setUnpaddedErrorProbabilitiesAndMoreInAllContigs(pAssembly);
}

// Runs fnContig for every contig, on the run's threads where there are
// several: each call may build only its own contig's arrays and write
// nothing. The failure of the first contig in order that failed is thrown.
void forEachContigOnThreads(Assembly* pAssembly, const std::function<void(Contig*)>& fnContig) {
  const int nContigs = pAssembly->nNumContigs();
  const unsigned nThreads = nLoadSaveThreads();
  if (nThreads <= 1 || nContigs <= 1) {
    for (int n = 0; n < nContigs; ++n) fnContig(pAssembly->pGetContig(n));
    return;
  }
  runInOrder(
      size_t(nContigs), nThreads - 1, size_t(nContigs),
      [&](size_t nTask, unsigned) { fnContig(pAssembly->pGetContig(int(nTask))); }, [](size_t) {});
}

void setAllFindSingleSubcloneBases(Assembly* pAssembly) {
  forEachContigOnThreads(pAssembly, [](Contig* pContig) { pGetPelorunEngine()->setSingleSubcloneArrays(pContig); });
}

// Flushes the run's output file and checks that nothing was lost; the file
// itself is closed when the process ends.
void closeRunOutput() {
  sorvelParameters* pCP = pModelParameters();
  if (!pCP->pOutput_ || pCP->pOutput_ == stderr || pCP->pOutput_ == stdout) return;
  if (fflush(pCP->pOutput_) != 0 || ferror(pCP->pOutput_))
    throw SysRequestFailed("could not write " + pCP->filOutput_, true);
}

// The tags are appended only once the backup is known to be whole: the copy
// must be as long as the ace file it was made from.
void checkBackupOfAceFile(Assembly* pAssembly) {
  const RWCString& soAce = pAssembly->soAceFileName_;
  const FileName filBack = soAce + ".back";
  const FileName filOrig = filBack + "_orig";
  struct stat statAce, statBack, statOrig;
  if (stat(soAce.data(), &statAce) != 0) throw SysRequestFailed("could not read " + soAce, true);
  const bool bBack = stat(filBack.data(), &statBack) == 0 && statBack.st_size == statAce.st_size;
  const bool bOrig = stat(filOrig.data(), &statOrig) == 0 && statOrig.st_size == statAce.st_size;
  if (!bBack && !bOrig)
    throw SysRequestFailed("the backup of " + soAce + " is not as long as the ace file, so no tags were appended");
}

}  // namespace

// ---- the default engine: no error model, nothing chosen ----

void pelorunEngine::setContigMatchTablesInAllContigs(Assembly* pAssembly) {
  forEachContigOnThreads(pAssembly, [](Contig* pContig) { pContig->setContigMatchTables(); });
}
void pelorunEngine::setUnpaddedErrorProbabilitiesAndMore(Contig*) {}
void pelorunEngine::setUnpaddedErrorProbabilitiesAndMoreInAllContigs(Assembly* pAssembly) {
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) setUnpaddedErrorProbabilitiesAndMore(pAssembly->pGetContig(n));
}
void pelorunEngine::setSingleSubcloneArrays(Contig* pContig) { pContig->pelorunSetSingleSubcloneArrays(true); }
void pelorunEngine::checkPelorunReads(Assembly* pAssembly) { ::checkPelorunReads(pAssembly); }
void pelorunEngine::batchFindFinishingReads(Contig*) {}
void pelorunEngine::pelorunPCR(Assembly*) {}
void pelorunEngine::writePelorunExpTagToAceFile(experiment*, FILE*) {}
void pelorunEngine::tagAceFileWithOligosForExperiments(Assembly*) {}

pelorunEngine* pGetPelorunEngine() { return pEngineSlot(); }
void setPelorunEngine(pelorunEngine* pEngine) { pEngineSlot() = pEngine; }

void preparePelorunAssembly(Assembly* pAssembly) {
  pGetPelorunEngine()->setContigMatchTablesInAllContigs(pAssembly);
  pAssembly->setAllPaddedPositionsArrays();
  setPelorunDebugUniversalPrimersFile(pAssembly);
  setPelorunDebugCustomPrimersFile(pAssembly);
  pelorunModelRead::pGetRunModel()->createModelRead(pAssembly);
  pAssembly->setContigTemplateArrays();
  if (!pAssembly->pChosenExperiments_)
    pAssembly->pChosenExperiments_ = new RWTPtrOrderedVector<experiment>(0, "");
  makeUniversalPrimerPelorunExpTagLists(pAssembly);
}

void tagAceFileWithExperiments(Assembly* pAssembly) {
  const RWCString& soAce = pAssembly->soAceFileName_;
  FILE* pFile = fopen(soAce.data(), "a");
  if (!pFile)
    throw SysRequestFailed("Unable to open file " + soAce + "for append " + RWCString(strerror(errno)));
  std::unique_ptr<FILE, int (*)(FILE*)> file(pFile, fclose);
  RWTPtrOrderedVector<experiment>* pList = pAssembly->pChosenExperiments_;
  for (int n = 0; pList && n < pList->length(); ++n)
    pGetPelorunEngine()->writePelorunExpTagToAceFile((*pList)[n], pFile);
  if (fflush(pFile) != 0 || ferror(pFile) || fclose(file.release()) != 0)
    throw SysRequestFailed("could not append the experiment tags to " + soAce, true);
}

void pelorun(const RWCString& soAceFileName, int /*nArgc*/, char** /*argv*/, bool bJustOneContig,
             const RWCString& soContigName, const RWCString& soID, bool bDoExperiments,
             bool bJustCheckPelorunReads, const FileName& filFileOfFileNames) {
  sorvelParameters* pCP = pModelParameters();
  pCP->bPelorunDoExperiments_ = bDoExperiments;
  pCP->bUsingGraphicalInterface_ = false;
  pCP->bInteractive_ = false;
  pCP->bPrintContigEndPairInfo_ = true;  // the contig-linking lines of the run
  new SorVel();
  SorVel::endIfAceFileCannotBeOpened(soAceFileName.data());
  maybeTerminateIfAnotherReadWriteSorvel();
  openPelorunOutputFiles(soAceFileName, filFileOfFileNames);
  terminateIfNoPhdDir();
  printPelorunMiscInfo(soAceFileName, soID);
  pCP->processDoNotFinishTagTypes();
  pCP->processDoNotExtendTagTypes();

  delete pCP->pListOfLibraries_;
  pCP->pListOfLibraries_ = new listOfLibraries("pCP->pListOfLibraries_->aLibraries_ in pelorun.cpp");
  pCP->pListOfLibraries_->parseLibraryFile();

  collectExpidReadsWhileLoading();
  SorVel::pGlobalSorVel_->openAssemblyFile(soAceFileName.data());
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  printMemoryFromProcessStatus("after opening ace file", "nothing");

  preparePelorunAssembly(pAssembly);
  setAllUnpaddedErrorProbabilitiesAndMore(pAssembly);
  setAllFindSingleSubcloneBases(pAssembly);
  pGetPelorunEngine()->checkPelorunReads(pAssembly);
  if (bJustCheckPelorunReads) {
    commitPelorunOutputFiles();
    closeRunOutput();
    return;
  }
  printMemoryFromProcessStatus("about to start considering experiments", "nothing");

  if (bJustOneContig) {
    Contig* pContig = pAssembly->pGetContigByName(soContigName);
    if (!pContig) {
      std::cerr << "Could not find contig " << soContigName.data() << std::endl;
      exitSorvel(1);
    }
    pGetPelorunEngine()->batchFindFinishingReads(pContig);
  } else {
    const int nContigs = pAssembly->nNumContigs();
    for (int n = 0; n < nContigs; ++n) {
      Contig* pContig = pAssembly->pGetContig(n);
      if (!pContig->bIAmARealContig()) continue;
      std::cerr << "working on contig: " << pContig->soGetName().data() << "..."
                << " (last contig is " << pAssembly->pGetContig(nContigs - 1)->soGetName().data() << " )"
                << std::endl;
      pGetPelorunEngine()->batchFindFinishingReads(pContig);
    }
    if (pCP->bPelorunCloseGaps_ && pCP->bPelorunAllowPCR_) pGetPelorunEngine()->pelorunPCR(pAssembly);
  }

  if (bDoExperiments) {
    setAllUnpaddedErrorProbabilitiesAndMore(pAssembly);
    pAssembly->saveACopyOfAceFileToBack();
    checkBackupOfAceFile(pAssembly);
    tagAceFileWithExperiments(pAssembly);
    if (pCP->bPelorunTagOligosWhenDoExperiments_)
      pGetPelorunEngine()->tagAceFileWithOligosForExperiments(pAssembly);
  }
  createExpSummaryFiles(pAssembly);
  closeRunOutput();
  std::cerr << "output in " << pCP->filOutput_.data() << std::endl;
}
