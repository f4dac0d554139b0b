#ifndef RESTRICTIONENZYME_H
#define RESTRICTIONENZYME_H

// One restriction enzyme: its name (case as written) and its recognition
// site in lower-case IUPAC letters. Enzymes order by name, byte by byte, so
// a sorted list can be searched by name.

#include "rwcstring.h"

class restrictionEnzyme {
 public:
  RWCString soName_;
  RWCString soBases_;

  restrictionEnzyme() = default;
  restrictionEnzyme(const RWCString& soName, const RWCString& soBases)
      : soName_(soName), soBases_(soBases) {}

  bool operator<(const restrictionEnzyme& other) const { return soName_ < other.soName_; }
  bool operator==(const restrictionEnzyme& other) const { return soName_ == other.soName_; }
};

#endif
