// The graphs above the contig bars of the assembly view, on one depth scale
// per row: read depth, consistent pair depth and the two counts of highly
// discrepant columns, with the scale itself.

#include <algorithm>
#include <functional>
#include <vector>

#include "assembly.h"
#include "assemblyView.h"
#include "clScaffold.h"
#include "contig.h"
#include "soAddCommas.h"
#include "sorvelParameters.h"
#include "rwtvalvector.h"
#include "vekValVectorOfBool.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "assemblyView";
const int nMaxPointsPerPolyline = 2000;

sorvelParameters* pCP() { return sorvelParameters::pGlobalSorvelParameters_; }

// Collects graph points and sends them as polylines of at most 2000 points.
class polylineBuffer {
 public:
  polylineBuffer(assemblyViewDisplay* pDisplay, GuiColorText* pColor) : pDisplay_(pDisplay), pColor_(pColor) {}
  void add(int nX, int nY) {
    aPoints_.push_back(viewPointClipped(nX, nY));
    if (static_cast<int>(aPoints_.size()) >= nMaxPointsPerPolyline) send();
  }
  void send() {
    if (!aPoints_.empty()) pDisplay_->drawLines(pColor_, aPoints_);
    aPoints_.clear();
  }
  void setColor(GuiColorText* pColor) { pColor_ = pColor; }
  bool bEmpty() const { return aPoints_.empty(); }

 private:
  assemblyViewDisplay* pDisplay_;
  GuiColorText* pColor_;
  std::vector<viewPoint> aPoints_;
};

}  // namespace

int nDepthScaleStep(int nMaxDepth) {
  const float fWanted = nMaxDepth / 6.0f;
  long lPower = 1;
  for (;;) {
    for (int nFactor : {1, 2, 5}) {
      const long lStep = nFactor * lPower;
      if (static_cast<float>(lStep) >= fWanted) return static_cast<int>(lStep);
    }
    lPower *= 10;
  }
}

int assemblyView::nGetNumberOfBasesPerFwdRevPairPoint() const {
  const int n = static_cast<int>(1.0 / dPixelsPerBase_);
  return n < 1 ? 1 : n;
}

int assemblyView::nGetPixelYFromNumberOfFwdRevPairs(int nDepth, int nScaffold) const {
  const int M = pCP()->nAssemblyViewMaxReadDepth_;
  if (!(M > 0)) throwFailedAssertion(szSource, __LINE__, "pCP->nAssemblyViewMaxReadDepth_ > 0");
  const float fShare = static_cast<float>(std::min(nDepth, M)) / static_cast<float>(M);
  int h = static_cast<int>(static_cast<float>(nPixelsAboveContigBar_) * fShare);
  if (h == 0) h = 1;
  return nGetTopOfScaffold(nScaffold) + nPixelsAboveContigBar_ - h;
}

namespace {

// Walks the points of one contig's graph: value(first, last) gives a point's
// value over its unpadded positions, kind(value) its kind; a change of kind
// ends the polyline in the old kind's colour.
void drawGraphOfContig(assemblyView* pView, int nScaffold, Contig* pContig,
                       const std::function<int(int, int)>& value, const std::function<GuiColorText*(int)>& colorOf) {
  // a contig wholly off the window has nothing to show
  const int nLeft = pView->nGetPixelXFromScaffoldPos(nScaffold, pContig->nScaffoldStart_);
  const int nRight = pView->nGetPixelXFromScaffoldPos(nScaffold, pContig->nScaffoldEnd_);
  if (std::max(nLeft, nRight) < 0 || std::min(nLeft, nRight) > pView->nGetAssemblyViewWindowWidth()) return;
  const int E = pContig->nGetUnpaddedEndIndex();
  const int B = pView->nGetNumberOfBasesPerFwdRevPairPoint();
  if (E < 1) return;
  polylineBuffer buffer(pView->pDisplay_, nullptr);
  GuiColorText* pKind = nullptr;
  // Points further off the window than one point's width draw nothing
  // that shows: their values are not worked out.
  const int nWidth = pView->nGetAssemblyViewWindowWidth();
  const int nMargin = static_cast<int>(B * pView->dPixelsPerBase_) + 2;
  for (int nStart = 1;; nStart += B) {
    const int x = pView->nGetPixelXFromContigBase(nScaffold, pContig, nStart);
    if (x < -nMargin || x > nWidth + nMargin) {
      buffer.send();
      pKind = nullptr;
    } else {
      const int nEnd = std::min(nStart + B - 1, E);
      const int nValue = value(nStart, nEnd);
      GuiColorText* pColor = colorOf(nValue);
      if (pKind && pColor != pKind) buffer.send();
      pKind = pColor;
      buffer.setColor(pColor);
      buffer.add(x, pView->nGetPixelYFromNumberOfFwdRevPairs(nValue, nScaffold));
    }
    if (nStart >= E - B + 1) break;
  }
  buffer.send();
}

}  // namespace

void assemblyView::drawFwdRevPairDepth() {
  for (int s = 0; s < aScaffolds_.length(); ++s)
    for (int c = 0; c < aScaffolds_[s]->aContigs_.length(); ++c) drawFwdRevPairDepthForOneContig(s, c);
}

void assemblyView::drawFwdRevPairDepthForOneContig(int nScaffold, int nContig) {
  Contig* pContig = aScaffolds_[nScaffold]->aContigs_[nContig];
  if (pContig->aConsistentFwdRevPairDepth_.length() != pContig->nGetUnpaddedEndIndex()) {
    pAssembly_->figureOutConsistentForwardReversePairDepthOfAllContigs(bDoNotShowSpecifiedTemplates_);
    if (pContig->aConsistentFwdRevPairDepth_.length() != pContig->nGetUnpaddedEndIndex())
      throwFailedAssertion(szSource, __LINE__,
                           "pContig->aConsistentFwdRevPairDepth_.nGetEndIndex() == pContig->nGetUnpaddedEndIndex()");
  }
  const int nTooFew = pCP()->nAssemblyViewShowFwdRevPairDepthsInRedIfOnlyThisMany_;
  drawGraphOfContig(
      this, nScaffold, pContig,
      [&](int nFirst, int nLast) {
        const long nBases = nLast - nFirst + 1;
        if (nBases == 0) throwFailedAssertion(szSource, __LINE__, "nBases != 0");
        long lSum = 0;
        for (int p = nFirst; p <= nLast; ++p) lSum += pContig->aConsistentFwdRevPairDepth_[p - 1];
        return static_cast<int>((lSum + nBases / 2) / nBases);
      },
      [&](int nValue) {
        return nValue < nTooFew ? pGuiColorTextTooFewConsistentFwdRevPairs_ : pGuiColorTextConsistentFwdRevPairDepth_;
      });
}

void assemblyView::drawReadDepth() {
  for (int s = 0; s < aScaffolds_.length(); ++s)
    for (int c = 0; c < aScaffolds_[s]->aContigs_.length(); ++c) drawReadDepthForOneContig(s, c);
}

void assemblyView::drawReadDepthForOneContig(int nScaffold, int nContig) {
  Contig* pContig = aScaffolds_[nScaffold]->aContigs_[nContig];
  pContig->calculateReadDepthIfNecessary();
  const RWTValVector<int>& aDepth = *pContig->pReadDepthArray_;
  drawGraphOfContig(
      this, nScaffold, pContig,
      [&](int nFirst, int nLast) {
        int nMax = 0;
        for (int p = nFirst; p <= nLast; ++p) nMax = std::max(nMax, aDepth[p]);
        return nMax;
      },
      [&](int) { return pGuiColorTextReadDepth_; });
}

void assemblyView::drawMultipleDiscrepancies() {
  for (int s = 0; s < aScaffolds_.length(); ++s)
    for (int c = 0; c < aScaffolds_[s]->aContigs_.length(); ++c) drawMultipleDiscrepanciesForOneContig(s, c);
}

void assemblyView::drawMultipleDiscrepanciesForOneContig(int nScaffold, int nContig) {
  Contig* pContig = aScaffolds_[nScaffold]->aContigs_[nContig];
  sorvelParameters* p = pCP();
  pContig->navigateByHighlyDiscrepantPositions(
      p->nNavigateByHighlyDiscrepantPositionsMinDiscrepantReads_, p->nNavigateByHighlyDiscrepantPositionsMaxDepthOfCoverage_,
      p->nNavigateByHighlyDiscrepantPositionsIgnoreBasesBelowThisQuality_,
      p->bNavigateByHighlyDiscrepantPositionsJustListIndels_,
      p->bNavigateByHighlyDiscrepantPositionsIgnoreOtherReadsStartingAtSameLocation_,
      p->bNavigateByHighlyDiscrepantPositionsIgnoreIfListedBasesInConsensus_,
      p->soNavigateByHighlyDiscrepantPositionsIgnoreIfTheseBasesInConsensus_, false, nullptr);
  pContig->makePaddedFromUnpaddedCurrent();
  for (int nPass = 0; nPass < 2; ++nPass) {
    const vekValVectorOfBool* pMarks = nPass == 0 ? pContig->paDiscrepanciesNotIndels_ : pContig->paDiscrepanciesJustIndels_;
    GuiColorText* pColor = nPass == 0 ? pGuiColorTextDiscrepanciesNotIndels_ : pGuiColorTextDiscrepanciesIndels_;
    drawGraphOfContig(
        this, nScaffold, pContig,
        [&](int nFirst, int nLast) {
          int nCount = 0;
          if (!pMarks) return 0;
          for (int u = nFirst; u <= nLast; ++u) {
            const int nPadded = pContig->nPaddedIndex(u);
            if (nPadded >= 1 && nPadded <= pContig->length() && (*pMarks)[nPadded]) ++nCount;
          }
          return nCount;
        },
        [&](int) { return pColor; });
  }
}

void assemblyView::drawReadDepthScaleAllScaffolds() {
  for (int s = 0; s < aScaffolds_.length(); ++s) drawReadDepthScaleForOneScaffold(s);
}

void assemblyView::drawReadDepthScaleForOneScaffold(int nScaffold) {
  const int M = pCP()->nAssemblyViewMaxReadDepth_;
  if (!(M > 0)) throwFailedAssertion(szSource, __LINE__, "pCP->nAssemblyViewMaxReadDepth_ > 0");
  const int g = nDepthScaleStep(M);
  const int ch = nGetCharHeight();
  const int nBottom = nGetPixelYFromNumberOfFwdRevPairs(0, nScaffold);
  const int nTop = nGetPixelYFromNumberOfFwdRevPairs(M, nScaffold);
  // a row wholly above or below the window has no scale to show
  if (nBottom < 0 || nTop > nGetAssemblyViewWindowHeight() + ch) return;
  pDisplay_->drawLine(pGuiColorTextScale_, 20, nBottom, 20, nTop);
  const int nRightEnd = pCP()->bAssemblyViewDepthScaleHorizontalLines_ ? nGetAssemblyViewWindowWidth() : 20;
  // The labels, from depth 0 up, each whole within the band above the bar
  // (the top one would reach above the row's top, the bottom one into the
  // bar): one that would run into the label below is left out, except the
  // top one, which takes the place of the label below it. A band lower
  // than a label has none.
  struct depthLabel {
    long d;
    int y, nBaseline;
  };
  std::vector<depthLabel> aLabels;
  const int nTopmostBaseline = nGetTopOfScaffold(nScaffold) + ch;
  const int nLowestBaseline = nGetTopOfScaffold(nScaffold) + nPixelsAboveContigBar_ - 1;
  for (long d = 0; d <= M && nTopmostBaseline <= nLowestBaseline; d += g) {
    const int y = nGetPixelYFromNumberOfFwdRevPairs(static_cast<int>(d), nScaffold);
    const int nBaseline = std::min(std::max(y + ch / 2, nTopmostBaseline), nLowestBaseline);
    const auto bClearOf = [&](const depthLabel& below) { return nBaseline < below.nBaseline - ch; };
    if (aLabels.empty() || bClearOf(aLabels.back())) {
      aLabels.push_back({d, y, nBaseline});
    } else if (d + g > M && aLabels.size() >= 2 && bClearOf(aLabels[aLabels.size() - 2])) {
      aLabels.back() = {d, y, nBaseline};
    }
  }
  // A label stands just right of the axis; its line stops short of it.
  const int cw = nGetCharWidth();
  for (const depthLabel& label : aLabels) {
    const RWCString soLabel = soAddCommas(label.d);
    const int nLabelX = 20 + 3;
    const int nLineResumes = nLabelX + cw * static_cast<int>(soLabel.length()) + cw / 2;
    pDisplay_->drawLine(pGuiColorTextScale_, 10, label.y, std::min(20, nRightEnd), label.y);
    if (nRightEnd > nLineResumes) pDisplay_->drawLine(pGuiColorTextScale_, nLineResumes, label.y, nRightEnd, label.y);
    pDisplay_->drawString(pGuiColorTextScale_, nLabelX, label.nBaseline, soLabel);
  }
}
