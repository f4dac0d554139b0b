#include "installEditing.h"

#include "applyEditHistory.h"
#include "batchChangeConsensus.h"
#include "commandLine.h"
#include "editHistoryHooks.h"
#include "fixConsensus.h"
#include "runModeDispatch.h"
#include "runModes.h"

namespace {

void runChangeConsensus(const commandLineOptions& options) {
  batchChangeConsensus mode(options.soValue(eOptAce).c_str(), options.soValue(eOptNewAceFileName).c_str(),
                            options.soValue(eOptChangeConsensus).c_str());
  mode.doIt();
}

void runFixConsensus(const commandLineOptions& options) {
  fixConsensus mode(options.soValue(eOptAce).c_str(), options.soValue(eOptNewAceFileName).c_str());
  mode.doIt();
}

}  // namespace

void installEditing() {
  gEditHistoryHooks.pfnEditHistoryFileExists = bEditHistoryFileExists;
  gEditHistoryHooks.pfnApplyEditHistory = bApplyEditHistoryAtStartUp;
  gEditHistoryHooks.pfnApplyTestEditCommands = applyTestEditCommands;
  setRunModeEntryPoint(nRunModeChangeConsensus, runChangeConsensus);
  setRunModeEntryPoint(nRunModeFixConsensus, runFixConsensus);
}
