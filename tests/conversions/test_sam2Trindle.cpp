// -sam2Trindle: the CIGAR summary and walk, and conversions of small SAM
// files run by the built program.
#include <gtest/gtest.h>

#include <regex>

#include "conversionsTestSupport.h"
#include "runSorvel.h"
#include "sam2Trindle.h"

namespace {

// Expected results of bGetCigarInfo for one CIGAR on one strand. The aligned start and end are
// 1-based positions in the read that count soft clips but not hard clips.
struct cigarCase {
  const char* szCigar;
  bool bReverse;
  int nReferenceSpan, nAlignedReadLength, nReadLength, nAlignedStart, nAlignedEnd;
};

// For "5S90M5S", the reference span is 90, the read length is 5 + 90 + 5 = 100, and aligned bases
// run 6..95; symmetric clips make both strands equal. For "3S10M2S" on the reverse strand,
// counting from the other end gives 2 + 1 = 3 to 12. For "10M2I20M3D30M", the span is 10 + 20 + 3
// + 30 = 63 and the read is 10 + 2 + 20 + 30 = 62.
TEST(Sam2Trindle, CigarSummaryCountsEveryOperationAsSamDefinesIt) {
  const cigarCase aCases[] = {
      {"5S90M5S", false, 90, 90, 100, 6, 95},
      {"5S90M5S", true, 90, 90, 100, 6, 95},
      {"3S10M2S", true, 10, 10, 15, 3, 12},
      {"10M2I20M3D30M", false, 63, 62, 62, 1, 62},
      // a hard clip outside the soft clip: the soft clip still counts
      {"4H3S10M2S6H", false, 10, 10, 15, 4, 13},
      {"4H3S10M2S6H", true, 10, 10, 15, 3, 12},
      // = and X are matches; N skips reference; P takes nothing
      {"5=1X4=", false, 10, 10, 10, 1, 10},
      {"10M100N10M", false, 120, 20, 20, 1, 20},
      {"5M2P3I5M", false, 10, 13, 13, 1, 13},
      {"2I8M", false, 8, 10, 10, 1, 10},
  };
  for (const cigarCase& c : aCases) {
    int nSpan = 0, nAligned = 0, nRead = 0, nStart = 0, nEnd = 0;
    RWCString soWhyNot;
    SCOPED_TRACE(std::string(c.szCigar) + (c.bReverse ? " reverse" : ""));
    ASSERT_TRUE(sam2Trindle::bGetCigarInfo(c.szCigar, c.bReverse, nSpan, nAligned, nRead, nStart, nEnd, soWhyNot));
    EXPECT_EQ(nSpan, c.nReferenceSpan);
    EXPECT_EQ(nAligned, c.nAlignedReadLength);
    EXPECT_EQ(nRead, c.nReadLength);
    EXPECT_EQ(nStart, c.nAlignedStart);
    EXPECT_EQ(nEnd, c.nAlignedEnd);
  }
  // Refused: no operation, an operation without a length, a length without an operation, an
  // unknown operation Q, clips with no aligned base, a length too big, and trailing digits. Each
  // refusal must also fill soWhyNot.
  for (const char* sz : {"", "M", "10", "10Q", "5S", "3H", "99999999999M", "10M5"}) {
    int n = 0;
    RWCString soWhyNot;
    EXPECT_FALSE(sam2Trindle::bGetCigarInfo(sz, false, n, n, n, n, n, soWhyNot)) << sz;
    EXPECT_FALSE(soWhyNot.isNull());
  }
  RWCString so("5S90M2I3M");
  // Reverses the order of the operations, with each length staying with its operation.
  sam2Trindle::reverseCigar(so);
  EXPECT_EQ(std::string(so.data()), "3M2I90M5S");
}

// Score fields are placeholders. The forward line gives the aligned read range, the bases after it
// in parentheses, and the reference start and end (position + span - 1, so 1000 + 90 - 1 = 1089).
// The reverse line adds "C" and gives the reference end before the start.
TEST(Sam2Trindle, AlignmentAndDiscrepancyLinesOnBothStrands) {
  struct lineCase {
    const char* szCigar;
    int nPosition;
    bool bReverse;
    const char* szExpected;
  };
  const lineCase aCases[] = {
      {"5S90M5S", 1000, false, "ALIGNMENT 9999 9.99 9.99 9.99 r1_1 6 95 (5) chr1 1000 1089 (?)\n"},
      {"5S90M5S", 1000, true, "ALIGNMENT 9999 9.99 9.99 9.99 r1_1 6 95 (5) C chr1 (?) 1089 1000\n"},
      {"10M2I20M3D30M", 100, false,
       "ALIGNMENT 9999 9.99 9.99 9.99 r1_1 1 62 (0) chr1 100 162 (?)\n"
       "DISCREPANCY I-2 11 ?\?\?(\?\?) 109\nDISCREPANCY D-3 32 ?\?\?(\?\?) 130\n"},
      {"10M2I20M3D30M", 100, true,
       "ALIGNMENT 9999 9.99 9.99 9.99 r1_1 1 62 (0) C chr1 (?) 162 100\n"
       "DISCREPANCY D-3 30 ?\?\?(\?\?) 132\nDISCREPANCY I-2 51 ?\?\?(\?\?) 110\n"},
      // an intron is placed as a deletion; = and X advance like M
      {"2H3S4=1X5N5M", 50, false,
       "ALIGNMENT 9999 9.99 9.99 9.99 r1_1 4 13 (0) chr1 50 64 (?)\n"
       "DISCREPANCY D-5 8 ?\?\?(\?\?) 55\n"},
  };
  for (const lineCase& c : aCases) {
    std::string s;
    sam2Trindle::appendAlignmentLines(s, "r1_1", "chr1", c.nPosition, c.szCigar, c.bReverse);
    EXPECT_EQ(s, c.szExpected) << c.szCigar;
  }
}

// A SAM line of the given fields.
std::string soSam(const std::string& soName, int nFlag, const std::string& soPosition, const std::string& soCigar,
                  const std::string& soBases, const std::string& soQualities) {
  // Fills the eleven mandatory SAM fields, with RNAME chr1, MAPQ 60, mate "=" at 1 and TLEN 0,
  // then one NM tag.
  return soName + "\t" + std::to_string(nFlag) + "\tchr1\t" + soPosition + "\t60\t" + soCigar + "\t=\t1\t0\t" +
         soBases + "\t" + soQualities + "\tNM:i:0\n";
}

// Flag 99 (paired, first in pair) becomes p_1 and flag 147 (paired, reverse, second in pair)
// becomes p_2. The unmapped record and the one without a CIGAR are skipped. The secondary and
// supplementary records are left out and counted. Flag 0 is neither first nor second, so it keeps
// its own name and is noted on stdout.
TEST(Sam2Trindle, ConvertsTheMappedPrimaryRecordsOfASamFile) {
  sorvelTestTree tree;
  mkdir((tree.soRoot_ + "/phdball_dir").c_str(), 0700);
  tree.writeFile("work/in.sam",
                 "@HD\tVN:1.6\n@SQ\tSN:chr1\tLN:1000\n" + soSam("p", 99, "10", "2S4M", "ACGTAC", "!!IIII") +
                     soSam("p", 147, "30", "3M1D1M", "GGCA", "5678") +
                     soSam("u", 4, "0", "*", "ACGT", "IIII") +          // unmapped
                     soSam("sec", 256 + 64, "40", "4M", "ACGT", "IIII") +  // secondary
                     soSam("sup", 2048 + 64, "40", "4M", "ACGT", "IIII") +  // supplementary
                     soSam("nocigar", 64, "40", "*", "ACGT", "IIII") +
                     soSam("single", 0, "50", "2M", "TT", "*") + "\n\n");
  const sorvelRun r = tree.run({"-sam2Trindle", "-samFile", "in.sam", "-phdBall", "sam.ball", "-chem", "solexa",
                                "-alignmentFile", "aligned.txt"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_NE(r.soOut.find("not 1st or 2nd read in a pair single\t0\tchr1\t50"), std::string::npos) << r.soOut;
  EXPECT_NE(r.soErr.find("3 reads written"), std::string::npos);
  EXPECT_NE(r.soErr.find("2 secondary or supplementary alignments left out"), std::string::npos);
  // p_1 "2S4M" at 10 aligns read bases 3..6 to reference 10..13. p_2 "3M1D1M" at 30 spans 5 bases
  // (30..34), and its one deleted base, 33, is placed after read base 1 of the reversed read.
  EXPECT_EQ(soReadWholeFile(tree.soWork_ + "/aligned.txt"),
            "BEGIN_PHDBALLS\n../phdball_dir/sam.ball\nEND_PHDBALLS\n"
            "ALIGNMENT 9999 9.99 9.99 9.99 p_1 3 6 (0) chr1 10 13 (?)\n"
            "ALIGNMENT 9999 9.99 9.99 9.99 p_2 1 4 (0) C chr1 (?) 34 30\n"
            "DISCREPANCY D-1 1 ?\?\?(\?\?) 33\n"
            "ALIGNMENT 9999 9.99 9.99 9.99 single 1 2 (0) chr1 50 51 (?)\n");
  std::string soBall = soReadWholeFile(tree.soRoot_ + "/phdball_dir/sam.ball");
  // The TIME line changes from run to run, so it is replaced before comparing.
  soBall = std::regex_replace(soBall, std::regex("TIME: [^\n]*"), "TIME: T");
  const std::string soHead = "1\nBEGIN_COMMENT\nTIME: T\nCHEM: solexa\nEND_COMMENT\nBEGIN_DNA\n";
  const std::string soTail = "END_DNA\nEND_SEQUENCE\n\n";
  // a reverse-strand read as sequenced; no qualities: the default quality
  EXPECT_EQ(soBall, "BEGIN_SEQUENCE p_1 " + soHead + "A 0\nC 0\nG 40\nT 40\nA 40\nC 40\n" + soTail +
                        "BEGIN_SEQUENCE p_2 " + soHead + "T 23\nG 22\nC 21\nC 20\n" + soTail +
                        "BEGIN_SEQUENCE single " + soHead + "T 20\nT 20\n" + soTail);
}

TEST(Sam2Trindle, RefusesBadInputAndLeavesNoBallBehind) {
  struct badCase {
    const char* szSam;  // empty: no SAM file at all
    const char* szMessage;
  };
  const std::string soCigar = soSam("a", 0, "5", "3M1Q", "ACGT", "IIII");
  const std::string soLength = soSam("a", 0, "5", "3M", "ACGT", "IIII");
  const std::string soQualities = soSam("a", 0, "5", "4M", "ACGT", "III");
  const std::string soPosition = soSam("a", 0, "0", "4M", "ACGT", "IIII");
  // Byte 2 of the line is the flag field's "0"; it becomes "x".
  const std::string soFlag = soSam("a", 0, "5", "4M", "ACGT", "IIII").replace(2, 1, "x");
  const std::string soEqual = soSam("a", 0, "5", "4M", "A==T", "IIII");
  const std::string soControl = soSam("a", 0, "5", "4M", "AC\002T", "IIII");
  const std::string soDigit = soSam("a", 0, "5", "4M", "7CGT", "IIII");
  const std::string soControlInName = soSam("a\001b", 0, "5", "4M", "ACGT", "IIII");
  const badCase aCases[] = {
      {"", "could not open file in.sam due to error No such file"},
      {soCigar.c_str(), "the CIGAR 3M1Q has the unknown operation Q"},
      {soLength.c_str(), "its CIGAR 3M gives 3 bases but the sequence has 4"},
      {soQualities.c_str(), "the sequence has 4 bases but there are 3 qualities"},
      {soPosition.c_str(), "the position (field 4) of a mapped record is not a number from 1 on"},
      {soFlag.c_str(), "the flag (field 2) is not a number"},
      {"a\t0\tchr1\n", "an alignment line has 11 fields or more, but this one has 3"},
      // "=" (samtools calmd -e) needs the reference, which this mode has not
      {soEqual.c_str(), "at line 2: base 2 of read a is \"=\", the reference's base, and this mode has no reference"},
      {soControl.c_str(), "at line 2: base 3 of read a is byte 0x02, which is not a base"},
      {soDigit.c_str(), "at line 2: base 1 of read a is \"7\", which is not a base"},
      // a read's name is one word of the ball's BEGIN_SEQUENCE line
      {soControlInName.c_str(), "at line 2: the read name (field 1) holds byte 0x01, which a read name cannot hold"},
  };
  for (const badCase& c : aCases) {
    sorvelTestTree tree;
    mkdir((tree.soRoot_ + "/phdball_dir").c_str(), 0700);
    if (*c.szSam) tree.writeFile("work/in.sam", soSam("good", 0, "1", "4M", "ACGT", "IIII") + c.szSam);
    tree.writeFile("work/aligned.txt", "an earlier alignment file\n");
    const sorvelRun r = tree.run({"-sam2Trindle", "-samFile", "in.sam", "-phdBall", "sam.ball", "-chem", "454",
                                  "-alignmentFile", "aligned.txt"});
    SCOPED_TRACE(c.szSam);
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.soErr.find(c.szMessage), std::string::npos) << r.soErr;
    EXPECT_TRUE(aFilesIn(tree.soRoot_ + "/phdball_dir").empty());
    EXPECT_EQ(soReadWholeFile(tree.soWork_ + "/aligned.txt"), "an earlier alignment file\n");
  }

  // A directory and mapped records that all lack their bases are refused; an
  // empty SAM file, a blank one, a header without alignment lines, one whose
  // records come after an empty line, or
  // records that are all unmapped or have no CIGAR, give an empty ball and an
  // alignment file of its header block.
  const std::string soHeader = "@HD\tVN:1.6\n@SQ\tSN:chr1\tLN:1000\n";
  // Two mapped records whose SEQ is "*", so nothing can be written and both are counted in the
  // message.
  const std::string soNoBases = soHeader + soSam("a", 0, "5", "4M", "*", "*") + soSam("b", 16, "9", "4M", "*", "*");
  const std::string soNothingMapped = soHeader + soSam("u", 4, "0", "*", "ACGT", "IIII");
  // Flag 77 is paired, unmapped, mate unmapped and first in pair; "c" is mapped but has no CIGAR.
  const std::string soNoCigar = soHeader + soSam("u", 77, "0", "*", "ACGT", "IIII") +
                                soSam("c", 64, "5", "*", "ACGT", "IIII") + soSam("d", 4, "0", "*", "*", "*");
  // an empty line ends the conversion there, as the end of the file does
  const std::string soBlankBeforeARecord = soHeader + "\n" + soSam("late", 0, "5", "4M", "ACGT", "IIII");
  const std::string soNothingMessage =
      "the SAM file in.sam has no mapped record with bases to write into the phd ball ../phdball_dir/sam.ball";
  const std::string soNoReadsWritten = "sam2Trindle: 0 reads written to ../phdball_dir/sam.ball and aligned.txt\n";
  // Each case either ends with status 0, a ball that exists but is empty, and an alignment file
  // holding only its header block, or ends with status 1 and leaves no ball and no alignment file.
  const struct {
    const char* szSam;  // null: a directory
    std::string soMessage;
    bool bEmptyResult;  // status 0 with an empty ball
  } aNothingCases[] = {
      {"", soNoReadsWritten, true},
      {"\n \n", soNoReadsWritten, true},
      {nullptr, "in.sam", false},
      {soNoBases.c_str(), soNothingMessage + "; 2 records without bases (SEQ \"*\")", false},
      {soNothingMapped.c_str(), soNoReadsWritten, true},
      {soNoCigar.c_str(), soNoReadsWritten, true},
      {soHeader.c_str(), soNoReadsWritten, true},
      {soBlankBeforeARecord.c_str(), soNoReadsWritten, true},
  };
  for (const auto& c : aNothingCases) {
    sorvelTestTree tree;
    mkdir((tree.soRoot_ + "/phdball_dir").c_str(), 0700);
    if (c.szSam)
      tree.writeFile("work/in.sam", c.szSam);
    else
      mkdir((tree.soWork_ + "/in.sam").c_str(), 0700);
    const sorvelRun r = tree.run({"-sam2Trindle", "-samFile", "in.sam", "-phdBall", "sam.ball", "-chem", "454",
                                  "-alignmentFile", "aligned.txt"});
    SCOPED_TRACE(c.szSam ? c.szSam : "a directory");
    EXPECT_NE(r.soErr.find(c.soMessage), std::string::npos) << r.soErr;
    if (c.bEmptyResult) {
      EXPECT_EQ(r.nStatus, 0);
      // Exactly one file, the empty ball itself, must be in the directory.
      EXPECT_EQ(aFilesIn(tree.soRoot_ + "/phdball_dir"), std::vector<std::string>{"sam.ball"});
      EXPECT_EQ(soReadWholeFile(tree.soRoot_ + "/phdball_dir/sam.ball"), "");
      EXPECT_EQ(soReadWholeFile(tree.soWork_ + "/aligned.txt"),
                "BEGIN_PHDBALLS\n../phdball_dir/sam.ball\nEND_PHDBALLS\n");
    } else {
      EXPECT_EQ(r.nStatus, 1);
      EXPECT_TRUE(aFilesIn(tree.soRoot_ + "/phdball_dir").empty());
      EXPECT_FALSE(bPathExists(tree.soWork_ + "/aligned.txt"));
    }
  }

  // an existing ball is never replaced
  sorvelTestTree tree;
  mkdir((tree.soRoot_ + "/balls").c_str(), 0700);
  tree.writeFile("balls/phd.ball.1", "kept\n");
  tree.writeFile("work/in.sam", soSam("good", 0, "1", "4M", "ACGT", "IIII"));
  // The ball path is relative to work and names a file that already exists, so the run must fail
  // with status 1 and leave "kept" in place.
  const sorvelRun r = tree.run({"-sam2Trindle", "-samFile", "in.sam", "-phdBall", "../balls/phd.ball.1", "-chem",
                                "454", "-alignmentFile", "aligned.txt"});
  EXPECT_EQ(r.nStatus, 1);
  EXPECT_NE(r.soErr.find("there is already a file ../balls/phd.ball.1\nIf you want to overwrite it, delete it first."),
            std::string::npos);
  EXPECT_EQ(soReadWholeFile(tree.soRoot_ + "/balls/phd.ball.1"), "kept\n");
}

}  // namespace
