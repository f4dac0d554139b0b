#ifndef CONTIGWINEDITING_H
#define CONTIGWINEDITING_H

// Tag changes that the tag information window makes through the edits.

#include <functional>

class tag;

// Deletes the tag through its undoable edit (journalled).
void deleteTagByEdit(tag* pTag);

// Runs the change of the tag's positions or comment that its information
// window makes in place (no undo), and journals it when something changed,
// so that the journal's replay makes it too and finds the tag afterwards.
// A change the journal cannot take is taken back.
void changeTagWithItsRecord(tag* pTag, const std::function<void()>& change);

#endif
