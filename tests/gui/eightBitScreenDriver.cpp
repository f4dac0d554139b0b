// The editor's windows in one process on an 8-plane screen (PseudoColor)
// whose default colormap another client has filled: it holds every colour
// the settings name by default, shared, and not one cell more. The
// program then says so at start-up and takes a colormap of its own, which
// its windows draw with; the light background of an open aligned reads
// window comes from that colormap. The read depth dialog of the assembly
// view is opened here too, for its check boxes.
#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "assembly.h"
#include "assemblyView.h"
#include "assemblyViewSupport.h"
#include "colorDefaults.h"
#include "contig.h"
#include "contigWin.h"
#include "guiApp.h"
#include "guiAssemblySaveHooks.h"
#include "guiAssemblyView.h"
#include "guiAssemblyViewDialogs.h"
#include "guiColorText.h"
#include "guiContigWin.h"
#include "guiModelWindows.h"
#include "guiTopWindow.h"
#include "inProcessGuiSupport.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelWindowHooks.h"
#include "tagTypes.h"

using namespace inProcessGui;

namespace {

// What the program wrote on standard output while its application object
// was made.
std::string soStartUpOutput;

Display* pDisplay() { return XtDisplay(pApp()->widGetTopLevel()); }

// A picture of one window, its pixels read through the window's own
// colormap (a picture of the whole screen reads them through the default
// one, where the program's cells are another client's).
void screenshotInOwnColours(Widget shell, const std::string& soName, int nLateDrawMilliseconds = 0) {
  handlePending();
  if (nLateDrawMilliseconds > 0) {
    usleep(static_cast<useconds_t>(nLateDrawMilliseconds) * 1000);
    handlePending();
  }
  const char* szDir = getenv("SORVEL_GUI_ARTIFACTS");
  if (!szDir) return;
  mkdir(szDir, 0777);
  EXPECT_EQ(system(("import -window " + std::to_string(XtWindow(shell)) + " '" + szDir + "/" + soName +
                    ".png' 2>/dev/null")
                       .c_str()),
            0);
}

// The colours the settings name by default.
const char* const aszDefaultColours[] = {
#define SORVEL_SETTING(position, kind, member, name, defaultValue, flags, refusedWording) \
  SORVEL_IF_COLOR_DEFAULT(position)(defaultValue, )
#include "sorvelSettings.def"
#undef SORVEL_SETTING
};

// Another client's connection, open for the whole run: it takes every
// default colour as a shared cell of the default colormap and every other
// cell for itself.
Display* pFillTheDefaultColormap() {
  Display* p = XOpenDisplay(nullptr);
  if (!p) return nullptr;
  const int nScreen = DefaultScreen(p);
  if (DefaultVisual(p, nScreen)->c_class != PseudoColor) {
    fprintf(stderr, "the screen's default visual is not PseudoColor (run_with_xvfb.sh --depth 8)\n");
    return nullptr;
  }
  const Colormap colormap = DefaultColormap(p, nScreen);
  for (const char* szColour : aszDefaultColours) {
    XColor screen, exact;
    if (!XAllocNamedColor(p, colormap, szColour, &screen, &exact)) {
      fprintf(stderr, "the default colour %s cannot be had\n", szColour);
      return nullptr;
    }
  }
  unsigned long ulPixel = 0;
  while (XAllocColorCells(p, colormap, False, nullptr, 0, &ulPixel, 1)) {
  }
  XSync(p, False);
  return p;
}

XColor colourOfPixel(Colormap colormap, unsigned long ulPixel) {
  XColor colour{};
  colour.pixel = ulPixel;
  XQueryColor(pDisplay(), colormap, &colour);
  return colour;
}

TEST(Colours, AFullDefaultColormapGivesTheProgramAColormapOfItsOwn) {
  EXPECT_NE(soStartUpOutput.find("There is some other application that is a color hog.\nIt might be netscape\n"
                                 "Sorvel can continue, but will use its own colormap\n"),
            std::string::npos)
      << soStartUpOutput;
  Display* d = pDisplay();
  const Colormap colormap = pApp()->colormap_;
  EXPECT_NE(colormap, DefaultColormap(d, DefaultScreen(d)));
  // the main window's, as the server has it
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(d, XtWindow(pApp()->widGetTopLevel()), &attributes));
  EXPECT_EQ(attributes.colormap, colormap);
  // a colour a window draws with is had there
  GuiColorText coral("coral", "black");
  XGCValues values;
  XGetGCValues(d, coral.gcGet(), GCForeground, &values);
  const XColor colour = colourOfPixel(colormap, values.foreground);
  EXPECT_EQ(colour.red, 255 * 257);
  EXPECT_EQ(colour.green, 127 * 257);
  EXPECT_EQ(colour.blue, 80 * 257);
  screenshotInOwnColours(pApp()->widGetTopLevel(), "eight_bit_screen_main_window");
}

TEST(Colours, TheLightBackgroundOfAnOpenWindowIsGrey70InItsColormap) {
  Contig* pContig = SorVel::pGlobalSorVel_->pAssembly_->pGetContig(0);
  ContigWin* pWin = SorVel::pGlobalSorVel_->pPutContigInAContigWin(pContig, 1);
  ASSERT_NE(pWin, nullptr);
  GuiContigWin* pGui = static_cast<GuiContigWin*>(pWin->pGuiContigWin_);
  ASSERT_TRUE(bWaitFor([&] { return bIsViewable(pGui->widDrawingArea_); }));
  handlePending();
  pApp()->changeDefaultToLightBackground();
  handlePending();
  for (Widget w : {pGui->widDrawingArea_, pGui->widFixedReadsDrawingArea_}) {
    SCOPED_TRACE(XtName(w));
    Pixel ulBackground = 0;
    Colormap colormap = 0;
    XtVaGetValues(w, XmNbackground, &ulBackground, XmNcolormap, &colormap, nullptr);
    EXPECT_EQ(colormap, pApp()->colormap_);
    const XColor colour = colourOfPixel(colormap, ulBackground);
    EXPECT_EQ(colour.red, 179 * 257);
    EXPECT_EQ(colour.green, 179 * 257);
    EXPECT_EQ(colour.blue, 179 * 257);
  }
  pWin->drawBasesAndConsensus(true);
  screenshotInOwnColours(pGui->widTopLevel_, "eight_bit_screen_light_background", 300);
  delete pWin;
  handlePending();
}

// The three switches of the read depth dialog are check boxes of size 20.
TEST(AssemblyViewDialogs, TheReadDepthSwitchesAreCheckBoxesOfSize20) {
  gSorvelWindowHooks.pfnOpenOrRaiseAssemblyView();
  ASSERT_TRUE(bWaitFor(assemblyViewSupport::bAssemblyViewOnScreen));
  assemblyView* pView = SorVel::pGlobalSorVel_->pAssemblyView_;
  Widget widViewShell = static_cast<GuiAssemblyView*>(pView->pDisplay_)->widPopupShell_;
  popupReadDepthDialog(pView);
  Widget shell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (shell = widFindShellUnder(widViewShell, "Show_Read_Depth")) != nullptr; }));
  handlePending();
  for (const char* szToggle : {"AssemblyViewShowReadDepth", "AssemblyViewShowMultipleHighQualityDiscrepancies",
                               "AssemblyViewDepthScaleHorizontalLines"}) {
    SCOPED_TRACE(szToggle);
    Widget w = XtNameToWidget(shell, (std::string("*") + szToggle).c_str());
    ASSERT_NE(w, nullptr);
    Dimension nSize = 0;
    unsigned char cType = 0;
    Boolean bOn = False;
    XtVaGetValues(w, XmNindicatorSize, &nSize, XmNindicatorType, &cType, XmNindicatorOn, &bOn, nullptr);
    EXPECT_EQ(nSize, 20);
    EXPECT_EQ(cType, XmN_OF_MANY);
    EXPECT_TRUE(bOn);
  }
  screenshotInOwnColours(shell, "eight_bit_screen_read_depth_dialog", 300);
  sendCloseRequest(shell);
  EXPECT_TRUE(bWaitFor([&] { return widFindShellUnder(widViewShell, "Show_Read_Depth") == nullptr; }));
  SorVel::pGlobalSorVel_->deleteAssemblyView();
  handlePending();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string soHome = inProcessGui::soStartDriver("EightBitScreen", 180);
  if (soHome.empty()) return 2;
  std::ofstream(soHome + "/.sorvelrc") << "sorvel.alignedReadsWindowInitialCharsWide: 60\n"
                                          "sorvel.alignedReadsWindowInitialCharsHigh: 14\n"
                                          // the fixture's short contigs in the assembly view
                                          "sorvel.pelorunExcludeContigIfThisManyBasesOrLess: 10\n"
                                          "sorvel.pelorunExcludeContigIfOnlyThisManyReadsOrLess: 0\n";
  const std::string soEdit = soHome + "/project/edit_dir";
  std::filesystem::create_directories(soEdit);
  std::filesystem::create_directories(soHome + "/project/phd_dir");
  std::filesystem::copy_file(SORVEL_TEST_DATA "/restructure.ace", soEdit + "/restructure.ace");
  if (chdir(soEdit.c_str()) != 0) return 2;
  sorvelResources::getSorvelResources();
  new sorvelParameters(sorvelResources::pCurrentResources_);
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  installContigWins();
  installAssemblyView();
  saveTagTypes(sorvelResources::pCurrentResources_);
  pCP->bUsePhdFiles_ = false;
  pCP->nWhatIsRunning_ = 1;  // the editor
  installMainWindowMaker();
  installAssemblySaveHooks();

  if (!pFillTheDefaultColormap()) return 2;
  // standard output into a file while the application object is made
  const std::string soOutput = soHome + "/startUpOutput";
  fflush(stdout);
  const int fdSaved = dup(1);
  const int fdFile = open(soOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fdSaved < 0 || fdFile < 0 || dup2(fdFile, 1) < 0) return 2;
  close(fdFile);
  static char szProgram[] = "sorvel";
  char* aszArgs[] = {szProgram, nullptr};
  GuiApp* pGuiApp = new GuiApp("sorvel", 1, aszArgs, true);
  std::cout.flush();
  fflush(stdout);
  dup2(fdSaved, 1);
  close(fdSaved);
  soStartUpOutput = soReadFile(soOutput);

  installModelWindows();
  SorVel* pSorVel = new SorVel();
  pGuiApp->makeVisible();
  pSorVel->openAssemblyFile("restructure.ace");
  pSorVel->updateContigListOnMainSorvelWindow();
  if (!bWaitForMainWindow(30000)) return 2;
  const int nResult = inProcessGui::nRunAllTests();
  { std::error_code ecRemove; std::filesystem::remove_all(soHome, ecRemove); }
  return nResult;
}
