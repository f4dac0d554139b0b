#ifndef READSCF_H
#define READSCF_H

// The SCF chromatogram reader (versions 2 and 3, one- or two-byte samples)
// and its pieces: the header, the version 2 records, the comment block.

#include <cstdio>

#include "chromatData.h"

struct SCFHeader {
  unsigned int magicNumber;
  unsigned int samples;
  unsigned int samplesOffset;
  unsigned int bases;
  unsigned int basesLeftClip;
  unsigned int basesRightClip;
  unsigned int basesOffset;
  unsigned int commentsSize;
  unsigned int commentsOffset;
  char version[4];
  unsigned int sampleSize;
  unsigned int codeSet;
  unsigned int privateSize;
  unsigned int privateOffset;
};

struct Bases {
  unsigned int peakIndex;
  unsigned char probA, probC, probG, probT;
  char base;
  unsigned char spare[3];
};

struct CommentEntry {
  char* name;
  char* value;
  bool used;
};

int readSCFHeader(FILE* pFile, SCFHeader* pHeader);

// Fill the record from the version 2 and version 3 layouts; 0, or -1 with
// the reason in *pnStatus. nSamples and nBases are the header's counts.
int readSCF2(const char* szPath, FILE* pFile, const SCFHeader* pHeader, ChromatData* pData,
             unsigned int nSamples, unsigned int nBases, int* pnStatus);
int readSCF3(const char* szPath, FILE* pFile, const SCFHeader* pHeader, ChromatData* pData,
             unsigned int nSamples, unsigned int nBases, int* pnStatus);

// one version 2 base record; 0 or -1
int readSCFBase(FILE* pFile, Bases* pBase);

// Splits the comment block (size bytes, with room for one NUL after them)
// into name and value entries in place; null when no array could be had.
CommentEntry* parseSCFComment(int nSize, char* pBlock, int* pnCount);

// Map the entries onto the record; the two behave identically.
void readComment2(int nCount, CommentEntry* pEntries, ChromatData* pData);
void readComment3(int nCount, CommentEntry* pEntries, ChromatData* pData);

// The number that follows the letter in a signal value (A=10,C=20...), in
// one static buffer; null when there is none.
char* findSignal(const char* szText, char cLetter);

#endif
