#ifndef SOGETCHEMISTRY_H
#define SOGETCHEMISTRY_H

#include "rwcstring.h"

// The chemistry codes of the add-reads modes' -chem word.
enum {
  nChemistrySolexa = 1,
  nChemistry454 = 2,
  nChemistrySanger = 3,
  nChemistryUnknown = 4
};

// The chemistry name stored in a read added with that code: "solexa",
// "454" or "unknown"; any other code, Sanger's included, gives the empty
// text, which leaves the read's chemistry unset.
RWCString soGetChemistry(int nChemistryCode);

#endif
