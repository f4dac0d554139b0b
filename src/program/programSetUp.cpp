// The program's set-up as main runs it before any run mode: the system
// check, the command line, the settings, the parameter object, the tag
// types and every hook the libraries above the shell install.
#include "programSetUp.h"

#include <ctime>
#include <exception>
#include <iostream>
#include <new>
#include <string>

#include "baseTables.h"
#include "commandLine.h"
#include "exitSorvel.h"
#include "guiAssemblyView.h"
#include "guiBamView.h"
#include "guiContigWin.h"
#include "guiDisplayDigest.h"
#include "guiExportConsensusWithOptions.h"
#include "guiEditorMain.h"
#include "guiNavigation.h"
#include "compareContigsList.h"
#include "guiRestructure.h"
#include "guiPrimerWindows.h"
#include "pickPrimers.h"
#include "subcloneTemplateQueries.h"
#include "guiRemoveReadsWindows.h"
#include "installEditing.h"
#include "rewriteReference.h"
#include "orderedWork.h"
#include "osCheck.h"
#include "removeReadsOperation.h"
#include "runModes.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "startupHooks.h"
#include "tagSNPs.h"
#include "tagTypes.h"
#include "tracefile.h"
#include "vek_exception.h"

namespace {

// The option values and run-time state that the run modes read from the
// parameter object.
void storeRunTimeParameters(const commandLineOptions& options, const char* szProgramName,
                            const std::string& soCommandLine,
                            const std::string& soOperatingSystem) {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->soArgv0_ = szProgramName;
  pCP->pOutput_ = stderr;
  pCP->filFileOfPhdFiles_ = options.soValue(eOptFileOfPhdFiles).c_str();
  pCP->bTerminate_ = options.bGiven(eOptTerminate);
  pCP->bReadOnly_ = options.bGiven(eOptReadOnly);
  pCP->soCommandLine_ = soCommandLine.c_str();
  pCP->bAllowTimestampMismatch_ = options.bGiven(eOptAllowTimestampMismatch);
  pCP->lLastTime_ = std::time(nullptr);
  pCP->nWhatIsRunning_ = options.nWhatIsRunning_;
  // always, so that a settings file cannot choose the file a batch mode saves to
  pCP->filUserWantsToSaveToThisAceFile_ = options.soValue(eOptNewAceFileName).c_str();
  pCP->bUsePhdFiles_ = !options.bGiven(eOptNophd);
  pCP->bCalledFromLumrak_ = options.bGiven(eOptCalledFromLumrak);
  pCP->filFileToAppendNewAceFileName_ = options.soValue(eOptCalledFromLumrak).c_str();
  pCP->soOperatingSystem_ = soOperatingSystem.c_str();
}

// -autoEdit takes the fake read out again through the remove-reads
// operation, which stands above it.
void removeReadsThroughTheOperation(const RWTPtrOrderedVector<LocatedFragment>& aReads) {
  removeReadsOperation operation(aReads, nullptr, false);
  operation.doItAlmostNoGui();
}

// The libraries above the shell install their hooks; the run modes
// themselves are reached through the dispatch table.
void installRunModes() {
  installEditing();
  installNavigation();
  installBamView();
  installRestrictionDigest();
  installPrimerWindows();
  installTemplateFindingForPrimers();
  installRemoveReadsWindows();
  setRemoveReadsForTagSNPs(removeReadsThroughTheOperation);
  installRewriteReferenceHook();
  installConversionWindows();
}

}  // namespace

int nSetUpProgram(int argc, char** argv) {
  std::string soOperatingSystem;
  checkIfOperatingSystemIsOK(soOperatingSystem);

  commandLineOptions* pOptions = new commandLineOptions;
  commandLineOptions::pGlobalCommandLineOptions_ = pOptions;
  const std::string soCommandLine = commandLineOptions::soJoinCommandLine(argc, argv);

  installStartupToolkitHooks(argc > 0 ? argv[0] : "", soOperatingSystem);
  std::set_new_handler(myNewHandler);
  growHeapsInLargeSteps();

  setComplementBaseTable();
  setNumberFromBaseTable();
  setNotACGTTable();

  int nStatus = pOptions->nChooseRunMode(argc, argv, std::cerr);
  if (nStatus != commandLineOptions::nGoOn) return nStatus;
  nStatus = pOptions->nParseOptions(argc, argv, std::cout, std::cerr);
  if (nStatus != commandLineOptions::nGoOn) return nStatus;

  // The settings in layers; a bad settings file ends the process here.
  sorvelResources::getSorvelResources();
  setErrorRateFromQuality();
  new sorvelParameters(sorvelResources::pCurrentResources_);
  storeRunTimeParameters(*pOptions, argc > 0 ? argv[0] : "", soCommandLine, soOperatingSystem);

  // The tag-type table, before anything reads a tag; then the settings that
  // name tag types are checked against it.
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  installContigWins();
  installAssemblyView();
  saveTagTypes(sorvelResources::pCurrentResources_);
  sorvelParameters::pGlobalSorvelParameters_->postProcessingAfterTagTypes();

  installTraceFileHooks();
  installEditor();
  installCompareContigsWindows();
  // a join changes the main window's list of contigs
  pfnUpdateContigListOnMainWindow = [] { SorVel::pGlobalSorVel_->updateContigListOnMainSorvelWindow(); };
  installRunModes();
  return commandLineOptions::nGoOn;
}
