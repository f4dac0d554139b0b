/*
 * Refuses a double beyond FLT_MAX, such as 1e+39, before narrowing to float.
 */
#include "bIsNumericFloat.h"

#include <cfloat>
#include <cmath>

#include "bIsNumericDouble.h"

bool bIsNumericFloat(const RWCString& s, float& f) {
  double d = 0.0;
  if (!bIsNumericDouble(s, d)) return false;
  if (std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
  f = static_cast<float>(d);
  return true;
}
