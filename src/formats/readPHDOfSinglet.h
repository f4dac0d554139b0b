#ifndef READPHDOFSINGLET_H
#define READPHDOFSINGLET_H

// Readers of a singlet's phd file: the facts the finishing code matches
// singlets with experiments by, and the high-quality segment of its bases.

#include <cstdio>

class singletInfo;

// Reads the singlet's phd file (in the phd directory) into its record: the
// chemistry, and from the whole-read items the experiment id, the template
// and the primer kind. bExpIDFound tells whether there was an expid item. A
// file that does not open is reported on standard output and leaves the
// record as it was.
void readPHDOfSinglet(bool& bExpIDFound, singletInfo* pSinglet);

// Reads the DNA section of the singlet's open phd file again (from its
// start) and sets the number of bases and the high-quality segment: the run
// of bases with the largest sum of 0.05 minus the error probability of each.
void readPHDAgainForHighQualitySegment(singletInfo* pSinglet, FILE* pPhdFile);

#endif
