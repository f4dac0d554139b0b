#ifndef RWUTIL_H
#define RWUTIL_H

// Small helpers of the chromatogram readers, in plain C style: big-endian
// byte decoders and encoders, one- to four-byte file readers and writers,
// the conversion of a single-precision bit pattern, an allocation that
// reports its failure, and a few text utilities. Nothing here throws.

#include <cstdio>

// The value of an IEEE single-precision bit pattern, computed arithmetically
// (a zero pattern gives 2^-127, not 0).
float int2float(int nBits);

// Big-endian values of the bytes at p.
inline unsigned short inSwpUint2(const unsigned char* p) {
  return (unsigned short)(((unsigned)p[0] << 8) | p[1]);
}
inline short inSwpSint2(const unsigned char* p) { return (short)inSwpUint2(p); }
inline unsigned int inSwpUint4(const unsigned char* p) {
  return ((unsigned)p[0] << 24) | ((unsigned)p[1] << 16) | ((unsigned)p[2] << 8) | p[3];
}
inline int inSwpSint4(const unsigned char* p) { return (int)inSwpUint4(p); }

// A value whose bytes in memory are the argument's big-endian bytes.
short outSwpSint2(short n);
unsigned short outSwpUint2(unsigned short n);
int outSwpSint4(int n);
unsigned int outSwpUint4(unsigned int n);

// 0 when the whole value was read (big-endian), -1 otherwise; on -1 the
// destination is unchanged.
int readSint1(FILE* pFile, char* pc);
int readUint1(FILE* pFile, unsigned char* puc);
int readSint2(FILE* pFile, short* pn);
int readUint2(FILE* pFile, unsigned short* pn);
int readSint4(FILE* pFile, int* pn);
int readUint4(FILE* pFile, unsigned int* pn);

// 0 when written (big-endian), -1 otherwise.
int writeSint1(FILE* pFile, char c);
int writeUint1(FILE* pFile, unsigned char uc);
int writeSint2(FILE* pFile, short n);
int writeUint2(FILE* pFile, unsigned short n);
int writeSint4(FILE* pFile, int n);
int writeUint4(FILE* pFile, unsigned int n);

// Null for 0 bytes; otherwise malloc, printing a message on failure. Every
// block a reader allocates goes through here, so the bytes it asked for can
// be counted (chromatBytesAllocated).
char* ourMalloc(int nBytes);
int ourFree(char* p);

// Bytes asked of ourMalloc since the process started; a reader's demand is
// the difference across one call.
unsigned long long chromatBytesAllocated();

// The length of an open file, or -1 when it cannot be had. The readers
// compare every size and offset taken from a file with it before using it.
long long llChromatFileLength(FILE* pFile);

// The text after the last '/' of the path (the path itself without one).
char* getFileName(char* szPath);

// The current local time as ctime gives it, without the newline, in one
// static buffer that every call overwrites.
char* getTime();

// The placements of the pattern against the text with at most
// nMaxMismatches mismatches (at most 100); the text offsets of placements
// lying wholly over the text are stored at their placement's number.
int stringMatch(const char* szPattern, int nPatternLength, const char* szText, int nTextLength,
                int nMaxMismatches, int* pnOffsets);

#endif
