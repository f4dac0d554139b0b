#ifndef TRACEWINDOWHOOKS_H
#define TRACEWINDOWHOOKS_H

// What an aligned reads window asks of its trace window (Teditor, with its
// panes TedWin): the operations it calls, reached through these hooks so
// that the window works, and links, whether or not trace windows are part
// of the program. The trace windows install them; while the maker is null
// a request for traces says that they are not available, and every other
// call is skipped (no trace window can exist then).
//
// A trace window belongs to one aligned reads window (ContigWin::pTeditor_)
// and clears that pointer itself when it is destroyed.

class ContigView;
class ContigWin;
class LocatedFragment;
class TedWin;
class Teditor;

struct traceWindowHooks {
  // Makes and pops up the trace window of the aligned reads window, sized
  // for n panes, in pane mode (false) or show-all-traces mode (true). May
  // throw ExceptionBase.
  Teditor* (*pfnMakeTeditor)(ContigWin* pContigWin, int nPanes, bool bShowAll) = nullptr;
  // Destroys it (it clears its window's pointer).
  void (*pfnDeleteTeditor)(Teditor* pTeditor) = nullptr;
  bool (*pfnIsShowAllTraces)(Teditor* pTeditor) = nullptr;
  int (*pfnGetNumberOfTedWins)(Teditor* pTeditor) = nullptr;
  // The pane the others follow, or null.
  TedWin* (*pfnGetMasterTedWin)(Teditor* pTeditor) = nullptr;
  TedWin* (*pfnGetTedWinByLocatedFragment)(Teditor* pTeditor, const LocatedFragment* pLocFrag) = nullptr;
  // Removes the oldest panes until the existing ones and n new ones fit.
  void (*pfnDeleteTedWinsIfTooMany)(Teditor* pTeditor, int nNew) = nullptr;
  void (*pfnDeleteAllTedWins)(Teditor* pTeditor) = nullptr;
  // Room for n more panes: a taller window, more rows, the panes moved down.
  void (*pfnEnlargeTeditor)(Teditor* pTeditor, int nNew) = nullptr;
  void (*pfnRepartitionTraceWindow)(Teditor* pTeditor, int nNew) = nullptr;
  void (*pfnMoveDownExistingTraces)(Teditor* pTeditor, int nNew) = nullptr;
  // The show-all-traces list: its scrolled window, the view whose order it
  // lists (the trace window owns the copy it is given), and the traces.
  void (*pfnCreateScrollingWindowForTraces)(Teditor* pTeditor) = nullptr;
  void (*pfnSetShowAllTracesView)(Teditor* pTeditor, ContigView* pView) = nullptr;
  void (*pfnShowAllTraces)(Teditor* pTeditor, int nConsPos) = nullptr;
  // A pane for the read at the position in the row (0 at the top). May
  // throw ExceptionBase.
  TedWin* (*pfnMakeTedWin)(Teditor* pTeditor, int nConsPos, LocatedFragment* pLocFrag, int nRow) = nullptr;
  void (*pfnAlignToThisTraceIfScrollingTogether)(Teditor* pTeditor, TedWin* pTedWin) = nullptr;
  void (*pfnReAlignTracesSinceCursorChanged)(Teditor* pTeditor, LocatedFragment* pLocFrag) = nullptr;
  void (*pfnRaiseTracesWindow)(Teditor* pTeditor) = nullptr;
  void (*pfnScrollToConsPosAndRefresh)(TedWin* pTedWin, int nConsPos) = nullptr;
  void (*pfnDrawCursors)(Teditor* pTeditor, bool bShow) = nullptr;
  void (*pfnRefreshAllTedWins)(Teditor* pTeditor) = nullptr;
};

traceWindowHooks& getTraceWindowHooks();

#endif
