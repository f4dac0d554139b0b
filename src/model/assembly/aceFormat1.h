#ifndef ACEFORMAT1_H
#define ACEFORMAT1_H

// Process-wide debugging switches of the old ace format reader, set from
// the command line. Each makes the reader skip part of its work so that the
// rest can be timed; an assembly read with any of them set is incomplete.
extern bool bNoBaseSeg;          // base-segment lines tested, no segments made
extern bool bNoSetSequence;      // bases gathered, not stored
extern bool bNoFragments;        // no contigs, reads or descriptions made
extern bool bNoListOfFragments;  // no first pass: every DNA line after the
                                 // base segments is a read's

#endif
