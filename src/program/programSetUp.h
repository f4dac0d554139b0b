#ifndef PROGRAMSETUP_H
#define PROGRAMSETUP_H

// Everything main does before it runs the chosen run mode: checks the
// operating system, reads the command line into the process's options
// (commandLineOptions::pGlobalCommandLineOptions_), loads the settings,
// builds the parameter object and the tag types, and installs the hooks of
// every library above the shell. Returns commandLineOptions::nGoOn when a
// run mode is to run, otherwise the exit status (-help, -v, a command-line
// error).
int nSetUpProgram(int argc, char** argv);

#endif
