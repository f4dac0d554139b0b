#ifndef SORVELWINDOWHOOKS_H
#define SORVELWINDOWHOOKS_H

// The windows that stand above the application shell (aligned reads windows,
// trace windows, navigators, the assembly view) install these when the
// editor starts; the shell reaches them only through here, so that its
// library does not depend on theirs. A null hook means this program has no
// such window (batch runs, tests of the shell alone): the shell then does
// without, or says the feature is not available.

class bamView;
class Contig;
class ContigWin;
class EditAction;
class LocatedFragment;

struct sorvelWindowHooks {
  // Makes a new aligned reads window showing the contig at the padded
  // position (SorVel::pPutContigInAContigWin).
  ContigWin* (*pfnPutContigInAContigWin)(Contig* pContig, int nPaddedConsPos) = nullptr;
  // The contig a window shows.
  Contig* (*pfnGetContigOfContigWin)(ContigWin* pContigWin) = nullptr;
  // An edit was done or undone: the window redraws (ContigWin::editNotify).
  void (*pfnContigWinEditNotify)(ContigWin* pContigWin, EditAction* pEditAction) = nullptr;
  // The cursor-blink timer reaches the BAM view's windows.
  void (*pfnBamViewBlinkAllCursors)(bamView* pBamView, bool bBlinkOn) = nullptr;
};

extern sorvelWindowHooks gSorvelWindowHooks;

#endif
