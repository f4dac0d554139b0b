// sorvel: the finishing workbench's one executable. main checks the system,
// reads the command line, builds the settings and runs one run mode.
#include <exception>
#include <iostream>
#include <new>
#include <string>

#include "baseTables.h"
#include "commandLine.h"
#include "exitSorvel.h"
#include "osCheck.h"
#include "runModeDispatch.h"
#include "sorvelResources.h"
#include "startupHooks.h"
#include "vek_exception.h"

namespace {

[[noreturn]] void endWithFatalError(const char* szMessage) {
  std::cerr << "Fatal sorvel error: " << szMessage << std::endl;
  exitSorvel(1);
}

int mainBody(int argc, char** argv) {
  std::string soOperatingSystem;
  checkIfOperatingSystemIsOK(soOperatingSystem);

  commandLineOptions* pOptions = new commandLineOptions;
  commandLineOptions::pGlobalCommandLineOptions_ = pOptions;
  const std::string soCommandLine = commandLineOptions::soJoinCommandLine(argc, argv);

  installStartupToolkitHooks(argc > 0 ? argv[0] : "", soOperatingSystem);
  std::set_new_handler(myNewHandler);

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

  try {
    dispatchRunMode(*pOptions);
  } catch (const ExceptionBase& e) {
    endWithFatalError(e.szGetMessage());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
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
