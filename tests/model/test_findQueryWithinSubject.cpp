/*
 * Tests the global aligner, its printed form and the search for a query inside a subject, through
 * tables of cases with their expected rows, positions and scores, and through seeded random
 * sequences. Scores add the match credit for equal bases and take off the mismatch cost for
 * different ones and the gap cost for each pad; the search adds a minimum score, which decides
 * whether the query counts as found, and a slop. The random tests check that the search keeps its
 * bounds for any slop and that the reusable finder agrees with the one-shot search. Outputs start
 * at 777, junk or the wrong flag so that each test sees they were written.
 */
#include <gtest/gtest.h>

#include <string>

#include "findQueryWithinSubject.h"
#include "getAlignment.h"
#include "vek_exception.h"

namespace {

// The costs are in the order gap, match, mismatch; szTop holds the across sequence and szBottom
// the down one, with pads shown as *.
struct alignmentCase {
  const char* szAcross;
  const char* szDown;
  int nGap, nMatch, nMismatch;
  const char* szTop;
  const char* szBottom;
  int nScore;
};

// Each score follows from its rows: GATTACA against GCATGCT at 2, 2, 2 gives four matches (+8),
// two pads (-4) and two mismatches (-4), so 0; at gap 1 and mismatch 3, A against C is cheaper as
// two pads (-2) than as one mismatch (-3); a against A scores as a mismatch, so case counts.
const alignmentCase aAlignmentCases[] = {
    {"", "", 4, 1, 2, "", "", 0},
    {"", "ACG", 4, 1, 2, "***", "ACG", -12},
    {"ACGTTGCA", "ACGTTGCA", 4, 1, 2, "ACGTTGCA", "ACGTTGCA", 8},
    {"A", "C", 4, 1, 2, "A", "C", -2},
    {"A", "C", 1, 1, 3, "A*", "*C", -2},
    {"A", "C", 1, 1, 2, "A", "C", -2},  // a tie goes to the mismatch
    {"AC", "C", 4, 1, 2, "AC", "*C", -3},
    {"CA", "C", 4, 1, 2, "CA", "C*", -3},
    {"AAAA", "AA", 4, 1, 2, "AAAA", "A**A", -6},
    {"ACGT", "AGT", 4, 1, 2, "ACGT", "A*GT", -1},
    {"GATTACA", "GCATGCT", 2, 2, 2, "G*ATTACA", "GCATG*CT", 0},
    {"a", "A", 4, 1, 2, "a", "A", -2},
};

TEST(GetAlignment, RowsAndScoreOfEachCase) {
  for (const alignmentCase& c : aAlignmentCases) {
    SCOPED_TRACE(std::string(c.szAcross) + " / " + c.szDown);
    // Seeded with junk so that a row left unwritten fails the comparison.
    RWCString soTop("junk");
    RWCString soBottom("junk");
    int nScore = 777;
    getAlignment(c.szAcross, c.szDown, c.nGap, c.nMatch, c.nMismatch, soTop, soBottom, nScore);
    EXPECT_STREQ(soTop.data(), c.szTop);
    EXPECT_STREQ(soBottom.data(), c.szBottom);
    EXPECT_EQ(nScore, c.nScore);
  }
}

TEST(GetAlignment, LongerSequencesPassTheSelfChecks) {
  // a few hundred bases with substitutions, an insertion and a deletion
  std::string soAcross;
  for (int n = 0; n < 600; ++n) soAcross += "ACGT"[(n * 7 + n / 5) % 4];
  std::string soDown = soAcross;
  // Down differs from across by one substitution at 100, three bases inserted at 250 and two
  // removed at 400, leaving it 601 bases long.
  soDown[100] = soDown[100] == 'A' ? 'C' : 'A';
  soDown.insert(250, "GGG");
  soDown.erase(400, 2);
  RWCString soTop, soBottom;
  int nScore = 0;
  getAlignment(soAcross.c_str(), soDown.c_str(), 4, 1, 2, soTop, soBottom, nScore);
  // 597 matches, one mismatch and five gap columns at best
  EXPECT_EQ(nScore, 597 - 2 - 5 * 4);
  // The top row is the 600 across bases plus three pads opposite the inserted GGG.
  EXPECT_EQ(soTop.length(), 603);
}

TEST(GetAlignment, APadInASequenceFailsTheSequenceCheck) {
  RWCString soTop, soBottom;
  int nScore = 0;
  try {
    // A * inside an input sequence is refused with a ProgramLogicError whose message names
    // getAlignment.
    getAlignment("AC*GT", "ACGT", 4, 1, 2, soTop, soBottom, nScore);
    FAIL() << "no exception";
  } catch (const ProgramLogicError& e) {
    EXPECT_NE(std::string(e.szGetMessage()).find("getAlignment"), std::string::npos);
  }
}

TEST(GetAlignment, PrintsBlocksOfFiftyColumns) {
  std::string soTop(120, 'A');
  std::string soBottom(120, 'A');
  soBottom[1] = 'C';
  testing::internal::CaptureStdout();
  // Each block prints the top row, a line with | where the rows agree and a space where they
  // differ, the bottom row and a blank line; 120 columns make blocks of 50, 50 and 20, and only
  // the first holds the difference at column 1.
  printAlignment(soTop.c_str(), soBottom.c_str());
  const std::string soOut = testing::internal::GetCapturedStdout();
  std::string soBars(50, '|');
  soBars[1] = ' ';
  const std::string soExpected =
      std::string(50, 'A') + "\n" + soBars + "\n" + soBottom.substr(0, 50) + "\n\n" +
      std::string(50, 'A') + "\n" + std::string(50, '|') + "\n" + std::string(50, 'A') + "\n\n" +
      std::string(20, 'A') + "\n" + std::string(20, '|') + "\n" + std::string(20, 'A') + "\n\n";
  EXPECT_EQ(soOut, soExpected);
}

// Positions are 0-based with nEnd inclusive, so an empty match ends one before its start; nEnd and
// nScore are reported even when the score stays below nMinScore and bFound is false.
struct searchCase {
  const char* szWhat;
  const char* szQuery;
  const char* szSubject;
  int nGap, nMatch, nMismatch, nMinScore, nSlop;
  bool bFound;
  int nStart, nEnd, nScore;  // nStart 777: left untouched
};

// One mismatch: ACGAACGT at 4 to 11 scores 7 - 2 = 5; the extra subject base costs one gap, 8 - 4
// = 4 over 4 to 12; the insertion scores 8 matches at 3 less six gaps at 1, 18, over 2 to 15;
// against GGGG at most two G's match, 2 - 4 - 16 = -18.
const searchCase aSearchCases[] = {
    {"fixed self-test", "ttcaaagcaccat",
     "ttcaaagcacttcacaatgggtcccacacacctcctaattcaaggcaccattttcagagtccaacccccagcgggctgcatcct"
     "gccctggggcccactaagtagctacttcaaagcaccat",
     3, 1, 2, 5, 10, true, 109, 121, 13},
    {"exact, first occurrence wins", "ACGT", "ACGTxxACGT", 4, 1, 2, 1, 5, true, 0, 3, 4},
    {"case matters", "acgt", "ACGTacgt", 4, 1, 2, 1, 5, true, 4, 7, 4},
    {"one mismatch", "ACGTACGT", "TTTTACGAACGTTTT", 4, 1, 2, 1, 5, true, 4, 11, 5},
    {"extra subject base", "ACGTACGT", "TTTTACGTTACGTTTT", 4, 1, 2, 1, 5, true, 4, 12, 4},
    {"missing subject base", "ACGTACGT", "TTACGACGTTT", 4, 1, 2, 1, 5, true, 2, 8, 3},
    {"not found", "ACGTACGT", "GGGG", 4, 1, 2, 1, 5, false, 777, 3, -18},
    {"query longer than subject", "ACGTACGT", "ACGT", 4, 1, 2, -100, 5, true, 0, 3, -12},
    {"query longer, below minimum", "ACGTACGT", "ACGT", 4, 1, 2, 1, 5, false, 777, 3, -12},
    {"empty query", "", "ACGT", 4, 1, 2, 0, 5, true, 0, -1, 0},
    {"empty subject", "ACG", "", 4, 1, 2, -20, 5, true, 0, -1, -12},
    {"empty subject, below minimum", "ACG", "", 4, 1, 2, 0, 5, false, 777, -1, -12},
    {"both empty", "", "", 4, 1, 2, 0, 5, true, 0, -1, 0},
    // six subject bases inserted against the query, more than the slop of 2
    {"insertion beyond the slop", "AAAACCCC", "TTAAAAGGGGGGCCCCTT", 1, 3, 5, 1, 2, true, 2, 15,
     18},
};

TEST(FindQueryWithinSubject, StartEndAndScoreOfEachCase) {
  for (const searchCase& c : aSearchCases) {
    SCOPED_TRACE(c.szWhat);
    // bFound starts opposite the expected value so that a search leaving it unwritten fails.
    bool bFound = !c.bFound;
    int nStart = 777, nEnd = 777, nScore = 777;
    findQueryWithinSubject(c.szQuery, c.szSubject, c.nGap, c.nMatch, c.nMismatch, c.nMinScore,
                           c.nSlop, bFound, nStart, nEnd, nScore);
    EXPECT_EQ(bFound, c.bFound);
    EXPECT_EQ(nStart, c.nStart);
    EXPECT_EQ(nEnd, c.nEnd);
    EXPECT_EQ(nScore, c.nScore);
  }
}

TEST(FindQueryWithinSubject, PassesAgreeOnRandomSequencesWhateverTheSlop) {
  // the passes check each other; a slop of 0 often leaves the best start
  // outside the first window
  unsigned int nSeed = 12345;
  // A linear congruential step on an unsigned int, whose overflow wraps, so every run draws the
  // same cases; its top bits are returned.
  auto nNext = [&nSeed]() { return (nSeed = nSeed * 1103515245u + 12345u) >> 16; };
  for (int nCase = 0; nCase < 300; ++nCase) {
    std::string soQuery, soSubject;
    const int nQueryLength = int(nNext() % 12);
    const int nSubjectLength = int(nNext() % 40);
    for (int n = 0; n < nQueryLength; ++n) soQuery += "ACGT"[nNext() % 4];
    for (int n = 0; n < nSubjectLength; ++n) soSubject += "ACGT"[nNext() % 4];
    const int nGap = 1 + int(nNext() % 4), nMismatch = 1 + int(nNext() % 4);
    SCOPED_TRACE(soQuery + " in " + soSubject);
    bool bFound = false;
    int nStart = 777, nEnd = 777, nScore = 777;
    // A minimum of -1000 lies below any score these lengths and costs reach, so the query is
    // always found; the slop is drawn from 0 to 2.
    ASSERT_NO_THROW(findQueryWithinSubject(soQuery.c_str(), soSubject.c_str(), nGap, 1,
                                           nMismatch, -1000, int(nNext() % 3), bFound, nStart,
                                           nEnd, nScore));
    EXPECT_TRUE(bFound);
    EXPECT_GE(nStart, 0);
    // A start of nEnd + 1 allows an empty span, as for an empty query or subject.
    EXPECT_LE(nStart, nEnd + 1);
    EXPECT_LT(nEnd, nSubjectLength);
  }
}

TEST(QueryWithinSubjectFinder, FindsWhatTheWholeSearchFindsWhereItFindsAnything) {
  // linker-like queries planted in random subjects with substitutions,
  // insertions and deletions, near the ends too, for score settings that
  // bound the differences (few and many pieces) and some that do not
  unsigned int nSeed = 4711;
  auto nNext = [&nSeed]() { return (nSeed = nSeed * 1103515245u + 12345u) >> 16; };
  struct scores {
    int nGap, nMatch, nMismatch, nBelowPerfect, nSlop;
  };
  // Each row is gap, match, mismatch, how far below a perfect score the minimum lies, and slop;
  // for a 20-base query, {2, 1, 3, 10, 5} asks for at least 20 - 10 = 10. Rows with a zero cost, a
  // negative mismatch cost or a minimum above perfect are among them.
  const scores aScores[] = {{2, 1, 3, 10, 5}, {2, 1, 3, 0, 5},  {1, 2, 1, 9, 5},  {3, 1, 2, 12, 0},
                            {2, 1, 3, 60, 5}, {0, 1, 3, 10, 5}, {2, 0, 3, 0, 5},  {2, 1, 3, -1, 5},
                            {2, 1, -1, 4, 5}, {1, 1, 1, 30, 2}, {2, 3, 2, 17, 5}, {4, 1, 4, 25, 3}};
  int nFound = 0, nNotFound = 0;
  for (const scores& sc : aScores) {
    for (int nCase = 0; nCase < 400; ++nCase) {
      std::string soQuery;
      const int nQueryLength = 1 + int(nNext() % 45);
      for (int n = 0; n < nQueryLength; ++n) soQuery += "acgt"[nNext() % 4];
      std::string soSubject;
      const int nBefore = int(nNext() % 60), nAfter = int(nNext() % 60);
      // The leading flank may hold n, and substituted copies may hold x, neither of which the
      // query ever has.
      for (int n = 0; n < nBefore; ++n) soSubject += "acgtn"[nNext() % 5];
      const int nCopies = int(nNext() % 3);
      for (int nCopy = 0; nCopy < nCopies; ++nCopy) {
        std::string soCopy = soQuery;
        const int nChanges = int(nNext() % 8);
        for (int n = 0; n < nChanges && !soCopy.empty(); ++n) {
          const size_t nAt = nNext() % soCopy.size();
          switch (nNext() % 3) {
            case 0: soCopy[nAt] = "acgtx"[nNext() % 5]; break;
            case 1: soCopy.erase(nAt, 1); break;
            default: soCopy.insert(nAt, 1, "acgt"[nNext() % 4]);
          }
        }
        soSubject += soCopy;
        for (int n = int(nNext() % 4); n > 0; --n) soSubject += "acgt"[nNext() % 4];
      }
      for (int n = 0; n < nAfter; ++n) soSubject += "acgt"[nNext() % 4];
      const int nMinScore = nQueryLength * sc.nMatch - sc.nBelowPerfect;
      SCOPED_TRACE(soQuery + " in " + soSubject + " scores " + std::to_string(sc.nGap) + " " +
                   std::to_string(sc.nMatch) + " " + std::to_string(sc.nMismatch) + " min " +
                   std::to_string(nMinScore));
      bool bFound = false;
      int nStart = 777, nEnd = 777, nScore = 777;
      findQueryWithinSubject(soQuery.c_str(), soSubject.c_str(), sc.nGap, sc.nMatch, sc.nMismatch, nMinScore,
                             sc.nSlop, bFound, nStart, nEnd, nScore);
      queryWithinSubjectFinder finder(soQuery.c_str(), sc.nGap, sc.nMatch, sc.nMismatch, nMinScore, sc.nSlop);
      // Starts opposite the one-shot result so that an unwritten flag fails the comparison.
      bool bFound2 = !bFound;
      int nStart2 = 777, nEnd2 = 777, nScore2 = 777;
      finder.find(soSubject.c_str(), bFound2, nStart2, nEnd2, nScore2);
      // Positions and score are compared only where the query was found.
      ASSERT_EQ(bFound2, bFound);
      if (!bFound) {
        ++nNotFound;
        continue;
      }
      ++nFound;
      EXPECT_EQ(nStart2, nStart);
      EXPECT_EQ(nEnd2, nEnd);
      EXPECT_EQ(nScore2, nScore);
    }
  }
  // both outcomes are well represented
  EXPECT_GT(nFound, 1000);
  EXPECT_GT(nNotFound, 1000);
}

TEST(FindQueryWithinSubject, StartSearchRefusesAnEndOutsideTheSubject) {
  int nStart = 0, nScore = 0;
  // The subject ACGT has indices 0 to 3, so the call's end index of 4 lies past it.
  EXPECT_THROW(findStartOfAlignment("AC", "ACGT", 0, 4, 4, 1, 2, nStart, nScore),
               ProgramLogicError);
}

}  // namespace
