#ifndef ASSEMBLYVIEWDISPLAY_H
#define ASSEMBLYVIEWDISPLAY_H

// What the assembly view (assemblyView) asks of its screen layer: the size
// of its drawing area and the font's character size, the scroll bars, the
// message line, the labels of its menu items, its popup menu and the
// drawing primitives. The view decides everything that is drawn; the Motif
// layer (GuiAssemblyView) turns these calls into X calls, and a layer
// without a display records them for the tests and the benchmark.

#include <vector>

#include "rwcstring.h"

class assemblyView;
class GuiColorText;
typedef struct _WidgetRec* Widget;

// One point of a polyline in the drawing area: 16-bit coordinates, as the X
// protocol carries them.
struct viewPoint {
  short x = 0;
  short y = 0;
};

// A coordinate narrowed to 16 bits: values outside the range are clipped to
// its ends, never wrapped round.
short sClipToShort(long long n);
viewPoint viewPointClipped(long long x, long long y);
// A run of pixels from nStart, nLength long, cut to what 16-bit coordinates
// can carry: both ends are clipped (not the start alone), so a rectangle
// that begins far left of the window still ends where it should. The
// length comes out 0 when nothing of the run is left.
void clipSpanToShort(long long nStart, long long nLength, short& sStart, unsigned& nClippedLength);

// What one scroll bar is given.
struct viewScrollBar {
  int nMinimum = 0;
  int nMaximum = 1;
  int nValue = 0;
  int nSliderSize = 1;
  int nIncrement = 1;
  int nPageIncrement = 1;
};

// The menu items whose labels the view changes.
enum eViewMenuItem {
  eHideOrShowTagsItem,
  eDigestFragmentsItem,
  eGotoAlignedReadsItem,
};

class assemblyViewDisplay {
 public:
  assemblyView* pView_;
  // The view's shell, the parent of its message boxes (null without a
  // display: the boxes then go to the application).
  Widget widTopLevel_ = nullptr;
  // The width and height in pixels of one character of the font.
  int nCharWidth_ = 9;
  int nCharHeight_ = 15;

  explicit assemblyViewDisplay(assemblyView* pView) : pView_(pView) {}
  virtual ~assemblyViewDisplay() = default;
  assemblyViewDisplay(const assemblyViewDisplay&) = delete;
  assemblyViewDisplay& operator=(const assemblyViewDisplay&) = delete;

  // ---- the window ----
  // A colour record of two colour names, owned by the display (it lives as
  // long as the display does).
  virtual GuiColorText* pMakeColor(const RWCString& soForeground, const RWCString& soBackground) = 0;
  virtual int nGetDrawingAreaWidth() const = 0;
  virtual int nGetDrawingAreaHeight() const = 0;
  // The shell appears; with bBusy the "Please wait..." box and the busy
  // cursor are shown until showBusy(false).
  virtual void popUp() = 0;
  virtual void showBusy(bool bBusy) = 0;
  // The window is complete: drawing, pointer and exposure handlers may run.
  virtual void windowComplete() = 0;
  virtual void raiseWindow() = 0;
  virtual void setMessageLine(const RWCString& soText) = 0;
  virtual void setHorizontalScrollBar(const viewScrollBar& bar, bool bSetValue) = 0;
  virtual void setVerticalScrollBar(const viewScrollBar& bar, bool bSetValue) = 0;
  virtual void setMenuItemLabel(eViewMenuItem eItem, const RWCString& soLabel) = 0;
  // The text typed in the "Contig Name" field.
  virtual RWCString soGetContigNameField() = 0;
  // Shows the click popup menu at the last button press.
  virtual void showClickPopupMenu() = 0;
  // Waits until the window is on the screen, then sleeps (the flash of a
  // found contig's label).
  virtual void waitUntilVisibleAndSleep(int nSeconds) = 0;
  virtual void flush() = 0;
  // The documentation text in a text window, with the 13 characters at
  // nHighlightAt selected and scrolled to (none when it is negative).
  virtual void showDocumentation(const RWCString& soText, int nHighlightAt) = 0;

  // ---- drawing in the drawing area ----
  virtual void clearDrawingArea() = 0;
  // In the record's foreground colour, or in its background colour.
  virtual void fillRectangle(GuiColorText* pColor, bool bBackground, int nX, int nY, int nWidth, int nHeight) = 0;
  virtual void drawRectangle(GuiColorText* pColor, int nX, int nY, int nWidth, int nHeight) = 0;
  virtual void drawLine(GuiColorText* pColor, int nX1, int nY1, int nX2, int nY2) = 0;
  virtual void drawLines(GuiColorText* pColor, const std::vector<viewPoint>& aPoints) = 0;
  virtual void fillPolygon(GuiColorText* pColor, const std::vector<viewPoint>& aPoints) = 0;
  // Letters with their background: the record's colours, or reversed.
  virtual void drawImageString(GuiColorText* pColor, bool bReverse, int nX, int nY, const RWCString& soText) = 0;
  virtual void drawString(GuiColorText* pColor, int nX, int nY, const RWCString& soText) = 0;
};

#endif
