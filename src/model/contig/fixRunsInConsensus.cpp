// Runs of one repeated base in the consensus: reads that show only the run's
// base and pads get their pads moved to the right end of the run, and the
// run's consensus columns are recomputed from the best read base on each
// strand.

#include <cstdio>
#include <memory>
#include <vector>

#include "consensusBaseClasses.h"
#include "contig.h"
#include "contigView.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"

// Finds each run of two or more equal consensus bases that follow one another in padded order. A
// pad always ends a run, and pads never start one. nUnpaddedCounter counts the non-pad columns up
// to i. For example, "ACCCT" opens a run at column 2 with unpadded start 2 and closes it at column
// 5 as [2, 4].
void Contig::fixRunsInConsensus() {
  // The unpadded numbering has to be current before any run is handled.
  setUnpaddedPositionsArray();
  int nUnpaddedCounter = 0;
  char cPrevious = ' ';
  bool bRunOpen = false;
  int nRunStart = 0;
  int nRunUnpaddedStart = 0;
  const int L = length();
  for (int i = 1; i <= L; ++i) {
    const char c = (*this)[i].cBase_;
    if (c != '*') ++nUnpaddedCounter;
    if (c != cPrevious || cPrevious == '*') {
      if (bRunOpen) {
        // When this is called, the counter already includes column i. maybeFixConsensusInRun
        // resets it through the reference, because the run's pad count may have changed.
        maybeFixConsensusInRun(nRunStart, i - 1, cPrevious, nRunUnpaddedStart, nUnpaddedCounter);
        bRunOpen = false;
      }
      cPrevious = c;
    } else if (!bRunOpen) {
      bRunOpen = true;
      // Column i is the second base of the run, so the run starts one column to the left, one
      // unpadded base earlier.
      nRunStart = i - 1;
      nRunUnpaddedStart = nUnpaddedCounter - 1;
    }
  }
  // A run that reaches the last column is closed here. Since e + 1 > L, the counter is not
  // updated.
  if (bRunOpen) maybeFixConsensusInRun(nRunStart, L, cPrevious, nRunUnpaddedStart, nUnpaddedCounter);
  // Builds the position table once more, after all runs have been handled.
  setUnpaddedPositionsArray();
}

namespace {

// Moves the pads of one read's part [a, z] of a run of cRun to its right
// end; false when the read is left alone.
bool bShiftPadsOfRead(LocatedFragment* pLocFrag, int a, int z, char cRun) {
  // The read is only rewritten if its part holds nothing but the run's base and pads, with at
  // least one of each. For example, "C*C" in a run of C becomes "CC*".
  int nPads = 0;
  int nRunBases = 0;
  for (int x = a; x <= z; ++x) {
    const char c = pLocFrag->ntGetFragFromConsPos(x).cBase_;
    if (c == '*')
      ++nPads;
    else if (c == cRun)
      ++nRunBases;
    else
      return false;
  }
  if (nPads == 0 || nRunBases == 0) return false;
  // The read is already in order if its last nPads columns are all pads.
  bool bAlreadyShifted = true;
  for (int x = z - nPads + 1; x <= z; ++x)
    if (pLocFrag->ntGetFragFromConsPos(x).cBase_ != '*') bAlreadyShifted = false;
  if (bAlreadyShifted) return false;

  // each base goes left with its quality and its trace peak
  const bool bPeaks = pLocFrag->nGetNumberOfPointPositions() >= pLocFrag->length();
  std::vector<unsigned char> aQualities;
  std::vector<int> aPeaks;
  int nLastCountingQuality = 0;
  for (int x = a; x <= z; ++x) {
    const Ntide nt = pLocFrag->ntGetFragFromConsPos(x);
    if (nt.cBase_ == '*') continue;
    aQualities.push_back(nt.ucQuality_);
    if (bPeaks) aPeaks.push_back(pLocFrag->nGetPointPos(pLocFrag->nGetFragIndexFromConsPos(x)));
    nLastCountingQuality = nCountingQuality(nt.cBase_, nt.ucQuality_);
  }
  // The pads take the quality of the last run base, or its average with the base right after the
  // run if the read goes on. For example, 30 and 20 give 25.
  int nPadQuality = nLastCountingQuality;
  if (z < pLocFrag->nGetAlignEnd()) {
    const Ntide ntAfter = pLocFrag->ntGetFragFromConsPos(z + 1);
    nPadQuality = (nLastCountingQuality + nCountingQuality(ntAfter.cBase_, ntAfter.ucQuality_)) / 2;
  }

  // the base caller's calls are kept before the read's first change
  pLocFrag->makeCopyOfOmbryCallsIfNecessary();
  int nNext = 0;
  // Columns a through z - nPads are exactly nRunBases in number, so each saved base lands in one
  // of them, in its original order.
  for (int x = a; x <= z - nPads; ++x) {
    Ntide& nt = pLocFrag->ntGetFragFromConsPos(x);
    nt.cBase_ = cRun;
    if (bPeaks) pLocFrag->setPointPos(pLocFrag->nGetFragIndexFromConsPos(x), aPeaks[size_t(nNext)]);
    nt.ucQuality_ = aQualities[size_t(nNext++)];
  }
  // the pads' peaks lie evenly between those of the bases beside them, as
  // the peaks of any run of pads do
  const int nLeft = pLocFrag->nGetFragIndexFromConsPos(z - nPads);
  const int nRight = nLeft + nPads + 1;
  int nPeakLeft = 0, nStep = 0;
  if (bPeaks) {
    nPeakLeft = pLocFrag->nGetPointPos(nLeft);
    if (nRight <= pLocFrag->length()) nStep = (pLocFrag->nGetPointPos(nRight) - nPeakLeft) / (nRight - nLeft);
  }
  for (int x = z - nPads + 1; x <= z; ++x) {
    Ntide& nt = pLocFrag->ntGetFragFromConsPos(x);
    nt.cBase_ = '*';
    nt.ucQuality_ = (unsigned char)nPadQuality;
    const int nIndex = pLocFrag->nGetFragIndexFromConsPos(x);
    if (bPeaks) pLocFrag->setPointPos(nIndex, nPeakLeft + (nIndex - nLeft) * nStep);
  }
  // One edit tag covers the read's whole part [a, z] of the run.
  pLocFrag->addTag(new tag(pLocFrag, nullptr, "edit", a, z, true, "shifted pads", "autoEdit", "", false));
  // so that the next save writes the read's new phd file
  pLocFrag->setChanged();
  return true;
}

}  // namespace

void Contig::maybeFixConsensusInRun(int nStartOfRunConsPos, int nEndOfRunConsPos, char cRunChar, int nUnpaddedStart,
                                    int& nUnpaddedCounter) {
  const int L = length();
  const int s = nStartOfRunConsPos;
  const int e = nEndOfRunConsPos;
  bool bConsensusChanged = false;
  RWCString soOldText;
  // When the column after the run is a consensus pad, the run is left alone, and only the unpadded
  // count is worked out again.
  if (!(e + 1 <= L && (*this)[e + 1].cBase_ == '*')) {
    std::unique_ptr<ContigView> pView(pGetContigView(s, e));
    const int nReads = pView->nGetNumberOfFragments();
    bool bSomeReadRewritten = false;
    for (int n = 0; n < nReads; ++n) {
      LocatedFragment* pLocFrag = pView->pLocatedFragmentGet(n);
      // The view should hold only reads that overlap the run, so an empty overlap is thrown as a
      // failed assertion.
      const int a = s > pLocFrag->nGetAlignStart() ? s : pLocFrag->nGetAlignStart();
      const int z = e < pLocFrag->nGetAlignEnd() ? e : pLocFrag->nGetAlignEnd();
      if (a > z)
        throwFailedAssertion("contig.cpp", __LINE__,
                             "bIntersect( pLocFrag->nGetAlignStart(), pLocFrag->nGetAlignEnd(), nStartOfRunConsPos, "
                             "nEndOfRunConsPos, nConsPosStartOnRead, nConsPosEndOnRead )");
      if (bShiftPadsOfRead(pLocFrag, a, z, cRunChar)) bSomeReadRewritten = true;
    }

    // The columns are voted again only when at least one read changed. The old text is kept for
    // the navigation record.
    if (bSomeReadRewritten) {
      for (int x = s; x <= e; ++x) soOldText += RWCString((*this)[x].cBase_);
      bool bPadsChanged = false;
      for (int x = s; x <= e; ++x) {
        // For each base class, this keeps the best quality on each strand. It also marks a class
        // that more reads show, where those reads differ in left end on the top strand, or in
        // right end on the bottom strand.
        bool aMultipleTop[nNumberOfBaseClasses] = {false};
        bool aMultipleBot[nNumberOfBaseClasses] = {false};
        LocatedFragment* aHighestTop[nNumberOfBaseClasses] = {nullptr};
        LocatedFragment* aHighestBot[nNumberOfBaseClasses] = {nullptr};
        unsigned char aTopQuality[nNumberOfBaseClasses] = {0};
        unsigned char aBotQuality[nNumberOfBaseClasses] = {0};
        bool bCovered = false;
        for (int n = 0; n < nReads; ++n) {
          LocatedFragment* pLocFrag = pView->pLocatedFragmentGet(n);
          if (x < pLocFrag->nGetAlignStart() || x > pLocFrag->nGetAlignEnd()) continue;
          const Ntide nt = pLocFrag->ntGetFragFromConsPos(x);
          const int c = nNumberFromBase3(nt.cBase_);
          if (c == nClassOther) continue;
          bCovered = true;
          const unsigned char q = (unsigned char)nCountingQuality(nt.cBase_, nt.ucQuality_);
          if (!pLocFrag->bComplemented_) {
            if (aHighestTop[c] && aHighestTop[c]->nGetAlignStart() != pLocFrag->nGetAlignStart())
              aMultipleTop[c] = true;
            // Because the comparison is strict, a tie keeps the read found first.
            if (!aHighestTop[c] || q > aTopQuality[c]) {
              aHighestTop[c] = pLocFrag;
              aTopQuality[c] = q;
            }
          } else {
            if (aHighestBot[c] && aHighestBot[c]->nGetAlignEnd() != pLocFrag->nGetAlignEnd())
              aMultipleBot[c] = true;
            if (!aHighestBot[c] || q > aBotQuality[c]) {
              aHighestBot[c] = pLocFrag;
              aBotQuality[c] = q;
            }
          }
        }
        // a column no read shows a base at gives no evidence: it stays
        if (!bCovered) continue;
        int nBaseOfHighestCombinedQuality = 0;
        int nHighest = -1;
        // A class scores its top-strand best plus its bottom-strand best, plus 5 if it is marked.
        // For example, top 30, bottom 25 and a mark give 60. On a tie the lower class wins, and
        // the winner's score, capped at 90, becomes the column's quality.
        for (int c = 0; c < nNumberOfBaseClasses; ++c) {
          int nCombined = aTopQuality[c] + aBotQuality[c];
          if (aMultipleTop[c] || aMultipleBot[c]) nCombined += 5;
          if (nCombined > nHighest) {
            nHighest = nCombined;
            nBaseOfHighestCombinedQuality = c;
          }
        }
        if (nHighest > 90) nHighest = 90;
        const char cNew = cBaseFromNumber3[nBaseOfHighestCombinedQuality];
        const char cOld = (*this)[x].cBase_;
        // A column that keeps its base also keeps its quality and gets no tag.
        if (cNew == cOld) continue;
        if ((cOld == '*') != (cNew == '*')) bPadsChanged = true;
        (*this)[x].cBase_ = cNew;
        (*this)[x].setQuality((unsigned char)nHighest);
        addConsensusTag(new tag(nullptr, this, "edit", x, x, false,
                                RWCString("changed from ") + RWCString(cOld) + " to " + RWCString(cNew), "autoEdit",
                                "", false));
        bConsensusChanged = true;
      }
      if (bConsensusChanged) setChanged();
      // a column that became a pad (or a base) changes the position table
      if (bPadsChanged) setUnpaddedPositionsArray();
    }
  }

  // The unpadded end is counted from the consensus as it stands now. For example, a start of 10
  // with three non-pad columns gives an end of 12.
  int nUnpaddedEnd = nUnpaddedStart - 1;
  for (int x = s; x <= e; ++x)
    if ((*this)[x].cBase_ != '*') ++nUnpaddedEnd;
  if (bConsensusChanged) {
    // The region is written only when a navigation file is open.
    if (FILE* pNav = pModelParameters()->pNavigation_) {
      fprintf(pNav, "BEGIN_REGION\n");
      fprintf(pNav, "TYPE: CONSENSUS\n");
      fprintf(pNav, "CONTIG: %s\n", soName_.data());
      fprintf(pNav, "UNPADDED_CONS_POS: %d %d\n", nUnpaddedStart, nUnpaddedEnd);
      fprintf(pNav, "COMMENT: padded %d %d old: %s\n", s, e, soOldText.data());
      fprintf(pNav, "END_REGION\n\n");
    }
  }
  // Sets the caller's counter to the unpadded count at column e + 1, which the caller has already
  // counted.
  if (e + 1 <= L) nUnpaddedCounter = (*this)[e + 1].cBase_ == '*' ? nUnpaddedEnd : nUnpaddedEnd + 1;
}
