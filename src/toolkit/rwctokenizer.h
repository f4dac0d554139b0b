#ifndef RWCTOKENIZER_H
#define RWCTOKENIZER_H

// Walks a string and hands out its tokens one by one, separated by
// whitespace (and NUL bytes) or by a chosen delimiter. The views it returns
// refer to its own copy of the text; an empty view ends the walk.

#include "rwcstring.h"

class RWCTokenizer {
 public:
  RWCString soText_;
  int nPosition_ = -1;  // -1 before the first token; then the end of the last

  explicit RWCTokenizer(const RWCString& so) : soText_(so) {}

  RWCTokenizer(const RWCTokenizer&) = delete;
  RWCTokenizer& operator=(const RWCTokenizer&) = delete;

  RWCSubString operator()();
  RWCSubString operator()(char cDelimiter);
  RWCSubString soGetToken(int n);
  void skipOverToken();
  RWCString soGetRestOfString();
};

#endif
