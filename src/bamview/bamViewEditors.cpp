// Starting an editor on the swiped regions: the regions go to a regions
// file, the program runs itself as the BAM-to-ace conversion on them
// (waited for), then again as the editor on the conversion's ace file, in
// its directory (not waited for). Both run from an argument vector; no
// shell line is ever built from the paths.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "bamView.h"
#include "filGetFullPathOfExecutable.h"
#include "popupMessages.h"
#include "soGetDateTime.h"
#include "soGetErrno.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

RWCString soJoin(const std::vector<RWCString>& aArgs) {
  RWCString so;
  for (size_t n = 0; n < aArgs.size(); ++n) {
    if (n > 0) so += " ";
    so += aArgs[n];
  }
  return so;
}

// In a child: changes to the directory (unless empty) and replaces itself
// by the program; never returns.
[[noreturn]] void execInChild(const FileName& filDirectory, const FileName& filProgram,
                              const std::vector<RWCString>& aArgs) {
  if (!filDirectory.isNull() && chdir(filDirectory.data()) != 0) {
    fprintf(stderr, "could not change to directory %s: %s\n", filDirectory.data(),
            soGetErrno().data());
    _exit(127);
  }
  std::vector<char*> argv;
  for (const RWCString& so : aArgs) argv.push_back(const_cast<char*>(so.data()));
  argv.push_back(nullptr);
  execv(filProgram.data(), argv.data());
  fprintf(stderr, "command: %s failed: %s\n", soJoin(aArgs).data(), soGetErrno().data());
  _exit(127);
}

}  // namespace

void bamView::startSorvelOnAllRegions() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  soDateTimeOfLastStart_ = soGetDateTime(3);
  FileName filRegions, filBamFOF;
  createRegionsFile(filRegions);
  createBamFilesFOF(filBamFOF);

  const FileName filProgram = filGetFullPathOfExecutable();
  if (filProgram.isNull())
    throw InputDataError("could not find the full path of this program (" + pCP->soArgv0_ +
                         ") to run it again" + soBamViewSourceNote("bamViewEditors.cpp", __LINE__));
  const std::vector<RWCString> aConversion = {pCP->soArgv0_,     "-bam2Ace",   "-bamFilesFOF",
                                              filBamFOF,         "-regionsFile", filRegions};
  const RWCString soConversion = soJoin(aConversion);
  std::cerr << "about to execute: " << soConversion << std::endl;
  const pid_t pidConversion = fork();
  if (pidConversion == 0) execInChild("", filProgram, aConversion);
  int nStatus = -1;
  if (pidConversion < 0) {
    nStatus = -1;
  } else {
    while (waitpid(pidConversion, &nStatus, 0) < 0 && errno == EINTR) {
    }
  }
  if (pidConversion < 0 || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
    throw InputDataError("command: " + soConversion + " failed with nReturnStatus = " +
                         RWCString(long(nStatus)) + " or " + soGetErrno() +
                         " see xterm for more info" +
                         soBamViewSourceNote("bamViewEditors.cpp", __LINE__));

  FileName filDirectory, filAceFile, filOutput;
  readBam2AceOutFile(filDirectory, filAceFile, filOutput);
  const std::vector<RWCString> aEditor = {filProgram, "-ace", filAceFile, "-calledFromLumrak",
                                          pCP->filBVRewriteReferenceFOF_};
  const RWCString soEditor = "cd " + filDirectory + "; " + soJoin(aEditor);
  std::cerr << "about to execute : " << soEditor << std::endl;
  const pid_t pidEditor = fork();
  if (pidEditor == 0) execInChild(filDirectory, filProgram, aEditor);
  if (pidEditor < 0) {
    popupErrorMessage("Problem %d running fork so cannot run sorvel %s\n", pidEditor,
                      soEditor.data());
  } else {
    std::cerr << "child is pid: " << pidEditor << std::endl;
    aPidsOfRunningSorvels_.append(pidEditor);
  }
  aSwipedRegion_.clearAndDestroy();
  if (pCP->bBVCleanUpAfterStartingSorvel_) {
    remove(filBamFOF.data());
    remove(filRegions.data());
    remove(filOutput.data());
  }
}
