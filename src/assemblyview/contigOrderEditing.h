#ifndef CONTIGORDEREDITING_H
#define CONTIGORDEREDITING_H

// The contig order the user sets: contig-end-pair and clone-end tags, the
// checks before a new pair is added, freezing the shown order, and the
// orientation operations on scaffolds. Tags are added and removed through
// the application's undoable edits.

#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class Assembly;
class Contig;
class clScaffold;
class tag;

// A "contigEndPair" consensus tag near the end (tenth base of the
// high-quality segment from that end): misc data the identifier, "<-gap" or
// "gap->", and the ten bases read from the tag towards the gap.
tag* pMakeContigEndPairTag(Contig* pContig, int nWhichEnd, const RWCString& soID);
// A "cloneEnd" consensus tag placed the same way, its misc data "->" or "<-".
tag* pMakeCloneEndTag(Contig* pContig, int nWhichEnd, const RWCString& soDirection);
// Both tags of a new pair, with one new identifier.
void addContigEndPairTags(Contig* pContigA, int nEndA, Contig* pContigB, int nEndB);
// The problems a new pair would cause (empty when none).
RWCString soGetProblemsWithNewContigEndPair(Assembly* pAssembly, Contig* pContig1, int nEnd1, Contig* pContig2,
                                            int nEnd2);
// Tags every facing pair of ends and both outer ends of every scaffold
// that is not tagged yet; with bDeleteOldTags all such tags go first.
void freezeContigOrder(Assembly* pAssembly, RWTPtrOrderedVector<clScaffold>& aScaffolds, bool bDeleteOldTags);

enum eReorientOperation { eRemoveCs, eFlipThenRemoveCs, eUnfixOrientation };
// Complements the contigs shown reversed (through the edit road).
void removeTheCsOfScaffold(clScaffold* pScaffold);
void fixOrientationOfScaffold(clScaffold* pScaffold, RWCString& soMessages);
void unfixOrientationOfScaffold(clScaffold* pScaffold);
// One operation of the Reorient Contigs window; the messages of fixing the
// orientation (empty when none).
RWCString soReorientScaffold(clScaffold* pScaffold, eReorientOperation eOperation);

#endif
