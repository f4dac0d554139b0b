#ifndef BISNUMERICMAYBEWITHWHITESPACE_H
#define BISNUMERICMAYBEWITHWHITESPACE_H

#include "rwcstring.h"

// True when s is an integer with an optional sign, preceded by blanks or
// tabs and followed by blanks, tabs, carriage returns or line feeds, and
// the value fits in an int; n then receives the value.
bool bIsNumericMaybeWithWhitespace(const RWCString& s, int& n);

// Finds the integer of such a text: returns false when s does not have
// that shape; otherwise stores the start and length of the sign and digits.
bool bFindIntegerWithWhitespace(const RWCString& s, size_t& nStart, size_t& nLength);

#endif
