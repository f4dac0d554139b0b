// The journal records of the edits, the refusals that keep every record
// readable, a journal that cannot be written, and the replay: a session's
// journal read back gives the same assembly; bad records are reported.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "applyEditHistory.h"
#include "editHistoryHooks.h"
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
#include "tag.h"
#include "vek_exception.h"

namespace {

// Runs an edit through the edit road; false when it was refused.
bool bDone(EditAction* pEdit) {
  // Any ExceptionBase from doEditAction counts as a refusal and gives false. Exceptions of other
  // types are not caught here and reach the caller.
  try {
    SorVel::pGlobalSorVel_->doEditAction(pEdit, true);
    return true;
  } catch (const ExceptionBase&) {
    // A refused action is deleted here, because no undo list will reach it. After success the
    // pointer is left alone, and the tests later take that edit back through undoLastEditAction.
    delete pEdit;
    return false;
  }
}

// szDate2 is the date form that read tag records and quality records carry, and the expected
// records below name it verbatim.
const char szDate2[] = "25/01/02 03:04:05";
// szDate1 is the form that consensus tag records carry. A read tag given this form is refused
// further down, because its record would not split back into the same words.
const char szDate1[] = "250102:030405";

// withDate fills in szDate2 only where the edit has no date of its own, so the expected record can
// name a fixed date. It works for any edit type with an RWCString soTagDate_.
template <class T>
T* withDate(T* pEdit) {
  pEdit->soTagDate_ = pEdit->soTagDate_.length() ? pEdit->soTagDate_ : RWCString(szDate2);
  return pEdit;
}

// One expected journal record. make builds a fresh edit each time it runs. szRecord is the exact
// text without its final newline, which the comparison adds.
struct recordCase {
  editMaker make;
  const char* szRecord;
};

// Each case is done, and the text it appended to the journal is compared with its expected record.
// It is then undone, which must append exactly "undo\n", so every case starts again from the
// fixture as loaded.
void childEachEditWritesItsRecord(const sorvelTestTree& tree) {
        loadEditsFixture(tree);
        // The letter case of a base in its record carries the quality: 'a' at 99 is written "A",
        // 'a' at 98 is written "a", and 'x' at 99 is still written "x".
        const std::vector<recordCase> aCases = {
            {[] { return new EditOverstrike(pRead("r1"), 3, Ntide('a', 99)); }, "overstrike Contig1 r1 3 A"},
            {[] { return new EditOverstrike(pRead("r1"), 3, Ntide('a', 98)); }, "overstrike Contig1 r1 3 a"},
            {[] { return new EditOverstrike(pRead("r1"), 3, Ntide('x', 99)); }, "overstrike Contig1 r1 3 x"},
            {[] { return new editChangeToNs(pRead("r3"), 12, 15); }, "changeToNs Contig1 r3 12 15"},
            {[] { return new editChangeToNsToLeft(pRead("r3"), 14); }, "changeToNsToLeft Contig1 r3 14"},
            {[] { return new editChangeToNsToRight(pRead("r2"), 35); }, "changeToNsToRight Contig1 r2 35"},
            {[] { return new editChangeToXs(pRead("r1"), 1, 6, 'l'); }, "changeToXsToLeft Contig1 r1 6"},
            {[] { return new editChangeToXs(pRead("r3"), 30, 34, 'r'); }, "changeToXsToRight Contig1 r3 30"},
            {[] { return withDate(new editMakeHighQuality(pRead("r1"), 2, 6)); },
             "makeHighQuality Contig1 r1 2 6 25/01/02 03:04:05"},
            {[] { return new editMakeLowQuality(pRead("r3"), 12, 20); }, "makeLowQuality Contig1 r3 12 20"},
            {[] { return new editMakeLowQualityToLeft(pRead("r2"), 10); }, "makeLowQualityToLeft Contig1 r2 10"},
            {[] { return new editMakeLowQualityToRight(pRead("r1"), 25); }, "makeLowQualityToRight Contig1 r1 25"},
            {[] { return new editMakeHighQualityAndChangeConsensus(pRead("r1"), 8, 14); },
             "makeHighQualityAndChangeConsensus Contig1 r1 8 14"},
            {[] { return new EditInsertColOfPads(pContig("Contig1"), 12); }, "insertColumnOfPads Contig1 12"},
            {[] { return new EditComplementContig(pContig("Contig2")); }, "complementContig Contig2"},
            {[] {
               // The date is set by hand so that it ends the record. The same overstrike without a
               // tag (false) ends its record with noEditTag instead.
               auto* p = new editOverstrikeConsensus(pContig("Contig1"), 7, 'a', true);
               p->soTagDate_ = szDate1;
               return p;
             },
             "overstrikeConsensus Contig1 padded: 7 a 250102:030405"},
            {[] { return new editOverstrikeConsensus(pContig("Contig1"), 7, '*', false); },
             "overstrikeConsensus Contig1 padded: 7 * noEditTag"},
            {[] { return new editOverstrikeAllReadsAtConsPos(20, pRead("r1"), aReads({"r1", "r2", "r3"})); },
             "changeAllReads Contig1 r1 20 r1 r2 r3"},
            // over no reads it still writes its record
            {[] { return new editOverstrikeAllReadsAtConsPos(20, pRead("r1"), aReads({})); },
             "changeAllReads Contig1 r1 20"},
            {[] {
               // Trailing spaces and the final newline of the comment are dropped from the record:
               // "two\nlines  \n" is written as "two\nlines".
               return withDate(
                   new editAddTagsToAllReadsAtConsPos(pContig("Contig1"), 8, 12, "comment", "two\nlines  \n"));
             },
             "addColumnOfReadTags comment Contig1 8 12 25/01/02 03:04:05\nBEGIN_COMMENT\ntwo\nlines\nEND_COMMENT"},
            // a comment's characters are written as they are
            {[] {
               // A '%' in a comment is written as it is, and so are leading spaces. Only the
               // trailing spaces go, so "50% s\n  x  " becomes "50% s\n  x".
               return new editAddReadTag(
                   new tag(pRead("r2"), nullptr, "polymorphism", 12, 13, true, "50% s\n  x  ", "sorvel", szDate2,
                           false));
             },
             "addReadTag polymorphism sorvel Contig1 r2 12 13 25/01/02 03:04:05\nBEGIN_COMMENT\n50% s\n  "
             "x\nEND_COMMENT"},
            {[] {
               // With the last constructor flag true, the record carries NoTrans after the date.
               // The misc data goes between its own BEGIN_MISC and END_MISC lines.
               tag* p = new tag(nullptr, pContig("Contig1"), "repeat", 4, 9, false, "", "sorvel", szDate1, true);
               p->soMiscData_ = "misc\ndata";
               return new editAddConsensusTag(p);
             },
             "addConsensusTag repeat sorvel Contig1 4 9 250102:030405 NoTrans\nBEGIN_MISC\nmisc\ndata\nEND_MISC"},
            {[] { return new editDeleteConsensusTag(pContig("Contig1")->aConsensusTags_[2]); },
             "deleteConsensusTag oligo sorvel Contig1 15 20 080319:183828\n{ edits.3 acgtac 58 U\nt1 t2\n}"},
            {[] { return new editDeleteReadTag(pRead("r1")->aTags_[0]); },
             "deleteReadTag comment sorvel Contig1 r1 5 8 080319:183828\nBEGIN_COMMENT\non r1\nEND_COMMENT"},
        };
        // nBefore marks where this case's text starts, so only what this edit appended is
        // compared, whatever earlier cases left in the journal.
        for (const recordCase& c : aCases) {
          const size_t nBefore = soJournal().size();
          CHILD_CHECK(bDone(c.make()));
          const std::string soRecord = soJournal().substr(nBefore);
          // The record must be exactly one line block ending in one newline. A missing or extra
          // line fails, and both texts are printed.
          if (soRecord != std::string(c.szRecord) + "\n") {
            fprintf(stderr, "expected [%s]\ngot [%s]\n", c.szRecord, soRecord.c_str());
            exitSorvel(2);
          }
          // An undo does not remove the record. It appends its own line right after it, so the
          // journal only grows.
          SorVel::pGlobalSorVel_->undoLastEditAction(true);
          CHILD_CHECK(soJournal().substr(nBefore + soRecord.size()) == "undo\n");
        }
        // The exitSorvel(2) above and this exitSorvel(0) set the exit code that EXPECT_EXIT in the
        // test compares with 0.
        exitSorvel(0);
}

// The tree is made in the parent and passed by reference. The death test runs the body in a child
// process, so the global SorVel it loads and the exitSorvel call end there.
TEST(EditJournalDeathTest, EachEditWritesItsRecord) {
  sorvelTestTree tree;
  EXPECT_EXIT(childEachEditWritesItsRecord(tree), ::testing::ExitedWithCode(0), "");
}

// Each maker builds an edit whose journal record would not read back as written. Every one must be
// refused with the assembly, the last edit and the journal untouched, and their messages must
// reach stderr in the order the test's regex lists.
void childEditsWhoseRecordCouldNotBeReadBackAreRefusedBeforeAnyChange(const sorvelTestTree& tree) {
        loadEditsFixture(tree);
        // 10,000 characters, one more than the 9,999 the refusal message names.
        const std::string soLong(10000, 'c');
        // Each pair is a bad comment and part of the message its refusal prints. The messages are
        // matched by the test's regex, not in this function.
        const std::vector<std::pair<std::string, std::string>> aComments = {
            {"\nafter an empty line", "it begins with an empty line"},
            {"a\n!looks like a journal comment", "a line of it begins with !"},
            {"a\nEND_COMMENT\nb", "a line of it reads END_COMMENT"},
            {soLong, "longer than 9,999 characters"},
        };
        std::vector<editMaker> aMakers;
        // Every bad comment is tried twice, on a single read tag and on a column of read tags, so
        // both record kinds must refuse it. The regex therefore sees each message for two
        // refusals.
        for (const auto& c : aComments) {
          // The comment is converted once and captured by value, so each lambda keeps its own copy
          // after the loop variable is gone.
          const RWCString soComment = c.first.c_str();
          aMakers.push_back([soComment] {
            return new editAddReadTag(
                new tag(pRead("r2"), nullptr, "comment", 12, 13, true, soComment, "sorvel", szDate2, false));
          });
          aMakers.push_back([soComment] {
            return new editAddTagsToAllReadsAtConsPos(pContig("Contig1"), 8, 12, "comment", soComment);
          });
        }
        // a misc block cut short by its own end line
        aMakers.push_back([] {
          // The misc data holds its own END_MISC line, which would end the block early when the
          // record is read back.
          tag* p = new tag(nullptr, pContig("Contig1"), "repeat", 4, 9, false, "", "sorvel", szDate1, false);
          p->soMiscData_ = "x\nEND_MISC";
          return new editAddConsensusTag(p);
        });
        // a read tag whose date the replay would take as other words
        aMakers.push_back([] {
          // The tag is valid except for its date, which is in szDate1's form. The matching message
          // asks for the yy/mm/dd hh:mm:ss form.
          return new editAddReadTag(
              new tag(pRead("r2"), nullptr, "comment", 12, 13, true, "", "sorvel", "250102:030405", false));
        });
        // a tag whose date fits neither form cannot be found again by its delete record
        pContig("Contig1")->aConsensusTags_[0]->soDate_ = "yesterday";
        // The date was changed on the fixture's tag before this lambda runs. The lambda fetches
        // the tag only when called, so it sees "yesterday".
        aMakers.push_back([] { return new editDeleteConsensusTag(pContig("Contig1")->aConsensusTags_[0]); });
        // every read of a column is checked before any changes
        aMakers.push_back(
            [] { return new editOverstrikeAllReadsAtConsPos(20, pRead("r1"), aReads({"r1", "r3", "r4"})); });
        // Taken after the date change above, so that change is part of the baseline every refusal
        // is compared with.
        const std::string soBefore = soDumpAssembly();
        // No edit was done before the first refusal, so a null last edit after each one shows that
        // no refused edit was kept for undo.
        for (const editMaker& make : aMakers) {
          CHILD_CHECK(!bDone(make()));
          CHILD_CHECK(soDumpAssembly() == soBefore);
          CHILD_CHECK(SorVel::pGlobalSorVel_->pGetLastEditAction() == nullptr);
        }
        // Not even a part of a record may remain: the journal stays empty through all the
        // refusals.
        CHILD_CHECK(soJournal().empty());
        exitSorvel(0);
}

TEST(EditJournalDeathTest, EditsWhoseRecordCouldNotBeReadBackAreRefusedBeforeAnyChange) {
  sorvelTestTree tree;
  // "(.|\n)*" spans the lines between messages, so the makers must keep the order of these
  // messages. The column edit's check of r4 comes last.
  EXPECT_EXIT(childEditsWhoseRecordCouldNotBeReadBackAreRefusedBeforeAnyChange(tree), ::testing::ExitedWithCode(0),
      "it begins with an empty line(.|\n)*begins with !(.|\n)*reads END_COMMENT(.|\n)*9,999 "
      "characters(.|\n)*reads END_MISC(.|\n)*yy/mm/dd hh:mm:ss(.|\n)*could not be found again(.|\n)*read r4 "
      "does not cover padded position 20");
}

// Two ways a journal write fails: the journal cannot be created, or every write to it fails. In
// both cases the change and its record must stand or go together.
void childNoChangeWithoutItsRecordAndNoRecordWithoutItsChange(const sorvelTestTree& tree) {
        loadEditsFixture(tree);
        SorVel* pSorVel = SorVel::pGlobalSorVel_;
        Assembly* pAssembly = pSorVel->pAssembly_;
        const std::string soBefore = soDumpAssembly();
        // the journal cannot be created: the edit is taken back
        CHILD_CHECK(symlink("no/such/directory", "edits.ace.wrk") == 0);
        CHILD_CHECK(!bDone(new editChangeToNs(pRead("r3"), 12, 15)));
        CHILD_CHECK(soDumpAssembly() == soBefore && pSorVel->pGetLastEditAction() == nullptr);
        // Removed so that the next edit can create the journal normally.
        CHILD_CHECK(unlink("edits.ace.wrk") == 0);

        // This edit succeeds and becomes the last edit, which the refused undo below is tried on.
        CHILD_CHECK(bDone(new editChangeToNs(pRead("r3"), 12, 15)));
        const std::string soDone = soDumpAssembly();
        // a full disk: neither the next edit nor the undo stays without its record
        pAssembly->closeEditHistoryFile();
        // On Linux, /dev/full opens for writing but every write or flush fails with ENOSPC. Hence
        // the regex of the test accepts either wording.
        pAssembly->pEditHistoryFile_ = fopen("/dev/full", "w");
        CHILD_CHECK(pAssembly->pEditHistoryFile_);
        // The overstrike is refused and taken back, so the dump must still equal soDone.
        CHILD_CHECK(!bDone(new EditOverstrike(pRead("r1"), 3, Ntide('g', 99))));
        CHILD_CHECK(soDumpAssembly() == soDone);
        // The undo's own record cannot be written either. The undo must throw, keep the changeToNs
        // edit as the last edit, and leave the dump unchanged.
        bool bRefused = false;
        try {
          pSorVel->undoLastEditAction(true);
        } catch (const ExceptionBase&) {
          bRefused = true;
        }
        CHILD_CHECK(bRefused && pSorVel->pGetLastEditAction() != nullptr);
        CHILD_CHECK(soDumpAssembly() == soDone);
        exitSorvel(0);
}

TEST(EditJournalDeathTest, NoChangeWithoutItsRecordAndNoRecordWithoutItsChange) {
  sorvelTestTree tree;
  EXPECT_EXIT(childNoChangeWithoutItsRecordAndNoRecordWithoutItsChange(tree), ::testing::ExitedWithCode(0), "Unable to (write to|flush) .wrk file");
}

// A session of mixed edits with undos, among them the delete of a tag an
// earlier edit of the session made.
void makeSessionOfEdits() {
  // The replay tests call setBaseSegments again after reloading, so the session and the replay
  // start from the same consensus-supplying reads.
  setBaseSegments();
  // Each maker looks up its read, contig or tag only when it runs, after the edits before it.
  // Indexes such as aTags_[length - 1] or aConsensusTags_[2] therefore name whatever the earlier
  // edits and undos left.
  std::vector<editMaker> aEdits = {
      [] { return new EditOverstrike(pRead("r1"), 3, Ntide('g', 99)); },
      [] { return new EditOverstrike(pRead("r1"), 5, Ntide('*', 98)); },
      [] { return new editChangeToNs(pRead("r3"), 12, 15); },
      [] { return new editMakeHighQuality(pRead("r1"), 2, 6); },
      [] { return new editDeleteReadTag(pRead("r1")->aTags_[pRead("r1")->aTags_.length() - 1]); },
      [] { return new editMakeHighQualityAndChangeConsensus(pRead("r3"), 18, 24); },
      [] { return new editOverstrikeConsensus(pContig("Contig1"), 7, 'a', true); },
      [] { return new editOverstrikeConsensus(pContig("Contig1"), 9, 't', false); },
      [] { return new EditInsertColOfPads(pContig("Contig1"), 12); },
      [] { return new editOverstrikeAllReadsAtConsPos(21, pRead("r1"), aReads({"r1", "r2", "r3"})); },
      [] { return new editAddTagsToAllReadsAtConsPos(pContig("Contig1"), 8, 12, "comment", "two\nlines"); },
      [] { return new editDeleteReadTag(pRead("r2")->aTags_[0]); },
      [] {
        return new editAddConsensusTag(
            new tag(nullptr, pContig("Contig1"), "repeat", 4, 9, false, "a\nnote", "sorvel", "", true));
      },
      [] { return new editDeleteConsensusTag(pContig("Contig1")->aConsensusTags_[2]); },
      [] { return new EditComplementContig(pContig("Contig2")); },
      [] { return new editMakeHighQualityAndChangeConsensus(pRead("r2"), 42, 43); },
  };
  // n counts the edits done. Of the 16 makers, the 4th, 8th, 10th, 12th and 16th are undone right
  // after they are done; the 10th is the changeAllReads edit, taken back whole by its single undo.
  int n = 0;
  for (const editMaker& make : aEdits) {
    CHILD_CHECK(bDone(make()));
    // an undo now and then; a column change is undone whole
    if (++n % 4 == 0 || n == 10) SorVel::pGlobalSorVel_->undoLastEditAction(true);
  }
}

// The session's dump and journal text are saved, then the fixture is reloaded and the journal
// replayed. The replayed dump must match, and the journal text must be unchanged.
void childTheJournalOfASessionReplaysIntoTheSameAssembly(const sorvelTestTree& tree) {
        loadEditsFixture(tree);
        makeSessionOfEdits();
        const std::string soSession = soDumpAssembly(true);
        const std::string soJournalText = soJournal();

        // Only the assembly is reloaded. The journal stays on disk for bEditHistoryFileExists and
        // the replay.
        pReloadEditsFixture();
        setBaseSegments();
        CHILD_CHECK(bEditHistoryFileExists("edits.ace"));
        CHILD_CHECK(bApplyEditHistoryAtStartUp("edits.ace"));
        const std::string soReplayed = soDumpAssembly(true);
        if (soReplayed != soSession) {
          fprintf(stderr, "session:\n%s\nreplayed:\n%s\n", soSession.c_str(), soReplayed.c_str());
          exitSorvel(2);
        }
        // nothing was written again; the replayed edits can be undone
        CHILD_CHECK(soJournal() == soJournalText);
        CHILD_CHECK(SorVel::pGlobalSorVel_->pGetLastEditAction() != nullptr);
        exitSorvel(0);
}

TEST(EditReplayDeathTest, TheJournalOfASessionReplaysIntoTheSameAssembly) {
  sorvelTestTree tree;
  EXPECT_EXIT(childTheJournalOfASessionReplaysIntoTheSameAssembly(tree), ::testing::ExitedWithCode(0), "");
}

// A save records itself in the journal: a later start on the older version
// can say that the edits were saved into the newer one, and the replay
// passes over the record.
void childASaveIsRecordedAndPassedOverByTheReplay(const sorvelTestTree& tree) {
  loadEditsFixture(tree);
  // soEditHistorySavedInto stays null through the whole session of edits. Only a savedAs record
  // makes it non-null.
  CHILD_CHECK(soEditHistorySavedInto("edits.ace").isNull());
  makeSessionOfEdits();
  const std::string soSession = soDumpAssembly(true);
  CHILD_CHECK(soEditHistorySavedInto("edits.ace").isNull());
  SorVel::pGlobalSorVel_->pAssembly_->recordSaveInEditHistoryFile("edits.ace.2");
  const std::string soJournalText = soJournal();
  // rfind finds the last savedAs record, and the search for its newline checks that the record is
  // the final line of the journal.
  const size_t nAt = soJournalText.rfind("savedAs edits.ace.2 ");
  CHILD_CHECK(nAt != std::string::npos && soJournalText.find('\n', nAt) == soJournalText.size() - 1);
  const RWCString soSaved = soEditHistorySavedInto("edits.ace");
  // The value must begin with the saved name followed by " on ", then 13 more characters.
  // "edits.ace.2 on " has 15 characters, so the length must be 28.
  CHILD_CHECK(soSaved.index("edits.ace.2 on ") == 0 && soSaved.length() == int(strlen("edits.ace.2 on ") + 13));

  pReloadEditsFixture();
  setBaseSegments();
  CHILD_CHECK(bApplyEditHistoryAtStartUp("edits.ace"));
  // The replay still counts as whole though the journal ends with a savedAs record, so that record
  // is passed over rather than reported as bad.
  CHILD_CHECK(gEditHistoryHooks.bLastReplayWasWhole);
  CHILD_CHECK(soDumpAssembly(true) == soSession);
  exitSorvel(0);
}

TEST(EditReplayDeathTest, ASaveIsRecordedAndPassedOverByTheReplay) {
  sorvelTestTree tree;
  EXPECT_EXIT(childASaveIsRecordedAndPassedOverByTheReplay(tree), ::testing::ExitedWithCode(0), "");
}

// The journal is written by hand in forms the edits of the other tests do not write. It has a '!'
// comment line, extra spaces with a carriage return, the addTag word, empty lines and a '!' line
// inside a comment block, and a consensus overstrike without a date.
void childRecordsWrittenByHandReplayAsTheirFormsSay(const sorvelTestTree& tree) {
        loadEditsFixture(tree);
        tree.writeFile("work/edits.ace.wrk",
                       "! a comment line\n"
                       "overstrike Contig1 r1 3 G\n"
                       "overstrike Contig1 r1 4   x  \r\n"
                       "changeToXsToLeft Contig1 r3 14\n"
                       "addTag comment sorvel Contig1 r2 12 13 25/01/02 03:04:05\n"
                       "BEGIN_COMMENT\n\n\nafter empty lines\n! skipped\nEND_COMMENT\n"
                       "overstrikeConsensus Contig1 padded: 7 a\n"
                       "addConsensusTag repeat sorvel Contig1 4 9 250102:030405 NoTrans\n"
                       "changeAllReads Contig1 r1 20\n");
        CHILD_CHECK(bApplyEditHistoryAtStartUp("edits.ace"));
        LocatedFragment* pR1 = pRead("r1");
        // Upper case G reads back at quality 99 and lower case x at 98. The spaces and the
        // carriage return around x are ignored.
        CHILD_CHECK(pR1->ntGetFragFromConsPos(3) == Ntide('g', 99));
        CHILD_CHECK(pR1->ntGetFragFromConsPos(4) == Ntide('x', 98));
        LocatedFragment* pR3 = pRead("r3");
        // changeToXsToLeft at 14 turns r3 into x from position 10 through 14 and stops there;
        // position 15 keeps its base.
        for (int p = 10; p <= 14; ++p) CHILD_CHECK(pR3->ntGetFragFromConsPos(p).cBase_ == 'x');
        CHILD_CHECK(pR3->ntGetFragFromConsPos(15).cBase_ != 'x');
        tag* pAdded = pRead("r2")->aTags_[pRead("r2")->aTags_.length() - 1];
        // Only the text line is left in the comment: the empty lines before it and the '!' line
        // are dropped. addTag gives a tag written to the phd file.
        CHILD_CHECK(pAdded->soComment_ == "after empty lines" && pAdded->bWriteToPhdFile_);
        Contig* pContig1 = pContig("Contig1");
        // The edit tag from the consensus overstrike is expected at index 4, and the added
        // consensus tag at index 5, in the order of their records.
        tag* pEdit = pContig1->aConsensusTags_[4];
        CHILD_CHECK(pEdit->soType_ == "edit" && pEdit->nPaddedConsPosStart_ == 7);
        CHILD_CHECK(pContig1->aConsensusTags_[5]->bNoTrans_);
        // A changeAllReads record that lists no reads still sets consensus position 20 to r1's
        // base, with quality 98.
        CHILD_CHECK(pContig1->ntGetCons(20) == Ntide(pR1->ntGetFragFromConsPos(20).cBase_, 98));
        exitSorvel(0);
}

TEST(EditReplayDeathTest, RecordsWrittenByHandReplayAsTheirFormsSay) {
  sorvelTestTree tree;
  EXPECT_EXIT(childRecordsWrittenByHandReplayAsTheirFormsSay(tree), ::testing::ExitedWithCode(0), "");
}

// Lists the files in the working directory whose names begin with "edits.ace.wrk.", the dated
// copies kept of a journal. rfind(prefix, 0) == 0 is a starts-with test.
std::vector<std::string> aKeptJournals() {
  std::vector<std::string> a;
  DIR* pDir = opendir(".");
  while (dirent* p = readdir(pDir))
    if (std::string(p->d_name).rfind("edits.ace.wrk.", 0) == 0) a.push_back(p->d_name);
  closedir(pDir);
  return a;
}

struct badJournalCase {
  const char* szRecord;
  const char* szMessage;
  // Counted from 1 over the whole journal, with the three good lines of soGood first.
  int nLine;                 // the line of the record where the replay stopped
  // Empty when only soGood was applied. Otherwise these lines are expected in the cut-back journal
  // after soGood.
  const char* szAppliedToo;  // records of the case that were applied
  int nBlockLine = 0;        // the line inside the record where the fault showed
  // False where the edit action itself refuses the record, so the reader's "Error detected from
  // source file applyEditHistory" line is not expected.
  bool bReaderFinding = true;
};

// Every bad record ends the replay with its message; the records before it
// stay applied, the whole journal is kept under a dated name and the
// journal holds the applied records only, so that new edits follow them.
TEST(EditReplayDeathTest, BadRecordsAreReportedAndTheJournalIsCutBackToTheAppliedOnes) {
  const badJournalCase aCases[] = {
      {"bogus", "unrecognized operation", 4, ""},
      {"", "unrecognized operation", 4, ""},
      {"overstrike Contig1 r1 3", " should be 5 tokens for overstrike ", 4, ""},
      {"overstrike Contig1 r1 x3 a", "Consensus Position not numeric", 4, ""},
      {"overstrike Contig1 r1 3 q", " not a base ", 4, ""},
      {"overstrike Contig9 r1 3 a", "Contig not found", 4, ""},
      {"overstrike Contig1 r9 3 a", "Read not found", 4, ""},
      {"changeToNs Contig1 r1 3", " should be 5 tokens for changeToNs ", 4, ""},
      {"changeToNs Contig1 r1 3 y", "Consensus Position end not numeric", 4, ""},
      {"complementContig", " should be 2 tokens for complementContig", 4, ""},
      {"complementContig Contig9", "contig not found", 4, ""},
      {"overstrikeConsensus Contig1 padded: 7", "but there are not enough words", 4, ""},
      {"overstrikeConsensus Contig1 padded: x a", "but padded consensus position is not numeric", 4, ""},
      {"overstrikeConsensus Contig1 padded: 7 ab", "but base is not just 1 character", 4, ""},
      {"changeAllReads Contig1 r1 20 nobody", "nobody not found in ace file--.wrk file probably corrupted", 4, ""},
      {"addConsensusTag repeat sorvel Contig1 4 9 250102:030405 Other",
       "but 7th parameter was Other intead of NoTrans", 4, ""},
      {"deleteReadTag comment sorvel Contig1 r1 5 8 bad date", "date bad date is not in a recognized format", 4, ""},
      {"deleteConsensusTag repeat sorvel Contig1 1 2 080319:183828",
       "could not find tag deleteConsensusTag repeat sorvel Contig1 1 2 080319:183828", 4, ""},
      {"addReadTag comment sorvel Contig1 r1 5 8 25/01/02 03:04:05\nBEGIN_COMMENT\nno end",
       "premature end of file looking for END_COMMENT", 4, "", 6},
      {"addColumnOfReadTags comment Contig1 x 9", " has non-numeric nConsPosStart: x", 4, ""},
      {"addConsensusTag oligo sorvel Contig1 1 5 250102:030405\n{ o.1 acg warm U\nt\n}",
       "melting temp must be numeric", 4, "", 5},
      {"addConsensusTag oligo sorvel Contig1 1 5 250102:030405\n{ o.1 acg 60 U\nt\n)",
       "end of oligo tag must be a line with just \"}\"", 4, "", 7},
      {"undo\nundo\nundo", "undo, but there is no edit before it to undo", 6, "undo\nundo\n"},
      // an edit that the action itself refuses
      {"changeToNsToLeft Contig1 r3 5", "nLeftMostPosition <= nStartConsensusPosition_", 4, "", 0, false},
  };
  // Two edits and a comment line. When the undo case applies two undos as well, "the first 4 edits
  // and undos" replaces "the first 2", and Contig2 ends uncomplemented.
  const std::string soGood = "complementContig Contig2\noverstrike Contig1 r1 3 G\n! kept\n";
  for (const badJournalCase& c : aCases) {
    // A fresh tree for each case, so each child sees only its own journal and its own kept copy.
    sorvelTestTree tree;
    const std::string soWhole = soGood + c.szRecord + "\n";
    // In the child, stderr is sent to replay.err so its messages can be searched. The failing
    // record is streamed into the test's message to name the case.
    EXPECT_EXIT(
        {
          tree.writeFile("work/edits.ace.wrk", soWhole);
          loadEditsFixture(tree);
          CHILD_CHECK(freopen("replay.err", "w", stderr));
          const bool bAppend = bApplyEditHistoryAtStartUp("edits.ace");
          fflush(stderr);
          const std::string soErr = soFileContents("replay.err");
          CHILD_CHECK(bAppend);
          // the start-up does not say that the history was applied
          CHILD_CHECK(!gEditHistoryHooks.bLastReplayWasWhole);
          CHILD_CHECK(soErr.find(c.szMessage) != std::string::npos);
          // where the replay stopped; the reader's own findings say where they showed
          CHILD_CHECK(soErr.find("stopped at line " + std::to_string(c.nLine)) != std::string::npos);
          if (c.bReaderFinding)
            CHILD_CHECK(soErr.find("Error detected from source file applyEditHistory at ") != std::string::npos);
          if (c.nBlockLine)
            CHILD_CHECK(soErr.find("Error in file edits.ace.wrk at line " + std::to_string(c.nBlockLine) +
                                   ".  Line: ") != std::string::npos);
          // the good records are applied and the journal holds them only
          const bool bUndone = *c.szAppliedToo != 0;
          CHILD_CHECK(pContig("Contig2")->bComplemented_ != bUndone);
          CHILD_CHECK(soJournal() == soGood + c.szAppliedToo);
          CHILD_CHECK(soErr.find("the first " + std::to_string(bUndone ? 4 : 2) + " edits and undos in it were "
                                 "applied") != std::string::npos);
          // the whole journal is kept
          const std::vector<std::string> aKept = aKeptJournals();
          CHILD_CHECK(aKept.size() == 1 && soFileContents(aKept[0]) == soWhole);
          CHILD_CHECK(soErr.find("The whole file was kept as " + aKept[0]) != std::string::npos);
          // new edits follow the applied records
          SorVel::pGlobalSorVel_->pAssembly_->bAppendToEditHistoryFile_ = true;
          CHILD_CHECK(bDone(new EditComplementContig(pContig("Contig2"))));
          CHILD_CHECK(soJournal() == soGood + c.szAppliedToo + "complementContig Contig2\n");
          exitSorvel(0);
        },
        ::testing::ExitedWithCode(0), "")
        << c.szRecord;
  }
}

// A journal from before is on disk when the fixture loads. With its replay declined, the first
// edit must move it to a dated name and start a new journal holding only its own record.
void childAJournalThatWasNotReplayedIsKeptBeforeANewOneStarts(const sorvelTestTree& tree) {
        tree.writeFile("work/edits.ace.wrk", "overstrike Contig1 r1 3 G\n");
        loadEditsFixture(tree);
        SorVel::pGlobalSorVel_->pAssembly_->bAppendToEditHistoryFile_ = false;  // the offer was declined
        CHILD_CHECK(bDone(new EditComplementContig(pContig("Contig2"))));
        CHILD_CHECK(soJournal() == "complementContig Contig2\n");
        const std::vector<std::string> aKept = aKeptJournals();
        CHILD_CHECK(aKept.size() == 1 && soFileContents(aKept[0]) == "overstrike Contig1 r1 3 G\n");
        exitSorvel(0);
}

TEST(EditJournalDeathTest, AJournalThatWasNotReplayedIsKeptBeforeANewOneStarts) {
  sorvelTestTree tree;
  EXPECT_EXIT(childAJournalThatWasNotReplayedIsKeptBeforeANewOneStarts(tree), ::testing::ExitedWithCode(0), "was kept as edits.ace.wrk.");
}

}  // namespace

namespace {

void childAColumnEditSplitOverLinesIsOneEditForUndo(const sorvelTestTree& tree) {
  loadEditsFixture(tree);
  // a list too long for one line goes on in marked lines of at most 9,999
  // characters
  RWTPtrOrderedVector<LocatedFragment> aMany;
  // 400 reads with 30-letter names, each name one letter repeated. 400 names of 31 characters with
  // their spaces make 12,400 characters, over 9,999, so the list takes two record lines with one
  // marker between them: three lines in all.
  for (int n = 0; n < 400; ++n)
    aMany.append(new LocatedFragment(RWCString(std::string(30, 'a' + n % 26).c_str()), false, pContig("Contig1"), 1));
  // The record text is built directly; no edit is done.
  const std::string soRecord = soChangeAllReadsRecord("changeAllReads Contig1 r1 20", aMany).data();
  size_t nLines = 0, nMarkers = 0, nLongest = 0;
  // nStart <= size lets the last line be checked even though it has no newline. A record ending in
  // a newline would leave an empty last line, and that line would fail the prefix check.
  for (size_t nStart = 0; nStart <= soRecord.size();) {
    size_t nEnd = soRecord.find('\n', nStart);
    if (nEnd == std::string::npos) nEnd = soRecord.size();
    const std::string soLine = soRecord.substr(nStart, nEnd - nStart);
    // Every line other than the marker repeats the whole record head, so each can be read as a
    // changeAllReads record by itself.
    if (soLine == szChangeAllReadsContinued)
      ++nMarkers;
    else
      CHILD_CHECK(soLine.rfind("changeAllReads Contig1 r1 20 ", 0) == 0);
    ++nLines;
    if (soLine.size() > nLongest) nLongest = soLine.size();
    nStart = nEnd + 1;
  }
  CHILD_CHECK(nMarkers == 1 && nLines == 3 && nLongest <= 9999);

  // replayed, the lines make one edit, which one undo takes back whole
  const Ntide ntR1 = pRead("r1")->ntGetFragFromConsPos(20);
  const Ntide ntR2 = pRead("r2")->ntGetFragFromConsPos(20);
  // r3 must differ from r1 at position 20 while r1 and r2 agree. The change to r3's base then
  // shows, and the undo's return to ntR1 and ntR2 proves something was taken back.
  CHILD_CHECK(pRead("r3")->ntGetFragFromConsPos(20).cBase_ != ntR1.cBase_ && ntR1.cBase_ == ntR2.cBase_);
  // The two lines joined by the marker are one edit that changes r1 and r2 to r3's base, and the
  // single undo must take back both.
  tree.writeFile("work/edits.ace.wrk", std::string("changeAllReads Contig1 r3 20 r1\n") + szChangeAllReadsContinued +
                                           "\nchangeAllReads Contig1 r3 20 r2\nundo\n");
  CHILD_CHECK(bApplyEditHistoryAtStartUp("edits.ace"));
  CHILD_CHECK(pRead("r1")->ntGetFragFromConsPos(20) == ntR1 && pRead("r2")->ntGetFragFromConsPos(20) == ntR2);
  // No last edit remains, so the two lines made one edit and not two.
  CHILD_CHECK(SorVel::pGlobalSorVel_->pGetLastEditAction() == nullptr);
  exitSorvel(0);
}

TEST(EditReplayDeathTest, AColumnEditSplitOverLinesIsOneEditForUndo) {
  sorvelTestTree tree;
  EXPECT_EXIT(childAColumnEditSplitOverLinesIsOneEditForUndo(tree), ::testing::ExitedWithCode(0), "");
}

}  // namespace
