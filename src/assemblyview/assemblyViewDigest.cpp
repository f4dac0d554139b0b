// The predicted fragments of the open restriction digests under the contig
// bars: one line of outline rectangles per digest (at most ten lines, each
// in its own colour, fragments that disagree with the gel in the warning
// colour), the fragments under the pointer highlighted and named in the
// message line, and the way from a highlighted fragment to its digest
// window.

#include "assemblyView.h"

#include "clScaffold.h"
#include "contig.h"
#include "displayDigest.h"
#include "pointerVectorSort.h"
#include "popupMessages.h"
#include "restrictionFragment.h"
#include "soFormat.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// Source name passed to failed assertions in this file.
const char szSource[] = "assemblyView";

sorvelParameters* pCP() { return sorvelParameters::pGlobalSorvelParameters_; }

// The open digest windows, in the application's order; none without an
// application object.
const RWTPtrOrderedVector<displayDigest>* pDigestWindows() {
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  // Null when there is no application object; every caller then does nothing.
  return pSorVel ? &pSorVel->apGuiDisplayDigest_ : nullptr;
}

bool bAnyDigestWindow() {
  const RWTPtrOrderedVector<displayDigest>* p = pDigestWindows();
  return p && p->length() > 0;
}

// Calls f(fragment, line) for every predicted fragment of every digest that
// has a line, in window, digest and position order.
template <class F>
void forEachFragmentWithALine(F f) {
  const RWTPtrOrderedVector<displayDigest>* pWindows = pDigestWindows();
  if (!pWindows) return;
  for (int w = 0; w < pWindows->length(); ++w) {
    displayDigest* pWindow = (*pWindows)[w];
    for (int d = 0; d < pWindow->aDigest_.length(); ++d) {
      digestForOneEnzyme* pDigest = pWindow->aDigest_[d];
      // Digests past the line limit carry a negative line and are skipped, so they are neither
      // drawn nor hit-tested.
      if (pDigest->nEnzymeLine_ < 0) continue;
      for (int n = 0; n < pDigest->aPredictedResFragsByConsPos_.length(); ++n)
        f(pDigest->aPredictedResFragsByConsPos_[n], pDigest->nEnzymeLine_);
    }
  }
}

// An end is in a contig when it is a cut site there and its contig is
// still in the assembly.
bool bEndInContig(int nKind, const Contig* pContig) {
  // Any other end kind, or a null contig pointer, makes that side of the fragment run to the edge
  // of the scaffold instead.
  return nKind == restrictionFragment::CUT_SITE_IN_INSERT && pContig != nullptr;
}

}  // namespace

void assemblyView::assignEnzymeLinesToFragments() {
  const RWTPtrOrderedVector<displayDigest>* pWindows = pDigestWindows();
  if (!pWindows) return;
  int k = 0;
  for (int w = 0; w < pWindows->length(); ++w) {
    displayDigest* pWindow = (*pWindows)[w];
    for (int d = 0; d < pWindow->aDigest_.length(); ++d, ++k)
      pWindow->aDigest_[d]->nEnzymeLine_ = k < nMaxNumberOfRestrictionEnzymeLines ? k : -2;
  }
}

int assemblyView::nGetNumberOfDisplayedRestrictionEnzymes() const {
  const RWTPtrOrderedVector<displayDigest>* pWindows = pDigestWindows();
  if (!pWindows) return 0;
  int n = 0;
  for (int w = 0; w < pWindows->length(); ++w) n += (*pWindows)[w]->aDigest_.length();
  // Counts the digests in all windows, capped at the line limit, which is how many lines can be
  // drawn.
  return n < nMaxNumberOfRestrictionEnzymeLines ? n : nMaxNumberOfRestrictionEnzymeLines;
}

bool assemblyView::bIsFragmentDisplayed(restrictionFragment* pFragment, int& nScaffold, int& nLeftScaffoldPos,
                                        int& nRightScaffoldPos) {
  const bool bLeftIn = bEndInContig(pFragment->fragLeft_, pFragment->pContigLeft_);
  const bool bRightIn = bEndInContig(pFragment->fragRight_, pFragment->pContigRight_);
  // A fragment with neither end in a contig has nothing to anchor it and is not shown.
  if (!bLeftIn && !bRightIn) return false;
  int a = -1;
  if (bLeftIn) {
    a = pFragment->pContigLeft_->nScaffoldNumber_;
    if (a == -1) return false;
    nLeftScaffoldPos = pFragment->pContigLeft_->nGetScaffoldPosFromUnpaddedConsPos(pFragment->nPosLeft_);
  } else {
    a = pFragment->pContigRight_->nScaffoldNumber_;
    // Only the right end is in a contig, so the fragment starts at position 0 of that contig's
    // scaffold.
    nLeftScaffoldPos = 0;
  }
  int b = -1;
  if (bRightIn) {
    b = pFragment->pContigRight_->nScaffoldNumber_;
    // A contig not placed in any scaffold (number -1) hides the fragment.
    if (b == -1) return false;
    nRightScaffoldPos = pFragment->pContigRight_->nGetScaffoldPosFromUnpaddedConsPos(pFragment->nPosRight_);
  } else {
    b = pFragment->pContigLeft_->nScaffoldNumber_;
    if (b < 0 || b >= aScaffolds_.length()) return false;
    // Only the left end is in a contig, so the fragment runs to the last position of its scaffold.
    nRightScaffoldPos = aScaffolds_[b]->nScaffoldLength_ - 1;
  }
  // Both ends must lie on the same existing scaffold.
  if (a != b || a < 0 || a >= aScaffolds_.length()) return false;
  nScaffold = a;
  return true;
}

int assemblyView::nGetTopOfDigestLine(int nScaffold, int nLine) const {
  return nGetTopOfScaffold(nScaffold) + nPixelsAboveContigBar_ + 2 * nGetCharHeight() + 20 + 10 * nLine;
}

GuiColorText* assemblyView::pGetGuiColorTextForRestrictionFragment(restrictionFragment* pFragment,
                                                                    bool bHighlight) {
  // The highlight colour wins over the problem colour, which wins over the line's own colour.
  if (bHighlight) return pGuiColorTextHighlight_;
  if (pFragment->bIsProblemFragment()) return pGuiColorTextRestrictionFragmentPairTooFarApart_;
  const int nEnzymeLine = pFragment->pDigestForOneEnzyme_ ? pFragment->pDigestForOneEnzyme_->nEnzymeLine_ : -1;
  // A fragment with no valid line throws here rather than indexing past the colour table.
  if (!(0 <= nEnzymeLine && nEnzymeLine < nMaxNumberOfRestrictionEnzymeLines))
    throwFailedAssertion(szSource, __LINE__, "0 <= nEnzymeLine && nEnzymeLine <= nMaxNumberOfRestrictionEnzymeLines");
  return apGuiColorTextDigestFragment_[nEnzymeLine];
}

void assemblyView::drawRestrictionEnzymeFragment(restrictionFragment* pFragment, bool bHighlight) {
  int s = 0, nLeft = 0, nRight = 0;
  if (!pDisplay_ || !pFragment->pDigestForOneEnzyme_ || !bIsFragmentDisplayed(pFragment, s, nLeft, nRight)) return;
  const int x1 = nGetPixelXFromScaffoldPos(s, nLeft);
  const int x2 = nGetPixelXFromScaffoldPos(s, nRight);
  // The width counts both end pixels, so x1 = 100 and x2 = 104 give a width of 5.
  pDisplay_->drawRectangle(pGetGuiColorTextForRestrictionFragment(pFragment, bHighlight), x1,
                           nGetTopOfDigestLine(s, pFragment->pDigestForOneEnzyme_->nEnzymeLine_), x2 - x1 + 1, 10);
}

void assemblyView::drawRestrictionDigestFragments() {
  if (!bAnyDigestWindow()) return;
  // Lines are reassigned before drawing, so a digest opened or closed since the last draw gets its
  // current line.
  assignEnzymeLinesToFragments();
  int nDrawn = 0;
  RWCString soFirst;
  forEachFragmentWithALine([&](restrictionFragment* p, int nLine) {
    drawRestrictionEnzymeFragment(p, false);
    int s = 0, nLeft = 0, nRight = 0;
    if (!bIsFragmentDisplayed(p, s, nLeft, nRight)) return;
    // The enzyme, size and rectangle of the first displayed fragment go into the recorded event.
    if (nDrawn++ == 0) {
      const int x1 = nGetPixelXFromScaffoldPos(s, nLeft);
      soFirst = soFormat(" first %s %d at %d %d %d", p->pDigestForOneEnzyme_->soEnzymeName_.data(), p->nSize_, x1,
                         nGetTopOfDigestLine(s, nLine), nGetPixelXFromScaffoldPos(s, nRight) - x1 + 1);
    }
  });
  // for the tests: how many were drawn, and where the first one is
  recordAssemblyViewEvent(soFormat("digest fragments %d", nDrawn) + soFirst);
}

void assemblyView::highlightRestrictionDigestFragments(int nX, int nY) {
  if (!bAnyDigestWindow() || !bShowRestrictionDigestCutSites_) return;
  // A copy of the old set lets only the changes be redrawn.
  RWTPtrOrderedVector<restrictionFragment> aOld(aCurrentlyHighlightedFragments_);
  emptyPointerVector(aCurrentlyHighlightedFragments_);
  const int F = pCP()->nAssemblyViewCursorSensitivityInPixels_ / 2;
  forEachFragmentWithALine([&](restrictionFragment* p, int nLine) {
    int s = 0, nLeft = 0, nRight = 0;
    if (!bIsFragmentDisplayed(p, s, nLeft, nRight)) return;
    const int x1 = nGetPixelXFromScaffoldPos(s, nLeft);
    const int x2 = nGetPixelXFromScaffoldPos(s, nRight);
    const int nTop = nGetTopOfDigestLine(s, nLine);
    // The rectangle is widened by F on every side. With a sensitivity of 6, F is 3, so a fragment
    // spanning x 100..120 with its top at 50 is hit for x 97..123 and y 47..62.
    if (x1 <= nX + F && x2 >= nX - F && nTop <= nY + F && nTop + 9 >= nY - F)
      aCurrentlyHighlightedFragments_.append(p);
  });
  // Newly hit fragments are drawn highlighted, and ones no longer hit are redrawn in their own
  // colour; fragments in both sets are left alone.
  for (int n = 0; n < aCurrentlyHighlightedFragments_.length(); ++n)
    if (aOld.indexByPointers(aCurrentlyHighlightedFragments_[n]) < 0)
      drawRestrictionEnzymeFragment(aCurrentlyHighlightedFragments_[n], true);
  for (int n = 0; n < aOld.length(); ++n)
    if (aCurrentlyHighlightedFragments_.indexByPointers(aOld[n]) < 0) drawRestrictionEnzymeFragment(aOld[n], false);
}

void assemblyView::displayHighlightedRestrictionDigestCutSites(RWCString& soMessage) {
  const int nFragments = aCurrentlyHighlightedFragments_.length();
  if (nFragments == 0) return;
  // Reserves about 100 characters per fragment before appending.
  soMessage.increaseMaxLengthIfNecessary(100 * nFragments);
  for (int n = 0; n < nFragments; ++n) {
    restrictionFragment* p = aCurrentlyHighlightedFragments_[n];
    if (p->pDigestForOneEnzyme_) soMessage += p->pDigestForOneEnzyme_->soEnzymeName_;
    soMessage += ": ";
    soMessage += p->bCombinedFragment_ ? "vector/insert frag sz: " : "frag  sz: ";
    soMessage.appendFormat("%d ", p->nSize_);
  }
}

void assemblyView::digestFragmentsChanged() {
  // the highlighted fragments may be gone with their window or their run
  // of the joining: never read them again
  emptyPointerVector(aCurrentlyHighlightedFragments_);
  drawEverything(false, true);
}

void assemblyView::userPushedGotoFragmentInDigestWindow() {
  if (aCurrentlyHighlightedFragments_.length() == 0) {
    popupErrorMessage2(pDisplay_ ? pDisplay_->widTopLevel_ : nullptr, "you must first point to a fragment");
    return;
  }
  // The first highlighted fragment whose digest is the one its window now shows is selected there
  // and its window raised; any later fragments are ignored.
  for (int n = 0; n < aCurrentlyHighlightedFragments_.length(); ++n) {
    restrictionFragment* p = aCurrentlyHighlightedFragments_[n];
    digestForOneEnzyme* pDigest = p->pDigestForOneEnzyme_;
    displayDigest* pWindow = pDigest ? pDigest->pGuiDisplayDigest_ : nullptr;
    if (pWindow && pWindow->pCurrentDigest_ == pDigest) {
      pWindow->highlightFragment(p);
      pWindow->raiseWindow();
      return;
    }
  }
  // When none matched, the message names the first fragment's enzyme, or nothing if that fragment
  // has no digest.
  digestForOneEnzyme* pFirst = aCurrentlyHighlightedFragments_[0]->pDigestForOneEnzyme_;
  popupErrorMessage2(pDisplay_ ? pDisplay_->widTopLevel_ : nullptr,
                     "None of the highlighted fragments are for enzymes that are currently displayed in the digest "
                     "windows.  If you want to display the fragment for enzyme %s, switch the digest window to that "
                     "enzyme",
                     pFirst ? pFirst->soEnzymeName_.data() : "");
}
