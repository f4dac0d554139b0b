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
class trindleInfoForRead;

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

// The reads of one contig end that the adding of reads reassembles to extend
// the end: the contig, the end, the alignment records of the end's reads
// (sorted by read name; not owned), the reference read that carries the
// end's consensus into the reassembly, the stretch of the consensus it was
// cut from, and what the merge of the reassembly did.
class contigEndReadList {
 public:
  Contig* pContig_;
  int nWhichEnd_;  // nLeftGap or nRightGap
  RWTPtrOrderedVector<trindleInfoForRead> aTrindleInfoForReads_;
  RWCString soReferenceReadName_;
  // the stretch the reference read was cut from, in unpadded consensus
  // positions of the contig as it stood then
  int nUnpaddedConsPosStart_ = 0;
  int nUnpaddedConsPosEnd_ = 0;
  int nNumberOfReadsMoved_ = 0;
  int nNumberOfBasesAdded_ = 0;
  // the unpadded bases added in front of the contig (left end only), which
  // the read placements taken before the merge are shifted by
  int nOffset_ = 0;

  // Refuses any other end than nLeftGap or nRightGap (a failed assertion).
  contigEndReadList(Contig* pContig, int nWhichEnd);
  contigEndReadList(const contigEndReadList&) = delete;
  contigEndReadList& operator=(const contigEndReadList&) = delete;

  // By contig name; of one contig the right end first.
  bool operator<(const contigEndReadList& other) const;
  // the same contig and end
  bool operator==(const contigEndReadList& other) const {
    return pContig_ == other.pContig_ && nWhichEnd_ == other.nWhichEnd_;
  }
};

// "left end", "right end" or "unknown end".
const char* szEndName(int nWhichEnd);

// The assembly view's search for potential joins of one pair.
extern void (*pfnPrintPotentialJoinsThisContigEndPair)(contigEndPair* pPair);

#endif
