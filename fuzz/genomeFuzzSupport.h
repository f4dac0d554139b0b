#ifndef FUZZ_GENOMEFUZZSUPPORT_H
#define FUZZ_GENOMEFUZZSUPPORT_H

// The genome tools write into their current directory: the targets run them
// in the fuzz project's directory. Their documented checks of broken input
// end in failed assertions; those are expected outcomes, any other failed
// assertion is a finding.

#include <unistd.h>

#include <cstring>
#include <string>

#include "fuzzSupport.h"
#include "vek_exception.h"

inline void enterGenomeFuzzDirectory() {
  static bool bDone = false;
  if (bDone) return;
  bDone = true;
  fuzzSetUpProgram();
  if (chdir(soFuzzPath(".").c_str()) != 0) __builtin_trap();
}

template <class F>
void runGenomeFuzzReader(F f, const char* const* aszExpectedChecks) {
  try {
    runFuzzReader(f);
  } catch (const ProgramLogicError& e) {
    for (const char* const* p = aszExpectedChecks; *p; ++p)
      if (std::strstr(e.szGetMessage(), *p)) return;
    throw;
  }
}

#endif
