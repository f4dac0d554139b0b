#ifndef SOGETERRNO_H
#define SOGETERRNO_H

#include "rwcstring.h"

// The system's text for the current errno, then " (errno = N)".
RWCString soGetErrno();

#endif
