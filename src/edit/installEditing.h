#ifndef INSTALLEDITING_H
#define INSTALLEDITING_H

// Gives the program what this library provides to the layers below it: the
// journal replay at the editor's start-up (and its test seam), and the run
// modes -changeConsensus and -fixConsensus.
void installEditing();

#endif
