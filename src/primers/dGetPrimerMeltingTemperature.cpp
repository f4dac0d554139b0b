#include "dGetPrimerMeltingTemperature.h"

#include <cmath>

#include "baseTables.h"
#include "modelParameters.h"
#include "sorvelParameters.h"

namespace {

// Tenths of kcal/mol and of cal/(K mol), by first and second base of a
// neighbouring pair (a c g t).
const int nEnthalpy[4][4] = {{91, 65, 78, 86}, {58, 110, 119, 78}, {56, 111, 110, 65}, {60, 56, 58, 91}};
const int nEntropy[4][4] = {{240, 173, 208, 239}, {129, 266, 278, 208}, {135, 267, 266, 173}, {169, 135, 129, 240}};

inline int nBase(char c) {
  const int n = nNumberFromBase[(unsigned char)c];
  return n >= 0 && n < 4 ? n : 0;
}

}  // namespace

double dGetEnthalpy(const char* szBases, int nLength) {
  int nSum = 0;
  for (int i = 0; i + 1 < nLength; ++i) nSum += nEnthalpy[nBase(szBases[i])][nBase(szBases[i + 1])];
  return -0.1 * nSum;
}

double dGetEntropy(const char* szBases, int nLength) {
  int nSum = 108;  // initiation
  for (int i = 0; i + 1 < nLength; ++i) nSum += nEntropy[nBase(szBases[i])][nBase(szBases[i + 1])];
  return -0.1 * nSum;
}

double dGetPrimerMeltingTemperature(const char* szBases, int nLength) {
  const sorvelParameters* pCP = pModelParameters();
  // dGetEnthalpy and dGetEntropy in one pass over the pairs
  int nSumH = 0;
  int nSumS = 108;
  if (nLength > 1) {
    int nFirst = nBase(szBases[0]);
    for (int i = 1; i < nLength; ++i) {
      const int nSecond = nBase(szBases[i]);
      nSumH += nEnthalpy[nFirst][nSecond];
      nSumS += nEntropy[nFirst][nSecond];
      nFirst = nSecond;
    }
  }
  const double dDeltaH = -0.1 * nSumH;
  const double dDeltaS = -0.1 * nSumS;
  // the terms of the concentrations, worked out again only when they change
  thread_local double dConcentration = 0.0, dSalt = 0.0, dConcentrationTerm = 0.0, dSaltTerm = 0.0;
  thread_local bool bTermsSet = false;
  if (!bTermsSet || pCP->dPrimersDNAConcentrationNanomolar_ != dConcentration ||
      pCP->dPrimersSaltConcentrationMillimolar_ != dSalt) {
    dConcentration = pCP->dPrimersDNAConcentrationNanomolar_;
    dSalt = pCP->dPrimersSaltConcentrationMillimolar_;
    dConcentrationTerm = 1.987 * log(dConcentration / 4000000000.0);
    dSaltTerm = 16.6 * log10(dSalt / 1000.0);
    bTermsSet = true;
  }
  return 1000.0 * dDeltaH / (dDeltaS + dConcentrationTerm) - 273.15 + dSaltTerm;
}
