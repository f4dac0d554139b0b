/*
 * Helpers for binary chromatogram files: decoding a 32-bit pattern as a float, putting integers
 * into big-endian byte order in memory, and reading or writing 1-, 2- and 4-byte big-endian
 * values, each returning 0 or -1. It also counts requested allocation bytes, and includes
 * file-size, path, time and approximate string-matching helpers.
 */
#include "rwUtil.h"

#include <sys/stat.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <type_traits>

// Decodes single-precision bits by hand: the 23-bit mantissa gets its implicit leading one
// (8388608 is 2 to the 23rd) and is scaled by 2 to the power of exponent minus 150; for example,
// 0x3F800000 has exponent 127 and mantissa 0, which gives 1.0.
float int2float(int nBits) {
  const unsigned int u = (unsigned int)nBits;
  const unsigned int nMantissa = u & 0x7FFFFF;
  const int nExponent = (int)((u >> 23) & 0xFF);
  const double dScale = exp(log(2.0) * (nExponent - 150));
  double d = dScale * ((double)nMantissa + 8388608.0);
  if (u & 0x80000000u) d = -d;
  // a value beyond the single-precision range rounds to an infinity, as the
  // hardware rounding would; the conversion itself must not see it
  if (d > FLT_MAX) return HUGE_VALF;
  if (d < -FLT_MAX) return -HUGE_VALF;
  return (float)d;
}

// Lays the value's bytes out most significant first in memory, whatever the host order: on a
// little-endian host this reverses them, and on a big-endian one it leaves them as they are.
template <class T>
static T bigEndianInMemory(T n) {
  unsigned char a[sizeof(T)];
  typedef typename std::conditional<sizeof(T) == 2, unsigned short, unsigned int>::type U;
  U u = (U)n;
  for (int i = (int)sizeof(T) - 1; i >= 0; --i) {
    a[i] = (unsigned char)(u & 0xFF);
    u = (U)(u >> 8);
  }
  T result;
  memcpy(&result, a, sizeof(T));
  return result;
}

short outSwpSint2(short n) { return bigEndianInMemory(n); }
unsigned short outSwpUint2(unsigned short n) { return bigEndianInMemory(n); }
int outSwpSint4(int n) { return bigEndianInMemory(n); }
unsigned int outSwpUint4(unsigned int n) { return bigEndianInMemory(n); }

// Reads the value's bytes and decodes them; the destination is set only
// when all of them were there.
template <class T, size_t nBytes>
static int readValue(FILE* pFile, T* pValue, T (*pfnDecode)(const unsigned char*)) {
  unsigned char a[nBytes];
  // A short read, at end of file, returns -1 and leaves the destination unchanged.
  if (fread(a, 1, nBytes, pFile) != nBytes) return -1;
  *pValue = pfnDecode(a);
  return 0;
}

static char cByte(const unsigned char* p) { return (char)p[0]; }
static unsigned char ucByte(const unsigned char* p) { return p[0]; }

int readSint1(FILE* pFile, char* pc) { return readValue<char, 1>(pFile, pc, cByte); }
int readUint1(FILE* pFile, unsigned char* puc) {
  return readValue<unsigned char, 1>(pFile, puc, ucByte);
}
int readSint2(FILE* pFile, short* pn) { return readValue<short, 2>(pFile, pn, inSwpSint2); }
int readUint2(FILE* pFile, unsigned short* pn) {
  return readValue<unsigned short, 2>(pFile, pn, inSwpUint2);
}
int readSint4(FILE* pFile, int* pn) { return readValue<int, 4>(pFile, pn, inSwpSint4); }
int readUint4(FILE* pFile, unsigned int* pn) {
  return readValue<unsigned int, 4>(pFile, pn, inSwpUint4);
}

// Writes the low nBytes of u, high byte first; for example, 0x1234 with 2 bytes is written as 0x12
// then 0x34.
static int writeBigEndian(FILE* pFile, unsigned int u, int nBytes) {
  unsigned char a[4];
  for (int i = nBytes - 1; i >= 0; --i) {
    a[i] = (unsigned char)(u & 0xFF);
    u >>= 8;
  }
  return fwrite(a, 1, (size_t)nBytes, pFile) == (size_t)nBytes ? 0 : -1;
}

int writeSint1(FILE* pFile, char c) { return writeBigEndian(pFile, (unsigned char)c, 1); }
int writeUint1(FILE* pFile, unsigned char uc) { return writeBigEndian(pFile, uc, 1); }
int writeSint2(FILE* pFile, short n) { return writeBigEndian(pFile, (unsigned short)n, 2); }
int writeUint2(FILE* pFile, unsigned short n) { return writeBigEndian(pFile, n, 2); }
int writeSint4(FILE* pFile, int n) { return writeBigEndian(pFile, (unsigned int)n, 4); }
int writeUint4(FILE* pFile, unsigned int n) { return writeBigEndian(pFile, n, 4); }

// Running total of the bytes asked for through ourMalloc, kept even when malloc fails; frees never
// subtract from it.
static unsigned long long ullBytesAllocated = 0;

// A request of zero or a negative number of bytes returns null and is not counted.
char* ourMalloc(int nBytes) {
  if (nBytes <= 0) return nullptr;
  ullBytesAllocated += (unsigned long long)nBytes;
  char* p = (char*)malloc((size_t)nBytes);
  if (!p) fprintf(stderr, "ourMalloc: error: unable to allocate memory\n");
  return p;
}

int ourFree(char* p) {
  free(p);
  return 0;
}

unsigned long long chromatBytesAllocated() { return ullBytesAllocated; }

// Uses fstat on the stream's descriptor, so the size is the file's size on disk and not the
// stream's position; returns -1 on failure.
long long llChromatFileLength(FILE* pFile) {
  struct stat st;
  if (fstat(fileno(pFile), &st) != 0) return -1;
  return (long long)st.st_size;
}

// Returns a pointer into szPath after its last slash, or szPath itself when there is none.
char* getFileName(char* szPath) {
  char* pSlash = strrchr(szPath, '/');
  return pSlash ? pSlash + 1 : szPath;
}

// Returns the same static buffer on every call, so the next call overwrites the text; the ctime
// newline is cut off, and an empty string is returned when ctime_r fails.
char* getTime() {
  static char szTime[256];
  const time_t t = time(nullptr);
  char szBuffer[64];
  if (!ctime_r(&t, szBuffer)) {
    szTime[0] = 0;
    return szTime;
  }
  strncpy(szTime, szBuffer, sizeof(szTime) - 1);
  szTime[sizeof(szTime) - 1] = 0;
  char* pNewline = strchr(szTime, '\n');
  if (pNewline) *pNewline = 0;
  return szTime;
}

// Tries every shift s of the pattern along the text, from -K to T-P+K, where each pattern
// character that hangs past either end of the text counts as one mismatch.
int stringMatch(const char* szPattern, int nPatternLength, const char* szText, int nTextLength,
                int nMaxMismatches, int* pnOffsets) {
  const int P = nPatternLength;
  const int T = nTextLength;
  const int K = nMaxMismatches;
  // A pattern that is more than K characters longer than the text cannot fit within K mismatches.
  if (P - T > K) return 0;
  int nFound = 0;
  // Stops after 100 matches, so pnOffsets must have room for that many entries.
  for (int s = -K; s <= T - P + K && nFound < 100; ++s) {
    int nMismatches = 0;
    // For example, with P=3, T=5 and K=1, the shift -1 starts with one mismatch, and pattern
    // characters 1 and 2 are compared with text characters 0 and 1.
    if (s < 0) nMismatches += -s;
    if (s > T - P) nMismatches += s + P - T;
    if (nMismatches > K) continue;
    const int nFirst = s < 0 ? -s : 0;
    const int nLast = s > T - P ? T - s - 1 : P - 1;
    for (int i = nFirst; i <= nLast && nMismatches <= K; ++i)
      if (szPattern[i] != szText[i + s]) ++nMismatches;
    if (nMismatches > K) continue;
    // Matches that hang past an end are counted but not stored, so entries for them keep whatever
    // the array held before.
    if (s >= 0 && s <= T - P) pnOffsets[nFound] = s;
    ++nFound;
  }
  return nFound;
}
