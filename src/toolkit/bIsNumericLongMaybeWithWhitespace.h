#ifndef BISNUMERICLONGMAYBEWITHWHITESPACE_H
#define BISNUMERICLONGMAYBEWITHWHITESPACE_H

#include "rwcstring.h"

// bIsNumericMaybeWithWhitespace for a long: the value must fit in a long.
bool bIsNumericLongMaybeWithWhitespace(const RWCString& s, long& l);

#endif
