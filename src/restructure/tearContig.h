#ifndef TEARCONTIG_H
#define TEARCONTIG_H

// Tearing a contig into a left and a right contig at a consensus position
// chosen in an aligned reads window: the toolkit-free part of the "Tear
// Contig" dialog (guiTearContig). Every read goes into exactly one of the
// two new contigs: reads that end left of the position go left, reads that
// start right of it go right, and of the reads that span it those with a
// highlighted name go left. The new contigs overlap over the torn region,
// where each gets a consensus from its own reads.

#include <vector>

#include "rwcstring.h"

class Contig;
class ContigView;
class ContigWin;
class LocatedFragment;

class tearContig {
 public:
  enum leftOrRight { nLeft, nRight };

  ContigWin* pContigWin_;
  Contig* pContig_;
  int nTearConsPos_;
  Contig* pNewLeftContig_ = nullptr;
  Contig* pNewRightContig_ = nullptr;
  int nLeftEndOfTear_ = 0;
  int nRightEndOfTear_ = 0;
  std::vector<LocatedFragment*> aLeftReadsInTornRegion_;
  std::vector<LocatedFragment*> aRightReadsInTornRegion_;
  std::vector<LocatedFragment*> aReadsForLeftContig_;
  std::vector<LocatedFragment*> aReadsForRightContig_;

  // Sets the default highlighting of the view's reads, redraws the window
  // and makes the assembly not editable while the tear is pending.
  tearContig(ContigWin* pContigWin, Contig* pContig, ContigView* pContigView, int nTearConsPos);
  // Makes the assembly editable again.
  ~tearContig();
  tearContig(const tearContig&) = delete;
  tearContig& operator=(const tearContig&) = delete;

  // The tear; false when it was refused (after a message) or the user said
  // No. Nothing changes unless it returns true.
  bool doTear();
  bool bCheckContiguous(leftOrRight eSide);
  bool bDoesThisReadGoLeftNotRightByDefault(LocatedFragment* pLocFrag);
  void setHighlightingOfReadNames(ContigView* pContigView);

 private:
  void buildLeftContig();
  void buildRightContig();
  void handOverConsensusTags();
  void findBestReadPerColumn(const std::vector<LocatedFragment*>& aReads, std::vector<LocatedFragment*>& aBest);
};

// The reason an assembly is not editable while a tear is pending.
extern const char szTearReadOnlyReason[];

#endif
