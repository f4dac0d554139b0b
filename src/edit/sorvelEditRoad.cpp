// The application object's edit road: every edit runs through doEditAction,
// which keeps it on the undo stack, and undoLastEditAction takes it back.
// It lives with the edit actions, above the application object.
#include "assembly.h"
#include "editAction.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "sorvelWindowHooks.h"
#include "vek_exception.h"

namespace {

// Shows a failure of an edit or undo once and passes it on, marked shown.
[[noreturn]] void showAndRethrow(ExceptionBase& e) {
  if (!e.bAlreadyShown_) {
    popupErrorMessageNoFormat(e.getMessage());
    e.bAlreadyShown_ = true;
  }
  ExceptionBase shown(e);  // a copy: no second self-report
  shown.bAlreadyShown_ = true;
  throw shown;
}

// The journal's records and the changes without undo that write none: an
// undo that finds more of them than its edit left knows that something it
// does not take back came after the edit.
long nChangesSoFar(const Assembly* pAssembly) {
  return pAssembly ? pAssembly->nJournalRecordsWritten_ + pAssembly->nUnjournalledChangesWithoutUndo_ : 0;
}

}  // namespace

// ---- the edit road ----

void SorVel::doEditAction(EditAction* pEditAction, bool bWriteToEditHistoryFile) {
  doEditAction2(pEditAction, bWriteToEditHistoryFile, true);
}

void SorVel::doEditActionNoRefresh(EditAction* pEditAction, bool bWriteToEditHistoryFile) {
  doEditAction2(pEditAction, bWriteToEditHistoryFile, false);
}

void SorVel::doEditAction2(EditAction* pEditAction, bool bWriteToEditHistoryFile, bool bRefresh) {
  const long nBefore = nChangesSoFar(pAssembly_);
  // an edit that changes a whole contig (its complement) closes the
  // assembly view: one that was open opens again on the edited contigs
  const bool bAssemblyViewWasOpen = pAssemblyView_ != nullptr;
  try {
    pEditAction->doEdit(bWriteToEditHistoryFile);
  } catch (ExceptionBase& e) {
    reopenAssemblyViewAfterChange(bAssemblyViewWasOpen);
    showAndRethrow(e);
  }
  pEditAction->nChangesBefore_ = nBefore;
  pEditAction->nChangesAfter_ = nChangesSoFar(pAssembly_);
  apEditAction_.append(pEditAction);
  if (bRefresh && gSorvelWindowHooks.pfnContigWinEditNotify)
    for (int n = 0; n < apContigWin_.length(); ++n)
      gSorvelWindowHooks.pfnContigWinEditNotify(apContigWin_[static_cast<size_t>(n)], pEditAction);
  reopenAssemblyViewAfterChange(bAssemblyViewWasOpen);
}

void SorVel::undoLastEditAction(bool bWriteToEditHistoryFile) {
  EditAction* pEditAction = pGetLastEditAction();
  if (!pEditAction) {
    // Its callers prevent this; a journal with more undo records than
    // edits reaches it. It is an error, never a silent success.
    InputDataError e(
        "Internal program error \nmore undo's than edits in SorVel::undoLastEditAction \nPlease report "
        "to sorvel author");
    showAndRethrow(e);
  }
  // The changed flags go back to what they were before the edit only when
  // nothing was journalled or changed without undo after it but edits
  // since undone: a change without undo made after it (a tag changed in
  // its window) still has to be saved.
  const bool bNothingChangedSince = pEditAction->nChangesAfter_ == nChangesSoFar(pAssembly_);
  // (as for the edit: a view closed by the undo opens again)
  const bool bAssemblyViewWasOpen = pAssemblyView_ != nullptr;
  try {
    pEditAction->undoEditSpecific();
    if (bNothingChangedSince)
      pEditAction->undoSetChangedIfNecessary();
    else if (pAssembly_)
      pAssembly_->bChanged_ = true;
  } catch (ExceptionBase& e) {
    reopenAssemblyViewAfterChange(bAssemblyViewWasOpen);
    showAndRethrow(e);
  }
  if (bWriteToEditHistoryFile) {
    try {
      pEditAction->writeUndoEditToEditHistoryFile();
    } catch (ExceptionBase& e) {
      // The journal could not take the undo: the edit is done again, so
      // that the model keeps matching the journal, and stays on the stack.
      try {
        pEditAction->doEditSpecific();
        pEditAction->setChangedIfNecessary();
      } catch (ExceptionBase&) {
      }
      reopenAssemblyViewAfterChange(bAssemblyViewWasOpen);
      showAndRethrow(e);
    }
  }
  // The undone action is kept alive, so that no later edit takes over its
  // address, which the Undo Edits dialog compares.
  apEditAction_.removeLast();
  apUndoneEditAction_.append(pEditAction);
  // The edit and its undo are behind the one before it now, as if neither
  // had been made.
  EditAction* pBefore = pGetLastEditAction();
  if (bNothingChangedSince && pBefore && pBefore->nChangesAfter_ == pEditAction->nChangesBefore_)
    pBefore->nChangesAfter_ = nChangesSoFar(pAssembly_);
  if (gSorvelWindowHooks.pfnContigWinEditNotify)
    for (int n = 0; n < apContigWin_.length(); ++n)
      gSorvelWindowHooks.pfnContigWinEditNotify(apContigWin_[static_cast<size_t>(n)], pEditAction);
  reopenAssemblyViewAfterChange(bAssemblyViewWasOpen);
}

void SorVel::disallowUndos() {
  for (int n = apEditAction_.length() - 1; n >= 0; --n) delete apEditAction_.removeLast();
  if (gSorvelWindowHooks.pfnDeactivateTraceUndoButtons)
    for (int n = 0; n < apContigWin_.length(); ++n)
      gSorvelWindowHooks.pfnDeactivateTraceUndoButtons(apContigWin_[static_cast<size_t>(n)]);
}
