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

  // Compiles soPattern without a message: null, and the reason in soWhyNot,
  // when it is no extended expression. Refused too, since the text is a
  // user's: a NUL byte (the expression would end there), a reference back
  // to a group, and repetitions of repetitions whose compiled form would not
  // fit in memory.
  static RWCRegexp* pNewOrNull(const RWCString& soPattern, RWCString& soWhyNot);

 private:
  RWCRegexp() : regex_() {}
  bool bCompiled_ = false;
};

// A line of a file of name patterns as an expression anchored at both ends:
// each '*' becomes ".*" (any run of characters) and every other character
// keeps its meaning in an extended expression (a '.' matches any character).
RWCString soAnchoredPatternFromWildcards(const RWCString& soName);

// The compiled pattern of such a line (soAnchoredPatternFromWildcards). A
// line that gives no expression is reported on standard error with the
// file, the line's number and the reason, and gives null: the caller passes
// over it.
RWCRegexp* pNewPatternOfLineOrNull(const RWCString& soLine, const RWCString& soFile, long nLine);

#endif
