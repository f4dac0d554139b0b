/*
 * Passes the name's bytes to unlink and returns its result unchanged.
 */
#include "nDeleteFile.h"

#include <unistd.h>

int nDeleteFile(const RWCString& soName) { return unlink(soName.data()); }
