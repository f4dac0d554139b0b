#ifndef CONSENSUSBASECLASSES_H
#define CONSENSUSBASECLASSES_H

// The six base classes the column analyses count: a, c, g, t (either case)
// are 0..3, the pad '*' is 5 and every other character is 4.

const int nClassA = 0;
const int nClassOther = 4;
const int nClassPad = 5;
const int nNumberOfBaseClasses = 6;

inline int nNumberFromBase3(char c) {
  switch (c) {
    case 'a': case 'A': return 0;
    case 'c': case 'C': return 1;
    case 'g': case 'G': return 2;
    case 't': case 'T': return 3;
    case '*': return 5;
    default: return 4;
  }
}

// class letters: "acgt?*" for the questionable-consensus lists, "acgtn*"
// for the reports, runs and genotypes
extern const char cBaseFromNumber[7];
extern const char cBaseFromNumber3[7];

// The quality a read base counts with in the column analyses: 0 for a
// lower-case x (vector), 0 for an edited-low quality (98), 60 for an
// edited-high quality (99), otherwise the quality.
inline int nCountingQuality(char cBase, unsigned char ucQuality) {
  if (cBase == 'x') return 0;
  if (ucQuality == 98) return 0;
  if (ucQuality == 99) return 60;
  return ucQuality;
}

#endif
