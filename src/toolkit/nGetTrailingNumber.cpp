/*
 * Scans back over the final digits, then builds their value from left to right.
 */
#include "nGetTrailingNumber.h"

#include <cctype>
#include <climits>

int nGetTrailingNumber(const RWCString& name) {
  const char* sz = name.data();
  const size_t nLength = static_cast<size_t>(name.length());
  size_t nStart = nLength;
  while (nStart > 0 && isdigit(static_cast<unsigned char>(sz[nStart - 1]))) --nStart;
  if (nStart == nLength) return -1;

  long long llValue = 0;
  for (size_t n = nStart; n < nLength; ++n) {
    llValue = llValue * 10 + (sz[n] - '0');
    // Checked after every digit, so a long run such as 99999999999 stops with -1 before the value
    // grows further.
    if (llValue > INT_MAX) return -1;
  }
  return static_cast<int>(llValue);
}
