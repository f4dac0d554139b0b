// The edit actions on a loaded assembly: each done and undone gives back
// the assembly exactly, and each writes the journal record its replay reads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "editColumns.h"
#include "editConsensus.h"
#include "editReadBases.h"
#include "editReadQualities.h"
#include "editTags.h"
#include "editTestHelpers.h"
#include "exitSorvel.h"
#include "locatedFragment.h"
#include "oligoTag.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"

namespace {

tag* pConsensusTag(const char* szContig, int nIndex) { return pContig(szContig)->aConsensusTags_[nIndex]; }

struct editCase {
  const char* szName;
  editMaker make;
  // a consensus tag's add or delete, undone, leaves the assembly marked
  // changed
  bool bAssemblyStaysChanged = false;
};

// Every kind of edit, with the cases that stress exact undo: pads that move
// tag ends, a read supplying the consensus where the consensus differs, an
// appended consensus, a tag deleted from the middle of its list.
const std::vector<editCase>& aEditCases() {
  static const std::vector<editCase> aCases = {
      {"overstrike a base the consensus takes", [] { return new EditOverstrike(pRead("r1"), 3, Ntide('g', 99)); }},
      {"overstrike with a pad at a tag's start", [] { return new EditOverstrike(pRead("r1"), 5, Ntide('*', 98)); }},
      {"overstrike a pad with a base", [] { return new EditOverstrike(pRead("r1"), 11, Ntide('a', 98)); }},
      {"change to n", [] { return new editChangeToNs(pRead("r3"), 12, 15); }},
      {"change to n to the left", [] { return new editChangeToNsToLeft(pRead("r3"), 14); }},
      {"change to n to the right", [] { return new editChangeToNsToRight(pRead("r2"), 35); }},
      {"change to x to the left", [] { return new editChangeToXs(pRead("r1"), 1, 6, 'l'); }},
      {"change to x to the right", [] { return new editChangeToXs(pRead("r3"), 30, 34, 'r'); }},
      {"make high quality", [] { return new editMakeHighQuality(pRead("r1"), 2, 6); }},
      {"make low quality", [] { return new editMakeLowQuality(pRead("r3"), 12, 20); }},
      {"make low quality to the left", [] { return new editMakeLowQualityToLeft(pRead("r2"), 10); }},
      {"make low quality to the right", [] { return new editMakeLowQualityToRight(pRead("r1"), 25); }},
      {"copy a read into the consensus",
       [] { return new editMakeHighQualityAndChangeConsensus(pRead("r1"), 8, 14); }},
      {"copy a differing read over a pad into the consensus",
       [] { return new editMakeHighQualityAndChangeConsensus(pRead("r3"), 18, 24); }},
      {"extend the consensus", [] { return new editMakeHighQualityAndChangeConsensus(pRead("r2"), 41, 42); }},
      {"overstrike the consensus", [] { return new editOverstrikeConsensus(pContig("Contig1"), 7, 'a', true); }},
      {"overstrike a consensus pad", [] { return new editOverstrikeConsensus(pContig("Contig1"), 11, 'c', true); }},
      {"pad the consensus without a tag",
       [] { return new editOverstrikeConsensus(pContig("Contig1"), 8, '*', false); }},
      {"insert a column of pads", [] { return new EditInsertColOfPads(pContig("Contig1"), 12); }},
      {"insert a column of pads at the start", [] { return new EditInsertColOfPads(pContig("Contig1"), 1); }},
      {"complement a contig", [] { return new EditComplementContig(pContig("Contig1")); }},
      {"change all reads at a column",
       [] { return new editOverstrikeAllReadsAtConsPos(20, pRead("r1"), aReads({"r1", "r2", "r3"})); }},
      {"change all reads with a read listed twice",
       [] { return new editOverstrikeAllReadsAtConsPos(20, pRead("r1"), aReads({"r3", "r2", "r3"})); }},
      {"change all reads to a base over a pad",
       [] { return new editOverstrikeAllReadsAtConsPos(11, pRead("r3"), aReads({"r1", "r2"})); }},
      {"tag all reads", [] {
         return new editAddTagsToAllReadsAtConsPos(pContig("Contig1"), 8, 12, "comment", "two\nlines");
       }},
      {"add a consensus tag",
       [] {
         return new editAddConsensusTag(
             new tag(nullptr, pContig("Contig1"), "repeat", 4, 9, false, "a note", "sorvel", "", true));
       },
       true},
      {"delete a consensus tag from the middle", [] { return new editDeleteConsensusTag(pConsensusTag("Contig1", 1)); },
       true},
      {"delete an oligo tag", [] { return new editDeleteConsensusTag(pConsensusTag("Contig1", 2)); }, true},
      {"add a read tag", [] {
         return new editAddReadTag(
             new tag(pRead("r2"), nullptr, "polymorphism", 12, 13, true, "seen\ntwice", "sorvel", "", false));
       }},
      {"delete a read tag", [] { return new editDeleteReadTag(pRead("r1")->aTags_[0]); }},
  };
  return aCases;
}

TEST(EditActionsDeathTest, EveryEditDoneAndUndoneLeavesTheAssemblyExactly) {
  sorvelTestTree tree;
  EXPECT_EXIT(
      {
        loadEditsFixture(tree);
        // the ace reader keeps no base segments: the reads that supply the
        // consensus are set here
        setBaseSegments();
        // the read tags of phd files are not in the ace file: one on r2
        pRead("r2")->addTag(new tag(pRead("r2"), nullptr, "comment", 33, 34, true, "phd", "sorvel",
                                    "08/03/19 18:38:28", false));
        SorVel* pSorVel = SorVel::pGlobalSorVel_;
        Assembly* pAssembly = pSorVel->pAssembly_;
        for (const editCase& c : aEditCases()) {
          // each case from an unchanged assembly, so that what its undo
          // leaves marked shows
          pAssembly->clearAllChangedFlags();
          std::string soBefore = soDumpAssembly();
          EditAction* pEdit = c.make();
          pSorVel->doEditAction(pEdit, true);
          const std::string soDone = soDumpAssembly();
          if (soDone == soBefore) {
            fprintf(stderr, "%s: nothing changed\n", c.szName);
            exitSorvel(2);
          }
          pSorVel->undoLastEditAction(true);
          if (c.bAssemblyStaysChanged) {
            const std::string soUnchanged = "assembly changed 0\n";
            soBefore.replace(soBefore.find(soUnchanged), soUnchanged.size(), "assembly changed 1\n");
          }
          const std::string soUndone = soDumpAssembly();
          if (soUndone != soBefore) {
            fprintf(stderr, "%s: undo differs\nbefore:\n%s\nafter undo:\n%s\n", c.szName, soBefore.c_str(),
                    soUndone.c_str());
            exitSorvel(2);
          }
        }
        // the journal holds each record and its undo
        const std::string soJournalText = soJournal();
        size_t nUndos = 0;
        for (size_t n = soJournalText.find("\nundo\n"); n != std::string::npos;
             n = soJournalText.find("\nundo\n", n + 1))
          ++nUndos;
        CHILD_CHECK(nUndos == aEditCases().size());
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
