// The edit-history journal beside the ace file.

#include <gtest/gtest.h>

#include "loadSaveTestSupport.h"
#include "vek_exception.h"

namespace {

class editHistoryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The returned parameters pointer is not kept here; readOnlyWritesNothing fetches it again to
    // set bReadOnly_.
    pFormatsTestParameters();
    soDir_ = soMakeTempDir();
    soAce_ = soDir_ + "/a.ace";
  }
  void TearDown() override {
    int nStatus = 0;
    soRunCommand("rm -rf '" + soDir_ + "'", nStatus);
  }
  // The journal is the ace path with ".wrk" appended, here <dir>/a.ace.wrk.
  std::string soJournal() const { return soReadTextFile(soAce_ + ".wrk"); }
  std::string soDir_;
  std::string soAce_;
};

// Each call formats printf-style and appends one newline, and the text is already in the file when
// the call returns; text holding its own newline goes in as written, so "two\nlines" adds two
// lines.
TEST_F(editHistoryFile, eachLineIsOnDiskWhenTheCallReturns) {
  Assembly assembly(FileName(soAce_.c_str()));
  assembly.writeEditToEditHistoryFile("overstrike %s %d", "Contig1", 12);
  EXPECT_EQ(soJournal(), "overstrike Contig1 12\n");
  assembly.writeEditToEditHistoryFile("two\nlines");
  assembly.writeEditToEditHistoryFile("undo");
  EXPECT_EQ(soJournal(), "overstrike Contig1 12\ntwo\nlines\nundo\n");
}

// Exactly 10000 characters fit whole; "%sy" formats 10001, so the trailing y is dropped, the
// newline is still written and the shortfall is reported once on stderr.
TEST_F(editHistoryFile, aLineIsCutAtTenThousandCharacters) {
  Assembly assembly(FileName(soAce_.c_str()));
  const std::string soFull(10000, 'x');
  testing::internal::CaptureStderr();
  assembly.writeEditToEditHistoryFile("%s", soFull.c_str());
  assembly.writeEditToEditHistoryFile("%sy", soFull.c_str());
  const std::string soErr = testing::internal::GetCapturedStderr();
  EXPECT_EQ(soJournal(), soFull + "\n" + soFull + "\n");
  EXPECT_EQ(soErr,
            "writeEditToEditHistoryFile tried to write a line of length 10001 but only 10000 could be written\n");
}

// The same "earlier\n" journal is written before each pass and bAppendToEditHistoryFile_ is set
// before the first write; false replaces the old text, true keeps it and adds after it.
TEST_F(editHistoryFile, appendedAfterAReplayOtherwiseStartedAnew) {
  for (bool bAppend : {false, true}) {
    writeTextFile(soAce_ + ".wrk", "earlier\n");
    Assembly assembly(FileName(soAce_.c_str()));
    assembly.bAppendToEditHistoryFile_ = bAppend;
    assembly.writeEditToEditHistoryFile("later");
    EXPECT_EQ(soJournal(), bAppend ? "earlier\nlater\n" : "later\n");
  }
}

TEST_F(editHistoryFile, readOnlyWritesNothing) {
  sorvelParameters* pCP = pFormatsTestParameters();
  pCP->bReadOnly_ = true;
  Assembly assembly(FileName(soAce_.c_str()));
  assembly.writeEditToEditHistoryFile("an edit");
  // The flag is restored before the check, since later tests share these parameters; EXPECT
  // failures do not stop the test, so this line always runs.
  pCP->bReadOnly_ = false;
  EXPECT_FALSE(FileName((soAce_ + ".wrk").c_str()).bFileByThisNameExists());
}

// The journal's directory does not exist, so the first write throws and leaves pEditHistoryFile_
// null; once the directory is made, the next write opens the journal again and succeeds.
TEST_F(editHistoryFile, aJournalThatCannotBeOpenedIsTriedAgain) {
  Assembly assembly(FileName((soDir_ + "/missing/a.ace").c_str()));
  EXPECT_THROW(assembly.writeEditToEditHistoryFile("an edit"), SysRequestFailed);
  EXPECT_EQ(assembly.pEditHistoryFile_, nullptr);
  int nStatus = 0;
  soRunCommand("mkdir '" + soDir_ + "/missing'", nStatus);
  assembly.writeEditToEditHistoryFile("next edit");
  EXPECT_EQ(soReadTextFile(soDir_ + "/missing/a.ace.wrk"), "next edit\n");
}

}  // namespace
