#include "bIsNumeric.h"

#include <cctype>

bool bIsNumeric(const RWCString& s) {
  const size_t nLength = s.length();
  const char* sz = s.data();
  size_t n = 0;
  while (n < nLength && sz[n] == '-') ++n;
  // At least one digit after the minus signs, and only digits.
  if (n == nLength) return false;
  for (; n < nLength; ++n)
    if (!isdigit(static_cast<unsigned char>(sz[n]))) return false;
  return true;
}
