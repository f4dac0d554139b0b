#ifndef SOMAKENUMBERWITHKMG_H
#define SOMAKENUMBERWITHKMG_H

#include "rwcstring.h"

// A short text for lValue: 1K, 1.5K, 2M, 3G, ... where one decimal is exact,
// otherwise the number with thousands commas. Units are powers of 1000.
RWCString soMakeNumberWithKMG(long lValue);

#endif
