#ifndef MODELSETTINGS_H
#define MODELSETTINGS_H

#include "rwcstring.h"

// The few settings the sequence and contig model reads. They are looked up
// here, in one place, so that the model reads the run's parameter object
// through a single narrow seam.

int nModelQualityThresholdForLowConsensusQuality();
int nModelMaxLengthOfReadsInapLocatedFragment2();
int nModelMaxCharsDisplayedForReadPrefix();
bool bModelShowReadsAlphabetically();
bool bModelShowReadsInAlignedReadsWindowOrderedByFile();
// the read-order file's name, for the description of that order
RWCString soModelReadOrderFileName();
// "none", "quality", "base" or "bamThenBase" (others do nothing)
RWCString soModelShowReadsAtCursorSortedHow();
// 0 no protein translation shown, 1 the top strand, -1 the bottom strand
int nModelShowProteinTranslation();
// The index of the first pattern of the read-order file that matches the
// name, or INT_MAX when none does (or there is no file).
int nModelReadOrderOfName(const RWCString& soName);

// Values used while no parameter object exists (tests, early start-up).
// They start at the built-in defaults.
struct modelSettingDefaults {
  int nQualityThresholdForLowConsensusQuality_ = 25;
  int nMaxLengthOfReadsInapLocatedFragment2_ = 10000;
  int nMaxCharsDisplayedForReadPrefix_ = 12;
  bool bShowReadsAlphabetically_ = false;
  bool bShowReadsInAlignedReadsWindowOrderedByFile_ = false;
  RWCString soShowReadsAtCursorSortedHow_ = "quality";
  int nShowProteinTranslation_ = 0;
};
modelSettingDefaults& getModelSettingDefaults();

#endif
