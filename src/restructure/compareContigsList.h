#ifndef COMPARECONTIGSLIST_H
#define COMPARECONTIGSLIST_H

// The application's comparisons of contigs (SorVel::apCompareContigs_):
// made by the aligned reads windows' "Compare Cont" button and by the lists
// of sequence matches, driven by the cursor blink, and closed when their
// contigs go.

class compareContigs;
class Contig;
class ContigWin;

// The "Compare Cont" button of an aligned reads window: the first press
// starts a comparison from the window's cursor, the next (in any window)
// completes it.
void ccompareContigs(ContigWin* pContigWin);
compareContigs* pCreateCompareContigs(ContigWin* pContigWin, int nCursorConsPos);
// An empty comparison in the list, for a sequence match.
compareContigs* pCreateCompareContigsForAssemblyView();
// Deletes, last to first, every comparison that shows the contig or whose
// join made it.
void deleteAllCompareContigWindowsForContig(Contig* pContig);
// The contig is being destroyed: the comparisons of it close (above) and
// the list of sequence matches drops its matches.
void forgetContigInComparisons(Contig* pContig);
// The aligned reads window is going away: no comparison points to it any
// more.
void forgetContigWinInCompareContigs(ContigWin* pContigWin);
// Deletes every other comparison of either contig.
void deleteOtherCompareContigsWindowsWithSameContigs(compareContigs* pKeep, Contig* pContig1, Contig* pContig2);
void blinkAllCompareContigsCursors(bool bOn);
bool bIsContigWinOnAnyCompareContigs(ContigWin* pContigWin);

// The main window's contig list after contigs came or went; installed by
// the editor.
extern void (*pfnUpdateContigListOnMainWindow)();

// Installs the restructuring's calls from the layers below (the
// application's list of comparisons, the turning of the sequence-match list
// when a contig is complemented).
void installRestructureHooks();

#endif
