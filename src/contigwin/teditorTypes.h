#ifndef TEDITORTYPES_H
#define TEDITORTYPES_H

// The names shared by a trace window (Teditor), its panes (TedWin) and
// their screen layers: the rows of a pane, the two rows of numbers in a
// pane's scale, and the answers of the selection menu of a pane.

// The rows of a trace pane.
enum eTeditorType {
  eConsensusPositions = 0,  // consensus numbers in the pane's scale
  eFragmentPositions = 1,   // read numbers in the pane's scale
  eABICalledBases = 2,      // the bases called in the chromatogram file
  eOmbryCalledBases = 3,    // the base caller's calls
  eConsensusBase = 4,       // the consensus, one base per column
  eFragmentBase = 5,        // the read's current bases (the editable row)
  eScale = 6,               // the pane's whole scale area
  eShowAllTracesScale = 7   // the shared scale of a show-all-traces window
};

// The two rows of numbers of a scale.
enum eScaleType { eReadScale = 0, eConsensusScale = 1 };

// What to do with a stretch of a read's bases highlighted in a trace pane
// (the selection menu), or at the cursor (hot keys).
enum etypeWhatToDoWithSelection {
  eDoNothing = 0,
  eMakeHighQuality = 1,
  eMakeHighQualityAndChangeConsensus = 2,
  eMakeLowQuality = 3,
  eMakeLowQualityToRight = 4,
  eMakeLowQualityToLeft = 5,
  eChangeToNs = 6,
  eChangeToNsToLeft = 7,
  eChangeToNsToRight = 8,
  eChangeToXsToLeft = 9,
  eChangeToXsToRight = 10,
  eAddTag = 11,
  eAddPolymorphismTag = 12
};

// The keys a trace pane tells apart by their key symbol; every other key is
// known by the character it types.
enum traceKey {
  eTraceKeyDelete,
  eTraceKeyBackSpace,
  eTraceKeyShiftOrControl,
  eTraceKeyLeft,
  eTraceKeyRight,
  eTraceKeyUp,
  eTraceKeyDown,
  eTraceKeyOther
};

#endif
