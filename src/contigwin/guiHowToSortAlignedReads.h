#ifndef GUIHOWTOSORTALIGNEDREADS_H
#define GUIHOWTOSORTALIGNEDREADS_H

// The "How to Sort Reads" dialog of an aligned reads window: the standing
// order (alphabetical or by strand and left end) and the order at the
// cursor (by quality, by base, by BAM file and base, or none). Each change
// sets the setting for every window and re-sorts this one. Made with new;
// deleted at Dismiss or when its window closes.

#include <X11/Intrinsic.h>

class ContigWin;

class guiHowToSortAlignedReads {
 public:
  ContigWin* pContigWin_ = nullptr;
  Widget widPopupShell_ = nullptr;
  Widget widByQuality_ = nullptr;
  Widget widByBase_ = nullptr;
  Widget widByBamThenBase_ = nullptr;
  Widget widByMethodSpecifiedAbove_ = nullptr;
  Widget widDismissButton_ = nullptr;
  Widget widAlpha_ = nullptr;

  guiHowToSortAlignedReads() = default;
  ~guiHowToSortAlignedReads();
  guiHowToSortAlignedReads(const guiHowToSortAlignedReads&) = delete;
  guiHowToSortAlignedReads& operator=(const guiHowToSortAlignedReads&) = delete;

  void createWindow();
  void sortAtCursorChanged(Widget wid);
  void sortAlphaStrandChanged();
};

#endif
