/*
 * Locates a signed integer padded by whitespace, then converts it to an int. The finder gives
 * start and length, and the converters parse only that span.
 */
#include "bIsNumericMaybeWithWhitespace.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

bool bFindIntegerWithWhitespace(const RWCString& s, size_t& nStart, size_t& nLength) {
  const char* sz = s.data();
  const size_t nTotal = s.length();
  size_t nPos = 0;
  while (nPos < nTotal && (sz[nPos] == ' ' || sz[nPos] == '\t')) ++nPos;
  const size_t nNumberStart = nPos;
  if (nPos < nTotal && (sz[nPos] == '+' || sz[nPos] == '-')) ++nPos;
  const size_t nDigitsStart = nPos;
  while (nPos < nTotal && isdigit(static_cast<unsigned char>(sz[nPos]))) ++nPos;
  // A sign with no digits, or no digits at all, is refused.
  if (nPos == nDigitsStart) return false;
  const size_t nNumberEnd = nPos;
  while (nPos < nTotal &&
         (sz[nPos] == ' ' || sz[nPos] == '\t' || sz[nPos] == '\r' || sz[nPos] == '\n'))
    ++nPos;
  // Any other character after the trailing whitespace refuses the whole text, for example "12 3".
  if (nPos != nTotal) return false;
  nStart = nNumberStart;
  nLength = nNumberEnd - nNumberStart;
  return true;
}

bool bIsNumericMaybeWithWhitespace(const RWCString& s, int& n) {
  size_t nStart = 0;
  size_t nLength = 0;
  if (!bFindIntegerWithWhitespace(s, nStart, nLength)) return false;
  const std::string soNumber(s.data() + nStart, nLength);
  errno = 0;
  const long lValue = std::strtol(soNumber.c_str(), nullptr, 10);
  // strtol's own range is checked first, then int's, since long may be wider than int.
  if (errno == ERANGE || lValue < INT_MIN || lValue > INT_MAX) return false;
  n = static_cast<int>(lValue);
  return true;
}
