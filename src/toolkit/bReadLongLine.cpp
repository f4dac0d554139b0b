#include "bReadLongLine.h"

#include <climits>

// Reads one line into soLine. Returns 1 for a line ended by a newline, 0 at
// the end of the file and -1 on a read error.
static int nReadOneLine(RWCString& soLine, FILE* pFile) {
  if (soLine.nMaxLength_ == 0) soLine.increaseMaxLength(1000);
  // keep the string valid while its buffer is filled
  soLine.nCurrentLength_ = 0;
  soLine.szData_[0] = '\0';
  int nPos = 0;
  while (true) {
    int c = getc_unlocked(pFile);  // one thread; byte by byte without locking
    if (c == EOF) {
      soLine.szData_[nPos] = '\0';
      soLine.nCurrentLength_ = nPos;
      return ferror(pFile) ? -1 : 0;
    }
    if (c == '\n') {
      soLine.szData_[nPos] = '\n';
      soLine.szData_[nPos + 1] = '\0';
      soLine.nCurrentLength_ = nPos + 1;
      return 1;
    }
    soLine.szData_[nPos++] = static_cast<char>(c);
    if (nPos >= soLine.nMaxLength_) {
      long lNew = 3L * soLine.nMaxLength_;
      // a line that no longer fits an int is refused by increaseMaxLength
      if (lNew > INT_MAX && soLine.nMaxLength_ < INT_MAX) lNew = INT_MAX;
      fprintf(stderr, "resizing from %d to %ld\n", soLine.nMaxLength_, lNew);
      soLine.nCurrentLength_ = nPos;
      soLine.increaseMaxLength(static_cast<size_t>(lNew));
    }
  }
}

bool bReadLongLine(RWCString& soLine, FILE* pFile) { return nReadOneLine(soLine, pFile) >= 0; }

bool bReadLongLine2(RWCString& soLine, FILE* pFile) { return nReadOneLine(soLine, pFile) > 0; }

bool bReadNextWholeLine(RWCString& soLine, FILE* pFile) { return nReadOneLine(soLine, pFile) >= 0 && soLine.length() > 0; }
