/*
 * Runs the read mapper's output into an existing assembly. doIt opens the ace file in a new
 * SorVel, and doItMore lets an owned tarvex2PhdBall search the mapper files. That object hands
 * each chosen read back through addTarvexRead to the add-reads engine. The engine then pads
 * contigs and reads, and addWAItems turns each line of the ball list into a "phdBall" item before
 * saveAssembly writes the ace file. The ball and its list are named just before that ace file and
 * released after it is written; any exception takes them away and ends the process with status 1.
 */
#include "tarvex2Ace.h"

#include <iostream>

#include "addNewReads.h"
#include "assembly.h"
#include "batchSaving.h"
#include "batchStartup.h"
#include "bReadLongLine.h"
#include "conversionFiles.h"
#include "exitSorvel.h"
#include "soGetDateTime.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

tarvex2Ace::~tarvex2Ace() { delete pAddNewReads_; }

Assembly* tarvex2Ace::pGetAssembly() { return SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr; }

void tarvex2Ace::addTarvexRead(const RWCString& soReadName, bool bComplemented, const RWCString& soGappedRead,
                               const RWCString& soGappedGenomic, const RWCString& soBases,
                               const RWTValOrderedVector<int>& aQualities, Contig* pContig, int nUnpaddedStart,
                               int nUnpaddedEnd, int nPaddedStart, const RWCString& soTime) {
  // The engine is handed this local copy, never the const vector it was given.
  RWTValOrderedVector<int> aCopy(aQualities);
  pAddNewReads_->addTarvexRead(soReadName, bComplemented, soGappedRead, soGappedGenomic, soBases, aCopy, pContig,
                               nUnpaddedStart, nUnpaddedEnd, nPaddedStart, soTime);
}

void tarvex2Ace::doIt() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->bInteractive_ = false;
  pCP->bUsingGraphicalInterface_ = false;
  try {
    // The object is not kept here; the calls below reach it only through SorVel::pGlobalSorVel_,
    // which pGetAssembly also reads.
    new SorVel();
    maybeTerminateIfAnotherReadWriteSorvel();
    SorVel::pGlobalSorVel_->openAssemblyFile(filAceFile_.data());
    doItMore();
    saveAssembly();
  } catch (const ExceptionBase& e) {
    // no ball and no list that no ace file names; the process ends without
    // unwinding, so the files are let go of here
    if (pTarvex2PhdBall_) pTarvex2PhdBall_->takeAwayOutputs();
    if (!e.bAlreadyShown_) {
      FILE* pOut = pCP->pOutput_ ? pCP->pOutput_ : stderr;
      fprintf(pOut, "Fatal: exception thrown: %s\n", e.szGetMessage());
      fflush(pOut);
    }
    // This goes to standard error in every case, even when the message was already shown or
    // written to pOutput_.
    std::cerr << "Fatal: exception thrown: " << e.szGetMessage() << std::endl;
    exitSorvel(1);
  }
}

void tarvex2Ace::doItMore() {
  // The list's name is relative to the working directory; addWAItems reads the same name back once
  // the list has been named.
  pTarvex2PhdBall_.reset(new tarvex2PhdBall(filFileOfTarvexFiles_, filLocations_, FileName("tempPhdBall.fof")));
  // With an owner, tarvex2PhdBall writes one single ball, passes each placed read to
  // addTarvexRead, and returns from doIt without naming anything, leaving that to
  // nameOutputsBefore and lastFileWritten.
  pTarvex2PhdBall_->setOwner(this);
  pAddNewReads_ = new addNewReads(0, FileName());
  pAddNewReads_->aTrindleInfoForReads_.resize(1000);
  pAddNewReads_->aTrindleInfoForReads_.fGrowthFactor_ = 1;
  pTarvex2PhdBall_->doIt();
  // All the reads are added before any padding is done, so the contigs get their pads once, for
  // every new read together.
  pAddNewReads_->insertPadsInContigs();
  pAddNewReads_->insertPadsInNewReadsAndSetReadBases();
  pAddNewReads_->convertVectorTagsToXsInNewReads();
  if (sorvelParameters::pGlobalSorvelParameters_->bAddNewReadsRecalculateConsensusQuality_)
    pAddNewReads_->recalculateConsensusQualityValues();
  // the ball and its list are named right before the ace file that names
  // them (see saveAssembly)
  pTarvex2PhdBall_->nameOutputsBefore(filAceFileToSave());
  // The list is read only after nameOutputsBefore, once it stands under this name.
  addWAItems("tempPhdBall.fof");
}

// Each line of the list becomes one "phdBall" item dated now, with its trailing whitespace
// stripped. A false return from bReadLongLine is a read error, and a null line marks the end of
// the list.
void tarvex2Ace::addWAItems(const FileName& filPhdBallFOF) {
  conversionInput in;
  in.open(filPhdBallFOF, "tarvex2Ace.cpp", __LINE__);
  const RWCString soDate = soGetDateTime(2);
  Assembly* pAssembly = pGetAssembly();
  RWCString soLine;
  while (true) {
    if (!bReadLongLine(soLine, in.pFile())) throw InputDataError("error reading " + filPhdBallFOF + " " + soGetErrno());
    if (soLine.isNull()) break;
    soLine.stripTrailingWhitespaceFast();
    pAssembly->apWholeAssemblyItems_.append(new wholeAssemblyItem("phdBall", "sorvel", soDate, soLine));
  }
}

// The name is chosen once and reused, so the naming in doItMore and the save in saveAssembly refer
// to the same file: filNewAceFile_ when it is given, otherwise the next version of filAceFile_ in
// its directory.
const FileName& tarvex2Ace::filAceFileToSave() {
  if (filAceFileToSave_.isNull()) {
    filAceFileToSave_ = filNewAceFile_;
    if (filAceFileToSave_.isNull()) {
      const RWCString soDirectory = filAceFile_.soGetDirectory();
      filAceFileToSave_ = soDirectory + filAceFile_.filFindOneHigherThanHighestVersion(FileName(soDirectory), 1);
    }
  }
  return filAceFileToSave_;
}

void tarvex2Ace::saveAssembly() {
  const FileName filTarget = filAceFileToSave();
  std::cerr << "saving to " << filTarget << std::endl;
  Assembly* pAssembly = pGetAssembly();
  pAssembly->setNumberOfReadsInAssemblyAccurate();
  saveAssemblyOfBatchRun(pAssembly, filTarget);
  // Only after the ace file exists is the naming finished and are the outputs let go of.
  if (pTarvex2PhdBall_) pTarvex2PhdBall_->lastFileWritten();
}
