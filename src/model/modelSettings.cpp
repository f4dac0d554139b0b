#include "modelSettings.h"

#include "sorvelParameters.h"

modelSettingDefaults& getModelSettingDefaults() {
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
