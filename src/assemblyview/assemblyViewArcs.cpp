// Sequence-match arcs: every shown match is two curves above the contig
// bars (one joining the starts of its two regions, one joining the ends) and
// a small bar under each region. On one row the curves are flat parabolas
// whose height grows with the distance; between rows they are S-shaped
// cubics. Every drawn segment is entered into a grid of square cells, where
// the pointer finds the matches under it.

#include <algorithm>
#include <cmath>

#include "assemblyView.h"
#include "clScaffold.h"
#include "contig.h"
#include "pointerVectorSort.h"
#include "seqMatch.h"
#include "soFormat.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "assemblyView";
const int nMaxPolylinePoints = 8192;

double dCellWidth() { return sorvelParameters::pGlobalSorvelParameters_->dAssemblyViewGridCellWidthInPixels_; }

// trunc toward zero of a coordinate that may lie far outside the window
long long llTruncate(double d) {
  if (!(d > -1.0e15)) return -1000000000000000LL;
  if (d > 1.0e15) return 1000000000000000LL;
  return static_cast<long long>(d);
}

}  // namespace

// Matches are parsed from the file only on the first call; the flag is set before parsing. With no
// grid yet, positions and grid are rebuilt, so drawing never runs against an empty layout.
// Highlighting comes last so clicked matches are painted over the normal arcs.
void assemblyView::drawRepeats(bool bRecalculate) {
  if (!bSeqMatchesRead_) {
    bSeqMatchesRead_ = true;
    parseTrindleOutput();
  }
  if (!p2DArrayOfArrayOfSeqMatches_) bRecalculate = true;
  if (bRecalculate) calculateSeqMatchPositions();
  // The grid is filled only when it was just rebuilt; on a plain redraw the cells already hold
  // every segment.
  drawRepeats2(bRecalculate);
  highlightClickedSeqMatches();
}

// Draws each match that passes bOKToShow; when bPutIntoGrid is set, each drawn segment is also
// entered into the grid.
void assemblyView::drawRepeats2(bool bPutIntoGrid) {
  for (int n = 0; n < aSeqMatches_.length(); ++n)
    if (aSeqMatches_[n]->bOKToShow()) drawOneRepeat(aSeqMatches_[n], bPutIntoGrid, false);
}

// Starts from a fresh, empty grid, so no cell keeps segments from an earlier layout.
void assemblyView::calculateSeqMatchPositions() {
  createNewGridTable();
  for (int n = 0; n < aSeqMatches_.length(); ++n) {
    seqMatch* pMatch = aSeqMatches_[n];
    // scaffolds, positions and direction first, so that the filter's
    // direct/inverted test sees the present layout
    calculatePositionOfOneSeqMatch(pMatch);
  }
}

// If either contig has no scaffold in the view, both arcs are hidden and both scaffolds set to -1,
// which makes drawOneRepeat return at once. bDirect_ is true when both regions run the same way in
// scaffold coordinates: side 0 at 100→200 with side 1 at 500→400 gives false (inverted).
void assemblyView::calculatePositionOfOneSeqMatch(seqMatch* pMatch) {
  pMatch->bArcVisible_[0] = pMatch->bArcVisible_[1] = true;
  for (int nSide = 0; nSide < 2; ++nSide) {
    Contig* pContig = pMatch->pContig_[nSide];
    const int s = nGetScaffoldForContig(pContig);
    if (s == -1) {
      pMatch->bArcVisible_[0] = pMatch->bArcVisible_[1] = false;
      pMatch->nScaffold_[0] = pMatch->nScaffold_[1] = -1;
      return;
    }
    pMatch->nScaffold_[nSide] = s;
    pMatch->nScaffoldStartPos_[nSide] = pContig->nGetScaffoldPosFromUnpaddedConsPos(pMatch->nUnpaddedStartConsPos_[nSide]);
    pMatch->nScaffoldEndPos_[nSide] = pContig->nGetScaffoldPosFromUnpaddedConsPos(pMatch->nUnpaddedEndConsPos_[nSide]);
  }
  pMatch->bDirect_ = (pMatch->nScaffoldStartPos_[0] < pMatch->nScaffoldEndPos_[0]) ==
                     (pMatch->nScaffoldStartPos_[1] < pMatch->nScaffoldEndPos_[1]);
  if (pMatch->bOKToShow()) calculateBezierCoefficientsOfOneSeqMatch(pMatch);
}

// The height grows with the arctangent of the separation and approaches half of
// nPixelsAboveContigBar_. A separation of 50000 gives atan(1)/(π/2) = 0.5, so with
// nPixelsAboveContigBar_ = 100 the height is 25 pixels.
int assemblyView::nGetHeightFromRepeatSeparation(int nSeparation) const {
  return static_cast<int>(2.0 * atan(nSeparation / 50000.0) / 3.14159264 * (nPixelsAboveContigBar_ / 2));
}

// Each arc is kept as two cubics in t over [0,1]: x = c0·t³ + c1·t² + c2·t + c3 and y = c4·t³ +
// c5·t² + c6·t + c7. drawOneRepeatArc samples these at nArcPoints_ evenly spaced values of t.
void assemblyView::calculateBezierCoefficientsOfOneSeqMatch(seqMatch* pMatch) {
  const int R = nGetRightEdgePixelX(), B = nGetBottomEdgePixelY();
  for (int nArc = 0; nArc < 2; ++nArc) {
    // arc 0 from side 0's start to side 1's start; arc 1 from side 1's end
    // to side 0's end
    const int sA = nArc == 0 ? pMatch->nScaffold_[0] : pMatch->nScaffold_[1];
    const int sB = nArc == 0 ? pMatch->nScaffold_[1] : pMatch->nScaffold_[0];
    const int pA = nArc == 0 ? pMatch->nScaffoldStartPos_[0] : pMatch->nScaffoldEndPos_[1];
    const int pB = nArc == 0 ? pMatch->nScaffoldStartPos_[1] : pMatch->nScaffoldEndPos_[0];
    const int xA = nGetPixelXFromScaffoldPos(sA, pA), xB = nGetPixelXFromScaffoldPos(sB, pB);
    float* c = pMatch->fArcCoefficients_[nArc];
    // On one row, x runs linearly from xA to xB, and y = base + 4h·t² − 4h·t. At t = 0.5 this is
    // base − h, so the curve peaks h pixels above the top of the contig bar.
    if (aScaffolds_[sA]->nScaffoldRow_ == aScaffolds_[sB]->nScaffoldRow_) {
      // The separation is taken in screen-offset coordinates as long long so the difference cannot
      // overflow int. It is then capped at 2000000000 before narrowing.
      const long long llSeparation = std::llabs(static_cast<long long>(pA) + aScaffolds_[sA]->nScreenOffset_ -
                                                (static_cast<long long>(pB) + aScaffolds_[sB]->nScreenOffset_));
      const int h = nGetHeightFromRepeatSeparation(static_cast<int>(std::min(llSeparation, 2000000000LL)));
      c[0] = 0;
      c[1] = 0;
      c[2] = static_cast<float>(xB - xA);
      c[3] = static_cast<float>(xA);
      c[4] = 0;
      c[5] = static_cast<float>(4 * h);
      c[6] = static_cast<float>(-4 * h);
      c[7] = static_cast<float>(nGetTopOfScaffold(pMatch->nScaffold_[0]) + nPixelsAboveContigBar_);
      pMatch->nArcPoints_[nArc] = 10;
      continue;
    }
    const int yA = nGetTopOfScaffold(sA) + nPixelsAboveContigBar_;
    const int yB = nGetTopOfScaffold(sB) + nPixelsAboveContigBar_;
    // Between rows, an arc whose two endpoints both lie beyond the same window edge is hidden;
    // same-row arcs are not tested here.
    if ((xA < 0 && xB < 0) || (xA > R && xB > R) || (yA < 0 && yB < 0) || (yA > B && yB > B)) {
      pMatch->bArcVisible_[nArc] = false;
      continue;
    }
    // x = xA + D·(3t² − 2t³) leaves and reaches the rows with zero horizontal slope. y = yA +
    // E·(t³ − 1.5t² + 1.5t) ends at yB. At t = 0.5 both give the midpoint, so the S shape is
    // symmetric.
    const double D = xB - xA, E = yB - yA;
    c[0] = static_cast<float>(-2.0 * D);
    c[1] = static_cast<float>(3.0 * D);
    c[2] = 0;
    c[3] = static_cast<float>(xA);
    c[4] = static_cast<float>(E);
    c[5] = static_cast<float>(-1.5 * E);
    c[6] = static_cast<float>(1.5 * E);
    c[7] = static_cast<float>(yA);
    pMatch->nArcPoints_[nArc] = 20;
  }
}

// A negative scaffold means no position was found for the match; then neither arcs nor region bars
// are drawn.
void assemblyView::drawOneRepeat(seqMatch* pMatch, bool bPutIntoGrid, bool bHighlight) {
  if (pMatch->nScaffold_[0] < 0 || pMatch->nScaffold_[1] < 0) return;
  drawOneRepeatArc(pMatch, 0, bPutIntoGrid, bHighlight);
  drawOneRepeatArc(pMatch, 1, bPutIntoGrid, bHighlight);
  drawOneRegionBaseline(pMatch, 0, bHighlight);
  drawOneRegionBaseline(pMatch, 1, bHighlight);
}

void assemblyView::drawOneRepeatArc(seqMatch* pMatch, int nArc, bool bPutIntoGrid, bool bHighlight) {
  if (!pMatch->bArcVisible_[nArc]) return;
  GuiColorText* pColor = bHighlight ? pGuiColorTextHighlight_
                                    : (pMatch->bDirect_ ? pGuiColorTextDirectSequenceMatches_
                                                        : pGuiColorTextInvertedSequenceMatches_);
  const float* c = pMatch->fArcCoefficients_[nArc];
  const int n = pMatch->nArcPoints_[nArc];
  // At least two points are needed for a segment, and n − 1 is the divisor below.
  if (n < 2) return;
  std::vector<long long> aX(static_cast<size_t>(n)), aY(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    // With n = 10, t takes 0, 1/9, …, 1, so both endpoints are sampled exactly.
    const float t = static_cast<float>(k) / static_cast<float>(n - 1);
    const float t2 = t * t, t3 = t2 * t;
    // Adding 0.5 before truncating toward zero rounds non-negative coordinates to the nearest
    // pixel.
    aX[static_cast<size_t>(k)] =
        llTruncate(static_cast<double>(c[0] * t3) + 0.5 + static_cast<double>(c[1] * t2) + static_cast<double>(c[2] * t) + c[3]);
    aY[static_cast<size_t>(k)] =
        llTruncate(static_cast<double>(c[4] * t3) + 0.5 + static_cast<double>(c[5] * t2) + static_cast<double>(c[6] * t) + c[7]);
  }
  // A point counts as on screen when it lies within the window, edges included.
  auto bOn = [&](int k) {
    return 0 <= aX[static_cast<size_t>(k)] && aX[static_cast<size_t>(k)] <= nGetRightEdgePixelX() &&
           0 <= aY[static_cast<size_t>(k)] && aY[static_cast<size_t>(k)] <= nGetBottomEdgePixelY();
  };
  // the points of the polyline being built, as indexes
  std::vector<int> aPolyline;
  // Draws the collected run as one polyline of clipped points. The grid receives the same clipped
  // coordinates, so the cells match what was drawn.
  auto send = [&]() {
    if (aPolyline.size() < 2) {
      aPolyline.clear();
      return;
    }
    std::vector<viewPoint> aPoints;
    aPoints.reserve(aPolyline.size());
    for (int k : aPolyline) aPoints.push_back(viewPointClipped(aX[static_cast<size_t>(k)], aY[static_cast<size_t>(k)]));
    pDisplay_->drawLines(pColor, aPoints);
    if (bPutIntoGrid)
      for (size_t m = 1; m < aPoints.size(); ++m)
        putLineSegmentIntoGrid(aPoints[m - 1].x, aPoints[m - 1].y, aPoints[m].x, aPoints[m].y, pMatch);
  };
  // A segment is kept when at least one of its endpoints is on screen. A segment with both ends
  // off closes the current run, even if its middle crosses the window.
  for (int k = 1; k < n; ++k) {
    const bool bDraw = bOn(k - 1) || bOn(k);
    if (!bDraw) {
      send();
      aPolyline.clear();
      continue;
    }
    if (aPolyline.empty()) aPolyline.push_back(k - 1);
    aPolyline.push_back(k);
    // A full polyline is flushed and the next one starts at point k, so consecutive polylines join
    // without a gap.
    if (static_cast<int>(aPolyline.size()) >= nMaxPolylinePoints) {
      send();
      aPolyline.assign(1, k);
    }
  }
  // Flushes the run still open at the last point.
  send();
}

// The bar is 5 pixels tall, spanning from 4 pixels above the contig bar's top down to that top.
// Its ends are sorted so a reversed region still gives a positive width.
void assemblyView::drawOneRegionBaseline(seqMatch* pMatch, int nSide, bool bHighlight) {
  const int s = pMatch->nScaffold_[nSide];
  if (s < 0) return;
  GuiColorText* pColor = bHighlight ? pGuiColorTextHighlight_
                                    : (pMatch->bDirect_ ? pGuiColorTextDirectSequenceMatches_
                                                        : pGuiColorTextInvertedSequenceMatches_);
  int x1 = nGetPixelXFromScaffoldPos(s, pMatch->nScaffoldStartPos_[nSide]);
  int x2 = nGetPixelXFromScaffoldPos(s, pMatch->nScaffoldEndPos_[nSide]);
  if (x2 < x1) std::swap(x1, x2);
  // clipped to the window: the X protocol carries 16-bit coordinates
  const int nWidth = nGetAssemblyViewWindowWidth();
  if (x2 < 0 || x1 >= nWidth) return;
  // Clamping to −1 and the window width keeps the coordinates small while the rectangle still
  // reaches past both edges.
  x1 = std::max(x1, -1);
  x2 = std::min(x2, nWidth);
  pDisplay_->fillRectangle(pColor, false, x1, nGetTopOfScaffold(s) + nPixelsAboveContigBar_ - 4, x2 - x1 + 1, 5);
}

// Cell counts round up so partial cells at the right and bottom are covered: a width of 1000 with
// cells of 30 gives 34 columns. Cells are created on first use by addToGridCell.
void assemblyView::createNewGridTable() {
  clearOldGridTable();
  const double c = dCellWidth();
  const int nX = static_cast<int>(std::ceil(nGetAssemblyViewWindowWidth() / c));
  const int nY = static_cast<int>(std::ceil(nGetAssemblyViewWindowHeight() / c));
  p2DArrayOfArrayOfSeqMatches_ =
      new RWT2DPtrVector<RWTPtrOrderedVector<seqMatch> >(nX, nY, "assemblyView::p2DArrayOfArrayOfSeqMatches_");
}

// Deletes each cell's vector, then the grid itself. Setting the pointer to null makes drawRepeats
// rebuild positions on its next call.
void assemblyView::clearOldGridTable() {
  if (!p2DArrayOfArrayOfSeqMatches_) return;
  RWT2DPtrVector<RWTPtrOrderedVector<seqMatch> >& grid = *p2DArrayOfArrayOfSeqMatches_;
  for (int y = 0; y < grid.nNumberOfY_; ++y)
    for (int x = 0; x < grid.nNumberOfX_; ++x) delete *grid.pGetElement(x, y);
  delete p2DArrayOfArrayOfSeqMatches_;
  p2DArrayOfArrayOfSeqMatches_ = nullptr;
}

// A cell's vector is created on first use, with a name built from the cell's column and row and an
// initial capacity of 64. A match is appended only if the cell does not hold it yet, so each match
// appears at most once per cell.
void assemblyView::addToGridCell(int nColumn, int nRow, seqMatch* pMatch, bool bWholeSegment) {
  RWTPtrOrderedVector<seqMatch>** ppCell = p2DArrayOfArrayOfSeqMatches_->pGetElement(nColumn, nRow);
  if (!*ppCell) {
    RWCString soName;
    soName += soFormat("%d %d", nColumn, nRow);
    soName += bWholeSegment ? " assemblyView::p2DArrayOfArrayOfSeqMatches_"
                            : " array in assemblyView::p2DArrayOfArrayOfSeqMatches_";
    *ppCell = new RWTPtrOrderedVector<seqMatch>(64, soName.data());
  }
  if ((*ppCell)->indexByPointers(pMatch) < 0) (*ppCell)->append(pMatch);
}

void assemblyView::putLineSegmentIntoGrid(int nX1, int nY1, int nX2, int nY2, seqMatch* pMatch) {
  if (!p2DArrayOfArrayOfSeqMatches_) return;
  const double c = dCellWidth();
  const int nColumns = p2DArrayOfArrayOfSeqMatches_->nNumberOfX_, nRows = p2DArrayOfArrayOfSeqMatches_->nNumberOfY_;
  auto bInGrid = [&](int x, int y) { return 0 <= x && x < nColumns && 0 <= y && y < nRows; };
  const int nColumn1 = static_cast<int>(nX1 / c), nRow1 = static_cast<int>(nY1 / c);
  const int nColumn2 = static_cast<int>(nX2 / c), nRow2 = static_cast<int>(nY2 / c);
  // When both endpoints fall in one cell, that cell alone holds the segment.
  if (nColumn1 == nColumn2 && nRow1 == nRow2) {
    if (bInGrid(nColumn1, nRow1)) addToGridCell(nColumn1, nRow1, pMatch, true);
    return;
  }
  // only the cells inside the grid can hold the segment
  const int nFirstColumn = std::max(std::min(nColumn1, nColumn2), 0);
  const int nLastColumn = std::min(std::max(nColumn1, nColumn2), nColumns - 1);
  const int nFirstRow = std::max(std::min(nRow1, nRow2), 0);
  const int nLastRow = std::min(std::max(nRow1, nRow2), nRows - 1);
  for (int x = nFirstColumn; x <= nLastColumn; ++x)
    for (int y = nFirstRow; y <= nLastRow; ++y)
      if (bIsLineSegmentInThisSquare(nX1, nY1, nX2, nY2, x, y)) addToGridCell(x, y, pMatch, false);
}

// The segment is ordered left to right and its x range is intersected with the cell's. The line's
// y is found at both ends of that overlap and compared with the cell's vertical span. The cell's
// column must overlap the segment's x range, or the assertion throws.
bool assemblyView::bIsLineSegmentInThisSquare(int nX1, int nY1, int nX2, int nY2, int nCellX, int nCellY) const {
  if (nX2 < nX1) {
    std::swap(nX1, nX2);
    std::swap(nY1, nY2);
  }
  const float c = static_cast<float>(dCellWidth());
  const float fLeft = nCellX * c, fRight = fLeft + c;
  const float fTop = nCellY * c, fBottom = fTop + c;
  const float fIntersectLeft = std::max(fLeft, static_cast<float>(nX1));
  const float fIntersectRight = std::min(fRight, static_cast<float>(nX2));
  if (!(fIntersectLeft <= fIntersectRight)) throwFailedAssertion(szSource, __LINE__, "fIntersectLeft <= fIntersectRight");
  float yL, yR;
  if (nX1 == nX2) {
    yL = static_cast<float>(nY1);
    yR = static_cast<float>(nY2);
  } else {
    const float k = static_cast<float>(nY2 - nY1) / static_cast<float>(nX2 - nX1);
    // This is the line through (nX2, nY2) with slope k, evaluated at the overlap's left and right
    // ends.
    yL = fIntersectLeft * k + (nY2 - nX2 * k);
    yR = (nY2 - nX2 * k) + k * fIntersectRight;
  }
  // If both ys are above the cell, the segment misses it. If the left y is not below the bottom,
  // part of the segment lies in the cell. If both ys are below the bottom, it misses. Otherwise
  // the line climbs from below into the cell.
  if (fTop > yL && fTop > yR) return false;
  if (yL <= fBottom) return true;
  if (yR > fBottom) return false;
  return true;
}

// Redraws the match in the highlight colour over what is shown, without adding anything to the
// grid.
void assemblyView::highlightSeqMatch(seqMatch* pMatch) { drawOneRepeat(pMatch, false, true); }
