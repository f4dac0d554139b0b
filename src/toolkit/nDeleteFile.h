#ifndef NDELETEFILE_H
#define NDELETEFILE_H

#include "rwcstring.h"

// unlink: 0 on success, -1 (errno set) on failure. Reports nothing.
int nDeleteFile(const RWCString& soName);

#endif
