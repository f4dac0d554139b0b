/*
 * Makes a short text for a long. A value with magnitude below 1000 is printed plainly. Otherwise
 * the value is shown in K, M or G when one decimal states it exactly, and with thousands commas
 * when it does not. Work is done on the unsigned magnitude, and the sign is put back as a leading
 * "-".
 */
#include "soMakeNumberWithKMG.h"

#include <cstdio>
#include <string>

#include "soAddCommas.h"

namespace {

// Commas for a magnitude that may exceed the range of long (the magnitude
// of the most negative long).
std::string soCommasForMagnitude(unsigned long ulMagnitude) {
  // This mirrors soAddCommas but works on an unsigned magnitude, so the magnitude of the most
  // negative long still formats correctly.
  if (ulMagnitude <= 9999UL) return std::to_string(ulMagnitude);
  std::string soDigits = std::to_string(ulMagnitude);
  std::string soResult;
  const size_t nDigits = soDigits.size();
  for (size_t n = 0; n < nDigits; ++n) {
    if (n > 0 && (nDigits - n) % 3 == 0) soResult += ',';
    soResult += soDigits[n];
  }
  return soResult;
}

// The quotient is printed with one decimal. Callers pass only magnitudes whose one-decimal form is
// exact in the K and M ranges, for example 1500 over 1000 gives "1.5".
std::string soOneDecimal(unsigned long ulMagnitude, float fUnit) {
  const float fQuotient = static_cast<float>(ulMagnitude) / fUnit;
  char szBuffer[64];
  std::snprintf(szBuffer, sizeof(szBuffer), "%.1f", static_cast<double>(fQuotient));
  return szBuffer;
}

}  // namespace

RWCString soMakeNumberWithKMG(long lValue) {
  if (lValue > -1000 && lValue < 1000) return RWCString(std::to_string(lValue).c_str());

  // Subtracting from 0UL gives the magnitude without negating lValue, which would overflow for the
  // most negative long.
  const unsigned long ulMagnitude =
      lValue < 0 ? 0UL - static_cast<unsigned long>(lValue) : static_cast<unsigned long>(lValue);
  std::string soText = lValue < 0 ? "-" : "";

  if (ulMagnitude < 1000000UL) {
    // Examples: 2000 gives "2K", 1500 gives "1.5K", 1234 gives "1,234".
    if (ulMagnitude % 1000UL == 0)
      soText += std::to_string(ulMagnitude / 1000UL) + "K";
    else if (ulMagnitude % 100UL == 0)
      soText += soOneDecimal(ulMagnitude, 1000.0f) + "K";
    else
      soText += soCommasForMagnitude(ulMagnitude);
  } else if (ulMagnitude < 1000000000UL) {
    if (ulMagnitude % 1000000UL == 0)
      soText += std::to_string(ulMagnitude / 1000000UL) + "M";
    else if (ulMagnitude % 100000UL == 0)
      soText += soOneDecimal(ulMagnitude, 1000000.0f) + "M";
    else
      soText += soCommasForMagnitude(ulMagnitude);
  } else {
    // In the G range, values that are not whole units always take one decimal, so any extra digits
    // are rounded away.
    if (ulMagnitude % 1000000000UL == 0)
      soText += std::to_string(ulMagnitude / 1000000000UL) + "G";
    else
      soText += soOneDecimal(ulMagnitude, 1000000000.0f) + "G";
  }
  return RWCString(soText.c_str());
}
