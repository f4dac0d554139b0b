#ifndef TAGTEXT_H
#define TAGTEXT_H

#include "rwcstring.h"

// printf-style text of any length, for messages and record lines.
RWCString soTagFormat(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));

#endif
