#ifndef DELETEFILEORPOPUPERRORMESSAGE_H
#define DELETEFILEORPOPUPERRORMESSAGE_H

#include "rwcstring.h"

// Deletes the file; when that fails, shows the system error to the user.
// Never throws.
void deleteFileOrPopupErrorMessage(const RWCString& soName);

#endif
