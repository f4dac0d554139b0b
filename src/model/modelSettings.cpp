/*
 * Answers the model's setting queries from the run's global parameter object when one has been
 * set, and otherwise from one process-wide defaults record that callers may change through
 * getModelSettingDefaults. Each accessor checks the global pointer again on every call, so a
 * parameter object installed later takes over at once and no call order is needed.
 */
#include "modelSettings.h"

#include <climits>

#include "rwcregexp.h"
#include "sorvelParameters.h"

modelSettingDefaults& getModelSettingDefaults() {
  // A function-local static is built on first use, so the defaults exist before any caller asks,
  // and every caller reads and changes the same record.
  static modelSettingDefaults defaults;
  return defaults;
}

// With a parameter object the run's settings hold; without one (tests,
// early start-up) the defaults above do.
int nModelQualityThresholdForLowConsensusQuality() {
  if (const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_)
    return pCP->nQualityThresholdForLowConsensusQuality_;
  return getModelSettingDefaults().nQualityThresholdForLowConsensusQuality_;
}

int nModelMaxLengthOfReadsInapLocatedFragment2() {
  if (const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_)
    return pCP->nMaxLengthOfReadsInapLocatedFragment2_;
  return getModelSettingDefaults().nMaxLengthOfReadsInapLocatedFragment2_;
}

int nModelMaxCharsDisplayedForReadPrefix() {
  if (const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_)
    return pCP->nMaxCharsDisplayedForReadPrefix_;
  return getModelSettingDefaults().nMaxCharsDisplayedForReadPrefix_;
}

bool bModelShowReadsAlphabetically() {
  if (const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_)
    return pCP->bShowReadsAlphabetically_;
  return getModelSettingDefaults().bShowReadsAlphabetically_;
}

bool bModelShowReadsInAlignedReadsWindowOrderedByFile() {
  if (const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_)
    return pCP->bShowReadsInAlignedReadsWindowOrderedByFile_;
  return getModelSettingDefaults().bShowReadsInAlignedReadsWindowOrderedByFile_;
}

RWCString soModelReadOrderFileName() {
  if (const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_)
    return pCP->filShowReadsInAlignedReadsWindowOrderedByThisFile_;
  // This is not taken from the defaults record: without a parameter object the name is fixed, and
  // changing getModelSettingDefaults does not affect it.
  return "readOrder.txt";
}

RWCString soModelShowReadsAtCursorSortedHow() {
  if (const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_)
    return pCP->soShowReadsAtCursorSortedHow_;
  return getModelSettingDefaults().soShowReadsAtCursorSortedHow_;
}

int nModelShowProteinTranslation() {
  if (const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_)
    return pCP->nShowProteinTranslation_;
  return getModelSettingDefaults().nShowProteinTranslation_;
}

int nModelReadOrderOfName(const RWCString& soName) {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // Without parameters there are no patterns, so every name ranks last and all names tie.
  if (!pCP) return INT_MAX;
  // Patterns are tried in file order and the first match wins: a name matched by patterns 2 and 5
  // gets 2, so sorting by this value puts it with the earlier group.
  for (int n = 0; n < pCP->apReadOrderRegexp_.length(); ++n)
    if (soName.bContains(*pCP->apReadOrderRegexp_[n])) return n;
  return INT_MAX;
}
