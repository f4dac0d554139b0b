#ifndef FILGETUNIQUEFILENAME_H
#define FILGETUNIQUEFILENAME_H

#include <ctime>

#include "filename.h"

// soPrefix, ".", the local date ("%y%m%d"), ".", the local time
// ("%H%M%S"): run.100307.080509. A name that this process has already
// handed out, or that exists, gets "_2", "_3", ... appended, so two calls
// in the same second never return the same name.
FileName filGetUniqueFilename(const RWCString& soPrefix);

// The same for a given time.
FileName filGetUniqueFilename(const RWCString& soPrefix, time_t tWhen);

#endif
