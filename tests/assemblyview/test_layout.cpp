// The assembly view's layout arithmetic: scaffold rows and screen offsets,
// pixels from scaffold positions, row heights, arc and pair heights, scale
// ticks, the depth scale, zoom limits and the scroll positions after a zoom.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>

#include "assemblyViewTestSupport.h"
#include "clScaffold.h"

namespace {

// A view over scaffolds of the given lengths (no contigs), with a headless
// screen of 1000 x 802 pixels and characters 9 x 15.
class layoutView {
 public:
  assemblyView view_;
  explicit layoutView(const std::vector<int>& aLengths) {
    setUpHeadlessAssemblyViews();
    view_.pDisplay_ = new headlessViewDisplay(&view_);
    for (int nLength : aLengths) {
      clScaffold* p = new clScaffold;
      p->nScaffoldLength_ = nLength;
      view_.aScaffolds_.append(p);
    }
    view_.nLongestScaffoldLength_ = aLengths.empty() ? 0 : aLengths[0];
    view_.arrangeScaffoldsOnScreen();
  }
  clScaffold* pScaffold(int n) { return view_.aScaffolds_[n]; }
};

struct rowCase {
  std::vector<int> aLengths;
  std::vector<int> aRows, aIndexes, aOffsets;
  int nRows;
};

TEST(AssemblyViewLayout, ScaffoldsArePackedIntoRowsInOrderWithATenthOfTheLongestBetweenThem) {
  const rowCase aCases[] = {
      // the example of the layout: row 1 holds 6000 and 3000 (ending at 10000, not beyond)
      {{10000, 6000, 3000, 800}, {0, 1, 1, 2}, {0, 0, 1, 0}, {0, 0, 7000, 0}, 3},
      // a short scaffold that would fit on an earlier row still goes on the current one
      {{10000, 9500, 500, 400}, {0, 1, 2, 2}, {0, 0, 0, 1}, {0, 0, 0, 1500}, 3},
      // a longest scaffold of 5 bases: the spacer is at least 1 base
      {{5, 2, 2}, {0, 1, 1}, {0, 0, 1}, {0, 0, 3}, 2},
      {{7000}, {0}, {0}, {0}, 1},
  };
  for (const rowCase& c : aCases) {
    layoutView v(c.aLengths);
    EXPECT_EQ(v.view_.nNumberOfScaffoldRows_, c.nRows);
    for (size_t n = 0; n < c.aLengths.size(); ++n) {
      SCOPED_TRACE(n);
      EXPECT_EQ(v.pScaffold(static_cast<int>(n))->nScaffoldRow_, c.aRows[n]);
      EXPECT_EQ(v.pScaffold(static_cast<int>(n))->nIndexInRow_, c.aIndexes[n]);
      EXPECT_EQ(v.pScaffold(static_cast<int>(n))->nScreenOffset_, c.aOffsets[n]);
    }
  }
}

TEST(AssemblyViewLayout, PixelsRowTopsAndBandHeights) {
  layoutView v({10000, 6000, 3000, 800});
  assemblyView& view = v.view_;
  // the longest scaffold fills the window less 20 pixels at each side
  EXPECT_DOUBLE_EQ(view.dCalculateInitialZoomFactor(), (800 - 40) / 10000.0);  // the setting before the window is up
  view.bWindowComplete_ = true;
  EXPECT_DOUBLE_EQ(view.dCalculateInitialZoomFactor(), (1000 - 40) / 10000.0);
  view.bWindowComplete_ = false;
  view.dPixelsPerBase_ = 0.096;
  EXPECT_EQ(view.nGetPixelXFromScaffoldPos(0, 0), 20);
  EXPECT_EQ(view.nGetPixelXFromScaffoldPos(0, 10000), 980);
  // scaffold 2 lies at offset 7000 of row 1; scrolling moves every row
  EXPECT_EQ(view.nGetPixelXFromScaffoldPos(2, 100), static_cast<int>(7100 * 0.096) + 20);
  view.nHorizontalScrollPosition_ = 7000;
  EXPECT_EQ(view.nGetPixelXFromScaffoldPos(2, 0), 20);
  EXPECT_EQ(view.nGetPixelXFromScaffoldPos(0, 0), static_cast<int>(-7000 * 0.096) + 20);
  // H = 2 (S + ch) + 15
  EXPECT_EQ(view.nGetRowHeight(), 2 * (100 + 15) + 15);
  EXPECT_EQ(view.nGetTopOfScaffold(3), 2 * 245);
  view.nVerticalScrollPosition_ = 300;
  EXPECT_EQ(view.nGetTopOfScaffold(1), 245 - 300);
}

TEST(AssemblyViewLayout, PairAndArcHeightsGrowWithTheSizeAndStayBelowHalfTheBand) {
  layoutView v({10000});
  assemblyView& view = v.view_;
  const int aSizes[] = {0, 1, 3000, 30000, 2000000000};
  const int aPairHeights[] = {0, 0, 25, 46, 49};
  for (size_t n = 0; n < 5; ++n) EXPECT_EQ(view.nGetHeightFromSize(aSizes[n]), aPairHeights[n]) << aSizes[n];
  const int aSeparations[] = {0, 1571, 1572, 5000, 10000, 50000, 100000, 1000000};
  const int aArcHeights[] = {0, 0, 1, 3, 6, 25, 35, 48};
  for (size_t n = 0; n < 8; ++n)
    EXPECT_EQ(view.nGetHeightFromRepeatSeparation(aSeparations[n]), aArcHeights[n]) << aSeparations[n];
  // half the band, an integer division: S = 101 still gives 50 at most
  view.nPixelsAboveContigBar_ = 101;
  EXPECT_EQ(view.nGetHeightFromSize(3000), 25);
  view.nPixelsAboveContigBar_ = 1;
  EXPECT_EQ(view.nGetHeightFromRepeatSeparation(1000000), 0);
}

TEST(AssemblyViewLayout, ScaleTicksAreTheFirstPowerOfTenWiderThanAThirdOfACharacter) {
  layoutView v({10000});
  assemblyView& view = v.view_;
  const double aZoom[] = {0.0152, 0.096, 1.0, 3.5, 4.0, 32.0};
  const long aWidths[] = {1000, 100, 10, 10, 1, 1};
  for (size_t n = 0; n < 6; ++n) {
    view.dPixelsPerBase_ = aZoom[n];
    EXPECT_EQ(view.lCalculateWidthOfScaleTicks(), aWidths[n]) << aZoom[n];
  }
}

TEST(AssemblyViewLayout, ZoomingInStopsBeforeTheLongestScaffoldPassesThirtyTwoThousandPixels) {
  messageCatcher messages;
  layoutView v({10000, 6000});
  assemblyView& view = v.view_;
  view.dPixelsPerBase_ = view.dCalculateInitialZoomFactor();
  const double dInitial = view.dPixelsPerBase_;
  int nSteps = 0;
  while (!messages.bSaw("Cannot zoom in further.") && nSteps < 100) {
    view.userZoomed(1);
    ++nSteps;
  }
  ASSERT_TRUE(messages.bSaw("Cannot zoom in further."));
  // every accepted step kept the scaffold within 32000 pixels; the next would not
  EXPECT_LE(10000 * view.dPixelsPerBase_, 32000.0);
  EXPECT_GT(10000 * view.dPixelsPerBase_ * 1.5, 32000.0);
  EXPECT_NEAR(view.dPixelsPerBase_, dInitial * std::pow(1.5, nSteps - 1), 1e-9);
  // the band grew at every step, the refused one included
  int nS = 100;
  for (int n = 0; n < nSteps; ++n) nS = static_cast<int>(nS * 1.5);
  EXPECT_EQ(view.nPixelsAboveContigBar_, nS);
  EXPECT_EQ(messageCatcher::aMessages().size(), 1u);

  for (int n = 0; n < 40; ++n) view.userZoomed(2);
  EXPECT_EQ(view.nPixelsAboveContigBar_, 2 * 15 + 2);  // never below two labels' height
  view.userZoomed(3);
  EXPECT_EQ(view.nPixelsAboveContigBar_, 100);
  EXPECT_DOUBLE_EQ(view.dPixelsPerBase_, dInitial);
  EXPECT_EQ(view.nHorizontalScrollPosition_, 0);
}

// Zoom In pressed on and on after the horizontal limit still grows the
// band, but never so far that the drawing's height overflows: the rows stay
// where they were once the whole drawing would pass a billion pixels.
TEST(AssemblyViewLayout, ZoomingInOnAndOnKeepsTheDrawingHeightInRange) {
  messageCatcher messages;
  layoutView v({10000, 6000, 3000, 800});
  assemblyView& view = v.view_;
  view.dPixelsPerBase_ = view.dCalculateInitialZoomFactor();
  int nLastRowHeight = view.nGetRowHeight();
  for (int n = 0; n < 200; ++n) {
    view.userZoomed(1);
    const long long nDrawing = static_cast<long long>(view.nGetRowHeight()) * view.nNumberOfScaffoldRows_;
    ASSERT_GE(view.nGetRowHeight(), nLastRowHeight) << n;
    ASSERT_LE(nDrawing, 1000000000LL) << n;
    ASSERT_GE(view.nVerticalScrollPosition_, 0) << n;
    nLastRowHeight = view.nGetRowHeight();
  }
  EXPECT_GT(nLastRowHeight * 3LL, 1000000000LL / 1.5 - 1);  // it grew as far as it may
  view.programScrollVertically(2000000000);
  EXPECT_EQ(view.nVerticalScrollPosition_, view.nGetRowHeight() * 3 - 802);
  EXPECT_GT(view.nGetTopOfScaffold(3), -1000000000);
  for (int n = 0; n < 200; ++n) view.userZoomed(2);
  EXPECT_EQ(view.nPixelsAboveContigBar_, 2 * 15 + 2);
}

// Zoomed in to the limit and out to the limit, from several scroll
// positions and window heights: after every zoom the bar of the row that
// was nearest the window's middle lies wholly in the window (a middle in
// the band between two rows once kept only that band in view, the bars
// scrolled off), the base at the middle stays in the window, and the scroll
// values lie within their ranges.
TEST(AssemblyViewLayout, EveryZoomKeepsTheBarNearestTheMiddleAndTheMiddleBaseInTheWindow) {
  const struct {
    int nHeight, nScroll;
  } aCases[] = {{500, 0}, {500, 120}, {802, 0}, {300, 400}, {40, 0}};
  for (const auto& c : aCases) {
    SCOPED_TRACE("window " + std::to_string(c.nHeight) + " high, scrolled to " + std::to_string(c.nScroll));
    messageCatcher messages;
    layoutView v({10000, 6000, 3000, 800, 7000, 5000});
    assemblyView& view = v.view_;
    pHeadless(&view)->nHeight_ = c.nHeight;
    view.dPixelsPerBase_ = view.dCalculateInitialZoomFactor();
    view.nVerticalScrollPosition_ = c.nScroll;
    const int nBar = 2 * 15 + 15;
    std::vector<int> aZooms;
    for (int n = 0; n < 14; ++n) aZooms.push_back(1);
    for (int n = 0; n < 30; ++n) aZooms.push_back(2);
    aZooms.push_back(3);
    for (size_t n = 0; n < aZooms.size(); ++n) {
      SCOPED_TRACE("zoom " + std::to_string(n) + (aZooms[n] == 1 ? " in" : aZooms[n] == 2 ? " out" : " orig"));
      const int nMiddle = view.nVerticalScrollPosition_ + (c.nHeight - 1) / 2;
      int nNearest = 0;
      for (int r = 1; r < view.nNumberOfScaffoldRows_; ++r)
        if (std::abs(view.nGetRowHeight() * r + view.nPixelsAboveContigBar_ + nBar / 2 - nMiddle) <
            std::abs(view.nGetRowHeight() * nNearest + view.nPixelsAboveContigBar_ + nBar / 2 - nMiddle))
          nNearest = r;
      const double dMiddleBase = view.nHorizontalScrollPosition_ + (1000 / 2 - 20) / view.dPixelsPerBase_;
      view.userZoomed(aZooms[n]);
      const int nBarTop = view.nGetRowHeight() * nNearest + view.nPixelsAboveContigBar_ - view.nVerticalScrollPosition_;
      EXPECT_GE(nBarTop, 0) << "row " << nNearest;
      if (c.nHeight >= nBar) EXPECT_LE(nBarTop + nBar, c.nHeight) << "row " << nNearest;
      // (a middle beyond the longest row's end, zoomed far out, holds nothing)
      const double dX = (dMiddleBase - view.nHorizontalScrollPosition_) * view.dPixelsPerBase_ + 20;
      if (dMiddleBase <= 10000) {
        EXPECT_GE(dX, 0);
        EXPECT_LT(dX, 1000);
      }
      // the scroll values within their ranges, room left for the sliders
      const viewScrollBar& h = pHeadless(&view)->horizontal_;
      const viewScrollBar& vb = pHeadless(&view)->vertical_;
      EXPECT_LE(h.nValue, h.nMaximum - h.nSliderSize);
      EXPECT_GE(h.nValue, 0);
      EXPECT_LE(vb.nValue, std::max(0, vb.nMaximum - vb.nSliderSize));
      EXPECT_GE(vb.nValue, 0);
    }
    EXPECT_TRUE(messages.bSaw("Cannot zoom in further."));
  }
}

TEST(AssemblyViewLayout, ZoomKeepsTheMiddleOfTheWindowAndTheScrollPositionsInRange) {
  layoutView v({10000, 6000, 3000, 800});
  assemblyView& view = v.view_;
  view.dPixelsPerBase_ = 0.096;
  view.userZoomed(1);
  // the middle base of the window stays in the middle
  const int nVisible = static_cast<int>(1000 / view.dPixelsPerBase_);
  const int nCentreBefore = 0 + static_cast<int>(1000 / 0.096) / 2;
  EXPECT_EQ(view.nHorizontalScrollPosition_, nCentreBefore - nVisible / 2);
  // scrolled to the far right, zooming out is held at L - visible
  view.nHorizontalScrollPosition_ = 9999;
  view.userZoomed(2);
  EXPECT_EQ(view.nHorizontalScrollPosition_,
            10000 - std::min(static_cast<int>(960 / view.dPixelsPerBase_), 10000));
  EXPECT_LE(view.nHorizontalScrollPosition_, 1);
  // the scroll bars: horizontal over L, vertical over all rows
  EXPECT_EQ(pHeadless(&view)->horizontal_.nMaximum, 10000);
  EXPECT_EQ(pHeadless(&view)->vertical_.nMaximum, view.nGetRowHeight() * 3);
  EXPECT_EQ(pHeadless(&view)->vertical_.nSliderSize, std::min(802, view.nGetRowHeight() * 3));
  // scrolling vertically by program stays within the rows
  view.programScrollVertically(100000);
  EXPECT_EQ(view.nVerticalScrollPosition_, std::max(0, view.nGetRowHeight() * 3 - 802));
  view.programScrollVertically(-5);
  EXPECT_EQ(view.nVerticalScrollPosition_, 0);
}

TEST(AssemblyViewLayout, DepthScaleStepsAndHeights) {
  const int aMax[] = {1, 6, 7, 12, 13, 300, 301, 100000};
  const int aStep[] = {1, 1, 2, 2, 5, 50, 100, 20000};
  for (size_t n = 0; n < 8; ++n) EXPECT_EQ(nDepthScaleStep(aMax[n]), aStep[n]) << aMax[n];
  layoutView v({10000});
  assemblyView& view = v.view_;
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const int nSaved = pCP->nAssemblyViewMaxReadDepth_;
  pCP->nAssemblyViewMaxReadDepth_ = 300;
  // depth 0 one pixel above the bar, the maximum and above at the band's top
  EXPECT_EQ(view.nGetPixelYFromNumberOfFwdRevPairs(0, 0), 100 - 1);
  EXPECT_EQ(view.nGetPixelYFromNumberOfFwdRevPairs(150, 0), 100 - 50);
  EXPECT_EQ(view.nGetPixelYFromNumberOfFwdRevPairs(300, 0), 0);
  EXPECT_EQ(view.nGetPixelYFromNumberOfFwdRevPairs(1000, 0), 0);
  pCP->nAssemblyViewMaxReadDepth_ = nSaved;
  // one graph point per trunc(1 / Z) bases, at least one
  view.dPixelsPerBase_ = 0.01;
  EXPECT_EQ(view.nGetNumberOfBasesPerFwdRevPairPoint(), 100);
  view.dPixelsPerBase_ = 2.0;
  EXPECT_EQ(view.nGetNumberOfBasesPerFwdRevPairPoint(), 1);
}

TEST(AssemblyViewLayout, CoordinatesAreClippedTo16BitsWithoutWrapping) {
  const long long aValues[] = {0, 32767, 32768, 100000, -32768, -32769, -5000000000LL};
  const short aClipped[] = {0, 32767, 32767, 32767, -32768, -32768, -32768};
  for (size_t n = 0; n < 7; ++n) EXPECT_EQ(sClipToShort(aValues[n]), aClipped[n]) << aValues[n];
  // a rectangle's span keeps its far end: one from -40000 to 99 still ends at 99
  const struct {
    long long nStart, nLength;
    short sStart;
    unsigned nLength2;
  } aSpans[] = {
      {10, 50, 10, 50},
      {-40000, 40100, -32768, 32868},
      {-100000, 1000, -32768, 0},     // wholly left of what can be carried
      {30000, 10000, 30000, 2767},    // cut at the right end
      {-5000000000LL, 10000000000LL, -32768, 65535},
      {5, -3, 5, 0},
  };
  for (const auto& c : aSpans) {
    short s = 0;
    unsigned n = 1;
    clipSpanToShort(c.nStart, c.nLength, s, n);
    EXPECT_EQ(s, c.sStart) << c.nStart << " " << c.nLength;
    EXPECT_EQ(n, c.nLength2) << c.nStart << " " << c.nLength;
  }
}

}  // namespace

namespace {

TEST(AssemblyViewLabels, ANameLongerThanItsRoomIsShortenedToItsEndOrLeftOut) {
  const struct {
    const char* szName;
    int nRoom;
    const char* szShown;
  } aCases[] = {
      {"arab_c12", 72, "arab_c12"},  // just fits: 8 characters of 9 pixels
      {"arab_c12", 71, "..b_c12"},   // one short: the end, behind ".."
      {"arab_c12", 45, "..c12"},
      {"arab_c12", 36, "..12"},      // two characters of the name at least
      {"arab_c12", 35, ""},          // fewer: left out
      {"7c", 18, "7c"},
      {"7c", 17, ""},
      {"7", 0, ""},
      {"7", -30, ""},                // no room (a bar narrower than its margins)
  };
  for (const auto& c : aCases)
    EXPECT_EQ(std::string(soLabelThatFits(c.szName, c.nRoom, 9).data()), c.szShown) << c.szName << " in " << c.nRoom;
}

// A label drawn at (x, baseline): the cells of its characters, 9 x 15.
struct textBox {
  int nLeft, nTop, nRight, nBottom;
  std::string soText;
};

// The depth labels and lines of the calls recorded.
void readScale(const std::vector<std::string>& aCalls, const std::string& soColor, std::vector<textBox>& aLabels,
               std::vector<std::array<int, 4>>& aLines) {
  for (const std::string& so : aCalls) {
    std::istringstream in(so);
    std::string soKind, soColorOf;
    in >> soKind >> soColorOf;
    if (soColorOf != soColor) continue;
    if (soKind == "string") {
      int x = 0, y = 0;
      std::string soText;
      in >> x >> y >> soText;
      aLabels.push_back({x, y - 15 + 1, x + 9 * static_cast<int>(soText.size()) - 1, y, soText});
    } else if (soKind == "line") {
      std::array<int, 4> a{};
      in >> a[0] >> a[1] >> a[2] >> a[3];
      aLines.push_back(a);
    }
  }
}

bool bLineCrosses(const std::array<int, 4>& l, const textBox& b) {
  const int x1 = std::min(l[0], l[2]), x2 = std::max(l[0], l[2]);
  const int y1 = std::min(l[1], l[3]), y2 = std::max(l[1], l[3]);
  return x1 <= b.nRight && x2 >= b.nLeft && y1 <= b.nBottom && y2 >= b.nTop;
}

// The depth scale of each row, over several maximum depths, band heights
// (zoomed in and out) and with or without lines across the window: every
// label lies wholly within its row and below the window's top, none
// overlaps another or has a line through it, and the top of the scale
// is labelled.
TEST(AssemblyViewLabels, DepthScaleLabelsAreWholeInTheirRowWithNoLineThroughThem) {
  const struct {
    int nMaxDepth, nBand;
    bool bLinesAcross;
    const char* szTop;  // the top label
  } aCases[] = {
      {300, 100, true, "300"}, {300, 100, false, "300"}, {300, 150, true, "300"},
      {301, 100, true, "300"}, {7, 100, true, "6"},      {100000, 225, true, "100,000"},
      {300, 40, true, "300"},
      // band 0: zoomed out to the limit
      {300, 0, true, "300"}, {7, 0, false, "6"}, {100000, 0, true, "100,000"},
  };
  layoutView settingsUp({10000});
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const int nSavedMax = pCP->nAssemblyViewMaxReadDepth_;
  const bool bSavedLines = pCP->bAssemblyViewDepthScaleHorizontalLines_;
  for (const auto& c : aCases) {
    SCOPED_TRACE(std::to_string(c.nMaxDepth) + " over " + std::to_string(c.nBand) + " pixels");
    layoutView v({10000, 9000});
    assemblyView& view = v.view_;
    pCP->nAssemblyViewMaxReadDepth_ = c.nMaxDepth;
    pCP->bAssemblyViewDepthScaleHorizontalLines_ = c.bLinesAcross;
    view.nPixelsAboveContigBar_ = c.nBand;
    if (c.nBand == 0) {
      view.nPixelsAboveContigBar_ = 100;
      for (int n = 0; n < 30; ++n) view.userZoomed(2);
    }
    view.pGuiColorTextScale_ = pMakeHeadlessColor("black", "black");
    for (int s = 0; s < 2; ++s) {
      SCOPED_TRACE("row " + std::to_string(s));
      pHeadless(&view)->aCalls_.clear();
      view.drawReadDepthScaleForOneScaffold(s);
      std::vector<textBox> aLabels;
      std::vector<std::array<int, 4>> aLines;
      readScale(pHeadless(&view)->aCalls_, "black/black", aLabels, aLines);
      ASSERT_GE(aLabels.size(), 2u);
      EXPECT_EQ(aLabels.front().soText, "0");
      EXPECT_EQ(aLabels.back().soText, c.szTop);
      const int nRowTop = view.nGetTopOfScaffold(s);
      for (size_t n = 0; n < aLabels.size(); ++n) {
        const textBox& b = aLabels[n];
        EXPECT_GE(b.nTop, std::max(0, nRowTop)) << b.soText;
        EXPECT_LT(b.nBottom, nRowTop + view.nGetRowHeight()) << b.soText;
        // above the bar, not over it
        EXPECT_LT(b.nBottom, nRowTop + view.nPixelsAboveContigBar_) << b.soText;
        if (n > 0) {
          EXPECT_LT(b.nBottom, aLabels[n - 1].nTop) << b.soText;
        }
        for (const auto& l : aLines)
          EXPECT_FALSE(bLineCrosses(l, b)) << b.soText << ": line " << l[0] << "," << l[1] << " " << l[2] << "," << l[3];
      }
      // a line for each label, reaching the window's edge when so set
      int nAcross = 0;
      for (const auto& l : aLines) nAcross += l[2] == 1000;
      EXPECT_EQ(nAcross, c.bLinesAcross ? static_cast<int>(aLabels.size()) : 0);
    }
  }
  pCP->nAssemblyViewMaxReadDepth_ = nSavedMax;
  pCP->bAssemblyViewDepthScaleHorizontalLines_ = bSavedLines;
}

}  // namespace
