#ifndef EDITACTION_H
#define EDITACTION_H

// One undoable edit of the open assembly. The window or dialog where the
// user acted builds it with everything the change needs; the application
// object runs it (doEdit), keeps it on its undo stack (which owns it) and
// takes it back (undoEditSpecific, undoSetChangedIfNecessary). The kinds of
// edit fill in the steps.

#include "rwcstring.h"

class Assembly;
class Contig;
class ContigWin;
class Teditor;

class EditAction {
 public:
  // 1: the edit may run in a process started -read_only (only the
  // complement of a contig); 0 for all others.
  int nEditType_ = 0;
  // The assembly's count of journal records and changes without undo
  // before and after the edit was made (see SorVel::undoLastEditAction).
  long nChangesBefore_ = -1;
  long nChangesAfter_ = -1;

  virtual ~EditAction();
  EditAction(const EditAction&) = delete;
  EditAction& operator=(const EditAction&) = delete;

  // Refused (InputDataError) in a -read_only process unless the edit may
  // run there. Then: doEditSpecific, setChangedIfNecessary and, when asked,
  // writeEditToEditHistoryFile. A failure of doEditSpecific sets no flag
  // and writes nothing. A failure to journal takes the edit back again
  // before it is passed on, so the model never holds an edit that the
  // journal lacks.
  void doEdit(bool bWriteEditToEditHistory);
  // The journal line "undo".
  void writeUndoEditToEditHistoryFile();

  // Changes the model.
  virtual void doEditSpecific() = 0;
  // One line naming the edit for the undo dialog.
  virtual RWCString soGetDescriptionOfEdit() = 0;
  // Takes the change back.
  virtual void undoEditSpecific() = 0;
  // Brings one aligned reads window up to date: by default it is cleared
  // and redrawn.
  virtual void refreshContigWin(ContigWin* pContigWin);
  // Brings one trace window up to date: by default every panel is redrawn.
  virtual void refreshTeditor(Teditor* pTeditor);
  // Remembers the changed flags about to be set, then sets them.
  virtual void setChangedIfNecessary() = 0;
  // Clears exactly the flags that were clear before setChangedIfNecessary.
  virtual void undoSetChangedIfNecessary() = 0;
  // Appends the edit's journal record.
  virtual void writeEditToEditHistoryFile() = 0;

 protected:
  // Refuses (InputDataError with the assembly's reason text) while the open
  // assembly is marked not editable.
  EditAction();
};

// The open assembly the edits work on (that of the application object).
Assembly* pGetAssemblyForEdits();

// What the edits ask of the aligned reads windows and trace windows, which
// live above this layer. The windows install these; a null hook is skipped.
struct editWindowRefreshHooks {
  // ContigWin::drawBasesAndConsensus(bClearFirst)
  void (*pfnDrawBasesAndConsensus)(ContigWin*, bool bClearFirst) = nullptr;
  // ContigWin::resetSliderMax()
  void (*pfnResetSliderMax)(ContigWin*) = nullptr;
  // ContigWin::refreshAfterCompContig()
  void (*pfnRefreshAfterCompContig)(ContigWin*) = nullptr;
  // ContigWin::refreshContigName()
  void (*pfnRefreshContigName)(ContigWin*) = nullptr;
  // Teditor::refreshAllTedWins(bRecomputeBasePositions)
  void (*pfnRefreshAllTedWins)(Teditor*, bool bRecomputeBasePositions) = nullptr;
  // Teditor::refreshAllTedWinsAfterCompContig()
  void (*pfnRefreshAllTedWinsAfterCompContig)(Teditor*) = nullptr;
  // Teditor::pGetContig()
  Contig* (*pfnGetContigOfTeditor)(Teditor*) = nullptr;
};

extern editWindowRefreshHooks gEditWindowRefreshHooks;

#endif
