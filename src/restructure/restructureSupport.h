#ifndef RESTRUCTURESUPPORT_H
#define RESTRUCTURESUPPORT_H

// Small shared pieces of the read-removal and tear code: the graphical-mode
// test, the middle of an aligned reads window, trimmed aligned regions,
// the journal and leaving reads out of the assembly.

#include <vector>

#include "rwcstring.h"

class Assembly;
class Contig;
class ContigWin;
class LocatedFragment;

// True in the editor: boxes, questions and windows may be used. Batch modes
// and tests without the editor say false.
bool bRestructureGraphicalMode();

// The column in the middle of what the window shows, clipped to the
// contig's last displayable position; -666 without a window or outside the
// editor.
int nMiddleOfWindow(ContigWin* pContigWin, Contig* pContig);

// A read's aligned region trimmed back 5 bases at each end; false when the
// aligned region has at most 10 bases (the trimmed region is then empty).
bool bGetTrimmedAlignedRegion(const LocatedFragment* pLocFrag, int& nStart, int& nEnd);

// Deletes a read that has left every contig of pAssembly; a mate that
// points to it is told first, and the read leaves the template lists, so
// that no pointer to it survives.
void deleteReadLeavingAssembly(Assembly* pAssembly, LocatedFragment* pLocFrag);

// Closes the trace windows of every aligned reads window that shows the
// contig: they show reads that are about to leave it (or the assembly).
void closeTraceWindowsOfContig(Contig* pContig);

// One journal line written verbatim (never used as a format).
void journalLine(Assembly* pAssembly, const RWCString& soLine);

// The reads sorted by name (stable, byte order).
void sortReadsByName(std::vector<LocatedFragment*>& aReads);

// Rebuilds the main window's contig list, when the editor has one
// (installRestructure sets the way).
void updateMainWindowContigList();
extern void (*pfnUpdateMainWindowContigList_)();

// The name of a new contig appended to the run's list of new contig names.
void noteNewContigName(const RWCString& soName);

#endif
