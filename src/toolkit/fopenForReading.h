#ifndef FOPENFORREADING_H
#define FOPENFORREADING_H

#include <cstdio>

// fopen(szPath, "r") that also refuses a directory (null, errno EISDIR):
// fopen opens one, and its reads then fail as if the file were empty, so
// that a reader would report a premature end instead of the real trouble.
FILE* fopenForReading(const char* szPath);

#endif
