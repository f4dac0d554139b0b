/*
 * Checks existence with access(F_OK) first, so a missing file brings no error message.
 */
#include "deleteFileIfItExists.h"

#include <unistd.h>

#include "deleteFileOrPopupErrorMessage.h"

void deleteFileIfItExists(const RWCString& soName) {
  if (access(soName.data(), F_OK) == 0) deleteFileOrPopupErrorMessage(soName);
}
