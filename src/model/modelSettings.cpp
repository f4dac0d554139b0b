#include "modelSettings.h"

modelSettingDefaults& getModelSettingDefaults() {
  static modelSettingDefaults defaults;
  return defaults;
}

int nModelQualityThresholdForLowConsensusQuality() {
  return getModelSettingDefaults().nQualityThresholdForLowConsensusQuality_;
}

int nModelMaxLengthOfReadsInapLocatedFragment2() {
  return getModelSettingDefaults().nMaxLengthOfReadsInapLocatedFragment2_;
}

int nModelMaxCharsDisplayedForReadPrefix() { return getModelSettingDefaults().nMaxCharsDisplayedForReadPrefix_; }

bool bModelShowReadsAlphabetically() { return getModelSettingDefaults().bShowReadsAlphabetically_; }
