#ifndef ASSEMBLYVIEWHOOKS_H
#define ASSEMBLYVIEWHOOKS_H

// What the toolkit-free assembly view asks of the windows beside it: the
// navigator of its clicked pairs and the dialogs it opens. The editor's
// layer installs them (installAssemblyView); without them (tests, batch
// runs) the navigator's lines go to standard output and the dialogs are not
// opened.

class assemblyView;
class gotoList;

struct assemblyViewHooks {
  // Shows the list in the view's navigator: a new one when pExisting is
  // null, else the existing one reloaded with the list and raised. Returns
  // the navigator, which owns the list from then on.
  void* (*pfnShowClickedPairsNavigator)(assemblyView* pView, void* pExisting, gotoList* pList) = nullptr;
  void (*pfnDeleteNavigator)(void* pNavigator) = nullptr;
  // The view is being destroyed: its dialogs let go of it.
  void (*pfnViewClosing)(assemblyView* pView) = nullptr;
  void (*pfnOpenIncludeContigsDialog)() = nullptr;
  void (*pfnOpenTagTypesDialog)(assemblyView* pView) = nullptr;
  // The list of the matches chosen by a click: opened when matches were
  // chosen and it is not open, reloaded and raised when it is.
  void (*pfnShowClickedSeqMatches)(assemblyView* pView) = nullptr;
  // The clicked-pairs navigator's "Pull Out Reads": its entries go to the
  // view's remove-reads window (installed with the contig restructuring).
  void (*pfnPullOutReads)(assemblyView* pView, void* pNavigator) = nullptr;
};

assemblyViewHooks& getAssemblyViewHooks();

// Opens the "Which Contigs to Show in Assembly View" dialog, when there is
// a screen.
void openIncludeContigsDialog();

#endif
