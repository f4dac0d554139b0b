#ifndef READPHDTAG_H
#define READPHDTAG_H

// Read tags in phd data: BEGIN_TAG ... END_TAG records after the DNA section
// whose ranges are unpadded read positions counted in the direction of
// sequencing. They become tags of the read at padded consensus positions
// (or, for a read being added, keep their read positions). The record body
// is read by the tag-record reader; these calls feed it the phd reader's
// lines and report its faults in the phd readers' message forms.

#include <cstdio>

#include "filename.h"

class LocatedFragment;
class phdTagPositionTable;

// A tag record in a single phd file (the line buffer holds its BEGIN_TAG
// line); n bounds the tag's range, the table (built for the read) maps it.
void readPhdFileTag(FILE* pFile, const FileName& filPHD, LocatedFragment* pLocFrag, int n,
                    const phdTagPositionTable& table);

// A tag record in a phd ball. Without a table (a read being added) the range
// stays in read positions, bounded by the read's copy of the base caller's
// calls; with one it is bounded by n and mapped.
void readPhdBallTag(FILE* pFile, const FileName& filBall, LocatedFragment* pLocFrag, int n,
                    const phdTagPositionTable* pTable);

#endif
