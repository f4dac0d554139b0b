/*
 * Writes NUL over each trailing blank from the end backwards: "ab" followed by a blank and a
 * newline returns 2.
 */
#include "nStripTrailingWhitespace.h"

#include <cctype>
#include <cstring>

int nStripTrailingWhitespace(char* sz) {
  size_t nLength = std::strlen(sz);
  while (nLength > 0 && isspace(static_cast<unsigned char>(sz[nLength - 1]))) {
    sz[nLength - 1] = '\0';
    --nLength;
  }
  return static_cast<int>(nLength);
}
