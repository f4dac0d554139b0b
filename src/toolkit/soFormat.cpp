/*
 * Builds printf-style text of any length in two passes: measure, then format into a buffer of
 * exactly that size. soFormat is the variadic front end for soFormatV.
 */
#include "soFormat.h"

#include <cstdio>
#include <vector>

RWCString soFormatV(const char* szFormat, va_list args) {
  va_list argsForMeasure;
  // vsnprintf consumes the list it is given, so the measuring pass uses a copy and leaves args
  // intact for the second pass.
  va_copy(argsForMeasure, args);
  const int nLength = vsnprintf(nullptr, 0, szFormat, argsForMeasure);
  va_end(argsForMeasure);
  // A negative length means the format failed, and zero means empty text; both give an empty
  // string.
  if (nLength <= 0) return RWCString();
  // The extra byte holds the NUL that vsnprintf always writes.
  std::vector<char> aBuffer(static_cast<size_t>(nLength) + 1);
  vsnprintf(aBuffer.data(), aBuffer.size(), szFormat, args);
  return RWCString(aBuffer.data(), static_cast<size_t>(nLength));
}

RWCString soFormat(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  RWCString so = soFormatV(szFormat, args);
  va_end(args);
  return so;
}
