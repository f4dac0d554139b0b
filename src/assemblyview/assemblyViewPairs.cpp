// Forward/reverse read pairs in the assembly view: each template's pair is
// classified against the contigs and their scaffolds and gets its glyph.

#include <cstdio>
#include <cstdlib>

#include "assembly.h"
#include "assemblyView.h"
#include "clScaffold.h"
#include "contig.h"
#include "fwdRevPair.h"
#include "pointerVectorSort.h"
#include "soAddCommas.h"
#include "subcloneTTemplate.h"
#include "vek_exception.h"

namespace {

// This names the source in failed assertions.
const char szSource[] = "assemblyView";

// A line glyph between two points, its points ordered by x.
fwdRevPairLine* pNewLine(LocatedFragment* p1, LocatedFragment* p2, GuiColorText* pColor, char cType, char cProblem,
                         int x1, int y1, int x2, int y2) {
  // The points are clipped to 16 bits but ordered by their unclipped x, so xpoints_[0] is always
  // the left one.
  fwdRevPairLine* pLine = new fwdRevPairLine;
  pLine->pLocFrag1_ = p1;
  pLine->pLocFrag2_ = p2;
  pLine->pGuiColorText_ = pColor;
  pLine->cFwdRevPairType_ = cType;
  pLine->cProblem_ = cProblem;
  pLine->xpoints_[0] = viewPointClipped(x1, y1);
  pLine->xpoints_[1] = viewPointClipped(x2, y2);
  if (x2 < x1) std::swap(pLine->xpoints_[0], pLine->xpoints_[1]);
  return pLine;
}

}  // namespace

// The outer position is the read's alignment end when it is complemented, else its alignment
// start, turned into a scaffold position. It is cached per read in mOuterScaffoldPos_.
int assemblyView::nGetOuterScaffoldPos(LocatedFragment* pLocFrag) const {
  auto it = mOuterScaffoldPos_.find(pLocFrag);
  if (it != mOuterScaffoldPos_.end()) return it->second;
  const int nUnpadded = pLocFrag->bIsComplemented() ? pLocFrag->nGetAlignEndUnpadded() : pLocFrag->nGetAlignStartUnpadded();
  const int nPos = pLocFrag->pContig_->nGetScaffoldPosFromUnpaddedConsPos(nUnpadded);
  mOuterScaffoldPos_[pLocFrag] = nPos;
  return nPos;
}

void assemblyView::findTemplatePairsIfNecessary() {
  templatesSortedByName& aTemplates = pAssembly_->apTemplatesSortedByName_;
  const void* pOf = aTemplates.length() > 0 ? static_cast<const void*>(aTemplates[0]) : nullptr;
  // The pairs are recomputed only when the template array's first entry or its length has changed.
  if (pOf == pTemplatePairsOf_ && aTemplates.length() == nTemplatePairsOf_) return;
  pTemplatePairsOf_ = pOf;
  nTemplatePairsOf_ = aTemplates.length();
  aTemplatePairs_.clear();
  for (int n = 0; n < aTemplates.length(); ++n) {
    subcloneTTemplate* pSub = aTemplates[n];
    if (!pSub->bHasForwardReversePair_) continue;
    LocatedFragment* pRead1 = nullptr;
    LocatedFragment* pRead2 = nullptr;
    bool bHasFwdRevPair = false;
    char cProblem = ' ';
    bool bConsistent = pSub->bHasAConsistentFwdRevPair(pRead1, pRead2, bHasFwdRevPair, cProblem);
    if (!bHasFwdRevPair) continue;
    // A pair consistent by itself but split over two contigs is also checked against the contig
    // order, which may set cProblem. Inconsistent pairs are kept as well.
    if (bConsistent && pRead1->pContig_ != pRead2->pContig_)
      bConsistent = bForwardReversePairIsConsistentWithContigOrder(pRead1, pRead2, cProblem);
    aTemplatePairs_.push_back({pSub, pRead1, pRead2, bConsistent, cProblem});
  }
}

void assemblyView::appendGlyph(fwdRevPair2* pGlyph) {
  switch (pGlyph->cGetType()) {
    case cTRIANGLE: aArrayOfFwdRevPairTriangles_.append(static_cast<fwdRevPairTriangle*>(pGlyph)); break;
    case cSQUARE: aArrayOfFwdRevPairSquares_.append(static_cast<fwdRevPairSquare*>(pGlyph)); break;
    case cLINE: aArrayOfFwdRevPairLines_.append(static_cast<fwdRevPairLine*>(pGlyph)); break;
    default:
      // The glyph is deleted before the assertion is thrown, so an unknown shape is not leaked.
      delete pGlyph;
      throwFailedAssertion(szSource, __LINE__, "false");
  }
}

void assemblyView::calculateWhereFwdRevPairsAre() {
  // Highlights are taken off before the glyphs are deleted, and the glyphs are rebuilt from the
  // cached pairs.
  if (aCurrentlyHighlightedFwdRevPairs_.length() > 0) unhighlightCurrentFwdRevPairs();
  deleteGlyphs();
  long lConsistent = 0, lInconsistent = 0;
  templatesSortedByName& aTemplates = pAssembly_->apTemplatesSortedByName_;
  findTemplatePairsIfNecessary();
  for (const templatePair& pair : aTemplatePairs_) {
    if (bDoNotShowSpecifiedTemplates_ && pair.pTemplate->bDoNotShowFwdRevPair_) continue;
    // The counts include pairs whose glyph is switched off or lies outside any scaffold; only
    // hidden templates are left out.
    if (pair.bConsistent)
      ++lConsistent;
    else
      ++lInconsistent;
    if (fwdRevPair2* pGlyph = pCalculateWhereSingleFwdRevPairIs(pair.pRead1, pair.pRead2, pair.bConsistent, pair.cProblem))
      appendGlyph(pGlyph);
  }
  fprintf(stderr, "assemblyView's inconsistent fwd-rev pairs: %s consistent: %s pAssembly->subcloneTTemplateArray_.length() = %s\n",
          soAddCommas(lInconsistent).data(), soAddCommas(lConsistent).data(), soAddCommas(aTemplates.length()).data());
  // In mode 2 the assembly's filtered list supplies the inconsistent pairs. Mode 3 places them one
  // by one in pCalculateWhereSingleFwdRevPairIs. The arrays are re-sorted once, after every
  // append.
  if (nWhichInconsistentFwdRevPairs_ == 2) filteredBadFwdRevPairs();
  aArrayOfFwdRevPairTriangles_.resort();
  aArrayOfFwdRevPairLines_.resort();
  aArrayOfFwdRevPairSquares_.resort();

  // the clicked pairs follow zoom and scroll
  RWTPtrOrderedVector<fwdRevPair2> aOld(aClickedFwdRevPairs_);
  // Each clicked pair is rebuilt from its two reads at the new scale. Types 'b', 'c' and 'g' are
  // the consistent kinds made here. A pair that now yields no glyph is dropped, and every old
  // glyph is deleted.
  emptyPointerVector(aClickedFwdRevPairs_);
  for (int n = 0; n < aOld.length(); ++n) {
    fwdRevPair2* pOld = aOld[n];
    const char cType = pOld->cFwdRevPairType_;
    fwdRevPair2* pNew = pCalculateWhereSingleFwdRevPairIs(pOld->pLocFrag1_, pOld->pLocFrag2_,
                                                          cType == 'b' || cType == 'c' || cType == 'g', pOld->cProblem_);
    if (pNew) {
      const char cShape = pNew->cGetType();
      if (!(cShape == cSQUARE || cShape == cTRIANGLE || cShape == cLINE)) {
        delete pNew;
        throwFailedAssertion(
            szSource, __LINE__,
            "pNewFwdRevPair->cGetType() == cSQUARE || pNewFwdRevPair->cGetType() == cTRIANGLE || pNewFwdRevPair->cGetType() == cLINE");
      }
      aClickedFwdRevPairs_.append(pNew);
    }
    delete pOld;
  }
}

void assemblyView::drawFwdRevPairs(bool bRecalculate) {
  if (bRecalculate) calculateWhereFwdRevPairsAre();
  // Triangles are drawn, then lines, then squares, and the clicked pairs are highlighted on top.
  for (int n = 0; n < aArrayOfFwdRevPairTriangles_.length(); ++n) aArrayOfFwdRevPairTriangles_[n]->drawThyself(this, false);
  for (int n = 0; n < aArrayOfFwdRevPairLines_.length(); ++n) aArrayOfFwdRevPairLines_[n]->drawThyself(this, false);
  for (int n = 0; n < aArrayOfFwdRevPairSquares_.length(); ++n) aArrayOfFwdRevPairSquares_[n]->drawThyself(this, false);
  highlightClickedFwdRevPairs();
}

fwdRevPair2* assemblyView::pCalculateWhereSingleFwdRevPairIs(LocatedFragment* p1, LocatedFragment* p2, bool bConsistent,
                                                             char cProblem) {
  const int s1 = nGetScaffoldForContig(p1->pContig_);
  const int s2 = nGetScaffoldForContig(p2->pContig_);
  // Null is returned when either read's contig is in no scaffold or when that kind of pair is
  // switched off. Inconsistent pairs are placed only in mode 3.
  if (s1 == -1 || s2 == -1) return nullptr;
  if (bConsistent) {
    if (p1->pContig_ == p2->pContig_)
      return bShowConsistentFwdRevPairs_ ? pConsistentFwdRevPairWithinSingleContig(p1, p2, s1) : nullptr;
    if (s1 == s2) return bShowGapSpanningFwdRevPairs_ ? pConsistentGapSpanningPair(p1, p2, s1) : nullptr;
    return bShowConsistentFwdRevPairsBetweenDifferentScaffolds_ ? pConsistentPairBetweenDifferentScaffolds(p1, p2, s1, s2)
                                                                : nullptr;
  }
  if (nWhichInconsistentFwdRevPairs_ != 3) return nullptr;
  if (s1 == s2) return pBadFwdRevPairInSameScaffold(p1, p2, s1, cProblem);
  return pBadFwdRevPairInDifferentScaffolds(p1, p2, s1, s2, cProblem);
}

fwdRevPair2* assemblyView::pConsistentFwdRevPairWithinSingleContig(LocatedFragment* p1, LocatedFragment* p2,
                                                                   int nScaffold) {
  // The reads are ordered by position so that pLocFrag1_ is the left one.
  int n1 = nGetOuterScaffoldPos(p1), n2 = nGetOuterScaffoldPos(p2);
  if (n2 < n1) {
    std::swap(p1, p2);
    std::swap(n1, n2);
  }
  const int T = nGetTopOfScaffold(nScaffold) + nPixelsAboveContigBar_;
  fwdRevPairSquare* pSquare = new fwdRevPairSquare;
  pSquare->pLocFrag1_ = p1;
  pSquare->pLocFrag2_ = p2;
  pSquare->pGuiColorText_ = pGuiColorTextConsistentFwdRevPairs_;
  pSquare->cFwdRevPairType_ = 'c';
  pSquare->cProblem_ = 'n';
  pSquare->nXPixel_ = nGetPixelXFromScaffoldPos(nScaffold, (n1 + n2) / 2);
  // The square's peak stands above the bar's top, midway between the reads, with its height taken
  // from the span in bases. For example, 3000 bases with a band of 100 give 25 pixels.
  pSquare->nYPixel_ = T - nGetHeightFromSize(std::abs(n1 - n2) + 1);
  pSquare->xpoints_[0] = viewPointClipped(nGetPixelXFromScaffoldPos(nScaffold, n1), T);
  pSquare->xpoints_[1] = viewPointClipped(pSquare->nXPixel_, pSquare->nYPixel_);
  pSquare->xpoints_[2] = viewPointClipped(nGetPixelXFromScaffoldPos(nScaffold, n2), T);
  return pSquare;
}

fwdRevPair2* assemblyView::pConsistentGapSpanningPair(LocatedFragment* p1, LocatedFragment* p2, int nScaffold) {
  const int n1 = nGetOuterScaffoldPos(p1), n2 = nGetOuterScaffoldPos(p2);
  const int T = nGetTopOfScaffold(nScaffold) + nPixelsAboveContigBar_;
  int x1 = nGetPixelXFromScaffoldPos(nScaffold, n1), x2 = nGetPixelXFromScaffoldPos(nScaffold, n2);
  // Only the ends are ordered; the peak stays at the middle scaffold position.
  if (x2 < x1) std::swap(x1, x2);
  viewPoint a[3] = {viewPointClipped(x1, T),
                    viewPointClipped(nGetPixelXFromScaffoldPos(nScaffold, (n1 + n2) / 2),
                                     T - nGetHeightFromSize(std::abs(n1 - n2) + 1)),
                    viewPointClipped(x2, T)};
  return new fwdRevPairTriangle(a, p1, p2, pGuiColorTextConsistentGapSpanningFwdRevPair_, 'g', 'n');
}

fwdRevPair2* assemblyView::pConsistentPairBetweenDifferentScaffolds(LocatedFragment* p1, LocatedFragment* p2,
                                                                    int nScaffold1, int nScaffold2) {
  const int x1 = nGetPixelXFromScaffoldPos(nScaffold1, nGetOuterScaffoldPos(p1));
  const int x2 = nGetPixelXFromScaffoldPos(nScaffold2, nGetOuterScaffoldPos(p2));
  const int T1 = nGetTopOfScaffold(nScaffold1) + nPixelsAboveContigBar_;
  const int T2 = nGetTopOfScaffold(nScaffold2) + nPixelsAboveContigBar_;
  // On one row, the height comes from the pixel distance turned back into bases, since the two
  // positions lie on different scaffolds. On different rows, a line joins the two bar tops.
  if (aScaffolds_[nScaffold1]->nScaffoldRow_ == aScaffolds_[nScaffold2]->nScaffoldRow_) {
    const int nHeight = nGetHeightFromSize(static_cast<int>((std::abs(x1 - x2) + 1) / dPixelsPerBase_));
    viewPoint a[3] = {viewPointClipped(std::min(x1, x2), T1), viewPointClipped((x1 + x2) / 2, T1 - nHeight),
                      viewPointClipped(std::max(x1, x2), T1)};
    return new fwdRevPairTriangle(a, p1, p2, pGuiColorTextConsistentGapSpanningFwdRevPair_, 'b', 'n');
  }
  return pNewLine(p1, p2, pGuiColorTextConsistentGapSpanningFwdRevPair_, 'b', 'n', x1, T1, x2, T2);
}

fwdRevPair2* assemblyView::pBadFwdRevPairInSameScaffold(LocatedFragment* p1, LocatedFragment* p2, int nScaffold,
                                                        char cProblem) {
  int n1 = nGetOuterScaffoldPos(p1), n2 = nGetOuterScaffoldPos(p2);
  if (n2 < n1) {
    std::swap(p1, p2);
    std::swap(n1, n2);
  }
  // Inconsistent pairs hang below the bar's bottom: the peak lies under it, at B plus the height.
  const int B = nGetTopOfScaffold(nScaffold) + nPixelsAboveContigBar_ + 2 * nGetCharHeight() + 15;
  viewPoint a[3] = {viewPointClipped(nGetPixelXFromScaffoldPos(nScaffold, n1), B),
                    viewPointClipped(nGetPixelXFromScaffoldPos(nScaffold, (n1 + n2) / 2),
                                     B + nGetHeightFromSize(std::abs(n1 - n2) + 1)),
                    viewPointClipped(nGetPixelXFromScaffoldPos(nScaffold, n2), B)};
  return new fwdRevPairTriangle(a, p1, p2, pGuiColorTextInconsistentFwdRevPair_, 'i', cProblem);
}

fwdRevPair2* assemblyView::pBadFwdRevPairInDifferentScaffolds(LocatedFragment* p1, LocatedFragment* p2, int nScaffold1,
                                                              int nScaffold2, char cProblem) {
  const int x1 = nGetPixelXFromScaffoldPos(nScaffold1, nGetOuterScaffoldPos(p1));
  const int x2 = nGetPixelXFromScaffoldPos(nScaffold2, nGetOuterScaffoldPos(p2));
  const int nBar = nPixelsAboveContigBar_ + 2 * nGetCharHeight() + 15;
  const int B1 = nGetTopOfScaffold(nScaffold1) + nBar;
  const int B2 = nGetTopOfScaffold(nScaffold2) + nBar;
  // Equal bottoms mean the same row, which gets a downward triangle; otherwise a line joins the
  // two bar bottoms.
  if (B1 == B2) {
    const int nHeight = nGetHeightFromSize(static_cast<int>((std::abs(x1 - x2) + 1) / dPixelsPerBase_));
    viewPoint a[3] = {viewPointClipped(std::min(x1, x2), B1), viewPointClipped((x1 + x2) / 2, B1 + nHeight),
                      viewPointClipped(std::max(x1, x2), B1)};
    return new fwdRevPairTriangle(a, p1, p2, pGuiColorTextInconsistentFwdRevPair_, 'n', cProblem);
  }
  return pNewLine(p1, p2, pGuiColorTextInconsistentFwdRevPair_, 'n', cProblem, x1, B1, x2, B2);
}

void assemblyView::filteredBadFwdRevPairs() {
  arrayOfFwdRevPairs* pPairs = pAssembly_->pFilteredInconsistentFwdRevPairs_;
  // The list comes from the assembly. Without one nothing is added, and reads whose contig is in
  // no scaffold are skipped.
  if (!pPairs) return;
  for (int n = 0; n < pPairs->length(); ++n) {
    fwdRevPair* pPair = (*pPairs)[n];
    subcloneTTemplate* pSub = pPair->pRead1_->pSubcloneTemplate_;
    if (bDoNotShowSpecifiedTemplates_ && pSub && pSub->bDoNotShowFwdRevPair_) continue;
    const int s1 = nGetScaffoldForContig(pPair->pRead1_->pContig_);
    const int s2 = nGetScaffoldForContig(pPair->pRead2_->pContig_);
    if (s1 == -1 || s2 == -1) continue;
    if (s1 == s2)
      appendGlyph(pBadFwdRevPairInSameScaffold(pPair->pRead1_, pPair->pRead2_, s1, pPair->cProblem_));
    else
      appendGlyph(pBadFwdRevPairInDifferentScaffolds(pPair->pRead1_, pPair->pRead2_, s1, s2, pPair->cProblem_));
  }
}
