#ifndef BVNAVIGATORLIST_H
#define BVNAVIGATORLIST_H

// The entries of the BAM view's navigator and what its buttons decide,
// without the window: the list line of an entry, the entry that Prev and
// Next step to, and the saved list.

#include "filename.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class bv2GotoItem {
 public:
  int nStart_ = 0;          // 1-based left end
  int nEnd_ = 0;            // 1-based right end
  int nReferenceIndex_ = 0; // index in the BAM view's reference names
  RWCString soDescription_;

  bv2GotoItem(int nStart, int nEnd, int nReferenceIndex, const RWCString& soDescription)
      : nStart_(nStart), nEnd_(nEnd), nReferenceIndex_(nReferenceIndex),
        soDescription_(soDescription) {}

  // The list line: the reference name right-aligned in 8 columns, the
  // start (and a hyphen and the end when they differ) with thousands
  // separators, then a blank and the description.
  RWCString soGetDescription() const;
};

typedef RWTPtrOrderedVector<bv2GotoItem> bv2GotoItemList;

// The 0-based entry that Prev (bPrev) or Next steps to from the selected
// 1-based list position (0 when nothing is selected); bRingBell is set
// when the step would leave the list, which then stays at its end. The
// list must not be empty.
int nGetPrevNextTarget(int nItems, int nSelectedPosition, bool bPrev, bool& bRingBell);

// Writes every entry's list line, one per line, replacing the file safely.
void saveNavigatorList2(const bv2GotoItemList& aItems, const FileName& filList);

#endif
