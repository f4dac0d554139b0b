// The primer candidates of one contig end for multiplex PCR: their window
// starts at the end itself whatever the user's look-back, and the look-back
// is the user's again afterwards.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "contigEndPair.h"
#include "pickCombinationsOfPCRPrimers.h"
#include "primerTestSupport.h"

TEST(MultiplexPCR, EndCandidatesStartAtTheEndAndTheLookBackIsGivenBack) {
  std::mt19937 rng(3);
  primerTestAssembly assembly;
  Contig* pContig = assembly.pAddContig(sRandomBases(rng, 6000), "Contig1");
  sorvelParameters* pCP = pModelParameters();
  primerLimitsFor limits(false);
  settingFor<bool> noScreening(pCP->bPrimersScreenForVector_, false);
  settingFor<int> lookBack(pCP->nPrimersNumberOfBasesToBackUpToStartLooking_, 50);
  const int nBack = pCP->nPrimersMakePCRPrimersThisManyBasesBackFromEndOfHighQualitySegment_;
  for (int nEnd : {nLeftGap, nRightGap}) {
    std::vector<primerType> aCandidates;
    int nAcceptable = -1;
    pickPCRPrimersForOneEndOfContig(aCandidates, pContig, nEnd, nAcceptable);
    ASSERT_FALSE(aCandidates.empty());
    EXPECT_EQ(50, pCP->nPrimersNumberOfBasesToBackUpToStartLooking_);
    EXPECT_GE(nAcceptable, 0);
    // the candidate nearest the gap lies right at the end (no look-back)
    int nNearest = nEnd == nRightGap ? 0 : 1 << 30;
    for (const primerType& p : aCandidates)
      nNearest = nEnd == nRightGap ? std::max(nNearest, p.nUnpaddedEnd_) : std::min(nNearest, p.nUnpaddedStart_);
    EXPECT_EQ(nEnd == nRightGap ? 6000 - nBack : 1 + nBack, nNearest) << "end " << nEnd;
  }
}

namespace {

// SORVEL_THREADS for the length of a test
struct threadsFor {
  std::string sOld;
  bool bHad;
  explicit threadsFor(const char* sz) {
    const char* szOld = std::getenv("SORVEL_THREADS");
    bHad = szOld != nullptr;
    if (bHad) sOld = szOld;
    setenv("SORVEL_THREADS", sz, 1);
  }
  ~threadsFor() {
    if (bHad)
      setenv("SORVEL_THREADS", sOld.c_str(), 1);
    else
      unsetenv("SORVEL_THREADS");
  }
};

struct endsPicked {
  std::string sOutput;
  std::vector<std::vector<int>> aVerdicts;  // per end: acceptable, reason and false match score of every candidate
  std::vector<int> aAcceptable;
};

endsPicked pickEnds(const std::vector<Contig*>& apContigs, const std::vector<unsigned char>& aucEnds,
                    const char* szThreads) {
  threadsFor threads(szThreads);
  FILE* pFile = std::tmpfile();
  endsPicked picked;
  {
    settingFor<FILE*> output(pModelParameters()->pOutput_, pFile);
    RWTPtrOrderedVector<Contig> aContigs(apContigs.size(), "test ends");
    RWTValOrderedVector<unsigned char> aEnds(aucEnds.size(), "test ends");
    for (size_t n = 0; n < apContigs.size(); ++n) {
      aContigs.append(apContigs[n]);
      aEnds.append(aucEnds[n]);
    }
    pickCombinationsOfPCRPrimers picker;
    picker.suggestPCRIfNecessaryForClosingGaps(&aContigs, &aEnds);
    for (const contigEndd& end : picker.aContigEnds_) {
      picked.aAcceptable.push_back(end.nAcceptable_);
      std::vector<int> a;
      for (const primerType& p : end.aCandidates_) {
        a.push_back(p.bAcceptable_);
        a.push_back(int(p.nWhyNotAcceptable_));
        a.push_back(p.nScoreOfStickiestFalseMatch_);
      }
      picked.aVerdicts.push_back(a);
    }
  }
  std::rewind(pFile);
  char sz[4096];
  size_t n;
  while ((n = std::fread(sz, 1, sizeof(sz), pFile)) > 0) picked.sOutput.append(sz, n);
  std::fclose(pFile);
  // (the assembly numbers its oligos on from one run to the next)
  picked.sOutput = std::regex_replace(picked.sOutput, std::regex("primerTest\\.[0-9]+"), "oligo");
  return picked;
}

}  // namespace

// The ends' candidates are checked side by side on threads where there are
// several: the verdicts, the primers chosen and every line shown are those
// of the ends done one after another. The ends share stretches with each
// other, so the search of the clone rejects some candidates. Where a
// contig searched has no tables yet the ends are checked one after another
// after all, with the same result.
TEST(MultiplexPCR, EndsCheckedOnThreadsAsOneAfterAnother) {
  std::mt19937 rng(11);
  primerTestAssembly assembly;
  const std::string sShared = sRandomBases(rng, 400);
  const std::string s1 = sRandomBases(rng, 5000) + sShared;
  const std::string s2 = sRandomBases(rng, 300) + sReverseComplement(sShared) + sRandomBases(rng, 4000);
  const std::string s3 = sShared.substr(0, 200) + sRandomBases(rng, 5000);
  Contig* p1 = assembly.pAddContig(s1, "Contig1");
  Contig* p2 = assembly.pAddContig(s2, "Contig2");
  Contig* p3 = assembly.pAddContig(s3, "Contig3");
  Contig* p4 = assembly.pAddContig(sRandomBases(rng, 3000) + sShared.substr(100, 250), "Contig4");
  sorvelParameters* pCP = pModelParameters();
  primerLimitsFor limits(false);
  settingFor<bool> noScreening(pCP->bPrimersScreenForVector_, false);
  settingFor<int> lookBack(pCP->nPrimersNumberOfBasesToBackUpToStartLooking_, 50);
  const std::vector<Contig*> apContigs = {p1, p2, p2, p3};
  const std::vector<unsigned char> aucEnds = {(unsigned char)nRightGap, (unsigned char)nLeftGap,
                                              (unsigned char)nRightGap, (unsigned char)nLeftGap};
  const endsPicked one = pickEnds(apContigs, aucEnds, "1");
  const endsPicked several = pickEnds(apContigs, aucEnds, "4");
  EXPECT_EQ(50, pCP->nPrimersNumberOfBasesToBackUpToStartLooking_);
  ASSERT_EQ(4u, one.aAcceptable.size());
  EXPECT_EQ(one.aAcceptable, several.aAcceptable);
  EXPECT_EQ(one.aVerdicts, several.aVerdicts);
  EXPECT_EQ(one.sOutput, several.sOutput);
  // the shared stretch rejects candidates by their false matches
  bool bSomeRejectedByMatches = false;
  for (const std::vector<int>& a : one.aVerdicts)
    for (size_t n = 0; n + 2 < a.size(); n += 3) bSomeRejectedByMatches |= a[n] == 0 && a[n + 2] > 0;
  EXPECT_TRUE(bSomeRejectedByMatches);
  EXPECT_NE(std::string::npos, one.sOutput.find("acceptable primers on left end of contig Contig3"));

  p4->freeContigMatchTables(p4->pContigMatchTablesTopStrand_);
  p4->freeContigMatchTables(p4->pContigMatchTablesBottomStrand_);
  const endsPicked withoutTables = pickEnds(apContigs, aucEnds, "4");
  EXPECT_EQ(one.aAcceptable, withoutTables.aAcceptable);
  EXPECT_EQ(one.aVerdicts, withoutTables.aVerdicts);
  EXPECT_EQ(one.sOutput, withoutTables.sOutput);
}

namespace {

// What a call writes to standard output and standard error, as one file
// holds them when both go there.
template <class F>
std::string sBothStreamsOf(F f) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  FILE* pFile = std::tmpfile();
  const int nOldOut = dup(1), nOldErr = dup(2);
  dup2(fileno(pFile), 1);
  dup2(fileno(pFile), 2);
  f();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  dup2(nOldOut, 1);
  dup2(nOldErr, 2);
  close(nOldOut);
  close(nOldErr);
  std::string s;
  std::rewind(pFile);
  char sz[4096];
  size_t n;
  while ((n = std::fread(sz, 1, sizeof(sz), pFile)) > 0) s.append(sz, n);
  std::fclose(pFile);
  return s;
}

}  // namespace

// An end too near the other end of its contig for a primer's window says
// so while its candidates are made: on threads that line comes where it
// comes when the ends are done one after another, after the line that
// names the end.
TEST(MultiplexPCR, LinesAboutAnEndInTheirOrderOnThreads) {
  std::mt19937 rng(5);
  primerTestAssembly assembly;
  Contig* p1 = assembly.pAddContig(sRandomBases(rng, 4000), "Contig1");
  Contig* pShort = assembly.pAddContig(sRandomBases(rng, 90), "Contig2");
  Contig* p3 = assembly.pAddContig(sRandomBases(rng, 4000), "Contig3");
  sorvelParameters* pCP = pModelParameters();
  primerLimitsFor limits(false);
  settingFor<bool> noScreening(pCP->bPrimersScreenForVector_, false);
  const std::vector<Contig*> apContigs = {p1, pShort, p3, pShort};
  const std::vector<unsigned char> aucEnds = {(unsigned char)nRightGap, (unsigned char)nLeftGap,
                                              (unsigned char)nLeftGap, (unsigned char)nRightGap};
  endsPicked one, several;
  const std::string sOne = sBothStreamsOf([&] { one = pickEnds(apContigs, aucEnds, "1"); });
  const std::string sSeveral = sBothStreamsOf([&] { several = pickEnds(apContigs, aucEnds, "4"); });
  EXPECT_NE(std::string::npos, sOne.find("left end of Contig2...\ncan't move to the right 0 so not moving to right\n"))
      << sOne;
  EXPECT_EQ(sOne, sSeveral);
  EXPECT_EQ(one.sOutput, several.sOutput);
}
