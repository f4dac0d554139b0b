#ifndef READDATA_H
#define READDATA_H

// The one entry point for reading a chromatogram: the kind of file is
// recognised from its contents (not its name) and the reader of that kind
// fills a ChromatData record. The status (0 read, 1 unusable, 2 no traces,
// 3 no bases, -1 out of memory) comes back through *pnStatus; a record is
// returned whenever one was allocated, so callers look at its numPoints and
// numBases. The caller frees it with freeChromatData.

#include "chromatData.h"

ChromatData* readData(const char* szPath, int* pnStatus);

// -1 cannot open, 0 unknown, 1 SCF, 2 ABI, 3 ESD, 4 ESD with extended header.
int readType(const char* szPath);

// the readers of each kind
ChromatData* readABI(const char* szPath, int* pnStatus);
ChromatData* readSCF(const char* szPath, int* pnStatus);
ChromatData* readESD(const char* szPath, int nKind, int* pnStatus);

// 0 not ESD, 1 ESD (kind 3), 2 ESD with extended header (kind 4).
int isESD(const char* szPath);

#endif
