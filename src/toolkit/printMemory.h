#ifndef PRINTMEMORY_H
#define PRINTMEMORY_H

#include <ostream>

#include "rwcstring.h"

// Records of the memory report, all 0 at program start. Sizes are in
// kilobytes.
extern long nLastMemoryKB;       // virtual size read from top by the latest report
extern long nLastPSMemoryKB;     // virtual size read from ps by the latest report
extern long nMemoryToExcludeKB;  // running total of memory excluded by the reports
extern int nNumberOfReadsDebug;  // read count for the per-read figures
extern long lSumOfReadLengths;   // sum of read lengths for the per-read figures

// Writes the memory report of this process to the run's output stream.
// soWhatToExclude is "total", "diff" or "nothing" (anything else throws
// InputDataError). A report that cannot read top or ps writes one line
// saying so and returns.
void printMemory(const RWCString& soLabel, const RWCString& soWhatToExclude);

// The same report for this process, its size read from the system's own
// record of it (as ps reads it) instead of running top and ps, which takes
// top's sampling pause of a sixth of a second. Where that record cannot be
// read, the report of printMemory.
void printMemoryFromProcessStatus(const RWCString& soLabel, const RWCString& soWhatToExclude);

// Converts a size word of top (123456, 512m, 1.5g, 20.0t) to kilobytes.
bool bConvertTopMemoryField(const RWCString& soWord, long& lKB);

// Writes the PS memory line for a ps reading of lPSKB and updates the
// records.
void reportPSMemory(const RWCString& soLabel, const RWCString& soWhatToExclude, long lPSKB,
                    std::ostream& out);

#endif
