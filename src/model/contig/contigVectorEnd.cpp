// Which end of the cloning vector continues a contig end: decided from the
// reads that run past the contig end into vector, once per end.

#include <memory>
#include <vector>

#include "contig.h"
#include "contigView.h"
#include "modelServices.h"
#include "soFormat.h"
#include "vek_exception.h"

namespace {

// Names the end for the messages shown to the user.
const char* szEndText(int nWhichEnd) {
  if (nWhichEnd == nLeftGap) return "left end";
  if (nWhichEnd == nRightGap) return "right end";
  return "unknown end";
}

// A read that runs past the contig end into vector. It holds the length, start and end of its
// high-quality stretch off the consensus, and whether that stretch has already been tried against
// the vector ends.
struct vectorCandidate {
  LocatedFragment* pLocFrag;
  int nLength;
  int nStart;
  int nEnd;
  bool bTried;
};

}  // namespace

bool Contig::bFindWhichEndOfVectorIsConnectedToContigEnd(int nWhichEnd, int& nWhichEndOfVector,
                                                         const RWCString& soLeftEndOfVector,
                                                         const RWCString& soRightEndOfVector) {
  if (nWhichEnd < 0 || nWhichEnd > 2) nWhichEnd = 0;  // slot 0 is unused; "unknown end" below
  // The result is cached per end, so later calls return it without looking at reads again or
  // showing the messages again.
  if (bVectorEndDetermined_[nWhichEnd]) {
    nWhichEndOfVector = nWhichEndOfVector_[nWhichEnd];
    return bVectorEndFound_[nWhichEnd];
  }
  const int L = length();
  const bool bLeft = nWhichEnd == nLeftGap;
  const int nEndColumn = bLeft ? 1 : L;
  // the 15 consensus positions at this end, and the 15 beyond it
  const int nInsideFrom = bLeft ? 1 : L - 14;
  const int nInsideTo = bLeft ? 15 : L;
  const int nOutsideFrom = bLeft ? -14 : L + 1;
  const int nOutsideTo = bLeft ? 0 : L + 15;

  std::vector<vectorCandidate> aCandidates;
  if (L >= 1 && (nWhichEnd == nLeftGap || nWhichEnd == nRightGap)) {
    // The candidates are the reads in a view of the end column alone.
    std::unique_ptr<ContigView> pView(pGetContigView(nEndColumn, nEndColumn));
    for (int n = 0; n < pView->nGetNumberOfFragments(); ++n) {
      LocatedFragment* pLocFrag = pView->pLocatedFragmentGet(n);
      if (pLocFrag->bWholeReadUnaligned_) continue;
      int nAligned = 0;
      for (int p = nInsideFrom; p <= nInsideTo; ++p)
        if (pLocFrag->nAlignClipStart_ <= p && p <= pLocFrag->nAlignClipEnd_) ++nAligned;
      // The read must be aligned, within its clip range, at 13 or more of the 15 inside positions.
      if (nAligned <= 12) continue;
      int nXs = 0;
      for (int p = nOutsideFrom; p <= nOutsideTo; ++p)
        if (pLocFrag->nGetAlignStart() <= p && p <= pLocFrag->nGetAlignEnd() &&
            pLocFrag->ntGetFragFromConsPos(p).cBase_ == 'x')
          ++nXs;
      // The read must also have an 'x' base at 13 or more of the 15 positions beyond the end.
      if (nXs < 13) continue;
      vectorCandidate c = {pLocFrag, 0, 0, 0, false};
      // A read whose segment lookup throws InputDataError is skipped, and the search continues.
      try {
        if (!pLocFrag->bThereIsHighQualitySegmentOffConsensus(nWhichEnd, c.nLength, c.nStart, c.nEnd)) continue;
      } catch (const InputDataError&) {
        continue;
      }
      aCandidates.push_back(c);
    }
  }

  // The end is marked as decided before the search, so a failure is cached as well.
  bVectorEndDetermined_[nWhichEnd] = true;
  bVectorEndFound_[nWhichEnd] = false;
  if (aCandidates.empty()) {
    modelPopupErrorMessage(RWCString("can't determine which end of vector is connected to the ") +
                           szEndText(nWhichEnd) + " of contig " + soName_ + " so you might need to complement the vector");
    return false;
  }
  // Tries candidates with the longest stretch first, each one at most once; stretches of zero
  // length are never tried. The first read that matches either vector end decides.
  for (;;) {
    vectorCandidate* pBest = nullptr;
    for (auto& c : aCandidates)
      if (!c.bTried && c.nLength > 0 && (!pBest || c.nLength > pBest->nLength)) pBest = &c;
    if (!pBest) break;
    pBest->bTried = true;
    int nWhich = 0;
    if (pBest->pLocFrag->bDoesEitherEndOfVectorMatchThisPartOfRead(nWhichEnd, soLeftEndOfVector, soRightEndOfVector,
                                                                   pBest->nStart, pBest->nEnd, nWhich)) {
      bVectorEndFound_[nWhichEnd] = true;
      nWhichEndOfVector_[nWhichEnd] = nWhich;
      nWhichEndOfVector = nWhich;
      return true;
    }
  }
  // On failure, 1 is stored as the end while the found flag stays false; a later cached call hands
  // back this 1.
  nWhichEndOfVector_[nWhichEnd] = 1;
  modelPopupErrorMessage(soFormat(
      "I could not figure out which end of vector the %s end of contig %s is attached to.  I tried every read that "
      "protruded into the vector and none of these reads matched either end of the vector.  Could it be that your "
      "vector sequence is incorrect or that you do not have the vector starting where you cut the vector to insert "
      "the insert?  Or could it be that this is really not the cloning vector/insert junction?",
      szEndText(nWhichEnd), soName_.data()));
  return false;
}
