#include "bIsNumeric.h"

#include <cctype>

bool bIsNumeric(const RWCString& s) {
  const size_t nLength = s.length();
  const char* sz = s.data();
  // The empty text is numeric (a number field left empty reads as 0).
  if (nLength == 0) return true;
  size_t n = 0;
  while (n < nLength && sz[n] == '-') ++n;
  // After minus signs at least one digit, and only digits.
  if (n == nLength) return false;
  for (; n < nLength; ++n)
    if (!isdigit(static_cast<unsigned char>(sz[n]))) return false;
  return true;
}
