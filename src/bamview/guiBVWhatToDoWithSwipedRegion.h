#ifndef GUIBVWHATTODOWITHSWIPEDREGION_H
#define GUIBVWHATTODOWITHSWIPEDREGION_H

// The "Swiped Region" dialog: what to do with a stretch swiped in a Reads
// vs Reference window (add it to the regions for the next editor, add it
// and start the editor, clear that list) and the clusters of mates of its
// improperly paired reads, each of which opens a window where it lies.
// Modeless; it deletes itself when dismissed.

#include <X11/Intrinsic.h>

class bvGotoList;
class guiBVAlignedReads;

class guiBVWhatToDoWithSwipedRegion2 {
 public:
  guiBVAlignedReads* pGuiBVAlignedReads_;
  int nRegionLeft_;
  int nRegionRight_;
  Widget widTopLevel_ = nullptr;
  Widget widAddRegionAndStartSorvel_ = nullptr;
  Widget widAddRegion_ = nullptr;
  Widget widScrollingListOfClustersOfReads_ = nullptr;
  Widget widSorvelList_ = nullptr;
  bvGotoList* pMateClusters_;  // owned with its entries

  guiBVWhatToDoWithSwipedRegion2(guiBVAlignedReads* pWindow, int nRegionLeft, int nRegionRight,
                                 bvGotoList* pMateClusters);
  ~guiBVWhatToDoWithSwipedRegion2();
  guiBVWhatToDoWithSwipedRegion2(const guiBVWhatToDoWithSwipedRegion2&) = delete;
  guiBVWhatToDoWithSwipedRegion2& operator=(const guiBVWhatToDoWithSwipedRegion2&) = delete;

  void doIt();
  void displaySorvelList();
  void userPushedAddRegion();
  void userPushedAddRegionAndStartSorvel();
  void userPushedClearSorvelList();
  void userDoubleClicked();
  void userClickedDismiss();
};

#endif
