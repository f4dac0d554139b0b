/*
 * Returns the rest of a NUL-terminated line from nPos on, with leading blanks skipped and one
 * final line feed dropped. szLine must not be null.
 */
#include "soGetRestOfLine.h"

#include <cstring>

RWCString soGetRestOfLine(const char* szLine, int nPos) {
  const size_t nLineLength = std::strlen(szLine);
  if (nPos < 0 || static_cast<size_t>(nPos) >= nLineLength) return RWCString("");
  const char* p = szLine + nPos;
  while (*p == ' ') ++p;
  size_t nLength = std::strlen(p);
  if (nLength > 0 && p[nLength - 1] == '\n') --nLength;
  return RWCString(p, nLength);
}
