#ifndef CONTIGWINEDITING_H
#define CONTIGWINEDITING_H

// Tag changes that the tag information window makes through the edits.

class tag;

// Deletes the tag through its undoable edit (journalled).
void deleteTagByEdit(tag* pTag);

// The information window is about to change the tag's positions or comment
// without a journal record: the tag keeps what the journal knows of it, so
// that a later journal record that names the tag names it as a replay will
// find it.
void noteTagChangedOutsideJournal(tag* pTag);

#endif
