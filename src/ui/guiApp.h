#ifndef GUIAPP_H
#define GUIAPP_H

// The process's one connection to the X server: toolkit start-up with the
// application class and its fallback resources, the colours and colormap,
// the editor font and the small font, the event loop, the cursor-blink
// timer, the PRIMARY selection, and the pop-up operations the rest of the
// system calls. Made once by the run modes that open windows; reached
// through GuiApp::pGetGuiApp(); never destroyed.

#include <X11/Intrinsic.h>
#include <X11/Xlib.h>

#include <functional>

#include "popupMessages.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"
#include "vek_exception.h"

#include "colorMode.h"

class guiTopWindow;
class GuiColorText;

class GuiApp {
 public:
  static GuiApp* pGlobalGuiApp_;
  static bool bGuiAppCreated_;
  static GuiApp* pGetGuiApp() { return pGlobalGuiApp_; }

  // Installed by higher layers: redraws every edit cursor in the given
  // blink phase; makes the main window under the top-level shell.
  static void (*pfnBlinkAllCursors_)(bool bBlinkOn);
  static guiTopWindow* (*pfnMakeMainWindow_)(GuiApp* pGuiApp);
  // Gives the main window's field keyboard focus once it is realized.
  static void (*pfnFocusMainWindow_)(guiTopWindow* pTopWindow);

  Widget widTopLevel_ = nullptr;
  XtAppContext appContext_ = nullptr;
  XFontStruct* pFontStruct_ = nullptr;
  int nFontHeight_ = 0;
  int nFontDescent_ = 0;
  int nFontWidth_ = 0;
  int nFontAscent_ = 0;
  int nFontLBearing_ = 0;
  XFontStruct* pSmallFontStruct_ = nullptr;
  int nSmallFontHeight_ = 0;
  int nSmallFontDescent_ = 0;
  int nSmallFontWidth_ = 0;
  int nSmallFontAscent_ = 0;
  guiTopWindow* pGuiTopWindow_ = nullptr;
  RWCString soSelectionText_;
  Colormap colormap_ = 0;

  GuiColorText* pGuiColorTextRestrictionFragmentPairTooFarApart_ = nullptr;
  GuiColorText* pGuiColorTextUnmatchedRestrictionFragment_ = nullptr;
  GuiColorText* pGuiColorTextRestrictionFragmentInContig_ = nullptr;
  GuiColorText* pGuiColorTextRestrictionFragmentPartlyOffContig_ = nullptr;
  GuiColorText* pGuiColorTextRestrictionFragmentEntirelyOffContig_ = nullptr;
  GuiColorText* pGuiColorTextActualGelRestrictionFragment_ = nullptr;
  GuiColorText* pGuiColorTextRestrictionDigestScale_ = nullptr;
  GuiColorText* pGuiColorTextRestrictionDigestCursorIndicator_ = nullptr;
  GuiColorText* pGuiColorTextRestrictionFragmentsOnTopOfEachOther_ = nullptr;
  GuiColorText* pGuiColorTextReadPrefixDefault_ = nullptr;

  // The five colour modes, kept with the toolkit-free colour decisions
  // (colorMode.h); these name the same pointers.
  ColorMeansMatch*& pColorMeansMatch_ = getColorModes().pColorMeansMatch_;
  ColorMeansQuality*& pColorMeansQuality_ = getColorModes().pColorMeansQuality_;
  ColorMeansEdited*& pColorMeansEdited_ = getColorModes().pColorMeansEdited_;
  ColorMeansQualityAndTags*& pColorMeansQualityAndTags_ = getColorModes().pColorMeansQualityAndTags_;
  ColorMeansEditedAndTags*& pColorMeansEditedAndTags_ = getColorModes().pColorMeansEditedAndTags_;

  RWTPtrOrderedVector<GuiColorText> apGuiColorTextForReadPrefix_;
  RWTValOrderedVector<RWCString> aReadPrefixColorNames_;

  bool bBlinkOn_ = false;

  GuiApp(const char* szApplicationClass, int nArgc, char** argv, bool bMakeMainWindow);
  GuiApp(const GuiApp&) = delete;
  GuiApp& operator=(const GuiApp&) = delete;

  Widget widGetTopLevel() const { return widTopLevel_; }
  XtAppContext appGetContext() const { return appContext_; }
  Display* pGetDisplay() const { return XtDisplay(widTopLevel_); }
  int nGetFontHeight() const { return nFontHeight_; }
  int nGetFontWidth() const { return nFontWidth_; }

  void makeVisible();
  [[noreturn]] void mainLoop();
  void startBlinking();
  void blinkAgain();

  static void getFallbackResources(RWCString& soResources);

  void makeSelectionForPasting(const RWCString& soText);

  // OK/Cancel question; true for OK. The text is measured, then formatted.
  static bool popupDecisionMessage(const char* szFormat, ...)
      __attribute__((format(printf, 1, 2)));
  // The chosen path, empty after Cancel.
  static RWCString popupFileSelector(const char* szTitle, const char* szMask,
                                     const char* szSelection);

  void findTopWindow();
  void printWindow();

  static void popupErrorMessage(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
  static void popupInfoMessage(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));

  // While the editor starts, a note (an information box) that concerns no
  // particular window is held back, so that the windows the start-up opens
  // do not cover it; the event loop shows the held notes when it starts,
  // over the newest window.
  static void holdNotesOfNoWindow();
  static void showHeldNotes();

  // colours
  void saveColors(bool& bDefaultColormapIsEnough);
  void justCheckColormap(const RWCString& soColorName, bool& bDefaultColormapIsEnough);
  void setUpColormap(bool bDefaultColormapIsEnough);
  void copyABunchOfColormapCells();
  void changeDefaultToLightBackground();
  bool bGetGuiColorTextForReadPrefixByColor(GuiColorText*& pGuiColorText,
                                            const RWCString& soColorName);
  GuiColorText* pGetGuiColorTextForReadPrefixColor(const RWCString& soColorName);

  // Called by the light background for each open aligned reads window
  // after the shared colour names changed.
  static void (*pfnLightBackgroundForOpenWindows_)(GuiApp* pGuiApp);
  // Remakes the trace colour records from the changed colour names.
  static void (*pfnReallocateTraceColors_)();

 private:
  void maybeSetXKeySymDB();
  void measureEditorFont();
  void chooseSmallFont();
};

// The class toolkit's words for a fault of a string or container (an
// RWInternalError), followed by its message: as a callback shows it, and as
// the event loop shows one that escaped a callback.
#define SORVEL_TOOLKIT_ERROR_FORMAT "The sorvel container toolkit reports an error: %s"
#define SORVEL_TOOLKIT_EXCEPTION_FORMAT "The sorvel container toolkit has thrown an exception: %s"

// Runs a toolkit callback's work and shows whatever escapes it in an error
// box: the container and string faults in the toolkit's words, other
// failures of the system as "Sorvel error: ..." unless already shown,
// anything else as an exception of unknown type.
template <class Work>
void guiRunInCallbackWrapper(Work&& work) {
  try {
    work();
  } catch (RWInternalError& e) {
    GuiApp::popupErrorMessage(SORVEL_TOOLKIT_ERROR_FORMAT, e.szGetMessage());
  } catch (ExceptionBase& e) {
    if (!e.bAlreadyShown_) {
      e.bAlreadyShown_ = true;
      GuiApp::popupErrorMessage("Sorvel error: %s", e.szGetMessage());
    }
  } catch (...) {
    GuiApp::popupErrorMessage("An exception of unkown type has been thrown");
  }
}

// The pixel-size field of an X logical font name (0 when not a number).
int nGetPixelSizeOfFontName(const char* szName);
// The font with the largest pixel size not above the limit (the first of
// equal sizes), or -1 when none qualifies.
int nChooseSmallFontIndex(const char* const* aszNames, int nNames, int nSizeLimit);

// Takes and dispatches events of the application until bWaiting is false.
void guiWaitWhile(const bool& bWaiting);

// ---- windows whose callbacks wait ----
// A callback may wait in a nested event loop (a question, a chooser, a
// "Please wait" box, a helper program) and go on with its window once the
// wait ends. Meanwhile the window is in use: a close asked for it (the
// window manager's close request, its Dismiss or Cancel button, or code
// that closes it through guiCloseWindow) is held, and comes from the event
// loop once the callback has returned, unless the window went meanwhile.
// The toolkit's dispatch of every event notes the window the event is for,
// so every window is covered without code of its own.

// Held by every nested event loop for as long as it runs.
class GuiNestedLoop {
 public:
  GuiNestedLoop();
  ~GuiNestedLoop();
  GuiNestedLoop(const GuiNestedLoop&) = delete;
  GuiNestedLoop& operator=(const GuiNestedLoop&) = delete;
};

// Held by code that goes on with a window after a wait that is not inside
// one of the window's own callbacks (or that wants to know whether the
// window went another way meanwhile): the window counts as in use while
// any is held. bWindowWent() says whether the window's shell went some
// other way meanwhile.
class GuiWindowInUse {
 public:
  explicit GuiWindowInUse(Widget shell);
  ~GuiWindowInUse();
  GuiWindowInUse(const GuiWindowInUse&) = delete;
  GuiWindowInUse& operator=(const GuiWindowInUse&) = delete;
  bool bWindowWent() const;

 private:
  Widget shell_;
  unsigned long ulId_;
};

// Whether a callback of the window of this shell waits in a nested loop,
// or a GuiWindowInUse is held for it.
bool bGuiWindowInUse(Widget shell);

// Closes the window of the shell now, or, while it is in use, once it no
// longer is. A second close asked meanwhile is dropped.
void guiCloseWindow(Widget shell, std::function<void()> close);

// The close of the window: the window manager's close request and the
// window's buttons that call the same callback with the same client data
// (its Dismiss or Cancel) call it through guiCloseWindow. Installed by
// handleWindowManagerDelete2.
void guiHandleCloseRequests(Widget shell, XtCallbackProc pfnClose, XtPointer pClientData);

// A window that hangs from the application's shell but goes when the owner
// goes (its owner's object deletes it): while its callback waits, the
// owner is in use too. A window that hangs from another window's shell
// goes with that one without this.
void guiWindowGoesWith(Widget dependent, Widget owner);

// Notes the window of every event the toolkit dispatches. Installed once
// when the application starts.
void installWindowInUseNoting(Display* pDisplay);

// The pixel of a colour name in the default colormap; a colour that cannot
// be allocated fails an assertion.
unsigned long ulGetXColorForColorName(const char* szColorName);

#endif
