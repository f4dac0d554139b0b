/*
 * Each entry point builds its mode object from command-line option values, converted to C strings,
 * and runs it. Most of them call doIt. Option values are read with soValue; runSff2PhdBall also
 * asks bGiven whether the file-of-files option was present.
 */
#include "conversionsRunModes.h"

#include "commandLine.h"
#include "exportScaffolds.h"
#include "nextOmbryPipeline.h"
#include "rewriteReference.h"
#include "sam2Trindle.h"
#include "sff2PhdBall.h"
#include "solexa2PhdBall.h"
#include "tarvex2Ace.h"
#include "tarvex2PhdBall.h"

void runSolexa2PhdBall(const commandLineOptions& options) {
  solexa2PhdBall mode(options.soValue(eOptSolexa2PhdBall).c_str(), options.soValue(eOptPhdBallFOF).c_str(),
                      options.soValue(eOptReadsList).c_str());
  mode.doIt();
}

void runSam2Trindle(const commandLineOptions& options) {
  // The fourth argument is always an empty string.
  sam2Trindle mode(options.soValue(eOptSamFile).c_str(), options.soValue(eOptTrindleFile).c_str(),
                   options.soValue(eOptPhdBall).c_str(), "", options.soValue(eOptChem).c_str(),
                   options.soValue(eOptAlignmentFile).c_str());
  mode.doIt();
}

void runAddFlowcells(const commandLineOptions& options) {
  // The second argument is empty, and this mode runs addFlowcells on the given input file instead
  // of doIt.
  nextOmbryPipeline mode(options.soValue(eOptControlFile).c_str(), "");
  FileName filInput(options.soValue(eOptAddFlowcells).c_str());
  mode.addFlowcells(filInput);
}

void runSff2PhdBall(const commandLineOptions& options) {
  // Both the presence of the file-of-files option and its value are passed, so the mode can tell
  // when that option was left out.
  sff2PhdBall mode(options.soValue(eOptSff2PhdBall).c_str(), options.soValue(eOptPhdBall).c_str(),
                   options.bGiven(eOptFof), options.soValue(eOptFof).c_str());
  mode.doIt();
}

void runTarvex2PhdBall(const commandLineOptions& options) {
  tarvex2PhdBall mode(options.soValue(eOptTarvex2PhdBall).c_str(), options.soValue(eOptTarvexLocations).c_str(),
                      options.soValue(eOptPhdBallFOF).c_str());
  mode.doIt();
}

void runTarvex2Ace(const commandLineOptions& options) {
  // This mode takes its four file names through public fields, which are all assigned before doIt
  // runs.
  tarvex2Ace mode;
  mode.filAceFile_ = options.soValue(eOptAce).c_str();
  mode.filNewAceFile_ = options.soValue(eOptNewAceFileName).c_str();
  mode.filFileOfTarvexFiles_ = options.soValue(eOptTarvex2Ace).c_str();
  mode.filLocations_ = options.soValue(eOptTarvexLocations).c_str();
  mode.doIt();
}

void runExportScaffolds(const commandLineOptions& options) {
  exportScaffolds mode(options.soValue(eOptAce).c_str(), options.soValue(eOptExportScaffolds).c_str());
  mode.doIt();
}

void runRewriteReference(const commandLineOptions& options) {
  rewriteReference mode(options.soValue(eOptReferenceFOF).c_str(), options.soValue(eOptNewReferenceFOF).c_str(),
                        options.soValue(eOptAce).c_str(), options.soValue(eOptAceFileFOF).c_str());
  mode.doIt();
}
