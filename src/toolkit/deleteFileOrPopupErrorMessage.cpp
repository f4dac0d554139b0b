#include "deleteFileOrPopupErrorMessage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "nDeleteFile.h"
#include "toolkitHooks.h"

RWCString soSystemErrorTail(int nError) {
  const char* szText = strerror(nError);
  std::string soText = "\nerrno = " + std::to_string(nError) + ": ";
  // glibc answers an unknown number with "Unknown error N".
  if (szText == nullptr || std::strncmp(szText, "Unknown error", 13) == 0)
    soText += "bad error number!";
  else
    soText += szText;
  soText += "\n";
  return RWCString(soText.c_str());
}

void deleteFileOrPopupErrorMessage(const RWCString& soName) {
  if (nDeleteFile(soName) == 0) return;
  const RWCString soText = soSystemErrorTail(errno);
  // The text goes out as it is; it is never used as a format.
  if (getToolkitHooks().pfnPopupErrorMessage) {
    try {
      getToolkitHooks().pfnPopupErrorMessage(soText.data());
    } catch (...) {
      std::cerr << soText.data() << std::flush;
    }
  } else {
    std::cerr << soText.data() << std::flush;
  }
}
