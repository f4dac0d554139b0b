#include "rwcregexp.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "rwcstring.h"
#include "vek_exception.h"

RWCRegexp::RWCRegexp(const char* szPattern) : regex_() { ctor(szPattern); }

RWCRegexp::RWCRegexp(const RWCString& soPattern) : regex_() { ctor(soPattern.data()); }

RWCRegexp::~RWCRegexp() {
  if (bCompiled_) regfree(&regex_);
}

void RWCRegexp::ctor(const char* szPattern) {
  if (!szPattern) szPattern = "";
  if (bCompiled_) {
    regfree(&regex_);
    bCompiled_ = false;
  }
  int nResult = regcomp(&regex_, szPattern, REG_EXTENDED);
  if (nResult == 0) {
    bCompiled_ = true;
    return;
  }
  char szError[2000];
  regerror(nResult, &regex_, szError, sizeof(szError));
  // the pattern may come from the user: it is printed, never used as a format
  fprintf(stderr, "regcomp failed: %s error: %d %s\n", szPattern, nResult, szError);
  fflush(stderr);
  std::string so = std::string("File 'rwcregexp.cpp', line 35 RWCRegexp failed in regcomp. ") + szError;
  throw RWInternalError(so.c_str());
}

RWCString soAnchoredPatternFromWildcards(const RWCString& soName) {
  RWCString so = "^";
  for (int n = 0; n < soName.length(); ++n) {
    const char c = soName[n];
    if (c == '*') {
      so += ".*";
      continue;
    }
    // (a NUL byte is in every strchr set: it must not be escaped)
    if (c != '\0' && std::strchr(".[](){}\\^$|?+", c)) so += '\\';
    so += c;
  }
  so += "$";
  return so;
}
