#include "pelorun.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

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
#include "safeOutputFile.h"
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

// Opening the ace file for appending, as writing the tags into the file
// itself would, shows whether the user may change it.
void refuseAceFileTheUserMayNotAppendTo(Assembly* pAssembly) {
  const RWCString& soAce = pAssembly->soAceFileName_;
  const int nFd = open(soAce.data(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
  if (nFd < 0) throw SysRequestFailed(("Unable to open file " + soAce + "for append \n").data(), true);
  close(nFd);
}

// The ace file with the run's tags appended, written whole under a
// temporary name beside it: it takes the ace file's name with the run's
// lists (commitPelorunOutputFiles), never being written in place.
std::unique_ptr<safeOutputFile> pWriteAceFileWithExperimentTags(Assembly* pAssembly) {
  const RWCString& soAce = pAssembly->soAceFileName_;
  std::unique_ptr<safeOutputFile> pFile(
      new safeOutputFile(soAce.data(), ("Unable to open file " + soAce + "for append \n").data()));
  pFile->setErrorText(("could not write the experiment tags into a new copy of " + soAce).data());
  nCopyWholeFileInto(soAce.data(), *pFile);
  tagAceFileWithExperiments(pAssembly, pFile->pFile());
  if (pModelParameters()->bPelorunTagOligosWhenDoExperiments_)
    pGetPelorunEngine()->tagAceFileWithOligosForExperiments(pAssembly, pFile->pFile());
  return pFile;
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
void pelorunEngine::tagAceFileWithOligosForExperiments(Assembly*, FILE*) {}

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

void tagAceFileWithExperiments(Assembly* pAssembly, FILE* pAceFile) {
  RWTPtrOrderedVector<experiment>* pList = pAssembly->pChosenExperiments_;
  for (int n = 0; pList && n < pList->length(); ++n)
    pGetPelorunEngine()->writePelorunExpTagToAceFile((*pList)[n], pAceFile);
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
  // tags appended after a block cut short would be read as part of it; a
  // file the user may not change is refused before the work, not after it
  if (bDoExperiments) {
    pAssembly->checkNothingCutAtEndOfAceFile();
    refuseAceFileTheUserMayNotAppendTo(pAssembly);
  }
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
    // The tags go into a new copy that takes the ace file's name; an ace
    // file the user may not write (its protection may have been set during
    // the run) keeps it: nothing is written.
    refuseAceFileTheUserMayNotAppendTo(pAssembly);
    setAllUnpaddedErrorProbabilitiesAndMore(pAssembly);
    // the backups and the tagged ace file are written whole now and take
    // their names with the run's lists, before the list file: a backup is
    // there exactly when the change it keeps the old file of is
    std::vector<std::unique_ptr<safeOutputFile>> aBackups;
    pAssembly->saveACopyOfAceFileToBack(aBackups);
    std::unique_ptr<safeOutputFile> pTagged = pWriteAceFileWithExperimentTags(pAssembly);
    for (std::unique_ptr<safeOutputFile>& pBackup : aBackups) namePelorunFileWithTheLists(std::move(pBackup));
    namePelorunFileWithTheLists(std::move(pTagged));
  }
  createExpSummaryFiles(pAssembly);
  closeRunOutput();
  std::cerr << "output in " << pCP->filOutput_.data() << std::endl;
}
