/*
 * Counts each non-space character that follows a space or the start: "  ab c" gives 2.
 */
#include "nGetNumberOfTokens.h"

#include <cctype>

int nGetNumberOfTokens(const char* sz) {
  int nTokens = 0;
  bool bAfterWhitespace = true;
  for (const char* p = sz; *p; ++p) {
    const bool bWhitespace = isspace(static_cast<unsigned char>(*p)) != 0;
    if (!bWhitespace && bAfterWhitespace) ++nTokens;
    bAfterWhitespace = bWhitespace;
  }
  return nTokens;
}
