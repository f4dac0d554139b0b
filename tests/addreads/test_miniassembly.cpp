// Reassembly of chosen contigs with the pipeline script's stand-in, which
// assembles with MIRA: the chosen contigs of a MIRA project are replaced,
// every read is there once, the other contigs are untouched, and a run
// that cannot be used changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addReadsTestSupport.h"
#include "assembly.h"
#include "baseTables.h"
#include "childRun.h"
#include "contig.h"
#include "miniassembly.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "tagTypes.h"

namespace {

Assembly* pLoadArab(const sorvelTestTree& tree) {
  startRunIn(tree);
  setComplementBaseTable();
  setNumberFromBaseTable();
  setNotACGTTable();
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  saveTagTypes(sorvelResources::pCurrentResources_);
  new SorVel();
  SorVel::pGlobalSorVel_->openAssemblyFile("arab.ace");
  CHILD_CHECK(SorVel::pGlobalSorVel_->pAssembly_ != nullptr);
  return SorVel::pGlobalSorVel_->pAssembly_;
}

TEST(MiniassemblyDeathTest, TwoContigsOfAMiraProjectAreReassembledAndNoReadIsLost) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython is not installed";
  sorvelTestTree tree;
  soRunCommand("cp -r " SORVEL_TEST_DATA "/mira_arab/edit_dir " SORVEL_TEST_DATA "/mira_arab/phdball_dir '" +
               tree.soRoot_ + "'");
  tree.soWork_ = tree.soRoot_ + "/edit_dir";
  EXPECT_EXIT(
      {
        Assembly* pAssembly = pLoadArab(tree);
        sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
        const int nContigs = pAssembly->nNumContigs();
        Contig* pC5 = pAssembly->pGetContigByName("arab_c5");
        Contig* pC7 = pAssembly->pGetContigByName("arab_c7");
        CHILD_CHECK(pC5 && pC7);
        // a script that leaves no name file: refused, nothing changed
        pCP->filFullPathnameOfMiniassemblyScript_ = "/bin/true";
        miniassembly m;
        CHILD_CHECK(!m.pRunAndLoadNewAssembly());  // nothing chosen
        m.aContigsToReassemble_.append(pC7);
        m.aContigsToReassemble_.append(pC5);
        m.aContigsToReassemble_.append(pC7);
        CHILD_CHECK(!m.bUserEnteredFieldsAreOK("12x", "", "", "", true));
        CHILD_CHECK(m.bUserEnteredFieldsAreOK(" 30 ", "", "", "-x", true));
        CHILD_CHECK(m.soAssemblerOptions_ == "-minscore 30 -x ");
        CHILD_CHECK(!m.pRunAndLoadNewAssembly());
        CHILD_CHECK(pAssembly->nNumContigs() == nContigs && !pAssembly->bChanged_);
        // each contig once, in name order
        CHILD_CHECK(m.aContigsToReassemble_.length() == 2 && m.aContigsToReassemble_[0] == pC5);

        // the other contigs are compared with this program's own writing of them
        pAssembly->saveToFile("arab.before.ace", false);
        pCP->filFullPathnameOfMiniassemblyScript_ = SORVEL_BUILD_DIR "/bin/ombryQuelp";
        CHILD_CHECK(m.bOmbryQuelpVersionIsOK());
        Assembly* pNew = m.pRunAndLoadNewAssembly();
        CHILD_CHECK(pNew != nullptr && pNew->nNumContigs() > 0);
        const std::vector<Contig*> aNew = m.aMergeNewAssembly(pNew);
        CHILD_CHECK(!aNew.empty());
        CHILD_CHECK(pAssembly->bChanged_ && !pAssembly->pGetContigByName("arab_c5"));
        pAssembly->saveToFile("arab.ace.2", false);

        // a contig that left the assembly since it was chosen is refused
        miniassembly mStale;
        Contig* pC9 = pAssembly->pGetContigByName("arab_c9");
        mStale.aContigsToReassemble_.append(pC9);
        pAssembly->removeContig(pC9);
        pAssembly->bChanged_ = false;
        CHILD_CHECK(!mStale.pRunAndLoadNewAssembly());
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "cannot be opened.*no longer in the assembly");
  const std::vector<std::string> a =
      aSplitLines(soRunCommand("/usr/bin/python3 " SORVEL_ADDREADS_TESTS "/reassembly_check.py '" + tree.soWork_ +
                               "/arab.before.ace' '" + tree.soWork_ + "/arab.ace.2' arab_c5 arab_c7"));
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[0], "reads 299 299 0");
  EXPECT_EQ(a[1], "missing -");
  EXPECT_EQ(a[2], "untouched 22 of 22");
  EXPECT_EQ(a[3], "moved 21 of 21");
}

}  // namespace
