#ifndef FINDPRIMERMATCHESELSEWHERE_H
#define FINDPRIMERMATCHESELSEWHERE_H

// False matches of primer candidates in the assembly: seeded by the
// primer's exact 3'-terminal 4-mer and by exact 6-mers further upstream,
// scored with the position-weighted table of primerType.h; a candidate
// whose best score exceeds the active maximum is rejected with reason 2.
// Only candidates of the active minimum length are searched; the longer
// ones with the same 3' end take their results.

#include "primerType.h"
#include "rwcstring.h"

class Contig;

void lookForPerfect4MerFalsePrimerMatchesOfOnePrimerInOneContig(primerType* p, Contig* pContig,
                                                                bool bComplementedStrand, bool bWholeContig,
                                                                int nMin, int nMax, bool bTopStrandPrimer);
void lookForImperfect3Prime4MerFalsePrimerMatchesOfOnePrimerInOneContig(primerType* p, Contig* pContig,
                                                                        bool bComplementedStrand,
                                                                        bool bWholeContig, int nMin, int nMax,
                                                                        bool bTopStrandPrimer);
void lookForFalsePrimerMatchesOfOnePrimerInOneContig(primerType* p, Contig* pContig, bool bWholeContig, int nMin,
                                                     int nMax, bool bTopStrandPrimer);

// Whole-clone primers are searched in every contig of the assembly (where
// there are many, on several threads), others in their own contig within
// the largest subclone insert of their start.
void findPrimerMatchesElsewhere(primerType* p, int n, bool bTopStrand, bool bWholeCloneTemplate);
// The whole-clone search for callers that use only which candidates are
// acceptable: a candidate's search ends with its rejection, so its stored
// false match is then the first found beyond the limit, not the stickiest
// in the clone. On a large assembly nearly every candidate is rejected
// early, and the rest of the clone is not searched for it.
void findWhichPrimersHaveNoMatchesElsewhereInTheClone(primerType* p, int n, bool bTopStrand);
// True when the whole-clone searches of these candidates may run on several
// threads at once: every contig they search has its tables, and the
// indexes of all of them fit among those kept; the indexes are then made,
// here, on the calling thread.
bool bCloneSearchesMayRunOnThreads(primerType* p, int n);
// findWhichPrimersHaveNoMatchesElsewhereInTheClone on the calling thread
// alone, for callers that run several such checks side by side on threads
// of their own; bCloneSearchesMayRunOnThreads must have said yes for them.
void findWhichPrimersHaveNoMatchesElsewhereInTheCloneOnThisThread(primerType* p, int n);
void copyPrimerMatchesFromShorterToLongerPrimers(primerType* p, int n, bool bTopStrand);
void sortPrimersByEndPosition(primerType* p, int n);
void sortPrimersByStartPosition(primerType* p, int n);
bool bPrimerHasMatchesElsewhere(primerType* p, bool bTopStrand, bool bWholeCloneTemplate);
// The same answer for callers that use nothing else: only a match scoring
// above the active maximum is looked for, and the search ends at the first
// one, which is the false match the primer keeps; an acceptable primer keeps
// none (score 0). A primer searched in its subclone window is first tried
// where the last one rejected there annealed, one site along: when that
// match counts, it is the one kept.
bool bPrimerAnnealsElsewhere(primerType* p, bool bTopStrand, bool bWholeCloneTemplate);

// Makes the indexes of the contig's tables that the searches of its
// primers use, on the calling thread, where none are made yet: searches on
// other threads then share them.
void makePrimerSearchIndexes(Contig* pContig);

// The stickiest false match drawn under the primer, into soText (replacing
// it) or on standard output.
void primerStickiestFalseMatch(primerType* p, int nNumber, RWCString& soText);
void printStickiestFalseMatch(primerType* p, int nNumber);

#endif
