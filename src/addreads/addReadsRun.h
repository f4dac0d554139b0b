#ifndef ADDREADSRUN_H
#define ADDREADSRUN_H

// Small shared pieces of the batch add-reads modes.

#include <cstdio>

#include "filename.h"
#include "rwcstring.h"

// The run's output stream: the log (or standard output, which the batch
// start-up makes it) when there is one, else what the run-mode start-up
// chose, else standard error.
FILE* pAddReadsOutput();
// Writes the text to the run's output stream and flushes it.
void writeToRunOutput(const RWCString& soText);

// The name a batch add-reads mode saves to: filNewAceFile when given;
// otherwise the next numbered version of the ace file, and the next after
// that as long as a file of that name exists.
FileName filAddReadsNewAceFile(const FileName& filAceFile, const FileName& filNewAceFile);

// The message of an escaping failure, written to the run's output unless
// it was already shown.
class ExceptionBase;
void reportFailureToRunOutput(const ExceptionBase& e);

// Reads the base caller's calls of a new read from its own phd file.
class LocatedFragment;
void readCallsOfNewReadFromItsPhdFile(LocatedFragment* pLocFrag);

// Where users get this program's scripts, named in the messages that ask
// for a newer script.
extern const char* const szSorvelDistributionSite;

// Rings the terminal bell the way the batch add-reads modes end: 100 times
// six BEL characters on standard error.
void ringBellsOnStandardError();

#endif
