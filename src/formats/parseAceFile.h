#ifndef PARSEACEFILE_H
#define PARSEACEFILE_H

// The reader of current-format ace files (first line "AS"). The entry point
// is Assembly::parseAceFile; this header holds what the rest of the file
// layer and the tests share with it.

#include <cstdio>

#include "rwcstring.h"

class Assembly;
class Contig;
class LocatedFragment;

// Settings the reader takes from the run's parameter object; these values
// hold while no parameter object exists (tests, conversions).
struct aceReaderSettings {
  bool bUsePhdFiles_ = true;  // DS lines must then name the phd file and time
  int nMaximumStartupErrorsToReport_ = 50;
};
aceReaderSettings& getAceReaderSettingDefaults();

// How many contigs the reader took from its threads reading ahead, since the
// program started (tests see that the parallel way was taken).
long nContigsTakenAhead();

#endif
