#ifndef BISNUMERICANDCONVERT_H
#define BISNUMERICANDCONVERT_H

#include "rwcstring.h"

// True when s is an optional minus sign followed by one or more digits and
// the value fits in an int; n then receives the value.
bool bIsNumericAndConvert(const RWCString& s, int& n);

#endif
