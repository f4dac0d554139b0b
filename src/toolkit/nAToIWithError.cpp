/*
 * Wraps strtol, telling a full conversion (1) apart from leftover text or overflow (2), and clamps
 * an overflow to the int range.
 */
#include "nAToIWithError.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

int nAToIWithError(const char* szText, int& nOut) {
  char* pEnd = nullptr;
  errno = 0;
  const long lValue = std::strtol(szText, &pEnd, 10);
  const bool bOutOfRange = errno == ERANGE || lValue < INT_MIN || lValue > INT_MAX;
  if (bOutOfRange) {
    nOut = lValue < 0 ? INT_MIN : INT_MAX;
    return 2;
  }
  nOut = static_cast<int>(lValue);
  return *pEnd == '\0' ? 1 : 2;
}
