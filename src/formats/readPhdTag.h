#ifndef READPHDTAG_H
#define READPHDTAG_H

// Read tags in phd data: BEGIN_TAG ... END_TAG records after the DNA section
// whose ranges are unpadded read positions counted in the direction of
// sequencing. They become tags of the read at padded consensus positions
// (or, for a read being added, keep their read positions).

#include <cstdio>

#include "filename.h"

class LocatedFragment;

// Builds the table from unpadded to padded read positions for the read,
// remembering n and whether the read is complemented.
void setPaddedFromUnpaddedArray(int n, LocatedFragment* pLocFrag);

// The padded consensus position of the base at unpadded position
// nUnpaddedPos counted in the read's direction of sequencing.
int nGetPaddedConsPosFromUnpaddedPosInDirectionOfSequencing(LocatedFragment* pLocFrag,
                                                           int nUnpaddedPos);

// A tag record in a single phd file (pFile stands after the BEGIN_TAG line);
// n bounds the tag's range.
void readTag(FILE* pFile, const FileName& filPHD, LocatedFragment* pLocFrag, int n);

// A tag record in a phd ball. With bCoordinatesAreUnpaddedRead (a read being
// added) the range stays in read positions, bounded by the read's copy of
// the base caller's calls.
void readTag(FILE* pFile, const FileName& filBall, LocatedFragment* pLocFrag, int n,
             bool bCoordinatesAreUnpaddedRead);

#endif
