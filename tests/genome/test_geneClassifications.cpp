// -geneClassifications: the worked transcript on both strands in process,
// then whole runs through the built program.
#include <gtest/gtest.h>

#include <string>

#include "baseTables.h"
#include "geneClassifications.h"
#include "genomeTestSupport.h"
#include "vek_exception.h"

namespace {

// Transcript 10 to 40, exons 10 to 20 and 26 to 40, coding 13 to 29.
std::string soWorkedTranscript(const char* szStrand, int nCdsEnd = 29, const char* szName = "uc1") {
  // Builds a knownGene line: name, chromosome, strand, transcript start 9 and end 40, coding start
  // 12 and end nCdsEnd, 2 exons with starts 9,25, and ends 20,40, then two further columns. The
  // starts are one less than the first positions in the heading comment (9 for 10, 12 for 13, 25
  // for 26), while the ends match it.
  return std::string(szName) + "\tchr1\t" + szStrand + "\t9\t40\t12\t" + std::to_string(nCdsEnd) +
         "\t2\t9,25,\t20,40,\tP1\tuc1";
}

// Codons of the worked transcript: ATG at 13-15, TGG split at 19, 20 and
// 26, TAA at 27-29; every other base C.
std::string soWorkedChromosome() {
  // Index 0 is a space so that index n holds position n; the 46 characters reach position 45, past
  // the transcript's end at 40.
  std::string so(46, 'C');
  so[0] = ' ';
  const struct {
    int n;
    char c;
  } aBases[] = {{13, 'A'}, {14, 'T'}, {15, 'G'}, {19, 'T'}, {20, 'G'}, {26, 'G'}, {27, 'T'}, {28, 'A'}, {29, 'A'}};
  for (const auto& b : aBases) so[(size_t)b.n] = b.c;
  return so;
}

// One expected classification: the position and allele asked about, the class letter, and the two
// amino acids cFindGeneTypeAllGenes should write back.
struct classCase {
  int nPos;
  const char* szAllele;
  char cClass;
  char cRef;
  char cVar;
};

void expectClasses(geneClassifications& g, const std::vector<classCase>& aCases, const char* szWhat) {
  for (const classCase& c : aCases) {
    // Both start as '?', so a case expecting '?' passes whether the call writes '?' or leaves them
    // untouched.
    char cRef = '?', cVar = '?';
    EXPECT_EQ(g.cFindGeneTypeAllGenes("chr1", c.nPos, c.szAllele, cRef, cVar), c.cClass)
        << szWhat << " position " << c.nPos;
    EXPECT_EQ(cRef, c.cRef) << szWhat << " position " << c.nPos;
    EXPECT_EQ(cVar, c.cVar) << szWhat << " position " << c.nPos;
  }
}

class GeneClassification : public ::testing::Test {
 protected:
  // Fills the complement and base-number tables before each in-process test.
  void SetUp() override {
    setComplementBaseTable();
    setNumberFromBaseTable();
  }
};

TEST_F(GeneClassification, TheWorkedTranscriptOnThePlusStrand) {
  // The bases go straight into soChromosomeBases_, with all four constructor arguments empty.
  geneClassifications g("", "", "", "");
  g.addKnownGeneLine(soWorkedTranscript("+"), 1);
  g.soChromosomeBases_ = soWorkedChromosome();
  // Positions 8, 9, 41 and 42 lie outside the transcript (n); 10, 30 and 40 are exon bases outside
  // the coding range (u); the intron 21 to 25 gives p for the two bases at each end and i for 23
  // alone. Coding cases give o where the amino acid changes, t where it becomes a stop, f where a
  // stop becomes Q, and s where it stays the same.
  expectClasses(g,
                {
                    {8, "A", 'n', '?', '?'},  {9, "A", 'n', '?', '?'},  {10, "A", 'u', '?', '?'},
                    {21, "A", 'p', '?', '?'}, {22, "A", 'p', '?', '?'}, {23, "A", 'i', '?', '?'},
                    {24, "A", 'p', '?', '?'}, {25, "A", 'p', '?', '?'}, {30, "A", 'u', '?', '?'},
                    {40, "A", 'u', '?', '?'}, {41, "A", 'n', '?', '?'}, {42, "A", 'n', '?', '?'},
                    {13, "C", 'o', 'M', 'L'},  // ATG to CTG: c = 1, codon 13-15
                    {20, "A", 't', 'W', '*'},  // TGG to TAG: c = 8, codon 19, 20, 26
                    {26, "A", 't', 'W', '*'},  // TGG to TGA
                    {27, "C", 'f', '*', 'Q'},  // TAA to CAA
                    {29, "G", 's', '*', '*'},  // TAA to TAG: c = 12
                    {15, "g", 's', 'M', 'M'},  // lower case translates like upper case
                    {14, "delAT", 'o', 'M', 'K'},  // a deletion or insertion classifies as the base a
                },
                "plus");
}

TEST_F(GeneClassification, TheWorkedTranscriptOnTheMinusStrand) {
  geneClassifications g("", "", "", "");
  g.addKnownGeneLine(soWorkedTranscript("-"), 1);
  g.soChromosomeBases_ = soWorkedChromosome();
  // 29 is the first coding base: the complements of 29, 28, 27 (A, A, T) are
  // TTA, leucine; 26 the fourth: complements of 26, 20, 19 (G, G, T) CCA
  expectClasses(g,
                {{29, "A", 's', 'L', 'L'},
                 {29, "C", 'o', 'L', 'V'},  // complement G: GTA
                 {26, "G", 's', 'P', 'P'},
                 {26, "T", 'o', 'P', 'T'}},
                "minus");
}

TEST_F(GeneClassification, AnIncompleteLastCodonHasUnknownAminoAcidsAndTheRunGoesOn) {
  geneClassifications g("", "", "", "");
  // With cdsEnd 30 the coding bases are 13 to 20 and 26 to 30, thirteen in all, so 30 alone forms
  // a fifth codon of one base: class s with both amino acids '?', and position 13 is still
  // classified afterwards.
  g.addKnownGeneLine(soWorkedTranscript("+", 30), 1);
  g.soChromosomeBases_ = soWorkedChromosome();
  expectClasses(g, {{30, "A", 's', '?', '?'}, {13, "C", 'o', 'M', 'L'}}, "cdsEnd 30");
}

TEST_F(GeneClassification, SeveralTranscriptsCombineAndLongOnesAreAllSeen) {
  geneClassifications g("", "", "", "");
  // covered as non-synonymous by the first, as UTR by a later one
  g.addKnownGeneLine(soWorkedTranscript("+", 29, "a"), 1);
  // Transcript b covers 12 to 40 with its coding start equal to its end, so it has no coding
  // bases; at 13 it gives u against a's o, and the combined class is o.
  g.addKnownGeneLine("b\tchr1\t+\t11\t40\t11\t11\t1\t11,\t40,", 2);
  // a non-coding transcript of 3,000,000 bases
  g.addKnownGeneLine("c\tchr2\t+\t0\t3000000\t0\t0\t1\t0,\t3000000,", 3);
  g.soChromosomeBases_ = soWorkedChromosome();
  // Position 12 lies inside both exons and before a's coding start, so both transcripts give u.
  expectClasses(g, {{13, "C", 'o', 'M', 'L'}, {12, "A", 'u', '?', '?'}}, "combined");
  char cRef = '?', cVar = '?';
  // starts 2,900,000 bases before the position and still covers it
  EXPECT_EQ(g.cFindGeneTypeAllGenes("chr2", 2900000, "A", cRef, cVar), 'u');
  // Chromosomes without transcripts, chr0 and chr3, give n.
  EXPECT_EQ(g.cFindGeneTypeAllGenes("chr0", 5, "A", cRef, cVar), 'n');
  EXPECT_EQ(g.cFindGeneTypeAllGenes("chr3", 5, "A", cRef, cVar), 'n');

  // twice synonymous: the amino acids of the later transcript
  geneClassifications g2("", "", "", "");
  g2.addKnownGeneLine(soWorkedTranscript("+", 29, "a"), 1);
  // At 29 with allele A the plus transcript sees TAA unchanged, * and *, while the minus one gives
  // L and L.
  g2.addKnownGeneLine(soWorkedTranscript("-", 29, "b"), 2);
  g2.soChromosomeBases_ = soWorkedChromosome();
  expectClasses(g2, {{29, "A", 's', 'L', 'L'}}, "twice synonymous");
}

TEST(GeneClassificationOrder, CombiningAndLocationOrder) {
  // cCombineGeneTypes keeps whichever of its two letters comes first in this order, checked for
  // all 64 pairs including equal ones.
  const char* szOrder = "tfposuin";
  for (const char* p1 = szOrder; *p1; ++p1)
    for (const char* p2 = szOrder; *p2; ++p2)
      EXPECT_EQ(geneClassifications::cCombineGeneTypes(*p1, *p2), p1 < p2 ? *p1 : *p2) << *p1 << *p2;
  // nCompareLocations gives 0 when the first position is exactly one past the second on the same
  // chromosome, -1 when the two are equal, and 1 when the first is two past.
  EXPECT_EQ(nCompareLocations("chr1", 10, "chr1", 9), 0);
  EXPECT_EQ(nCompareLocations("chr1", 9, "chr1", 9), -1);
  EXPECT_EQ(nCompareLocations("chr1", 11, "chr1", 9), 1);
  // Chromosome names compare as text: chr10 sorts before chr2 despite the larger number, and an
  // empty name sorts before chr1.
  EXPECT_EQ(nCompareLocations("chr10", 1, "chr2", 100), -1);
  EXPECT_EQ(nCompareLocations("", 1, "chr1", 0), -1);
}

// ---- whole runs ----

void writeProject(const genomeTree& tree) {
  // substr(1) drops the index-0 space, so the file begins at position 1; the first line stops
  // after position 20 with a carriage return, so the TGG codon at 19, 20 and 26, on which the
  // class of chr1 20 depends, spans the break.
  std::string soChr1 = soWorkedChromosome().substr(1);
  tree.write("chr1.fa", ">chr1\n" + soChr1.substr(0, 20) + "\r\n" + soChr1.substr(20) + "\n");
  tree.write("chr2.fa", ">chr2\n" + std::string(30, 'G') + "\n");
  // The knownGene table written next ends with gene x on chr2, minus strand, covering 5 to 20 with
  // no coding bases, so chr2 10 classifies as utr.
  tree.write("chromosomes.fof", "chr1.fa\nchr2.fa\n");
  // the last line without its line feed
  tree.write("knownGene.txt", soWorkedTranscript("+") + "\n" + "x\tchr2\t-\t4\t20\t4\t4\t1\t4,\t20,");
  // phylo.fof names chr11, which is not among the chromosomes, before chr1. The fixedStep blocks
  // give chr1 positions 10, 11 and 12 the scores 0.5, 1.25 and -2, chr1 20 and 21 the scores 3 and
  // 4, and chr2 1 the score 0.125.
  tree.write("phylo.fof", "chr11.phyloP.txt\nchr1.phyloP.txt\nchr2.phyloP.txt\n");
  tree.write("chr11.phyloP.txt", "fixedStep chrom=chr11 start=1 step=1\n9.0\n");
  tree.write("chr1.phyloP.txt",
             "fixedStep chrom=chr1 start=10 step=1\n0.5\n1.25\n-2\nfixedStep chrom=chr1 start=20 step=1\n3\n4\n");
  tree.write("chr2.phyloP.txt", "fixedStep chrom=chr2 start=1 step=1\n0.125\n");
}

TEST(GeneClassifications, ClassFileWithAndWithoutScores) {
  genomeTree tree;
  writeProject(tree);
  // The comment, empty and blank lines give no output line, chr1 1000 lies past the transcript,
  // and text after the allele is dropped.
  tree.write("variants.txt",
             "# chromosome position allele\n"
             "chr1 13 C\n"
             "\n"
             "   \n"
             "chr1 1000 A\n"
             "chr2 10 T extra fields are ignored\n"
             "chr1 20 delAG\n");
  genomeRun r = tree.run("", {"-geneClassifications", "variants.txt", "-chromosomesFOF", "chromosomes.fof",
                              "-knownGene", "knownGene.txt"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  // Classes follow input order, with chr1 returning after chr2; each line holds the location, the
  // class word and the two amino acids.
  EXPECT_EQ(tree.read("variants.class"),
            "chr1 13 C nonsyn M L\n"
            "chr1 1000 A intergenic ? ?\n"
            "chr2 10 T utr ? ?\n"
            "chr1 20 delAG to_stop W *\n");
  EXPECT_NE(r.soOut.find("longest line "), std::string::npos);
  EXPECT_NE(r.soErr.find("see variants.class\n"), std::string::npos);
  // chr1, chr2, then chr1 again: read twice
  EXPECT_LT(r.soErr.find("reading chr1.fa\n"), r.soErr.find("reading chr2.fa\n")) << r.soErr;
  EXPECT_GT(r.soErr.rfind("reading chr1.fa\n"), r.soErr.find("reading chr2.fa\n")) << r.soErr;

  tree.write("variants.txt", "chr1 10 A\nchr1 12 A\nchr1 21 A\nchr2 1 C\n");
  r = tree.run("", {"-geneClassifications", "variants.txt", "-chromosomesFOF", "chromosomes.fof", "-knownGene",
                    "knownGene.txt", "-phyloFOF", "phylo.fof"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  // With -phyloFOF each line gains its position's score with three decimals, so 0.5 becomes 0.500.
  EXPECT_EQ(tree.read("variants.class"),
            "chr1 10 A utr ? ? 0.500\n"
            "chr1 12 A utr ? ? -2.000\n"
            "chr1 21 A splice ? ? 4.000\n"
            "chr2 1 C intergenic ? ? 0.125\n");
}

TEST(GeneClassifications, BadInputIsRefusedWithItsLine) {
  const struct {
    const char* szName;
    const char* szLocations;
    const char* szMessage;
  } aCases[] = {
      {"missing allele", "chr1 13 C\nchr1 14\n", "line 2 of variants.txt is not a chromosome, a position"},
      {"position not a number", "chr1 x13 C\n", "line 1 of variants.txt is not a chromosome, a position"},
      {"no FASTA for the chromosome", "chr9 13 C\n", "could not open file  due to error"},
  };
  // Each case starts from a fresh project; chr9, absent from chromosomes.fof, gets a message with
  // nothing between "file" and "due".
  for (const auto& c : aCases) {
    genomeTree tree;
    writeProject(tree);
    tree.write("variants.txt", c.szLocations);
    // A class file left from before must come through a failed run unchanged.
    tree.write("variants.class", "the previous run's classes\n");
    const genomeRun r = tree.run("", {"-geneClassifications", "variants.txt", "-chromosomesFOF",
                                      "chromosomes.fof", "-knownGene", "knownGene.txt"});
    EXPECT_EQ(r.nStatus, 1) << c.szName;
    EXPECT_NE(r.soErr.find(c.szMessage), std::string::npos) << c.szName << "\n" << r.soErr;
    // the lines classified before the fault are not left as a class file
    EXPECT_EQ(tree.read("variants.class"), "the previous run's classes\n") << c.szName;
    // No file whose name contains .sorvelTmp may be left in the directory.
    for (const auto& e : std::filesystem::directory_iterator(tree.path("")))
      EXPECT_EQ(e.path().filename().string().find(".sorvelTmp"), std::string::npos) << e.path();
  }
}

// Faults of the gene table and the chromosome files are the user's files at
// fault: each names the file and the line, and no check of the program fails.
TEST(GeneClassifications, BadGeneTablesAndChromosomesAreInputErrors) {
  const struct {
    const char* szName;
    std::string soKnownGene;
    std::string soChr1;  // empty: the project's
    const char* szMessage;
  } aCases[] = {
      {"strand neither + nor -", soWorkedTranscript("x"), "",
       "line 1 of the knownGene table knownGene.txt: the strand x is neither + nor -"},
      {"fewer exon ends than exons", "uc1\tchr1\t+\t9\t40\t12\t29\t3\t9,25,30,\t20,40,", "",
       "line 1 of the knownGene table knownGene.txt: its exonEnds list holds fewer than its 3 exons"},
      {"no exonEnds column", "uc1\tchr1\t+\t9\t40\t12\t29\t2\t9,25,", "",
       "line 1 of the knownGene table knownGene.txt: the gene has no exonEnds column"},
      {"chromosome without a header line", soWorkedTranscript("+"), "CCCCCCCCCCCCATGCCC\n",
       "the chromosome file chr1.fa of chr1 does not start with a FASTA header line"},
      {"empty chromosome file", soWorkedTranscript("+"), "\n",
       "the chromosome file chr1.fa of chr1 does not start with a FASTA header line"},
  };
  for (const auto& c : aCases) {
    genomeTree tree;
    writeProject(tree);
    tree.write("knownGene.txt", c.soKnownGene);
    // An empty soChr1 keeps the project's chr1.fa; "\n" writes chr1.fa with no bytes.
    if (!c.soChr1.empty()) tree.write("chr1.fa", c.soChr1 == "\n" ? "" : c.soChr1);
    tree.write("variants.txt", "chr1 13 C\nchr1 27 C\n");
    const genomeRun r = tree.run("", {"-geneClassifications", "variants.txt", "-chromosomesFOF",
                                      "chromosomes.fof", "-knownGene", "knownGene.txt"});
    EXPECT_EQ(r.nStatus, 1) << c.szName;
    EXPECT_NE(r.soErr.find(c.szMessage), std::string::npos) << c.szName << "\n" << r.soErr;
    // Each fault must come out as its message, with no "Failed assertion" text in the error
    // output, and no class file may be written.
    EXPECT_EQ(r.soErr.find("Failed assertion"), std::string::npos) << c.szName << "\n" << r.soErr;
    EXPECT_FALSE(tree.bExists("variants.class")) << c.szName;
  }
}

// A table without genes, empty or of comments only, puts every location
// outside every transcript.
TEST(GeneClassifications, ATableWithoutGenesClassifiesEveryLocationIntergenic) {
  for (const char* szKnownGene : {"", "# name chrom strand\n"}) {
    genomeTree tree;
    writeProject(tree);
    tree.write("knownGene.txt", szKnownGene);
    tree.write("variants.txt", "chr1 13 C\nchr2 10 T\n");
    const genomeRun r = tree.run("", {"-geneClassifications", "variants.txt", "-chromosomesFOF",
                                      "chromosomes.fof", "-knownGene", "knownGene.txt"});
    ASSERT_EQ(r.nStatus, 0) << r.soErr;
    EXPECT_EQ(tree.read("variants.class"), "chr1 13 C intergenic ? ?\nchr2 10 T intergenic ? ?\n");
    EXPECT_NE(r.soOut.find("longest line 0\n"), std::string::npos) << r.soOut;
  }
}

TEST(GeneClassifications, GenesOutOfOrderAreWarnedAbout) {
  genomeTree tree;
  writeProject(tree);
  // Gene a starts at 30 and is listed before b, which starts at 9 on the same chromosome; the
  // warning names both chromosomes and the two starts as the table gives them, and the run still
  // succeeds with status 0.
  tree.write("knownGene.txt", "a\tchr1\t+\t30\t40\t30\t30\t1\t30,\t40,\nb\tchr1\t+\t9\t20\t9\t9\t1\t9,\t20,\n");
  tree.write("variants.txt", "chr1 35 A\n");
  const genomeRun r = tree.run("", {"-geneClassifications", "variants.txt", "-chromosomesFOF", "chromosomes.fof",
                                    "-knownGene", "knownGene.txt"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_NE(r.soOut.find("genes out of order: chr1 chr1 30 9\n"), std::string::npos) << r.soOut;
}

}  // namespace
