#ifndef BISNUMERIC_H
#define BISNUMERIC_H

#include "rwcstring.h"

// True when s is all digits, or minus signs followed by at least one digit
// and nothing else. The empty text is not numeric.
bool bIsNumeric(const RWCString& s);

#endif
