#ifndef RUNSYSTEM_H
#define RUNSYSTEM_H

// A checked run of a program for the conversions: it is announced on
// standard error, run from its argument vector (never through a shell), and
// any end but exit status 0 stops the conversion.

#include <string>
#include <vector>

// Prints "about to run <words>" on standard error and runs aArgv[0]
// (searched in PATH when it has no '/') with the vector as its arguments.
// When the program does not end with status 0 this throws an InputDataError
// "command: <words> failed with nReturnStatus = <status> or <system error
// text>" and the source location. The status is a wait status, as the C
// library's system() gives it: the exit status times 256, the signal number
// for a program a signal ended, -1 for one that could not be started (the
// system error text then says why).
void runSystem(const std::vector<std::string>& aArgv);

#endif
