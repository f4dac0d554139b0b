// The interactive save with stand-in dialogs: the proposed name, the
// questions, and what a good and a failed save leave behind.

#include <gtest/gtest.h>

#include <cstring>
#include <signal.h>
#include <sys/resource.h>

#include <memory>

#include "assemblySaveHooks.h"
#include "loadSaveTestSupport.h"
#include "vek_exception.h"

namespace {

struct dialogAnswers {
  RWCString soProposal;       // what the chooser was offered
  RWCString soChosen;         // what it answers
  bool bYes = true;           // the answer to every question
  // Counts calls to pfnAskYesNo, each of which answers bYes.
  int nQuestions = 0;
  RWCString soShownBaseName;  // told to the windows after a good save
};
dialogAnswers answers;

class interactiveSave : public ::testing::Test {
 protected:
  void SetUp() override {
    installLoadSaveTestTagTypes();
    // Reset before each test so that one test's answers and counts do not carry into the next.
    answers = dialogAnswers();
    assemblySaveHooks& hooks = getAssemblySaveHooks();
    // The chooser records what it was offered and returns soChosen; an empty answer is treated as
    // a cancel, as cancelOrNoSavesNothing shows.
    hooks.pfnChooseFile = [](const RWCString&, const RWCString&, const RWCString& soProposal) {
      answers.soProposal = soProposal;
      return answers.soChosen;
    };
    hooks.pfnAskYesNo = [](const RWCString&) {
      ++answers.nQuestions;
      return answers.bYes;
    };
    hooks.pfnAfterInteractiveSave = [](const RWCString& soBaseName) { answers.soShownBaseName = soBaseName; };
    soTop_ = soMakeTempDir();
    soEditDir_ = soMakeSampleProject(soTop_ + "/p", "--reads 40 --contigs 2 --read-length 200");
    ASSERT_FALSE(soEditDir_.empty());
  }
  void TearDown() override {
    // Restores the default hooks, so that later tests do not call lambdas that write into answers.
    getAssemblySaveHooks() = assemblySaveHooks();
    int nStatus = 0;
    soRunCommand("rm -rf '" + soTop_ + "'", nStatus);
  }
  std::string soTop_;
  std::string soEditDir_;
};

TEST_F(interactiveSave, goodSaveMakesTheNewFileTheAssemblysOwnAndEndsTheJournal) {
  workIn here(soEditDir_);
  std::unique_ptr<Assembly> p(new Assembly(szSampleAce(), false, false));
  // An empty .2 makes the proposal skip to .3, and the stale .3 journal must be gone after the
  // save.
  writeTextFile("sample.fasta.screen.ace.2", "");
  writeTextFile("sample.fasta.screen.ace.3.wrk", "stale journal\n");
  p->writeEditToEditHistoryFile("an edit");
  // Clears the read's flag before marking only the contig as changed; after the save the contig's
  // flag must be cleared too.
  p->dapContigs_[0]->apLocatedFragment_[0]->bChanged_ = false;
  p->dapContigs_[0]->setChanged();

  answers.soChosen = "sample.fasta.screen.ace.3";
  bool bNotSaved = true;
  p->saveAssembly(bNotSaved, nullptr);
  EXPECT_FALSE(bNotSaved);
  EXPECT_EQ(std::string(FileName(answers.soProposal).soGetBasename().data()), "sample.fasta.screen.ace.3");  // .2 exists
  EXPECT_EQ(answers.nQuestions, 0);
  EXPECT_EQ(std::string(p->soAceFileName_.data()), "sample.fasta.screen.ace.3");
  EXPECT_EQ(std::string(answers.soShownBaseName.data()), "sample.fasta.screen.ace.3");
  EXPECT_EQ(p->pEditHistoryFile_, nullptr);
  EXPECT_FALSE(FileName("sample.fasta.screen.ace.3.wrk").bFileByThisNameExists());
  // the old version's journal ends saying where its edits went
  const std::string soOldJournal = soReadTextFile("sample.fasta.screen.ace.1.wrk");
  EXPECT_EQ(soOldJournal.rfind("an edit\nsavedAs sample.fasta.screen.ace.3 ", 0), 0u) << soOldJournal;
  EXPECT_EQ(soOldJournal.size(), strlen("an edit\nsavedAs sample.fasta.screen.ace.3 ") + 14);
  EXPECT_FALSE(p->bChanged_);
  EXPECT_FALSE(p->dapContigs_[0]->bChanged_);

  // the next edit starts the journal of the new name
  p->writeEditToEditHistoryFile("after the save");
  EXPECT_EQ(soReadTextFile("sample.fasta.screen.ace.3.wrk"), "after the save\n");
}

// An empty choice cancels without a question; choosing the existing file asks one yes/no question,
// and "no" leaves the file unchanged.
TEST_F(interactiveSave, cancelOrNoSavesNothing) {
  workIn here(soEditDir_);
  std::unique_ptr<Assembly> p(new Assembly(szSampleAce(), false, false));
  bool bNotSaved = false;
  answers.soChosen = "";
  p->saveAssembly(bNotSaved, nullptr);
  EXPECT_TRUE(bNotSaved);

  const std::string soOld = soReadTextFile(szSampleAce());
  answers.soChosen = szSampleAce();
  answers.bYes = false;
  // bNotSaved is set to false again, so the second call has to set it to true itself.
  bNotSaved = false;
  p->saveAssembly(bNotSaved, nullptr);
  EXPECT_TRUE(bNotSaved);
  EXPECT_EQ(answers.nQuestions, 1);
  EXPECT_EQ(soReadTextFile(szSampleAce()), soOld);
}

TEST_F(interactiveSave, failedSaveKeepsJournalFlagsAndName) {
  workIn here(soEditDir_);
  std::unique_ptr<Assembly> p(new Assembly(szSampleAce(), false, false));
  p->writeEditToEditHistoryFile("unsaved edit");
  p->bChanged_ = true;
  answers.soChosen = "sample.fasta.screen.ace.2";

  // A 2000-byte file-size limit makes writing the new ace file fail; ignoring SIGXFSZ turns that
  // into a write error instead of ending the process, and the old limit is restored right after
  // the save so that later journal writes are not cut short.
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 2000;
  setrlimit(RLIMIT_FSIZE, &small);
  bool bNotSaved = false;
  p->saveAssembly(bNotSaved, nullptr);
  setrlimit(RLIMIT_FSIZE, &old);

  EXPECT_TRUE(bNotSaved);
  EXPECT_FALSE(FileName("sample.fasta.screen.ace.2").bFileByThisNameExists());
  EXPECT_EQ(std::string(p->soAceFileName_.data()), szSampleAce());
  EXPECT_TRUE(p->bChanged_);
  p->writeEditToEditHistoryFile("next edit");
  // The journal of the old name is kept and appended to, so both edits are in one file.
  EXPECT_EQ(soReadTextFile(std::string(szSampleAce()) + ".wrk"), "unsaved edit\nnext edit\n");
}

// Read-only mode throws InputDataError before the chooser is reached, so no proposal is ever
// recorded; the flag is restored because EXPECT_THROW does not stop the test.
TEST_F(interactiveSave, readOnlyIsRefused) {
  workIn here(soEditDir_);
  std::unique_ptr<Assembly> p(new Assembly(szSampleAce(), false, false));
  pFormatsTestParameters()->bReadOnly_ = true;
  bool bNotSaved = false;
  EXPECT_THROW(p->saveAssembly(bNotSaved, nullptr), InputDataError);
  pFormatsTestParameters()->bReadOnly_ = false;
  EXPECT_TRUE(answers.soProposal.isNull());
}

}  // namespace
