#include "runModeHelpers.h"

#include <string>

#include "autoReport.h"
#include "helperProgram.h"
#include "helperPrograms.h"
#include "runModes.h"
#include "sorvel.h"
#include "sorvelParameters.h"

namespace {

// the reads are aligned by the script unless each goes into its own contig
bool bAddNewReadsAlignsReads(const sorvelParameters& p) {
  return p.soAddNewReadsPutReadIntoItsOwnContig_.returnToLower() != "always";
}

// the potential joins align contig ends with trindle, pair after pair
bool bAutoReportPrintsPotentialJoins(const sorvelParameters& p) { return p.bAutoReportPrintPotentialJoins_; }

// a section that reads the traces through their poly files
bool bAutoReportReadsPolyFiles(const sorvelParameters&) { return autoReport::bSomeSectionRunsTheBaseCaller(); }

// Without the filter every base is called single signal without a trace.
// With it, a read's poly file is made by the base caller unless the
// project keeps one in ../poly/; which reads do is only known read by
// read, so the base caller must be there.
bool bSingleSignalReadsPolyFiles(const sorvelParameters& p) { return p.bAutoReportFilterSingleSignal_; }

const runModeHelper aHelpers[] = {
    {nRunModeAddNewReads, "sorvel.fullPathnameOfAddReads2SorvelScript",
     &sorvelParameters::filFullPathnameOfAddReads2SorvelScript_, bAddNewReadsAlignsReads},
    // every region's reads are aligned by trindle
    {nRunModeAddNewReadsFromPhdBall, "sorvel.fullPathnameOfTrindle", &sorvelParameters::filFullPathnameOfTrindle_,
     nullptr},
    {nRunModeTagSNPs, "sorvel.fullPathnameOfAddReads2SorvelScript",
     &sorvelParameters::filFullPathnameOfAddReads2SorvelScript_, nullptr},
    {nRunModeAutoReport, "sorvel.fullPathnameOfTrindle", &sorvelParameters::filFullPathnameOfTrindle_,
     bAutoReportPrintsPotentialJoins},
    {nRunModeAutoReport, "sorvel.fullPathnameOfOmbry", &sorvelParameters::filFullPathnameOfOmbry_,
     bAutoReportReadsPolyFiles},
    {nRunModeSingleSignal, "sorvel.fullPathnameOfOmbry", &sorvelParameters::filFullPathnameOfOmbry_,
     bSingleSignalReadsPolyFiles},
    // the reads without a linker pair are screened, and which those are is
    // only known once the sff file is read
    {nRunModeSff2PhdBall, "sorvel.fullPathnameOfMunkettScript", &sorvelParameters::filFullPathnameOfMunkettScript_,
     nullptr},
    // every contig end is repaired by the script
    {nRunModeFixContigEnds, "sorvel.fullPathnameOfFixContigEndScript",
     &sorvelParameters::filFullPathnameOfFixContigEndScript_, nullptr},
};

}  // namespace

const runModeHelper* pRunModeHelpers(int& nRows) {
  nRows = int(sizeof(aHelpers) / sizeof(aHelpers[0]));
  return aHelpers;
}

void endRunUnlessHelpersOfRunModeCanRun(int nRunMode, const commandLineOptions& options) {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  for (const runModeHelper& r : aHelpers) {
    if (r.nRunMode != nRunMode || (r.pfnNeeded && !r.pfnNeeded(*pCP))) continue;
    const FileName& filProgram = pCP->*r.pmProgram;
    if (soWhyProgramCannotBeRun(std::string(filProgram.data(), size_t(filProgram.length()))).empty()) continue;
    if (options.bGiven(eOptAce)) SorVel::endIfAceFileCannotBeOpened(options.soValue(eOptAce).c_str());
    endRunUnlessHelperProgramCanRun(r.szSetting, filProgram);
  }
}
