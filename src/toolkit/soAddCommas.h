#ifndef SOADDCOMMAS_H
#define SOADDCOMMAS_H

#include "rwcstring.h"

// Decimal text of lValue with a comma every three digits from the right.
// Numbers of at most four digits and negative numbers get no commas.
RWCString soAddCommas(long lValue);

#endif
