#ifndef ACETESTSUPPORT_H
#define ACETESTSUPPORT_H

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "../toolkit/tempDirectory.h"
#include "assembly.h"
#include "tagType.h"
#include "vek_exception.h"

// The real-data folder, also from a worktree one level deeper.
inline std::string soRealDataPath(const std::string& soName) {
  std::string so = std::string(SORVEL_REALDATA) + "/" + soName;
  struct stat st;
  if (stat(so.c_str(), &st) == 0) return so;
  std::string soBase = SORVEL_REALDATA;
  const size_t n = soBase.rfind("/../");
  if (n != std::string::npos) soBase.replace(n, 4, "/../../");
  return soBase + "/" + soName;
}

// Tag types known while the tests read ace files.
inline bool bTestTagTypeIsValid(const RWCString& soType) {
  for (const char* sz : {"comment", "polymorphism", "oligo", "repeat", "matchElsewhereHighQual"})
    if (soType == sz) return true;
  return false;
}
inline void installTestTagTypes() { getTagHooks().pfnIsAValidTagType = bTestTagTypeIsValid; }

// Reads an ace file into a new assembly; returns the error text, empty when
// the file loaded.
inline std::string soLoadAce(Assembly& assembly, const std::string& soPath) {
  installTestTagTypes();
  try {
    bool bNotAce = false;
    assembly.parseAceFile(FileName(soPath.c_str()), bNotAce);
  } catch (const ExceptionBase& e) {
    return e.soMessage_.data();
  }
  return "";
}

#endif
