#ifndef NAVIGATIONHOOKS_H
#define NAVIGATIONHOOKS_H

// The navigator windows, the searches that fill them and their dialogs
// stand above the shell; the navigation library installs these when the
// editor starts (installNavigation). A null hook means this program has no
// navigation: the shell then says the feature is not available, or does
// without.

#include "filename.h"

class ContigWin;
class guiMultiContigNavigator;

struct navigationHooks {
  // -nav: reads the custom navigation file and shows it in a navigator; a
  // failure is shown and ends the process with status 1.
  void (*pfnStartUpWithCustomNavigationFile)(const FileName& filNavigation) = nullptr;
  // The "Search for String" buttons (SorVel::searchForString).
  void (*pfnSearchForString)() = nullptr;
  // The main window's Navigate items.
  void (*pfnCustomNavigation)() = nullptr;
  void (*pfnTagsInAllContigs)() = nullptr;
  void (*pfnSearchForOligoTagsByName)() = nullptr;
  void (*pfnSearchForTagsByComment)() = nullptr;
  void (*pfnSearchForHighDepthOfCoverageRegions)() = nullptr;
  void (*pfnSearchForHighlyDiscrepantPositions)() = nullptr;
  // SorVel::closeAllWindows: closes a navigator as its Dismiss does (it
  // leaves SorVel's list itself when it goes) and destroys the Search For
  // String dialog.
  void (*pfnDeleteNavigator)(guiMultiContigNavigator* pNavigator) = nullptr;
  void (*pfnDeleteSearchForStringDialog)() = nullptr;
  // An aligned reads window is going away: navigators that belong to it
  // stop using it.
  void (*pfnContigWinClosing)(ContigWin* pContigWin) = nullptr;
};

extern navigationHooks gNavigationHooks;

#endif
