// The trindle stand-in (its command line and the alignment lines its
// callers read) and the potential joins across a contig-end pair that run
// it: a planted 2 kb overlap between two generated contigs is found and
// reported as the join to make.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <random>
#include <sstream>

#include "assemblyViewTestSupport.h"
#include "contig.h"
#include "contigEndPair.h"
#include "contigEndPairJoins.h"
#include "seqMatch.h"
#include "vek_exception.h"
#include "xDropExtension.h"

namespace {

std::string soRandomBases(std::mt19937& rng, int n) {
  std::string so;
  for (int i = 0; i < n; ++i) so += "acgt"[rng() % 4];
  return so;
}

std::string soReverseComplement(const std::string& so) {
  std::string soOut(so.rbegin(), so.rend());
  for (char& c : soOut) c = c == 'a' ? 't' : c == 'c' ? 'g' : c == 'g' ? 'c' : 'a';
  return soOut;
}

std::vector<std::string> aLinesStartingWith(const std::string& soText, const std::string& soStart) {
  std::vector<std::string> a;
  std::istringstream is(soText);
  for (std::string so; std::getline(is, so);)
    if (so.compare(0, soStart.size(), soStart) == 0) a.push_back(so);
  return a;
}

class trindleStandIn : public ::testing::Test {
 protected:
  std::string soDir_;
  void SetUp() override {
    char sz[] = "/tmp/sorvelTrindleXXXXXX";
    soDir_ = mkdtemp(sz);
    std::mt19937 rng(7);
    // the query's last 2000 bases are the subject's first 2000, with a
    // substitution, a base the subject lacks and a base only the subject has
    std::string soShared = soRandomBases(rng, 2000);
    // no runs where the differences go, so that each has one place
    soShared.replace(896, 8, "acgtacgt");
    soShared.replace(1494, 14, "acacacacacacac");
    std::string soMutated = soShared;
    soMutated[500] = soMutated[500] == 'a' ? 'c' : 'a';
    soMutated.erase(900, 1);
    soMutated.insert(1500, "g");
    std::ofstream(soDir_ + "/query.fa") << ">Q desc\n" << soRandomBases(rng, 5000) + soShared << "\n";
    // the random parts are drawn one by one: the order in which the operands
    // of a + are evaluated is the compiler's choice
    const std::string soSubjectEnd = soRandomBases(rng, 4000);
    const std::string soReverseEnd = soRandomBases(rng, 1000);
    const std::string soReverseStart = soRandomBases(rng, 3000);
    std::ofstream(soDir_ + "/subject.fa") << ">S\n" << soMutated + soSubjectEnd << "\n>R\n"
                                         << soReverseStart + soReverseComplement(soShared) + soReverseEnd << "\n";
  }
  void TearDown() override {
    int nStatus = 0;
    soRunCommand("rm -rf '" + soDir_ + "'", nStatus);
  }
  std::string soRun(const std::string& soArguments, int& nStatus) {
    return soRunCommand("cd '" + soDir_ + "' && '" + TRINDLE + "' " + soArguments + " 2>&1", nStatus);
  }
};

TEST_F(trindleStandIn, FindsTheOverlapOnBothStrandsWithItsDiscrepancies) {
  int nStatus = -1;
  const std::string so = soRun("query.fa subject.fa -tags -discrep_lists -masklevel 101", nStatus);
  ASSERT_EQ(nStatus, 0) << so;
  EXPECT_EQ(so.substr(0, so.find('\n')), "trindle query.fa subject.fa -tags -discrep_lists -masklevel 101");
  const std::vector<std::string> a = aLinesStartingWith(so, "ALIGNMENT");
  ASSERT_EQ(a.size(), 2u) << so;
  EXPECT_EQ(a[0], "ALIGNMENT  1990  0.05 0.05 0.05  Q 5001 7000 (0)  S 1 2000 (4000)");
  EXPECT_EQ(a[1], "ALIGNMENT  2000  0.00 0.00 0.00  Q 5001 7000 (0) C R (3000) 5000 3001");
  // walking along the query: a substitution, a query base the subject lacks
  // (after subject base 900), a subject base the query lacks (after query
  // base 6501)
  const std::vector<std::string> aDiscrepancies = aLinesStartingWith(so, "DISCREPANCY");
  ASSERT_EQ(aDiscrepancies.size(), 3u) << so;
  const char* aszStarts[] = {"DISCREPANCY S 5501 ", "DISCREPANCY I 5901 ", "DISCREPANCY D 6501 "};
  const char* aszEnds[] = {"(0) 501", "(0) 900", "(0) 1501"};
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(aDiscrepancies[n].compare(0, 19, aszStarts[n]), 0) << aDiscrepancies[n];
    const std::string soEnd = aszEnds[n];
    EXPECT_EQ(aDiscrepancies[n].substr(aDiscrepancies[n].size() - soEnd.size()), soEnd) << aDiscrepancies[n];
  }
  // its log, beside the first input
  std::ifstream log(soDir_ + "/query.fa.log");
  EXPECT_TRUE(log.good());
}

TEST_F(trindleStandIn, MasksLowerScoringOverlapsAndComparesAFileWithItself) {
  int nStatus = -1;
  // by default an alignment mostly inside a better one of the same query is left out
  std::string so = soRun("query.fa subject.fa", nStatus);
  ASSERT_EQ(nStatus, 0);
  ASSERT_EQ(aLinesStartingWith(so, "ALIGNMENT").size(), 1u) << so;
  EXPECT_NE(aLinesStartingWith(so, "ALIGNMENT")[0].find(" C R "), std::string::npos);
  // one file: every pair of its sequences once, never a region with itself
  so = soRun("subject.fa -minmatch 30 -minscore 60", nStatus);
  ASSERT_EQ(nStatus, 0);
  const std::vector<std::string> a = aLinesStartingWith(so, "ALIGNMENT");
  ASSERT_EQ(a.size(), 1u) << so;
  // (a chance match of the next random base may lengthen it by one)
  EXPECT_EQ(a[0].find("  S 1 200"), 31u) << a[0];
  EXPECT_NE(a[0].find(" C R ("), std::string::npos) << a[0];
  EXPECT_NE(a[0].find(") 5000 300"), std::string::npos) << a[0];
  // a high -minscore finds nothing; a missing file is an error
  so = soRun("query.fa subject.fa -minscore 5000", nStatus);
  EXPECT_EQ(nStatus, 0);
  EXPECT_TRUE(aLinesStartingWith(so, "ALIGNMENT").empty());
  so = soRun("nothere.fa subject.fa", nStatus);
  EXPECT_NE(nStatus, 0);
  EXPECT_NE(so.find("cannot open nothere.fa"), std::string::npos) << so;
}

TEST_F(trindleStandIn, AShortQueryAgainstLongSubjectsFindsWhatItFindsInALongQueryFile) {
  // The query's last 2500 bases alone are far shorter than the subjects
  // (their words are looked up in an index of only those words); with an
  // unrelated sequence of 30 kb after them in the same file they are not
  // (every word of the subjects is indexed). The alignments of the short
  // query are the same either way.
  std::ifstream in(soDir_ + "/query.fa");
  std::string soHeader, soBases;
  std::getline(in, soHeader);
  std::getline(in, soBases);
  std::mt19937 rng(11);
  const std::string soShort = soBases.substr(soBases.size() - 2500);
  std::ofstream(soDir_ + "/short.fa") << ">Short\n" << soShort << "\n";
  std::ofstream(soDir_ + "/padded.fa") << ">Short\n" << soShort << "\n>Unrelated\n" << soRandomBases(rng, 30000) << "\n";
  for (const char* szOptions : {" -discrep_lists -masklevel 101", "", " -minmatch 10 -minscore 20"}) {
    int nStatus = -1;
    const std::string soAlone = soRun(std::string("short.fa subject.fa") + szOptions, nStatus);
    ASSERT_EQ(nStatus, 0) << soAlone;
    const std::string soPadded = soRun(std::string("padded.fa subject.fa") + szOptions, nStatus);
    ASSERT_EQ(nStatus, 0) << soPadded;
    // everything after the command line, up to the lines of the unrelated
    // sequence, which may meet a subject by chance and come last
    auto soResults = [](const std::string& so) {
      std::string soOut = so.substr(so.find('\n') + 1);
      const size_t nUnrelated = soOut.find(" Unrelated ");
      if (nUnrelated != std::string::npos) soOut.erase(soOut.rfind("ALIGNMENT", nUnrelated));
      return soOut;
    };
    EXPECT_GE(aLinesStartingWith(soAlone, "ALIGNMENT").size(), 1u) << soAlone;
    EXPECT_EQ(soResults(soAlone), soResults(soPadded)) << szOptions;
  }
}

TEST_F(trindleStandIn, TheLayoutOfTheFastaFilesChangesNothingFound) {
  // the same records with blank lines before the first header, blanks
  // before a name and after it, lines of any length with blanks, tabs and
  // upper case among the bases, carriage returns, and no newline at the end
  auto records = [&](const std::string& soFile) {
    std::ifstream in(soDir_ + "/" + soFile);
    std::vector<std::pair<std::string, std::string>> a;
    for (std::string so; std::getline(in, so);)
      if (!so.empty() && so[0] == '>')
        a.push_back({so.substr(1, so.find_first_of(" \n", 1) - 1), ""});
      else if (!a.empty())
        a.back().second += so;
    return a;
  };
  auto messy = [](const std::vector<std::pair<std::string, std::string>>& aRecords) {
    std::string so = "\n  \t\r\n";
    for (const auto& r : aRecords) {
      so += ">  " + r.first + "\tsome words\r\n";
      for (size_t n = 0, nLine = 7; n < r.second.size(); n += nLine, nLine = nLine * 3 % 97 + 1) {
        std::string soLine = r.second.substr(n, nLine);
        if (n % 2) soLine[0] = char(toupper(static_cast<unsigned char>(soLine[0])));
        so += soLine + (n % 3 ? " \t" : "") + "\r\n\n";
      }
    }
    so.erase(so.size() - 3);  // no newline after the last line
    return so;
  };
  std::ofstream(soDir_ + "/messyQuery.fa") << messy(records("query.fa"));
  std::ofstream(soDir_ + "/messySubject.fa") << messy(records("subject.fa"));
  int nStatus = -1;
  const std::string soClean = soRun("query.fa subject.fa -discrep_lists -masklevel 101", nStatus);
  ASSERT_EQ(nStatus, 0) << soClean;
  const std::string soMessy = soRun("messyQuery.fa messySubject.fa -discrep_lists -masklevel 101", nStatus);
  ASSERT_EQ(nStatus, 0) << soMessy;
  EXPECT_GE(aLinesStartingWith(soClean, "ALIGNMENT").size(), 2u) << soClean;
  EXPECT_EQ(soClean.substr(soClean.find('\n')), soMessy.substr(soMessy.find('\n')));
  // a header with no name names its record "unnamed"
  std::ofstream(soDir_ + "/unnamed.fa") << "> \n" << records("query.fa")[0].second << "\n";
  const std::string soUnnamed = soRun("unnamed.fa subject.fa", nStatus);
  ASSERT_EQ(nStatus, 0) << soUnnamed;
  EXPECT_NE(soUnnamed.find(" unnamed "), std::string::npos) << soUnnamed;
}

// The potential joins across the gap between contig 1's right end and the
// last contig's left end, whose 2 kb the generator made the same.
class potentialJoins : public ::testing::Test {
 protected:
  static loadedProject* pProject_;
  static void SetUpTestSuite() {
    pProject_ = new loadedProject("--reads 600 --contigs 3 --library lib1:2000:200 --planted-repeat 2000");
  }
  static void TearDownTestSuite() {
    delete pProject_;
    pProject_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(pProject_ && pProject_->bOk());
    installContigEndPairJoins();
    sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
    pCP->filFullPathnameOfTrindle_ = TRINDLE;
    pCP->bPotentialJoinCleanUpTemporaryFiles_ = true;
    // the ends compared reach past the 2 kb the two contigs share
    pCP->nPotentialJoinThisManyHighQualityBases_ = 3000;
  }
  // The report lines of one search.
  std::vector<std::string> aReport(contigEndPair& pair) {
    sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
    FILE* pSaved = pCP->pOutput_;
    FILE* pOut = tmpfile();
    pCP->pOutput_ = pOut;
    pair.printPotentialJoinsThisContigEndPair();
    pCP->pOutput_ = pSaved;
    rewind(pOut);
    std::string soText;
    char sz[1000];
    while (fgets(sz, sizeof(sz), pOut)) soText += sz;
    fclose(pOut);
    return aLinesStartingWith(soText, "ALIGNMENT");
  }
};

loadedProject* potentialJoins::pProject_ = nullptr;

TEST_F(potentialJoins, ThePlantedOverlapIsTheJoinToMake) {
  Contig* p1 = pProject_->pAssembly_->pGetContigByName("Contig1");
  Contig* p3 = pProject_->pAssembly_->pGetContigByName("Contig3");
  contigEndPair pair(p3, p1, nLeftGap, nRightGap);
  const std::vector<std::string> a = aReport(pair);
  ASSERT_GE(a.size(), 1u);
  std::istringstream is(a[0]);
  std::string soKeyword, soAnnotation, soSimilarity, soContig1, soEnd1, soContig2, soEnd2, soStrand;
  int nScore = 0, nStart1 = 0, nEnd1 = 0, nStart2 = 0, nEnd2 = 0;
  is >> soKeyword >> soAnnotation >> nScore >> soSimilarity >> soContig1 >> soEnd1 >> nStart1 >> nEnd1 >> soContig2 >>
      soEnd2 >> nStart2 >> nEnd2 >> soStrand;
  EXPECT_EQ(soAnnotation, "do") << a[0];
  EXPECT_EQ(soContig1 + " " + soEnd1 + " " + soContig2 + " " + soEnd2, "Contig1 right Contig3 left");
  EXPECT_GE(nScore, 1800);
  EXPECT_EQ(soSimilarity, "100");
  EXPECT_EQ(nEnd1, p1->nGetUnpaddedEndIndex());
  EXPECT_EQ(nStart2, 1);
  EXPECT_GE(nEnd1 - nStart1, 1800);
  EXPECT_EQ(soStrand, "U");
  // the temporary files are gone
  EXPECT_FALSE(std::ifstream("Contig1_right.fa").good());
  EXPECT_FALSE(std::ifstream("Contig1_Contig3_.cross").good());
  EXPECT_FALSE(std::ifstream("Contig1_right.fa.log").good());
}

// A comparison program that fails: the error names the command, and the
// private directory with the contig ends written for it is removed all the
// same.
TEST_F(potentialJoins, AFailedComparisonLeavesNoFilesBehind) {
  Contig* p1 = pProject_->pAssembly_->pGetContigByName("Contig1");
  Contig* p3 = pProject_->pAssembly_->pGetContigByName("Contig3");
  sorvelParameters::pGlobalSorvelParameters_->filFullPathnameOfTrindle_ = "/bin/false";
  contigEndPair pair(p3, p1, nLeftGap, nRightGap);
  std::string soError;
  try {
    aReport(pair);
  } catch (const ExceptionBase& e) {
    soError = e.szGetMessage();
  }
  ASSERT_EQ(soError.find("Something went wrong running /bin/false "), 0u) << soError;
  const size_t nAt = soError.find("/tmp/sorvelPotentialJoins");
  ASSERT_NE(nAt, std::string::npos) << soError;
  const std::string soDirectory = soError.substr(nAt, soError.find('/', nAt + 5) - nAt);
  struct stat st;
  EXPECT_NE(stat(soDirectory.c_str(), &st), 0) << soDirectory << " is still there";
}

TEST_F(potentialJoins, ContigNamesThatSortOneWayByTextAndTheOtherByNumberAreHandled) {
  // the pair orders its contigs by text (Contig10 first), a match by number
  // (Contig9 first): the report still follows the pair
  Contig* p1 = pProject_->pAssembly_->pGetContigByName("Contig1");
  Contig* p3 = pProject_->pAssembly_->pGetContigByName("Contig3");
  p1->soName_ = "Contig10";
  p3->soName_ = "Contig9";
  sorvelParameters::pGlobalSorvelParameters_->bPotentialJoinCleanUpTemporaryFiles_ = false;
  contigEndPair pair(p1, p3, nRightGap, nLeftGap);
  std::vector<std::string> a;
  EXPECT_NO_THROW(a = aReport(pair));
  p1->soName_ = "Contig1";
  p3->soName_ = "Contig3";
  ASSERT_GE(a.size(), 1u);
  EXPECT_NE(a[0].find(" Contig10 right "), std::string::npos) << a[0];
  EXPECT_NE(a[0].find(" Contig9 left 1 "), std::string::npos) << a[0];
  // without clean-up the files stay
  for (const char* sz : {"Contig10_right.fa", "Contig9_left.fa", "Contig10_Contig9_.cross", "Contig10_right.fa.log"}) {
    EXPECT_TRUE(std::ifstream(sz).good()) << sz;
    remove(sz);
  }
}


// The extension in 16-bit scores, eight cells at a time, ends where the one
// in 32-bit scores ends, with the same best cell: over similar and unrelated
// pairs, bases the scores treat as mismatches, bands narrower and wider than
// a block of eight, and sequences shorter than the band.
// Calls f(down, across, band) for pairs of every kind: the across sequence
// is the down one with substitutions, insertions and deletions at a given
// rate, a different length, or random.
template <class F>
void forEachExtensionCase(F f) {
  std::mt19937 rng(96);
  const int anBands[] = {1, 3, 7, 8, 9, 16, 30, 31, 100};
  const int anLengths[] = {0, 1, 5, 8, 17, 40, 90, 300, 2500};
  const double adChange[] = {0.0, 0.02, 0.1, 0.3, 1.0};
  for (int nBand : anBands)
    for (int nDown : anLengths)
      for (double dChange : adChange) {
        std::string soDown = soRandomBases(rng, nDown);
        if (nDown > 10 && rng() % 3 == 0) soDown[rng() % size_t(nDown)] = 'n';
        std::string soAcross;
        for (char c : soDown) {
          const double d = double(rng() % 10000) / 10000.0;
          if (d >= dChange)
            soAcross += c;
          else if (d < dChange / 3)
            soAcross += "acgtx"[rng() % 5];
          else if (d < 2 * dChange / 3)
            soAcross += std::string(1, c) + "acgt"[rng() % 4];
        }
        soAcross += soRandomBases(rng, int(rng() % 50));
        f(soDown, soAcross, nBand);
      }
}

// The extension as it is defined: every cell of the band, row after row,
// until a row's best falls nXDrop below the best so far.
trindleAlignment::extension plainExtension(const std::string& soDown, const std::string& soAcross, int nBand) {
  using namespace trindleAlignment;
  const int nDown = int(soDown.size()), nAcross = int(soAcross.size());
  const int nLow = INT_MIN / 4;
  std::vector<int> aAbove(size_t(nAcross) + 1, nLow), aRow(size_t(nAcross) + 1, nLow);
  for (int j = 0; j <= std::min(nBand, nAcross); ++j) aAbove[size_t(j)] = -nGapPenalty * j;
  extension best;
  for (int i = 1; i <= nDown; ++i) {
    const int jFirst = std::max(0, i - nBand), jLast = std::min(nAcross, i + nBand);
    if (jFirst > jLast) break;
    std::fill(aRow.begin(), aRow.end(), nLow);
    int nRowBest = INT_MIN, jRowBest = jFirst;
    for (int j = jFirst; j <= jLast; ++j) {
      int n = -nGapPenalty * i;
      if (j > 0) {
        const char c = soDown[size_t(i - 1)];
        const bool bMatch = nBaseCode(c) >= 0 && soAcross[size_t(j - 1)] == c;
        n = std::max(aAbove[size_t(j - 1)] + (bMatch ? nMatchScore : -nMismatchPenalty),
                     aAbove[size_t(j)] - nGapPenalty);
        if (j > jFirst) n = std::max(n, aRow[size_t(j - 1)] - nGapPenalty);
      }
      aRow[size_t(j)] = n;
      if (n > nRowBest) {
        nRowBest = n;
        jRowBest = j;
      }
    }
    if (nRowBest > best.nScore) {
      best.nScore = nRowBest;
      best.nDown = i;
      best.nAcross = jRowBest;
    }
    if (nRowBest < best.nScore - nXDrop) break;
    std::swap(aAbove, aRow);
  }
  return best;
}

TEST(trindleExtension, SixteenBitScoresGiveTheSameExtensionAsThirtyTwoBit) {
#ifndef __SSE2__
  GTEST_SKIP() << "only the 32-bit extension is built here";
#else
  int nCases = 0, nLong = 0;
  forEachExtensionCase([&](const std::string& soDown, const std::string& soAcross, int nBand) {
    const int nDown = int(soDown.size());
    const auto down = [&](int i) { return soDown[size_t(i)]; };
    const auto across = [&](int j) { return soAcross[size_t(j)]; };
    const int nAcross = int(soAcross.size());
    const trindleAlignment::extension wide =
        trindleAlignment::extendWithXDropWide(down, nDown, across, nAcross, nBand);
    const trindleAlignment::extension narrow =
        trindleAlignment::extendWithXDropNarrow(down, nDown, across, nAcross, nBand);
    EXPECT_EQ(wide.nScore, narrow.nScore) << "band " << nBand << " length " << nDown;
    EXPECT_EQ(wide.nDown, narrow.nDown) << "band " << nBand << " length " << nDown;
    EXPECT_EQ(wide.nAcross, narrow.nAcross) << "band " << nBand << " length " << nDown;
#ifdef TRINDLE_HAS_WIDE_VECTORS
    if (trindleAlignment::bHasWideVectors()) {
      const trindleAlignment::extension by16 =
          trindleAlignment::extendWithXDropNarrowBy16(down, nDown, across, nAcross, nBand);
      EXPECT_EQ(wide.nScore, by16.nScore) << "band " << nBand << " length " << nDown;
      EXPECT_EQ(wide.nDown, by16.nDown) << "band " << nBand << " length " << nDown;
      EXPECT_EQ(wide.nAcross, by16.nAcross) << "band " << nBand << " length " << nDown;
    }
#endif
    ++nCases;
    if (wide.nDown > 200) ++nLong;
  });
  EXPECT_EQ(nCases, 9 * 9 * 5);
  // the similar pairs grow far, not only the unrelated ones a little
  EXPECT_GT(nLong, 20);
#endif
}

// The extension stops early where no row left could pass its best: the
// result is still that of every row up to the X-drop.
TEST(trindleExtension, StoppingEarlyGivesTheExtensionOfEveryRow) {
  forEachExtensionCase([&](const std::string& soDown, const std::string& soAcross, int nBand) {
    const auto down = [&](int i) { return soDown[size_t(i)]; };
    const auto across = [&](int j) { return soAcross[size_t(j)]; };
    const trindleAlignment::extension plain = plainExtension(soDown, soAcross, nBand);
    const trindleAlignment::extension fast =
        trindleAlignment::extendWithXDrop(down, int(soDown.size()), across, int(soAcross.size()), nBand);
    EXPECT_EQ(fast.nScore, plain.nScore) << "band " << nBand << " length " << soDown.size();
    EXPECT_EQ(fast.nDown, plain.nDown) << "band " << nBand << " length " << soDown.size();
    EXPECT_EQ(fast.nAcross, plain.nAcross) << "band " << nBand << " length " << soDown.size();
  });
}

}  // namespace
