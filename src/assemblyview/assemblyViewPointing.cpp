// The assembly view under the mouse: the objects under the pointer are
// highlighted and described in the message line; the left button makes them
// the clicked ones, listed in the clicked-pairs navigator; the right button
// opens the click popup menu.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assembly.h"
#include "assemblyView.h"
#include "assemblyViewHooks.h"
#include "clScaffold.h"
#include "contig.h"
#include "gotoList.h"
#include "library.h"
#include "rwtvalvector.h"
#include "modelWindows.h"
#include "pointerVectorSort.h"
#include "popupMessages.h"
#include "seqMatch.h"
#include "soFormat.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelWindowHooks.h"
#include "subcloneTTemplate.h"
#include "vek_exception.h"

namespace {

// Tracks which assembly-view objects lie under the pointer and what clicking does with them. On
// each pointer move, pointerMoved drops the old highlights and then hit-tests sequence matches
// through a pixel grid. It hit-tests pair glyphs by their geometry, and builds the message line
// from contig position, depths, tags and the highlighted objects. Button 1 moves the pointed-at
// objects into the clicked lists, with pair glyphs copied, and shows them in the navigator. The
// button press position is stored for the right-button menu and for the later go-to-aligned-reads
// request.
const char szSource[] = "assemblyView";

sorvelParameters* pCP() { return sorvelParameters::pGlobalSorvelParameters_; }

// The distance of a pixel from the whole straight line through two points.
float fDistanceToLine(int nX, int nY, int x1, int y1, int x2, int y2) {
  if (x1 == x2) return std::fabs(static_cast<float>(nX - x1));
  const float dx = static_cast<float>(x2 - x1), dy = static_cast<float>(y2 - y1);
  const float fNumerator = std::fabs(dy * nX - dx * nY + static_cast<float>(x2) * y1 - static_cast<float>(y2) * x1);
  return fNumerator / std::sqrt(dx * dx + dy * dy);
}

// Inclusive test that accepts the two bounds in either order.
bool bBetween(int n, int a, int b) { return std::min(a, b) <= n && n <= std::max(a, b); }

// "<-" for a read that points left in its scaffold.
const char* szArrow(LocatedFragment* pLocFrag) {
  // The arrow shows direction within the scaffold: a complemented read in a complemented contig
  // points right.
  return pLocFrag->bIsComplemented() != pLocFrag->pContig_->bComplementedInScaffold_ ? "<-" : "->";
}

}  // namespace

// Each glyph kind has its own hit test with a 5-pixel tolerance; unknown kinds never match.
bool assemblyView::bIsPairGlyphUnderPixel(fwdRevPair2* pGlyph, int nX, int nY) const {
  switch (pGlyph->cGetType()) {
    case cTRIANGLE: {
      const viewPoint* p = static_cast<fwdRevPairTriangle*>(pGlyph)->xpoints_;
      // Assumes the triangle's first point is its left corner and the third its right one.
      if (!(p[0].x <= nX && nX <= p[2].x)) return false;
      if (!bBetween(nY, p[0].y, p[1].y)) return false;
      // A triangle is hit on either of its two sides from the apex point p[1], within the box of x
      // and y ranges checked above.
      return fDistanceToLine(nX, nY, p[0].x, p[0].y, p[1].x, p[1].y) < 5.0f ||
             fDistanceToLine(nX, nY, p[1].x, p[1].y, p[2].x, p[2].y) < 5.0f;
    }
    case cLINE: {
      const viewPoint* p = static_cast<fwdRevPairLine*>(pGlyph)->xpoints_;
      return bBetween(nX, p[0].x, p[1].x) && bBetween(nY, p[0].y, p[1].y) &&
             fDistanceToLine(nX, nY, p[0].x, p[0].y, p[1].x, p[1].y) < 5.0f;
    }
    case cSQUARE: {
      const fwdRevPairSquare* pSquare = static_cast<fwdRevPairSquare*>(pGlyph);
      const float dx = static_cast<float>(nX - pSquare->nXPixel_), dy = static_cast<float>(nY - pSquare->nYPixel_);
      // A square is a point glyph: it is hit within a 5-pixel radius of its pixel.
      return std::sqrt(dx * dx + dy * dy) < 5.0f;
    }
    default:
      return false;
  }
}

void assemblyView::pointerMoved(int nX, int nY) {
  const int nWidth = nGetAssemblyViewWindowWidth(), nHeight = nGetAssemblyViewWindowHeight();
  // Events before the window is built, or outside it, change nothing, including the message line.
  if (!bWindowComplete_ || nX < 0 || nX > nWidth - 1 || nY < 0 || nY > nHeight - 1) return;
  unhighlightCurrentFwdRevPairs();
  // With no match grid yet, drawRepeats(true) is called; the grid is tested again below because it
  // may still be absent.
  if (!p2DArrayOfArrayOfSeqMatches_) drawRepeats(true);

  // The previous match highlights are kept so that only matches no longer under the pointer are
  // redrawn plain, avoiding flicker on those still hit.
  RWTPtrOrderedVector<seqMatch> aOld(aCurrentlyHighlightedSeqMatches_);
  emptyPointerVector(aCurrentlyHighlightedSeqMatches_);
  const int n = pCP()->nAssemblyViewCursorSensitivityInPixels_;
  const int h = n / 2;
  // The sensitive square is n pixels wide, starting h before the pointer. Example: n=5, nY=100
  // gives h=2 and rows 98..102, clamped to the window.
  const int nTop = std::max(nY - h, 0), nBottom = std::min(nY - h + n - 1, nHeight - 1);
  const int nLeft = std::max(nX - h, 0), nRight = std::min(nX - h + n - 1, nWidth - 1);
  // A sensitivity of 0 gives nBottom = nTop - 1 and lands here.
  if (nTop > nBottom) {
    RWCString so;
    so += soFormat("file: assemblyView line: %d nYPixelTop = %d nYPixelBottom = %d but should be nYPixelTop <= "
                    "nYPixelBottom. nMaxPixelBottom = %d (nX, nY) of cursor = %d, %d)",
                    __LINE__, nTop, nBottom, nHeight - 1, nX, nY);
    throw InputDataError(so);
  }
  if (p2DArrayOfArrayOfSeqMatches_) {
    const double w = pCP()->dAssemblyViewGridCellWidthInPixels_;
    RWT2DPtrVector<RWTPtrOrderedVector<seqMatch> >& grid = *p2DArrayOfArrayOfSeqMatches_;
    // Pixels map to cells by truncating division. Example: cell width 10, pixels 98..102 cover
    // columns 9 and 10.
    for (int nColumn = static_cast<int>(nLeft / w); nColumn <= static_cast<int>(nRight / w); ++nColumn) {
      for (int nRow = static_cast<int>(nTop / w); nRow <= static_cast<int>(nBottom / w); ++nRow) {
        if (nColumn < 0 || nColumn >= grid.nNumberOfX_ || nRow < 0 || nRow >= grid.nNumberOfY_) continue;
        RWTPtrOrderedVector<seqMatch>* pCell = *grid.pGetElement(nColumn, nRow);
        if (!pCell) continue;
        for (int k = 0; k < pCell->length(); ++k) {
          seqMatch* pMatch = (*pCell)[k];
          // A match can lie in several cells of the square; the pointer check keeps it from being
          // highlighted twice.
          if (aCurrentlyHighlightedSeqMatches_.indexByPointers(pMatch) >= 0) continue;
          highlightSeqMatch(pMatch);
          aCurrentlyHighlightedSeqMatches_.append(pMatch);
        }
      }
    }
  }
  for (int k = 0; k < aOld.length(); ++k)
    if (aCurrentlyHighlightedSeqMatches_.indexByPointers(aOld[k]) < 0) drawOneRepeat(aOld[k], false, false);

  for (int k = 0; k < aArrayOfFwdRevPairTriangles_.length(); ++k) {
    fwdRevPairTriangle* pTriangle = aArrayOfFwdRevPairTriangles_[k];
    // Stops at the first triangle whose left corner is right of the pointer, so triangles must be
    // ordered by left x; lines and squares are all scanned.
    if (pTriangle->xpoints_[0].x > nX) break;
    if (bIsPairGlyphUnderPixel(pTriangle, nX, nY)) highlightNewObject(pTriangle);
  }
  for (int k = 0; k < aArrayOfFwdRevPairLines_.length(); ++k)
    if (bIsPairGlyphUnderPixel(aArrayOfFwdRevPairLines_[k], nX, nY)) highlightNewObject(aArrayOfFwdRevPairLines_[k]);
  for (int k = 0; k < aArrayOfFwdRevPairSquares_.length(); ++k)
    if (bIsPairGlyphUnderPixel(aArrayOfFwdRevPairSquares_[k], nX, nY)) highlightNewObject(aArrayOfFwdRevPairSquares_[k]);

  highlightTags(nX, nY);
  highlightRestrictionDigestFragments(nX, nY);

  RWCString soMessage;
  bool bOnContig = false;
  Contig* pContig = nullptr;
  int nPos = -666;
  // nPos starts at -666, the same no-position value displayContigLocation writes when the pointer
  // is off a contig.
  displayContigLocation(nX, nY, soMessage, bOnContig, pContig, nPos);
  // Depths need a contig and position, so they are only added when the pointer is on a contig bar.
  if (bOnContig) {
    displayReadDepth(soMessage, pContig, nPos);
    displayFwdRevPairDepth(soMessage, pContig, nPos);
  }
  checkIfOnATag(nX, nY, soMessage);
  displayHighlightedRestrictionDigestCutSites(soMessage);
  displayHighlightedObjects(soMessage);
  displayMessageAtBottom(soMessage);
}

void assemblyView::displayMessageAtBottom(const RWCString& soMessage) {
  // The message is kept and recorded even when there is no display to show it.
  soLastMessage_ = soMessage;
  if (pDisplay_) pDisplay_->setMessageLine(soMessage);
  recordAssemblyViewEvent("message " + soMessage);
}

// The scaffolds must be in top-to-bottom order: the first shown scaffold whose band starts below
// the pointer ends the search. Scaffolds with row -1 are not shown and are skipped. The band below
// R+S is 2*ch + 29 + 10*E + 5*T pixels tall. Example: ch=12, E=2, T=3 gives 24+29+20+15 = 88. The
// first matching index is returned, which bIsPointerXOnAContig treats as the first scaffold of its
// row.
bool assemblyView::bIsPointerYOnAScaffoldRowOrItsTags(int nY, int& nScaffold) const {
  const int S = nPixelsAboveContigBar_, ch = nGetCharHeight();
  const int E = nGetNumberOfDisplayedRestrictionEnzymes();
  const int T = pCP()->nAssemblyViewNumberOfRowsOfTags_;
  for (int s = 0; s < aScaffolds_.length(); ++s) {
    if (aScaffolds_[s]->nScaffoldRow_ == -1) continue;
    const int R = nGetTopOfScaffold(s);
    if (nY < R + S) return false;
    if (nY <= R + S + 2 * ch + 29 + 10 * E + 5 * T) {
      nScaffold = s;
      return true;
    }
  }
  return false;
}

bool assemblyView::bIsPointerXOnAContig(int nScaffold, int nX, Contig*& pContig, int& nUnpaddedPos,
                                        bool& bComplemented) const {
  if (!(0 <= nScaffold)) throwFailedAssertion(szSource, __LINE__, "0 <= nFirstScaffoldOnScaffoldRow");
  if (!(nScaffold < aScaffolds_.length()))
    throwFailedAssertion(szSource, __LINE__, "nFirstScaffoldOnScaffoldRow < aScaffolds_.length()");
  const int nRow = aScaffolds_[nScaffold]->nScaffoldRow_;
  // All scaffolds sharing the row are searched, left to right, with their contigs in order.
  for (int s = nScaffold; s < aScaffolds_.length() && aScaffolds_[s]->nScaffoldRow_ == nRow; ++s) {
    clScaffold* pScaffold = aScaffolds_[s];
    for (int c = 0; c < pScaffold->aContigs_.length(); ++c) {
      Contig* p = pScaffold->aContigs_[c];
      const int l = nGetPixelXFromScaffoldPos(s, p->nScaffoldStart_);
      const int r = nGetPixelXFromScaffoldPos(s, p->nScaffoldEnd_);
      // Pointer in a gap left of this contig: no later contig can contain it, given left-to-right
      // order.
      if (nX < l) return false;
      if (nX > r) continue;
      pContig = p;
      int nScaffoldPos = p->nScaffoldStart_;
      // Linear interpolation from pixel to scaffold position. Example: contig 1000..2000 drawn at
      // pixels 100..200, nX=150 gives 1000 + 1000*50/100 = 1500. A one-pixel-wide contig uses its
      // start and avoids dividing by zero.
      if (r != l)
        nScaffoldPos = static_cast<int>(static_cast<double>(p->nScaffoldEnd_ - p->nScaffoldStart_) * (nX - l) / (r - l) +
                                        p->nScaffoldStart_);
      nUnpaddedPos = p->nGetUnpaddedConsPosFromScaffoldPos(nScaffoldPos);
      // The complement flag comes from the scaffold's array parallel to its contig list, index c.
      bComplemented = pScaffold->aContigIsComplemented_[c];
      return true;
    }
  }
  return false;
}

void assemblyView::displayContigLocation(int nX, int nY, RWCString& soMessage, bool& bOnContig, Contig*& pContig,
                                         int& nUnpaddedPos) {
  bOnContig = false;
  pContig = nullptr;
  nUnpaddedPos = -666;
  int nScaffold = -1;
  bool bComplemented = false;
  if (!bIsPointerYOnAScaffoldRowOrItsTags(nY, nScaffold)) return;
  // The outputs are reset again because the failed search may have written pContig and the
  // position.
  if (!bIsPointerXOnAContig(nScaffold, nX, pContig, nUnpaddedPos, bComplemented)) {
    pContig = nullptr;
    nUnpaddedPos = -666;
    return;
  }
  soMessage += pContig->soGetName();
  if (bComplemented) soMessage += "c";
  // Message looks like "Contig12c: 4530 click MB3 ", with "c" only for a complemented contig.
  soMessage += soFormat(": %d click MB3 ", nUnpaddedPos);
  bOnContig = true;
}

void assemblyView::displayReadDepth(RWCString& soMessage, Contig* pContig, int nUnpaddedPos) {
  if (!pCP()->bAssemblyViewShowReadDepth_) return;
  if (!pContig) throwFailedAssertion(szSource, __LINE__, "pContig");
  // The depth array is built on first use, so this can be slow once per contig.
  pContig->calculateReadDepthIfNecessary();
  const int nLength = static_cast<int>(pContig->pReadDepthArray_->length());
  // Only positions 1 through length-1 are indexed, directly by unpadded position; others add
  // nothing.
  if (1 <= nUnpaddedPos && nUnpaddedPos <= nLength - 1)
    soMessage += soFormat(pContig->bReadDepthFromAceClipping_ ? "read depth: %d (qualities unknown: QA clipping) "
                                                               : "read depth: %d ",
                          (*pContig->pReadDepthArray_)[nUnpaddedPos]);
}

void assemblyView::displayFwdRevPairDepth(RWCString& soMessage, Contig* pContig, int nUnpaddedPos) {
  if (!bShowConsistentFwdRevPairDepth_) return;
  if (!pContig) throwFailedAssertion(szSource, __LINE__, "pContig");
  // The depth array must have one entry per unpadded base; a length mismatch means it is stale. In
  // that case it is rebuilt for all contigs, honouring the hidden-template setting, and a second
  // mismatch is a failed assertion.
  if (pContig->aConsistentFwdRevPairDepth_.length() != pContig->nGetUnpaddedEndIndex()) {
    pAssembly_->figureOutConsistentForwardReversePairDepthOfAllContigs(bDoNotShowSpecifiedTemplates_);
    if (pContig->aConsistentFwdRevPairDepth_.length() != pContig->nGetUnpaddedEndIndex())
      throwFailedAssertion(szSource, __LINE__,
                           "pContig->aConsistentFwdRevPairDepth_.nGetEndIndex() == pContig->nGetUnpaddedEndIndex()");
  }
  // This array is zero-based, so unpadded position p reads element p-1, unlike the read depth
  // above.
  if (1 <= nUnpaddedPos && nUnpaddedPos <= pContig->aConsistentFwdRevPairDepth_.length())
    soMessage += soFormat("fwd/rev pair depth: %d ", pContig->aConsistentFwdRevPairDepth_[nUnpaddedPos - 1]);
}

void assemblyView::displayHighlightedObjects(RWCString& soMessage) {
  const int k = aCurrentlyHighlightedFwdRevPairs_.length();
  if (k > 0) {
    soMessage += soFormat("%d subclones: ", k);
    for (int n = 0; n < k; ++n) {
      fwdRevPair2* pGlyph = aCurrentlyHighlightedFwdRevPairs_[n];
      if (n > 0) soMessage += ", ";
      soMessage += pGlyph->pLocFrag1_->soGetTemplateName();
      soMessage += " ";
      soMessage += szArrow(pGlyph->pLocFrag1_);
      // Each pair shows its template name and the direction of both reads, e.g. "T123 -><-".
      soMessage += szArrow(pGlyph->pLocFrag2_);
    }
  }
  const int m = aCurrentlyHighlightedSeqMatches_.length();
  if (m > 0) {
    soMessage += soFormat(" %d seq match(es): ", m);
    for (int n = 0; n < m; ++n) {
      const seqMatch* p = aCurrentlyHighlightedSeqMatches_[n];
      if (n > 0) soMessage += "  ";
      soMessage += soFormat("%s %d-%d to %s %d-%d", p->pContig_[0]->soGetName().data(), p->nUnpaddedStartConsPos_[0],
                             p->nUnpaddedEndConsPos_[0], p->pContig_[1]->soGetName().data(),
                             p->nUnpaddedStartConsPos_[1], p->nUnpaddedEndConsPos_[1]);
      soMessage += p->bComplemented_ ? " (comp)" : " (not comp)";
      // Size is the distance between the second contig's start and end, without +1. Example:
      // 100..350 gives 250.
      soMessage += soFormat(" size: %d sim: %4.1f", std::abs(p->nUnpaddedEndConsPos_[1] - p->nUnpaddedStartConsPos_[1]),
                             p->fPercentSimilarity_);
    }
  }
}

void assemblyView::unhighlightCurrentFwdRevPairs() {
  for (int n = 0; n < aCurrentlyHighlightedFwdRevPairs_.length(); ++n) {
    fwdRevPair2* pGlyph = aCurrentlyHighlightedFwdRevPairs_[n];
    bool bClicked = false;
    // Clicked pairs are copies, so they are matched to the highlighted glyph by their first read
    // rather than by glyph pointer. A clicked pair stays drawn highlighted.
    for (int k = 0; k < aClickedFwdRevPairs_.length() && !bClicked; ++k)
      bClicked = aClickedFwdRevPairs_[k]->pLocFrag1_ == pGlyph->pLocFrag1_;
    if (!bClicked) pGlyph->drawThyself(this, false);
  }
  emptyPointerVector(aCurrentlyHighlightedFwdRevPairs_);
}

void assemblyView::highlightNewObject(fwdRevPair2* pGlyph) {
  // No duplicate check here; pointerMoved empties the list before adding to it.
  aCurrentlyHighlightedFwdRevPairs_.append(pGlyph);
  pGlyph->drawThyself(this, true);
}

void assemblyView::unhighlightClickedObjects() {
  // Only redraws; the clicked lists keep their contents.
  for (int n = 0; n < aClickedFwdRevPairs_.length(); ++n) aClickedFwdRevPairs_[n]->drawThyself(this, false);
  for (int n = 0; n < aClickedSeqMatches_.length(); ++n) drawOneRepeat(aClickedSeqMatches_[n], false, false);
}

void assemblyView::highlightClickedObjects() {
  highlightClickedFwdRevPairs();
  highlightClickedSeqMatches();
}

void assemblyView::highlightClickedFwdRevPairs() {
  for (int n = 0; n < aClickedFwdRevPairs_.length(); ++n) aClickedFwdRevPairs_[n]->drawThyself(this, true);
}

void assemblyView::highlightClickedSeqMatches() {
  for (int n = 0; n < aClickedSeqMatches_.length(); ++n) drawOneRepeat(aClickedSeqMatches_[n], false, true);
}

void assemblyView::drawClickedObjects(bool bShow) {
  // Before the window is built, nothing is drawn.
  if (!bWindowComplete_) return;
  if (bShow)
    highlightClickedObjects();
  else
    unhighlightClickedObjects();
}

void assemblyView::userPushedMouseButton(int nButton, int nX, int nY) {
  // The press position is kept for the popup menu label and for userPushedGotoAlignedReadsWindow,
  // which act later on where the button went down.
  nButtonPressX_ = nX;
  nButtonPressY_ = nY;
  if (nButton == 1) {
    unhighlightClickedObjects();
    // The old clicked pairs are discarded after being drawn plain; the new ones are copies of the
    // glyphs now under the pointer.
    aClickedFwdRevPairs_.clearAndDestroy();
    for (int n = 0; n < aCurrentlyHighlightedFwdRevPairs_.length(); ++n)
      aClickedFwdRevPairs_.append(pCopyFwdRevPairGlyph(aCurrentlyHighlightedFwdRevPairs_[n]));
    // The hover lists are emptied so the next pointer move does not redraw the newly clicked
    // objects as plain.
    emptyPointerVector(aCurrentlyHighlightedFwdRevPairs_);
    emptyPointerVector(aClickedSeqMatches_);
    for (int n = 0; n < aCurrentlyHighlightedSeqMatches_.length(); ++n)
      aClickedSeqMatches_.append(aCurrentlyHighlightedSeqMatches_[n]);
    emptyPointerVector(aCurrentlyHighlightedSeqMatches_);
    highlightClickedObjects();
    displayPopupBoxForClickedObjects();
  } else if (nButton == 3) {
    // Other buttons are ignored apart from storing the position.
    userPushedMouseButton3InDrawingArea();
  }
}

void assemblyView::userPushedMouseButton3InDrawingArea() {
  int nScaffold = -1;
  // Only the press height is tested, so the label can promise the window even when the pointer is
  // beside a contig bar; the goto step then checks x.
  pDisplay_->setMenuItemLabel(eGotoAlignedReadsItem,
                              bIsPointerYOnAScaffoldRowOrItsTags(nButtonPressY_, nScaffold)
                                  ? "Goto Aligned Reads Window"
                                  : "Move pointer to a grey contig bar before right mouse click");
  pDisplay_->showClickPopupMenu();
}

void assemblyView::userPushedGotoAlignedReadsWindow() {
  int nScaffold = -1;
  Contig* pContig = nullptr;
  int nUnpaddedPos = 0;
  bool bComplemented = false;
  if (!bIsPointerYOnAScaffoldRowOrItsTags(nButtonPressY_, nScaffold)) return;
  // Both checks use the stored press position; off a contig, the request does nothing.
  if (!bIsPointerXOnAContig(nScaffold, nButtonPressX_, pContig, nUnpaddedPos, bComplemented)) return;
  // The padded map is brought up to date before converting, since the contig window works in
  // padded positions.
  pContig->makePaddedFromUnpaddedCurrent();
  const int nPadded = pContig->pPaddedFromUnpadded_->nPaddedFromUnpadded(nUnpaddedPos);
  ContigWin* pContigWin = SorVel::pGlobalSorVel_->pScrollExistingContigWinOrMakeNewContigWin(pContig, nPadded);
  if (!pContigWin) return;
  // Both hooks are optional; without them the window is opened or scrolled but the cursor and
  // stacking are left alone.
  if (gSorvelWindowHooks.pfnMoveCursorToConsPos) gSorvelWindowHooks.pfnMoveCursorToConsPos(pContigWin, nPadded);
  if (gSorvelWindowHooks.pfnRaiseWindow) gSorvelWindowHooks.pfnRaiseWindow(pContigWin);
}

void assemblyView::displayPopupBoxForClickedObjects() {
  displayPopupBoxForClickedFwdRevPairs();
  if (getAssemblyViewHooks().pfnShowClickedSeqMatches) getAssemblyViewHooks().pfnShowClickedSeqMatches(this);
}

void assemblyView::displayPopupBoxForClickedFwdRevPairs() {
  // An open navigator is still given the list when nothing is clicked; only with neither is
  // nothing built.
  if (!pNavigator_ && aClickedFwdRevPairs_.length() == 0) return;
  gotoList* pList = new gotoList;
  for (int n = 0; n < aClickedFwdRevPairs_.length(); ++n) makeGotoItemsForSubclone(aClickedFwdRevPairs_[n], pList);
  assemblyViewHooks& hooks = getAssemblyViewHooks();
  if (hooks.pfnShowClickedPairsNavigator) {
    // The hook gets the list and returns the navigator to keep, possibly a new one.
    pNavigator_ = hooks.pfnShowClickedPairsNavigator(this, pNavigator_, pList);
    return;
  }
  // without the editor's navigator: the lines go to standard output
  navigatorRequest request;
  request.soTitle = "Clicked Forward/Reverse Pairs";
  request.soHeading1 = "read strand left right";
  request.nColumns = 75;
  // Without the navigator hook, the list is printed and deleted here.
  fputs(soDescribeNavigator(pList, request).data(), stdout);
  deleteGotoListAndItems(pList);
}

void assemblyView::makeGotoItemsForSubclone(fwdRevPair2* pGlyph, gotoList* pList) {
  LocatedFragment* pFirst = pGlyph->pLocFrag1_;
  subcloneTTemplate* t = pFirst->pSubcloneTemplate_;
  // A read without a template gives no navigator lines.
  if (!t) return;
  const char cType = pGlyph->cFwdRevPairType_;
  // Pair types b, c and g count as consistent; all others are described as inconsistent with a
  // reason.
  RWCString soDescription = cType == 'b' || cType == 'c' || cType == 'g' ? "consistent" : "inconsistent";
  int nIndex = -1;
  // There is no break, so the last entry for the first read's contig is used.
  for (int n = 0; n < t->aContigs_.length(); ++n)
    if (t->aContigs_[n] == pFirst->pContig_) nIndex = n;
  const bool bBothExact = nIndex >= 0 && (t->aFlags_[nIndex] & LEFT_CONS_POS_SET) && (t->aFlags_[nIndex] & RIGHT_CONS_POS_SET);
  // A consistent 'c' pair adds its insert when both ends are set. Example: 101..600 gives size
  // 500. A failure is written to standard error and the line goes without the insert.
  if (cType == 'c') {
    if (nIndex < 0)
      fprintf(stderr, "problem (b) finding insert for %s\n", t->soTemplateName_.data());
    else if (bBothExact)
      soDescription += soFormat(" insert at %d-%d size: %d", t->aUnpaddedLeft_[nIndex], t->aUnpaddedRight_[nIndex],
                                 t->aUnpaddedRight_[nIndex] - t->aUnpaddedLeft_[nIndex] + 1);
    else
      fprintf(stderr, "problem finding insert for %s\n", t->soTemplateName_.data());
  } else if (cType != 'g' && cType != 'b') {
    soDescription += " because: " + pGlyph->soGetProblem();
    // Problem 't' adds the insert size and the library maximum, shown as 0 without a library.
    if (pGlyph->cProblem_ == 't') {
      if (nIndex < 0)
        fprintf(stderr, "problem d finding insert for %s\n", t->soTemplateName_.data());
      else if (bBothExact)
        soDescription += soFormat(" size: %d but lib max is %d", t->aUnpaddedRight_[nIndex] - t->aUnpaddedLeft_[nIndex] + 1,
                                   t->pLibrary_ ? t->pLibrary_->nMaxInsertSize_ : 0);
      else
        fprintf(stderr, "problem c finding insert for %s\n", t->soTemplateName_.data());
    }
  }
  soDescription += ". lib: ";
  soDescription += t->pLibrary_ ? t->pLibrary_->soName_ : RWCString("?");
  // One line per read of the template; reads not placed in a contig are skipped.
  for (int n = 0; n < t->aReads_.length(); ++n) {
    LocatedFragment* pRead = t->aReads_[n];
    Contig* pContig = pRead->pContig_;
    if (!pContig) continue;
    RWCString soLine = pRead->soGetName();
    soLine += pRead->bIsComplemented() ? " <- " : " -> ";
    soLine += soFormat("%s %d-%d ", pContig->soGetName().data(), pRead->nGetAlignStartUnpadded(),
                        pRead->nGetAlignEndUnpadded());
    soLine += soDescription;
    // For problem 'c', the distance from the contig end the read points toward. Example: an
    // uncomplemented read starting at 4600 in a contig ending at 5000 gives 400. A complemented
    // read ending at 80 gives 79.
    if (pGlyph->cProblem_ == 'c') {
      const int nDistance = pRead->bIsComplemented() ? pRead->nGetAlignEndUnpadded() - 1
                                                     : pContig->nGetUnpaddedEndIndex() - pRead->nGetAlignStartUnpadded();
      soLine += soFormat(" %d from end", nDistance);
    }
    // The item points at the read's right end when complemented and its left end otherwise, in
    // both padded and unpadded terms.
    const int nPadded = pRead->bIsComplemented() ? pRead->nGetAlignStart() + pRead->nGetPaddedSeqLength() - 1
                                                 : pRead->nGetAlignStart();
    const int nUnpadded = pRead->bIsComplemented() ? pRead->nGetAlignEndUnpadded() : pRead->nGetAlignStartUnpadded();
    pList->apGotoItem_.append(new gotoItem(pContig, pRead, nPadded, nPadded, nUnpadded, nUnpadded, soLine, false, nullptr));
  }
}

void assemblyView::userClickedButtonInNavigatorWindow() {
  if (!getAssemblyViewHooks().pfnPullOutReads) {
    popupFeatureNotAvailable("Pull Out Reads");
    return;
  }
  getAssemblyViewHooks().pfnPullOutReads(this, pNavigator_);
}

void assemblyView::programHighlightsRead(LocatedFragment* pLocFrag) {
  fwdRevPair2* pFound = nullptr;
  subcloneTTemplate* pTemplate = pLocFrag->pSubcloneTemplate_;
  auto bSameTemplate = [&](fwdRevPair2* p) { return p->pLocFrag1_->pSubcloneTemplate_ == pTemplate; };
  // The first glyph of the read's template is used, searching triangles, then lines, then squares.
  for (int n = 0; n < aArrayOfFwdRevPairTriangles_.length() && !pFound; ++n)
    if (bSameTemplate(aArrayOfFwdRevPairTriangles_[n])) pFound = aArrayOfFwdRevPairTriangles_[n];
  for (int n = 0; n < aArrayOfFwdRevPairLines_.length() && !pFound; ++n)
    if (bSameTemplate(aArrayOfFwdRevPairLines_[n])) pFound = aArrayOfFwdRevPairLines_[n];
  for (int n = 0; n < aArrayOfFwdRevPairSquares_.length() && !pFound; ++n)
    if (bSameTemplate(aArrayOfFwdRevPairSquares_[n])) pFound = aArrayOfFwdRevPairSquares_[n];
  // A read without a template is rejected here even if some glyph also has none.
  if (!pTemplate || !pFound) {
    popupErrorMessage("could not find read %s subclone %s in Assembly View probably because this subclone has no "
                      "aligned fwd/rev pair",
                      pLocFrag->soGetName().data(), pLocFrag->soGetTemplateName().data());
    return;
  }
  unhighlightClickedObjects();
  // The found glyph replaces all clicked pairs, as a left click would, and is drawn highlighted at
  // once.
  aClickedFwdRevPairs_.clearAndDestroy();
  fwdRevPair2* pCopy = pCopyFwdRevPairGlyph(pFound);
  aClickedFwdRevPairs_.append(pCopy);
  pCopy->drawThyself(this, true);
  displayPopupBoxForClickedObjects();
}
