/*
 * Connects the editing library to the rest of the program: each consensus batch mode is built from
 * the -ace, -newAceFilename and -changeConsensus option values and run at once. installEditing
 * fills the global edit-history hooks with this library's journal check, start-up replay,
 * newer-version lookup and test-command functions.
 */
#include "installEditing.h"

#include "applyEditHistory.h"
#include "batchChangeConsensus.h"
#include "commandLine.h"
#include "editHistoryHooks.h"
#include "fixConsensus.h"

void runChangeConsensus(const commandLineOptions& options) {
  batchChangeConsensus mode(options.soValue(eOptAce).c_str(), options.soValue(eOptNewAceFileName).c_str(),
                            options.soValue(eOptChangeConsensus).c_str());
  mode.doIt();
}

void runFixConsensus(const commandLineOptions& options) {
  fixConsensus mode(options.soValue(eOptAce).c_str(), options.soValue(eOptNewAceFileName).c_str());
  mode.doIt();
}

void installEditing() {
  gEditHistoryHooks.pfnEditHistoryFileExists = bEditHistoryFileExists;
  gEditHistoryHooks.pfnApplyEditHistory = bApplyEditHistoryAtStartUp;
  gEditHistoryHooks.pfnSavedIntoNewerVersion = soEditHistorySavedInto;
  gEditHistoryHooks.pfnApplyTestEditCommands = applyTestEditCommands;
}
