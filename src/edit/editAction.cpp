/*
 * Implements the shared steps of every edit. doEdit checks read-only mode, runs the edit, sets the
 * changed flags and journals it, and undoes the edit and the flags if journalling throws. The
 * window refresh defaults call hooks that the windows install.
 */
#include "editAction.h"

#include "assembly.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

// Starts with every hook null, so the refresh calls below do nothing until the windows install
// them.
editWindowRefreshHooks gEditWindowRefreshHooks;

Assembly* pGetAssemblyForEdits() {
  // Gives null when no application object exists yet.
  return SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr;
}

EditAction::EditAction() {
  nEditType_ = 0;
  Assembly* pAssembly = pGetAssemblyForEdits();
  if (pAssembly && pAssembly->bReadOnly_) throw InputDataError(pAssembly->soReadOnlyReason_);
}

EditAction::~EditAction() = default;

void EditAction::doEdit(bool bWriteEditToEditHistory) {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // Only edits with nEditType_ 1 pass in a process started read-only.
  if (pCP && pCP->bReadOnly_ && nEditType_ != 1)
    throw InputDataError("This process was started -read_only but now you are trying to edit it.");
  doEditSpecific();
  setChangedIfNecessary();
  if (!bWriteEditToEditHistory) return;
  try {
    writeEditToEditHistoryFile();
  } catch (ExceptionBase&) {
    // No change without its record: the edit is taken back before the
    // failure is shown.
    undoEditSpecific();
    // The flags are restored after the model, the reverse of the order in which they were set.
    undoSetChangedIfNecessary();
    throw;
  }
}

void EditAction::writeUndoEditToEditHistoryFile() {
  if (Assembly* pAssembly = pGetAssemblyForEdits()) pAssembly->writeRecordToEditHistoryFile("undo");
}

void EditAction::refreshContigWin(ContigWin* pContigWin) {
  if (gEditWindowRefreshHooks.pfnDrawBasesAndConsensus)
    gEditWindowRefreshHooks.pfnDrawBasesAndConsensus(pContigWin, true);
}

void EditAction::refreshTeditor(Teditor* pTeditor) {
  if (gEditWindowRefreshHooks.pfnRefreshAllTedWins) gEditWindowRefreshHooks.pfnRefreshAllTedWins(pTeditor, false);
}
