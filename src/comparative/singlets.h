#ifndef SINGLETS_H
#define SINGLETS_H

#include "filename.h"
#include "rwcstring.h"
#include "rwtvalorderedvector.h"

class Assembly;

// The phd files of the phd directory (names ending ".phd." and a number)
// whose read is not in the open assembly, with their read names, in the
// order the directory lists them. A directory that cannot be opened is an
// input error.
void getAllSinglets(RWTValOrderedVector<FileName>& aPhdFiles, RWTValOrderedVector<RWCString>& aReadNames);
// The same for a given assembly.
void getAllSingletsOf(Assembly* pAssembly, RWTValOrderedVector<FileName>& aPhdFiles,
                      RWTValOrderedVector<RWCString>& aReadNames);

// Forgets the singlets found so far (a new run of the sections looks again).
void forgetSinglets();

#endif
