/*
 * Runs the batch add-reads mode. doIt switches the global parameters to batch use, opens a dated
 * log, records its name in addNewReads.fof, and calls doItMore; an ExceptionBase thrown there is
 * reported to the log and ends the process with status 1. doItMore creates the addNewReads engine
 * and a SorVel, reads the list of reads, loads the ace file and rejects reads the assembly already
 * holds. It then either makes each read a contig of its own, or runs the add-reads script, parses
 * its alignment file and drives the engine through a fixed order of steps, before saving the new
 * ace file.
 */
#include "addNewReadsAutomated.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

#include "addNewReads.h"
#include "addReadsRun.h"
#include "assembly.h"
#include "batchSaving.h"
#include "batchStartup.h"
#include "exitSorvel.h"
#include "datedOutputs.h"
#include "rwcregexp.h"
#include "runProgramAndWait.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "safeOutputFile.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "addNewReadsAutomated.cpp";

}  // namespace

// The engine is owned here; doItMore allocates it, and it stays null if doItMore never gets that
// far.
addNewReadsAutomated::~addNewReadsAutomated() { delete pAddNewReads_; }

addNewReadsAutomated::addNewReadsAutomated(const FileName& filAceFile, const FileName& filFileOfPhdFiles,
                                           const FileName& filNewAceFile)
    : filAceFile_(filAceFile), filFileOfPhdFiles_(filFileOfPhdFiles), filNewAceFile_(filNewAceFile) {}

void addNewReadsAutomated::doIt() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->bInteractive_ = false;
  pCP->bUsingGraphicalInterface_ = false;
  SorVel::endIfAceFileCannotBeOpened(filAceFile_.data());
  // a name that a run of the same second took already is left to it
  RWCString soLogBase;
  // The log's name comes from the project name and the current time; soLogBase receives the base
  // that was actually taken.
  FILE* pLog = pCreateDatedOutput(filAceFile_.soGetProjectFromAceFilename(), time(nullptr), {".out"}, soLogBase);
  const FileName filLog(soLogBase + ".out");
  // This is thrown before the try around doItMore, so it leaves doIt without being written to any
  // log.
  if (!pLog) throw InputDataError("could not open log file " + filLog + " for writing.\n");
  pCP->soLogFileName_ = filLog;
  pCP->pOutput_ = pLog;
  pCP->pLog_ = pLog;
  // the list is replaced only once it is whole; a list that cannot be
  // written does not stop the run
  try {
    safeOutputFile fof("addNewReads.fof", "could not write addNewReads.fof");
    fof.write((filLog + "\n").data());
    fof.commit();
  } catch (const SysRequestFailed&) {
  }
  try {
    doItMore();
  } catch (const ExceptionBase& e) {
    reportFailureToRunOutput(e);
    // The log is closed and the global streams cleared before exiting, so nothing later writes to
    // a closed FILE.
    fclose(pLog);
    pCP->pOutput_ = pCP->pLog_ = nullptr;
    std::cerr << "See log file: " << filLog.data() << std::endl;
    exitSorvel(1);
  }
  fprintf(pLog, "Wrote new ace file: %s\n", filSaved_.data());
  // ferror must be read before fclose, because the stream may not be used after it is closed.
  const bool bLogOk = !ferror(pLog);
  pCP->pOutput_ = pCP->pLog_ = nullptr;
  if (fclose(pLog) != 0 || !bLogOk) throw SysRequestFailed("could not write the log file " + filLog, true);
  std::cerr << "See log file: " << filLog.data() << std::endl;
}

void addNewReadsAutomated::doItMore() {
  // The engine runs in script mode; no file name is passed here, because the list of reads is set
  // on the next line.
  pAddNewReads_ = new addNewReads(addNewReads::nAddReads2SorvelScript, FileName());
  pAddNewReads_->filFileOfReadNames_ = filFileOfPhdFiles_;
  new SorVel();
  // These checks and the parsing of the list all happen before the ace file is opened, so a bad
  // list fails without loading the assembly.
  terminateIfNoPhdDir();
  maybeTerminateIfAnotherReadWriteSorvel();
  parseFileOfReads();
  SorVel::pGlobalSorVel_->openAssemblyFile(filAceFile_.data());
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  // a listed read that the assembly holds already would be there twice
  for (int n = 0; n < pAddNewReads_->aTryingToAddTheseReads_.length(); ++n) {
    const RWCString& soName = pAddNewReads_->aTryingToAddTheseReads_[size_t(n)];
    if (pAssembly->pGetLocatedFragmentByName(soName))
      throw InputDataError("Sorry--there is already a read by the name " + soName +
                           " in the assembly and you are trying to add another one.\n");
  }
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const RWCString soOwn = pCP->soAddNewReadsPutReadIntoItsOwnContig_;
  // The setting is compared in lower case: "always" skips alignment entirely, "ifunaligned" also
  // aligns but turns reads that did not align into contigs of their own, and any other value only
  // aligns.
  if (soOwn.returnToLower() == "always") {
    for (int n = 0; n < pAddNewReads_->aTryingToAddTheseReads_.length(); ++n)
      addSingleRead(pAddNewReads_->aTryingToAddTheseReads_[size_t(n)]);
  } else {
    // the script's alignments are work of this run only
    temporaryFileRemovedAtEnd removeAlignments(filTrindleOutput_);
    // The order matters: alignments are parsed before the phd files are read, pads go into the
    // contigs before the new reads get their bases, and tags are read only after the bases are
    // set.
    runAddReads2Sorvel();
    parseAlignmentsAndAddNewReads();
    pAddNewReads_->readPHDFilesForNewReads();
    pAddNewReads_->insertPadsInContigs();
    pAddNewReads_->insertPadsInNewReadsAndSetReadBases();
    pAddNewReads_->readPHDFilesJustForTagsAndWholeReadItems();
    pAddNewReads_->convertVectorTagsToXsInNewReads();
    if (soOwn.returnToLower() == "ifunaligned") {
      writeToRunOutput("if any read did not align, putting it into its own contig\n");
      pAddNewReads_->makeReadsThatDidNotAlignIntoTheirOwnContigs();
    } else {
      writeToRunOutput("not putting reads into own contigs because " + soOwn + "\n");
    }
    // The read count is brought up to date before the display positions, the consensus qualities
    // and the report are computed.
    pAssembly->setNumberOfReadsInAssemblyAccurate();
    pAddNewReads_->updateFirstAndLastDisplayableContigPositions();
    if (pCP->bAddNewReadsRecalculateConsensusQuality_) pAddNewReads_->recalculateConsensusQualityValues();
    RWCString soReport;
    pAddNewReads_->tellUserAllAboutIt2(soReport);
    writeToRunOutput(soReport);
    pAddNewReads_->createNavigationFile();
  }
  saveAssembly();
  std::cerr << "Wrote new ace file: " << filSaved_.soGetBasename().data() << std::endl;
}

void addNewReadsAutomated::parseFileOfReads() {
  FILE* pFile = fopen(filFileOfPhdFiles_.data(), "r");
  if (!pFile) {
    // errno is saved at once, because the calls that build the message could change it.
    const int nErrno = errno;
    const RWCString soWhat = nErrno == ENOENT ? "Error: there is no file " + filFileOfPhdFiles_ + " so terminating"
                                              : "Error: could not open file of phd files " + filFileOfPhdFiles_;
    const char* szText = strerror(nErrno);
    throw SysRequestFailed(RWCString("File '") + szSource + "', line " + RWCString(long(__LINE__)) + " " + soWhat +
                           "\nerrno = " + RWCString(long(nErrno)) + ": " + (szText ? szText : "bad error number!") +
                           "\n");
  }
  char* szLine = nullptr;
  size_t nCapacity = 0;
  ssize_t nLength;
  int nLine = 0;
  // getline grows the single buffer szLine as needed; it is freed both on the error path and after
  // the loop.
  while ((nLength = getline(&szLine, &nCapacity, pFile)) >= 0) {
    ++nLine;
    RWCString so = RWCString(szLine, size_t(nLength)).stripWhitespace(RWCString::both);
    // Lines that are blank after trimming are skipped; the length limit applies to the trimmed
    // text.
    if (so.isNull()) continue;
    if (so.length() > nMaxWordLengthInInputLines) {
      free(szLine);
      fclose(pFile);
      throw InputDataError("line " + RWCString(long(nLine)) + " of " + filFileOfPhdFiles_ + " is longer than " +
                           RWCString(long(nMaxWordLengthInInputLines)) + " characters\n");
    }
    // a listed phd file gives the read's name and the version to read
    RWCString soReadName;
    int nVersion = 1;
    // When the line is recognised as a phd file name, the read's name and its version are
    // recorded; otherwise the whole line is taken as the read's name and no version is stored.
    if (addNewReads::bIsPhdFileName(so, soReadName, nVersion)) {
      pAddNewReads_->aPhdVersionOfListedRead_[soReadName.data()] = nVersion;
      so = soReadName;
    }
    pAddNewReads_->aTryingToAddTheseReads_.append(so);
  }
  free(szLine);
  // ferror tells a read error apart from normal end of file, and it is checked before fclose.
  const bool bError = ferror(pFile);
  fclose(pFile);
  if (bError) throw SysRequestFailed("could not read " + filFileOfPhdFiles_, true);
  RWCString soMessage;
  // Duplicates are checked only once the whole list has been read, so a single message can cover
  // the entire list.
  if (pAddNewReads_->bAreThereAnyDuplicates(soMessage)) throw InputDataError(soMessage + "\n");
}

void addNewReadsAutomated::addSingleRead(const FileName& filPhdFile) {
  pAddNewReads_->makeThisReadIntoItsOwnContig(filPhdFile, nullptr);
}

void addNewReadsAutomated::runAddReads2Sorvel() {
  // the name is taken here, exclusively, so that a run of the same second
  // cannot have the script write over this run's alignments
  RWCString soBase;
  // The file is created here and closed while still empty; the script then writes the alignments
  // into it.
  FILE* pClaim = pCreateDatedOutput("addNewReadsAutomated", time(nullptr), {".cross"}, soBase);
  if (!pClaim) throw SysRequestFailed("could not create the alignment file " + soBase + ".cross", true);
  fclose(pClaim);
  filTrindleOutput_ = FileName(soBase + ".cross");
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // The setting is split into words, so it can carry arguments of its own. The script then
  // receives the ace file, the list of phd files if one was given, and the output file, for
  // example "script a.ace reads.fof NAME.cross".
  std::vector<std::string> aArgv = aWordsOfProgramSetting(pCP->filFullPathnameOfAddReads2SorvelScript_.data());
  aArgv.push_back(SorVel::pGlobalSorVel_->pAssembly_->soAceFileName_.data());
  if (!filFileOfPhdFiles_.isNull()) aArgv.push_back(filFileOfPhdFiles_.data());
  aArgv.push_back(filTrindleOutput_.data());
  std::string soCommand;
  // The joined string is only used for the log and for error messages; the program itself is run
  // from the argument vector.
  for (const std::string& so : aArgv) soCommand += (soCommand.empty() ? "" : " ") + so;
  writeToRunOutput(RWCString("about to execute: ") + soCommand.c_str() + "\n");
  const programEnd end = runProgramAndWaitForItsEnd(aArgv);
  if (!end.bSucceeded())
    throw InputDataError("Something went wrong running " + RWCString(soCommand.c_str()) + "  Gave error code " +
                         RWCString(end.soDescription().c_str()) + " See xterm for more details on what went wrong.\n");
}

void addNewReadsAutomated::parseAlignmentsAndAddNewReads() {
  FILE* pFile = fopen(filTrindleOutput_.data(), "r");
  if (!pFile)
    throw InputDataError("could not open trindle output file: " + filTrindleOutput_ + " error: " + soGetErrno() + "\n");
  // The closer makes sure the file is closed even if parseAlignmentsAndAddReads2 throws.
  struct closer {
    FILE* p;
    ~closer() { fclose(p); }
  } close{pFile};
  pAddNewReads_->filAlignmentsFile_ = filTrindleOutput_;
  // The line counter is reset so that the engine numbers the lines of this file from its start.
  pAddNewReads_->nLineNumber_ = 0;
  pAddNewReads_->parseAlignmentsAndAddReads2(pFile);
}

void addNewReadsAutomated::saveAssembly() {
  // The name of the saved file is worked out from the old ace file and the requested new one, and
  // it is kept so that doIt can report it.
  filSaved_ = filAddReadsNewAceFile(filAceFile_, filNewAceFile_);
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  pAssembly->setNumberOfReadsInAssemblyAccurate();
  saveAssemblyOfBatchRun(pAssembly, filSaved_);
}
