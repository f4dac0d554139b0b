#ifndef BATCHSTARTUP_H
#define BATCHSTARTUP_H

// The shared start of the batch modes that work on one assembly, the batch
// log file with its pointer file "auto.fof", and the write lock that keeps
// two read-write processes out of one project directory.

#include <cstdio>
#include <ctime>

#include "filename.h"
#include "rwcstring.h"

// Prepares a batch mode and opens its assembly: output to standard output,
// no interactive boxes, the application object, the phd directory check,
// the write lock, then the assembly. Failures end the process in the
// called steps.
void automatedSorvelInit(const FileName& filAceFile);

// The ace file name without any ".fasta.screen." tail: what the log file's
// name begins with.
RWCString soLogFileStem(const RWCString& soAceFile);

// The log file's name for an ace file at a moment: the ace file name without
// any ".fasta.screen." tail, a dot, the date as yymmdd, a dot, the time as
// HHMMSS, and ".out".
RWCString soMakeLogFileName(const RWCString& soAceFile, time_t tNow);

// Creates the log file of a run started at tNow: the name above, or, when
// a run of the same second has it already, the next free one with "_2",
// "_3", ... after the time (proj.201214.223005_2.out). The name is taken
// exclusively, so two processes never get the same one. Returns the file
// open for writing and its name; null, with errno set, when it cannot be
// created.
FILE* pCreateDatedLogFile(const RWCString& soAceFile, time_t tNow, RWCString& soLogFileName);

// Creates the log file, makes it both output files of the run, and writes
// its name as the one line of "auto.fof". Throws InputDataError when either
// file cannot be opened; a failed write of "auto.fof" throws
// SysRequestFailed and leaves the old "auto.fof" as it was.
void openLogFiles(const FileName& filAceFile);

// Writes the log file's name as the one line of "auto.fof", replacing the
// old file only once the new one is whole. Throws as openLogFiles does.
void writeAutoFof(const RWCString& soLogFileName);

// The name of the file that carries the write lock.
extern const char szWriteLockFileName[];

// Takes the write lock when the setting asks for it and the process may
// write; ends the process with status 1 when another process holds it.
void maybeTerminateIfAnotherReadWriteSorvel();

#endif
