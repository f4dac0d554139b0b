// The colours of the X application object: the check of the default
// colormap at start-up, the private colormap, the fixed colour records and
// colour modes, the read-prefix colour cache and the light background.
#include <X11/Xresource.h>
#include <Xm/Xm.h>

#include "colorDefaults.h"
#include "guiApp.h"
#include "colorMode.h"
#include "guiColorText.h"
#include "sorvelResources.h"

// Hooks installed by higher layers; while a hook is null, changeDefaultToLightBackground skips it.
void (*GuiApp::pfnLightBackgroundForOpenWindows_)(GuiApp* pGuiApp) = nullptr;
void (*GuiApp::pfnReallocateTraceColors_)() = nullptr;

// Tests whether one colour name can be allocated in the default colormap, then frees the cell
// again, so only the answer remains. Once the flag is false the test is skipped: with names A, B
// and C where B fails, C is never tried.
void GuiApp::justCheckColormap(const RWCString& soColorName, bool& bDefaultColormapIsEnough) {
  if (!bDefaultColormapIsEnough) return;
  Display* pDisplay = pGetDisplay();
  Colormap cmap = DefaultColormap(pDisplay, DefaultScreen(pDisplay));
  XColor screen, exact;
  if (!XAllocNamedColor(pDisplay, cmap, soColorName.data(), &screen, &exact)) {
    bDefaultColormapIsEnough = false;
    return;
  }
  XFreeColors(pDisplay, cmap, &screen.pixel, 1, 0);
}

// Decides whether the default colormap can hold the colours the windows need, and builds the fixed
// colour records. The configured colours are allocated one by one until the first one fails, and
// the rest are then skipped. The records below only store colour names. Their cells and graphics
// contexts are made later by GuiColorText::finishInit in colormap_, so setUpColormap must choose
// colormap_ before any record is first drawn with.
void GuiApp::saveColors(bool& bDefaultColormapIsEnough) {
  ColorDefaults* pColors = pMakeColorDefaults(sorvelResources::pCurrentResources_);
  Display* pDisplay = pGetDisplay();
  Colormap cmap = DefaultColormap(pDisplay, DefaultScreen(pDisplay));
  bDefaultColormapIsEnough = true;

  for (int n = 0; n < ColorDefaults::nNumberOfColors; ++n) {
    if (!bDefaultColormapIsEnough) continue;
    XColor screen, exact;
    // Cells that succeed stay allocated: the windows use these colours.
    if (!XAllocNamedColor(pDisplay, cmap, pColors->soColor(n).data(), &screen, &exact))
      bDefaultColormapIsEnough = false;
  }
  // the colours the windows use besides the configured ones
  for (const char* szColor : {"Grey77", "Grey88", "Grey45", "Black", "seashell", "honeydew", "mint cream", "navy blue",
                              "coral", "RosyBrown", "dark salmon", "SlateGray3"})
    justCheckColormap(szColor, bDefaultColormapIsEnough);

  pGuiColorTextRestrictionFragmentPairTooFarApart_ =
      new GuiColorText(pColors->soColorRestrictionFragmentPairTooFarApart_, "black");
  pGuiColorTextUnmatchedRestrictionFragment_ =
      new GuiColorText(pColors->soColorUnmatchedRestrictionFragment_, "black");
  pGuiColorTextRestrictionFragmentInContig_ =
      new GuiColorText(pColors->soColorRestrictionFragmentInContig_, "black");
  pGuiColorTextRestrictionFragmentPartlyOffContig_ =
      new GuiColorText(pColors->soColorRestrictionFragmentPartlyOffContig_, "black");
  pGuiColorTextRestrictionFragmentEntirelyOffContig_ =
      new GuiColorText(pColors->soColorRestrictionFragmentEntirelyOffContig_, "black");
  pGuiColorTextActualGelRestrictionFragment_ =
      new GuiColorText(pColors->soColorActualGelRestrictionFragment_, "black");
  pGuiColorTextRestrictionDigestScale_ =
      new GuiColorText(pColors->soColorRestrictionDigestScale_, "black");
  pGuiColorTextRestrictionDigestCursorIndicator_ =
      new GuiColorText(pColors->soColorRestrictionDigestCursorIndicator_, "black");
  pGuiColorTextRestrictionFragmentsOnTopOfEachOther_ =
      new GuiColorText(pColors->soColorRestrictionFragmentsOnTopOfEachOther_, "black");
  // Unlike the fixed records above, the default read-prefix record draws on white.
  pGuiColorTextReadPrefixDefault_ = new GuiColorText(pColors->soColorReadPrefixDefault_, "white");

  // The colour modes get their records through pMakeGuiColorText, so they too allocate their
  // colours later, in colormap_.
  makeColorModes(pMakeGuiColorText);
}

// With enough room the default colormap is used. Otherwise a private colormap with no cells
// allocated is created for the default visual, set on the top-level shell, and seeded from the
// default map.
void GuiApp::setUpColormap(bool bDefaultColormapIsEnough) {
  Display* pDisplay = pGetDisplay();
  const int nScreen = DefaultScreen(pDisplay);
  if (bDefaultColormapIsEnough) {
    colormap_ = DefaultColormap(pDisplay, nScreen);
    return;
  }
  colormap_ = XCreateColormap(pDisplay, RootWindow(pDisplay, nScreen),
                              DefaultVisual(pDisplay, nScreen), AllocNone);
  XtVaSetValues(widTopLevel_, XmNcolormap, colormap_, nullptr);
  copyABunchOfColormapCells();
}

// For each of pixels 0 to 99 of the default colormap, reads its RGB value and allocates the same
// colour in the private colormap_.
void GuiApp::copyABunchOfColormapCells() {
  Display* pDisplay = pGetDisplay();
  Colormap cmapDefault = DefaultColormap(pDisplay, DefaultScreen(pDisplay));
  for (unsigned long ulPixel = 0; ulPixel < 100; ++ulPixel) {
    XColor color{};
    color.pixel = ulPixel;
    XQueryColor(pDisplay, cmapDefault, &color);
    color.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(pDisplay, colormap_, &color);
  }
}

// Switches the drawing areas to a grey background. The lines go into the display's resource
// database, which the toolkit reads when widgets are created, so windows made from now on take
// them. The shared colour names for traces, arrow, consensus label and scale are changed to suit.
void GuiApp::changeDefaultToLightBackground() {
  static const char* const aszLightResources[] = {
      "sorvel*scaleDrawingArea.background: grey70",
      "sorvel*consensusDrawingArea.background: grey70",
      "sorvel*editableBasesDrawingArea.background: grey70",
      "sorvel*tagsDrawingArea.background: grey70",
      "sorvel*ombryCalledBasesDrawingArea.background: grey70",
      "sorvel*ABICalledBasesDrawingArea.background: grey70",
      "sorvel*tracesDrawingArea.background: grey70",
      "sorvel*contigwin.background: grey70",
      "sorvel*fixedDrawing.background: grey70",
      "sorvel*scaleNumbers.foreground: grey70",
      "sorvel*scaleGraphics.foreground: grey70"};
  XrmDatabase database = XtDatabase(pGetDisplay());
  for (const char* szLine : aszLightResources) XrmPutLineResource(&database, szLine);

  ColorDefaults* pColors = ColorDefaults::pGlobalColorDefaults_;
  pColors->soColorTracesA_ = "chartreuse";
  pColors->soColorTracesC_ = "royal blue";
  pColors->soColorTracesG_ = "Black";
  pColors->soColorTracesT_ = "Red";
  pColors->soColorSequencingDirectionArrow_ = "Blue";
  pColors->soColorConsensusLabel_ = "Blue";
  pColors->soColorConsensusLabelBackground_ = "Grey70";
  pColors->soColorScale_ = "Black";
  pColors->soColorScaleBackground_ = "Grey70";

  // Trace colour records are remade from the new names before the open windows are told to change.
  if (pfnReallocateTraceColors_) pfnReallocateTraceColors_();
  if (pfnLightBackgroundForOpenWindows_) pfnLightBackgroundForOpenWindows_(this);
}

// Case-insensitive lookup: the name is lowercased and compared with the cached names, which are
// stored lowercased. The two vectors stay index-aligned, so a match at index n gives the record at
// n.
bool GuiApp::bGetGuiColorTextForReadPrefixByColor(GuiColorText*& pGuiColorText,
                                                  const RWCString& soColorName) {
  const RWCString soLower = soColorName.returnToLower();
  for (int n = 0; n < aReadPrefixColorNames_.length(); ++n) {
    if (aReadPrefixColorNames_[n] == soLower) {
      pGuiColorText = apGuiColorTextForReadPrefix_[n];
      return true;
    }
  }
  return false;
}

// Returns the cached record for the colour, or creates one with a white background and caches it
// under the lowercased name, so "Red" and "red" share one record.
GuiColorText* GuiApp::pGetGuiColorTextForReadPrefixColor(const RWCString& soColorName) {
  GuiColorText* pFound = nullptr;
  if (bGetGuiColorTextForReadPrefixByColor(pFound, soColorName)) return pFound;
  const RWCString soLower = soColorName.returnToLower();
  GuiColorText* pNew = new GuiColorText(soLower, "white");
  apGuiColorTextForReadPrefix_.append(pNew);
  aReadPrefixColorNames_.append(soLower);
  return pNew;
}
