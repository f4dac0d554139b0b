#ifndef RWCREGEXP_H
#define RWCREGEXP_H

// A compiled POSIX extended regular expression (case-sensitive; a line feed
// is an ordinary character). Matching reports only the first whole match.
// Instances own their compiled form and are never copied.

#include <regex.h>

class RWCString;

class RWCRegexp {
 public:
  regex_t regex_;  // the compiled form, handed to regexec

  explicit RWCRegexp(const char* szPattern);
  explicit RWCRegexp(const RWCString& soPattern);
  ~RWCRegexp();

  RWCRegexp(const RWCRegexp&) = delete;
  RWCRegexp& operator=(const RWCRegexp&) = delete;

  // Compiles szPattern; on failure writes the regcomp line on stderr and
  // throws RWInternalError.
  void ctor(const char* szPattern);

 private:
  bool bCompiled_ = false;
};

// A name with wildcards as an anchored extended expression: a '*' matches
// any run of characters, every other character only itself.
RWCString soAnchoredPatternFromWildcards(const RWCString& soName);

#endif
