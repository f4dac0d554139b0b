// -snpGenome through the built program: the annotated chromosomes, their
// conversion tables, filteredSnps.txt and the summary, on a small genome
// whose records show each rule once; then the ways a run is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "genomeTestSupport.h"

namespace {

// One UCSC SNP table line: the 18 columns from bin to weight.
std::string soSnpRecord(const std::string& soChrom, int n0Start, int nEnd, const std::string& soName,
                     const std::string& soStrand, const std::string& soRef, const std::string& soObserved,
                     const std::string& soClass, const std::string& soLocType, const std::string& soValid = "by-cluster",
                     const std::string& soWeight = "1") {
  // soRef fills both the NCBI and the UCSC reference columns, so no record built here has the two
  // disagree. The start is 0-based and the end exclusive: rsA's 1 to 3 covers the C and A at the
  // second and third bases of TCACAG.
  return "585\t" + soChrom + "\t" + std::to_string(n0Start) + "\t" + std::to_string(nEnd) + "\t" + soName +
         "\t0\t" + soStrand + "\t" + soRef + "\t" + soRef + "\t" + soObserved + "\tgenomic\t" + soClass + "\t" +
         soValid + "\t0\t0\tunknown\t" + soLocType + "\t" + soWeight + "\n";
}

// Puts n, as a decimal string, into the format's one %s or %12s slot, so that its alignment
// matches the program's summary. For example, 5 under "%12s" becomes eleven blanks and then 5.
// Anything past 199 characters is cut off.
std::string soSummaryLine(const char* szFormat, long n) {
  char sz[200];
  std::snprintf(sz, sizeof sz, szFormat, std::to_string(n).c_str());
  return sz;
}

// The header line of a UCSC SNP table.
const std::string soUcscHeader =
    "#bin\tchrom\tchromStart\tchromEnd\tname\tscore\tstrand\trefNCBI\trefUCSC\tobserved\tmolType\tclass\t"
    "valid\tavHet\tavHetSE\tfunc\tlocType\tweight\n";

// Four chromosomes, each showing a rule of reading: chrB has text after its name and its bases
// over two lines, read as GATAC; chrC holds an N; chrD is lower case with n's.
void writeGenome(const genomeTree& tree) {
  tree.write("g/chrA.fa", ">chrA\nTCACAG\n");
  tree.write("g/chrB.fa", ">chrB some description\nGAT\nAC\n");
  tree.write("g/chrC.fa", ">chrC\nACGTNCCTTAGG\n");
  tree.write("g/chrD.fa", ">chrD\nacg\ntnn\n");
  // The comment line and the blank line are passed over. Each entry names the chromosome, its
  // FASTA file and the annotated copy to write.
  tree.write("g/genome.txt",
             "# chromosome, reference, annotated copy\n"
             "chrA g/chrA.fa snp_chrA.fa\n"
             "chrB g/chrB.fa snp_chrB.fa\n"
             "\n"
             "chrC g/chrC.fa snp_chrC.fa\n"
             "chrD g/chrD.fa snp_chrD.fa\n");
  // A record whose valid column holds a value listed here is dropped. Of the records below, only
  // rsV (unknown) is dropped, while the header's own "valid" passes.
  tree.write("g/valid.txt", "unknown\n");
}

TEST(SnpGenome, AnnotatesEveryChromosomeAndListsEachCodedBase) {
  genomeTree tree;
  writeGenome(tree);
  std::string soTable = soUcscHeader;  // a record whose weight is not 1
  // The deleted CA at 0-based 1-3 is followed by another CA, so the same deletion also fits at
  // 3-5. It is written there, as F and E at 1-based 4 and 5.
  soTable += soSnpRecord("chrA", 1, 3, "rsA", "+", "CA", "-/CA", "deletion", "range");  // moves right
  // In GATAC the deleted AT is followed by an A, so it shifts one base to read TA at 1-based 3-4,
  // written J and E.
  soTable += soSnpRecord("chrB", 1, 3, "rsB", "+", "AT", "-/AT", "deletion", "range");  // moves, rotated
  // chrZ is not in the genome table, so its two records are skipped as one group.
  soTable += soSnpRecord("chrZ", 5, 6, "rsZ1", "+", "A", "A/G", "single", "exact");
  soTable += soSnpRecord("chrZ", 8, 9, "rsZ2", "+", "A", "A/G", "single", "exact");
  // On the minus strand A/G is taken as its complement T/C, so over the reference C the position
  // holds C and T.
  soTable += soSnpRecord("chrC", 1, 2, "rs1", "-", "C", "A/G", "single", "exact");   // C,T over C: Y
  soTable += soSnpRecord("chrC", 3, 4, "rs2", "-", "T", "A/G", "single", "exact");   // over T: y
  soTable += soSnpRecord("chrC", 4, 5, "rs3", "+", "N", "A/G", "single", "exact");   // over N: dropped
  // chrC has T at both 0-based 7 and 8, and deleting either gives the same sequence, so the
  // deletion shifts one base right.
  soTable += soSnpRecord("chrC", 7, 8, "rs4", "+", "T", "-/T", "deletion", "exact"); // moves to 9
  soTable += soSnpRecord("chrC", 8, 9, "rs5", "+", "T", "C/T", "single", "exact");   // over the deletion
  soTable += soSnpRecord("chrC", 9, 10, "rs6", "+", "A", "A/G", "single", "exact");  // R
  soTable += soSnpRecord("chrC", 9, 10, "rs7", "+", "A", "A/C", "single", "exact");  // R and M: V
  // The G at 0-based 10 is followed by another G, so the deletion lands on the last base, 1-based
  // 12, written I.
  soTable += soSnpRecord("chrC", 10, 11, "rs8", "+", "G", "-/G", "deletion", "exact"); // moves to 12
  // This C is followed by G, so it cannot shift; it is the one deletion of the five not counted as
  // moved.
  soTable += soSnpRecord("chrC", 1, 2, "rs9", "+", "C", "-/C", "deletion", "exact");  // over Y: Y stays
  soTable += soSnpRecord("chrC", 2, 3, "rsV", "+", "G", "A/G", "single", "exact", "unknown");  // excluded
  // A weight of 0 fails the weight filter.
  soTable += soSnpRecord("chrC", 2, 3, "rsW", "+", "G", "A/G", "single", "exact", "by-cluster", "0");
  // An insertion and then a single SNP over a two-base range: both reach the wanted-chromosome
  // count but not the final ten.
  soTable += soSnpRecord("chrC", 2, 3, "rsI", "+", "-", "-/A", "insertion", "between");
  soTable += soSnpRecord("chrC", 2, 4, "rsR", "+", "GT", "A/G", "single", "range");
  tree.write("g/snps.txt", soTable);

  const genomeRun r =
      tree.run("", {"-snpGenome", "g/snps.txt", "-genome", "g/genome.txt", "-valid", "g/valid.txt"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;

  // Header lines are kept whole, chrB's description included, and each sequence is written on one
  // line. chrD's lower-case bases are raised while its n's stay.
  EXPECT_EQ(tree.read("snp_chrA.fa"), ">chrA\nTCAFEG\n");
  EXPECT_EQ(tree.read("snp_chrB.fa"), ">chrB some description\nGAJEC\n");
  EXPECT_EQ(tree.read("snp_chrC.fa"), ">chrC\nAYGynCCTyVGI\n");
  EXPECT_EQ(tree.read("snp_chrD.fa"), ">chrD\nACGTnn\n");
  // Each table is the chromosome's length in bases, then 0. chrA keeps its 6 although two of its
  // bases now carry deletion codes.
  EXPECT_EQ(tree.read("snp_chrA.table"), "6 0\n");
  EXPECT_EQ(tree.read("snp_chrC.table"), "12 0\n");
  EXPECT_EQ(tree.read("snp_chrD.table"), "6 0\n");
  // Each line gives the chromosome, the 1-based position, the code, the reference base and the
  // record names. A moved deletion gets a line for each of its bases. rs3, rs4 and rs9 have no
  // line of their own, and the two records at chrC 10 share one.
  EXPECT_EQ(tree.read("filteredSnps.txt"),
            "chrA 4 F C rsA\n"
            "chrA 5 E A rsA\n"
            "chrB 3 J T rsB\n"
            "chrB 4 E A rsB\n"
            "chrC 2 Y C rs1\n"
            "chrC 4 y T rs2\n"
            "chrC 9 y T rs5\n"
            "chrC 10 V A rs7 rs6\n"
            "chrC 12 I G rs8\n");

  // These counts follow from the table. 18 lines are read: 17 records and the header. 17 pass
  // validation once rsV goes, and 15 pass weight once the header and rsW go. 13 remain after
  // chrZ's two. Of these, 6 are single exact and 5 are deletions; rsI and rsR fall out, and rs3 is
  // ignored because its allele lacks its reference, leaving 10. nSingleExact is printed twice.
  const std::vector<std::pair<const char*, long>> aSummary = {
      {"nNumberOfSnpRecordsRead =        %12s\n", 18},
      {"nNumberPassingValidationFilter = %12s\n", 17},
      {"nNumberPassingWeightFilter =     %12s\n", 15},
      {"nSnpLinesOfWantedChromosomes:    %12s\n", 13},
      {"nSingleExact:                    %12s\n", 6},
      {"nDeletions:                      %12s\n", 5},
      {"nPassingMostFilters =            %12s\n", 10},
      {"nPassingOverlapFilter =          %12s\n", 10},
      {"nPassingWantedChromosomeFilter = %12s\n", 10},
      {"nEntriesIgnoredDueToAlleleNotContainingReference = %s\n", 1},
      {"final filtered =                 %12s\n", 10},
      {"filtered deletions:              %12s\n", 5},
      {"filtered insertions:             %12s\n", 0},
      {"filtered substitutions:          %12s\n", 5},
      {"deletions moved (perhaps redund. %12s\n", 4},
      {"single but not exact:            %12s\n", 1},
      {"nSingleIgnoredBecauseAlleleIsStrange: %12s\n", 0},
      {"nDeletionAlleleBasesNotMatchingUCSC: %12s\n", 0},
      {"nPassingMostFiltersSingle:       %12s\n", 5},
      {"nPassingMostFiltersDeletion: %12s\n", 5},
      {"nDeletionAllelesBothNotEmpty:    %12s\n", 0},
      {"nDeletionAlleleBasesNotACGT:     %12s\n", 0},
      {"nSingleExact:                    %12s\n", 6},
      {"nMultipleSnpsSameLocation:       %12s\n", 2},
      {"nMultipleSubsSnpsSameLocation:   %12s\n", 1},
  };
  // All 25 lines must stand together, in this order, in the run's error stream.
  std::string soSummary;
  for (const auto& l : aSummary) soSummary += soSummaryLine(l.first, l.second);
  EXPECT_NE(r.soErr.find(soSummary), std::string::npos) << r.soErr;
  // one "skipping" for the group of records of a chromosome not in the genome table
  EXPECT_EQ(r.soErr.find("skipping chrZ\n"), r.soErr.rfind("skipping chrZ\n"));
  EXPECT_NE(r.soErr.find("skipping chrZ\n"), std::string::npos);
  // chrD, which has no record, is still processed and copied.
  EXPECT_NE(r.soErr.find("no snps for chrD so now processing it\n"), std::string::npos);
  // After the summary the run echoes the genome table's entries, starting with chrA's.
  EXPECT_NE(r.soErr.find("for output chromosomes, see:\nchrA g/chrA.fa snp_chrA.fa\n"), std::string::npos);
}

// Tables that place no record: every chromosome is copied as it is (N as n),
// with its conversion table, and the summary has all its lines.
TEST(SnpGenome, ChromosomesWithoutRecordsAreCopiedAndLongChromosomesWrapAt50) {
  // The cases differ only in their SNP table and the first three summary counts; every file
  // written must match the unannotated genome.
  const struct {
    const char* szName;
    std::string soTable;
    long nRead, nPassingValidation, nPassingWeight;
  } aCases[] = {
      {"a record of a chromosome the genome table lacks",
       soSnpRecord("chrZ", 1, 2, "rsZ", "+", "C", "C/T", "single", "exact"), 1, 1, 1},
      {"an empty table", "", 0, 0, 0},
      // with the weight filter on (the default) the header is a record whose weight is not 1
      {"a table of its header line", soUcscHeader, 1, 1, 0},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szName);
    genomeTree tree;
    writeGenome(tree);
    // A 100-base chrD on one line comes back as two lines of 50, while chrB's 5 bases, read from
    // two lines, come back on one.
    tree.write("g/chrD.fa", ">chrD\n" + std::string(100, 'C') + "\n");
    tree.write("g/snps.txt", c.soTable);
    const genomeRun r =
        tree.run("", {"-snpGenome", "g/snps.txt", "-genome", "g/genome.txt", "-valid", "g/valid.txt"});
    ASSERT_EQ(r.nStatus, 0) << r.soErr;
    EXPECT_EQ(tree.read("snp_chrA.fa"), ">chrA\nTCACAG\n");
    EXPECT_EQ(tree.read("snp_chrB.fa"), ">chrB some description\nGATAC\n");
    // chrC's N is written as n even when no record is placed.
    EXPECT_EQ(tree.read("snp_chrC.fa"), ">chrC\nACGTnCCTTAGG\n");
    EXPECT_EQ(tree.read("snp_chrD.fa"), ">chrD\n" + std::string(50, 'C') + "\n" + std::string(50, 'C') + "\n");
    EXPECT_EQ(tree.read("snp_chrA.table"), "6 0\n");
    EXPECT_EQ(tree.read("snp_chrB.table"), "5 0\n");
    EXPECT_EQ(tree.read("snp_chrC.table"), "12 0\n");
    EXPECT_EQ(tree.read("snp_chrD.table"), "100 0\n");
    EXPECT_EQ(tree.read("filteredSnps.txt"), "");
    for (const char* sz : {"chrA", "chrB", "chrC", "chrD"})
      EXPECT_NE(r.soErr.find(std::string("no snps for ") + sz + " so now processing it\n"), std::string::npos);
    const char* const aFormats[] = {
        "nNumberOfSnpRecordsRead =        %12s\n", "nNumberPassingValidationFilter = %12s\n",
        "nNumberPassingWeightFilter =     %12s\n", "nSnpLinesOfWantedChromosomes:    %12s\n",
        "nSingleExact:                    %12s\n", "nDeletions:                      %12s\n",
        "nPassingMostFilters =            %12s\n", "nPassingOverlapFilter =          %12s\n",
        "nPassingWantedChromosomeFilter = %12s\n", "nEntriesIgnoredDueToAlleleNotContainingReference = %s\n",
        "final filtered =                 %12s\n", "filtered deletions:              %12s\n",
        "filtered insertions:             %12s\n", "filtered substitutions:          %12s\n",
        "deletions moved (perhaps redund. %12s\n", "single but not exact:            %12s\n",
        "nSingleIgnoredBecauseAlleleIsStrange: %12s\n", "nDeletionAlleleBasesNotMatchingUCSC: %12s\n",
        "nPassingMostFiltersSingle:       %12s\n", "nPassingMostFiltersDeletion: %12s\n",
        "nDeletionAllelesBothNotEmpty:    %12s\n", "nDeletionAlleleBasesNotACGT:     %12s\n",
        "nSingleExact:                    %12s\n", "nMultipleSnpsSameLocation:       %12s\n",
        "nMultipleSubsSnpsSameLocation:   %12s\n",
    };
    const long aCounts[] = {c.nRead, c.nPassingValidation, c.nPassingWeight};
    std::string soSummary;
    // Only the first three counts vary by case; every later line is 0. For example, the
    // header-only table gives 1, 1, 0 and then zeros.
    for (size_t n = 0; n < 25; ++n) soSummary += soSummaryLine(aFormats[n], n < 3 ? aCounts[n] : 0);
    EXPECT_NE(r.soErr.find(soSummary), std::string::npos) << r.soErr;
  }
}

// Each case runs on a fresh tree and must end with status 1 and its message in the error stream.
TEST(SnpGenome, BadInputEndsTheRunWithItsReason) {
  // a single-base record whose start lies on chrA (TCACAG) but whose end
  // lies far beyond it
  const std::string soEndBeyond = soSnpRecord("chrA", 0, 1000, "rsE", "+", "T", "C/T", "single", "exact");
  // The message quotes the record without its newline.
  const std::string soEndBeyondMessage = "snp line: " + soEndBeyond.substr(0, soEndBeyond.size() - 1) +
                                         " says that in chrA pos 0 there is a snp but chromosome file g/chrA.fa "
                                         "does not have that many bases";
  // In the reference-mismatch case, rs1 on the plus strand claims G at chrC's 0-based 1, which
  // holds C; the message gives the place as 1-based 2.
  const struct {
    const char* szName;
    std::string soTable;
    const char* szMessage;
    const char* szUntouched;  // a file that must stay as it was written first, or null
  } aCases[] = {
      {"unsorted table",
       soSnpRecord("chrA", 1, 3, "rsA", "+", "CA", "-/CA", "deletion", "range") +
           soSnpRecord("chrC", 1, 2, "rs1", "-", "C", "A/G", "single", "exact") +
           soSnpRecord("chrA", 0, 1, "rsA2", "+", "T", "C/T", "single", "exact"),
       "line 3 of the SNP table g/snps.txt: chrA appears again after other chromosomes", "snp_chrA.fa"},
      {"reference mismatch", soSnpRecord("chrC", 1, 2, "rs1", "+", "G", "A/G", "single", "exact"),
       "ref sequence at 1-based chr pos 2 is C doesn't match ucsc G ncbi = G", nullptr},
      {"beyond the chromosome", soSnpRecord("chrA", 10, 11, "rsX", "+", "A", "A/G", "single", "exact"),
       "says that in chrA pos 10 there is a snp but chromosome file g/chrA.fa does not have that many bases",
       nullptr},
      {"end beyond the chromosome", soEndBeyond, soEndBeyondMessage.c_str(), nullptr},
      {"missing fields", "585\tchrA\t1\t2\trs1\n", "line 1 of the SNP table g/snps.txt has only 5 fields", nullptr},
  };
  for (const auto& c : aCases) {
    genomeTree tree;
    writeGenome(tree);
    tree.write("g/snps.txt", c.soTable);
    const genomeRun r =
        tree.run("", {"-snpGenome", "g/snps.txt", "-genome", "g/genome.txt", "-valid", "g/valid.txt"});
    EXPECT_EQ(r.nStatus, 1) << c.szName;
    EXPECT_NE(r.soErr.find(c.szMessage), std::string::npos) << c.szName << "\n" << r.soErr;
    if (c.szUntouched) EXPECT_EQ(tree.read(c.szUntouched), ">chrA\nTCAFEG\n") << c.szName;
  }
}

// Malformed records and files are the user's input at fault: the message
// names the file and the line, and no check of the program fails.
TEST(SnpGenome, MalformedInputIsAnInputErrorWithItsLine) {
  // A full record except that its start column is x1, which soSnpRecord's int start cannot
  // express.
  const std::string soStartNotANumber =
      "585\tchrA\tx1\t2\trs1\t0\t+\tC\tC\tC/T\tgenomic\tsingle\tby-cluster\t0\t0\tunknown\texact\t1\n";
  // In the deleted-bases case, rsA claims CA at 0-based 0-2 where chrA reads TC, so it is refused,
  // reported as 1-based 1-2.
  const struct {
    const char* szName;
    std::string soTable;
    std::string soGenome;  // empty: the usual genome table
    std::string soChrA;    // empty: the usual chrA.fa
    const char* szMessage;
    // When not empty, this is written to home/.sorvelrc; the header case uses it to turn the
    // weight filter off.
    std::string soSettings = "";      // the user's settings file
    bool bTableIsDirectory = false;   // the SNP table is a directory
  } aCases[] = {
      {"strand", soSnpRecord("chrA", 1, 2, "rs1", "x", "C", "C/T", "single", "exact"), "", "",
       "line 1 of the SNP table g/snps.txt: the strand x is neither + nor -"},
      {"start not a number", soStartNotANumber, "", "",
       "line 1 of the SNP table g/snps.txt: the chromosome start is not a number: x1"},
      {"two-base reference of a single SNP", soSnpRecord("chrA", 1, 2, "rs1", "+", "CA", "C/T", "single", "exact"), "",
       "", "line 1 of the SNP table g/snps.txt: the NCBI reference allele CA of a single base SNP is not one base"},
      {"location type of a deletion", soSnpRecord("chrA", 1, 3, "rsA", "+", "CA", "-/CA", "deletion", "between"), "",
       "", "line 1 of the SNP table g/snps.txt: the location type between of a deletion is neither exact nor range"},
      {"deleted bases not the chromosome's", soSnpRecord("chrA", 0, 2, "rsA", "+", "CA", "-/CA", "deletion", "range"),
       "", "", "line 1 of the SNP table g/snps.txt: the deleted bases CA are not the bases of the chromosome at 1-2"},
      {"chromosome without header", soSnpRecord("chrA", 1, 2, "rs1", "+", "C", "C/T", "single", "exact"), "",
       "TCACAG\n", "the chromosome file g/chrA.fa of chrA does not start with a FASTA header line"},
      // without the weight filter the header line is a record with a start that is no number
      {"header line, weight filter off", soUcscHeader, "", "",
       "line 1 of the SNP table g/snps.txt: the chromosome start is not a number: chromStart",
       "sorvel.snpGenomeFilterByWeight: false\n"},
      {"SNP table a directory", "", "", "", "SNP table g/snps.txt is a directory, not a file", "", true},
  };
  for (const auto& c : aCases) {
    genomeTree tree;
    writeGenome(tree);
    // A directory stands where the table would be, so the refusal comes from the path's kind
    // rather than any text.
    if (c.bTableIsDirectory)
      std::filesystem::create_directories(tree.path("g/snps.txt"));
    else
      tree.write("g/snps.txt", c.soTable);
    if (!c.soSettings.empty()) tree.write("home/.sorvelrc", c.soSettings);
    if (!c.soGenome.empty()) tree.write("g/genome.txt", c.soGenome == "\n" ? "" : c.soGenome);
    if (!c.soChrA.empty()) tree.write("g/chrA.fa", c.soChrA);
    const genomeRun r =
        tree.run("", {"-snpGenome", "g/snps.txt", "-genome", "g/genome.txt", "-valid", "g/valid.txt"});
    EXPECT_EQ(r.nStatus, 1) << c.szName;
    EXPECT_NE(r.soErr.find(c.szMessage), std::string::npos) << c.szName << "\n" << r.soErr;
    // Every case must end as an input error, never as the text of a failed internal check.
    EXPECT_EQ(r.soErr.find("Failed assertion"), std::string::npos) << c.szName << "\n" << r.soErr;
    // In each case the refusal comes before either the annotated chrA or filteredSnps.txt is
    // written.
    EXPECT_FALSE(tree.bExists("snp_chrA.fa")) << c.szName;
    EXPECT_FALSE(tree.bExists("filteredSnps.txt")) << c.szName;
  }
}

// A genome table that names no chromosome, empty or of comments only, is a
// genome of none: every record is skipped and no chromosome is written.
TEST(SnpGenome, AGenomeTableThatNamesNoChromosomeWritesNone) {
  // Two tables that name no chromosome: an empty one, and one with only a comment and a blank
  // line.
  for (const char* szGenome : {"", "# none\n\n"}) {
    SCOPED_TRACE(szGenome);
    genomeTree tree;
    writeGenome(tree);
    tree.write("g/genome.txt", szGenome);
    tree.write("g/snps.txt", soSnpRecord("chrA", 1, 2, "rs1", "+", "C", "C/T", "single", "exact") +
                                 soSnpRecord("chrB", 1, 2, "rs2", "+", "A", "A/T", "single", "exact"));
    const genomeRun r =
        tree.run("", {"-snpGenome", "g/snps.txt", "-genome", "g/genome.txt", "-valid", "g/valid.txt"});
    ASSERT_EQ(r.nStatus, 0) << r.soErr;
    // Each chromosome's records are skipped once, in table order.
    EXPECT_NE(r.soErr.find("skipping chrA\nskipping chrB\n"), std::string::npos) << r.soErr;
    EXPECT_NE(r.soErr.find(soSummaryLine("nSnpLinesOfWantedChromosomes:    %12s\n", 0)), std::string::npos);
    // 30 is the length of this heading with its leading newline, so the stream must end with it
    // and list no chromosome after it.
    EXPECT_EQ(r.soErr.substr(r.soErr.size() - 30), "\nfor output chromosomes, see:\n");
    // filteredSnps.txt is still written, empty.
    EXPECT_EQ(tree.read("filteredSnps.txt"), "");
    EXPECT_FALSE(tree.bExists("snp_chrA.fa"));
  }
}

TEST(SnpGenome, AGenomeTableLineWithoutItsAnnotatedFileIsRefusedBeforeAnythingIsWritten) {
  genomeTree tree;
  writeGenome(tree);
  // chrB's line has only two fields.
  tree.write("g/genome.txt", "chrA g/chrA.fa snp_chrA.fa\nchrB g/chrB.fa\n");
  tree.write("g/snps.txt", soSnpRecord("chrA", 1, 3, "rsA", "+", "CA", "-/CA", "deletion", "range"));
  const genomeRun r =
      tree.run("", {"-snpGenome", "g/snps.txt", "-genome", "g/genome.txt", "-valid", "g/valid.txt"});
  EXPECT_EQ(r.nStatus, 1);
  EXPECT_NE(r.soErr.find("line 2 of the genome table g/genome.txt needs 3 fields"), std::string::npos) << r.soErr;
  // The refusal comes before any output, although chrA's entry before it is complete and its
  // record valid.
  EXPECT_FALSE(tree.bExists("snp_chrA.fa"));
}

}  // namespace
