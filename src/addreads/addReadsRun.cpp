/*
 * Helpers shared by the batch add-reads modes: each call picks the output stream anew (the log,
 * then the start-up's output, then standard error), and the ace name to save to, failure reports
 * and the closing bell all go through here.
 */
#include "addReadsRun.h"

#include <unistd.h>

#include <iostream>

#include "sorvelParameters.h"
#include "vek_exception.h"

const char* const szSorvelDistributionSite = "http://www.sorvel.org/";

FILE* pAddReadsOutput() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (pCP && pCP->pLog_) return pCP->pLog_;
  if (pCP && pCP->pOutput_) return pCP->pOutput_;
  return stderr;
}

void writeToRunOutput(const RWCString& soText) {
  FILE* pOut = pAddReadsOutput();
  fputs(soText.data(), pOut);
  fflush(pOut);
}

FileName filAddReadsNewAceFile(const FileName& filAceFile, const FileName& filNewAceFile) {
  if (!filNewAceFile.isNull()) return filNewAceFile;
  // Names that exist on disk are stepped over: if the next version and the one after it both
  // exist, the third is returned.
  FileName fil = filAceFile.filGetNextVersion();
  while (access(fil.data(), F_OK) == 0) fil = fil.filGetNextVersion();
  return fil;
}

void reportFailureToRunOutput(const ExceptionBase& e) {
  if (!e.bAlreadyShown_) {
    FILE* pOut = pAddReadsOutput();
    fprintf(pOut, "Fatal:  exception thrown: %s\n", e.soMessage_.data());
    fflush(pOut);
  }
}

void ringBellsOnStandardError() {
  for (int n = 0; n < 100; ++n) {
    std::cerr << "\a\a\a\a\a\a";
    std::cerr.flush();
  }
}
