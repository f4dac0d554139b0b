#include "makeJoins.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include "batchSaving.h"
#include "batchStartup.h"
#include "checkInputFile.h"
#include "compareContigs.h"
#include "contig.h"
#include "displayMatches.h"
#include "exitSorvel.h"
#include "modelParameters.h"
#include "popupMessages.h"
#include "seqMatch.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

void makeJoins::doIt() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->bUsingGraphicalInterface_ = false;
  pCP->bReadOnly_ = false;
  try {
    checkInputFileIsAFile(filMatches_.data(), "joins file ");
    automatedSorvelInit(filAceFile_);
    doItMore();
    saveAssembly();
  } catch (ExceptionBase& e) {
    // The run's output is standard output here: where that is the terminal
    // or file of standard error, the line below says it there already.
    if (!e.bAlreadyShown_)
      if (FILE* pOut = pRunOutputApartFromStandardError())
        fprintf(pOut, "Fatal: exception thrown: %s\n", e.getMessage().data());
    std::cerr << "Fatal: exception thrown: " << e.getMessage() << std::endl;
    exitSorvel(1);
  }
}

void makeJoins::doItMore() {
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  // the list belongs to the run; it leaves the application when it goes
  std::unique_ptr<displayMatches> pMatches(new displayMatches(filMatches_));
  pSorVel->pDisplayMatches_ = pMatches.get();
  // (an empty file, or one without the block of potential joins, gives no
  // match: no join is made and the assembly is saved all the same)
  pMatches->readFile();
  makeAllJoins(pMatches.get());
}

void makeJoins::makeAllJoins(displayMatches* pMatches) {
  for (;;) {
    seqMatch* pFound = nullptr;
    for (int n = 0; n < pMatches->aMatches_.length(); ++n)
      if (pMatches->aMatches_[n]->soComment_ == "do") {
        pFound = pMatches->aMatches_[n];
        break;
      }
    if (!pFound) return;
    // the contigs as the matches file names them, for the log
    const RWCString soFirst = pFound->pContig_[pFound->bSidesExchanged_ ? 1 : 0]->soGetName();
    const RWCString soSecond = pFound->pContig_[pFound->bSidesExchanged_ ? 0 : 1]->soGetName();
    Contig* pComplemented = nullptr;
    if (pFound->bComplemented_) {
      Contig* pSmaller = pFound->pContig_[1]->nGetNumberOfFragsInContig() <
                                 pFound->pContig_[0]->nGetNumberOfFragsInContig()
                             ? pFound->pContig_[1]
                             : pFound->pContig_[0];
      std::cerr << "complementing " << pSmaller->soGetName() << " before making join" << std::endl;
      // turns the matches of the contig too, this one among them
      pSmaller->complementContig();
      pComplemented = pSmaller;
      if (pFound->bComplemented_) throwFailedAssertion("makeJoins.cpp", __LINE__, "!pFoundSeqMatch->bComplemented_");
    }
    std::unique_ptr<compareContigs> pCompare(new compareContigs());
    pCompare->bNoGui_ = true;
    std::cerr << "joining " << pFound->pContig_[0]->soGetName() << " pos: " << pFound->nUnpaddedStartConsPos_[0]
              << " and " << pFound->pContig_[1]->soGetName() << " pos: " << pFound->nUnpaddedStartConsPos_[1]
              << std::endl;
    try {
      pCompare->alignAndJoinContigs(pFound);
    } catch (InputDataError& e) {
      if (e.bAlreadyShown_) throw;
      // A match whose alignment cannot serve is left out; the joins made so
      // far and the matches still to come are kept.
      std::cerr << "skipping the match: " << e.getMessage() << std::endl;
      fprintf(pModelRunOutput(), "skipping the match of %s and %s: %s\n", soFirst.data(), soSecond.data(),
              e.getMessage().data());
      const int nIndex = pMatches->aMatches_.indexByPointers(pFound);
      if (nIndex >= 0) delete pMatches->aMatches_.removeAt(static_cast<size_t>(nIndex));
    }
    // A contig turned for a join that was not made is turned back: it is
    // saved the way it was loaded.
    if (pComplemented && !pCompare->pNewContig_) {
      std::cerr << "complementing " << pComplemented->soGetName() << " back since it was not joined" << std::endl;
      pComplemented->complementContig();
    }
  }
}

void makeJoins::saveAssembly() {
  filNewAceFile_ = filChooseNewAceFileName(filAceFile_, filNewAceFile_);
  // the name is a line of the run's report, with the join's final text
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  FILE* pOutput = pCP && pCP->pOutput_ ? pCP->pOutput_ : stdout;
  fprintf(pOutput, "writing new ace file %s\n", filNewAceFile_.data());
  saveAssemblyOfBatchRun(SorVel::pGlobalSorVel_->pAssembly_, filNewAceFile_);
}
