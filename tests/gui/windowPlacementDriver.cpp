// Where the editor's windows open, under a real window manager on a
// 1280x1024 screen, in one process: on a real assembler's project the main
// window and three aligned reads windows lie at four places, each wholly on
// the screen, none saying the program chose its place; on a project with
// chromatograms a list of primers and a navigator list, which the program
// places below their aligned reads window, open beside its trace window
// without covering it. The places are read from the X server, frames
// included, once the window manager has placed each window.
// The choice of a place itself is checked on a table of screens.
#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <X11/Xutil.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "contigWin.h"
#include "guiApp.h"
#include "guiAssemblySaveHooks.h"
#include "guiContigNavigators.h"
#include "guiContigWin.h"
#include "guiModelWindows.h"
#include "guiMultiContigNavigator.h"
#include "guiNavigation.h"
#include "guiPrimerWindows.h"
#include "guiShellPolicy.h"
#include "guiTeditor.h"
#include "guiTopWindow.h"
#include "inProcessGuiSupport.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelWindowHooks.h"
#include "tagTypes.h"
#include "teditor.h"
#include "tracefile.h"

namespace {

using namespace inProcessGui;

const int nScreenWidth = 1280;
const int nScreenHeight = 1024;

std::string soHome;

// ---- the choice of a place ----

struct placeCase {
  const char* szWhat;
  ShellPlace asked;
  std::vector<ShellPlace> aTaken, aCoveredFreely;
  ShellPlace expected;
};

bool bSame(const ShellPlace& a, const ShellPlace& b) {
  return a.nX == b.nX && a.nY == b.nY && a.nWidth == b.nWidth && a.nHeight == b.nHeight;
}

std::string soPlace(const ShellPlace& p) {
  return std::to_string(p.nWidth) + "x" + std::to_string(p.nHeight) + "+" + std::to_string(p.nX) + "+" +
         std::to_string(p.nY);
}

// Places with their frames, on a 1280x1024 screen. The aligned reads
// window at the top left, its trace window just below it, each list asked
// to go where the trace window is.
TEST(PlaceClearOf, TakesTheNearestPlaceCoveringLeastOfTheOtherWindowsWhollyOnTheScreen) {
  const ShellPlace aligned{0, 0, 700, 521}, traces{0, 521, 742, 400}, main{742, 0, 538, 1024};
  const placeCase aCases[] = {
      {"a clear place is kept", {100, 600, 400, 300}, {aligned}, {}, {100, 600, 400, 300}},
      {"nothing else on the screen", {30, 40, 400, 300}, {}, {}, {30, 40, 400, 300}},
      {"off the bottom right: moved onto the screen", {1100, 900, 400, 300}, {}, {}, {880, 724, 400, 300}},
      {"larger than the screen: cut to it", {10, 10, 2000, 1500}, {}, {}, {0, 0, 1280, 1024}},
      {"one pixel into the window above: just below it", {0, 520, 400, 300}, {aligned}, {}, {0, 521, 400, 300}},
      {"exactly over another: beside it", {0, 521, 500, 300}, {aligned, traces}, {}, {742, 521, 500, 300}},
      {"no room beside: below it", {0, 0, 700, 300}, {{0, 0, 1280, 400}}, {}, {0, 400, 700, 300}},
      {"the main window may be covered", {0, 521, 500, 300}, {aligned, traces}, {main}, {742, 521, 500, 300}},
      {"but not exactly over it", {742, 0, 400, 300}, {}, {main}, {880, 0, 400, 300}},
      // the screen full: the place covering least, never exactly over one
      {"no clear place: least covered, not exactly over another",
       {0, 0, 640, 512},
       {{0, 0, 640, 512}, {640, 0, 640, 512}, {0, 512, 640, 512}, {640, 512, 640, 300}},
       {},
       {0, 300, 640, 512}},
  };
  for (const placeCase& c : aCases) {
    const ShellPlace placed = placeClearOf(c.asked, c.aTaken, c.aCoveredFreely, nScreenWidth, nScreenHeight);
    EXPECT_TRUE(bSame(placed, c.expected)) << c.szWhat << ": " << soPlace(placed) << ", not "
                                           << soPlace(c.expected);
  }
}

// ---- windows on the screen ----

// All of the window and its frame lies on the screen.
void expectWhollyOnScreen(const serverPlace& p, const std::string& soWhat) {
  EXPECT_TRUE(p.nFramedX() >= 0 && p.nFramedY() >= 0 && p.nFramedX() + p.nFramedWidth() <= nScreenWidth &&
              p.nFramedY() + p.nFramedHeight() <= nScreenHeight)
      << soWhat << " at " << soServerPlace(p);
}

// The windows or their frames overlap.
bool bOverlap(const serverPlace& a, const serverPlace& b) {
  return a.nFramedX() < b.nFramedX() + b.nFramedWidth() && b.nFramedX() < a.nFramedX() + a.nFramedWidth() &&
         a.nFramedY() < b.nFramedY() + b.nFramedHeight() && b.nFramedY() < a.nFramedY() + a.nFramedHeight();
}

// The size hints of the window say the program chose its place.
bool bProgramPlaced(Widget shell) {
  XSizeHints hints{};
  long lSupplied = 0;
  if (!XGetWMNormalHints(XtDisplay(shell), XtWindow(shell), &hints, &lSupplied)) return false;
  return (hints.flags & (PPosition | USPosition)) != 0;
}

Widget widShellOf(ContigWin* pWin) { return static_cast<GuiContigWin*>(pWin->pGuiContigWin_)->widTopLevel_; }

// A new aligned reads window on the contig, on the screen and placed by
// the window manager.
ContigWin* pNewWindowOn(Contig* pContig) {
  ContigWin* pWin = SorVel::pGlobalSorVel_->pPutContigInAContigWin(pContig, 10);
  Widget widArea = static_cast<GuiContigWin*>(pWin->pGuiContigWin_)->widDrawingArea_;
  EXPECT_TRUE(bWaitFor([widArea] { return bIsViewable(widArea); })) << pContig->soGetName().data();
  // (where the window manager put it)
  placeOnServer(widShellOf(pWin));
  return pWin;
}

// Windows the program gives no place are placed by the window manager,
// not each at 0,0 under its frame, exactly over the others.
TEST(RealProject, TheMainWindowAndThreeAlignedReadsWindowsLieAtFourPlacesWhollyOnTheScreen) {
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  ASSERT_GE(pAssembly->nNumContigs(), 3);
  std::vector<std::pair<std::string, Widget>> aWindows = {{"the main window", pApp()->widGetTopLevel()}};
  for (int n = 0; n < 3; ++n) {
    Contig* pContig = pAssembly->pGetContig(n);
    aWindows.emplace_back(std::string("the aligned reads window of ") + pContig->soGetName().data(),
                          widShellOf(pNewWindowOn(pContig)));
  }
  std::vector<serverPlace> aPlaces;
  for (const auto& window : aWindows) {
    EXPECT_FALSE(bProgramPlaced(window.second)) << window.first << ": the window manager does not place it";
    aPlaces.push_back(placeOnServer(window.second));
    expectWhollyOnScreen(aPlaces.back(), window.first);
  }
  screenshot("main_window_and_three_aligned_reads_windows", 300);
  for (size_t n = 0; n < aPlaces.size(); ++n)
    for (size_t k = n + 1; k < aPlaces.size(); ++k)
      EXPECT_FALSE(aPlaces[n].nFramedX() == aPlaces[k].nFramedX() && aPlaces[n].nFramedY() == aPlaces[k].nFramedY())
          << aWindows[n].first << " and " << aWindows[k].first << " both at " << soServerPlace(aPlaces[n]);
  SorVel::pGlobalSorVel_->closeAllWindows();
  handlePending();
}

// The real project, kept aside once the project with chromatograms is shown:
// windows of it may still be on their way out.
Assembly* pRealProject = nullptr;

// The project made with chromatograms, made the one the editor shows.
void openAProjectWithChromatograms() {
  const std::string soProject = soHome + "/traces";
  ASSERT_EQ(system((std::string(MAKE_SAMPLE_PROJECT) + " --out '" + soProject +
                    "' --reads 40 --contigs 1 --read-length 300 >/dev/null")
                       .c_str()),
            0);
  ASSERT_EQ(chdir((soProject + "/edit_dir").c_str()), 0);
  SorVel::pGlobalSorVel_->closeAllWindows();
  handlePending();
  pRealProject = SorVel::pGlobalSorVel_->pAssembly_;
  SorVel::pGlobalSorVel_->pAssembly_ = nullptr;
  SorVel::pGlobalSorVel_->openAssemblyFile("sample.fasta.screen.ace.1");
  ASSERT_NE(SorVel::pGlobalSorVel_->pAssembly_, nullptr);
}

guiMultiContigNavigator* pNavigatorTitled(const char* szTitle) {
  for (int n = guiMultiContigNavigator::nGetNumberOfNavigators() - 1; n >= 0; --n) {
    guiMultiContigNavigator* p = guiMultiContigNavigator::pGetNavigator(n);
    if (p->soTitle_ == szTitle && bIsViewable(p->widPopupShell_)) return p;
  }
  return nullptr;
}

guiMultiContigNavigator* pListOpened(const char* szTitle) {
  guiMultiContigNavigator* pList = nullptr;
  EXPECT_TRUE(bWaitFor([&] { return (pList = pNavigatorTitled(szTitle)) != nullptr; })) << szTitle;
  return pList;
}

// A list of primers and a navigator list are asked to go below their
// aligned reads window, where its trace window lies: each goes beside the
// trace window instead of hiding it. Each is opened and closed in turn.
TEST(TraceWindow, AListOfPrimersAndANavigatorListOpenBesideItWithoutCoveringIt) {
  openAProjectWithChromatograms();
  destroyShells("info");  // the first project's note
  Contig* pContig = SorVel::pGlobalSorVel_->pAssembly_->pGetContig(0);
  ContigWin* pWin = pNewWindowOn(pContig);
  // the user puts it at the top left, making room below it
  runXdotool({"windowmove", "--sync", std::to_string(XtWindow(widShellOf(pWin))), "0", "0"});
  handlePending();
  pWin->popupTracesByConsensusPosition(pContig->apLocatedFragment_[0], 50);
  ASSERT_NE(pWin->pTeditor_, nullptr);
  Widget widTraces = static_cast<GuiTeditor*>(pWin->pTeditor_->pGuiTeditor_)->widTopLevel_;
  ASSERT_TRUE(bWaitFor([&] { return bIsViewable(widTraces); }));
  handlePending();
  const serverPlace traces = placeOnServer(widTraces);
  expectWhollyOnScreen(traces, "the trace window");
  EXPECT_FALSE(bOverlap(traces, placeOnServer(widShellOf(pWin))))
      << "the trace window covers its aligned reads window";

  const char* szRegions = "Regions Covered by Only 1 Strand and Only 1 Chemistry (or None at All)";
  struct listCase {
    const char* szWhat;
    const char* szScreenshot;
    std::function<guiMultiContigNavigator*()> open;
  };
  const listCase aCases[] = {
      {"the list of primers", "primers_beside_the_trace_window",
       [&] {
         gSorvelWindowHooks.pfnPickPrimer(pWin, pContig->nPaddedIndex(100), true, false);
         return pListOpened("Primers");
       }},
      {"the navigator list", "navigator_list_beside_the_trace_window",
       [&] {
         searchForSingleStrandedRegions(widShellOf(pWin), pContig, pWin);
         return pListOpened(szRegions);
       }},
  };
  for (const listCase& c : aCases) {
    guiMultiContigNavigator* pList = c.open();
    ASSERT_NE(pList, nullptr) << c.szWhat;
    const serverPlace list = placeOnServer(pList->widPopupShell_);
    screenshot(c.szScreenshot, 300);
    expectWhollyOnScreen(list, c.szWhat);
    EXPECT_FALSE(bOverlap(list, traces))
        << c.szWhat << " at " << soServerPlace(list) << " covers the trace window at " << soServerPlace(traces);
    pList->popDownAndDestroy();
    handlePending();
  }
  SorVel::pGlobalSorVel_->closeAllWindows();
  handlePending();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  soHome = inProcessGui::soStartDriver("WindowPlacement", 170);
  if (soHome.empty()) return 2;
  std::ofstream(soHome + "/.sorvelrc") << "sorvel.alignedReadsWindowInitialCharsWide: 60\n"
                                          "sorvel.alignedReadsWindowInitialCharsHigh: 6\n"
                                          "sorvel.tracesWindowInitialPixelWidth: 600\n"
                                          // primers found without relaxing the rules, and so
                                          // without a warning window
                                          "sorvel.primersMaxMatchElsewhereScore: 20\n"
                                          "sorvel.primersMinQuality: 25\n"
                                          "sorvel.primersCloneFullPathnameOfFileOfSequencesForScreening: "
                                       << SORVEL_SOURCE_DIR << "/lib/screenLibs/primerCloneScreen.seq\n"
                                       << "sorvel.primersSubcloneFullPathnameOfFileOfSequencesForScreening: "
                                       << SORVEL_SOURCE_DIR << "/lib/screenLibs/primerSubcloneScreen.seq\n";
  const std::string soTop = soHome + "/mira_arab";
  std::filesystem::copy(SORVEL_TEST_DATA "/mira_arab", soTop, std::filesystem::copy_options::recursive);
  if (chdir((soTop + "/edit_dir").c_str()) != 0) return 2;
  sorvelResources::getSorvelResources();
  new sorvelParameters(sorvelResources::pCurrentResources_);
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  installContigWins();
  installNavigation();
  installPrimerWindows();
  saveTagTypes(sorvelResources::pCurrentResources_);
  pCP->bUsePhdFiles_ = true;
  pCP->nWhatIsRunning_ = 1;  // the editor

  installMainWindowMaker();
  installAssemblySaveHooks();
  installTraceFileHooks();
  static char szProgram[] = "sorvel";
  char* aszArgs[] = {szProgram, nullptr};
  GuiApp* pGuiApp = new GuiApp("sorvel", 1, aszArgs, true);
  installModelWindows();
  SorVel* pSorVel = new SorVel();
  pGuiApp->makeVisible();
  pSorVel->openAssemblyFile("arab.ace");
  // a loaded machine may be slow to map the first window
  if (!bWaitForMainWindow(30000)) return 2;
  const int nResult = inProcessGui::nRunAllTests();
  { std::error_code ecRemove; std::filesystem::remove_all(soHome, ecRemove); }
  return nResult;
}
