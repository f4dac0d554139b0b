/*
 * Tests nucleotide objects, the base lookup tables, Sequence operations, read type rules and the
 * free sequence utilities. A global gtest environment fills the shared lookup tables once before
 * any test runs, because Ntide, complement and base number lookups read them. Most tests build a
 * Sequence from text, set per-position qualities through setBases, then check index conversion,
 * peak positions, pad qualities, copies, FASTA output or high quality segments. One test changes
 * the process-wide quality threshold setting, and later tests in the same run see whatever value
 * it leaves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "baseTables.h"
#include "modelSettings.h"
#include "modelTestHelpers.h"
#include "ntide.h"
#include "readTypes.h"
#include "sequence.h"
#include "sequenceUtilities.h"
#include "vek_exception.h"

namespace {

// Fills the complement, base number, not-ACGT and quality-to-error-rate tables; the match matrix
// and the ambiguity and transition tables are built only inside the test that checks them.
struct tablesEnvironment : ::testing::Environment {
  void SetUp() override {
    setComplementBaseTable();
    setNumberFromBaseTable();
    setNotACGTTable();
    setErrorRateFromQuality();
  }
};
// Registering at namespace scope makes the call happen during static initialisation, so gtest runs
// SetUp before the first test.
const auto* pTablesEnvironment = ::testing::AddGlobalTestEnvironment(new tablesEnvironment);

// Positions are 1-based, so the first quality goes to position 1. An empty list keeps the
// qualities setSequence gave (0 in BuildingFromText), and a list shorter than the bases leaves the
// later positions untouched.
void setBases(Sequence& seq, const char* szBases, std::initializer_list<int> aQualities) {
  RWCString so(szBases);
  seq.setSequence(so);
  int n = 1;
  for (int q : aQualities) seq.ntideGet(n++).setQuality((unsigned char)q);
}

}  // namespace

// A default Ntide has base 0 and quality 20. Qualities above 100 throw from both the constructor
// and setQuality, and a rejected setQuality keeps the old value 30. initQualFromChar gives 50 for
// upper-case 'A', 0 for pads, 'N' and lower-case letters, and throws on a digit.
TEST(Ntide, DefaultsQualityRangeAndQualityFromLetter) {
  Ntide nt;
  EXPECT_EQ(0, nt.cGetBase());
  EXPECT_EQ(20, nt.ucGetQuality());
  EXPECT_THROW(Ntide('a', 101), ProgramLogicError);
  Ntide nt2('a', 30);
  try {
    nt2.setQuality(101);
    FAIL();
  } catch (const ProgramLogicError& e) {
    EXPECT_NE(std::string::npos, sMessageOf(e).find("q <= ucQualityMax"));
  }
  EXPECT_EQ(30, nt2.ucGetQuality());
  for (auto c : {std::make_pair('*', 0), {'A', 50}, {'N', 0}, {'a', 0}, {'n', 0}}) {
    nt2.initQualFromChar(c.first);
    EXPECT_EQ(c.second, nt2.ucGetQuality()) << c.first;
  }
  EXPECT_THROW(nt2.initQualFromChar('1'), ProgramLogicError);
}

// With the starting setting, quality 25 shows lower case and 26 upper, 98 shows lower while 99 and
// 100 show upper. Pads and 'x' stay as given, and upper-case 'X' or 'C' at quality 10 is shown
// lower case.
TEST(Ntide, DisplayCaseFollowsThresholdSetting) {
  struct {
    char c;
    unsigned char q;
    char cShown;
  } aCases[] = {{'a', 25, 'a'}, {'a', 26, 'A'}, {'a', 98, 'a'}, {'a', 99, 'A'}, {'a', 100, 'A'},
                {'*', 0, '*'},  {'*', 60, '*'}, {'x', 60, 'x'}, {'X', 10, 'x'}, {'C', 10, 'c'}};
  for (const auto& c : aCases) EXPECT_EQ(c.cShown, Ntide(c.c, c.q).cGetBaseUpperOrLower()) << c.c << (int)c.q;
  // Raising the threshold to 40 turns quality 30 lower case, while 99 stays upper case at either
  // threshold.
  getModelSettingDefaults().nQualityThresholdForLowConsensusQuality_ = 40;
  EXPECT_EQ('a', Ntide('a', 30).cGetBaseUpperOrLower());
  EXPECT_EQ('A', Ntide('a', 99).cGetBaseUpperOrLower());
  // The test ends with the threshold at 25, where quality 30 shows upper case.
  getModelSettingDefaults().nQualityThresholdForLowConsensusQuality_ = 25;
  EXPECT_EQ('A', Ntide('a', 30).cGetBaseUpperOrLower());
}

// Each character in szFrom maps to the one at the same index in szTo: IUPAC pairs swap (R/Y, M/K,
// B/V, D/H), S, W, N and X map to themselves, pads are unchanged and case is kept.
TEST(BaseTables, ComplementIncludingIupacAndPads) {
  const char* szFrom = "AaTtCcGgRrYyMmKkBbVvDdHhSsWwNnXx*-";
  const char* szTo = "TtAaGgCcYyRrKkMmVvBbHhDdSsWwNnXx*-";
  for (int i = 0; szFrom[i]; ++i) EXPECT_EQ(szTo[i], cComplementBase(szFrom[i])) << szFrom[i];
}

// Quality 20 gives error rate 0.01 and 98 gives 1.0, 99 shares the rate of 60, and 100 gives
// 1e-10.
TEST(BaseTables, ErrorRatesNumbersAndMatrices) {
  EXPECT_DOUBLE_EQ(0.01, dErrorRateFromQuality[20]);
  EXPECT_DOUBLE_EQ(1.0, dErrorRateFromQuality[98]);
  EXPECT_EQ(dErrorRateFromQuality[60], dErrorRateFromQuality[99]);
  EXPECT_DOUBLE_EQ(1e-10, dErrorRateFromQuality[100]);

  EXPECT_EQ(2, nNumberFromBase[(unsigned char)'R']);
  EXPECT_EQ(3, nNumberFromBase[(unsigned char)'t']);
  EXPECT_EQ(0, nNumberFromBase[(unsigned char)'*']);
  EXPECT_FALSE(bNotACGTTable[(unsigned char)'G']);
  EXPECT_TRUE(bNotACGTTable[(unsigned char)'n']);

  // With match 1 and mismatch 4, equal lower-case bases score +1, while a change of case or of
  // base scores -4. 'n' scores 0 against anything, and 'x' scores -4 even against itself.
  setMatchMatrix(1, 4);
  auto m = [](char a, char b) { return nMatchMatrix[(unsigned char)a][(unsigned char)b]; };
  EXPECT_EQ(1, m('a', 'a'));
  EXPECT_EQ(-4, m('a', 'A'));
  EXPECT_EQ(-4, m('a', 'c'));
  EXPECT_EQ(0, m('n', 'a'));
  EXPECT_EQ(0, m('a', 'N'));
  EXPECT_EQ(-4, m('x', 'x'));

  setNumberFromBase4();
  EXPECT_EQ(5, nNumberFromBase4[(unsigned char)'R']);
  EXPECT_EQ(32, nNumberFromBase4[(unsigned char)'X']);
  EXPECT_EQ(15, nNumberFromBase4[(unsigned char)'N']);

  // Codes are bit sets, so 'e' (17) shares bits with both 'a' and the pad; decoding indices 0 to
  // 14 must match szExpected, and 15 maps to 0, 16 to '-' and 31 to 'n'.
  setAmbiguityCodeTables();
  EXPECT_EQ(17, nAmbiguityCodeToNumber2[(unsigned char)'e']);
  EXPECT_TRUE(nAmbiguityCodeToNumber2[(unsigned char)'e'] & nAmbiguityCodeToNumber2[(unsigned char)'a']);
  EXPECT_TRUE(nAmbiguityCodeToNumber2[(unsigned char)'e'] & nAmbiguityCodeToNumber2[(unsigned char)'*']);
  const char* szExpected = "\xff" "acmgrsvtwyhkdb";
  for (int n = 0; n <= 14; ++n) EXPECT_EQ(szExpected[n], cAmbiguityCodeFromNumber2[n]) << n;
  EXPECT_EQ(0, cAmbiguityCodeFromNumber2[15]);
  EXPECT_EQ('-', cAmbiguityCodeFromNumber2[16]);
  EXPECT_EQ('n', cAmbiguityCodeFromNumber2[31]);

  // 'i' marks a/g and T/C pairs, which shows case does not matter when both bases share it, and
  // 'v' marks g/t. Mixed case or identical bases give 'n'.
  setTransitionsTransversionsTableIfNecessary();
  auto tt = [](char a, char b) { return cTransitionsTransversions[(unsigned char)a][(unsigned char)b]; };
  EXPECT_EQ('i', tt('a', 'g'));
  EXPECT_EQ('i', tt('T', 'C'));
  EXPECT_EQ('v', tt('g', 't'));
  EXPECT_EQ('n', tt('a', 'G'));
  EXPECT_EQ('n', tt('a', 'a'));
}

// setSequence lower-cases the caller's RWCString in place and gives each position quality 0.
TEST(Sequence, BuildingFromText) {
  Sequence seq;
  RWCString so("ACGT*");
  seq.setSequence(so);
  EXPECT_STREQ("acgt*", so.data());
  ASSERT_EQ(5, seq.nGetPaddedSeqLength());
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(0, seq.ntideGet(n).ucGetQuality());
  char szBad[] = "ac1g";
  // The digit throws whatever length is given, and the two characters before it are already
  // stored.
  EXPECT_THROW(seq.setSequence2(szBad, 3), ProgramLogicError);
  EXPECT_THROW(seq.setSequence2(szBad, 4), ProgramLogicError);
  EXPECT_EQ(2, seq.length());  // stops at the bad character

  // Resetting with longer text through setSequence3 keeps quality 40 at position 1, and the new
  // position 4 gets the Ntide default 20.
  Sequence seq3;
  char szShort[] = "AC";
  seq3.setSequence3(szShort, 2);
  seq3.ntideGet(1).setQuality(40);
  char szLong[] = "GTCA";
  seq3.setSequence3(szLong, 4);
  EXPECT_EQ('g', seq3.ntideGet(1).cGetBase());
  EXPECT_EQ(40, seq3.ntideGet(1).ucGetQuality());
  EXPECT_EQ(20, seq3.ntideGet(4).ucGetQuality());
}

// In "ac*gt" the pad at padded 3 takes the unpadded number of the base after it (3). Complement
// positions count from the other end: padded 1 maps to 5 and unpadded 1 to 4.
TEST(Sequence, PaddedAndUnpaddedPositions) {
  Sequence seq(RWCString("s1"));
  setBases(seq, "ac*gt", {});
  EXPECT_EQ(3, seq.nUnpaddedIndex(3));
  EXPECT_EQ(3, seq.nUnpaddedIndex(4));
  EXPECT_EQ(4, seq.nPaddedIndex(3));
  EXPECT_EQ(4, seq.nGetUnpaddedSeqLength());
  EXPECT_EQ(5, seq.nComplementPaddedIndex(1));
  EXPECT_EQ(4, seq.nComplementUnpaddedIndex(1));
  // Padded position 0 throws InputDataError naming the sequence, while 6 is past the end and
  // throws ProgramLogicError.
  try {
    seq.nUnpaddedIndex(0);
    FAIL();
  } catch (const InputDataError& e) {
    EXPECT_EQ("in Sequence::nUnpaddedIndex of sequence s1 nGetStartIndex = 1 but nPaddedPos = 0", sMessageOf(e));
  }
  EXPECT_THROW(seq.nUnpaddedIndex(6), ProgramLogicError);
  EXPECT_THROW(seq.nPaddedIndex(5), ProgramLogicError);
  EXPECT_THROW(seq.nPaddedIndex(0), ProgramLogicError);
  Sequence seqTrailing;
  setBases(seqTrailing, "a**", {});
  EXPECT_EQ(2, seqTrailing.nUnpaddedIndex(3));  // trailing pads get length + 1
}

// Inserting at position 3 gives the new base the midpoint of its neighbours' peaks, (20 + 30) / 2
// = 25. Inserting at position 1 gives 10 / 2 = 5, as if the left neighbour's peak were 0.
TEST(Sequence, PeakPositionsInsertComplementAndKinds) {
  Sequence seq;
  setBases(seq, "acg", {});
  seq.createPointPosArray(true, 30, 3, false);
  for (int p : {10, 20, 30}) seq.appendPointPos(p);
  seq.insertNtideWithPeakAtPos(Ntide('t', 0), 3);
  std::vector<int> aPeaks;
  for (int n = 1; n <= 4; ++n) aPeaks.push_back(seq.nGetPointPos(n));
  EXPECT_EQ((std::vector<int>{10, 20, 25, 30}), aPeaks);
  seq.insertNtideWithPeakAtPos(Ntide('t', 0), 1);
  EXPECT_EQ(5, seq.nGetPointPos(1));

  // Complementing mirrors peaks against nTraceArrayMaxIndex_ and reverses them: 100 - 30 = 70
  // becomes first and 100 - 10 = 90 last, while base 1 becomes the complement of 'g'.
  Sequence seq2;
  setBases(seq2, "acg", {});
  seq2.nTraceArrayMaxIndex_ = 100;
  seq2.createPointPosArray(true, 100, 3, false);
  for (int p : {10, 20, 30}) seq2.appendPointPos(p);
  seq2.complementSequence();
  EXPECT_EQ(70, seq2.nGetPointPos(1));
  EXPECT_EQ(90, seq2.nGetPointPos(3));
  EXPECT_EQ('c', seq2.ntideGet(1).cGetBase());

  // Up to 32756 the array kind is 'l' and from 32757 it is 'b'. false also yields 'b', and the
  // unknown kind 'q' throws.
  seq2.createPointPosArray(true, 32756, 0, false);
  EXPECT_EQ('l', seq2.cWhichPeakPositionsAreUsed_);
  seq2.createPointPosArray(true, 32757, 0, false);
  EXPECT_EQ('b', seq2.cWhichPeakPositionsAreUsed_);
  seq2.createPointPosArray(false, 10, 0, false);
  EXPECT_EQ('b', seq2.cWhichPeakPositionsAreUsed_);
  EXPECT_THROW(seq2.createPointPosArray2('q', 0, false), InputDataError);

  // Without a peak array the kind is 'n', so both reading and appending a peak throw
  // InputDataError.
  Sequence seqNone(RWCString("r7"));
  setBases(seqNone, "a", {});
  try {
    seqNone.nGetPointPos(1);
    FAIL();
  } catch (const InputDataError& e) {
    EXPECT_EQ(0u, sMessageOf(e).find("In sequence r7 Sequence::nGetPointPos was called for nPaddedSeqPos = 1 when "
                                     "cWhichPeakPositionsAreUsed_ = n\n"));
  }
  EXPECT_THROW(seqNone.appendPointPos(3), InputDataError);
}

// With peaks 10, 20 and 30, the range 15..26 covers bases 1 to 3 and 16..40 covers 2 to 3. Ranges
// 1..5 and 31..40 find nothing, and nStart and nEnd keep their -7.
TEST(Sequence, IndexRangeFromPointPositions) {
  Sequence seq;
  setBases(seq, "acg", {});
  seq.createPointPosArray(true, 30, 3, false);
  for (int p : {10, 20, 30}) seq.appendPointPos(p);
  int nStart = -1, nEnd = -1;
  bool bNone = true;
  seq.getIndexRangeFromPointPositions(15, 26, nStart, nEnd, bNone);
  EXPECT_FALSE(bNone);
  EXPECT_EQ(1, nStart);
  EXPECT_EQ(3, nEnd);
  seq.getIndexRangeFromPointPositions(16, 40, nStart, nEnd, bNone);
  EXPECT_EQ(2, nStart);
  EXPECT_EQ(3, nEnd);
  nStart = nEnd = -7;
  seq.getIndexRangeFromPointPositions(1, 5, nStart, nEnd, bNone);
  EXPECT_TRUE(bNone);
  seq.getIndexRangeFromPointPositions(31, 40, nStart, nEnd, bNone);
  EXPECT_TRUE(bNone);
  EXPECT_EQ(-7, nStart);
}

// Pads between two bases share out the peak gap evenly: 100 and 130 give 110 and 120. They get
// quality 45, the mean of 30 and 60, consistent with quality 99 counting as 60 here.
TEST(Sequence, PadsGetQualitiesAndPeaksFromNeighbours) {
  Sequence seq;
  setBases(seq, "a**c", {30, 0, 0, 99});
  seq.createPointPosArray(true, 130, 4, true);
  seq.setPointPos(1, 100);
  seq.setPointPos(4, 130);
  seq.assignQualityAndPeakPositionsToPads(true);
  EXPECT_EQ(45, seq.ntideGet(2).ucGetQuality());
  EXPECT_EQ(45, seq.ntideGet(3).ucGetQuality());
  EXPECT_EQ(110, seq.nGetPointPos(2));
  EXPECT_EQ(120, seq.nGetPointPos(3));

  // pads at the ends take the counted quality of the base beside them, but
  // the edited quality of that base is kept
  Sequence seqEnds;
  // Quality 99 beside the leading pad gives it 60, and quality 98 counts as 0, so the pad between
  // them gets (60 + 0) / 2 = 30 and the trailing pads get 0. The 99 and 98 themselves are kept.
  setBases(seqEnds, "*a*c**", {0, 99, 0, 98, 0, 0});
  seqEnds.assignQualityAndPeakPositionsToPads(false);
  EXPECT_EQ(60, seqEnds.ntideGet(1).ucGetQuality());
  EXPECT_EQ(99, seqEnds.ntideGet(2).ucGetQuality());
  EXPECT_EQ(30, seqEnds.ntideGet(3).ucGetQuality());
  EXPECT_EQ(98, seqEnds.ntideGet(4).ucGetQuality());
  EXPECT_EQ(0, seqEnds.ntideGet(5).ucGetQuality());
  EXPECT_EQ(0, seqEnds.ntideGet(6).ucGetQuality());

  // Between 'x' and 'c', both at quality 40, the pad gets 20 rather than 40.
  Sequence seqX;
  setBases(seqX, "x*c", {40, 0, 40});
  seqX.assignQualityAndPeakPositionsToPads(false);
  EXPECT_EQ(20, seqX.ntideGet(2).ucGetQuality());
}

// The copy drops the pad, so 'c' moves to position 2 and keeps quality 30, peak 9, trace length 50
// and the name. The caller deletes the returned pointer.
TEST(Sequence, CopyOfBaseCallerCallsDropsPads) {
  Sequence seq(RWCString("r1"));
  setBases(seq, "a*c", {10, 0, 30});
  seq.nTraceArrayMaxIndex_ = 50;
  seq.createPointPosArray(true, 50, 3, false);
  for (int p : {5, 7, 9}) seq.appendPointPos(p);
  Sequence* pCopy = seq.pSeqMakeCopyOfOmbryCalls();
  ASSERT_EQ(2, pCopy->length());
  EXPECT_EQ('c', pCopy->ntideGet(2).cGetBase());
  EXPECT_EQ(30, pCopy->ntideGet(2).ucGetQuality());
  EXPECT_EQ(9, pCopy->nGetPointPos(2));
  EXPECT_EQ(50, pCopy->nTraceArrayMaxIndex_);
  EXPECT_EQ("r1", std::string(pCopy->soGetName().data()));
  delete pCopy;
}

// Each of the 12 iterations where n % 10 == 5 adds "*a", which gives 120 unpadded bases. These are
// written as lines of 50, 50 and 20, upper case and without pads.
TEST(Sequence, FastaFileLinesAndUnwritablePath) {
  Sequence seq;
  std::string sBases;
  for (int n = 0; n < 120; ++n) sBases += (n % 10 == 5) ? "*a" : "c";
  RWCString so(sBases.c_str());
  seq.setSequence(so);
  char szDir[] = "/tmp/modelFastaXXXXXX";
  ASSERT_TRUE(mkdtemp(szDir));
  std::string sPath = std::string(szDir) + "/out.fa";
  seq.writeUnpaddedSeqToFastaFile(sPath.c_str(), "read1");
  std::ifstream in(sPath);
  std::vector<std::string> aLines;
  for (std::string s; std::getline(in, s);) aLines.push_back(s);
  ASSERT_EQ(4u, aLines.size());
  EXPECT_EQ(">read1", aLines[0]);
  EXPECT_EQ(50u, aLines[1].size());
  EXPECT_EQ(20u, aLines[3].size());
  EXPECT_EQ(std::string::npos, aLines[1].find_first_of("*acgt"));
  unlink(sPath.c_str());
  rmdir(szDir);
  // An unopenable path throws SysRequestFailed, and its message begins with the path and then
  // errno.
  try {
    seq.writeUnpaddedSeqToFastaFile("/nonexistent-dir/x.fa", "r");
    FAIL();
  } catch (const SysRequestFailed& e) {
    EXPECT_EQ(0u, sMessageOf(e).find("Unable to open file /nonexistent-dir/x.fa for writing\nerrno = "));
  }
}

// The first case finds 3..5 at amount 0.05. Quality 99 counts as high and 98 as low, leading pads
// move only the padded start, and amount 2.0 accepts every base. Where no segment is found, the
// outputs keep -9. bFound starts as the opposite of the expected value, so each case shows the
// method set it.
TEST(HighQualitySegment, Cases) {
  struct {
    const char* szBases;
    std::vector<int> aQualities;
    double dAmount;
    bool bFound;
    int nUnpaddedStart, nUnpaddedEnd, nPaddedStart, nPaddedEnd;
  } aCases[] = {
      {"aaaaaaa", {10, 10, 40, 40, 40, 10, 10}, 0.05, true, 3, 5, 3, 5},
      {"aaa", {13, 5, 0}, 0.05, false, -9, -9, -9, -9},
      {"", {}, 0.05, false, -9, -9, -9, -9},
      {"a*a", {20, 0, 20}, 0.05, true, 1, 2, 1, 3},
      {"**aa", {0, 0, 30, 30}, 0.05, true, 1, 2, 3, 4},
      {"aaa", {10, 99, 10}, 0.05, true, 2, 2, 2, 2},
      {"aaa", {30, 98, 20}, 0.05, true, 1, 1, 1, 1},
      {"aaaa", {0, 5, 0, 5}, 2.0, true, 1, 4, 1, 4},
  };
  for (const auto& c : aCases) {
    Sequence seq;
    RWCString so(c.szBases);
    seq.setSequence(so);
    for (size_t n = 0; n < c.aQualities.size(); ++n) seq.ntideGet(n + 1).setQuality(c.aQualities[n]);
    bool bFound = !c.bFound;
    int a = -9, b = -9, d = -9, e = -9;
    seq.findHighQualitySegmentWithUserDefinedQuality(c.dAmount, bFound, a, b, d, e);
    EXPECT_EQ(c.bFound, bFound) << c.szBases;
    EXPECT_EQ((std::vector<int>{c.nUnpaddedStart, c.nUnpaddedEnd, c.nPaddedStart, c.nPaddedEnd}),
              (std::vector<int>{a, b, d, e}))
        << c.szBases;
  }
}

// Lower-case 'r', 'y' or 'g' extensions give type 2, and upper-case 'R', 'f' or no extension give
// 1. szGetReadType2 accepts 0 to 4, szGetReadType3 rejects 0, and ucGetReadType maps 0 to 3 onto
// 2, 8, 1, 4.
TEST(ReadTypes, NamesCodesAndRules) {
  struct {
    const char* szName;
    int nType;
  } aNames[] = {{"ABC12.r1", 2},    {"ABC12.y1", 2}, {"ABC12.g1", 2}, {"ABC12.R1", 1}, {"ABC12.f1", 1},
                {"ABC12.s1.r", 2}, {"ABC12.r1.s1", 1}, {"ABC12", 1}, {"ABC12.", 1}};
  for (const auto& c : aNames) EXPECT_EQ(c.nType, nGetReadTypeFromReadName(RWCString(c.szName))) << c.szName;
  EXPECT_STREQ("unknown", szGetReadType2(0));
  EXPECT_STREQ("walk", szGetReadType2(4));
  EXPECT_THROW(szGetReadType2(5), ProgramLogicError);
  EXPECT_STREQ("univ rev", szGetReadType3(2));
  EXPECT_THROW(szGetReadType3(0), ProgramLogicError);
  EXPECT_TRUE(bIsTopStrandRead(1));
  EXPECT_TRUE(bIsTopStrandRead(2));
  EXPECT_FALSE(bIsTopStrandRead(4));
  EXPECT_FALSE(bIsTopStrandRead(8));
  EXPECT_EQ((std::vector<int>{2, 8, 1, 4}),
            (std::vector<int>{ucGetReadType(0), ucGetReadType(1), ucGetReadType(2), ucGetReadType(3)}));
  EXPECT_THROW(ucGetReadType(4), ProgramLogicError);
}

// A wobble 'N' gives a protein only when the third base doesn't matter (GCN gives 'A', GAN gives
// '?'). Pads or 'N' in the first two places give '?', while 'ctr' gives 'L' and 'TTY' gives '?'.
TEST(SequenceUtilities, ProteinsComplementAndLogs) {
  struct {
    const char* szCodon;
    char cProtein;
  } aCodons[] = {{"ATG", 'M'}, {"taa", '*'}, {"TGG", 'W'}, {"GCN", 'A'}, {"GAN", '?'},
                 {"AC*", '?'}, {"nAA", '?'}, {"ctr", 'L'}, {"TTY", '?'}, {"agg", 'R'}};
  for (const auto& c : aCodons)
    EXPECT_EQ(c.cProtein, cGetProtein(c.szCodon[0], c.szCodon[1], c.szCodon[2])) << c.szCodon;

  // complementSequence reverses and complements in place and keeps case; an odd-length middle base
  // is complemented too ('R' to 'Y').
  char szText[] = "AcgT*N";
  complementSequence(szText, 6);
  EXPECT_STREQ("N*AcgT", szText);
  char szOdd[] = "aRc";
  complementSequence(szOdd, 3);
  EXPECT_STREQ("gYt", szOdd);
  EXPECT_STREQ("N*AcgT", soComplementSO(RWCString("AcgT*N")).data());
  RWCString so("a*c*");
  translateRWCString(so, '*', '-');
  EXPECT_STREQ("a-c-", so.data());

  // The natural log of C(5, 2) = 10 is expected, and the base-10 version gives 1. Both ends of the
  // range give log 1 = 0.
  EXPECT_NEAR(log(10.0), dGetLogCombinations(5, 2), 1e-12);
  EXPECT_DOUBLE_EQ(0.0, dGetLogCombinations(7, 0));
  EXPECT_DOUBLE_EQ(0.0, dGetLogCombinations(7, 7));
  EXPECT_NEAR(1.0, dGetLogCombinations10(5, 2), 1e-12);
  EXPECT_NEAR(log(120.0), dLogFactorial(5), 1e-12);
  EXPECT_DOUBLE_EQ(0.0, dLogFactorial(1));
}
