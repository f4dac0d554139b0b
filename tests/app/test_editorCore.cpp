// The read list of the main window, which needs no window.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "assembly.h"
#include "chooseContig.h"
#include "childRun.h"
#include "contig.h"
#include "exitSorvel.h"
#include "locatedFragment.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "tagTypes.h"
#include "vek_exception.h"

namespace {

// Loads the small test assembly in a child: reads read1 and read2 in
// Contig1, read3 alone in Contig2.
void loadSmallAssembly(const sorvelTestTree& tree) {
  startRunIn(tree);
  // The tag-type check and the saved tag types are set up before the assembly is opened, and phd
  // files are turned off.
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  saveTagTypes(sorvelResources::pCurrentResources_);
  sorvelParameters::pGlobalSorvelParameters_->bUsePhdFiles_ = false;
  // The new SorVel is reached only through pGlobalSorVel_ from here on.
  new SorVel();
  SorVel::pGlobalSorVel_->openAssemblyFile(SORVEL_TEST_DATA "/small.ace");
  CHILD_CHECK(SorVel::pGlobalSorVel_->pAssembly_ != nullptr);
}

// All checks run in one child that loads the assembly once. Patterns are matched like regular
// expressions: '^read2' matches one read and 'ad' all three.
TEST(ChooseContigDeathTest, ListsReadsByNameWithPatternsAndTheLimit) {
  sorvelTestTree tree;
  EXPECT_EXIT(
      {
        loadSmallAssembly(tree);
        Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
        ChooseContig all(pAssembly, "");
        all.fillThyself(true);
        CHILD_CHECK(all.nGetNumberOfEntries() == 3);
        CHILD_CHECK(all.daFragmentAndContig_[0]->soFragmentName_ == "read1");
        Contig* pContig = nullptr;
        LocatedFragment* pRead = nullptr;
        all.getChosenContig(2, true, pContig, pRead);
        CHILD_CHECK(pRead && pRead->soGetName() == "read2");
        all.getChosenContig(1, false, pContig, pRead);
        CHILD_CHECK(pContig == pAssembly->pGetContig(0) && pRead == nullptr);
        bool bRefused = false;
        try {
          // Entries are numbered from 1, as entry 2 gave read2 and entry 1 the first contig; with
          // three entries, 4 is past the end and must throw RWInternalError.
          all.getChosenContig(4, true, pContig, pRead);
        } catch (const RWInternalError&) {
          bRefused = true;
        }
        CHILD_CHECK(bRefused);

        ChooseContig anchored(pAssembly, "^read2");
        CHILD_CHECK(anchored.nGetNumberOfReadsMatchingPattern() == 1);
        anchored.fillThyself(false);
        CHILD_CHECK(anchored.nGetNumberOfEntries() == 1);
        ChooseContig inside(pAssembly, "ad");
        CHILD_CHECK(inside.nGetNumberOfReadsMatchingPattern() == 3);

        // one read more than the setting allows: an empty list, marked
        sorvelParameters::pGlobalSorvelParameters_->nMaximumReadsInReadList_ = 2;
        ChooseContig limited(pAssembly, "");
        limited.fillThyself(true);
        CHILD_CHECK(limited.nGetNumberOfEntries() == 0 && limited.bTooManyReadsToList_);
        sorvelParameters::pGlobalSorvelParameters_->nMaximumReadsInReadList_ = 3;
        ChooseContig exact(pAssembly, "");
        exact.fillThyself(true);
        CHILD_CHECK(exact.nGetNumberOfEntries() == 3 && !exact.bTooManyReadsToList_);

        bool bAsserted = false;
        try {
          // A pattern combined with fillThyself(true) breaks the assertion on bLimitNumberOfReads,
          // which surfaces as a ProgramLogicError whose message is searched for the assertion
          // text.
          ChooseContig wrong(pAssembly, "r");
          wrong.fillThyself(true);
        } catch (const ProgramLogicError& e) {
          bAsserted = std::string(e.szGetMessage()).find(" Failed assertion '!bLimitNumberOfReads' ") != std::string::npos;
        }
        CHILD_CHECK(bAsserted);
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
