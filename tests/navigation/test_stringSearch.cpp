// The string search: the query as searched, exact and approximate hits in
// consensus, reads and singlets with their positions and descriptions;
// exact hits against EMBOSS fuzznuc, approximate hits against a brute-force
// search written from the rules, and open reading frames against getorf.
#include <filesystem>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "gotoList.h"
#include "navigationTestSupport.h"
#include "openReadingFrames.h"
#include "stringSearch.h"
#include "vek_exception.h"

namespace {

typedef std::tuple<std::string, int, int, std::string> hit;  // read or contig, start, end, description

// Runs a search and collects its hits as the navigator would list them.
struct collected {
  gotoList l;
  searchHitSink sink() {
    return [this](gotoItem* p) { l.apGotoItem_.append(p); };
  }
  std::vector<hit> aHits(bool bPadded = false) {
    std::vector<hit> a;
    for (int n = 0; n < l.nGetNumGotoItems(); ++n) {
      const gotoItem* p = l.apGotoItem_[n];
      const std::string sWhere = p->pLocFrag_  ? p->pLocFrag_->soGetName().data()
                                 : p->pContig_ ? p->pContig_->soGetName().data()
                                               : "";
      a.emplace_back(sWhere, bPadded ? p->nPaddedStart_ : p->nUnpaddedStart_,
                     bPadded ? p->nPaddedEnd_ : p->nUnpaddedEnd_,
                     (p->pContig_ ? p->soDescription_ : p->soFullDescription_).data());
    }
    return a;
  }
  ~collected() { l.apGotoItem_.clearAndDestroy(); }
};

std::string sRandomBases(int nLength, unsigned nSeed) {
  std::mt19937 rng(nSeed);
  std::string s(static_cast<size_t>(nLength), 'a');
  for (char& c : s) c = "acgt"[rng() % 4];
  return s;
}

std::string sTempDir() {
  char szDir[] = "/tmp/sorvelSearchXXXXXX";
  return mkdtemp(szDir);
}

std::string sRun(const std::string& sCommand) {
  std::string s;
  FILE* p = popen(sCommand.c_str(), "r");
  if (!p) return s;
  char sz[4096];
  size_t n = 0;
  while ((n = fread(sz, 1, sizeof(sz), p)) > 0) s.append(sz, n);
  pclose(p);
  return s;
}

std::string sReverseComplement(const std::string& s) {
  std::string r(s.rbegin(), s.rend());
  for (char& c : r) c = c == 'a' ? 't' : c == 'c' ? 'g' : c == 'g' ? 'c' : c == 't' ? 'a' : c;
  return r;
}

}  // namespace

TEST(StringSearch, QueryHeadingTitleBudgetAndSingletsName) {
  RWCString so;
  bool bPads = false, bCut = false;
  normaliseSearchQuery("ac gt*Ac\t", nSearchMethodExact, so, bPads, bCut);
  EXPECT_EQ("acgtAc", std::string(so.data()));
  EXPECT_TRUE(bPads);
  EXPECT_FALSE(bCut);
  EXPECT_EQ("Query string: acgtAc (pads removed ) (length: 6)  (case insensitive) ",
            std::string(soSearchHeading(so, bPads).data()));
  const std::string s70(70, 'a');
  normaliseSearchQuery(s70.c_str(), nSearchMethodApproximate, so, bPads, bCut);
  EXPECT_EQ(64, so.length());
  EXPECT_TRUE(bCut);
  EXPECT_EQ("Query string: " + std::string(64, 'a') + " (length: 64)  (case insensitive) ",
            std::string(soSearchHeading(so, bPads).data()));
  normaliseSearchQuery(s70.c_str(), nSearchMethodExact, so, bPads, bCut);
  EXPECT_EQ(70, so.length());
  EXPECT_FALSE(bCut);
  EXPECT_EQ("Searching Contigs", std::string(soSearchTitle(true).data()));
  EXPECT_EQ("Searching Reads in .screen File", std::string(soSearchTitle(false).data()));
  EXPECT_EQ(1, nSearchErrorBudget(10, 1));
  EXPECT_EQ(0, nSearchErrorBudget(10, 0));
  EXPECT_EQ(3, nSearchErrorBudget(30, 10));
  EXPECT_EQ("proj.fasta.screen.singlets", std::string(soDefaultSingletsFileName("proj.fasta.screen.ace.3").data()));
  EXPECT_EQ("proj.ace.fasta.screen.singlets", std::string(soDefaultSingletsFileName("proj.ace").data()));
}

TEST(StringSearch, ExactHitsInConsensusReadsAndSinglets) {
  testAssembly a;
  Contig* p1 = a.pAddContig("Contig1", "acacac");
  Contig* p2 = a.pAddContig("Contig2", "ggac*gtgg");
  a.pAddRead(p1, "r1.b1", "acacac", 1);
  a.pAddRead(p2, "r2.b1", "ac*gt", 3);
  {
    collected c;
    searchJustContigs("ac", c.sink(), nSearchMethodExact, 0);
    EXPECT_EQ((std::vector<hit>{{"Contig1", 1, 2, "(uncomplemented)"},
                                {"Contig1", 3, 4, "(uncomplemented)"},
                                {"Contig1", 5, 6, "(uncomplemented)"},
                                {"Contig2", 3, 4, "(uncomplemented)"},
                                {"Contig2", 5, 6, "(complemented)"}}),
              c.aHits());
  }
  {
    // acgt is its own reverse complement: each site twice; the hit spans
    // the pad column, so its padded end is one further
    collected c;
    searchJustContigs("acgt", c.sink(), nSearchMethodExact, 0);
    EXPECT_EQ((std::vector<hit>{{"Contig2", 3, 7, "(uncomplemented)"}, {"Contig2", 3, 7, "(complemented)"}}),
              c.aHits(true));
  }
  const std::string sDir = sTempDir();
  const std::string sSinglets = sDir + "/s.fasta.screen.singlets";
  std::ofstream(sSinglets) << ">one first\nACAC\nAC\n> nameless\nttgg\n>empty\n>last\n>\nac\n>end\n";
  testing::internal::CaptureStdout();
  collected c;
  searchAllReads("ac", c.sink(), nSearchMethodExact, 0, FileName(sSinglets.c_str()));
  const std::string sOut = testing::internal::GetCapturedStdout();
  EXPECT_EQ((std::vector<hit>{
                {"r1.b1", 1, 2, "(uncomplemented)"},
                {"r1.b1", 3, 4, "(uncomplemented)"},
                {"r1.b1", 5, 6, "(uncomplemented)"},
                {"r2.b1", 3, 4, "(uncomplemented)"},
                {"r2.b1", 5, 6, "(complemented)"},
                {"", 1, 2, "1-2 in read one in singlets file (uncomplemented)"},
                {"", 3, 4, "3-4 in read one in singlets file (uncomplemented)"},
                {"", 5, 6, "5-6 in read one in singlets file (uncomplemented)"},
                // a line holding only ">" is bases of the singlet before
                {"", 2, 3, "2-3 in read last in singlets file (uncomplemented)"},
            }),
            c.aHits());
  // the header "> nameless" names a singlet with an empty name; "empty" has no
  // bases but is counted in the middle; "end" at the end is not
  EXPECT_EQ("searched 1 reads\nsearched 2 reads\nsearched 2 in assembly\nsearched 1 singlets\nsearched 2 "
            "singlets\nsearched 3 singlets\nsearched 4 singlets\nsearched 4 singlets\n",
            sOut);
  { std::error_code ecRemove; std::filesystem::remove_all(sDir, ecRemove); }
}

TEST(StringSearch, ALongSingletHeaderStaysAHeader) {
  testAssembly a;
  const std::string sDir = sTempDir();
  const std::string sSinglets = sDir + "/s.singlets";
  std::ofstream(sSinglets) << ">long " << std::string(5000, 'a') << "\nttacgtt\n";
  testing::internal::CaptureStdout();
  collected c;
  searchAllReads("acg", c.sink(), nSearchMethodExact, 0, FileName(sSinglets.c_str()));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ((std::vector<hit>{{"", 3, 5, "3-5 in read long in singlets file (uncomplemented)"},
                              {"", 4, 6, "4-6 in read long in singlets file (complemented)"}}),
            c.aHits());
  { std::error_code ecRemove; std::filesystem::remove_all(sDir, ecRemove); }
}

// A pad in a singlet's bases is left out, as the query's pads are (the
// approximate hit's alignment once failed its check on it); a NUL, which
// would cut the bases the matchers see, is refused with the file and line.
TEST(StringSearch, SingletPadsAreLeftOutAndANulIsRefused) {
  testAssembly a;
  const std::string sDir = sTempDir();
  const std::string sSinglets = sDir + "/s.singlets";
  std::ofstream(sSinglets) << ">padded\nGAT*TA\nCA*\n";
  for (int nMethod : {nSearchMethodExact, nSearchMethodApproximate}) {
    testing::internal::CaptureStdout();
    collected c;
    searchReadsInSingletsFile("gattaca", c.sink(), nMethod, 15, FileName(sSinglets.c_str()));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(1u, c.aHits().size());
    EXPECT_EQ(1, std::get<1>(c.aHits()[0]));
    EXPECT_EQ(7, std::get<2>(c.aHits()[0]));
  }
  std::ofstream(sSinglets, std::ios::binary) << ">one\nGATTACA\n" << std::string("GA\0TT\n", 6);
  testing::internal::CaptureStdout();
  collected c;
  try {
    searchReadsInSingletsFile("gattaca", c.sink(), nSearchMethodApproximate, 15, FileName(sSinglets.c_str()));
    ADD_FAILURE() << "a NUL in the bases was taken";
  } catch (const InputDataError& e) {
    EXPECT_EQ("singlets file " + sSinglets + " line 3 holds a NUL character: it is not a FASTA file",
              std::string(e.szGetMessage()));
  }
  testing::internal::GetCapturedStdout();
  { std::error_code ecRemove; std::filesystem::remove_all(sDir, ecRemove); }
}

TEST(StringSearch, ApproximateHitsByCharacterClassWithAlignments) {
  testAssembly a;
  a.pAddContig("Contig1", "ttttacgxacgttttt");
  collected c;
  testing::internal::CaptureStdout();
  // per cent 0 is an exact search by class: the n of the query matches x
  searchJustContigs("acgn", c.sink(), nSearchMethodApproximate, 0);
  const std::string sOut = testing::internal::GetCapturedStdout();
  EXPECT_EQ((std::vector<hit>{{"Contig1", 5, 8, "(uncomplemented)  25% mismatch"}}), c.aHits());
  EXPECT_NE(std::string::npos, sOut.find("see the pretty alignment (query/consensus) from 5 to 8:\nacgn\nacgx\n\n"))
      << sOut;
}

// Exact hits on both strands of a 10 kb random consensus equal fuzznuc's
// with -complement (fuzznuc reports overlapping hits, which this search
// skips, so the queries are chosen without overlapping occurrences: none
// has a prefix equal to a suffix, on either strand).
TEST(StringSearchIndependent, ExactHitsEqualFuzznuc) {
  if (system("which fuzznuc >/dev/null 2>&1") != 0) GTEST_SKIP() << "EMBOSS fuzznuc is not installed";
  const std::string sConsensus = sRandomBases(10000, 7);
  testAssembly a;
  a.pAddContig("Contig1", sConsensus);
  const std::string sDir = sTempDir();
  std::ofstream(sDir + "/c.fa") << ">Contig1\n" << sConsensus << "\n";
  for (const char* szQuery : {"aacgt", "gattc", "ccagt", "tacgga"}) {
    collected c;
    searchJustContigs(szQuery, c.sink(), nSearchMethodExact, 0);
    std::set<std::tuple<int, int, char>> aOurs;
    for (const hit& h : c.aHits())
      aOurs.insert({std::get<1>(h), std::get<2>(h), std::get<3>(h) == "(uncomplemented)" ? '+' : '-'});
    std::set<std::tuple<int, int, char>> aTheirs;
    std::istringstream in(sRun("fuzznuc -sequence " + sDir + "/c.fa -pattern " + szQuery +
                               " -complement -rformat excel -outfile stdout -auto 2>/dev/null"));
    std::string sLine;
    std::getline(in, sLine);  // header
    while (std::getline(in, sLine)) {
      std::istringstream is(sLine);
      std::string sName;
      int nStart = 0, nEnd = 0, nScore = 0;
      char cStrand = 0;
      if (is >> sName >> nStart >> nEnd >> nScore >> cStrand) aTheirs.insert({nStart, nEnd, cStrand});
    }
    EXPECT_FALSE(aTheirs.empty()) << szQuery;
    EXPECT_EQ(aTheirs, aOurs) << szQuery;
  }
  { std::error_code ecRemove; std::filesystem::remove_all(sDir, ecRemove); }
}

namespace {

bool bSameClass(char a, char b) {
  auto cls = [](char c) {
    c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return (c == 'a' || c == 'c' || c == 'g' || c == 't') ? c : '?';
  };
  return cls(a) == cls(b);
}

// Brute force from the rules: the least edit distance (by character class)
// of the query to a text stretch ending at each position; of the ends within
// k, those that stay best of every run of ends within 2k after an end; each
// kept end's start as the best global alignment (+2, -2, -2) of the query
// with the text from there, nearest the end of equal scores.
std::vector<std::pair<int, int>> aBruteForce(const std::string& sText, const std::string& sQuery, int k) {
  const int n = static_cast<int>(sText.size()), m = static_cast<int>(sQuery.size());
  std::vector<int> aPrev(m + 1), aCur(m + 1);
  std::vector<int> aEnds, aScores;
  std::vector<std::vector<int>> D(static_cast<size_t>(m + 1), std::vector<int>(static_cast<size_t>(n + 1)));
  for (int i = 0; i <= m; ++i) D[i][0] = i;
  for (int j = 1; j <= n; ++j) {
    D[0][j] = 0;
    for (int i = 1; i <= m; ++i)
      D[i][j] = std::min({D[i - 1][j - 1] + (bSameClass(sQuery[i - 1], sText[j - 1]) ? 0 : 1), D[i - 1][j] + 1,
                          D[i][j - 1] + 1});
    if (D[m][j] <= k) {
      aEnds.push_back(j - 1);
      aScores.push_back(D[m][j]);
    }
  }
  std::vector<bool> aKeep(aEnds.size(), true);
  for (size_t i = 0; i < aEnds.size(); ++i) {
    size_t nBest = i;
    size_t j = i;
    for (; j < aEnds.size() && aEnds[j] - aEnds[i] <= 2 * k; ++j)
      if (aScores[j] < aScores[nBest]) nBest = j;
    for (size_t x = i; x < j; ++x)
      if (x != nBest) aKeep[x] = false;
  }
  auto globalScore = [&](int p, int e) {
    const int L = e - p + 1;
    std::vector<std::vector<int>> S(static_cast<size_t>(m + 1), std::vector<int>(static_cast<size_t>(L + 1)));
    for (int i = 0; i <= m; ++i) S[i][0] = -2 * i;
    for (int j = 0; j <= L; ++j) S[0][j] = -2 * j;
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= L; ++j)
        S[i][j] = std::max({S[i - 1][j - 1] + (sQuery[i - 1] == sText[p + j - 1] ? 2 : -2), S[i - 1][j] - 2,
                            S[i][j - 1] - 2});
    return S[m][L];
  };
  std::vector<std::pair<int, int>> aHits;
  for (size_t i = 0; i < aEnds.size(); ++i) {
    if (!aKeep[i]) continue;
    const int e = aEnds[i];
    int nBestStart = e, nBestScore = -2 * m;
    for (int p = e; p >= std::max(e - m - aScores[i] + 1, 0); --p) {
      const int s = globalScore(p, e);
      if (s > nBestScore) {
        nBestScore = s;
        nBestStart = p;
      }
    }
    aHits.push_back({nBestStart + 1, e + 1});
  }
  return aHits;
}

}  // namespace

TEST(StringSearchIndependent, ApproximateHitsEqualABruteForceSearch) {
  const std::string sConsensus = sRandomBases(3000, 11);
  testAssembly a;
  a.pAddContig("Contig1", sConsensus);
  std::mt19937 rng(5);
  int nHits = 0;
  for (int nTrial = 0; nTrial < 12; ++nTrial) {
    // a query copied from the consensus with a few changes
    const int nLength = 20 + static_cast<int>(rng() % 25);
    std::string sQuery = sConsensus.substr(rng() % (sConsensus.size() - 40), static_cast<size_t>(nLength));
    for (int n = 0; n < 2; ++n) {
      const size_t i = rng() % sQuery.size();
      switch (rng() % 3) {
        case 0: sQuery[i] = "acgt"[rng() % 4]; break;
        case 1: sQuery.erase(i, 1); break;
        default: sQuery.insert(i, 1, "acgt"[rng() % 4]);
      }
    }
    const int nPerCent = 10 + static_cast<int>(rng() % 11);
    const int k = nSearchErrorBudget(static_cast<int>(sQuery.size()), nPerCent);
    collected c;
    testing::internal::CaptureStdout();
    searchJustContigs(sQuery.c_str(), c.sink(), nSearchMethodApproximate, nPerCent);
    testing::internal::GetCapturedStdout();
    std::vector<std::pair<int, int>> aOurs[2];
    for (const hit& h : c.aHits())
      aOurs[std::get<3>(h).compare(0, 14, "(complemented)") == 0].push_back({std::get<1>(h), std::get<2>(h)});
    EXPECT_EQ(aBruteForce(sConsensus, sQuery, k), aOurs[0]) << sQuery << " k=" << k;
    EXPECT_EQ(aBruteForce(sConsensus, sReverseComplement(sQuery), k), aOurs[1]) << sQuery << " k=" << k;
    nHits += static_cast<int>(aOurs[0].size() + aOurs[1].size());
  }
  EXPECT_GE(nHits, 12);  // every query finds at least where it came from
}

// getorf -find 3 reports the bases from a start codon up to (not including)
// the stop codon, on both strands; -minsize 3 lets through the shortest (a
// start codon right before a stop), which this search reports with its
// stop as 6 bases. getorf also reports a frame that runs off the end of the
// sequence without a stop; this search does not, so those are left out.
TEST(OpenReadingFramesIndependent, FramesEqualGetorf) {
  if (system("which getorf >/dev/null 2>&1") != 0) GTEST_SKIP() << "EMBOSS getorf is not installed";
  const std::string sSeq = sRandomBases(10000, 23);
  const std::string sDir = sTempDir();
  std::ofstream(sDir + "/c.fa") << ">c\n" << sSeq << "\n";
  std::set<std::pair<int, int>> aTheirs;
  std::istringstream in(
      sRun("getorf -sequence " + sDir + "/c.fa -find 3 -minsize 3 -outseq stdout -auto 2>/dev/null | grep '>'"));
  const int L = static_cast<int>(sSeq.size());
  for (std::string sLine; std::getline(in, sLine);) {
    int nFrom = 0, nTo = 0;
    if (sscanf(sLine.c_str(), ">c_%*d [%d - %d]", &nFrom, &nTo) != 2) continue;
    if (nFrom <= nTo) {
      if (nTo + 3 > L) continue;  // no stop before the end
      aTheirs.insert({nFrom, nTo + 3});
    } else {
      if (nTo - 3 < 1) continue;
      aTheirs.insert({nFrom, nTo - 3});
    }
  }
  std::vector<openReadingFrame> aFrames;
  findOpenReadingFrames(sSeq.data(), L, aFrames);
  std::set<std::pair<int, int>> aOurs;
  for (const openReadingFrame& f : aFrames) {
    aOurs.insert({f.nStart, f.nEnd});
    EXPECT_EQ(f.nFrame > 0, f.nStart < f.nEnd);
  }
  EXPECT_GT(aTheirs.size(), 100u);
  EXPECT_EQ(aTheirs.size(), aFrames.size());
  EXPECT_EQ(aTheirs, aOurs);
  { std::error_code ecRemove; std::filesystem::remove_all(sDir, ecRemove); }
}
