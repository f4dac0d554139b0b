#include "rwcregexp.h"

#include <algorithm>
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

namespace {

// The most copies of atoms an expression of a user's file may ask for, the
// deepest repetition of repetitions and the deepest nesting of its groups:
// far more than any name pattern needs.
const double dLargestCompiledSize = 100000;
const int nDeepestRepetition = 2;
const int nDeepestGroup = 100;

// A bound "{m}", "{m,}" or "{m,n}" at p: the number of copies of its atom
// the compiler makes, and the end of the bound; 0 when p starts no bound
// (the brace is then an ordinary character).
double dCopiesOfBound(const char* p, const char* pEnd, const char*& pAfter) {
  auto number = [&](const char*& q, double& d) {
    const char* pStart = q;
    d = 0;
    while (q < pEnd && *q >= '0' && *q <= '9') d = d * 10 + (*q++ - '0');
    return q > pStart;
  };
  const char* q = p + 1;
  double dMin = 0, dMax = 0;
  if (!number(q, dMin)) return 0;
  dMax = dMin;
  if (q < pEnd && *q == ',') {
    ++q;
    if (!number(q, dMax)) dMax = dMin + 1;  // "{m,}": m copies and one starred
  }
  if (q >= pEnd || *q != '}') return 0;
  pAfter = q + 1;
  return dMax < 1 ? 1 : dMax;
}

// What compiling and matching an extended expression costs: the copies of
// its atoms that the compiler makes (a repetition by "+" or by a bound
// copies its atom, and repetitions of repetitions multiply, so that a short
// text like "a+++...+" asks for more memory than there is), and how deep
// repetitions of repetitions go (each level makes matching slower by far).
struct expressionCost {
  double dSize = 0;
  int nRepetitionDepth = 0;
  bool bTooDeep = false;  // groups nested deeper than nDeepestGroup
};

// The cost from p to the end, or to the ')' that closes the group p is in
// (p is then just past it).
expressionCost costOf(const char*& p, const char* pEnd, int nDepth) {
  expressionCost cost;
  double dLastAtom = 0;
  int nLastAtomDepth = 0;
  auto repeat = [&](double dCopies) {
    cost.dSize += dLastAtom * (dCopies - 1) + 1;
    dLastAtom *= dCopies;
    cost.nRepetitionDepth = std::max(cost.nRepetitionDepth, ++nLastAtomDepth);
  };
  while (p < pEnd && !cost.bTooDeep) {
    const char c = *p;
    if (c == ')' && nDepth > 0) {
      ++p;
      break;
    }
    if (c == '*' || c == '?') {
      ++p;
      repeat(1);
      continue;
    }
    if (c == '+') {
      ++p;
      repeat(2);  // the atom once more
      continue;
    }
    if (c == '{') {
      const char* pAfter = nullptr;
      const double dCopies = dCopiesOfBound(p, pEnd, pAfter);
      if (dCopies > 0) {
        p = pAfter;
        repeat(dCopies);
        continue;
      }
    }
    nLastAtomDepth = 0;
    if (c == '(') {
      ++p;
      if (nDepth >= nDeepestGroup) {
        cost.bTooDeep = true;
        break;
      }
      const expressionCost inner = costOf(p, pEnd, nDepth + 1);
      cost.bTooDeep = inner.bTooDeep;
      dLastAtom = 1 + inner.dSize;
      nLastAtomDepth = inner.nRepetitionDepth;
    } else if (c == '[') {
      // a bracket expression is one atom: "]" right after "[" or "[^" is a
      // member, and "[:...:]" a class inside it
      ++p;
      if (p < pEnd && *p == '^') ++p;
      if (p < pEnd && *p == ']') ++p;
      while (p < pEnd && *p != ']') {
        if (*p == '[' && p + 1 < pEnd && (p[1] == ':' || p[1] == '.' || p[1] == '=')) {
          const char cKind = p[1];
          p += 2;
          while (p + 1 < pEnd && !(p[0] == cKind && p[1] == ']')) ++p;
          p = p + 1 < pEnd ? p + 2 : pEnd;
          continue;
        }
        ++p;
      }
      if (p < pEnd) ++p;
      dLastAtom = 1;
    } else {
      p += c == '\\' && p + 1 < pEnd ? 2 : 1;
      dLastAtom = 1;
    }
    cost.dSize += dLastAtom;
    cost.nRepetitionDepth = std::max(cost.nRepetitionDepth, nLastAtomDepth);
  }
  return cost;
}

}  // namespace

RWCRegexp* RWCRegexp::pNewOrNull(const RWCString& soPattern, RWCString& soWhyNot) {
  soWhyNot = "";
  const char* pText = soPattern.data();
  const char* pEnd = pText + soPattern.length();
  if (memchr(pText, '\0', size_t(soPattern.length()))) {
    soWhyNot = "it holds a NUL byte";
    return nullptr;
  }
  for (const char* q = pText; q + 1 < pEnd; ++q) {
    if (*q != '\\') continue;
    if (q[1] >= '1' && q[1] <= '9') {
      soWhyNot = "it refers back to a group (\\1 to \\9), whose matching can take very long";
      return nullptr;
    }
    ++q;
  }
  const char* pScan = pText;
  const expressionCost cost = costOf(pScan, pEnd, 0);
  if (cost.bTooDeep || cost.dSize > dLargestCompiledSize || cost.nRepetitionDepth > nDeepestRepetition) {
    soWhyNot = "it would take too much memory or time (repetitions of repetitions, or groups nested too deeply)";
    return nullptr;
  }
  RWCRegexp* p = new RWCRegexp();
  const int nResult = regcomp(&p->regex_, soPattern.data(), REG_EXTENDED);
  if (nResult == 0) {
    p->bCompiled_ = true;
    return p;
  }
  char szError[2000];
  regerror(nResult, &p->regex_, szError, sizeof(szError));
  delete p;
  soWhyNot = szError;
  return nullptr;
}

RWCString soAnchoredPatternFromWildcards(const RWCString& soName) {
  RWCString so = "^";
  for (int n = 0; n < soName.length(); ++n) {
    const char c = soName[n];
    if (c == '*') so += '.';
    so += c;
  }
  so += "$";
  return so;
}

RWCRegexp* pNewPatternOfLineOrNull(const RWCString& soLine, const RWCString& soFile, long nLine) {
  RWCString soWhyNot;
  RWCRegexp* p = RWCRegexp::pNewOrNull(soAnchoredPatternFromWildcards(soLine), soWhyNot);
  if (p) return p;
  // the line is the user's: written as it is, never as a format
  const std::string so = std::string("line ") + std::to_string(nLine) + " of " + soFile.data() +
                         " does not give a pattern (" + soWhyNot.data() + "), so it is passed over: " +
                         soLine.data() + "\n";
  fputs(so.c_str(), stderr);
  fflush(stderr);
  return nullptr;
}
