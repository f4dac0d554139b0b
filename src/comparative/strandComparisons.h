#ifndef STRANDCOMPARISONS_H
#define STRANDCOMPARISONS_H

// The bin of a relative area of the uncalled bases: -1.0 is bin 0, then
// bins 1..11 of width 0.1 from 0, anything else bin 12.
int nAreaBin(float a);
// The bins of the single-signal information, where -0.1 <= a < 0 is bin 0 too.
int nAreaBinOfSingleSignalInfo(float a);

// The first strand comparison deletes columns; the report then writes the
// changed assembly to its work file once, after the section.
void markStrandWorkFileNeeded();
bool bStrandWorkFileIsNeeded();

#endif
