#ifndef EXITSORVEL_H
#define EXITSORVEL_H

#include <cstdio>

// Ends the process with the status, after flushing every output stream so
// that no line written before is lost. A run that would end with status 0
// but lost output (standard output, or a file registered below) ends with
// status 1 instead.
[[noreturn]] void exitSorvel(int nStatus);

// Registers a file that the run writes until it ends (a batch log file): it
// is flushed, closed and checked for write errors when the process ends.
void checkOutputFileAtExit(FILE* pFile, const char* szName);

#endif
