// The batch mode -addReads and the engine's reader of alignment files, run
// as the built program on a generated project with reads simulated at known
// places; the new ace files are read back by Biopython's ace parser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addReadsTestSupport.h"

namespace {

const std::vector<std::string> aConsensusSame = {"consensus same"};

struct addReadsProject {
  sorvelTestTree tree;
  std::string soAce;
  explicit addReadsProject(int nReads = 60) { soAce = soMakeProject(tree, nReads, 2); }
  // one alignment file per line of the list
  sorvelRun run(const std::vector<std::string>& aAlignmentFiles, const std::string& soChemistry = "solexa") {
    std::string soList;
    for (const std::string& so : aAlignmentFiles) soList += so + "\n";
    tree.writeFile("edit_dir/alignments.fof", soList);
    return tree.run({"-addReads", "alignments.fof", "-chem", soChemistry, "-ace", soAce});
  }
};

TEST(AddReads, PlacesForwardOnlyAndReverseOnlyReadsWhereTheirAlignmentFilesSay) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython is not installed";
  addReadsProject p;
  simulateReads(p.tree, p.soAce, "fwd", "--reads 25 --strands fwd --prefix fwd --seed 3");
  simulateReads(p.tree, p.soAce, "rev", "--reads 25 --strands rev --prefix rev --seed 4");
  const sorvelRun r = p.run({p.tree.soRoot_ + "/fwd/alignments", p.tree.soRoot_ + "/rev/alignments"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_TRUE(bContains(r.soOut, "read 1 of 2 alignment files with 25 total alignments\n")) << r.soOut;
  EXPECT_TRUE(bContains(r.soOut, "read 2 of 2 alignment files with 50 total alignments\n")) << r.soOut;
  EXPECT_TRUE(bContains(r.soErr, "See new ace file sample.fasta.screen.ace.2\n"));
  EXPECT_TRUE(bContains(r.soErr, "See log file: \n" + std::string(600, '\a')));
  for (const char* szDir : {"fwd", "rev"})
    EXPECT_EQ(aProblems(aCheckReads(p.tree, p.soAce, "sample.fasta.screen.ace.2", std::string(szDir) + "/truth",
                                    "--exact")),
              aConsensusSame)
        << szDir;
  // the new ace file names the phd balls of the added reads
  const std::string soNew = soReadFile(p.tree.soWork_ + "/sample.fasta.screen.ace.2");
  EXPECT_TRUE(bContains(soNew, "phdBall sorvel ")) << soNew.substr(0, 200);
  EXPECT_TRUE(bContains(soNew, p.tree.soRoot_ + "/rev/reads.ball\n"));
  // a second run on the result re-pads the reads the first one added
  simulateReads(p.tree, "sample.fasta.screen.ace.2", "more", "--reads 60 --prefix more --seed 5");
  p.soAce = "sample.fasta.screen.ace.2";
  ASSERT_EQ(p.run({p.tree.soRoot_ + "/more/alignments"}).nStatus, 0);
  for (const char* szDir : {"fwd", "rev", "more"})
    EXPECT_EQ(aProblems(aCheckReads(p.tree, "sample.fasta.screen.ace.1", "sample.fasta.screen.ace.3",
                                    std::string(szDir) + "/truth", "--exact")),
              aConsensusSame)
        << szDir;
}

// Inserted bases right before deleted ones give an insertion and a deletion
// at one read position: the placing still moves on, on both strands.
TEST(AddReads, AnInsertionAndADeletionAtOneReadPositionArePlaced) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython is not installed";
  addReadsProject p;
  simulateReads(p.tree, p.soAce, "tie", "--reads 20 --adjacent-indels --no-indels --seed 11");
  ASSERT_TRUE(bContains(soReadFile(p.tree.soRoot_ + "/tie/alignments"), "DISCREPANCY D "));
  const sorvelRun r = p.run({p.tree.soRoot_ + "/tie/alignments"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_EQ(aProblems(aCheckReads(p.tree, p.soAce, "sample.fasta.screen.ace.2", "tie/truth", "--exact")),
            aConsensusSame);
}

// A read named in two alignment lines is added once, where its better
// alignment puts it; the first alignment of a file without the comparison
// program's command line is an alignment, not that line.
TEST(AddReads, AReadAlignedTwiceIsAddedOnceWhereItsBestAlignmentPutsIt) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython is not installed";
  addReadsProject p;
  simulateReads(p.tree, p.soAce, "two", "--reads 3 --seed 12");
  std::string soAlignments = soReadFile(p.tree.soRoot_ + "/two/alignments");
  const std::string soHeaderEnd = "END_PHDBALLS\n";
  const size_t nAfterHeader = soAlignments.find(soHeaderEnd) + soHeaderEnd.size();
  // a worse alignment of new00002 elsewhere, before its true one, and a
  // worse one after it
  soAlignments.insert(nAfterHeader,
                      "ALIGNMENT 20 0.00 0.00 0.00 new00002 1 40 (0) Contig1 1 40 (5)\nDISCREPANCY I 5 A(0) 4\n");
  soAlignments += "ALIGNMENT 30 0.00 0.00 0.00 new00002 1 40 (0) C Contig2 (0) 40 1\nDISCREPANCY D 5 A(0) 4\n";
  p.tree.writeFile("two.alignments", soAlignments);
  const sorvelRun r = p.run({p.tree.soRoot_ + "/two.alignments"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_TRUE(bContains(r.soErr, "read new00002 aligns more than once")) << r.soErr;
  EXPECT_EQ(aProblems(aCheckReads(p.tree, p.soAce, "sample.fasta.screen.ace.2", "two/truth", "--exact")),
            aConsensusSame);
  const std::string soNew = soReadFile(p.tree.soWork_ + "/sample.fasta.screen.ace.2");
  size_t nCount = 0;
  for (size_t n = soNew.find("RD new00002 "); n != std::string::npos; n = soNew.find("RD new00002 ", n + 1)) ++nCount;
  EXPECT_EQ(nCount, 1u);
}

struct badAlignmentFile {
  std::string szWhat;
  std::string szText;      // after a phd-ball header, unless it starts with "!"
  std::string szExpected;  // in standard error
};

// Every error of the alignment-file reader, and the refusals that keep a
// run from corrupting the assembly: each ends the run with status 1 before
// anything is saved.
TEST(AddReads, EveryErrorOfTheAlignmentFileReaderEndsTheRunNamingTheLine) {
  const std::string F =
      "Line should be of form  ALIGNMENT   359  5.23 0.65 0.44  <read name>  <unpadded read start> <unpadded read "
      "end> (<# of read bases after end of alignment>) <contig name> <unpadded contig start> <unpadded contig end> "
      "(<# of contig bases after end alignment>) or ALIGNMENT 709 0.14 0.00 0.00 <read name> <unpadded read start> "
      "<unpadded read end> (<# of read bases after end of alignment>) C <contig name> (<# of contig bases after end "
      "of alignment>) <unpadded contig end> <unpadded contig start> or ALIGNMENT could be replaced by SPLICED "
      "ALIGNMENT";
  const std::string W =
      "this line should have contained something like this: ALIGNMENT   772  0.49 0.37 0.61  Contig2        5   822 "
      "(0)    NewContig2      403 1218 (0) but it contained too few words";
  const std::vector<badAlignmentFile> aRows = {
      {"no header", "!ALIGNMENT 1 0 0 0 r 1 10 (0) Contig1 1 10 (0)\n",
       "premature end of file while looking for BEGIN_PHDBALLS"},
      {"header not ended", "!BEGIN_PHDBALLS\nx\n", "premature end of file while looking for END_PHDBALLS"},
      {"nothing after the header", "", "premature end of trindle alignment file"},
      {"made without discrepancy lists", "trindle a.fa b.fa -alignments\n",
       "addReads2Sorvel.perl is not the latest.  In subroutine runTrindleBetweenNewReadsAndContigs, trindle should "
       "be run with -discrep_lists instead of -alignments  Please download a fresh copy from "},
      {"no read name", "ALIGNMENT 1 0 0 0\n", W},
      {"nothing after the read's count", "ALIGNMENT 1 0 0 0 r 1 10 (0)\n", W + " (2)"},
      {"no contig after C", "ALIGNMENT 1 0 0 0 r 1 10 (0) C\n", W + " (3)"},
      {"unknown contig", "ALIGNMENT 1 0 0 0 r 1 10 (0) Contig9 1 10 (0)\n",
       "This line refers to contig Contig9 which is not in this assembly"},
      {"read start", "ALIGNMENT 1 0 0 0 r x 10 (0) Contig1 1 10 (0)\n",
       F + "but unpadded read start isn't numeric"},
      {"read end", "ALIGNMENT 1 0 0 0 r 1 10x (0) Contig1 1 10 (0)\n",
       F + "but unpadded read end isn't numeric"},
      {"read count", "ALIGNMENT 1 0 0 0 r 1 10 (z) Contig1 1 10 (0)\n",
       F + "but # of read bases after end of alignment isn't numeric"},
      {"contig start", "ALIGNMENT 1 0 0 0 r 1 10 (0) Contig1 one 10 (0)\n",
       F + " but unpadded contig start was not numeric but was one"},
      {"contig end", "ALIGNMENT 1 0 0 0 r 1 10 (0) Contig1 1 ten (0)\n",
       F + "but unpadded contig end isn't numeric"},
      {"contig end ends the line", "ALIGNMENT 1 0 0 0 r 1 10 (0) Contig1 1 10\n",
       F + "but unpadded contig end isn't numeric"},
      {"discrepancy fields", "ALIGNMENT 1 0 0 0 r 1 10 (0) Contig1 1 10 (0)\nDISCREPANCY I 5\n",
       "should have been DISCREPANCY line but wrong number of arguments"},
      {"substitution fields", "ALIGNMENT 1 0 0 0 r 1 10 (0) Contig1 1 10 (0)\nDISCREPANCY S 5 A(0)\n",
       "should have been DISCREPANCY line but wrong number of arguments"},
      {"a substitution's position beyond int",
       "ALIGNMENT 1 0 0 0 r 1 10 (0) Contig1 1 10 (0)\nDISCREPANCY S 5 A(0) 99999999999\n",
       "should have been DISCREPANCY line but wrong number of arguments"},
      {"a substitution's position not a number", "ALIGNMENT 1 0 0 0 r 1 10 (0) Contig1 1 10 (0)\nDISCREPANCY s x5 A(0) 4\n",
       "should have been DISCREPANCY line but wrong number of arguments"},
      {"a discrepancy before any alignment", "DISCREPANCY I 5 A(0) 4\n",
       "a DISCREPANCY line comes before any ALIGNMENT line"},
      {"ALIGNMENTS", "ALIGNMENTS 1 0 0 0 r 1 10 (0) Contig1 1 10 (0)\n", "the line's first word is not ALIGNMENT"},
      {"a discrepancy type", "ALIGNMENT 1 0 0 0 r 1 10 (0) Contig1 1 10 (0)\nDISCREPANCY X 5 A(0) 4\n",
       "the discrepancy type X is none of S, D and I"},
      {"a read of the assembly", "ALIGNMENT 1 0 0 0 template000001.b1 1 10 (0) Contig1 1 10 (0)\n",
       "read template000001.b1 is already in the assembly"},
      {"a word too long", std::string("ALIGNMENT 1 0 0 0 " + std::string(5000, 'r') + " 1 10 (0) Contig1 1 10 (0)\n").c_str(),
       "a word of this line is longer than 4000 characters"},
  };
  addReadsProject p(20);
  for (const badAlignmentFile& row : aRows) {
    const std::string soText = row.szText;
    const std::string soFile = soText.compare(0, 1, "!") == 0
                                   ? soText.substr(1)
                                   : "BEGIN_PHDBALLS\n../phdball_dir/phd.ball.1\nEND_PHDBALLS\n" + soText;
    p.tree.writeFile("bad.alignments", soFile);
    const sorvelRun r = p.run({p.tree.soRoot_ + "/bad.alignments"});
    EXPECT_EQ(r.nStatus, 1) << row.szWhat;
    EXPECT_TRUE(bContains(r.soErr, row.szExpected)) << row.szWhat << "\n" << r.soErr.substr(0, 3000);
    if (soText.compare(0, 9, "ALIGNMENT") == 0 && soText.find('\n') + 1 == soText.size() &&
        !bContains(row.szExpected, "longer")) {
      EXPECT_TRUE(bContains(r.soErr, "at line 4.  Line:\n " + soText.substr(0, soText.find('\n') + 1) + "\n"))
          << row.szWhat << "\n" << r.soErr.substr(0, 3000);
    }
    EXPECT_FALSE(bFileExists(p.tree.soWork_ + "/sample.fasta.screen.ace.2")) << row.szWhat;
  }
  const sorvelRun r = p.run({p.tree.soRoot_ + "/bad.alignments"}, "Sanger");
  EXPECT_EQ(r.nStatus, 1);
  EXPECT_TRUE(bContains(r.soErr, "unrecognized chemistry: Sanger\n"));
  // an empty line of the list names a file that cannot be opened
  p.tree.writeFile("edit_dir/alignments.fof", "\n");
  const sorvelRun rEmpty = p.tree.run({"-addReads", "alignments.fof", "-chem", "unknown", "-ace", p.soAce});
  EXPECT_EQ(rEmpty.nStatus, 1);
  EXPECT_TRUE(bContains(rEmpty.soErr, "could not open file  due to error ")) << rEmpty.soErr;
}

// Discrepancy lines that contradict each other (an insertion of ten bases
// that runs past a later deletion) stop the run instead of misplacing bases.
TEST(AddReads, DiscrepanciesThatDisagreeWithTheirAlignmentAreAnError) {
  addReadsProject p(20);
  simulateReads(p.tree, p.soAce, "one", "--reads 1 --no-indels --strands fwd --seed 2");
  std::string soAlignments = soReadFile(p.tree.soRoot_ + "/one/alignments");
  soAlignments += "DISCREPANCY I-10 30 ACGTACGTAC(0) 20\nDISCREPANCY D 35 A(0) 40\n";
  p.tree.writeFile("bad.alignments", soAlignments);
  const sorvelRun r = p.run({p.tree.soRoot_ + "/bad.alignments"});
  EXPECT_EQ(r.nStatus, 1);
  EXPECT_TRUE(bContains(r.soErr, "cannot place read new00001 in contig ")) << r.soErr;
  EXPECT_TRUE(bContains(r.soErr, "(its alignment and discrepancy lines do not agree)"));
  EXPECT_FALSE(bFileExists(p.tree.soWork_ + "/sample.fasta.screen.ace.2"));
}

}  // namespace
