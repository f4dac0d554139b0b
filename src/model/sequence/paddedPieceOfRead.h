#ifndef PADDEDPIECEOFREAD_H
#define PADDEDPIECEOFREAD_H

// One row of an alignment against a contig (bases, '*' for a gap column, a
// blank for a column with no base), tied to the contig by one known
// correspondence, so that every column maps to an unpadded consensus
// position and gets the quality of the consensus base it stands for. The row
// runs along the contig, or along its reverse complement.

#include <vector>

#include "rwcstring.h"
#include "rwtvalorderedvector.h"

class Contig;

class paddedPieceOfRead {
 public:
  RWCString soName_;  // used in messages
  RWCString soBasesAndPads_;
  int nUnpaddedConsPosOfFirstBase_;
  Contig* pContig_;
  // kept for the creator, unchanged
  int nUserValue1_;
  int nUserValue2_;
  int nUserValue3_;
  int nUserValue4_;
  bool bComplemented_;
  RWTValOrderedVector<unsigned char> aBaseAndPadQualities_;

  // The column nZeroBasedPaddedPos stands for the padded consensus position
  // nPaddedConsPos; it must not be a pad and must agree with the consensus
  // there (its complement for a complemented row), else ProgramLogicError.
  // The qualities are computed at once: a column that disagrees with the
  // consensus is reported and throws InputDataError after all were checked.
  paddedPieceOfRead(const RWCString& soName, const RWCString& soBasesAndPads,
                    int nZeroBasedPaddedPos, int nPaddedConsPos, Contig* pContig, int nUserValue1,
                    int nUserValue2, int nUserValue3, int nUserValue4, bool bComplemented);
  paddedPieceOfRead(const paddedPieceOfRead&) = delete;
  paddedPieceOfRead& operator=(const paddedPieceOfRead&) = delete;

  int nGetPaddedLength() const { return soBasesAndPads_.length(); }
  // A base column gives its own position, a pad column that of the nearest
  // base column to its left.
  int nUnpaddedContigPosFromZeroBasedPaddedPos(int nZeroBasedPaddedPos) const;
  int nGetLeftMostUnpaddedConsPosOfAlignment() const;
  int nGetRightMostUnpaddedConsPosOfAlignment() const;
  void calculateQualities();

 private:
  // the number of pads among columns 0 .. c - 1, for c = 0 .. length
  std::vector<int> aPadsBefore_;
};

#endif
