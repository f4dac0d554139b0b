#ifndef OSCHECK_H
#define OSCHECK_H

#include <ostream>
#include <string>

// Asks the system for its identification and refuses kernels that are too
// old (message on stderr, exit status 255). On return soOperatingSystem holds
// the lower-case system name ("linux", "darwin", ...), or is empty when the
// system could not be asked.
void checkIfOperatingSystemIsOK(std::string& soOperatingSystem);

// The judgement itself, on the identification's system-name and release
// fields: 0 when the system passes, 255 after writing the refusal on err.
// soOperatingSystem receives the lower-case system name.
int nJudgeOperatingSystem(const char* szSysname, const char* szRelease,
                          std::string& soOperatingSystem, std::ostream& err);

// The allocator's failure handler: reports the memory in use, explains, and
// throws SysRequestFailed so the allocation is not retried.
void myNewHandler();

#endif
