/*
 * Points the foundation layer's hooks at this program: the name and operating system are copied
 * into file-level strings, read back by small hook functions, beside a memory report, exitSorvel
 * and the popup message hook.
 */
#include "startupHooks.h"

#include "exitSorvel.h"
#include "popupMessages.h"
#include "printMemory.h"
#include "toolkitHooks.h"

namespace {

// These are copies, so the pointers the hooks return stay valid until the next install call
// reassigns them.
std::string soProgramNameForHooks;
std::string soOperatingSystemForHooks;

const char* szInvocationName() { return soProgramNameForHooks.c_str(); }

const char* szOperatingSystemName() {
  // An empty name reaches the toolkit as null, not as an empty text.
  return soOperatingSystemForHooks.empty() ? nullptr : soOperatingSystemForHooks.c_str();
}

void printMemoryWhenOutOfMemory() { printMemory("In new memory handler", "nothing"); }

}  // namespace

void installStartupToolkitHooks(const char* szProgramName, const std::string& soOperatingSystem) {
  soProgramNameForHooks = szProgramName ? szProgramName : "";
  soOperatingSystemForHooks = soOperatingSystem;
  toolkitHooks& hooks = getToolkitHooks();
  hooks.pfnInvocationName = szInvocationName;
  hooks.pfnOperatingSystemName = szOperatingSystemName;
  hooks.pfnPrintMemoryReport = printMemoryWhenOutOfMemory;
  // a start-up reader's fatal error ends the run the way every run ends
  hooks.pfnEndProcess = exitSorvel;
  installPopupMessageHook();
}
