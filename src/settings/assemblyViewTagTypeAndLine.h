#ifndef ASSEMBLYVIEWTAGTYPEANDLINE_H
#define ASSEMBLYVIEWTAGTYPEANDLINE_H

// The line (0 to 4) of the assembly view's tag area on which tags of one tag
// type are drawn. Pairs order and compare by tag-type name alone, so a
// sorted list can be searched by name.

#include "rwcstring.h"

class assemblyViewTagTypeAndLine {
 public:
  RWCString soTagType_;
  int nLine_ = 0;

  assemblyViewTagTypeAndLine() = default;
  assemblyViewTagTypeAndLine(const RWCString& soTagType, int nLine)
      : soTagType_(soTagType), nLine_(nLine) {}

  bool operator<(const assemblyViewTagTypeAndLine& other) const {
    return soTagType_ < other.soTagType_;
  }
  bool operator==(const assemblyViewTagTypeAndLine& other) const {
    return soTagType_ == other.soTagType_;
  }
};

#endif
