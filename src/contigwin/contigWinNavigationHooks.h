#ifndef CONTIGWINNAVIGATIONHOOKS_H
#define CONTIGWINNAVIGATIONHOOKS_H

// The searches and navigators an aligned reads window opens stand above
// it; the navigation library installs these. A null hook: the window says
// the feature is not available.

#include "rwcstring.h"

class ContigWin;
class gotoItem;
class gotoList;
class guiMultiContigNavigator;

struct contigWinNavigationHooks {
  // The window's menu commands.
  void (*pfnSearchForOpenReadingFrames)(ContigWin* pContigWin) = nullptr;
  void (*pfnSearchForSingleStrandedRegions)(ContigWin* pContigWin) = nullptr;
  void (*pfnSearchForSingleSubcloneRegions)(ContigWin* pContigWin) = nullptr;
  void (*pfnCompareReadsToReference)(ContigWin* pContigWin) = nullptr;
  void (*pfnCreateUnalignedHighQualityNavigator)(ContigWin* pContigWin) = nullptr;
  // A navigator of the window on a list (which it keeps), 100 columns wide,
  // shown sorted by position when bSortFirst; it becomes the window's
  // navigator.
  guiMultiContigNavigator* (*pfnPopupNavigatorForWindow)(ContigWin* pContigWin, gotoList* pList,
                                                         const RWCString& soTitle, const RWCString& soHeading1,
                                                         const RWCString& soHeading2, bool bSortFirst) = nullptr;
  // The same with an extra button that calls the callback with the
  // selected entry and the client data; the list is shown as it is.
  guiMultiContigNavigator* (*pfnPopupNavigatorWithButtonForWindow)(
      ContigWin* pContigWin, gotoList* pList, const RWCString& soTitle, const RWCString& soHeading1,
      const RWCString& soHeading2, const RWCString& soButtonLabel,
      void (*pfnButton)(const gotoItem* pSelected, void* pClientData), void* pClientData) = nullptr;
  // Steps a navigator as its Next (true) or Prev (false) button does.
  void (*pfnGotoNextOrPreviousItem)(guiMultiContigNavigator* pNavigator, bool bNext) = nullptr;
  // The newest navigator registered with the application, or null.
  guiMultiContigNavigator* (*pfnGetNewestNavigator)() = nullptr;
};

extern contigWinNavigationHooks gContigWinNavigationHooks;

#endif
