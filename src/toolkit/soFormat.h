#ifndef SOFORMAT_H
#define SOFORMAT_H

#include <cstdarg>

#include "rwcstring.h"

// printf-style text of any length: the result is measured first, then
// formatted into a buffer of exactly that size. A failed format gives an
// empty string.
RWCString soFormat(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
RWCString soFormatV(const char* szFormat, va_list args) __attribute__((format(printf, 1, 0)));

#endif
