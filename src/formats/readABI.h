#ifndef READABI_H
#define READABI_H

// The ABI (ABIF) chromatogram reader's directory index: the seventeen
// entries the reader takes from a file, each with what its directory entry
// says about it. The index is one table, filled anew by every read.

#include <cstdio>

#include "chromatData.h"

const int nABIIndexRows = 17;

struct ABIIndexRow {
  char szName[5];
  int nNumber;
  bool bFound;
  int nElementSize;
  unsigned int uNumElements;
  unsigned int uDataSize;
  long long llDataOffset;           // file offset of the data when it is over 4 bytes
  unsigned char aInlineData[4];     // the data itself when it is 4 bytes or fewer
  bool bUsable;                     // the data lies in the file and holds its elements
};

// index rows, in the order of the table
enum {
  eABIData9,
  eABIData10,
  eABIData11,
  eABIData12,
  eABIBaseOrder,
  eABIBases,
  eABIPeaks,
  eABISignal,
  eABISpacing,
  eABIPrimerPosition,
  eABIMachine,
  eABIDyePrimer,
  eABISample,
  eABIThumbprint,
  eABILane,
  eABIGel,
  eABIComment
};

// Reads the directory of the ABIF header at offset lBase into the index;
// *pnLargest becomes the largest data size of an entry whose data lies in
// the file. Null when the directory cannot be read or is corrupt.
ABIIndexRow* readIndex(FILE* pFile, long lBase, int* pnLargest);

#endif
