// The walk along a scaffold and the conversion between unpadded consensus
// positions and scaffold positions, which run over the contig's
// high-quality segment.

#include "contig.h"
#include "vek_exception.h"

// Given the end by which a walk entered this contig, returns the neighbour beyond the opposite
// end. Entering by the left gap continues rightward with bComplemented false; entering by the
// right gap continues leftward with bComplemented true. nEndOfNextContig receives the neighbour
// end recorded for that side. Any other value throws InputDataError naming both neighbours, with "
// null " for a missing one.
Contig* Contig::pGetNextContigInScaffold(int nEnteredByEnd, bool& bComplemented, int& nEndOfNextContig) {
  if (nEnteredByEnd == nLeftGap) {
    bComplemented = false;
    nEndOfNextContig = nEndOfNeighbourContig_[nRightGap];
    return pContig_[nRightGap];
  }
  if (nEnteredByEnd == nRightGap) {
    bComplemented = true;
    nEndOfNextContig = nEndOfNeighbourContig_[nLeftGap];
    return pContig_[nLeftGap];
  }
  auto name = [](Contig* p) { return p ? p->soName_ : RWCString(" null "); };
  throw InputDataError(RWCString("Contig::pGetNextContigInScaffold ") + " pContig_[0] which is " + name(pContig_[0]) +
                       " and pContig_[1] is " + name(pContig_[1]) + " in this contig = " + soName_ +
                       "\n(File 'contig.cpp', line " + RWCString((long)__LINE__) + ")");
}

// -2 means the segment has not been computed yet, so the first call computes it. -1 means there is
// no high-quality segment, and the segment then starts at position 1.
int Contig::nScaffoldSegmentStart() {
  if (nUnpaddedHighQualitySegmentStart_ == -2) setHighQualitySegment();
  return nUnpaddedHighQualitySegmentStart_ == -1 ? 1 : nUnpaddedHighQualitySegmentStart_;
}

int Contig::nScaffoldSegmentEnd() {
  if (nUnpaddedHighQualitySegmentEnd_ == -2) setHighQualitySegment();
  return nUnpaddedHighQualitySegmentEnd_ == -1 ? nGetUnpaddedSeqLength() : nUnpaddedHighQualitySegmentEnd_;
}

// Places the segment's first base on nScaffoldStart_, or its last base when the contig is
// complemented. Example: with segment 11..60 and scaffold start 100, position 11 maps to 100; if
// complemented, 60 maps to 100 and 11 maps to 149.
int Contig::nGetScaffoldPosFromUnpaddedConsPos(int nUnpaddedConsPos) {
  if (!bComplementedInScaffold_) return nUnpaddedConsPos + nScaffoldStart_ - nScaffoldSegmentStart();
  return nScaffoldSegmentEnd() + nScaffoldStart_ - nUnpaddedConsPos;
}

// The inverse of the mapping above, with no range check.
int Contig::nGetUnpaddedConsPosFromScaffoldPosUnsafe(int nScaffoldPos) {
  if (!bComplementedInScaffold_) return nScaffoldPos + nScaffoldSegmentStart() - nScaffoldStart_;
  return nScaffoldSegmentEnd() + nScaffoldStart_ - nScaffoldPos;
}

int Contig::nGetUnpaddedConsPosFromScaffoldPos(int nScaffoldPos) {
  // A position outside this contig's scaffold range throws instead of mapping outside the segment.
  if (nScaffoldPos < nScaffoldStart_ || nScaffoldPos > nScaffoldEnd_)
    throw InputDataError(RWCString("found contig ") + soName_ + " but could not find contig pos for scaffold position " +
                         RWCString((long)nScaffoldPos) + "\n(File 'contig.cpp', line " + RWCString((long)__LINE__) +
                         ")");
  return nGetUnpaddedConsPosFromScaffoldPosUnsafe(nScaffoldPos);
}
