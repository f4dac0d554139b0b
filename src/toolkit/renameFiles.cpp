/*
 * Renames a file with rename() and turns a refusal into SysRequestFailed naming both paths.
 */
#include "renameFiles.h"

#include <cstdio>

#include "vek_exception.h"

void renameFiles(const FileName& filOld, const FileName& filNew) {
  if (rename(filOld.data(), filNew.data()) == 0) return;
  RWCString soMessage = RWCString("Cannot rename ") + filOld + " to " + filNew + "\n";
  throw SysRequestFailed(soMessage.data(), true);
}
