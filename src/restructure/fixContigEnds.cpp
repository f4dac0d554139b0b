#include "fixContigEnds.h"

#include <cctype>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "assembly.h"
#include "batchSaving.h"
#include "batchStartup.h"
#include "contig.h"
#include "contigEndScriptRuns.h"
#include "exitSorvel.h"
#include "fixContigEnd.h"
#include "library.h"
#include "modelParameters.h"
#include "orderedWork.h"
#include "soGetDateTime.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

std::vector<std::string> aWordsOf(const std::string& so) {
  std::vector<std::string> a;
  size_t n = 0;
  while (n < so.size()) {
    while (n < so.size() && isspace(static_cast<unsigned char>(so[n]))) ++n;
    const size_t nStart = n;
    while (n < so.size() && !isspace(static_cast<unsigned char>(so[n]))) ++n;
    if (n > nStart) a.push_back(so.substr(nStart, n - nStart));
  }
  return a;
}

}  // namespace

void fixContigEnds::doIt() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->bUsingGraphicalInterface_ = false;
  SorVel::endIfAceFileCannotBeOpened(filAceFile_.data());
  automatedSorvelInit(filAceFile_);
  openLogFiles(filAceFile_);
  SorVel::pGlobalSorVel_->whatToDoBeforeModifyAssembly();
  saveDesiredContigEnds();
  doItMore();
  if (bAssemblyLeftChanged_)
    throw InputDataError(RWCString(long(nEndsThatFailed_)) +
                         " contig end(s) failed part-way through their repair, so the assembly is not saved");
  saveAssembly();
  std::cerr << "Wrote new ace file: " << filNewAceFile_ << std::endl;
  std::cerr << "See output in " << pCP->soLogFileName_ << std::endl;
  if (nEndsThatFailed_ > 0) {
    std::cerr << nEndsThatFailed_ << " contig end(s) could not be repaired and were left as they were; see the log"
              << std::endl;
    exitSorvel(1);
  }
}

void fixContigEnds::saveDesiredContigEnds() {
  if (filContigEndsFOF_.isNull()) return;
  FILE* pFile = fopen(filContigEndsFOF_.data(), "r");
  if (!pFile)
    throw InputDataError("could not open file " + filContigEndsFOF_ + " due to error " + soGetErrno() +
                         "\n(File 'fixContigEnds.cpp', line " + RWCString(long(__LINE__)) + ")");
  std::unique_ptr<FILE, int (*)(FILE*)> closeIt(pFile, fclose);
  char* szLine = nullptr;
  size_t nCapacity = 0;
  struct freeLine {
    char*& p;
    ~freeLine() { free(p); }
  } freeIt{szLine};
  ssize_t nLength = 0;
  while ((nLength = getline(&szLine, &nCapacity, pFile)) >= 0) {
    const std::string soLine(szLine, static_cast<size_t>(nLength));
    std::vector<std::string> aWords = aWordsOf(soLine);
    // every line names an end: an empty line, which has no second word, is
    // refused as any other line without "left" or "right"
    std::string soSide = aWords.size() > 1 ? aWords[1] : "";
    for (char& c : soSide) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (soSide != "left" && soSide != "right")
      throw InputDataError("in file " + filContigEndsFOF_ + " line " + RWCString(soLine.c_str()) +
                           " should have (contig) (left or right)  but second word is " + soSide.c_str() + "\n");
    aDesiredContigEnds_.insert(aWords[0] + " " + soSide);
  }
  if (ferror(pFile)) throw SysRequestFailed("could not read " + filContigEndsFOF_ + "\n", true);
}

bool fixContigEnds::bWantThisContigEnd(const RWCString& soContigName, int nWhichEnd, Contig* pContig,
                                       bool bLog) {
  const int nMin = pModelParameters()->nFixContigEndsMinNumberOfReadsInContig_;
  if (pContig->nGetNumberOfFragsInContig() < nMin) {
    if (bLog)
      fprintf(pModelRunOutput(), "ignoring %s %s because there are only %d reads which is less than minimum %d\n",
              soContigName.data(), fixContigEnd::szEndText(nWhichEnd), pContig->nGetNumberOfFragsInContig(), nMin);
    return false;
  }
  if (filContigEndsFOF_.isNull()) return true;
  return aDesiredContigEnds_.count(std::string(soContigName.data()) + " " + fixContigEnd::szShortEndText(nWhichEnd)) >
         0;
}

void fixContigEnds::doItMore() {
  pModelParameters()->soContigEndRepairDateTime_ = soGetDateTime(3);
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  std::vector<Contig*> aContigs;
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) aContigs.push_back(pAssembly->pGetContig(n));
  const int nContigs = static_cast<int>(aContigs.size());
  FILE* pLog = pModelRunOutput();
  if (!pModelParameters()->bUsePhdFiles_) {
    // Without phd files the reads' qualities are unknown: the repair script
    // gets no real qualities and the choice between the two consensus
    // sequences cannot weigh the reads' bases.
    const char szUnknown[] =
        "the reads' qualities are unknown since phd files were not read (-nophd), so the repairs cannot weigh "
        "the reads' bases";
    fprintf(pLog, "%s\n", szUnknown);
    fflush(pLog);
    std::cerr << szUnknown << std::endl;
  }
  // Every wanted end's script starts ahead of the end's turn, several at
  // once; an end whose reads have changed by its turn (a left end after
  // its right end was joined) runs the script again itself. With one core
  // each end runs its script at its turn. Either way the scripts run in the
  // run's work folder, and end with the run.
  const unsigned nAtOnce = nLoadSaveThreads();
  std::unique_ptr<contigEndScriptRuns> pScriptRuns(new contigEndScriptRuns(nAtOnce));
  if (nAtOnce > 1) {
    for (Contig* pContig : aContigs) {
      if (pContig->nGetNumberOfFragsInContig() == 1) continue;
      for (int nEnd : {2, 1}) {
        if (!bWantThisContigEnd(pContig->soGetName(), nEnd, pContig, false)) continue;
        fixContigEnd end(pContig, nEnd);
        std::vector<std::string> aArgv;
        std::string soFasta, soQual;
        try {
          if (!end.bScriptRunAhead(aArgv, soFasta, soQual)) continue;
        } catch (ExceptionBase&) {
          // the end meets the same at its turn, and reports it
          continue;
        }
        const std::string soStem = end.soFileNameStem_.data();
        pScriptRuns->add(aArgv, soStem + ".fasta", soFasta, soStem + ".fasta.qual", soQual, soStem);
      }
    }
  }
  RWCString soScriptNotStarted;
  for (int i = 0; i < nContigs && soScriptNotStarted.isNull(); ++i) {
    Contig* pContig = aContigs[static_cast<size_t>(i)];
    if (pContig->nGetNumberOfFragsInContig() == 1) continue;
    const RWCString soName = pContig->soGetName();
    for (int nEnd : {2, 1}) {
      if (!bWantThisContigEnd(soName, nEnd, pContig)) continue;
      std::cerr << "working on " << soName << " which is " << i << " out of " << nContigs << " "
                << fixContigEnd::szEndText(nEnd) << std::endl;
      fprintf(pLog, "fixing %s of %s\n", nEnd == 2 ? "right end" : "left end", soName.data());
      fixContigEnd end(pContig, nEnd);
      end.pScriptRuns_ = pScriptRuns.get();
      try {
        end.doIt(pContig);
        if (end.bScriptFailed_) ++nEndsThatFailed_;
        if (end.bScriptNotStarted_) soScriptNotStarted = end.soScriptNotStartedReason_;
      } catch (ExceptionBase& e) {
        fprintf(pLog, "error with contig %s %s so ignoring this contig\n", soName.data(), e.getMessage().data());
        fflush(pLog);
        ++nEndsThatFailed_;
        if (end.bChangedWhenFailed_) bAssemblyLeftChanged_ = true;
        break;
      }
      if (!soScriptNotStarted.isNull()) break;
    }
  }
  // Without its script no end can be repaired: a new version of the ace
  // file would only copy the old one under a failed run.
  if (!soScriptNotStarted.isNull())
    throw InputDataError("could not run the contig-end repair script " + soScriptNotStarted +
                         "\nSet sorvel.fullPathnameOfFixContigEndScript to its full path (by default "
                         "$SORVEL_HOME/bin/drolvane.perl). No new ace file was written.");
}

void fixContigEnds::saveAssembly() { ::saveAssembly(filAceFile_, filNewAceFile_); }
