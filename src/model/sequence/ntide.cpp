/*
 * Builds and checks the quality of single bases, and fills the shared case table that
 * cGetBaseUpperOrLower reads row by quality, rebuilding it only when the low-quality threshold
 * changes.
 */
#include "ntide.h"

#include <cctype>

#include "vek_exception.h"
#include "modelSettings.h"

char Ntide::cGetBaseUpperOrLowerLookup_[256][100];
// 200 equals no threshold the rebuild can store (0..99, or 255 for -1), so the first call always
// fills the table.
unsigned char Ntide::ucGetBaseUpperOrLowerSetQualityThreshold_ = 200;

Ntide::Ntide(char cBase, unsigned char q) : cBase_(cBase), ucQuality_(0) {
  VEK_ASSERT(q <= ucQualityMax);
  ucQuality_ = q;
}

void Ntide::setQuality(const unsigned char& q) {
  VEK_ASSERT(q <= ucQualityMax);
  ucQuality_ = q;
}

void Ntide::initQualFromChar(char c) {
  if (c == '*') {
    ucQuality_ = 0;
  } else if (isupper((unsigned char)c)) {
    ucQuality_ = (c == 'N') ? 0 : 50;
  } else if (islower((unsigned char)c)) {
    ucQuality_ = 0;
  } else {
    VEK_ASSERT(false);
  }
}

static void fillCaseRow(int q, bool bUpper) {
  for (int c = 0; c < 256; ++c) {
    char cOut;
    if (c == 'x' || c == 'X')
      cOut = 'x';
    else if (isalpha(c))
      cOut = (char)(bUpper ? toupper(c) : tolower(c));
    else
      cOut = (char)c;
    Ntide::cGetBaseUpperOrLowerLookup_[c][q] = cOut;
  }
}

void Ntide::setGetBaseUpperOrLowerLookupTableIfNecessary() {
  int nThreshold = nModelQualityThresholdForLowConsensusQuality();
  // the table is defined for thresholds -1 .. 99; others are clamped
  if (nThreshold < -1) nThreshold = -1;
  if (nThreshold > 99) nThreshold = 99;
  const unsigned char ucThreshold = (unsigned char)nThreshold;
  if (ucThreshold == ucGetBaseUpperOrLowerSetQualityThreshold_) return;
  ucGetBaseUpperOrLowerSetQualityThreshold_ = ucThreshold;
  for (int q = 0; q <= nThreshold; ++q) fillCaseRow(q, false);
  for (int q = nThreshold + 1; q <= 99; ++q) fillCaseRow(q, true);
  fillCaseRow(ucQualityLowEdited, false);
  // Rows 98 and 99 are set last so that edited qualities keep their case whatever the threshold;
  // e.g. threshold 20 gives lower case at 0..20 and 98, and upper case at 21..97 and 99.
  fillCaseRow(ucQualityHighEdited, true);
}
