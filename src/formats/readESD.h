#ifndef READESD_H
#define READESD_H

// The ESD (MegaBACE) chromatogram reader. An ESD file has no magic number:
// a fixed trailer of 632 bytes at its end describes it, scans of four
// little-endian floats come first, and the second kind carries an extended
// header of tagged elements between the scans and the trailer.

#include "chromatData.h"

const int nESDTrailerSize = 632;
const int nESDScanSize = 20;

struct ESDTrailer {
  char sampleName[25];
  char text1[31];
  float floats1[5];
  int int1;
  float floats2[2];
  char texts2[6][31];
  float floats3[7];
  char channelName[4][11];  // the first character of each is its channel's base
  char text3[23];
  char text4[31];
  int extendedHeaderMark;   // "ESD1" read little-endian
  int extendedHeaderToEnd;  // from the start of the extended header to the end of the file
  int extendedHeaderLength;
  float floats4[6];
  char text5[83];
  char gelName[7];
  char text6[19];
  int int2;
  int notESD;  // 1 marks a file that is not read as ESD
  int int3;
  float float5;
  int ints4[2];
  int numScans;
  int int5;
  unsigned char bytes1[4];
  unsigned int uint1;
};

struct ESDExtHeader {
  char chemistryName[256];
  char sampleName[256];
  char plateId[256];
  char comment[256];
  char machineId[256];
  char wellId[256];
  char baseMap[4];
  int numBases;
  char* bases;          // from ourMalloc
  int numPeakPositions;
  int* peakPositions;   // from ourMalloc
  int startTraceProcessing;
  bool bOutOfMemory;    // an allocation failed, as opposed to a bad element
  bool bTooDeep;        // lists nested beyond any real header: the reading stops
};

// little-endian values of the bytes at p
int inSwpSint4L(const unsigned char* p);
unsigned int inSwpUint4L(const unsigned char* p);
unsigned short inSwpUint2L(const unsigned char* p);
unsigned int inSwpUint3L(const unsigned char* p);
float inSwpFloatL(const unsigned char* p);

int extractTrailerData(const unsigned char* pBytes, ESDTrailer* pTrailer);

// 0, or -1 on an element that stops the reading.
int extractExtendedHeader(const unsigned char* pBytes, int nLength, ESDExtHeader* pHeader);

// One nested list of nCount elements from *pnPosition on; the position
// reached is handed back. 0 or -1.
int recurList(const unsigned char* pBytes, int nLength, int nCount, int* pnPosition,
              const char* szListName, ESDExtHeader* pHeader);

#endif
