#ifndef WHOLEASSEMBLYITEM_H
#define WHOLEASSEMBLYITEM_H

// One item of the assembly as a whole (a WA{ block of an ace file): its type,
// the program that made it, its date and its data text.

#include "rwcstring.h"

class wholeAssemblyItem {
 public:
  RWCString soType_;
  RWCString soProgram_;
  RWCString soDate_;
  RWCString soData_;

  wholeAssemblyItem(const RWCString& soType, const RWCString& soProgram, const RWCString& soDate,
                    const RWCString& soData)
      : soType_(soType), soProgram_(soProgram), soDate_(soDate), soData_(soData) {}
};

#endif
