#include "soGetRequiredBases.h"

RWCString soGetRequiredBases(const RWCString& so) {
  // Read through the checked index operator, last position first after the
  // first, so a short text fails on index 0 (empty) or on index 5.
  char szResult[6];
  szResult[0] = so[0];
  szResult[4] = so[5];
  szResult[3] = so[4];
  szResult[2] = so[3];
  szResult[1] = so[2];
  szResult[5] = '\0';
  return RWCString(szResult);
}
