// Editing from a trace pane.
#include "tedwin.h"

#include "selection.h"
#include "sorvel.h"

void TedWin::highlightFinished() {
  SorVel::pGlobalSorVel_->pSelection_->bSelectionActive_ = false;
  drawFragmentBases();
}

void TedWin::askUserWhatToDoWithSelection(etypeWhatToDoWithSelection& eAnswer, RWCString&) { eAnswer = eDoNothing; }

void TedWin::userPressedHotKey(etypeWhatToDoWithSelection) { popupFeatureNotAvailable("Editing in the trace window"); }

void TedWin::userOverstruckNtide(char) { popupFeatureNotAvailable("Editing in the trace window"); }

void TedWin::insertColumnOfPads() { popupFeatureNotAvailable("Editing in the trace window"); }

void TedWin::userPressedUserDefinedKey(const RWCString&, const RWCString&, const RWCString&) {
  popupFeatureNotAvailable("Editing in the trace window");
}

std::vector<std::string> TedWin::aUserDefinedKeyCommand(const RWCString&, const RWCString&, int) const { return {}; }
