#ifndef BREAKINTOSHORTERLINES_H
#define BREAKINTOSHORTERLINES_H

#include "rwcstring.h"

// Wraps text in place so that no line holds nWidth or more characters: a
// line is broken at its last blank (blanks after the break are dropped),
// or, when it has none, in front of its nWidth-th character. Line feeds
// already in the text end lines. A width below 2 leaves the text as it is.
void breakIntoShorterLines(RWCString& text, int nWidth);

#endif
