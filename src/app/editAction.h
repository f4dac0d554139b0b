#ifndef EDITACTION_H
#define EDITACTION_H

// One undoable edit of the assembly. The application object applies it,
// keeps it on its undo stack (which owns it) and undoes it; the kinds of
// edit fill in what each step does.

#include "rwcstring.h"

class EditAction {
 public:
  EditAction() = default;
  virtual ~EditAction() = default;
  EditAction(const EditAction&) = delete;
  EditAction& operator=(const EditAction&) = delete;

  // Applies the edit, marks what changed and, with bWriteToEditHistoryFile,
  // appends its line to the journal. Failures are ExceptionBase.
  virtual void doEdit(bool bWriteToEditHistoryFile) = 0;
  virtual void undoEditSpecific() = 0;
  virtual void undoSetChangedIfNecessary() = 0;
  // Appends the line "undo" to the journal.
  virtual void writeUndoEditToEditHistoryFile() = 0;
  // The text the Undo Edits dialog shows for this edit.
  virtual RWCString soGetDescriptionOfEdit() = 0;
};

#endif
