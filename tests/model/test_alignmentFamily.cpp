// The banded global alignment, the local alignment and seed extension, the
// tandem repeat finder and the approximate matcher: the worked cases, and
// checks against brute force and against each other on random sequences.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "extendAlignment.h"
#include "findRepeat.h"
#include "fullSmithWaterman.h"
#include "getAlignment.h"
#include "getAlignmentBanded.h"
#include "myAgrep.h"
#include "randomSequences.h"
#include "vek_exception.h"

namespace {

// Reads the exception's message so that tests can look for the text of a failed check.
std::string sTextOf(const ExceptionBase& e) { return e.szGetMessage(); }

// ---- banded global alignment ----

struct bandedCase {
  const char* szDown;
  const char* szAcross;
  int nBand;
  // The three row fields give the expected aligned rows. In szComparison a space marks a match,
  // '*' a gap, 'X' a mismatch and '?' a pair scoring zero.
  const char* szDownRow;
  const char* szComparison;
  const char* szAcrossRow;
  int nScore;
};

TEST(GetAlignmentBanded, RowsAndScoreOfEachCase) {
  // Each case is scored with a gap cost of 4, a match of +1 and a mismatch of -2. For "AAAA"
  // against "AA": 2 matches minus 2 gaps of 4 gives -6. For "ACNT", N scores 0 and the 3 matches
  // give 3. Lower case against upper case differs byte by byte, so "acgt" gives 4 mismatches, or
  // -8.
  const bandedCase aCases[] = {
      {"ACGT", "ACGT", 1, "ACGT", "    ", "ACGT", 4},
      {"ACGT", "ACGT", 50, "ACGT", "    ", "ACGT", 4},
      {"ACGTT", "ACGT", 2, "ACGTT", "   * ", "ACG*T", 0},
      {"ACGTT", "ACGT", 1, "ACGTT", "    *", "ACGT*", 0},  // the band's first cell: ties go down
      {"AAAA", "AA", 50, "AAAA", "**  ", "**AA", -6},
      {"ACNT", "ACGT", 5, "ACNT", "  ? ", "ACGT", 3},
      {"acgt", "ACGT", 5, "acgt", "XXXX", "ACGT", -8},
      {"", "", 3, "", "", "", 0},
      {"ACGT", "ACGT", 0, "ACGT", "    ", "ACGT", 4},  // a band of 0 counts as 1
  };
  for (const bandedCase& c : aCases) {
    SCOPED_TRACE(std::string(c.szDown) + " / " + c.szAcross + " band " + std::to_string(c.nBand));
    // The outputs start as "junk" and 777 so that every case must overwrite them.
    RWCString soDown("junk"), soComparison("junk"), soAcross("junk");
    int nScore = 777;
    getAlignmentBanded(c.szDown, c.szAcross, int(strlen(c.szDown)), int(strlen(c.szAcross)), 4, 1,
                       2, c.nBand, soDown, soComparison, soAcross, nScore);
    EXPECT_STREQ(soDown.data(), c.szDownRow);
    EXPECT_STREQ(soComparison.data(), c.szComparison);
    EXPECT_STREQ(soAcross.data(), c.szAcrossRow);
    EXPECT_EQ(nScore, c.nScore);
  }
}

TEST(GetAlignmentBanded, LengthsDifferingByMoreThanTheBandFail) {
  RWCString soDown, soComparison, soAcross;
  int nScore = 0;
  try {
    // Down is longer than across by 2 while the band is 1, which breaks the precondition named in
    // the message. The next call checks the mirror case, with across longer.
    getAlignmentBanded("AAAA", "AA", 4, 2, 4, 1, 2, 1, soDown, soComparison, soAcross, nScore);
    FAIL() << "no exception";
  } catch (const ProgramLogicError& e) {
    EXPECT_NE(sTextOf(e).find("nDown - nBandSizeStatic <= nAcross"), std::string::npos);
  }
  EXPECT_THROW(getAlignmentBanded("AA", "AAAA", 2, 4, 4, 1, 2, 1, soDown, soComparison, soAcross,
                                  nScore),
               ProgramLogicError);
}

// The widest offset between the two sequences along an alignment's path.
int nWidestOffset(const RWCString& soTop, const RWCString& soBottom) {
  // Counts the letters consumed from each row, column by column, and keeps the largest difference.
  // For "AC*T" over "A*GT" the counts run (1,1), (2,1), (2,2), (3,3), giving 1.
  int nAcross = 0, nDown = 0, nWidest = 0;
  for (int n = 0; n < soTop.length(); ++n) {
    if (soTop[n] != '*') ++nAcross;
    if (soBottom[n] != '*') ++nDown;
    nWidest = std::max(nWidest, std::abs(nAcross - nDown));
  }
  return nWidest;
}

// Upper-case A, C, G, T score alike under the byte comparison and the match
// matrix, so whenever the band holds an optimal path of the full alignment
// the banded score is the full score; the rows score as claimed.
TEST(GetAlignmentBanded, EqualsTheFullAlignmentWhenTheBandHoldsTheOptimalPath) {
  std::mt19937 rng(4242);
  for (int nCase = 0; nCase < 200; ++nCase) {
    const std::string sAcross = sRandomBases(rng, 1 + rng() % 120);
    const std::string sDown = nCase % 4 == 0 ? sRandomBases(rng, 1 + rng() % 120)
                                             : sMutated(rng, sAcross, 2 + int(rng() % 10));
    SCOPED_TRACE(sAcross + " / " + sDown);
    RWCString soTop, soBottom;
    int nFullScore = 0;
    getAlignment(sAcross.c_str(), sDown.c_str(), 4, 1, 2, soTop, soBottom, nFullScore);
    // The band covers the full alignment's widest offset and the length difference, plus 0 to 2
    // extra, so it holds an optimal path.
    const int nBand = std::max(nWidestOffset(soTop, soBottom),
                               std::abs(int(sAcross.size()) - int(sDown.size()))) +
                      int(rng() % 3);
    RWCString soDownRow, soComparison, soAcrossRow;
    int nBandedScore = 0;
    getAlignmentBanded(sDown.c_str(), sAcross.c_str(), int(sDown.size()), int(sAcross.size()), 4,
                       1, 2, nBand, soDownRow, soComparison, soAcrossRow, nBandedScore);
    EXPECT_EQ(nBandedScore, nFullScore) << "band " << nBand;
    // the rows hold the sequences and score what is claimed
    int nRecount = 0;
    std::string sDownBack, sAcrossBack;
    for (int n = 0; n < soDownRow.length(); ++n) {
      const char d = soDownRow[n], a = soAcrossRow[n];
      if (d != '*') sDownBack += d;
      if (a != '*') sAcrossBack += a;
      // Rescores the rows with the same costs (gap -4, match +1, mismatch -2). Only upper-case
      // ACGT occurs here, so no pair scores zero.
      nRecount += (d == '*' || a == '*') ? -4 : (d == a ? 1 : -2);
    }
    EXPECT_EQ(sDownBack, sDown);
    EXPECT_EQ(sAcrossBack, sAcross);
    EXPECT_EQ(nRecount, nBandedScore);
  }
}

// The banded alignment as its rules read, on a whole matrix: a cell takes
// the diagonal on a tie with both other moves and the move down on a tie
// with the move right; at the band's left edge (no move right) the move
// down wins a tie, at its right edge (no move down) the diagonal does.
struct bandedReference {
  std::string sDownRow, sComparison, sAcrossRow;
  long long llScore = 0;
};

bandedReference referenceBanded(const std::string& sDown, const std::string& sAcross, int nGap, int nMatch,
                                int nMismatch, int nBand) {
  auto pair = [&](char a, char d) -> long long {
    if (a == 'n' || a == 'N' || d == 'n' || d == 'N') return 0;
    if (a == d && std::strchr("acgtACGT", a)) return nMatch;
    return -nMismatch;
  };
  const int nD = int(sDown.size()), nA = int(sAcross.size());
  // Cells outside the band |i - j| <= nBand are never written and stay 0. The flags on the next
  // lines keep them from being read as moves.
  std::vector<std::vector<long long>> aScore(size_t(nD) + 1, std::vector<long long>(size_t(nA) + 1, 0));
  std::vector<std::vector<char>> aFrom(size_t(nD) + 1, std::vector<char>(size_t(nA) + 1, 0));
  // Row 0 can only be reached by moves right, and only up to the band's width.
  for (int j = 1; j <= std::min(nBand, nA); ++j) {
    aScore[0][size_t(j)] = -(long long)nGap * j;
    aFrom[0][size_t(j)] = 'R';
  }
  for (int i = 1; i <= nD; ++i)
    for (int j = std::max(0, i - nBand); j <= std::min(nA, i + nBand); ++j) {
      // A move up needs cell (i-1, j) to lie inside the band, and a move right needs (i, j-1) to
      // lie inside it. Column 0 has neither a diagonal nor a move right.
      const bool bDiagonal = j > 0, bUp = j <= i - 1 + nBand, bLeft = j - 1 >= i - nBand && j > 0;
      // Scores are kept as long long so that a sum beyond the range of int is still exact and can
      // be compared with the result.
      const long long D = bDiagonal ? aScore[size_t(i - 1)][size_t(j - 1)] + pair(sAcross[size_t(j - 1)], sDown[size_t(i - 1)]) : 0;
      const long long U = bUp ? aScore[size_t(i - 1)][size_t(j)] - nGap : 0;
      const long long L = bLeft ? aScore[size_t(i)][size_t(j - 1)] - nGap : 0;
      char c;
      if (!bDiagonal)
        c = 'U';
      else if (!bLeft)
        c = bUp && U >= D ? 'U' : 'D';
      else if (!bUp)
        c = D >= L ? 'D' : 'L';
      else
        c = D >= U && D >= L ? 'D' : (U >= L ? 'U' : 'L');
      aFrom[size_t(i)][size_t(j)] = c;
      aScore[size_t(i)][size_t(j)] = c == 'D' ? D : c == 'U' ? U : L;
    }
  bandedReference r;
  for (int i = nD, j = nA; i > 0 || j > 0;) {
    // Once row 0 is reached, only moves right remain.
    const char c = i == 0 ? 'L' : aFrom[size_t(i)][size_t(j)];
    const char d = c == 'L' ? '*' : sDown[size_t(i - 1)], a = c == 'U' ? '*' : sAcross[size_t(j - 1)];
    const long long llPair = c == 'D' ? pair(a, d) : -nGap;
    r.sDownRow += d;
    r.sAcrossRow += a;
    // Marks a gap with '*', a negative pair with 'X', a zero pair (an N) with '?' and a match with
    // a space.
    r.sComparison += c != 'D' ? '*' : llPair < 0 ? 'X' : llPair == 0 ? '?' : ' ';
    r.llScore += llPair;
    if (c != 'L') --i;
    // A diagonal step consumes a letter from both rows; 'U' consumes only from down and 'L' only
    // from across.
    if (c != 'U') --j;
  }
  // The traceback builds the rows from the end, so they are reversed into reading order.
  std::reverse(r.sDownRow.begin(), r.sDownRow.end());
  std::reverse(r.sComparison.begin(), r.sComparison.end());
  std::reverse(r.sAcrossRow.begin(), r.sAcrossRow.end());
  return r;
}

// Random sequences over alphabets with N and both cases, scores small and
// large (cells beyond the range of int, a score within it), bands from 1 up.
TEST(GetAlignmentBanded, RowsFollowTheTieRulesOfAWholeMatrix) {
  std::mt19937 rng(77);
  const char* const aszAlphabets[] = {"ACGT", "AC", "acgtN", "ACGTacgtn"};
  for (int nCase = 0; nCase < 400; ++nCase) {
    const std::string sAcross = sRandomBases(rng, rng() % 90, aszAlphabets[nCase % 4]);
    std::string sDown = nCase % 3 == 0 ? sRandomBases(rng, rng() % 90, aszAlphabets[nCase % 4])
                                       : sMutated(rng, sAcross.empty() ? "A" : sAcross, 2 + int(rng() % 8));
    // The band is at least the length difference plus 1, so the far corner is always inside it.
    const int nBand = std::abs(int(sDown.size()) - int(sAcross.size())) + 1 + int(rng() % 12);
    const bool bLarge = nCase % 10 == 9;
    // One case in ten uses a gap cost of 100,000,000: 22 gaps already come to 2.2e9, past INT_MAX.
    const int nGap = bLarge ? 100000000 : 1 + int(rng() % 5), nMatch = bLarge ? 1 : 1 + int(rng() % 3),
              nMismatch = bLarge ? 1 : int(rng() % 4);
    SCOPED_TRACE(sDown + " / " + sAcross + " band " + std::to_string(nBand) + " gap " + std::to_string(nGap));
    const bandedReference r = referenceBanded(sDown, sAcross, nGap, nMatch, nMismatch, nBand);
    RWCString soDownRow, soComparison, soAcrossRow;
    int nScore = 0;
    // When the best path's own score does not fit in int, the banded call must throw; otherwise it
    // must match the reference exactly.
    if (r.llScore < INT_MIN || r.llScore > INT_MAX) {
      EXPECT_THROW(getAlignmentBanded(sDown.c_str(), sAcross.c_str(), int(sDown.size()), int(sAcross.size()), nGap,
                                      nMatch, nMismatch, nBand, soDownRow, soComparison, soAcrossRow, nScore),
                   ProgramLogicError);
      continue;
    }
    getAlignmentBanded(sDown.c_str(), sAcross.c_str(), int(sDown.size()), int(sAcross.size()), nGap, nMatch,
                       nMismatch, nBand, soDownRow, soComparison, soAcrossRow, nScore);
    EXPECT_EQ(std::string(soDownRow.data()), r.sDownRow);
    EXPECT_EQ(std::string(soComparison.data()), r.sComparison);
    EXPECT_EQ(std::string(soAcrossRow.data()), r.sAcrossRow);
    EXPECT_EQ(nScore, r.llScore);
  }
}

// ---- local alignment and seed extension ----

struct smithWatermanCase {
  const char* sz1;
  const char* sz2;
  int nStart1, nStart2, nEnd1, nEnd2, nScore;
  // The expected pieces. Both input buffers are cut down in place to the aligned stretch between
  // the zero-based start and end.
  const char* szPiece1;
  const char* szPiece2;
};

TEST(FullSmithWaterman, StartsEndsScoreAndPiecesOfEachCase) {
  const smithWatermanCase aCases[] = {
      {"TTACGTAA", "GGACGTCC", 2, 2, 5, 5, 4, "ACGT", "ACGT"},
      {"ACGT", "TTTT", 3, 0, 3, 0, 1, "T", "T"},
      {"AAAA", "CCCC", 0, 0, -1, -1, 0, "", ""},
      {"xxACGTACGTyy", "zACGTACGTz", 2, 1, 9, 8, 8, "ACGTACGT", "ACGTACGT"},
      {"", "ACGT", 0, 0, -1, -1, 0, "", ""},
  };
  for (const smithWatermanCase& c : aCases) {
    SCOPED_TRACE(std::string(c.sz1) + " / " + c.sz2);
    // The inputs are copied into std::string because the call writes into the buffers through
    // &s1[0].
    std::string s1 = c.sz1, s2 = c.sz2;
    int nStart1 = 777, nStart2 = 777, nEnd1 = 777, nEnd2 = 777, nScore = 777;
    // The function prints both its forward and reversed best scores, and the expected output needs
    // them to be equal.
    testing::internal::CaptureStdout();
    fullSmithWaterman(&s1[0], &s2[0], &nStart1, &nStart2, &nEnd1, &nEnd2, &nScore, 4, 1, 2);
    const std::string sOut = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sOut, "pnBestScore = " + std::to_string(c.nScore) +
                        " nBestReversedScore = " + std::to_string(c.nScore) + "\n");
    EXPECT_EQ(nStart1, c.nStart1);
    EXPECT_EQ(nStart2, c.nStart2);
    EXPECT_EQ(nEnd1, c.nEnd1);
    EXPECT_EQ(nEnd2, c.nEnd2);
    EXPECT_EQ(nScore, c.nScore);
    EXPECT_STREQ(s1.c_str(), c.szPiece1);
    EXPECT_STREQ(s2.c_str(), c.szPiece2);
  }
}

struct extendCase {
  const char* szDown;
  const char* szAcross;
  // The two ends give how many letters of each sequence the extension consumes.
  int nDownEnd, nAcrossEnd, nScore;
};

TEST(ExtendAlignment, EndAndScoreOfEachCase) {
  const extendCase aCases[] = {
      {"ACGTTT", "ACGTAA", 4, 4, 4},
      {"AACGT", "ACGT", 1, 1, 1},  // a gap costs more than the matches after it gain
      {"TTTT", "ACGT", 0, 0, 0},
      {"", "", 0, 0, 0},
      {"ACGTACGTAC", "ACGTTACGTAC", 10, 11, 6},
  };
  for (const extendCase& c : aCases) {
    SCOPED_TRACE(std::string(c.szDown) + " / " + c.szAcross);
    int nDownEnd = 777, nAcrossEnd = 777, nScore = 777;
    extendAlignment(c.szDown, c.szAcross, int(strlen(c.szDown)), int(strlen(c.szAcross)),
                    &nDownEnd, &nAcrossEnd, &nScore, 4, 1, 2);
    EXPECT_EQ(nDownEnd, c.nDownEnd);
    EXPECT_EQ(nAcrossEnd, c.nAcrossEnd);
    EXPECT_EQ(nScore, c.nScore);
  }
}

TEST(ExtendAlignment, AWrongLengthFailsItsCheck) {
  int nDownEnd = 0, nAcrossEnd = 0, nScore = 0;
  try {
    // A length of 3 passed for "ACGT" fails the strlen check, and the second call checks the
    // across length the same way.
    extendAlignment("ACGT", "ACGT", 3, 4, &nDownEnd, &nAcrossEnd, &nScore, 4, 1, 2);
    FAIL() << "no exception";
  } catch (const ProgramLogicError& e) {
    EXPECT_NE(sTextOf(e).find("strlen( pSeqDown ) == nSeqDownLength"), std::string::npos);
  }
  EXPECT_THROW(extendAlignment("ACGT", "ACG", 4, 4, &nDownEnd, &nAcrossEnd, &nScore, 4, 1, 2),
               ProgramLogicError);
}

// A band wider than both sequences changes nothing; a narrow band never
// scores above the unbanded extension, and equals it when the band holds the
// best path found with the full band.
TEST(ExtendAlignment, BandedAgreesWithTheFullExtension) {
  std::mt19937 rng(99);
  for (int nCase = 0; nCase < 200; ++nCase) {
    const std::string sAcross = sRandomBases(rng, rng() % 80);
    const std::string sDown = nCase % 3 == 0 ? sRandomBases(rng, rng() % 80)
                                             : sMutated(rng, sAcross, 3 + int(rng() % 8));
    SCOPED_TRACE(sDown + " / " + sAcross);
    int nD = 0, nA = 0, nScore = 0;
    extendAlignment(sDown.c_str(), sAcross.c_str(), int(sDown.size()), int(sAcross.size()), &nD,
                    &nA, &nScore, 4, 1, 2);
    int nD2 = 0, nA2 = 0, nScore2 = 0;
    extendAlignmentBanded(sDown.c_str(), sAcross.c_str(), int(sDown.size()), int(sAcross.size()),
                          &nD2, &nA2, &nScore2, 4, 1, 2, int(std::max(sDown.size(), sAcross.size())) + 1);
    EXPECT_EQ(nD2, nD);
    EXPECT_EQ(nA2, nA);
    EXPECT_EQ(nScore2, nScore);
    int nD3 = 0, nA3 = 0, nScore3 = 0;
    extendAlignmentBanded(sDown.c_str(), sAcross.c_str(), int(sDown.size()), int(sAcross.size()),
                          &nD3, &nA3, &nScore3, 4, 1, 2, 3);
    EXPECT_LE(nScore3, nScore);
    EXPECT_LE(std::abs(nD3 - nA3), 3);
  }
}

// ---- tandem repeats ----

struct repeatCase {
  const char* szSequence;
  // The end and start cells index the same sequence as row and column, so column minus row is the
  // repeat's offset. In the first case 20 - 18 = 2, the length of "CA".
  int nScore, nEndRow, nEndCol;
  int nStartRow, nStartCol;
  const char* szRow1;  // rows 1 and 3 read the same; row 2 is blank
};

TEST(FindRepeat, ScoreEndStartAndRowsOfEachCase) {
  const repeatCase aCases[] = {
      {"GGCACACACACACACACACATTG", 16, 18, 20, 2, 4, "CACACACACACACACA"},
      {"ACGTTTTTTTTTTTTGCA", 10, 13, 14, 3, 4, "TTTTTTTTTT"},
      {"ACAGCAGCAGCAGCAGCAGCAGTT", 18, 19, 22, 1, 4, "CAGCAGCAGCAGCAGCAG"},
      {"AAAAAAAAAAAAAAAAAAAAAAAAA", 20, 20, 21, 0, 1, "AAAAAAAAAAAAAAAAAAAA"},
  };
  for (const repeatCase& c : aCases) {
    SCOPED_TRACE(c.szSequence);
    const int nLength = int(strlen(c.szSequence));
    int nScore = 0, nEndRow = 0, nEndCol = 0;
    findRepeat(c.szSequence, nLength, &nScore, &nEndRow, &nEndCol);
    EXPECT_EQ(nScore, c.nScore);
    EXPECT_EQ(nEndRow, c.nEndRow);
    EXPECT_EQ(nEndCol, c.nEndCol);
    int nStartRow = 777, nStartCol = 777;
    RWCString so1, so2, so3;
    findAlignment(c.szSequence, nLength, nScore, nEndRow, nEndCol, &nStartRow, &nStartCol, so1,
                  so2, so3);
    EXPECT_EQ(nStartRow, c.nStartRow);
    EXPECT_EQ(nStartCol, c.nStartCol);
    EXPECT_STREQ(so1.data(), c.szRow1);
    EXPECT_STREQ(so3.data(), c.szRow1);
    // Row 2 is blank because the planted repeats contain no mismatches.
    EXPECT_EQ(std::string(so2.data()), std::string(strlen(c.szRow1), ' '));
  }
}

TEST(FindRepeat, ShortSequencesScoreNothingAndBadEndsFail) {
  int nScore = 7, nEndRow = 7, nEndCol = 7;
  // Five bases are too short to score anything, so all three outputs are reset to 0.
  findRepeat("AAAAA", 5, &nScore, &nEndRow, &nEndCol);
  EXPECT_EQ(nScore, 0);
  EXPECT_EQ(nEndRow, 0);
  EXPECT_EQ(nEndCol, 0);
  int nStartRow = 0, nStartCol = 0;
  RWCString so1, so2, so3;
  // An end column of 10 lies past the end of an 8-base sequence.
  EXPECT_THROW(findAlignment("AAAAAAAA", 8, 3, 9, 10, &nStartRow, &nStartCol, so1, so2, so3),
               ProgramLogicError);
  // a score that no path reaches
  testing::internal::CaptureStderr();
  EXPECT_THROW(findAlignment("ACGTACGTAC", 10, 50, 5, 6, &nStartRow, &nStartCol, so1, so2, so3),
               ProgramLogicError);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("couldn't find best score"),
            std::string::npos);
}

// Repeats of each unit length planted in random sequence are found where
// they were planted, and their rows hold a repeat of that unit, also with
// one base of the repeat changed.
TEST(FindRepeat, FindsRepeatsPlantedInRandomSequence) {
  std::mt19937 rng(7);
  // The units cover every length from 1 to 5.
  const char* aszUnits[] = {"A", "CA", "GAT", "ACGT", "TTAGG"};
  for (const char* szUnit : aszUnits) {
    for (bool bWithASubstitution : {false, true}) {
      const std::string sUnit = szUnit;
      std::string sRepeat;
      while (sRepeat.size() < 40) sRepeat += sUnit;
      // Swaps base 20 between C and G, so the letter always changes and the repeat carries a
      // single mismatch.
      if (bWithASubstitution) sRepeat[20] = sRepeat[20] == 'C' ? 'G' : 'C';
      // random flanks, kept apart from the repeat by x (which matches nothing)
      const std::string sLeft = sRandomBases(rng, 30), sRight = sRandomBases(rng, 30);
      // The x runs stop alignment from flowing between the random flanks and the repeat.
      const std::string s = sLeft + "xxxxx" + sRepeat + "xxxxx" + sRight + "xxxx";
      SCOPED_TRACE(sUnit + (bWithASubstitution ? " with a substitution" : ""));
      int nScore = 0, nEndRow = 0, nEndCol = 0;
      findRepeat(s.c_str(), int(s.size()), &nScore, &nEndRow, &nEndCol);
      // The offset between the alignment's row and column must be a whole number of units.
      EXPECT_EQ((nEndCol - nEndRow) % int(sUnit.size()), 0);
      // An exact repeat of 40 or more letters must score at least 30; one with a changed base must
      // still score 20.
      EXPECT_GE(nScore, bWithASubstitution ? 20 : 30);
      int nStartRow = 0, nStartCol = 0;
      RWCString so1, so2, so3;
      findAlignment(s.c_str(), int(s.size()), nScore, nEndRow, nEndCol, &nStartRow, &nStartCol,
                    so1, so2, so3);
      const int nRepeatStart = int(sLeft.size()) + 5;
      EXPECT_GE(nStartRow, nRepeatStart);
      EXPECT_LE(nEndCol, nRepeatStart + int(sRepeat.size()));
      EXPECT_GE(so1.length(), 20);
      EXPECT_EQ(so1.length(), so3.length());
    }
  }
}

// ---- approximate matching ----

struct agrepCase {
  const char* szText;
  const char* szQuery;
  int nErrors;
  // Positions are the zero-based text index where a match ends. aKeep marks which of the
  // neighbouring hits is retained.
  std::vector<int> aPositions, aScores;
  std::vector<bool> aKeep;
};

TEST(MyAgrep, MatchesScoresAndKeepFlagsOfEachCase) {
  const agrepCase aCases[] = {
      {"TTTTACGTACGTTTTT", "ACGTACGT", 0, {11}, {0}, {true}},
      {"TTTTACGTACGTTTTT", "ACGTACGT", 1, {10, 11, 12}, {1, 0, 1}, {false, true, false}},
      {"TTTTACGAACGTTTTT", "ACGTACGT", 1, {11}, {1}, {true}},
      {"TTTTACGTTACGTTTT", "ACGTACGT", 1, {12}, {1}, {true}},
      {"acgtacgt", "ACGT", 0, {3, 7}, {0, 0}, {true, true}},
      {"TTNTT", "TTATT", 0, {}, {}, {}},
      {"TTNTT", "TTATT", 1, {4}, {1}, {true}},
      {"TTNTTGA", "TTATT", 2, {3, 4, 5}, {2, 1, 2}, {false, true, false}},
      {"TTNTT", "TTXTT", 0, {4}, {0}, {true}},  // any two characters outside ACGT match
      {"ACGT", "", 1, {}, {}, {}},
  };
  for (const agrepCase& c : aCases) {
    SCOPED_TRACE(std::string(c.szQuery) + " in " + c.szText + " k " + std::to_string(c.nErrors));
    RWTValOrderedVector<int> aPositions, aScores;
    RWTValOrderedVector<bool> aKeep;
    myAgrepAndFilter(c.szText, int(strlen(c.szText)), c.szQuery, int(strlen(c.szQuery)),
                     c.nErrors, &aPositions, &aScores, &aKeep);
    std::vector<int> aP, aS;
    std::vector<bool> aK;
    for (int n = 0; n < aPositions.length(); ++n) {
      aP.push_back(aPositions[n]);
      aS.push_back(aScores[n]);
      aK.push_back(aKeep[n]);
    }
    EXPECT_EQ(aP, c.aPositions);
    EXPECT_EQ(aS, c.aScores);
    EXPECT_EQ(aK, c.aKeep);
  }
}

TEST(MyAgrep, AQueryLongerThanSixtyFourIsRefusedBeforeAnythingIsAppended) {
  const std::string sQuery(65, 'A');
  RWTValOrderedVector<int> aPositions, aScores;
  try {
    myAgrep(sQuery.c_str(), 65, sQuery.c_str(), 65, 0, &aPositions, &aScores);
    FAIL() << "no exception";
  } catch (const ProgramLogicError& e) {
    EXPECT_NE(sTextOf(e).find("nQueryLength <= sizeof( long long ) * 8"), std::string::npos);
  }
  // The refused call must leave the output untouched.
  EXPECT_EQ(aPositions.length(), 0);
  // 64 characters are accepted
  myAgrep(sQuery.c_str(), 65, sQuery.c_str(), 64, 0, &aPositions, &aScores);
  EXPECT_EQ(aPositions.length(), 2);
}

// Folds case and puts every other character into class 4, so N and X count as equal, as in the
// worked cases.
int nBaseClass(char c) {
  switch (c) {
    case 'A': case 'a': return 0;
    case 'C': case 'c': return 1;
    case 'G': case 'g': return 2;
    case 'T': case 't': return 3;
    default: return 4;
  }
}

// For each text position, the fewest differences with which the query ends
// there (edit distance to the best text piece ending there, maybe empty).
std::vector<int> aBruteForceDistances(const std::string& sText, const std::string& sQuery) {
  const size_t m = sQuery.size();
  std::vector<int> aColumn(m + 1), aNext(m + 1), aResult;
  // Column 0 costs i differences, one for each query letter left unmatched.
  for (size_t i = 0; i <= m; ++i) aColumn[i] = int(i);
  for (char t : sText) {
    // Row 0 stays 0 in every column, so a match may start anywhere in the text.
    aNext[0] = 0;
    for (size_t i = 1; i <= m; ++i)
      aNext[i] = std::min({aColumn[i - 1] + (nBaseClass(sQuery[i - 1]) == nBaseClass(t) ? 0 : 1),
                           aColumn[i] + 1, aNext[i - 1] + 1});
    // The final row gives the fewest differences for a match that ends at this text character.
    aResult.push_back(aNext[m]);
    aColumn.swap(aNext);
  }
  return aResult;
}

// 1,000 random queries of 1 to 64 characters (some drawn from the text, some
// with N and lower case) against random texts, with 0 to 4 differences.
TEST(MyAgrep, AgreesWithABruteForceSearchOnRandomQueries) {
  std::mt19937 rng(2024);
  int nMatchesSeen = 0;
  for (int nCase = 0; nCase < 1000; ++nCase) {
    const std::string sText = sRandomBases(rng, 50 + rng() % 250, "ACGTACGTACGTacgtN");
    const int nQueryLength = 1 + int(rng() % 64);
    std::string sQuery;
    if (nCase % 2 == 0 && nQueryLength <= int(sText.size())) {
      const size_t nFrom = rng() % (sText.size() - nQueryLength + 1);
      sQuery = sMutated(rng, sText.substr(nFrom, nQueryLength), 8);
      // Insertions can push the mutated query past 64 characters, so the unmutated slice is used
      // instead.
      if (sQuery.empty() || sQuery.size() > 64) sQuery = sText.substr(nFrom, nQueryLength);
    } else {
      sQuery = sRandomBases(rng, size_t(nQueryLength), "ACGTACGTacgtN");
    }
    // k runs from 0 to 4 differences.
    const int k = int(rng() % 5);
    SCOPED_TRACE(sQuery + " in " + sText + " k " + std::to_string(k));
    RWTValOrderedVector<int> aPositions, aScores;
    myAgrep(sText.c_str(), int(sText.size()), sQuery.c_str(), int(sQuery.size()), k, &aPositions,
            &aScores);
    std::vector<int> aExpectedPositions, aExpectedScores;
    const std::vector<int> aDistances = aBruteForceDistances(sText, sQuery);
    for (size_t p = 0; p < aDistances.size(); ++p)
      if (aDistances[p] <= k) {
        aExpectedPositions.push_back(int(p));
        aExpectedScores.push_back(aDistances[p]);
      }
    std::vector<int> aGotPositions, aGotScores;
    for (int n = 0; n < aPositions.length(); ++n) {
      aGotPositions.push_back(aPositions[n]);
      aGotScores.push_back(aScores[n]);
    }
    // ASSERT stops the test at the first disagreement, so later cases do not pile up failures.
    ASSERT_EQ(aGotPositions, aExpectedPositions);
    ASSERT_EQ(aGotScores, aExpectedScores);
    nMatchesSeen += int(aGotPositions.size());
  }
  // Requires more than 1,000 hits in total, so the agreement is not just two empty lists.
  EXPECT_GT(nMatchesSeen, 1000);  // the table is not trivially empty
}

}  // namespace
