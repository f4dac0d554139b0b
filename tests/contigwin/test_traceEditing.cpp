// Editing from a trace pane without a display: overstrikes with their
// questions, the hot keys and their refusals, the space bar, what the
// selection menu's answers do, and the programs of user-defined keys, run
// without a shell. The edits go the application's road, with a journal.
#include <filesystem>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <functional>
#include <tuple>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "assembly.h"
#include "contig.h"
#include "selection.h"
#include "sorvel.h"
#include "tag.h"
#include "traceTestSupport.h"
#include "vek_exception.h"

namespace {

// The questions a pane asks, and the scripted answers it gets.
std::deque<bool> aYesNoAnswers;
std::vector<std::string> aQuestions;
etypeWhatToDoWithSelection eMenuAnswer = eDoNothing;

std::string soReadFile(const std::string& soPath) {
  std::ifstream in(soPath);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A trace pane on read r1 (columns 1..100 of a 200-base contig) of an
// assembly whose journal lies in a private directory.
struct editFixture : traceFixture {
  std::string soDir;
  std::unique_ptr<Assembly> pAssembly;
  LocatedFragment* pR1 = nullptr;
  LocatedFragment* pR2 = nullptr;
  TedWin* pPane = nullptr;

  explicit editFixture(const char* szReadName = "r1") : traceFixture(sTraceBases(200)) {
    char sz[] = "/tmp/sorvelTraceEditXXXXXX";
    soDir = mkdtemp(sz);
    pAssembly.reset(new Assembly(FileName((soDir + "/edits.ace").c_str())));
    SorVel::pGlobalSorVel_->pAssembly_ = pAssembly.get();
    pR1 = pRead(szReadName, 1, 100);
    pR2 = pRead("r2", 20, 100);
    pOpen(50);
    pWin->popupTracesByConsensusPosition(pR1, 50);
    pPane = pPane0();
    aYesNoAnswers.clear();
    aQuestions.clear();
    traceWindowQuestions& q = getTraceWindowQuestions();
    q.pfnAskYesNo = [](const RWCString& so) {
      aQuestions.push_back(so.data());
      const bool b = aYesNoAnswers.empty() ? true : aYesNoAnswers.front();
      if (!aYesNoAnswers.empty()) aYesNoAnswers.pop_front();
      return b;
    };
    q.pfnAskWhatToDoWithSelection = [] { return eMenuAnswer; };
  }
  ~editFixture() {
    // the stacked edits point into this fixture's reads
    SorVel::pGlobalSorVel_->disallowUndos();
    SorVel::pGlobalSorVel_->pAssembly_ = nullptr;
    getTraceWindowQuestions() = traceWindowQuestions();
    pAssembly.reset();
    { std::error_code ecRemove; std::filesystem::remove_all(soDir, ecRemove); }
  }
  TedWin* pPane0() const { return traceFixture::pPane(0); }
  std::string soJournal() const { return soReadFile(soDir + "/edits.ace.wrk"); }
  // Messages shown while the work runs.
  template <class Work>
  std::string soMessagesOf(Work work) {
    testing::internal::CaptureStderr();
    work();
    return testing::internal::GetCapturedStderr();
  }
};

TEST(TracePaneEditing, OverstrikesAskAboutAmbiguityCodesAndUpperCaseAndAreUndone) {
  editFixture f;
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->bWarnOnAmbiguityCodeInTraces_ = true;
  pCP->bWarnOnUppercaseOverstrikeInTraces_ = true;
  const Ntide ntOld50 = f.pR1->ntGetFragFromConsPos(50);
  f.pWin->moveCursorToFragPos(50, f.pR1);

  // 'R': the ambiguity question, then the upper-case one; yes to both (and
  // to keeping the warning) gives r of quality 99, and the cursor moves on.
  f.pPane->pGuiTedWin_->keyPressed(eTraceKeyOther, 'R');
  ASSERT_EQ(aQuestions.size(), 3u) << testing::PrintToString(aQuestions);
  EXPECT_EQ(aQuestions[0],
            "You typed ambiguity code R  Are you sure?  (Note:  if you answer \"yes\" you will not receive this "
            "message again this sorvel session.)");
  EXPECT_EQ(aQuestions[1].compare(0, 52, "You have overstruck a base with an uppercase letter."), 0);
  EXPECT_EQ(aQuestions[2], "Do you want this warning next time?");
  EXPECT_EQ(f.pR1->ntGetFragFromConsPos(50).cBase_, 'r');
  EXPECT_EQ(f.pR1->ntGetFragFromConsPos(50).ucQuality_, 99);
  EXPECT_EQ(f.pWin->editCursor_.nConsPos_, 51);
  EXPECT_TRUE(f.pPane->pGuiTedWin_->bUndoButtonSensitive_);

  // Another ambiguity code asks nothing about it any more; no to the
  // upper-case question still overstrikes, low quality.
  aQuestions.clear();
  aYesNoAnswers = {false};
  f.pPane->pGuiTedWin_->keyPressed(eTraceKeyOther, 'Y');
  ASSERT_EQ(aQuestions.size(), 1u);
  EXPECT_EQ(f.pR1->ntGetFragFromConsPos(51).cBase_, 'y');
  EXPECT_EQ(f.pR1->ntGetFragFromConsPos(51).ucQuality_, 98);
  // Delete overstrikes with a pad
  f.pPane->pGuiTedWin_->keyPressed(eTraceKeyDelete, 127);
  EXPECT_EQ(f.pR1->ntGetFragFromConsPos(52).cBase_, '*');
  EXPECT_EQ(f.soJournal(), "overstrike Contig1 r1 50 R\noverstrike Contig1 r1 51 y\noverstrike Contig1 r1 52 *\n");

  // The pane's Undo button undoes the last edit, three times.
  for (int n = 0; n < 3; ++n) SorVel::pGlobalSorVel_->undoLastEditAction(true);
  EXPECT_EQ(f.pR1->ntGetFragFromConsPos(50).cBase_, ntOld50.cBase_);
  EXPECT_EQ(f.pR1->ntGetFragFromConsPos(50).ucQuality_, ntOld50.ucQuality_);
  EXPECT_EQ(f.soJournal().substr(f.soJournal().size() - 15), "undo\nundo\nundo\n");
  EXPECT_FALSE(f.pPane->pGuiTedWin_->bUndoButtonSensitive_);

  // Only the pane where the last edit was made has its Undo button on.
  f.pWin->popupTracesByConsensusPosition(f.pR2, 60);
  TedWin* pOther = f.pTeditor()->pGetTedWinByLocatedFragment(f.pR2);
  f.pWin->moveCursorToFragPos(60, f.pR2);
  pOther->pGuiTedWin_->keyPressed(eTraceKeyOther, 'a');
  EXPECT_TRUE(pOther->pGuiTedWin_->bUndoButtonSensitive_);
  EXPECT_FALSE(f.pPane->pGuiTedWin_->bUndoButtonSensitive_);
  // when no edit can be undone any more, none is on
  SorVel::pGlobalSorVel_->disallowUndos();
  EXPECT_FALSE(pOther->pGuiTedWin_->bUndoButtonSensitive_);
}

TEST(TracePaneEditing, HotKeysNeedTheCursorOnThePanesReadAndTheSpaceBarDoesNot) {
  editFixture f;
  TedWinDisplay* g = f.pPane->pGuiTedWin_;
  const struct {
    std::function<void()> placeCursor;
    const char* szMessage;
  } aRefusals[] = {
      {[&] { f.pWin->editCursor_.clear(); }, "You must first set the cursor on the read you want to edit."},
      {[&] { f.pWin->moveCursorToConsPos(40); }, "The cursor must be on the read for you to edit the read."},
      {[&] { f.pWin->moveCursorToFragPos(40, f.pR2); }, "The cursor must be set on the read you want to edit."},
  };
  for (const auto& c : aRefusals) {
    c.placeCursor();
    EXPECT_NE(f.soMessagesOf([&] { g->keyPressed(eTraceKeyOther, 12); }).find(c.szMessage), std::string::npos)
        << c.szMessage;
  }
  EXPECT_EQ(f.soJournal(), "");

  // Control-P: a one-base polymorphism tag at the cursor, for the phd file, dated now
  f.pWin->moveCursorToFragPos(45, f.pR1);
  const int nTags = f.pR1->aTags_.length();
  g->keyPressed(eTraceKeyOther, 16);
  ASSERT_EQ(f.pR1->aTags_.length(), nTags + 1);
  const tag* pTag = f.pR1->aTags_[static_cast<size_t>(nTags)];
  EXPECT_EQ(pTag->soType_, "polymorphism");
  EXPECT_EQ(pTag->nPaddedConsPosStart_, 45);
  EXPECT_EQ(pTag->nPaddedConsPosEnd_, 45);
  EXPECT_TRUE(pTag->bWriteToPhdFile_);
  EXPECT_EQ(pTag->soSource_, "sorvel");
  EXPECT_FALSE(pTag->soDate_.isNull());
  // '<' and Control-R: n to the left, low quality to the right
  g->keyPressed(eTraceKeyOther, '<');
  EXPECT_EQ(f.pR1->ntGetFragFromConsPos(1).cBase_, 'n');
  EXPECT_EQ(f.pR1->ntGetFragFromConsPos(45).cBase_, 'n');
  g->keyPressed(eTraceKeyOther, 18);
  EXPECT_EQ(f.pR1->ntGetFragFromConsPos(100).ucQuality_, 98);

  // the space bar inserts a column of pads even with the cursor on the consensus
  const int nLength = f.win.model.pContig->length();
  f.pWin->moveCursorToConsPos(30);
  g->keyPressed(eTraceKeyOther, ' ');
  EXPECT_EQ(f.win.model.pContig->length(), nLength + 1);
  EXPECT_EQ((*f.win.model.pContig)[30].cBase_, '*');
}

TEST(TracePaneEditing, TheSelectionMenusAnswersEditTheHighlightedStretch) {
  const struct {
    etypeWhatToDoWithSelection eAnswer;
    std::function<bool(const LocatedFragment*)> bDone;
  } aCases[] = {
      {eDoNothing, [](const LocatedFragment* p) { return p->ntGetFragFromConsPos(45).ucQuality_ == 30; }},
      {eMakeHighQuality,
       [](const LocatedFragment* p) {
         return p->ntGetFragFromConsPos(40).ucQuality_ == 99 && p->ntGetFragFromConsPos(50).ucQuality_ == 99 &&
                p->ntGetFragFromConsPos(51).ucQuality_ == 30;
       }},
      // to the left end: up to the larger end of the highlight
      {eMakeLowQualityToLeft,
       [](const LocatedFragment* p) {
         return p->ntGetFragFromConsPos(1).ucQuality_ == 98 && p->ntGetFragFromConsPos(50).ucQuality_ == 98 &&
                p->ntGetFragFromConsPos(51).ucQuality_ == 30;
       }},
      // to the right end: from the smaller end
      {eMakeLowQualityToRight,
       [](const LocatedFragment* p) {
         return p->ntGetFragFromConsPos(39).ucQuality_ == 30 && p->ntGetFragFromConsPos(40).ucQuality_ == 98 &&
                p->ntGetFragFromConsPos(100).ucQuality_ == 98;
       }},
      {eChangeToXsToLeft,
       [](const LocatedFragment* p) {
         return p->ntGetFragFromConsPos(1).cBase_ == 'x' && p->ntGetFragFromConsPos(50).cBase_ == 'x' &&
                p->ntGetFragFromConsPos(51).cBase_ != 'x';
       }},
      {eChangeToNs,
       [](const LocatedFragment* p) {
         return p->ntGetFragFromConsPos(39).cBase_ != 'n' && p->ntGetFragFromConsPos(40).cBase_ == 'n' &&
                p->ntGetFragFromConsPos(50).cBase_ == 'n';
       }},
  };
  for (const auto& c : aCases) {
    editFixture f;
    // dragged from right to left: the same stretch 40 .. 50
    f.pPane->startHighlight(50);
    f.pPane->continueHighlight(40);
    eMenuAnswer = c.eAnswer;
    f.pPane->highlightFinished();
    EXPECT_TRUE(c.bDone(f.pR1)) << c.eAnswer;
    EXPECT_FALSE(SorVel::pGlobalSorVel_->pSelection_->bSelectionActive_);
    EXPECT_EQ(f.pPane->pGuiTedWin_->bUndoButtonSensitive_, c.eAnswer != eDoNothing);
  }
  eMenuAnswer = eDoNothing;
}

TEST(TracePaneEditing, AddTagAsksForTheTypeAndTheRightButtonShowsTheTagsThere) {
  editFixture f;
  getTraceWindowQuestions().pfnChooseReadTagType = [](RWCString& soType, RWCString& soComment) {
    soType = "comment";
    soComment = "looks like a compression";
    return true;
  };
  TedWinDisplay* g = f.pPane->pGuiTedWin_;
  int s = 0, e = 0;
  g->getSavedRangeOfConsensusPositions(s, e);
  const int nTags = f.pR1->aTags_.length();
  // a drag that reached the pane's left edge: the tag is made, and the user
  // is told how to stretch it beyond what is shown
  g->buttonPressed(2, g->nPixelXFromConsPos(s + 6));
  g->buttonMotion(0);
  eMenuAnswer = eAddTag;
  const std::string soMessages = f.soMessagesOf([&] { g->buttonReleased(2, 3); });
  eMenuAnswer = eDoNothing;
  ASSERT_EQ(f.pR1->aTags_.length(), nTags + 1);
  const tag* pTag = f.pR1->aTags_[static_cast<size_t>(nTags)];
  EXPECT_EQ(pTag->soType_, "comment");
  EXPECT_EQ(pTag->soComment_, "looks like a compression");
  EXPECT_EQ(pTag->nPaddedConsPosStart_, s);
  EXPECT_EQ(pTag->nPaddedConsPosEnd_, s + 6);
  EXPECT_NE(soMessages.find("Were you trying to create a tag that extends beyond the portion of the read visible"),
            std::string::npos);
  // the right button on a column of two tags opens a window for each
  f.pWin->moveCursorToFragPos(s + 3, f.pR1);
  f.pPane->userPressedHotKey(eAddPolymorphismTag);
  headlessTeditorDisplay* pShell = pHeadlessTeditor(f.pTeditor());
  g->buttonPressed(3, g->nPixelXFromConsPos(s + 3));
  ASSERT_EQ(pShell->aTagInfo_.size(), 2u);
  EXPECT_EQ(pShell->aTagInfo_[0].first->soType_, "comment");
  EXPECT_EQ(pShell->aTagInfo_[1].second, 1);
  g->buttonPressed(3, g->nPixelXFromConsPos(s + 8));
  EXPECT_EQ(pShell->aTagInfo_.size(), 2u);
}

// The questions wait in nested event loops, where a remote command may
// close the trace window: the pane that asked then touches nothing.
ContigWin* pWindowToClose = nullptr;

TEST(TracePaneEditing, APaneClosedWhileItsQuestionWaitsEditsNothing) {
  editFixture f;
  sorvelParameters::pGlobalSorvelParameters_->bWarnOnAmbiguityCodeInTraces_ = true;
  pWindowToClose = f.pWin;
  const Ntide nt = f.pR1->ntGetFragFromConsPos(50);
  f.pWin->moveCursorToFragPos(50, f.pR1);
  getTraceWindowQuestions().pfnAskYesNo = [](const RWCString&) {
    delete pWindowToClose->pTeditor_;
    return true;
  };
  f.pPane->pGuiTedWin_->keyPressed(eTraceKeyOther, 'R');
  EXPECT_EQ(f.pWin->pTeditor_, nullptr);
  EXPECT_EQ(f.pR1->ntGetFragFromConsPos(50).cBase_, nt.cBase_);

  f.pWin->popupTracesByConsensusPosition(f.pR1, 50);
  TedWin* pPane = f.pPane0();
  pPane->startHighlight(45);
  getTraceWindowQuestions().pfnAskWhatToDoWithSelection = [] {
    delete pWindowToClose->pTeditor_;
    return eMakeHighQuality;
  };
  pPane->highlightFinished();
  EXPECT_EQ(f.pWin->pTeditor_, nullptr);
  EXPECT_EQ(f.pR1->ntGetFragFromConsPos(45).ucQuality_, 30);
  EXPECT_FALSE(SorVel::pGlobalSorVel_->pSelection_->bSelectionActive_);
  EXPECT_EQ(f.soJournal(), "");
}

// A program that writes the words it was given, one per line, to its
// first argument's file and exits with the status named by the file's name.
std::string soWriteArgumentsProgram(const std::string& soDir) {
  const std::string soProgram = soDir + "/keyProgram";
  std::ofstream(soProgram) << "#!/bin/sh\nout=\"$1\"; shift\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                              "\"$out\"\ncase \"$out\" in *fail*) exit 3;; esac\nexit 0\n";
  chmod(soProgram.c_str(), 0755);
  return soProgram;
}

TEST(TracePaneEditing, UserDefinedKeysRunTheirProgramWithoutAShell) {
  // a read name that a shell would run a command from
  editFixture f("r;touch${IFS}pwned;$(touch${IFS}pwned)");
  const std::string soProgram = soWriteArgumentsProgram(f.soDir);
  const std::string soOut = f.soDir + "/words", soFail = f.soDir + "/fail";
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->aUserDefinedKeys_.nCurrentLength_ = 0;
  pCP->aProgramsForUserDefinedKeys_.nCurrentLength_ = 0;
  pCP->aArgumentsToPassToUserDefinedPrograms_.nCurrentLength_ = 0;
  pCP->aTagsToApplyWithUserDefinedKeys_.nCurrentLength_ = 0;
  for (const auto& k : {std::make_tuple(14, soOut, "none"), std::make_tuple(15, soOut, "polymorphismConfirmed"),
                        std::make_tuple(1, soFail, "polymorphismConfirmed"),
                        std::make_tuple(2, soOut, "nosuchtype")}) {
    pCP->aUserDefinedKeys_.append(std::get<0>(k));
    pCP->aProgramsForUserDefinedKeys_.append(soProgram.c_str());
    pCP->aArgumentsToPassToUserDefinedPrograms_.append(std::get<1>(k).c_str());
    pCP->aTagsToApplyWithUserDefinedKeys_.append(std::get<2>(k));
  }
  TedWinDisplay* g = f.pPane->pGuiTedWin_;
  f.pWin->moveCursorToFragPos(45, f.pR1);
  const int nTags = f.pR1->aTags_.length();
  const Ntide nt = f.pR1->ntGetFragFromConsPos(45);

  // Control-N: the program, no tag
  ASSERT_EQ(chdir(f.soDir.c_str()), 0);
  g->keyPressed(eTraceKeyOther, 14);
  const std::string soWords = soReadFile(soOut);
  EXPECT_EQ(soWords, "r;touch${IFS}pwned;$(touch${IFS}pwned)\n45\nContig1\n45\n45\n" + std::string(1, nt.cBase_) + "\n" +
                         std::to_string(nt.ucQuality_) + "\n" + f.soDir + "/edits.ace\ntr.window\n");
  EXPECT_NE(access((f.soDir + "/pwned").c_str(), F_OK), 0);
  EXPECT_EQ(f.pR1->aTags_.length(), nTags);
  EXPECT_FALSE(g->bUndoButtonSensitive_);

  // Control-O: the program and a polymorphismConfirmed tag at the cursor
  unlink(soOut.c_str());
  g->keyPressed(eTraceKeyOther, 15);
  EXPECT_FALSE(soReadFile(soOut).empty());
  ASSERT_EQ(f.pR1->aTags_.length(), nTags + 1);
  EXPECT_EQ(f.pR1->aTags_[static_cast<size_t>(nTags)]->soType_, "polymorphismConfirmed");
  // the Undo button stays off after a user-defined key's tag
  EXPECT_FALSE(g->bUndoButtonSensitive_);

  // A program that fails: its status in the message, no tag.
  try {
    f.pPane->userPressedUserDefinedKey(soProgram.c_str(), soFail.c_str(), "polymorphismConfirmed");
    ADD_FAILURE() << "no failure";
  } catch (const SysRequestFailed& e) {
    const std::string so = e.soMessage_.data();
    EXPECT_EQ(so.find("unable to run command " + soProgram + " " + soFail + " r;touch${IFS}pwned;$(touch${IFS}pwned) 45 Contig1"), 0u) << so;
    EXPECT_NE(so.find("tr.window because of return status 3\nerrno = "), std::string::npos) << so;
  }
  EXPECT_EQ(f.pR1->aTags_.length(), nTags + 1);
  // An unknown tag type is refused before the program runs.
  unlink(soOut.c_str());
  try {
    f.pPane->userPressedUserDefinedKey(soProgram.c_str(), soOut.c_str(), "nosuchtype");
    ADD_FAILURE() << "no failure";
  } catch (const InputDataError& e) {
    EXPECT_NE(std::string(e.soMessage_.data())
                  .find("unrecognized tag type for user defined key: \"nosuchtype\"\nSee Info/Show Current Sorvel "
                        "Resources:\nsorvel.tagsToApplyWithUserDefinedKeys"),
              std::string::npos);
  }
  EXPECT_NE(access(soOut.c_str(), F_OK), 0);
  ASSERT_EQ(chdir("/"), 0);
}

}  // namespace
