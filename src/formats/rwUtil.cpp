#include "rwUtil.h"

#include <sys/stat.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <type_traits>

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

static int readBytes(FILE* pFile, unsigned char* a, size_t n) {
  return fread(a, 1, n, pFile) == n ? 0 : -1;
}

int readSint1(FILE* pFile, char* pc) {
  unsigned char a[1];
  if (readBytes(pFile, a, 1)) return -1;
  *pc = (char)a[0];
  return 0;
}

int readUint1(FILE* pFile, unsigned char* puc) {
  unsigned char a[1];
  if (readBytes(pFile, a, 1)) return -1;
  *puc = a[0];
  return 0;
}

int readSint2(FILE* pFile, short* pn) {
  unsigned char a[2];
  if (readBytes(pFile, a, 2)) return -1;
  *pn = inSwpSint2(a);
  return 0;
}

int readUint2(FILE* pFile, unsigned short* pn) {
  unsigned char a[2];
  if (readBytes(pFile, a, 2)) return -1;
  *pn = inSwpUint2(a);
  return 0;
}

int readSint4(FILE* pFile, int* pn) {
  unsigned char a[4];
  if (readBytes(pFile, a, 4)) return -1;
  *pn = inSwpSint4(a);
  return 0;
}

int readUint4(FILE* pFile, unsigned int* pn) {
  unsigned char a[4];
  if (readBytes(pFile, a, 4)) return -1;
  *pn = inSwpUint4(a);
  return 0;
}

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

static unsigned long long ullBytesAllocated = 0;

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

long long llChromatFileLength(FILE* pFile) {
  struct stat st;
  if (fstat(fileno(pFile), &st) != 0) return -1;
  return (long long)st.st_size;
}

char* getFileName(char* szPath) {
  char* pSlash = strrchr(szPath, '/');
  return pSlash ? pSlash + 1 : szPath;
}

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

int stringMatch(const char* szPattern, int nPatternLength, const char* szText, int nTextLength,
                int nMaxMismatches, int* pnOffsets) {
  const int P = nPatternLength;
  const int T = nTextLength;
  const int K = nMaxMismatches;
  if (P - T > K) return 0;
  int nFound = 0;
  for (int s = -K; s <= T - P + K && nFound < 100; ++s) {
    int nMismatches = 0;
    if (s < 0) nMismatches += -s;
    if (s > T - P) nMismatches += s + P - T;
    if (nMismatches > K) continue;
    const int nFirst = s < 0 ? -s : 0;
    const int nLast = s > T - P ? T - s - 1 : P - 1;
    for (int i = nFirst; i <= nLast && nMismatches <= K; ++i)
      if (szPattern[i] != szText[i + s]) ++nMismatches;
    if (nMismatches > K) continue;
    if (s >= 0 && s <= T - P) pnOffsets[nFound] = s;
    ++nFound;
  }
  return nFound;
}
