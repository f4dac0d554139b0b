#ifndef CONTIGENDPAIR_H
#define CONTIGENDPAIR_H

// A contig-end pair: one end of one contig faces one end of another across
// a gap. Pairs come from the contig-order computation (forward/reverse read
// pairs spanning the gap), from the user's "contigEndPair" consensus tags,
// or are made on the spot for neighbouring contigs of a scaffold. The pair
// stores the contig whose name sorts first as its first contig, each with
// its own end. It owns none of what it points to.

#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"

class Contig;
class subcloneTTemplate;
class tag;
class templateForMinilibrary;

class contigEndPair {
 public:
  Contig* pContig_[2];
  int nWhichEnd_[2];  // nLeftGap, nRightGap, -666 in an empty pair
  tag* pTag_[2];
  bool bUserDefined_;
  int nNumberOfLinks_;
  bool bGapSizeFromTag_;
  int nGapSize_;
  int nHighQualityGapSize_;
  bool bMinilibrarySuggested_;
  RWTPtrOrderedVector<templateForMinilibrary>* pMinilibraryTemplates_;
  // the templates whose reads lie on both sides of the gap; null when none
  // are known (the list is freed with the assembly's pairs)
  RWTValOrderedVector<subcloneTTemplate*>* pTemplates_;
  int nUnpaddedStartOfEnd_[2];
  RWCString soFastaFile_[2];
  RWCString soTrindleOutputFile_;

  contigEndPair(Contig* pContigA, Contig* pContigB, int nWhichEndA, int nWhichEndB);
  // an empty pair for arrays of pairs
  contigEndPair();
  contigEndPair(const contigEndPair&) = default;
  contigEndPair& operator=(const contigEndPair&) = default;

  void recordTags(tag* pTagA, tag* pTagB);
  RWCString soGetDescription() const;
  void calculateHighQualityGapSize();
  void makeAllTemplatesConsistent();
  // Compares the two contig ends with the external comparison program and
  // prints the joins it finds; the assembly view installs it. Throws when it
  // is not available.
  void printPotentialJoinsThisContigEndPair();
};

// "left end", "right end" or "unknown end".
const char* szEndName(int nWhichEnd);

// The assembly view's search for potential joins of one pair.
extern void (*pfnPrintPotentialJoinsThisContigEndPair)(contigEndPair* pPair);

#endif
