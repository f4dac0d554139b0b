#include "deleteFileOrPopupErrorMessage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "nDeleteFile.h"
#include "toolkitHooks.h"
#include "vek_exception.h"

void deleteFileOrPopupErrorMessage(const RWCString& soName) {
  if (nDeleteFile(soName) == 0) return;
  const RWCString soText = soGetSystemErrorTail(errno);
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
