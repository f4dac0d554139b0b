#ifndef EDITDIRECTCHANGES_H
#define EDITDIRECTCHANGES_H

// Changes that are not edit actions (no undo) but still go into the edit
// journal, so that its replay gives the same assembly and finds every tag
// that later records name.

#include "rwcstring.h"

class Contig;
class tag;

// Cuts the consensus off from the padded position on (the reads' aligned
// parts with it). Refused like an edit in a -read_only process or an
// assembly that may not be edited. It cannot be undone, so the edits made
// before it can no longer be undone either: the undo stack is emptied.
void trimConsensusOnRightJournalled(Contig* pContig, int nConsPos);

// The record of a tag whose positions or comment its information window
// changed in place: the tag as it was (so that the replay finds it) and as
// it is now.
void journalTagChange(tag* pTag, int nOldPaddedStart, int nOldPaddedEnd, const RWCString& soOldComment);

// Marks the tag's read (with its contig and the assembly) or its contig
// changed for a change that has no undo and writes no journal record (the
// tag's ID set or removed in its window, a tag change replayed from the
// journal). No undo of an edit made before it clears those flags again,
// so the change is saved or asked about at Quit.
void markTagChangedWithoutUndo(tag* pTag);

#endif
