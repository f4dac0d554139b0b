/*
 * Checks the genotype model directly on four lists of base qualities, without a contig. call()
 * builds the lists, constructs a genotypesClass for alleles a and g, and returns its genotype
 * code, genotype quality and homozygous-reference quality. The later tests reach the free helpers
 * that compute the model's terms. These cover the averaged log error rate of a list, the beta-bar
 * values and their difference by two methods, and the log alpha-prime term.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "genotypesClass.h"

namespace {

struct genotypeCall {
  std::string sCode;
  int nGenotypeQuality;
  int nHomoRefQuality;
};

// The list is created with its final size and a label, then filled in the given order.
qualityList makeList(std::vector<int> a) {
  qualityList l(a.size(), "test qualities");
  for (int n : a) l.append((unsigned char)n);
  return l;
}

genotypeCall call(std::vector<int> aTop1, std::vector<int> aBot1, std::vector<int> aTop2, std::vector<int> aBot2) {
  qualityList lTop1 = makeList(aTop1), lBot1 = makeList(aBot1), lTop2 = makeList(aTop2), lBot2 = makeList(aBot2);
  genotypesClass g(&lTop1, &lBot1, &lTop2, &lBot2, 'a', 'g', 0.001, nullptr, 1);
  unsigned char ucGQ = 0, ucHQ = 0;
  RWCString soCode;
  g.getGenotype(ucGQ, ucHQ, soCode);
  return {soCode.data(), ucGQ, ucHQ};
}

std::vector<int> many(int n, int q) { return std::vector<int>(n, q); }

}  // namespace

TEST(GenotypeModel, CallsOfTheReferenceCases) {
  struct {
    std::vector<int> aTop1, aBot1, aTop2, aBot2;
    const char* szCode;
    int nGQ, nHQ;
  } aCases[] = {
      {many(10, 30), {}, {}, {}, "0/0", 61, 0},
      {many(3, 30), many(2, 30), many(3, 30), many(2, 30), "0/1", 75, 75},
      {{}, {}, many(4, 30), many(4, 30), "1/1", 21, 151},
  };
  for (auto& c : aCases) {
    genotypeCall r = call(c.aTop1, c.aBot1, c.aTop2, c.aBot2);
    EXPECT_EQ(c.szCode, r.sCode);
    EXPECT_EQ(c.nGQ, r.nGenotypeQuality);
    EXPECT_EQ(c.nHQ, r.nHomoRefQuality);
  }
}

TEST(GenotypeModel, QualityListsAreSortedAndAveraged) {
  qualityList l = makeList({10, 40, 20});
  qualityList lEmpty = makeList({});
  genotypesClass g(&l, &lEmpty, &lEmpty, &lEmpty, 'a', 'c', 0.001, nullptr, 1);
  // Constructing genotypesClass reorders the list given to it in place, highest quality first.
  EXPECT_EQ(40, l[0]);
  EXPECT_EQ(20, l[1]);
  EXPECT_EQ(10, l[2]);
  // An empty list still gives a finite logarithm rather than log(0) or log(1).
  EXPECT_DOUBLE_EQ(log(0.99999999999), dGetLogEpsilonBar(&lEmpty));
  // The sorted qualities are weighted 1, 0.85 and 0.85 squared: (40 + 17 + 7.225) / 2.5725, about
  // 24.97. Multiplying by -ln(10)/10 gives the natural log of the error rate 10^(-Q/10) for that
  // averaged quality.
  const double dQ = (40 + 0.85 * 20 + 0.85 * 0.85 * 10) / (1 + 0.85 + 0.85 * 0.85);
  EXPECT_NEAR(-(log(10.0) / 10.0) * dQ, dGetLogEpsilonBar(&l), 1e-12);
  // no errors possible beyond all of them
  EXPECT_EQ(0.0, dGetBetaBar(7, 7, -2.3));
  EXPECT_EQ(1.0L, ldGetBetaBarDifferenceByPowerSeries(7, 7, -2.3));
  // the power series equals the direct subtraction where that is precise
  testing::internal::CaptureStdout();
  // Standard output is captured around these two calls so anything they print stays out of the
  // test log.
  const long double ldSeries = ldGetBetaBarDifferenceByPowerSeries(30, 3, log(0.05));
  const long double ldDirect = ldGetBetaBarDifferenceBySubtraction(30, 3, log(0.05));
  testing::internal::GetCapturedStdout();
  EXPECT_NEAR((double)ldDirect, (double)ldSeries, 1e-12);
  // ln 10 - 5 ln 2 is ln(10/32).
  EXPECT_NEAR(log(10.0) - 5 * log(2.0), dGetLogAlphaPrime(5, 2), 1e-12);
}

// Qualities of 0 would make the error rate 1: they count as 1, so a column
// whose disagreeing bases all have quality 0 gets a call and no failure.
TEST(GenotypeModel, ZeroQualitiesAndDeepColumnsStayFinite) {
  // Two disagreeing bases of quality 0 on one strand against eight agreeing bases at 30.
  genotypeCall r = call(many(5, 30), many(3, 30), many(2, 0), {});
  EXPECT_EQ("0/0", r.sCode);
  EXPECT_GE(r.nGenotypeQuality, 0);
  // a deep homozygous-alternative column: the homo-ref quality saturates
  r = call({}, {}, many(60, 40), many(60, 40));
  EXPECT_EQ("1/1", r.sCode);
  EXPECT_EQ(90, r.nGenotypeQuality);
  EXPECT_EQ(255, r.nHomoRefQuality);
  // 600 reference bases give the same genotype quality of 90 as the deep alternative column.
  r = call(many(300, 40), many(300, 40), {}, {});
  EXPECT_EQ("0/0", r.sCode);
  EXPECT_EQ(90, r.nGenotypeQuality);
}
