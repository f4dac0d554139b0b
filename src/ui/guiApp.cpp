/*
 * Sets up and runs the program's X Toolkit and Motif front end. The single GuiApp instance is
 * reachable through pGlobalGuiApp_. Its constructor installs the message-box hooks, initialises
 * the toolkit with fallback resources, sets up colours and the colormap, measures the editor font,
 * chooses a small font, and optionally has a main window built through an installed function.
 * After that, makeVisible realises the shell and mainLoop dispatches events forever. Along the way
 * it drives cursor blinking with a repeating timer, owns the primary selection for pasting, and
 * offers format-string popups and a nested wait loop.
 */
#include "guiApp.h"

#include <X11/IntrinsicP.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <Xm/Xm.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>

#include "guiDecisionBox.h"
#include "guiFileSelector.h"
#include "guiQuestions.h"
#include "guiShellPolicy.h"
#include "guiUtilities.h"
#include "soFormat.h"
#include "sorvelParameters.h"

// The function pointers are filled in by higher layers, and each use checks for null first.
GuiApp* GuiApp::pGlobalGuiApp_ = nullptr;
bool GuiApp::bGuiAppCreated_ = false;
void (*GuiApp::pfnBlinkAllCursors_)(bool bBlinkOn) = nullptr;
guiTopWindow* (*GuiApp::pfnMakeMainWindow_)(GuiApp* pGuiApp) = nullptr;
void (*GuiApp::pfnFocusMainWindow_)(guiTopWindow* pTopWindow) = nullptr;

namespace {

// Xt uses these defaults when no other resource source sets the value. The list ends with a null
// entry, which both XtAppInitialize and getFallbackResources rely on.
const char* aszFallbackResources[] = {
    "sorvel*font: -misc-fixed-medium-r-normal--15-140-75-75-c-90-iso8859-1",
    "sorvel*fontList: -misc-fixed-bold-r-normal--13-100-100-100-c-70-iso8859-1",
    "sorvel*foreground: Black",
    "sorvel*troughColor: Black",
    "sorvel*background: Grey77",
    "sorvel*topShadowColor: Grey88",
    "sorvel*bottomShadowColor: Grey45",
    "sorvel*shadowThickness: 2",
    "sorvel*mainwin.topShadowColor: Grey45",
    "sorvel*mainwin.bottomShadowColor: Grey88",
    "sorvel*scaleDrawingArea.background: black",
    "sorvel*consensusDrawingArea.background: black",
    "sorvel*editableBasesDrawingArea.background: black",
    "sorvel*tagsDrawingArea.background: black",
    "sorvel*ombryCalledBasesDrawingArea.background: black",
    "sorvel*ABICalledBasesDrawingArea.background: black",
    "sorvel*tracesDrawingArea.background: black",
    "sorvel*doubleClickInterval: 400",
    "sorvel*verticalScale.height: 18",
    "sorvel*horizontalScale.height: 18",
    "sorvel*verticalScale.value: 100",
    "sorvel*verticalScale.maximum: 400",
    "sorvel*verticalScale.minimum: 1",
    "sorvel*horizontalScale.value: 10",
    "sorvel*horizontalScale.maximum: 50",
    "sorvel*horizontalScale.minimum: 3",
    "sorvel*textfield.background: Grey70",
    "sorvel*textBox.fontList: -misc-fixed-medium-r-normal--15-140-75-75-c-90-iso8859-1",
    "sorvel*navtextfield*fontList: -misc-fixed-medium-r-normal--15-140-75-75-c-90-iso8859-1",
    "sorvel*navigator*fontList: -misc-fixed-medium-r-normal--15-140-75-75-c-90-iso8859-1",
    "sorvel.title: Sorvel Main Window",
    "sorvel*contigwin.background: black",
    "sorvel*scaleNumbers.foreground: black",
    "sorvel*scaleGraphics.foreground: black",
    "sorvel*fixedDrawing.background: black",
    nullptr};

struct appDataRecord {
  XFontStruct* pFont;
};
// XtGetApplicationResources fills this record from the resource database in the constructor;
// measureEditorFont reads it afterwards.
appDataRecord appData;

// The "font" resource is converted from a string to an XFontStruct pointer; its default is the
// empty string.
XtResource appResources[] = {
    {const_cast<char*>("font"), const_cast<char*>("Font"), const_cast<char*>(XtRFontStruct),
     sizeof(XFontStruct*), XtOffsetOf(appDataRecord, pFont), const_cast<char*>(XtRString),
     const_cast<char*>("")}};

// Timer intervals in milliseconds: cursors are shown for 900 ms and hidden for 100 ms.
const int nBlinkOnInterval = 900;
const int nBlinkOffInterval = 100;

// Widths are averaged over these sample strings. For a fixed-width font the integer average equals
// the width of each character.
const char szEditorFontSample[] = "gg**aaccttAGAACATGCTCCTTTAGCTC**GGAGAAGTTTGTTATTACG";
const char szSmallFontSample[] = "depth of improperly paired reads";

// An Xt timeout fires only once, so blinkAgain has to schedule the next one every time.
void xtBlinkCallback(XtPointer, XtIntervalId*) {
  guiRunInCallbackWrapper([] { GuiApp::pGetGuiApp()->blinkAgain(); });
}

// Converts the stored selection text for another client. Only two targets are supported: STRING
// and TARGETS, which lists those two. The function returns False for anything else, which refuses
// the request.
Boolean cbSelectionConversion(Widget w, Atom* pSelection, Atom* pTarget, Atom* pType,
                              XtPointer* pValue, unsigned long* pLength, int* pFormat) {
  Display* pDisplay = XtDisplay(w);
  const Atom atomTargets = XInternAtom(pDisplay, "TARGETS", False);
  if (*pTarget == XA_STRING) {
    char* aszList[1] = {const_cast<char*>(GuiApp::pGetGuiApp()->soSelectionText_.data())};
    XTextProperty property{};
    if (XmbTextListToTextProperty(pDisplay, aszList, 1, XStringStyle, &property) < 0)
      return False;
    // The value is allocated with XtMalloc because, with no done procedure registered, Xt frees it
    // with XtFree after the transfer. The extra byte holds a NUL that is not counted in the
    // length.
    char* pCopy = XtMalloc(static_cast<Cardinal>(property.nitems + 1));
    memcpy(pCopy, property.value, property.nitems);
    pCopy[property.nitems] = '\0';
    *pType = XA_STRING;
    *pFormat = 8;
    *pValue = pCopy;
    *pLength = property.nitems;
    // The property buffer comes from Xlib and is released with XFree once it has been copied.
    XFree(property.value);
    return True;
  }
  if (*pTarget == atomTargets) {
    Atom* pAtoms = reinterpret_cast<Atom*>(XtMalloc(2 * sizeof(Atom)));
    pAtoms[0] = atomTargets;
    pAtoms[1] = XA_STRING;
    *pType = XA_ATOM;
    *pFormat = 32;
    *pValue = pAtoms;
    *pLength = 2;
    return True;
  }
  return False;
}

// Losing ownership needs no action; the stored text simply stays until the next copy.
void cbLoseSelectionOwnership(Widget, Atom*) {}

// The pixel-size field of an X logical font name: the text between its 7th
// and 8th "-"; 0 when that field is empty or not a number.
int nPixelSizeOfFontName(const char* szName) {
  // Example: for "-misc-fixed-medium-r-normal--15-140-..." the seventh dash is the second one of
  // "--", so the field read is "15". A wildcard field such as "*" gives 0.
  int nDashes = 0;
  const char* p = szName;
  for (; *p && nDashes < 7; ++p)
    if (*p == '-') ++nDashes;
  if (nDashes < 7) return 0;
  const char* pEnd = strchr(p, '-');
  const size_t nFieldLength = pEnd ? static_cast<size_t>(pEnd - p) : strlen(p);
  // At most nine digits are accepted, so the int cannot overflow.
  if (nFieldLength == 0 || nFieldLength > 9) return 0;
  int nSize = 0;
  for (size_t n = 0; n < nFieldLength; ++n) {
    if (p[n] < '0' || p[n] > '9') return 0;
    nSize = nSize * 10 + (p[n] - '0');
  }
  return nSize;
}

}  // namespace

int nGetPixelSizeOfFontName(const char* szName) { return nPixelSizeOfFontName(szName); }

// Picks the name with the largest pixel size not above nSizeLimit, keeping the first name on ties.
// Example: sizes 13, 10 and 9 with a limit of 10 give index 1. Names whose size reads as 0 can
// still be chosen when nothing better fits. The result is -1 when no name fits.
int nChooseSmallFontIndex(const char* const* aszNames, int nNames, int nSizeLimit) {
  int nBest = -1;
  int nBestIndex = -1;
  for (int n = 0; n < nNames; ++n) {
    const int nSize = nPixelSizeOfFontName(aszNames[n]);
    if (nSize <= nSizeLimit && nSize > nBest) {
      nBest = nSize;
      nBestIndex = n;
    }
  }
  return nBestIndex;
}

void guiShowMessageBox(Widget parent, bool bError, const RWCString& soText);
void guiWithdrawMessageBoxes(const RWCString& soText);

GuiApp::GuiApp(const char* szApplicationClass, int nArgc, char** argv, bool bMakeMainWindow)
    : apGuiColorTextForReadPrefix_(0, ""), aReadPrefixColorNames_(0, "") {
  // A second construction ends the process with status 255.
  if (bGuiAppCreated_) {
    std::cerr << "Fatal program error:  GuiApp ctor called twice." << std::endl;
    exit(255);
  }
  bGuiAppCreated_ = true;
  // The global pointer is set before any toolkit call, so callbacks and pGetGuiApp work during the
  // rest of construction.
  pGlobalGuiApp_ = this;
  pfnShowMessageBox_ = guiShowMessageBox;
  pfnWithdrawMessageBoxes_ = guiWithdrawMessageBoxes;
  installPopupMessageHook();

  // This runs before XtAppInitialize, so the environment variable is already in place when the
  // toolkit starts.
  maybeSetXKeySymDB();

  // XtAppInitialize removes the options it recognises from argv and lowers the count, so it is
  // given a copy of the count.
  int nArgcCopy = nArgc;
  // A null argv is replaced by an empty, null-terminated list.
  static char* aszNoArguments[] = {nullptr};
  widTopLevel_ = XtAppInitialize(&appContext_, szApplicationClass, nullptr, 0, &nArgcCopy,
                                 argv ? argv : aszNoArguments,
                                 const_cast<String*>(aszFallbackResources), nullptr, 0);
  XtVaSetValues(widTopLevel_, XmNallowShellResize, True, nullptr);
  installShellPolicy(XtDisplay(widTopLevel_));
  installWindowInUseNoting(XtDisplay(widTopLevel_));
  leavePlacingToTheWindowManager(widTopLevel_);
  XtGetApplicationResources(widTopLevel_, &appData, appResources, XtNumber(appResources),
                            nullptr, 0);

  // saveColors clears the flag when the default colormap cannot hold the colours it needs;
  // setUpColormap then acts on that flag.
  bool bDefaultColormapIsEnough = true;
  saveColors(bDefaultColormapIsEnough);
  if (!bDefaultColormapIsEnough) {
    std::cout << "There is some other application that is a color hog.\n"
              << "It might be netscape\n"
              << "Sorvel can continue, but will use its own colormap\n"
              << "which will cause some flashing when moving the mouse\n"
              << "between different windows.  If you don't like this, \n"
              << "you should restart netscape as netscape -install \n"
              << "and then restart sorvel." << std::endl;
  }
  setUpColormap(bDefaultColormapIsEnough);

  // The fonts are measured only after XtGetApplicationResources has filled appData.
  measureEditorFont();
  chooseSmallFont();

  // The main window is made only when the caller asks for it and a maker has been installed.
  if (bMakeMainWindow && pfnMakeMainWindow_) pGuiTopWindow_ = pfnMakeMainWindow_(this);
}

void GuiApp::maybeSetXKeySymDB() {
  // An XKEYSYMDB already in the environment is left unchanged.
  if (getenv("XKEYSYMDB")) return;
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // Without a parameter object, two fixed paths are tried instead; the first that exists is used.
  const FileName filFirst = pCP ? pCP->filMaybeXKEYSYMDBPath_ : FileName("/usr/share/X11/XKeysymDB");
  const FileName filSecond =
      pCP ? pCP->filMaybeXKEYSYMDBPath2_ : FileName("/usr/X11R6/lib/X11/XKeysymDB");
  const FileName* pChosen = nullptr;
  if (filFirst.bFileByThisNameExists())
    pChosen = &filFirst;
  else if (filSecond.bFileByThisNameExists())
    pChosen = &filSecond;
  if (!pChosen) {
    std::cerr << "not setting XKEYSYMDB.  This is ok if you don't get any errors saying something "
                 "about \"Warning: translation table...\""
              << std::flush;
    return;
  }
  // The final argument 1 lets setenv overwrite any existing value.
  const int nResult = setenv("XKEYSYMDB", pChosen->data(), 1);
  VEK_ASSERT(nResult == 0);
  if (!getenv("XKEYSYMDB")) std::cerr << "tried but failed to set XKEYSYMDB" << std::flush;
}

void GuiApp::measureEditorFont() {
  pFontStruct_ = appData.pFont;
  // When no font resource was set, the font of the screen's default GC is queried instead.
  if (!pFontStruct_) pFontStruct_ = XQueryFont(pGetDisplay(), XGContextFromGC(
                                                   DefaultGCOfScreen(XtScreen(widTopLevel_))));
  int nDirection = 0, nAscent = 0, nDescent = 0;
  XCharStruct overall{};
  const int nSample = static_cast<int>(sizeof(szEditorFontSample) - 1);
  XTextExtents(pFontStruct_, szEditorFontSample, nSample, &nDirection, &nAscent, &nDescent,
               &overall);
  nFontAscent_ = pFontStruct_->ascent;
  nFontDescent_ = pFontStruct_->descent;
  nFontHeight_ = nFontAscent_ + nFontDescent_;
  // Integer division over the sample length gives the average character width.
  nFontWidth_ = overall.width / nSample;
  nFontLBearing_ = overall.lbearing;
}

void GuiApp::chooseSmallFont() {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const RWCString soPattern =
      pCP ? pCP->soSmallFont_ : RWCString("-misc-fixed-*-r-*--*-*-*-*-*-*-iso8859-*");
  const int nSizeLimit = pCP ? pCP->nSmallFontSize_ : 10;

  int nNames = 0;
  char** aszNames = XListFonts(pGetDisplay(), soPattern.data(), 100000, &nNames);
  // When no name matches the pattern, the editor font is reused as the small font.
  if (!aszNames || nNames == 0) {
    if (aszNames) XFreeFontNames(aszNames);
    std::cerr << "couldn't find small enough font so using larger font--that's ok" << std::endl;
    pSmallFontStruct_ = pFontStruct_;
  } else {
    const int nBestIndex = nChooseSmallFontIndex(aszNames, nNames, nSizeLimit);
    if (nBestIndex < 0) {
      XFreeFontNames(aszNames);
      RWCString so("could not find a font with pattern ");
      so += soPattern;
      // The message uses the location-last form.
      so += soFormat(" of size %d or smaller\n(File 'guiApp', line %d)", nSizeLimit, __LINE__);
      throw InputDataError(so);
    }
    // The chosen name is copied before XFreeFontNames releases the list it points into.
    const RWCString soChosen(aszNames[nBestIndex]);
    XFreeFontNames(aszNames);
    pSmallFontStruct_ = XLoadQueryFont(pGetDisplay(), soChosen.data());
    if (!pSmallFontStruct_) {
      RWCString so("XLoadQueryFont failed for font ");
      so += soChosen;
      so += soFormat("\n(File 'guiApp', line %d)", __LINE__);
      throw InputDataError(so);
    }
  }
  int nDirection = 0, nAscent = 0, nDescent = 0;
  XCharStruct overall{};
  const int nSample = static_cast<int>(sizeof(szSmallFontSample) - 1);
  XTextExtents(pSmallFontStruct_, szSmallFontSample, nSample, &nDirection, &nAscent, &nDescent,
               &overall);
  nSmallFontAscent_ = pSmallFontStruct_->ascent;
  nSmallFontDescent_ = pSmallFontStruct_->descent;
  nSmallFontHeight_ = nSmallFontAscent_ + nSmallFontDescent_;
  nSmallFontWidth_ = overall.width / nSample;
}

void GuiApp::makeVisible() {
  // Realising comes first because XtWindow has a window only afterwards; the colormap is set on
  // the shell and on its window.
  XtRealizeWidget(widTopLevel_);
  keepShellOnScreen(widTopLevel_);
  if (pGuiTopWindow_ && pfnFocusMainWindow_) pfnFocusMainWindow_(pGuiTopWindow_);
  XtVaSetValues(widTopLevel_, XmNcolormap, colormap_, nullptr);
  XSetWindowColormap(pGetDisplay(), XtWindow(widTopLevel_), colormap_);
}

// The loop never returns.
void GuiApp::mainLoop() {
  for (;;) {
    XEvent event;
    XtAppNextEvent(appContext_, &event);
    XtDispatchEvent(&event);
  }
}

// Blinking starts in the off state, and the first toggle comes after the longer interval.
void GuiApp::startBlinking() {
  bBlinkOn_ = false;
  XtAppAddTimeOut(appContext_, nBlinkOnInterval, xtBlinkCallback, nullptr);
}

void GuiApp::blinkAgain() {
  // Each toggle picks the next interval: after turning on, the cursors stay on for 900 ms; after
  // turning off, they stay off for 100 ms.
  bBlinkOn_ = !bBlinkOn_;
  XtAppAddTimeOut(appContext_, bBlinkOn_ ? nBlinkOnInterval : nBlinkOffInterval,
                  xtBlinkCallback, nullptr);
  if (pfnBlinkAllCursors_) pfnBlinkAllCursors_(bBlinkOn_);
}

void GuiApp::getFallbackResources(RWCString& soResources) {
  // The result is the fallback list joined with newlines, without a trailing newline.
  soResources = "";
  for (int n = 0; aszFallbackResources[n]; ++n) {
    if (n > 0) soResources += "\n";
    soResources += aszFallbackResources[n];
  }
}

void GuiApp::makeSelectionForPasting(const RWCString& soText) {
  // The text is stored before ownership is claimed, because the conversion callback reads it.
  soSelectionText_ = soText;
  if (!XtOwnSelection(widTopLevel_, XA_PRIMARY, XtLastTimestampProcessed(pGetDisplay()),
                      cbSelectionConversion, cbLoseSelectionOwnership, nullptr))
    std::cerr << "Warning--didn't get selection so cut/paste may not have worked\nPlease try again"
              << std::endl;
}

bool GuiApp::popupDecisionMessage(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  const RWCString soText = soFormatV(szFormat, args);
  va_end(args);
  DecisionBox box(soText.data(), nullptr, nullptr);
  box.makeVisible();
  // The pressed button is read after makeVisible returns. Only OK gives true.
  return box.nGetWhichButton() == DecisionBox::nOKPressed;
}

RWCString GuiApp::popupFileSelector(const char* szTitle, const char* szMask,
                                    const char* szSelection) {
  FileSelector selector;
  return selector.popUpAndGetFilePath(szTitle, szMask, szSelection);
}

void GuiApp::findTopWindow() {
  // An unrealised shell has no window to raise, so the call does nothing.
  if (!XtIsRealized(widTopLevel_)) return;
  XMapRaised(pGetDisplay(), XtWindow(widTopLevel_));
}

void GuiApp::printWindow() {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // Without a parameter object there is no command to run.
  if (!pCP) return;
  // The command captures the window the user clicks next; it runs only
  // when the user answered Yes to the instructions.
  if (!bGuiGetAnswerYesNoTitled("Print Window", pCP->soPrintWindowInstructions_)) return;
  const int nStatus = system(pCP->soPrintWindowCommand_.data());
  // A status of 0 means success; any other status is reported in a popup, with a description added
  // when strerrordesc_np has one for that number.
  if (nStatus == 0) return;
  const char* szDescription = strerrordesc_np(nStatus);
  if (szDescription)
    popupErrorMessage("Something went wrong running %s.  Gave error code %d which means %s",
                      pCP->soPrintWindowCommand_.data(), nStatus, szDescription);
  else
    popupErrorMessage("Something went wrong running %s.  Gave error code %d.  See xterm for more "
                      "details",
                      pCP->soPrintWindowCommand_.data(), nStatus);
}

void GuiApp::popupErrorMessage(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  const RWCString soText = soFormatV(szFormat, args);
  va_end(args);
  popupInfoOrErrorMessageNoFormat(nullptr, true, soText, true);
}

void GuiApp::popupInfoMessage(const char* szFormat, ...) {
  // Unlike popupErrorMessage, this does nothing when no GuiApp exists.
  if (!pGlobalGuiApp_) return;
  va_list args;
  va_start(args, szFormat);
  const RWCString soText = soFormatV(szFormat, args);
  va_end(args);
  popupInfoOrErrorMessageNoFormat(nullptr, false, soText, true);
}

// Runs a nested event loop until some event handler clears bWaiting. The flag is read through the
// reference on every pass, so it must outlive the loop.
void guiWaitWhile(const bool& bWaiting) {
  XtAppContext app = GuiApp::pGetGuiApp()->appGetContext();
  const GuiNestedLoop loop;
  while (bWaiting) {
    XEvent event;
    XtAppNextEvent(app, &event);
    XtDispatchEvent(&event);
  }
}

unsigned long ulGetXColorForColorName(const char* szColorName) {
  Widget w = GuiApp::pGetGuiApp()->widGetTopLevel();
  Display* pDisplay = XtDisplay(w);
  XColor screen, exact;
  const Status status = XAllocNamedColor(
      pDisplay, DefaultColormap(pDisplay, DefaultScreen(pDisplay)), szColorName, &screen, &exact);
  // A failed colour allocation fails the assertion. Otherwise the pixel of the closest colour the
  // screen can show is returned.
  VEK_ASSERT(status != 0);
  return screen.pixel;
}
