#ifndef CHROMATDATA_H
#define CHROMATDATA_H

// One chromatogram as the readers fill it (ABI, SCF, ESD): the four channels
// in the order A, C, G, T with their extremes, the called bases with their
// peak positions, and the descriptive texts and numbers of the file. The
// record and its arrays come from allocChromatData and go back through
// freeChromatData; the caller of a reader owns what it returns.

// kinds of file (ChromatData::type and readType)
const int nChromatCannotOpen = -1;
const int nChromatUnknown = 0;
const int nChromatSCF = 1;
const int nChromatABI = 2;
const int nChromatESD = 3;
const int nChromatESDExtended = 4;

// reader status codes
const int nChromatStatusOK = 0;
const int nChromatStatusUnusable = 1;
const int nChromatStatusNoTraces = 2;
const int nChromatStatusNoBases = 3;
const int nChromatStatusNoMemory = -1;

const int nChromatTextSize = 256;

struct ChromatData {
  char path[4096];
  int type;
  int numPoints;
  double* trace[4];  // A, C, G, T
  double maxTraceValue;
  double minTraceValue;
  int numBases;
  char* base;  // not NUL-terminated
  int* basePos;
  int* baseAux;
  int laneNumber;
  int primerPosition;
  int avgSignalStrength[4];  // A, C, G, T
  double avgSpacing;
  char comment[nChromatTextSize];
  char conversionProgram[nChromatTextSize];
  char gelName[nChromatTextSize];
  char machineName[nChromatTextSize];
  char dyePrimer[nChromatTextSize];
  char processing[nChromatTextSize];
  char retraker[nChromatTextSize];
  char sampleName[nChromatTextSize];
  char source[nChromatTextSize];
  unsigned char thumbprint[10];
};

// A record with numPoints values per channel and numBases bases (at least
// one element each); every array is zero-filled. Null when an allocation
// failed (what was had is released).
ChromatData* allocChromatData(int numPoints, int numBases);
int freeChromatData(ChromatData* pData);

// minTraceValue and maxTraceValue over the four channels.
int findTraceExtrema(ChromatData* pData);

// The set-up every reader gives a new record: kind, path, zero numbers,
// empty texts (source as given), zero thumbprint.
void setUpChromatRecord(ChromatData* pData, int nType, const char* szPath, const char* szSource);

// Copies at most nLength bytes of the text (stopping at a NUL) into a text
// member, cut to 255 characters.
void copyChromatText(char* szMember, const char* szText, int nLength);

#endif
