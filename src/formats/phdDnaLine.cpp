#include "phdDnaLine.h"

// Reads a run of decimal digits (none gives 0); false when the number is
// larger than any quality or peak position can be.
static bool bScanNumber(const char*& p, int& nValue) {
  long long ll = 0;
  while (*p >= '0' && *p <= '9') {
    ll = ll * 10 + (*p - '0');
    if (ll > 1000000000LL) return false;
    ++p;
  }
  nValue = (int)ll;
  return true;
}

phdDnaLineResult scanPhdDnaLine(const char* szLine, bool bScanPeak, phdDnaLine& result) {
  result = phdDnaLine();
  const char* p = szLine + 1;
  if (*p != ' ') return phdDnaNoSpaceInColumn2;
  ++p;
  if (*p == ' ' || *p == 0) {
    while (*p == ' ') ++p;
    if (*p == 0) return phdDnaEndedAfterBase;
  }
  if (!bScanNumber(p, result.nQuality_)) return phdDnaNumberTooLarge;
  if (!bScanPeak || *p == '\n') return phdDnaOk;
  if (*p != ' ') return phdDnaIllegalAfterQuality;
  ++p;
  if (*p == ' ' || *p == 0) {
    while (*p == ' ') ++p;
    if (*p == 0) return phdDnaNoNewlineAfterPeakBlank;
  }
  if (!bScanNumber(p, result.nPeak_)) return phdDnaNumberTooLarge;
  if (*p != '\n') return phdDnaNonNumericAfterPeak;
  result.bHasPeak_ = true;
  return phdDnaOk;
}

const char* szPhdDnaLineMessage(phdDnaLineResult e) {
  switch (e) {
    case phdDnaNoSpaceInColumn2:
      return "expected line of the form (base)(space)(quality)(space)(peak position) but the "
             "first space was not in column 2";
    case phdDnaEndedAfterBase:
      return "this line should be of the form (base)(space)(quality)(space)(peak position) but "
             "the line ended after the base";
    case phdDnaIllegalAfterQuality:
      return "illegal character follows quality";
    case phdDnaNoNewlineAfterPeakBlank:
      return "line doesn't end with \n --perhaps file ends prematurely";
    case phdDnaNonNumericAfterPeak:
      return "this line should be of form (base)(space)(quality)(space)(peak position) where "
             "quality and peak position are numeric but something non-numeric follows the peak "
             "position.  Line is:\n";
    case phdDnaNumberTooLarge:
      return "quality or peak position is too large a number";
    default:
      return "";
  }
}
