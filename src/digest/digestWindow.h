#ifndef DIGESTWINDOW_H
#define DIGESTWINDOW_H

// The "Display Digests" window without its widgets: the virtual gel (bands
// of measured and predicted fragments, the size scale, zoom and scrolling,
// the marks under the pointer and fixed by a click), the fragment list
// beside it, the text report, the jump to an aligned reads window, and the
// window's place in the application's list of digest windows. What it
// decides to show goes to the virtual operations, which guiDisplayDigest
// turns into X calls (and the tests record).

#include <vector>

#include "displayDigest.h"
#include "rwcstring.h"

// One band of one column of the gel: the fragments drawn on one pixel row.
class visibleLineForRestrictionFragments {
 public:
  int nPixelYTop_ = 0;
  int nPixelY_ = 0;
  int nPixelYBottom_ = 0;
  std::vector<restrictionFragment*> aFragments_;  // not owned

  enum eColor { IN_CONTIG, ON_TOP_OF_EACH_OTHER, PAIR_TOO_FAR_APART, SCALE };
  // Red when a fragment is a problem, purple when several share the row,
  // black otherwise.
  eColor eGetColor() const;
  bool bAllFragmentsAreVector() const;
  bool bSomeFragmentIsGapSpanning() const;
};

// One drawing step on the gel's drawing area.
struct gelDrawing {
  enum eKind { CLEAR_ALL, CLEAR_AREA, LINE, LINES, FILL_POLYGON, STRING };
  eKind kind = LINE;
  visibleLineForRestrictionFragments::eColor color = visibleLineForRestrictionFragments::SCALE;
  std::vector<int> aCoords;  // x, y pairs; for CLEAR_AREA x, y, width, height
  RWCString soText;          // STRING: drawn with its baseline at the point
};

class digestProblemNavigator;

class digestWindow : public displayDigest {
 public:
  enum { ACTUAL_COLUMN = 1, PREDICTED_COLUMN = 2 };
  enum eZoom { ZOOM_IN, ZOOM_OUT, ZOOM_ORIG };

  int nMinGelPosition_ = 0;
  int nGelPositionAtTopOfGelWindow_ = 0;
  float fPixelsPerGelPosition_ = 0.3f;
  bool bWindowCreated_ = false;
  std::vector<visibleLineForRestrictionFragments> aVisibleLinesForPredictedFragments_;
  std::vector<visibleLineForRestrictionFragments> aVisibleLinesForActualFragments_;
  restrictionFragment* pTempActualFragment_ = nullptr;
  restrictionFragment* pTempPredictedFragment_ = nullptr;
  restrictionFragment* pPermActualFragment_ = nullptr;
  restrictionFragment* pPermPredictedFragment_ = nullptr;
  // the application font's average character width and ascent
  int nCharWidth_ = 8;
  int nAscent_ = 12;
  // the problems navigators made for this window; each leaves the list
  // when it goes, and is told when the window goes first
  std::vector<digestProblemNavigator*> apNavigators_;

  digestWindow();
  ~digestWindow() override;

  // Stores the choices and the lowest gel position the window shows.
  void createWindow(const RWTValOrderedVector<RWCString>& aEnzymeNames,
                    const RWTValOrderedVector<RWCString>& aEnzymeBases, bool bDigestPartOfClone,
                    const RWCString& soContigMap, int nLeftmostContigStartPos, int nRightmostContigEndPos);
  // The search of every enzyme; then the window enters the application's
  // list and shows the first digest.
  void doSearch();

  // ---- the gel ----
  void setMinGelPosition();
  int nGetMaxGelPosition();
  int nGetGelPositionAtBottomOfGelWindow();
  int nGetPixelYFromGelPosition(float fPosition);
  int nGetPixelYFromRestrictionFragmentSize(int nSize);
  bool bCouldGetFragmentSizeFromPixelY(int nPixelY, int& nSize);
  void displayGelWindow();
  void clearGelWindow();
  void calculateInitialZoomFactor();
  void userPushedZoomInOrOut(eZoom eWhich);
  void zoomInForNavigate();
  void setScrollBar();
  void adjustScrollBarWhenZoom();
  void gelScrollBarMoved(int nValue);
  void scrollGel(float fGelPosition);
  static void expandVisibleLines(std::vector<visibleLineForRestrictionFragments>& aBands);
  const visibleLineForRestrictionFragments* pGetVisibleLineForActualRestrictionFragments(int nPixelY) const;
  const visibleLineForRestrictionFragments* pGetVisibleLineForPredictedRestrictionFragments(int nPixelY) const;
  const visibleLineForRestrictionFragments* pGetVisibleLineFromRestrictionFragment(const restrictionFragment* p);
  void getFragmentsAtPosition(int nX, int nY, restrictionFragment*& pActual, restrictionFragment*& pPredicted);
  void pointerMoved(int nX, int nY);
  void userClicked(int nX, int nY);
  void drawVisibleLine(int nColumn, bool bPermanent);
  void drawTempVisibleLines();
  void drawPermVisibleLines();
  void clearTempVisibleLines();
  void clearPermVisibleLines();
  void clearLineIndicator(int nColumn, bool bPermanent);
  void clearLineIndicator2(int nColumn, int nPixelY);
  void highlightFragment(restrictionFragment* pFragment) override;
  void highlightContigMapForFragment(restrictionFragment* pFragment);
  // The aligned reads window at the left (1) or right (2) end of the
  // fragment of the selected list line.
  void gotoEnd(int nEnd);

  // ---- the list and the text report ----
  void sortChanged(bool bByPosition);
  void updateTextDisplay();
  void highlightTextWindowLineForPredictedFragment(restrictionFragment* pFragment);
  RWCString soGetTextOutput();
  void showTextOutput();
  void tellAssemblyView();

  // ---- what the widgets do (nothing without widgets) ----
  virtual int nGetGelWindowPixelHeight() { return 400; }
  virtual void draw(const gelDrawing&) {}
  virtual void setScrollBarValues(int /*nMax*/, int /*nMin*/, int /*nIncrement*/, int /*nSliderSize*/,
                                  int /*nPageIncrement*/, bool /*bRange*/) {}
  virtual void setScrollBarValue(int) {}
  virtual void setEnzymeBasesText(const RWCString&) {}
  virtual void setComplVectorLabel(const char*) {}
  virtual void setListItems(const std::vector<RWCString>&) {}
  // the 1-based positions of the selected list lines
  virtual std::vector<int> aGetSelectedListPositions() { return {}; }
  virtual void getListTopAndVisibleCount(int& nTop, int& nVisible) {
    nTop = 1;
    nVisible = 45;
  }
  virtual void setListTop(int) {}
  virtual void selectListPosition(int) {}
  virtual void deselectAllListLines() {}
  virtual void setContigMapText(const RWCString&, int /*nHighlightStart*/, int /*nHighlightEnd*/) {}
  virtual void showTextWindow(const RWCString& /*soTitle*/, const RWCString& /*soText*/) {}
  virtual void showError(const RWCString&) {}

 protected:
  void showCurrentDigest() override;
  void showComplementedVector() override;

 private:
  void buildBands(const RWTPtrOrderedVector<restrictionFragment>& aFragments,
                  std::vector<visibleLineForRestrictionFragments>& aBands);
  void drawScale();
  void drawScaleTickForFragmentSize(int nSize);
  bool bCouldGetBottomScaleTickFragmentSize(int& nPower, int& nMultiple, int& nPixelY);
  void line(visibleLineForRestrictionFragments::eColor color, int x1, int y1, int x2, int y2);
  void text(visibleLineForRestrictionFragments::eColor color, int x, int y, const RWCString& so);
  restrictionFragment*& pMark(int nColumn, bool bPermanent);
  void forgetMarks();
};

#endif
