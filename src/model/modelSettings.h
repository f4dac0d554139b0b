#ifndef MODELSETTINGS_H
#define MODELSETTINGS_H

// The few settings the sequence and contig model reads. They are looked up
// here, in one place, so that the model reads the run's parameter object
// through a single narrow seam.

int nModelQualityThresholdForLowConsensusQuality();
int nModelMaxLengthOfReadsInapLocatedFragment2();
int nModelMaxCharsDisplayedForReadPrefix();
bool bModelShowReadsAlphabetically();

// Values used while no parameter object exists (tests, early start-up).
// They start at the built-in defaults.
struct modelSettingDefaults {
  int nQualityThresholdForLowConsensusQuality_ = 25;
  int nMaxLengthOfReadsInapLocatedFragment2_ = 10000;
  int nMaxCharsDisplayedForReadPrefix_ = 12;
  bool bShowReadsAlphabetically_ = false;
};
modelSettingDefaults& getModelSettingDefaults();

#endif
