#ifndef PHDDNASECTION_H
#define PHDDNASECTION_H

// The DNA section of a placed read's phd data (single file or ball entry):
// its lines walk the read in the direction of sequencing, past the read's
// pads, and give each base its quality and peak position.

#include <cstdio>

#include "phdDnaLine.h"
#include "rwcstring.h"

class LocatedFragment;

// How a phd reader gets its lines and reports faults in its own forms.
// Every report throws.
class phdDnaSectionReader {
 public:
  virtual ~phdDnaSectionReader() = default;
  // the next line into the shared line buffer, or the end-of-file report
  virtual void readLineOrFail(int nSourceLine, const char* szMessage) = 0;
  // the stream readLineOrFail reads, when plain lines may be taken straight
  // from its buffer (counted in the shared line counter)
  virtual FILE* pStreamForPlainLines() { return nullptr; }
  // column 1 must be a letter; it is made lower case in the buffer (not
  // called when it is already a lower-case letter)
  virtual void checkLetter(int nSourceLine) = 0;
  // refuses a quality above the highest (only called for one)
  virtual void checkQuality(int nSourceLine, int nQuality) = 0;
  // a failed scan of a DNA line
  [[noreturn]] virtual void dnaLineError(int nSourceLine, phdDnaLineResult e) = 0;
  // more or fewer bases than the read has
  [[noreturn]] virtual void countError(int nSourceLine, const RWCString& soMessage) = 0;
  // a peak position that does not fit the read's 16-bit peak table
  [[noreturn]] virtual void peakError(int nSourceLine, const RWCString& soMessage) = 0;
  // the phd base differs from the read's base at padded position nPos
  [[noreturn]] virtual void baseMismatch(int nSourceLine, int nPos, int nCount, char cRead,
                                         char cPhd, char cOnTopStrand) = 0;
};

// Reads the DNA lines after the BEGIN_DNA line through END_DNA into the
// read's qualities and, with bPeaks, its peak positions (for a complemented
// read counted from TRACE_ARRAY_MAX_INDEX when bMaxGiven, else negated).
// Returns the number of bases read, or -1 (after a warning on stderr, with
// nothing read) when the read is entirely pads.
int nReadPhdDnaSection(LocatedFragment* pLocFrag, bool bPeaks, bool bMaxGiven,
                       phdDnaSectionReader& reader);

#endif
