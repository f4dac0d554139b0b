// Windows whose callbacks wait in a nested event loop, and the closes held
// for them until those callbacks return.
//
// Every event the toolkit dispatches, from the main loop or from a nested
// one, is for a window: the shell of the widget it goes to (a menu's events
// belong to the window the menu hangs from). While the event is handled,
// the window is noted with the depth of nested loops at that moment, and so
// are the windows it hangs from (below the application's own shell), which
// take it along when they go. A window noted at a depth lower than the one
// running now has a callback (its own or a dependent window's) waiting in a
// nested loop: it is in use, and a close asked for it waits.

#include "guiApp.h"

#include <X11/IntrinsicP.h>
#include <Xm/MenuShell.h>
#include <Xm/Protocols.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

int nNestedLoopDepth = 0;

// The windows whose events are being handled, outermost first: the
// event's own window and the windows it hangs from.
struct eventInHand {
  std::vector<Widget> aWindows;
  int nDepth;  // of nested loops when its handling began
};

std::vector<eventInHand>& aEventsInHand() {
  static std::vector<eventInHand> a;
  return a;
}

bool bNoted(const eventInHand& e, Widget shell) {
  return std::find(e.aWindows.begin(), e.aWindows.end(), shell) != e.aWindows.end();
}

bool bEventOfWindowInHand(Widget shell) {
  const std::vector<eventInHand>& a = aEventsInHand();
  return std::any_of(a.begin(), a.end(), [shell](const eventInHand& e) { return bNoted(e, shell); });
}

bool bCallbackOfWindowWaits(Widget shell) {
  const std::vector<eventInHand>& a = aEventsInHand();
  return std::any_of(a.begin(), a.end(),
                     [shell](const eventInHand& e) { return e.nDepth < nNestedLoopDepth && bNoted(e, shell); });
}

// ---- the closes held, by shell; a shell leaves when it is destroyed ----

struct windowInUse {
  unsigned long ulId;
  int nUses;                     // GuiWindowInUse held
  std::function<void()> close;   // asked while in use
  bool bCloseArmed;
};

std::map<Widget, windowInUse>& mapWindowsInUse() {
  static std::map<Widget, windowInUse> map;
  return map;
}

unsigned long ulLastWindowInUseId = 0;

void cbWindowInUseGoing(Widget shell, XtPointer, XtPointer) { mapWindowsInUse().erase(shell); }

std::map<Widget, windowInUse>::iterator itEnterWindowInUse(Widget shell) {
  std::map<Widget, windowInUse>& map = mapWindowsInUse();
  auto it = map.find(shell);
  if (it == map.end()) {
    it = map.emplace(shell, windowInUse{++ulLastWindowInUseId, 0, nullptr, false}).first;
    XtAddCallback(shell, XmNdestroyCallback, cbWindowInUseGoing, nullptr);
  }
  return it;
}

void forgetWindowInUse(Widget shell) {
  XtRemoveCallback(shell, XmNdestroyCallback, cbWindowInUseGoing, nullptr);
  mapWindowsInUse().erase(shell);
}

struct closeToRun {
  Widget shell;
  unsigned long ulId;
};

void runHeldClose(XtPointer pClientData, XtIntervalId*);

// The close held for the window runs from the event loop, once the code
// that used the window is on its way out.
void armHeldClose(std::map<Widget, windowInUse>::iterator it) {
  if (!it->second.close || it->second.bCloseArmed) return;
  it->second.bCloseArmed = true;
  XtAppAddTimeOut(GuiApp::pGetGuiApp()->appGetContext(), 0, runHeldClose, new closeToRun{it->first, it->second.ulId});
}

// From the event loop: the close asked while the window was in use, unless
// the window went meanwhile or is in use again (the end of that use arms
// this again).
void runHeldClose(XtPointer pClientData, XtIntervalId*) {
  const closeToRun c = *static_cast<closeToRun*>(pClientData);
  delete static_cast<closeToRun*>(pClientData);
  auto it = mapWindowsInUse().find(c.shell);
  if (it == mapWindowsInUse().end() || it->second.ulId != c.ulId) return;
  it->second.bCloseArmed = false;
  if (it->second.nUses > 0 || !it->second.close || bEventOfWindowInHand(c.shell)) return;
  const std::function<void()> close = std::move(it->second.close);
  forgetWindowInUse(c.shell);
  if (c.shell->core.being_destroyed) return;
  guiRunInCallbackWrapper(close);
}

// After an event of the window was handled: a close held for it may come
// once no other of its events is in hand. The shell may have been
// destroyed meanwhile; it is only looked up, never touched.
void eventOfWindowHandled(Widget shell) {
  if (bEventOfWindowInHand(shell)) return;
  auto it = mapWindowsInUse().find(shell);
  if (it != mapWindowsInUse().end() && it->second.nUses == 0) armHeldClose(it);
}

// ---- the close callbacks of windows, and the buttons that call them ----

struct closeHandler {
  Widget shell;
  XtCallbackProc pfnClose;
  XtPointer pClientData;
  bool bButtonsGuarded;
};

std::multimap<Widget, closeHandler*>& mapCloseHandlers() {
  static std::multimap<Widget, closeHandler*> map;
  return map;
}

void cbForgetCloseHandler(Widget shell, XtPointer p, XtPointer) {
  std::multimap<Widget, closeHandler*>& map = mapCloseHandlers();
  const auto range = map.equal_range(shell);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second == p) {
      map.erase(it);
      break;
    }
  }
  delete static_cast<closeHandler*>(p);
}

// The window's close, now or, while the window is in use, once it no
// longer is; a held close gets no call data.
void closeThroughHandler(const closeHandler* p, Widget w, XtPointer pCallData) {
  if (!bGuiWindowInUse(p->shell)) {
    p->pfnClose(w, p->pClientData, pCallData);
    return;
  }
  const XtCallbackProc pfnClose = p->pfnClose;
  XtPointer pClientData = p->pClientData;
  guiCloseWindow(p->shell, [pfnClose, w, pClientData] { pfnClose(w, pClientData, nullptr); });
}

void cbCloseRequest(Widget shell, XtPointer p, XtPointer pCallData) {
  closeThroughHandler(static_cast<closeHandler*>(p), shell, pCallData);
}

void cbCloseButton(Widget button, XtPointer p, XtPointer pCallData) {
  closeThroughHandler(static_cast<closeHandler*>(p), button, pCallData);
}

// A button (or any widget with an activate callback) that calls the
// window's close gets the guarded call in its place, in the same order
// among its callbacks.
void guardButton(Widget w, closeHandler* p) {
  if (XtHasCallbacks(w, XmNactivateCallback) != XtCallbackHasSome) return;
  XtCallbackList list = nullptr;
  XtVaGetValues(w, XmNactivateCallback, &list, nullptr);
  std::vector<XtCallbackRec> a;
  bool bFound = false;
  for (; list && list->callback; ++list) {
    if (list->callback == p->pfnClose && list->closure == p->pClientData) {
      a.push_back(XtCallbackRec{cbCloseButton, static_cast<XtPointer>(p)});
      bFound = true;
    } else {
      a.push_back(*list);
    }
  }
  if (!bFound) return;
  a.push_back(XtCallbackRec{nullptr, nullptr});
  XtRemoveAllCallbacks(w, XmNactivateCallback);
  XtAddCallbacks(w, XmNactivateCallback, a.data());
}

void guardButtonsUnder(Widget w, closeHandler* p) {
  if (w->core.being_destroyed) return;
  guardButton(w, p);
  if (XtIsComposite(w)) {
    CompositeWidget c = reinterpret_cast<CompositeWidget>(w);
    const std::vector<Widget> aChildren(c->composite.children, c->composite.children + c->composite.num_children);
    for (Widget child : aChildren) guardButtonsUnder(child, p);
  }
  if (XtIsWidget(w)) {
    const std::vector<Widget> aPopups(w->core.popup_list, w->core.popup_list + w->core.num_popups);
    for (Widget popup : aPopups) guardButtonsUnder(popup, p);
  }
}

// Once the window is in use, its Dismiss and Cancel buttons (and menu
// items) hold their close too; they were made after the close callback
// was installed, so they are found now.
void guardCloseButtons(Widget shell) {
  const auto range = mapCloseHandlers().equal_range(shell);
  for (auto it = range.first; it != range.second; ++it) {
    closeHandler* p = it->second;
    if (p->bButtonsGuarded) continue;
    p->bButtonsGuarded = true;
    guardButtonsUnder(shell, p);
  }
}

// ---- the dispatch of every event ----

XtEventDispatchProc apfnPreviousDispatcher[MappingNotify + 1] = {};

// The window an event's widget belongs to: its shell; a menu's, the
// window the menu hangs from.
Widget widWindowOf(Widget w) {
  while (w && (!XtIsShell(w) || XmIsMenuShell(w))) w = XtParent(w);
  return w;
}

bool bIsInput(const XEvent* pEvent) {
  switch (pEvent->type) {
    case KeyPress:
    case KeyRelease:
    case ButtonPress:
    case ButtonRelease:
      return true;
    default:
      return false;
  }
}

// Windows that hang from the application's shell but go with another
// window (guiWindowGoesWith): dependent -> owner.
std::map<Widget, Widget>& mapOwners() {
  static std::map<Widget, Widget> map;
  return map;
}

void cbDependentGoing(Widget dependent, XtPointer, XtPointer) { mapOwners().erase(dependent); }

void cbOwnerGoing(Widget owner, XtPointer pDependent, XtPointer) {
  auto it = mapOwners().find(static_cast<Widget>(pDependent));
  if (it != mapOwners().end() && it->second == owner) mapOwners().erase(it);
}

// The window a window goes with: the one it hangs from, or the one it was
// said to go with; none for the application's own shell (which takes no
// other window along: closing it ends the program) or a window hanging
// from it alone.
Widget widOwnerOf(Widget shell, Widget top) {
  auto it = mapOwners().find(shell);
  if (it != mapOwners().end()) return it->second;
  Widget owner = widWindowOf(XtParent(shell));
  return owner == top ? nullptr : owner;
}

// The window and the windows it goes with.
std::vector<Widget> aWindowAndItsOwners(Widget shell) {
  std::vector<Widget> a{shell};
  Widget top = GuiApp::pGetGuiApp() ? GuiApp::pGetGuiApp()->widGetTopLevel() : nullptr;
  if (shell == top) return a;
  for (Widget w = widOwnerOf(shell, top); w && w != top && a.size() < 16; w = widOwnerOf(w, top)) a.push_back(w);
  return a;
}

Boolean dispatchNotingTheWindow(XEvent* pEvent) {
  const XtEventDispatchProc pfnPrevious = apfnPreviousDispatcher[pEvent->type];
  Widget shell = widWindowOf(XtWindowToWidget(pEvent->xany.display, pEvent->xany.window));
  if (!shell) return pfnPrevious(pEvent);
  if (bIsInput(pEvent) && bGuiWindowInUse(shell)) guardCloseButtons(shell);
  struct inHand {
    explicit inHand(Widget w) { aEventsInHand().push_back(eventInHand{aWindowAndItsOwners(w), nNestedLoopDepth}); }
    ~inHand() {
      const std::vector<Widget> aWindows = std::move(aEventsInHand().back().aWindows);
      aEventsInHand().pop_back();
      for (Widget w : aWindows) eventOfWindowHandled(w);
    }
    inHand(const inHand&) = delete;
    inHand& operator=(const inHand&) = delete;
  } noted(shell);
  return pfnPrevious(pEvent);
}

}  // namespace

GuiNestedLoop::GuiNestedLoop() { ++nNestedLoopDepth; }

GuiNestedLoop::~GuiNestedLoop() { --nNestedLoopDepth; }

GuiWindowInUse::GuiWindowInUse(Widget shell) : shell_(shell) {
  auto it = itEnterWindowInUse(shell);
  ++it->second.nUses;
  ulId_ = it->second.ulId;
  guardCloseButtons(shell);
}

GuiWindowInUse::~GuiWindowInUse() {
  std::map<Widget, windowInUse>& map = mapWindowsInUse();
  auto it = map.find(shell_);
  if (it == map.end() || it->second.ulId != ulId_ || --it->second.nUses > 0) return;
  if (!it->second.close) {
    forgetWindowInUse(shell_);
    return;
  }
  armHeldClose(it);
}

bool GuiWindowInUse::bWindowWent() const {
  auto it = mapWindowsInUse().find(shell_);
  return it == mapWindowsInUse().end() || it->second.ulId != ulId_ || shell_->core.being_destroyed;
}

bool bGuiWindowInUse(Widget shell) {
  auto it = mapWindowsInUse().find(shell);
  if (it != mapWindowsInUse().end() && it->second.nUses > 0) return true;
  return bCallbackOfWindowWaits(shell);
}

void guiCloseWindow(Widget shell, std::function<void()> close) {
  if (!bGuiWindowInUse(shell)) {
    close();
    return;
  }
  auto it = itEnterWindowInUse(shell);
  if (!it->second.close) it->second.close = std::move(close);
}

void guiHandleCloseRequests(Widget shell, XtCallbackProc pfnClose, XtPointer pClientData) {
  auto* p = new closeHandler{shell, pfnClose, pClientData, false};
  mapCloseHandlers().emplace(shell, p);
  XtAddCallback(shell, XmNdestroyCallback, cbForgetCloseHandler, p);
  const Atom atomDelete = XmInternAtom(XtDisplay(shell), const_cast<char*>("WM_DELETE_WINDOW"), False);
  XmAddWMProtocolCallback(shell, atomDelete, cbCloseRequest, p);
  if (bGuiWindowInUse(shell)) guardCloseButtons(shell);
}

void guiWindowGoesWith(Widget dependent, Widget owner) {
  if (!dependent || !owner || dependent == owner) return;
  mapOwners()[dependent] = owner;
  XtAddCallback(dependent, XmNdestroyCallback, cbDependentGoing, nullptr);
  XtAddCallback(owner, XmNdestroyCallback, cbOwnerGoing, dependent);
}

void installWindowInUseNoting(Display* pDisplay) {
  for (int nType = KeyPress; nType <= MappingNotify; ++nType)
    apfnPreviousDispatcher[nType] = XtSetEventDispatcher(pDisplay, nType, dispatchNotingTheWindow);
}
