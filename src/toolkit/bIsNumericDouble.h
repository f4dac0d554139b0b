#ifndef BISNUMERICDOUBLE_H
#define BISNUMERICDOUBLE_H

#include "rwcstring.h"

// True when s without its surrounding whitespace is a decimal number:
// digits with an optional point and decimals (5, 5., 5.25), a point and
// decimals (.5), or the first form with a signed exponent (1e+5, 1.5E-3);
// each with an optional sign. A value beyond the range of double is
// refused. d receives the value.
bool bIsNumericDouble(const RWCString& s, double& d);

// The syntax test alone, on the stripped text szText of nLength characters.
bool bIsDecimalNumberSyntax(const char* szText, size_t nLength);

#endif
