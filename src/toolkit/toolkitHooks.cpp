/*
 * Holds the single hooks record that lower layers read, and ends the process after a fatal
 * start-up report.
 */
#include "toolkitHooks.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "stopBeforeExit.h"

toolkitHooks& getToolkitHooks() {
  // A function-local static is built on first use, so no layer depends on the order in which
  // static objects are initialised.
  static toolkitHooks hooks;
  return hooks;
}

// All streams are flushed before anything else, so the report reaches the user even if the hook
// throws instead of ending the process.
void endProcessAfterReport(int nStatus) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  if (void (*pfnEnd)(int) = getToolkitHooks().pfnEndProcess) pfnEnd(nStatus);
  // Registered background work is stopped before exit starts destroying static objects that it
  // might still use.
  stopWorkBeforeExit();
  std::exit(nStatus);
}
