#ifndef BISNUMERIC_H
#define BISNUMERIC_H

#include "rwcstring.h"

// True when s is empty, all digits, or minus signs followed by at least one
// digit and nothing else. The empty text is numeric: a reader that converts
// it takes 0.
bool bIsNumeric(const RWCString& s);

#endif
