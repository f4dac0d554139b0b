/*
 * Maps read type numbers to long and short labels, guesses a type from the letter after a read
 * name's last dot, and maps an index 0..3 to a one-byte strand and chemistry code; an unlisted
 * number fails the assertion.
 */
#include "vek_exception.h"
#include "readTypes.h"

const char* szGetReadType2(int nType) {
  switch (nType) {
    case 0: return "unknown";
    case 1: return "universal forward";
    case 2: return "universal reverse";
    case 3: return "pcr end";
    case 4: return "walk";
  }
  VEK_ASSERT(false);
  return "";
}

const char* szGetReadType3(int nType) {
  switch (nType) {
    case 1: return "univ fwd";
    case 2: return "univ rev";
    case 3: return "pcr end";
    case 4: return "walk";
  }
  VEK_ASSERT(false);
  return "";
}

int nGetReadTypeFromReadName(const RWCString& soReadName) {
  const int nDot = soReadName.last('.');
  // No dot or a trailing dot gives 1; for example "x.r1" gives 2 and "x.f1" gives 1.
  if (nDot < 0 || nDot == (int)soReadName.length() - 1) return 1;
  const char c = soReadName[nDot + 1];
  return (c == 'r' || c == 'y' || c == 'g') ? 2 : 1;
}

bool bIsTopStrandRead(unsigned char ucCode) { return ucCode == 1 || ucCode == 2; }

unsigned char ucGetReadType(int nIndex) {
  switch (nIndex) {
    case 0: return 2;
    case 1: return 8;
    case 2: return 1;
    case 3: return 4;
  }
  VEK_ASSERT(false);
  return 0;
}
