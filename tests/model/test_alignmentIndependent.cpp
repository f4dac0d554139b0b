// Alignment scores checked from outside: on the same pairs of sequences, the
// global scores equal Biopython's PairwiseAligner and EMBOSS needle, the
// local scores Biopython's local mode and EMBOSS water, all with the same
// linear gap cost; the banded score equals the full one when the band holds
// the optimal path.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fullSmithWaterman.h"
#include "getAlignment.h"
#include "getAlignmentBanded.h"
#include "randomSequences.h"

namespace {

struct sequencePair {
  std::string sName;
  std::string sA, sB;
  int nGap, nMatch, nMismatch;
};

std::string sRepeat(const std::string& sUnit, size_t nLength) {
  std::string s;
  while (s.size() < nLength) s += sUnit;
  return s.substr(0, nLength);
}

std::vector<sequencePair> aMakePairs() {
  std::mt19937 rng(20240613);
  std::vector<sequencePair> a;
  auto add = [&](const std::string& sName, const std::string& sA, const std::string& sB,
                 int nGap = 4, int nMatch = 1, int nMismatch = 2) {
    a.push_back({sName, sA, sB, nGap, nMatch, nMismatch});
  };
  add("one base equal", "A", "A");
  add("one base different", "A", "C");
  add("one base different, cheap gaps", "A", "C", 1, 1, 3);
  add("one base against ten", "G", "ACGTACGTAC");
  for (size_t n : {5u, 20u, 100u, 500u, 1000u, 3000u, 5000u})
    add("random " + std::to_string(n), sRandomBases(rng, n), sRandomBases(rng, n + n / 7));
  for (size_t n : {50u, 200u, 1000u, 5000u}) {
    const std::string s = sRandomBases(rng, n);
    add("substitutions " + std::to_string(n), s, sMutated(rng, s, 10, false));
  }
  for (size_t n : {30u, 200u, 1000u, 2000u, 5000u}) {
    const std::string s = sRandomBases(rng, n);
    add("indels " + std::to_string(n), s, sMutated(rng, s, 12, true));
  }
  {
    const std::string s = sRandomBases(rng, 800);
    add("indels, gap 2 match 2 mismatch 2", s, sMutated(rng, s, 6, true), 2, 2, 2);
    add("indels, gap 1 match 1 mismatch 3", s, sMutated(rng, s, 6, true), 1, 1, 3);
  }
  add("dinucleotide repeats of different length", sRepeat("CA", 60), sRepeat("CA", 48));
  add("trinucleotide repeat against a shifted copy", sRepeat("CAG", 300),
      sRepeat("AGC", 290));
  add("homopolymer runs", std::string(40, 'A') + "CGT" + std::string(25, 'T'),
      std::string(33, 'A') + "CGT" + std::string(31, 'T'));
  {
    const std::string sUnit = sRandomBases(rng, 37);
    add("tandem copies of a random unit", sRepeat(sUnit, 37 * 12), sRepeat(sUnit, 37 * 9));
  }
  {
    const std::string sShared = sRandomBases(rng, 400);
    add("shared piece in random flanks", sRandomBases(rng, 300) + sShared + sRandomBases(rng, 200),
        sRandomBases(rng, 100) + sMutated(rng, sShared, 15, true) + sRandomBases(rng, 500));
    add("shared piece at opposite ends", sShared + sRandomBases(rng, 600),
        sRandomBases(rng, 600) + sShared);
  }
  {
    const std::string s = sRandomBases(rng, 1500);
    add("a long deletion", s, s.substr(0, 600) + s.substr(900));
    add("reverse complement-like unrelated", s, std::string(s.rbegin(), s.rend()));
  }
  add("5 kb against 1 base", sRandomBases(rng, 5000), "T");
  add("low complexity", sRepeat("AAT", 700), sRepeat("AT", 650));
  return a;
}

// Runs a program with its argument vector and no shell; standard output and
// error go to the given file. Returns the exit status, or -1.
int nRun(const std::vector<std::string>& aArgs, const std::string& sOutput) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int fd = open(sOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    std::vector<char*> aArgv;
    for (const std::string& s : aArgs) aArgv.push_back(const_cast<char*>(s.c_str()));
    aArgv.push_back(nullptr);
    execv(aArgv[0], aArgv.data());
    _exit(127);
  }
  int nStatus = 0;
  if (waitpid(pid, &nStatus, 0) != pid) return -1;
  return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

std::string sSlurp(const std::string& sPath) {
  std::ifstream f(sPath);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class IndependentAligners : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* szTmp = std::getenv("TMPDIR");
    std::string sTemplate = std::string(szTmp && *szTmp ? szTmp : "/tmp") + "/sorvel-aligners-XXXXXX";
    ASSERT_NE(mkdtemp(&sTemplate[0]), nullptr);
    sDir_ = sTemplate;
  }
  void TearDown() override {
    nRun({"/bin/rm", "-rf", sDir_}, "/dev/null");
  }
  std::string sDir_;
};

// The score that EMBOSS needle (global, end gaps counted) or water (local)
// gives the pair, with a matrix of the pair's match and mismatch and gap
// open = gap extend = the pair's gap.
int nEmbossScore(const std::string& sDir, const char* szProgram, const sequencePair& p) {
  const std::string sMatrix = sDir + "/matrix";
  {
    std::ofstream m(sMatrix);
    m << "   A  C  G  T\n";
    const char* szBases = "ACGT";
    for (int i = 0; i < 4; ++i) {
      m << szBases[i];
      for (int j = 0; j < 4; ++j) m << ' ' << (i == j ? p.nMatch : -p.nMismatch);
      m << '\n';
    }
  }
  std::ofstream(sDir + "/a.fa") << ">a\n" << p.sA << "\n";
  std::ofstream(sDir + "/b.fa") << ">b\n" << p.sB << "\n";
  const std::string sGap = std::to_string(p.nGap);
  std::vector<std::string> aArgs = {std::string("/usr/bin/") + szProgram,
                                    "-asequence", sDir + "/a.fa",
                                    "-bsequence", sDir + "/b.fa",
                                    "-datafile", sMatrix,
                                    "-gapopen", sGap,
                                    "-gapextend", sGap,
                                    "-aformat3", "score",
                                    "-outfile", sDir + "/scores",
                                    "-auto"};
  if (std::string(szProgram) == "needle")
    for (const char* sz : {"-endweight", "-endopen", sGap.c_str(), "-endextend", sGap.c_str()})
      aArgs.push_back(sz);
  const int nStatus = nRun(aArgs, sDir + "/emboss.log");
  EXPECT_EQ(nStatus, 0) << szProgram << ": " << sSlurp(sDir + "/emboss.log");
  // "a b <length> (<score>)"
  const std::string sOut = sSlurp(sDir + "/scores");
  const size_t nOpen = sOut.find('(');
  EXPECT_NE(nOpen, std::string::npos) << sOut;
  if (nOpen == std::string::npos) return -999999;
  return int(std::lround(std::strtod(sOut.c_str() + nOpen + 1, nullptr)));
}

int nWidestBand(const RWCString& soTop, const RWCString& soBottom) {
  int nA = 0, nB = 0, nWidest = 0;
  for (int n = 0; n < soTop.length(); ++n) {
    nA += soTop[n] != '*';
    nB += soBottom[n] != '*';
    nWidest = std::max(nWidest, std::abs(nA - nB));
  }
  return nWidest;
}

TEST_F(IndependentAligners, GlobalLocalAndBandedScoresAgree) {
  const std::vector<sequencePair> aPairs = aMakePairs();
  ASSERT_GE(aPairs.size(), 30u);

  const std::string sPairs = sDir_ + "/pairs.tsv";
  {
    std::ofstream f(sPairs);
    for (const sequencePair& p : aPairs)
      f << p.sName << '\t' << p.nGap << '\t' << p.nMatch << '\t' << p.nMismatch << '\t' << p.sA
        << '\t' << p.sB << '\n';
  }
  const std::string sScores = sDir_ + "/biopython.tsv";
  const int nStatus = nRun({"/usr/bin/python3", INDEPENDENT_ALIGNERS, sPairs, sScores},
                           sDir_ + "/python.log");
  ASSERT_EQ(nStatus, 0) << "Biopython (python3-biopython) is needed: "
                        << sSlurp(sDir_ + "/python.log");
  std::map<std::string, std::pair<int, int>> aBiopython;
  {
    std::ifstream f(sScores);
    std::string sLine;
    while (std::getline(f, sLine)) {
      std::istringstream is(sLine);
      std::string sName, sGlobal, sLocal;
      std::getline(is, sName, '\t');
      std::getline(is, sGlobal, '\t');
      std::getline(is, sLocal, '\t');
      aBiopython[sName] = {std::stoi(sGlobal), std::stoi(sLocal)};
    }
  }
  ASSERT_EQ(aBiopython.size(), aPairs.size());

  std::ostringstream table;
  table << "pair | lengths | global (ours, Biopython, needle) | local (ours, Biopython, water) | "
           "banded (band)\n";
  for (const sequencePair& p : aPairs) {
    SCOPED_TRACE(p.sName);
    RWCString soTop, soBottom;
    int nGlobal = 0;
    getAlignment(p.sA.c_str(), p.sB.c_str(), p.nGap, p.nMatch, p.nMismatch, soTop, soBottom,
                 nGlobal);

    std::string s1 = p.sA, s2 = p.sB;
    int nStart1 = 0, nStart2 = 0, nEnd1 = 0, nEnd2 = 0, nLocal = 0;
    testing::internal::CaptureStdout();  // the two scores it reports
    fullSmithWaterman(&s1[0], &s2[0], &nStart1, &nStart2, &nEnd1, &nEnd2, &nLocal, p.nGap,
                      p.nMatch, p.nMismatch);
    testing::internal::GetCapturedStdout();
    // the pieces it names are the buffers it leaves, and lie where it says
    EXPECT_EQ(std::string(s1.c_str()), p.sA.substr(nStart1, nEnd1 - nStart1 + 1));
    EXPECT_EQ(std::string(s2.c_str()), p.sB.substr(nStart2, nEnd2 - nStart2 + 1));

    // needle and water keep a full matrix and take seconds on the 5 kb
    // pairs, which Biopython checks alone
    const bool bSmallEnoughForEmboss = double(p.sA.size()) * double(p.sB.size()) <= 12e6;
    const bool bAskNeedle = bSmallEnoughForEmboss;
    const int nNeedle = bAskNeedle ? nEmbossScore(sDir_, "needle", p) : nGlobal;
    // water reports no alignment of a single column: 0 where a one-base
    // sequence matches, so it is asked only about longer sequences
    const bool bAskWater = bSmallEnoughForEmboss && p.sA.size() > 1 && p.sB.size() > 1;
    const int nWater = bAskWater ? nEmbossScore(sDir_, "water", p) : nLocal;
    EXPECT_EQ(nGlobal, aBiopython[p.sName].first);
    EXPECT_EQ(nGlobal, nNeedle);
    EXPECT_EQ(nLocal, aBiopython[p.sName].second);
    EXPECT_EQ(nLocal, nWater);

    // the banded alignment (it scores with the match matrix, which equals
    // byte comparison on upper-case A, C, G, T)
    const int nBand = std::max(1, nWidestBand(soTop, soBottom));
    RWCString soDownRow, soComparison, soAcrossRow;
    int nBanded = 0;
    getAlignmentBanded(p.sB.c_str(), p.sA.c_str(), int(p.sB.size()), int(p.sA.size()), p.nGap,
                       p.nMatch, p.nMismatch, nBand, soDownRow, soComparison, soAcrossRow,
                       nBanded);
    EXPECT_EQ(nBanded, nGlobal) << "band " << nBand;

    table << p.sName << " | " << p.sA.size() << " x " << p.sB.size() << " | " << nGlobal << ", "
          << aBiopython[p.sName].first << ", " << (bAskNeedle ? std::to_string(nNeedle) : "-")
          << " | " << nLocal << ", " << aBiopython[p.sName].second << ", "
          << (bAskWater ? std::to_string(nWater) : "-") << " | " << nBanded << " (" << nBand
          << ")\n";
  }
  // the table, for the record of the run
  std::cout << table.str();
}

}  // namespace
