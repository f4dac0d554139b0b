// Consensus qualities recalculated from the reads that confirm each base,
// the positions where they differ from the stored ones, and the editable
// low-quality sites for the automatic editing mode.

#include <algorithm>
#include <memory>
#include <vector>

#include "contig.h"
#include "contigView.h"
#include "gotoList.h"
#include "modelParameters.h"
#include "problemGotoLists.h"
#include "rwtvalorderedvector.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// what the quality of a position needs of one read, taken once per segment
struct segmentRead {
  // Each field is read once per segment, so the per-position loop below does not call the read's
  // accessors again for every position.
  LocatedFragment* pLocFrag;
  const Ntide* pBases;  // the read's bases; consensus position P is element P - nAlignStart
  int nAlignStart;
  // Indexes aClasses[4] directly, so it must lie in 0..3.
  int nClass;  // strand and chemistry
  bool bWholeClone;
  const RWCString* pTemplate;
};

// the reads whose aligned part covers one stretch of positions
struct consensusSegment {
  // Inclusive padded bounds; each segment begins where the previous one ends plus one.
  int nStartConsPos_;
  int nEndConsPos_;
  // Every read here covers every position of the segment.
  std::vector<LocatedFragment*> apReads_;
  bool bAllSubclone_ = true;       // no whole-clone read among them
  bool bAtMostOneTemplate_ = true;  // their template names are at most one
};

// a confirming read as the pair search needs it
struct confirmingRead {
  LocatedFragment* pLocFrag;
  // The read's quality at the position being scored, not anywhere else in the window.
  int nQuality;
};

}  // namespace

// Empties aQualities, then appends one quality per padded position nConsPosStart..nConsPosEnd, in
// order, without touching the contig. An empty range leaves aQualities empty.
void Contig::recalculateConsensusQualitiesNoChange(int nConsPosStart, int nConsPosEnd,
                                                   RWTValOrderedVector<unsigned char>& aQualities) {
  while (aQualities.length() > 0) aQualities.removeLast();
  if (nConsPosEnd < nConsPosStart) return;
  const int L = length();
  // The view is owned here and freed on return or on a throw.
  std::unique_ptr<ContigView> pView(pGetContigView(nConsPosStart, nConsPosEnd));

  // the reads taking part and their aligned parts within the range
  struct readPart {
    LocatedFragment* pLocFrag;
    int nFrom, nTo;
  };
  std::vector<readPart> aParts;
  for (int n = 0; n < pView->nGetNumberOfFragments(); ++n) {
    LocatedFragment* pLocFrag = pView->pLocatedFragmentGet(n);
    if (pLocFrag->bWholeReadUnaligned_ || pLocFrag->bIsAFakeRead()) continue;
    const int nFrom = std::max(pLocFrag->nAlignClipStart_, nConsPosStart);
    const int nTo = std::min(pLocFrag->nAlignClipEnd_, nConsPosEnd);
    // Each part is clipped to the requested range; reads whose aligned part misses the range are
    // dropped.
    if (nFrom <= nTo) aParts.push_back({pLocFrag, nFrom, nTo});
  }

  // segments between read boundaries: the same reads cover every position of one
  std::vector<int> aReadBoundaries;
  aReadBoundaries.reserve(2 * aParts.size() + 2);
  aReadBoundaries.push_back(nConsPosStart);
  aReadBoundaries.push_back(nConsPosEnd + 1);
  for (auto& r : aParts) {
    aReadBoundaries.push_back(r.nFrom);
    aReadBoundaries.push_back(r.nTo + 1);
  }
  std::sort(aReadBoundaries.begin(), aReadBoundaries.end());
  aReadBoundaries.erase(std::unique(aReadBoundaries.begin(), aReadBoundaries.end()), aReadBoundaries.end());
  // The range is not empty here, so at least two distinct boundaries remain and there is at least
  // one segment.
  std::vector<consensusSegment> aConsensusSegments(aReadBoundaries.size() - 1);
  for (size_t i = 0; i + 1 < aReadBoundaries.size(); ++i) {
    aConsensusSegments[i].nStartConsPos_ = aReadBoundaries[i];
    aConsensusSegments[i].nEndConsPos_ = aReadBoundaries[i + 1] - 1;
  }
  // The first pass counts reads per segment so that each apReads_ is reserved once; the second
  // pass fills them.
  for (int nPass = 0; nPass < 2; ++nPass) {
    std::vector<size_t> aCounts(aConsensusSegments.size(), 0);
    for (auto& r : aParts) {
      // Each nFrom is itself a boundary, so the boundary just before upper_bound's result is the
      // start of the read's first segment.
      size_t i = std::upper_bound(aReadBoundaries.begin(), aReadBoundaries.end(), r.nFrom) - aReadBoundaries.begin();
      i = i == 0 ? 0 : i - 1;
      // Because nTo + 1 is also a boundary, this walk stops exactly at the read's last segment.
      for (; i < aConsensusSegments.size() && aConsensusSegments[i].nStartConsPos_ <= r.nTo; ++i) {
        if (nPass == 0)
          ++aCounts[i];
        else
          aConsensusSegments[i].apReads_.push_back(r.pLocFrag);
      }
    }
    if (nPass == 0)
      for (size_t i = 0; i < aConsensusSegments.size(); ++i) aConsensusSegments[i].apReads_.reserve(aCounts[i]);
  }
  // Both segment flags are worked out once here and used only by the single-template rule further
  // down.
  for (auto& seg : aConsensusSegments) {
    const RWCString* pFirstTemplate = nullptr;
    for (LocatedFragment* p : seg.apReads_) {
      if (p->bIsWholeCloneTemplateNotSubcloneTemplate()) seg.bAllSubclone_ = false;
      const RWCString& soTemplate = p->soGetTemplateName();
      if (!pFirstTemplate)
        pFirstTemplate = &soTemplate;
      else if (soTemplate != *pFirstTemplate)
        seg.bAtMostOneTemplate_ = false;
    }
  }

  aQualities.increaseButNotDecreaseMaxLength(nConsPosEnd - nConsPosStart + 1);
  // Consensus bases are 0-based, so padded position p is pCons[p - 1].
  const Ntide* pCons = pNtides();
  std::vector<confirmingRead> aClasses[4];
  std::vector<const RWCString*> aTemplates;
  aTemplates.reserve(30);
  std::vector<segmentRead> aSegmentReads;
  for (auto& seg : aConsensusSegments) {
    aSegmentReads.clear();
    for (LocatedFragment* p : seg.apReads_)
      aSegmentReads.push_back({p, p->pNtides(), p->nAlignStart_, p->nGetStrandAndChemistry(),
                               p->bIsWholeCloneTemplateNotSubcloneTemplate(), &p->soGetTemplateName()});
    for (int P = seg.nStartConsPos_; P <= seg.nEndConsPos_; ++P) {
      // the window: P and two real bases on each side, with the pads between
      int nLeft = P - 2;
      // nLeft becomes the second non-pad base left of P. If fewer than two exist, P - 2 is kept
      // and then clamped to 1. Example: with consensus A*CGT and P = 4, the scan counts C at 3,
      // skips the pad at 2 and counts A at 1, so nLeft = 1; on the right only T at 5 is found, so
      // nRight stays 6 and is clamped to 5.
      for (int p = P - 1, nBases = 0; p >= 1; --p)
        if (pCons[p - 1].cBase_ != '*' && ++nBases == 2) {
          nLeft = p;
          break;
        }
      int nRight = P + 2;
      for (int p = P + 1, nBases = 0; p <= L; ++p)
        if (pCons[p - 1].cBase_ != '*' && ++nBases == 2) {
          nRight = p;
          break;
        }
      if (nLeft < 1) nLeft = 1;
      if (nRight > L) nRight = L;
      // Only an empty window after clamping reaches this throw.
      if (nLeft > nRight)
        throw InputDataError(RWCString("window completely off consensus--how could this happen?\n(File '") +
                             "contig.cpp', line " + RWCString((long)__LINE__) + ")");

      for (auto& a : aClasses) a.clear();
      aTemplates.clear();
      int nWholeClone = 0;
      int nBest = -1;
      for (const segmentRead& r : aSegmentReads) {
        // A read counts only if its aligned part spans the whole window.
        if (r.pLocFrag->nAlignClipStart_ > nLeft || r.pLocFrag->nAlignClipEnd_ < nRight) continue;
        bool bAgrees = true;
        // Every window position, pads included, must hold exactly the consensus character.
        for (int p = nLeft; p <= nRight && bAgrees; ++p)
          bAgrees = r.pBases[p - r.nAlignStart].cBase_ == pCons[p - 1].cBase_;
        if (!bAgrees) continue;
        const int nQuality = r.pBases[P - r.nAlignStart].ucQuality_;
        aClasses[r.nClass].push_back({r.pLocFrag, nQuality});
        if (nQuality > nBest) nBest = nQuality;
        // Each whole-clone read counts on its own. Subclone reads count once per distinct template
        // name, matched by pointer or by string.
        if (r.bWholeClone) {
          ++nWholeClone;
        } else {
          bool bKnown = false;
          for (const RWCString* p : aTemplates) bKnown = bKnown || p == r.pTemplate || *p == *r.pTemplate;
          if (!bKnown) aTemplates.push_back(r.pTemplate);
        }
      }
      // With no confirming read the quality starts at 0; otherwise it starts at the best single
      // confirming quality.
      int nQuality = nBest < 0 ? 0 : nBest;

      // the best two confirming reads of different classes and templates;
      // reads are taken best first, so the search stops early
      bool bPairFound = false;
      // Each class is sorted by quality, highest first, so that the pruning breaks below are
      // valid.
      for (auto& a : aClasses)
        if (a.size() > 1)
          std::sort(a.begin(), a.end(),
                  [](const confirmingRead& r1, const confirmingRead& r2) { return r1.nQuality > r2.nQuality; });
      // Pairs are taken only from two different classes.
      for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
          if (aClasses[j].empty()) continue;
          for (const confirmingRead& a : aClasses[i]) {
            // No later a and no b can beat the current quality once this sum fails. Example:
            // current 40, a = 20 and the top of class j = 15 give 35 <= 40, so the loop stops.
            if (a.nQuality + aClasses[j][0].nQuality <= nQuality) break;
            for (const confirmingRead& b : aClasses[j]) {
              if (a.nQuality + b.nQuality <= nQuality) break;
              // A pair from the same template does not count; the next b is tried.
              if (a.pLocFrag->bIsThisReadFromTheSameTemplate(b.pLocFrag)) continue;
              // The first acceptable b is the best one for this a. Later a's may still raise the
              // quality further.
              nQuality = a.nQuality + b.nQuality;
              bPairFound = true;
              break;
            }
          }
        }

      // N counts distinct templates, with each whole-clone read counting as its own template.
      const int N = nWholeClone + (int)aTemplates.size();
      // The bonus of 5 needs three templates when a pair was found, and two when none was.
      if ((N >= 3 && bPairFound) || (N >= 2 && !bPairFound)) nQuality += 5;
      // With a single subclone template, the quality is zeroed unless some read of the segment
      // (confirming or not) has P inside its high-quality clip range.
      if (N == 1 && seg.bAllSubclone_ && seg.bAtMostOneTemplate_) {
        bool bInHighQuality = false;
        for (LocatedFragment* pLocFrag : seg.apReads_)
          if (!pLocFrag->bNoHighQualitySegment_ && pLocFrag->nQualityClipStart_ <= P &&
              P <= pLocFrag->nQualityClipEnd_)
            bInHighQuality = true;
        if (!bInHighQuality) nQuality = 0;
      }
      if (nQuality > 90) nQuality = 90;
      aQualities.append((unsigned char)nQuality);
    }
  }
}

// Recalculates the range and writes each new quality back into the contig's bases; an empty range
// changes nothing.
void Contig::recalculateConsensusQualitiesAndChange(int nConsPosStart, int nConsPosEnd) {
  RWTValOrderedVector<unsigned char> aQualities(
      (size_t)(nConsPosEnd >= nConsPosStart ? nConsPosEnd - nConsPosStart + 1 : 0), "aQualities");
  recalculateConsensusQualitiesNoChange(nConsPosStart, nConsPosEnd, aQualities);
  for (int p = nConsPosStart; p <= nConsPosEnd; ++p) (*this)[p].setQuality(aQualities[p - nConsPosStart]);
}

// Scores the whole contig and appends one goto item per padded position whose stored quality S
// differs from the recalculated R. An empty contig appends nothing.
void Contig::appendListOfDifferencesBetweenRecalculatedAndOriginalConsensus(gotoList* pGotoList) {
  const int L = length();
  if (L == 0) return;
  RWTValOrderedVector<unsigned char> aQualities((size_t)L, "aQualities");
  recalculateConsensusQualitiesNoChange(1, L, aQualities);
  for (int p = 1; p <= L; ++p) {
    const int S = (*this)[p].ucQuality_;
    const int R = aQualities[p - 1];
    if (S == R) continue;
    // The item spans the single position, so both unpadded ends are the same index.
    const int nUnpadded = nUnpaddedIndex(p);
    pGotoList->apGotoItem_.append(new gotoItem(this, nullptr, p, p, nUnpadded, nUnpadded,
                                               RWCString("quality difference.  quelp: ") + RWCString((long)S) +
                                                   " sorvel: " + RWCString((long)R) +
                                                   " difference: " + RWCString((long)(S > R ? S - R : R - S)),
                                               true, nullptr));
  }
}

namespace {

// One bit per property, OR-ed together per padded position in addEditableSites.
const unsigned char ucLowQuality = 1;
const unsigned char ucPeppered = 2;
const unsigned char ucDeep = 4;
const unsigned char ucUncomplemented = 8;
const unsigned char ucComplemented = 16;
const unsigned char ucDyePrimer = 32;
const unsigned char ucDyeTerminator = 64;

// File-scope bound that pepperWindow checks against; addEditableSites sets it before any
// pepperWindow call.
int nPaddedConsensusMax = 0;

}  // namespace

// Sets the peppered bit on positions nConsPosLeft..nConsPosRight inclusive of the 1-based flag
// array, after checking that the range lies within 1..nPaddedConsensusMax.
void pepperWindow(unsigned char* pFlags, int nConsPosLeft, int nConsPosRight) {
  if (!(1 <= nConsPosLeft && nConsPosRight <= nPaddedConsensusMax))
    throwFailedAssertion("contig.cpp", __LINE__, "1 <= nConsPosLeft && nConsPosRight <= nPaddedConsensusMax");
  for (int p = nConsPosLeft; p <= nConsPosRight; ++p) pFlags[p] |= ucPeppered;
}

// Flags every padded position, then appends goto items for runs of low-quality positions that are
// deep, not peppered, covered by both strands or by a dye-primer read, and not near either contig
// end.
void Contig::addEditableSites(gotoList* pGotoList) {
  const int L = length();
  if (L == 0) return;
  // Sized L + 1 so that padded positions index it directly; element 0 is unused.
  std::vector<unsigned char> aFlags((size_t)L + 1, 0);
  // read counts are kept whole: "more than two" must hold at any depth
  std::vector<int> aNumberOfAlignedReads((size_t)L + 1, 0);
  nPaddedConsensusMax = L;
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    if (pLocFrag->bWholeReadUnaligned_) continue;
    // Each read adds one strand bit and one chemistry bit to every position it covers.
    const unsigned char ucRead = (unsigned char)((pLocFrag->bComplemented_ ? ucComplemented : ucUncomplemented) |
                                                 (pLocFrag->bIsDyePrimerNotDyeTerminator() ? ucDyePrimer
                                                                                           : ucDyeTerminator));
    const int nFrom = std::max(pLocFrag->nAlignClipStart_, 1);
    const int nTo = std::min(pLocFrag->nAlignClipEnd_, L);
    for (int p = nFrom; p <= nTo; ++p) {
      ++aNumberOfAlignedReads[p];
      aFlags[p] |= ucRead;
    }
  }
  for (int p = 1; p <= L; ++p)
    if (aNumberOfAlignedReads[p] > 2) aFlags[p] |= ucDeep;
  {
    // The low-quality list is built only to mark positions; its items are destroyed before it goes
    // out of scope.
    LowConsQualGotoList low(this);
    for (int n = 0; n < low.nGetNumGotoItems(); ++n) {
      const gotoItem* pItem = low.apGotoItem_[n];
      for (int p = std::max(pItem->nPaddedStart_, 1); p <= std::min(pItem->nPaddedEnd_, L); ++p)
        aFlags[p] |= ucLowQuality;
    }
    low.apGotoItem_.clearAndDestroy();
  }
  // A sliding 50-position window: nCount is the number of low-quality positions in j - 49..j. Over
  // 14 of them peppers the whole window. When L < 50, only the first window 1..L is checked.
  const int nFirstWindow = std::min(50, L);
  int nCount = 0;
  for (int p = 1; p <= nFirstWindow; ++p)
    if (aFlags[p] & ucLowQuality) ++nCount;
  if (nCount > 14) pepperWindow(aFlags.data(), 1, nFirstWindow);
  for (int j = 51; j <= L; ++j) {
    if (aFlags[j] & ucLowQuality) ++nCount;
    // Position j - 50 has just left the window as j entered it.
    if (aFlags[j - 50] & ucLowQuality) --nCount;
    if (nCount > 14) pepperWindow(aFlags.data(), j - 49, j);
  }

  const int E = pModelParameters()->nPelorunDoNotIgnoreLCQIfThisManyBasesFromEndOfContigForLCQTagger_;
  gotoItem* pLast = nullptr;
  // Positions closer than E to either end are skipped. Example: L = 100 and E = 10 scan 10..91.
  for (int j = std::max(E, 1); j <= std::min(L - E + 1, L); ++j) {
    const unsigned char f = aFlags[j];
    if (!(f & ucLowQuality) || (f & ucPeppered) || !(f & ucDeep)) continue;
    if (!(((f & ucUncomplemented) && (f & ucComplemented)) || (f & ucDyePrimer))) continue;
    // A position next to the previous item's end extends that item, so that adjacent sites form
    // one item.
    if (pLast && pLast->nPaddedEnd_ == j - 1) {
      pLast->setNewEnd(j, nUnpaddedIndex(j));
    } else {
      const int nUnpadded = nUnpaddedIndex(j);
      pLast = new gotoItem(this, nullptr, j, j, nUnpadded, nUnpadded, "isolated lcq", true, nullptr);
      pGotoList->apGotoItem_.append(pLast);
    }
  }
}
