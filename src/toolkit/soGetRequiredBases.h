#ifndef SOGETREQUIREDBASES_H
#define SOGETREQUIREDBASES_H

#include "rwcstring.h"

// The characters at positions 0, 2, 3, 4 and 5 of so (the second one is
// dropped, anything after the sixth ignored). A shorter text throws the
// string's index error.
RWCString soGetRequiredBases(const RWCString& so);

#endif
