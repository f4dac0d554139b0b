#ifndef PRINTTIME_H
#define PRINTTIME_H

#include <ctime>

#include "rwcstring.h"

// Writes soLabel and the time since the previous report (or since the
// start of the run) on stderr, as seconds up to 60 and as minutes:seconds
// beyond, then restarts the clock.
void printTime(const RWCString& soLabel);

// The line printTime writes for lSeconds: "label 60\n", "label 1:01\n".
RWCString soFormatElapsedTime(const RWCString& soLabel, long lSeconds);

#endif
