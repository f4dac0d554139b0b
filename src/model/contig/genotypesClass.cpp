/*
 * Scores the three genotypes at one consensus column from the qualities of two base types on each
 * strand. The constructor sorts the four quality lists from highest to lowest, and getGenotype
 * then derives each list's average log error rate, scores homozygous reference, homozygous
 * alternative and heterozygous into the global dQ, and picks the lowest. The ordering of the
 * scores goes through nCompareQs, which reads dQ, so it only works after dQ is filled. The
 * debugging stage kept in the model parameters is shared state: getGenotype overwrites it, and
 * dGetBetaBar prints when it is 6.
 */
#include "genotypesClass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "contig.h"
#include "modelParameters.h"
#include "sequenceUtilities.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

// One set of scores for all objects; each getGenotype overwrites it, and nCompareQs reads whatever
// is there.
double dQ[3];
const char* const aszGenotypeNames[3] = {"homo-ref", "homo-alt", "het"};
const char* const aszGenotypeCodes[3] = {"0/0", "1/1", "0/1"};

namespace {

const double dTheta = 0.85;
const int nTruncatePowerOfF = 20;
const double dLn10 = log(10.0);

// The weight of the i-th quality in decreasing order is 0.85^min(i, 20): i = 2 gives 0.7225, and
// every i from 20 on gets about 0.0388.
double dWeight(int i) { return pow(dTheta, i < nTruncatePowerOfF ? i : nTruncatePowerOfF); }

// A quality of 0 would make a strand's error rate 1, where the model has
// no finite answer; it counts as 1.
int nModelQuality(unsigned char uc) { return uc == 0 ? 1 : uc; }

// The debugging stage lives in the model parameters, so every object and every call sees the same
// value.
int nDebugging2() { return pModelParameters()->nDebugging2_; }
void setStage(int n) { pModelParameters()->nDebugging_ = n; }
int nStage() { return pModelParameters()->nDebugging_; }

}  // namespace

// Returns 1 when the first quality is lower, so sorting on "result < 0" puts the lists in
// decreasing order.
int nCompareQualities(const unsigned char* p1, const unsigned char* p2) {
  if (*p1 < *p2) return 1;
  if (*p1 > *p2) return -1;
  return 0;
}

// Compares the scores at two indices into dQ in increasing order; it is only meaningful once dQ
// has been filled.
int nCompareQs(const int* p1, const int* p2) {
  if (dQ[*p1] < dQ[*p2]) return -1;
  if (dQ[*p1] > dQ[*p2]) return 1;
  return 0;
}

genotypesClass::genotypesClass(qualityList* pTopStrandBaseType1, qualityList* pBotStrandBaseType1,
                               qualityList* pTopStrandBaseType2, qualityList* pBotStrandBaseType2, char cRefBase,
                               char cAltBase, double dR, Contig* pContig, int nConsPos)
    : dLogEpsilonBarTopStrandBaseType1_(1000000.0),
      dLogEpsilonBarBotStrandBaseType1_(1000000.0),
      dLogEpsilonBarTopStrandBaseType2_(1000000.0),
      dLogEpsilonBarBotStrandBaseType2_(1000000.0),
      pQualitiesTopStrandBaseType1_(pTopStrandBaseType1),
      pQualitiesBotStrandBaseType1_(pBotStrandBaseType1),
      pQualitiesTopStrandBaseType2_(pTopStrandBaseType2),
      pQualitiesBotStrandBaseType2_(pBotStrandBaseType2),
      cRefBase_(cRefBase),
      cAltBase_(cAltBase),
      dR_(dR),
      dC_(10.0 / log(10.0)),
      pContig_(pContig),
      nConsPos_(nConsPos) {
  // An empty list has no first element to address, so it is left unsorted. stable_sort keeps equal
  // qualities in the order they came.
  for (qualityList* p : {pTopStrandBaseType1, pBotStrandBaseType1, pTopStrandBaseType2, pBotStrandBaseType2}) {
    unsigned char* pData = p->length() > 0 ? &(*p)[0] : nullptr;
    if (pData)
      std::stable_sort(pData, pData + p->length(), [](unsigned char a, unsigned char b) {
        return nCompareQualities(&a, &b) < 0;
      });
  }
}

// Gives the natural log of an error rate, taken as -(ln 10 / 10) times the weighted mean quality,
// so the highest qualities count most. For example, all qualities 20 give -4.605, an error rate of
// 0.01. An empty list gives a log just below 0, an error rate near 1.
double dGetLogEpsilonBar(qualityList* pQualities) {
  if (pQualities->length() == 0) return log(0.99999999999);
  double dSumWeights = 0.0;
  double dSum = 0.0;
  for (int i = 0; i < pQualities->length(); ++i) {
    const double dW = dWeight(i);
    dSumWeights += dW;
    dSum += dW * nModelQuality((*pQualities)[i]);
  }
  return -(dLn10 / 10.0) * (dSum / dSumWeights);
}

// Returns the binomial term for nI errors among nN bases at error rate e^dLogEpsilonBar, divided
// by e^(nScale·dLogEpsilonBar). Scaling both sides of a ratio by the same power keeps the terms
// from underflowing.
double dGetAlphaBarScaled(int nN, int nI, double dLogEpsilonBar, int nScale) {
  const double dEpsilon = exp(dLogEpsilonBar);
  return exp((nI - nScale) * dLogEpsilonBar + dGetLogCombinations(nN, nI) + (nN - nI) * log(1.0 - dEpsilon));
}

// Gives the upper-tail ratio P(X > nK) / P(X >= nK). Both sums are scaled by the same power of
// epsilon, so the ratio is unchanged. When nN == nK nothing lies above nK, so the result is 0.
double dGetBetaBar(int nN, int nK, double dLogEpsilonBar) {
  if (nN == nK) return 0.0;
  double dSumFromKPlusOne = 0.0;
  for (int i = nK + 1; i <= nN; ++i) {
    const double dTerm = dGetAlphaBarScaled(nN, i, dLogEpsilonBar, nK);
    // The terms decrease once past the mode, so the sum stops as soon as a term no longer changes
    // it.
    if (dSumFromKPlusOne + dTerm == dSumFromKPlusOne) break;
    dSumFromKPlusOne += dTerm;
  }
  const double dDenominator = dGetAlphaBarScaled(nN, nK, dLogEpsilonBar, nK) + dSumFromKPlusOne;
  const double dBetaBar = dSumFromKPlusOne / dDenominator;
  if (std::isnan(dBetaBar)) {
    std::cerr << "dGetBetaBar returning nan for nN = " << nN << " nK = " << nK
              << " dLogEpsilonBar = " << dLogEpsilonBar << " dDenominator = " << dDenominator
              << " dSumFromKPlusOne = " << dSumFromKPlusOne << std::endl;
    std::cerr.flush();
  }
  if (nStage() == 6)
    printf("dGetBetaBar = %e nN = %d nK = %d dLogEpsilonBar = %e num = %e den = %e\n", dBetaBar, nN, nK,
           dLogEpsilonBar, dSumFromKPlusOne, dDenominator);
  return dBetaBar;
}

// Sums ln i for i from 2 to n, so 0 and 1 give 0. The sum is built in double even though a long
// double is returned.
long double ldGetLogFactorial(int n) {
  double dSum = 0.0;
  for (int i = 2; i <= n; ++i) dSum += log((double)i);
  return dSum;
}

double dGetLogFactorial(int n) {
  double dSum = 0.0;
  for (int i = 2; i <= n; ++i) dSum += log((double)i);
  return dSum;
}

long double ldGetBetaBarDifferenceByPowerSeries(int nN, int nK, double dLogEpsilonBar) {
  const double dBetaBar = dGetBetaBar(nN, nK, dLogEpsilonBar);
  if (dBetaBar == 0.0) return 1.0L;
  if (dBetaBar == 1.0) return 0.0L;
  const long double ldMinusLogBetaBar = -logl((long double)dBetaBar);
  if (!(ldMinusLogBetaBar > 0)) throwFailedAssertion("genotypesClass.cpp", __LINE__, "ldMinusLogBetaBar > 0");
  const int m = nK < nTruncatePowerOfF ? nK : nTruncatePowerOfF;
  const long double ldY = expl(logl(ldMinusLogBetaBar) + m * (long double)log(dTheta));
  long double ldDifference;
  if (ldY > 20.0L) {
    // 1 - e^-y; the alternating series would lose its digits to
    // cancellation for large y
    ldDifference = -expm1l(-ldY);
  } else {
    const long double ldLogY = logl(ldY);
    long double ldSum = 0.0L;
    long double ldOldSum = -666.0L;
    // The sum of (-y)^i / i! for i ≥ 1 is e^-y - 1, so its negation is the difference. The loop
    // stops when a term no longer changes the sum, or after 99 terms.
    for (int i = 1; i <= 99; ++i) {
      const long double ldTerm = expl(i * ldLogY - ldGetLogFactorial(i));
      ldSum += (i % 2 == 1) ? -ldTerm : ldTerm;
      if (ldSum == ldOldSum) break;
      ldOldSum = ldSum;
    }
    ldDifference = -ldSum;
  }
  if (ldDifference <= 0) {
    printf("warning, by power series Difference <= 0 nN = %d nK = %d ldBetaBar = %20Le ldDiff = %20Le\n", nN, nK,
           (long double)dBetaBar, ldDifference);
    fflush(stdout);
  }
  return ldDifference;
}

// Works out the same quantity as the power-series version, by direct subtraction. When
// betaBar^power is near 1 the result keeps few correct digits.
long double ldGetBetaBarDifferenceBySubtraction(int nN, int nK, double dLogEpsilonBar) {
  const double dBetaBar = dGetBetaBar(nN, nK, dLogEpsilonBar);
  const long double ldPower = powl(dTheta, nK < nTruncatePowerOfF ? nK : nTruncatePowerOfF);
  const long double ldBetaBarToPower = powl((long double)dBetaBar, ldPower);
  const long double ldDiff = 1.0L - ldBetaBarToPower;
  if (ldDiff <= 0)
    printf("warning, ldDifference <= 0 nN = %d nK = %d ldBetaBarToPower = %20Le  dBetaBar = %20e ldPower = %20Le "
           "ldDiff = %20Le\n",
           nN, nK, ldBetaBarToPower, dBetaBar, ldPower, ldDiff);
  return ldDiff;
}

double dGetAlphaBar(int nN, int nK, double dLogEpsilonBar) { return dGetAlphaBarScaled(nN, nK, dLogEpsilonBar, 0); }

double dGetLogAlphaBar(int nN, int nK, double dLogEpsilonBar) {
  return nK * dLogEpsilonBar + dGetLogCombinations(nN, nK) + (nN - nK) * log(1.0 - exp(dLogEpsilonBar));
}

// Works out the same ratio as dGetBetaBar from the lower tail: (1 - P(X < k) - P(X = k)) / (1 -
// P(X < k)). It prints every term as it goes.
double dGetBetaBarAnotherWay(int nN, int nK, double dLogEpsilonBar) {
  double dSum = 0.0;
  for (int i = 0; i < nK; ++i) {
    const double dTerm = dGetAlphaBar(nN, i, dLogEpsilonBar);
    printf("dGetBetaBarAnotherWay i = %d term = %e\n", i, dTerm);
    dSum += dTerm;
  }
  const double dDenominator = 1.0 - dSum;
  if (dDenominator == 0.0) printf("warning: dGetBetaBarAnotherWay denominator is 0\n");
  const double dResult = (1.0 - dSum - dGetAlphaBar(nN, nK, dLogEpsilonBar)) / dDenominator;
  if (dResult == 1.0) printf("warning: dGetBetaBarAnotherWay result is exactly 1\n");
  return dResult;
}

// Under the heterozygous genotype, each read shows either type with probability 1/2. That gives
// log(C(nN, nK) / 2^nN) whatever the qualities.
double dGetLogAlphaPrime(int nN, int nK) { return dGetLogCombinations(nN, nK) - nN * log(2.0); }

// The log of the dependence correction: ln(1 - betaBar_k^(0.85^min(k,20))) plus the sum over i < k
// of w_i·(ln betaBar_i - ln epsilon).
double genotypesClass::dGetLogC(int nN, int nK, double dLogEpsilonBar) {
  const long double ldDifference = ldGetBetaBarDifferenceByPowerSeries(nN, nK, dLogEpsilonBar);
  if (!(ldDifference >= 0)) throwFailedAssertion("genotypesClass.cpp", __LINE__, "ldDifference >= 0");
  if (nDebugging2() == 1) {
    const double dBetaBar = dGetBetaBar(nN, nK, dLogEpsilonBar);
    const double dToPower = pow(dBetaBar, pow(dTheta, nK < nTruncatePowerOfF ? nK : nTruncatePowerOfF));
    printf("dGetLogC: betabar = %e betabar^theta^k = %e 1 - that = %e nN = %d nK = %d dLogEpsilonBar = %e "
           "another way = %e\n",
           dBetaBar, dToPower, 1.0 - dToPower, nN, nK, dLogEpsilonBar, dGetBetaBarAnotherWay(nN, nK, dLogEpsilonBar));
  }
  // A difference of exactly 0 would make the log -infinity, so -34 is used in its place.
  const double dLogDifference = ldDifference == 0 ? -34.0 : (double)logl(ldDifference);
  double dSum = 0.0;
  for (int i = 0; i < nK; ++i) {
    const double dBetaBar = dGetBetaBar(nN, i, dLogEpsilonBar);
    // A zero ratio has no log, so the column gets -1e9, a likelihood that is zero for all uses.
    if (dBetaBar == 0.0) return -1e9;
    dSum += dWeight(i) * (log(dBetaBar) - dLogEpsilonBar);
  }
  const double dResult = dLogDifference + dSum;
  if (nDebugging2() == 1)
    printf("dGetLogC = %e sum = %e log difference = %e nN = %d nK = %d dLogEpsilonBar = %e nDebugging_ = %d\n",
           dResult, dSum, dLogDifference, nN, nK, dLogEpsilonBar, nStage());
  return dResult;
}

// Adds the correction to -(ln 10 / 10) times the weighted sum of the first nK qualities. The list
// needs at least nK entries; getGenotype passes lists whose length is nK.
double genotypesClass::dGetLogAlphaOneStrand(int nN, int nK, qualityList* pQualities, double dLogEpsilonBar) {
  if (nK == 0) {
    printf("dGetLogAlphaOneStrand returning 0 when nN = %d nK = %d nDebugging_ = %d\n", nN, nK, nStage());
    return 0.0;
  }
  const double dLogC = dGetLogC(nN, nK, dLogEpsilonBar);
  double dWeightedQualities = 0.0;
  for (int i = 0; i < nK; ++i) dWeightedQualities += dWeight(i) * nModelQuality((*pQualities)[i]);
  const double dQualityTerm = -(dLn10 / 10.0) * dWeightedQualities;
  const double dResult = dLogC + dQualityTerm;
  if (nDebugging2() == 1)
    printf("dGetLogAlphaOneStrand nN = %d nK = %d list length = %d log c = %e quality term = %e total = %e "
           "nDebugging_ = %d dLogEpsilonBar = %e\n",
           nN, nK, pQualities->length(), dLogC, dQualityTerm, dResult, nStage(), dLogEpsilonBar);
  return dResult;
}

double genotypesClass::dGetLogAlpha(int nNTopStrand, int nNBotStrand, int nKTopStrand, int nKBotStrand,
                                    qualityList* pTop, qualityList* pBot, double dLogEpsilonBarTop,
                                    double dLogEpsilonBarBot) {
  double dLogAlpha = 0.0;
  // A strand with no reads of the type adds nothing; this is also why dGetLogAlphaOneStrand never
  // gets nK = 0 from here.
  if (nKTopStrand != 0) dLogAlpha += dGetLogAlphaOneStrand(nNTopStrand, nKTopStrand, pTop, dLogEpsilonBarTop);
  if (nKBotStrand != 0) dLogAlpha += dGetLogAlphaOneStrand(nNBotStrand, nKBotStrand, pBot, dLogEpsilonBarBot);
  return dLogAlpha;
}

void genotypesClass::fillLogEpsilonBars() {
  dLogEpsilonBarTopStrandBaseType1_ = dGetLogEpsilonBar(pQualitiesTopStrandBaseType1_);
  dLogEpsilonBarBotStrandBaseType1_ = dGetLogEpsilonBar(pQualitiesBotStrandBaseType1_);
  dLogEpsilonBarTopStrandBaseType2_ = dGetLogEpsilonBar(pQualitiesTopStrandBaseType2_);
  dLogEpsilonBarBotStrandBaseType2_ = dGetLogEpsilonBar(pQualitiesBotStrandBaseType2_);
}

void genotypesClass::getGenotype(unsigned char& ucGenotypeQuality, unsigned char& ucHomoRefQuality,
                                 RWCString& soGenotype) {
  fillLogEpsilonBars();
  if (nDebugging2() == 1) {
    printf("log epsilon bars: top 1 = %e bot 1 = %e top 2 = %e bot 2 = %e\n", dLogEpsilonBarTopStrandBaseType1_,
           dLogEpsilonBarBotStrandBaseType1_, dLogEpsilonBarTopStrandBaseType2_, dLogEpsilonBarBotStrandBaseType2_);
    for (int n = 0; n < pQualitiesTopStrandBaseType2_->length(); ++n)
      printf("top strand base type 2 quality %d = %d\n", n, (int)(*pQualitiesTopStrandBaseType2_)[n]);
  }
  // Each list's length is the count of that type on that strand, and nN is the depth on each
  // strand.
  const int nKTop1 = pQualitiesTopStrandBaseType1_->length();
  const int nKBot1 = pQualitiesBotStrandBaseType1_->length();
  const int nKTop2 = pQualitiesTopStrandBaseType2_->length();
  const int nKBot2 = pQualitiesBotStrandBaseType2_->length();
  const int nNTopStrand = nKTop1 + nKTop2;
  const int nNBotStrand = nKBot1 + nKBot2;
  const int nN = nNTopStrand + nNBotStrand;
  const int nK1 = nKTop1 + nKBot1;

  // The homozygous-reference score explains the type-2 reads as errors and has prior 1 - r. The
  // homozygous-alternative score explains the type-1 reads as errors and has prior r/3. Each score
  // is -10 log10 of prior times likelihood. With r = 0.001, the prior alone costs about 0.004 for
  // reference and 34.8 for alternative.
  setStage(1);
  const double dRefLogAlpha =
      dGetLogAlpha(nNTopStrand, nNBotStrand, nKTop2, nKBot2, pQualitiesTopStrandBaseType2_,
                   pQualitiesBotStrandBaseType2_, dLogEpsilonBarTopStrandBaseType2_, dLogEpsilonBarBotStrandBaseType2_);
  dQ[0] = -dC_ * (log(1.0 - dR_) + dRefLogAlpha);
  setStage(2);
  dQ[1] = -dC_ * (log(dR_ / 3.0) +
                  dGetLogAlpha(nNTopStrand, nNBotStrand, nKTop1, nKBot1, pQualitiesTopStrandBaseType1_,
                               pQualitiesBotStrandBaseType1_, dLogEpsilonBarTopStrandBaseType1_,
                               dLogEpsilonBarBotStrandBaseType1_));
  setStage(3);
  // With r = 0.001 the heterozygous prior 2r/3 costs 31.8 on its own; the rest depends only on the
  // counts.
  dQ[2] = -dC_ * (log(2.0 * dR_ / 3.0) + dGetLogAlphaPrime(nN, nK1));
  setStage(4);

  // The indices end up in increasing order of score, so the best genotype comes first. A NaN score
  // fails the comparisons and throws.
  int nIndexSorted[3] = {0, 1, 2};
  std::stable_sort(nIndexSorted, nIndexSorted + 3, [](int a, int b) { return nCompareQs(&a, &b) < 0; });
  if (!(dQ[nIndexSorted[0]] <= dQ[nIndexSorted[1]]))
    throwFailedAssertion("genotypesClass.cpp", __LINE__, "dQ[nIndexSorted[0]] <= dQ[nIndexSorted[1]]");
  if (!(dQ[nIndexSorted[1]] <= dQ[nIndexSorted[2]]))
    throwFailedAssertion("genotypesClass.cpp", __LINE__, "dQ[nIndexSorted[1]] <= dQ[nIndexSorted[2]]");

  const int nBest = nIndexSorted[0];
  soGenotype = aszGenotypeCodes[nBest];
  // The quality is the gap to the second-best score, capped at 90 and truncated. For example,
  // scores 5, 40 and 38 give "0/0" with quality 33.
  double dGenotypeQuality = dQ[nIndexSorted[1]] - dQ[nBest];
  if (dGenotypeQuality > 90.0) dGenotypeQuality = 90.0;
  ucGenotypeQuality = (unsigned char)(int)dGenotypeQuality;

  // P_j = exp(-dQ[j] / dC_); the ratios are taken from the differences of
  // the scores so that deep columns, whose P_j underflow, still give a value
  double dHomoRef;
  if (nBest == 0) {
    const double dRatio1 = exp((dQ[0] - dQ[1]) / dC_);
    const double dRatio2 = exp((dQ[0] - dQ[2]) / dC_);
    // With r1 = P_1/P_0 and r2 = P_2/P_0, this is 10·(r1 + r2)/ln 10, which for small ratios is
    // about -10 log10 of P_0's share of the three. For example, r1 = r2 = 0.01 gives 0.087, which
    // truncates to 0.
    dHomoRef = 10.0 * (dRatio1 + dRatio2) / dLn10;
  } else {
    dHomoRef = dQ[0] - dQ[nBest];  // -10 log10(P_0 / P_best)
  }
  // This also catches NaN, since NaN fails the comparison.
  if (!(dHomoRef >= 0.0)) dHomoRef = 0.0;
  ucHomoRefQuality = dHomoRef >= 255.0 ? (unsigned char)255 : (unsigned char)(int)dHomoRef;

  if (pModelParameters()->nGenotypeDebug_) {
    // Without a contig, the padded position is printed again as the unpadded one.
    const int nUnpadded = pContig_ ? pContig_->nUnpaddedIndex(nConsPos_) : nConsPos_;
    printf("nNTopStrand = %3d nKTopStrandBaseType1 = %3d %-8s %-8s %2d ref: %e alt: %e het: %e nConsPos_ = %d "
           "unpadded = %d\n",
           nNTopStrand, nKTop1, aszGenotypeNames[nBest], aszGenotypeNames[nIndexSorted[1]], (int)ucGenotypeQuality,
           dQ[0], dQ[1], dQ[2], nConsPos_, nUnpadded);
    printf("dQRef = -dC_ * ( log( 1.0 - dR_) + dRefLogAlpha ) = %e * ( %e + %e )\n", -dC_, log(1.0 - dR_),
           dRefLogAlpha);
    fflush(stdout);
  }
}

// Uses the top strand only: N counts both types there and K counts type 1. If there are no type-1
// reads, the type-2 error rate is used instead.
double genotypesClass::printLogC() {
  fillLogEpsilonBars();
  const int nN = pQualitiesTopStrandBaseType1_->length() + pQualitiesTopStrandBaseType2_->length();
  const int nK = pQualitiesTopStrandBaseType1_->length();
  const double dLogEpsilonBar =
      nK > 0 ? dLogEpsilonBarTopStrandBaseType1_ : dLogEpsilonBarTopStrandBaseType2_;
  return dGetLogC(nN, nK, dLogEpsilonBar);
}

void genotypesClass::printBetaBar() {
  fillLogEpsilonBars();
  // Stage 6 is the one that makes dGetBetaBar print its numbers.
  setStage(6);
  const int nN = pQualitiesTopStrandBaseType1_->length() + pQualitiesTopStrandBaseType2_->length();
  const int nK = pQualitiesTopStrandBaseType1_->length();
  const double dLogEpsilonBar =
      nK > 0 ? dLogEpsilonBarTopStrandBaseType1_ : dLogEpsilonBarTopStrandBaseType2_;
  dGetBetaBar(nN, nK, dLogEpsilonBar);
  fflush(stdout);
}

void genotypesClass::debugGenotype() {
  // Evaluates log C at depth 500 and error rate e^-2.3 (about 0.1) for every k, and drops the
  // results.
  for (int k = 0; k <= 500; ++k) dGetLogC(500, k, -2.3);
}
