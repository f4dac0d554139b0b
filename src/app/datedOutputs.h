#ifndef DATEDOUTPUTS_H
#define DATEDOUTPUTS_H

// Outputs named by the date and time of their run (proj.201214.223005.out).
// Two runs started in the same second would get the same name; the later
// one takes the next free name instead, proj.201214.223005_2.out, then _3
// and so on, so that no run ever writes over another run's output. Taking
// a name is race-free between processes: the name is created exclusively,
// never checked first and written later.

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "rwcstring.h"

class safeOutputFile;

// soStem + "." + yymmdd + "." + HHMMSS for tWhen, then "_n" for n >= 2.
RWCString soDatedBase(const RWCString& soStem, time_t tWhen, long nSuffix);

// The first base of soStem at tWhen of which no file with any of aEndings
// exists.
RWCString soFirstFreeDatedBase(const RWCString& soStem, time_t tWhen, const std::vector<std::string>& aEndings);

// Creates the file base + aEndings[0] of the first free base (as above)
// exclusively, with the umask, and returns it open for writing; soBase gets
// the base. When another process creates that file first, the next free
// base is taken. Every file of the base that the run writes later belongs
// to it: the first ending claims the base for all of aEndings. When the
// file cannot be created for another reason the result is null, with
// errno set and soBase the base that was tried.
FILE* pCreateDatedOutput(const RWCString& soStem, time_t tWhen, const std::vector<std::string>& aEndings,
                         RWCString& soBase);

// Gives a finished file (written whole under a temporary name) the first
// name soStem.yymmdd.HHMMSS[_n] + szEnding that is free, without ever
// replacing a file, and returns that name. Throws SysRequestFailed when no
// name can be given.
RWCString soCommitUnderFreeDatedName(safeOutputFile& file, const RWCString& soStem, time_t tWhen,
                                     const char* szEnding);

#endif
