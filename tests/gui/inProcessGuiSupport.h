#ifndef INPROCESSGUISUPPORT_H
#define INPROCESSGUISUPPORT_H

// Driving the program's windows from a test in the same process, on a
// private X server: handling the events, waiting for a condition, finding
// shells, real clicks through xdotool, answering a shell from inside the
// nested loop of the call that waits for it, screenshots kept as
// artefacts, and the start of a driver's main(): a fresh home, the test
// events, and a run that ends early counted as a failure.

#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../removedAtExit.h"
#include "baseTables.h"
#include "guiApp.h"

namespace inProcessGui {

using clockType = std::chrono::steady_clock;

inline GuiApp* pApp() { return GuiApp::pGetGuiApp(); }

// Handles what is pending, three times over with a short pause, so that
// what the handling itself asks of the server is handled too.
inline void handlePending() {
  XtAppContext app = pApp()->appGetContext();
  for (int n = 0; n < 3; ++n) {
    XSync(pApp()->pGetDisplay(), False);
    while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
    usleep(10000);
  }
}

// Handles events until the condition holds or the time is up.
inline bool bWaitFor(const std::function<bool()>& bCondition, int nMilliseconds = 10000) {
  const auto tEnd = clockType::now() + std::chrono::milliseconds(nMilliseconds);
  XtAppContext app = pApp()->appGetContext();
  while (!bCondition()) {
    if (clockType::now() > tEnd) return false;
    if (XtAppPending(app))
      XtAppProcessEvent(app, XtIMAll);
    else
      usleep(2000);
  }
  return true;
}

inline bool bIsViewable(Widget w) {
  if (!w || !XtIsRealized(w)) return false;
  XWindowAttributes a;
  return XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a) && a.map_state == IsViewable;
}

// The newest viewable shell of that name among the main shell's popups,
// not one being destroyed.
inline Widget widFindShell(const char* szName) {
  Widget top = pApp()->widGetTopLevel();
  for (Cardinal n = top->core.num_popups; n > 0; --n) {
    Widget w = top->core.popup_list[n - 1];
    if (strcmp(XtName(w), szName) == 0 && bIsViewable(w) && !w->core.being_destroyed) return w;
  }
  return nullptr;
}

// A shell of that name, viewable, among the popups of a widget or of any
// of its popups.
inline Widget widFindShellUnder(Widget parent, const char* szName) {
  for (Cardinal n = parent->core.num_popups; n > 0; --n) {
    Widget w = parent->core.popup_list[n - 1];
    if (w->core.being_destroyed) continue;
    if (strcmp(XtName(w), szName) == 0 && bIsViewable(w)) return w;
    if (Widget found = widFindShellUnder(w, szName)) return found;
  }
  return nullptr;
}

// Destroys every popup of the main shell of that name, viewable or not.
inline void destroyShells(const char* szName) {
  Widget top = pApp()->widGetTopLevel();
  std::vector<Widget> a;
  for (Cardinal n = 0; n < top->core.num_popups; ++n)
    if (strcmp(XtName(top->core.popup_list[n]), szName) == 0) a.push_back(top->core.popup_list[n]);
  for (Widget w : a) XtDestroyWidget(w);
  handlePending();
}

// The texts of a list widget's items, in order.
inline std::vector<std::string> aListItems(Widget widList) {
  XmStringTable aItems = nullptr;
  int nItems = 0;
  XtVaGetValues(widList, XmNitems, &aItems, XmNitemCount, &nItems, nullptr);
  std::vector<std::string> a;
  for (int n = 0; n < nItems; ++n) {
    char* sz = static_cast<char*>(
        XmStringUnparse(aItems[n], nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
    a.push_back(sz ? sz : "");
    XtFree(sz);
  }
  return a;
}

// Runs xdotool with the words; with bWait, waits for it while the events
// flow. Inside a wait of the program (bWait false) the helper is left to
// finish on its own.
inline void runXdotool(std::vector<std::string> aWords, bool bWait = true) {
  aWords.insert(aWords.begin(), "xdotool");
  std::vector<char*> argv;
  for (std::string& so : aWords) argv.push_back(so.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ), 0);
  if (!bWait) return;
  int nStatus = 0;
  ASSERT_TRUE(bWaitFor([&] { return waitpid(pid, &nStatus, WNOHANG) == pid; }));
}

// The window manager's close request, as a window manager sends it: a
// WM_PROTOCOLS client message naming WM_DELETE_WINDOW, sent to the shell's
// own window.
inline void sendCloseRequest(Widget shell) {
  Display* d = XtDisplay(shell);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = XtWindow(shell);
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, XtWindow(shell), False, NoEventMask, &event);
  XFlush(d);
}

// ---- where the server has a window ----
// Xt's note of where a shell lies lags behind the window manager, which
// moves a window when it takes it on or answers a move the program asked
// for; places and sizes are read from the server.

// Where the X server has a widget's window: its top left corner on the
// screen (inside its border), its size and border; for a shell under a
// window manager, the sides of the frame put round it. A gadget, which
// has no window, lies where its parent's window holds it.
struct serverPlace {
  int nX = 0, nY = 0, nWidth = 0, nHeight = 0, nBorder = 0;
  int nFrameLeft = 0, nFrameRight = 0, nFrameTop = 0, nFrameBottom = 0;
  // the window with its border and frame
  int nFramedX() const { return nX - nBorder - nFrameLeft; }
  int nFramedY() const { return nY - nBorder - nFrameTop; }
  int nFramedWidth() const { return nFrameLeft + nWidth + 2 * nBorder + nFrameRight; }
  int nFramedHeight() const { return nFrameTop + nHeight + 2 * nBorder + nFrameBottom; }
  bool operator==(const serverPlace& o) const {
    return nX == o.nX && nY == o.nY && nWidth == o.nWidth && nHeight == o.nHeight && nBorder == o.nBorder &&
           nFrameLeft == o.nFrameLeft && nFrameRight == o.nFrameRight && nFrameTop == o.nFrameTop &&
           nFrameBottom == o.nFrameBottom;
  }
  bool operator!=(const serverPlace& o) const { return !(*this == o); }
};

// "600x400+10+30", and the frame's sides when there is one.
inline std::string soServerPlace(const serverPlace& p) {
  std::string so = std::to_string(p.nWidth) + "x" + std::to_string(p.nHeight) + "+" + std::to_string(p.nX) + "+" +
                   std::to_string(p.nY);
  if (p.nFrameLeft || p.nFrameRight || p.nFrameTop || p.nFrameBottom)
    so += " in a frame " + std::to_string(p.nFrameLeft) + "," + std::to_string(p.nFrameRight) + "," +
          std::to_string(p.nFrameTop) + "," + std::to_string(p.nFrameBottom);
  return so;
}

// The run has a window manager on its server (see run_with_xvfb.sh).
inline bool bUnderAWindowManager() {
  const char* sz = getenv("SORVEL_TEST_WINDOW_MANAGER");
  return sz && *sz;
}

// The 32-bit items of a property of the window; empty when it has none.
inline std::vector<long> aPropertyOf(Display* d, Window window, const char* szProperty) {
  std::vector<long> a;
  const Atom atom = XInternAtom(d, szProperty, True);
  if (atom == 0) return a;
  Atom type = 0;
  int nFormat = 0;
  unsigned long nItems = 0, nAfter = 0;
  unsigned char* p = nullptr;
  if (XGetWindowProperty(d, window, atom, 0, 64, False, AnyPropertyType, &type, &nFormat, &nItems, &nAfter, &p) ==
          Success &&
      p) {
    if (nFormat == 32) a.assign(reinterpret_cast<long*>(p), reinterpret_cast<long*>(p) + nItems);
    XFree(p);
  }
  return a;
}

// Where the server has the widget's window at this moment.
inline serverPlace placeOnServerNow(Widget w) {
  serverPlace p;
  Widget windowed = XtIsWidget(w) ? w : XtParent(w);
  if (!windowed || !XtIsRealized(windowed)) return p;
  Display* d = XtDisplay(windowed);
  XWindowAttributes a;
  Window child = 0;
  if (!XGetWindowAttributes(d, XtWindow(windowed), &a) ||
      !XTranslateCoordinates(d, XtWindow(windowed), DefaultRootWindow(d), 0, 0, &p.nX, &p.nY, &child))
    return p;
  if (windowed == w) {
    p.nWidth = a.width;
    p.nHeight = a.height;
    p.nBorder = a.border_width;
  } else {
    Position x = 0, y = 0;
    Dimension nWidth = 0, nHeight = 0, nBorder = 0;
    XtVaGetValues(w, XmNx, &x, XmNy, &y, XmNwidth, &nWidth, XmNheight, &nHeight, XmNborderWidth, &nBorder, nullptr);
    p.nX += x + nBorder;
    p.nY += y + nBorder;
    p.nWidth = nWidth;
    p.nHeight = nHeight;
    p.nBorder = nBorder;
  }
  if (XtIsShell(w)) {
    const std::vector<long> aSides = aPropertyOf(d, XtWindow(w), "_NET_FRAME_EXTENTS");
    if (aSides.size() == 4) {
      p.nFrameLeft = static_cast<int>(aSides[0]);
      p.nFrameRight = static_cast<int>(aSides[1]);
      p.nFrameTop = static_cast<int>(aSides[2]);
      p.nFrameBottom = static_cast<int>(aSides[3]);
    }
  }
  return p;
}

// Returns once the window manager has handled every request the program
// made so far (a map, a move, a new size): a window of the test's own,
// never shown, on a connection of its own, is given a new width, a
// request the window manager takes after the program's, and the server's
// word that the width is changed comes only once the window manager has
// passed it on. Without a window manager the server answers at once.
inline bool bWindowManagerCaughtUp(Display* pProgram, int nMilliseconds = 10000) {
  XSync(pProgram, False);
  static Display* d = XOpenDisplay(DisplayString(pProgram));
  if (!d) return false;
  static const Window probe = [] {
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(d, w, StructureNotifyMask);
    return w;
  }();
  static int nWidth = 1;
  nWidth = 3 - nWidth;
  XWindowChanges changes{};
  changes.width = nWidth;
  XConfigureWindow(d, probe, CWWidth, &changes);
  XFlush(d);
  return bWaitFor(
      [] {
        XEvent e;
        while (XCheckTypedWindowEvent(d, probe, ConfigureNotify, &e))
          if (e.xconfigure.width == nWidth) return true;
        return false;
      },
      nMilliseconds);
}

// Where the server has the widget's window once its shell is on the
// screen, taken on by the window manager when one runs (its state and
// frame set), and the window manager has caught up with what the program
// and the program's answers to it asked: read until two readings, each
// after the window manager caught up, agree. A shell that never gets
// there fails the test, which goes on with the last reading.
inline serverPlace placeOnServer(Widget w, int nMilliseconds = 10000) {
  Widget shell = w;
  while (shell && !XtIsShell(shell)) shell = XtParent(shell);
  if (!shell) {
    ADD_FAILURE() << XtName(w) << " has no shell";
    return {};
  }
  Display* d = XtDisplay(shell);
  const bool bManaged = bUnderAWindowManager() && !XtIsOverrideShell(shell);
  const bool bTakenOn = bWaitFor(
      [&] {
        return bIsViewable(shell) && (!bManaged || (!aPropertyOf(d, XtWindow(shell), "WM_STATE").empty() &&
                                                    !aPropertyOf(d, XtWindow(shell), "_NET_FRAME_EXTENTS").empty()));
      },
      nMilliseconds);
  EXPECT_TRUE(bTakenOn) << XtName(shell) << (bManaged ? " not taken on by the window manager" : " not on the screen");
  const auto tEnd = clockType::now() + std::chrono::milliseconds(nMilliseconds);
  XtAppContext app = pApp()->appGetContext();
  serverPlace last = placeOnServerNow(w);
  while (clockType::now() < tEnd) {
    if (!bWindowManagerCaughtUp(d, nMilliseconds)) break;
    XSync(d, False);
    while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
    const serverPlace p = placeOnServerNow(w);
    if (p == last) return p;
    last = p;
  }
  ADD_FAILURE() << XtName(w) << ": the window manager never settled its place, last at " << soServerPlace(last);
  return last;
}

// A real click in the middle of a widget or gadget, where the server has
// it on the screen.
inline void clickOn(Widget w, bool bWait = true) {
  const serverPlace p = placeOnServer(w);
  runXdotool({"mousemove", std::to_string(p.nX + p.nWidth / 2), std::to_string(p.nY + p.nHeight / 2), "click", "1"},
             bWait);
}

// A picture of the whole screen as it is, in $SORVEL_GUI_ARTIFACTS.
inline void saveScreenshot(const std::string& soName) {
  const char* szDir = getenv("SORVEL_GUI_ARTIFACTS");
  if (!szDir) return;
  mkdir(szDir, 0777);
  EXPECT_EQ(system(("import -window root '" + std::string(szDir) + "/" + soName + ".png' 2>/dev/null").c_str()), 0);
}

// The screen once the events are handled; windows that draw late get
// nLateDrawMilliseconds more, and their events handled again.
inline void screenshot(const std::string& soName, int nLateDrawMilliseconds = 0) {
  handlePending();
  if (nLateDrawMilliseconds > 0) {
    usleep(static_cast<useconds_t>(nLateDrawMilliseconds) * 1000);
    handlePending();
  }
  saveScreenshot(soName);
}

// Runs the action from a timer once the shell is up, so that it runs inside
// the nested loop of the call that waits. The shell is looked for among the
// main shell's popups, or, given widNestedUnder, anywhere below that widget.
// A shell never shown within 10 s ends the run.
struct pendingShell {
  std::string soName;
  Widget widNestedUnder;
  std::function<void(Widget)> action;
  clockType::time_point tGiveUp;
};

inline void pollShell(XtPointer p, XtIntervalId*) {
  pendingShell* pPending = static_cast<pendingShell*>(p);
  const char* szName = pPending->soName.c_str();
  if (Widget w = pPending->widNestedUnder ? widFindShellUnder(pPending->widNestedUnder, szName)
                                          : widFindShell(szName)) {
    handlePending();
    pPending->action(w);
    delete pPending;
    return;
  }
  if (clockType::now() > pPending->tGiveUp) {
    ADD_FAILURE() << pPending->soName << " never shown";
    fflush(nullptr);
    _exit(3);
  }
  XtAppAddTimeOut(pApp()->appGetContext(), 10, pollShell, pPending);
}

inline void whenShownUnder(Widget widNestedUnder, const std::string& soName, std::function<void(Widget)> action) {
  XtAppAddTimeOut(pApp()->appGetContext(), 10, pollShell,
                  new pendingShell{soName, widNestedUnder, std::move(action),
                                   clockType::now() + std::chrono::seconds(10)});
}

inline void whenShown(const std::string& soName, std::function<void(Widget)> action) {
  whenShownUnder(nullptr, soName, std::move(action));
}

inline std::string soReadFile(const std::string& soPath) {
  std::ifstream in(soPath, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The file the windows record their test events in ($SORVEL_TEST_EVENTS).
inline std::string soEventsFile() {
  const char* szFile = getenv("SORVEL_TEST_EVENTS");
  return szFile ? szFile : "";
}

// What the windows recorded there so far.
inline std::string soEvents() { return soReadFile(soEventsFile()); }

inline std::string soTextOf(Widget w) {
  char* sz = XmIsTextField(w) ? XmTextFieldGetString(w) : XmTextGetString(w);
  std::string so = sz ? sz : "";
  XtFree(sz);
  return so;
}

// Runs the call with stderr captured: the message boxes echo their text.
inline std::string soMessagesOf(const std::function<void()>& call) {
  testing::internal::CaptureStderr();
  call();
  handlePending();
  return testing::internal::GetCapturedStderr();
}

inline void activate(Widget w) { XtCallCallbacks(w, XmNactivateCallback, nullptr); }

// A fresh directory /tmp/sorvel<soName>XXXXXX made the home, with no
// settings file named in the environment, removed when the driver ends; ""
// if it could not be made.
inline std::string soMakeTestHome(const std::string& soName) {
  std::string soHome = "/tmp/sorvel" + soName + "XXXXXX";
  if (!mkdtemp(soHome.data())) return "";
  removedAtExit::add(soHome);
  setenv("HOME", soHome.c_str(), 1);
  unsetenv("SORVEL_PARAMETERS");
  return soHome;
}

inline bool bAllTestsRan = false;

// The test running now, for the words of a run that ends early: kept in a
// plain buffer, so that a signal handler may write it.
inline char szCurrentTest[256] = "before the first test";

class currentTestListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& info) override {
    snprintf(szCurrentTest, sizeof szCurrentTest, "in %s.%s", info.test_suite_name(), info.name());
  }
  void OnTestEnd(const testing::TestInfo& info) override {
    snprintf(szCurrentTest, sizeof szCurrentTest, "after %s.%s", info.test_suite_name(), info.name());
  }
};

inline void writeToStderr(const char* sz) {
  for (size_t nLeft = strlen(sz); nLeft > 0;) {
    const ssize_t n = write(2, sz, nLeft);
    if (n <= 0) return;
    sz += n;
    nLeft -= static_cast<size_t>(n);
  }
}

// A quit that ends the process early must not pass for a finished run;
// it says where the run was.
inline void refuseEarlyExit() {
  if (bAllTestsRan) return;
  fflush(nullptr);
  writeToStderr("the run ended before its tests were done, ");
  writeToStderr(szCurrentTest);
  writeToStderr("\n");
  _exit(5);
}

// A run that hangs is ended by the alarm, saying where it hung.
inline void endHungRun(int) {
  writeToStderr("the run hung and was ended by its alarm, ");
  writeToStderr(szCurrentTest);
  writeToStderr("\n");
  _exit(4);
}

// The start of a driver's main(), after gtest's own: a run that ends
// before nRunAllTests() returns fails, an alarm ends a hung run, and a
// fresh home (see soMakeTestHome) is also $SORVEL_HOME, with the test
// events in its file "events". Returns the home, or "".
inline std::string soStartDriver(const std::string& soName, unsigned nAlarmSeconds) {
  // gtest's report is written line by line: a run that ends early or hangs
  // keeps what it reported so far
  setvbuf(stdout, nullptr, _IOLBF, 0);
  testing::UnitTest::GetInstance()->listeners().Append(new currentTestListener);
  atexit(refuseEarlyExit);
  signal(SIGALRM, endHungRun);
  alarm(nAlarmSeconds);
  // the base tables, as the program's start-up makes them (complemented
  // reads are loaded through them)
  setComplementBaseTable();
  setNumberFromBaseTable();
  setNotACGTTable();
  setErrorRateFromQuality();
  const std::string soHome = soMakeTestHome(soName);
  if (soHome.empty()) return soHome;
  setenv("SORVEL_HOME", soHome.c_str(), 1);
  setenv("SORVEL_TEST_EVENTS", (soHome + "/events").c_str(), 1);
  return soHome;
}

// Waits until the main window is on the screen; if it never comes, says
// in what state the X server has it.
inline bool bWaitForMainWindow(int nMilliseconds = 30000) {
  const auto tStart = clockType::now();
  Widget top = pApp()->widGetTopLevel();
  if (bWaitFor([top] { return bIsViewable(top); }, nMilliseconds)) {
    const long nWaited =
        std::chrono::duration_cast<std::chrono::milliseconds>(clockType::now() - tStart).count();
    if (nWaited > nMilliseconds / 3) fprintf(stderr, "the main window took %ld ms to come up\n", nWaited);
    return true;
  }
  XWindowAttributes a{};
  const bool bRealized = XtIsRealized(top);
  if (bRealized) XGetWindowAttributes(XtDisplay(top), XtWindow(top), &a);
  const char* szWindowManager = getenv("SORVEL_TEST_WINDOW_MANAGER");
  fprintf(stderr,
          "the main window is not on the screen after %d ms: %s, map state %d (0 unmapped, 1 unviewable, 2 "
          "viewable), window manager %s\n",
          nMilliseconds, bRealized ? "realized" : "not realized", a.map_state,
          szWindowManager ? szWindowManager : "none");
  return false;
}

inline int nRunAllTests() {
  const int nResult = RUN_ALL_TESTS();
  bAllTestsRan = true;
  return nResult;
}

// The text of a message box (an error, information or question shell).
inline std::string soMessageBoxText(Widget shell) {
  Widget box = shell ? XtNameToWidget(shell, "messagebox") : nullptr;
  if (!box) return "";
  XmString xms = nullptr;
  XtVaGetValues(box, XmNmessageString, &xms, nullptr);
  std::string so;
  if (xms) {
    char* sz = static_cast<char*>(
        XmStringUnparse(xms, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
    if (sz) so = sz;
    XtFree(sz);
    XmStringFree(xms);
  }
  return so;
}

// The text without its blanks and line ends: a long message comes in
// lines broken at blanks.
inline std::string soWithoutBlanks(const std::string& so) {
  std::string soOut;
  for (char ch : so)
    if (ch != ' ' && ch != '\n') soOut += ch;
  return soOut;
}

}  // namespace inProcessGui

#endif
