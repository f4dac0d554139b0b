#include "guiShellPolicy.h"

#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <X11/ShellP.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <string>
#include <utility>
#include <vector>

#include "guiApp.h"
#include "guiUtilities.h"

namespace {

XtEventDispatchProc pfnPreviousKeyDispatcher = nullptr;
XtEventDispatchProc pfnPreviousButtonDispatcher = nullptr;
Window windowOfLastInput = 0;
// Working windows whose own keys take Escape: always (no test), or when
// the test says the key pressed is theirs.
typedef bool (*escapeTest)(XKeyEvent*);
std::vector<std::pair<Widget, escapeTest>> aShellsKeepingEscape;

void cbForgetShell(Widget shell, XtPointer, XtPointer) {
  aShellsKeepingEscape.erase(std::remove_if(aShellsKeepingEscape.begin(), aShellsKeepingEscape.end(),
                                            [shell](const std::pair<Widget, escapeTest>& e) { return e.first == shell; }),
                             aShellsKeepingEscape.end());
}

void keepEscape(Widget shell, escapeTest pfnTest) {
  aShellsKeepingEscape.emplace_back(shell, pfnTest);
  XtAddCallback(shell, XmNdestroyCallback, cbForgetShell, nullptr);
}

// The window's own keys take this Escape.
bool bWindowKeepsEscape(Widget shell, XEvent* pEvent) {
  for (const std::pair<Widget, escapeTest>& e : aShellsKeepingEscape)
    if (e.first == shell) return !e.second || e.second(&pEvent->xkey);
  return false;
}

// Shells with the button their Escape presses.
std::vector<std::pair<Widget, Widget>> aEscapeButtons;

void cbForgetEscapeButton(Widget shell, XtPointer, XtPointer) {
  aEscapeButtons.erase(std::remove_if(aEscapeButtons.begin(), aEscapeButtons.end(),
                                      [shell](const std::pair<Widget, Widget>& e) { return e.first == shell; }),
                       aEscapeButtons.end());
}

Widget widShellOf(Widget w) {
  while (w && !XtIsShell(w)) w = XtParent(w);
  return w;
}

// The label without the blanks that pad it at either end.
std::string sLabelOf(Widget w) {
  XmString xms = nullptr;
  XtVaGetValues(w, XmNlabelString, &xms, nullptr);
  if (!xms) return std::string();
  char* sz = nullptr;
  std::string s;
  if (XmStringGetLtoR(xms, const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &sz) && sz) s = sz;
  XtFree(sz);
  XmStringFree(xms);
  const size_t nFirst = s.find_first_not_of(' ');
  if (nFirst == std::string::npos) return std::string();
  return s.substr(nFirst, s.find_last_not_of(' ') - nFirst + 1);
}

bool bIsPushButton(Widget w) { return XmIsPushButton(w) || XmIsPushButtonGadget(w); }

bool bUsable(Widget w) { return XtIsManaged(w) && XtIsSensitive(w) && !w->core.being_destroyed; }

// The managed push buttons of a window, menus left out (a menu bar's
// entries are cascade buttons, its pulldowns live in their own shells).
void collectButtons(Widget w, std::vector<Widget>& aButtons) {
  if (!XtIsManaged(w) && !XtIsShell(w)) return;
  if (bIsPushButton(w)) {
    aButtons.push_back(w);
    return;
  }
  if (!XtIsComposite(w)) return;
  if (XmIsRowColumn(w)) {
    unsigned char ucType = XmWORK_AREA;
    XtVaGetValues(w, XmNrowColumnType, &ucType, nullptr);
    if (ucType != XmWORK_AREA) return;
  }
  CompositeWidget c = reinterpret_cast<CompositeWidget>(w);
  for (Cardinal n = 0; n < c->composite.num_children; ++n) collectButtons(c->composite.children[n], aButtons);
}

// Labels compare without regard to case: a dialog's "cancel" is its Cancel.
bool bSameLabel(const std::string& sLabel, const char* szWanted) { return strcasecmp(sLabel.c_str(), szWanted) == 0; }

Widget widButtonLabelled(const std::vector<Widget>& aButtons, const char* const* aszLabels) {
  for (const char* const* psz = aszLabels; *psz; ++psz)
    for (Widget w : aButtons)
      if (bUsable(w) && bSameLabel(sLabelOf(w), *psz)) return w;
  return nullptr;
}

void pressButton(Widget button, XEvent* pEvent) {
  XmPushButtonCallbackStruct cbs{};
  cbs.reason = XmCR_ACTIVATE;
  cbs.event = pEvent;
  cbs.click_count = 1;
  XtCallCallbacks(button, XmNactivateCallback, &cbs);
}

bool bIsEscape(XEvent* pEvent) {
  if (pEvent->type != KeyPress) return false;
  if (pEvent->xkey.state & (ControlMask | Mod1Mask)) return false;
  return XLookupKeysym(&pEvent->xkey, 0) == XK_Escape;
}

Boolean dispatchKey(XEvent* pEvent) {
  windowOfLastInput = pEvent->xany.window;
  if (bIsEscape(pEvent)) {
    Widget w = XtWindowToWidget(pEvent->xany.display, pEvent->xany.window);
    Widget shell = widShellOf(w);
    // Escape belongs to a menu while one is open.
    if (shell && !XtIsOverrideShell(shell) && !bWindowKeepsEscape(shell, pEvent)) {
      if (Widget button = widCancelButtonOfShell(shell)) {
        guiRunInCallbackWrapper([&] { pressButton(button, pEvent); });
        return True;
      }
    }
  }
  return pfnPreviousKeyDispatcher(pEvent);
}

Boolean dispatchButton(XEvent* pEvent) {
  windowOfLastInput = pEvent->xany.window;
  return pfnPreviousButtonDispatcher(pEvent);
}

// Titles the server and window managers can show: a dialog title arrives
// as COMPOUND_TEXT; one that is plain text goes as STRING.
void usePlainTitles(Widget shell) {
  if (!XtIsWMShell(shell)) return;
  const Atom atomString = XA_STRING;
  char* szTitle = nullptr;
  Atom atomEncoding = atomString;
  XtVaGetValues(shell, XmNtitle, &szTitle, XmNtitleEncoding, &atomEncoding, nullptr);
  auto bPlain = [](const char* sz) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(sz); *p; ++p)
      if (*p < 0x20 && *p != '\t' && *p != '\n') return false;
    return true;
  };
  if (szTitle && atomEncoding != atomString && bPlain(szTitle)) {
    std::string sTitle(szTitle);
    XtVaSetValues(shell, XmNtitleEncoding, atomString, XmNtitle, sTitle.c_str(), nullptr);
  }
  if (XtIsTopLevelShell(shell)) {
    char* szIcon = nullptr;
    Atom atomIconEncoding = atomString;
    XtVaGetValues(shell, XmNiconName, &szIcon, XmNiconNameEncoding, &atomIconEncoding, nullptr);
    if (szIcon && atomIconEncoding != atomString && bPlain(szIcon)) {
      std::string sIcon(szIcon);
      XtVaSetValues(shell, XmNiconNameEncoding, atomString, XmNiconName, sIcon.c_str(), nullptr);
    }
  }
}

// Every window of the program is of one window group, the main window's,
// so that a box kept over the whole program (transient for the group) is
// over each of them.
void joinTheProgramsWindowGroup(Widget shell) {
  GuiApp* pApp = GuiApp::pGetGuiApp();
  Widget top = pApp ? pApp->widGetTopLevel() : nullptr;
  if (!top || shell == top || !XtIsWMShell(shell) || !XtIsRealized(top)) return;
  Window group = 0;
  XtVaGetValues(shell, XtNwindowGroup, &group, nullptr);
  if (group != XtWindow(top)) XtVaSetValues(shell, XtNwindowGroup, XtWindow(top), nullptr);
}

void cbShellPopup(Widget shell, XtPointer, XtPointer) {
  usePlainTitles(shell);
  joinTheProgramsWindowGroup(shell);
  keepShellOnScreen(shell);
  keepClearOfTheProgramsWindows(shell);
}

// The size the server last told of a shell's window.
struct shellSize {
  int nWidth = -1, nHeight = -1;
};

void cbForgetSize(Widget, XtPointer p, XtPointer) { delete static_cast<shellSize*>(p); }

// The server's answer to a size asked for may come after the toolkit
// gave up waiting for it (a window manager busy mapping the window when a
// list filled just after it opened asks for a wider one): whatever size
// a shell's window gets, it is cut back when it no longer fits on the
// screen. A window only moved (by the user, say) is left where it is; so
// is a window that still lies within the screen (maximised, say).
void onShellConfigured(Widget shell, XtPointer p, XEvent* pEvent, Boolean*) {
  if (pEvent->type != ConfigureNotify || shell->core.being_destroyed) return;
  auto* pSize = static_cast<shellSize*>(p);
  const XConfigureEvent& e = pEvent->xconfigure;
  const bool bSizeChanged = e.width != pSize->nWidth || e.height != pSize->nHeight;
  pSize->nWidth = e.width;
  pSize->nHeight = e.height;
  if (!bSizeChanged) return;
  const int nScreenWidth = WidthOfScreen(XtScreen(shell));
  const int nScreenHeight = HeightOfScreen(XtScreen(shell));
  // in a window manager's frame, the frame too
  ShellFrame frame{};
  if (bFrameOnScreen(shell, frame)) {
    if (frame.nX >= 0 && frame.nY >= 0 && frame.nX + frame.nLeft + e.width + frame.nRight <= nScreenWidth &&
        frame.nY + frame.nTop + e.height + frame.nBottom <= nScreenHeight)
      return;
    keepShellOnScreen(shell);
    return;
  }
  Display* pDisplay = XtDisplay(shell);
  int nX = 0, nY = 0;
  Window child = 0;
  if (!XTranslateCoordinates(pDisplay, XtWindow(shell), RootWindowOfScreen(XtScreen(shell)), 0, 0, &nX, &nY,
                             &child))
    return;
  if (nX >= 0 && nY >= 0 && nX + e.width <= nScreenWidth && nY + e.height <= nScreenHeight) return;
  keepShellOnScreen(shell);
}

// The program gives the window a place when it is made with one.
bool bPlaceGiven(const XtCreateHookDataRec* pData) {
  for (Cardinal n = 0; n < pData->num_args; ++n)
    if (strcmp(pData->args[n].name, XmNx) == 0 || strcmp(pData->args[n].name, XmNy) == 0) return true;
  return false;
}

void cbWidgetCreated(Widget, XtPointer, XtPointer pCallData) {
  auto* pData = static_cast<XtCreateHookDataRec*>(pCallData);
  Widget w = pData->widget;
  if (!XtIsShell(w) || XtIsOverrideShell(w)) return;
  if (!bPlaceGiven(pData)) leavePlacingToTheWindowManager(w);
  XtAddCallback(w, XtNpopupCallback, cbShellPopup, nullptr);
  auto* pSize = new shellSize;
  XtAddEventHandler(w, StructureNotifyMask, False, onShellConfigured, pSize);
  XtAddCallback(w, XmNdestroyCallback, cbForgetSize, pSize);
}

// A shell that grows after it is up (a list filled later, a longer
// label) is kept on the screen too.
void cbGeometryChanged(Widget, XtPointer, XtPointer pCallData) {
  auto* pData = static_cast<XtGeometryHookDataRec*>(pCallData);
  Widget w = pData->widget;
  if (pData->type == XtHpreGeometry) {
    // A shell is never asked to grow past the screen: its window is not
    // first made too large and cut back only when the answer comes.
    if (!XtIsShell(w) || XtIsOverrideShell(w) || w->core.being_destroyed) return;
    XtWidgetGeometry* pRequest = pData->request;
    if (pRequest->request_mode & XtCWQueryOnly) return;
    Screen* pScreen = XtScreen(w);
    const ShellPlace placed = placeOnScreen({0, 0, pRequest->request_mode & CWWidth ? pRequest->width : 1,
                                             pRequest->request_mode & CWHeight ? pRequest->height : 1},
                                            WidthOfScreen(pScreen), HeightOfScreen(pScreen));
    if (pRequest->request_mode & CWWidth) pRequest->width = static_cast<Dimension>(placed.nWidth);
    if (pRequest->request_mode & CWHeight) pRequest->height = static_cast<Dimension>(placed.nHeight);
    return;
  }
  if (pData->type != XtHpostGeometry || pData->result != XtGeometryYes) return;
  if (!XtIsShell(w) || XtIsOverrideShell(w) || !XtIsRealized(w) || w->core.being_destroyed) return;
  if (!(pData->request->request_mode & (CWWidth | CWHeight))) return;
  keepShellOnScreen(w);
}

}  // namespace

ShellPlace placeOnScreen(ShellPlace asked, int nScreenWidth, int nScreenHeight) {
  ShellPlace placed = asked;
  placed.nWidth = std::max(1, std::min(asked.nWidth, nScreenWidth - nWindowFrameWidth));
  placed.nHeight = std::max(1, std::min(asked.nHeight, nScreenHeight - nWindowFrameHeight));
  const int nMaxX = nScreenWidth - placed.nWidth - nWindowFrameWidth;
  const int nMaxY = nScreenHeight - placed.nHeight - nWindowFrameHeight;
  placed.nX = std::max(0, std::min(asked.nX, nMaxX));
  placed.nY = std::max(0, std::min(asked.nY, nMaxY));
  return placed;
}

namespace {

long long llOverlap(const ShellPlace& a, const ShellPlace& b) {
  const long long llWidth = std::min(a.nX + a.nWidth, b.nX + b.nWidth) - std::max(a.nX, b.nX);
  const long long llHeight = std::min(a.nY + a.nHeight, b.nY + b.nHeight) - std::max(a.nY, b.nY);
  return llWidth > 0 && llHeight > 0 ? llWidth * llHeight : 0;
}

}  // namespace

ShellPlace placeClearOf(ShellPlace asked, const std::vector<ShellPlace>& aTaken,
                        const std::vector<ShellPlace>& aCoveredFreely, int nScreenWidth, int nScreenHeight) {
  ShellPlace placed = asked;
  placed.nWidth = std::max(1, std::min(asked.nWidth, nScreenWidth));
  placed.nHeight = std::max(1, std::min(asked.nHeight, nScreenHeight));
  const int nMaxX = nScreenWidth - placed.nWidth;
  const int nMaxY = nScreenHeight - placed.nHeight;
  // The places worth trying: the one asked for, the screen's edges, and
  // along each window's edges, beside it, above or below it.
  std::vector<int> aX = {asked.nX, 0, nMaxX};
  std::vector<int> aY = {asked.nY, 0, nMaxY};
  for (const std::vector<ShellPlace>* pa : {&aTaken, &aCoveredFreely})
    for (const ShellPlace& t : *pa) {
      aX.insert(aX.end(), {t.nX, t.nX + t.nWidth, t.nX - placed.nWidth, t.nX + t.nWidth - placed.nWidth});
      aY.insert(aY.end(), {t.nY, t.nY + t.nHeight, t.nY - placed.nHeight, t.nY + t.nHeight - placed.nHeight});
    }
  const auto onScreen = [](std::vector<int>& a, int nMax) {
    for (int& n : a) n = std::max(0, std::min(n, nMax));
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
  };
  onScreen(aX, nMaxX);
  onScreen(aY, nMaxY);
  // What a place costs: how much of the windows taken it covers, then how
  // far it lies from the place asked for, then how much of the windows
  // covered freely it covers.
  struct cost {
    long long llCovered, llDistance, llCoveredFreely;
    bool operator<(const cost& o) const {
      if (llCovered != o.llCovered) return llCovered < o.llCovered;
      if (llDistance != o.llDistance) return llDistance < o.llDistance;
      return llCoveredFreely < o.llCoveredFreely;
    }
  };
  bool bFound = false;
  cost best{0, 0, 0};
  for (int nX : aX)
    for (int nY : aY) {
      const ShellPlace candidate{nX, nY, placed.nWidth, placed.nHeight};
      const long long llDX = nX - asked.nX, llDY = nY - asked.nY;
      cost c{0, llDX * llDX + llDY * llDY, 0};
      bool bOnAnother = false;
      for (const ShellPlace& t : aTaken) {
        c.llCovered += llOverlap(candidate, t);
        bOnAnother = bOnAnother || (t.nX == nX && t.nY == nY);
      }
      for (const ShellPlace& t : aCoveredFreely) {
        c.llCoveredFreely += llOverlap(candidate, t);
        bOnAnother = bOnAnother || (t.nX == nX && t.nY == nY);
      }
      if (bOnAnother || (bFound && !(c < best))) continue;
      bFound = true;
      best = c;
      placed.nX = nX;
      placed.nY = nY;
    }
  if (!bFound) {
    placed.nX = std::max(0, std::min(asked.nX, nMaxX));
    placed.nY = std::max(0, std::min(asked.nY, nMaxY));
  }
  return placed;
}

void leavePlacingToTheWindowManager(Widget shell) {
  // The toolkit would tell the window manager that the program chose 0,0.
  if (!XtIsTopLevelShell(shell) || XtIsOverrideShell(shell)) return;
  reinterpret_cast<ShellWidget>(shell)->shell.client_specified &= ~_XtShellPPositionOK;
  reinterpret_cast<WMShellWidget>(shell)->wm.size_hints.flags &= ~PPosition;
}

Widget widCancelButtonOfShell(Widget shell) {
  if (!shell || shell->core.being_destroyed) return nullptr;
  GuiApp* pApp = GuiApp::pGetGuiApp();
  if (pApp && shell == pApp->widGetTopLevel()) return nullptr;
  for (const std::pair<Widget, escapeTest>& e : aShellsKeepingEscape)
    if (e.first == shell && !e.second) return nullptr;
  for (const std::pair<Widget, Widget>& e : aEscapeButtons)
    if (e.first == shell) return bUsable(e.second) ? e.second : nullptr;
  std::vector<Widget> aButtons;
  collectButtons(shell, aButtons);
  static const char* const aszCancels[] = {"Cancel", "Dismiss", "Close", nullptr};
  if (Widget button = widButtonLabelled(aButtons, aszCancels)) return button;
  // A question answered Yes or No: Escape answers No.
  static const char* const aszYes[] = {"Yes", nullptr};
  static const char* const aszNo[] = {"No", nullptr};
  if (widButtonLabelled(aButtons, aszYes))
    if (Widget button = widButtonLabelled(aButtons, aszNo)) return button;
  // A window whose one button cancels what runs ("Cancel Miniassembly").
  std::vector<Widget> aUsable;
  for (Widget w : aButtons)
    if (bUsable(w)) aUsable.push_back(w);
  if (aUsable.size() == 1 && sLabelOf(aUsable[0]).rfind("Cancel ", 0) == 0) return aUsable[0];
  // A message with one button: that button dismisses it.
  CompositeWidget c = reinterpret_cast<CompositeWidget>(shell);
  if (c->composite.num_children > 0 && XmIsMessageBox(c->composite.children[0]) && aUsable.size() == 1)
    return aUsable[0];
  return nullptr;
}

Widget widShellOfLastInput() {
  GuiApp* pApp = GuiApp::pGetGuiApp();
  Widget top = pApp ? pApp->widGetTopLevel() : nullptr;
  if (!top || !windowOfLastInput) return top;
  Widget shell = widShellOf(XtWindowToWidget(XtDisplay(top), windowOfLastInput));
  while (shell && XtIsOverrideShell(shell)) shell = widShellOf(XtParent(shell));
  if (!shell || shell->core.being_destroyed || !XtIsRealized(shell)) return top;
  return shell;
}

namespace {

bool bOnScreen(Widget shell) {
  if (!shell || shell->core.being_destroyed || !XtIsRealized(shell)) return false;
  XWindowAttributes attributes;
  return XGetWindowAttributes(XtDisplay(shell), XtWindow(shell), &attributes) && attributes.map_state == IsViewable;
}

// Popped up, not on the screen yet, and not iconified: the window manager
// is about to map it.
bool bBeingMapped(Widget shell) {
  if (!shell || shell->core.being_destroyed || !XtIsRealized(shell) || bOnScreen(shell)) return false;
  if (!reinterpret_cast<ShellWidget>(shell)->shell.popped_up) return false;
  Display* pDisplay = XtDisplay(shell);
  const Atom atomState = XInternAtom(pDisplay, "WM_STATE", False);
  Atom type = 0;
  int nFormat = 0;
  unsigned long nItems = 0, nAfter = 0;
  unsigned char* p = nullptr;
  bool bIconic = false;
  if (XGetWindowProperty(pDisplay, XtWindow(shell), atomState, 0, 2, False, atomState, &type, &nFormat, &nItems,
                         &nAfter, &p) == Success &&
      p) {
    if (nFormat == 32 && nItems >= 1) bIconic = reinterpret_cast<long*>(p)[0] == IconicState;
    XFree(p);
  }
  return !bIconic;
}

// On the screen, once a window still being mapped is there (false when it
// goes meanwhile).
bool bOnScreenOnceMapped(Widget shell) {
  if (bBeingMapped(shell) && !waitUntilDialogIsVisible(shell)) return false;
  return bOnScreen(shell);
}

// A message box itself is no window to show another message over.
bool bIsMessageShell(Widget shell) {
  CompositeWidget c = reinterpret_cast<CompositeWidget>(shell);
  return XtIsComposite(shell) && c->composite.num_children > 0 && XmIsMessageBox(c->composite.children[0]) &&
         (strcmp(XtName(shell), "error") == 0 || strcmp(XtName(shell), "info") == 0);
}

}  // namespace

Widget widShellToShowMessageOver(Widget preferred, bool bWaitForMapping) {
  const auto bOnScreenOnceMapped = [bWaitForMapping](Widget shell) {
    return bWaitForMapping ? ::bOnScreenOnceMapped(shell) : bOnScreen(shell);
  };
  GuiApp* pApp = GuiApp::pGetGuiApp();
  Widget top = pApp ? pApp->widGetTopLevel() : nullptr;
  if (!top) return nullptr;
  if (preferred && !preferred->core.being_destroyed) {
    Widget shell = widShellOf(preferred);
    while (shell && XtIsOverrideShell(shell)) shell = widShellOf(XtParent(shell));
    // a window that is being put on the screen is waited for
    if (shell && shell != top && bOnScreenOnceMapped(shell)) return shell;
    if (shell == top && bOnScreen(shell)) return shell;
  }
  if (windowOfLastInput) {
    // (the main window too, when it was that one)
    Widget shell = widShellOf(XtWindowToWidget(XtDisplay(top), windowOfLastInput));
    while (shell && XtIsOverrideShell(shell)) shell = widShellOf(XtParent(shell));
    if (bOnScreen(shell) && !bIsMessageShell(shell)) return shell;
  }
  // the newest window on the screen, else the main window
  for (Cardinal n = top->core.num_popups; n > 0; --n) {
    Widget shell = top->core.popup_list[n - 1];
    if (!XtIsOverrideShell(shell) && !bIsMessageShell(shell) && bOnScreenOnceMapped(shell)) return shell;
  }
  return bOnScreen(top) ? top : nullptr;
}

namespace {

// The frame a window manager put around the window (nothing without one):
// the widths of its left, right, top and bottom sides.
struct frameSides {
  int nLeft = 0, nRight = 0, nTop = 0, nBottom = 0;
};

bool bFrameSidesOf(Display* pDisplay, Window window, frameSides& sides) {
  const Atom atomExtents = XInternAtom(pDisplay, "_NET_FRAME_EXTENTS", True);
  if (atomExtents == 0) return false;
  Atom type = 0;
  int nFormat = 0;
  unsigned long nItems = 0, nAfter = 0;
  unsigned char* p = nullptr;
  if (XGetWindowProperty(pDisplay, window, atomExtents, 0, 4, False, XA_CARDINAL, &type, &nFormat, &nItems, &nAfter,
                         &p) != Success ||
      !p)
    return false;
  const bool bRead = nFormat == 32 && nItems == 4;
  if (bRead) {
    const long* a = reinterpret_cast<long*>(p);
    sides.nLeft = static_cast<int>(a[0]);
    sides.nRight = static_cast<int>(a[1]);
    sides.nTop = static_cast<int>(a[2]);
    sides.nBottom = static_cast<int>(a[3]);
  }
  XFree(p);
  return bRead;
}

// The program's other windows on the screen (or on their way there), each
// with its frame: widgets and their popups from the main shell down.
void collectWindowsOnScreen(Widget w, Widget except, std::vector<std::pair<Widget, ShellPlace>>& aTaken,
                            frameSides& typicalSides, bool& bSidesKnown) {
  // (a gadget has no window and no popups)
  if (!XtIsWidget(w) || w->core.being_destroyed) return;
  if (XtIsShell(w) && w != except && !XtIsOverrideShell(w) && XtIsRealized(w)) {
    Display* pDisplay = XtDisplay(w);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(pDisplay, XtWindow(w), &attributes)) {
      if (attributes.map_state == IsViewable) {
        int nX = 0, nY = 0;
        Window child = 0;
        XTranslateCoordinates(pDisplay, XtWindow(w), RootWindowOfScreen(XtScreen(w)), 0, 0, &nX, &nY, &child);
        frameSides sides;
        if (bFrameSidesOf(pDisplay, XtWindow(w), sides) && !bSidesKnown) {
          typicalSides = sides;
          bSidesKnown = true;
        }
        const int nBorders = 2 * attributes.border_width;
        aTaken.push_back({w,
                          {nX - sides.nLeft, nY - sides.nTop, attributes.width + nBorders + sides.nLeft + sides.nRight,
                           attributes.height + nBorders + sides.nTop + sides.nBottom}});
      } else if (bBeingMapped(w)) {
        // on its way to the place it asked for
        aTaken.push_back({w, {w->core.x, w->core.y, w->core.width + 2 * w->core.border_width,
                              w->core.height + 2 * w->core.border_width}});
      }
    }
  }
  if (XtIsComposite(w)) {
    CompositeWidget c = reinterpret_cast<CompositeWidget>(w);
    for (Cardinal n = 0; n < c->composite.num_children; ++n)
      collectWindowsOnScreen(c->composite.children[n], except, aTaken, typicalSides, bSidesKnown);
  }
  for (Cardinal n = 0; n < w->core.num_popups; ++n)
    collectWindowsOnScreen(w->core.popup_list[n], except, aTaken, typicalSides, bSidesKnown);
}

}  // namespace

bool bFrameOnScreen(Widget shell, ShellFrame& frame) {
  if (!shell || !XtIsRealized(shell) || shell->core.being_destroyed) return false;
  Display* pDisplay = XtDisplay(shell);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(pDisplay, XtWindow(shell), &attributes) || attributes.map_state != IsViewable)
    return false;
  frameSides sides;
  if (!bFrameSidesOf(pDisplay, XtWindow(shell), sides)) return false;
  int nX = 0, nY = 0;
  Window child = 0;
  if (!XTranslateCoordinates(pDisplay, XtWindow(shell), RootWindowOfScreen(XtScreen(shell)), 0, 0, &nX, &nY,
                             &child))
    return false;
  const int nBorder = attributes.border_width;
  frame = {nX - nBorder - sides.nLeft, nY - nBorder - sides.nTop, sides.nLeft + nBorder, sides.nRight + nBorder,
           sides.nTop + nBorder, sides.nBottom + nBorder};
  return true;
}

void keepClearOfTheProgramsWindows(Widget shell) {
  if (!XtIsTopLevelShell(shell) || XtIsOverrideShell(shell) || !XtIsRealized(shell) ||
      shell->core.being_destroyed)
    return;
  // only a window the program places itself; the window manager places the
  // others, and the user's place (-geometry) is kept
  const long lFlags = reinterpret_cast<WMShellWidget>(shell)->wm.size_hints.flags;
  if (!(lFlags & PPosition) || (lFlags & USPosition)) return;
  // a box that goes over its window (a message) stays there
  Window transientFor = 0;
  if (reinterpret_cast<WMShellWidget>(shell)->wm.transient ||
      (XGetTransientForHint(XtDisplay(shell), XtWindow(shell), &transientFor) && transientFor))
    return;
  GuiApp* pApp = GuiApp::pGetGuiApp();
  Widget top = pApp ? pApp->widGetTopLevel() : nullptr;
  if (!top) return;
  std::vector<std::pair<Widget, ShellPlace>> aOnScreen;
  frameSides sides;
  bool bSidesKnown = false;
  collectWindowsOnScreen(top, shell, aOnScreen, sides, bSidesKnown);
  if (aOnScreen.empty()) return;
  // The main window is the one the windows it opens may cover: they go
  // near the window they belong to.
  std::vector<ShellPlace> aTaken, aCoveredFreely;
  for (const std::pair<Widget, ShellPlace>& window : aOnScreen)
    (window.first == top ? aCoveredFreely : aTaken).push_back(window.second);
  // its own frame is not there yet: the window manager gives it one like
  // the others'
  const int nBorders = 2 * shell->core.border_width;
  const ShellPlace asked{shell->core.x, shell->core.y, shell->core.width + nBorders + sides.nLeft + sides.nRight,
                         shell->core.height + nBorders + sides.nTop + sides.nBottom};
  Screen* pScreen = XtScreen(shell);
  const ShellPlace placed =
      placeClearOf(asked, aTaken, aCoveredFreely, WidthOfScreen(pScreen), HeightOfScreen(pScreen));
  if (placed.nX != asked.nX || placed.nY != asked.nY)
    XtVaSetValues(shell, XmNx, static_cast<Position>(placed.nX), XmNy, static_cast<Position>(placed.nY), nullptr);
}

void noteUserActedIn(Widget shell) {
  if (shell && XtIsRealized(shell) && !shell->core.being_destroyed) windowOfLastInput = XtWindow(shell);
}

void makeTransientFor(Widget shell, Widget concerned) {
  if (!shell || !concerned || shell == concerned || !XtIsRealized(concerned) || concerned->core.being_destroyed) return;
  if (!XtIsRealized(shell)) XtRealizeWidget(shell);
  XSetTransientForHint(XtDisplay(shell), XtWindow(shell), XtWindow(concerned));
}

void installShellPolicy(Display* pDisplay) {
  XtAddCallback(XtHooksOfDisplay(pDisplay), XtNcreateHook, cbWidgetCreated, nullptr);
  XtAddCallback(XtHooksOfDisplay(pDisplay), XtNgeometryHook, cbGeometryChanged, nullptr);
  pfnPreviousKeyDispatcher = XtSetEventDispatcher(pDisplay, KeyPress, dispatchKey);
  pfnPreviousButtonDispatcher = XtSetEventDispatcher(pDisplay, ButtonPress, dispatchButton);
}

void keepEscapeForWindow(Widget shell) { keepEscape(shell, nullptr); }

void keepEscapeForWindowWhen(Widget shell, bool (*pfnIsTheWindowsKey)(XKeyEvent*)) {
  keepEscape(shell, pfnIsTheWindowsKey);
}

void escapePressesButton(Widget shell, Widget button) {
  aEscapeButtons.emplace_back(shell, button);
  XtAddCallback(shell, XmNdestroyCallback, cbForgetEscapeButton, nullptr);
}
