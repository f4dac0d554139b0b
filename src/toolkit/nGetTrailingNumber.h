#ifndef NGETTRAILINGNUMBER_H
#define NGETTRAILINGNUMBER_H

#include "rwcstring.h"

// The number formed by the digits at the end of name (Contig12 gives 12);
// -1 when name does not end in a digit or when that number does not fit
// in an int.
int nGetTrailingNumber(const RWCString& name);

#endif
