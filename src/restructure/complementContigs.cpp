/*
 * Batch complementing of contigs: doIt loads the ace file and opens the logs, and doItMore
 * reverse-complements each contig named in the file. Only then is the assembly saved, so an
 * exception from the list leaves no new ace file.
 */
#include "complementContigs.h"
#include "fopenForReading.h"

#include <cstdio>
#include <memory>
#include <string>

#include "assembly.h"
#include "batchSaving.h"
#include "batchStartup.h"
#include "contig.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "vek_exception.h"

void complementContigs::doIt() {
  automatedSorvelInit(filAceFile_);
  openLogFiles(filAceFile_);
  doItMore();
  saveAssembly(filAceFile_, filNewAceFile_);
}

void complementContigs::doItMore() {
  FILE* pFile = fopenForReading(filFileOfContigs_.data());
  if (!pFile)
    throw InputDataError("could not open file " + filFileOfContigs_ + " due to error " + soGetErrno() +
                         "\nError from file complementContigs.cpp line " + RWCString(long(__LINE__)) + "\n");
  // The file closes on every exit, including the throws below.
  std::unique_ptr<FILE, int (*)(FILE*)> file(pFile, fclose);

  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  pAssembly->prepareForGetContigByNameFast();
  // whole lines, whatever their length
  char* szLine = nullptr;
  size_t nCapacity = 0;
  struct freeLine {
    char*& p;
    ~freeLine() { free(p); }
  } freeIt{szLine};
  ssize_t nLength = 0;
  // getline returns -1 both at end of file and on a read error; ferror after the loop tells them
  // apart.
  while ((nLength = getline(&szLine, &nCapacity, pFile)) >= 0) {
    RWCString soName(szLine, size_t(nLength));
    // Drops the newline, so "Contig7\n" looks up "Contig7".
    soName.stripTrailingWhitespaceFast();
    Contig* pContig = pAssembly->pGetContigByNameFast(soName);
    if (!pContig)
      throw InputDataError("couldn't find contig " + soName + "\n(File 'complementContigs.cpp', line " +
                           RWCString(long(__LINE__)) + ")");
    pContig->complementContig();
  }
  if (ferror(pFile)) throw SysRequestFailed("could not read " + filFileOfContigs_ + "\n", true);
}
