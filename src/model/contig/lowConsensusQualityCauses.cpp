// Causes of low consensus quality: stretches rich in one base or in two,
// reads whose high-quality part stops at low consensus quality, runs and
// microsatellites; and whether a pad in a read may point to a misassembly.

#include <memory>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "contigView.h"
#include "findRepeat.h"
#include "gotoList.h"
#include "modelParameters.h"
#include "problemGotoLists.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// a, c, g, t (lower case only) are classes 1..4; everything else is 0
const int* pBaseClassTable() {
  // Looks for spots that explain low consensus quality and appends each as a goto item to the
  // caller's list. Composition-rich regions come from a sliding window over a stretch of unpadded
  // consensus. Stops are found read by read from where each read's high-quality part ends. Repeats
  // are searched in windows around low-quality spots and the contig ends, and those windows also
  // reuse the dinucleotide scan. bDoesPadIndicateAPossibleMisassemblyHere answers a separate
  // yes-or-no question for one pad in one read. Methods given bRebuildPaddedPositions true call
  // setPaddedPositionsArray before anything else.
  static int aTable[256];
  static bool bBuilt = false;
  // Filled on the first call; every later call returns the same table.
  if (!bBuilt) {
    for (int& n : aTable) n = 0;
    aTable[(unsigned char)'a'] = 1;
    aTable[(unsigned char)'c'] = 2;
    aTable[(unsigned char)'g'] = 3;
    aTable[(unsigned char)'t'] = 4;
    bBuilt = true;
  }
  return aTable;
}

}  // namespace

// Marks every position covered by a rich window, then reports each maximal run of marked positions
// as one item. A single-base window is 20 wide and rich when one of a, c, g, t occurs more than 15
// times. A two-base window is 60 wide and rich when one pair sums to more than 56. A range shorter
// than the window yields nothing.
void Contig::addCompositionRichRegionsToList(gotoList* pGotoList, int nUnpaddedStart, int nUnpaddedEnd,
                                             bool bRebuildPaddedPositions, bool& bFoundSome, bool bTwoBases) {
  bFoundSome = false;
  if (bRebuildPaddedPositions) setPaddedPositionsArray();
  const int nWindow = bTwoBases ? 60 : 20;
  const int nLength = nUnpaddedEnd - nUnpaddedStart + 1;
  if (nLength < nWindow) return;
  // The range is given in unpadded positions, and the string is indexed from 0, so index k is
  // unpadded position nUnpaddedStart + k.
  std::unique_ptr<char[]> pUnpaddedRegion(szGetPartUnpaddedConsensusToRight(nPaddedIndex(nUnpaddedStart), nLength));
  const char* sz = pUnpaddedRegion.get();
  const int* pClass = pBaseClassTable();
  std::vector<char> aMarked((size_t)nLength + 1, 0);
  int aCounts[5] = {0, 0, 0, 0, 0};
  // Fills the counts for the first window. Class 0 collects every other character and never makes
  // a window rich.
  for (int k = 0; k < nWindow; ++k) ++aCounts[pClass[(unsigned char)sz[k]]];
  int nMarkedUpTo = -1;  // every position up to here is marked
  for (int nFirst = 0;; ++nFirst) {
    bool bRich = false;
    if (bTwoBases) {
      for (int a = 1; a <= 4 && !bRich; ++a)
        for (int b = a + 1; b <= 4 && !bRich; ++b)
          if (aCounts[a] + aCounts[b] > 56) bRich = true;
    } else {
      for (int a = 1; a <= 4; ++a)
        if (aCounts[a] > 15) bRich = true;
    }
    const int nLast = nFirst + nWindow - 1;
    if (bRich) {
      // Marking starts after the last marked index so overlapping windows do not mark twice. For
      // example, if windows 0..19 and 1..20 are both rich, the second marks only index 20.
      for (int k = nMarkedUpTo + 1 > nFirst ? nMarkedUpTo + 1 : nFirst; k <= nLast; ++k) aMarked[k] = 1;
      nMarkedUpTo = nLast;
    }
    // Stops once the window touches the last index. Otherwise the window slides by one: the
    // leaving base's count drops and the entering base's count rises.
    if (nLast + 1 >= nLength) break;
    --aCounts[pClass[(unsigned char)sz[nFirst]]];
    ++aCounts[pClass[(unsigned char)sz[nLast + 1]]];
  }
  const char* szKind = bTwoBases ? " dinucleotide-rich region" : " mononucleotide-rich region";
  for (int k = 0; k < nLength;) {
    if (!aMarked[k]) {
      ++k;
      continue;
    }
    int nEnd = k;
    while (nEnd + 1 < nLength && aMarked[nEnd + 1]) ++nEnd;
    const int nStart = nUnpaddedStart + k;
    const int nStop = nUnpaddedStart + nEnd;
    // The description is the run length followed by the kind, for example "23 mononucleotide-rich
    // region".
    pGotoList->apGotoItem_.append(new gotoItem(this, nullptr, nPaddedIndex(nStart), nPaddedIndex(nStop), nStart,
                                               nStop, RWCString((long)(nStop - nStart + 1)) + szKind, true,
                                               nullptr));
    bFoundSome = true;
    k = nEnd + 1;
  }
}

void Contig::addMononucleotideRichRegionsToList(gotoList* pGotoList, int nUnpaddedStart, int nUnpaddedEnd,
                                                bool bRebuildPaddedPositions, bool& bFoundSome) {
  addCompositionRichRegionsToList(pGotoList, nUnpaddedStart, nUnpaddedEnd, bRebuildPaddedPositions, bFoundSome,
                                  false);
}

void Contig::addDinucleotideRichRegionsToList(gotoList* pGotoList, int nUnpaddedStart, int nUnpaddedEnd,
                                              bool bRebuildPaddedPositions, bool& bFoundSome) {
  addCompositionRichRegionsToList(pGotoList, nUnpaddedStart, nUnpaddedEnd, bRebuildPaddedPositions, bFoundSome,
                                  true);
}

// Reports reads whose high-quality part ends where the consensus quality is low, as if the read
// stopped there. The length cutoff is the mean read length minus 0.9 standard deviations; for
// example, mean 600 and deviation 100 give 510. Longer reads still qualify if at least 10 bases
// past the high-quality end are n.
void Contig::addStopsCausingLCQs(gotoList* pGotoList, bool bRebuildPaddedPositions) {
  if (bRebuildPaddedPositions) setPaddedPositionsArray();
  double dMean = 0;
  double dStandardDeviation = 0;
  if (pAssembly_) {
    pAssembly_->getReadLengthStatistics(dMean, dStandardDeviation);
  } else {
    // a contig outside any assembly: its own reads give the statistics
    Contig* pThis = this;
    findReadLengthStatisticsOfContigs(&pThis, 1, dMean, dStandardDeviation);
  }
  const int nThreshold = (int)(dMean - 0.9 * dStandardDeviation);
  const int L = length();
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    if (pLocFrag->bIsDyePrimerNotDyeTerminator() || pLocFrag->bNoHighQualitySegment_ ||
        pLocFrag->bWholeReadUnaligned_)
      continue;
    const bool bForward = !pLocFrag->bComplemented_;
    const int nLeft = pLocFrag->nGetAlignStart();
    const int nRight = pLocFrag->nGetAlignEnd();
    // The high-quality end in the read's direction is the right clip for uncomplemented reads and
    // the left clip for complemented ones. nReadStart is the opposite aligned end.
    const int nHQEnd = bForward ? pLocFrag->nQualityClipEnd_ : pLocFrag->nQualityClipStart_;
    const int nReadStart = bForward ? nLeft : nRight;
    // The length is counted in unpadded bases, made non-negative, plus one, so both ends are
    // included.
    int nUnpaddedLength = nUnpaddedIndex(nHQEnd) - nUnpaddedIndex(nReadStart);
    if (nUnpaddedLength < 0) nUnpaddedLength = -nUnpaddedLength;
    ++nUnpaddedLength;
    if (nUnpaddedLength > nThreshold) {
      // a long read is a stop only when its low-quality tail is mostly n
      const int nTailFrom = bForward ? pLocFrag->nQualityClipEnd_ : nLeft;
      const int nTailTo = bForward ? nRight : pLocFrag->nQualityClipStart_;
      int nNs = 0;
      for (int p = nTailFrom; p <= nTailTo; ++p)
        if (pLocFrag->ntGetFragFromConsPos(p).cBase_ == 'n') ++nNs;
      if (nNs < 10) continue;
    }

    // The window covers 4 columns behind the stop and 24 ahead of it in the read's direction; for
    // example, a forward end at 500 gives 496..524.
    const int nWindowFrom = bForward ? nHQEnd - 4 : nHQEnd - 24;
    const int nWindowTo = bForward ? nHQEnd + 24 : nHQEnd + 4;
    const int nFrom = nWindowFrom < 1 ? 1 : nWindowFrom;
    const int nTo = nWindowTo > L ? L : nWindowTo;
    // If the window runs past the contig end in the read's direction, or clamps to nothing, the
    // low-quality test is skipped and the read is kept.
    const bool bNearContigEnd = nFrom > nTo || (bForward ? nWindowTo > L : nWindowFrom < 1);
    if (!bNearContigEnd) {
      int nLowQuality = 0;
      for (int p = nFrom; p <= nTo; ++p)
        if ((*this)[p].ucQuality_ <= 24) ++nLowQuality;
      // More than 4 columns of the window must have consensus quality 24 or lower.
      if (nLowQuality <= 4) continue;
    }

    // A read with any 'x' base in the window, within its aligned span, is dropped.
    bool bVector = false;
    for (int p = nFrom > nLeft ? nFrom : nLeft; p <= nTo && p <= nRight; ++p)
      if (pLocFrag->ntGetFragFromConsPos(p).cBase_ == 'x') bVector = true;
    if (bVector) continue;

    int nGoodBases = 0;
    // At least 20 bases inside the quality clip must be non-pads with quality 30 or more, leaving
    // out qualities 98 and 99.
    for (int p = pLocFrag->nQualityClipStart_; p <= pLocFrag->nQualityClipEnd_; ++p) {
      const Ntide nt = pLocFrag->ntGetFragFromConsPos(p);
      if (!nt.bIsPad() && nt.ucQuality_ != 98 && nt.ucQuality_ != 99 && nt.ucQuality_ >= 30) ++nGoodBases;
    }
    if (nGoodBases < 20) continue;

    // a read that goes on well after its high-quality part did not stop
    int nGoodBeyond = 0;
    if (bForward) {
      for (int p = nHQEnd + 1; p <= nRight; ++p) {
        const Ntide nt = pLocFrag->ntGetFragFromConsPos(p);
        if (!nt.bIsPad() && nt.ucQuality_ >= 30) ++nGoodBeyond;
      }
    } else {
      for (int p = nHQEnd - 1; p >= nLeft; --p) {
        const Ntide nt = pLocFrag->ntGetFragFromConsPos(p);
        if (!nt.bIsPad() && nt.ucQuality_ >= 30) ++nGoodBeyond;
      }
    }
    if (nGoodBeyond >= 20) continue;

    const int nUnpadded = nUnpaddedIndex(nHQEnd);
    // The item sits on the high-quality end, and its text tells which side of it the read stops
    // on.
    pGotoList->apGotoItem_.append(new gotoItem(this, nullptr, nHQEnd, nHQEnd, nUnpadded, nUnpadded,
                                               bForward ? " stop right of here" : " stop left of here", true,
                                               nullptr));
  }
}

// Builds a working list of the two contig ends plus the low-consensus-quality items, merged by
// consolidateGotoItems(20). Each merged item's unpadded range is widened by 40 on each side and
// clamped to 1..U. In that window it adds dinucleotide-rich regions, and the best repeat if its
// score reaches the model minimum. The working items are destroyed on normal and exceptional exit
// alike.
void Contig::addRunsAndMicrosatellitesCausingLCQs(gotoList* pGotoList, bool bRebuildPaddedPositions) {
  if (bRebuildPaddedPositions) setPaddedPositionsArray();
  const int L = length();
  const int U = nGetUnpaddedEndIndex();
  if (L == 0) return;
  LowConsQualGotoList low(this);
  gotoList work;
  work.apGotoItem_.append(new gotoItem(this, nullptr, 1, 1, 1, 1, "left gap", true, nullptr));
  work.appendAnotherList(&low);
  work.apGotoItem_.append(new gotoItem(this, nullptr, L, L, U, U, "right gap", true, nullptr));
  work.consolidateGotoItems(20);
  const int nMinScore = pModelParameters()->nPelorunMinSmithWatermanScoreOfARun_;
  try {
    for (int n = 0; n < work.nGetNumGotoItems(); ++n) {
      const gotoItem* pItem = work.apGotoItem_[n];
      const int nWindowStart = pItem->nUnpaddedStart_ - 40 < 1 ? 1 : pItem->nUnpaddedStart_ - 40;
      const int nWindowEnd = pItem->nUnpaddedEnd_ + 40 > U ? U : pItem->nUnpaddedEnd_ + 40;
      if (nWindowStart > nWindowEnd) continue;
      bool bFound = false;
      // Padded positions were already rebuilt at the start, so no rebuild is asked for here.
      addDinucleotideRichRegionsToList(pGotoList, nWindowStart, nWindowEnd, false, bFound);
      const int nLength = nWindowEnd - nWindowStart + 1;
      std::unique_ptr<char[]> pWindow(szGetPartUnpaddedConsensusToRight(nPaddedIndex(nWindowStart), nLength));
      int nScore = 0;
      int nEndRow = 0;
      int nEndCol = 0;
      findRepeat(pWindow.get(), nLength, &nScore, &nEndRow, &nEndCol);
      // A score of zero or less is skipped even when the minimum allows it.
      if (nScore < nMinScore || nScore <= 0) continue;
      int nStartRow = 0;
      int nStartCol = 0;
      RWCString so1, so2, so3;
      findAlignment(pWindow.get(), nLength, nScore, nEndRow, nEndCol, &nStartRow, &nStartCol, so1, so2, so3);
      // the start is a 0-based character index, the end a 1-based one
      const int nStart = nWindowStart + nStartRow;
      // Example: window start 100, nStartRow 5 and nEndCol 20 give unpadded 105..119.
      const int nEnd = nWindowStart + nEndCol - 1;
      pGotoList->apGotoItem_.append(new gotoItem(this, nullptr, nPaddedIndex(nStart), nPaddedIndex(nEnd), nStart,
                                                 nEnd, RWCString("repeat with score ") + RWCString((long)nScore),
                                                 true, nullptr));
    }
  } catch (...) {
    work.apGotoItem_.clearAndDestroy();
    throw;
  }
  work.apGotoItem_.clearAndDestroy();
}

// Answers yes at once when the consensus quality at nConsPos is 39 or less. Otherwise it widens to
// the stretch around nConsPos where the consensus is a pad or the same base as at nConsPos. It
// answers yes if any other aligned read has a pad in that stretch, at a column other than nConsPos
// where the consensus is not a pad.
bool Contig::bDoesPadIndicateAPossibleMisassemblyHere(LocatedFragment* pLocFragWithPad, int nConsPos) {
  if ((*this)[nConsPos].ucQuality_ <= 39) return true;
  const char cBase = (*this)[nConsPos].cBase_;
  const int L = length();
  int nLeft = nConsPos;
  for (int p = nConsPos - 1; p >= 1; --p) {
    const char c = (*this)[p].cBase_;
    if (c == '*' || c == cBase) continue;
    nLeft = p + 1;
    break;
  }
  int nRight = nConsPos;
  for (int p = nConsPos + 1; p <= L; ++p) {
    const char c = (*this)[p].cBase_;
    if (c == '*' || c == cBase) continue;
    nRight = p - 1;
    break;
  }
  // The view limits the search to reads overlapping the stretch; each read is then clipped to its
  // aligned range.
  std::unique_ptr<ContigView> pView(pGetContigView(nLeft, nRight));
  for (int n = 0; n < pView->nGetNumberOfFragments(); ++n) {
    LocatedFragment* pLocFrag = pView->pLocatedFragmentGet(n);
    if (pLocFrag == pLocFragWithPad || pLocFrag->bWholeReadUnaligned_) continue;
    const int nFrom = nLeft > pLocFrag->nAlignClipStart_ ? nLeft : pLocFrag->nAlignClipStart_;
    const int nTo = nRight < pLocFrag->nAlignClipEnd_ ? nRight : pLocFrag->nAlignClipEnd_;
    for (int p = nFrom; p <= nTo; ++p)
      if (p != nConsPos && pLocFrag->ntGetFragFromConsPos(p).bIsPad() && !(*this)[p].bIsPad()) return true;
  }
  return false;
}
