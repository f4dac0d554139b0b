// The application object's edit road, its aligned reads windows (reached
// through the window hooks), the main window's choices and the start-up at
// a position of the largest contig.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "assembly.h"
#include "chooseContig.h"
#include "contig.h"
#include "exitSorvel.h"
#include "locatedFragment.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelWindowHooks.h"
#include "navigationHooks.h"
#include "vek_exception.h"
#include "bIsNumericMaybeWithWhitespace.h"

sorvelWindowHooks gSorvelWindowHooks;
navigationHooks gNavigationHooks;

// Appends one line per call, opening and closing the file each time so that lines from every event
// pile up in order. An unset or empty SORVEL_TEST_EVENTS, or a file that cannot be opened, drops
// the line silently.
void recordTestEvent(const RWCString& soLine) {
  const char* szFile = std::getenv("SORVEL_TEST_EVENTS");
  if (!szFile || !*szFile) return;
  FILE* pFile = std::fopen(szFile, "a");
  if (!pFile) return;
  std::fprintf(pFile, "%s\n", soLine.data());
  std::fclose(pFile);
}

void popupFeatureNotAvailable(const char* szFeature) {
  popupErrorMessage("%s is not available in this version", szFeature);
}

// ---- aligned reads windows ----

namespace {

// Callers pass indices already bounded by the list's length; the cast only matches the vector's
// index type.
ContigWin* pWindowAt(const RWTPtrOrderedVector<ContigWin>& apContigWin, int n) {
  return apContigWin[static_cast<size_t>(n)];
}

// With no hook installed every window reports a null contig.
Contig* pContigOfWindow(ContigWin* pContigWin) {
  return gSorvelWindowHooks.pfnGetContigOfContigWin ? gSorvelWindowHooks.pfnGetContigOfContigWin(pContigWin)
                                                    : nullptr;
}

}  // namespace

// Returns the first match in order of opening, or null when no window shows the contig.
ContigWin* SorVel::pGetContigWinByContig(Contig* pContig) {
  for (int n = 0; n < apContigWin_.length(); ++n)
    if (pContigOfWindow(pWindowAt(apContigWin_, n)) == pContig) return pWindowAt(apContigWin_, n);
  return nullptr;
}

// Skips the first match and returns the next one. For example, with windows A on c1, B on c2 and C
// on c1, asking for c1 gives C; with only A and B it gives null.
ContigWin* SorVel::pGetSecondContigWinByContig(Contig* pContig) {
  bool bSeenFirst = false;
  for (int n = 0; n < apContigWin_.length(); ++n)
    if (pContigOfWindow(pWindowAt(apContigWin_, n)) == pContig) {
      if (bSeenFirst) return pWindowAt(apContigWin_, n);
      bSeenFirst = true;
    }
  return nullptr;
}

// Without the hook the user sees the not-available box and the caller gets null, so every caller
// must accept a null window.
ContigWin* SorVel::pPutContigInAContigWin(Contig* pContig, int nPaddedConsPos) {
  if (gSorvelWindowHooks.pfnPutContigInAContigWin)
    return gSorvelWindowHooks.pfnPutContigInAContigWin(pContig, nPaddedConsPos);
  popupFeatureNotAvailable("The aligned reads window");
  return nullptr;
}

ContigWin* SorVel::pScrollExistingContigWinOrMakeNewContigWin(Contig* pContig,
                                                              int nPaddedConsPos) {
  // A window already showing the contig is reused and only scrolled, so no second window opens for
  // it.
  if (ContigWin* pContigWin = pGetContigWinByContig(pContig)) {
    if (gSorvelWindowHooks.pfnScrollToConsensusPosInCenter)
      gSorvelWindowHooks.pfnScrollToConsensusPosInCenter(pContigWin, nPaddedConsPos);
    return pContigWin;
  }
  // A new window is only made for a contig still in the assembly, found by pointer identity; a
  // contig joined away or torn apart since it was picked throws instead.
  if (!pAssembly_ || pAssembly_->dapContigs_.indexByPointers(pContig) < 0)
    throw InputDataError("This contig has changed too much.\n(File 'sorvel.cpp', line 1095)");
  return pPutContigInAContigWin(pContig, nPaddedConsPos);
}

ContigWin* SorVel::pScrollExistingContigWinOrMakeNewContigWinAndSetCursorOnConsensus(
    Contig* pContig, int nPaddedConsPos) {
  // The scroll is done first, so that a new window exists before the cursor hook runs on it.
  ContigWin* pContigWin = pScrollExistingContigWinOrMakeNewContigWin(pContig, nPaddedConsPos);
  if (pContigWin && gSorvelWindowHooks.pfnScrollToConsensusPosInCenterAndSetCursorOnConsensus)
    gSorvelWindowHooks.pfnScrollToConsensusPosInCenterAndSetCursorOnConsensus(pContigWin, nPaddedConsPos);
  return pContigWin;
}

void SorVel::choseContig(int nPosition, bool bIsRead) {
  // Without the chooser there is nothing to look the position up in.
  if (!pChooseContig_) return;
  Contig* pContig = nullptr;
  LocatedFragment* pLocFrag = nullptr;
  // Fills exactly one of the two outputs. A read goes to choseContig2; a contig opens at its first
  // displayable position.
  pChooseContig_->getChosenContig(nPosition, bIsRead, pContig, pLocFrag);
  // The event names the read when there is one and otherwise the contig, for example "choseContig
  // read 2 " followed by the read's name.
  recordTestEvent(RWCString("choseContig ") + (bIsRead ? "read " : "contig ") +
                  RWCString(std::to_string(nPosition).c_str()) + " " +
                  (pLocFrag ? pLocFrag->soGetName() : pContig->soGetName()));
  if (pLocFrag) {
    choseContig2(pLocFrag);
    return;
  }
  pPutContigInAContigWin(pContig, pContig->nGetFirstDisplayableContigPos());
}

void SorVel::choseContig2(LocatedFragment* pLocFrag) {
  int nConsPos = 0;
  // A read's sequencing starts at its high-quality start, or at its clip end when complemented,
  // since that read runs right to left in the contig. A read with no high-quality segment falls
  // back to its alignment start or end, picked the same way.
  if (!pLocFrag->bNoHighQualitySegment_)
    nConsPos = pLocFrag->bIsComplemented() ? pLocFrag->nQualityClipEnd_
                                           : pLocFrag->nQualityClipStart_;
  else
    nConsPos = pLocFrag->bIsComplemented() ? pLocFrag->nGetAlignEnd() : pLocFrag->nGetAlignStart();
  ContigWin* pContigWin = pScrollExistingContigWinOrMakeNewContigWin(pLocFrag->pContig_, nConsPos);
  // Null when no window could be made, for example when the aligned reads window is not available.
  if (!pContigWin) return;
  if (gSorvelWindowHooks.pfnMoveCursorToFragPos)
    gSorvelWindowHooks.pfnMoveCursorToFragPos(pContigWin, nConsPos, pLocFrag);
  if (gSorvelWindowHooks.pfnRaiseWindow) gSorvelWindowHooks.pfnRaiseWindow(pContigWin);
}

void SorVel::popupTracesByConsensusPosition(LocatedFragment* pLocFrag, int nPaddedConsPos) {
  // The event is recorded before the hook check, so tests see the request even in a build without
  // trace windows.
  recordTestEvent("traces of " + pLocFrag->soGetName() + " at " +
                  RWCString(std::to_string(nPaddedConsPos).c_str()));
  if (!gSorvelWindowHooks.pfnPopupTracesByConsensusPosition) {
    popupFeatureNotAvailable("The traces window");
    return;
  }
  // An existing window is used as it stands, without scrolling; only a new window is opened at the
  // position.
  ContigWin* pContigWin = pGetContigWinByContig(pLocFrag->pContig_);
  if (!pContigWin) pContigWin = pScrollExistingContigWinOrMakeNewContigWin(pLocFrag->pContig_, nPaddedConsPos);
  if (!pContigWin) return;
  gSorvelWindowHooks.pfnPopupTracesByConsensusPosition(pContigWin, pLocFrag, nPaddedConsPos);
  // The program that asked for the traces of this base gets the cursor on
  // it, in the aligned reads window and in the new pane.
  if (gSorvelWindowHooks.pfnMoveCursorToFragPos && pLocFrag->nGetAlignStart() <= nPaddedConsPos &&
      nPaddedConsPos <= pLocFrag->nGetAlignEnd())
    gSorvelWindowHooks.pfnMoveCursorToFragPos(pContigWin, nPaddedConsPos, pLocFrag);
}

void SorVel::setAssemblyNameOnAllContigwins(const RWCString& soAceFileName) {
  // Every window shows the same ace file name, so all of them are relabelled together.
  if (!gSorvelWindowHooks.pfnSetAceFileLabel) return;
  for (int n = 0; n < apContigWin_.length(); ++n)
    gSorvelWindowHooks.pfnSetAceFileLabel(pWindowAt(apContigWin_, n), soAceFileName);
}

void SorVel::deleteAllContigWins() {
  // Always takes the last window, so the windows still waiting keep their places. The loop ends
  // only because each deletion shortens the list.
  if (!gSorvelWindowHooks.pfnDeleteContigWin) return;
  // each window takes itself off the list
  while (apContigWin_.length() > 0)
    gSorvelWindowHooks.pfnDeleteContigWin(pWindowAt(apContigWin_, apContigWin_.length() - 1));
}

void SorVel::deleteAllContigWinsForContig(Contig* pContig) {
  if (!gSorvelWindowHooks.pfnDeleteContigWin) return;
  // Walks from the end so that a deletion does not shift the windows still to be visited. The
  // bound is checked again each time because deletions shorten the list.
  for (int n = apContigWin_.length() - 1; n >= 0; --n)
    if (n < apContigWin_.length() && pContigOfWindow(pWindowAt(apContigWin_, n)) == pContig)
      gSorvelWindowHooks.pfnDeleteContigWin(pWindowAt(apContigWin_, n));
}

void SorVel::closeAllWindows() {
  // Each window goes now or, while a callback of its own waits for an
  // answer, once that callback has returned; until then it stays on its
  // list, so the lists are walked as they were.
  if (gSorvelWindowHooks.pfnCloseContigWin) {
    // A snapshot is taken because closing can remove windows from the live list while the loop
    // runs.
    std::vector<ContigWin*> aWindows;
    for (int n = 0; n < apContigWin_.length(); ++n) aWindows.push_back(pWindowAt(apContigWin_, n));
    // Newest first. A window already gone from the list, closed by an earlier close, is skipped.
    for (auto it = aWindows.rbegin(); it != aWindows.rend(); ++it)
      if (apContigWin_.indexByPointers(*it) >= 0) gSorvelWindowHooks.pfnCloseContigWin(*it);
  } else {
    deleteAllContigWins();
  }
  // The view's own close path is preferred, so that it can wait for a pending callback. Without it
  // the view is deleted outright.
  if (pAssemblyView_ && gSorvelWindowHooks.pfnCloseAssemblyView)
    gSorvelWindowHooks.pfnCloseAssemblyView(pAssemblyView_);
  else
    deleteAssemblyView();
  // Each navigator takes itself off the list when it goes.
  if (gNavigationHooks.pfnDeleteNavigator) {
    // The same snapshot-and-recheck walk as for the aligned reads windows, since each navigator
    // removes itself as it is deleted.
    std::vector<guiMultiContigNavigator*> aNavigators;
    for (int n = 0; n < apGuiMultiContigNavigator_.length(); ++n)
      aNavigators.push_back(apGuiMultiContigNavigator_[static_cast<size_t>(n)]);
    for (auto it = aNavigators.rbegin(); it != aNavigators.rend(); ++it)
      if (apGuiMultiContigNavigator_.indexByPointers(*it) >= 0) gNavigationHooks.pfnDeleteNavigator(*it);
  }
  if (pGuiSearchForString_ && gNavigationHooks.pfnDeleteSearchForStringDialog)
    gNavigationHooks.pfnDeleteSearchForStringDialog();
  if (gSorvelWindowHooks.pfnDeleteAllCompareContigs) gSorvelWindowHooks.pfnDeleteAllCompareContigs();
}

// bBlinkOn is not passed to the aligned reads windows; only the other views receive it.
void SorVel::blinkAllCursors(bool bBlinkOn) {
  // Each aligned reads window reads the blink phase itself; the BAM view's
  // windows, the assembly view and the compare-contigs windows are told it.
  if (gSorvelWindowHooks.pfnBlinkCursors)
    for (int n = 0; n < apContigWin_.length(); ++n)
      gSorvelWindowHooks.pfnBlinkCursors(pWindowAt(apContigWin_, n));
  // Each of these is reached only when its view is open and its hook is installed.
  if (pBamView_ && gSorvelWindowHooks.pfnBamViewBlinkAllCursors)
    gSorvelWindowHooks.pfnBamViewBlinkAllCursors(pBamView_, bBlinkOn);
  if (pAssemblyView_ && gSorvelWindowHooks.pfnAssemblyViewDrawClickedObjects)
    gSorvelWindowHooks.pfnAssemblyViewDrawClickedObjects(pAssemblyView_, bBlinkOn);
  if (gSorvelWindowHooks.pfnBlinkCompareContigsCursors) gSorvelWindowHooks.pfnBlinkCompareContigsCursors(bBlinkOn);
}

void SorVel::unsetAllCursorsForContig(Contig* pContig) {
  // Windows showing other contigs keep their cursors.
  if (!gSorvelWindowHooks.pfnClearAllCursors) return;
  for (int n = 0; n < apContigWin_.length(); ++n)
    if (pContigOfWindow(pWindowAt(apContigWin_, n)) == pContig)
      gSorvelWindowHooks.pfnClearAllCursors(pWindowAt(apContigWin_, n));
}

void SorVel::refreshAllContigWins() {
  // The true argument asks each window to clear before drawing.
  if (!gSorvelWindowHooks.pfnDrawBasesAndConsensus) return;
  for (int n = 0; n < apContigWin_.length(); ++n)
    gSorvelWindowHooks.pfnDrawBasesAndConsensus(pWindowAt(apContigWin_, n), true);
}

void SorVel::refreshAllContigWinsAndAllTeditors() {
  if (!gSorvelWindowHooks.pfnRefreshContigWinAndTeditor) return;
  for (int n = 0; n < apContigWin_.length(); ++n)
    gSorvelWindowHooks.pfnRefreshContigWinAndTeditor(pWindowAt(apContigWin_, n));
}

void SorVel::getNewContigViewsForAllContigWins() {
  if (!gSorvelWindowHooks.pfnGetNewContigView) return;
  for (int n = 0; n < apContigWin_.length(); ++n) gSorvelWindowHooks.pfnGetNewContigView(pWindowAt(apContigWin_, n));
}

void SorVel::getNewContigViewsAndRefreshAllContigWinsForContig(Contig* pContig) {
  // Both hooks are needed; if either is missing, no window of the contig is renewed or redrawn.
  if (!gSorvelWindowHooks.pfnGetNewContigView || !gSorvelWindowHooks.pfnDrawBasesAndConsensus) return;
  for (int n = 0; n < apContigWin_.length(); ++n) {
    ContigWin* pContigWin = pWindowAt(apContigWin_, n);
    if (pContigOfWindow(pContigWin) != pContig) continue;
    gSorvelWindowHooks.pfnGetNewContigView(pContigWin);
    gSorvelWindowHooks.pfnDrawBasesAndConsensus(pContigWin, true);
  }
}

bool SorVel::bIsThisContigWinOnAnyCompareContigsWindow(ContigWin* pContigWin) {
  // False when the hook is missing, as no comparison windows exist then.
  return gSorvelWindowHooks.pfnIsContigWinOnAnyCompareContigs &&
         gSorvelWindowHooks.pfnIsContigWinOnAnyCompareContigs(pContigWin);
}

void SorVel::startUpSorvelAtMainContigPos(const RWCString& soValue) {
  int nUnpaddedPos = 0;
  // The value must parse as a number, possibly surrounded by whitespace; anything else ends the
  // process with status 1.
  if (!bIsNumericMaybeWithWhitespace(soValue, nUnpaddedPos)) {
    std::cerr << "fatal: " << soValue.data() << " is not numeric" << std::endl;
    exitSorvel(1);
  }
  Contig* pBest = nullptr;
  int nBestReads = -666;
  // Strict comparison keeps the earliest contig among those tied for the most reads. For example,
  // counts 5, 9 and 9 pick the second contig.
  for (int n = 0; pAssembly_ && n < pAssembly_->nNumContigs(); ++n) {
    Contig* pContig = pAssembly_->pGetContig(n);
    if (pContig->nGetNumberOfFragsInContig() > nBestReads) {
      nBestReads = pContig->nGetNumberOfFragsInContig();
      pBest = pContig;
    }
  }
  // Reached when no assembly is open or it has no contigs.
  if (!pBest) {
    std::cerr << "fatal:  couldn't find contig with most reads" << std::endl;
    exitSorvel(1);
  }
  // A position outside the contig is refused with a clear message rather
  // than failing deep inside the position tables.
  if (nUnpaddedPos < 1 || nUnpaddedPos > pBest->nGetUnpaddedEndIndex()) {
    std::cerr << "fatal: -mainContigPos " << nUnpaddedPos << " is outside contig "
              << pBest->soGetName().data() << " (1 to " << pBest->nGetUnpaddedEndIndex() << ")"
              << std::endl;
    exitSorvel(1);
  }
  // The position is given unpadded, from 1 to the contig's unpadded end. Windows work in padded
  // positions, so it is converted only after the range check has passed.
  const int nPaddedPos = pBest->nPaddedIndex(nUnpaddedPos);
  ContigWin* pContigWin = pScrollExistingContigWinOrMakeNewContigWin(pBest, nPaddedPos);
  if (!pContigWin) return;
  // The cursor goes on the consensus base and the window is raised, so the start-up position is
  // visible.
  if (gSorvelWindowHooks.pfnMoveCursorToConsPos) gSorvelWindowHooks.pfnMoveCursorToConsPos(pContigWin, nPaddedPos);
  if (gSorvelWindowHooks.pfnRaiseWindow) gSorvelWindowHooks.pfnRaiseWindow(pContigWin);
  // Opening the traces of all reads at that base is optional, controlled by a start-up parameter.
  if (sorvelParameters::pGlobalSorvelParameters_->bNavigateAutomaticAllTracesPopup_ &&
      gSorvelWindowHooks.pfnShowAllTracesByConsensusPosition)
    gSorvelWindowHooks.pfnShowAllTracesByConsensusPosition(pContigWin, nPaddedPos);
}
