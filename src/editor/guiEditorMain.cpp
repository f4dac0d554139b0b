#include "guiEditorMain.h"

#include <cstdlib>
#include <iostream>

#include "assembly.h"
#include "batchSaving.h"
#include "batchStartup.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "editHistoryHooks.h"
#include "exitSorvel.h"
#include "guiApp.h"
#include "restructureSupport.h"
#include "guiAssemblySaveHooks.h"
#include "guiMainLoop.h"
#include "guiModelWindows.h"
#include "library.h"
#include "guiRemoteControl.h"
#include "guiTopWindow.h"
#include "printTime.h"
#include "readReadPrefixFile.h"
#include "sorvel.h"
#include "sorvelParameters.h"

namespace {

void blinkAllCursors(bool bBlinkOn) {
  if (SorVel::pGlobalSorVel_) SorVel::pGlobalSorVel_->blinkAllCursors(bBlinkOn);
}

// The editor needs an X display; without one it says so at once. (A
// display that is set but cannot be opened is reported by the toolkit,
// which ends the process with status 1.)
void terminateIfNoDisplay() {
  const char* szDisplay = std::getenv("DISPLAY");
  if (!szDisplay || !*szDisplay) {
    std::cerr << "sorvel: the editor needs an X display, but DISPLAY is not set.  Set DISPLAY or "
                 "run a batch mode."
              << std::endl;
    exitSorvel(1);
  }
}

// Tests only: the edits named by SORVEL_TEST_EDIT_COMMANDS go through the
// edit road as if typed, so that a test can edit without windows.
void applyTestEditCommandsIfAsked() {
  const char* szFile = std::getenv("SORVEL_TEST_EDIT_COMMANDS");
  if (!szFile || !*szFile || !gEditHistoryHooks.pfnApplyTestEditCommands) return;
  gEditHistoryHooks.pfnApplyTestEditCommands(szFile);
}

}  // namespace

void runEditor(const commandLineOptions& options) {
  terminateIfNoDisplay();
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->nWhatIsRunning_ = 1;
  pCP->pOutput_ = stdout;
  pCP->bUsingGraphicalInterface_ = true;
  pCP->bInteractive_ = true;

  installEditorStartHooks();
  static char szName[] = "sorvel";
  char* argv[] = {szName, nullptr};
  GuiApp* pGuiApp = new GuiApp("sorvel", 1, argv, true);
  GuiApp::holdNotesOfNoWindow();

  SorVel* pSorVel = new SorVel();
  pGuiApp->startBlinking();
  pCP->bUsePhdFiles_ = !options.bGiven(eOptNophd);
  pGuiApp->makeVisible();
  if (pCP->bMakeLightBackgroundInAlignedReadsWindowAndTracesWindow_)
    pGuiApp->changeDefaultToLightBackground();

  pCP->bSocketRequested_ = options.bGiven(eOptSocket);
  if (pCP->bSocketRequested_) {
    int nPort = 0;
    if (!bIsNumericMaybeWithWhitespace(RWCString(options.soValue(eOptSocket).c_str()), nPort)) {
      std::cerr << "Fatal Error:  -socket must be followed by a number (the local port number) "
                   "but instead is followed by "
                << options.soValue(eOptSocket) << std::endl;
      exitSorvel(255);
    }
    pCP->nSocketLocalPortNumber_ = nPort;
  }
  if (pCP->bUsePhdFiles_) terminateIfNoPhdDir();
  readLibrariesFileIfNotRead("pCP->pListOfLibraries_->aLibraries_ in main");
  maybeTerminateIfAnotherReadWriteSorvel();

  if (options.bGiven(eOptAce)) {
    const FileName filAceFile(options.soValue(eOptAce).c_str());
    pSorVel->openAssemblyFile(filAceFile.data());
    const RWCString soBaseName = filAceFile.soGetBasename();
    if (pGuiApp->pGuiTopWindow_) pGuiApp->pGuiTopWindow_->setAssemblyName(soBaseName);
    if (!pCP->bWarningShownWhileOpeningAssembly_) pGuiApp->findTopWindow();
    pSorVel->setAssemblyNameOnAllContigwins(soBaseName);
    pSorVel->perhapsApplyEditHistoryFile(RWCString(filAceFile.data()));
    applyTestEditCommandsIfAsked();
    perhapsCreateSocketToControlSorvel();
    pSorVel->updateContigListOnMainSorvelWindow();
    if (options.bGiven(eOptNav))
      pSorVel->startUpSorvelWithCustomNavigationFile(FileName(options.soValue(eOptNav).c_str()));
    else if (options.bGiven(eOptMainContigPos))
      pSorVel->startUpSorvelAtMainContigPos(RWCString(options.soValue(eOptMainContigPos).c_str()));
    else if (options.bGiven(eOptDisplayMatches))
      pSorVel->startUpSorvelWithDisplayMatches(
          FileName(options.soValue(eOptDisplayMatches).c_str()));
  } else {
    pSorVel->askUserForFileToOpen();
  }
  // the read prefixes, once the assembly is open and the start-up window
  // or navigator is up
  if (Assembly* pAssembly = pSorVel->pAssembly_)
    readAndProcessReadPrefixFile([pAssembly](const RWCString& soName) { return pAssembly->pGetLocatedFragmentByName(soName); });
  if (pCP->bTerminate_) exitSorvel(0);
  // the assembly view comes last, over the windows of the start-up action
  pSorVel->startAssemblyViewIfAsked();
  printTime("time for sorvel to start: ");
  runMainLoopForever(*pGuiApp);
}

void installEditorStartHooks() {
  installMainWindowMaker();
  GuiApp::pfnBlinkAllCursors_ = blinkAllCursors;
  installModelWindows();
}

void installEditor() {
  installAssemblySaveHooks();
  // a removal or tear rebuilds the main window's contig list
  pfnUpdateMainWindowContigList_ = [] {
    if (SorVel::pGlobalSorVel_) SorVel::pGlobalSorVel_->updateContigListOnMainSorvelWindow();
  };
}
