#ifndef RUNPROGRAMANDWAIT_H
#define RUNPROGRAMANDWAIT_H

// Runs an external program without a shell: the words of the argument
// vector reach it as they are, so no name or path is ever interpreted.

#include <string>
#include <vector>

// Forks, executes aArgv[0] (searched in PATH when it has no '/') with the
// vector as its arguments and waits for it. The result is the program's
// exit status; 128 + the signal number when a signal ended it; 127 when it
// could not be executed; -1 when no process could be made.
int nRunProgramAndWait(const std::vector<std::string>& aArgv);

// The same, with what became of the program: its raw wait status (as
// waitpid gives it; -1 when no process could be made) and, when it could
// not be started at all, the errno of that failure (else 0).
struct programOutcome {
  int nWaitStatus = -1;
  int nStartErrno = 0;
};
programOutcome runProgramAndWaitForOutcome(const std::vector<std::string>& aArgv);
// Words for an outcome: "the program exited with status 1", "the program
// was ended by signal 9 (Killed)", "the program could not be started: No
// such file or directory", "no process could be made".
std::string soDescribeProgramOutcome(const programOutcome& outcome);

// The blank-separated words of a program setting ("prog -x" gives two
// words), to which a caller appends its own arguments.
std::vector<std::string> aWordsOfProgramSetting(const std::string& soSetting);

#endif
