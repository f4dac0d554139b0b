#include "randIntWithin.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "vek_exception.h"

bool bRandGenSeeded = false;

int randIntWithin(int nLb, int nUb) {
  VEK_ASSERT(nLb <= nUb);

  if (!bRandGenSeeded) {
    srand48(static_cast<long>(time(nullptr)));
    bRandGenSeeded = true;
  }

  const double dRandom = drand48();
  // Rounding with floor (not truncation toward zero) keeps negative bounds
  // inside the range; the span is computed in double so it cannot overflow.
  const double dOffset =
      std::floor(dRandom * (static_cast<double>(nUb) - static_cast<double>(nLb)) + 0.5);
  const long lResult = static_cast<long>(nLb) + static_cast<long>(dOffset);
  return static_cast<int>(lResult > nUb ? nUb : lResult);
}
