#ifndef COPYFILES_H
#define COPYFILES_H

#include "filename.h"

// Copies the bytes of filSource into filDestination. A regular destination
// is written to a temporary file in its directory and renamed over the old
// one at the end, so a failed copy leaves the old destination as it was.
// Throws InputDataError when either file cannot be opened and
// SysRequestFailed when reading, writing or closing fails.
void copyFiles(const FileName& filSource, const FileName& filDestination);

#endif
