#ifndef PADDEDFROMUNPADDED_H
#define PADDEDFROMUNPADDED_H

// Unpadded to padded consensus positions, one entry per base. Positions
// outside the table are extrapolated: to the left they are unchanged, to the
// right they continue one column per base after the last column.

class Contig;

class paddedFromUnpadded {
 public:
  Contig* pContig_;
  int* pPaddedConsensusPositions_;
  int nMinUnpaddedConsPos_;
  int nMaxUnpaddedConsPos_;

  explicit paddedFromUnpadded(Contig* pContig)
      : pContig_(pContig), pPaddedConsensusPositions_(nullptr), nMinUnpaddedConsPos_(0), nMaxUnpaddedConsPos_(0) {}
  ~paddedFromUnpadded();
  paddedFromUnpadded(const paddedFromUnpadded&) = delete;
  paddedFromUnpadded& operator=(const paddedFromUnpadded&) = delete;

  void setPaddedPositionsArray();
  int nPaddedFromUnpadded(int nUnpaddedConsPos) const;
};

#endif
