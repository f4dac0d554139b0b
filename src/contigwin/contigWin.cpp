// The aligned reads window as an object: making and unmaking it, its place
// in SorVel's list, the set-up for its contig, the refreshes that edits and
// other windows ask for, and its labels.
#include "contigWin.h"

#include <cstdlib>

#include "colorMode.h"
#include "contig.h"
#include "contigView.h"
#include "contigWinDisplay.h"
#include "contigWinSettings.h"
#include "customTrack.h"
#include "editAction.h"
#include "locatedFragment.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "teditor.h"
#include "tedwin.h"
#include "vek_exception.h"

namespace {

// File name reported by CONTIGWIN_ASSERT when a condition fails.
const char szSource[] = "contigwin.cpp";

// The do/while (0) wrapper lets the macro stand as one statement after an if without braces.
#define CONTIGWIN_ASSERT(cond, text) \
  do { \
    if (!(cond)) throwFailedAssertion(szSource, __LINE__, text); \
  } while (0)

}  // namespace

// Factory for the window's display. It must be set before any ContigWin is constructed, or the
// constructor's assertion throws.
ContigWinDisplay* (*ContigWin::pfnMakeContigWinDisplay_)(ContigWin* pContigWin) = nullptr;

// The -666 values mark the last click, pointer position and vertical line as not yet known.
ContigWin::ContigWin()
    : pContig_(nullptr),
      pTeditor_(nullptr),
      pColorMode_(nullptr),
      aguiColorTextArray_(0, nullptr, "ContigWin::aguiColorTextArray_"),
      nReadLineOfLastClick_(-666),
      nLastPointerConsPos_(-666),
      nLastPointerReadLine_(-666),
      pGuiMultiContigNavigator_(nullptr),
      nTopVisibleReadLine_(0),
      nLeftEdgeConsensusPosition_(1),
      pContigView_(nullptr),
      pGuiContigWin_(nullptr),
      bNoVerticalLineDrawn_(false),
      nVerticalLineViewPos_(-666),
      aReadsFixedAtTop_(0, ""),
      aCustomTracks_(0, "") {
  CONTIGWIN_ASSERT(pfnMakeContigWinDisplay_ != nullptr, "pfnMakeContigWinDisplay_ != nullptr");
  pGuiContigWin_ = pfnMakeContigWinDisplay_(this);
  pColorMode_ = getColorModes().pColorMeansQualityAndTags_;
  nLeftEdgeConsensusPosition_ = 1;
  // No contig is attached yet, so both scroll controls start empty;
  // initializeContigWinForNewContig fills them later.
  emptySlider();
  emptyVerticalScrollBar();
  pGuiContigWin_->makeVisible();
  // The window joins the global list only after its display exists, so bContigWinIsOpen reports it
  // from here on.
  SorVel::pGlobalSorVel_->addNewContigWin(this);
}

bool bContigWinIsOpen(const ContigWin* pContigWin) {
  const SorVel* pSorVel = SorVel::pGlobalSorVel_;
  // Returns false when there is no global SorVel or no window; otherwise it scans the open-window
  // list for the same address.
  if (!pSorVel || !pContigWin) return false;
  for (int n = 0; n < pSorVel->apContigWin_.length(); ++n)
    if (pSorVel->apContigWin_[static_cast<size_t>(n)] == pContigWin) return true;
  return false;
}

ContigWin::~ContigWin() {
  // The trace window goes with the window (it clears pTeditor_ itself).
  delete pTeditor_;
  delete pGuiContigWin_;
  pGuiContigWin_ = nullptr;
  delete pContigView_;
  pContigView_ = nullptr;
  for (int n = 0; n < aCustomTracks_.length(); ++n) delete aCustomTracks_[static_cast<size_t>(n)];
  // Leaving the list last means bContigWinIsOpen goes on finding this window until its parts are
  // deleted.
  SorVel::pGlobalSorVel_->removeContigWin(this);
}

void ContigWin::takeNewContigView(int nStartConsPos, int nEndConsPos) {
  // The new view is obtained before the old one is deleted, so pContigView_ always points at a
  // live view.
  ContigView* pNew = pContig_->pGetContigView(nStartConsPos, nEndConsPos);
  delete pContigView_;
  pContigView_ = pNew;
}

void ContigWin::initializeContigWinForNewContig(int nConsPos, bool bCenter) {
  // reads fixed from another contig are not shown with this one
  dropFixedReadsNotInContig();
  // The left edge is either the requested position or half a window to its left, then clamped into
  // the displayable range. Example: position 500, 100 bases wide, centred, gives a left edge of
  // 450 unless that falls outside the range.
  auto placeLeftEdge = [&] {
    nLeftEdgeConsensusPosition_ = bCenter ? nConsPos - nGetDisplayedBasesWide() / 2 : nConsPos;
    if (nLeftEdgeConsensusPosition_ <= pContig_->nGetFirstDisplayableContigPos())
      nLeftEdgeConsensusPosition_ = pContig_->nGetFirstDisplayableContigPos();
    if (nLeftEdgeConsensusPosition_ >= pContig_->nGetLastDisplayableContigPos())
      nLeftEdgeConsensusPosition_ = pContig_->nGetLastDisplayableContigPos();
  };
  placeLeftEdge();
  int nViewRightEdge = nLeftEdgeConsensusPosition_ + nGetDisplayedBasesWide();
  CONTIGWIN_ASSERT(nLeftEdgeConsensusPosition_ <= nViewRightEdge, "nLeftEdgeConsensusPosition_ <= nViewRightEdge");
  takeNewContigView(nLeftEdgeConsensusPosition_, nViewRightEdge);
  resetRoomForReadNames();
  const int nMaxChars = pContigWinParameters()->nAlignedReadsWindowMaxCharsForReadNames_;
  // Recentring happens only when centring was asked for and the names column is wider than the
  // configured maximum.
  if (bCenter && pGuiContigWin_->nRoomForReadNames_ > nMaxChars) {
    // The wider names column leaves fewer bases: centre again.
    resetRoomForReadNames();
    placeLeftEdge();
    // This time the right edge is limited by the contig's length, so a short contig gets a short
    // view.
    nViewRightEdge = nLeftEdgeConsensusPosition_ + std::min(nGetDisplayedBasesWide(), pContig_->length());
    CONTIGWIN_ASSERT(nLeftEdgeConsensusPosition_ <= nViewRightEdge, "nLeftEdgeConsensusPosition_ <= nViewRightEdge");
    takeNewContigView(nLeftEdgeConsensusPosition_, nViewRightEdge);
    resetRoomForReadNames();
  }
  displayHowReadsAreSorted();
  setTopAndBottomVisibleFragments();
  pGuiContigWin_->setContigLabel(pContig_->soGetFancyName());
  setSliderForNewContig();
  setVerticalScrollBarForNewContig();
  pGuiContigWin_->setContigButtonsSensitive(true);
  pGuiContigWin_->showComplementState(pContig_->bComplemented_);
  drawBasesAndConsensus(false);
  displayContigErrorRate();
}

// Refuses while a Compare Contigs window refers to this one. The exception is marked as already
// shown, so callers need not report it again. On success the object deletes itself, and callers
// must not touch it afterwards.
void ContigWin::deleteIfOK() {
  if (SorVel::pGlobalSorVel_->bIsThisContigWinOnAnyCompareContigsWindow(this)) {
    popupErrorMessage2(pGuiContigWin_->widTopLevel_,
                       "You must first dismiss the Compare Contigs Window since it refers to this Aligned Reads "
                       "Window with contig %s",
                       pContig_ ? pContig_->soGetName().data() : "");
    InputDataError e("");
    e.bAlreadyShown_ = true;
    throw e;
  }
  delete this;
}

void ContigWin::getNewContigView() {
  if (!pContig_) return;
  CONTIGWIN_ASSERT(nLeftEdgeConsensusPosition_ <= nGetRightEdgeConsensusPosition(),
                   "nLeftEdgeConsensusPosition_ <= nGetRightEdgeConsensusPosition()");
  // The view spans the left edge to the clamped right edge, which the assertion above keeps in
  // order.
  takeNewContigView(nLeftEdgeConsensusPosition_, nGetRightEdgeConsensusPosition());
  // The new view keeps the order at the cursor that the message line names.
  maybeSortReadsAtCursor();
  displayHowReadsAreSorted();
  resetRoomForReadNames();
}

void ContigWin::editNotify(EditAction* pEditAction) {
  // The edit knows what it changed: by default the window is redrawn; a
  // column of pads also resets the scroll range, a complemented contig
  // maps the window to its new coordinates. The trace window follows
  // through the edit's refreshTeditor, and its panes' Undo buttons show
  // whether the edit was made in them. Reads the edit took out of the
  // contig leave the area of fixed reads first.
  dropFixedReadsNotInContig();
  pEditAction->refreshContigWin(this);
  if (pTeditor_) {
    pEditAction->refreshTeditor(pTeditor_);
    pTeditor_->setTedWinsUndoButtonState();
  }
}

// Redraws the window with true, then every trace pane if a trace window is open.
void ContigWin::refreshContigWinAndTeditor() {
  drawBasesAndConsensus(true);
  if (pTeditor_) pTeditor_->refreshAllTedWins(false);
}

void ContigWin::refreshAfterCompContig() {
  // The position of the last column is complemented, and the window scrolls to it after clamping.
  // The base at the old right edge therefore stays in view under the new coordinates.
  int nPos = nLeftEdgeConsensusPosition_ + nGetDisplayedBasesWide() - 1;
  pContig_->complement_coordinate(nPos);
  if (nPos < pContig_->nGetFirstDisplayableContigPos()) nPos = pContig_->nGetFirstDisplayableContigPos();
  if (nPos > pContig_->nGetLastDisplayableContigPos()) nPos = pContig_->nGetLastDisplayableContigPos();
  // The cursor is complemented after the contig, and before the slider and scroll are reset.
  editCursor_.complementPosition();
  pGuiContigWin_->showComplementState(pContig_->bComplemented_);
  setSliderForNewContig();
  scrollToConsensusPos(nPos);
}

void ContigWin::setAceFileLabel(const RWCString& soName) { pGuiContigWin_->setAceFileLabel(soName); }

void ContigWin::refreshContigName() {
  if (pContig_) pGuiContigWin_->setContigLabel(pContig_->soGetFancyName());
}

void ContigWin::raiseWindow() { pGuiContigWin_->raiseWindow(); }

// Always starts at the first read line; the bottom line is not stored here.
void ContigWin::setTopAndBottomVisibleFragments() { nTopVisibleReadLine_ = 0; }

int ContigWin::nGetDisplayedBasesWide() const { return pGuiContigWin_->nGetDisplayedBasesWide(); }

int ContigWin::nGetDisplayedReadsHigh() const { return pGuiContigWin_->nGetDisplayedReadsHigh(); }

int ContigWin::nGetRightEdgeConsensusPosition() const {
  // Example: left edge 950 and 100 bases wide give 1049, then limited to the contig's last
  // displayable position.
  const int nRight = nLeftEdgeConsensusPosition_ + nGetDisplayedBasesWide() - 1;
  if (!pContig_) return nRight;
  return std::min(nRight, pContig_->nGetLastDisplayableContigPos());
}

void ContigWin::maybeSortReadsAtCursor() {
  // Sorting at the cursor happens only with a view, a visible cursor and a setting other than
  // "none".
  if (!pContigView_ || !bIsEditCursorVisible()) return;
  if (pContigWinParameters()->soShowReadsAtCursorSortedHow_ == "none") return;
  pContigView_->maybeSortReadsAtCursor(editCursor_.nConsPos_);
}

void ContigWin::displayHowReadsAreSorted() {
  if (pContigView_) pGuiContigWin_->displayMessageAtBottom(pContigView_->soGetHowReadsAreSorted());
}

// ---- the cursor ----

void ContigWin::placeCursor(LocatedFragment* pLocFrag, int nConsPos) {
  // Both cursor drawings are called with false before the fields change, so they still see the old
  // position.
  drawTeditorCursors(false);
  drawCursor(false);
  editCursor_.pLocFrag_ = pLocFrag;
  // Exactly one of the read and the contig is set, which validate requires: a null read places the
  // cursor on the consensus.
  editCursor_.pContig_ = pLocFrag ? nullptr : pContig_;
  editCursor_.nConsPos_ = nConsPos;
  editCursor_.validate();
}

// ---- EditCursor ----

void EditCursor::validate() const {
  // Holds the cursor's invariant: exactly one of read and contig is set. On a read the position
  // lies within its aligned span; on the consensus it lies within the contig's consensus indices.
  if (!((!(pLocFrag_ && pContig_)) && (pLocFrag_ || pContig_)))
    throwFailedAssertion("editCursor", __LINE__, "(! (pLocFrag_ && pContig_)) && (pLocFrag_ || pContig_)");
  if (pLocFrag_) {
    if (!((nConsPos_ >= pLocFrag_->nGetAlignStart()) && (nConsPos_ <= pLocFrag_->nGetAlignEnd())))
      throwFailedAssertion("editCursor", __LINE__,
                           "(nConsPos_ >= pLocFrag_->nGetAlignStart()) && (nConsPos_ <= pLocFrag_->nGetAlignEnd())");
  } else if (!((nConsPos_ >= pContig_->nGetStartConsensusIndex()) && (nConsPos_ <= pContig_->nGetEndConsensusIndex()))) {
    throwFailedAssertion("editCursor", __LINE__,
                         "(nConsPos_ >= pContig_->nGetStartConsensusIndex()) && (nConsPos_ <= "
                         "pContig_->nGetEndConsensusIndex())");
  }
}

bool EditCursor::bGetViewPos(ContigWin* pContigWin, int& nColumn, bool& bOnRead, int& nReadLine) const {
  validate();
  int nStart = 0, nEnd = 0;
  // Off screen, every output is set to false or -1 and the call returns false.
  if (!pContigWin->bIsOnScreen(nConsPos_, nConsPos_, nStart, nEnd)) {
    bOnRead = false;
    nReadLine = -1;
    nColumn = -1;
    return false;
  }
  // Column relative to the left edge: position 512 with left edge 500 gives column 12. On the
  // consensus nReadLine is left untouched.
  nColumn = nConsPos_ - pContigWin->nLeftEdgeConsensusPosition_;
  bOnRead = pLocFrag_ != nullptr;
  if (!bOnRead) return true;
  nReadLine = pContigWin->pContigView_ ? pContigWin->pContigView_->nWhatLineIsReadOn(pLocFrag_) : -1;
  // A cursor read that the view cannot place on a line is an assertion failure, not a false
  // result.
  if (nReadLine < 0) {
    bOnRead = false;
    nColumn = -1;
    throwFailedAssertion("editCursor", __LINE__, "false");
  }
  return true;
}

void EditCursor::complementPosition() {
  if (!bIsSet()) return;
  // Not validated first: the read has already moved to the complemented
  // coordinates, the cursor's position not yet.
  (pLocFrag_ ? pLocFrag_->pContig_ : pContig_)->complement_coordinate(nConsPos_);
}

void EditCursor::advanceCursorAlongRead() {
  if (!pLocFrag_) return;
  // The cursor never moves past the end of the read's aligned span.
  if (nConsPos_ + 1 <= pLocFrag_->nGetAlignEnd()) ++nConsPos_;
}

Contig* EditCursor::pGetContigEvenIfCursorIsOnRead() const {
  validate();
  // After validate exactly one pointer is set, so the returned contig comes from either the read
  // or the cursor itself.
  return pLocFrag_ ? pLocFrag_->pContig_ : pContig_;
}

void EditCursor::clear() {
  // Both pointers end null, which validate rejects until the cursor is placed again.
  pContig_ = nullptr;
  pLocFrag_ = nullptr;
  nConsPos_ = 0;
}
