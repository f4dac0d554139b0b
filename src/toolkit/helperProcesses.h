#ifndef HELPERPROCESSES_H
#define HELPERPROCESSES_H

// The programs a run starts (scripts, the assembler they start, the base
// caller, the comparison program) are its helpers, and they end when the
// run ends, however it ends:
// - each helper runs in a process group of its own, which holds everything
//   it starts; when the run waits for a helper and it has ended, whatever
//   it left running in its group is ended too, and a helper the run gives
//   up on is ended with its whole group;
// - a helper started from the main thread gets SIGKILL when the run's
//   process dies, even by SIGKILL (the parent-death signal, which follows
//   the thread that started it and so is not given from other threads);
// - the groups of the helpers still running are known to a small watchdog
//   process, started with the first helper: it waits on a socket of which
//   the run holds the other end, and when the run's process is gone (exit,
//   any signal, SIGKILL) it kills those groups and ends itself. It runs the
//   program's own executable anew (no copy of the run's memory) in a
//   session of its own, so the signals of a terminal or of a kill of the
//   run's group do not reach it.
// A program that must outlive the run leaves its group (setsid) itself.

#include <sys/types.h>

#include <string>
#include <vector>

struct helperStart {
  int nOutputFd = -1;             // becomes the helper's standard output
  std::string soOutputFile;       // or this file, created (0600) in the helper
  std::string soErrorFile;        // its standard error, created (0600)
  bool bInputFromNull = false;    // standard input from /dev/null (always so
                                  // when the run's is a terminal, which a
                                  // helper's group may not read)
  std::string soTemporaryDirectory;  // the helper's TMPDIR, when not empty
  int nExecErrorFd = -1;          // a failed exec writes its errno here
};

// Forks and executes aArgv[0] (searched in PATH when it has no '/') in a
// process group of its own. The helper's id, or -1 (errno tells why).
pid_t startHelperProgram(const std::vector<std::string>& aArgv, const helperStart& how);

// Waits for a helper (bBlock) or looks whether it has ended. 1: it has
// ended, *pnStatus is its wait status, and it is reaped; with
// bEndWhatItLeft the processes it left running in its group are killed
// first. 0: it still runs (only without bBlock). -1: it is no child of
// this process (errno tells why).
int nWaitForHelperProgram(pid_t pid, bool bBlock, int* pnStatus, bool bEndWhatItLeft = true);

// Kills a helper with its whole group now and reaps it; as nWaitForHelperProgram.
int nEndHelperProgram(pid_t pid, int* pnStatus);

// The id of the watchdog process, -1 while none has been started (tests).
pid_t pidHelperWatchdog();

#endif
