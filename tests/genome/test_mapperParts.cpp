// The pieces of the mapper comparison in process: the chromosome table and
// exomic regions, CIGAR walks, pair lines, SAM FLAG categories, edit
// distances and repeat summaries, the pair counters.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cigarStrings.h"
#include "genomeTestSupport.h"
#include "mapperLines.h"
#include "mapperReference.h"
#include "pairCategories.h"
#include "vek_exception.h"

namespace {

// chr1 1..1000 and chr2 1001..1500 after two lines of header; chr1's bases
// are the text given (a blank at index 0 added by the loader).
struct smallGenome {
  // Every fixture file is written here and the loaders get its paths. Later tests write more files
  // into the same tree and load them by path.
  genomeTree tree;
  // The defaults make chr1 1000 'A' and chr2 500 'C', which match the COORDS lines of the table.
  // The one exomic region is chr2:490-500.
  explicit smallGenome(const std::string& soChr1 = std::string(1000, 'A'),
                       const std::string& soChr2 = std::string(500, 'C'),
                       const std::string& soExons = "chr2:490-500\n") {
    // The loaders keep what they read behind free functions, so that state is reset before each
    // smallGenome loads its own.
    resetMapperReference();
    tree.write("chr1.fa", soFasta("chr1", soChr1));
    tree.write("chr2.fa", soFasta("chr2", soChr2));
    // The file of files names one FASTA per line and ends in an empty line, which the genome
    // loader has to pass over.
    tree.write("ref.fof", tree.path("chr1.fa") + "\n" + tree.path("chr2.fa") + "\n\n");
    // Only the '>' lines between the two header lines and START_ALIGNMENTS form the table, so chr9
    // is never loaded. The first test checks this through the count of 2.
    tree.write("table.tvout",
               "header one\nheader two\n>chr1  COORDS:1-1000\n>chr2  COORDS:1001-1500\nSTART_ALIGNMENTS 0\n"
               ">chr9  COORDS:1501-1600\n");
    tree.write("exons.txt", soExons);
    loadHumanGenome(tree.path("ref.fof"));
    setUpConversionTable(tree.path("table.tvout"));
    // Region lines name chromosomes and are converted through the table, so the regions are loaded
    // after setUpConversionTable.
    loadExomicRegions(tree.path("exons.txt"));
  }
};

// Runs f and returns the message of an E it throws, or "no failure" if f returns. An exception of
// any other type is not caught and fails the test, so each check also pins the exception class.
template <class E, class F>
std::string soFailure(F f) {
  try {
    f();
  } catch (const E& e) {
    return e.szGetMessage();
  }
  return "no failure";
}

TEST(MapperReference, ChromosomeTableConvertsBothWays) {
  smallGenome g;
  EXPECT_EQ(nNumberOfTableChromosomes(), 2);  // the '>' line after the table is not read
  // chr2's COORDS begin at 1001, so position p on chr2 is genomic 1000 + p.
  EXPECT_EQ(lGetGenomic("chr2", 1), 1001);
  std::string soChr;
  int64_t lPos = 0;
  const struct {
    int64_t lGenomic;
    const char* szChr;
    int64_t lPos;
  } aCases[] = {{1, "chr1", 1}, {1000, "chr1", 1000}, {1001, "chr2", 1}, {1500, "chr2", 500}};
  for (const auto& c : aCases) {
    genomicToChrAndChrPos(c.lGenomic, soChr, lPos);
    EXPECT_EQ(soChr, c.szChr);
    EXPECT_EQ(lPos, c.lPos);
  }
  // 1501 is one past chr2's end. chr9 would cover it, but its line follows START_ALIGNMENTS.
  EXPECT_NE(soFailure<InputDataError>([&] { genomicToChrAndChrPos(1501, soChr, lPos); })
                .find("genomicToChrAndChrPos with lGenomic = 1501 but couldn't find chromosome/chr pos"),
            std::string::npos);
  EXPECT_NE(soFailure<InputDataError>([] { lGetGenomic("chrX", 1); }).find("couldn't find chromosome chrX"),
            std::string::npos);
  // positions beyond 2^31 stay exact
  resetMapperReference();
  // The range starts past both 2^31 and 2^32, so a 32-bit int could not hold these positions.
  g.tree.write("big.tvout", ">chrBig  COORDS:3000000001-3100000000\n");
  setUpConversionTable(g.tree.path("big.tvout"));
  // Genomic = first + position - 1, here 3000000001 + 50000000 - 1 = 3050000000.
  EXPECT_EQ(lGetGenomic("chrBig", 50000000), 3050000000LL);
  genomicToChrAndChrPos(3099999999LL, soChr, lPos);
  // Back again: 3099999999 - 3000000001 + 1 = 99999999.
  EXPECT_EQ(lPos, 99999999);
}

TEST(MapperReference, BasesAndHeaderNames) {
  smallGenome g("acgtNN");
  // The lower-case bases come back upper-cased behind a blank, so chromosome position 1 is string
  // index 1.
  EXPECT_EQ(soGetChromosomeBases("chr1"), " ACGTNN");
  // Pads '-' are not counted: "ab-c--d" has 7 characters and 3 pads, leaving 4.
  EXPECT_EQ(nGetNumberOfNonPads("ab-c--d"), 4);
  EXPECT_EQ(nGetNumberOfNonPads(""), 0);
  // a header with a description is loaded under the whole text
  resetMapperReference();
  g.tree.write("desc.fa", ">chrD some words\nACGT\n");
  g.tree.write("desc.fof", g.tree.path("desc.fa") + "\n");
  loadHumanGenome(g.tree.path("desc.fof"));
  EXPECT_EQ(soGetChromosomeBases("chrD some words"), " ACGT");
  // A lookup by the first word of that header finds no bases, so the name is not cut at the blank.
  EXPECT_NE(soFailure<InputDataError>([] { soGetChromosomeBases("chrD"); })
                .find("chromosome chrD is in the read mapper's chromosome table, but no reference file holds its bases"),
            std::string::npos);
  // a second sequence in one file is refused rather than read as bases
  g.tree.write("two.fa", ">a\nAC\n>b\nGT\n");
  // Two '>' headers in one FASTA make the load fail instead of joining both into one chromosome.
  g.tree.write("two.fof", g.tree.path("two.fa") + "\n");
  EXPECT_NE(soFailure<InputDataError>([&] { loadHumanGenome(g.tree.path("two.fof")); })
                .find("holds more than one sequence"),
            std::string::npos);
  // An empty path to the file of files is an InputDataError that names the command-line option.
  EXPECT_NE(soFailure<InputDataError>([] { loadHumanGenome(""); })
                .find("You must specify -referenceFOF (reference fof) on the command line"),
            std::string::npos);
}

TEST(MapperReference, ExomicRegionOverlaps) {
  // chr2 starts at 1001: chr2:200-300 is 1150..1350 after widening
  smallGenome g(std::string(1000, 'A'), std::string(500, 'C'), "chr1:200-300\nchr2:200-300\n\n");
  // The trailing blank lines add no region.
  EXPECT_EQ(nNumberOfExomicRegions(), 2);
  const struct {
    int64_t a, b;
    char c;
  } aCases[] = {
      {150, 225, 'x'},   // 76 positions
      {301, 400, 's'},   // exactly 50 (301..350)
      {300, 400, 'x'},   // 51
      {1, 149, 'n'},     // ends one before the region
      {100, 160, 's'},   // starts before the first region
      {1100, 1175, 's'}, // second region 1150..1350
      {1400, 1475, 'n'},
  };
  // In these cases a hit sharing more than 50 positions with a widened region is 'x', one sharing
  // 1 to 50 is 's', and one sharing none is 'n'. chr1:200-300 widens to 150..350, so 300..400
  // shares 51 positions and is 'x', while 301..400 shares 50 and is 's'.
  for (const auto& c : aCases) EXPECT_EQ(cHitHasExomic(c.a, c.b), c.c) << c.a << ".." << c.b;
  resetMapperReference();
  // With the state reset and nothing loaded, the lookup answers 'n' rather than failing.
  EXPECT_EQ(cHitHasExomic(1, 100), 'n');
  setUpConversionTable(g.tree.path("table.tvout"));
  // The three bad files hold a blank instead of ':', a range without '-last', and a well-formed
  // region on a chromosome that is not in the table.
  g.tree.write("bad1.txt", "chr1 200-300\n");
  g.tree.write("bad2.txt", "chr1:200\n");
  g.tree.write("bad3.txt", "chrZ:1-2\n");
  EXPECT_NE(soFailure<InputDataError>([&] { loadExomicRegions(g.tree.path("bad1.txt")); })
                .find("line 1 of the exomic regions file " + g.tree.path("bad1.txt") +
                      ": chr1 200-300 is not a region of the form chromosome:first-last"),
            std::string::npos);
  EXPECT_NE(soFailure<InputDataError>([&] { loadExomicRegions(g.tree.path("bad2.txt")); })
                .find("chr1:200 is not a region of the form chromosome:first-last"),
            std::string::npos);
  // This message is compared whole rather than searched, so the location text appended to it must
  // match exactly too.
  EXPECT_EQ(soFailure<InputDataError>([&] { loadExomicRegions(g.tree.path("bad3.txt")); }),
            "couldn't find chromosome chrZ\n(File 'compareTarvex', line 170)");
  // an empty file: no regions, and nothing is exomic
  resetMapperReference();
  setUpConversionTable(g.tree.path("table.tvout"));
  g.tree.write("none.txt", "");
  // An empty region file is accepted and loads nothing.
  loadExomicRegions(g.tree.path("none.txt"));
  EXPECT_EQ(nNumberOfExomicRegions(), 0);
  // With no regions, every case above, the 'x' and 's' ones included, is 'n'.
  for (const auto& c : aCases) EXPECT_EQ(cHitHasExomic(c.a, c.b), 'n') << c.a << ".." << c.b;
}

TEST(CigarStrings, WalksAndRewrites) {
  size_t nPos = 0;
  char c;
  int n;
  std::string soTokens;
  while (bMoreTokens("10M2I64M", nPos, c, n)) soTokens += std::to_string(n) + c + ",";
  // Each call hands out one length and operation and advances nPos. The call returns false once
  // nPos reaches the end.
  EXPECT_EQ(soTokens, "10M,2I,64M,");
  // A finished walk leaves nPos at the end, so it is set back to 0 before another walk.
  nPos = 0;
  // A CIGAR that opens on a letter instead of a digit is an InputDataError naming position 0 and
  // the letter.
  EXPECT_NE(soFailure<InputDataError>([&] { bMoreTokens("M10", nPos, c, n); })
                .find("cigar M10 pos 0 was expected to be a digit but was M"),
            std::string::npos);
  nPos = 0;
  // Digits that run to the end with no operation letter trip an internal check and raise a
  // ProgramLogicError instead.
  EXPECT_NE(soFailure<ProgramLogicError>([&] { bMoreTokens("76", nPos, c, n); }).find("n < soCigar.length()"),
            std::string::npos);

  const struct {
    const char* szCigar;
    int nReadLength;
    // An insertion at either end becomes a soft clip, so 2I74M becomes 2S74M and 3I becomes 3S.
    // Inner insertions stay.
    const char* szTerminalIToS;
    // Soft clips become matches merged with their neighbour, as 3S10M2I5M4S gives 3 + 10 = 13M and
    // 5 + 4 = 9M. Terminal insertions are untouched.
    const char* szClippingConverted;
    // These are the S lengths at each end; an insertion at an end counts as no clipping.
    int nLeft, nRight;
    int nCategory;
  } aCases[] = {
      {"5S66M3D5M", 76, "5S66M3D5M", "71M3D5M", 5, 0, 3},
      {"2I74M", 76, "2S74M", "2I74M", 0, 0, 3},
      {"70M6I", 76, "70M6S", "70M6I", 0, 0, 3},
      {"3I", 3, "3S", "3I", 0, 0, 3},
      {"70M2I4M", 76, "70M2I4M", "70M2I4M", 0, 0, 3},
      {"5S71M", 76, "5S71M", "76M", 5, 0, 1},
      {"71M5S", 76, "71M5S", "76M", 0, 5, 1},
      {"10M2D66M", 76, "10M2D66M", "10M2D66M", 0, 0, 3},
      {"3S10M2I5M4S", 24, "3S10M2I5M4S", "13M2I9M", 3, 4, 3},
      {"5S66M5S", 76, "5S66M5S", "76M", 5, 5, 1},
      {"76M", 76, "76M", "76M", 0, 0, 2},
      {"12S64M", 76, "12S64M", "76M", 12, 0, 1},
  };
  for (const auto& k : aCases) {
    SCOPED_TRACE(k.szCigar);
    EXPECT_EQ(nGetReadLengthFromCigar(k.szCigar), k.nReadLength);
    std::string so = k.szCigar;
    convertTerminalIToS(so);
    EXPECT_EQ(so, k.szTerminalIToS);
    EXPECT_EQ(soConvertClipping(k.szCigar), k.szClippingConverted);
    // Starting at -9 shows that getClipping writes both outputs, zeros included.
    int nLeft = -9, nRight = -9;
    getClipping(k.szCigar, nLeft, nRight);
    EXPECT_EQ(nLeft, k.nLeft);
    EXPECT_EQ(nRight, k.nRight);
    EXPECT_EQ(nGetCigarCategory(k.szCigar), k.nCategory);
  }
  EXPECT_EQ(nGetReadLengthFromCigar("*"), 0);
  EXPECT_EQ(nGetCigarCategory("5S60M2I9M"), 3);
  EXPECT_EQ(nGetCigarCategory("76M5S"), 1);
  // An empty CIGAR fails the check on its last character.
  EXPECT_NE(soFailure<ProgramLogicError>([] { nGetCigarCategory(""); }).find("soCigar.cGetLastChar() == 'M'"),
            std::string::npos);

  int l, r;
  // The two '#' bases at read positions 1 and 2 are cut, leaving the one-based range 3..76. All
  // '#' leaves -1 at both ends.
  getQualityUnclipped("##" + std::string(74, 'I'), l, r);
  EXPECT_EQ(l, 3);
  EXPECT_EQ(r, 76);
  getQualityUnclipped("#####", l, r);
  EXPECT_EQ(l, -1);
  EXPECT_EQ(r, -1);

  std::string soRead, soGenome;
  // The fake read and genome strings of 3S70M3S turn back into the same CIGAR.
  convertToFakeIndelStrings("3S70M3S", soRead, soGenome);
  EXPECT_EQ(soGetCigarFromIndelStrings(soRead, soGenome), "3S70M3S");
  // Keeping read positions 4 to 73 drops the three clipped bases at each end, which leaves 76 - 6
  // = 70 columns.
  clipUsingUnclippedReadPositions(soRead, soGenome, 4, 73);
  EXPECT_EQ(soGetCigarFromIndelStrings(soRead, soGenome), "70M");
  EXPECT_EQ(soGetQualityClippedNewCigar(4, 73, "3S70M3S"), "70M");
  // A range covering the whole read leaves the CIGAR, deletion included, as it was.
  EXPECT_EQ(soGetQualityClippedNewCigar(1, 76, "10M2D66M"), "10M2D66M");
  // No columns at all give "0M", not an empty CIGAR.
  EXPECT_EQ(soGetCigarFromIndelStrings("", ""), "0M");
  // A 36-base CIGAR is refused with a ProgramLogicError.
  EXPECT_NE(soFailure<ProgramLogicError>([] {
              std::string a, b;
              convertToFakeIndelStrings("36M", a, b);
            }).find("false"),
            std::string::npos);
  soRead.clear();
  soGenome.clear();
  convertToFakeIndelStrings("76M", soRead, soGenome);
  EXPECT_EQ(soRead, std::string(76, 'b'));
}

// The CIGAR clipped to a range of read positions, walked on the CIGAR
// itself, is the CIGAR of the alignment columns kept, on random CIGARs of
// every operation (zero lengths and deletions at either end included) and
// ranges inside, across and outside the read.
TEST(CigarStrings, QualityClippedCigarIsThatOfTheColumnsKept) {
  // The fixed seed makes the 3000 CIGARs the same on every run, so a printed failure can be
  // repeated.
  std::mt19937 random(11);
  const char acOperations[] = {'M', 'I', 'D', 'S'};
  for (int nCase = 0; nCase < 3000; ++nCase) {
    std::string soCigar;
    int nColumns = 0;
    // Operations are added until the lengths reach 76, and after that each round stops with chance
    // one in three. Lengths run from 0 to 24 over M, I, D and S, so zero lengths and end deletions
    // occur.
    while (nColumns < 76 || random() % 3 != 0) {
      const int n = (int)(random() % 25);
      soCigar += std::to_string(n) + acOperations[random() % 4];
      nColumns += n;
    }
    // Both ends fall in -3..96, so ranges can start before position 1, end past 76, lie wholly
    // outside, or have first after last.
    int n1First = (int)(random() % 100) - 3, n1Last = (int)(random() % 100) - 3;
    if (random() % 2) std::swap(n1First, n1Last);
    std::string soRead, soGenome;
    convertToFakeIndelStrings(soCigar, soRead, soGenome);
    // fake strings show a clip as 's' on both: a column of neither is no alignment
    if (soRead.find_first_not_of("bs-") != std::string::npos) continue;
    clipUsingUnclippedReadPositions(soRead, soGenome, n1First, n1Last);
    // ASSERT stops at the first differing case and prints its CIGAR and range.
    ASSERT_EQ(soGetQualityClippedNewCigar(n1First, n1Last, soCigar), soGetCigarFromIndelStrings(soRead, soGenome))
        << soCigar << " " << n1First << " " << n1Last;
  }
}

TEST(CigarStrings, UnclippedRangesAndNewClipping) {
  const struct {
    const char *szRead, *szGenome;
    int nLeft, nRight;
  } aStrings[] = {{"ACGTAC", "--GTAC", 3, 6}, {"ACGTAC", "ACGT--", 1, 4}, {"AC-TAC", "ACGTA-", 1, 4},
                  {"ACGT", "ACGT", 1, 4}};
  // The range runs over read positions, counting read bases only, from the first to the last
  // column whose genome is not a pad. In AC-TAC over ACGTA-, the fifth read base faces '-', so the
  // range is 1..4.
  for (const auto& c : aStrings) {
    int l = -9, r = -9;
    getUnclipped(c.szRead, c.szGenome, l, r);
    EXPECT_EQ(l, c.nLeft) << c.szRead << " " << c.szGenome;
    EXPECT_EQ(r, c.nRight) << c.szRead << " " << c.szGenome;
  }
  const struct {
    const char* szCigar;
    int nLeft, nRight;
  } aCigars[] = {{"76M", 1, 76}, {"5S71M", 6, 76}, {"5S66M5S", 6, 71}, {"10M2D66M", 1, 76}, {"70M2I4S", 1, 72}};
  for (const auto& c : aCigars) {
    int l = -9, r = -9;
    getUnclipped(c.szCigar, l, r);
    EXPECT_EQ(l, c.nLeft) << c.szCigar;
    EXPECT_EQ(r, c.nRight) << c.szCigar;
  }
  int l = -9, r = -9;
  // The CIGAR form needs a 76-base read.
  EXPECT_NE(soFailure<ProgramLogicError>([&] { getUnclipped("36M", l, r); }).find("nBasesInRead == 76"),
            std::string::npos);
  // two bases clipped at the left, one at the right: their genome bases go
  std::string soRead = "ACGTAC", soGenome = "ACGTAC";
  modifyClipping(soRead, soGenome, 2, 1);
  EXPECT_EQ(soRead, "ACGTAC");
  // Clipping pads only the genome string; the read keeps every letter.
  EXPECT_EQ(soGenome, "--GTA-");
  soRead = "AC-TAC";
  soGenome = "ACGTAC";
  modifyClipping(soRead, soGenome, 2, 0);  // the deletion column before the kept part goes
  EXPECT_EQ(soRead, "ACTAC");
  EXPECT_EQ(soGenome, "--TAC");
  soRead = soGenome = "ACG";
  // Clipping two columns from each end of three is refused.
  EXPECT_NE(soFailure<ProgramLogicError>([&] { modifyClipping(soRead, soGenome, 2, 2); }).find("false"),
            std::string::npos);
}

TEST(CigarStrings, IndelStringsOfRealBasesStayOnTheChromosome) {
  // chr1 = ACGT repeated; a read soft-clipped over the chromosome's start
  std::string soChr1;
  // 250 copies of ACGT give chr1 the full 1000 bases of its table range.
  for (int n = 0; n < 250; ++n) soChr1 += "ACGT";
  smallGenome g(soChr1);
  std::string soRead, soGenome;
  // The positions are the unclipped start and the aligned start, 1 + 2 clipped = 3. The genome
  // string covers all 9 columns from position 1, and the D column holds a base opposite the read's
  // pad.
  convertToIndelStrings("2S4M1D2M", "TTACGTGT", 1, 3, soRead, soGenome);
  EXPECT_EQ(soRead, "TTACGT-GT");
  EXPECT_EQ(soGenome, "ACGTACGTA");
  soRead.clear();
  soGenome.clear();
  // unclipped start 1 - 3: the three clipped bases lie before position 1
  convertToIndelStrings("3S5M", "GGGACGTA", -2, 1, soRead, soGenome);
  // Positions -2, -1 and 0 lie before the chromosome and come out as N, followed by ACGTA from
  // position 1.
  EXPECT_EQ(soGenome, "NNNACGTA");
}

TEST(EditDistance, BinsRepeatsAndSharedBases) {
  const struct {
    const char *szRead, *szGenome;
    int A, B;
    bool bHigh;
    int H, K;
    int aBins[4];
  } aCases[] = {
      {"ACGTACGT", "ACGAACGT", 1, 8, false, 0, 0, {0, 0, 0, 1}},
      {"ACGTACGT", "ACGAACGT", 1, 8, true, 1, 8, {0, 1, 0, 0}},
      {"ACG---TACGT", "ACGAAATACGT", 1, 8, false, 0, 0, {0, 0, 0, 1}},  // a 3-base deletion counts once
      {"ACGTACGT--", "ACGTACGTAA", 1, 8, false, 0, 0, {0, 0, 0, 1}},    // right after position 8: inside
      {"AGCGTACGT", "A-CGTACGT", 3, 9, false, 0, 0, {0, 0, 1, 0}},      // insertion at read position 2
      {"AGCGTACGT", "A-CGTACGT", 3, 9, true, 1, 9, {1, 0, 0, 0}},
  };
  // In these rows an edit inside A..B goes to bin 4, or to bin 2 when bHigh is set and H..K covers
  // it. The insertion at read position 2, outside A..B = 3..9, goes to bin 3, or to bin 1.
  for (const auto& c : aCases) {
    int b[4];
    getEditDistance(c.szRead, c.szGenome, c.A, c.B, c.bHigh, c.H, c.K, b[0], b[1], b[2], b[3]);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(b[n], c.aBins[n]) << c.szRead << " bin " << n + 1;
  }
  const struct {
    const char *szRead, *szGenome, *szRepeats;
  } aRepeats[] = {
      {"ACG-TT", "ACGATT", "(1,1)"},
      {"AC--ACACGT", "ACACACACGT", "(2,3)"},
      {"ACGT", "ACGT", "(0,0)"},
      {"ACGGTT", "ACG-TT", "(1,1)"},
      {"AC-GTT--", "ACAGTTAA", "(1,1;2,1)"},
  };
  // Each indel gives one parenthesised pair, pairs are joined by ';', and no indel gives (0,0). In
  // these rows the first number is the indel's length.
  for (const auto& c : aRepeats) EXPECT_EQ(soGetRepeats(c.szRead, c.szGenome), c.szRepeats) << c.szRead;
  // Read and genome strings of unequal length are refused.
  EXPECT_NE(soFailure<ProgramLogicError>([] { soGetRepeats("AC", "A"); }).find("soReadBasesWithIndels.length()"),
            std::string::npos);

  const std::string soBases(76, 'A');
  EXPECT_TRUE(bIsAnyBaseMappedToSameGenomic("76M", 1000, "76M", 1000, soBases));
  EXPECT_FALSE(bIsAnyBaseMappedToSameGenomic("76M", 1000, "76M", 2000, soBases));
  // Read base k is compared with read base k: the last case covers 1001..1075 in both alignments
  // yet shares no base. So here, counting from the first clipped base, base k sits at 995 + k - 1
  // in both.
  EXPECT_TRUE(bIsAnyBaseMappedToSameGenomic("5S71M", 995, "76M", 995, soBases));
  EXPECT_FALSE(bIsAnyBaseMappedToSameGenomic("76M", 1000, "76M", 1001, soBases));
}

// One alignment record: score, start, end, reference position and encoded columns, each led by a
// blank, then one 'I' quality per column. Records follow the read name.
std::string soRecord(int nScore, int nStart, int nEnd, const std::string& soRef, const std::string& soEncoded) {
  return " " + std::to_string(nScore) + " " + std::to_string(nStart) + " " + std::to_string(nEnd) + " " + soRef +
         " " + soEncoded + " " + std::string(soEncoded.size(), 'I');
}

TEST(MapperLines, PairLinesAndTheirCategories) {
  resetMapperReference();  // without a chromosome table, any coordinate is taken
  const std::string so76(76, 'A');
  tarvexPairLine p;
  // A single record leaves mate 2 unmapped. With no clipping, the unclipped start is the position
  // 1000 and the span is 76.
  parseTarvexLine("pairA" + soRecord(7, 1, 76, "1000", so76), p);
  EXPECT_EQ(p.soName, "pairA");
  EXPECT_EQ(p.nNumberOfMappedReads, 1);
  EXPECT_FALSE(p.aMate[0].bComplemented);
  EXPECT_EQ(p.aMate[0].lGenomic, 1000);
  EXPECT_EQ(p.aMate[0].soCigar, "76M");
  EXPECT_EQ(p.aMate[0].lUnclippedStart, 1000);
  EXPECT_EQ(p.aMate[0].lSpan, 76);
  EXPECT_EQ(p.aMate[0].nMappingScore, 7);
  // the placed mate's mate is unmapped; the unplaced one is inconsistent
  EXPECT_EQ(p.aMate[0].cPairCategory, 'u');
  EXPECT_EQ(p.aMate[1].cPairCategory, 'i');

  const struct {
    const char* szEncoded;
    const char* szCigar;
    int nClip;
  } aCigars[] = {
      {"ef", "2S70M4S", 2},                 // 2 read-only, 70 matches, 4 read-only
      {"AAAAEAAAA", "4M1D4M", 0},           // genome-only in the middle
      {"AAAAeAAAA", "4M1I4M", 0},           // read-only in the middle
  };
  for (const auto& c : aCigars) {
    std::string soEncoded = c.szEncoded;
    // The "ef" row is built here as two 'e', 70 'C' and four 'f', which reads as 2S70M4S.
    if (soEncoded == "ef") soEncoded = "ee" + std::string(70, 'C') + "ffff";
    parseTarvexLine("p" + soRecord(0, 1, 76, "1000", soEncoded), p);
    EXPECT_EQ(p.aMate[0].soCigar, c.szCigar);
    // Only the left clip moves the unclipped start: 1000 - 2 = 998.
    EXPECT_EQ(p.aMate[0].lUnclippedStart, 1000 - c.nClip);
  }
  // a column that is a pad on both sides is refused, whether the line is
  // read whole or for its places only
  for (bool bPlacesOnly : {false, true})
    EXPECT_NE(soFailure<InputDataError>([&] {
                // The full parse and the places-only parse refuse the same column.
                parseTarvexLine("p" + soRecord(0, 1, 76, "1000", "AAAA-AAAA"), p, bPlacesOnly);
              }).find("the pair line of read p has a column of mate 1's alignment that is a gap in both the read and "
                      "the genome"),
              std::string::npos)
        << bPlacesOnly;

  // mate 2 at 1200 complemented: insert 276, regular; at 990 overlapping:
  // 66, short; not complemented: inconsistent; at 2025: 1101, inconsistent
  const struct {
    const char* szRef2;
    bool bComplemented2;
    char cCategory;
  } aPairs[] = {{"1200", true, 'r'}, {"990", true, 's'}, {"1200", false, 'i'}, {"2025", true, 'i'}};
  for (const auto& c : aPairs) {
    // A start after the end, 152 to 77, marks mate 2 as complemented; 77 to 152 does not.
    const std::string soMate2 = c.bComplemented2 ? soRecord(0, 152, 77, c.szRef2, so76)
                                                 : soRecord(0, 77, 152, c.szRef2, so76);
    parseTarvexLine("p" + soRecord(0, 1, 76, "1000", so76) + soMate2, p);
    EXPECT_EQ(p.aMate[0].cPairCategory, c.cCategory) << c.szRef2;
    // Both mates get one category, because the pair is classified and not each mate.
    EXPECT_EQ(p.aMate[1].cPairCategory, c.cCategory) << c.szRef2;
  }
  // a second record of mate 1 is skipped and not counted
  parseTarvexLine("p" + soRecord(0, 1, 76, "1000", so76) + soRecord(0, 1, 76, "5000", so76), p);
  // The second mate-1 record, at 5000, is skipped, so the first is the one kept.
  EXPECT_EQ(p.nNumberOfMappedReads, 1);
  EXPECT_EQ(p.aMate[0].lGenomic, 1000);
  // both unplaced
  parseTarvexLine("p" + soRecord(0, 1, 76, "0", so76) + soRecord(0, 77, 152, "0", so76), p);
  // Reference position 0 leaves a record unplaced, and two unplaced mates are both 'u'.
  EXPECT_EQ(p.aMate[0].cPairCategory, 'u');
  EXPECT_EQ(p.aMate[1].cPairCategory, 'u');
  // a base of quality '!' is N in the read, not in the padded read
  parseTarvexLine("p 0 1 4 1000 ACGT I!II", p);
  // The '!' base becomes N only in soRead; the padded read keeps C.
  EXPECT_EQ(p.aMate[0].soRead, "ANGT");
  EXPECT_EQ(p.aMate[0].soPaddedRead, "ACGT");
  // The 'e' column is A in the padded read and a pad in the padded genome.
  parseTarvexLine("p 0 1 5 1000 ACeGT IIIII", p);
  EXPECT_EQ(p.aMate[0].soPaddedRead, "ACAGT");
  EXPECT_EQ(p.aMate[0].soPaddedGenome, "AC-GT");

  // The position field must be a plain genomic coordinate: a chromosome name, a leading zero or a
  // minus sign is refused. Column and quality counts must also agree.
  const struct {
    const char* szLine;
    const char* szCheck;
  } aBad[] = {
      {"p 0 1 76", "the pair line of read p ends within an alignment record"},
      // an alignment that is not there (nor its qualities)
      {"p 0 1 76 1000", "the pair line of read p ends within an alignment record"},
      {"p 0 1 76 12x4 AAAA IIII", "gives mate 1 the position 12x4, which is not a genomic coordinate"},
      {"p 0 1 76 chr1:100 AAAA IIII", "gives mate 1 the position chr1:100, which is not a genomic coordinate"},
      {"p 0 1 76 1000 AAAA IIII 0 77 152 chr1:5 AAAA IIII", "gives mate 2 the position chr1:5"},
      {"p 0 1 76 00 AAAA IIII", "gives mate 1 the position 00"},
      {"p 0 1 76 -5 AAAA IIII", "gives mate 1 the position -5"},
      {"p 0 1 76 1000 AAAA III", "has 4 alignment columns of mate 1 but 3 qualities"},
  };
  for (const auto& c : aBad)
    EXPECT_NE(soFailure<InputDataError>([&] { parseTarvexLine(c.szLine, p); }).find(c.szCheck), std::string::npos)
        << c.szLine;
  EXPECT_NE(soFailure<InputDataError>([&] { parseTarvexLine("p x 1 76 1000 AAAA IIII", p); }).find("not a number"),
            std::string::npos);

  smallGenome g;
  // The newline is dropped and chromosome and position are appended, with 1001 becoming chr2
  // position 1. A second coordinate of 0 is written as "unmap 0".
  EXPECT_EQ(soGetTarvexLineWithChromosomePositions("the line\n", 1001, 0), "the line chr2 1 unmap 0");
  // with the table (chr1 1..1000, chr2 1001..1500), a coordinate beyond it is refused
  parseTarvexLine("p 0 1 4 1500 ACGT IIII", p);
  // With the table loaded, 1500, chr2's last position, is accepted and 1501 is refused.
  EXPECT_NE(soFailure<InputDataError>([&] { parseTarvexLine("p 0 1 4 1501 ACGT IIII", p); })
                .find("gives mate 1 the position 1501, which lies on no chromosome of the read mapper's chromosome table"),
            std::string::npos);
}

TEST(MapperLines, SamFlagsAndFields) {
  smallGenome g;
  const std::string soRest = "\t" + std::string(76, 'a') + "\t" + std::string(76, 'I');
  const struct {
    // In these rows bit 64 marks mate 1 and bit 128 marks mate 2.
    int nFlag;
    // Template lengths 250 and 300 give 'r', 60 gives 's', and 1001 gives 'i' in these rows.
    int nTlen;
    const char* szCigar;
    int nMate;
    // 73 carries bit 8, mate unmapped, and is 'u'. 97 is 'i' at every length tried.
    char cCategory;
  } aCases[] = {
      {99, 250, "76M", 1, 'r'},  {147, -250, "76M", 2, 'r'}, {99, 60, "76M", 1, 's'},
      {97, -250, "76M", 1, 'i'}, {97, 1001, "76M", 1, 'i'},  {97, 0, "76M", 1, 'i'},
      {73, 250, "76M", 1, 'u'},  {163, 1001, "76M", 2, 'i'}, {161, 300, "76M", 2, 'r'},
  };
  bwaLine b;
  for (const auto& c : aCases) {
    const std::string soLine = "r\t" + std::to_string(c.nFlag) + "\tchr1\t100\t37\t" + c.szCigar + "\t=\t1\t" +
                               std::to_string(c.nTlen) + soRest + "\n";
    parseBwaLine(soLine, b, false);
    EXPECT_EQ(b.nMate, c.nMate) << c.nFlag;
    EXPECT_EQ(b.cPairCategory, c.cCategory) << c.nFlag << " " << c.nTlen;
  }
  // FLAG 77 includes bit 4, so the read is unmapped and chromosome and bases stay empty even
  // though the line carries 76 bases.
  parseBwaLine("r\t77\t*\t0\t0\t*\t*\t0\t0" + soRest, b, false);
  EXPECT_FALSE(b.bMapped);
  EXPECT_EQ(b.soChromosome, "");
  EXPECT_EQ(b.soBases, "");

  const struct {
    const char* szCigar;
    const char* szStored;
    int64_t lUnclipped;
  } aClips[] = {{"5S71M", "5S71M", 995}, {"2I74M", "2S74M", 998}, {"70M6I", "70M6S", 1000}};
  for (const auto& c : aClips) {
    parseBwaLine(std::string("r\t99\tchr1\t1000\t60\t") + c.szCigar + "\t=\t1200\t276" + soRest +
                     "\tNM:i:2\tMD:Z:10A65\tXM:i:2\n",
                 b, false);
    EXPECT_EQ(b.soCigar, c.szStored);
    EXPECT_EQ(b.lGenomic, 1000);
    EXPECT_EQ(b.lUnclippedStart, c.lUnclipped);
    EXPECT_EQ(b.nReadLength, 76);
    EXPECT_EQ(b.soBases, std::string(76, 'A'));
    EXPECT_EQ(b.nNM, 2);
    EXPECT_EQ(b.soMD, "10A65");
    EXPECT_EQ(b.nXM, 2);
  }
  // POS 1 on chr2 is genomic 1001. Without NM, MD or XM tags, the counts are -1 and MD is empty.
  parseBwaLine("r\t99\tchr2\t1\t60\t76M\t=\t1\t76" + soRest, b, false);
  EXPECT_EQ(b.lGenomic, 1001);
  EXPECT_EQ(b.nNM, -1);
  EXPECT_EQ(b.soMD, "");
  EXPECT_EQ(b.nXM, -1);
  EXPECT_NE(soFailure<InputDataError>([&] { parseBwaLine("r\t99\tchr7\t1\t60\t76M\t=\t1\t76" + soRest, b, false); })
                .find("couldn't find chromosome chr7"),
            std::string::npos);
  // Only name and FLAG are read, so "x" can stand for the rest. 65 and 129 each set exactly one of
  // bits 64 and 128.
  for (int nFlag : {65, 129}) EXPECT_TRUE(bBwaLineHasFwdOrRevNotBoth("r\t" + std::to_string(nFlag) + "\tx"));
  // 1 sets neither bit and 193 sets both.
  for (int nFlag : {1, 193}) EXPECT_FALSE(bBwaLineHasFwdOrRevNotBoth("r\t" + std::to_string(nFlag) + "\tx"));
}

// Words are split at any white space (blank, tab to carriage return) and
// only there, wherever in the line they fall: names of every length move the
// fields across the line's 64-byte steps, up to lines that end exactly on one.
TEST(MapperLines, WordsSplitAtAnyWhiteSpaceWhereverTheyFall) {
  smallGenome g;
  // A run of several white-space characters is one split, as in the last separator.
  const char* const aszSeparators[] = {"\t", " ", "\v\f", "\r \t"};
  const std::string soBases(76, 'a'), soQualities(76, 'I');
  bwaLine b;
  tarvexPairLine p;
  std::string soName;
  for (int nLength = 0; nLength <= 140; ++nLength) {
    // a byte below the blank that is not white space stays in its word
    const std::string soRead = "r\x01" + std::string((size_t)nLength, 'x');
    const std::string sep = aszSeparators[nLength % 4];
    // Every third line opens with a separator, which must not produce an empty first word.
    std::string soLine = (nLength % 3 == 0 ? sep : "") + soRead + sep + "99" + sep + "chr1" + sep + "100" + sep +
                         "37" + sep + "76M" + sep + "=" + sep + "300" + sep + "276" + sep + soBases + sep +
                         soQualities + sep + "NM:i:3";
    for (const std::string& soEnd : {std::string(), std::string("\n")}) {
      parseBwaLine(soLine + soEnd, b, false);
      EXPECT_EQ(b.soReadName, soRead) << nLength;
      EXPECT_EQ(b.nMate, 1) << nLength;
      EXPECT_EQ(b.lGenomic, 100) << nLength;
      EXPECT_EQ(b.soCigar, "76M") << nLength;
      // Lower-case bases are read upper-cased, while the qualities come back as given.
      EXPECT_EQ(b.soBases, std::string(76, 'A')) << nLength;
      EXPECT_EQ(b.soQualities, soQualities) << nLength;
      EXPECT_EQ(b.nNM, 3) << nLength;
      bwaLine n;
      // Reading name and FLAG alone gives the same name and mate as the full parse.
      parseBwaLineNameAndFlag(soLine + soEnd, n);
      EXPECT_EQ(n.soReadName, soRead) << nLength;
      EXPECT_EQ(n.nMate, 1) << nLength;
      EXPECT_TRUE(bBwaLineHasFwdOrRevNotBoth(soLine + soEnd)) << nLength;
    }

    // pair lines: the places agree with the whole reading, also when a
    // mate's first record comes after a second record of the other mate
    const std::string soMate1 = soRecord(0, 1, 76, "1000", std::string(76, 'A'));
    const std::string soMate1Again = soRecord(0, 1, 76, "5000", std::string(76, 'A'));
    // Mate 2 runs from 152 to 77, so it is complemented. It sits at 1200 on odd lengths and is
    // unplaced at 0 on even ones.
    const std::string soMate2 = soRecord(0, 152, 77, nLength % 2 ? "1200" : "0", std::string(76, 'A'));
    for (const std::string& soRecords : {soMate1 + soMate2, soMate1 + soMate1Again + soMate2}) {
      std::string soPairLine = soRead + soRecords;
      // Only the separator's first character replaces each blank.
      for (char& c : soPairLine)
        if (c == ' ') c = sep[0];
      parseTarvexLine(soPairLine, p);
      bool abPlaced[2];
      parseTarvexLinePlaces(soPairLine, soName, abPlaced);
      EXPECT_EQ(p.soName, soRead) << nLength;
      EXPECT_EQ(soName, soRead) << nLength;
      EXPECT_TRUE(abPlaced[0]) << nLength;
      EXPECT_EQ(abPlaced[1], nLength % 2 == 1) << nLength;
      EXPECT_EQ(p.aMate[1].lGenomic > 0, nLength % 2 == 1) << nLength;
    }
  }
}

TEST(PairCategories, CountersMismatchesAndConsistency) {
  bool t, h, c, k;
  // The flags are index bits, tarvex 8, high-quality 4, confirmed 2 and consistent 1, so true,
  // false, true, true is 8 + 2 + 1 = 11.
  EXPECT_EQ(nConvertToIndex(true, false, true, true), 11);
  convertFromIndex(11, t, h, c, k);
  EXPECT_TRUE(t && !h && c && k);
  resetNumberOfPairs();
  // Index n gets n + 1 pairs, 1 + 2 + ... + 16 = 136 in all.
  for (int n = 0; n < 16; ++n)
    for (int m = 0; m <= n; ++m) addToNumberOfPairs(n);
  EXPECT_EQ(nGetNumberOfPairs(), 0);  // no selector set
  for (const char* sz : {"tarvex any", "high-quality any", "confirmed any", "consistent any"}) setNumberOfPairs(sz);
  EXPECT_EQ(nGetNumberOfPairs(), 136);
  setNumberOfPairs("tarvex true");
  setNumberOfPairs("consistent false");
  // Tarvex true keeps indices 8..15, and consistent false keeps the even ones among them: 8, 10,
  // 12 and 14, holding 9, 11, 13 and 15 pairs.
  EXPECT_EQ(nGetNumberOfPairs(), 9 + 11 + 13 + 15);
  // An unknown value or selector is a ProgramLogicError.
  EXPECT_NE(soFailure<ProgramLogicError>([] { setNumberOfPairs("tarvex maybe"); }).find("false"), std::string::npos);
  EXPECT_NE(soFailure<ProgramLogicError>([] { setNumberOfPairs("colour true"); }).find("false"), std::string::npos);

  EXPECT_EQ(cGetMinHighQualityEditDistance(7, 100000), '4');
  EXPECT_EQ(cGetMinHighQualityEditDistance(0, 5), '0');
  // Opposite strands 1000 apart are consistent and 1001 apart are not. Two true flags fail even
  // 100 apart.
  EXPECT_TRUE(bIsReadPairConsistentlyMapped3(1000, 2000, false, true));
  EXPECT_FALSE(bIsReadPairConsistentlyMapped3(1000, 2001, false, true));
  EXPECT_FALSE(bIsReadPairConsistentlyMapped3(1000, 1100, true, true));
  // Different chromosome names fail even 1 apart.
  EXPECT_TRUE(bIsReadPairConsistentlyMapped("chr1", "chr1", 5, 1005, true, false));
  EXPECT_FALSE(bIsReadPairConsistentlyMapped("chr1", "chr2", 5, 6, true, false));

  smallGenome g("ACCTACNT");
  const struct {
    const char *szRead, *szCigar;
    int nBwa, nAll;
  } aCases[] = {{"ACGT", "4M", 1, 1}, {"ACNT", "4M", 0, 1}, {"ACCT", "4M", 0, 0}, {"AACCT", "1S4M", 0, 0}};
  // ACGT over ACCT has one mismatch. A read N is counted only when Ns count as mismatches, and
  // with 1S4M the clipped base is skipped, so position 1 is where the aligned ACCT starts.
  for (const auto& c : aCases) {
    int n = -1;
    countBwaMismatches(c.szRead, "chr1", 1, c.szCigar, n);
    EXPECT_EQ(n, c.nBwa) << c.szRead;
    countBwaMismatchesNsAsMismatches(c.szRead, "chr1", 1, c.szCigar, n);
    EXPECT_EQ(n, c.nAll) << c.szRead;
  }
  int n = -1;
  countBwaMismatches("ACNT", "chr1", 5, "4M", n);  // ACNT over ACNT
  EXPECT_EQ(n, 0);
  // a 2D: the read mapper's padded read holds two pads there, BWA's read none
  countTarvexMismatches(1, "AC--ACNT", "II!!IIII", "2M2D4M", n);
  // AC and ACNT face chr1 1-2 and 5-8, and the deleted CT takes the two pads with their '!'
  // qualities, so no column differs.
  EXPECT_EQ(n, 0);
  countBwaMismatches("ACACNT", "chr1", 1, "2M2D4M", n);
  EXPECT_EQ(n, 0);
  // a read running off the chromosome's end meets N, not memory beyond it
  countBwaMismatches("ACGT", "chr1", 7, "4M", n);  // over N, T and two positions past the end
  // A over N, C over T, and G and T past the end all count.
  EXPECT_EQ(n, 4);

  std::string soClipped = "x";
  bool bBig = true;
  // soClipped and bBig start as "x" and true, so the checks show that the call writes both.
  printJustBwaOrJustTarvex(true, "", "", 1, 1, "76M", std::string(76, 'A'), std::string(36, '#') + std::string(40, 'I'),
                           'r', 'u', false, soClipped, bBig, true);
  EXPECT_FALSE(bBig);
  EXPECT_EQ(soClipped, "");
}

}  // namespace
