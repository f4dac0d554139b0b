// -diffChromosomes through the built program: the 25 chromosomes of two
// SNP-annotated genomes compared, deletions placed differently matched.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "genomeTestSupport.h"

namespace {

// Escape bytes that soMarked puts around each differing base; the expected output must match the
// program's own bytes exactly.
const char szMagenta[] = "\033[35m";
const char szNormal[] = "\033[m\033(B";

// Yields 25 names in a fixed order, chr1 to chr22 then chrM, chrX and chrY;
// IdenticalGenomesPrintNothing counts 25 "working on" lines from them.
std::vector<std::string> aChromosomeNames() {
  std::vector<std::string> a;
  for (int n = 1; n <= 22; ++n) a.push_back("chr" + std::to_string(n));
  for (const char* sz : {"chrM", "chrX", "chrY"}) a.push_back(sz);
  return a;
}

// here is r/a/b, there r/other, orig r/; every chromosome "ACGTACGT" unless
// given.
void writeGenomes(const genomeTree& tree, const std::map<std::string, std::string>& aHere,
                  const std::map<std::string, std::string>& aThere,
                  const std::map<std::string, std::string>& aOrig) {
  for (const std::string& so : aChromosomeNames()) {
    // Takes the map's sequence for this chromosome, or the default eight bases when the map lacks
    // it, so each test names only the chromosomes it changes.
    auto pick = [&](const std::map<std::string, std::string>& m) {
      auto it = m.find(so);
      return it == m.end() ? std::string("ACGTACGT") : it->second;
    };
    // Each file is a header line ">chrN" and one line of bases; the runs start in r/a/b, so there
    // is reached as ../../other and orig as ../../.
    tree.write("r/a/b/snp_" + so + ".fa", ">" + so + "\n" + pick(aHere) + "\n");
    tree.write("r/other/snp_" + so + ".fa", ">" + so + "\n" + pick(aThere) + "\n");
    tree.write("r/" + so + ".fa", ">" + so + "\n" + pick(aOrig) + "\n");
  }
}

// Wraps each base of soLine that differs from soOther at the same index in the two escapes;
// soOther must be at least as long as soLine. soMarked("ACITTN", "ACGTTN") marks only the I.
std::string soMarked(const std::string& soLine, const std::string& soOther) {
  std::string so;
  for (size_t n = 0; n < soLine.size(); ++n)
    so += soLine[n] == soOther[n] ? std::string(1, soLine[n]) : szMagenta + std::string(1, soLine[n]) + szNormal;
  return so;
}

TEST(DiffChromosomes, IdenticalGenomesPrintNothing) {
  genomeTree tree;
  writeGenomes(tree, {}, {}, {});
  const genomeRun r = tree.run("r/a/b", {"-diffChromosomes", "../../other"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_EQ(r.soOut, "");
  size_t nWorking = 0;
  // Searching again from n + 1 counts each occurrence once.
  for (size_t n = r.soErr.find("working on "); n != std::string::npos; n = r.soErr.find("working on ", n + 1))
    ++nWorking;
  EXPECT_EQ(nWorking, 25u);
  EXPECT_NE(r.soErr.find("working on snp_chrM.fa\n"), std::string::npos);
}

TEST(DiffChromosomes, ADeletionOnOneSideIsReportedWithItsWindow) {
  genomeTree tree;
  writeGenomes(tree, {{"chr3", "ACITT"}}, {{"chr3", "ACGTT"}}, {{"chr3", "ACGTT"}});
  const genomeRun r = tree.run("r/a/b", {"-diffChromosomes", "../../other"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_EQ(r.soOut, "\ndiscrepancy at snp_chr3.fa 3\n" + soMarked("ACITTN", "ACGTTN") + "\n" +
                         soMarked("ACGTTN", "ACITTN") + "\nACGTT\n");
}

TEST(DiffChromosomes, TheSameDeletionPlacedWithin50IsNotReported) {
  // the reference has T at 10, 11 and 12: a deletion of one T may be written
  // at any of them
  std::string soRef(40, 'A');
  // Indices 9 to 11 are positions 10 to 12.
  soRef.replace(9, 3, "TTT");
  std::string soThere = soRef, soHere = soRef;
  soThere[9] = 'J';   // position 10
  soHere[11] = 'J';   // position 12
  genomeTree tree;
  writeGenomes(tree, {{"chr1", soHere}}, {{"chr1", soThere}}, {{"chr1", soRef}});
  genomeRun r = tree.run("r/a/b", {"-diffChromosomes", "../../other"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  // Deletions two positions apart within the same run of T give no report.
  EXPECT_EQ(r.soOut, "");

  // 51 apart: both places are reported
  std::string soLong(120, 'A');
  soLong.replace(9, 1, "T");
  soLong.replace(60, 1, "T");
  std::string soThere2 = soLong, soHere2 = soLong;
  soThere2[9] = 'J';   // position 10
  soHere2[60] = 'J';   // position 61
  // Indices 10 to 59 become T on both sides but stay A in orig, so here and there differ only at
  // their J, positions 10 and 61.
  for (size_t n = 10; n < 60; ++n) soHere2[n] = soThere2[n] = 'T';
  genomeTree tree2;
  writeGenomes(tree2, {{"chr1", soHere2}}, {{"chr1", soThere2}}, {{"chr1", soLong}});
  r = tree2.run("r/a/b", {"-diffChromosomes", "../../other"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_NE(r.soOut.find("discrepancy at snp_chr1.fa 10\n"), std::string::npos) << r.soOut;
  EXPECT_NE(r.soOut.find("discrepancy at snp_chr1.fa 61\n"), std::string::npos) << r.soOut;
}

TEST(DiffChromosomes, LengthsThatDifferAreWarnedAboutAndAMissingOrigEndsTheRun) {
  genomeTree tree;
  writeGenomes(tree, {{"chr2", "ACGTACGTAA"}}, {}, {});
  genomeRun r = tree.run("r/a/b", {"-diffChromosomes", "../../other"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  // Each reported length is one more than the bases written: 10 bases give 11, the default 8 give
  // 9.
  EXPECT_NE(r.soOut.find("warning:  length difference.  here: 11 there: 9 orig: 9\n"), std::string::npos)
      << r.soOut;
  // position 9 compares here's A with the N after there's bases
  EXPECT_NE(r.soOut.find("discrepancy at snp_chr2.fa 9\n"), std::string::npos) << r.soOut;

  // chrY is the last name in aChromosomeNames; its missing orig file ends the run with status 1,
  // and the message gives the path as seen from r/a/b.
  std::filesystem::remove(tree.path("r/chrY.fa"));
  r = tree.run("r/a/b", {"-diffChromosomes", "../../other"});
  EXPECT_EQ(r.nStatus, 1);
  EXPECT_NE(r.soErr.find("could not open file ../../chrY.fa due to error No such file or directory"),
            std::string::npos)
      << r.soErr;
}

}  // namespace
