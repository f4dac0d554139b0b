#ifndef BATCHSAVING_H
#define BATCHSAVING_H

// Small operations that end batch modes and guard the start of a run.

#include "filename.h"

// The name a batch save writes to: the next version of the opened file when
// filNewAceFile is empty, then one above the highest version of that name
// in the directory it names (the current directory when none).
FileName filChooseNewAceFileName(const FileName& filAceFile, const FileName& filNewAceFile);

// Writes the current assembly under a numbered version that does not exist
// yet: the next version of the opened file when filNewAceFile is empty,
// then one above the highest version of that name in its directory. The
// name written is returned in filNewAceFile (without a directory part).
void saveAssembly(const FileName& filAceFile, FileName& filNewAceFile);

// Replaces the contents of the file named by the setting
// sorvel.newAceFileFOF with the ace file name and a newline.
void writeNewAceFileNameToFile(const FileName& filNewAceFile);

// Returns when the parent directory holds a readable phd_dir or
// phdball_dir; otherwise shows why and ends the process with status 255.
void terminateIfNoPhdDir();

#endif
