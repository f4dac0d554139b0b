#ifndef READTYPES_H
#define READTYPES_H

// How a read was primed (read type 0..4) and the one-byte strand and
// chemistry code (1, 2, 4, 8) used by automatic finishing.

#include "rwcstring.h"

const char* szGetReadType2(int nType);
const char* szGetReadType3(int nType);
int nGetReadTypeFromReadName(const RWCString& soReadName);
bool bIsTopStrandRead(unsigned char ucCode);
unsigned char ucGetReadType(int nIndex);

#endif
