// The batch mode -selectRegions: an assembly of regions of reference
// sequences takes the reads aligned against the whole references; reads
// simulated in the regions land exactly at their places, alignments that
// meet no region are dropped with their discrepancy lines, and bad regions
// files and alignment lines end the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addReadsTestSupport.h"

namespace {

// A fresh project tree built by regions_project.py, with edit_dir as the directory the runs work
// in.
struct regionsProject {
  sorvelTestTree tree;
  regionsProject() {
    soRunCommand("/usr/bin/python3 " SORVEL_ADDREADS_TESTS "/regions_project.py make '" + tree.soRoot_ + "'");
    tree.soWork_ = tree.soRoot_ + "/edit_dir";
  }
  // Writes the one alignment file path into alignments.fof and runs -selectRegions on it, reading
  // regions.ace.1 and taking the regions file name given, "regions" by default.
  sorvelRun run(const std::string& soAlignments, const std::string& soRegions = "regions") {
    tree.writeFile("edit_dir/alignments.fof", soAlignments + "\n");
    return tree.run({"-selectRegions", soRegions, "-alignments", "alignments.fof", "-ace", "regions.ace.1"});
  }
};

TEST(SelectRegions, ReadsAlignedToTheReferencesLandInTheirRegionsAndTheirEntriesGoToANewPhdBall) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython is not installed";
  regionsProject p;
  // Thirty reads of 100 to 200 bases, with a fixed seed so every run simulates the same reads.
  simulateReads(p.tree, "regions.ace.1", "sim", "--reads 30 --length 100:200 --seed 41");
  const std::string soShifted = p.tree.soRoot_ + "/sim/shifted";
  // The shifted file, not sim/alignments, is what the run reads.
  soRunCommand("/usr/bin/python3 " SORVEL_ADDREADS_TESTS "/regions_project.py shift '" + p.tree.soRoot_ +
               "/sim/alignments' '" + soShifted + "'");
  // a spliced alignment is not read, and neither are its discrepancy lines
  p.tree.writeFile("sim/shifted", soReadFile(soShifted) + "SPLICED ALIGNMENT 9 0 0 0 x 1 9 (0) chrA 1001 1009 (0)\n"
                                                           "DISCREPANCY Q 5 A(0) 5\n");
  const sorvelRun r = p.run(soShifted);
  // On failure only the tail of stderr is shown: with 5000 characters it starts at offset 2000.
  ASSERT_EQ(r.nStatus, 0) << r.soErr.substr(r.soErr.size() > 3000 ? r.soErr.size() - 3000 : 0);
  // With --exact each read must sit at its true place in sim/truth, and the only line reported is
  // the matching consensus.
  EXPECT_EQ(aProblems(aCheckReads(p.tree, "regions.ace.1", "regions.ace.2", "sim/truth", "--exact")),
            std::vector<std::string>{"consensus same"});
  EXPECT_EQ(soReadFile(p.tree.soWork_ + "/newAceFile.fof"), p.tree.soWork_ + "/regions.ace.2\n");
  // The thirty new reads get entries new00001 to new00030 in a second phd ball, which the new ace
  // file lists relative to edit_dir.
  const std::string soBall = soReadFile(p.tree.soRoot_ + "/phdball_dir/phd.ball.2");
  EXPECT_TRUE(bContains(soBall, "BEGIN_SEQUENCE new00001 1\n"));
  EXPECT_TRUE(bContains(soBall, "BEGIN_SEQUENCE new00030 1\n"));
  EXPECT_TRUE(bContains(soReadFile(p.tree.soWork_ + "/regions.ace.2"), "\n../phdball_dir/phd.ball.2\n"));
  EXPECT_FALSE(bContains(soReadFile(p.tree.soWork_ + "/regions.ace.2"), "away"));
}

// One failing case: the lines added after the regions file's FASTA block, the alignment text after
// the phd ball header, and a piece its stderr must contain.
struct badInput {
  std::string soWhat, soRegionLines, soAlignment, soExpected;
};

TEST(SelectRegions, BadRegionLinesAndAlignmentLinesEndTheRun) {
  // Every alignment file starts with this phd ball list, so rows with no alignment text fail on
  // their regions lines alone.
  const std::string soHeader = "BEGIN_PHDBALLS\n../phdball_dir/phd.ball.1\nEND_PHDBALLS\n";
  const std::vector<badInput> aRows = {
      {"two tokens", "chrA 1,001\n", "", "line 5 with contents: chrA 1,001 should be of form (seq name) (start) (end) "
                                         "but it doesn't have 3 tokens"},
      {"start", "chrA 1x01 1,600\n", "", "Fatal Error: chrA 1x01 1,600 has start position 1x01 which is not numeric "
                                         "(seq name) (start pos) (end pos) such as chr1 125,201,573 125,201,764 "
                                         "(commas optional)"},
      {"end", "chrA 1,001 -\n", "", "Fatal Error: chrA 1,001 - has end position - which is not numeric "},
      {"no region", "chrA 1,002 1,601\n", "",
       "could not find contig corresponding with sequence with WR item indicating it came from sequence chrA at "
       "position 1002"},
      {"length", "chrA 1,001 1,700\n", "",
       "Fatal error: region chrA 1,001 1,700 has length 700 while existing contig Contig1 has length 600"},
      {"missing subject end", "", "ALIGNMENT 9 0 0 0 r 1 9 (0) chrA 1001\n",
       "Fatal error: line ALIGNMENT 9 0 0 0 r 1 9 (0) chrA 1001 has subject end =  which is not numeric"},
      {"discrepancy fields", "", "ALIGNMENT 9 0 0 0 r 1 9 (0) chrA 1001 1009 (0)\nDISCREPANCY D\n",
       " should have been a DISCREPANCY line but wrong number of tokens"},
  };
  // Each row gets its own project, so one row's files cannot affect the next.
  for (const badInput& row : aRows) {
    regionsProject p;
    p.tree.writeFile("edit_dir/regions", "BEGIN_SEQ_FASTA\nchrA chrA.fa\nEND_SEQ_FASTA\n\n" + row.soRegionLines);
    p.tree.writeFile("a", soHeader + row.soAlignment);
    const sorvelRun r = p.run(p.tree.soRoot_ + "/a");
    // A failed run exits with 1 and writes no regions.ace.2.
    EXPECT_EQ(r.nStatus, 1) << row.soWhat;
    EXPECT_TRUE(bContains(r.soErr, row.soExpected)) << row.soWhat << "\n" << r.soErr.substr(0, 2000);
    EXPECT_FALSE(bFileExists(p.tree.soWork_ + "/regions.ace.2")) << row.soWhat;
  }
}

}  // namespace
