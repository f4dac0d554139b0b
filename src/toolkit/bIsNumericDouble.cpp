/*
 * Checks that stripped text has a strict decimal shape, then converts it with strtod. Conversion
 * runs only after the syntax test passes, so strtod never sees forms such as hex or inf.
 */
#include "bIsNumericDouble.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

size_t nSkipDigits(const char* sz, size_t nPos, size_t nLength) {
  while (nPos < nLength && isdigit(static_cast<unsigned char>(sz[nPos]))) ++nPos;
  return nPos;
}

}  // namespace

bool bIsDecimalNumberSyntax(const char* sz, size_t nLength) {
  size_t nPos = 0;
  // One sign is allowed, then digits, an optional point, and further digits.
  if (nPos < nLength && (sz[nPos] == '+' || sz[nPos] == '-')) ++nPos;

  const size_t nIntegerStart = nPos;
  nPos = nSkipDigits(sz, nPos, nLength);
  const bool bIntegerDigits = nPos > nIntegerStart;

  bool bPoint = false;
  if (nPos < nLength && sz[nPos] == '.') {
    bPoint = true;
    ++nPos;
  }
  const size_t nFractionStart = nPos;
  nPos = nSkipDigits(sz, nPos, nLength);
  const bool bFractionDigits = nPos > nFractionStart;

  if (!bIntegerDigits) {
    // Only the form ".5" (with its sign) is left: no exponent allowed.
    return bPoint && bFractionDigits && nPos == nLength;
  }
  // "5" and "5." end here; "5.25e+1" goes on to the exponent.
  if (nPos == nLength) return true;

  // An exponent with a required sign and at least one digit.
  if (sz[nPos] != 'e' && sz[nPos] != 'E') return false;
  ++nPos;
  // The exponent sign is required, so "1e5" is refused while "1e+5" is accepted.
  if (nPos >= nLength || (sz[nPos] != '+' && sz[nPos] != '-')) return false;
  ++nPos;
  const size_t nExponentStart = nPos;
  nPos = nSkipDigits(sz, nPos, nLength);
  return nPos > nExponentStart && nPos == nLength;
}

bool bIsNumericDouble(const RWCString& s, double& d) {
  const char* sz = s.data();
  size_t nStart = 0;
  size_t nEnd = s.length();
  while (nStart < nEnd && isspace(static_cast<unsigned char>(sz[nStart]))) ++nStart;
  while (nEnd > nStart && isspace(static_cast<unsigned char>(sz[nEnd - 1]))) --nEnd;
  if (nStart == nEnd) return false;
  if (!bIsDecimalNumberSyntax(sz + nStart, nEnd - nStart)) return false;

  // The copy limits strtod to the stripped text.
  const std::string soText(sz + nStart, nEnd - nStart);
  errno = 0;
  const double dValue = std::strtod(soText.c_str(), nullptr);
  // Only overflow to infinity is refused; an underflow that sets ERANGE with a tiny value is still
  // accepted.
  if (errno == ERANGE && std::isinf(dValue)) return false;
  d = dValue;
  return true;
}
