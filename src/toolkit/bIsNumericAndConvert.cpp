/*
 * Parses an optional minus and one or more digits into an int, refusing empty text, a lone minus
 * and any value outside int.
 */
#include "bIsNumericAndConvert.h"

#include <cctype>
#include <climits>

bool bIsNumericAndConvert(const RWCString& s, int& n) {
  const size_t nLength = s.length();
  const char* sz = s.data();
  size_t nPos = 0;
  bool bNegative = false;
  if (nLength > 0 && sz[0] == '-') {
    bNegative = true;
    nPos = 1;
  }
  if (nPos >= nLength) return false;

  // Accumulate as a negative number so that INT_MIN is reachable.
  long long llValue = 0;
  for (; nPos < nLength; ++nPos) {
    const unsigned char c = static_cast<unsigned char>(sz[nPos]);
    if (!isdigit(c)) return false;
    llValue = llValue * 10 - (c - '0');
    if (llValue < static_cast<long long>(INT_MIN)) return false;
  }
  if (!bNegative) {
    if (-llValue > INT_MAX) return false;
    llValue = -llValue;
  }
  n = static_cast<int>(llValue);
  return true;
}
