#ifndef CONTIGWINPOPUPMENU_H
#define CONTIGWINPOPUPMENU_H

// The items the popup menu of an aligned reads window gets for one
// right-button press, besides its static ones: which, in what order and
// place, with which labels, and what each carries to its callback. The
// window decides them (ContigWin::fillPopupMenu); the screen layer makes
// one push button per item, in this order.

#include <vector>

#include "rwcstring.h"

class Assembly;
class ContigWin;
class LocatedFragment;
class tag;
class wholeReadItem;

struct popupMenuItem {
  enum itemKind {
    eShowTagInfo,
    eSearchWithMatchElsewhereTag,
    ePutReadIntoItsOwnContig,
    eShowWholeReadItem,
    eReadInfo,  // only shows its text
    eFindReadInAssemblyView,
    eEditAllReads,
    ePickPCRPrimer,
    eAddReadNameToFile,
    eAddReadNameWithOptionsToFile,
    eFixReadAtTop,
    eUnfixReadAtTop,
    eJumpToNextSpliceSite,
    eJumpToPrevSpliceSite,
    eEditTrack,
    eRemoveTrack,
    eJumpToNextSpliceSiteBed,
    eJumpToPrevSpliceSiteBed,
  };
  itemKind eKind = eReadInfo;
  ContigWin* pContigWin = nullptr;
  RWCString soName;   // the widget's name
  RWCString soLabel;  // the text shown
  // Where the item goes among the menu's children at the moment it is put
  // in: -1 after everything there, else that index (so later items put at
  // 0 stand above earlier ones).
  int nPositionIndex = -1;
  tag* pTag = nullptr;
  LocatedFragment* pRead = nullptr;
  wholeReadItem* pWholeReadItem = nullptr;
  int nConsPos = 0;
  int nTrack = -1;  // a custom track's index in the window's list
};

struct popupMenuFilling {
  std::vector<popupMenuItem> aItems;  // in the order they are put in

  // The labels in the order the menu shows them, after its static items.
  std::vector<RWCString> aLabelsInMenuOrder(const std::vector<RWCString>& aStaticLabels) const;
};

// "Tag: <type>  show more info?", or with the comment (cut to 27
// characters and "..." when longer than 30).
RWCString soTagItemLabel(const tag* pTag);
// "Show WholeReadItem:  <type>  <data>" (the data cut to 50 characters);
// a "bam" item also names its BAM file, sample and pairing, or says "bad
// bam item" when its lines do not name them.
RWCString soWholeReadItemLabel(const wholeReadItem* pItem, const Assembly* pAssembly);
// The read's high-quality and aligned ranges (unpadded) and its chemistry.
RWCString soReadSummaryLabel(LocatedFragment* pRead);

#endif
