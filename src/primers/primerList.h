#ifndef PRIMERLIST_H
#define PRIMERLIST_H

// The texts of the "Primers" list window and what accepting one of its
// primers does, toolkit-free: the two heading lines, one line per primer,
// the staleness test of a kept primer, and the oligo tag of an accepted
// primer applied as an undoable, journalled edit.

#include "primerType.h"
#include "rwcstring.h"

class oligoTag;

// The heading lines of a list of primers.
void getPrimerListHeadings(const primerType* pCandidates, int nAcceptable, bool bWholeCloneTemplate,
                           RWCString& soHeading1, RWCString& soHeading2);

// The line of one acceptable primer (number counted from 1).
RWCString soPrimerListLine(const primerType* p, int nNumber, bool bWholeCloneTemplate);

// Which acceptable candidates the list shows: the first of each 3' end.
bool bShowPrimerInList(const primerType* pCandidates, int nIndex);

// True, with the message to show, when the primer's contig is gone or its
// match tables were rebuilt since the primer was made (the primer's bases
// are then not to be read).
bool bIsPrimerStale(const primerType* p, RWCString& soMessage);

// Whether an oligo on this strand counts as complemented with respect to
// the contig as the assembler made it.
bool bOligoIsComplemented(const primerType* p);

// Makes the oligo tag of the primer and applies it to its contig as an
// undoable, journalled edit; returns the tag.
oligoTag* pAcceptPrimerAsOligo(primerType* p, bool bWholeCloneTemplate, const RWCString& soComment);

#endif
