#ifndef FUZZ_GENOMEFUZZSUPPORT_H
#define FUZZ_GENOMEFUZZSUPPORT_H

// The genome tools write into their current directory: the targets run them
// in the fuzz project's directory and come back to where libFuzzer started,
// which names its corpus relative to it. Their documented checks of broken input
// end in failed assertions; those are expected outcomes, any other failed
// assertion is a finding.

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "fuzzSupport.h"
#include "vek_exception.h"

inline void enterGenomeFuzzDirectory() { fuzzSetUpProgram(); }

// In the project directory while it lives.
struct genomeFuzzWorkingDirectory {
  int nOld;
  genomeFuzzWorkingDirectory() : nOld(open(".", O_RDONLY | O_DIRECTORY)) {
    if (nOld < 0 || chdir(soFuzzPath(".").c_str()) != 0) __builtin_trap();
  }
  ~genomeFuzzWorkingDirectory() {
    if (fchdir(nOld) != 0) __builtin_trap();
    close(nOld);
  }
};

template <class F>
void runGenomeFuzzReader(F f, const char* const* aszExpectedChecks) {
  genomeFuzzWorkingDirectory inProject;
  try {
    runFuzzReader(f);
  } catch (const ProgramLogicError& e) {
    for (const char* const* p = aszExpectedChecks; *p; ++p)
      if (std::strstr(e.szGetMessage(), *p)) return;
    throw;
  }
}

#endif
