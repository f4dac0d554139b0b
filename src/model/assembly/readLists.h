#ifndef READLISTS_H
#define READLISTS_H

// The read lists of a contig: all reads, sortable by name, and the reads of
// ordinary length sorted by their left end (align start).

#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class LocatedFragment;

class readsSortedByReadName : public RWTPtrOrderedVector<LocatedFragment> {
 public:
  bool bSorted_;
  readsSortedByReadName(size_t nCapacity, char* szName)
      : RWTPtrOrderedVector<LocatedFragment>(nCapacity, szName), bSorted_(false) {}
  // sorts by read name; throws InputDataError "reads out of order" when the
  // check afterwards fails
  void resort();
  LocatedFragment* pFindReadByName(const RWCString& soName);
};

class readsSortedByLeftEndPosition : public RWTPtrOrderedVector<LocatedFragment> {
 public:
  bool bSorted_;
  readsSortedByLeftEndPosition(size_t nCapacity, char* szName)
      : RWTPtrOrderedVector<LocatedFragment>(nCapacity, szName), bSorted_(false) {}
  static int cmp(const LocatedFragment** ppLocFrag1, const LocatedFragment** ppLocFrag2);
  void resort();
  // index of the first read whose align start is at least nPos, or -1
  int nFindIndexOfMatchOrSuccessor(int nPos) const;
};

#endif
