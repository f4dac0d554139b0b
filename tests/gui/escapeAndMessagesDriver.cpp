// Message boxes, questions and the windows they concern, under a real
// window manager (openbox) on a 1280x1024 screen, in one editor process:
// each window and question has a title that names it (read from X);
// Escape closes or cancels each one that has a Dismiss, Cancel or No (the
// aligned reads window keeps it as one of its own keys); and
// each message box or question is the transient of a window that exists
// and lies over it in the window manager's stacking order
// (_NET_CLIENT_LIST_STACKING). On the restructuring fixture by default; on
// a generated project with chromatograms given --sample-project.
#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <Xm/MessageB.h>
#include <Xm/Xm.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "assembly.h"
#include "assemblyView.h"
#include "assemblyViewSupport.h"
#include "contig.h"
#include "contigWin.h"
#include "gotoItem.h"
#include "gotoList.h"
#include "guiApp.h"
#include "guiAssemblySaveHooks.h"
#include "guiAssemblyView.h"
#include "guiContigWin.h"
#include "guiFileSelector.h"
#include "guiModelWindows.h"
#include "guiMultiContigNavigator.h"
#include "guiNavigation.h"
#include "guiQuestions.h"
#include "guiQuit.h"
#include "guiRemoveReadsWindows.h"
#include "guiRestructure.h"
#include "guiTeditor.h"
#include "guiTextBox.h"
#include "guiTopWindow.h"
#include "inProcessGuiSupport.h"
#include "navigationHooks.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelWindowHooks.h"
#include "tag.h"
#include "tagRecords.h"
#include "tagTypes.h"
#include "teditor.h"
#include "tracefile.h"

namespace {

using namespace inProcessGui;

bool bSampleProject = false;

std::vector<Widget> aDestroyed;
void cbNoteDestroyed(Widget w, XtPointer, XtPointer) { aDestroyed.push_back(w); }
void watchDestruction(Widget w) {
  aDestroyed.erase(std::remove(aDestroyed.begin(), aDestroyed.end(), w), aDestroyed.end());
  XtAddCallback(w, XmNdestroyCallback, cbNoteDestroyed, nullptr);
}
bool bDestroyed(Widget w) { return std::find(aDestroyed.begin(), aDestroyed.end(), w) != aDestroyed.end(); }

Display* pDisplay() { return XtDisplay(pApp()->widGetTopLevel()); }

std::string soTitleOf(Widget shell) {
  XTextProperty property{};
  if (!XGetWMName(XtDisplay(shell), XtWindow(shell), &property)) return "";
  std::string so(reinterpret_cast<char*>(property.value), property.nitems);
  XFree(property.value);
  return so;
}

Window windowTransientFor(Widget shell) {
  Window w = 0;
  XGetTransientForHint(XtDisplay(shell), XtWindow(shell), &w);
  return w;
}

// The window manager's clients, bottom to top.
std::vector<Window> aStacking() {
  Display* d = pDisplay();
  Atom atom = XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False);
  Atom type = 0;
  int nFormat = 0;
  unsigned long nItems = 0, nAfter = 0;
  unsigned char* p = nullptr;
  std::vector<Window> a;
  if (XGetWindowProperty(d, DefaultRootWindow(d), atom, 0, 4096, False, XA_WINDOW, &type, &nFormat, &nItems, &nAfter,
                         &p) == Success &&
      p) {
    const Window* pWindows = reinterpret_cast<const Window*>(p);
    a.assign(pWindows, pWindows + nItems);
    XFree(p);
  }
  return a;
}

// The upper shell is stacked above the lower one by the window manager.
bool bStackedAbove(Widget upper, Widget lower) {
  const std::vector<Window> a = aStacking();
  auto itUpper = std::find(a.begin(), a.end(), XtWindow(upper));
  auto itLower = std::find(a.begin(), a.end(), XtWindow(lower));
  return itUpper != a.end() && itLower != a.end() && itUpper > itLower;
}

// The box or question is the transient of the window and lies over it.
void expectOver(Widget box, Widget window, const std::string& soWhat) {
  EXPECT_EQ(windowTransientFor(box), XtWindow(window)) << soWhat << ": transient for another window";
  EXPECT_TRUE(bWaitFor([&] { return bStackedAbove(box, window); }, 5000)) << soWhat << ": stacked below its window";
}

void typeEscape(Widget shell, bool bWait = true) {
  runXdotool({"windowfocus", "--sync", std::to_string(XtWindow(shell)), "key", "--clearmodifiers", "Escape"}, bWait);
}

bool bBoxSays(Widget box, const std::string& soWords) {
  return soWithoutBlanks(soMessageBoxText(box)).find(soWithoutBlanks(soWords)) != std::string::npos;
}

// Every viewable message box of that kind ("error" or "info") anywhere.
void collectBoxes(Widget parent, const char* szKind, std::vector<Widget>& a) {
  for (Cardinal n = 0; n < parent->core.num_popups; ++n) {
    Widget w = parent->core.popup_list[n];
    if (w->core.being_destroyed) continue;
    if (strcmp(XtName(w), szKind) == 0 && bIsViewable(w)) a.push_back(w);
    collectBoxes(w, szKind, a);
  }
}
std::vector<Widget> aBoxes(const char* szKind) {
  std::vector<Widget> a;
  collectBoxes(pApp()->widGetTopLevel(), szKind, a);
  return a;
}

Assembly* pAssembly() { return SorVel::pGlobalSorVel_->pAssembly_; }

GuiContigWin* pGuiOf(ContigWin* pWin) { return static_cast<GuiContigWin*>(pWin->pGuiContigWin_); }

// An aligned reads window on the contig, on the screen and the window the
// user last acted in (a Shift key typed into it, which does nothing else).
ContigWin* pActInAContigWindow(Contig* pContig) {
  ContigWin* pWin = SorVel::pGlobalSorVel_->pScrollExistingContigWinOrMakeNewContigWin(pContig, 5);
  EXPECT_TRUE(bWaitFor([pWin] { return bIsViewable(pGuiOf(pWin)->widDrawingArea_); }));
  runXdotool({"windowactivate", "--sync", std::to_string(XtWindow(pGuiOf(pWin)->widTopLevel_))});
  handlePending();
  runXdotool({"windowfocus", "--sync", std::to_string(XtWindow(pGuiOf(pWin)->widTopLevel_)), "key", "shift"});
  handlePending();
  return pWin;
}

// ---- restructuring fixture ----

// While the editor starts, a note of no window waits for the start-up's
// windows, then goes over the newest of them (no key or click yet: this
// test runs first).
TEST(StartUp, TheNoteOnUnknownTagTypesGoesOverTheWindowsOpenedAtStartUp) {
  if (bSampleProject) GTEST_SKIP();
  GuiApp::holdNotesOfNoWindow();
  Contig* pContig = pAssembly()->pGetContig(0);
  pContig->aConsensusTags_.append(new tag(nullptr, pContig, "fromAnotherAssembler", 1, 2, false, "", "MIRA", "", false));
  const std::string soMessages = soMessagesOf([] { soRegisterTagTypesFoundInFile(pAssembly()); });
  EXPECT_NE(soMessages.find("fromAnotherAssembler: 0 read tags, 1 consensus tags"), std::string::npos) << soMessages;
  handlePending();
  EXPECT_TRUE(aBoxes("info").empty()) << "shown before the start-up windows";
  ContigWin* pWin = SorVel::pGlobalSorVel_->pScrollExistingContigWinOrMakeNewContigWin(pContig, 5);
  ASSERT_TRUE(bWaitFor([pWin] { return bIsViewable(pGuiOf(pWin)->widDrawingArea_); }));
  GuiApp::showHeldNotes();
  std::vector<Widget> aInfo;
  ASSERT_TRUE(bWaitFor([&] { return (aInfo = aBoxes("info")).size() == 1; }));
  EXPECT_TRUE(bBoxSays(aInfo[0], "sorvel did not know")) << soMessageBoxText(aInfo[0]);
  expectOver(aInfo[0], pGuiOf(pWin)->widTopLevel_, "unknown tag types note");
  screenshot("note_on_unknown_tag_types", 200);
  watchDestruction(aInfo[0]);
  typeEscape(aInfo[0]);
  EXPECT_TRUE(bWaitFor([&] { return bDestroyed(aInfo[0]); }));
}

struct questionCase {
  const char* szWhat;
  const char* szShellName;
  const char* szTitle;
  std::function<bool()> askAndTellIfCancelled;  // true when Escape cancelled it
};

// Each question asked from an aligned reads window is titled for what it
// asks, over that window, and Escape answers No or Cancel.
TEST(Questions, EachIsTitledOverTheWindowAskedFromAndEscapeCancelsIt) {
  if (bSampleProject) GTEST_SKIP();
  ContigWin* pWin = pActInAContigWindow(pAssembly()->pGetContig(0));
  Widget widWindow = pGuiOf(pWin)->widTopLevel_;
  const questionCase aCases[] = {
      {"print", "dialog_popup", "Print Window",
       [] {
         // (a Yes would run the print command)
         sorvelParameters::pGlobalSorvelParameters_->soPrintWindowCommand_ = "false";
         pApp()->printWindow();
         return true;
       }},
      {"add track", "dialog_popup", "Add Track",
       [pWin] {
         pGuiOf(pWin)->openAddTrackDialog();
         return widFindShellUnder(pGuiOf(pWin)->widTopLevel_, "Add Track") == nullptr;
       }},
      {"are you sure", "Are you sure?", "Are you sure?",
       [] {
         bool bDontAsk = false;
         return !bGuiGetAnswerYesNoWithCheckBox("Are you sure?", "There is no read that has base g.  Are you sure? (y/n)",
                                                "Don't ask me again", bDontAsk);
       }},
      {"quit", "sorvel", "Quit",
       [] {
         guiQuit quit;
         etypeQuit eAnswer = eQuitSaveFirst;
         quit.popupAndGetAnswer(eAnswer);
         XtDestroyWidget(quit.widShell_);
         return eAnswer == eQuitCancel;
       }},
      {"custom navigation file", "sorvel", "Select custom navigation file",
       [] { return filePopupAndGetFilename("*.nav", "", "Select custom navigation file:").isNull(); }},
      {"track file", "sorvel", "Select a file in WIG or BED format",
       [] { return filePopupAndGetFilename("*", "", "%s", "Select a file in WIG or BED format").isNull(); }},
  };
  for (const questionCase& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    bool bSeen = false;
    whenShownUnder(pApp()->widGetTopLevel(), c.szShellName, [&](Widget shell) {
      bSeen = true;
      EXPECT_EQ(soTitleOf(shell), c.szTitle);
      expectOver(shell, widWindow, c.szWhat);
      screenshot(std::string("question_") + std::to_string(&c - aCases), 100);
      typeEscape(shell, false);
    });
    EXPECT_TRUE(c.askAndTellIfCancelled()) << "Escape did not cancel it";
    EXPECT_TRUE(bSeen);
    handlePending();
  }
}

struct fileChooserCase {
  const char* szWhat;
  const char* szTitle;
  std::function<Widget()> open;              // the window to ask from, on the screen
  std::function<void(Widget)> askFrom;       // real input there that asks for a file
  std::function<void()> close;
};

// Each file chooser asked for from a window (Save to File of a text window
// such as "What is Wrong With This Primer", Save of a navigator such as the
// primers', the aligned reads window's File > Export consensus sequence) is
// the transient of that window, opens over its middle, and stays over it
// when that window is clicked (a chooser of the main window went under it
// at the first click there); Escape cancels it.
TEST(FileChoosers, EachIsTheTransientOfTheWindowAskedFromAndStaysOverItWhenThatIsClicked) {
  if (bSampleProject) GTEST_SKIP();
  TextBox* pBox = nullptr;
  guiMultiContigNavigator* pNavigator = nullptr;
  ContigWin* pWin = nullptr;
  const fileChooserCase aCases[] = {
      {"text window", "Save info to file",
       [&] {
         pBox = new TextBox("What is Wrong With This Primer", 12, "");
         pBox->append("The primer is too close to the end of the read.\n");
         pBox->makeVisible();
         EXPECT_TRUE(bWaitFor([&] { return bIsViewable(pBox->widPopupShell_); }));
         return pBox->widPopupShell_;
       },
       [&](Widget shell) { clickOn(XtNameToWidget(shell, "*Save to File")); },
       [&] { pBox->dismiss(); }},
      {"navigator", "Save list to file",
       [&] {
         pNavigator = new guiMultiContigNavigator("Primers", "   primer", "   where", 40, "", nullptr, nullptr,
                                                  nullptr, nullptr, nullptr, "", false);
         pNavigator->appendToList(new gotoItem(pAssembly()->pGetContig(0), nullptr, 10, 30, 10, 30,
                                               "1 acgtacgtacgtacgtacgta 10-30", false, nullptr));
         pNavigator->bOwnsListAndEntries_ = true;
         pNavigator->displayList(false);
         EXPECT_TRUE(bWaitFor([&] { return bIsViewable(pNavigator->widPopupShell_); }));
         return pNavigator->widPopupShell_;
       },
       [&](Widget) { clickOn(pNavigator->widSaveButton_); },
       [&] { delete pNavigator; }},
      {"aligned reads window", "Save consensus to file",
       [&] {
         pWin = pActInAContigWindow(pAssembly()->pGetContig(0));
         return pGuiOf(pWin)->widTopLevel_;
       },
       [&](Widget shell) {
         runXdotool({"windowfocus", "--sync", std::to_string(XtWindow(shell)), "key", "F10", "Down", "Return"});
       },
       [] {}},
  };
  for (const fileChooserCase& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    Widget window = c.open();
    handlePending();
    bool bSeen = false;
    whenShown("FileSelector_popup", [&](Widget chooser) {
      bSeen = true;
      EXPECT_TRUE(bWaitFor([&] { return bIsViewable(chooser); }));
      handlePending();
      EXPECT_EQ(soTitleOf(chooser), c.szTitle);
      expectOver(chooser, window, c.szWhat);
      // over the window's middle
      const serverPlace w = placeOnServer(window), f = placeOnServer(chooser);
      const int nMiddleX = f.nX + f.nWidth / 2, nMiddleY = f.nY + f.nHeight / 2;
      EXPECT_TRUE(w.nX <= nMiddleX && nMiddleX < w.nX + w.nWidth && w.nY <= nMiddleY && nMiddleY < w.nY + w.nHeight)
          << "opened at " << f.nX << "," << f.nY << " " << f.nWidth << "x" << f.nHeight << ", its window at " << w.nX
          << "," << w.nY << " " << w.nWidth << "x" << w.nHeight;
      // moved down to show the upper part of the window, whose title bar
      // is clicked (a click there raises a window; none of its buttons is hit)
      runXdotool({"windowmove", "--sync", std::to_string(XtWindow(chooser)), std::to_string(w.nX + w.nWidth / 4),
                  std::to_string(w.nY + w.nHeight / 2)});
      runXdotool({"mousemove", std::to_string(w.nX + w.nWidth / 3), std::to_string(std::max(1, w.nY - 8)), "click",
                  "1"});
      // (the window manager has had the click, and then what the program
      // did about it, once it has caught up twice)
      for (int n = 0; n < 2; ++n) {
        EXPECT_TRUE(bWindowManagerCaughtUp(pDisplay()));
        handlePending();
      }
      EXPECT_TRUE(bStackedAbove(chooser, window)) << c.szWhat << ": the click on its window put it under";
      std::string soPicture = std::string("file_chooser_over_") + c.szWhat;
      std::replace(soPicture.begin(), soPicture.end(), ' ', '_');
      screenshot(soPicture, 200);
      typeEscape(chooser, false);
    });
    c.askFrom(window);
    EXPECT_TRUE(bWaitFor([&] { return bSeen && !widFindShell("FileSelector_popup"); }, 20000)) << "never shown or left open";
    c.close();
    handlePending();
  }
}

// A question that refuses the window manager's close request says so in a
// box over the question, which Escape dismisses; then Escape answers No.
TEST(Questions, TheRefusalOfACloseRequestShowsOverTheQuestion) {
  if (bSampleProject) GTEST_SKIP();
  pActInAContigWindow(pAssembly()->pGetContig(0));
  bool bRefusalSeen = false;
  whenShown("dialog_popup", [&](Widget question) {
    EXPECT_EQ(soTitleOf(question), "Question");
    sendCloseRequest(question);
    whenShownUnder(pApp()->widGetTopLevel(), "error", [&, question](Widget box) {
      bRefusalSeen = true;
      EXPECT_TRUE(bBoxSays(box, "Please use one of")) << soMessageBoxText(box);
      expectOver(box, question, "the refusal");
      screenshot("refusal_over_the_question", 100);
      watchDestruction(box);
      typeEscape(box);
      EXPECT_TRUE(bWaitFor([&] { return bDestroyed(box); })) << "Escape left the refusal";
      EXPECT_TRUE(bIsViewable(question));
      typeEscape(question, false);
    });
  });
  EXPECT_FALSE(bGuiGetAnswerYesNo("Replay the edit history?"));
  EXPECT_TRUE(bRefusalSeen);
}

// The answer to "which algorithm?" is asked in a window titled so.
TEST(Questions, TheTextQuestionIsTitledByItsName) {
  if (bSampleProject) GTEST_SKIP();
  std::string soTitle;
  whenShown("which algorithm?_popup", [&](Widget shell) {
    soTitle = soTitleOf(shell);
    runXdotool({"windowfocus", "--sync", std::to_string(XtWindow(shell)), "type", "a"}, true);
    runXdotool({"key", "Return"}, false);
  });
  EXPECT_EQ(std::string(soGuiGetAnswerText("which algorithm?", "(type a, b, c, or d)").data()), "a");
  EXPECT_EQ(soTitle, "which algorithm?");
}

// The two tag searches are titled and closed by Escape.
TEST(SearchWindows, TheTagSearchesAreTitledAndEscapeClosesThem) {
  if (bSampleProject) GTEST_SKIP();
  const struct {
    const char* szTitle;
    void (*open)();
  } aCases[] = {{"Search for Oligo Tags", gNavigationHooks.pfnSearchForOligoTagsByName},
                {"Search for String in Tag Comments", gNavigationHooks.pfnSearchForTagsByComment}};
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szTitle);
    c.open();
    Widget shell = nullptr;
    ASSERT_TRUE(bWaitFor([&] { return (shell = widFindShell(c.szTitle)) != nullptr; }));
    EXPECT_EQ(soTitleOf(shell), c.szTitle);
    watchDestruction(shell);
    typeEscape(shell);
    EXPECT_TRUE(bWaitFor([&] { return bDestroyed(shell); })) << "Escape left it open";
  }
}

// A box whose window goes while it is open passes to a window that is still
// there, as its transient, and stays over it.
TEST(MessageBoxes, ABoxWhoseWindowGoesPassesToAWindowStillThere) {
  if (bSampleProject) GTEST_SKIP();
  gNavigationHooks.pfnSearchForOligoTagsByName();
  Widget shell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (shell = widFindShell("Search for Oligo Tags")) != nullptr; }));
  runXdotool({"windowfocus", "--sync", std::to_string(XtWindow(shell)), "key", "shift"});
  handlePending();
  GuiApp::popupErrorMessage("a fault to tell of");
  std::vector<Widget> aErrors;
  ASSERT_TRUE(bWaitFor([&] { return (aErrors = aBoxes("error")).size() == 1; }));
  Widget box = aErrors[0];
  expectOver(box, shell, "before its window goes");
  const Window windowGone = XtWindow(shell);
  watchDestruction(shell);
  watchDestruction(box);
  activate(XtNameToWidget(shell, "*cancel"));
  ASSERT_TRUE(bWaitFor([&] { return bDestroyed(shell); }));
  handlePending();
  ASSERT_FALSE(bDestroyed(box));
  EXPECT_TRUE(bIsViewable(box));
  const Window next = windowTransientFor(box);
  EXPECT_NE(next, windowGone);
  Widget widNext = XtWindowToWidget(pDisplay(), next);
  ASSERT_NE(widNext, nullptr) << "transient for a window of no widget";
  EXPECT_TRUE(bIsViewable(widNext));
  EXPECT_TRUE(bWaitFor([&] { return bStackedAbove(box, widNext); }, 5000)) << "under its new window";
  typeEscape(box);
  EXPECT_TRUE(bWaitFor([&] { return bDestroyed(box); }));
}

// Without chromatograms, showing all traces opens no trace window and says
// so once, over the aligned reads window.
TEST(Traces, NoTracesIsSaidOnceOverTheAlignedReadsWindowAndNoEmptyWindowOpens) {
  if (bSampleProject) GTEST_SKIP();
  ContigWin* pWin = pActInAContigWindow(pAssembly()->pGetContig(0));
  EXPECT_TRUE(aBoxes("error").empty());
  pWin->showAllTracesByConsensusPosition(10);
  std::vector<Widget> aErrors;
  ASSERT_TRUE(bWaitFor([&] { return !(aErrors = aBoxes("error")).empty(); }));
  handlePending();
  aErrors = aBoxes("error");
  ASSERT_EQ(aErrors.size(), 1u);
  EXPECT_TRUE(bBoxSays(aErrors[0], "no traces at this position")) << soMessageBoxText(aErrors[0]);
  EXPECT_EQ(pWin->pTeditor_, nullptr) << "an empty trace window";
  expectOver(aErrors[0], pGuiOf(pWin)->widTopLevel_, "no traces");
  screenshot("no_traces_over_the_aligned_reads_window", 100);
  watchDestruction(aErrors[0]);
  typeEscape(aErrors[0]);
  EXPECT_TRUE(bWaitFor([&] { return bDestroyed(aErrors[0]); }));
}

// A note that the assembly view's sequence matches cannot be shown is an
// information box over the view; it goes once the matches are there.
TEST(AssemblyView, TheNoteOnMissingSequenceMatchesIsOverTheViewUntilTheyAreFound) {
  if (bSampleProject) GTEST_SKIP();
  using namespace assemblyViewSupport;
  const std::string soAview = std::string(pAssembly()->filGetAceFileFullPathname().data()) + ".aview";
  std::filesystem::remove(soAview);
  SorVel::pGlobalSorVel_->deleteAssemblyView();
  handlePending();
  const std::string so = soMessagesOf([] {
    gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
    ASSERT_TRUE(bWaitFor(bAssemblyViewOnScreen));
  });
  ASSERT_NE(so.find("Sequence matches will not be shown"), std::string::npos) << so;
  Widget widView = static_cast<GuiAssemblyView*>(SorVel::pGlobalSorVel_->pAssemblyView_->pDisplay_)->widPopupShell_;
  std::vector<Widget> aInfo;
  ASSERT_TRUE(bWaitFor([&] { return (aInfo = aBoxes("info")).size() == 1; }));
  EXPECT_TRUE(aBoxes("error").empty()) << "a note in an error box";
  expectOver(aInfo[0], widView, "no sequence matches");
  screenshot("no_sequence_matches_over_the_view", 200);
  watchDestruction(aInfo[0]);

  // a comparison of the current consensus, with no matches in it
  {
    std::ofstream fasta("matches.fasta");
    for (int c = 0; c < pAssembly()->nNumContigs(); ++c) {
      Contig* pContig = pAssembly()->pGetContig(c);
      fasta << ">" << pContig->soGetName().data() << "\n" << pContig->soGetUnpaddedConsensus().data() << "\n";
    }
  }
  std::ofstream(soAview) << "trindle matches.fasta\n";
  SorVel::pGlobalSorVel_->deleteAssemblyView();
  handlePending();
  gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
  ASSERT_TRUE(bWaitFor(bAssemblyViewOnScreen));
  EXPECT_TRUE(bWaitFor([&] { return bDestroyed(aInfo[0]); })) << "the note stays once the matches are read";
  EXPECT_TRUE(aBoxes("error").empty());
  std::filesystem::remove(soAview);
}

// After a tear with the assembly view open, "tear complete" lies over the
// right contig's window and stays over every window: a click on the
// rebuilt view does not bury it.
TEST(Tear, TearCompleteIsOverTheRightContigsWindow) {
  if (bSampleProject) GTEST_SKIP();
  using namespace assemblyViewSupport;
  if (!SorVel::pGlobalSorVel_->pAssemblyView_) gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
  ASSERT_TRUE(bWaitFor(bAssemblyViewOnScreen));
  ContigWin* pWin = pActInAContigWindow(pAssembly()->pGetContigByName("Contig1"));
  // (a cursor elsewhere would be asked about first)
  pWin->moveCursorToConsPos(47);
  pWin->tearContigs(47 - pWin->nLeftEdgeConsensusPosition_);
  Widget widTear = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widTear = widFindShell("guiTearContig")) != nullptr; }));
  EXPECT_EQ(soTitleOf(widTear), "Tear Contig");
  runXdotool({"windowactivate", "--sync", std::to_string(XtWindow(widTear))});
  clickOn(XtNameToWidget(widTear, "*Do Tear"));
  std::vector<Widget> aInfo;
  ASSERT_TRUE(bWaitFor([&] { return (aInfo = aBoxes("info")).size() == 1; }));
  EXPECT_TRUE(bBoxSays(aInfo[0], "tear complete.")) << soMessageBoxText(aInfo[0]);
  ContigWin* pRight = nullptr;
  for (int n = 0; n < SorVel::pGlobalSorVel_->apContigWin_.length(); ++n) {
    ContigWin* p = SorVel::pGlobalSorVel_->apContigWin_[size_t(n)];
    if (p->pContig_ && p->pContig_->soGetName() == "Contig5") pRight = p;
  }
  ASSERT_NE(pRight, nullptr);
  Widget widRight = pGuiOf(pRight)->widTopLevel_;
  ASSERT_TRUE(bWaitFor(bAssemblyViewOnScreen));
  Widget widView = static_cast<GuiAssemblyView*>(SorVel::pGlobalSorVel_->pAssemblyView_->pDisplay_)->widPopupShell_;
  // over the middle of the right contig's window, and transient for the
  // whole program (the root window: its window group)
  const serverPlace box = placeOnServer(aInfo[0]), right = placeOnServer(widRight);
  EXPECT_NEAR(box.nFramedX() + box.nFramedWidth() / 2, right.nFramedX() + right.nFramedWidth() / 2, 2)
      << "the box at " << soServerPlace(box) << ", the right contig's window at " << soServerPlace(right);
  EXPECT_EQ(windowTransientFor(aInfo[0]), DefaultRootWindow(pDisplay()));
  // a click on the rebuilt view leaves it over the view and its window
  clickOn(widView);
  handlePending();
  EXPECT_TRUE(bIsViewable(aInfo[0]));
  EXPECT_TRUE(bWaitFor([&] { return bStackedAbove(aInfo[0], widView) && bStackedAbove(aInfo[0], widRight); }, 5000))
      << "buried by a click on the assembly view";
  screenshot("tear_complete", 300);
  watchDestruction(aInfo[0]);
  typeEscape(aInfo[0]);
  EXPECT_TRUE(bWaitFor([&] { return bDestroyed(aInfo[0]); }));
}

// In the aligned reads window, a working window with a Dismiss, Escape is
// one of the window's keys: bound to no program it does nothing, and the
// window stays.
TEST(AlignedReads, EscapeLeavesTheWindowOpen) {
  if (bSampleProject) GTEST_SKIP();
  ContigWin* pWin = pActInAContigWindow(pAssembly()->pGetContig(0));
  const int nWindows = static_cast<int>(SorVel::pGlobalSorVel_->apContigWin_.length());
  Widget shell = pGuiOf(pWin)->widTopLevel_;
  watchDestruction(shell);
  typeEscape(shell);
  ASSERT_FALSE(bWaitFor([&] { return bDestroyed(shell); }, 1000)) << "Escape dismissed the aligned reads window";
  EXPECT_TRUE(bIsViewable(shell));
  EXPECT_EQ(static_cast<int>(SorVel::pGlobalSorVel_->apContigWin_.length()), nWindows);
}

// ---- generated project with chromatograms ----

// A top-level window of the X server (any client) whose title is exactly
// the one given; 0 when there is none on the screen.
Window windowTitled(const std::string& soTitle) {
  Display* d = pDisplay();
  for (Window w : aStacking()) {
    XTextProperty property{};
    if (!XGetWMName(d, w, &property)) continue;
    const std::string so(reinterpret_cast<char*>(property.value), property.nitems);
    XFree(property.value);
    XWindowAttributes a;
    if (so == soTitle && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return w;
  }
  return 0;
}

// The editor program started on a real assembler's project whose tags are
// of types it does not know, and at a position of its main contig: the note
// on those types comes over the aligned reads window the start-up opened,
// as its transient (runs first here, before this process opens windows).
TEST(StartUp, InTheEditorTheNoteOnUnknownTagTypesIsOverTheAlignedReadsWindow) {
  if (!bSampleProject) GTEST_SKIP();
  char szDir[] = "/tmp/sorvelStartUpNoteXXXXXX";
  ASSERT_NE(mkdtemp(szDir), nullptr);
  const std::string soTop = szDir;
  std::filesystem::copy(SORVEL_REALDATA "/mira_arab", soTop + "/mira_arab", std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(soTop + "/home");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (chdir((soTop + "/mira_arab/edit_dir").c_str()) != 0) _exit(120);
    setenv("HOME", (soTop + "/home").c_str(), 1);
    setenv("SORVEL_HOME", (soTop + "/home").c_str(), 1);
    unsetenv("SORVEL_TEST_EVENTS");
    const int nNull = open("/dev/null", O_WRONLY);
    if (nNull >= 0) {
      dup2(nNull, 1);
      dup2(nNull, 2);
    }
    execl(SORVEL_BINARY, SORVEL_BINARY, "-ace", "arab.ace", "-mainContigPos", "100", static_cast<char*>(nullptr));
    _exit(121);
  }
  Window note = 0, aligned = 0;
  const bool bBoth = bWaitFor(
      [&] {
        note = windowTitled("info");
        aligned = windowTitled("Aligned Reads");
        return note && aligned;
      },
      60000);
  EXPECT_TRUE(bBoth) << "no note or no aligned reads window";
  if (bBoth) {
    Window transientFor = 0;
    XGetTransientForHint(pDisplay(), note, &transientFor);
    EXPECT_EQ(transientFor, aligned);
    EXPECT_TRUE(bWaitFor(
        [&] {
          const std::vector<Window> a = aStacking();
          auto itNote = std::find(a.begin(), a.end(), note), itAligned = std::find(a.begin(), a.end(), aligned);
          return itNote != a.end() && itAligned != a.end() && itNote > itAligned;
        },
        5000))
        << "the note is under the aligned reads window";
    saveScreenshot("startup_note_over_the_aligned_reads_window");
  }
  kill(pid, SIGTERM);
  int nStatus = 0;
  waitpid(pid, &nStatus, 0);
  std::error_code ec;
  std::filesystem::remove_all(soTop, ec);
}

// A trace window is titled for its contig and Escape dismisses it.
TEST(Traces, TheTraceWindowIsTitledAndEscapeDismissesIt) {
  if (!bSampleProject) GTEST_SKIP();
  Contig* pContig = pAssembly()->pGetContig(0);
  ContigWin* pWin = pActInAContigWindow(pContig);
  // (a position inside the window, where its reads are)
  pWin->showAllTracesByConsensusPosition(20);
  ASSERT_NE(pWin->pTeditor_, nullptr);
  Widget shell = static_cast<GuiTeditor*>(pWin->pTeditor_->pGuiTeditor_)->widTopLevel_;
  ASSERT_TRUE(bWaitFor([&] { return bIsViewable(shell); }));
  EXPECT_EQ(soTitleOf(shell), "Trace Window: " + std::string(pContig->soGetName().data()));
  EXPECT_GT(pWin->pTeditor_->dapTedWins_.length(), 0);
  screenshot("trace_window", 1500);
  watchDestruction(shell);
  typeEscape(shell);
  EXPECT_TRUE(bWaitFor([&] { return bDestroyed(shell); })) << "Escape left the trace window";
  EXPECT_EQ(pWin->pTeditor_, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int n = 1; n < argc; ++n)
    if (strcmp(argv[n], "--sample-project") == 0) bSampleProject = true;
  const std::string soHome = inProcessGui::soStartDriver("EscapeAndMessages", 240);
  if (soHome.empty()) return 2;
  std::ofstream(soHome + "/.sorvelrc") << "sorvel.alignedReadsWindowInitialCharsWide: 60\n"
                                          "sorvel.alignedReadsWindowInitialCharsHigh: 14\n"
                                          "sorvel.pelorunExcludeContigIfThisManyBasesOrLess: 10\n"
                                          "sorvel.pelorunExcludeContigIfOnlyThisManyReadsOrLess: 0\n";
  std::string soAce;
  if (bSampleProject) {
    const std::string soProject = soHome + "/p";
    if (system((std::string(MAKE_SAMPLE_PROJECT) + " --out " + soProject +
                " --reads 40 --contigs 1 --read-length 300 >/dev/null")
                   .c_str()) != 0)
      return 2;
    if (chdir((soProject + "/edit_dir").c_str()) != 0) return 2;
    soAce = "sample.fasta.screen.ace.1";
  } else {
    const std::string soEdit = soHome + "/project/edit_dir";
    std::filesystem::create_directories(soEdit);
    std::filesystem::create_directories(soHome + "/project/phd_dir");
    std::filesystem::copy_file(SORVEL_TEST_DATA "/restructure.ace", soEdit + "/restructure.ace");
    if (chdir(soEdit.c_str()) != 0) return 2;
    soAce = "restructure.ace";
  }
  sorvelResources::getSorvelResources();
  new sorvelParameters(sorvelResources::pCurrentResources_);
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  installContigWins();
  installAssemblyView();
  installNavigation();
  installCompareContigsWindows();
  saveTagTypes(sorvelResources::pCurrentResources_);
  pCP->bUsePhdFiles_ = bSampleProject;
  pCP->nWhatIsRunning_ = 1;  // the editor

  installMainWindowMaker();
  installAssemblySaveHooks();
  installRemoveReadsWindows();
  installTraceFileHooks();
  static char szProgram[] = "sorvel";
  char* aszArgs[] = {szProgram, nullptr};
  GuiApp* pGuiApp = new GuiApp("sorvel", 1, aszArgs, true);
  installModelWindows();
  SorVel* pSorVel = new SorVel();
  pGuiApp->makeVisible();
  pSorVel->openAssemblyFile(soAce.c_str());
  if (!bWaitForMainWindow(30000)) return 2;
  const int nResult = inProcessGui::nRunAllTests();
  { std::error_code ecRemove; std::filesystem::remove_all(soHome, ecRemove); }
  return nResult;
}
