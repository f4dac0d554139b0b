#ifndef DELETEFILEIFITEXISTS_H
#define DELETEFILEIFITEXISTS_H

#include "rwcstring.h"

// Deletes the file when it exists (with deleteFileOrPopupErrorMessage).
void deleteFileIfItExists(const RWCString& soName);

#endif
