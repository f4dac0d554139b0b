/*
 * Turns the program's invocation name into a path. The overload without arguments takes the name
 * from a toolkit hook. The other overload asserts that an absolute name exists, joins a name
 * holding a slash to the current directory, and otherwise tries each PATH entry in turn.
 */
#include "filGetFullPathOfExecutable.h"

#include <cstdlib>

#include "filGetCurrentDirectory.h"
#include "rwctokenizer.h"
#include "toolkitHooks.h"
#include "vek_exception.h"

FileName filGetFullPathOfExecutable() {
  const char* (*pfnInvocationName)() = getToolkitHooks().pfnInvocationName;
  const char* szName = pfnInvocationName ? pfnInvocationName() : nullptr;
  return filGetFullPathOfExecutable(RWCString(szName ? szName : ""));
}

FileName filGetFullPathOfExecutable(const RWCString& soInvocationName) {
  // Without a name there is nothing to look for (an empty name would find
  // the first directory of the search path itself).
  if (soInvocationName.length() == 0) return FileName("");

  if (soInvocationName[0] == '/') {
    FileName filFullPath(soInvocationName);
    VEK_ASSERT(filFullPath.bFileByThisNameExists());
    return filFullPath;
  }

  // A name such as bin/tool is joined to the current directory; when that directory cannot be
  // read, the name is kept as given.
  if (soInvocationName.first('/') != -1) {
    const FileName filCurrent = filGetCurrentDirectory();
    FileName filFullPath = filCurrent.length() == 0
                               ? FileName(soInvocationName)
                               : FileName(filCurrent + "/" + soInvocationName);
    VEK_ASSERT(filFullPath.bFileByThisNameExists());
    return filFullPath;
  }

  const char* szPath = getenv("PATH");
  if (szPath == nullptr)
    throw InputDataError(
        RWCString("can't find PATH while trying to find full path of executable\n(File '") +
        vekBaseName(__FILE__) + "', line " + RWCString(static_cast<long>(__LINE__)) + ")");

  RWCTokenizer tokenizer{RWCString(szPath)};
  for (;;) {
    RWCString soDirectory(tokenizer(':'));
    if (soDirectory.length() == 0) break;
    // A "." entry stands for the current directory; when it cannot be read, that entry is skipped.
    if (soDirectory == ".") {
      soDirectory = filGetCurrentDirectory();
      if (soDirectory.length() == 0) continue;
    }
    // The first directory in which the name exists wins; its mode is not checked.
    FileName filCandidate(soDirectory + "/" + soInvocationName);
    if (filCandidate.bFileByThisNameExists()) return filCandidate;
  }
  return FileName("");
}
