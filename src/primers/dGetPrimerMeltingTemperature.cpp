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
  const double dDeltaH = dGetEnthalpy(szBases, nLength);
  const double dDeltaS = dGetEntropy(szBases, nLength);
  const double dConcentrationTerm = 1.987 * log(pCP->dPrimersDNAConcentrationNanomolar_ / 4000000000.0);
  const double dSaltTerm = 16.6 * log10(pCP->dPrimersSaltConcentrationMillimolar_ / 1000.0);
  return 1000.0 * dDeltaH / (dDeltaS + dConcentrationTerm) - 273.15 + dSaltTerm;
}
