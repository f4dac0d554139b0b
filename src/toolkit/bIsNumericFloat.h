#ifndef BISNUMERICFLOAT_H
#define BISNUMERICFLOAT_H

#include "rwcstring.h"

// The test of bIsNumericDouble; f receives the value as a float. A value
// beyond the range of float is refused.
bool bIsNumericFloat(const RWCString& s, float& f);

#endif
