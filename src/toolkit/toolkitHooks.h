#ifndef TOOLKITHOOKS_H
#define TOOLKITHOOKS_H

// The foundation layer reads a little state that higher layers own: the
// parameter object's error counter and limits, the current ace file name,
// the message box. Higher layers install these hooks at start-up; until
// they do, the defaults below apply (no counting limits, no ace file, the
// message goes to stderr).

#include <ctime>
#include <ostream>

struct toolkitHooks {
  // Members of the parameter object; null while it does not exist.
  int* pnErrorCount = nullptr;               // incremented by each exception's self-report
  bool* pbLoadingAssembly = nullptr;         // true while an ace file is being loaded
  int* pnMaximumStartupErrorsToReport = nullptr;
  bool* pbDumpCoreIfBoundsError = nullptr;
  const char* (*pfnInvocationName)() = nullptr;   // argv[0] as invoked
  const char* (*pfnOperatingSystemName)() = nullptr;
  std::ostream* (*pfnRunOutputStream)() = nullptr; // std::cerr when null
  const time_t* ptStartTime = nullptr;              // start-time mark of the run
  void (*pfnSetStartTime)(time_t tNow) = nullptr;   // printTime restarts the mark

  // The application object's current assembly: its ace file name, or null
  // when no assembly is open.
  const char* (*pfnCurrentAceFileName)() = nullptr;

  // The one message entry point; with no hook the text goes to stderr.
  void (*pfnPopupErrorMessage)(const char* szText) = nullptr;

  // Called by the allocator's failure handler before it throws.
  void (*pfnPrintMemoryReport)() = nullptr;

  // Ends the process after a start-up reader (a settings file, the tag-types
  // file) has reported a fatal error. The program installs its own exit; a
  // test driver may install one that throws instead, so that it can go on.
  // It must not return.
  void (*pfnEndProcess)(int nStatus) = nullptr;
};

// The one instance, zero-initialised before main runs.
toolkitHooks& getToolkitHooks();

// Ends the process with nStatus through the installed hook; without one,
// flushes every output stream and exits.
[[noreturn]] void endProcessAfterReport(int nStatus);

#endif
