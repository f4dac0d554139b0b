// Sequence matches: the record's canonical form, order and display filter,
// complementing a side, and the ".aview" reader with its staleness check,
// which leaves a usable view with a message whatever the file holds.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "assemblyViewTestSupport.h"
#include "contig.h"
#include "seqMatch.h"
#include "vek_exception.h"

namespace {

// Contigs with names only, for the record's ordering rules.
struct namedContigs {
  Contig a{"Contig2", nullptr}, b{"Contig10", nullptr};
};

struct canonicalCase {
  bool bSwapContigs;  // pContig1 = Contig10
  int nStart1, nStart2, nEnd1, nEnd2;
  bool bComplemented;
  // side 0 contig is Contig2; start0, start1, end0, end1
  int aExpected[4];
};

// Each case gives the match one way round, and the record must come out the same: for example,
// case two gives Contig10 500..600 against Contig2 100..200, and the record still puts Contig2
// 100..200 on side 0 and 500..600 on side 1.
TEST(SeqMatch, TheRecordIsCanonicalWhicheverWayTheMatchWasReported) {
  setUpHeadlessAssemblyViews();
  namedContigs c;
  const canonicalCase aCases[] = {
      {false, 100, 500, 200, 600, false, {100, 500, 200, 600}},
      {true, 500, 100, 600, 200, false, {100, 500, 200, 600}},  // reported the other way round: the same record
      {false, 200, 600, 100, 500, false, {100, 500, 200, 600}},  // side 0 given backwards
      {false, 100, 600, 200, 500, true, {100, 600, 200, 500}},   // complemented: side 1 descends
      {true, 500, 200, 600, 100, true, {100, 600, 200, 500}},
  };
  for (const canonicalCase& k : aCases) {
    // By text Contig10 sorts before Contig2, and by number after it; every case expects Contig2 on
    // side 0, whichever pointer it was passed as.
    Contig* p1 = k.bSwapContigs ? &c.b : &c.a;
    Contig* p2 = k.bSwapContigs ? &c.a : &c.b;
    // The static check must accept each case before it is built, because the constructor throws
    // ProgramLogicError on input the check rejects.
    EXPECT_TRUE(seqMatch::bRunsTheRightWay(p1, p2, k.nStart1, k.nStart2, k.nEnd1, k.nEnd2, k.bComplemented));
    // The last two arguments are the end codes of the first and second contig passed, checked
    // below through ucContigEnd_.
    seqMatch m(p1, p2, k.nStart1, k.nStart2, k.nEnd1, k.nEnd2, k.bComplemented, 99.0f, 1, 2);
    EXPECT_EQ(m.pContig_[0], &c.a);
    EXPECT_EQ(m.nUnpaddedStartConsPos_[0], k.aExpected[0]);
    EXPECT_EQ(m.nUnpaddedStartConsPos_[1], k.aExpected[1]);
    EXPECT_EQ(m.nUnpaddedEndConsPos_[0], k.aExpected[2]);
    EXPECT_EQ(m.nUnpaddedEndConsPos_[1], k.aExpected[3]);
    // the end codes stay with their contigs
    EXPECT_EQ(m.ucContigEnd_[0], k.bSwapContigs ? 2 : 1);
  }
  // a contig matched with itself: the leftmost region is side 0
  seqMatch self(&c.a, &c.a, 900, 100, 950, 150, false, 100.0f, 0, 0);
  // Both regions lie on Contig2, so only position decides: 100 comes before 900.
  EXPECT_EQ(self.nUnpaddedStartConsPos_[0], 100);
  EXPECT_EQ(self.nUnpaddedStartConsPos_[1], 900);
  // a complemented match whose side 1 ascends breaks the form, and so does
  // a match whose sides run opposite ways without being complemented; the
  // check says so beforehand
  EXPECT_THROW(seqMatch(&c.a, &c.b, 100, 500, 200, 600, true, 90.0f, 0, 0), ProgramLogicError);
  EXPECT_FALSE(seqMatch::bRunsTheRightWay(&c.a, &c.b, 100, 500, 200, 600, true));
  // Here Contig10 runs 100 to 200 upward while Contig2 runs 600 to 500 downward, on a match not
  // marked complemented.
  EXPECT_THROW(seqMatch(&c.b, &c.a, 100, 600, 200, 500, false, 90.0f, 0, 0), ProgramLogicError);
  EXPECT_FALSE(seqMatch::bRunsTheRightWay(&c.b, &c.a, 100, 600, 200, 500, false));

  // The comparison takes pointers to the element pointers, as in a sort of an array of seqMatch
  // pointers; the caller owns and deletes all three.
  const seqMatch* pA = new seqMatch(&c.a, &c.b, 100, 500, 200, 600, false, 99.0f, 0, 0);
  const seqMatch* pB = new seqMatch(&c.b, &c.a, 500, 100, 600, 200, false, 95.0f, 0, 0);
  const seqMatch* pC = new seqMatch(&c.a, &c.b, 100, 500, 201, 601, false, 99.0f, 0, 0);
  // pA and pB are the same match given both ways, and compare equal although their similarities
  // differ (99 against 95).
  EXPECT_EQ(nCompareSeqMatches(&pA, &pB), 0);
  // pC differs only in ending one base later on each side, and sorts after pA.
  EXPECT_EQ(nCompareSeqMatches(&pA, &pC), -1);
  EXPECT_EQ(nCompareSeqMatches(&pC, &pA), 1);
  delete pA;
  delete pB;
  delete pC;
}

// The display filter and complementing need contigs of known lengths.
class seqMatchOnProject : public ::testing::Test {
 protected:
  // One generated project is shared by every test in the suite; it is built once and deleted after
  // the last test.
  static loadedProject* pProject_;
  static void SetUpTestSuite() {
    pProject_ = new loadedProject("--reads 600 --contigs 2 --library lib1:2000:200 --planted-repeat 1500");
  }
  static void TearDownTestSuite() {
    delete pProject_;
    pProject_ = nullptr;
  }
  // Each test stops at once if the project failed to load, rather than dereferencing it.
  void SetUp() override { ASSERT_TRUE(pProject_ && pProject_->bOk()); }
  Contig* pContig(int n) { return pProject_->pAssembly_->pGetContig(n); }
  // The match file sits beside the ace file, named by adding ".aview" to its full path.
  std::string soAview() { return std::string(pProject_->pAssembly_->filGetAceFileFullPathname().data()) + ".aview"; }

  // The FASTA of the present consensus and an ".aview" naming it.
  void writeFiles(const std::string& soAlignments, const std::string& soFastaChange = "") {
    std::ofstream fasta("matches.fasta");
    for (int c = 0; c < pProject_->pAssembly_->nNumContigs(); ++c) {
      RWCString so = pContig(c)->soGetUnpaddedConsensus();
      // Only the second contig's FASTA copy is changed, at string index 5, which makes the file
      // disagree with the consensus held in memory.
      if (c == 1 && !soFastaChange.empty()) so[5] = soFastaChange[0];
      fasta << ">" << pContig(c)->soGetName().data() << "\n" << so.data() << "\n";
    }
    // The title line names the FASTA file and the options, and a blank line follows before the
    // alignment lines; the temporary stream is flushed and closed at the end of the statement.
    std::ofstream(soAview()) << "trindle " << pProject_->soEditDir_ << "/matches.fasta -tags -minmatch 30\n\n"
                             << soAlignments;
  }
  // Each call opens a new view on the shared assembly; the caller deletes it.
  assemblyView* pOpen() { return assemblyView::pOpenNewAssemblyView(pProject_->pAssembly_); }
};

loadedProject* seqMatchOnProject::pProject_ = nullptr;

TEST_F(seqMatchOnProject, TheDisplayFilterTestsEachSettingInTurn) {
  sorvelParameters* p = sorvelParameters::pGlobalSorvelParameters_;
  // The destructor puts the global settings back at the end of the test, so later tests start with
  // every filter off.
  struct restore {
    sorvelParameters* p;
    ~restore() {
      p->bAssemblyViewShowSequenceMatches_ = true;
      p->bAssemblyViewFilterSequenceMatchesBySize_ = false;
      p->bAssemblyViewOKToShowSequenceMatchesBetweenContigs_ = true;
      p->bAssemblyViewOnlyShowSequenceMatchesToAParticularRegion_ = false;
      p->bAssemblyViewOKToShowInvertedSequenceMatches_ = true;
      p->nAssemblyViewSequenceMatchesMinimumSimilarity_ = 90;
      p->bAssemblyViewOnlyShowSequenceMatchesToEndsOfContigs_ = false;
    }
  } restoreSettings{p};
  Contig* a = pContig(0);
  Contig* b = pContig(1);
  const int L = a->nGetUnpaddedEndIndex();
  // Side 0 covers the last 100 bases of contig 0 (L-99..L), and side 1 the first 100 of contig 1
  // (1..100).
  seqMatch m(a, b, L - 99, 1, L, 100, false, 95.0f, 0, 0);  // a 100-base match near both ends
  EXPECT_TRUE(m.bOKToShow());
  p->bAssemblyViewFilterSequenceMatchesBySize_ = true;
  // 100 minus 1 gives 99, so a minimum of 100 hides the match and a minimum of 99 shows it.
  p->nAssemblyViewSequenceMatchesMinSize_ = 100;  // the size is end - start: 99
  EXPECT_FALSE(m.bOKToShow());
  p->nAssemblyViewSequenceMatchesMinSize_ = 99;
  EXPECT_TRUE(m.bOKToShow());
  p->bAssemblyViewOKToShowSequenceMatchesBetweenContigs_ = false;
  EXPECT_FALSE(m.bOKToShow());
  p->bAssemblyViewOKToShowSequenceMatchesBetweenContigs_ = true;
  p->bAssemblyViewOnlyShowSequenceMatchesToAParticularRegion_ = true;
  p->soAssemblyViewOnlyShowSequenceMatchesToThisContig_ = b->soGetName();
  // 50..60 lies inside side 1's range of 1..100, so the match is shown; 101..200 misses it, so the
  // match is hidden.
  p->nAssemblyViewOnlyShowSequenceMatchesToThisRegionLeft_ = 50;
  p->nAssemblyViewOnlyShowSequenceMatchesToThisRegionRight_ = 60;
  EXPECT_TRUE(m.bOKToShow());
  p->nAssemblyViewOnlyShowSequenceMatchesToThisRegionLeft_ = 101;
  p->nAssemblyViewOnlyShowSequenceMatchesToThisRegionRight_ = 200;
  EXPECT_FALSE(m.bOKToShow());
  p->bAssemblyViewOnlyShowSequenceMatchesToAParticularRegion_ = false;
  // Clearing bDirect_ makes the match inverted, so the inverted-matches setting applies to it.
  m.bDirect_ = false;
  p->bAssemblyViewOKToShowInvertedSequenceMatches_ = false;
  EXPECT_FALSE(m.bOKToShow());
  p->bAssemblyViewOKToShowInvertedSequenceMatches_ = true;
  // The match's 95 percent falls below a minimum of 96.
  p->nAssemblyViewSequenceMatchesMinimumSimilarity_ = 96;
  EXPECT_FALSE(m.bOKToShow());
  p->nAssemblyViewSequenceMatchesMinimumSimilarity_ = 90;
  p->bAssemblyViewOnlyShowSequenceMatchesToEndsOfContigs_ = true;
  p->nAssemblyViewOnlyShowSequenceMatchesToEndsOfContigsThisFar_ = 1000;
  // The match touches the right end of contig 0 and the left end of contig 1, so it passes a limit
  // of 1000; a match at the middle of the contigs does not.
  EXPECT_TRUE(m.bOKToShow());
  seqMatch middle(a, b, L / 2, L / 2, L / 2 + 100, L / 2 + 100, false, 95.0f, 0, 0);
  EXPECT_FALSE(middle.bOKToShow());
  // With the master switch off, the match is hidden even though it passed every other filter.
  p->bAssemblyViewShowSequenceMatches_ = false;
  EXPECT_FALSE(m.bOKToShow());
}

TEST_F(seqMatchOnProject, ComplementingASideTwiceRestoresTheRecord) {
  Contig* a = pContig(0);
  Contig* b = pContig(1);
  // The end codes start as 0 on side 0 and 2 on side 1.
  seqMatch m(a, b, 100, 500, 300, 700, false, 95.0f, 0, 2);
  const seqMatch original = m;
  m.complementContig(1);
  EXPECT_TRUE(m.bComplemented_);
  // Complementing mirrors positions about the contig length: start 500 becomes end index − 500 +
  // 1, so a contig ending at 2000 would give 1501.
  EXPECT_EQ(m.nUnpaddedStartConsPos_[1], b->nGetUnpaddedEndIndex() - 500 + 1);
  // End code 2 becomes 1, because complementing exchanges the two ends.
  EXPECT_EQ(m.ucContigEnd_[1], 1);
  m.complementContig(1);
  m.complementContig(0);
  EXPECT_EQ(m.ucContigEnd_[0], 1);  // an unknown end becomes the left end
  m.complementContig(0);
  // Two complements of each side restore every position, although side 0's end code is left at
  // what it became, not 0.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(m.nUnpaddedStartConsPos_[i], original.nUnpaddedStartConsPos_[i]);
    EXPECT_EQ(m.nUnpaddedEndConsPos_[i], original.nUnpaddedEndConsPos_[i]);
  }
  EXPECT_FALSE(m.bComplemented_);
}

TEST_F(seqMatchOnProject, TheReaderKeepsEachMatchOnceAndSkipsWhatCannotBeShown) {
  const std::string a = pContig(0)->soGetName().data(), b = pContig(1)->soGetName().data();
  // Of the six lines, the first two are one match given both ways (the second with a trailing
  // word), the third is complemented, with side 1 written as "(7) 900 610", and the last three
  // must be skipped.
  writeFiles("ALIGNMENT 1500 0.00 0.00 0.00 " + a + " 100 1599 (10) " + b + " 1 1500 (10)\n" +
             "ALIGNMENT 1500 0.00 0.00 0.00 " + b + " 1 1500 (10) " + a + " 100 1599 (10) extra\n" +
             "ALIGNMENT 300 1.00 0.50 0.50 " + a + " 10 300 (5) C " + b + " (7) 900 610\n" +
             "ALIGNMENT 50 0.00 0.00 0.00 " + a + " 10 60 (5) " + a + " 10 60 (5)\n" +  // itself
             "ALIGNMENT 50 0.00 0.00 0.00 " + a + " 10 60 (5) Contig99 10 60 (5)\n" +   // not in the assembly
             "not an alignment line\n");
  messageCatcher messages;
  assemblyView* pView = pOpen();
  ASSERT_NE(pView, nullptr);
  // The duplicate collapses into one match, and the self match, the unknown contig and the
  // non-alignment line are all dropped, which leaves 2.
  ASSERT_EQ(pView->aSeqMatches_.length(), 2);
  const seqMatch* p = pView->aSeqMatches_[0];  // sorted: its side 0 starts first
  EXPECT_TRUE(p->bComplemented_);
  EXPECT_EQ(p->nUnpaddedStartConsPos_[1], 900);
  // The similarity is 100 minus the three percentages: 100 − (1.00 + 0.50 + 0.50) = 98.
  EXPECT_FLOAT_EQ(p->fPercentSimilarity_, 98.0f);
  // The lines are dropped without any message.
  EXPECT_TRUE(messages.aMessages().empty());
  delete pView;
}

struct badFileCase {
  const char* szName;
  std::string soLines;      // the alignment lines
  std::string soFastaBase;  // a changed base of the second contig
  std::string soMessage;
  int nMatchesRead;         // -1: the list stays as it was
};

TEST_F(seqMatchOnProject, AMissingStaleOrMalformedFileLeavesAUsableViewAndSaysWhy) {
  const std::string a = pContig(0)->soGetName().data(), b = pContig(1)->soGetName().data();
  const std::string soGood = "ALIGNMENT 1500 0.00 0.00 0.00 " + a + " 100 1599 (10) " + b + " 1 1500 (10)\n";
  // nMatchesRead of -1 expects the one match read from the good file; in the "percent not numeric"
  // case the bad line is dropped and the good line after it is still read.
  const badFileCase aCases[] = {
      {"stale fasta", soGood, "x", "does not match that in the fasta file", -1},
      {"percent not numeric", "ALIGNMENT 9 n/a 0.0 0.0 " + a + " 1 9 (0) " + b + " 1 9 (0)\n" + soGood,
       "", "trindle output line has percent substitutions not numeric: n/a on line", 1},
      {"position not numeric", soGood + "ALIGNMENT 9 0.0 0.0 0.0 " + a + " 12x 20 (0) " + b + " 1 9 (0)\n", "",
       "start position 12x of " + a + " was not numeric on line", -1},
      {"line cut short", soGood + "ALIGNMENT 9 0.0 0.0 0.0 " + a + " 1 20 (0) " + b + " 1 9\n", "",
       "the line is too short", -1},
      {"complemented line ascending", "ALIGNMENT 9 0.0 0.0 0.0 " + a + " 1 20 (0) C " + b + " (3) 5 25\n", "",
       "nUnpaddedEndConsPos_[1] <= nUnpaddedStartConsPos_[1]", -1},
      {"keyword run on", "ALIGNMENTS 9 0.0 0.0 0.0 " + a + " 1 20 (0) " + b + " 1 9 (0)\n", "",
       "does not begin with the word ALIGNMENT", -1},
      {"position beyond the contig", "ALIGNMENT 9 0.0 0.0 0.0 " + a + " 1 20000000 (0) " + b + " 1 9 (0)\n", "",
       "positions outside its contigs", -1},
  };
  for (const badFileCase& k : aCases) {
    SCOPED_TRACE(k.szName);
    // a view that has read the good file, which then reads the bad one
    writeFiles(soGood);
    assemblyView* pView = pOpen();
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->aSeqMatches_.length(), 1);
    writeFiles(k.soLines, k.soFastaBase);
    messageCatcher messages;
    // Clearing the flag makes the next full redraw read the ".aview" file again.
    pView->bSeqMatchesRead_ = false;
    pView->drawEverything(true, true);
    // On failure, the first message caught is printed to show what was said instead.
    EXPECT_TRUE(messages.bSaw(k.soMessage)) << (messages.aMessages().empty() ? "" : messages.aMessages()[0]);
    EXPECT_EQ(pView->aSeqMatches_.length(), k.nMatchesRead == -1 ? 1 : k.nMatchesRead);
    // Moving the pointer over the view checks that it still works after the failed read.
    pView->pointerMoved(10, 10);  // still usable
    delete pView;
  }
  // no title line, no file at all
  std::ofstream(soAview()).close();
  {
    messageCatcher messages;
    // An empty ".aview" file still opens a view, but reading its title line fails.
    delete pOpen();
    EXPECT_TRUE(messages.bSaw("failed reading title line"));
  }
  remove(soAview().c_str());
  messageCatcher messages;
  delete pOpen();
  // With the file removed, the message names the missing file.
  EXPECT_TRUE(messages.bSaw("Sequence matches will not be shown in Assembly View because there is no file "));
}

// The FASTA file the title line names: missing, naming a contig the
// assembly lacks, or with no header line at all. Each is said in a message,
// and the view shows no matches but stays usable.
TEST_F(seqMatchOnProject, AFastaFileThatCannotBeComparedShowsNoMatches) {
  const std::string a = pContig(0)->soGetName().data(), b = pContig(1)->soGetName().data();
  const std::string soGood = "ALIGNMENT 1500 0.00 0.00 0.00 " + a + " 100 1599 (10) " + b + " 1 1500 (10)\n";
  const struct {
    const char* szName;
    std::string soFasta;  // empty: no file
    std::string soMessage;
  } aCases[] = {
      {"missing", "", "could not open matches.fasta because"},
      {"unknown contig", ">NoSuchContig\nacgt\n>" + a + "\nacgt\n", "fasta file had contig NoSuchContig but couldn't find"},
      {"no header", "acgtacgt\nacgt\n", "has no contig in it"},
  };
  for (const auto& k : aCases) {
    SCOPED_TRACE(k.szName);
    writeFiles(soGood);
    // The FASTA file is removed first and written again only when the case supplies text, so the
    // "missing" case has no file.
    remove("matches.fasta");
    if (!k.soFasta.empty()) std::ofstream("matches.fasta") << k.soFasta;
    messageCatcher messages;
    assemblyView* pView = pOpen();
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(messages.bSaw(k.soMessage)) << (messages.aMessages().empty() ? "" : messages.aMessages()[0]);
    // The good alignment line is not shown when the FASTA file cannot be compared.
    EXPECT_EQ(pView->aSeqMatches_.length(), 0);
    pView->pointerMoved(10, 10);
    delete pView;
  }
}

TEST_F(seqMatchOnProject, TheStalenessMessageNamesTheFirstDifferences) {
  // No alignment lines are written, so the only message comes from the changed base 'x' in the
  // second contig.
  writeFiles("", "x");
  messageCatcher messages;
  assemblyView* pView = pOpen();
  ASSERT_NE(pView, nullptr);
  ASSERT_EQ(messages.aMessages().size(), 1u);
  const std::string& so = messages.aMessages()[0];
  const std::string soName = pContig(1)->soGetName().data();
  // A find result of 0 means the message begins with this text.
  EXPECT_EQ(so.find("Cannot show sequence matches because " + soName + " in Sorvel does not match that in the fasta file matches.fasta both have length"), 0u) << so;
  EXPECT_NE(so.find("\nat position 5 sorvel says "), std::string::npos) << so;
  EXPECT_NE(so.find(" but fasta file says x\n"), std::string::npos) << so;
  // The message ends by telling the user how to run the comparison again.
  EXPECT_NE(so.find("click on \"What to show: sequence matches\" and then \"Run Trindlex\""), std::string::npos);
  delete pView;
}

}  // namespace
