#ifndef RUNPROGRAMANDWAIT_H
#define RUNPROGRAMANDWAIT_H

// Runs an external program without a shell: the words of the argument
// vector reach it as they are, so no name or path is ever interpreted. The
// program is a helper of the run (helperProcesses.h): it runs in a process
// group of its own, which ends when it ends (nothing it started outlives
// it) and when the run ends, however the run ends.

#include <sys/types.h>

#include <string>
#include <vector>

// Forks, executes aArgv[0] (searched in PATH when it has no '/') with the
// vector as its arguments and waits for it. The result is the program's
// exit status; 128 + the signal number when a signal ended it; 127 when it
// could not be executed; -1 when no process could be made.
int nRunProgramAndWait(const std::vector<std::string>& aArgv);

// The same with the program's standard output written to a file, created
// (or truncated) with the umask's permissions; -1 when the file cannot be
// opened (errno tells why).
int nRunProgramAndWaitWithOutputTo(const std::vector<std::string>& aArgv, const std::string& soOutputFile);

// As nRunProgramAndWaitWithOutputTo, without waiting: the id of the process
// that runs the program, or -1 (errno tells why) when the file cannot be
// opened or no process could be made. Whoever starts it waits for it.
pid_t startProgramWithOutputTo(const std::vector<std::string>& aArgv, const std::string& soOutputFile);

// Waits for a program started so; its status as nRunProgramAndWait gives it.
int nWaitForProgram(pid_t pid);

// How a program run ended: it exited (with its status), a signal ended it,
// or it could not be started at all (nErrno the reason execvp gave, or the
// reason no process could be made).
struct programEnd {
  enum kind { eExited, eSignalled, eNotStarted } eKind = eNotStarted;
  int nStatus = 0;  // the exit status, or the signal number
  int nErrno = 0;   // eNotStarted: the system's error number
  bool bSucceeded() const { return eKind == eExited && nStatus == 0; }
  // "3"; "137 (ended by signal 9)"; "127 (the program could not be started)"
  std::string soDescription() const;
};

// As nRunProgramAndWait, telling apart a program that exits with a status
// from one a signal ended and from one that could not be started. Without
// bEndWhatItLeftRunning, what the program left running when it ended goes
// on (a program a user bound to a key may start a viewer for the user).
programEnd runProgramAndWaitForItsEnd(const std::vector<std::string>& aArgv, bool bEndWhatItLeftRunning = true);

// The blank-separated words of a program setting ("prog -x" gives two
// words), to which a caller appends its own arguments.
std::vector<std::string> aWordsOfProgramSetting(const std::string& soSetting);

#endif
