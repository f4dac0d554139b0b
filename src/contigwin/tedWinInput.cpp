// What the mouse and keys mean in a trace pane: button 1 sets the cursor,
// button 2 highlights (scrolling the pane while the pointer is dragged past
// its left or right edge), button 3 shows the tags there; keys overstrike,
// insert pads, run the hot keys and the user-defined keys, and move the
// cursor.
#include <cctype>
#include <cstring>

#include "contigWinSettings.h"
#include "popupMessages.h"
#include "selection.h"
#include "sorvel.h"
#include "teditor.h"
#include "tedWinDisplay.h"
#include "tedwin.h"

namespace {

selection* pTheSelection() { return SorVel::pGlobalSorVel_->pSelection_; }

}  // namespace

void TedWinDisplay::buttonPressed(int nButton, int nPixelX) {
  // A pane that shows no column (scrolled off its read) has no base to act on.
  if (!bAnyBasePixelPositions()) {
    if (nButton >= 1 && nButton <= 3) ringBell();
    return;
  }
  if (nButton == 1)
    guiSetFragCursor(nPixelX);
  else if (nButton == 2)
    guiStartHighlight(nPixelX);
  else if (nButton == 3)
    pTedWin_->popupTags(nPixelX);
}

namespace {

bool bHighlightIsOnPane(const TedWin* pTedWin) {
  const selection* pSelection = pTheSelection();
  return pSelection && pSelection->bSelectionActive_ && pSelection->pLocatedFragment_ == pTedWin->pLocFragGet();
}

}  // namespace

void TedWinDisplay::buttonMotion(int nPixelX) {
  if (bHighlightIsOnPane(pTedWin_) && bAnyBasePixelPositions()) guiContinueHighlight(nPixelX);
}

void TedWinDisplay::buttonReleased(int nButton, int nPixelX) {
  if (nButton != 2) return;
  // A release without a highlight of this pane (the press fell on no
  // column) finishes nothing.
  if (!bHighlightIsOnPane(pTedWin_)) {
    stopAutomaticScrollingIfNecessary();
    return;
  }
  if (bAnyBasePixelPositions()) guiContinueHighlight(nPixelX);
  guiHighlightFinished();
}

void TedWinDisplay::guiSetFragCursor(int nPixelX) { pTedWin_->setFragCursor(nConsPosFromPixelX(nPixelX)); }

void TedWinDisplay::guiStartHighlight(int nPixelX) { pTedWin_->startHighlight(nConsPosFromPixelX(nPixelX)); }

void TedWinDisplay::guiContinueHighlight(int nPixelX) {
  handleMovingMouseOffOrBackIntoWindow(nPixelX);
  pTedWin_->continueHighlight(nConsPosFromPixelX(nPixelX));
  if (nPixelX <= 0 || nPixelX >= nGetTraceWindowPixelWidth() - 1) pTheSelection()->bDraggedOffTracePane_ = true;
}

void TedWinDisplay::guiHighlightFinished() {
  stopAutomaticScrollingIfNecessary();
  pTedWin_->highlightFinished();
}

void TedWinDisplay::handleMovingMouseOffOrBackIntoWindow(int nPixelX) {
  const bool bInside = 0 <= nPixelX && nPixelX < nGetTraceWindowPixelWidth();
  if (bInside && !bMouseInWindow_) {
    stopAutomaticScrollingIfNecessary();
    bMouseInWindow_ = true;
  } else if (!bInside && bMouseInWindow_) {
    bScrollingLeft_ = nPixelX < 0;
    pTedWin_->automaticallyScroll();
    resetScrollingTimer();
    bMouseInWindow_ = false;
  }
}

void TedWinDisplay::resetScrollingTimer() {
  bScrollingTimerOn_ = true;
  armScrollingTimer(pContigWinParameters()->nWhenUserScrollsOffWindowMillisecondsBetweenScrolling_);
}

void TedWinDisplay::stopAutomaticScrollingIfNecessary() {
  if (!bScrollingTimerOn_) return;
  removeScrollingTimer();
  bScrollingTimerOn_ = false;
}

void TedWinDisplay::automaticScrollingTimerExpired() {
  // The timer has fired: it is no longer armed. A failure of the step
  // leaves it so, which ends the scrolling of this drag.
  bScrollingTimerOn_ = false;
  pTedWin_->automaticScrollingTimer();
  resetScrollingTimer();
}

void TedWinDisplay::keyPressed(traceKey eKey, char c) {
  switch (eKey) {
    case eTraceKeyDelete:
      pTedWin_->userOverstruckNtide('*');
      return;
    case eTraceKeyBackSpace:
      popupErrorMessage("To delete a base, overstrike with a *");
      return;
    case eTraceKeyShiftOrControl:
      return;
    case eTraceKeyLeft:
    case eTraceKeyRight:
      pTedWin_->userPushedArrowKey(eKey == eTraceKeyLeft);
      return;
    case eTraceKeyUp:
    case eTraceKeyDown:
      pTeditorGet()->userPushedUpDownArrowKey(eKey == eTraceKeyUp);
      return;
    case eTraceKeyOther:
      break;
  }
  if (c == 0) {
    ringBell();
    return;
  }
  if (std::strchr("*ABCDGHKMNRSTVWXY", std::toupper(static_cast<unsigned char>(c)))) {
    pTedWin_->userOverstruckNtide(c);
    return;
  }
  switch (c) {
    case ' ':
      pTedWin_->insertColumnOfPads();
      return;
    case '>':
      pTedWin_->userPressedHotKey(eChangeToNsToRight);
      return;
    case '<':
      pTedWin_->userPressedHotKey(eChangeToNsToLeft);
      return;
    case 12:
      pTedWin_->userPressedHotKey(eMakeLowQualityToLeft);
      return;
    case 18:
      pTedWin_->userPressedHotKey(eMakeLowQualityToRight);
      return;
    case 16:
      pTedWin_->userPressedHotKey(eAddPolymorphismTag);
      return;
    default:
      break;
  }
  const int i = nUserDefinedKeyIndex(c);
  if (i < 0) {
    ringBell();
    return;
  }
  // A list shorter than the keys' raises the container's bounds error.
  const sorvelParameters* pCP = pContigWinParameters();
  pTedWin_->userPressedUserDefinedKey(pCP->aProgramsForUserDefinedKeys_[static_cast<size_t>(i)],
                                      pCP->aArgumentsToPassToUserDefinedPrograms_[static_cast<size_t>(i)],
                                      pCP->aTagsToApplyWithUserDefinedKeys_[static_cast<size_t>(i)]);
}

int TedWinDisplay::nUserDefinedKeyIndex(char c) {
  const sorvelParameters* pCP = pContigWinParameters();
  const int nCode = static_cast<signed char>(c);
  for (int i = 0; i < pCP->aUserDefinedKeys_.length(); ++i)
    if (pCP->aUserDefinedKeys_[static_cast<size_t>(i)] == nCode) return i;
  return -1;
}
