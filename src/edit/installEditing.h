#ifndef INSTALLEDITING_H
#define INSTALLEDITING_H

#include "commandLine.h"

// Gives the program what this library provides to the layers below it: the
// journal replay at the editor's start-up (and its test seam).
void installEditing();

// The run modes -changeConsensus and -fixConsensus.
void runChangeConsensus(const commandLineOptions& options);
void runFixConsensus(const commandLineOptions& options);

#endif
