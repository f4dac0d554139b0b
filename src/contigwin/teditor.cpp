// The trace window of an aligned reads window: its panes, which pane the
// others follow, room for new panes, the batches of show all traces, the
// up and down arrow keys and the tag colours of the consensus row.
#include "teditor.h"

#include <algorithm>

#include "colorMode.h"
#include "contig.h"
#include "contigView.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinSettings.h"
#include "locatedFragment.h"
#include "oligoTag.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "tag.h"
#include "tagTypes.h"
#include "tedWinDisplay.h"
#include "teditorDisplay.h"
#include "tedwin.h"
#include "vek_exception.h"

namespace {

// The file name that throwFailedAssertion reports together with the line of the failed check.
const char szSource[] = "teditor.cpp";

// Wrapped in do/while(0) so that the check is one statement wherever an `if` or `else` takes one,
// as in the `else` branch of showNextPrevTraces. `__LINE__` gives the line of the check itself,
// not a line of the macro.
#define TEDITOR_ASSERT(cond, text) \
  do { \
    if (!(cond)) throwFailedAssertion(szSource, __LINE__, text); \
  } while (0)

}  // namespace

// The factory for the screen layer. It must be set before any Teditor is built, or the constructor
// throws a failed assertion.
TeditorDisplay* (*Teditor::pfnMakeTeditorDisplay_)(Teditor* pTeditor, int nPanes, bool bShowAllTraces) = nullptr;

// A first line of 0 and a last line of -1 mean that no read lines of show all traces are shown
// yet. The display is made last, once every member has its starting value, because the factory is
// given this object.
Teditor::Teditor(ContigWin* pContigWin, int nNumberOfPanes, bool bShowAllTraces)
    : pGuiTeditor_(nullptr),
      pContigWin_(pContigWin),
      dapTedWins_(0, ""),
      bScrollTogether_(true),
      pGuiTedWinScrollMaster_(nullptr),
      pContigView_(nullptr),
      nFirstReadLineShown_(0),
      nLastReadLineShown_(-1),
      nShowAllTracesConsPos_(-666),
      aConsensusGuiColorTextArray_(0, nullptr, "Teditor::aConsensusGuiColorTextArray_"),
      nConsensusGuiColorTextArrayOffset_(0) {
  TEDITOR_ASSERT(pfnMakeTeditorDisplay_ != nullptr, "pfnMakeTeditorDisplay_ != nullptr");
  pGuiTeditor_ = pfnMakeTeditorDisplay_(this, nNumberOfPanes, bShowAllTraces);
}

Teditor::~Teditor() {
  // The window's pointer to this object is cleared only if it still points here, so a newer
  // Teditor stays linked.
  if (pContigWin_ && pContigWin_->pTeditor_ == this) pContigWin_->pTeditor_ = nullptr;
  // The display is told first. The panes are then deleted from the last one back, and the display
  // and the view go after them.
  pGuiTeditor_->prepareToDie();
  // The master goes first, so that no pane aligns to a deleted one.
  pGuiTedWinScrollMaster_ = nullptr;
  while (dapTedWins_.length() > 0) delete dapTedWins_.removeLast();
  delete pGuiTeditor_;
  pGuiTeditor_ = nullptr;
  delete pContigView_;
  pContigView_ = nullptr;
}

// Reads the flag from the display, so it needs pGuiTeditor_, which the destructor nulls at its
// very end.
bool Teditor::bShowAllTraces() const { return pGuiTeditor_->bShowAllTraces_; }

Contig* Teditor::pGetContig() const { return pContigWin_->pContig_; }

// A linear search for the first pane whose read is that one. It returns nullptr when no pane shows
// it.
TedWin* Teditor::pGetTedWinByLocatedFragment(const LocatedFragment* pLocFrag) const {
  for (int n = 0; n < dapTedWins_.length(); ++n)
    if (dapTedWins_[static_cast<size_t>(n)]->pLocFragGet() == pLocFrag) return dapTedWins_[static_cast<size_t>(n)];
  return nullptr;
}

// Takes ownership of the view. Setting the view it already holds again does not delete it.
void Teditor::setContigView(ContigView* pContigView) {
  if (pContigView_ != pContigView) delete pContigView_;
  pContigView_ = pContigView;
}

// ---- passing on to every pane ----

void Teditor::drawCursors(bool bShow) {
  for (int n = 0; n < dapTedWins_.length(); ++n) dapTedWins_[static_cast<size_t>(n)]->drawCursor(bShow);
}

// The flag goes to every pane; with false, a pane draws without setting its base pixel positions
// anew.
void Teditor::refreshAllTedWins(bool bSetBasePixelPositions) {
  for (int n = 0; n < dapTedWins_.length(); ++n)
    dapTedWins_[static_cast<size_t>(n)]->drawBasesAndTraces(bSetBasePixelPositions);
}

void Teditor::refreshAllTedWinsAfterCompContig() {
  for (int n = 0; n < dapTedWins_.length(); ++n) dapTedWins_[static_cast<size_t>(n)]->refreshAfterCompContig();
}

void Teditor::setTedWinsUndoButtonState() {
  for (int n = 0; n < dapTedWins_.length(); ++n) dapTedWins_[static_cast<size_t>(n)]->setUndoButtonState();
}

void Teditor::drawVerticalLineThroughTracesOfAllTedWins(int nConsPos) {
  for (int n = 0; n < dapTedWins_.length(); ++n)
    dapTedWins_[static_cast<size_t>(n)]->drawVerticalLineThroughTraces(nConsPos);
}

void Teditor::drawTracesOfAllTedWins() {
  for (int n = 0; n < dapTedWins_.length(); ++n) dapTedWins_[static_cast<size_t>(n)]->drawTraces();
}

void Teditor::raiseTracesWindow() { pGuiTeditor_->raiseTracesWindow(); }

// ---- panes ----

void Teditor::deleteTedWinsIfTooMany(int nNewPanes) {
  // A maximum below 1 still leaves room for the pane being opened.
  const int nMaximum = std::max(pContigWinParameters()->nMaximumNumberOfTracesShown_, 1);
  // With a maximum of 4, 3 panes open and 2 new ones, the excess is 1: one pane is removed, always
  // dapTedWins_[0], so the oldest panes go first.
  int nExcess = nNewPanes + dapTedWins_.length() - nMaximum;
  while (nExcess-- > 0 && dapTedWins_.length() > 0)
    pGuiTeditor_->removeGuiTedWin(dapTedWins_[0]->pGuiTedWin_);
}

// The loop ends only when removeGuiTedWin has taken each pane out of dapTedWins_.
void Teditor::deleteAllTedWins() {
  while (dapTedWins_.length() > 0) pGuiTeditor_->removeGuiTedWin(dapTedWins_[0]->pGuiTedWin_);
}

void Teditor::removeAllTraces() {
  // The same as deleteAllTedWins, but it removes the panes from the last one back.
  while (dapTedWins_.length() > 0)
    pGuiTeditor_->removeGuiTedWin(dapTedWins_[static_cast<size_t>(dapTedWins_.length() - 1)]->pGuiTedWin_);
}

void Teditor::prepareToShowAllTraces() {
  // The old panes go before the scrolling window for the batch is made.
  deleteAllTedWins();
  pGuiTeditor_->createScrollingWindowForTraces();
}

// ---- scrolling together ----

void Teditor::setMaster(TedWin* pTedWin) { pGuiTedWinScrollMaster_ = pTedWin->pGuiTedWin_; }

void Teditor::changeAllTedWinsScrollTogether(bool bTogether, TedWinDisplay* pGuiTedWin) {
  // The master is set even when the panes stop scrolling together. Only when they do scroll
  // together are the other panes aligned to it and redrawn, keeping their saved pixel positions.
  bScrollTogether_ = bTogether;
  pGuiTedWinScrollMaster_ = pGuiTedWin;
  for (int n = 0; n < dapTedWins_.length(); ++n)
    dapTedWins_[static_cast<size_t>(n)]->pGuiTedWin_->changeGuiTedWinsScrollTogetherButtons(bTogether);
  if (bTogether) {
    alignAllTracesToMaster();
    refreshAllTedWins(false);
  }
}

void Teditor::alignAllTracesToMaster() {
  // With no master there is nothing to align to; the master itself is never realigned.
  if (!pGuiTedWinScrollMaster_) return;
  for (int n = 0; n < dapTedWins_.length(); ++n) {
    TedWinDisplay* p = dapTedWins_[static_cast<size_t>(n)]->pGuiTedWin_;
    if (p != pGuiTedWinScrollMaster_) p->alignTraceToMaster();
  }
}

void Teditor::alignToThisTraceIfScrollingTogether(TedWin* pTedWin) {
  if (!bScrollTogether_) {
    // The master is always one of the panes, also when they do not follow it.
    if (!pGuiTedWinScrollMaster_) setMaster(pTedWin);
    return;
  }
  setMaster(pTedWin);
  alignAllTracesToMaster();
}

// Picks the first pane that is not the current master. With no such pane (no panes, or the master
// alone), the master becomes nullptr.
void Teditor::changeToADifferentScrollMaster() {
  for (int n = 0; n < dapTedWins_.length(); ++n) {
    TedWinDisplay* p = dapTedWins_[static_cast<size_t>(n)]->pGuiTedWin_;
    if (p != pGuiTedWinScrollMaster_) {
      pGuiTedWinScrollMaster_ = p;
      return;
    }
  }
  pGuiTedWinScrollMaster_ = nullptr;
}

void Teditor::reAlignTracesSinceCursorChanged(LocatedFragment* pLocFrag) {
  // The pane of the cursor's read becomes the master. In show all traces, the header's consensus
  // row follows it even when the panes do not scroll together.
  if (TedWin* pTedWin = pGetTedWinByLocatedFragment(pLocFrag)) {
    setMaster(pTedWin);
    if (bShowAllTraces()) pTedWin->pGuiTedWin_->alignScrollingWindowConsensusToThisTrace();
  }
  if (bScrollTogether_) {
    alignAllTracesToMaster();
    refreshAllTedWins(false);
  }
}

void Teditor::drawScaleAndConsensusForShowAllTraces() {
  // Only a master that draws into the window header draws the shared scale and consensus row;
  // otherwise nothing is drawn.
  if (!pGuiTedWinScrollMaster_) return;
  TedWin* pMaster = pGuiTedWinScrollMaster_->pTedWin_;
  if (!pGuiTedWinScrollMaster_->bDrawsIntoHeader_) return;
  pMaster->drawScale(true, true);
  pMaster->drawConsensusBases();
}

void Teditor::userPushedUpDownArrowKey(bool bUp) {
  const EditCursor& cursor = pContigWin_->editCursor_;
  if (!cursor.bIsSet()) {
    popupErrorMessage("Please first set the cursor by clicking on the edt line in the Traces Window");
    return;
  }
  // A cursor that holds pContig_ is left where it is, and so is a read with no pane.
  if (cursor.pContig_) return;
  TedWin* pCursorPane = pGetTedWinByLocatedFragment(cursor.pLocFrag_);
  if (!pCursorPane) return;
  const int nPos = cursor.nConsPos_;
  const int nStep = bUp ? -1 : 1;
  // Steps from the cursor's pane up (-1) or down (+1) to the nearest pane whose read's aligned
  // range covers the cursor's column. For example, a cursor in pane 2 with Up tries pane 1 and
  // then pane 0, and the bell rings if neither covers it.
  for (int i = dapTedWins_.indexByPointers(pCursorPane) + nStep; i >= 0 && i < dapTedWins_.length(); i += nStep) {
    TedWin* pTedWin = dapTedWins_[static_cast<size_t>(i)];
    const LocatedFragment* pRead = pTedWin->pLocFragGet();
    if (pRead->nGetAlignStart() <= nPos && nPos <= pRead->nGetAlignEnd()) {
      pContigWin_->moveCursorToFragPos(nPos, pTedWin->pLocFragGet());
      pGuiTeditor_->scrollScrollingWindow(i, dapTedWins_.length());
      pTedWin->pGuiTedWin_->grabInputFocus();
      return;
    }
  }
  pContigWin_->pGuiContigWin_->ringBell();
}

// ---- show all traces ----

void Teditor::showAllTraces(int nConsPos) {
  // The column is kept so that the later previous and next batches are chosen at the same column.
  nShowAllTracesConsPos_ = nConsPos;
  TEDITOR_ASSERT(pContigView_ != nullptr, "pContigView_");
  bool bShown = false;
  showAllTraces2(0, false, bShown);
  if (!bShown) popupErrorMessage("no traces at this position");
}

// A read whose traces fail to load, or that the good-traces filter rejects, is skipped. The first
// read that passes makes the answer true.
bool Teditor::bAnyTraceToShowAt(ContigView* pContigView, int nConsPos) {
  const sorvelParameters* pCP = pContigWinParameters();
  const int N = pContigView->nGetNumberOfFragments();
  for (int i = 0; i < N; ++i) {
    LocatedFragment* pRead = pContigView->dapLocatedFragment_[static_cast<size_t>(i)];
    try {
      pRead->readTraces(false);
      if (pCP->bShowAllTracesJustShowGoodTraces_ && !pRead->bOKToShowThisTraceInShowAllTraces(nConsPos)) continue;
    } catch (...) {
      continue;
    }
    return true;
  }
  return false;
}

void Teditor::showNextPrevTraces(char cWhich) {
  TEDITOR_ASSERT(pContigView_ != nullptr, "pContigView_");
  bool bShown = false;
  // 'p' walks backwards from the line just above the batch shown; 'c' walks forward from the line
  // just below it. Any other letter fails the assertion.
  if (cWhich == 'p')
    showAllTraces2(nFirstReadLineShown_ - 1, true, bShown);
  else if (cWhich == 'c')
    showAllTraces2(nLastReadLineShown_ + 1, false, bShown);
  else
    TEDITOR_ASSERT(false, "false");
  if (!bShown) pGuiTeditor_->ringBell();
}

void Teditor::showAllTraces2(int nStartIndex, bool bBackwards, bool& bTracesShown) {
  bTracesShown = false;
  const int P = nShowAllTracesConsPos_;
  const int N = pContigView_->nGetNumberOfFragments();
  const sorvelParameters* pCP = pContigWinParameters();
  const int nMax = std::max(pCP->nShowAllTracesMaxNumberOfTracesToShowAtOnce_, 1);
  const int nStep = bBackwards ? -1 : 1;
  RWTValOrderedVector<int> aChosen(static_cast<size_t>(nMax), "aChosen");
  LocatedFragment* pBestRead = nullptr;
  long lBestSum = 0;
  // Collects up to nMax reads, stepping from nStartIndex. Each read that covers P is scored by the
  // sum of its qualities over P-20 to P+20, clipped to its aligned range. For example, P = 100 and
  // a read aligned 90 to 300 sum columns 90 to 120, which is 31 values. With `>=`, a tie goes to
  // the read met later.
  for (int i = nStartIndex; i >= 0 && i <= N - 1 && aChosen.length() < nMax; i += nStep) {
    LocatedFragment* pRead = pContigView_->dapLocatedFragment_[static_cast<size_t>(i)];
    try {
      pRead->readTraces(false);
      if (pCP->bShowAllTracesJustShowGoodTraces_ && !pRead->bOKToShowThisTraceInShowAllTraces(P)) continue;
    } catch (...) {
      continue;  // left out without a message
    }
    aChosen.append(i);
    const int nFirst = pRead->nGetAlignStart();
    const int nLast = pRead->nGetAlignEnd();
    if (nFirst <= P && P <= nLast) {
      long lSum = 0;
      for (int p = std::max(nFirst, P - 20); p <= std::min(nLast, P + 20); ++p)
        lSum += pRead->ntGetFragFromConsPos(p).ucQuality_;
      if (lSum >= lBestSum) {
        pBestRead = pRead;
        lBestSum = lSum;
      }
    }
  }
  // Nothing chosen leaves the panes already shown untouched and bTracesShown false.
  if (aChosen.length() == 0) return;
  if (!pBestRead) {
    // Reads that do not cover the position (the good-traces filter off)
    // never compete for the best read: the first chosen pane stands in.
    pBestRead = pContigView_->dapLocatedFragment_[static_cast<size_t>(aChosen[bBackwards ? aChosen.length() - 1 : 0])];
  }
  // Puts the panes in rising read-line order whichever way the walk went, so aChosen[0] is always
  // the lowest line.
  if (bBackwards) std::reverse(&aChosen[0], &aChosen[0] + aChosen.length());

  removeAllTraces();
  TedWin* pBestPane = nullptr;
  int nFit = 0;
  bool bOverflow = false;
  for (int n = 0; n < aChosen.length(); ++n) {
    LocatedFragment* pRead = pContigView_->dapLocatedFragment_[static_cast<size_t>(aChosen[static_cast<size_t>(n)])];
    TedWin* pTedWin = new TedWin(this, P, pRead, 0, true);
    if (pRead == pBestRead) pBestPane = pTedWin;
    // The first pane after which the pane area's height is 0 sets nFit. If that is the 12th of 30
    // panes (n = 11), the message reports 12 out of 30.
    if (!bOverflow && pGuiTeditor_->nGetPaneAreaHeight() == 0) {
      nFit = n + 1;
      bOverflow = true;
    }
  }
  // Only a best read that covers P is centred on it; one standing in from outside its range keeps
  // its own scroll position.
  if (pBestPane->pLocFragGet()->nGetAlignStart() <= P && P <= pBestPane->pLocFragGet()->nGetAlignEnd())
    pBestPane->scrollToConsPosInCenter(P);
  alignToThisTraceIfScrollingTogether(pBestPane);
  // Slider at 0, range 0 to the read's trace points, slider size as wide as the pane in points.
  pBestPane->pGuiTedWin_->guiTedWinResetSlider(0, 0, pBestPane->nNumberOfTracePoints(),
                                               pBestPane->pGuiTedWin_->nGetTraceWindowPointsWide());
  pBestPane->pGuiTedWin_->alignScrollingWindowConsensusToThisTrace();
  // The shared scale and consensus row follow the master (the best pane,
  // unless the panes do not scroll together).
  if (pGuiTedWinScrollMaster_ && pGuiTedWinScrollMaster_ != pBestPane->pGuiTedWin_)
    pGuiTedWinScrollMaster_->alignScrollingWindowConsensusToThisTrace();
  drawScaleAndConsensusForShowAllTraces();
  raiseTracesWindow();
  pGuiTeditor_->setVerticalScrollBarIncrement(dapTedWins_.length());
  if (bOverflow) {
    RWCString so = "There were more traces than could be displayed.  Sorvel could only display ";
    so += RWCString(static_cast<long>(nFit));
    so += " out of ";
    so += RWCString(static_cast<long>(aChosen.length()));
    so +=
        " attempted.  To show more traces, on the Main Sorvel Window, point to the Options menu, hold down the left "
        "mouse button and release on General Preferences.  Then reduce the number next to \"Initial Height of Traces "
        "Area in Pixels\"  Click \"Apply and Dismiss\" on the General Preferences Window.  Then dismiss the Traces "
        "Window and bring it up again.";
    popupErrorMessageNoFormat(so);
  }
  // These bounds are where showNextPrevTraces starts its next walk, and they are what the status
  // line shows.
  nFirstReadLineShown_ = aChosen[0];
  nLastReadLineShown_ = aChosen[static_cast<size_t>(aChosen.length() - 1)];
  pGuiTeditor_->displayStatusMessage("showing read lines " + RWCString(static_cast<long>(nFirstReadLineShown_)) + "-" +
                                     RWCString(static_cast<long>(nLastReadLineShown_)) + " out of 0-" +
                                     RWCString(static_cast<long>(N - 1)));
  bTracesShown = true;
  recordStateForTests();
}

// ---- tag colours of the consensus row ----

void Teditor::loadConsensusGuiColorTextArray(int nStart, int nEnd) {
  // One entry per column from nStart to nEnd, with a reversed range clamped to no entries. For
  // example, 100 to 149 gives 50 entries with an offset of 100.
  aConsensusGuiColorTextArray_.reshape(static_cast<size_t>(std::max(nEnd - nStart + 1, 0)));
  nConsensusGuiColorTextArrayOffset_ = nStart;
  // When the colour mode shows no read tags, or there are no tag types, no tag colours are
  // written.
  if (!pContigWin_->bColorModeShowsReadTags()) return;
  const tagTypes* pTypes = tagTypes::pGlobalTagTypes_;
  if (!pTypes) return;
  const Contig* pContig = pGetContig();
  for (int n = 0; n < pContig->aConsensusTags_.length(); ++n) {
    tag* pTag = pContig->aConsensusTags_[static_cast<size_t>(n)];
    // Hidden tag types are skipped unless every tag is shown.
    if (!pTypes->bShowAllTags_ && pTypes->bAreTagsOfThisTypeHidden(pTag->soType_)) continue;
    int s = 0, e = 0;
    // s and e are the columns of this tag to colour; a tag off the range adds nothing.
    if (!pTag->bTagIsOnScreen(nStart, nEnd, s, e)) continue;
    // Only a tag whose type is "oligo" is cast, so that its 3' end column can take its own colour.
    const oligoTag* pOligo = pTag->soType_ == "oligo" ? dynamic_cast<const oligoTag*>(pTag) : nullptr;
    for (int p = s; p <= e; ++p) {
      GuiColorText*& pEntry = aConsensusGuiColorTextArray_[static_cast<size_t>(p - nStart)];
      // A column that an earlier tag already coloured takes the overlap colour instead.
      if (pEntry)
        pEntry = pTypes->pGetGuiColorTextForTagsOverlap();
      else if (pOligo && pOligo->bIsThisThe3PrimeEnd(p))
        pEntry = pTypes->pGetGuiColorTextForTagType("oligo3PrimeEnd");
      else
        pEntry = pTypes->pGetGuiColorTextForTag(pTag);
    }
  }
}

GuiColorText* Teditor::pGetConsensusGuiColorText(int nConsPos) const {
  const int k = nConsPos - nConsensusGuiColorTextArrayOffset_;
  // With an offset of 100 and 50 entries, column 149 gives entry 49, while column 150 or column 99
  // gives nullptr.
  if (k < 0 || k >= aConsensusGuiColorTextArray_.length()) return nullptr;
  return aConsensusGuiColorTextArray_[static_cast<size_t>(k)];
}

// ---- the test seam ----

void Teditor::recordStateForTests() const {
  // Records nothing unless SORVEL_TEST_EVENTS is set in the environment.
  if (!getenv("SORVEL_TEST_EVENTS")) return;
  RWCString so = "trace window " + pGetContig()->soGetName() + (bShowAllTraces() ? " all" : " panes") + " " +
                 RWCString(static_cast<long>(dapTedWins_.length())) + " together " + (bScrollTogether_ ? "yes" : "no");
  if (bShowAllTraces())
    so += " lines " + RWCString(static_cast<long>(nFirstReadLineShown_)) + "-" +
          RWCString(static_cast<long>(nLastReadLineShown_));
  recordTestEvent(so);
}
