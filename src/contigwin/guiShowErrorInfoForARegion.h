#ifndef GUISHOWERRORINFOFORAREGION_H
#define GUISHOWERRORINFOFORAREGION_H

// The "Show Error Info For A Region" dialog: two unpadded consensus
// positions, and at Calculate the total errors, the error rate per 10 kb
// and the single-subclone bases of the region between them. Made with new;
// deleted at Dismiss or when its window closes.

#include <X11/Intrinsic.h>

class Contig;

class guiShowErrorInfoForARegion {
 public:
  Widget widParent_;
  Widget widPopupShell_ = nullptr;
  Widget widDismissButton_ = nullptr;
  Widget widLeftPosition_ = nullptr;
  Widget widRightPosition_ = nullptr;
  Widget widTotalErrors_ = nullptr;
  Widget widErrorRate_ = nullptr;
  Widget widSingleSubcloneBases_ = nullptr;
  Contig* pContig_;

  guiShowErrorInfoForARegion(Widget widParent, Contig* pContig) : widParent_(widParent), pContig_(pContig) {}
  ~guiShowErrorInfoForARegion();
  guiShowErrorInfoForARegion(const guiShowErrorInfoForARegion&) = delete;
  guiShowErrorInfoForARegion& operator=(const guiShowErrorInfoForARegion&) = delete;

  void display();
  void calculate();
};

// One whole-read item of a read: its type, source, date and data.
class guiPopupWholeReadItem {
 public:
  Widget widPopupShell_ = nullptr;
  guiPopupWholeReadItem(Widget widParent, const class wholeReadItem* pItem);
  ~guiPopupWholeReadItem();
  guiPopupWholeReadItem(const guiPopupWholeReadItem&) = delete;
  guiPopupWholeReadItem& operator=(const guiPopupWholeReadItem&) = delete;
};

#endif
