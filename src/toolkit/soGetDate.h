#ifndef SOGETDATE_H
#define SOGETDATE_H

#include "rwcstring.h"

// The local date as "%y%m%d".
RWCString soGetDate();

#endif
