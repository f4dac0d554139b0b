#ifndef SEQMATCH_H
#define SEQMATCH_H

// A sequence match: a region of one contig that resembles a region of the
// same or another contig, as the comparison program found it. The record is
// kept in a canonical form: side 0 is the contig whose name sorts first (for
// a contig matched with itself, the region further left), side 0's start is
// not beyond its end, and each side's start is paired with the other's start
// (so for a complemented match side 1's start is its higher position). The
// assembly view fills in where the two regions lie on its screen.

#include "rwcstring.h"

class Contig;
class paddedPieceOfRead;

class seqMatch {
 public:
  Contig* pContig_[2];
  int nUnpaddedStartConsPos_[2];
  int nUnpaddedEndConsPos_[2];
  bool bComplemented_;
  // where the assembly view shows the two regions
  int nScaffold_[2];
  int nScaffoldStartPos_[2];
  int nScaffoldEndPos_[2];
  bool bDirect_;
  float fPercentSimilarity_;
  // arc 0 joins the two starts, arc 1 the two ends: x(t) and y(t) as
  // cubics ax t^3 + bx t^2 + cx t + dx (and the same for y), in pixels
  float fArcCoefficients_[2][8];
  int nArcPoints_[2];
  bool bArcVisible_[2];
  int nScore_;
  RWCString soComment_;
  unsigned char ucContigEnd_[2];  // 1 left end, 2 right end, 0 not known
  // true when side 0 is the contig given second (the sides go by name)
  bool bSidesExchanged_ = false;

  // nStart1..nEnd1 is the region in pContig1; nStart2 and nEnd2 are the
  // positions of pContig2 paired with nStart1 and nEnd1. A record that
  // breaks the canonical form throws ProgramLogicError.
  seqMatch(Contig* pContig1, Contig* pContig2, int nStart1, int nStart2, int nEnd1, int nEnd2, bool bComplemented,
           float fPercentSimilarity, unsigned char ucEnd1, unsigned char ucEnd2);
  // Whether such a record keeps the canonical form: the region in pContig2
  // runs the same way as the one in pContig1, or the other way for a
  // complemented match (a record that does not is refused).
  static bool bRunsTheRightWay(Contig* pContig1, Contig* pContig2, int nStart1, int nStart2, int nEnd1, int nEnd2,
                               bool bComplemented);
  seqMatch(const seqMatch&) = default;
  seqMatch& operator=(const seqMatch&) = default;

  // Whether the present settings let the assembly view show the match.
  bool bOKToShow() const;
  // The record after the contig of one side was complemented.
  void complementContig(int nSide);
  // Aligns the two regions: the top, middle and bottom rows, and a padded
  // chunk for each row, which the caller owns.
  void alignKnownRegions(RWCString& soTop, RWCString& soMiddle, RWCString& soBottom, paddedPieceOfRead*& pTop,
                         paddedPieceOfRead*& pBottom) const;
  // A difference of high quality on both sides, covered by enough reads on
  // both, away from the ends of the alignment.
  bool bHasASeriousDiscrepancy() const;
};

// Sort order: side 0's contig name, side 1's contig name, the starts, the
// ends, then uncomplemented first. -1, 0 or 1.
int nCompareSeqMatches(const seqMatch** ppA, const seqMatch** ppB);

#endif
