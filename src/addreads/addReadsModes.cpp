/*
 * Maps each add-reads command-line mode to its worker. Each run function builds one mode object on
 * the stack from option values, turned into FileName or RWCString, and then calls its entry
 * method. The object is destroyed when the function returns.
 */
#include "addReadsModes.h"

#include "addAlignedSequence.h"
#include "addNewReads.h"
#include "autoEdit.h"
#include "addNewReads2.h"
#include "addNewReadsAutomated.h"
#include "addNewReadsWithExistingAlignments.h"
#include "tagSNPs.h"
#include "commandLine.h"

void runAddReads(const commandLineOptions& options) {
  addNewReadsWithExistingAlignments mode(FileName(options.soValue(eOptAce).c_str()),
                                         FileName(options.soValue(eOptNewAceFileName).c_str()),
                                         FileName(options.soValue(eOptAddReads).c_str()),
                                         RWCString(options.soValue(eOptChem).c_str()));
  mode.doIt();
}

void runAddNewReadsFromPhdBall(const commandLineOptions& options) {
  addNewReads2 mode(FileName(options.soValue(eOptAce).c_str()), FileName(options.soValue(eOptNewAceFileName).c_str()),
                    FileName(options.soValue(eOptReadsList).c_str()), FileName(options.soValue(eOptPhdBall).c_str()),
                    FileName(options.soValue(eOptPhdBallFOF).c_str()));
  mode.doIt();
}

// Unlike the other modes, the new ace file name is the third argument here, after the
// add-new-reads file.
void runAddNewReads(const commandLineOptions& options) {
  addNewReadsAutomated mode(FileName(options.soValue(eOptAce).c_str()), FileName(options.soValue(eOptAddNewReads).c_str()),
                            FileName(options.soValue(eOptNewAceFileName).c_str()));
  mode.doIt();
}

// The addNewReads engine itself is run directly through doItSelectRegions rather than through a
// wrapper mode.
void runSelectRegions(const commandLineOptions& options) {
  addNewReads engine(FileName(options.soValue(eOptAce).c_str()), FileName(options.soValue(eOptSelectRegions).c_str()),
                     FileName(options.soValue(eOptAlignments).c_str()));
  engine.doItSelectRegions();
}

void runTagSNPs(const commandLineOptions& options) {
  tagSNPs mode(FileName(options.soValue(eOptAce).c_str()), FileName(options.soValue(eOptNewAceFileName).c_str()),
               FileName(options.soValue(eOptTagSNPs).c_str()));
  mode.doIt();
}

// Takes the aligned sequence and the phd option as plain strings, not file names.
void runAddAlignedSequence(const commandLineOptions& options) {
  addAlignedSequence mode(FileName(options.soValue(eOptAce).c_str()), FileName(options.soValue(eOptNewAceFileName).c_str()),
                          RWCString(options.soValue(eOptAddAlignedSequence).c_str()),
                          RWCString(options.soValue(eOptPhdWithWRItem).c_str()));
  mode.doIt();
}

// Needs only the input and output ace file names.
void runAutoEdit(const commandLineOptions& options) {
  autoEdit mode(FileName(options.soValue(eOptAce).c_str()), FileName(options.soValue(eOptNewAceFileName).c_str()));
  mode.doIt();
}

