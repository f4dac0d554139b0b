/*
 * Finds the integer with bFindIntegerWithWhitespace and converts it with strtol, refusing any
 * value that sets ERANGE.
 */
#include "bIsNumericLongMaybeWithWhitespace.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "bIsNumericMaybeWithWhitespace.h"

bool bIsNumericLongMaybeWithWhitespace(const RWCString& s, long& l) {
  size_t nStart = 0;
  size_t nLength = 0;
  if (!bFindIntegerWithWhitespace(s, nStart, nLength)) return false;
  // Copying only the sign and digits keeps surrounding whitespace out of strtol.
  const std::string soNumber(s.data() + nStart, nLength);
  errno = 0;
  const long lValue = std::strtol(soNumber.c_str(), nullptr, 10);
  if (errno == ERANGE) return false;
  l = lValue;
  return true;
}
