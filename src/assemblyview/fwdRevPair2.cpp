/*
 * Draws, copies and orders the glyphs of forward/reverse read pairs and decides whether a pair
 * agrees with the scaffold layout. Each glyph shape draws itself through the view's pDisplay_,
 * taking the view's highlight colour instead of its own when asked. The three owning glyph arrays
 * re-sort with a stable sort driven by their three-way comparators, so glyphs with equal keys keep
 * their order. pCopyFwdRevPairGlyph chooses the shape from cGetType, and the consistency check
 * sets a problem code that soGetProblemText turns into text.
 */
#include "fwdRevPair2.h"

#include <cstdlib>

#include "assemblyView.h"
#include "contig.h"
#include "pointerVectorSort.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "fwdRevPair2";

GuiColorText* pColorOf(const fwdRevPair2* pGlyph, assemblyView* pView, bool bHighlight) {
  return bHighlight ? pView->pGuiColorTextHighlight_ : pGlyph->pGuiColorText_;
}

// Adapts a comparator over pointers to pointers into the less-than test the stable sort needs,
// passing the addresses of the lambda's own pointer copies.
template <class T, class Compare>
void resortBy(RWTPtrOrderedVector<T>& v, Compare nCompare) {
  stableSortPointerVector(v, [&](const T* a, const T* b) { return nCompare(&a, &b) < 0; });
}

}  // namespace

RWCString fwdRevPair2::soGetProblemText(char cProblem) {
  switch (cProblem) {
    case 'a': return "<- ->";
    case 'r': return "-> ->";
    case 'l': return "<- <-";
    case 't': return "too far apart";
    case 'c': return "too far from end of contig";
    case 'n': return "no problem";
    case 'd': return "do not know if too far apart because one of contigs is low quality";
    default: return "?";
  }
}

RWCString fwdRevPair2::soGetProblem() const { return soGetProblemText(cProblem_); }

void fwdRevPairLine::drawThyself(assemblyView* pView, bool bHighlight) {
  pView->pDisplay_->drawLine(pColorOf(this, pView, bHighlight), xpoints_[0].x, xpoints_[0].y, xpoints_[1].x,
                             xpoints_[1].y);
}

fwdRevPairTriangle::fwdRevPairTriangle(const viewPoint aPoints[3], LocatedFragment* pLocFrag1,
                                       LocatedFragment* pLocFrag2, GuiColorText* pColor, char cType, char cProblem) {
  for (int i = 0; i < 3; ++i) xpoints_[i] = aPoints[i];
  pLocFrag1_ = pLocFrag1;
  pLocFrag2_ = pLocFrag2;
  pGuiColorText_ = pColor;
  cFwdRevPairType_ = cType;
  cProblem_ = cProblem;
  // A triangle whose left end lies to the right of its apex or right end is refused with a failed
  // assertion.
  if (!(xpoints_[0].x <= xpoints_[1].x)) throwFailedAssertion(szSource, __LINE__, "xpoints_[0].x <= xpoints_[1].x");
  if (!(xpoints_[0].x <= xpoints_[2].x)) throwFailedAssertion(szSource, __LINE__, "xpoints_[0].x <= xpoints_[2].x");
}

void fwdRevPairTriangle::drawThyself(assemblyView* pView, bool bHighlight) {
  pView->pDisplay_->drawLines(pColorOf(this, pView, bHighlight), std::vector<viewPoint>(xpoints_, xpoints_ + 3));
}

void fwdRevPairSquare::drawThyself(assemblyView* pView, bool bHighlight) {
  GuiColorText* pColor = pColorOf(this, pView, bHighlight);
  // A 4 by 4 outline with its corner 2 pixels up and left of the centre; the legs are drawn only
  // when the view's bShowLegsOnSquares_ is set.
  pView->pDisplay_->drawRectangle(pColor, nXPixel_ - 2, nYPixel_ - 2, 4, 4);
  if (pView->bShowLegsOnSquares_) pView->pDisplay_->drawLines(pColor, std::vector<viewPoint>(xpoints_, xpoints_ + 3));
}

int arrayOfFwdRevPairTriangles::nCmpGuiTriangles(const fwdRevPairTriangle** pp1, const fwdRevPairTriangle** pp2) {
  const fwdRevPairTriangle* a = *pp1;
  const fwdRevPairTriangle* b = *pp2;
  // E.g. left ends at x 10 and 20 give -1; equal left ends at 10 with right ends 50 and 40 give 1.
  if (a->xpoints_[0].x != b->xpoints_[0].x) return a->xpoints_[0].x < b->xpoints_[0].x ? -1 : 1;
  if (a->xpoints_[2].x != b->xpoints_[2].x) return a->xpoints_[2].x < b->xpoints_[2].x ? -1 : 1;
  return 0;
}

void arrayOfFwdRevPairTriangles::resort() { resortBy(*this, nCmpGuiTriangles); }

int arrayOfFwdRevPairLines::nCmpFwdRevPairLines(const fwdRevPairLine** pp1, const fwdRevPairLine** pp2) {
  const int x1 = (*pp1)->xpoints_[0].x, x2 = (*pp2)->xpoints_[0].x;
  return x1 < x2 ? -1 : (x1 > x2 ? 1 : 0);
}

void arrayOfFwdRevPairLines::resort() { resortBy(*this, nCmpFwdRevPairLines); }

int arrayOfFwdRevPairSquares::nCmpFwdRevPairSquares(const fwdRevPairSquare** pp1, const fwdRevPairSquare** pp2) {
  const fwdRevPairSquare* a = *pp1;
  const fwdRevPairSquare* b = *pp2;
  if (a->nXPixel_ != b->nXPixel_) return a->nXPixel_ < b->nXPixel_ ? -1 : 1;
  if (a->nYPixel_ != b->nYPixel_) return a->nYPixel_ < b->nYPixel_ ? -1 : 1;
  return 0;
}

void arrayOfFwdRevPairSquares::resort() { resortBy(*this, nCmpFwdRevPairSquares); }

fwdRevPair2* pCopyFwdRevPairGlyph(const fwdRevPair2* pGlyph) {
  switch (pGlyph->cGetType()) {
    case cSQUARE: {
      const fwdRevPairSquare* p = static_cast<const fwdRevPairSquare*>(pGlyph);
      return new fwdRevPairSquare(*p);
    }
    case cLINE: {
      const fwdRevPairLine* p = static_cast<const fwdRevPairLine*>(pGlyph);
      fwdRevPairLine* pCopy = new fwdRevPairLine(*p);
      // The copy is put in left-to-right order even when the glyph copied was not.
      if (pCopy->xpoints_[1].x < pCopy->xpoints_[0].x) std::swap(pCopy->xpoints_[0], pCopy->xpoints_[1]);
      return pCopy;
    }
    case cTRIANGLE: {
      const fwdRevPairTriangle* p = static_cast<const fwdRevPairTriangle*>(pGlyph);
      // Built through the constructor, so the copy is checked for left-end order again.
      return new fwdRevPairTriangle(p->xpoints_, p->pLocFrag1_, p->pLocFrag2_, p->pGuiColorText_, p->cFwdRevPairType_,
                                    p->cProblem_);
    }
    default:
      throwFailedAssertion(szSource, __LINE__, "false");
  }
}

// Pairs within one contig, both in no scaffold, or in different scaffolds count as consistent; one
// read outside every scaffold counts as inconsistent with cProblem left as it was. Otherwise the
// read on the contig starting earlier in the scaffold is the left one, and only "-> <-" passes.
bool bForwardReversePairIsConsistentWithContigOrder(LocatedFragment* pLocFrag1, LocatedFragment* pLocFrag2,
                                                    char& cProblem) {
  Contig* pContig1 = pLocFrag1->pContig_;
  Contig* pContig2 = pLocFrag2->pContig_;
  if (pContig1 == pContig2) return true;
  const int s1 = pContig1->nScaffoldNumber_, s2 = pContig2->nScaffoldNumber_;
  if (s1 == -1 && s2 == -1) return true;
  if (s1 == -1 || s2 == -1) return false;
  if (s1 != s2) return true;
  LocatedFragment* pLeft = pLocFrag2;
  LocatedFragment* pRight = pLocFrag1;
  if (pContig1->nScaffoldStart_ < pContig2->nScaffoldStart_) {
    pLeft = pLocFrag1;
    pRight = pLocFrag2;
  }
  // A read points right when its complement state matches its contig's complement state in the
  // scaffold, e.g. both uncomplemented.
  auto bPointsRight = [](LocatedFragment* p) { return p->bIsComplemented() == p->pContig_->bComplementedInScaffold_; };
  const bool bLeftRight = bPointsRight(pLeft), bRightRight = bPointsRight(pRight);
  if (bLeftRight && !bRightRight) return true;
  if (bLeftRight && bRightRight) {
    cProblem = 'r';
    return false;
  }
  if (!bLeftRight && !bRightRight) {
    cProblem = 'l';
    return false;
  }
  cProblem = 'a';
  return false;
}
