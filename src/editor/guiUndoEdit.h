#ifndef GUIUNDOEDIT_H
#define GUIUNDOEDIT_H

// The Undo Edits window: shows the edit an undo would take back and undoes
// edits one at a time, most recent first. Not modal; made with new and
// deleted by its Dismiss button.

#include <X11/Intrinsic.h>

class EditAction;

class guiUndoEdit {
 public:
  Widget widShell_ = nullptr;
  Widget widNextEditText_ = nullptr;
  Widget widUndoButton_ = nullptr;
  Widget widDismissButton_ = nullptr;
  EditAction* pEditActionShown_ = nullptr;

  guiUndoEdit();
  ~guiUndoEdit();
  guiUndoEdit(const guiUndoEdit&) = delete;
  guiUndoEdit& operator=(const guiUndoEdit&) = delete;

  void displayNextEditToUndo();
  void userPushedUndo();
};

#endif
