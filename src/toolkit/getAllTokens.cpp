#include "getAllTokens.h"

#include <cctype>

int nCountTokensOfString(const RWCString& s) {
  const char* sz = s.data();
  const size_t nLength = s.length();
  int nTokens = 0;
  bool bAfterSeparator = true;
  for (size_t n = 0; n < nLength; ++n) {
    // The tokenizer separates at whitespace and at NUL bytes alike.
    const bool bSeparator = sz[n] == '\0' || isspace(static_cast<unsigned char>(sz[n])) != 0;
    if (!bSeparator && bAfterSeparator) ++nTokens;
    bAfterSeparator = bSeparator;
  }
  return nTokens;
}
