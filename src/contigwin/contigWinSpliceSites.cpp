// Moving along spliced alignments: from one splice site of a read to the
// next (an intron shows as a run of 30 pads in the read), and from one
// feature boundary of a BED track to the next.
#include "contig.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "customTrack.h"
#include "locatedFragment.h"
#include "vek_exception.h"

namespace {

const int nPadsOfAnIntron = 30;

}  // namespace

void ContigWin::jumpToNextSpliceSite(LocatedFragment* pRead, int nConsPos) {
  int nWindow = 0;
  bool bNone = true;
  pRead->findNextWindowOfPads(nConsPos - (nPadsOfAnIntron - 1), nPadsOfAnIntron, nWindow, bNone);
  int nTarget = 0;
  if (bNone) {
    if (nConsPos >= pRead->nGetAlignEnd()) {
      pGuiContigWin_->ringBell();
      return;
    }
    nTarget = pRead->nGetAlignEnd();
  } else if (nConsPos < nWindow - 1) {
    nTarget = nWindow - 1;  // the 5' splice site, the last base before the intron
    if (pRead->ntGetFragFromConsPos(nTarget).bIsPad())
      throwFailedAssertion("contigwin.cpp", __LINE__, "!pLocFrag->ntGetFragFromConsPos( nTarget ).bIsPad()");
  } else {
    bool bError = false;  // the 3' splice site, the first base after it
    nTarget = pRead->nGetConsPosOfNextBaseNotAPad(nWindow + nPadsOfAnIntron - 1, bError);
    if (bError) {
      pGuiContigWin_->ringBell();
      return;
    }
  }
  scrollToConsensusPosInCenter(nTarget);
  moveCursorToFragPos(nTarget, pRead);
}

void ContigWin::jumpToPrevSpliceSite(LocatedFragment* pRead, int nConsPos) {
  int nWindow = 0;
  bool bNone = true;
  pRead->findPrevWindowOfPads(nConsPos, nPadsOfAnIntron, nWindow, bNone);
  int nTarget = 0;
  if (bNone) {
    if (pRead->nGetAlignStart() >= nConsPos) {
      pGuiContigWin_->ringBell();
      return;
    }
    nTarget = pRead->nGetAlignStart();
  } else if (nWindow + nPadsOfAnIntron < nConsPos) {
    nTarget = nWindow + nPadsOfAnIntron;  // the 3' splice site
    if (pRead->ntGetFragFromConsPos(nTarget).bIsPad())
      throwFailedAssertion("contigwin.cpp", __LINE__, "!pLocFrag->ntGetFragFromConsPos( nTarget ).bIsPad()");
  } else {
    bool bError = false;  // the 5' splice site
    nTarget = pRead->nGetConsPosOfPriorBaseNotAPad(nWindow, bError);
    if (bError) {
      pGuiContigWin_->ringBell();
      return;
    }
  }
  scrollToConsensusPosInCenter(nTarget);
  moveCursorToFragPos(nTarget, pRead);
}

void ContigWin::jumpToNextOrPrevSpliceSiteInBedTrack(int nTrack, int nConsPos, bool bNext) {
  if (!pContig_ || nTrack < 0 || nTrack >= aCustomTracks_.length()) return;
  const customTrack* pTrack = aCustomTracks_[static_cast<size_t>(nTrack)];
  // the track's own reference numbering, both ways
  const int nReference = pTrack->nReferenceFromUnpadded(pContig_->nUnpaddedIndex(nConsPos));
  bool bNone = true;
  const int nSite =
      bNext ? pTrack->nGetNextSpliceSite(nReference, bNone) : pTrack->nGetPrevSpliceSite(nReference, bNone);
  if (bNone) {
    pGuiContigWin_->ringBell();
    return;
  }
  const int nTarget = pTrack->nPaddedFromReference(nSite);
  scrollToConsensusPosInCenter(nTarget);
  moveCursorToConsPos(nTarget);
}

void ContigWin::jumpToNextSpliceSiteInBedTrack(int nTrack, int nConsPos) {
  jumpToNextOrPrevSpliceSiteInBedTrack(nTrack, nConsPos, true);
}

void ContigWin::jumpToPrevSpliceSiteInBedTrack(int nTrack, int nConsPos) {
  jumpToNextOrPrevSpliceSiteInBedTrack(nTrack, nConsPos, false);
}
