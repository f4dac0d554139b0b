// The batch mode -addAlignedSequence, with the pieces written by the
// skeffin stand-in from EMBOSS needle's (and stretcher's) alignments: a
// chimp piece with changed, deleted and inserted bases becomes a read whose
// unpadded bases are the piece's, beside the reference read, which keeps its
// bases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addReadsTestSupport.h"

namespace {

// Each instance builds its own regions project. All runs of one instance share its tree, so each
// run's output ace becomes the next run's input.
struct piecesProject {
  sorvelTestTree tree;
  std::string soHuman;  // the stretch of chrA that the reference read of Contig1 holds
  piecesProject() {
    soRunCommand("/usr/bin/python3 " SORVEL_ADDREADS_TESTS "/regions_project.py make '" + tree.soRoot_ + "'");
    tree.soWork_ = tree.soRoot_ + "/edit_dir";
    // ace_read.py ends each line with the read's bases after the last blank. rfind takes those
    // bases, and pop_back drops the trailing newline.
    const std::string so = soRunCommand("/usr/bin/python3 " SORVEL_ADDREADS_TESTS "/ace_read.py '" + tree.soWork_ +
                                        "/regions.ace.1' ref_chrA_1001");
    soHuman = so.substr(so.rfind(' ') + 1);
    soHuman.pop_back();
    // The header's start=1001 matches the 1001 in the reference read's name, and the whole read is
    // written as the human sequence the pieces are aligned against.
    tree.writeFile("human.fa", ">chrA start=1001\n" + soHuman + "\n");
  }
  // the chimp piece: human bases 101-400 with a change, two bases deleted
  // and three inserted
  std::string soChimp() const {
    // Offset 100 takes human bases 101-400. The base at 30 is flipped (to 'c' if it was 'a', else
    // to 'a', so it always differs), then 2 bases are erased at 80 and 3 inserted at 150, giving
    // 300 - 2 + 3 = 301 bases.
    std::string so = soHuman.substr(100, 300);
    so[30] = so[30] == 'a' ? 'c' : 'a';
    so.erase(80, 2);
    so.insert(150, "ggg");
    return so;
  }
  // Writes the query FASTA and returns the tool's standard output, which is the pieces text;
  // soProgram selects which aligner's alignment it converts.
  std::string soPieces(const std::string& soChimpFasta, const std::string& soProgram = "needle") {
    tree.writeFile("chimp.fa", soChimpFasta);
    return soRunCommand(SORVEL_ADDREADS_TESTS "/../../tools/stand-ins/skeffin/skeffin '" + tree.soRoot_ +
                        "/human.fa' '" + tree.soRoot_ + "/chimp.fa' --program " + soProgram);
  }
  sorvelRun run(const std::string& soPieces, const std::string& soPhd = "ref_chrA_1001.phd.1",
                const std::string& soAce = "regions.ace.1") {
    // The pieces file is overwritten on each call, so a run sees only the latest pieces.
    tree.writeFile("edit_dir/pieces", soPieces);
    return tree.run({"-addAlignedSequence", "pieces", "-phdWithWRItem", soPhd, "-ace", soAce});
  }
  // Returns one line per name in soNames, in that order, which is what the index-based checks in
  // the test rely on.
  std::string soReads(const std::string& soAce, const std::string& soNames) const {
    return soRunCommand("/usr/bin/python3 " SORVEL_ADDREADS_TESTS "/ace_read.py '" + tree.soWork_ + "/" + soAce + "' " +
                        soNames);
  }
};

TEST(AddAlignedSequence, APieceBecomesAReadWithThePiecesBasesBesideTheUnchangedReferenceRead) {
  if (!bHaveBiopython() || soRunCommand("command -v needle").empty()) GTEST_SKIP() << "Biopython or EMBOSS missing";
  piecesProject p;
  // a phd file of the piece's name is there already: it is not overwritten
  p.tree.writeFile("phd_dir/chimp_chrA_23459.phd.1", "someone else's\n");
  const std::string soPieces = p.soPieces(">chrA start=23459 strand=-\n" + p.soChimp() + "\n");
  ASSERT_TRUE(bContains(soPieces, "seq_length=")) << soPieces;
  const sorvelRun r = p.run(soPieces);
  // On failure, only the last 2000 characters of stderr are printed.
  ASSERT_EQ(r.nStatus, 0) << r.soErr.substr(r.soErr.size() > 2000 ? r.soErr.size() - 2000 : 0);
  EXPECT_TRUE(bContains(r.soErr, "Wrote new ace file: ./regions.ace.2\n"));
  const std::vector<std::string> aLines = aSplitLines(p.soReads("regions.ace.2", "chimp_chrA_23459 ref_chrA_1001"));
  ASSERT_EQ(aLines.size(), 2u);
  EXPECT_EQ(aLines[0].substr(aLines[0].rfind(' ') + 1), p.soChimp());
  // The piece's first base is the reference read's 101st, because soChimp starts at offset 100.
  EXPECT_TRUE(bContains(aLines[0], "chimp_chrA_23459 U 101 ")) << aLines[0];
  EXPECT_EQ(aLines[1].substr(aLines[1].rfind(' ') + 1), p.soHuman);
  // The existing .phd.1 keeps its text, and the new read's phd takes the next version, .phd.2.
  EXPECT_EQ(soReadFile(p.tree.soRoot_ + "/phd_dir/chimp_chrA_23459.phd.1"), "someone else's\n");
  const std::string soPhd = soReadFile(p.tree.soRoot_ + "/phd_dir/chimp_chrA_23459.phd.2");
  EXPECT_TRUE(bContains(soPhd, "part-of-chromosome sorvel ")) << soPhd;
  // end=23759 is start 23459 plus the piece's 301 unpadded bases minus one.
  EXPECT_TRUE(bContains(soPhd, "\nchimp chrA 1-based-chromosome-positions: start=23459 end=23759 strand=-\n")) << soPhd;
  EXPECT_TRUE(bContains(soReadFile(p.tree.soWork_ + "/regions.ace.2"), " PHD_FILE: chimp_chrA_23459.phd.2 "));
  // the same piece again: the read of that name is in the assembly now, so
  // the new one gets the next free name and both keep their bases
  const sorvelRun r2 = p.run(soPieces, "ref_chrA_1001.phd.1", "regions.ace.2");
  ASSERT_EQ(r2.nStatus, 0) << r2.soErr.substr(r2.soErr.size() > 2000 ? r2.soErr.size() - 2000 : 0);
  const std::vector<std::string> a2 =
      aSplitLines(p.soReads("regions.ace.3", "chimp_chrA_23459 chimp_chrA_23459_2 ref_chrA_1001"));
  ASSERT_EQ(a2.size(), 3u);
  for (const std::string& so : {a2[0], a2[1]}) EXPECT_EQ(so.substr(so.rfind(' ') + 1), p.soChimp()) << so;
  EXPECT_TRUE(bContains(a2[1], "chimp_chrA_23459_2 U ")) << a2[1];
  EXPECT_EQ(a2[2].substr(a2[2].rfind(' ') + 1), p.soHuman);
  // The renamed read's phd starts at version 1, since no file of that name existed before.
  EXPECT_TRUE(bFileExists(p.tree.soRoot_ + "/phd_dir/chimp_chrA_23459_2.phd.1"));
  // the pieces of stretcher's alignment make the same read
  const std::string soStretched = p.soPieces(">chrA start=23459 strand=-\n" + p.soChimp() + "\n", "stretcher");
  ASSERT_TRUE(bContains(soStretched, "seq_length=")) << soStretched;
  const sorvelRun r3 = p.run(soStretched, "ref_chrA_1001.phd.1", "regions.ace.3");
  ASSERT_EQ(r3.nStatus, 0) << r3.soErr.substr(r3.soErr.size() > 2000 ? r3.soErr.size() - 2000 : 0);
  // Two earlier runs took the base name and the _2 name, so this third read gets the _3 name.
  const std::vector<std::string> a3 = aSplitLines(p.soReads("regions.ace.4", "chimp_chrA_23459_3 ref_chrA_1001"));
  ASSERT_EQ(a3.size(), 2u);
  EXPECT_EQ(a3[0].substr(a3[0].rfind(' ') + 1), p.soChimp()) << a3[0];
  EXPECT_EQ(a3[1].substr(a3[1].rfind(' ') + 1), p.soHuman);
}

struct badPieces {
  std::string soWhat, soPieces, soPhd, soExpected;
};

TEST(AddAlignedSequence, BadPieceFilesEndTheRunBeforeAnythingIsSaved) {
  // A human header whose padded length of 4 matches the chimp header A, so rows that use it get
  // past the length check.
  const std::string H = ">chrA human_unpadded_chr_positions: start=1001 end=1004 desired_human_unpadded_chr_positions: "
                        "start=1001 end=1600 seq_length=4\n";
  piecesProject p;
  const std::string soFour = p.soHuman.substr(0, 4);
  // Differs from the reference's first base only, so the final row fails on the base comparison
  // alone.
  const std::string soWrong = std::string(soFour[0] == 'a' ? "c" : "a") + soFour.substr(1);
  const std::string A = ">chr13 chimp_unpadded_chr_positions: start=1 end=4 strand=+ padded_seq_length=4\n";
  // Each row is well formed up to the check it targets, so the expected message shows which check
  // stopped the run. Together with the missing regions.ace.2, it shows the run ended before
  // saving.
  const std::vector<badPieces> aRows = {
      {"empty", "", "ref_chrA_1001.phd.1", "premature end of pieces while looking for 1st line"},
      {"tokens", ">chr13 chimp_unpadded_chr_positions: start=1\n", "ref_chrA_1001.phd.1",
       "pieces chimp header line should have been of the form: >chr13 chimp_unpadded_chr_positions: start=23459 "
       "end=24573 strand=+ padded_seq_length=459\nbut did not have enough tokens:\n>chr13"},
      {"strand", ">chr13 chimp_unpadded_chr_positions: start=1 end=4 strand=x padded_seq_length=4\n",
       "ref_chrA_1001.phd.1", " but \"strand=\" was not followed by + or -.  Line:\n"},
      {"no chimp bases", A, "ref_chrA_1001.phd.1", "premature end of file pieces while reading chimp sequence"},
      {"lengths", A + soFour + "\n" + ">chrA human_unpadded_chr_positions: start=1001 end=1004 "
                  "desired_human_unpadded_chr_positions: start=1001 end=1600 seq_length=5\n" + soFour + "\n",
       "ref_chrA_1001.phd.1", "chimp says padded length is 4 and human says 5 but they should be equal"},
      {"human start", A + soFour + "\n" + ">chrA human_unpadded_chr_positions: start=x end=1004 "
                      "desired_human_unpadded_chr_positions: start=1001 end=1600 seq_length=4\n" + soFour + "\n",
       "ref_chrA_1001.phd.1", "but human start wasn't numeric line:\n"},
      {"no reference read", A + soFour + "\n" + H + soFour + "\n", "nosuch.phd.1",
       "there is no read nosuch (of -phdWithWRItem nosuch.phd.1) in the assembly"},
      {"a human base the reference read lacks", A + soFour + "\n" + H + soWrong + "\n", "ref_chrA_1001.phd.1",
       "where the reference read ref_chrA_1001 has "},
  };
  // All rows share one project and each reads regions.ace.1. Because no row saves, the absence of
  // regions.ace.2 is checked again after every row.
  for (const badPieces& row : aRows) {
    const sorvelRun r = p.run(row.soPieces, row.soPhd);
    // Status must be exactly 1, not just nonzero.
    EXPECT_EQ(r.nStatus, 1) << row.soWhat;
    EXPECT_TRUE(bContains(r.soErr, row.soExpected)) << row.soWhat << "\n" << r.soErr.substr(0, 2000);
    EXPECT_FALSE(bFileExists(p.tree.soWork_ + "/regions.ace.2")) << row.soWhat;
  }
}

}  // namespace
