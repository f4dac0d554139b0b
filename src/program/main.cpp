// sorvel: the finishing workbench's one executable. main checks the system,
// reads the command line, builds the settings and runs one run mode.
#include <exception>
#include <iostream>

#include "commandLine.h"
#include "exitSorvel.h"
#include "orderedWork.h"
#include "programSetUp.h"
#include "runModeDispatch.h"
#include "vek_exception.h"

namespace {

[[noreturn]] void endWithFatalError(const char* szMessage) {
  std::cerr << "Fatal sorvel error: " << szMessage << std::endl;
  exitSorvel(1);
}

int mainBody(int argc, char** argv) {
  const int nStatus = nSetUpProgram(argc, argv);
  if (nStatus != commandLineOptions::nGoOn) return nStatus;
  try {
    dispatchRunMode(*commandLineOptions::pGlobalCommandLineOptions_);
  } catch (const ExceptionBase& e) {
    endWithFatalError(e.szGetMessage());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  startAgainWithHugePageHeapsIfUseful(argv);
  // Nothing may escape into std::terminate: every failure is reported and
  // ends the process with a non-zero status.
  try {
    exitSorvel(mainBody(argc, argv));
  } catch (const ExceptionBase& e) {
    endWithFatalError(e.szGetMessage());
  } catch (const std::exception& e) {
    endWithFatalError(e.what());
  } catch (...) {
    endWithFatalError("exception of unknown type");
  }
}
