/*
 * Loads the restructuring fixture into this process and lets tests look at the loaded assembly by
 * contig and read name. loadRestructureFixture must run first, because every other helper reaches
 * the assembly through SorVel::pGlobalSorVel_. Each view is read fresh from the live assembly at
 * the moment it is called, so a test can compare states before and after a change.
 * childExpectEqual ends the process on a mismatch, so it fits inside a death-test child, where the
 * exit status is the verdict.
 */
#include "restructureTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "assembly.h"
#include "baseTables.h"
#include "contig.h"
#include "exitSorvel.h"
#include "locatedFragment.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "tagTypes.h"

// The fixture is copied into the test tree's work directory, and opened from there by its bare
// name.
void loadRestructureFixture(const sorvelTestTree& tree) {
  tree.writeFile("work/restructure.ace", soFileContents(SORVEL_TEST_DATA "/restructure.ace"));
  startRunIn(tree);
  // The base tables and tag types are set up before the assembly is opened.
  setComplementBaseTable();
  setNumberFromBaseTable();
  setNotACGTTable();
  // The test fills the tag-type check hook itself.
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  saveTagTypes(sorvelResources::pCurrentResources_);
  // The fixture has no phd files.
  sorvelParameters::pGlobalSorvelParameters_->bUsePhdFiles_ = false;
  // The next line reaches the new object through SorVel::pGlobalSorVel_; it is never deleted and
  // lasts until the child ends.
  new SorVel();
  SorVel::pGlobalSorVel_->openAssemblyFile("restructure.ace");
  CHILD_CHECK(SorVel::pGlobalSorVel_->pAssembly_ != nullptr);
}

Assembly* pTheAssembly() { return SorVel::pGlobalSorVel_->pAssembly_; }
Contig* pContig(const char* szName) { return pTheAssembly()->pGetContigByName(szName); }
LocatedFragment* pRead(const char* szName) { return pTheAssembly()->pGetLocatedFragmentByName(szName); }

// Reads are sorted by name within each contig, so the text does not depend on the order they were
// placed in; contigs keep the assembly's order and are joined with " | ".
std::string soLayout() {
  std::ostringstream os;
  Assembly* pAssembly = pTheAssembly();
  for (int c = 0; c < pAssembly->nNumContigs(); ++c) {
    Contig* pContig = pAssembly->pGetContig(c);
    std::vector<std::string> aNames;
    for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n)
      aNames.push_back(pContig->apLocatedFragment_[size_t(n)]->soGetName().data());
    std::sort(aNames.begin(), aNames.end());
    if (c > 0) os << " | ";
    os << pContig->soGetName().data() << ":";
    for (const std::string& s : aNames) os << " " << s;
  }
  return os.str();
}

// One flat list across all contigs, sorted, with duplicates kept, so a read that appears twice or
// goes missing changes the result.
std::vector<std::string> aAllReadNames() {
  std::vector<std::string> a;
  Assembly* pAssembly = pTheAssembly();
  for (int c = 0; c < pAssembly->nNumContigs(); ++c) {
    Contig* pContig = pAssembly->pGetContig(c);
    for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n)
      a.push_back(pContig->apLocatedFragment_[size_t(n)]->soGetName().data());
  }
  std::sort(a.begin(), a.end());
  return a;
}

// The path is relative, so it is read from the current directory.
std::string soJournal() { return soFileContents("restructure.ace.wrk"); }

void childExpectEqual(const std::string& soActual, const std::string& soExpected, const char* szWhat) {
  if (soActual == soExpected) return;
  // Flushed before the exit so the message reaches stderr even though the process ends at once.
  fprintf(stderr, "%s:\n  actual:   %s\n  expected: %s\n", szWhat, soActual.c_str(), soExpected.c_str());
  fflush(stderr);
  exitSorvel(2);
}
