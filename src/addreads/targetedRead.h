#ifndef TARGETEDREAD_H
#define TARGETEDREAD_H

// One line of the reads list of -addNewReadsFromPhdBall: a read and,
// optionally, the stretch of one contig where it is expected to align.

#include "rwcstring.h"

class LocatedFragment;

class targetedRead {
 public:
  RWCString soReadName_;
  RWCString soContig_;
  int n1UnpaddedStart_ = 0;
  int n1UnpaddedEnd_ = 0;
  bool bContigStartEndNull_ = true;
  bool bAligned_ = false;
  LocatedFragment* pLocFrag_ = nullptr;  // not owned

  // Parses one line (with its newline); a bad start or end throws
  // InputDataError naming the line.
  explicit targetedRead(const RWCString& soLine);
};

// The order of the reads list: reads without target first, then by contig
// name, start and end. Returns <0, 0 or >0.
int nCompareTargetedReadsByTarget(const targetedRead* p1, const targetedRead* p2);

#endif
