#ifndef STARTUPHOOKS_H
#define STARTUPHOOKS_H

#include <string>

// Gives the foundation layer what it reads of the running program: the
// program name as invoked, the operating system's name and the memory
// report made when memory runs out.
void installStartupToolkitHooks(const char* szProgramName, const std::string& soOperatingSystem);

#endif
