/*
 * Runs the batch -addReads mode. It reads a list file naming one alignment file per line and
 * checks that every named file opens before any assembly work starts. Then it opens the ace file
 * and feeds each alignment file to one addNewReads engine, which points back to this object for
 * its chemistry. After all files are read, pads, tags and optionally consensus qualities are
 * settled, and the assembly is saved as a new ace file. Any ExceptionBase is reported to the run
 * output and ends the program with status 1.
 */
#include "addNewReadsWithExistingAlignments.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "addNewReads.h"
#include "addReadsRun.h"
#include "assembly.h"
#include "batchSaving.h"
#include "batchStartup.h"
#include "exitSorvel.h"
#include "printTime.h"
#include "soGetChemistry.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "addNewReadsWithExistingAlignments.cpp";

// The caller's __LINE__ goes into the message, so the report points at the failed open.
[[noreturn]] void throwCannotOpen(const FileName& fil, int nLine) {
  throw InputDataError("could not open file " + fil + " due to error " + soGetErrno() + "\nError from file " +
                       szSource + " line " + RWCString(long(nLine)) + "\n");
}

// The names of the list: one per line, trailing white space removed, every
// line counted (an empty one too).
std::vector<FileName> aReadFileOfAlignmentFiles(const FileName& filList, int& nLineEnds) {
  FILE* pFile = fopen(filList.data(), "r");
  if (!pFile) throwCannotOpen(filList, __LINE__);
  std::vector<FileName> aNames;
  nLineEnds = 0;
  char* szLine = nullptr;
  size_t nCapacity = 0;
  ssize_t nLength;
  while ((nLength = getline(&szLine, &nCapacity, pFile)) >= 0) {
    RWCString so(szLine, size_t(nLength));
    // Only lines ending in a newline are counted, so a last line with no newline is returned but
    // not counted.
    if (so.length() > 0 && so[so.length() - 1] == '\n') ++nLineEnds;
    so.stripTrailingWhitespaceFast();
    aNames.push_back(FileName(so));
  }
  free(szLine);
  // The stream error is read before fclose, since the FILE cannot be queried afterwards.
  const bool bError = ferror(pFile);
  fclose(pFile);
  if (bError) throw SysRequestFailed("could not read " + filList, true);
  return aNames;
}

}  // namespace

// Outside this mode no chemistry is known, so "unknown" is returned.
RWCString addNewReads::soChemistryOfExistingAlignments() const {
  return pAddNewReadsWithExistingAlignments_ ? soGetChemistry(pAddNewReadsWithExistingAlignments_->nChemistry_)
                                             : RWCString("unknown");
}

// This object owns the engine made in parseAlignmentsAndAddNewReads.
addNewReadsWithExistingAlignments::~addNewReadsWithExistingAlignments() { delete pAddNewReads_; }

addNewReadsWithExistingAlignments::addNewReadsWithExistingAlignments(const FileName& filAceFile,
                                                                     const FileName& filNewAceFile,
                                                                     const FileName& filFileOfAlignmentFiles,
                                                                     const RWCString& soChemistry)
    : filAceFile_(filAceFile), filFileOfAlignmentFiles_(filFileOfAlignmentFiles), filNewAceFile_(filNewAceFile) {
  // The chemistry word is stored as a code from 1 to 4; nChemistry_ stays 0 only if construction
  // throws.
  if (soChemistry == "solexa")
    nChemistry_ = 1;
  else if (soChemistry == "454")
    nChemistry_ = 2;
  else if (soChemistry == "sanger")
    nChemistry_ = 3;
  else if (soChemistry == "unknown")
    nChemistry_ = 4;
  else
    throw InputDataError("unrecognized chemistry: " + soChemistry + "\n");
}

void addNewReadsWithExistingAlignments::doIt() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // Batch runs never prompt or draw.
  pCP->bInteractive_ = false;
  pCP->bUsingGraphicalInterface_ = false;
  try {
    checkThatCanReadAllAlignmentFiles();
    // The SorVel object must exist before the assembly is opened through SorVel::pGlobalSorVel_.
    new SorVel();
    maybeTerminateIfAnotherReadWriteSorvel();
    SorVel::pGlobalSorVel_->openAssemblyFile(filAceFile_.data());
    parseAlignmentsAndAddNewReads();
    printTime("now saving assembly...");
    saveAssembly();
    printTime("done");
  } catch (const ExceptionBase& e) {
    reportFailureToRunOutput(e);
    std::cerr << "See log file: " << pCP->soLogFileName_.data() << std::endl;
    exitSorvel(1);
  }
  // Output is flushed only on success; the failure path exits before this line.
  fflush(pAddReadsOutput());
  std::cerr << "See log file: " << pCP->soLogFileName_.data() << std::endl;
  ringBellsOnStandardError();
}

// Opens and closes each listed file only to fail early, before the slow assembly load, on a file
// that cannot be read.
void addNewReadsWithExistingAlignments::checkThatCanReadAllAlignmentFiles() {
  int nLineEnds = 0;
  for (const FileName& fil : aReadFileOfAlignmentFiles(filFileOfAlignmentFiles_, nLineEnds)) {
    FILE* pFile = fopen(fil.data(), "r");
    if (!pFile) throwCannotOpen(fil, __LINE__);
    fclose(pFile);
  }
}

void addNewReadsWithExistingAlignments::parseAlignmentsAndAddNewReads() {
  int nAnnounced = 0;
  // The line-end count serves only as the total shown in the progress message.
  const std::vector<FileName> aFiles = aReadFileOfAlignmentFiles(filFileOfAlignmentFiles_, nAnnounced);
  pAddNewReads_ = new addNewReads(addNewReads::nExistingAlignments, FileName());
  pAddNewReads_->pAddNewReadsWithExistingAlignments_ = this;
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // The product is taken in long long so large settings cannot overflow int. For example, 10 files
  // per cycle times 1,000,000 alignments gives 10,000,000, and with 20% headroom 12,000,000
  // records are reserved.
  const long long g = (long long)pCP->nSolexaAlignmentFilesPerInsertingPadsCycle_ * pCP->nSolexaAlignmentsPerAlignmentFile_;
  const long long llRoom = g + g / 5;
  // No reservation when the estimate is not positive or reaches 100,000,000.
  if (llRoom > 0 && llRoom < 100000000) pAddNewReads_->aTrindleInfoForReads_.increaseButNotDecreaseMaxLength(size_t(llRoom));
  int i = 0;
  for (const FileName& fil : aFiles) {
    ++i;
    if (!pAddNewReads_) throwFailedAssertion(szSource, __LINE__, "pAddNewReads_");
    pAddNewReads_->readAlignmentFile(fil);
    std::cout << "read " << i << " of " << nAnnounced << " alignment files with "
              << pAddNewReads_->aTrindleInfoForReads_.length() << " total alignments" << std::endl;
    // Bases and qualities are loaded after each file, while that file's reads are the pending
    // ones.
    pAddNewReads_->readBasesAndQualitiesForAddedReads();
  }
  // Pads go into contigs before the new reads get their padded bases, and vector tags become Xs
  // only after that.
  pAddNewReads_->insertPadsInContigs();
  pAddNewReads_->insertPadsInNewReadsAndSetReadBases();
  pAddNewReads_->convertVectorTagsToXsInNewReads();
  if (pCP->bAddNewReadsRecalculateConsensusQuality_) pAddNewReads_->recalculateConsensusQualityValues();
}

void addNewReadsWithExistingAlignments::saveAssembly() {
  const FileName filNew = filAddReadsNewAceFile(filAceFile_, filNewAceFile_);
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  pAssembly->setNumberOfReadsInAssemblyAccurate();
  saveAssemblyOfBatchRun(pAssembly, filNew);
  RWCString soShown = filNew;
  // A leading "./" is dropped only for a bare file name: "./new.ace" shows as "new.ace", but
  // "./dir/new.ace" is shown unchanged.
  if (soShown.bStartsWith("./") && soShown.index("/", 2) < 0) soShown = soShown.soGetRestOfString(2);
  std::cerr << "See new ace file " << soShown.data() << std::endl;
}
