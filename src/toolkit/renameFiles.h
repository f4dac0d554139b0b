#ifndef RENAMEFILES_H
#define RENAMEFILES_H

#include "filename.h"

// Renames filOld to filNew (replacing a file of that name); throws
// SysRequestFailed when the system refuses.
void renameFiles(const FileName& filOld, const FileName& filNew);

#endif
