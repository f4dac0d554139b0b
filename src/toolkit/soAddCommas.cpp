/*
 * Formats a long in decimal and inserts a comma before every group of three digits counted from
 * the right. Values up to 9999, including every negative value, are returned without commas.
 */
#include "soAddCommas.h"

#include <string>

RWCString soAddCommas(long lValue) {
  std::string soDigits = std::to_string(lValue);
  if (lValue <= 9999) return RWCString(soDigits.c_str());

  std::string soResult;
  soResult.reserve(soDigits.size() + soDigits.size() / 3);
  const size_t nDigits = soDigits.size();
  for (size_t n = 0; n < nDigits; ++n) {
    // A comma goes before digit n when the digits left from n are a multiple of three. For 1234567
    // (seven digits) that is at n=1 and n=4, giving "1,234,567"; 10000 gives "10,000".
    if (n > 0 && (nDigits - n) % 3 == 0) soResult += ',';
    soResult += soDigits[n];
  }
  return RWCString(soResult.c_str());
}
