// The consensus recalculation on a real assembler's project: a column in
// which every aligned read agrees with the consensus keeps its base (its
// letter, case included), whatever the recalculation does elsewhere.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <algorithm>
#include <string>
#include <vector>

#include "assembly.h"
#include "baseTables.h"
#include "childRun.h"
#include "contig.h"
#include "exitSorvel.h"
#include "locatedFragment.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "tagTypes.h"

namespace {

// The child must exit with code 0 and write text matching "columns where all reads agree" to
// standard error, so the counts line printed below has to appear before the run ends.
TEST(RecalculateOnRealDataDeathTest, ColumnsWhereAllReadsAgreeKeepTheirBase) {
  sorvelTestTree tree;
  // Copies the project's ace file into the work directory and its phd ball into a phdball_dir
  // under the tree's root; the test stops at once if the shell command fails.
  ASSERT_EQ(system(("cp " SORVEL_TEST_DATA "/mira_arab/edit_dir/arab.ace '" + tree.soWork_ + "' && mkdir -p '" +
                    tree.soRoot_ + "/phdball_dir' && cp " SORVEL_TEST_DATA "/mira_arab/phdball_dir/phd.ball.1 '" +
                    tree.soRoot_ + "/phdball_dir/'")
                       .c_str()),
            0);
  EXPECT_EXIT(
      {
        startRunIn(tree);
        setComplementBaseTable();
        setNumberFromBaseTable();
        setNotACGTTable();
        sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
        saveTagTypes(sorvelResources::pCurrentResources_);
        new SorVel();
        SorVel::pGlobalSorVel_->openAssemblyFile("arab.ace");
        Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
        long nAgreeing = 0;
        long nKept = 0;
        long nChangedElsewhere = 0;
        for (int c = 0; c < pAssembly->nNumContigs(); ++c) {
          Contig* pContig = pAssembly->pGetContig(c);
          const int L = pContig->length();
          // per column: aligned reads covering it, and whether all agree
          std::string soOld;
          // Both tables are indexed by consensus position 1..L, so element 0 is never used and
          // each holds L + 1 entries.
          std::vector<int> aCovering(size_t(L + 1), 0);
          std::vector<char> abDisagree(size_t(L + 1), 0);
          for (int p = 1; p <= L; ++p) soOld += (*pContig)[p].cBase_;
          for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n) {
            LocatedFragment* r = pContig->apLocatedFragment_[n];
            // Whole-read unaligned reads and the reference read neither cover a column nor make it
            // disagree.
            if (r->bWholeReadUnaligned_ || r == pContig->pReferenceRead_) continue;
            // The aligned region is clipped to 1..L, so a read whose region starts before the
            // contig or runs past its end is checked only where it lies on the consensus.
            for (int p = std::max(1, r->nAlignClipStart_); p <= std::min(L, r->nAlignClipEnd_); ++p) {
              ++aCovering[size_t(p)];
              // The comparison ignores case, so a read's 'a' agrees with a consensus 'A'; soOld is
              // 0-based, hence p - 1.
              if (tolower(r->ntGetFragFromConsPos(p).cBase_) != tolower(soOld[size_t(p - 1)])) abDisagree[size_t(p)] = 1;
            }
          }
          // Runs only after the old bases and the agreement marks are recorded, because it
          // overwrites the bases read above.
          pContig->recalculateConsensusBases(1, L, false, true);
          for (int p = 1; p <= L; ++p) {
            const char cNew = (*pContig)[p].cBase_;
            if (aCovering[size_t(p)] > 0 && !abDisagree[size_t(p)]) {
              ++nAgreeing;
              // This comparison keeps case, so a column whose letter changes from 'A' to 'a' is
              // not counted as kept.
              if (cNew == soOld[size_t(p - 1)]) ++nKept;
            } else if (cNew != soOld[size_t(p - 1)]) {
              // Columns with no covering read, or with a read that disagrees, only add to this
              // count, which is printed but not checked.
              ++nChangedElsewhere;
            }
          }
        }
        fprintf(stderr, "columns where all reads agree: %ld, kept: %ld; changed elsewhere: %ld\n", nAgreeing, nKept,
                nChangedElsewhere);
        CHILD_CHECK(nAgreeing > 40000);
        CHILD_CHECK(nKept == nAgreeing);
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "columns where all reads agree");
}

}  // namespace
