#ifndef SHOWMESSAGE_H
#define SHOWMESSAGE_H

#include "rwcstring.h"

// Shows an error text through the program's message entry point when one is
// installed; otherwise writes it to standard error. Never used as a format.
void showErrorMessageText(const RWCString& soText);

#endif
