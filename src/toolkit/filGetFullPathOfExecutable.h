#ifndef FILGETFULLPATHOFEXECUTABLE_H
#define FILGETFULLPATHOFEXECUTABLE_H

#include "filename.h"

// The path under which the running program can be found, worked out from
// the name it was invoked by: that name itself when it begins with "/",
// the current directory and the name when it holds a "/", otherwise the
// first directory of PATH that holds it. Empty when it is not found.
FileName filGetFullPathOfExecutable();

// The same for a given invocation name.
FileName filGetFullPathOfExecutable(const RWCString& soInvocationName);

#endif
