#ifndef GENOTYPESCLASS_H
#define GENOTYPESCLASS_H

// The genotype likelihood model behind the SNP calls. At one consensus
// column the reads show two base types, type 1 (the consensus base) and type
// 2 (the chosen alternative). From the qualities of each type on each strand
// the model scores homozygous reference, homozygous alternative and
// heterozygous, on the quality scale (-10 log10 of a probability), and gives
// the best genotype, its quality and the homozygous-reference quality.
//
// Errors at one site are treated as dependent: the j-th error (qualities in
// decreasing order) counts with weight 0.85^min(j, 20), and the binomial
// factor is replaced by a correction built from upper-tail ratios of the
// binomial distribution at the site's average error rate.

#include "rwcstring.h"
#include "rwtvalorderedvector.h"

class Contig;

typedef RWTValOrderedVector<unsigned char> qualityList;

class genotypesClass {
 public:
  double dLogEpsilonBarTopStrandBaseType1_;
  double dLogEpsilonBarBotStrandBaseType1_;
  double dLogEpsilonBarTopStrandBaseType2_;
  double dLogEpsilonBarBotStrandBaseType2_;
  qualityList* pQualitiesTopStrandBaseType1_;
  qualityList* pQualitiesBotStrandBaseType1_;
  qualityList* pQualitiesTopStrandBaseType2_;
  qualityList* pQualitiesBotStrandBaseType2_;
  char cRefBase_;
  char cAltBase_;
  double dR_;  // prior rate of a polymorphic site
  double dC_;  // 10 / ln 10: natural logarithms to quality-scale units
  Contig* pContig_;
  int nConsPos_;

  // Sorts the four lists in place into decreasing quality; the lists stay
  // the caller's.
  genotypesClass(qualityList* pTopStrandBaseType1, qualityList* pBotStrandBaseType1,
                 qualityList* pTopStrandBaseType2, qualityList* pBotStrandBaseType2, char cRefBase, char cAltBase,
                 double dR, Contig* pContig, int nConsPos);

  // The genotype code ("0/0", "1/1" or "0/1"), its quality (0..90) and the
  // homozygous-reference quality (0..255, saturating).
  void getGenotype(unsigned char& ucGenotypeQuality, unsigned char& ucHomoRefQuality, RWCString& soGenotype);

  double dGetLogAlpha(int nNTopStrand, int nNBotStrand, int nKTopStrand, int nKBotStrand, qualityList* pTop,
                      qualityList* pBot, double dLogEpsilonBarTop, double dLogEpsilonBarBot);
  double dGetLogAlphaOneStrand(int nN, int nK, qualityList* pQualities, double dLogEpsilonBar);
  double dGetLogC(int nN, int nK, double dLogEpsilonBar);

  // diagnostics
  double printLogC();
  void printBetaBar();
  void debugGenotype();

 private:
  void fillLogEpsilonBars();
};

// the genotype scores of the last getGenotype: homo-ref, homo-alt, het
extern double dQ[3];
extern const char* const aszGenotypeNames[3];
extern const char* const aszGenotypeCodes[3];

int nCompareQualities(const unsigned char* p1, const unsigned char* p2);
int nCompareQs(const int* p1, const int* p2);

double dGetLogEpsilonBar(qualityList* pQualities);
double dGetAlphaBarScaled(int nN, int nI, double dLogEpsilonBar, int nScale);
double dGetBetaBar(int nN, int nK, double dLogEpsilonBar);
long double ldGetBetaBarDifferenceByPowerSeries(int nN, int nK, double dLogEpsilonBar);
long double ldGetLogFactorial(int n);
double dGetLogAlphaPrime(int nN, int nK);

double dGetLogFactorial(int n);
double dGetAlphaBar(int nN, int nK, double dLogEpsilonBar);
double dGetLogAlphaBar(int nN, int nK, double dLogEpsilonBar);
long double ldGetBetaBarDifferenceBySubtraction(int nN, int nK, double dLogEpsilonBar);
double dGetBetaBarAnotherWay(int nN, int nK, double dLogEpsilonBar);

#endif
