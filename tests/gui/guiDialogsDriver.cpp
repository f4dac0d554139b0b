// Opens the application's dialogs on a private X server, answers them with
// real input events from xdotool (and window-manager close requests sent
// as client messages), and checks what each call returns. Each test keeps
// a screenshot of the screen in $SORVEL_GUI_ARTIFACTS.
#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <X11/Xatom.h>
#include <Xm/FileSB.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "baseSegment.h"
#include "baseTables.h"
#include "colorDefaults.h"
#include "contig.h"
#include "guiApp.h"
#include "popupMessages.h"
#include "soFormat.h"
#include "vek_exception.h"
#include "colorMode.h"
#include "guiColorText.h"
#include "guiColorText.h"
#include "guiDecisionBox.h"
#include "guiFileSelector.h"
#include "guiQuestions.h"
#include "guiTextBox.h"
#include "guiUtilities.h"
#include "inProcessGuiSupport.h"
#include "locatedFragment.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"

// The process environment, handed unchanged to each xdotool child so that it talks to the same X
// server as this driver.
extern char** environ;

namespace {

// The directory that main gets from soMakeTestHome; tests put the files they choose or save under
// it, such as chosen.txt and report.txt.
std::string soHome;
// Process ids of xdotool children started by xdotool() and not yet reaped. TearDown waits for
// every one of them, so the input a test sends is finished and checked before the next test
// starts.
std::vector<pid_t> aHelpers;

using inProcessGui::bIsViewable;
using inProcessGui::clockType;
using inProcessGui::pApp;
using inProcessGui::soReadFile;
using inProcessGui::sendCloseRequest;
using inProcessGui::soMessagesOf;
using inProcessGui::soWithoutBlanks;

// The application's own connection, the one Xt reads events from, so X requests made here and Xt's
// event handling share one queue.
Display* pDisplay() { return pApp()->pGetDisplay(); }

// A dialog here is shown or answered within 5 s unless a wait says otherwise.
bool bWaitFor(const std::function<bool()>& bCondition, int nMilliseconds = 5000) {
  // Only the default limit is set here; callers that need longer or shorter waits pass their own,
  // e.g. 10000 ms for a helper to exit or 4000 ms for three cursor phases.
  return inProcessGui::bWaitFor(bCondition, nMilliseconds);
}

// Lets everything pending (exposures included) be handled.
void settle() {
  // Flushes this process's requests and waits for the server's replies, so the events they cause
  // are already queued when the loop below looks.
  XSync(pDisplay(), False);
  XtAppContext app = pApp()->appGetContext();
  // Three rounds, each with a 20 ms pause and another sync: handling one batch (a map, an expose)
  // can make new requests whose events only arrive after the server answers, and a later round
  // handles those too. A settle therefore takes at least about 60 ms.
  for (int n = 0; n < 3; ++n) {
    while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
    usleep(20000);
    XSync(pDisplay(), False);
  }
}

// The newest viewable pop-up shell of the main shell with this name.
Widget widFindShell(const char* szName) {
  Widget top = pApp()->widGetTopLevel();
  // Walks from the end of the list, where Xt adds the newest pop-up shells, so with several
  // viewable shells of one name (21 "error" boxes, say) the newest wins. Only direct pop-ups of
  // the main shell are searched; a box parented under a dialog needs widFindShellUnder instead.
  for (Cardinal n = top->core.num_popups; n > 0; --n) {
    Widget w = top->core.popup_list[n - 1];
    if (strcmp(XtName(w), szName) == 0 && bIsViewable(w)) return w;
  }
  return nullptr;
}

// Counts every match, not just the newest. A shell already passed to XtDestroyWidget can still be
// viewable until its destruction finishes, so it is left out of the count.
int nCountViewableShells(const char* szName) {
  Widget top = pApp()->widGetTopLevel();
  int nCount = 0;
  for (Cardinal n = 0; n < top->core.num_popups; ++n) {
    Widget w = top->core.popup_list[n];
    if (strcmp(XtName(w), szName) == 0 && bIsViewable(w) && !w->core.being_destroyed) ++nCount;
  }
  return nCount;
}

// Starts xdotool with the given arguments and does not wait for it.
void xdotool(const std::vector<std::string>& aArgs) {
  // argv holds pointers into aArgs' strings; the const_cast only meets posix_spawnp's parameter
  // type, and the strings are not written.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>("xdotool"));
  for (const std::string& so : aArgs) argv.push_back(const_cast<char*>(so.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp looks xdotool up on PATH. An ASSERT inside a void helper only leaves this helper:
  // the test records a fatal failure and goes on with its next statement.
  ASSERT_EQ(posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ), 0);
  // The child runs alongside this process, so its mouse and key events arrive while this process
  // is already blocked in a dialog's loop; the pid is kept only so that TearDown can reap it.
  aHelpers.push_back(pid);
}

void expectHelpersSucceeded() {
  // Reaped in the order started, each polled with WNOHANG so the wait does not block event
  // handling.
  for (pid_t pid : aHelpers) {
    int nStatus = 0;
    // Keep handling events while a helper still sends its input.
    ASSERT_TRUE(bWaitFor([&] { return waitpid(pid, &nStatus, WNOHANG) == pid; }, 10000));
    // A nonzero exit, e.g. when a window id given to windowfocus no longer exists, fails the test
    // that started the helper.
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << "xdotool failed";
  }
  // Cleared only once every helper has been reaped.
  aHelpers.clear();
}

// The decimal window id that xdotool takes as a window argument; the widget must already be
// realized, or XtWindow gives 0.
std::string soWindowId(Widget w) { return std::to_string(XtWindow(w)); }

// A click in the middle of the widget, where the server has it.
void clickOn(Widget w) {
  // Clicks the centre of the widget: one placed at 100,200 and sized 80 by 30 gets a click at
  // 140,215. The click is asynchronous, so callers wait for its effect before they check anything
  // or send more input.
  const inProcessGui::serverPlace p = inProcessGui::placeOnServer(w);
  xdotool({"mousemove", std::to_string(p.nX + p.nWidth / 2), std::to_string(p.nY + p.nHeight / 2), "click", "1"});
}

void focusAndKeys(Widget shell, const std::vector<std::string>& aKeys) {
  // windowfocus --sync makes xdotool wait until the shell has the focus before the keys go out, so
  // they reach this dialog and not a window focused earlier; the keys come 30 ms apart.
  std::vector<std::string> aArgs = {"windowfocus", "--sync", soWindowId(shell), "key",
                                    "--delay", "30"};
  aArgs.insert(aArgs.end(), aKeys.begin(), aKeys.end());
  xdotool(aArgs);
}

void focusAndType(Widget shell, const std::string& soText) {
  // Typed 20 ms a character after the same focus step, so "Contig17" takes about 160 ms, which is
  // why callers poll for the full text.
  xdotool({"windowfocus", "--sync", soWindowId(shell), "type", "--delay", "20", soText});
}

void screenshot(const std::string& soName) {
  // Settled first so that the picture shows the windows as redrawn after the latest changes.
  settle();
  inProcessGui::saveScreenshot(soName);
}

// While a blocking call waits, runs the action once the condition holds
// (polled every 10 ms from a timer, so it runs inside the call's own loop).
struct pendingAction {
  // Polled every 10 ms until it first holds.
  std::function<bool()> bCondition;
  // Run once, and only once the condition holds; it may itself call whenTrue or whenShown to chain
  // the next step.
  std::function<void()> action;
  // Names the awaited event in the failure message.
  std::string soWhat;
  // The deadline, 30 s after whenTrue was called.
  clockType::time_point tGiveUp;
};

// An Xt timer callback, so it only runs while some loop dispatches events: usually the loop inside
// the blocking dialog call that the test has just made.
void pollPendingAction(XtPointer pClientData, XtIntervalId*) {
  pendingAction* p = static_cast<pendingAction*>(pClientData);
  if (p->bCondition()) {
    // Lets the new window be mapped and drawn before the action clicks or reads it.
    settle();
    p->action();
    // The record belongs to the timer chain and is deleted right after its action; nothing may
    // keep its address.
    delete p;
    return;
  }
  // Past the deadline the dialog being waited on will never be answered, so its blocking call
  // would never return. A failure is recorded, a screenshot taken, output flushed, and the process
  // ends with 3 without unwinding the blocked call.
  if (clockType::now() > p->tGiveUp) {
    ADD_FAILURE() << p->soWhat << " never happened";
    screenshot("failure");
    fflush(nullptr);
    _exit(3);
  }
  // Xt timeouts fire once, so each poll that fails arms the next one.
  XtAppAddTimeOut(pApp()->appGetContext(), 10, pollPendingAction, p);
}

void whenTrue(const std::string& soWhat, std::function<bool()> bCondition,
              std::function<void()> action) {
  // Allocated because it must outlive this call; pollPendingAction deletes it.
  auto* p = new pendingAction{std::move(bCondition), std::move(action), soWhat,
                              clockType::now() + std::chrono::seconds(30)};
  // The first poll comes 10 ms later, not now, so the caller can first enter its blocking call,
  // whose loop then runs the polls.
  XtAppAddTimeOut(pApp()->appGetContext(), 10, pollPendingAction, p);
}

// The action gets the newest viewable shell of that name.
void whenShown(const std::string& soShellName, std::function<void(Widget)> action) {
  // The name is copied into both lambdas because the parameter is gone once whenShown returns. The
  // action looks the shell up again when it runs, after the settle, so it gets the newest one at
  // that moment.
  whenTrue(
      "window " + soShellName, [soShellName] { return widFindShell(soShellName.c_str()) != nullptr; },
      [soShellName, action] { action(widFindShell(soShellName.c_str())); });
}

// The text of a compound string, separators as line feeds.
std::string soXmStringText(XmString xms) {
  // Empty if the context cannot be set up, e.g. for a null string.
  std::string so;
  XmStringContext context;
  if (!XmStringInitContext(&context, xms)) return so;
  char* szText = nullptr;
  XmStringCharSet charset = nullptr;
  XmStringDirection direction;
  Boolean bSeparator = False;
  // Each segment's text and character set are allocated by Motif and freed in the loop; a
  // separator after a segment becomes a line feed, so "A", separator, "B" reads as "A\nB".
  while (XmStringGetNextSegment(context, &szText, &charset, &direction, &bSeparator)) {
    so += szText;
    if (bSeparator) so += "\n";
    XtFree(szText);
    XtFree(charset);
  }
  XmStringFreeContext(context);
  return so;
}

// Reads the message of the box's "messagebox" child, so a box wrapped into lines compares as those
// lines joined by line feeds, as in the warning check.
std::string soMessageOfBox(Widget shell) {
  XmString xms = nullptr;
  XtVaGetValues(XtNameToWidget(shell, "messagebox"), XmNmessageString, &xms, nullptr);
  const std::string so = soXmStringText(xms);
  XmStringFree(xms);
  return so;
}

// A path such as "dialog.OK" that matches nothing is a non-fatal failure naming the path; null is
// still returned to the caller.
Widget widChild(Widget parent, const char* szPath) {
  Widget w = XtNameToWidget(parent, szPath);
  EXPECT_NE(w, nullptr) << szPath;
  return w;
}

class guiDialogs : public ::testing::Test {
 protected:
  // Each test's xdotool helpers are reaped here, so a failed helper counts against the test that
  // started it.
  void TearDown() override { expectHelpersSucceeded(); }
};

// ------------------------------------------------------------ the application

TEST_F(guiDialogs, startsWithFontsColoursAndDefaultColormap) {
  // The metrics of the main font the application loaded: 15 pixels high, 9 wide.
  EXPECT_EQ(pApp()->nFontHeight_, 15);
  EXPECT_EQ(pApp()->nFontWidth_, 9);
  ASSERT_NE(pApp()->pSmallFontStruct_, nullptr);
  EXPECT_GT(pApp()->nSmallFontHeight_, 0);
  // The small font may not be taller than the main one.
  EXPECT_LE(pApp()->nSmallFontHeight_, pApp()->nFontHeight_);
  // Xvfb's default visual holds every configured colour.
  EXPECT_EQ(pApp()->colormap_, DefaultColormap(pDisplay(), DefaultScreen(pDisplay())));
  ASSERT_NE(ColorDefaults::pGlobalColorDefaults_, nullptr);
  EXPECT_STREQ(ColorDefaults::pGlobalColorDefaults_->soColorMeansMatch_same_.data(), "CadetBlue1");

  RWCString soResources;
  GuiApp::getFallbackResources(soResources);
  // The fallback resource text has 35 lines.
  EXPECT_EQ(soResources.nGetNumberOfLinesOfText(), 35);

  // Made without a GC: the object reports itself uninitialized until gcGet first asks for one.
  GuiColorText named("Red", "Black");
  EXPECT_FALSE(named.bInitialized_);
  ASSERT_NE(named.gcGet(), nullptr);
  XGCValues values;
  XGetGCValues(pDisplay(), named.gcGet(), GCForeground | GCBackground, &values);
  XColor red{};
  red.pixel = values.foreground;
  XQueryColor(pDisplay(), pApp()->colormap_, &red);
  // The named colour read back from the colormap: red is full, 65535, and green 0.
  EXPECT_EQ(red.red, 65535);
  EXPECT_EQ(red.green, 0);
  XGetGCValues(pDisplay(), named.gcGetReverse(), GCForeground, &values);
  // The reverse GC's foreground differs from the plain one's.
  EXPECT_NE(values.foreground, red.pixel);

  // Channels given as 0 to 255 become 16-bit values by repeating the byte: 128 becomes 128×257 =
  // 32896 and 255 becomes 65535.
  GuiColorText rgb(0, 128, 255);
  XGetGCValues(pDisplay(), rgb.gcGet(), GCForeground, &values);
  XColor color{};
  color.pixel = values.foreground;
  XQueryColor(pDisplay(), pApp()->colormap_, &color);
  EXPECT_EQ(color.red, 0);
  EXPECT_EQ(color.green, 32896);
  EXPECT_EQ(color.blue, 65535);

  // A misspelt name is accepted when the object is made and only fails at gcGet, with
  // SysRequestFailed quoting the name; reaching the next line means nothing was thrown.
  GuiColorText misspelt("Rde", "Black");
  try {
    misspelt.gcGet();
    ADD_FAILURE() << "no exception";
  } catch (const SysRequestFailed& e) {
    EXPECT_NE(std::string(e.szGetMessage()).find("color \"Rde\"."), std::string::npos);
  }

  // Prefix colours are looked up without regard to case: "Blue" and "blue" give one object, and
  // one name is stored, in lower case.
  GuiColorText* pBlue = pApp()->pGetGuiColorTextForReadPrefixColor("Blue");
  EXPECT_EQ(pApp()->pGetGuiColorTextForReadPrefixColor("blue"), pBlue);
  EXPECT_EQ(pApp()->aReadPrefixColorNames_.length(), 1);
  EXPECT_STREQ(pApp()->aReadPrefixColorNames_[0].data(), "blue");

  ASSERT_NE(pApp()->pColorMeansQuality_, nullptr);
  // Quality 97 is the highest this background lookup accepts; 98 throws ProgramLogicError.
  EXPECT_STREQ(pApp()->pColorMeansQuality_->pGuiColorTextGetBackgroundAgree(97)
                   ->soBackgroundColorName_.data(),
               "white");
  EXPECT_THROW(pApp()->pColorMeansQuality_->pGuiColorTextGetBackgroundAgree(98),
               ProgramLogicError);
  screenshot("application");
}

TEST_F(guiDialogs, cursorBlinksNineHundredOnOneHundredOff) {
  // Static so that the captureless lambda below, which must convert to a plain function pointer,
  // can reach it.
  static std::vector<std::pair<bool, clockType::time_point>> aPhases;
  // The hook replaces the drawing and records each phase with its time.
  GuiApp::pfnBlinkAllCursors_ = [](bool bOn) { aPhases.push_back({bOn, clockType::now()}); };
  const auto tStart = clockType::now();
  pApp()->startBlinking();
  // On at about 900 ms, off at about 1800 and on again at about 1900, so three phases fit well
  // within 4 s.
  ASSERT_TRUE(bWaitFor([] { return aPhases.size() >= 3; }, 4000));
  // Unhooked before the checks, so later phases are no longer recorded.
  GuiApp::pfnBlinkAllCursors_ = nullptr;
  auto ms = [](clockType::duration d) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
  };
  EXPECT_TRUE(aPhases[0].first);
  EXPECT_FALSE(aPhases[1].first);
  EXPECT_TRUE(aPhases[2].first);
  // Timers never fire early; a busy machine may make them a little late.
  auto expectInterval = [](long nMs, long nExpected) {
    // Allows 5 ms early and up to 300 ms late: a first phase at 1012 ms passes, one at 1300 ms
    // fails.
    EXPECT_GE(nMs, nExpected - 5);
    EXPECT_LT(nMs, nExpected + 300);
  };
  expectInterval(ms(aPhases[0].second - tStart), 900);
  expectInterval(ms(aPhases[1].second - aPhases[0].second), 900);
  expectInterval(ms(aPhases[2].second - aPhases[1].second), 100);
}


// The index of the largest pixel size not above the limit. Sizes 8, 10, 10 and 12 with limit 10
// give index 1: the first 10 wins over the bold 10 at index 2.
TEST_F(guiDialogs, smallFontIsTheLargestNotAboveTheLimit) {
  const char* aszSizes[] = {"-misc-fixed-medium-r-normal--8-80-75-75-c-50-iso8859-1",
                            "-misc-fixed-medium-r-normal--10-100-75-75-c-60-iso8859-1",
                            "-misc-fixed-bold-r-normal--10-100-75-75-c-60-iso8859-1",
                            "-misc-fixed-medium-r-normal--12-120-75-75-c-60-iso8859-1"};
  EXPECT_EQ(nChooseSmallFontIndex(aszSizes, 4, 10), 1);
  // Nothing is at or below 7 pixels, so -1.
  EXPECT_EQ(nChooseSmallFontIndex(aszSizes, 4, 7), -1);
  const char* aszScalable[] = {"-misc-fixed-medium-r-normal--0-0-75-75-c-0-iso8859-1",
                               "-misc-fixed-medium-r-normal--12-120-75-75-c-60-iso8859-1"};
  // Sizes 0 and 12 with limit 10: the name with pixel size 0 is the one chosen.
  EXPECT_EQ(nChooseSmallFontIndex(aszScalable, 2, 10), 0);
  const char* aszMixed[] = {"-misc-fixed-medium-r-normal--0-0-75-75-c-0-iso8859-1",
                            "-misc-fixed-medium-r-normal--9-90-75-75-c-60-iso8859-1"};
  // Sizes 0 and 9 with limit 10: the fixed 9-pixel font is chosen over the size-0 name.
  EXPECT_EQ(nChooseSmallFontIndex(aszMixed, 2, 10), 1);
  // A pixel field that is not a number, or a name that is not in the dash-separated form, gives 0.
  EXPECT_EQ(nGetPixelSizeOfFontName("-misc-fixed-medium-r-normal--x1-0-0"), 0);
  EXPECT_EQ(nGetPixelSizeOfFontName("fixed"), 0);
}

TEST_F(guiDialogs, secondApplicationObjectEndsTheProcess) {
  // A death test: gtest runs the statement in a child process, which must exit with 255 and print
  // the message on stderr, while this process keeps its single GuiApp.
  EXPECT_EXIT(new GuiApp("sorvel", 0, nullptr, false), testing::ExitedWithCode(255),
              "Fatal program error:  GuiApp ctor called twice.");
}

TEST_F(guiDialogs, pressesOutsideADialogAreNoticed) {
  // A realized shell with one label stands in as a dialog for bInputEventToWrongWindow.
  Widget top = pApp()->widGetTopLevel();
  Widget dialogShell = XtVaCreatePopupShell("probe", topLevelShellWidgetClass, top, nullptr);
  Widget inside = XtVaCreateManagedWidget("inside", xmLabelWidgetClass, dialogShell, nullptr);
  XtRealizeWidget(dialogShell);
  XEvent event{};
  event.type = ButtonPress;
  event.xany.window = XtWindow(inside);
  // A button press in a window of the dialog itself is not counted.
  EXPECT_FALSE(bInputEventToWrongWindow(event, dialogShell));
  event.xany.window = XtWindow(XtNameToWidget(top, "Sorvel test driver"));
  // A press in the main window's label counts as input to a wrong window.
  EXPECT_TRUE(bInputEventToWrongWindow(event, dialogShell));
  event.type = KeyPress;
  // A key press there counts too.
  EXPECT_TRUE(bInputEventToWrongWindow(event, dialogShell));
  event.type = MotionNotify;
  // Mouse motion never counts, even outside the dialog.
  EXPECT_FALSE(bInputEventToWrongWindow(event, dialogShell));
  event.type = ButtonPress;
  event.xany.window = RootWindow(pDisplay(), DefaultScreen(pDisplay()));
  // A press on the root window counts.
  EXPECT_TRUE(bInputEventToWrongWindow(event, dialogShell));
  XtDestroyWidget(dialogShell);
}

// A consensus with two reads: "supplier" supplies the consensus over the
// whole contig, "other" does not.
struct colourFixture {
  // The contig is owned here; the reads are plain pointers, deleted in the destructor only after
  // the contig is gone.
  std::unique_ptr<Contig> pContig;
  LocatedFragment* pSupplier = nullptr;
  LocatedFragment* pOther = nullptr;

  colourFixture() {
    // The complement table is set before any sequence is made.
    setComplementBaseTable();
    pContig.reset(new Contig(const_cast<char*>("Contig1"), 2, 1, false, nullptr));
    RWCString soConsensus("ACGTACGT");
    // Consensus A C G T A C G T at positions 1 to 8.
    pContig->setSequence(soConsensus);
    // Differs from the consensus only at position 6, g for C.
    pSupplier = pAddRead("supplier", "acgtaggt");
    // Differs at position 6, g for C, and at 8, x for T.
    pOther = pAddRead("other", "acgtaggx");
    // One segment from 1 to 8 makes "supplier" the source of the consensus over the whole contig.
    pContig->baseSegArray_.insert(new BaseSegment(pSupplier, 1, 8));
  }
  LocatedFragment* pAddRead(const char* szName, const char* szBases) {
    // Both reads start at consensus position 1, with quality and alignment clips 1 to 8, so every
    // base starts out aligned and of good quality.
    auto* p = new LocatedFragment(RWCString(szName), false, pContig.get(), 1);
    RWCString so(szBases);
    p->setSequence(so);
    p->nQualityClipStart_ = p->nAlignClipStart_ = 1;
    p->nQualityClipEnd_ = p->nAlignClipEnd_ = 8;
    pContig->addLocatedFragment(p);
    return p;
  }
  ~colourFixture() {
    pContig.reset();
    delete pSupplier;
    delete pOther;
  }
};

std::string soColours(GuiColorText* p) {
  // Written as "foreground on background", e.g. "Black on grey91".
  return std::string(p->soForegroundColorName_.data()) + " on " + p->soBackgroundColorName_.data();
}

TEST_F(guiDialogs, colourModesChooseTheRecordOfEachBase) {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  colourFixture f;
  // Sets the quality of the read's base that lies at the given consensus position.
  auto setQuality = [](LocatedFragment* p, int nConsPos, int nQuality) {
    p->ntGetFragFromConsPos(nConsPos).setQuality(static_cast<unsigned char>(nQuality));
  };
  ColorMeansQuality* pQuality = pApp()->pColorMeansQuality_;
  ColorMeansMatch* pMatch = pApp()->pColorMeansMatch_;
  ColorMeansEdited* pEdited = pApp()->pColorMeansEdited_;

  // Dimming is off, so the quality table below depends only on quality and agreement.
  pCP->bDimUnalignedEndsOfReads_ = false;
  pCP->bDimLowQualityEndsOfReads_ = false;
  struct qualityCase {
    int nConsPos;
    int nQuality;
    const char* szExpected;
  } aCases[] = {{2, 37, "Black on grey91"}, {6, 37, "red2 on grey91"}, {2, 98, "Black on grey39"},
                {2, 99, "Black on white"},  {2, 100, "Black on white"}, {2, 4, "Black on grey39"},
                {2, 97, "Black on white"},  {8, 60, "red2 on grey39"}};
  // Traced: position 2 agrees with the consensus, so its foreground is Black, while position 6
  // differs and gets red2. The background follows quality: 37 gives grey91, 4 and 98 give grey39,
  // 97 to 100 give white. Position 8 at quality 60 gives red2 on grey39.
  for (const qualityCase& c : aCases) {
    setQuality(f.pOther, c.nConsPos, c.nQuality);
    EXPECT_EQ(soColours(pQuality->pGuiColorTextGet(f.pOther, c.nConsPos)), c.szExpected)
        << "position " << c.nConsPos << " quality " << c.nQuality;
  }

  // Match mode: the supplier's bases are the consensus colour even where
  // they differ; the other read's bases agree or differ.
  EXPECT_EQ(soColours(pMatch->pGuiColorTextGet(f.pSupplier, 6)), "Yellow on Black");
  // In match mode an agreeing base of the other read is CadetBlue1 and a differing one Orange; the
  // foreground-only call gives null for that differing base.
  EXPECT_EQ(soColours(pMatch->pGuiColorTextGet(f.pOther, 2)), "CadetBlue1 on Black");
  EXPECT_EQ(soColours(pMatch->pGuiColorTextGet(f.pOther, 6)), "Orange on Black");
  EXPECT_EQ(pMatch->pGuiColorTextGetForeground(f.pOther, 6), nullptr);

  // Dimmed outside the aligned segments.
  pCP->bDimUnalignedEndsOfReads_ = true;
  // The aligned part now starts at 3, so position 2 is outside it: Gold3 for the supplier and
  // Grey50 for the other read, in match and quality modes alike.
  f.pSupplier->nAlignClipStart_ = 3;
  f.pOther->nAlignClipStart_ = 3;
  EXPECT_EQ(soColours(pMatch->pGuiColorTextGet(f.pSupplier, 2)), "Gold3 on Black");
  EXPECT_EQ(soColours(pMatch->pGuiColorTextGet(f.pOther, 2)), "Grey50 on Black");
  EXPECT_EQ(soColours(pQuality->pGuiColorTextGet(f.pOther, 2)), "Grey50 on Black");
  // A read flagged as wholly unaligned is Grey50 even at position 5, inside its aligned clip.
  f.pOther->bWholeReadUnaligned_ = true;
  EXPECT_EQ(soColours(pEdited->pGuiColorTextGet(f.pOther, 5)), "Grey50 on Black");
  f.pOther->bWholeReadUnaligned_ = false;

  // Edited mode: quality 30 at position 4 gives Dark Goldenrod on Black, and quality 98 there
  // gives Dark Goldenrod on grey66.
  setQuality(f.pOther, 4, 30);
  EXPECT_EQ(soColours(pEdited->pGuiColorTextGet(f.pOther, 4)), "Dark Goldenrod on Black");
  setQuality(f.pOther, 4, 98);
  EXPECT_EQ(soColours(pEdited->pGuiColorTextGet(f.pOther, 4)), "Dark Goldenrod on grey66");
  // The foreground-only call for position 6 at quality 99 gives red2 on white.
  setQuality(f.pOther, 6, 99);
  EXPECT_EQ(soColours(pEdited->pGuiColorTextGetForeground(f.pOther, 6)), "red2 on white");
  // Dimming of unaligned ends is left on.
  pCP->bDimUnalignedEndsOfReads_ = true;
}

// ------------------------------------------------------------ message boxes

TEST_F(guiDialogs, twentyBoxesThenTheWarningThenSilence) {
  // The count is global, so the earlier tests must have left no box up.
  ASSERT_EQ(nNumberOfErrorWindowsCurrentlyUp, 0);
  // All twenty become boxes, in the count and among the viewable shells alike.
  for (int n = 1; n <= 20; ++n) popupErrorMessage("error number %d", n);
  EXPECT_EQ(nNumberOfErrorWindowsCurrentlyUp, 20);
  EXPECT_EQ(nCountViewableShells("error"), 20);

  // gtest's capture of stderr, to see what happens once the limit is reached.
  testing::internal::CaptureStderr();
  popupErrorMessage("error number %d", 21);
  popupErrorMessage("error number %d", 22);
  const std::string soErr = testing::internal::GetCapturedStderr();
  // The 22nd message adds no box: the count stays 21.
  EXPECT_EQ(nNumberOfErrorWindowsCurrentlyUp, 21);
  EXPECT_EQ(nCountViewableShells("error"), 21);
  // The 21st message became the warning box; the 22nd only went to stderr.
  EXPECT_NE(soErr.find("error number 21\nVersion 26.0 (130828)\nWarning:  no more errors will be "
                       "reported to you unless you dismiss some error message boxes.\n"),
            std::string::npos);
  EXPECT_NE(soErr.find("error number 22\nVersion 26.0 (130828)\n"), std::string::npos);
  // The newest "error" shell is the 21st, the warning box, because widFindShell searches from the
  // end.
  Widget warning = widFindShell("error");
  ASSERT_NE(warning, nullptr);
  screenshot("messageBoxes21");

  // Dismiss one box with a click: the next message is again the warning.
  Widget dismiss = widChild(warning, "messagebox.OK");
  // The click is asynchronous, so the count is polled until it drops.
  clickOn(dismiss);
  ASSERT_TRUE(bWaitFor([] { return nNumberOfErrorWindowsCurrentlyUp == 20; }));
  // With 20 up again, the next message becomes the warning box once more.
  popupErrorMessage("error number %d", 23);
  EXPECT_EQ(nNumberOfErrorWindowsCurrentlyUp, 21);
  Widget newest = widFindShell("error");
  // Wrapped to lines under 50 characters.
  EXPECT_EQ(soMessageOfBox(newest),
            "Warning:  no more errors will be reported to you\nunless you dismiss some error "
            "message boxes.");

  // A box closed by the window manager goes too and is no longer counted.
  sendCloseRequest(newest);
  // A close request from the window manager lowers the count just as the OK button does.
  ASSERT_TRUE(bWaitFor([] { return nNumberOfErrorWindowsCurrentlyUp == 20; }));

  // Clean up for the following tests.
  Widget top = pApp()->widGetTopLevel();
  // The boxes are collected first because destroying a shell can take it out of popup_list while
  // the loop walks it.
  std::vector<Widget> aBoxes;
  for (Cardinal n = 0; n < top->core.num_popups; ++n)
    if (strcmp(XtName(top->core.popup_list[n]), "error") == 0)
      aBoxes.push_back(top->core.popup_list[n]);
  for (Widget w : aBoxes) XtDestroyWidget(w);
  // The count only drops as the destroyed boxes are handled, hence the wait.
  ASSERT_TRUE(bWaitFor([] { return nNumberOfErrorWindowsCurrentlyUp == 0; }));
}

// A format too long to be formatted goes to stderr as it is; its box says
// where to read it.
TEST_F(guiDialogs, tooLongFormatIsShownAsToldToSeeTheTerminal) {
  ASSERT_EQ(nNumberOfErrorWindowsCurrentlyUp, 0);
  // 10002 characters beyond what a box takes, so the text cannot be formatted into the message
  // buffer.
  const std::string soFormat = "%s " + std::string(10000, 'l');
  void (*pfnError)(const char*, ...) = popupErrorMessage;
  const std::string soErr = soMessagesOf([&] { pfnError(soFormat.c_str()); });
  // stderr starts with the format itself as written, then the notice.
  EXPECT_EQ(soErr.find(soFormat + "\nerror message too long--see xterm\nVersion 26.0 (130828)\n"), 0u)
      << soErr.substr(0, 200);
  Widget box = widFindShell("error");
  ASSERT_NE(box, nullptr);
  // The box shows only the notice, not the long text.
  EXPECT_EQ(soMessageOfBox(box), "error message too long--see xterm");
  screenshot("messageBoxTooLong");
  XtDestroyWidget(box);
  ASSERT_TRUE(bWaitFor([] { return nNumberOfErrorWindowsCurrentlyUp == 0; }));
}

// A fault of a string or container that escapes a callback's work is shown
// in the class toolkit's words with its message.
TEST_F(guiDialogs, callbackShowsAContainerFaultInTheToolkitsWords) {
  ASSERT_EQ(nNumberOfErrorWindowsCurrentlyUp, 0);
  // The exception is thrown inside guiRunInCallbackWrapper, as it would be by a callback's work;
  // it comes out as a box and a line on stderr, not as an escape.
  const std::string soErr = soMessagesOf(
      [] { guiRunInCallbackWrapper([] { throw RWInternalError("index 12 past the end of aRows"); }); });
  Widget box = widFindShell("error");
  ASSERT_NE(box, nullptr);
  // Compared without blanks because the box wraps the line where it likes.
  EXPECT_EQ(soWithoutBlanks(soMessageOfBox(box)),
            soWithoutBlanks("The sorvel container toolkit reports an error: index 12 past the end of aRows"));
  EXPECT_NE(soErr.find("The sorvel container toolkit reports an error: index 12 past the end of aRows\n"),
            std::string::npos)
      << soErr;
  screenshot("messageBoxToolkitError");
  XtDestroyWidget(box);
  ASSERT_TRUE(bWaitFor([] { return nNumberOfErrorWindowsCurrentlyUp == 0; }));
}

// ------------------------------------------------------------ questions

TEST_F(guiDialogs, yesNoAnsweredByKeyAndByClickAndCloseRequestRefused) {
  // Return answers Yes, so the call returns true.
  whenShown("dialog_popup", [](Widget shell) { focusAndKeys(shell, {"Return"}); });
  // Blocks in the question's own loop, which also runs the timer that whenShown armed.
  EXPECT_TRUE(bGuiGetAnswerYesNo("Save the assembly before quitting?"));

  whenShown("dialog_popup", [](Widget shell) {
    // The close request shows its message, a pop-up of the question (so
    // that its Dismiss works within the question's grab), and the question
    // stays.
    sendCloseRequest(shell);
    // The error box is a pop-up of the question shell, so only widFindShellUnder, not
    // widFindShell, finds it.
    whenTrue(
        "an error box of the question", [shell] { return inProcessGui::widFindShellUnder(shell, "error") != nullptr; },
        [shell] {
      Widget errorShell = inProcessGui::widFindShellUnder(shell, "error");
      screenshot("yesNoCloseRefused");
      EXPECT_EQ(soMessageOfBox(errorShell),
                "Please use one of dismiss/cancel/yes/no/ok\nbuttons to close the window");
      EXPECT_TRUE(bIsViewable(shell));
      // Destroyed directly; its count drops as it goes.
      XtDestroyWidget(errorShell);
      // The box must be gone from the screen before the click, or the
      // click may land on it instead of the question's button.
      settle();
      clickOn(widChild(shell, "dialog.Cancel"));
    });
  });
  // Cancel, clicked after the refusal, answers No.
  EXPECT_FALSE(bGuiGetAnswerYesNo("Replay the edit history?"));
}

TEST_F(guiDialogs, nestedQuestionsKeepTheirOwnAnswers) {
  // Starts true, so the check below fails if the inner question never ran or answered Yes.
  bool bInnerAnswer = true;
  // Order: outer shown, then the handler asks the inner question and blocks inside this timer
  // callback; inner shown, then Cancel; the inner call returns false; only then is the click on
  // the outer question's OK armed.
  whenShown("dialog_popup", [&bInnerAnswer](Widget outerShell) {
    // Asked from a callback while the outer question waits.
    whenShown("dialog_popup", [outerShell](Widget innerShell) {
      // The inner question is a shell of its own, not the outer one reused.
      EXPECT_NE(innerShell, outerShell);
      screenshot("nestedQuestions");
      clickOn(widChild(innerShell, "dialog.Cancel"));
    });
    bInnerAnswer = bGuiGetAnswerYesNo("Inner question: answer No");
    whenShown("dialog_popup", [](Widget shell) { clickOn(widChild(shell, "dialog.OK")); });
  });
  EXPECT_TRUE(bGuiGetAnswerYesNo("Outer question: answer Yes"));
  EXPECT_FALSE(bInnerAnswer);
}

TEST_F(guiDialogs, answerByButtonReturnsTheIndexAndLeavesTheFlag) {
  // Index 0 is "all contigs", 1 "just this contig" and 2 "cancel".
  vekValOrderedVectorOfRWCString aLabels;
  aLabels.append("all contigs");
  aLabels.append("just this contig");
  aLabels.append("cancel");
  whenShown("Highlight mates", [](Widget shell) {
    screenshot("answerByButton");
    // Each button is named by its label under form.rowcol.
    clickOn(widChild(shell, "form.rowcol.just this contig"));
  });
  bool bFlag = true;
  // With no check box label the flag passed in is left as it was.
  EXPECT_EQ(nGuiGetAnswerByButton("Highlight mates", "Which contigs?", aLabels, "", bFlag), 1);
  EXPECT_TRUE(bFlag);

  whenShown("Consensus", [](Widget shell) {
    Widget checkBox = widChild(shell, "form.checkbox");
    clickOn(checkBox);
    // Two xdotool processes run side by side and their order is not certain, so the cancel click
    // is only sent once the toggle shows set.
    whenTrue(
        "check box set", [checkBox] { return XmToggleButtonGetState(checkBox) == True; },
        [shell] { clickOn(widChild(shell, "form.rowcol.cancel")); });
  });
  bFlag = false;
  // Cancel is index 2, and the ticked "remember" box sets the flag that was false.
  EXPECT_EQ(nGuiGetAnswerByButton("Consensus", "Which algorithm?", aLabels, "remember", bFlag), 2);
  EXPECT_TRUE(bFlag);
}

TEST_F(guiDialogs, yesNoWithCheckBox) {
  whenShown("Quit", [](Widget shell) {
    Widget checkBox = widChild(shell, "form.checkbox");
    clickOn(checkBox);
    whenTrue(
        "check box set", [checkBox] { return XmToggleButtonGetState(checkBox) == True; },
        [shell] { clickOn(widChild(shell, "form.No")); });
  });
  bool bChecked = false;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(bGuiGetAnswerYesNoWithCheckBox("Quit", "Really quit?", "don't ask again", bChecked));
  // The only stderr output expected from the call is this line.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "exited loop\n");
  EXPECT_TRUE(bChecked);
}

TEST_F(guiDialogs, textAnswerTyped) {
  whenShown("contigName_popup", [](Widget shell) {
    focusAndType(shell, "Contig17");
    // The text field of the selection box where the typed name lands.
    Widget text = XmSelectionBoxGetChild(XtNameToWidget(shell, "contigName"), XmDIALOG_TEXT);
    whenTrue(
        "typing",
        [text] {
          char* sz = XmTextGetString(text);
          const bool bTyped = strcmp(sz, "Contig17") == 0;
          XtFree(sz);
          return bTyped;
        },
        [shell] { focusAndKeys(shell, {"Return"}); });
  });
  // The typed text is in place before Return is pressed (polled above).
  const RWCString soAnswer = soGuiGetAnswerText("contigName", "Name of the contig:");
  EXPECT_STREQ(soAnswer.data(), "Contig17");
}

// ------------------------------------------------------------ decision box, file choosers

TEST_F(guiDialogs, decisionBoxOkAndCancel) {
  whenShown("DecisionBox_popup", [](Widget shell) {
    char* szTitle = nullptr;
    XtVaGetValues(shell, XmNtitle, &szTitle, nullptr);
    // The title Motif shows for the decision box.
    EXPECT_STREQ(szTitle, "Sorvel: Question?");
    screenshot("decisionBox");
    clickOn(widChild(shell, "DecisionBox.OK"));
  });
  // OK answers true.
  EXPECT_TRUE(GuiApp::popupDecisionMessage("File %s exists. Save anyway?", "100%s.txt"));
  whenShown("DecisionBox_popup",
            [](Widget shell) { clickOn(widChild(shell, "DecisionBox.Cancel")); });
  // Cancel answers false.
  EXPECT_FALSE(GuiApp::popupDecisionMessage("Proceed?"));
  // A close request counts as Cancel, so the wait ends.
  whenShown("DecisionBox_popup", [](Widget shell) { sendCloseRequest(shell); });
  // Returns false after the close request.
  EXPECT_FALSE(GuiApp::popupDecisionMessage("Close me?"));
}

// ------------------------------------------------ closes while a callback waits

// A window of its own: "Ask" waits in a question (which takes a grab),
// "Save" in the file chooser (which takes none); the window manager's close
// request and "Dismiss" call one close callback. What happened is logged.
struct waitingWindow {
  // A top-level pop-up of its own, placed at 600,50.
  Widget shell = nullptr;
  Widget ask = nullptr;
  Widget save = nullptr;
  Widget dismiss = nullptr;
  // What happened, in order: "ask" or "save", "answered", "close".
  std::vector<std::string> aLog;
  std::function<void()> duringTheWait;
  // Set when the wait ends: whether destruction of the shell had already begun while the callback
  // waited.
  bool bGoneDuringTheWait = false;

  // The one close callback, both for Dismiss and for the window manager's request: it logs and
  // destroys the shell.
  static void cbClose(Widget, XtPointer p, XtPointer) {
    auto* pThis = static_cast<waitingWindow*>(p);
    pThis->aLog.push_back("close");
    XtDestroyWidget(pThis->shell);
  }
  // Blocks in a yes/no question; the answer itself is ignored.
  static void cbAsk(Widget, XtPointer p, XtPointer) {
    auto* pThis = static_cast<waitingWindow*>(p);
    pThis->aLog.push_back("ask");
    bGuiGetAnswerYesNo("Go on?");
    pThis->answered();
  }
  // Blocks in the file chooser with a proposed x.txt.
  static void cbSave(Widget, XtPointer p, XtPointer) {
    auto* pThis = static_cast<waitingWindow*>(p);
    pThis->aLog.push_back("save");
    GuiApp::popupFileSelector("Save", "*", "x.txt");
    pThis->answered();
  }
  void answered() {
    // being_destroyed is set as soon as XtDestroyWidget is called on the shell, so true would mean
    // a close ran during the wait.
    bGoneDuringTheWait = shell->core.being_destroyed;
    aLog.push_back("answered");
  }

  waitingWindow() {
    // XmDO_NOTHING keeps the shell from acting on a close request by itself, so such requests
    // reach only cbClose through handleWindowManagerDelete2.
    shell = XtVaCreatePopupShell("waitingWindow", topLevelShellWidgetClass, pApp()->widGetTopLevel(), XmNx, 600,
                                 XmNy, 50, XmNdeleteResponse, XmDO_NOTHING, nullptr);
    handleWindowManagerDelete2(shell, cbClose, this);
    Widget rowcol = XtVaCreateManagedWidget("rowcol", xmRowColumnWidgetClass, shell, nullptr);
    ask = XtVaCreateManagedWidget("Ask", xmPushButtonWidgetClass, rowcol, nullptr);
    save = XtVaCreateManagedWidget("Save", xmPushButtonWidgetClass, rowcol, nullptr);
    dismiss = XtVaCreateManagedWidget("Dismiss", xmPushButtonWidgetClass, rowcol, nullptr);
    // this is passed as client data, so the object must stay where it is while its window lives;
    // the tests keep it on the stack for that long.
    XtAddCallback(ask, XmNactivateCallback, cbAsk, this);
    XtAddCallback(save, XmNactivateCallback, cbSave, this);
    XtAddCallback(dismiss, XmNactivateCallback, cbClose, this);
    // XtGrabNone: the window takes no grab, so input can reach it while a dialog waits.
    XtPopup(shell, XtGrabNone);
  }
};

// The close requests that come while the window's own callback waits are
// held: the window stays through the wait, goes once the callback has
// returned, and its close runs once however many were asked. A close asked
// when nothing of the window waits runs at once, and one held for a window
// that its callback then destroys is dropped.
TEST_F(guiDialogs, closesOfAWindowWhoseCallbackWaitsComeOnceItReturns) {
  struct row {
    const char* szWhat;
    bool bQuestion;  // else the file chooser
    bool bDismiss;   // a press of Dismiss, else the window manager's close
  } aRows[] = {
      {"question, window manager twice", true, false},
      {"file chooser, Dismiss, then the window manager", false, true},
  };
  for (const row& r : aRows) {
    SCOPED_TRACE(r.szWhat);
    // A new window for each row.
    waitingWindow w;
    ASSERT_TRUE(bWaitFor([&] { return bIsViewable(w.shell); }));
    bool bGone = false;
    // Set when the shell is really destroyed; a captureless lambda so that it converts to an Xt
    // callback.
    XtAddCallback(w.shell, XmNdestroyCallback, [](Widget, XtPointer p, XtPointer) { *static_cast<bool*>(p) = true; },
                  &bGone);
    const char* szWaitShell = r.bQuestion ? "dialog_popup" : "FileSelector_popup";
    // Runs inside the callback's wait: two closes are asked, the window must still be there, and
    // only then is the wait answered.
    whenShown(szWaitShell, [&](Widget waitShell) {
      if (r.bDismiss) {
        // Raised so the click lands on Dismiss and not on the waiting dialog.
        XRaiseWindow(pDisplay(), XtWindow(w.shell));
        settle();
        clickOn(w.dismiss);
      } else {
        sendCloseRequest(w.shell);
      }
      sendCloseRequest(w.shell);
      settle();
      EXPECT_FALSE(bGone);
      EXPECT_TRUE(bIsViewable(w.shell));
      if (r.bQuestion)
        clickOn(widChild(waitShell, "dialog.OK"));
      else
        clickOn(XmFileSelectionBoxGetChild(XtNameToWidget(waitShell, "FileSelector"), XmDIALOG_CANCEL_BUTTON));
    });
    XRaiseWindow(pDisplay(), XtWindow(w.shell));
    settle();
    // The click starts the callback; everything in the handler above happens inside its wait.
    clickOn(r.bQuestion ? w.ask : w.save);
    EXPECT_TRUE(bWaitFor([&] { return bGone; }));
    settle();
    EXPECT_FALSE(w.bGoneDuringTheWait);
    // A single "close" after "answered", although two closes were asked.
    EXPECT_EQ(w.aLog, (std::vector<std::string>{r.bQuestion ? "ask" : "save", "answered", "close"}));
  }

  // nothing waits: the close runs at once
  {
    waitingWindow w;
    ASSERT_TRUE(bWaitFor([&] { return bIsViewable(w.shell); }));
    // Nothing waits, so the close runs at once and is the only entry.
    sendCloseRequest(w.shell);
    EXPECT_TRUE(bWaitFor([&] { return w.aLog == std::vector<std::string>{"close"}; }));
  }

  // the callback destroys its window after the wait: the close held meanwhile
  // never runs
  {
    waitingWindow w;
    ASSERT_TRUE(bWaitFor([&] { return bIsViewable(w.shell); }));
    // The Ask callback is replaced by one that destroys its own shell once the question is
    // answered.
    XtRemoveAllCallbacks(w.ask, XmNactivateCallback);
    XtAddCallback(
        w.ask, XmNactivateCallback,
        [](Widget, XtPointer p, XtPointer) {
          auto* pThis = static_cast<waitingWindow*>(p);
          bGuiGetAnswerYesNo("Go on?");
          pThis->aLog.push_back("destroyed by its callback");
          XtDestroyWidget(pThis->shell);
        },
        &w);
    whenShown("dialog_popup", [&](Widget waitShell) {
      sendCloseRequest(w.shell);
      settle();
      clickOn(widChild(waitShell, "dialog.OK"));
    });
    XRaiseWindow(pDisplay(), XtWindow(w.shell));
    settle();
    clickOn(w.ask);
    settle();
    // The close held during that question never runs: the log has no "close".
    EXPECT_EQ(w.aLog, std::vector<std::string>{"destroyed by its callback"});
  }
}

TEST_F(guiDialogs, fileSelectorOkAndCancel) {
  const std::string soPath = soHome + "/chosen.txt";
  whenShown("FileSelector_popup", [soPath](Widget shell) {
    Widget box = XtNameToWidget(shell, "FileSelector");
    Widget text = XmFileSelectionBoxGetChild(box, XmDIALOG_TEXT);
    // The path is set straight into the chooser's text field, not typed.
    XmTextSetString(text, const_cast<char*>(soPath.c_str()));
    screenshot("fileSelector");
    clickOn(XmFileSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
  });
  // OK returns the chosen path.
  EXPECT_STREQ(GuiApp::popupFileSelector("Open", "*", nullptr).data(), soPath.c_str());

  whenShown("FileSelector_popup", [](Widget shell) {
    clickOn(XmFileSelectionBoxGetChild(XtNameToWidget(shell, "FileSelector"),
                                       XmDIALOG_CANCEL_BUTTON));
  });
  // Cancel returns an empty name even when a name was proposed.
  EXPECT_STREQ(GuiApp::popupFileSelector("Open", "*", "x.txt").data(), "");
  whenShown("FileSelector_popup", [](Widget shell) { sendCloseRequest(shell); });
  // A close request also returns an empty name.
  EXPECT_STREQ(GuiApp::popupFileSelector("Open", "*", "x.txt").data(), "");

  // The message chooser refuses a close request, then answers.
  whenShown("sorvel", [soPath](Widget shell) {
    // This chooser refuses the close request and shows an error box instead.
    sendCloseRequest(shell);
    whenShown("error", [shell, soPath](Widget errorShell) {
      EXPECT_TRUE(bIsViewable(shell));
      XtDestroyWidget(errorShell);
      // The chooser of the file message shell lies at mainwin.form.FileDialog.
      Widget box = XtNameToWidget(shell, "mainwin.form.FileDialog");
      XmTextSetString(XmFileSelectionBoxGetChild(box, XmDIALOG_TEXT),
                      const_cast<char*>(soPath.c_str()));
      screenshot("messageFileSelector");
      clickOn(XmFileSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
    });
  });
  EXPECT_STREQ(filePopupAndGetFilename("*.nav", "", "Select custom navigation file:").data(),
               soPath.c_str());
}

// ------------------------------------------------------------ text report window

TEST_F(guiDialogs, textBoxFindsAndSaves) {
  RWCString soText;
  for (int n = 1; n <= 30; ++n) soText += soFormat("line %d\n", n);
  soText += "abc here, AbC there and abc again\n";
  TextBox* pBox = new TextBox("Read Info", 10, "");
  pBox->append(soText);
  // Not shown until makeVisible.
  EXPECT_FALSE(bIsViewable(pBox->widPopupShell_));
  pBox->makeVisible();
  ASSERT_TRUE(bWaitFor([pBox] { return bIsViewable(pBox->widPopupShell_); }));

  // Type the search text and press Find First.
  Widget shell = pBox->widPopupShell_;
  // Typed in capitals, so Find First can only find "abc" by ignoring case.
  focusAndType(shell, "ABC");
  ASSERT_TRUE(bWaitFor([pBox] {
    char* sz = XmTextGetString(pBox->widSearchText_);
    const bool bDone = strcmp(sz, "ABC") == 0;
    XtFree(sz);
    return bDone;
  }));
  clickOn(widChild(shell, "form.Find First"));
  const int nFirst = soText.index("abc");
  ASSERT_TRUE(bWaitFor([pBox, nFirst] { return pBox->nCurrentPosition_ == nFirst; }));
  // Scrolled so that the match is in view: the top character is the one
  // nGetTopCharacterForLocation gives, past the start of the text.
  EXPECT_EQ(XmTextGetTopCharacter(pBox->widText_),
            nGetTopCharacterForLocation(pBox->soText_, nFirst));
  EXPECT_GT(XmTextGetTopCharacter(pBox->widText_), 0);
  screenshot("textBoxFind");
  // The second match, "AbC".
  pBox->findNext();
  EXPECT_EQ(pBox->nCurrentPosition_, soText.index("AbC"));
  pBox->findNext();
  pBox->findNext();
  // After the third match ("abc again") one more search finds nothing: -1.
  EXPECT_EQ(pBox->nCurrentPosition_, -1);
  pBox->findNext();
  // The next search starts over at the first match.
  EXPECT_EQ(pBox->nCurrentPosition_, nFirst);

  // Save to File: choose a file in the chooser; the file holds the text.
  const std::string soSaved = soHome + "/report.txt";
  whenShown("FileSelector_popup", [soSaved](Widget fsShell) {
    Widget box = XtNameToWidget(fsShell, "FileSelector");
    XmTextSetString(XmFileSelectionBoxGetChild(box, XmDIALOG_TEXT),
                    const_cast<char*>(soSaved.c_str()));
    clickOn(XmFileSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
  });
  clickOn(widChild(shell, "form.Save to File"));
  // The save runs in the button's callback, so the file is polled until it holds the text.
  ASSERT_TRUE(bWaitFor([&] { return soReadFile(soSaved) == soText.data(); }));

  // Saving again over it asks first; Cancel keeps the file.
  whenShown("FileSelector_popup", [soSaved](Widget fsShell) {
    Widget box = XtNameToWidget(fsShell, "FileSelector");
    XmTextSetString(XmFileSelectionBoxGetChild(box, XmDIALOG_TEXT),
                    const_cast<char*>(soSaved.c_str()));
    // Armed before the OK click, so it is waiting when the question appears.
    whenShown("DecisionBox_popup", [](Widget dShell) {
      screenshot("textBoxSaveOver");
      clickOn(widChild(dShell, "DecisionBox.Cancel"));
    });
    clickOn(XmFileSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
  });
  // Added text would change the file if it were written.
  pBox->append("more");
  pBox->saveToFile();
  // Cancel in the question left the earlier file untouched.
  EXPECT_EQ(soReadFile(soSaved), soText.data());

  // Dismissed while its own save waits in the chooser: the Dismiss is held,
  // the window stays, and it goes (its object deleted once) when the save
  // has returned.
  bool bGone = false;
  // Set when the report's shell is really destroyed.
  XtAddCallback(shell, XmNdestroyCallback,
                [](Widget, XtPointer p, XtPointer) { *static_cast<bool*>(p) = true; }, &bGone);
  whenShown("FileSelector_popup", [shell, &bGone](Widget fsShell) {
    // the chooser is wide enough to cover the report's buttons: bring the
    // report to the front before clicking its Dismiss
    XRaiseWindow(XtDisplay(shell), XtWindow(shell));
    XSync(XtDisplay(shell), False);
    clickOn(widChild(shell, "form.Dismiss"));
    settle();
    EXPECT_TRUE(bIsViewable(shell));
    EXPECT_FALSE(bGone);
    // Cancelling the chooser ends the save; the held Dismiss then runs.
    clickOn(XmFileSelectionBoxGetChild(XtNameToWidget(fsShell, "FileSelector"), XmDIALOG_CANCEL_BUTTON));
  });
  clickOn(widChild(shell, "form.Save to File"));
  ASSERT_TRUE(bWaitFor([&bGone] { return bGone; }));

  // The window manager's close request dismisses (and deletes) a window.
  TextBox* pSecond = new TextBox("Help", 5, "some help text\n");
  Widget secondShell = pSecond->widPopupShell_;
  ASSERT_TRUE(bWaitFor([secondShell] { return bIsViewable(secondShell); }));
  bool bSecondGone = false;
  XtAddCallback(secondShell, XmNdestroyCallback,
                [](Widget, XtPointer p, XtPointer) { *static_cast<bool*>(p) = true; },
                &bSecondGone);
  // The window manager's request alone takes the box away.
  sendCloseRequest(secondShell);
  ASSERT_TRUE(bWaitFor([&bSecondGone] { return bSecondGone; }));
}

TEST_F(guiDialogs, textBoxScrollPositions) {
  RWCString so;
  // Every line is four characters, "L01\n" and so on.
  for (int n = 1; n <= 25; ++n) so += soFormat("L%02d\n", n);
  // A match on line 20 shows line 15 first; a match on line 3 the top.
  EXPECT_EQ(nGetTopCharacterForLocation(so, 19 * 4), 14 * 4);
  EXPECT_EQ(nGetTopCharacterForLocation(so, 2 * 4 + 1), 0);
  EXPECT_EQ(nGetTopCharacterForLocation(so, 0), 0);
}

// ------------------------------------------------------------ small widgets

TEST_F(guiDialogs, pleaseWaitShowsAndGoesAlsoOnException) {
  try {
    // Shown when made and taken away when destroyed, here while the exception unwinds.
    PleaseWait wait(pApp()->widGetTopLevel());
    EXPECT_TRUE(bIsViewable(wait.widPopupShell_));
    screenshot("pleaseWait");
    throw InputDataError("long operation failed");
  } catch (const InputDataError&) {
  }
  // Settled so that the unmap has been handled before the shell is looked for.
  settle();
  EXPECT_EQ(widFindShell("Please wait..."), nullptr);
  // A null widget is refused with ProgramLogicError.
  EXPECT_THROW(setSensitive(nullptr, true), ProgramLogicError);
}


TEST_F(guiDialogs, selectionOffersTargetsAndString) {
  // The string is offered as the PRIMARY selection by this process.
  pApp()->makeSelectionForPasting("ACGTTGCA");
  // The requestor is a widget of the same process, so owner and requestor both answer through this
  // process's event loop while bWaitFor runs it.
  Widget requestor = XtNameToWidget(pApp()->widGetTopLevel(), "Sorvel test driver");
  struct answer {
    bool bDone = false;
    Atom type = 0;
    std::string soValue;
    std::vector<Atom> aAtoms;
  };
  auto ask = [requestor](const char* szTarget) {
    // Allocated so that the callback, a captureless lambda, can reach it through client data; it
    // is handed to a unique_ptr once answered.
    auto* p = new answer;
    XtGetSelectionValue(
        requestor, XA_PRIMARY, XInternAtom(pDisplay(), szTarget, False),
        [](Widget, XtPointer pClient, Atom*, Atom* pType, XtPointer pValue, unsigned long* pLength,
           int* pFormat) {
          answer* pAnswer = static_cast<answer*>(pClient);
          pAnswer->type = *pType;
          // Format 8 values are text; format 32 values are the atoms of a TARGETS list.
          if (pValue && *pFormat == 8)
            pAnswer->soValue.assign(static_cast<char*>(pValue), *pLength);
          if (pValue && *pFormat == 32)
            for (unsigned long n = 0; n < *pLength; ++n)
              pAnswer->aAtoms.push_back(static_cast<Atom*>(pValue)[n]);
          XtFree(static_cast<char*>(pValue));
          pAnswer->bDone = true;
        },
        p, XtLastTimestampProcessed(pDisplay()));
    EXPECT_TRUE(bWaitFor([p] { return p->bDone; }));
    return std::unique_ptr<answer>(p);
  };
  EXPECT_EQ(ask("STRING")->soValue, "ACGTTGCA");
  const auto pTargets = ask("TARGETS");
  // Exactly two targets are offered: TARGETS itself and STRING.
  ASSERT_EQ(pTargets->aAtoms.size(), 2u);
  EXPECT_EQ(pTargets->aAtoms[0], XInternAtom(pDisplay(), "TARGETS", False));
  EXPECT_EQ(pTargets->aAtoms[1], XA_STRING);
  // Refused: no value comes back.
  EXPECT_EQ(ask("COMPOUND_TEXT")->type, None);
}

// Last: the light background changes the process's colour names.
TEST_F(guiDialogs, lightBackgroundForWindowsMadeAfterwards) {
  static int nWindowsUpdated = 0;
  // Counts the calls that update windows already open; the change makes one.
  GuiApp::pfnLightBackgroundForOpenWindows_ = [](GuiApp*) { ++nWindowsUpdated; };
  pApp()->changeDefaultToLightBackground();
  GuiApp::pfnLightBackgroundForOpenWindows_ = nullptr;
  EXPECT_EQ(nWindowsUpdated, 1);
  ColorDefaults* pColors = ColorDefaults::pGlobalColorDefaults_;
  // The process's default colour names now follow the light background.
  EXPECT_STREQ(pColors->soColorTracesA_.data(), "chartreuse");
  EXPECT_STREQ(pColors->soColorConsensusLabel_.data(), "Blue");
  EXPECT_STREQ(pColors->soColorScaleBackground_.data(), "Grey70");
  // The colour modes keep the names they were made with.
  EXPECT_STREQ(pApp()->pColorMeansMatch_->pSame_->soForegroundColorName_.data(), "CadetBlue1");

  // A shell made after the change takes the new background.
  Widget shell = XtVaCreatePopupShell("contigwin", topLevelShellWidgetClass,
                                      pApp()->widGetTopLevel(), nullptr);
  Pixel background = 0;
  XtVaGetValues(shell, XmNbackground, &background, nullptr);
  XColor color{};
  color.pixel = background;
  XQueryColor(pDisplay(), pApp()->colormap_, &color);
  // The upper byte of the 16-bit red channel.
  EXPECT_EQ(color.red >> 8, 0xb3);  // grey70
  XtDestroyWidget(shell);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  alarm(150);  // a dialog that is never answered must not hang the run

  // An empty name means no home could be made, and the run ends with 2.
  soHome = inProcessGui::soMakeTestHome("Gui");
  if (soHome.empty()) return 2;
  // Resources are read and the parameters made from them before the application object exists.
  sorvelResources::getSorvelResources();
  new sorvelParameters(sorvelResources::pCurrentResources_);

  // Static and writable, since argv needs char* that outlives the application object.
  static char szProgram[] = "sorvel";
  char* aszArgs[] = {szProgram, nullptr};
  // The one application object of the process; the death test above checks that a second one ends
  // the process.
  GuiApp* pGuiApp = new GuiApp("sorvel", 1, aszArgs, false);
  // A small main window, so that the dialogs have a viewable parent.
  XtVaCreateManagedWidget("Sorvel test driver", xmLabelWidgetClass, pGuiApp->widGetTopLevel(),
                          XmNwidth, 300, XmNheight, 80, nullptr);
  // Shown before the tests, so that each dialog has a viewable parent.
  pGuiApp->makeVisible();
  // Ends with 2 if the main window never becomes viewable.
  if (!inProcessGui::bWaitForMainWindow()) return 2;
  return RUN_ALL_TESTS();
}
