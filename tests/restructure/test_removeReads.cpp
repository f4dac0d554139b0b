// Taking reads out of contigs: the three strategies of the engine, the
// operation's report, the journal, and the checks made before anything
// changes; run in children on the restructure fixture.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "exitSorvel.h"
#include "locatedFragment.h"
#include "readLists.h"
#include "removeReadsEngine.h"
#include "removeReadsOperation.h"
#include "restructureTestSupport.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "tag.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

// The names are in the order aAllReadNames must give them after every case. For a delete case,
// each removed name is cut together with the space after it, so removing "r05" turns "r04 r05 r06"
// into "r04 r06".
const char szAllReads[] = "r01 r02 r03 r04 r05 r06 s1 s2 t1 t2 t3";

// Joins the names with single spaces and no leading or trailing space; an empty vector gives an
// empty string.
std::string soJoined(const std::vector<std::string>& a) {
  std::string s;
  for (const std::string& so : a) s += (s.empty() ? "" : " ") + so;
  return s;
}

// The operation on the named reads with the three settings.
std::string soRemove(const std::vector<const char*>& aNames, const char* szWhat, const char* szZeroDepth,
                     bool bRecalculate = true) {
  // The three settings stay in the global parameters after the call, so each call sets all three
  // rather than relying on whatever an earlier call in the same child left behind.
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->soRemoveReadsWhatToDoWithReads_ = szWhat;
  pCP->soRemoveReadsWhatToDoIfZeroDepthRegions_ = szZeroDepth;
  pCP->bRemoveReadsRecalculateConsensus_ = bRecalculate;
  removeReadsOperation operation;
  // Each name is looked up when the call is made, and a name given twice is appended twice; the
  // duplicate-read test relies on this.
  for (const char* sz : aNames) operation.aReadsToRemove_.append(pRead(sz));
  RWCString soReport;
  // Whatever doItNoGui throws, such as the InputDataError of the refusal cases, passes out of
  // soRemove to the caller.
  operation.doItNoGui(soReport);
  // The report is copied into a std::string before the RWCString goes out of scope.
  return soReport.data();
}

// One row of the strategy table: the reads to remove, the what-to-do and zero-depth settings, and
// the layout afterwards in the form soLayout prints.
struct strategyCase {
  const char* szCase;
  std::vector<const char*> aReads;
  const char* szWhat;
  const char* szZeroDepth;
  const char* szLayout;
  const char* szReportEnd;  // the report's last lines
};

// Each case runs in its own child on a fresh tree, so every case starts from the unchanged fixture
// whatever the earlier cases removed.
TEST(RemoveReadsDeathTest, EachStrategyLeavesTheReadsWhereItSays) {
  const strategyCase aCases[] = {
      {"removed together, then the rest broken where no aligned read remains; the unaligned read is a contig of its own",
       {"r03", "r02"}, "removeTogether", "break",
       "Contig1: r01 | Contig2: s1 s2 | Contig3: t1 t2 t3 | Contig4: r02 r03 | Contig5: r04 r05 | Contig6: r06",
       "removed together, preserving alignments between these 2 reads:\nr02\nr03\n  In addition, put the following "
       "reads into their own contigs \n(but did not remove them) because they were unaligned:\nr06\n"},
      {"removed together without breaking", {"r02", "r03"}, "removeTogether", "nobreak",
       "Contig1: r01 r04 r05 r06 | Contig2: s1 s2 | Contig3: t1 t2 t3 | Contig4: r02 r03",
       "removed together, preserving alignments between these 2 reads:\nr02\nr03\n"},
      {"reads of two contigs, each into its own contig, intact", {"s2", "r05", "r04"}, "eachIntoOwnContig", "nobreak",
       "Contig1: r01 r02 r03 r06 | Contig2: s1 | Contig3: t1 t2 t3 | Contig4: r04 | Contig5: r05 | Contig6: s2",
       "each put into its own contig 3 reads:\nr04\nr05\ns2\n"},
      {"deleted, intact", {"r05"}, "delete", "nobreak",
       "Contig1: r01 r02 r03 r04 r06 | Contig2: s1 s2 | Contig3: t1 t2 t3",
       "deleted from the assembly 1 reads:\nr05\n"},
      {"broken: a read with a 10-base aligned region is taken out too, as a contig of its own", {"t2"},
       "eachIntoOwnContig", "break", "Contig1: r01 r02 r03 r04 r05 r06 | Contig2: s1 s2 | Contig3: t1 | Contig4: t2 | Contig5: t3",
       "each put into its own contig 1 reads:\nt2\n  In addition, put the following reads into their own contigs "
       "\n(but did not remove them) because they were unaligned:\nt3\n"},
      {"deleted with a break: the read taken out in addition is never deleted", {"t2"}, "delete", "break",
       "Contig1: r01 r02 r03 r04 r05 r06 | Contig2: s1 s2 | Contig3: t1 | Contig4: t3",
       "deleted from the assembly 1 reads:\nt2\n  In addition, put the following reads into their own contigs \n(but "
       "did not remove them) because they were unaligned:\nt3\n"},
      {"a whole contig, each into its own contig, with a break", {"s1", "s2"}, "eachIntoOwnContig", "break",
       "Contig1: r01 r02 r03 r04 r05 r06 | Contig3: t1 t2 t3 | Contig4: s1 | Contig5: s2",
       "each put into its own contig 2 reads:\ns1\ns2\n"},
      {"the contig of the largest number taken apart, then another's read: the numbers are as if each new contig "
       "looked at all the names",
       {"t1", "t2", "t3", "s2"}, "eachIntoOwnContig", "break",
       "Contig1: r01 r02 r03 r04 r05 r06 | Contig2: s1 | Contig4: s2 | Contig5: t1 | Contig6: t2 | Contig7: t3",
       "each put into its own contig 4 reads:\ns2\nt1\nt2\nt3\n"},
  };
  for (const strategyCase& c : aCases) {
    // A new tree for each case, so that no case's files or journal carry into the next child.
    sorvelTestTree tree;
    EXPECT_EXIT(
        {
          loadRestructureFixture(tree);
          const std::string soReport = soRemove(c.aReads, c.szWhat, c.szZeroDepth);
          childExpectEqual(soLayout(), c.szLayout, c.szCase);
          const std::string soEnd(c.szReportEnd);
          childExpectEqual(soReport.size() >= soEnd.size() ? soReport.substr(soReport.size() - soEnd.size()) : soReport,
                           soEnd, c.szCase);
          // nothing lost, nothing twice, unless deleted
          std::string soExpected = szAllReads;
          if (std::string(c.szWhat) == "delete")
            for (const char* sz : c.aReads) soExpected.replace(soExpected.find(sz), std::string(sz).size() + 1, "");
          childExpectEqual(soJoined(aAllReadNames()) + " ", soExpected + " ", c.szCase);
          CHILD_CHECK(pTheAssembly()->bChanged_);
          pTheAssembly()->setNumberOfReadsInAssemblyAccurate();
          CHILD_CHECK(pTheAssembly()->nNumberOfReads_ == int(aAllReadNames().size()));
          // a deleted read is not found by name any more
          if (std::string(c.szWhat) == "delete")
            for (const char* sz : c.aReads) CHILD_CHECK(pRead(sz) == nullptr);
          // no contig keeps a base segment of a read that left it
          for (int n = 0; n < pTheAssembly()->nNumContigs(); ++n) {
            // Every base segment and every read of each contig must point back to the contig that
            // holds it; a pointer to another contig would be left over from a read that moved.
            Contig* p = pTheAssembly()->pGetContig(n);
            for (int s = 0; s < p->baseSegArray_.length(); ++s) CHILD_CHECK(p->baseSegArray_[s]->pLocFrag_->pContig_ == p);
            for (int r = 0; r < p->nGetNumberOfFragsInContig(); ++r) CHILD_CHECK(p->apLocatedFragment_[r]->pContig_ == p);
          }
          exitSorvel(0);
        },
        ::testing::ExitedWithCode(0), "")
        << c.szCase;
  }
}

// Worked numbers, with Contig1 80 columns long before the removal: the broken rest keeps old
// columns 1..30 (length 30), and old columns 45..80 become Contig5 (length 36). The consensus tag
// at old column 70 lands at 70 - 45 + 1 = 26. Contig5 positions 11..36 are old columns 55..80,
// which is substr(54, 26) of the 0-based old consensus.
TEST(RemoveReadsDeathTest, AGroupKeepsItsColumnsAndLosesOnlyColumnsOfPads) {
  sorvelTestTree tree;
  EXPECT_EXIT(
      {
        loadRestructureFixture(tree);
        const std::string soOldConsensus = pContig("Contig1")->soGetPartOfConsensusUpperOrLower(1, 80).data();
        soRemove({"r02", "r03"}, "removeTogether", "break");
        Contig* pGroup = pContig("Contig4");
        // old columns 10..54 less the pad column 40 that both reads share
        CHILD_CHECK(pGroup->length() == 44);
        CHILD_CHECK(pRead("r02")->nGetAlignStart() == 1);
        CHILD_CHECK(pRead("r03")->nGetAlignStart() == 16);
        for (int c = 1; c <= pGroup->length(); ++c) CHILD_CHECK((*pGroup)[c].cBase_ != '*');
        // the broken rest: old columns 1..30 keep the name, 45..80 are a new contig
        CHILD_CHECK(pContig("Contig1")->length() == 30);
        CHILD_CHECK(pContig("Contig5")->length() == 36);
        CHILD_CHECK(pRead("r04")->nGetAlignStart() == 1 && pRead("r05")->nGetAlignStart() == 16);
        // the consensus tag at old 70..72 went with its stretch
        CHILD_CHECK(pContig("Contig5")->aConsensusTags_.length() == 1);
        CHILD_CHECK(pContig("Contig5")->aConsensusTags_[0]->nPaddedConsPosStart_ == 26);
        // each stretch keeps the old consensus outside the recalculated extents
        childExpectEqual(pContig("Contig5")->soGetPartOfConsensusUpperOrLower(11, 36).data(),
                         soOldConsensus.substr(54, 26), "Contig5 right of the removed reads");
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// t2 is removed with a break under both strategies; the tag inside t2 must leave Contig3 either
// way, and it exists again only when t2 gets a contig of its own.
TEST(RemoveReadsDeathTest, AConsensusTagInsideARemovedReadOnlyFollowsIt) {
  for (const char* szWhat : {"eachIntoOwnContig", "delete"}) {
    sorvelTestTree tree;
    EXPECT_EXIT(
        {
          loadRestructureFixture(tree);
          soRemove({"t2"}, szWhat, "break");
          const bool bOwn = std::string(szWhat) == "eachIntoOwnContig";
          Contig* pT2 = bOwn ? pRead("t2")->pContig_ : nullptr;
          CHILD_CHECK(pContig("Contig3")->aConsensusTags_.length() == 0);
          if (bOwn) {
            // Inside t2's new contig the tag covers padded positions 33..37, and its contig
            // pointer must name that new contig and not Contig3.
            CHILD_CHECK(pT2->aConsensusTags_.length() == 1);
            CHILD_CHECK(pT2->aConsensusTags_[0]->nPaddedConsPosStart_ == 33);
            CHILD_CHECK(pT2->aConsensusTags_[0]->nPaddedConsPosEnd_ == 37);
            CHILD_CHECK(pT2->aConsensusTags_[0]->pContig_ == pT2);
          }
          exitSorvel(0);
        },
        ::testing::ExitedWithCode(0), "")
        << szWhat;
  }
}

// The reads are given as r03 then r02, yet the journal must list r02 before r03. If the text does
// not begin with the expected block, the whole journal is shown beside it.
TEST(RemoveReadsDeathTest, TheRequestIsJournalledAsComments) {
  sorvelTestTree tree;
  EXPECT_EXIT(
      {
        loadRestructureFixture(tree);
        soRemove({"r03", "r02"}, "removeTogether", "break");
        const std::string soJournalText = soJournal();
        const std::string soExpected =
            "!putReadsIntoTheirOwnContigs reads:\n! r02\n! r03\n! pCP->soRemoveReadsWhatToDoWithReads_ = "
            "removeTogether\n! pCP->soRemoveReadsWhatToDoIfZeroDepthRegions_ = break\n";
        if (soJournalText.find(soExpected) != 0) childExpectEqual(soJournalText, soExpected, "journal");
        // every line a comment
        size_t nLineStart = 0;
        while (nLineStart < soJournalText.size()) {
          // Every journal line must start with '!', the comment mark, so that no request is
          // replayed as a command.
          CHILD_CHECK(soJournalText[nLineStart] == '!');
          nLineStart = soJournalText.find('\n', nLineStart) + 1;
        }
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// prepare runs after the fixture loads, and bChanged_ is cleared afterwards, so that any change
// the refused call makes shows up.
TEST(RemoveReadsDeathTest, RefusalsComeBeforeAnyChange) {
  struct refusal {
    const char* szCase;
    std::function<void()> prepare;
    std::vector<const char*> aReads;
    const char* szWhat;
    const char* szMessage;
  } aCases[] = {
      {"deleting every read", [] {}, {"r01", "r02", "r03", "r04", "r05", "r06", "s1", "s2", "t1", "t2", "t3"},
       "delete", "No, Hamo.  You cannot delete all the reads in the assembly"},
      {"a what-to-do value the engine does not know", [] {}, {"r01"}, "keep",
       "sorvel.removeReadsWhatToDoWithReads was keep but must be either removeTogether, delete, or eachIntoOwnContig"},
      {"an aligned region wholly off the consensus",
       [] {
         // Moves r05's aligned region to 85..90, past the end of the 80-column Contig1, so that it
         // lies wholly off the consensus.
         pRead("r05")->nAlignClipStart_ = 85;
         pRead("r05")->nAlignClipEnd_ = 90;
       },
       {"r02"}, "removeTogether", "read r05 had a problem with its aligned position.  I have corrected it.  Please try again"},
  };
  for (const refusal& c : aCases) {
    sorvelTestTree tree;
    EXPECT_EXIT(
        {
          loadRestructureFixture(tree);
          c.prepare();
          const std::string soBefore = soLayout();
          pTheAssembly()->bChanged_ = false;
          try {
            // If the call returns instead of throwing, the child exits with 2, which fails the
            // expected exit code of 0.
            soRemove(c.aReads, c.szWhat, "break");
            fprintf(stderr, "not refused\n");
            exitSorvel(2);
          } catch (const InputDataError& e) {
            // The message must begin with the expected text; further text may follow it.
            CHILD_CHECK(std::string(e.szGetMessage()).find(c.szMessage) == 0);
          }
          childExpectEqual(soLayout(), soBefore, c.szCase);
          CHILD_CHECK(soJournal().empty());
          // only the flagged read is a change
          CHILD_CHECK(pTheAssembly()->bChanged_ == (pRead("r05")->bWholeReadUnaligned_));
          exitSorvel(0);
        },
        ::testing::ExitedWithCode(0), "")
        << c.szCase;
  }
}

// The list passed to Contig1 holds s1, a read of Contig2. Only r01 and r02 move, and the run must
// print the shortfall message (3 wanted, 2 removed) on standard error.
TEST(RemoveReadsDeathTest, TheIntactStrategyTellsOfReadsNotInTheContig) {
  sorvelTestTree tree;
  EXPECT_EXIT(
      {
        loadRestructureFixture(tree);
        sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
        pCP->soRemoveReadsWhatToDoWithReads_ = "eachIntoOwnContig";
        pCP->soRemoveReadsWhatToDoIfZeroDepthRegions_ = "nobreak";
        readsSortedByReadName aReads(3, (char*)"aReads");
        for (const char* sz : {"r01", "s1", "r02"}) aReads.append(pRead(sz));
        pContig("Contig1")->putReadsIntoTheirOwnContigs(&aReads, false, nullptr, nullptr);
        childExpectEqual(soLayout(),
                         "Contig1: r03 r04 r05 r06 | Contig2: s1 s2 | Contig3: t1 t2 t3 | Contig4: r01 | Contig5: r02",
                         "layout");
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "wanted to remove 3 but only removed 2 reads");
}

// The same s2 pointer is appended twice. The operation moves s2 only once and reports the extra
// copy on standard error.
TEST(RemoveReadsDeathTest, AReadNamedTwiceIsRemovedOnce) {
  sorvelTestTree tree;
  EXPECT_EXIT(
      {
        loadRestructureFixture(tree);
        const std::string soReport = soRemove({"s2", "s2"}, "eachIntoOwnContig", "nobreak");
        childExpectEqual(soLayout(), "Contig1: r01 r02 r03 r04 r05 r06 | Contig2: s1 | Contig3: t1 t2 t3 | Contig4: s2",
                         "layout");
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "removed 1 extra copies of duplicated reads");
}

// A deleted read leaves the template lists: the read of its template that
// stays no longer lists it, so that a mate check neither touches the freed
// read nor counts it, and the next rebuild starts from live reads only.
void checkADeletedReadLeavesTheTemplateLists(const sorvelTestTree& tree, const char* szZeroDepth) {
  // Setting bTemplateArraysNeedResetting_ before setContigTemplateArrays makes the template lists
  // build from the renamed templates. tplA then spans Contig1 and Contig2, so the deletion of s1
  // is seen from another contig.
  loadRestructureFixture(tree);
  // r04 and s1 (two contigs) are one template, r05 and r06 another
  for (const char* sz : {"r04", "s1"}) pRead(sz)->soTemplateName_ = "tplA";
  for (const char* sz : {"r05", "r06"}) pRead(sz)->soTemplateName_ = "tplB";
  sorvelParameters::pGlobalSorvelParameters_->bTemplateArraysNeedResetting_ = true;
  pTheAssembly()->setContigTemplateArrays();
  // Before the deletion tplA lists both r04 and s1.
  CHILD_CHECK(pRead("r04")->pSubcloneTemplate_->aReads_.length() == 2);
  const std::set<const void*> aGone = {pRead("s1"), pRead("r05")};
  soRemove({"s1", "r05"}, "delete", szZeroDepth);

  // the check of the other contig's mate walks the template's reads
  LocatedFragment* pStays = pRead("r04");
  subcloneTTemplate* pTemplate = pStays->pSubcloneTemplate_;
  LocatedFragment* pOther = nullptr;
  // With s1 deleted, r04 must have no mate in another contig, and pOther is only an out parameter
  // of the check.
  CHILD_CHECK(pTemplate && !pTemplate->bHasAnotherReadInADifferentContig(pStays, pOther));
  CHILD_CHECK(pTemplate->aReads_.length() == 1 && pTemplate->aReads_[0] == pStays);
  // r05 is deleted from tplB, so r06's template lists r06 alone.
  CHILD_CHECK(pRead("r06")->pSubcloneTemplate_->aReads_.length() == 1);
  // no record lists a deleted read (compared, never followed)
  auto checkNoRecordListsADeletedRead = [&] {
    for (int c = 0; c < pTheAssembly()->nNumContigs(); ++c) {
      const RWTPtrOrderedVector<subcloneTTemplate>& a = pTheAssembly()->pGetContig(c)->aSubcloneTemplates_;
      for (int n = 0; n < a.length(); ++n)
        for (int r = 0; r < a[n]->aReads_.length(); ++r) CHILD_CHECK(!aGone.count(a[n]->aReads_[r]));
    }
    const templatesSortedByName& a = pTheAssembly()->apTemplatesSortedByName_;
    for (int n = 0; n < a.length(); ++n)
      for (int r = 0; r < a[n]->aReads_.length(); ++r) CHILD_CHECK(!aGone.count(a[n]->aReads_[r]));
  };
  checkNoRecordListsADeletedRead();
  // the lists are rebuilt on their next use
  pTheAssembly()->setContigTemplateArrays();
  CHILD_CHECK(pRead("r04")->pSubcloneTemplate_->aReads_.length() == 1);
  checkNoRecordListsADeletedRead();
}

// Both zero-depth settings are run because, with a break, the reads that stay move to new contigs
// and their templates must follow.
TEST(RemoveReadsDeathTest, ADeletedReadLeavesTheTemplateListsOfTheReadsThatStay) {
  for (const char* szZeroDepth : {"nobreak", "break"}) {
    sorvelTestTree tree;
    EXPECT_EXIT(
        {
          checkADeletedReadLeavesTheTemplateLists(tree, szZeroDepth);
          exitSorvel(0);
        },
        ::testing::ExitedWithCode(0), "")
        << szZeroDepth;
  }
}

// A read that keeps its contig's orientation ("contigOrientation" item) is
// deleted or leaves for a contig of its own: no contig lists an item of a
// read it does not hold, the reads that stay keep theirs listed where they
// are, and settling or dropping each contig's orientation follows no freed
// read (the sanitizer build sees any that does).
struct orientationCase {
  const char* szCase;
  std::vector<const char*> aReadsWithItems;
  // Each step is three strings, passed in order to soRemove as the read, the what-to-do setting
  // and the zero-depth setting.
  std::vector<std::vector<const char*>> aSteps;  // reads, what to do, zero depth
};

// The third case deletes r05 from the contig it was given earlier, so the item must already have
// moved once before it is freed.
TEST(RemoveReadsDeathTest, AReadThatLeavesTakesItsOrientationItemWithIt) {
  const orientationCase aCases[] = {
      {"deleted, intact", {"r05", "r04"}, {{"r05", "delete", "nobreak"}}},
      {"deleted with a break: the reads that stay move to new contigs", {"t2", "t1", "t3"}, {{"t2", "delete", "break"}}},
      {"into a contig of its own, then deleted from it", {"r05", "r04"},
       {{"r05", "eachIntoOwnContig", "nobreak"}, {"r04", "eachIntoOwnContig", "nobreak"}, {"r05", "delete", "break"}}},
  };
  for (const orientationCase& c : aCases) {
    sorvelTestTree tree;
    EXPECT_EXIT(
        {
          loadRestructureFixture(tree);
          for (const char* sz : c.aReadsWithItems)
            (new wholeReadItem(pRead(sz), "contigOrientation", "test", "261213:120000", "same as read"))->appendThyself();
          for (const std::vector<const char*>& step : c.aSteps) soRemove({step[0]}, step[1], step[2]);
          std::set<const void*> aItemsOfLiveReads;
          for (int n = 0; n < pTheAssembly()->nNumContigs(); ++n) {
            Contig* p = pTheAssembly()->pGetContig(n);
            for (int r = 0; r < p->nGetNumberOfFragsInContig(); ++r) {
              const LocatedFragment* pLocFrag = p->pLocatedFragmentGet(r);
              for (int i = 0; i < pLocFrag->aWholeReadItems_.length(); ++i)
                aItemsOfLiveReads.insert(pLocFrag->aWholeReadItems_[i]);
            }
          }
          // compared, never followed
          int nListed = 0;
          for (int n = 0; n < pTheAssembly()->nNumContigs(); ++n) {
            Contig* p = pTheAssembly()->pGetContig(n);
            // Each item a contig lists must belong to a live read; combined with the count check
            // below, this means no contig lists an item of a deleted or departed read.
            for (int i = 0; i < p->aContigWholeReadItems_.length(); ++i) {
              const wholeReadItem* pItem = p->aContigWholeReadItems_[i];
              childExpectEqual(aItemsOfLiveReads.count(pItem) ? "listed by a live read" : "listed by no live read",
                               "listed by a live read", c.szCase);
              ++nListed;
            }
          }
          // every read that stays keeps its item, listed in the contig it is in
          for (const char* sz : c.aReadsWithItems) {
            LocatedFragment* p = pRead(sz);
            // A deleted read is not found by name, so it is skipped.
            if (!p) continue;
            CHILD_CHECK(p->aWholeReadItems_.length() == 1);
            // indexByPointers returns a negative index when the item is missing from the list of
            // the contig that now holds the read.
            CHILD_CHECK(p->pContig_->aContigWholeReadItems_.indexByPointers(p->aWholeReadItems_[0]) >= 0);
          }
          childExpectEqual(std::to_string(nListed), std::to_string(aItemsOfLiveReads.size()), c.szCase);
          for (int n = 0; n < pTheAssembly()->nNumContigs(); ++n) {
            Contig* p = pTheAssembly()->pGetContig(n);
            RWCString soError;
            // complementContigIfNecessary must report no error for any contig; it runs before
            // unfixOrientation, and both must read only the items of live reads.
            p->complementContigIfNecessary(soError);
            childExpectEqual(soError.data(), "", c.szCase);
            p->unfixOrientation();
          }
          exitSorvel(0);
        },
        ::testing::ExitedWithCode(0), "")
        << c.szCase;
  }
}

// ---- the consensus ranges of removed reads ----

struct extent {
  // An inclusive range of consensus positions, such as 4..12 for nine columns.
  int nStart, nEnd;
};

// Builds reads that exist only for this call: each is given e.nStart and a sequence of e.nEnd -
// e.nStart + 1 bases, so {4, 12} gives nine bases. The unique_ptrs free the reads on return, after
// the intervals are formatted.
std::string soIntervals(const std::vector<extent>& aExtents) {
  std::vector<std::unique_ptr<LocatedFragment>> aReads;
  std::vector<LocatedFragment*> apReads;
  for (const extent& e : aExtents) {
    aReads.emplace_back(new LocatedFragment("r", false, nullptr, e.nStart));
    RWCString so(std::string(size_t(e.nEnd - e.nStart + 1), 'a').c_str());
    aReads.back()->setSequence(so);
    apReads.push_back(aReads.back().get());
  }
  std::vector<interval> aIntervals;
  getIntervalsWhereReadsAreRemoved(apReads, aIntervals);
  std::string s;
  for (const interval& i : aIntervals) s += "[" + std::to_string(i.nStart_) + "," + std::to_string(i.nEnd_) + "]";
  return s;
}

// Touching ranges stay apart: [1,10] and [11,20] share no column. [10,20] and [1,10] share column
// 10 and merge, and the output comes sorted whatever the input order. [4,12] overlaps [1,5] and
// shares 12 with [12,15], so the three chain into [1,15]. No reads give no intervals.
TEST(IntervalsWhereReadsAreRemoved, OverlapsMergeAndTouchingIntervalsStayApart) {
  EXPECT_EQ(soIntervals({{1, 10}, {11, 20}}), "[1,10][11,20]");
  EXPECT_EQ(soIntervals({{10, 20}, {1, 10}}), "[1,20]");
  EXPECT_EQ(soIntervals({{1, 20}, {5, 8}}), "[1,20]");
  EXPECT_EQ(soIntervals({{30, 40}, {1, 5}, {4, 12}, {12, 15}}), "[1,15][30,40]");
  EXPECT_EQ(soIntervals({}), "");
}

}  // namespace
