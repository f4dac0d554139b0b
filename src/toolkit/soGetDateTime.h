#ifndef SOGETDATETIME_H
#define SOGETDATETIME_H

#include <ctime>

#include "rwcstring.h"

// The local date and time: type 1 "%y/%m/%d %H:%M:%S" (reports),
// type 3 "%y%m%d.%H%M%S" (file names), any other "%y%m%d:%H%M%S" (tags).
RWCString soGetDateTime(int nType);

// The same forms for a given time; soGetDateTime formats the current time.
RWCString soFormatDateTime(time_t tWhen, int nType);

#endif
