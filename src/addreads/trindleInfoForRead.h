#ifndef TRINDLEINFOFORREAD_H
#define TRINDLEINFOFORREAD_H

// One alignment of a new read against a contig, as the comparison program's
// alignment line gives it, with the insertions and deletions of its
// discrepancy lines.

#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class LocatedFragment;

class trindleIndel {
 public:
  // "D" or "I", alone or followed by a dash and the count
  RWCString soType_;
  // insertion: the first inserted read base; deletion: the read base after
  // which consensus bases are missing
  int nUnpaddedReadPos_ = 0;
  // insertion: the consensus base after which (uncomplemented) or before
  // which (complemented) the read bases go; deletion: as the line gives it
  int nUnpaddedContigPos_ = 0;
  int nMultiplicity_ = 1;

  trindleIndel() = default;
  trindleIndel(const RWCString& soType, int nReadPos, int nContigPos, int nMultiplicity)
      : soType_(soType), nUnpaddedReadPos_(nReadPos), nUnpaddedContigPos_(nContigPos), nMultiplicity_(nMultiplicity) {}
  bool bIsInsertion() const { return soType_.length() > 0 && soType_[0] == 'I'; }
  bool bIsDeletion() const { return soType_.length() > 0 && soType_[0] == 'D'; }
};

class trindleInfoForRead {
 public:
  LocatedFragment* pLocFrag_ = nullptr;  // not owned
  int nUnpaddedReadStart_ = 0;
  int nUnpaddedReadEnd_ = 0;
  int nUnpaddedContigStart_ = 0;
  int nUnpaddedContigEnd_ = 0;
  bool bComplemented_ = false;
  RWTPtrOrderedVector<trindleIndel>* pTrindleIndelList_ = nullptr;
  bool bIgnoreThisAlignment_ = false;
  // the alignment line's score, which decides between two alignments of one read
  double dScore_ = 0;

  trindleInfoForRead(LocatedFragment* pLocFrag, int nReadStart, int nReadEnd, int nContigStart, int nContigEnd,
                     bool bComplemented)
      : pLocFrag_(pLocFrag),
        nUnpaddedReadStart_(nReadStart),
        nUnpaddedReadEnd_(nReadEnd),
        nUnpaddedContigStart_(nContigStart),
        nUnpaddedContigEnd_(nContigEnd),
        bComplemented_(bComplemented) {}
  ~trindleInfoForRead();
  trindleInfoForRead(const trindleInfoForRead&) = delete;
  trindleInfoForRead& operator=(const trindleInfoForRead&) = delete;

  void appendIndel(trindleIndel* pIndel);
  void deleteIndels();
  int nGetNumberOfIndels() const { return pTrindleIndelList_ ? pTrindleIndelList_->length() : 0; }
  trindleIndel* pGetIndel(int n) const { return (*pTrindleIndelList_)[n]; }

  // by the names of the two records' reads
  bool operator<(const trindleInfoForRead& other) const;
  const RWCString& soGetReadName() const;
};

#endif
