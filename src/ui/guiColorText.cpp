/*
 * Colour records that turn colour names or an RGB triple into two X graphics contexts, one drawing
 * foreground on background and one with the two exchanged. Constructors only store the request.
 * finishInit allocates the colours in the application's colormap_ and creates both contexts on
 * first use; changeLineWidth calls it itself. Allocation failures throw exceptions, and the
 * destructor frees the contexts only when they were made and the application object exists.
 */
#include "guiColorText.h"

#include <utility>

#include "guiApp.h"
#include "soFormat.h"
#include "vek_exception.h"

namespace {

// Builds the text of the exception thrown when a named colour cannot be allocated, with the
// culprit word inserted as given.
RWCString soAllocationFailure(const RWCString& soColorName, const char* szCulprit) {
  RWCString so("Could not allocate colormap entry for color \"");
  so += soColorName;
  so += "\".";
  so += "This may be due to a spelling error in your color name.  Or this may be because "
        "some other application is a ";
  so += szCulprit;
  so += ".  ";
  so += "If it is netscape, run netscape via netscape -install\n";
  return so;
}

// Clamps a colour channel to 0–255: -5 gives 0, and 300 gives 255.
unsigned short usChannel(int n) {
  if (n < 0) n = 0;
  if (n > 255) n = 255;
  return static_cast<unsigned short>(n);
}

}  // namespace

GuiColorText::GuiColorText(const RWCString& soForeground, const RWCString& soBackground)
    : soForegroundColorName_(soForeground), soBackgroundColorName_(soBackground) {}

GuiColorText::GuiColorText(XFontStruct* pFont, const RWCString& soForeground,
                           const RWCString& soBackground, const XGCValues& xgcValues,
                           unsigned long ulValueMask)
    : pFont_(pFont),
      soForegroundColorName_(soForeground),
      soBackgroundColorName_(soBackground),
      xgcValues_(xgcValues),
      ulValueMask_(ulValueMask) {}

GuiColorText::GuiColorText(int nRed, int nGreen, int nBlue)
    : usRed_(usChannel(nRed)), usGreen_(usChannel(nGreen)), usBlue_(usChannel(nBlue)) {}

GuiColorText::~GuiColorText() {
  GuiApp* pApp = GuiApp::pGetGuiApp();
  if (!bInitialized_ || !pApp) return;
  Display* pDisplay = XtDisplay(pApp->widGetTopLevel());
  XFreeGC(pDisplay, gc_);
  XFreeGC(pDisplay, gcReverse_);
}

void GuiColorText::finishInit() {
  if (bInitialized_) return;
  GuiApp* pApp = GuiApp::pGetGuiApp();
  VEK_ASSERT(pApp != nullptr);
  Display* pDisplay = XtDisplay(pApp->widGetTopLevel());
  Window window = XtWindow(pApp->widGetTopLevel());
  // Before the top-level shell is realized it has no window, so the root window of its screen
  // serves for creating the contexts.
  if (!window) window = RootWindowOfScreen(XtScreen(pApp->widGetTopLevel()));

  // A null foreground name marks a record built from RGB values.
  if (!soForegroundColorName_.isNull()) {
    XColor exact, screen;
    if (!XAllocNamedColor(pDisplay, pApp->colormap_, soForegroundColorName_.data(), &screen,
                          &exact))
      throw SysRequestFailed(soAllocationFailure(soForegroundColorName_, "hog"));
    xgcValues_.foreground = screen.pixel;
    if (!XAllocNamedColor(pDisplay, pApp->colormap_, soBackgroundColorName_.data(), &screen,
                          &exact))
      throw SysRequestFailed(soAllocationFailure(soBackgroundColorName_, "pig"));
    xgcValues_.background = screen.pixel;
  } else {
    XColor color{};
    // Scales 0–255 to the X range 0–65535: 255 × 257 = 65535, and 128 × 257 = 32896.
    color.red = static_cast<unsigned short>(static_cast<float>(usRed_) * 257.0f);
    color.green = static_cast<unsigned short>(static_cast<float>(usGreen_) * 257.0f);
    color.blue = static_cast<unsigned short>(static_cast<float>(usBlue_) * 257.0f);
    color.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(pDisplay, pApp->colormap_, &color)) {
      RWCString so;
      so += soFormat("XAllocColor failed using RGB = %d,%d,%d\n(File 'guiColorText', line %d)",
                      usRed_, usGreen_, usBlue_, __LINE__);
      throw InputDataError(so);
    }
    // An RGB record uses one colour as both foreground and background, so its two contexts draw
    // alike.
    xgcValues_.foreground = color.pixel;
    xgcValues_.background = color.pixel;
  }

  // Foreground, background and font are always set, on top of any mask the caller gave. A record
  // without a font takes the editor font.
  const unsigned long ulMask = ulValueMask_ | GCForeground | GCBackground | GCFont;
  if (!pFont_) pFont_ = pApp->pFontStruct_;
  xgcValues_.font = pFont_->fid;
  gc_ = XCreateGC(pDisplay, window, ulMask, &xgcValues_);
  std::swap(xgcValues_.foreground, xgcValues_.background);
  gcReverse_ = XCreateGC(pDisplay, window, ulMask, &xgcValues_);
  bInitialized_ = true;
}

// Only gc_ gets the new width; gcReverse_ keeps its own.
void GuiColorText::changeLineWidth(int nWidth) {
  finishInit();
  XGCValues values{};
  values.line_width = nWidth;
  XChangeGC(XtDisplay(GuiApp::pGetGuiApp()->widGetTopLevel()), gc_, GCLineWidth, &values);
}

// The factory that GuiApp::saveColors passes to makeColorModes.
GuiColorText* pMakeGuiColorText(const RWCString& soForeground, const RWCString& soBackground) {
  return new GuiColorText(soForeground, soBackground);
}
