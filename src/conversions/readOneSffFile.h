#ifndef READONESFFFILE_H
#define READONESFFFILE_H

// The reader of SFF files (the binary format of 454 reads): every read, or
// only the reads named in a list, becomes a basesAndQualitiesAndPeaks with
// its name, bases (lower case), qualities, the clip range made from the
// file's quality and adapter clip points, and the peaks of an even trace of
// 19 points per base. The index section, wherever it lies, is skipped.
//
// Every count, length and offset of the file is checked against the bytes
// the file holds before anything is allocated or read, so a damaged or
// truncated file is refused, never read out of bounds. A failure is
// reported on standard error and ends the process with status 255.

#include "basesAndQualitiesAndPeaks.h"
#include "rwtptrorderedvector.h"
#include "vekValOrderedVectorOfRWCString.h"

void readOneSffFile(const char* szSffFile, RWTPtrOrderedVector<basesAndQualitiesAndPeaks>& aReads,
                    bool bOnlyListedReads, vekValOrderedVectorOfRWCString& aListedReadNames);

// The largest trace index of a read of nBases bases, and its peak positions.
inline long lSffTraceMaxIndex(long nBases) { return 19 * nBases + 11; }
inline int nSffPeakPosition(int n0Base) { return 19 * n0Base + 15; }

#endif
