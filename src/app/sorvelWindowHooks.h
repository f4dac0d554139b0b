#ifndef SORVELWINDOWHOOKS_H
#define SORVELWINDOWHOOKS_H

// The windows that stand above the application shell (aligned reads windows,
// trace windows, navigators, the assembly view) install these when the
// editor starts; the shell reaches them only through here, so that its
// library does not depend on theirs. A null hook means this program has no
// such window (batch runs, tests of the shell alone): the shell then does
// without, or says the feature is not available.

#include "modelWindows.h"
#include "rwcstring.h"

typedef struct _WidgetRec* Widget;

class bamView;

class assemblyView;
class ChooseContig;
class Contig;
class ContigWin;
class EditAction;
class LocatedFragment;
class selection;

struct sorvelWindowHooks {
  // Makes a new aligned reads window showing the contig at the padded
  // position (SorVel::pPutContigInAContigWin).
  ContigWin* (*pfnPutContigInAContigWin)(Contig* pContig, int nPaddedConsPos) = nullptr;
  // The contig a window shows.
  Contig* (*pfnGetContigOfContigWin)(ContigWin* pContigWin) = nullptr;
  // An edit was done or undone: the window redraws (ContigWin::editNotify).
  void (*pfnContigWinEditNotify)(ContigWin* pContigWin, EditAction* pEditAction) = nullptr;
  // Opens the navigator window on a list of places (which it then owns) and
  // registers it with the application; returns the navigator. Until the
  // navigator window exists the editor shows the list in a text window.
  void* (*pfnPopupNavigator)(gotoList* pList, const navigatorRequest& request) = nullptr;
  void (*pfnSetNavigatorClientData)(void* pNavigator, void* pClientData) = nullptr;
  void (*pfnNavigatorGotoNext)(void* pNavigator) = nullptr;
  // The window of a navigator: the parent of a box that concerns it.
  Widget (*pfnNavigatorShell)(void* pNavigator) = nullptr;
  // Scrolls or opens an aligned reads window at a navigation entry.
  void (*pfnGoToItemInAlignedReadsWindow)(const gotoItem* pItem) = nullptr;

  // Moving and showing a window.
  void (*pfnScrollToConsensusPosInCenter)(ContigWin* pContigWin, int nPaddedConsPos) = nullptr;
  void (*pfnScrollToConsensusPosInCenterAndSetCursorOnConsensus)(ContigWin* pContigWin,
                                                                  int nPaddedConsPos) = nullptr;
  void (*pfnMoveCursorToConsPos)(ContigWin* pContigWin, int nPaddedConsPos) = nullptr;
  void (*pfnMoveCursorToFragPos)(ContigWin* pContigWin, int nPaddedConsPos,
                                 LocatedFragment* pLocFrag) = nullptr;
  void (*pfnRaiseWindow)(ContigWin* pContigWin) = nullptr;

  // Redrawing and renewing: ContigWin::drawBasesAndConsensus,
  // refreshContigWinAndTeditor, getNewContigView and the blinking cursor
  // (drawCursor and drawTeditorCursors with true).
  void (*pfnDrawBasesAndConsensus)(ContigWin* pContigWin, bool bClearFirst) = nullptr;
  void (*pfnRefreshContigWinAndTeditor)(ContigWin* pContigWin) = nullptr;
  void (*pfnGetNewContigView)(ContigWin* pContigWin) = nullptr;
  void (*pfnBlinkCursors)(ContigWin* pContigWin) = nullptr;
  void (*pfnClearAllCursors)(ContigWin* pContigWin) = nullptr;
  void (*pfnSetAceFileLabel)(ContigWin* pContigWin, const RWCString& soName) = nullptr;

  // Shows a read's traces at the padded position in the trace window of the
  // aligned reads window (ContigWin::popupTracesByConsensusPosition).
  void (*pfnPopupTracesByConsensusPosition)(ContigWin* pContigWin, LocatedFragment* pLocFrag,
                                            int nPaddedConsPos) = nullptr;

  // Shows the traces of all reads at the padded position
  // (ContigWin::showAllTracesByConsensusPosition).
  void (*pfnShowAllTracesByConsensusPosition)(ContigWin* pContigWin, int nPaddedConsPos) = nullptr;

  // No edit can be undone any more: the Undo buttons of the window's trace
  // panes become insensitive.
  void (*pfnDeactivateTraceUndoButtons)(ContigWin* pContigWin) = nullptr;

  // Primers picked at a padded position of a window, the Check Primer
  // dialog, and the two steps of a PCR primer pair and their cancelling.
  void (*pfnPickPrimer)(ContigWin* pContigWin, int nPaddedConsPos, bool bTopStrand, bool bWholeCloneTemplate) = nullptr;
  void (*pfnCheckPrimer)(ContigWin* pContigWin) = nullptr;
  void (*pfnPickFirstPCRPrimer)(ContigWin* pContigWin, int nPaddedConsPos, bool bTopStrand) = nullptr;
  void (*pfnPickSecondPCRPrimer)(ContigWin* pContigWin, int nPaddedConsPos, bool bTopStrand) = nullptr;
  void (*pfnCancelPickingPCRPrimers)() = nullptr;

  // Opens (or raises) the dialog that chooses the hidden tag types.
  void (*pfnHideSomeTagTypes)() = nullptr;

  // The "Click on a Read" list of the reads a name pattern matched; it
  // takes the list over.
  void (*pfnShowChoiceOfReads)(ChooseContig* pChooser) = nullptr;

  // Deletes a window (it leaves SorVel's list in its destructor).
  void (*pfnDeleteContigWin)(ContigWin* pContigWin) = nullptr;
  // "Close All Windows" closes an aligned reads window or the assembly view
  // as its own Dismiss does: now, or, while a callback of the window waits
  // for an answer, once that callback has returned.
  void (*pfnCloseContigWin)(ContigWin* pContigWin) = nullptr;
  void (*pfnCloseAssemblyView)(assemblyView* pAssemblyView) = nullptr;

  // Makes the one selection of the program, when SorVel is made.
  selection* (*pfnMakeSelection)() = nullptr;
  // The assembly view: the main window's "Assembly View" button (raise the
  // open view or open one), deleting it before the assembly changes or when
  // all windows close, the blinking of its clicked objects, and the aligned
  // reads window's "Find read in Assembly View" (choose that read's pair).
  void (*pfnOpenOrRaiseAssemblyView)() = nullptr;
  void (*pfnDeleteAssemblyView)(assemblyView* pAssemblyView) = nullptr;
  void (*pfnAssemblyViewDrawClickedObjects)(assemblyView* pAssemblyView, bool bShow) = nullptr;
  void (*pfnAssemblyViewHighlightRead)(assemblyView* pAssemblyView, LocatedFragment* pLocFrag) = nullptr;

  // The main window's "Digests": the restriction digest's set-up dialog.
  void (*pfnShowRestrictionSites)() = nullptr;
  // The comparisons of contigs: the aligned reads window's "Compare Cont"
  // button, the cursor blink, the closing of those that show a contig being
  // destroyed or were joined into it (or of all; the list of sequence
  // matches then drops the contig's matches), whether one uses an aligned
  // reads window, and the -displayMatches start-up with its file of
  // potential joins.
  void (*pfnCompareContigs)(ContigWin* pContigWin) = nullptr;
  void (*pfnBlinkCompareContigsCursors)(bool bBlinkOn) = nullptr;
  void (*pfnDeleteAllCompareContigsForContig)(Contig* pContig) = nullptr;
  void (*pfnDeleteAllCompareContigs)() = nullptr;
  bool (*pfnIsContigWinOnAnyCompareContigs)(ContigWin* pContigWin) = nullptr;
  // An aligned reads window is going away: the comparisons that point to it
  // (the windows they were opened from, the window of a joined contig)
  // forget it.
  void (*pfnForgetContigWinInCompareContigs)(ContigWin* pContigWin) = nullptr;
  void (*pfnStartUpWithDisplayMatches)(const RWCString& soMatchesFile) = nullptr;
  // The cursor-blink timer reaches the BAM view's windows.
  void (*pfnBamViewBlinkAllCursors)(bamView* pBamView, bool bBlinkOn) = nullptr;
  // The aligned reads window's "Export consensus sequence (with options)...",
  // and the closing of those dialogs when their contig is destroyed.
  void (*pfnExportConsensusWithOptions)(ContigWin* pContigWin) = nullptr;
  void (*pfnCloseExportConsensusDialogsForContig)(Contig* pContig) = nullptr;
  // The closing of the Tear Contig dialogs of a contig being destroyed.
  void (*pfnCloseTearContigDialogsForContig)(Contig* pContig) = nullptr;
};

extern sorvelWindowHooks gSorvelWindowHooks;

#endif
