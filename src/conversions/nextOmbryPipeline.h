#ifndef NEXTOMBRYPIPELINE_H
#define NEXTOMBRYPIPELINE_H

// -addFlowcells: registers sequencer runs (flowcells) with the base-calling
// pipeline by appending one line per flowcell to its control file, which it
// holds under an exclusive flock for the whole run. Each input line
// "Flowcell <name> <lanes> <image dir> <run dir> <first read length>
// <reference> <tiles per lane>" is checked against the disk (lane and cycle
// directories, run directory, reference files, numbers) and appended with a
// date stamp, unless the control file already holds a flowcell of that
// name; a flowcell named twice in the input is appended once.

#include <cstdio>

#include "filename.h"
#include "rwcstring.h"
#include "vekValOrderedVectorOfRWCString.h"

class nextOmbryPipeline {
 public:
  RWCString soControlFile_;
  RWCString soSecondName_;  // not used by -addFlowcells
  int nControlFileDescriptor_ = -1;
  FILE* pControlFile_ = nullptr;
  vekValOrderedVectorOfRWCString aFlowcellsAlreadyInControlFile_;
  bool bCreatedControlFile_ = false;     // this run made the control file
  bool bAppendedToControlFile_ = false;  // and wrote a line into it

  nextOmbryPipeline(const RWCString& soControlFile, const RWCString& soSecondName);
  ~nextOmbryPipeline();
  nextOmbryPipeline(const nextOmbryPipeline&) = delete;
  nextOmbryPipeline& operator=(const nextOmbryPipeline&) = delete;

  void addFlowcells(FileName& filInputFile);

  void openAndLockControlFile();
  void readControlFile();
  void writeToControlFile(const RWCString& soLine);
  void unlockAndCloseControlFile();
  // Removes the control file, still locked, when this run made it and
  // wrote nothing into it.
  void removeControlFileMadeByThisRun();

  // The checks of one input line; each writes its own message on standard
  // error when it fails. bCheckImagesAndLanes ends the image directory
  // with "/".
  bool bCheckImagesAndLanes(FileName& filImageDirectory, const RWCString& soLanes);
  bool bCreateRunDirectory(const FileName& filRunDirectory);
  bool bCheckFirstReadLength(const RWCString& soLength);
  bool bCheckCrefFile(const FileName& filReference);
  bool bCheckTilesPerLane(const RWCString& soTiles);

  // The lanes of a lanes word ("1-8", "3", "1,3,5-6"): bit n set for lane
  // n. False, after its message, for a word that is not one.
  static bool bParseLanes(const RWCString& soLanes, unsigned& uLanes);
};

#endif
