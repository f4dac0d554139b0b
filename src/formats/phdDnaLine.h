#ifndef PHDDNALINE_H
#define PHDDNALINE_H

// The character scan of a phd DNA line: (base)(space)(quality)[(space)(peak)].

enum phdDnaLineResult {
  phdDnaOk,
  phdDnaNoSpaceInColumn2,
  phdDnaEndedAfterBase,
  phdDnaIllegalAfterQuality,
  phdDnaNoNewlineAfterPeakBlank,
  phdDnaNonNumericAfterPeak,
  phdDnaNumberTooLarge
};

struct phdDnaLine {
  int nQuality_ = 0;
  bool bHasPeak_ = false;
  int nPeak_ = 0;  // 0 when the line gives none
};

// The largest quality or peak position a DNA line may give; trace indexes
// are held to it too.
const int nLargestPhdPeakPosition = 1000000000;

// Reads a run of decimal digits (none gives 0); false when the number is
// larger than any quality or peak position can be.
inline bool bScanPhdNumber(const char*& p, int& nValue) {
  long long ll = 0;
  while (*p >= '0' && *p <= '9') {
    ll = ll * 10 + (*p - '0');
    if (ll > nLargestPhdPeakPosition) return false;
    ++p;
  }
  nValue = (int)ll;
  return true;
}

// Scans the line after its first character. With bScanPeak false the rest
// of the line after the quality is not examined. (Defined here so that the
// readers' line loops can inline it.)
inline phdDnaLineResult scanPhdDnaLine(const char* szLine, bool bScanPeak, phdDnaLine& result) {
  result = phdDnaLine();
  const char* p = szLine + 1;
  if (*p != ' ') return phdDnaNoSpaceInColumn2;
  ++p;
  if (*p == ' ' || *p == 0) {
    while (*p == ' ') ++p;
    if (*p == 0) return phdDnaEndedAfterBase;
  }
  if (!bScanPhdNumber(p, result.nQuality_)) return phdDnaNumberTooLarge;
  if (!bScanPeak || *p == '\n') return phdDnaOk;
  if (*p != ' ') return phdDnaIllegalAfterQuality;
  ++p;
  if (*p == ' ' || *p == 0) {
    while (*p == ' ') ++p;
    if (*p == 0) return phdDnaNoNewlineAfterPeakBlank;
  }
  if (!bScanPhdNumber(p, result.nPeak_)) return phdDnaNumberTooLarge;
  if (*p != '\n') return phdDnaNonNumericAfterPeak;
  result.bHasPeak_ = true;
  return phdDnaOk;
}

// The message of a failed scan; szSuffix follows the premature-end text.
const char* szPhdDnaLineMessage(phdDnaLineResult e);

#endif
