#ifndef BVALIGNEDREADS_H
#define BVALIGNEDREADS_H

// The model of one "Reads vs Reference" window: one reference sequence,
// the BAM files that hold it, the visible range (left edge and bases per
// pixel) and three graphs with one value per pixel column: read depth,
// depth of improperly paired reads and the per cent of reads that disagree
// with the reference. It decides what is shown and asks its window layer
// (bvAlignedReadsView) to draw it; the -findBamProblems mode uses it
// without a window, for its BAM files and bases only.

#include <memory>
#include <vector>

#include "filename.h"
#include "popupMessages.h"
#include "rwcstring.h"
#include "rwtvalorderedvector.h"
#include "rwtvalvector.h"

class bamInputFile;
class bamView;
class bvGotoItem;
class bvGotoList;
class bvScanHandles;

// What the model asks of its window. The Motif window implements it; tests
// record the calls.
class bvAlignedReadsView {
 public:
  virtual ~bvAlignedReadsView() = default;
  virtual void erase() = 0;
  virtual void drawReadDepth(const RWTValVector<int>& aReadDepthAtPixel, bool bJustPart,
                             int nPixelStart, int nPixelEnd) = 0;
  virtual void drawInconsistentReadPairDepth(const RWTValVector<int>& aDepthAtPixel, bool bJustPart,
                                             int nPixelLeft, int nPixelRight) = 0;
  virtual void drawVerticalScale() = 0;
  virtual void drawHorizontalScaleLine() = 0;
  virtual void drawScaleTick(int nRefPos, char cKind, int& nLastLabelRightPixel) = 0;
  virtual void drawDiscrepanciesScale() = 0;
  virtual void drawDiscrepancies(const RWTValVector<unsigned char>& aPerCentAtPixel) = 0;
  virtual void drawKeys() = 0;
  virtual void drawPositionBox(const RWCString& soText) = 0;
  virtual RWCString soGetPositionBox() = 0;
  virtual void drawCursorAtRefPos(int nRefPos) = 0;
  // The drawing area's width in pixels.
  virtual int nGetPixelWidth() = 0;
  // The pointer's column at the last button press or release.
  virtual int nGetPointerX() = 0;
  // The application font's average character width.
  virtual int nGetCharWidth() = 0;
  // The window's shell, the parent of its message boxes.
  virtual Widget widGetShell() = 0;
};

// A mate of an improperly paired read.
struct referenceAndPosition {
  int nReferenceId = 0;  // the mate's reference id in the BAM header
  int nPosition = 0;     // the mate's 1-based position
  int nFlags = 0;        // the read's flag word
  bool operator<(const referenceAndPosition& o) const {
    return nReferenceId < o.nReferenceId ||
           (nReferenceId == o.nReferenceId && nPosition < o.nPosition);
  }
};

// A cluster of mates.
struct referenceInterval {
  int nReferenceId = 0;
  int nStart = 0;
  int nEnd = 0;
  int nNumberOfMates = 0;
};

class bvAlignedReads {
 public:
  // Makes, builds and shows the window layer of a model (installed by the
  // windows); null when this program has none.
  static bvAlignedReadsView* (*pfnMakeWindowLayer_)(bvAlignedReads* pModel);

  bvAlignedReadsView* pGuiBVAlignedReads_ = nullptr;
  bamView* pBamView_;
  int nReferenceIndex_;
  RWCString soReferenceName_;
  FileName filReferenceFasta_;
  // Upper case after one leading blank: index p holds position p.
  RWCString soReferenceBases_;
  long lReferenceLength_ = 0;
  RWTValOrderedVector<int> aBamFilesForThisReference_;
  int nLeftEdgeReferencePosition_ = 1;
  double dBasesPerPixel_ = 1000.0;
  RWTValVector<int> aReadDepthAtGroupOfBases_;
  RWTValVector<int> aInconsistentReadPairDepthAtGroupOfBases_;
  RWTValVector<int> aReadDepthAtPixel_;
  RWTValVector<int> aInconsistentReadPairDepthAtPixel_;
  RWTValVector<unsigned char> aMaxPerCentReadsDiscrepantAtPixel_;
  bool bBusyDrawing_ = true;
  int nBasesPerScaleTick_ = 1;
  float fZoomFactor_ = 3.0f;
  int nMateClusterWidth_ = 1000;
  bool bCursorSet_ = false;
  int nCursorReferencePosition_ = 0;
  bool bCursorDrawn_ = false;

  bvAlignedReads(int nReferenceIndex, const RWCString& soReferenceName, const FileName& filFasta,
                 bamView* pBamView);
  // Leaves the BAM view's list of windows and deletes the window layer.
  ~bvAlignedReads();
  bvAlignedReads(const bvAlignedReads&) = delete;
  bvAlignedReads& operator=(const bvAlignedReads&) = delete;

  void deleteIfOK();
  void doIt();
  void checkBamFilesForThisReferenceSequence();
  void getReferenceSequences(int nBamFile, RWTValOrderedVector<RWCString>& aNames);
  void readReferenceSequence();
  void initialize();
  void calculateReadDepth();
  void drawEverything(bool bUnused, bool bRecalculate);
  void maybeDrawEverything(bool bUnused, bool bRecalculate);
  void userResizedWindow();
  int nCalculateBasesPerScaleTick();
  void drawHorizontalScale();
  void drawPositionBox();
  void gotoPositionInBox();
  void userPushedMove(float fFraction);
  void zoomInAboutPointer();
  void zoomOutAboutPointer();
  void zoom(float fFactor);
  void zoomToBaseLevel();
  void keepReferenceInWindow();
  void gotoGotoItem(bvGotoItem* pItem);
  void scrollToRefPosInCenter(int nRefPos);
  void scrollAndMoveCursor(int nRefPos);
  void moveCursor(int nRefPos);
  void blinkCursor(bool bOn);
  void clusterInconsistentMates(int n1Left, int n1Right, bvGotoList* pList);
  void addRegion(int n1Left, int n1Right);

  int nGetPixelWidth() const;
  int nGetRefPosFromPixelX(int nPixelX) const;
  int nGetWindowBasesWide() const;
  int nGetRightEdgeReferencePosition() const;
  // The last position of the reference.
  int nGetLastPosition() const { return soReferenceBases_.length() - 1; }
  // Handles of the BAM files for the threads of the scans, kept for later
  // scans.
  bvScanHandles& scanHandles();

 private:
  void showMessage(const RWCString& soText);
  void recordView();
  // Handles of the reference's BAM file for the threads of the overview's
  // scan, opened (with the file's index) once and kept for later redraws.
  std::unique_ptr<bvScanHandles> pScanHandles_;
};

#endif
