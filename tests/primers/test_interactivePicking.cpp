// Interactive primer picking without its windows: the relaxation ladder,
// the Check Primer report, the primer list's lines and staleness, and the
// PCR picker's groups and distances.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>

#include "checkPrimer.h"
#include "createPrimerCandidates.h"
#include "dGetPrimerMeltingTemperature.h"
#include "pickPCRPrimers.h"
#include "pickPrimers.h"
#include "primerList.h"
#include "primerScreening.h"
#include "primerTestSupport.h"
#include "runProgramAndWait.h"

// Picks primers twice: on a quality-40 contig they are found on the first pass, and on a
// quality-27 contig only after the picker relaxes its limits step by step, printing each step and
// summing up the changes in a warning window.
TEST(InteractivePicking, FoundAtOnceAndAfterRelaxing) {
  primerTestAssembly a;
  std::mt19937 rng(21);
  sorvelParameters* pCP = pModelParameters();
  settingFor<bool> noScreen(pCP->bPrimersScreenForVector_, false);
  Contig* c = a.pAddContig(sRandomBases(rng, 2000), "Contig1", 40);
  primerPickingResult result;
  testing::internal::CaptureStdout();
  // Picking prints its progress to stdout, so the output is captured both to keep it quiet and to
  // check the messages; the position is the padded index of unpadded base 1000.
  pickPrimers(c, c->nPaddedIndex(1000), true, true, result);
  std::string sOut = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ePrimersFound, result.eOutcome);
  // One pass means nothing was relaxed, which is why no warning window title is set.
  EXPECT_EQ(1, result.nPasses);
  EXPECT_GT(result.nAcceptable, 0);
  EXPECT_TRUE(result.soWindowTitle.isNull());
  EXPECT_NE(std::string::npos, sOut.find("finding primer matches elsewhere\n"));
  // The first nAcceptable candidates must all be acceptable, so acceptable candidates lead the
  // array.
  for (int n = 0; n < result.nAcceptable; ++n) EXPECT_TRUE(result.aCandidates[(size_t)n].bAcceptable_);

  // every base of quality 27: the ladder goes score 18, score 20, quality 25
  Contig* c2 = a.pAddContig(sRandomBases(rng, 2000), "Contig2", 27);
  testing::internal::CaptureStdout();
  pickPrimers(c2, c2->nPaddedIndex(1000), false, true, result);
  sOut = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ePrimersFound, result.eOutcome);
  // Four passes: the first at score 17 and quality 30, then one after each of the three
  // relaxations named above.
  EXPECT_EQ(4, result.nPasses);
  const size_t n1 = sOut.find("changing pCP->nPrimersMaxMatchElsewhereScoreToUse_ from 17 to 18\n");
  const size_t n2 = sOut.find("changing pCP->nPrimersMaxMatchElsewhereScoreToUse_ from 18 to 20\n");
  const size_t n3 = sOut.find("changing pCP->nPrimersMinQuality_ from 30 to 25\n");
  // npos is the largest size_t, so the chain n1 < n2 < n3 with n3 found fails when n1 or n2 is
  // missing, and also when the steps come out of order.
  EXPECT_TRUE(n1 < n2 && n2 < n3 && n3 != std::string::npos) << sOut;
  EXPECT_EQ(RWCString("Warning: Had to Relax Parameters"), result.soWindowTitle);
  // The window gives the net change of the score, 17 to 20, rather than its two steps 17 to 18 and
  // 18 to 20.
  EXPECT_NE(nullptr, strstr(result.soWindowText.data(),
                            "Sorvel had to relax the following parameters in order to find any primers at all:\n"
                            "nPrimersMaxMatchElsewhereScoreToUse_ was changed from 17 to 20\n"
                            "nPrimersMinQuality_ was changed from 30 to 25\n\nThus Sorvel cannot guarantee"));
  // the limits of the settings are back
  EXPECT_EQ(30, pCP->nPrimersMinQuality_);
  // The ToUse copy of the score limit is back at 17 after picking, though picking had raised it to
  // 20.
  EXPECT_EQ(17, pCP->nPrimersMaxMatchElsewhereScoreToUse_);
}

// A search window of 10 bases is too narrow, so the picker widens it to 700 and says so; with
// primers longer than the contig, even 700 finds nothing.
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
  // Only the ToUse copy was widened, and picking puts it back to the setting of 10.
  EXPECT_EQ(10, pCP->nPrimersWindowSizeInLookingToUse_);  // put back after the picking

  // primers of 30 bases in a contig of 25: nothing at all, even at 700
  settingFor<int> shortest(pCP->nPrimersMinimumLengthOfAPrimer_, 30);
  settingFor<int> longest(pCP->nPrimersMaximumLengthOfAPrimer_, 30);
  // Both length limits are 30, so no candidate fits anywhere in 25 bases.
  Contig* c2 = a.pAddContig(sRandomBases(rng, 25), "Contig2", 40);
  testing::internal::CaptureStdout();
  pickPrimers(c2, c2->nPaddedIndex(20), true, true, result);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ePrimersNoneAtAll, result.eOutcome);
  EXPECT_EQ(RWCString("Why No Acceptable Primers"), result.soWindowTitle);
  // The 51 characters compared run through "ones." and stop before the newline.
  EXPECT_EQ(0, strncmp(result.soWindowText.data(), "Failed to find any primers, even unacceptable ones.\n", 51));
}

// Check Primer validates its two position strings against the contig before building a report,
// then reports each verdict on the primer between them.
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
  // Each bad pair of positions comes with the error it must give. The contig has 500 bases, so the
  // right end may be at most 500 and the left at least 1. An embedded space makes a position
  // non-numeric.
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
  // Spaces around a number are accepted. 101 to 130 is 30 bases, more than the maximum of 25, yet
  // the report is still built. With the fourth argument false the report names the bottom strand.
  ASSERT_TRUE(bCheckPrimer(c, "101", " 130 ", false, true, soReport, soError));
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  const std::string sReport = soReport.data();
  EXPECT_EQ(0u, sReport.find("whole clone template primer bottom strand from 101 to 130 of Contig1\n"));
  EXPECT_NE(std::string::npos,
            sReport.find("\nPrimer unacceptable because its length 30 is more than the maximum length 25\n"));
  // Bases 101 to 130 are s.substr(100, 30) in zero-based terms; for the bottom strand the report
  // shows their reverse complement.
  EXPECT_NE(std::string::npos, sReport.find("\nsequence: " + sReverseComplement(s.substr(100, 30)) + "\n"));
  EXPECT_NE(std::string::npos, sReport.find("\nprimer bases are acceptable quality (worst is 40)\n"));
  EXPECT_NE(std::string::npos, sReport.find("Primer self match score "));
  EXPECT_NE(std::string::npos, sReport.find("Longest mononucleotide run = "));
  // a length the working copies cannot hold is refused in the report
  testing::internal::CaptureStdout();
  // 400 bases exceed the 300 a primer may have, but bCheckPrimer still succeeds and puts the
  // refusal in the report rather than in soError.
  ASSERT_TRUE(bCheckPrimer(c, "1", "400", true, true, soReport, soError));
  testing::internal::GetCapturedStdout();
  EXPECT_NE(nullptr, strstr(soReport.data(), "\nPrimer cannot be checked: a primer must have from 4 to 300 bases\n"));
}

TEST(InteractivePicking, PrimerListLinesAndStaleness) {
  primerTestAssembly a;
  std::mt19937 rng(24);
  // The staleness check looks at the current assembly; clearing it further down yields the second
  // message.
  Assembly::setCurrentAssembly(a.pAssembly);
  Contig* c = a.pAddContig(sRandomBases(rng, 500), "Contig1", 40);
  primerLimitsFor limits(true);
  primerType p[2];
  createPrimerCandidate(&p[0], 101, 18, true, c, 150);
  // p[0] covers 101 to 118 and p[1] covers 99 to 118, so both top-strand primers end at 118.
  createPrimerCandidate(&p[1], 99, 20, true, c, 150);
  p[0].dMeltingTemperature_ = 56.6;
  // Worked line: number 1, the 18 bases padded with 7 spaces to 25, distance 32 from the cursor at
  // 150 to the end at 118, melting temperature 56.6 rounded to 57, positions 101 and 118, length
  // 18, three zero match columns and worst quality 40.
  const RWCString so = soPrimerListLine(&p[0], 1, true);
  EXPECT_EQ(std::string("  1 ") + std::string(p[0].pBases_, 18) + std::string(7, ' ') + " 32 57 " +
                "    101     118  18    0     0      0 40 ",
            so.data());
  EXPECT_TRUE(bShowPrimerInList(p, 0));
  // p[1] is hidden because its 3' end, 118, is the same as that of p[0], which comes before it.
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
  // A fresh primer is current. A later setContigMatchTables call makes it stale, and with no
  // current assembly it is stale for another reason; each case has its own message.
  EXPECT_FALSE(bIsPrimerStale(&p[0], soMessage));
  c->setContigMatchTables();  // a later picking
  EXPECT_TRUE(bIsPrimerStale(&p[0], soMessage));
  EXPECT_NE(nullptr, strstr(soMessage.data(), "more recently brought up another Primer List Window"));
  Assembly::setCurrentAssembly(nullptr);
  EXPECT_TRUE(bIsPrimerStale(&p[0], soMessage));
  EXPECT_NE(nullptr, strstr(soMessage.data(), "no longer exists or has been modified"));
}

// Groups primer candidates into fixed windows and computes pair distances, both within one contig
// and across a gap between two contigs.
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
  // The candidates are at 1000, 1100 and 1250. The first window starts at the first candidate and
  // spans 200 bases, 1000 to 1199, ending at index 1; the next spans 1200 to 1399 and ends at
  // index 2. The unacceptable candidate at 1100 still counts toward the index.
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
  // The top primer covers 2681 to 2700, so its 3' end is 300 bases from the end at 3000. The
  // bottom primer's 3' end is at 150. Adding the gap of 1000 gives 300 + 150 + 1000 = 1450.
  createPrimerCandidate(&top, 3000 - 300 - 19, 20, true, c1, 0);
  createPrimerCandidate(&bottom, 150, 20, false, c2, 0);
  picker.addPCRPrimerPairIfPossible(&top, &bottom);
  // aPrimers[0] ends at 1019, 1981 bases from the end of Contig1, giving 1981 + 150 + 1000 = 3131,
  // so this pair is placed after the 1450 pair.
  picker.addPCRPrimerPairIfPossible(&aPrimers[0], &bottom);
  ASSERT_EQ(2u, picker.aPCRPrimerPairs_.size());
  EXPECT_EQ(1450, picker.aPCRPrimerPairs_[0]->nDistance_);
  // in one contig, the distance of the two 3' ends; equal distances in the order found
  primerType bottom1;
  createPrimerCandidate(&bottom1, 2000, 20, false, c1, 0);
  picker.addPCRPrimerPairIfPossible(&aPrimers[0], &bottom1);
  // Measured to bottom1's 3' end at 2000, aPrimers[0] (ending at 1019) gives 981 and aPrimers[2]
  // (ending at 1269) gives 731.
  picker.addPCRPrimerPairIfPossible(&aPrimers[2], &bottom1);
  std::vector<int> aDistances;
  for (const pcrPrimerPair* pPair : picker.aPCRPrimerPairs_) aDistances.push_back(pPair->nDistance_);
  // The pairs are kept in increasing distance, not in the order they were added.
  EXPECT_EQ((std::vector<int>{731, 981, 1450, 1981 + 150 + 1000}), aDistances);
}

// Check Primer's verdicts on melting temperature, runs of one base and
// quality agree with primer3's check of the same primer in the same
// consensus (primer3_core, PRIMER_TASK=check_primers, the same limits); a
// primer cut from the shipped vector is refused by the screening, which
// primer3 does not do.
TEST(InteractivePicking, CheckPrimerAgreesWithPrimer3) {
  // Builds a consensus of known primers set in runs of t's, runs primer3 on the same primers with
  // matching limits, and compares the report's verdicts with primer3's explanations.
  primerTestAssembly a;
  sorvelParameters* pCP = pModelParameters();
  const std::string sVectorFile = std::string(SORVEL_TEST_DATA) + "/../../lib/screenLibs/primerSubcloneScreen.seq";
  settingFor<RWCString> subclone(pCP->soPrimersSubcloneFullPathnameOfFileOfSequencesForScreening_,
                                 RWCString(sVectorFile.c_str()));
  settingFor<bool> noTemplates(pCP->bPrimersPickTemplatesForPrimers_, false);
  forgetPrimerScreenSequences();
  std::vector<primerScreenSequence> aVectors;
  RWCString soError;
  // The vectors are read here only to cut a primer from the first sequence; the same file is set
  // as the subclone screening file above.
  ASSERT_TRUE(bReadPrimerScreenSequences(sVectorFile.c_str(), aVectors, soError));
  // the primers, each in a stretch of t's
  struct row {
    std::string sPrimer;
    bool bLowQualityBase;
    const char* szPrimer3Explain;  // what primer3 says of it
    const char* szOurVerdict;      // what the report says
  };
  // Against primer3's limits: the second primer has a run of five a's, over PRIMER_MAX_POLY_X=4;
  // the third gets a base of quality 20, under 30; the fourth melts at 43, under 55.
  const row aRows[] = {
      {"cagcagaaaggcgagaac", false, "ok 1", "\nPrimer melting temperature 57 is within range\n"},
      {"cagcagaaaaaggcgagaa", false, "long poly-x seq 1", "\nPrimer not acceptable because of mononucleotide run\n"},
      {"gcagaaaggcgagaaccta", true, "low sequence quality 1",
       "\nPrimer unacceptable because bases were not all quality 30 or greater\n"},
      {"atgtcagtacgtatagtcat", false, "low tm 1", "melting temperature 43 is not within your range of 55 to 60"},
  };
  // Starts are 1-based. The first 40 t's put the first primer at 41, and each primer plus its 40
  // t's moves the next start, giving 99, 158 and 217.
  std::string sConsensus(40, 't');
  std::vector<int> aStarts;
  for (const row& r : aRows) {
    aStarts.push_back((int)sConsensus.size() + 1);
    sConsensus += r.sPrimer + std::string(40, 't');
  }
  // and a 20-mer of pBR322 whose melting temperature is in range
  std::string sVectorPrimer;
  // Scans windows of 20 bases in steps of 7 along the first vector sequence and takes the first
  // with a Tm strictly between 56 and 59, well inside the 55 to 60 range.
  for (size_t n = 0; n + 20 < aVectors[0].sBases_.size() && sVectorPrimer.empty(); n += 7) {
    const std::string s = aVectors[0].sBases_.substr(n, 20);
    const double dTm = dGetPrimerMeltingTemperature(s.c_str(), 20);
    if (dTm > 56 && dTm < 59) sVectorPrimer = s;
  }
  ASSERT_FALSE(sVectorPrimer.empty());
  // After the four primers the consensus has 276 bases, so the vector primer starts at 277.
  const int nVectorStart = (int)sConsensus.size() + 1;
  sConsensus += sVectorPrimer + std::string(40, 't');
  Contig* c = a.pAddContig(sConsensus, "Contig1", 40);
  // one base of quality 20 in the third primer
  const int nLowBase = aStarts[2] + 5;
  (*c)[c->nPaddedIndex(nLowBase)].ucQuality_ = 20;

  // mkdtemp replaces the XXXXXX, creates the directory, and returns null on failure.
  char szDir[] = "/tmp/checkPrimerXXXXXX";
  ASSERT_TRUE(mkdtemp(szDir));
  const std::string sIn = std::string(szDir) + "/in", sOut = std::string(szDir) + "/out";
  {
    // Boulder-IO input: the global settings come first, then one record per row, each closed by a
    // line holding only "=".
    std::ofstream in(sIn);
    in << "PRIMER_TASK=check_primers\nPRIMER_MIN_QUALITY=30\nPRIMER_MIN_TM=55\nPRIMER_MAX_TM=60\n"
          "PRIMER_TM_FORMULA=0\nPRIMER_SALT_CORRECTIONS=0\nPRIMER_SALT_MONOVALENT=50\nPRIMER_SALT_DIVALENT=0\n"
          "PRIMER_DNTP_CONC=0\nPRIMER_DNA_CONC=50\nPRIMER_MAX_POLY_X=4\nPRIMER_MIN_SIZE=15\nPRIMER_MAX_SIZE=25\n"
          "PRIMER_EXPLAIN_FLAG=1\nPRIMER_MAX_SELF_ANY=100\nPRIMER_MAX_SELF_END=100\nPRIMER_MAX_SELF_ANY_TH=100\n"
          "PRIMER_MAX_SELF_END_TH=100\nPRIMER_MAX_HAIRPIN_TH=100\nPRIMER_MAX_GC=100\nPRIMER_MIN_GC=0\n";
    for (const row& r : aRows) {
      in << "SEQUENCE_TEMPLATE=" << sConsensus << "\nSEQUENCE_QUALITY=";
      // Qualities are space-separated and numbered from 1 to match nLowBase, which is 163. Only
      // the low-quality row's record gets the 20, so primer3 sees that fault in that row alone.
      for (size_t n = 1; n <= sConsensus.size(); ++n) in << (n == 1 ? "" : " ") << (r.bLowQualityBase && (int)n == nLowBase ? 20 : 40);
      in << "\nSEQUENCE_PRIMER=" << r.sPrimer << "\n=\n";
    }
  }
  // primer3_core writes its records to sOut, and its stdout goes to a file in the same directory.
  ASSERT_EQ(0, nRunProgramAndWaitWithOutputTo({"primer3_core", "-output=" + sOut, sIn}, std::string(szDir) + "/stdout"));
  std::ifstream out(sOut);
  std::vector<std::string> aExplain;
  std::string sLine;
  // rfind at position 0 is a prefix test. primer3 writes one PRIMER_LEFT_EXPLAIN per record, so
  // aExplain[i] belongs to aRows[i].
  while (std::getline(out, sLine))
    if (sLine.rfind("PRIMER_LEFT_EXPLAIN=", 0) == 0) aExplain.push_back(sLine);
  ASSERT_EQ(4u, aExplain.size());
  for (size_t i = 0; i < 4; ++i) {
    const row& r = aRows[i];
    EXPECT_NE(std::string::npos, aExplain[i].find(r.szPrimer3Explain)) << aExplain[i];
    RWCString soReport;
    const int nStart = aStarts[i];
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The end position is inclusive: start plus length minus 1.
    ASSERT_TRUE(bCheckPrimer(c, std::to_string(nStart).c_str(), std::to_string(nStart + (int)r.sPrimer.size() - 1).c_str(),
                             true, false, soReport, soError));
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    const std::string s = soReport.data();
    EXPECT_NE(std::string::npos, s.find(r.szOurVerdict)) << s;
    // the other two verdicts are passes, as primer3 found no other fault
    const bool bOK = std::string(r.szPrimer3Explain) == "ok 1";
    // Every row except the low-Tm one must show the passing Tm line; the same holds for runs and
    // quality below, since primer3 named no other fault.
    if (bOK || std::string(r.szPrimer3Explain) != "low tm 1") EXPECT_NE(std::string::npos, s.find(" is within range\n")) << s;
    if (std::string(r.szPrimer3Explain) != "long poly-x seq 1")
      EXPECT_NE(std::string::npos, s.find("\nPrimer does not have too long mononucleotide run\n")) << s;
    // The low base lies only inside the third primer, so the other primers still report worst
    // quality 40.
    if (std::string(r.szPrimer3Explain) != "low sequence quality 1")
      EXPECT_NE(std::string::npos, s.find("\nprimer bases are acceptable quality (worst is 40)\n")) << s;
  }
  // the pBR322 primer: refused by the screening against the shipped vectors
  RWCString soReport;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The vector primer covers bases 277 to 296.
  ASSERT_TRUE(bCheckPrimer(c, std::to_string(nVectorStart).c_str(), std::to_string(nVectorStart + 19).c_str(), true,
                           false, soReport, soError));
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_NE(nullptr, strstr(soReport.data(), "\nPrimer unacceptable because it has matches against vector sequence in file\n"))
      << soReport.data();
  forgetPrimerScreenSequences();
  // Removes the three files first, since rmdir only removes an empty directory.
  for (const char* sz : {"/in", "/out", "/stdout"}) unlink((std::string(szDir) + sz).c_str());
  rmdir(szDir);
}
