// Interactive primer picking without its windows: the relaxation ladder,
// the Check Primer report, the primer list's lines and staleness, and the
// PCR picker's groups and distances.

#include <gtest/gtest.h>

#include <cstring>

#include "checkPrimer.h"
#include "createPrimerCandidates.h"
#include "pickPCRPrimers.h"
#include "pickPrimers.h"
#include "primerList.h"
#include "primerTestSupport.h"

TEST(InteractivePicking, FoundAtOnceAndAfterRelaxing) {
  primerTestAssembly a;
  std::mt19937 rng(21);
  sorvelParameters* pCP = pModelParameters();
  settingFor<bool> noScreen(pCP->bPrimersScreenForVector_, false);
  Contig* c = a.pAddContig(sRandomBases(rng, 2000), "Contig1", 40);
  primerPickingResult result;
  testing::internal::CaptureStdout();
  pickPrimers(c, c->nPaddedIndex(1000), true, true, result);
  std::string sOut = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ePrimersFound, result.eOutcome);
  EXPECT_EQ(1, result.nPasses);
  EXPECT_GT(result.nAcceptable, 0);
  EXPECT_TRUE(result.soWindowTitle.isNull());
  EXPECT_NE(std::string::npos, sOut.find("finding primer matches elsewhere\n"));
  for (int n = 0; n < result.nAcceptable; ++n) EXPECT_TRUE(result.aCandidates[(size_t)n].bAcceptable_);

  // every base of quality 27: the ladder goes score 18, score 20, quality 25
  Contig* c2 = a.pAddContig(sRandomBases(rng, 2000), "Contig2", 27);
  testing::internal::CaptureStdout();
  pickPrimers(c2, c2->nPaddedIndex(1000), false, true, result);
  sOut = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ePrimersFound, result.eOutcome);
  EXPECT_EQ(4, result.nPasses);
  const size_t n1 = sOut.find("changing pCP->nPrimersMaxMatchElsewhereScoreToUse_ from 17 to 18\n");
  const size_t n2 = sOut.find("changing pCP->nPrimersMaxMatchElsewhereScoreToUse_ from 18 to 20\n");
  const size_t n3 = sOut.find("changing pCP->nPrimersMinQuality_ from 30 to 25\n");
  EXPECT_TRUE(n1 < n2 && n2 < n3 && n3 != std::string::npos) << sOut;
  EXPECT_EQ(RWCString("Warning: Had to Relax Parameters"), result.soWindowTitle);
  EXPECT_NE(nullptr, strstr(result.soWindowText.data(),
                            "Sorvel had to relax the following parameters in order to find any primers at all:\n"
                            "nPrimersMaxMatchElsewhereScoreToUse_ was changed from 17 to 20\n"
                            "nPrimersMinQuality_ was changed from 30 to 25\n\nThus Sorvel cannot guarantee"));
  // the limits of the settings are back
  EXPECT_EQ(30, pCP->nPrimersMinQuality_);
  EXPECT_EQ(17, pCP->nPrimersMaxMatchElsewhereScoreToUse_);
}

TEST(InteractivePicking, WindowGrowsAndNoneAtAll) {
  primerTestAssembly a;
  std::mt19937 rng(22);
  sorvelParameters* pCP = pModelParameters();
  settingFor<bool> noScreen(pCP->bPrimersScreenForVector_, false);
  settingFor<int> window(pCP->nPrimersWindowSizeInLooking_, 10);
  Contig* c = a.pAddContig(sRandomBases(rng, 2000), "Contig1", 40);
  primerPickingResult result;
  testing::internal::CaptureStdout();
  pickPrimers(c, c->nPaddedIndex(1000), true, true, result);
  std::string sOut = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, sOut.find("changed PrimersWindowSizeInLooking to 700\n"));
  EXPECT_EQ(ePrimersFound, result.eOutcome);
  EXPECT_EQ(10, pCP->nPrimersWindowSizeInLookingToUse_);  // put back after the picking

  // primers of 30 bases in a contig of 25: nothing at all, even at 700
  settingFor<int> shortest(pCP->nPrimersMinimumLengthOfAPrimer_, 30);
  settingFor<int> longest(pCP->nPrimersMaximumLengthOfAPrimer_, 30);
  Contig* c2 = a.pAddContig(sRandomBases(rng, 25), "Contig2", 40);
  testing::internal::CaptureStdout();
  pickPrimers(c2, c2->nPaddedIndex(20), true, true, result);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ePrimersNoneAtAll, result.eOutcome);
  EXPECT_EQ(RWCString("Why No Acceptable Primers"), result.soWindowTitle);
  EXPECT_EQ(0, strncmp(result.soWindowText.data(), "Failed to find any primers, even unacceptable ones.\n", 51));
}

TEST(InteractivePicking, CheckPrimerReport) {
  primerTestAssembly a;
  std::mt19937 rng(23);
  sorvelParameters* pCP = pModelParameters();
  settingFor<bool> noScreen(pCP->bPrimersScreenForVector_, false);
  const std::string s = sRandomBases(rng, 500);
  Contig* c = a.pAddContig(s, "Contig1", 40);
  primerLimitsFor limits(true);
  RWCString soReport, soError;
  struct bad {
    const char* szLeft;
    const char* szRight;
    const char* szError;
  };
  const bad aBad[] = {{"x", "20", "left position is not numeric"},
                      {"1", "2 0", "right position is not numeric"},
                      {"30", "20", "left position must be <= right position"},
                      {"0", "20", "1 <= left position must be true"},
                      {"480", "501", "right position must be <= 500"}};
  for (const bad& b : aBad) {
    EXPECT_FALSE(bCheckPrimer(c, b.szLeft, b.szRight, true, false, soReport, soError));
    EXPECT_EQ(RWCString(b.szError), soError);
  }
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ASSERT_TRUE(bCheckPrimer(c, "101", " 130 ", false, true, soReport, soError));
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  const std::string sReport = soReport.data();
  EXPECT_EQ(0u, sReport.find("whole clone template primer bottom strand from 101 to 130 of Contig1\n"));
  EXPECT_NE(std::string::npos,
            sReport.find("\nPrimer unacceptable because its length 30 is more than the maximum length 25\n"));
  EXPECT_NE(std::string::npos, sReport.find("\nsequence: " + sReverseComplement(s.substr(100, 30)) + "\n"));
  EXPECT_NE(std::string::npos, sReport.find("\nprimer bases are acceptable quality (worst is 40)\n"));
  EXPECT_NE(std::string::npos, sReport.find("Primer self match score "));
  EXPECT_NE(std::string::npos, sReport.find("Longest mononucleotide run = "));
  // a length the working copies cannot hold is refused in the report
  testing::internal::CaptureStdout();
  ASSERT_TRUE(bCheckPrimer(c, "1", "400", true, true, soReport, soError));
  testing::internal::GetCapturedStdout();
  EXPECT_NE(nullptr, strstr(soReport.data(), "\nPrimer cannot be checked: a primer must have from 4 to 300 bases\n"));
}

TEST(InteractivePicking, PrimerListLinesAndStaleness) {
  primerTestAssembly a;
  std::mt19937 rng(24);
  Assembly::setCurrentAssembly(a.pAssembly);
  Contig* c = a.pAddContig(sRandomBases(rng, 500), "Contig1", 40);
  primerLimitsFor limits(true);
  primerType p[2];
  createPrimerCandidate(&p[0], 101, 18, true, c, 150);
  createPrimerCandidate(&p[1], 99, 20, true, c, 150);
  p[0].dMeltingTemperature_ = 56.6;
  const RWCString so = soPrimerListLine(&p[0], 1, true);
  EXPECT_EQ(std::string("  1 ") + std::string(p[0].pBases_, 18) + std::string(7, ' ') + " 32 57 " +
                "    101     118  18    0     0      0 40 ",
            so.data());
  EXPECT_TRUE(bShowPrimerInList(p, 0));
  EXPECT_FALSE(bShowPrimerInList(p, 1));  // the same 3' end

  RWCString soHeading1, soHeading2;
  settingFor<int> none(pModelParameters()->nPrimersNumberOfTemplatesToDisplayInFront_, 0);
  getPrimerListHeadings(p, 2, false, soHeading1, soHeading2);
  EXPECT_EQ(RWCString("primer    primer          dis to melt     left   right len -----matches----- min") +
                RWCString(" next best     ") + " next best      next best      next best      next best     ",
            soHeading1);
  getPrimerListHeadings(p, 2, true, soHeading1, soHeading2);
  EXPECT_EQ(RWCString("number    bases           cursor temp      pos     pos     self false vector qua"), soHeading2);

  RWCString soMessage;
  EXPECT_FALSE(bIsPrimerStale(&p[0], soMessage));
  c->setContigMatchTables();  // a later picking
  EXPECT_TRUE(bIsPrimerStale(&p[0], soMessage));
  EXPECT_NE(nullptr, strstr(soMessage.data(), "more recently brought up another Primer List Window"));
  Assembly::setCurrentAssembly(nullptr);
  EXPECT_TRUE(bIsPrimerStale(&p[0], soMessage));
  EXPECT_NE(nullptr, strstr(soMessage.data(), "no longer exists or has been modified"));
}

TEST(InteractivePicking, PCRGroupsAndDistances) {
  primerTestAssembly a;
  std::mt19937 rng(25);
  Contig* c1 = a.pAddContig(sRandomBases(rng, 3000), "Contig1", 40);
  Contig* c2 = a.pAddContig(sRandomBases(rng, 3000), "Contig2", 40);
  primerLimitsFor limits(false);
  settingFor<bool> noScreen(pModelParameters()->bPrimersScreenForVector_, false);
  std::vector<primerType> aPrimers(3);
  createPrimerCandidate(&aPrimers[0], 1000, 20, true, c1, 0);
  createPrimerCandidate(&aPrimers[1], 1100, 20, true, c1, 0);
  aPrimers[1].bAcceptable_ = false;
  createPrimerCandidate(&aPrimers[2], 1250, 20, true, c1, 0);
  testing::internal::CaptureStdout();
  pickPCRPrimers picker(c1, c1->nPaddedIndex(1500), true, nullptr);
  testing::internal::GetCapturedStdout();
  std::vector<groupOfPrimersForPCR> aGroups;
  picker.dividePrimersIntoGroups(aGroups, aPrimers);
  ASSERT_EQ(2u, aGroups.size());
  EXPECT_EQ(1000, aGroups[0].nWindowLeft_);
  EXPECT_EQ(1199, aGroups[0].nWindowRight_);
  EXPECT_EQ(1, aGroups[0].nLastIndex_);
  EXPECT_EQ(1200, aGroups[1].nWindowLeft_);
  EXPECT_EQ(1399, aGroups[1].nWindowRight_);
  EXPECT_EQ(2, aGroups[1].nLastIndex_);

  // across contigs: 300 to the end of the first, 150 from the start of the
  // second, and the assumed gap of 1000
  primerType top, bottom;
  createPrimerCandidate(&top, 3000 - 300 - 19, 20, true, c1, 0);
  createPrimerCandidate(&bottom, 150, 20, false, c2, 0);
  picker.addPCRPrimerPairIfPossible(&top, &bottom);
  picker.addPCRPrimerPairIfPossible(&aPrimers[0], &bottom);
  ASSERT_EQ(2u, picker.aPCRPrimerPairs_.size());
  EXPECT_EQ(1450, picker.aPCRPrimerPairs_[0]->nDistance_);
  // in one contig, the distance of the two 3' ends; equal distances in the order found
  primerType bottom1;
  createPrimerCandidate(&bottom1, 2000, 20, false, c1, 0);
  picker.addPCRPrimerPairIfPossible(&aPrimers[0], &bottom1);
  picker.addPCRPrimerPairIfPossible(&aPrimers[2], &bottom1);
  std::vector<int> aDistances;
  for (const pcrPrimerPair* pPair : picker.aPCRPrimerPairs_) aDistances.push_back(pPair->nDistance_);
  EXPECT_EQ((std::vector<int>{731, 981, 1450, 1981 + 150 + 1000}), aDistances);
}
