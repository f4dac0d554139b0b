// The aligned reads window's editing commands as the user meets them: the
// questions before a consensus overstrike or a change of all reads, which
// reads a column command changes, the X's to one side with their edit tag
// undone with them, the trim, clone-end tags and the Complement button's
// label. The edits go through the application object, with a journal in a
// temporary directory.
#include <filesystem>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "assembly.h"
#include "locatedFragment.h"
#include "selection.h"
#include "sorvel.h"
#include "tag.h"
#include "vek_exception.h"
#include "windowTestSupport.h"

namespace {

SorVel* pSorVel() { return SorVel::pGlobalSorVel_; }

// An assembly that keeps the journal of the test's edits in a directory of
// its own, and takes back the edits left on the undo stack.
struct withJournal {
  std::string soDir;
  Assembly* pAssembly;
  withJournal() {
    setUpHeadlessWindows();
    char szDir[] = "/tmp/sorvelWindowEditsXXXXXX";
    soDir = mkdtemp(szDir);
    pAssembly = new Assembly(FileName((soDir + "/w.ace").c_str()));
    pSorVel()->pAssembly_ = pAssembly;
  }
  ~withJournal() {
    pSorVel()->disallowUndos();
    pAssembly->closeEditHistoryFile();
    pSorVel()->pAssembly_ = nullptr;
    delete pAssembly;
    std::error_code ecRemove;
    std::filesystem::remove_all(soDir, ecRemove);
    EXPECT_FALSE(ecRemove) << ecRemove.message();
  }
  std::string soJournal() const {
    std::ifstream in(soDir + "/w.ace.wrk");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  int nEdits() const { return pSorVel()->apEditAction_.length(); }
};

TEST(WindowEditing, TypingABaseNoReadHasAsksFirst) {
  const struct {
    const char* szRead;  // the read's bases over columns 1..10, "" for none
    char cTyped;
    bool bAsked;
  } aCases[] = {
      {"acgtrcgtac", 'a', false},  // r holds a
      {"acgtxcgtac", 'x', false},
      {"", 'a', false},            // no read over the column
      {"acgtccgtac", 'a', true},
  };
  for (const auto& c : aCases) {
    withJournal journal;
    windowFixture f("acgtgcgtacgtacgtacgt");
    if (*c.szRead) f.model.pAddRead("r", c.szRead, 1);
    ContigWin* pWin = f.pOpen(1);
    pWin->moveCursorToConsPos(5);
    f.pDisplay()->aAnswers_ = {false};
    pWin->inputKeyPress(eKeyOther, static_cast<char>(toupper(c.cTyped)), 0, 0);
    EXPECT_EQ(f.pDisplay()->aQuestions_.size(), c.bAsked ? 1u : 0u) << c.szRead << " " << c.cTyped;
    // a No changes nothing
    EXPECT_EQ(f.model.pContig->ntGetCons(5).cGetBase(), c.bAsked ? 'g' : c.cTyped) << c.szRead;
    EXPECT_EQ(journal.nEdits(), c.bAsked ? 0 : 1);
  }
  // Yes with "do not ask this question again": the base, quality 98 and an
  // edit tag; the question is off for the rest of the process.
  withJournal journal;
  windowFixture f("acgtgcgtacgtacgtacgt");
  f.model.pAddRead("r", "acgtccgtac", 1);
  ContigWin* pWin = f.pOpen(1);
  pWin->moveCursorToConsPos(5);
  f.pDisplay()->aAnswers_ = {true};
  f.pDisplay()->bCheckBoxAnswer_ = true;
  pWin->inputKeyPress(eKeyOther, 't', 0, 0);
  EXPECT_EQ(f.pDisplay()->aQuestions_.front(), "There is no read that has base t.  Are you sure? (y/n)");
  EXPECT_EQ(f.model.pContig->ntGetCons(5), Ntide('t', 98));
  EXPECT_FALSE(pParameters()->bOkToAskIfSureWhenOverstrikingConsensus_);
  EXPECT_NE(journal.soJournal().find("overstrikeConsensus Contig1 padded: 5 t"), std::string::npos);
  pSorVel()->undoLastEditAction(true);
  EXPECT_EQ(f.model.pContig->ntGetCons(5).cGetBase(), 'g');
  pParameters()->bOkToAskIfSureWhenOverstrikingConsensus_ = true;
}

TEST(WindowEditing, ColumnCommandsChangeOnlyTheAlignedReads) {
  withJournal journal;
  windowFixture f("acgtgcgtacgtacgtacgt");
  LocatedFragment* pA = f.model.pAddRead("a", "acgtacgtac", 1);
  LocatedFragment* pB = f.model.pAddRead("b", "acgtccgtac", 1);
  LocatedFragment* pUnaligned = f.model.pAddRead("u", "acgtgcgtac", 1);
  pUnaligned->nAlignClipStart_ = 8;  // aligned only from 8
  ContigWin* pWin = f.pOpen(1);
  headlessDisplay* p = f.pDisplay();
  // all reads like b at 5: asked twice (Yes, then No: the warning stays)
  p->aAnswers_ = {true, false};
  testing::internal::CaptureStderr();
  pWin->editAllReads(pB, 5);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(p->aQuestions_.size(), 2u);
  EXPECT_TRUE(pParameters()->bWarnUserWhenTryingToEditAllReads_);
  EXPECT_EQ(pA->ntGetFragFromConsPos(5).cGetBase(), 'c');
  EXPECT_EQ(pUnaligned->ntGetFragFromConsPos(5).cGetBase(), 'g');
  EXPECT_EQ(f.model.pContig->ntGetCons(5).cGetBase(), 'c');
  EXPECT_EQ(journal.nEdits(), 1);
  // N's at column 1 (position 2): one edit per aligned read
  pWin->makeAllReadsNAtThisLocation(1);
  EXPECT_EQ(journal.nEdits(), 3);
  EXPECT_EQ(pA->ntGetFragFromConsPos(2).cGetBase(), 'n');
  EXPECT_EQ(pUnaligned->ntGetFragFromConsPos(2).cGetBase(), 'c');
  // where only an unaligned part lies: nothing
  pA->nAlignClipEnd_ = pB->nAlignClipEnd_ = 6;
  pWin->makeAllReadsNAtThisLocation(8);  // position 9: only u is aligned there
  EXPECT_EQ(journal.nEdits(), 4);
  pUnaligned->bWholeReadUnaligned_ = true;
  pWin->makeAllReadsNAtThisLocation(8);
  EXPECT_EQ(journal.nEdits(), 4);
}

TEST(WindowEditing, XsToTheLeftAreUndoneWithTheirEditTag) {
  withJournal journal;
  windowFixture f("acgtgcgtacgtacgtacgt");
  LocatedFragment* pRead = f.model.pAddRead("r", "acgtgcgtac", 3);
  ContigWin* pWin = f.pOpen(1);
  testing::internal::CaptureStderr();
  pWin->changeToXsToLeftInAllReads();  // no cursor
  EXPECT_NE(testing::internal::GetCapturedStderr().find("you must first set the cursor by clicking on a consensus base"),
            std::string::npos);
  pWin->moveCursorToConsPos(6);
  const int nTagsBefore = f.model.pContig->aConsensusTags_.length();
  pWin->changeToXsToLeftInAllReads();
  EXPECT_EQ(f.pDisplay()->nPleaseWait_, 0);  // shown and taken away
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(f.model.pContig->ntGetCons(n).cGetBase(), 'x') << n;
  EXPECT_EQ(pRead->ntGetFragFromConsPos(3).cGetBase(), 'x');
  ASSERT_EQ(f.model.pContig->aConsensusTags_.length(), nTagsBefore + 1);
  const tag* pTag = f.model.pContig->aConsensusTags_[static_cast<size_t>(nTagsBefore)];
  EXPECT_EQ(pTag->soType_, "edit");
  EXPECT_EQ(pTag->nPaddedConsPosStart_, 1);
  EXPECT_EQ(pTag->nPaddedConsPosEnd_, 6);
  // one read edit, one edit per consensus column, and the tag
  EXPECT_EQ(journal.nEdits(), 1 + 6 + 1);
  EXPECT_NE(journal.soJournal().find("addConsensusTag edit sorvel Contig1 1 6 "), std::string::npos);
  while (journal.nEdits() > 0) pSorVel()->undoLastEditAction(true);
  EXPECT_EQ(f.model.pContig->aConsensusTags_.length(), nTagsBefore);
  EXPECT_EQ(f.model.pContig->ntGetCons(1).cGetBase(), 'a');
}

TEST(WindowEditing, TheTrimAsksShowsTheBasesAndEmptiesTheUndoStack) {
  withJournal journal;
  windowFixture f("acgtgcgtacgtacgtacgt");
  f.model.pAddRead("r", "acgtgcgtacgtacgtacgt", 1);
  ContigWin* pWin = f.pOpen(1);
  pWin->moveCursorToConsPos(3);
  pWin->inputKeyPress(eKeyOther, 'g', 0, 0);
  ASSERT_EQ(journal.nEdits(), 1);
  pWin->moveCursorToConsPos(15);
  f.pDisplay()->aAnswers_ = {false, true};
  pWin->trimConsensusOnRight();
  EXPECT_EQ(f.pDisplay()->aQuestions_.back(),
            "Warning--trimming cannot be undone.  You are going to trim all of the bases starting with gtacgt.\nYes/No?");
  EXPECT_EQ(f.model.pContig->length(), 20);
  pWin->trimConsensusOnRight();
  EXPECT_EQ(f.model.pContig->length(), 14);
  EXPECT_FALSE(pWin->editCursor_.bIsSet());
  EXPECT_EQ(journal.nEdits(), 0);
  EXPECT_NE(journal.soJournal().find("trimConsensusOnRight Contig1 15\n"), std::string::npos);
}

TEST(WindowEditing, CloneEndTagsAndTheComplementButtonsLabel) {
  withJournal journal;
  windowFixture f("acgtgcgtacgtacgtacgt");
  LocatedFragment* pRead = f.model.pAddRead("r", "acgtgcgtac", 1);
  ContigWin* pWin = f.pOpen(1);
  pWin->moveCursorToConsPos(4);
  pWin->createCloneEndTag(false);
  const tag* pTag = f.model.pContig->aConsensusTags_[f.model.pContig->aConsensusTags_.length() - 1];
  EXPECT_EQ(pTag->soType_, "cloneEnd");
  EXPECT_EQ(pTag->soMiscData_, "<-");
  EXPECT_EQ(pTag->nPaddedConsPosStart_, 4);
  EXPECT_EQ(pTag->nPaddedConsPosEnd_, 4);
  pWin->moveCursorToFragPos(6, pRead);
  pWin->createCloneEndTag(true);
  ASSERT_EQ(pRead->aTags_.length(), 1);
  EXPECT_EQ(pRead->aTags_[0]->soMiscData_, "->");
  EXPECT_TRUE(pRead->aTags_[0]->bWriteToPhdFile_);

  // The label follows the contig: a refused complement leaves it as it was.
  EXPECT_FALSE(f.pDisplay()->bComplementShown_);
  pParameters()->bReadOnly_ = true;
  journal.pAssembly->bReadOnly_ = true;
  journal.pAssembly->soReadOnlyReason_ = "this assembly is being saved";
  testing::internal::CaptureStderr();
  EXPECT_THROW(pWin->complementContig(), InputDataError);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(f.model.pContig->bComplemented_);
  EXPECT_FALSE(f.pDisplay()->bComplementShown_);
  pParameters()->bReadOnly_ = false;
  journal.pAssembly->bReadOnly_ = false;
  pWin->complementContig();
  EXPECT_TRUE(f.model.pContig->bComplemented_);
  EXPECT_TRUE(f.pDisplay()->bComplementShown_);
  // the cursor on the read stays on its base
  EXPECT_EQ(pWin->editCursor_.pLocFrag_, pRead);
  EXPECT_EQ(pWin->editCursor_.nConsPos_, 20 - 6 + 1);
  pSorVel()->undoLastEditAction(true);
  EXPECT_FALSE(f.pDisplay()->bComplementShown_);
}


// A question or the tag-type chooser waits in a nested event loop, where the
// user may close the window. Each command is run twice: answered Yes with the
// window left open it edits; with the window closed while it asks, it edits
// nothing and touches neither the window nor its display again (the sanitizer
// build sees any use of them).
TEST(WindowEditing, AWindowClosedWhileItsQuestionWaitsEditsNothing) {
  const struct {
    const char* szCommand;
    std::function<void(ContigWin*, LocatedFragment*, headlessDisplay*)> run;
  } aCommands[] = {
      {"a consensus base no read has",
       [](ContigWin* pWin, LocatedFragment*, headlessDisplay* p) {
         p->aAnswers_ = {true};
         pWin->moveCursorToConsPos(5);
         pWin->inputKeyPress(eKeyOther, 't', 0, 0);
       }},
      {"all reads like one",
       [](ContigWin* pWin, LocatedFragment* pRead, headlessDisplay* p) {
         p->aAnswers_ = {true, false};
         pWin->editAllReads(pRead, 5);
       }},
      {"the trim",
       [](ContigWin* pWin, LocatedFragment*, headlessDisplay* p) {
         p->aAnswers_ = {true};
         pWin->moveCursorToConsPos(15);
         pWin->trimConsensusOnRight();
       }},
      {"a tag over a middle drag on the consensus",
       [](ContigWin* pWin, LocatedFragment*, headlessDisplay* p) {
         headlessDisplay::tagChoice c;
         c.soType = "comment";
         p->aTagChoices_ = {c};
         const int y = p->nConsensusBaselinePixelY_ - 2;
         auto x = [p](int nColumn) { return p->nFragmentBasesStartPixelX() + nColumn * p->nCharWidth_ + 1; };
         pWin->inputButtonPress(2, nContigWinControlBit, x(2), y);
         pWin->continueHighlight(x(6), y);
         pWin->inputButtonRelease(2, x(6), y);
       }},
  };
  for (const auto& c : aCommands)
    for (const bool bClose : {false, true}) {
      withJournal journal;
      windowFixture f("acgtgcgtacgtacgtacgt");
      LocatedFragment* pA = f.model.pAddRead("a", "acgtacgtacgtacgtacgt", 1);
      LocatedFragment* pB = f.model.pAddRead("b", "acgtccgtacgtacgtacgt", 1);
      ContigWin* pWin = f.pOpen(1);
      const int nTags = f.model.pContig->aConsensusTags_.length();
      if (bClose)
        f.pDisplay()->whileAsking_ = [&f] {
          delete f.pWin;
          f.pWin = nullptr;
        };
      testing::internal::CaptureStderr();
      c.run(pWin, pB, f.pDisplay());
      const std::string soErrors = testing::internal::GetCapturedStderr();
      EXPECT_EQ(f.pWin == nullptr, bClose) << c.szCommand << ": nothing was asked\n" << soErrors;
      EXPECT_EQ(journal.soJournal().empty(), bClose) << c.szCommand << "\n" << soErrors;
      if (!bClose) continue;
      EXPECT_EQ(pSorVel()->apContigWin_.length(), 0) << c.szCommand;
      EXPECT_EQ(f.model.pContig->length(), 20) << c.szCommand;
      EXPECT_EQ(f.model.pContig->ntGetCons(5).cGetBase(), 'g') << c.szCommand;
      EXPECT_EQ(pA->ntGetFragFromConsPos(5).cGetBase(), 'a') << c.szCommand;
      EXPECT_EQ(f.model.pContig->aConsensusTags_.length(), nTags) << c.szCommand;
      EXPECT_FALSE(pSorVel()->pSelection_ && pSorVel()->pSelection_->bSelectionActive_) << c.szCommand;
    }
}

}  // namespace
