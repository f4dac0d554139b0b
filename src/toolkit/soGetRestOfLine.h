#ifndef SOGETRESTOFLINE_H
#define SOGETRESTOFLINE_H

#include "rwcstring.h"

// The NUL-terminated line from position nPos on, without its leading
// blanks (tabs stay) and without a final line feed. A position beyond the
// end of the line gives the empty string.
RWCString soGetRestOfLine(const char* szLine, int nPos);

#endif
