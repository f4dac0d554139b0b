// The batch mode -makeJoins run as a program on generated projects whose
// first and last contigs overlap (make-sample-project --planted-repeat):
// the joins of "do" matches, the matches carried from join to join, and
// the matches that cannot be joined; and on the joins -autoReport finds
// where every contig overlaps the next (--planted-overlaps).

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "joinsTestSupport.h"

namespace {

using namespace joinsTest;

const int nOverlap = 300;

// name, unpadded consensus and read count of each contig of an ace file
struct aceContig {
  std::string soName;
  std::string soUnpadded;
  int nReads = 0;
};

std::vector<aceContig> aReadAce(const std::string& soPath) {
  std::vector<aceContig> a;
  std::istringstream is(soReadTextFile(soPath));
  std::string soLine;
  bool bInConsensus = false;
  while (std::getline(is, soLine)) {
    if (soLine.rfind("CO ", 0) == 0) {
      std::istringstream ls(soLine.substr(3));
      aceContig c;
      ls >> c.soName >> c.nReads >> c.nReads;  // name, bases, reads
      a.push_back(c);
      bInConsensus = true;
      continue;
    }
    if (bInConsensus) {
      if (soLine.empty()) {
        bInConsensus = false;
        continue;
      }
      for (char ch : soLine)
        if (ch != '*') a.back().soUnpadded += static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    }
  }
  return a;
}

int nOccurrences(const std::string& so, const std::string& soPart) {
  int n = 0;
  for (size_t nAt = so.find(soPart); nAt != std::string::npos; nAt = so.find(soPart, nAt + soPart.size())) ++n;
  return n;
}

int nTotalReads(const std::vector<aceContig>& a) {
  int n = 0;
  for (const aceContig& c : a) n += c.nReads;
  return n;
}

std::string soJoinsFile(const std::vector<std::string>& aLines) {
  std::string so = "report before the block\nALIGNMENT do 1 1 Contig1 right 1 5 Contig2 left 1 5 U\n"
                   "printPotentialJoins {\n";
  for (const std::string& s : aLines) so += s + "\n";
  return so + "} printPotentialJoins\nALIGNMENT do 1 1 Contig1 right 1 5 Contig2 left 1 5 U\n";
}

class makeJoinsMode : public ::testing::Test {
 protected:
  void SetUp() override {
    soEditDir_ = soMakeSampleProject(dir_.soPath_ + "/p", "--reads 240 --contigs 3 --read-length 300 --library "
                                                          "L1:2000:200 --planted-repeat " +
                                                              std::to_string(nOverlap));
    ASSERT_FALSE(soEditDir_.empty());
    aBefore_ = aReadAce(soEditDir_ + "/" + szAce);
    ASSERT_EQ(aBefore_.size(), 3u);
    L1_ = static_cast<int>(aBefore_[0].soUnpadded.size());
    L3_ = static_cast<int>(aBefore_[2].soUnpadded.size());
    soExpectedJoin_ = aBefore_[0].soUnpadded + aBefore_[2].soUnpadded.substr(nOverlap);
  }
  programRun run(const std::vector<std::string>& aLines, const std::string& soAce = szAce) {
    writeTextFile(soEditDir_ + "/joins.txt", soJoinsFile(aLines));
    return runSorvel(soEditDir_, dir_.soPath_, "-makeJoins joins.txt -ace " + soAce);
  }
  // the overlap of Contig1's right end with Contig3's left end
  std::string soGoodMatch(const char* szComment = "do") {
    return std::string("ALIGNMENT ") + szComment + " 300 100 Contig1 right " + std::to_string(L1_ - nOverlap + 1) +
           " " + std::to_string(L1_) + " Contig3 left 1 " + std::to_string(nOverlap) + " U";
  }
  // a match of four bases of Contig3 from 1000 with the same four bases of
  // Contig2: it aligns without a gap but never holds five matching columns
  std::string soShortMatch() {
    const std::string soFour = aBefore_[2].soUnpadded.substr(999, 4);
    const size_t n = aBefore_[1].soUnpadded.find(soFour);
    EXPECT_NE(n, std::string::npos);
    return "ALIGNMENT do 4 100 Contig2 left " + std::to_string(n + 1) + " " + std::to_string(n + 4) +
           " Contig3 right 1000 1003 U";
  }
  const aceContig* pContigNamed(const std::vector<aceContig>& a, const std::string& soName) {
    for (const aceContig& c : a)
      if (c.soName == soName) return &c;
    return nullptr;
  }
  scratchDirectory dir_;
  std::string soEditDir_;
  std::vector<aceContig> aBefore_;
  int L1_ = 0, L3_ = 0;
  std::string soExpectedJoin_;
};

TEST_F(makeJoinsMode, trindleMatchJoinedAndCheckedWithBiopythonAndNeedle) {
  int nStatus = 0;
  const std::string soOut = soRunCommand("/usr/bin/python3 " + soQuote(std::string(RESTRUCTURE_TEST_SCRIPTS) +
                                                                      "/makeJoinsCheck.py") +
                                             " " + soQuote(SORVEL_BINARY) + " " + soQuote(TRINDLE_BINARY) + " " +
                                             soQuote(soEditDir_) + " " + szAce + " " + std::to_string(nOverlap) +
                                             " 2>&1",
                                         nStatus);
  if (nStatus == 77) GTEST_SKIP() << soOut;
  EXPECT_EQ(nStatus, 0) << soOut;
}

// The run's report lines go to standard output, its progress lines to
// standard error.
TEST_F(makeJoinsMode, reportLinesOnStandardOutputProgressOnStandardError) {
  writeTextFile(soEditDir_ + "/joins.txt", soJoinsFile({soGoodMatch()}));
  const std::string soErrFile = dir_.soPath_ + "/stderr.txt";
  int nStatus = 0;
  const std::string soOut =
      soRunCommand("cd " + soQuote(soEditDir_) + " && HOME=" + soQuote(dir_.soPath_) + " SORVEL_HOME=" +
                       soQuote(dir_.soPath_) + " " + soQuote(SORVEL_BINARY) + " -makeJoins joins.txt -ace " + szAce +
                       " 2>" + soQuote(soErrFile),
                   nStatus);
  const std::string soErr = soReadTextFile(soErrFile);
  ASSERT_EQ(nStatus, 0) << soOut << soErr;
  for (const char* sz : {"Join complete.  You must save the assembly", "writing new ace file sample.fasta.screen.ace.2\n"}) {
    EXPECT_NE(soOut.find(sz), std::string::npos) << sz << "\n" << soOut;
    EXPECT_EQ(soErr.find(sz), std::string::npos) << sz << "\n" << soErr;
  }
  EXPECT_LT(soOut.find("Join complete."), soOut.find("writing new ace file"));
  // the unhighlighting items are in the aligned reads window's Highlight menu
  EXPECT_NE(soOut.find("To unhighlight, go to the Highlight menu and choose \"Unhighlight All Reads"), std::string::npos);
  EXPECT_NE(soErr.find("joining contigs Contig1 and Contig3\n"), std::string::npos) << soErr;
  EXPECT_EQ(soOut.find("joining contigs"), std::string::npos) << soOut;
}

TEST_F(makeJoinsMode, doMatchJoinsTwoContigsKeepingEveryRead) {
  // a journal an editor left behind (it crashed) before the run
  const std::string soJournal = soEditDir_ + "/" + szAce + ".wrk";
  writeTextFile(soJournal, "overstrikeConsensus Contig2 padded: 5 a 250102:030405\n");
  const programRun r = run({soGoodMatch(), "ALIGNMENT maybe 10 90 Contig2 right 100 120 Contig3 left 5 25 U"});
  ASSERT_EQ(r.nStatus, 0) << r.soOutput;
  EXPECT_NE(r.soOutput.find("writing new ace file"), std::string::npos) << r.soOutput;
  const std::vector<aceContig> aAfter = aReadAce(soEditDir_ + "/sample.fasta.screen.ace.2");
  ASSERT_EQ(aAfter.size(), 2u);
  EXPECT_EQ(nTotalReads(aAfter), nTotalReads(aBefore_));
  const aceContig* pJoined = pContigNamed(aAfter, "Contig4");
  ASSERT_NE(pJoined, nullptr);
  EXPECT_EQ(pJoined->soUnpadded, soExpectedJoin_);
  // the journal of the join and its tag; the carried match left no tag
  const std::string soNewAce = soReadTextFile(soEditDir_ + "/sample.fasta.screen.ace.2");
  EXPECT_NE(soNewAce.find("join sorvel"), std::string::npos);
  EXPECT_NE(soNewAce.find("old contigs:\nContig1 pinned pos: "), std::string::npos);
  EXPECT_EQ(soNewAce.find("seqMatch"), std::string::npos);
  // the run's own journal went with the save: no editor start on the old
  // version offers to replay it; the editor's journal was kept aside
  EXPECT_FALSE(bFileExists(soJournal));
  EXPECT_FALSE(bFileExists(soEditDir_ + "/sample.fasta.screen.ace.2.wrk"));
  int nStatus = 0;
  const std::string soKept =
      soRunCommand("grep -l 'overstrikeConsensus Contig2 padded: 5 a' " + soQuote(soEditDir_) + "/*", nStatus);
  EXPECT_EQ(nStatus, 0) << "the editor's journal is gone";
  EXPECT_NE(soKept.find(szAce + std::string(".wrk")), std::string::npos) << soKept;
}

// A joins file that is a directory ends the run with its reason; no new
// version is saved as if the joins had been made.
TEST_F(makeJoinsMode, aDirectoryForAJoinsFileEndsTheRunWithoutSaving) {
  const char szMessage[] = "joins file bad is a directory, not a file";
  int nStatus = 0;
  soRunCommand("mkdir " + soQuote(soEditDir_ + "/bad"), nStatus);
  const programRun r = runSorvel(soEditDir_, dir_.soPath_, "-makeJoins bad -ace " + std::string(szAce));
  EXPECT_EQ(r.nStatus, 1) << r.soOutput;
  // standard output and standard error go to one place here: the error
  // is read there once as it is made and once as the end of the run
  EXPECT_EQ(nOccurrences(r.soOutput, szMessage), 2) << r.soOutput;
  EXPECT_EQ(nOccurrences(r.soOutput, std::string("Fatal: exception thrown: ") + szMessage), 1) << r.soOutput;
  EXPECT_FALSE(bFileExists(soEditDir_ + "/sample.fasta.screen.ace.2"));
}

// A joins file without the line that opens the block of potential joins
// (an empty one among them) gives no match: nothing is joined, and the
// assembly is saved under the next version all the same.
TEST_F(makeJoinsMode, aFileWithoutTheBlockOfJoinsJoinsNothingAndSaves) {
  const struct {
    const char* szName;
    std::string soText;
  } aCases[] = {
      {"empty", ""},
      {"no block", "ALIGNMENT do 300 100 Contig1 right 1 300 Contig3 left 1 300 U\n"},
      {"binary", std::string("\x1f\x8b\x08\0\0\0\0\0\0\x03\xed\xbd\x07", 14)},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szName);
    writeTextFile(soEditDir_ + "/bad", c.soText);
    const programRun r = runSorvel(soEditDir_, dir_.soPath_, "-makeJoins bad -ace " + std::string(szAce));
    ASSERT_EQ(r.nStatus, 0) << r.soOutput;
    EXPECT_EQ(r.soOutput.find("joining"), std::string::npos) << r.soOutput;
    const std::vector<aceContig> aAfter = aReadAce(soEditDir_ + "/sample.fasta.screen.ace.2");
    ASSERT_EQ(aAfter.size(), 3u);
    for (size_t n = 0; n < 3; ++n) EXPECT_EQ(aAfter[n].soUnpadded, aBefore_[n].soUnpadded);
    int nStatus = 0;
    soRunCommand("rm -f " + soQuote(soEditDir_ + "/sample.fasta.screen.ace.2"), nStatus);
  }
}

TEST_F(makeJoinsMode, noDoMatchStillSavesUnderTheNextVersion) {
  const programRun r = run({soGoodMatch("maybe")});
  ASSERT_EQ(r.nStatus, 0) << r.soOutput;
  const std::vector<aceContig> aAfter = aReadAce(soEditDir_ + "/sample.fasta.screen.ace.2");
  ASSERT_EQ(aAfter.size(), 3u);
  for (size_t n = 0; n < 3; ++n) EXPECT_EQ(aAfter[n].soUnpadded, aBefore_[n].soUnpadded);
}

TEST_F(makeJoinsMode, matchThatStartsWithAGapIsSkippedAndTheOtherJoinsSaved) {
  // one more base of Contig1 than of Contig3: the alignment starts with a gap
  const std::string soBad = "ALIGNMENT do 300 99 Contig1 right " + std::to_string(L1_ - nOverlap) + " " +
                            std::to_string(L1_) + " Contig3 left 1 " + std::to_string(nOverlap) + " U";
  const programRun r = run({soBad, soGoodMatch()});
  ASSERT_EQ(r.nStatus, 0) << r.soOutput;
  EXPECT_NE(r.soOutput.find("starts with a gap"), std::string::npos) << r.soOutput;
  const std::vector<aceContig> aAfter = aReadAce(soEditDir_ + "/sample.fasta.screen.ace.2");
  ASSERT_EQ(aAfter.size(), 2u);
  ASSERT_NE(pContigNamed(aAfter, "Contig4"), nullptr);
  EXPECT_EQ(pContigNamed(aAfter, "Contig4")->soUnpadded, soExpectedJoin_);
}

TEST_F(makeJoinsMode, joinThatStopsGivesBackItsParkedMatchesAndLaterJoinsAreMade) {
  // The first "do" cannot be joined (four bases never hold five matching
  // columns); while it was tried, the second match of Contig3 was parked on
  // a tag. It must come back as a match, be joined, and leave no tag.
  const programRun r = run({soShortMatch(), soGoodMatch()});
  ASSERT_EQ(r.nStatus, 0) << r.soOutput;
  EXPECT_NE(r.soOutput.find("The alignment is not sufficiently good to make a join"), std::string::npos)
      << r.soOutput;
  const std::string soNewAce = soReadTextFile(soEditDir_ + "/sample.fasta.screen.ace.2");
  EXPECT_EQ(soNewAce.find("seqMatch"), std::string::npos);
  const std::vector<aceContig> aAfter = aReadAce(soEditDir_ + "/sample.fasta.screen.ace.2");
  ASSERT_EQ(aAfter.size(), 2u);
  ASSERT_NE(pContigNamed(aAfter, "Contig4"), nullptr);
  EXPECT_EQ(pContigNamed(aAfter, "Contig4")->soUnpadded, soExpectedJoin_);
  EXPECT_EQ(nTotalReads(aAfter), nTotalReads(aBefore_));
}

TEST_F(makeJoinsMode, matchOfAJoinedContigIsCarriedToTheNewContig) {
  // Contig3's second match, with Contig2, is made again on Contig4 after the
  // first join, and tried in the next pass
  const std::string soShort = soShortMatch();
  const programRun r = run({soGoodMatch(), soShort});
  ASSERT_EQ(r.nStatus, 0) << r.soOutput;
  EXPECT_NE(r.soOutput.find("joining contigs Contig2 and Contig4"), std::string::npos) << r.soOutput;
  EXPECT_NE(r.soOutput.find(" and Contig4 pos: " + std::to_string(L1_ - nOverlap + 1000)), std::string::npos)
      << r.soOutput;
}

TEST_F(makeJoinsMode, complementedMatchComplementsTheContigWithFewerReadsFirst) {
  int nStatus = 0;
  writeTextFile(soEditDir_ + "/contigs.txt", "Contig3\n");
  ASSERT_EQ(runSorvel(soEditDir_, dir_.soPath_, "-complementContigs contigs.txt -ace " + std::string(szAce)).nStatus,
            0);
  (void)nStatus;
  // Contig3's first bases are now its last, reverse-complemented: the
  // position paired with Contig1's end comes first
  const std::string soMatch = "ALIGNMENT do 300 100 Contig1 right " + std::to_string(L1_ - nOverlap + 1) + " " +
                              std::to_string(L1_) + " Contig3 right " + std::to_string(L3_ - nOverlap + 1) + " " +
                              std::to_string(L3_) + " C";
  const programRun r = run({soMatch}, "sample.fasta.screen.ace.2");
  ASSERT_EQ(r.nStatus, 0) << r.soOutput;
  const std::string soSmaller = aBefore_[0].nReads < aBefore_[2].nReads ? "Contig1" : "Contig3";
  EXPECT_NE(r.soOutput.find("complementing " + soSmaller + " before making join"), std::string::npos) << r.soOutput;
  const std::vector<aceContig> aAfter = aReadAce(soEditDir_ + "/sample.fasta.screen.ace.3");
  ASSERT_EQ(aAfter.size(), 2u);
  const aceContig* pJoined = pContigNamed(aAfter, "Contig4");
  ASSERT_NE(pJoined, nullptr);
  std::string soReverse(soExpectedJoin_.rbegin(), soExpectedJoin_.rend());
  for (char& c : soReverse) c = c == 'A' ? 'T' : c == 'T' ? 'A' : c == 'C' ? 'G' : c == 'G' ? 'C' : c;
  EXPECT_TRUE(pJoined->soUnpadded == soExpectedJoin_ || pJoined->soUnpadded == soReverse);
  EXPECT_EQ(nTotalReads(aAfter), nTotalReads(aBefore_));
}

TEST_F(makeJoinsMode, complementedMatchNotJoinedLeavesBothContigsAsLoaded) {
  // four bases of each contig never hold five matching columns: the contig
  // with fewer reads is complemented for the join, which is not made
  const std::string soMatch = "ALIGNMENT do 4 100 Contig1 right " + std::to_string(L1_ - 3) + " " +
                              std::to_string(L1_) + " Contig3 left 1000 1003 C";
  const programRun r = run({soMatch});
  ASSERT_EQ(r.nStatus, 0) << r.soOutput;
  EXPECT_NE(r.soOutput.find("back since it was not joined"), std::string::npos) << r.soOutput;
  const std::vector<aceContig> aAfter = aReadAce(soEditDir_ + "/sample.fasta.screen.ace.2");
  ASSERT_EQ(aAfter.size(), aBefore_.size());
  for (size_t n = 0; n < aBefore_.size(); ++n) {
    EXPECT_EQ(aAfter[n].soName, aBefore_[n].soName);
    EXPECT_EQ(aAfter[n].soUnpadded, aBefore_[n].soUnpadded) << aBefore_[n].soName << " was not saved as loaded";
  }
}

TEST_F(makeJoinsMode, skippedMatchIsLoggedWithItsContigsAsTheFileNamesThem) {
  // the match of the test above that starts with a gap, Contig3 named first
  const std::string soBad = "ALIGNMENT do 300 99 Contig3 left 1 " + std::to_string(nOverlap) + " Contig1 right " +
                            std::to_string(L1_ - nOverlap) + " " + std::to_string(L1_) + " U";
  const programRun r = run({soBad});
  ASSERT_EQ(r.nStatus, 0) << r.soOutput;
  EXPECT_NE(r.soOutput.find("skipping the match of Contig3 and Contig1: "), std::string::npos) << r.soOutput;
}

TEST_F(makeJoinsMode, badMatchFilesEndTheRunWithoutSaving) {
  struct badFile {
    std::vector<std::string> aLines;
    std::string soMessage;
  } aCases[] = {
      {{"ALIGNMENT do 300 100 Contig1 right 1 20 Contig3 left 1"},
       "but instead only the first 10 tokens parsed successfully"},
      {{"ALIGNMENT do 300 100 Contig9 right 1 20 Contig3 left 1 20 U"}, "couldn't find any contig with name Contig9"},
      {{"ALIGNMENT do 300 100 Contig1 right 1 20 Contig3 left 1 20 X"}, "but C or U was X"},
      // a complemented match pairs its first position with the higher one
      {{"ALIGNMENT do 300 100 Contig1 right 1 20 Contig3 left 20 1 C"}, "that run the wrong way for a match marked C"},
      // ranges that run the wrong way for their mark, and positions outside
      // their contigs, are named with their file and line
      {{"ALIGNMENT maybe 12 95 Contig1 left 1 4 Contig2 right 9 5 C"},
       "line 4 of joins.txt: ALIGNMENT maybe 12 95 Contig1 left 1 4 Contig2 right 9 5 C has positions in Contig2 "
       "that run the wrong way for a match marked C"},
      {{soGoodMatch(), "ALIGNMENT do 300 100 Contig1 right 1 20 Contig3 left 20 1 U"},
       "line 5 of joins.txt: ALIGNMENT do 300 100 Contig1 right 1 20 Contig3 left 20 1 U has positions in Contig3 "
       "that run the wrong way for a match marked U"},
      // the range that runs down is the one named
      {{"ALIGNMENT do 300 100 Contig1 right 20 1 Contig3 left 1 20 U"},
       "line 4 of joins.txt: ALIGNMENT do 300 100 Contig1 right 20 1 Contig3 left 1 20 U has positions in Contig1 "
       "that run the wrong way for a match marked U"},
      {{"ALIGNMENT do 300 100 Contig1 right 20 1 Contig3 left 1 20 C"},
       "line 4 of joins.txt: ALIGNMENT do 300 100 Contig1 right 20 1 Contig3 left 1 20 C has positions in Contig1 "
       "that run the wrong way for a match marked C"},
      {{"ALIGNMENT do 300 100 Contig1 right 0 20 Contig3 left 1 20 U"},
       "line 4 of joins.txt: ALIGNMENT do 300 100 Contig1 right 0 20 Contig3 left 1 20 U has position 0 outside "
       "contig Contig1, whose unpadded positions run from 1 to "},
      {{"ALIGNMENT do 300 100 Contig1 right 1 20 Contig3 left -20 -1 C"}, "has position -20 outside contig Contig3"},
      {{"ALIGNMENT do 300 100 Contig1 right 1 20 Contig3 left " + std::to_string(L3_ - 19) + " " +
        std::to_string(L3_ + 1) + " U"},
       "has position " + std::to_string(L3_ + 1) + " outside contig Contig3, whose unpadded positions run from 1 to " +
           std::to_string(L3_) + "\n"},
      {{"ALIGNMENT do many 100 Contig1 right 1 20 Contig3 left 1 20 U"},
       "but instead only the first 1 tokens parsed successfully"},
      // a name longer than any buffer is read whole and not found
      {{"ALIGNMENT do 300 100 " + std::string(5000, 'c') + " right 1 20 Contig3 left 1 20 U"},
       "couldn't find any contig with name cccc"},
  };
  for (const badFile& c : aCases) {
    const programRun r = run(c.aLines);
    EXPECT_EQ(r.nStatus, 1) << c.soMessage;
    EXPECT_NE(r.soOutput.find(c.soMessage), std::string::npos) << r.soOutput;
    EXPECT_EQ(r.soOutput.find("Failed assertion"), std::string::npos) << r.soOutput;
    EXPECT_FALSE(bFileExists(soEditDir_ + "/sample.fasta.screen.ace.2")) << c.soMessage;
  }
}

std::string soReverseComplement(const std::string& so) {
  std::string soOut(so.rbegin(), so.rend());
  for (char& c : soOut) c = c == 'A' ? 'T' : c == 'C' ? 'G' : c == 'G' ? 'C' : c == 'T' ? 'A' : c;
  return soOut;
}

// make-sample-project --planted-overlaps: each contig overlaps the next one
// of its scaffold at the ends the pairs across their gap link, every second
// contig lying reversed, so that -autoReport's potential joins, which
// compare the ends the pairs link, find every overlap as the join to make,
// and -makeJoins on its report makes one contig of each scaffold.
TEST(plantedOverlaps, autoReportFindsTheJoinOfEveryLinkedGapAndMakeJoinsMakesThem) {
  const int nPlanted = 1000;
  scratchDirectory dir;
  const std::string soEdit = soMakeSampleProject(
      dir.soPath_ + "/p", "--reads 1200 --depth 12 --contigs 6 --scaffolds 2 --library lib1:2000:200 "
                          "--planted-overlaps " + std::to_string(nPlanted));
  ASSERT_FALSE(soEdit.empty());
  const std::vector<aceContig> aBefore = aReadAce(soEdit + "/" + szAce);
  ASSERT_EQ(aBefore.size(), 6u);

  // the joins the layout implies: for each neighbour pair, the end of each
  // that faces the gap, and whether the match is complemented; and each
  // scaffold's sequence as the overlapping contigs make it
  std::set<std::string> aExpected;
  std::vector<std::string> aScaffolds;
  std::istringstream layout(soReadTextFile(soEdit + "/layout.txt"));
  std::string soLine;
  while (std::getline(layout, soLine)) {
    if (soLine.rfind("scaffold ", 0) != 0) continue;
    std::istringstream words(soLine);
    std::string soWord, soPrevious, soScaffold;
    words >> soWord >> soWord;
    bool bPreviousReversed = false;
    while (words >> soWord) {
      const bool bReversed = soWord.back() == 'c';
      const std::string soName = bReversed ? soWord.substr(0, soWord.size() - 1) : soWord;
      const size_t nContig = static_cast<size_t>(std::stoi(soName.substr(6)) - 1);
      ASSERT_LT(nContig, aBefore.size()) << soLine;
      const std::string soBases =
          bReversed ? soReverseComplement(aBefore[nContig].soUnpadded) : aBefore[nContig].soUnpadded;
      if (soPrevious.empty()) {
        soScaffold = soBases;
      } else {
        std::string soA = soPrevious + (bPreviousReversed ? " left" : " right");
        std::string soB = soName + (bReversed ? " right" : " left");
        if (soB < soA) std::swap(soA, soB);
        aExpected.insert(soA + " " + soB + (bReversed != bPreviousReversed ? " C" : " U"));
        soScaffold += soBases.substr(nPlanted);
      }
      soPrevious = soName;
      bPreviousReversed = bReversed;
    }
    aScaffolds.push_back(soScaffold);
  }
  ASSERT_EQ(aExpected.size(), 4u);

  writeTextFile(soEdit + "/.sorvelrc", std::string("sorvel.autoReportPrintPotentialJoins: true\n"
                                                   "sorvel.fullPathnameOfTrindle: ") +
                                           TRINDLE_BINARY + "\n");
  const programRun report = runSorvel(soEdit, dir.soPath_, std::string("-autoReport -ace ") + szAce);
  ASSERT_EQ(report.nStatus, 0) << report.soOutput;
  std::string soOutFile = soReadTextFile(soEdit + "/auto.fof");
  soOutFile = soOutFile.substr(0, soOutFile.find('\n'));
  const std::string soReport = soReadTextFile(soEdit + "/" + soOutFile);
  const size_t nBlock = soReport.find("printPotentialJoins {\n");
  ASSERT_NE(nBlock, std::string::npos) << soReport;
  const std::string soBlock = soReport.substr(nBlock, soReport.find("} printPotentialJoins", nBlock) - nBlock);
  std::set<std::string> aFound;
  std::istringstream block(soBlock);
  while (std::getline(block, soLine)) {
    if (soLine.rfind("ALIGNMENT ", 0) != 0) continue;
    std::istringstream words(soLine);
    std::string soKeyword, soAnnotation, soSimilarity, soContig1, soEnd1, soContig2, soEnd2, soStrand;
    int nScore = 0, nStart1 = 0, nEnd1 = 0, nStart2 = 0, nEnd2 = 0;
    words >> soKeyword >> soAnnotation >> nScore >> soSimilarity >> soContig1 >> soEnd1 >> nStart1 >> nEnd1 >>
        soContig2 >> soEnd2 >> nStart2 >> nEnd2 >> soStrand;
    EXPECT_EQ(soAnnotation, "do") << soLine;
    EXPECT_EQ(soSimilarity, "100") << soLine;
    EXPECT_EQ(nEnd1 - nStart1 + 1, nPlanted) << soLine;
    EXPECT_EQ(nEnd2 - nStart2 + 1, nPlanted) << soLine;
    std::string soA = soContig1 + " " + soEnd1, soB = soContig2 + " " + soEnd2;
    if (soB < soA) std::swap(soA, soB);
    aFound.insert(soA + " " + soB + " " + soStrand);
  }
  EXPECT_EQ(aFound, aExpected) << soBlock;

  // the joins made: one contig of each scaffold, with every read
  writeTextFile(soEdit + "/joins.txt", soBlock + "} printPotentialJoins\n");
  const programRun joins = runSorvel(soEdit, dir.soPath_, std::string("-makeJoins joins.txt -ace ") + szAce);
  ASSERT_EQ(joins.nStatus, 0) << joins.soOutput;
  const std::vector<aceContig> aAfter = aReadAce(soEdit + "/sample.fasta.screen.ace.2");
  ASSERT_EQ(aAfter.size(), aScaffolds.size());
  EXPECT_EQ(nTotalReads(aAfter), nTotalReads(aBefore));
  for (const aceContig& c : aAfter) {
    bool bScaffold = false;
    for (const std::string& so : aScaffolds)
      bScaffold = bScaffold || c.soUnpadded == so || c.soUnpadded == soReverseComplement(so);
    EXPECT_TRUE(bScaffold) << c.soName << " is not one scaffold's contigs joined";
  }
}

}  // namespace
