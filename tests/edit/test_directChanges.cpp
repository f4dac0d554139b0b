// The changes that are journalled without undo: the trim of the consensus
// on the right and a tag's positions or comment changed in its information
// window. The journal of a session with them replays into the same
// assembly, a tag changed that way can still be deleted by a later record,
// and the trim leaves nothing before it to undo.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "applyEditHistory.h"
#include "assembly.h"
#include "contig.h"
#include "editConsensus.h"
#include "editDirectChanges.h"
#include "editTags.h"
#include "editTestHelpers.h"
#include "exitSorvel.h"
#include "locatedFragment.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"

namespace {

void doEdit(EditAction* pEdit) { SorVel::pGlobalSorVel_->doEditAction(pEdit, true); }

// What the tag information window does on "Save Changes": the tag is
// changed in place (marking its read or contig changed), then its record
// is written.
void changeTag(tag* pTag, int nStart, int nEnd, const char* szComment) {
  const int nOldStart = pTag->nPaddedConsPosStart_, nOldEnd = pTag->nPaddedConsPosEnd_;
  const RWCString soOldComment = pTag->soComment_;
  Contig* pContig = pTag->pGetContig();
  pTag->changeTag(pContig->nUnpaddedIndex(nStart), pContig->nUnpaddedIndex(nEnd));
  pTag->changeTagComment(szComment);
  journalTagChange(pTag, nOldStart, nOldEnd, soOldComment);
}

void childASessionWithDirectChangesReplaysIntoTheSameAssembly(const sorvelTestTree& tree) {
  loadEditsFixture(tree);
  setBaseSegments();
  Contig* pContig1 = pContig("Contig1");
  // a consensus tag added, changed twice in its window, then deleted
  tag* pAdded = new tag(nullptr, pContig1, "repeat", 4, 9, false, "first", "sorvel", "250102:030405", false);
  doEdit(new editAddConsensusTag(pAdded));
  changeTag(pAdded, 5, 12, "second");
  changeTag(pAdded, 5, 12, "third\nline");
  doEdit(new editDeleteConsensusTag(pAdded));
  // a read tag of the fixture changed, and kept
  tag* pReadTag = pRead("r1")->aTags_[0];
  changeTag(pReadTag, 6, 9, "moved");
  // an edit, the trim, and an edit after it that is undone
  doEdit(new editOverstrikeConsensus(pContig1, 3, 'g', true));
  trimConsensusOnRightJournalled(pContig1, 30);
  CHILD_CHECK(SorVel::pGlobalSorVel_->pGetLastEditAction() == nullptr);
  CHILD_CHECK(pContig1->length() == 29);
  doEdit(new editOverstrikeConsensus(pContig1, 5, 'c', true));
  SorVel::pGlobalSorVel_->undoLastEditAction(true);
  const std::string soJournalText = soJournal();
  CHILD_CHECK(soJournalText.find("changeConsensusTag repeat sorvel Contig1 4 9 250102:030405\nBEGIN_COMMENT\nfirst\n"
                                 "END_COMMENT\nto 5 12\nBEGIN_COMMENT\nsecond\nEND_COMMENT\n") != std::string::npos);
  CHILD_CHECK(soJournalText.find("changeReadTag comment sorvel Contig1 r1 5 8 080319:183828\nBEGIN_COMMENT\non r1\n"
                                 "END_COMMENT\nto 6 9\nBEGIN_COMMENT\nmoved\nEND_COMMENT\n") != std::string::npos);
  CHILD_CHECK(soJournalText.find("trimConsensusOnRight Contig1 30\n") != std::string::npos);
  const std::string soSession = soDumpAssembly(true);

  pReloadEditsFixture();
  setBaseSegments();
  CHILD_CHECK(bApplyEditHistoryAtStartUp("edits.ace"));
  const std::string soReplayed = soDumpAssembly(true);
  if (soReplayed != soSession) {
    fprintf(stderr, "session:\n%s\nreplayed:\n%s\n", soSession.c_str(), soReplayed.c_str());
    exitSorvel(2);
  }
  exitSorvel(0);
}

TEST(DirectChangesDeathTest, ASessionWithDirectChangesReplaysIntoTheSameAssembly) {
  sorvelTestTree tree;
  EXPECT_EXIT(childASessionWithDirectChangesReplaysIntoTheSameAssembly(tree), ::testing::ExitedWithCode(0), "");
}

void childTheTrimIsRefusedLikeAnEdit(const sorvelTestTree& tree) {
  loadEditsFixture(tree);
  Contig* pContig1 = pContig("Contig1");
  auto bRefused = [&](int nPos, const char* szMessage) {
    try {
      trimConsensusOnRightJournalled(pContig1, nPos);
    } catch (const InputDataError& e) {
      return RWCString(e.szGetMessage()).index(szMessage) >= 0;
    }
    return false;
  };
  CHILD_CHECK(bRefused(41, "you are trying to clip at position 41 but the contig only goes to (padded) position 40"));
  sorvelParameters::pGlobalSorvelParameters_->bReadOnly_ = true;
  CHILD_CHECK(bRefused(30, "This process was started -read_only but now you are trying to edit it."));
  CHILD_CHECK(pContig1->length() == 40);
  CHILD_CHECK(soJournal().empty());
  exitSorvel(0);
}

TEST(DirectChangesDeathTest, TheTrimIsRefusedLikeAnEdit) {
  sorvelTestTree tree;
  EXPECT_EXIT(childTheTrimIsRefusedLikeAnEdit(tree), ::testing::ExitedWithCode(0), "");
}

// Undo gives back the changed flags only when no change without undo was
// journalled after the edit; otherwise the assembly stays changed, so that
// Quit asks to save.
void childUndoKeepsTheAssemblyChangedAfterAJournalledChange(const sorvelTestTree& tree) {
  loadEditsFixture(tree);
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  Contig* pContig1 = pContig("Contig1");
  struct step {
    const char* szWhat;
    std::function<EditAction*()> make;
  };
  const step aEdits[] = {
      {"complement", [&] { return static_cast<EditAction*>(new EditComplementContig(pContig1)); }},
      {"insert a column of pads", [&] { return static_cast<EditAction*>(new EditInsertColOfPads(pContig1, 12)); }},
  };
  for (const step& s : aEdits) {
    fprintf(stderr, "%s\n", s.szWhat);
    pAssembly->clearAllChangedFlags();
    // alone, undone: nothing to save
    doEdit(s.make());
    CHILD_CHECK(pAssembly->bChanged_);
    SorVel::pGlobalSorVel_->undoLastEditAction(true);
    CHILD_CHECK(!pAssembly->bChanged_);
    CHILD_CHECK(!pContig1->bChanged_);
    // with an edit after it that is undone first: still nothing to save
    doEdit(s.make());
    doEdit(new editOverstrikeConsensus(pContig1, 3, 'g', true));
    SorVel::pGlobalSorVel_->undoLastEditAction(true);
    SorVel::pGlobalSorVel_->undoLastEditAction(true);
    CHILD_CHECK(!pAssembly->bChanged_);
    // with a tag changed in its window after it: the change is to be saved
    doEdit(s.make());
    tag* pReadTag = pRead("r1")->aTags_[0];
    changeTag(pReadTag, pReadTag->nPaddedConsPosStart_, pReadTag->nPaddedConsPosEnd_, "changed after the edit");
    SorVel::pGlobalSorVel_->undoLastEditAction(true);
    CHILD_CHECK(pAssembly->bChanged_);
    CHILD_CHECK(pRead("r1")->aTags_[0]->soComment_ == "changed after the edit");
  }
  exitSorvel(0);
}

TEST(DirectChangesDeathTest, UndoKeepsTheAssemblyChangedAfterAJournalledChange) {
  sorvelTestTree tree;
  EXPECT_EXIT(childUndoKeepsTheAssemblyChangedAfterAJournalledChange(tree), ::testing::ExitedWithCode(0), "");
}

// No undo of any edit clears the changed flags past a change without undo
// made after that edit: a tag's comment changed in its window (journalled)
// or its ID set there (not journalled), on a read tag or a consensus tag,
// after each kind of edit on the same contig and read. The assembly stays
// changed, so that Quit asks, and so does the read whose tag changed, so
// that its phd file is written at the save.
void childNoUndoClearsTheFlagsOfAChangeWithoutUndoMadeAfterItsEdit(const sorvelTestTree& tree) {
  loadEditsFixture(tree);
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  Contig* pContig1 = pContig("Contig1");
  struct edit {
    const char* szWhat;
    std::function<EditAction*()> make;
  };
  const edit aEdits[] = {
      {"complement", [&] { return static_cast<EditAction*>(new EditComplementContig(pContig1)); }},
      {"insert a column of pads", [&] { return static_cast<EditAction*>(new EditInsertColOfPads(pContig1, 12)); }},
      {"add a consensus tag",
       [&] {
         return static_cast<EditAction*>(new editAddConsensusTag(
             new tag(nullptr, pContig1, "repeat", 4, 9, false, "", "sorvel", "250102:030405", false)));
       }},
      {"delete a consensus tag",
       [&] { return static_cast<EditAction*>(new editDeleteConsensusTag(pContig1->aConsensusTags_[1])); }},
      {"add a read tag",
       [&] {
         return static_cast<EditAction*>(
             new editAddReadTag(new tag(pRead("r1"), nullptr, "polymorphism", 12, 13, true, "", "sorvel", "", false)));
       }},
      {"delete a read tag", [&] { return static_cast<EditAction*>(new editDeleteReadTag(pRead("r3")->aTags_[0])); }},
  };
  struct change {
    const char* szWhat;
    bool bOnRead;
    bool bID;
  };
  const change aChanges[] = {
      {"a read tag's comment changed in its window", true, false},
      {"a consensus tag's comment changed in its window", false, false},
      {"a read tag's ID set in its window", true, true},
      {"a consensus tag's ID set in its window", false, true},
  };
  int nComment = 0;
  for (const edit& e : aEdits)
    for (const change& c : aChanges) {
      fprintf(stderr, "%s, then %s\n", e.szWhat, c.szWhat);
      pAssembly->clearAllChangedFlags();
      doEdit(e.make());
      tag* pTag = c.bOnRead ? pRead("r1")->aTags_[0] : pContig1->aConsensusTags_[0];
      const std::string soComment = "changed after the edit " + std::to_string(++nComment);
      if (c.bID) {
        pTag->nID_ = ++pAssembly->nHighestTagID_;
        markTagChangedWithoutUndo(pTag);
      } else {
        changeTag(pTag, pTag->nPaddedConsPosStart_, pTag->nPaddedConsPosEnd_, soComment.c_str());
      }
      SorVel::pGlobalSorVel_->undoLastEditAction(true);
      CHILD_CHECK(pAssembly->bChanged_);
      CHILD_CHECK(pContig1->bChanged_);
      if (c.bOnRead) CHILD_CHECK(pRead("r1")->bChanged_);
      if (c.bID)
        CHILD_CHECK(pTag->nID_ == pAssembly->nHighestTagID_);
      else
        CHILD_CHECK(pTag->soComment_ == soComment.c_str());
    }
  exitSorvel(0);
}

TEST(DirectChangesDeathTest, NoUndoClearsTheFlagsOfAChangeWithoutUndoMadeAfterItsEdit) {
  sorvelTestTree tree;
  EXPECT_EXIT(childNoUndoClearsTheFlagsOfAChangeWithoutUndoMadeAfterItsEdit(tree), ::testing::ExitedWithCode(0),
              "");
}

// The same in the replay of a journal: a tag change replayed between an
// edit and its undo stays marked, so that the replayed assembly is saved or
// asked about.
void childAReplayedTagChangeStaysMarkedPastTheUndoOfTheEditBeforeIt(const sorvelTestTree& tree) {
  loadEditsFixture(tree);
  doEdit(new editAddReadTag(new tag(pRead("r1"), nullptr, "polymorphism", 12, 13, true, "", "sorvel", "", false)));
  tag* pReadTag = pRead("r1")->aTags_[0];
  changeTag(pReadTag, pReadTag->nPaddedConsPosStart_, pReadTag->nPaddedConsPosEnd_, "changed after the edit");
  SorVel::pGlobalSorVel_->undoLastEditAction(true);

  Assembly* pReplayed = pReloadEditsFixture();
  CHILD_CHECK(!pReplayed->bChanged_);
  CHILD_CHECK(bApplyEditHistoryAtStartUp("edits.ace"));
  CHILD_CHECK(pRead("r1")->aTags_.length() == 1);
  CHILD_CHECK(pRead("r1")->aTags_[0]->soComment_ == "changed after the edit");
  CHILD_CHECK(pReplayed->bChanged_);
  CHILD_CHECK(pRead("r1")->bChanged_);
  exitSorvel(0);
}

TEST(DirectChangesDeathTest, AReplayedTagChangeStaysMarkedPastTheUndoOfTheEditBeforeIt) {
  sorvelTestTree tree;
  EXPECT_EXIT(childAReplayedTagChangeStaysMarkedPastTheUndoOfTheEditBeforeIt(tree), ::testing::ExitedWithCode(0),
              "");
}

}  // namespace
