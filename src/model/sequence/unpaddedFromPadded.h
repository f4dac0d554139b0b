#ifndef UNPADDEDFROMPADDED_H
#define UNPADDEDFROMPADDED_H

// Padded to unpadded consensus positions, one entry per column. A pad column
// gets the unpadded position of the nearest base to its left (0 when there
// is none).

class Contig;

class unpaddedFromPadded {
 public:
  int* pUnpaddedPositions_;
  int nUnpaddedPositionsMinIndex_;
  int nUnpaddedPositionsMaxIndex_;
  // entries pUnpaddedPositions_ has room for: a contig that grows by a few
  // columns at a time keeps its table
  int nCapacity_;

  unpaddedFromPadded()
      : pUnpaddedPositions_(nullptr), nUnpaddedPositionsMinIndex_(0), nUnpaddedPositionsMaxIndex_(0), nCapacity_(0) {}
  ~unpaddedFromPadded();
  unpaddedFromPadded(const unpaddedFromPadded&) = delete;
  unpaddedFromPadded& operator=(const unpaddedFromPadded&) = delete;

  void setUnpaddedPositionsArray(Contig* pContig);
  int nUnpaddedFromPadded(int nPaddedPosition) const;
  bool bIsBuiltFor(int nPaddedLength) const {
    return pUnpaddedPositions_ && nUnpaddedPositionsMinIndex_ == 1 &&
           nUnpaddedPositionsMaxIndex_ == nPaddedLength;
  }
};

#endif
