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

// Scans the line after its first character. With bScanPeak false the rest
// of the line after the quality is not examined.
phdDnaLineResult scanPhdDnaLine(const char* szLine, bool bScanPeak, phdDnaLine& result);

// The message of a failed scan; szSuffix follows the premature-end text.
const char* szPhdDnaLineMessage(phdDnaLineResult e);

#endif
