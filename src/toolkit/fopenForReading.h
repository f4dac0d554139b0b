#ifndef FOPENFORREADING_H
#define FOPENFORREADING_H

#include <cstdio>

// fopen(szPath, "r") of a regular file only. A directory is refused (null,
// errno EISDIR): fopen opens one, and its reads then fail as if the file
// were empty, so that a reader would report a premature end instead of the
// real trouble. A FIFO, socket or device is refused too (null, errno
// EINVAL) without being waited on: fopen of a FIFO waits for a writer for
// good.
FILE* fopenForReading(const char* szPath);

#endif
