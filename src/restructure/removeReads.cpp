/*
 * Turns a file of read names, or of contig names, into the list of reads a remove-reads operation
 * takes, then runs the removal and saves the assembly. Each doIt loads the ace file first, because
 * the names are looked up in the loaded assembly, then fills the operation's read list and hands
 * over to runRemoval. A name that matches nothing is reported on standard error and left out, and
 * the run goes on.
 */
#include "removeReads.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "assembly.h"
#include "batchSaving.h"
#include "batchStartup.h"
#include "checkInputFile.h"
#include "commandLine.h"
#include "contig.h"
#include "locatedFragment.h"
#include "removeReadsOperation.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "vek_exception.h"

namespace {

// The names of a file of names, one a line, blanks and tabs at either end
// removed; whole lines, whatever their length. An empty file names nothing,
// and an empty line names no read or contig.
std::vector<RWCString> aReadNamesFile(const FileName& filName, const char* szWhat, int nLine) {
  checkInputFileIsAFile(filName.data(), szWhat);
  FILE* pFile = fopen(filName.data(), "r");
  if (!pFile)
    throw InputDataError(RWCString("could not open file ") + szWhat + filName + " due to error " + soGetErrno() +
                         "\nError from file removeReads.cpp line " + RWCString(long(nLine)) + "\n");
  // The file is closed on every way out, thrown errors included.
  std::unique_ptr<FILE, int (*)(FILE*)> file(pFile, fclose);
  std::vector<RWCString> aNames;
  // getline allocates and grows this buffer itself, so it is freed by hand: before the rethrow
  // below and after the loop.
  char* szLine = nullptr;
  size_t nCapacity = 0;
  ssize_t nLength = 0;
  long nLineNumber = 0;
  // getline returns -1 both at end of file and on a read error, so ferror after the loop tells the
  // two apart.
  while ((nLength = getline(&szLine, &nCapacity, pFile)) >= 0) {
    ++nLineNumber;
    try {
      checkLineIsText(szLine, size_t(nLength), filName.data(), nLineNumber);
    } catch (...) {
      free(szLine);
      throw;
    }
    RWCString soName(szLine, size_t(nLength));
    soName.stripAllWhitespaceExceptInternal();
    aNames.push_back(soName);
  }
  const bool bError = ferror(pFile) != 0;
  free(szLine);
  if (bError) throw SysRequestFailed("could not read " + filName + "\n", true);
  return aNames;
}

// The removal, its report, and the save: to the name asked for, or else to
// one version above the highest of the ace file present, in the format the
// settings ask for.
void runRemoval(removeReadsOperation& operation, const FileName& filNewAceFile) {
  RWCString soReport;
  operation.doItNoGui(soReport);
  std::cerr << soReport << std::endl;
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  // The journal is made before the save and ended only after it, so it brackets the save.
  batchRunJournal journal(pAssembly);
  pAssembly->saveAssemblyToUserSpecifiedOrNextAvailableVersionOfAceFile(filNewAceFile);
  journal.endAfterSave();
}

}  // namespace

void removeReads::readFileOfReadsToRemove(RWTPtrOrderedVector<LocatedFragment>& aReads) {
  const std::vector<RWCString> aNames = aReadNamesFile(filFileOfReads_, "file of reads to be removed: ", __LINE__);
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  // Storage is sized for every name before the appends; a read named twice is appended twice, and
  // the operation drops the extra copy later.
  aReads.resize(aNames.size() + 1);
  for (const RWCString& so : aNames) {
    LocatedFragment* p = pAssembly->pGetLocatedFragmentByName(so);
    if (p)
      aReads.append(p);
    else
      std::cerr << "couldn't find read " << so << std::endl;
  }
}

void removeContigs::removeDuplicatedContigs(std::vector<Contig*>& aContigs) {
  // Sorting by pointer brings copies of one contig together so that unique can drop them; the
  // order left is by address, not by name. Without this, a contig named twice would have all its
  // reads listed twice.
  std::sort(aContigs.begin(), aContigs.end(), std::less<Contig*>());
  aContigs.erase(std::unique(aContigs.begin(), aContigs.end()), aContigs.end());
}

void removeContigs::readFileOfContigsToRemove(RWTPtrOrderedVector<LocatedFragment>& aReads) {
  const std::vector<RWCString> aNames =
      aReadNamesFile(filFileOfContigs_, "file of contigs to be removed: ", __LINE__);
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  // The fast lookup below needs this preparation first.
  pAssembly->prepareForGetContigByNameFast();
  std::vector<Contig*> aContigs;
  for (const RWCString& so : aNames) {
    Contig* p = pAssembly->pGetContigByNameFast(so);
    if (p)
      aContigs.push_back(p);
    else
      std::cerr << "couldn't find contig " << so << std::endl;
  }
  removeDuplicatedContigs(aContigs);
  // Every contig's reads are counted first so that the list is sized once before the appends.
  size_t nReads = 0;
  for (Contig* p : aContigs) nReads += size_t(p->nGetNumberOfFragsInContig());
  aReads.resize(nReads + 1);
  for (Contig* p : aContigs)
    for (int n = 0; n < p->nGetNumberOfFragsInContig(); ++n) aReads.append(p->apLocatedFragment_[size_t(n)]);
}

void removeReads::doIt() {
  automatedSorvelInit(filAceFile_);
  removeReadsOperation operation;
  readFileOfReadsToRemove(operation.aReadsToRemove_);
  runRemoval(operation, filNewAceFile_);
}

void removeContigs::doIt() {
  automatedSorvelInit(filAceFile_);
  removeReadsOperation operation;
  readFileOfContigsToRemove(operation.aReadsToRemove_);
  runRemoval(operation, filNewAceFile_);
}

void runRemoveReads(const commandLineOptions& options) {
  // The option values go in the order the constructor takes them: the ace file, the new ace file
  // name, then the file of names.
  removeReads mode(options.soValue(eOptAce).c_str(), options.soValue(eOptNewAceFileName).c_str(),
                   options.soValue(eOptRemoveReads).c_str());
  mode.doIt();
}

void runRemoveContigs(const commandLineOptions& options) {
  removeContigs mode(options.soValue(eOptAce).c_str(), options.soValue(eOptNewAceFileName).c_str(),
                     options.soValue(eOptRemoveContigs).c_str());
  mode.doIt();
}
