/*
 * Finds the next whitespace-delimited token of a NUL-terminated line in place, giving its
 * inclusive start and end indexes.
 */
#include "getNextToken.h"

void getNextToken(const char* szLine, int nStart, int& nTokenStart, int& nTokenEnd,
                  bool& bEndOfString) {
  int n = nStart;
  while (szLine[n] != '\0' && bIsSpaceByte(szLine[n])) ++n;
  if (szLine[n] == '\0') {
    bEndOfString = true;
    return;
  }
  nTokenStart = n;
  while (szLine[n] != '\0' && !bIsSpaceByte(szLine[n])) ++n;
  nTokenEnd = n - 1;
  bEndOfString = false;
}
