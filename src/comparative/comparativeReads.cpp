/*
 * Backs the header's shared read services: name tests driven by the model parameters, a
 * per-process cache of good-read files keyed by file name, names that live as long as the process,
 * the report's output file, the fixed good-read path and the assertion that ends a run.
 * getGoodReadList reads a file on its first request and hands out references into the cache.
 * forgetGoodReadLists destroys every cached list, so references taken before it must not be used
 * after it.
 */
#include "comparativeReads.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <unordered_set>

#include "modelParameters.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "vek_exception.h"

bool bIsIgnoredRead(const LocatedFragment* p) {
  const sorvelParameters* pCP = pModelParameters();
  const vekValOrderedVectorOfRWCString& aWords = pCP->aAutoReportIgnoreReadsContainingThis_;
  // Null entries are skipped rather than tested against the name.
  for (int n = 0; n < aWords.length(); ++n)
    if (!aWords[n].isNull() && p->soName_.bContains(aWords[n], 's')) return true;
  return false;
}

bool bIsBackboneRead(const LocatedFragment* p) {
  const sorvelParameters* pCP = pModelParameters();
  return p->soName_.bContains(pCP->soAutoReportBackboneReadHasThisStringInIt_, 's');
}

namespace {
std::map<std::string, goodReadList>& mapGoodReadLists() {
  // Created on first use. std::map nodes keep their address when others are inserted, so returned
  // references stay valid until forgetGoodReadLists.
  static std::map<std::string, goodReadList> map;
  return map;
}
}  // namespace

const goodReadList& getGoodReadList(const RWCString& soFileName) {
  auto it = mapGoodReadLists().find(soFileName.data());
  if (it != mapGoodReadLists().end()) return it->second;
  FILE* pFile = fopen(soFileName.data(), "r");
  if (!pFile) throw InputDataError("could not open " + soFileName + "\n");
  goodReadList list;
  RWCString soLine;
  char szBuffer[10000];
  // A line longer than the buffer arrives in several pieces, and each piece is stored as its own
  // name.
  while (fgets(szBuffer, sizeof(szBuffer), pFile)) {
    soLine = szBuffer;
    soLine.stripTrailingWhitespaceFast();
    list.aNames_.append(soLine);
    list.setNames_.insert(soLine.data());
  }
  // The error state must be read before fclose. On a read error nothing is cached, so the next
  // request reads the file again.
  const bool bError = ferror(pFile) != 0;
  fclose(pFile);
  if (bError) throw InputDataError("could not read " + soFileName + "\n");
  return mapGoodReadLists().emplace(soFileName.data(), std::move(list)).first->second;
}

void forgetGoodReadLists() { mapGoodReadLists().clear(); }

FILE* pReportOut() { return pModelParameters()->pOutput_; }

const char* szLastingName(const RWCString& soName) {
  static std::set<std::string> setNames;
  // std::set nodes never move and are never erased here, so the pointer lasts for the process;
  // equal names share one stored string.
  return setNames.insert(soName.data()).first->c_str();
}

RWCString soFixedGoodReadFile() {
  // the installation that $SORVEL_HOME stands for in the settings, as the
  // start-up found it (the variable, else the tree of the running sorvel)
  RWCString soHome = sorvelResources::soSorvelHome_;
  if (soHome.isNull()) {
    const char* sz = getenv("SORVEL_HOME");
    soHome = sz ? sz : ".";
  }
  return soHome + "/lib/goodReads.txt";
}

void failAnalysisAssertion(const char* szSourceFile, int nLine, const char* szExpression, const RWCString& soAbout) {
  const RWCString soMessage = RWCString(szSourceFile) + ":" + RWCString((long)nLine) + " Failed assertion '" +
                              szExpression + "' \n" + soAbout + "\n";
  __assert_failed();
  throw ProgramLogicError(soMessage);
}
