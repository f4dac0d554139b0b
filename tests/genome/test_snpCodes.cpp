// The code alphabet of SNP-annotated chromosomes and the conversion table
// written beside each of them.
#include <gtest/gtest.h>

#include <string>

#include "genomeTestSupport.h"
#include "snpCodes.h"
#include "snpGenome.h"
#include "vek_exception.h"

// a namespace of its own, so that the using-directive stays in this file
// in a unity build
namespace snpCodeTests {

using namespace snpCodes;

// Fills the code tables before every test, because the lookups and direct table reads below use
// them.
class SnpCodes : public ::testing::Test {
 protected:
  void SetUp() override { setSnpCodeTables(); }
};

TEST_F(SnpCodes, LettersOfOneRecord) {
  const struct {
    char cReference;
    const char* szAlleles;
    char cCode;
  } aCases[] = {
      {'A', "AG", 'R'},   {'G', "AG", 'r'},   {'A', "ACG", 'V'}, {'C', "ACG", 'v'},  {'G', "ACG", 'v'},
      {'A', "ACGT", 'N'}, {'T', "ACGT", 'N'}, {'C', "ACGT", 'N'}, {'A', "A", 'A'},   {'A', "AA", '?'},
      {'C', "CT", 'Y'},   {'T', "CT", 'y'},   {'C', "CGT", 'B'}, {'G', "CGT", 'b'},  {'A', "AGT", 'D'},
      {'T', "ACT", 'h'},
  };
  // When the reference is the first listed allele the code is upper-case, and otherwise
  // lower-case, as A/AG gives R and G/AG gives r. Four alleles give N either way, a lone allele
  // gives itself, and a doubled one gives '?'.
  for (const auto& c : aCases)
    EXPECT_EQ(cCodeOfSingleBaseRecord(c.cReference, c.szAlleles, "line"), c.cCode)
        << c.cReference << " " << c.szAlleles;
  // a repeated allele among three
  EXPECT_THROW(cCodeOfSingleBaseRecord('A', "AAG", "the record"), InputDataError);
}

TEST_F(SnpCodes, TwoAlleleTable) {
  const struct {
    char c1, c2, cCode;
  } aCases[] = {{'A', 'C', 'M'}, {'C', 'A', 'm'}, {'G', 'T', 'K'}, {'T', 'G', 'k'},
                {'A', 'N', '?'}, {'a', 'A', 'A'}, {'x', 'x', 'X'}, {'A', '-', '?'}};
  for (const auto& c : aCases)
    EXPECT_EQ(cAmbiguityTable[(unsigned char)c.c1][(unsigned char)c.c2], c.cCode) << c.c1 << c.c2;
}

TEST_F(SnpCodes, CombiningASecondRecord) {
  const struct {
    char cOld, cNew, cReference, cResult;
    bool bCombined;
  } aCases[] = {
      {'R', 'M', 'A', 'V', true},  {'m', 'y', 'C', 'h', true},  {'E', 'C', 'C', 'C', false},
      {'J', 'r', 'G', 'r', false}, {'A', 'R', 'A', 'R', false}, {'n', 'Y', 'C', 'Y', false},
      {'y', 'C', 'C', 'y', true},  {'R', 'r', 'G', 'r', true},  {'K', 'M', 'C', 'N', true},
  };
  for (const auto& c : aCases) {
    bool bCombined = !c.bCombined;
    // bCombined starts opposite to the expected value, so the check proves the call writes it.
    EXPECT_EQ(cCombineBases(c.cOld, c.cNew, c.cReference, bCombined), c.cResult) << c.cOld << c.cNew;
    EXPECT_EQ(bCombined, c.bCombined) << c.cOld << c.cNew;
  }
  bool bCombined = false;
  // An old letter 'e' cannot be combined.
  EXPECT_THROW(cCombineBases('e', 'A', 'A', bCombined), ProgramLogicError);
}

TEST_F(SnpCodes, ModifiedAndDeletionLetters) {
  // Plain bases of either case and 'n' are unmodified, and every letter in the second list is
  // modified.
  for (const char c : std::string("AaCcGgTtn")) EXPECT_FALSE(bIsModified(c)) << c;
  for (const char c : std::string("NMRrEIej?")) EXPECT_TRUE(bIsModified(c)) << c;
  for (const char c : std::string("EFIJ")) EXPECT_TRUE(bIsDeletionLetter(c)) << c;
  for (const char c : std::string("efijAN")) EXPECT_FALSE(bIsDeletionLetter(c)) << c;
  EXPECT_EQ(cDeletionTable[(unsigned char)'g'], 'I');
  EXPECT_EQ(cInsertionTable[(unsigned char)'T'], 'j');
}

TEST_F(SnpCodes, ConversionTables) {
  const struct {
    std::string soBases;
    const char* szTable;
  } aCases[] = {
      {std::string(1234, 'A'), "1234 0\n"},
      {"ACeGT", "2 1\n2 0\n"},
      {"ACee", "2 2\n"},
      {"eAC", "0 1\n2 0\n"},
      {"", "0 0\n"},
      {"AEyRnN", "6 0\n"},
  };
  genomeTree tree;
  snpGenome mode("", "", "");
  for (const auto& c : aCases) {
    std::string soText = ">chrT\n";
    // The FASTA is written 50 bases per line, so a table must count across lines.
    for (size_t n = 0; n < c.soBases.size(); n += 50) soText += c.soBases.substr(n, 50) + "\n";
    tree.write("snp_chrT.fa", soText);
    mode.writeConversionTable(tree.path("snp_chrT.fa"));
    // Each line pairs a run of other letters with the run of 'e' after it, and the last line ends
    // in 0: ACeGT gives 2 1 then 2 0, and an empty sequence gives 0 0.
    EXPECT_EQ(tree.read("snp_chrT.table"), c.szTable) << c.soBases;
  }
  // A path to snp_chrT.fasta, which was never written, is refused.
  EXPECT_THROW(mode.writeConversionTable(tree.path("snp_chrT.fasta")), InputDataError);
  tree.write("noHeader.fa", "ACGT\n");
  // A file without a '>' header is a ProgramLogicError.
  EXPECT_THROW(mode.writeConversionTable(tree.path("noHeader.fa")), ProgramLogicError);
}

}  // namespace snpCodeTests
