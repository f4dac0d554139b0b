#ifndef MODELPARAMETERS_H
#define MODELPARAMETERS_H

// The parameter object as the contig analyses read it. In a run it is the
// process-wide object that start-up built. Without one (unit tests, tools
// that use the model alone) it is a private object holding the built-in
// defaults of every setting, made on first use and kept for the process;
// callers may change its values like those of the real object.

#include <cstdio>

class sorvelParameters;

// The run modes the model's analyses tell apart (indexes of the run-mode
// table).
const int nModelRunModeEditor = 1;
const int nModelRunModePelorun = 2;
const int nModelRunModeAutoReport = 4;

sorvelParameters* pModelParameters();

// The run's output file: the parameter object's output stream, standard
// output when none is set.
FILE* pModelRunOutput();

#endif
