// The primer engine: melting temperature (checked against primer3's
// oligotm), candidates, the acceptance tests, false matches in the
// assembly and screening against the shipped vector files.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "createPrimerCandidates.h"
#include "dGetPrimerMeltingTemperature.h"
#include "findPrimerMatchesElsewhere.h"
#include "packedPrimerScore.h"
#include "primerAcceptance.h"
#include "primerScreening.h"
#include "primerTestSupport.h"
#include "runProgramAndWait.h"
#include "rwtvalvector.h"
#include "vek_exception.h"

namespace {

// a primer record over the given text (kept alive by the caller)
primerType makePrimer(std::string& s) {
  primerType p;
  p.pBases_ = &s[0];
  p.nPrimerLength_ = (int)s.size();
  p.n3Prime4MerCode_ = n4MerCode(p.pBases_ + p.nPrimerLength_ - 4);
  return p;
}



}  // namespace

TEST(PrimerMeltingTemperature, ExamplesAndEdgeCases) {
  setPrimerBaseTables();
  EXPECT_NEAR(53.388, dGetPrimerMeltingTemperature("acgtacgtacgtacgtacgt", 20), 1e-3);
  EXPECT_NEAR(49.019, dGetPrimerMeltingTemperature("aaaaaaaaaaaaaaaaaaaa", 20), 1e-3);
  // one base: no neighbours, only the initiation entropy
  EXPECT_DOUBLE_EQ(0.0, dGetEnthalpy("g", 1));
  EXPECT_DOUBLE_EQ(-10.8, dGetEntropy("g", 1));
  EXPECT_NEAR(-273.15 + 16.6 * log10(0.05), dGetPrimerMeltingTemperature("g", 1), 1e-9);
  // n counts as a, and so does upper case A
  EXPECT_DOUBLE_EQ(dGetPrimerMeltingTemperature("acgtacgtaaacgt", 14),
                   dGetPrimerMeltingTemperature("acgtacgtnAacgt", 14));
  // the concentrations are read at each computation
  sorvelParameters* pCP = pModelParameters();
  const double dBefore = dGetPrimerMeltingTemperature("acgtacgtacgtacgtacgt", 20);
  {
    settingFor<double> salt(pCP->dPrimersSaltConcentrationMillimolar_, 100.0);
    EXPECT_NEAR(dBefore + 16.6 * log10(2.0), dGetPrimerMeltingTemperature("acgtacgtacgtacgtacgt", 20), 1e-9);
  }
}

// 1,000 random oligos of 15 to 30 bases against primer3's Tm with the
// same table (Breslauer, PRIMER_TM_FORMULA=0), the Schildkraut salt term
// alone (PRIMER_SALT_CORRECTIONS=0), 50 mM monovalent salt, no divalent
// salt or dNTPs and 50 nM oligo: all of them through primer3_core in one
// run (three decimals), and every one through oligotm itself (-tp 0 -sc 0
// -dv 0 -n 0 -mv 50 -d 50), which prints six decimals.
TEST(PrimerMeltingTemperature, AgreesWithPrimer3) {
  setPrimerBaseTables();
  char szDir[] = "/tmp/primerTmXXXXXX";
  ASSERT_TRUE(mkdtemp(szDir));
  const std::string sDir = szDir;
  std::mt19937 rng(38);
  std::vector<std::string> aOligos;
  for (int i = 0; i < 1000; ++i) aOligos.push_back(sRandomBases(rng, 15 + (int)(rng() % 16)));

  const std::string sInput = sDir + "/in", sOutput = sDir + "/out";
  {
    std::ofstream in(sInput);
    in << "PRIMER_TASK=check_primers\nPRIMER_TM_FORMULA=0\nPRIMER_SALT_CORRECTIONS=0\n"
          "PRIMER_SALT_MONOVALENT=50\nPRIMER_SALT_DIVALENT=0\nPRIMER_DNTP_CONC=0\nPRIMER_DNA_CONC=50\n"
          "PRIMER_PICK_ANYWAY=1\nPRIMER_MIN_SIZE=1\nPRIMER_MAX_SIZE=35\n";
    for (auto& s : aOligos) in << "SEQUENCE_PRIMER=" << s << "\n=\n";
  }
  ASSERT_EQ(0, nRunProgramAndWaitWithOutputTo({"primer3_core", "-output=" + sOutput, sInput}, sDir + "/stdout"))
      << "primer3_core (Debian package primer3) must be installed";
  std::ifstream out(sOutput);
  std::string sLine;
  size_t nRecord = 0;
  while (std::getline(out, sLine)) {
    if (sLine.rfind("PRIMER_LEFT_0_TM=", 0) != 0) continue;
    ASSERT_LT(nRecord, aOligos.size());
    const std::string& s = aOligos[nRecord++];
    EXPECT_NEAR(std::stod(sLine.substr(17)), dGetPrimerMeltingTemperature(s.c_str(), (int)s.size()), 1e-3) << s;
  }
  EXPECT_EQ(aOligos.size(), nRecord);

  // oligotm once per oligo, four at a time
  const size_t nAtOnce = 4;
  for (size_t nFirst = 0; nFirst < aOligos.size(); nFirst += nAtOnce) {
    std::vector<pid_t> aPids;
    for (size_t i = nFirst; i < std::min(aOligos.size(), nFirst + nAtOnce); ++i) {
      const std::string sFile = sDir + "/tm" + std::to_string(i - nFirst);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, sFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      std::vector<std::string> aArgs = {"oligotm", "-tp", "0", "-sc", "0", "-dv", "0", "-n", "0",
                                        "-mv", "50", "-d", "50", aOligos[i]};
      std::vector<char*> apArgv;
      for (std::string& sArg : aArgs) apArgv.push_back(&sArg[0]);
      apArgv.push_back(nullptr);
      pid_t pid = 0;
      ASSERT_EQ(0, posix_spawnp(&pid, "oligotm", &actions, nullptr, apArgv.data(), environ))
          << "oligotm (Debian package primer3) must be installed";
      posix_spawn_file_actions_destroy(&actions);
      aPids.push_back(pid);
    }
    for (size_t k = 0; k < aPids.size(); ++k) {
      int nStatus = 0;
      ASSERT_EQ(aPids[k], waitpid(aPids[k], &nStatus, 0));
      ASSERT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
      const std::string& s = aOligos[nFirst + k];
      std::ifstream tm(sDir + "/tm" + std::to_string(k));
      double dTheirs = 0;
      ASSERT_TRUE(tm >> dTheirs);
      EXPECT_NEAR(dTheirs, dGetPrimerMeltingTemperature(s.c_str(), (int)s.size()), 1e-3) << s;
    }
  }
  for (size_t k = 0; k < nAtOnce; ++k) unlink((sDir + "/tm" + std::to_string(k)).c_str());
  for (const char* sz : {"/in", "/out", "/stdout"}) unlink((sDir + sz).c_str());
  rmdir(szDir);
}

TEST(PrimerCandidates, WindowsAroundTheCursor) {
  primerTestAssembly a;
  std::mt19937 rng(1);
  Contig* c = a.pAddContig(sRandomBases(rng, 1000), "Contig1");
  primerLimitsFor limits(true);  // 15..25, window 450, back up 50
  std::vector<primerType> aCandidates;

  // top strand: primers end 50 or more bases before the cursor
  createPrimerCandidates(c, c->nPaddedIndex(600), true, aCandidates);
  ASSERT_FALSE(aCandidates.empty());
  int nMinStart = 100000, nMaxEnd = 0;
  for (auto& p : aCandidates) {
    nMinStart = std::min(nMinStart, p.nUnpaddedStart_);
    nMaxEnd = std::max(nMaxEnd, p.nUnpaddedEnd_);
    EXPECT_EQ(600 - p.nUnpaddedEnd_, p.nUnpaddedDistanceFromCursor_);
    EXPECT_EQ(std::string(c->pContigMatchTablesTopStrand_->pBases_ + p.nUnpaddedStart_ - 1, p.nPrimerLength_),
              std::string(p.pBases_, p.nPrimerLength_));
  }
  EXPECT_EQ(100, nMinStart);
  EXPECT_EQ(550, nMaxEnd);
  // one candidate per start and length that fits in 100..550
  int nExpected = 0;
  for (int L = 15; L <= 25; ++L) nExpected += 451 - L + 1;
  EXPECT_EQ(nExpected, (int)aCandidates.size());
  EXPECT_EQ(15, aCandidates[0].nPrimerLength_);  // by start, then length
  EXPECT_EQ(16, aCandidates[1].nPrimerLength_);

  // bottom strand: primers start 50 or more bases after the cursor
  createPrimerCandidates(c, c->nPaddedIndex(300), false, aCandidates);
  nMinStart = 100000, nMaxEnd = 0;
  for (auto& p : aCandidates) {
    nMinStart = std::min(nMinStart, p.nUnpaddedStart_);
    nMaxEnd = std::max(nMaxEnd, p.nUnpaddedEnd_);
    EXPECT_EQ(p.nUnpaddedStart_ - 300, p.nUnpaddedDistanceFromCursor_);
    // the bottom-strand bases are the reverse complement of the site
    EXPECT_EQ(sReverseComplement(std::string(c->pContigMatchTablesTopStrand_->pBases_ + p.nUnpaddedStart_ - 1,
                                             p.nPrimerLength_)),
              std::string(p.pBases_, p.nPrimerLength_));
  }
  EXPECT_EQ(350, nMinStart);
  EXPECT_EQ(800, nMaxEnd);

  // near the ends the window starts at the cursor itself
  testing::internal::CaptureStdout();
  createPrimerCandidates(c, c->nPaddedIndex(30), true, aCandidates);
  EXPECT_EQ("can't back up 50 so not backing up\n", testing::internal::GetCapturedStdout());
  for (auto& p : aCandidates) EXPECT_LE(p.nUnpaddedEnd_, 30);
  testing::internal::CaptureStdout();
  createPrimerCandidates(c, c->nPaddedIndex(940), false, aCandidates);
  EXPECT_EQ("can't move to the right 50 so not moving to right\n", testing::internal::GetCapturedStdout());
  for (auto& p : aCandidates) EXPECT_GE(p.nUnpaddedStart_, 940);

  // a window of exactly the shortest length holds one candidate
  {
    settingFor<int> window(pModelParameters()->nPrimersWindowSizeInLookingToUse_, 14);
    createPrimerCandidates(c, c->nPaddedIndex(600), true, aCandidates);
    ASSERT_EQ(1u, aCandidates.size());
    EXPECT_EQ(15, aCandidates[0].nPrimerLength_);
    createPrimerCandidates(c, c->nPaddedIndex(600), false, aCandidates);
    ASSERT_EQ(1u, aCandidates.size());
  }
}

TEST(PrimerCandidates, QualitiesCodesAndShortest) {
  primerTestAssembly a;
  std::mt19937 rng(2);
  std::string s = sRandomBases(rng, 200);
  s[99] = 'n';
  Contig* c = a.pAddContig(s, "Contig1");
  primerLimitsFor limits(true);
  // bases 81..100: the 5' base 20, the rest 40
  (*c)[c->nPaddedIndex(81)].ucQuality_ = 20;
  c->setContigMatchTables();
  primerType p;
  createPrimerCandidate(&p, 81, 20, true, c, 0);
  EXPECT_EQ(40, p.ucMinQualityOf3PrimeEnd_);
  EXPECT_EQ(20, p.ucMinQuality_);
  EXPECT_FALSE(p.bAcceptable_);
  EXPECT_EQ(nPrimerQualityTooLow, p.nWhyNotAcceptable_);
  // the n at the 3' end counts as a in the 4-mer code
  std::string sFourMer = s.substr(96, 3) + "a";
  EXPECT_EQ(n4MerCode(sFourMer.c_str()), p.n3Prime4MerCode_);
  // on the bottom strand, the 3' end is the left end
  primerType q;
  createPrimerCandidate(&q, 101, 20, false, c, 0);
  EXPECT_EQ(n4MerCode(sReverseComplement(s.substr(100, 4)).c_str()), q.n3Prime4MerCode_);
  EXPECT_TRUE(q.bAcceptable_);

  // candidates by 3' end: top strand longest first, bottom strand shortest first
  primerType* pCandidates = nullptr;
  int nCandidates = 0;
  bool bSome = false;
  createPrimerCandidatesWith3PrimeEnd(c, 150, true, pCandidates, nCandidates, bSome);
  ASSERT_EQ(11, nCandidates);
  EXPECT_TRUE(bSome);
  EXPECT_EQ(25, pCandidates[0].nPrimerLength_);
  EXPECT_EQ(150, pCandidates[10].nUnpaddedEnd_);
  createPrimerCandidatesWith3PrimeEnd(c, 176, false, pCandidates, nCandidates, bSome);
  ASSERT_EQ(11, nCandidates);  // 176..200 fits the longest exactly
  EXPECT_EQ(15, pCandidates[0].nPrimerLength_);
  EXPECT_EQ(176, pCandidates[10].nUnpaddedStart_);
  createPrimerCandidatesWith3PrimeEnd(c, 180, false, pCandidates, nCandidates, bSome);
  EXPECT_EQ(7, nCandidates);  // cut at the contig's end
  EXPECT_THROW(createPrimerCandidatesWith3PrimeEnd(c, 187, false, pCandidates, nCandidates, bSome),
               ProgramLogicError);
  EXPECT_THROW(createPrimerCandidatesWith3PrimeEnd(c, 10, true, pCandidates, nCandidates, bSome), ProgramLogicError);

  // the shortest acceptable: the earlier of two equal lengths
  primerType aPrimers[4];
  aPrimers[0].nPrimerLength_ = 18;
  aPrimers[1].nPrimerLength_ = 16;
  aPrimers[1].bAcceptable_ = false;
  aPrimers[2].nPrimerLength_ = 17;
  aPrimers[3].nPrimerLength_ = 17;
  EXPECT_EQ(&aPrimers[2], pFindShortestAcceptablePrimer(aPrimers, 4));
  aPrimers[0].bAcceptable_ = aPrimers[2].bAcceptable_ = aPrimers[3].bAcceptable_ = false;
  EXPECT_EQ(nullptr, pFindShortestAcceptablePrimer(aPrimers, 4));

  // lengths the engine cannot hold are refused with a message
  {
    settingFor<int> longest(pModelParameters()->nPrimersMaximumLengthOfAPrimerToUse_, 301);
    EXPECT_THROW(checkActivePrimerLengths(), InputDataError);
  }
  {
    settingFor<int> shortest(pModelParameters()->nPrimersMinimumLengthOfAPrimerToUse_, 3);
    EXPECT_THROW(checkActivePrimerLengths(), InputDataError);
  }
  EXPECT_NO_THROW(checkActivePrimerLengths());
}

// The candidates by 3' end get the qualities, problem reasons and
// acceptability that each gets made on its own: varied qualities, problems
// of each kind and of two kinds at once, both strands, up to the contig's
// ends.
TEST(PrimerCandidates, ByThreePrimeEndAsEachOnItsOwn) {
  primerTestAssembly a;
  std::mt19937 rng(8);
  Contig* c = a.pAddContig(sRandomBases(rng, 400), "Contig1");
  primerLimitsFor limits(true);
  settingFor<bool> single(pModelParameters()->bPrimersOKToChoosePrimersInSingleSubcloneRegion_, false);
  settingFor<bool> discrepancies(pModelParameters()->bPrimersOKToChoosePrimersWhereHighQualityDiscrepancies_, false);
  settingFor<bool> unaligned(pModelParameters()->bPrimersOKToChoosePrimersWhereUnalignedHighQualityRegion_, false);
  for (int n = 1; n <= c->length(); ++n) (*c)[n].ucQuality_ = (unsigned char)(rng() % 8 ? 30 + rng() % 30 : 10 + rng() % 25);
  c->setContigMatchTables();
  c->findProblemsInContig(false, false, false);
  for (int u = 1; u < int(c->pProblemsArray_->length()); ++u)
    if (rng() % 40 == 0) (*c->pProblemsArray_)[u] = (unsigned char)(1 + rng() % 6);
  int nProblems = 0, nLowQuality = 0, nAcceptable = 0;
  for (bool bTop : {true, false}) {
    const int nFirst = bTop ? 15 : 1;
    const int nLast = bTop ? 400 : 386;
    for (int nEnd = nFirst; nEnd <= nLast; ++nEnd) {
      primerType* pCandidates = nullptr;
      int nCandidates = 0;
      bool bSome = false;
      createPrimerCandidatesWith3PrimeEnd(c, nEnd, bTop, pCandidates, nCandidates, bSome);
      bool bAny = false;
      for (int i = 0; i < nCandidates; ++i) {
        const primerType& x = pCandidates[i];
        primerType one;
        createPrimerCandidate(&one, x.nUnpaddedStart_, x.nPrimerLength_, bTop, c, 0);
        ASSERT_EQ(one.bAcceptable_, x.bAcceptable_) << bTop << " " << nEnd << " " << x.nPrimerLength_;
        ASSERT_EQ(one.nWhyNotAcceptable_, x.nWhyNotAcceptable_) << bTop << " " << nEnd << " " << x.nPrimerLength_;
        ASSERT_EQ(one.ucMinQuality_, x.ucMinQuality_) << bTop << " " << nEnd << " " << x.nPrimerLength_;
        ASSERT_EQ(one.ucMinQualityOf3PrimeEnd_, x.ucMinQualityOf3PrimeEnd_) << bTop << " " << nEnd;
        ASSERT_EQ(one.pBases_, x.pBases_);
        ASSERT_EQ(one.n3Prime4MerCode_, x.n3Prime4MerCode_);
        bAny = bAny || x.bAcceptable_;
        if (x.nWhyNotAcceptable_ == nPrimerQualityTooLow) ++nLowQuality;
        if (x.nWhyNotAcceptable_ >= 9 && x.nWhyNotAcceptable_ <= 11) ++nProblems;
        if (x.bAcceptable_) ++nAcceptable;
      }
      ASSERT_EQ(bAny, bSome);
    }
  }
  // every kind was there to compare
  EXPECT_GT(nProblems, 100);
  EXPECT_GT(nLowQuality, 100);
  EXPECT_GT(nAcceptable, 100);
}

TEST(PrimerAcceptance, TestsKeepTheFirstReason) {
  setPrimerBaseTables();
  primerLimitsFor limits(true);  // Tm 55..60, self-match 6, runs of 4, quality 30, elsewhere 17
  struct caseRow {
    const char* szBases;
    unsigned int nExpectedReason;  // after the full series; 0 acceptable
    const char* szWhy;
  };
  // Tm of "cagcagaaaggcgagaac" is 57.17, its stickiest self-match 3
  const caseRow aRows[] = {
      {"cagcagaaaggcgagaac", 0, "a good primer"},
      {"aaaaaaaaaaaaaaaaaaaa", nPrimerMeltingTempTooLow, "49 degrees"},
      {"gcgcggcgcgccgcggcgccgc", nPrimerMeltingTempTooHigh, "far too hot"},
      {"cagcagaaaaaggcgagaa", nPrimerMononucleotideRepeat, "a run of five"},
      {"cagcagaaAaaggcgagaa", nPrimerMononucleotideRepeat, "a run of five in mixed case"},
      {"cagcagaaaggcgngaac", nPrimerNotAllACGT, "an n"},
      {"gaattccgcaggagaattc", nPrimerAnnealsToSelf, "two EcoRI sites facing each other"},
  };
  for (const caseRow& row : aRows) {
    std::string s = row.szBases;
    primerType p = makePrimer(s);
    p.ucMinQuality_ = 40;
    bool bAny = false;
    int nAcceptable = 0;
    calculatePrimerMeltingTemperatures(&p, 1);
    whichPrimersHaveAcceptableSelfMatch(&p, 1, bAny);
    checkPrimersForMononucleotideRepeats(&p, 1, nAcceptable);
    checkPrimersForACGT(&p, 1, nAcceptable);
    whichPrimersAreAcceptable(&p, 1, nAcceptable);
    EXPECT_EQ(row.nExpectedReason == 0, p.bAcceptable_) << row.szWhy;
    EXPECT_EQ(row.nExpectedReason, p.nWhyNotAcceptable_) << row.szWhy;
    EXPECT_EQ(row.nExpectedReason == 0 ? 1 : 0, nAcceptable) << row.szWhy;
  }
  EXPECT_EQ(2, nGetLengthOfMononucleotideRepeat("acaagt", 6));
  EXPECT_EQ(5, nGetLengthOfMononucleotideRepeat("aaAaa", 5));

  // a palindrome's stickiest self-match is at shift 0 over its whole length
  std::string sPalindrome = "gaattc";
  primerType p = makePrimer(sPalindrome);
  findStickiestSelfMatch(&p);
  EXPECT_EQ(2 + 2 + 2 + 2 + 3 + 3, p.nScoreOfStickiestSelfMatch_);
  EXPECT_EQ(0, p.nSelfMatchOffsetOfComplementedPrimer_);
  EXPECT_EQ(0, p.nSelfMatchPosOf3PrimeSubOligo_);
  // no positive running sum: score, offset and position stay 0
  std::string sNone = "aaaa";
  primerType q = makePrimer(sNone);
  findStickiestSelfMatch(&q);
  EXPECT_EQ(0, q.nScoreOfStickiestSelfMatch_);
  EXPECT_EQ(0, q.nSelfMatchOffsetOfComplementedPrimer_);

  // the stickiest self-match of random primers (and of some with runs and
  // other letters) against the primer and its reverse complement laid
  // side by side at every offset, looked at one base at a time
  std::mt19937 rng(5);
  for (int n = 0; n < 400; ++n) {
    std::string sBases = sRandomBases(rng, 4 + int(rng() % 37));
    if (n % 5 == 0) sBases.replace(0, 4, n % 10 ? "gggg" : "nAcG");
    primerType one = makePrimer(sBases);
    findStickiestSelfMatch(&one);
    const int L = int(sBases.size());
    std::string sComplement(sBases.rbegin(), sBases.rend());
    for (char& ch : sComplement) ch = cComplementBase(ch);
    int nBest = 0, nBestOffset = 0, nBestPos = 0;
    for (int i = -(L - 1); i <= L - 1; ++i) {
      int nSum = i >= 0 ? 0 : 2 * i, nLargest = -10000, nLargestPos = 0;
      for (int j = (i >= 0 ? L - 1 : L - 1 + i); j >= std::max(i, 0); --j) {
        const int nBase = nNumberFromBase[(unsigned char)sBases[size_t(j)]];
        const bool bMatch = nNumberFromBase[(unsigned char)sComplement[size_t(j - i)]] == nBase;
        nSum += bMatch ? (nBase == 1 || nBase == 2 ? 3 : 2) : -6;
        if (nSum > nLargest) nLargest = nSum, nLargestPos = j;
      }
      if (nLargest > nBest) nBest = nLargest, nBestOffset = i, nBestPos = nLargestPos;
    }
    ASSERT_EQ(nBest, one.nScoreOfStickiestSelfMatch_) << sBases;
    ASSERT_EQ(nBestOffset, one.nSelfMatchOffsetOfComplementedPrimer_) << sBases;
    ASSERT_EQ(nBestPos, one.nSelfMatchPosOf3PrimeSubOligo_) << sBases;
  }

  // the combined test: false matches before screening before quality
  std::string sGood = "gcatgcagtcgacatcgat";
  primerType r = makePrimer(sGood);
  r.nScoreOfStickiestFalseMatch_ = 18;
  r.nScoreOfStickiestScreenMatch_ = 18;
  r.ucMinQuality_ = 10;
  int nAcceptable = 0;
  whichPrimersAreAcceptable(&r, 1, nAcceptable);
  EXPECT_EQ(nPrimerAnnealsElsewhere, r.nWhyNotAcceptable_);
}

TEST(PrimerAcceptance, TallyTextAndSorting) {
  countsOfWhyPrimersAreNotAcceptable counts;
  counts.accountForAllPrimers(nullptr, 0);
  RWCString soEmpty = "x";
  counts.getCountsInString(soEmpty);
  EXPECT_EQ(0, strncmp(soEmpty.data(), "xacceptable primers:   0\n", 25));
  EXPECT_NE(nullptr, strstr(soEmpty.data(), "primers with not all acgt:                         0.00% (0)\n"));

  primerType a[4];
  a[0].bAcceptable_ = false;
  a[0].nWhyNotAcceptable_ = nPrimerAnnealsToScreenSequence;
  a[1].bAcceptable_ = false;
  a[1].nWhyNotAcceptable_ = 0;  // counted as unacceptable, under no reason
  a[2].nUnpaddedDistanceFromCursor_ = 70;
  a[2].nPrimerLength_ = 20;
  a[3].nUnpaddedDistanceFromCursor_ = 70;
  a[3].nPrimerLength_ = 18;
  counts.accountForAllPrimers(a, 4);
  RWCString so;
  counts.getCountsInString(so);
  const std::string sStart =
      "acceptable primers:   2\nunacceptable primers: 2\nprimers tried:        4\n"
      "acceptable primers:                               50.00% (2)\n"
      "primers anneal to sequences in file:              25.00% (1)\n"
      "primers too low quality:                           0.00% (0)\n";
  EXPECT_EQ(sStart, std::string(so.data()).substr(0, sStart.size()));
  EXPECT_EQ(17, (int)std::count(so.data(), so.data() + so.length(), '\n'));

  EXPECT_EQ(RWCString("primers form primer dimer"), soWhyIsPrimerNotAcceptable(17));
  EXPECT_EQ(RWCString("primer pair forms product somewhere else"), soWhyIsPrimerNotAcceptable(14));
  EXPECT_THROW(soWhyIsPrimerNotAcceptable(3), ProgramLogicError);

  // acceptable first, nearest first, shorter first; the unacceptable keep their order
  testing::internal::CaptureStdout();
  sortAcceptablePrimers(a, 4, true);
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  EXPECT_EQ(18, a[0].nPrimerLength_);
  EXPECT_EQ(20, a[1].nPrimerLength_);
  EXPECT_EQ(nPrimerAnnealsToScreenSequence, a[2].nWhyNotAcceptable_);
  EXPECT_EQ(0u, a[3].nWhyNotAcceptable_);
}

// Sorting by end or start keeps records of the same position and length in
// the order they came, whether the records come in order, reversed, reversed
// but for two alike, or mixed.
TEST(PrimerAcceptance, SortingByEndAndStartIsStable) {
  const std::vector<std::vector<std::pair<int, int>>> aCases = {
      {{10, 15}, {10, 16}, {12, 15}},            // in order
      {{10, 25}, {10, 20}, {10, 17}, {10, 15}},  // the candidates of one 3' end, longest first
      {{12, 15}, {10, 16}, {10, 16}, {9, 15}},   // reversed but for two alike
      {{10, 16}, {10, 16}},                      // all alike
      {{11, 15}, {9, 20}, {11, 15}, {10, 18}, {9, 15}},
  };
  for (const bool bByEnd : {true, false})
    for (const auto& aCase : aCases) {
      std::vector<primerType> a(aCase.size());
      for (size_t i = 0; i < aCase.size(); ++i) {
        (bByEnd ? a[i].nUnpaddedEnd_ : a[i].nUnpaddedStart_) = aCase[i].first;
        a[i].nPrimerLength_ = aCase[i].second;
        a[i].nUnpaddedDistanceFromCursor_ = int(i);  // where it came
      }
      std::vector<primerType> aExpected = a;
      std::stable_sort(aExpected.begin(), aExpected.end(), [&](const primerType& x, const primerType& y) {
        const int nX = bByEnd ? x.nUnpaddedEnd_ : x.nUnpaddedStart_;
        const int nY = bByEnd ? y.nUnpaddedEnd_ : y.nUnpaddedStart_;
        return nX != nY ? nX < nY : x.nPrimerLength_ < y.nPrimerLength_;
      });
      if (bByEnd)
        sortPrimersByEndPosition(a.data(), int(a.size()));
      else
        sortPrimersByStartPosition(a.data(), int(a.size()));
      for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(aExpected[i].nUnpaddedDistanceFromCursor_, a[i].nUnpaddedDistanceFromCursor_)
            << (bByEnd ? "by end, case of " : "by start, case of ") << a.size() << " at " << i;
    }
}

TEST(PrimerFalseMatches, PlantedCopiesAndWindows) {
  primerTestAssembly a;
  primerLimitsFor limits(true);
  // a background of t's, which holds no seed of the primer
  const std::string sSite = "gcatgcagtcgacatcgatc";
  // Contig1: the site at 1001; a second copy at 2001 (within 3000 bases);
  // the reverse complement of the site at 9001 (too far for a subclone primer)
  std::string s1(10000, 't');
  s1.replace(1000, 20, sSite);
  const std::string sOnlyTheSite = s1;
  s1.replace(2000, 20, sSite);
  s1.replace(9000, 20, sReverseComplement(sSite));
  Contig* c1 = a.pAddContig(s1, "Contig1");
  Contig* c2 = a.pAddContig(sOnlyTheSite, "Contig2");

  // the 15-base primer ending at 1020 on the top strand: its own site is no
  // false match; the copy at 2006 is, scoring the whole primer
  primerType p;
  createPrimerCandidate(&p, 1006, 15, true, c1, 0);
  ASSERT_TRUE(p.bAcceptable_);
  EXPECT_EQ("cagtcgacatcgatc", std::string(p.pBases_, 15));
  findPrimerMatchesElsewhere(&p, 1, true, false);
  EXPECT_FALSE(p.bAcceptable_);
  EXPECT_EQ(nPrimerAnnealsElsewhere, p.nWhyNotAcceptable_);
  EXPECT_EQ(c1, p.pContigOfStickiestFalseMatch_);
  EXPECT_EQ(2006, p.nUnpaddedStartOfStickiestFalseMatch_);
  EXPECT_FALSE(p.bStickiestFalseMatchOnComplementedStrand_);
  // the search stops at the first site over the limit: the whole primer
  // from its 3' end, each g or c 3 and each a or t 2
  EXPECT_EQ(3 * 8 + 2 * 7, p.nScoreOfStickiestFalseMatch_);

  // the same site alone in its contig: a subclone primer ignores the other
  // contigs, a whole-clone primer finds the copies in Contig1
  primerType q;
  createPrimerCandidate(&q, 1006, 15, true, c2, 0);
  findPrimerMatchesElsewhere(&q, 1, true, false);
  EXPECT_TRUE(q.bAcceptable_);
  EXPECT_LE(q.nScoreOfStickiestFalseMatch_, 17);  // "gatc" at its 3' end faces itself on the bottom strand
  findPrimerMatchesElsewhere(&q, 1, true, true);
  EXPECT_FALSE(q.bAcceptable_);
  EXPECT_EQ(c1, q.pContigOfStickiestFalseMatch_);

  // with subclone inserts of 500 bases the copy at 2006 is out of reach
  {
    settingFor<int> insert(pModelParameters()->nPrimersMaxInsertSizeOfASubclone_, 500);
    primerType r;
    createPrimerCandidate(&r, 1006, 15, true, c1, 0);
    findPrimerMatchesElsewhere(&r, 1, true, false);
    EXPECT_TRUE(r.bAcceptable_) << r.nScoreOfStickiestFalseMatch_;
  }

  // a bottom-strand primer over the planted reverse complement: its bases
  // are the site's, and the two top-strand copies are its false matches
  primerType b;
  createPrimerCandidate(&b, 9001, 15, false, c1, 0);
  EXPECT_EQ("cagtcgacatcgatc", std::string(b.pBases_, 15));
  {
    settingFor<int> wide(pModelParameters()->nPrimersMaxInsertSizeOfASubclone_, 20000);
    findPrimerMatchesElsewhere(&b, 1, false, false);
  }
  EXPECT_FALSE(b.bAcceptable_);
  EXPECT_FALSE(b.bStickiestFalseMatchOnComplementedStrand_);
  EXPECT_EQ(1006, b.nUnpaddedStartOfStickiestFalseMatch_);
  // and the top-strand primer sees the reverse complement on the bottom strand
  primerTestAssembly a2;
  Contig* c4 = a2.pAddContig(sOnlyTheSite, "Contig4");
  Contig* c3 = a2.pAddContig(std::string(100, 't') + sReverseComplement(sSite) + std::string(100, 't'), "Contig3");
  primerType t;
  createPrimerCandidate(&t, 1006, 15, true, c4, 0);
  findPrimerMatchesElsewhere(&t, 1, true, true);
  EXPECT_EQ(c3, t.pContigOfStickiestFalseMatch_);
  EXPECT_TRUE(t.bStickiestFalseMatchOnComplementedStrand_);

  RWCString soText;
  primerStickiestFalseMatch(&t, 3, soText);
  EXPECT_EQ(RWCString("cagtcgacatcgatc    primer: 3  match elsewhere score: 38\n"
                      "cagtcgacatcgatc   false match at Contig3 5':    115 3':    101 Complemented\n"),
            soText);
}

TEST(PrimerFalseMatches, ThreePrimeRunOnlyAndCopyingToLongerCandidates) {
  primerTestAssembly a;
  primerLimitsFor limits(true);
  // the primer's 3' 4-mer "atcg" with "c" before it where the primer has "g"
  //   primer  ...gacatcg   site ...ccatcg: only "catcg" matches (3+2+2+3+3 = 13)
  std::string sPrimerSite = "gcatgcagtcgacatcg";
  std::string s = std::string(100, 't') + sPrimerSite + std::string(100, 't') + "ccccccccccccatcg" +
                  std::string(100, 't');
  Contig* c = a.pAddContig(s, "Contig1");
  primerType p;
  createPrimerCandidate(&p, 101 + 2, 15, true, c, 0);
  findPrimerMatchesElsewhere(&p, 1, true, true);
  EXPECT_TRUE(p.bAcceptable_);
  EXPECT_EQ(13, p.nScoreOfStickiestFalseMatch_);

  // a primer with no site at all: score 0 and the "no false match" text
  std::string sLone = std::string(50, 'a') + "cagcagaaaggcgagaac" + std::string(50, 'c');
  Contig* c2 = a.pAddContig(sLone, "Contig2");
  primerType q;
  createPrimerCandidate(&q, 51, 15, true, c2, 0);
  findPrimerMatchesElsewhere(&q, 1, true, false);
  RWCString soText;
  primerStickiestFalseMatch(&q, 1, soText);
  EXPECT_EQ(RWCString("no false match.  nScoreOfStickiestFalseMatch_ = 0\n"), soText);

  // longer candidates take the results of the shortest with their 3' end
  std::vector<primerType> aCandidates;
  createPrimerCandidates(c, c->nPaddedIndex(200), true, aCandidates);
  for (auto& x : aCandidates)
    if (x.nPrimerLength_ == 15 && x.nUnpaddedEnd_ == 117) {
      x.bAcceptable_ = false;
      x.nWhyNotAcceptable_ = nPrimerAnnealsToScreenSequence;
      x.nScoreOfStickiestScreenMatch_ = 40;
    }
  copyPrimerMatchesFromShorterToLongerPrimers(aCandidates.data(), (int)aCandidates.size(), true);
  int nSeen = 0;
  for (size_t i = 0; i < aCandidates.size(); ++i) {
    if (i > 0) EXPECT_LE(aCandidates[i - 1].nUnpaddedEnd_, aCandidates[i].nUnpaddedEnd_);
    if (aCandidates[i].nUnpaddedEnd_ != 117) continue;
    ++nSeen;
    EXPECT_EQ(nPrimerAnnealsToScreenSequence, aCandidates[i].nWhyNotAcceptable_);
    EXPECT_EQ(40, aCandidates[i].nScoreOfStickiestScreenMatch_);
  }
  EXPECT_EQ(11, nSeen);
  // a longer candidate with no shortest one before it is a logic error
  std::vector<primerType> aLonely(1);
  createPrimerCandidate(&aLonely[0], 101, 18, true, c, 0);
  EXPECT_THROW(copyPrimerMatchesFromShorterToLongerPrimers(aLonely.data(), 1, true), ProgramLogicError);
}

// The search that ends with a candidate's rejection decides acceptability
// exactly as the full search, and an acceptable candidate gets the same
// stickiest match: on contigs sharing pieces of one sequence, with PCR
// limits, both strands.
TEST(PrimerFalseMatches, SearchUntilRejectedAgreesOnAcceptability) {
  std::mt19937 rng(11);
  primerTestAssembly a;
  primerLimitsFor limits(false);
  const std::string sShared = sRandomBases(rng, 400);
  std::vector<Contig*> aContigs;
  for (int c = 0; c < 4; ++c) {
    std::string s = sRandomBases(rng, 6000);
    s.replace(2500 + 40 * c, 200, sShared.substr(20 * c, 200));
    aContigs.push_back(a.pAddContig(s, ("Contig" + std::to_string(c + 1)).c_str()));
  }
  int nAcceptable = 0, nRejected = 0;
  for (bool bTop : {true, false}) {
    std::vector<primerType> aFull;
    createPrimerCandidates(aContigs[1], aContigs[1]->nPaddedIndex(2700), bTop, aFull);
    std::vector<primerType> aUntilRejected = aFull;
    findPrimerMatchesElsewhere(aFull.data(), (int)aFull.size(), bTop, true);
    findWhichPrimersHaveNoMatchesElsewhereInTheClone(aUntilRejected.data(), (int)aUntilRejected.size(), bTop);
    for (size_t i = 0; i < aFull.size(); ++i) {
      const primerType& full = aFull[i];
      const primerType& early = aUntilRejected[i];
      ASSERT_EQ(full.bAcceptable_, early.bAcceptable_) << i;
      ASSERT_EQ(full.nWhyNotAcceptable_, early.nWhyNotAcceptable_) << i;
      if (full.nPrimerLength_ != pModelParameters()->nPrimersMinimumLengthOfAPrimerToUse_) continue;
      (full.bAcceptable_ ? nAcceptable : nRejected)++;
      if (!full.bAcceptable_) continue;
      EXPECT_EQ(full.nScoreOfStickiestFalseMatch_, early.nScoreOfStickiestFalseMatch_) << i;
      EXPECT_EQ(full.pContigOfStickiestFalseMatch_, early.pContigOfStickiestFalseMatch_) << i;
      EXPECT_EQ(full.nUnpaddedStartOfStickiestFalseMatch_, early.nUnpaddedStartOfStickiestFalseMatch_) << i;
    }
  }
  // both kinds were there to compare
  EXPECT_GT(nAcceptable, 100);
  EXPECT_GT(nRejected, 100);
}

// A copy of the primer whose 3'-terminal base differs is found by six bases
// upstream, not by the 3'-terminal 4-mer: on either strand it counts exactly
// when it lies in the subclone window, at its first and last positions.
TEST(PrimerFalseMatches, UpstreamSeededCopiesAtTheWindowEdges) {
  primerLimitsFor limits(true);
  settingFor<int> insert(pModelParameters()->nPrimersMaxInsertSizeOfASubclone_, 500);
  const std::string sSite = "cagtcgacatcgatc";
  const std::string sCopy = "cagtcgacatcgatg";
  // the primer starts at 1001; its window holds match starts (0-based) 501
  // to 1501 on the top strand, and a complemented copy starting (0-based,
  // top strand) at 485 to 1485
  const struct {
    int nCopyAt;
    bool bComplemented;
    bool bFound;
  } aCases[] = {{500, false, false}, {501, false, true}, {1501, false, true}, {1502, false, false},
                {484, true, false},  {485, true, true},  {1485, true, true},  {1486, true, false}};
  for (const auto& x : aCases) {
    primerTestAssembly a;
    std::string s(3000, 't');
    s.replace(1000, 15, sSite);
    s.replace(size_t(x.nCopyAt), 15, x.bComplemented ? sReverseComplement(sCopy) : sCopy);
    Contig* c = a.pAddContig(s, "Contig1");
    primerType p;
    createPrimerCandidate(&p, 1001, 15, true, c, 0);
    ASSERT_TRUE(p.bAcceptable_);
    primerType q = p;
    findPrimerMatchesElsewhere(&p, 1, true, false);
    EXPECT_EQ(x.bFound, !p.bAcceptable_) << x.nCopyAt << " " << x.bComplemented;
    EXPECT_EQ(x.bFound, bPrimerAnnealsElsewhere(&q, true, false)) << x.nCopyAt << " " << x.bComplemented;
    if (!x.bFound) continue;
    EXPECT_EQ(x.bComplemented, p.bStickiestFalseMatchOnComplementedStrand_);
    EXPECT_EQ(x.bComplemented ? 3000 - x.nCopyAt - 14 : x.nCopyAt + 1, p.nUnpaddedStartOfStickiestFalseMatch_);
    EXPECT_EQ(p.nUnpaddedStartOfStickiestFalseMatch_, q.nUnpaddedStartOfStickiestFalseMatch_);
  }
}

// The first test of a match seeded by the 3'-terminal 4-mer, from the eight
// bases before it, never passes over a match that scores above the floor:
// primers of several lengths against copies of themselves mutated more or
// less, for several floors; and it passes over most random matches. The
// codes beside the locations are those of the eight bases before each.
TEST(PrimerFalseMatches, PrefixTestKeepsEveryMatchAboveTheFloor) {
  setPrimerBaseTables();
  std::mt19937 rng(5);
  const struct {
    int L;
    int nFloor;
  } aCases[] = {{12, 8}, {12, 17}, {15, 17}, {15, 21}, {18, 17}, {20, 21}, {25, 30}, {36, 40}};
  for (const auto& x : aCases) {
    int nAbove = 0, nRandom = 0, nRandomPassing = 0;
    for (int n = 0; n < 4000; ++n) {
      std::string sPrimer = sRandomBases(rng, x.L);
      // a copy with each base changed with a chance from none to three in four
      std::string sSubject = sRandomBases(rng, 8) + sPrimer;
      const int nChance = n % 4;
      for (int i = 0; i < x.L - 4; ++i)
        if (int(rng() % 4) < nChance) sSubject[size_t(8 + i)] = "acgt"[rng() % 4];
      if (n % 8 == 0) sSubject[size_t(8 + x.L - 12)] = 'N';  // not a, c, g or t
      primerType p = makePrimer(sPrimer);
      setPrimerFalseMatchScoreArray(&p);
      int nBestPos = 0;
      const int nScore = nFindScoreOfMatch(x.L, &sSubject[8], nBestPos);
      const prefixFilter filter = prefixFilterFor(&p, x.nFloor);
      ASSERT_TRUE(filter.pRow != nullptr);
      const bool bPasses = bPrefixMayPass(filter, nPrefixCodeBefore(sSubject.data(), 8 + x.L - 4));
      if (nScore > x.nFloor) {
        ++nAbove;
        ASSERT_TRUE(bPasses) << x.L << " " << x.nFloor << " " << sPrimer << " " << sSubject;
      }
      if (nChance == 3) {
        ++nRandom;
        nRandomPassing += bPasses;
      }
    }
    EXPECT_GT(nAbove, 100) << x.L << " " << x.nFloor;
    if (x.L <= 15 && x.nFloor >= 17) {
      EXPECT_LT(nRandomPassing * 5, nRandom) << x.L << " " << x.nFloor;
    }
  }
  // shorter primers and floors every seeded match passes are all scored
  std::string sShort = "acgtacgtacg";
  primerType q = makePrimer(sShort);
  EXPECT_EQ(nullptr, prefixFilterFor(&q, 17).pRow);
  std::string sLong = "acgtacgtacgtacg";
  primerType r = makePrimer(sLong);
  EXPECT_EQ(nullptr, prefixFilterFor(&r, 7).pRow);

  const std::string s = "Nacgttgca" + sRandomBases(rng, 40);
  std::vector<unsigned short> aCodes;
  makePrefixCodes(s.data(), int(s.size()), aCodes);
  ASSERT_EQ(s.size() - 3, aCodes.size());
  for (int i = 0; i + 4 <= int(s.size()); ++i) EXPECT_EQ(nPrefixCodeBefore(s.data(), i), aCodes[size_t(i)]) << i;
}

// The false match a primer keeps, looked for at every position of its
// window in the order the search goes: matches of the 3'-terminal 4-mer on
// the top strand, then on the bottom strand, then matches of six bases
// further upstream (a 4-mer and the two bases before it exactly), the
// primer's 3'-most six first, top strand then bottom. The first match over
// the limit ends the search; otherwise the first of the stickiest is kept.
struct keptMatch {
  int nScore = 0;
  int r = -10000;
  bool bComplemented = false;
};
keptMatch matchKeptLookingEverywhere(const primerType& p, Contig* pContig, int nLimit) {
  const int L = p.nPrimerLength_;
  const int I = pModelParameters()->nPrimersMaxInsertSizeOfASubclone_;
  const int nLength = pContig->nGetUnpaddedEndIndex();
  const int nMin = std::max(1, p.nUnpaddedStart_ - I);
  const int nMax = std::min(nLength, p.nUnpaddedStart_ + I);
  auto bSameCodes = [](const char* a, const char* b) {
    for (int i = 0; i < 4; ++i)
      if (nNumberFromBase[(unsigned char)a[i]] != nNumberFromBase[(unsigned char)b[i]]) return false;
    return true;
  };
  keptMatch kept;
  // true when the search ends
  auto bLookAt = [&](const char* pHere, int r, bool bComplemented) {
    int nBestPos = 0;
    const int nScore = nFindScoreOfMatch(L, const_cast<char*>(pHere), nBestPos);
    if (nScore > kept.nScore) kept = keptMatch{nScore, r, bComplemented};
    return nScore > nLimit;
  };
  std::vector<std::pair<int, bool>> aSeeds = {{L - 4, false}, {L - 4, true}};
  for (bool bComplemented : {false, true})
    for (int k = L - 7; k >= 0; --k) aSeeds.emplace_back(k, bComplemented);
  for (const auto& seed : aSeeds) {
    const int k = seed.first;
    const bool bComplemented = seed.second;
    {
      const contigMatchTablesStruct* pTable =
          bComplemented ? pContig->pContigMatchTablesBottomStrand_ : pContig->pContigMatchTablesTopStrand_;
      const int nLo = bComplemented ? pTable->nLength_ - nMax + 1 : nMin;
      const int nHi = bComplemented ? pTable->nLength_ - nMin + 1 : nMax;
      int nOwn = -1;
      if (p.bTopStrandNotBottomStrand_ && !bComplemented) nOwn = p.nUnpaddedStart_ - 1;
      if (!p.bTopStrandNotBottomStrand_ && bComplemented) nOwn = pTable->nLength_ - p.nUnpaddedEnd_;
      for (int r = std::max(nLo, 0); r <= nHi && r + L <= pTable->nLength_; ++r) {
        const char* pHere = pTable->pBases_ + r;
        if (r == nOwn) continue;
        if (k == L - 4 ? bSameCodes(pHere + k, p.pBases_ + k)
                       : pHere[k] == p.pBases_[k] && pHere[k + 1] == p.pBases_[k + 1] &&
                             bSameCodes(pHere + k + 2, p.pBases_ + k + 2))
          if (bLookAt(pHere, r, bComplemented)) return kept;
      }
    }
  }
  return kept;
}

// The search by the index of the contig's 6-mers keeps the same false match
// as a look at every position of the window, and the searches that only
// decide acceptability (in the contig, the clone and the screening files)
// decide as the full ones: on contigs with copies of pieces of themselves,
// mutated and complemented, both strands, with the usual limit and with
// none, in two assemblies one after the other (whose tables may take the
// same addresses).
TEST(PrimerFalseMatches, IndexedAndAcceptanceOnlySearchesAgree) {
  std::mt19937 rng(23);
  primerLimitsFor limits(true);
  sorvelParameters* pCP = pModelParameters();
  settingFor<int> insert(pCP->nPrimersMaxInsertSizeOfASubclone_, 1500);
  const RWCString soSubclone = (std::string(SORVEL_TEST_DATA) + "/../../lib/screenLibs/primerSubcloneScreen.seq").c_str();
  settingFor<RWCString> screen(pCP->soPrimersSubcloneFullPathnameOfFileOfSequencesForScreening_, soSubclone);
  forgetPrimerScreenSequences();
  std::vector<primerScreenSequence> aVectors;
  RWCString soError;
  ASSERT_TRUE(bReadPrimerScreenSequences(soSubclone, aVectors, soError)) << soError.data();
  int nAcceptable = 0, nRejected = 0, nScreenedOut = 0;
  for (int nAssembly = 0; nAssembly < 2; ++nAssembly) {
    // no limit in the second assembly: every match is looked at
    settingFor<int> limit(pCP->nPrimersMaxMatchElsewhereScoreToUse_, nAssembly == 0 ? 17 : 1000);
    const int nLimit = pCP->nPrimersMaxMatchElsewhereScoreToUse_;
    primerTestAssembly a;
    std::string s = sRandomBases(rng, 5000);
    for (int n = 0; n < 12; ++n) {
      std::string sPiece = s.substr(size_t(rng() % 4000), 40);
      for (int m = 0; m < 3; ++m) sPiece[rng() % 40] = "acgt"[rng() % 4];
      if (n % 2) sPiece = sReverseComplement(sPiece);
      s.replace(size_t(rng() % 4900), 40, sPiece);
    }
    s.replace(2000, 60, aVectors[0].sBases_.substr(700, 60));
    Contig* c = a.pAddContig(s, "Contig1");
    a.pAddContig(s.substr(1000, 2000), "Contig2");
    for (bool bTop : {true, false}) {
      for (int nStart = 1; nStart + 15 <= 5000; nStart += 7) {
        primerType full;
        createPrimerCandidate(&full, nStart, 15, bTop, c, 0);
        if (!full.bAcceptable_) continue;
        primerType fast = full, screened = full, fastScreened = full, clone = full, fastClone = full;
        findPrimerMatchesElsewhere(&full, 1, bTop, false);
        const keptMatch kept = matchKeptLookingEverywhere(full, c, nLimit);
        ASSERT_EQ(kept.nScore > nLimit, !full.bAcceptable_) << nStart << " " << bTop;
        ASSERT_EQ(kept.nScore, full.nScoreOfStickiestFalseMatch_) << nStart << " " << bTop;
        if (kept.nScore > 0) {
          ASSERT_EQ(kept.r + 1, full.nUnpaddedStartOfStickiestFalseMatch_) << nStart << " " << bTop;
          ASSERT_EQ(kept.bComplemented, full.bStickiestFalseMatchOnComplementedStrand_) << nStart << " " << bTop;
        }
        (full.bAcceptable_ ? nAcceptable : nRejected)++;
        ASSERT_EQ(!full.bAcceptable_, bPrimerAnnealsElsewhere(&fast, bTop, false)) << nStart << " " << bTop;
        EXPECT_EQ(full.bAcceptable_ ? 0u : nPrimerAnnealsElsewhere, fast.nWhyNotAcceptable_);
        if (!fast.bAcceptable_) {
          // the match kept (perhaps where the primer of a site before
          // annealed) is one that scores so
          EXPECT_GT(fast.nScoreOfStickiestFalseMatch_, nLimit);
          ASSERT_EQ(c, fast.pContigOfStickiestFalseMatch_);
          const contigMatchTablesStruct* pTable = fast.bStickiestFalseMatchOnComplementedStrand_
                                                      ? c->pContigMatchTablesBottomStrand_
                                                      : c->pContigMatchTablesTopStrand_;
          int nBestPos = 0;
          setPrimerFalseMatchScoreArray(&fast);
          EXPECT_EQ(fast.nScoreOfStickiestFalseMatch_,
                    nFindScoreOfMatch(15, pTable->pBases_ + fast.nUnpaddedStartOfStickiestFalseMatch_ - 1, nBestPos))
              << nStart << " " << bTop;
        }
        // the whole clone holds Contig2, a copy of a part of Contig1
        ASSERT_EQ(bPrimerHasMatchesElsewhere(&clone, bTop, true), bPrimerAnnealsElsewhere(&fastClone, bTop, true))
            << nStart << " " << bTop;
        const bool bScreened = bPrimerHasMatchesAgainstSequencesInFile(&screened, false);
        ASSERT_EQ(bScreened, bPrimerAnnealsToSequencesInFile(&fastScreened, false)) << nStart << " " << bTop;
        EXPECT_EQ(screened.bAcceptable_, fastScreened.bAcceptable_);
        if (bScreened) ++nScreenedOut;
      }
    }
  }
  // each kind was there to compare
  EXPECT_GT(nAcceptable, 1000);
  EXPECT_GT(nRejected, 50);
  EXPECT_GT(nScreenedOut, 10);
  forgetPrimerScreenSequences();
}

// The primers of neighbouring sites, searched one after the other as
// automatic finishing searches them (each a base along its strand from the
// one before, in either direction, with sites passed over now and then),
// are rejected exactly when the full search of each rejects it: on a contig
// with mutated copies of pieces of itself, both strands, several limits
// and primer lengths.
TEST(PrimerFalseMatches, NeighbouringSitesAgreeWithTheFullSearch) {
  std::mt19937 rng(31);
  primerLimitsFor limits(true);
  sorvelParameters* pCP = pModelParameters();
  settingFor<int> insert(pCP->nPrimersMaxInsertSizeOfASubclone_, 1000);
  primerTestAssembly a;
  std::string s = sRandomBases(rng, 3000);
  for (int n = 0; n < 40; ++n) {
    std::string sPiece = s.substr(size_t(rng() % 2900), 30);
    for (int m = 0; m < 4; ++m) sPiece[rng() % 30] = "acgt"[rng() % 4];
    if (n % 2) sPiece = sReverseComplement(sPiece);
    s.replace(size_t(rng() % 2950), 30, sPiece);
  }
  Contig* c = a.pAddContig(s, "Contig1");
  const struct {
    int nLimit;
    int nLength;
  } aCases[] = {{17, 15}, {12, 15}, {24, 18}, {17, 19}, {17, 22}};
  for (const auto& x : aCases) {
    settingFor<int> limit(pCP->nPrimersMaxMatchElsewhereScoreToUse_, x.nLimit);
    settingFor<int> length(pCP->nPrimersMinimumLengthOfAPrimerToUse_, x.nLength);
    int nRejected = 0, nAccepted = 0;
    for (bool bTop : {true, false}) {
      std::vector<int> aStarts;
      for (int nStart = 1000; nStart < 1600; ++nStart)
        if (nStart % 37 != 0) aStarts.push_back(nStart);  // a site passed over now and then
      for (bool bBackwards : {false, true}) {
        if (bBackwards) std::reverse(aStarts.begin(), aStarts.end());
        std::vector<bool> aFull;
        for (int nStart : aStarts) {
          primerType full;
          createPrimerCandidate(&full, nStart, x.nLength, bTop, c, 0);
          findPrimerMatchesElsewhere(&full, 1, bTop, false);
          aFull.push_back(!full.bAcceptable_);
        }
        for (size_t i = 0; i < aStarts.size(); ++i) {
          primerType fast;
          createPrimerCandidate(&fast, aStarts[i], x.nLength, bTop, c, 0);
          ASSERT_EQ(aFull[i], bPrimerAnnealsElsewhere(&fast, bTop, false))
              << x.nLimit << " " << x.nLength << " " << bTop << " " << bBackwards << " " << aStarts[i];
          (aFull[i] ? nRejected : nAccepted)++;
        }
      }
    }
    // both kinds were there to compare
    EXPECT_GT(nRejected, 50) << x.nLimit << " " << x.nLength;
    EXPECT_GT(nAccepted, 50) << x.nLimit << " " << x.nLength;
  }
}

TEST(PrimerScreening, ShippedVectorFiles) {
  primerTestAssembly a;
  primerLimitsFor limits(true);
  sorvelParameters* pCP = pModelParameters();
  const RWCString soSubclone = (std::string(SORVEL_TEST_DATA) + "/../../lib/screenLibs/primerSubcloneScreen.seq").c_str();
  const RWCString soClone = (std::string(SORVEL_TEST_DATA) + "/../../lib/screenLibs/primerCloneScreen.seq").c_str();
  settingFor<RWCString> subclone(pCP->soPrimersSubcloneFullPathnameOfFileOfSequencesForScreening_, soSubclone);
  settingFor<RWCString> clone(pCP->soPrimersCloneFullPathnameOfFileOfSequencesForScreening_, soClone);
  forgetPrimerScreenSequences();

  std::vector<primerScreenSequence> aVectors;
  RWCString soError;
  ASSERT_TRUE(bReadPrimerScreenSequences(soSubclone, aVectors, soError)) << soError.data();
  ASSERT_EQ(2u, aVectors.size());
  EXPECT_EQ(4410u, aVectors[0].sBases_.size());  // pBR322 as UniVec_Core holds it
  EXPECT_EQ(6456u, aVectors[1].sBases_.size());  // M13

  // a contig whose bases 101..120 are pBR322's 1001..1020, and 301..320 the
  // reverse complement of M13's 2001..2020
  std::mt19937 rng(5);
  std::string s = sRandomBases(rng, 500);
  s.replace(100, 20, aVectors[0].sBases_.substr(1000, 20));
  s.replace(300, 20, sReverseComplement(aVectors[1].sBases_.substr(2000, 20)));
  Contig* c = a.pAddContig(s, "Contig1");
  primerType p;
  createPrimerCandidate(&p, 106, 15, true, c, 0);
  EXPECT_TRUE(bPrimerHasMatchesAgainstSequencesInFile(&p, false));
  EXPECT_EQ(nPrimerAnnealsToScreenSequence, p.nWhyNotAcceptable_);
  EXPECT_EQ(0, p.nScreenSequenceOfStickiestMatch_);
  EXPECT_EQ(1005, p.nScreenPosOfStickiestMatch_);
  EXPECT_FALSE(p.bScreenMatchOnComplementedSequence_);
  primerType q;
  createPrimerCandidate(&q, 306, 15, true, c, 0);
  EXPECT_TRUE(bPrimerHasMatchesAgainstSequencesInFile(&q, false));
  EXPECT_EQ(1, q.nScreenSequenceOfStickiestMatch_);
  EXPECT_TRUE(q.bScreenMatchOnComplementedSequence_);
  // the BAC vector of the clone file does not hold the pBR322 site
  primerType r;
  createPrimerCandidate(&r, 106, 15, true, c, 0);
  bPrimerHasMatchesAgainstSequencesInFile(&r, true);
  EXPECT_LT(r.nScoreOfStickiestScreenMatch_, 24);
  EXPECT_NE(nullptr, pGetPrimerScreenSequences(true));

  // an empty path screens nothing (and the set stays unread)
  forgetPrimerScreenSequences();
  {
    settingFor<RWCString> none(pCP->soPrimersSubcloneFullPathnameOfFileOfSequencesForScreening_, RWCString(""));
    primerType e;
    createPrimerCandidate(&e, 106, 15, true, c, 0);
    EXPECT_FALSE(bPrimerHasMatchesAgainstSequencesInFile(&e, false));
    EXPECT_EQ(nullptr, pGetPrimerScreenSequences(false));
  }
  forgetPrimerScreenSequences();
}

TEST(PrimerScreening, FileFormat) {
  setPrimerBaseTables();
  char szDir[] = "/tmp/primerScreenXXXXXX";
  ASSERT_TRUE(mkdtemp(szDir));
  const std::string sFile = std::string(szDir) + "/screen.seq";
  auto read = [&](const std::string& sText, std::vector<primerScreenSequence>& aSeqs, RWCString& soError) {
    std::ofstream(sFile) << sText;
    return bReadPrimerScreenSequences(sFile.c_str(), aSeqs, soError);
  };
  std::vector<primerScreenSequence> aSeqs;
  RWCString soError;
  // a header of 500 characters is one header, not bases; digits, blanks,
  // stars and dashes are not bases; case does not matter
  ASSERT_TRUE(read(">" + std::string(500, 'x') + "\nAC gt*-12\nNnac\n>empty\n", aSeqs, soError));
  ASSERT_EQ(2u, aSeqs.size());
  EXPECT_EQ("acgtnnac", aSeqs[0].sBases_);
  EXPECT_EQ("", aSeqs[1].sBases_);
  EXPECT_FALSE(read("", aSeqs, soError));
  EXPECT_EQ(RWCString(("The vector file " + sFile + " was empty").c_str()), soError);
  EXPECT_FALSE(read("acgt\n", aSeqs, soError));
  EXPECT_NE(nullptr, strstr(soError.data(), "must be in FASTA format."));
  EXPECT_FALSE(bReadPrimerScreenSequences((sFile + ".none").c_str(), aSeqs, soError));
  EXPECT_EQ(0, strncmp(soError.data(), "Could not open primer screen file ", 34));
  unlink(sFile.c_str());
  rmdir(szDir);
}
