// Telling the assembler not to overlap the reads that disagree at a column:
// the reads that show one of at least two distinct good five-base patterns
// around the column get high quality there, each by its own edit action;
// where that cannot be done, the user is told why and, where possible, at
// which other column it could. Free of the toolkit: the contig's own
// version, which the automatic editing calls, reaches it through the
// model's services.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "contig.h"
#include "contigView.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "editReadQualities.h"
#include "locatedFragment.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "vek_exception.h"

namespace {

const int nNumberOfBasesToMakeHighQuality = 5;

int nAdjustedQuality(const Ntide& nt) {
  return nt.ucQuality_ == 98 ? 0 : nt.ucQuality_ == 99 ? 60 : nt.ucQuality_;
}

bool bCoversRange(const LocatedFragment* p, int nFirst, int nLast) {
  return p->nGetAlignStart() <= nFirst && nLast <= p->nGetAlignEnd();
}

// The read covers the five columns, is aligned, and they lie within its
// aligned part widened by 5 columns on each side.
bool bQualifies(const LocatedFragment* p, int nFirst, int nLast) {
  return bCoversRange(p, nFirst, nLast) && !p->bWholeReadUnaligned_ && p->nGetAlignClipStart() - 5 <= nFirst &&
         nLast <= p->nGetAlignClipEnd() + 5;
}

std::string soPattern(const LocatedFragment* p, int nFirst, int nLast) {
  std::string so;
  for (int c = nFirst; c <= nLast; ++c) so += p->ntGetFragFromConsPos(c).cBase_;
  return so;
}

bool bAllGood(const LocatedFragment* p, int nFirst, int nLast) {
  for (int c = nFirst; c <= nLast; ++c)
    if (nAdjustedQuality(p->ntGetFragFromConsPos(c)) <= 19) return false;
  return true;
}

}  // namespace

void tryToHelpUserToTellQuelpToNotOverlapDiscrepantReads(ContigView* pView, int p, Widget parent) {
  const int nFirst = p - 2, nLast = p + 2;
  auto nSum = [&](const LocatedFragment* pRead) {
    int n = 0;
    for (int c = nFirst; c <= nLast; ++c) n += nAdjustedQuality(pRead->ntGetFragFromConsPos(c));
    return n;
  };
  // the read of the largest sum (above 0; the first of equal sums) among
  // those covering the five columns, and optionally differing from one
  auto pBest = [&](const LocatedFragment* pDifferentFrom) -> LocatedFragment* {
    LocatedFragment* pChosen = nullptr;
    int nBest = 0;
    for (int n = 0; n < pView->nGetNumberOfFragments(); ++n) {
      LocatedFragment* pRead = pView->pLocatedFragmentGet(n);
      if (!bCoversRange(pRead, nFirst, nLast)) continue;
      if (pDifferentFrom &&
          pRead->ntGetFragFromConsPos(p).cBase_ == pDifferentFrom->ntGetFragFromConsPos(p).cBase_)
        continue;
      const int nReadSum = nSum(pRead);
      if (nReadSum > nBest) {
        nBest = nReadSum;
        pChosen = pRead;
      }
    }
    return pChosen;
  };
  LocatedFragment* pA = pBest(nullptr);
  LocatedFragment* pB = pA ? pBest(pA) : nullptr;
  if (!pA || !pB) {
    popupErrorMessage2(parent, "%s",
                       "Sorry--I can't help you at this location since I can't find a discrepant read here");
    return;
  }
  const int nLow = std::max({pA->nGetAlignClipStart() - 3, pB->nGetAlignClipStart() - 3, pA->nGetAlignStart(),
                             pB->nGetAlignStart()});
  const int nHigh = std::min({pA->nGetAlignClipEnd() + 3, pB->nGetAlignClipEnd() + 3, pA->nGetAlignEnd(),
                              pB->nGetAlignEnd()});
  const char* szA = pA->soName_.data();
  const char* szB = pB->soName_.data();
  if (nHigh - nLow + 1 <= 4) {
    popupErrorMessage2(parent,
                       "I cannot help you.  I assume you are trying to tell quelp not to overlap reads %s and %s.  "
                       "However, the aligned region of these reads does not overlap each other by enough bases.  "
                       "(Turn on dimming of unaligned region.)  You can manually mark regions as high quality, but "
                       "I'm not guaranteeing anything.  It may help to decrease quelp stringency (-minmatch)",
                       szA, szB);
    return;
  }
  for (int m = nLow; m < nHigh; ++m) {
    if (pA->ntGetFragFromConsPos(m).cBase_ == pB->ntGetFragFromConsPos(m).cBase_) continue;
    if (!bCoversRange(pA, m - 2, m + 2) || !bCoversRange(pB, m - 2, m + 2)) continue;
    if (!bAllGood(pA, m - 2, m + 2) || !bAllGood(pB, m - 2, m + 2)) continue;
    popupErrorMessage2(parent,
                       "I assume you are trying to tell quelp to not overlap reads %s and %s.  You cannot do this "
                       "here, but you can do this by going to consensus position %d and using this same function.  "
                       "At that location there is a discrepancy between the reads and the reads are both >= quality "
                       "20 in a 5 base window sufficiently close or in the aligned region of both reads.",
                       szA, szB, pView->pContig_->nUnpaddedIndex(m));
    return;
  }
  popupErrorMessage2(parent,
                     "I assume you are trying to tell quelp to not overlap reads %s and %s.  You cannot do this "
                     "here, and I can't help you because these reads do not have a 5 base window that meets the "
                     "following criteria:  is of quality 20 or greater in both reads; contains a discrepancy between "
                     "the reads; is within or just adjacent to the aligned region of both reads (turn on dim "
                     "unaligned)",
                     szA, szB);
}

void tellQuelpNotToOverlapReadsDiscrepantAtThisLocation(ContigView* pView, int p, bool bAdvise, ContigWin* pWin) {
  const int nFirst = p - 2, nLast = p + 2;
  if (!(nLast - nFirst <= nNumberOfBasesToMakeHighQuality))
    throwFailedAssertion("contigview.cpp", __LINE__, "nLast - nFirst <= nNumberOfBasesToMakeHighQuality");
  std::vector<std::string> aPatterns;
  for (int n = 0; n < pView->nGetNumberOfFragments(); ++n) {
    const LocatedFragment* pRead = pView->pLocatedFragmentGet(n);
    if (!bQualifies(pRead, nFirst, nLast) || !bAllGood(pRead, nFirst, nLast)) continue;
    const std::string so = soPattern(pRead, nFirst, nLast);
    if (std::find(aPatterns.begin(), aPatterns.end(), so) == aPatterns.end()) aPatterns.push_back(so);
  }
  if (aPatterns.size() <= 1 && bAdvise) {
    tryToHelpUserToTellQuelpToNotOverlapDiscrepantReads(pView, p,
                                                        pWin ? pWin->pGuiContigWin_->widTopLevel_ : nullptr);
    return;
  }
  // The reads are chosen before any is marked: each edit redraws the
  // windows, and the view of a window may be renewed meanwhile.
  std::vector<LocatedFragment*> aMarked;
  for (int n = 0; n < pView->nGetNumberOfFragments(); ++n) {
    LocatedFragment* pRead = pView->pLocatedFragmentGet(n);
    if (!bQualifies(pRead, nFirst, nLast)) continue;
    if (std::find(aPatterns.begin(), aPatterns.end(), soPattern(pRead, nFirst, nLast)) != aPatterns.end())
      aMarked.push_back(pRead);
  }
  for (LocatedFragment* pRead : aMarked)
    SorVel::pGlobalSorVel_->doEditAction(new editMakeHighQuality(pRead, nFirst, nLast), true);
}

void ContigWin::tellQuelpNotToOverlapReadsDiscrepantAtThisLocation(int nColumn) {
  if (!pContigView_) return;
  // A copy: the edits may renew the window's own view.
  ContigView view(*pContigView_);
  ::tellQuelpNotToOverlapReadsDiscrepantAtThisLocation(&view, nColumn + nLeftEdgeConsensusPosition_, true, this);
}
