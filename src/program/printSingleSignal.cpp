/*
 * Runs the -singleSignal batch mode: it parses the position, makes the run non-interactive with
 * output to stdout, creates the global SorVel if there is none, parses the library file, opens the
 * assembly and asks each contig that reaches the position to print its single-signal bases.
 */
#include "printSingleSignal.h"

#include <cstdio>
#include <iostream>

#include "assembly.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "batchSaving.h"
#include "contig.h"
#include "exitSorvel.h"
#include "library.h"
#include "sorvel.h"
#include "sorvelParameters.h"

void printSingleSignal::doIt() {
  int nUnpaddedConsPos = 0;
  // The position must parse before any file is read, so a bad value fails at once.
  if (!bIsNumericMaybeWithWhitespace(soUnpaddedConsPos_, nUnpaddedConsPos)) {
    fprintf(stderr, "error: %s is not numeric--should be the unpadded cons pos\n", soUnpaddedConsPos_.data());
    exitSorvel(1);
  }

  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->bUsingGraphicalInterface_ = false;
  pCP->bInteractive_ = false;
  if (!SorVel::pGlobalSorVel_) new SorVel();
  pCP->pOutput_ = stdout;
  terminateIfNoPhdDir();

  // the list lives for the rest of the process, in the parameter object
  pCP->pListOfLibraries_ = new listOfLibraries("pCP->pListOfLibraries_->aLibraries_ in autoEdit.cpp");
  std::cerr << "about to parse library file" << std::endl;
  pCP->pListOfLibraries_->parseLibraryFile();

  std::cerr << "about to open ace file" << std::endl;
  SorVel::pGlobalSorVel_->openAssemblyFile(filAceFile_.data());
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  pAssembly->setAllPaddedPositionsArrays();

  for (int n = 0; n < pAssembly->nNumContigs(); ++n) {
    Contig* pContig = pAssembly->pGetContig(n);
    // A contig prints only for positions 1 through its unpadded end; with an end of 500, position
    // 0 or 501 skips it.
    if (nUnpaddedConsPos > 0 && nUnpaddedConsPos <= pContig->nGetUnpaddedEndIndex())
      pContig->printSingleSignalBases(nUnpaddedConsPos);
  }
}

void runPrintSingleSignal(const commandLineOptions& options) {
  printSingleSignal mode(options.soValue(eOptAce).c_str(), options.soValue(eOptSingleSignal).c_str());
  mode.doIt();
}
