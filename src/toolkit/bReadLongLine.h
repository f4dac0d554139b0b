#ifndef BREADLONGLINE_H
#define BREADLONGLINE_H

#include <cstdio>

#include "rwcstring.h"

// Reads the next line of any length, its newline included, into soLine,
// reusing and growing its buffer. Returns false only on a read error; at the
// end of the file returns true with what was left (empty when nothing).
bool bReadLongLine(RWCString& soLine, FILE* pFile);

// The same, but returns false at the end of the file; a last line without
// newline is still stored in soLine.
bool bReadLongLine2(RWCString& soLine, FILE* pFile);

// The next line of any length, its newline included; false only at the end
// of the file or on a read error, so that a last line without a newline is a
// line like the others.
bool bReadNextWholeLine(RWCString& soLine, FILE* pFile);

#endif
