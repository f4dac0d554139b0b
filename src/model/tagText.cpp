/*
 * Formats printf-style text of any length by first measuring it with vsnprintf and then formatting
 * it into a buffer of exactly that size.
 */
#include "tagText.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

RWCString soTagFormat(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  va_list argsAgain;
  // The first vsnprintf uses up args, so the second pass needs its own copy.
  va_copy(argsAgain, args);
  const int nLength = vsnprintf(nullptr, 0, szFormat, args);
  va_end(args);
  if (nLength <= 0) {
    va_end(argsAgain);
    return RWCString();
  }
  std::vector<char> aBuffer(size_t(nLength) + 1);
  vsnprintf(aBuffer.data(), aBuffer.size(), szFormat, argsAgain);
  va_end(argsAgain);
  return RWCString(aBuffer.data(), size_t(nLength));
}
