// Contig ends: whether an end is an end of the cloned insert, which other
// contig ends lie across the gap from it (from read pairs), and how wide the
// gap is estimated to be.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "contigEndPair.h"
#include "contigView.h"
#include "library.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "vek_exception.h"

namespace {

// Decides for each contig end whether it is an end of the cloned insert, and finds contig ends
// across the gap through templates with reads in other contigs. bIsThisEndTheEndOfTheClone caches
// each end's answer and chooses the cDNA strand test or the genomic vector-junction test from the
// model parameters. findNeighborForOneGap2 groups usable templates by mate contig and mate end.
// Each group with at least the configured number of distinct templates becomes a contigEndPair,
// holding that group's template list and a gap size averaged over library insert sizes by
// nGetGapSize, and is appended to the caller's list.
bool bReadHasHighQualitySegment(LocatedFragment* p) {
  return !p->bNoHighQualitySegment_ && p->nQualityClipStart_ != -666 && p->nQualityClipStart_ <= p->nQualityClipEnd_;
}

bool bIsVector(char c) { return c == 'x' || c == 'X'; }

}  // namespace

bool Contig::bIsThisEndTheEndOfTheClone(int nWhichEnd) {
  // The first call for an end computes and stores the answer; later calls return the stored flag
  // without looking at the reads again.
  const bool bKnown = nWhichEnd == nLeftGap ? bLeftEndOfCloneDetermined_ : bRightEndOfCloneDetermined_;
  if (!bKnown) determineWhetherEndOfClone(nWhichEnd);
  return nWhichEnd == nLeftGap ? bLeftEndIsEndOfClone_ : bRightEndIsEndOfClone_;
}

void Contig::determineWhetherEndOfClone(int nWhichEnd) {
  const bool bAnswer = pModelParameters()->bPelorunCDNANotGenomic_ ? bIsThisEndTheEndOfTheCloneCDNA(nWhichEnd)
                                                                   : bIsThisEndTheEndOfTheCloneGenomic(nWhichEnd);
  if (nWhichEnd == nLeftGap) {
    bLeftEndOfCloneDetermined_ = true;
    bLeftEndIsEndOfClone_ = bAnswer;
  } else {
    bRightEndOfCloneDetermined_ = true;
    bRightEndIsEndOfClone_ = bAnswer;
  }
}

bool Contig::bIsThisEndTheEndOfTheCloneCDNA(int nWhichEnd) {
  const int Lp = length();
  const bool bLeft = nWhichEnd == nLeftGap;
  // Window of padded columns -49..51 at the left or Lp-50..Lp+50 at the right. The first read of
  // type 1 or 2 that is uncomplemented at the left end, or complemented at the right end, makes
  // the end a clone end.
  std::unique_ptr<ContigView> pView(pGetContigView(bLeft ? -49 : Lp - 50, bLeft ? 51 : Lp + 50));
  for (int n = 0; n < pView->nGetNumberOfFragments(); ++n) {
    LocatedFragment* p = pView->pLocatedFragmentGet(n);
    if (p->nReadType_ != 1 && p->nReadType_ != 2) continue;
    if (p->bComplemented_ != bLeft) return true;
  }
  return false;
}

bool Contig::bIsThisEndTheEndOfTheCloneGenomic(int nWhichEnd) {
  const int Lp = length();
  const bool bLeft = nWhichEnd == nLeftGap;
  // Window -9..51 at the left or Lp-50..Lp+10 at the right; fewer than two reads cannot give two
  // junctions.
  const int nWindowStart = bLeft ? -9 : Lp - 50;
  const int nWindowEnd = bLeft ? 51 : Lp + 10;
  std::unique_ptr<ContigView> pView(pGetContigView(nWindowStart, nWindowEnd));
  if (pView->nGetNumberOfFragments() < 2) return false;

  struct junction {
    LocatedFragment* pRead;
    int nPos;
  };
  std::vector<junction> aJunctions;
  for (int n = 0; n < pView->nGetNumberOfFragments(); ++n) {
    LocatedFragment* p = pView->pLocatedFragmentGet(n);
    if (!bReadHasHighQualitySegment(p)) continue;
    // Only reads with a high-quality segment whose clipped span overlaps the window are scanned.
    if (p->nAlignClipEnd_ < nWindowStart || p->nAlignClipStart_ > nWindowEnd) continue;
    const int nFrom = std::max(nWindowStart, p->nGetAlignStart());
    const int nTo = std::min(nWindowEnd, p->nGetAlignEnd());
    bool bSeen = false;
    int nPrevious = 0;
    // Pads are skipped. At the left the junction is the first non-vector base after vector; at the
    // right it is the last non-vector base before vector. Each read gives at most one junction.
    for (int x = nFrom; x <= nTo; ++x) {
      const char c = p->ntGetFragFromConsPos(x).cGetBase();
      if (c == '*') continue;
      if (bLeft) {
        if (bIsVector(c))
          bSeen = true;
        else if (bSeen) {
          aJunctions.push_back({p, x});
          break;
        }
      } else {
        if (!bIsVector(c)) {
          bSeen = true;
          nPrevious = x;
        } else if (bSeen) {
          aJunctions.push_back({p, nPrevious});
          break;
        }
      }
    }
  }
  // Sorting by column puts the closest junctions next to each other.
  std::stable_sort(aJunctions.begin(), aJunctions.end(),
                   [](const junction& a, const junction& b) { return a.nPos < b.nPos; });
  bool bFound = false;
  int nJunction = 0;
  for (size_t k = 0; k + 1 < aJunctions.size(); ++k) {
    const junction& a = aJunctions[k];
    const junction& b = aJunctions[k + 1];
    const int nLocDiff = b.nPos - a.nPos;
    VEK_ASSERT(nLocDiff >= 0);
    // Neighbouring junctions count when they are at most 6 columns apart, come from different
    // templates, and at least one lies more than 100 bases into its read. The last such pair wins,
    // and its lower column becomes the junction.
    if (nLocDiff > 6 || a.pRead->soGetTemplateName() == b.pRead->soGetTemplateName()) continue;
    if (a.pRead->nOrientedUnpaddedFragPosFromConsPos(a.nPos) > 100 ||
        b.pRead->nOrientedUnpaddedFragPosFromConsPos(b.nPos) > 100) {
      bFound = true;
      nJunction = a.nPos;
    }
  }
  if (!bFound) return false;
  // Confirmation: every high-quality read covering all 16 columns on the vector side (J-15..J at
  // the left, J..J+15 at the right) must show vector there. A single read without vector rejects
  // the end; reads not covering the span are ignored.
  const int nCheckStart = bLeft ? nJunction - 15 : nJunction;
  const int nCheckEnd = bLeft ? nJunction : nJunction + 15;
  for (int n = 0; n < pView->nGetNumberOfFragments(); ++n) {
    LocatedFragment* p = pView->pLocatedFragmentGet(n);
    if (!bReadHasHighQualitySegment(p)) continue;
    if (p->nAlignClipStart_ > nCheckStart || p->nAlignClipEnd_ < nCheckEnd) continue;
    bool bVector = false;
    for (int x = nCheckStart; x <= nCheckEnd && !bVector; ++x) bVector = bIsVector(p->ntGetFragFromConsPos(x).cGetBase());
    if (!bVector) return false;
  }
  return true;
}

int Contig::nGetGapSize(RWTValOrderedVector<subcloneTTemplate*>* pTemplates) {
  // A null list gives a gap size of 0.
  if (!pTemplates) return 0;
  long long nSum = 0;
  int nEstimates = 0;
  std::set<subcloneTTemplate*> aSeen;
  for (int n = 0; n < pTemplates->length(); ++n) {
    subcloneTTemplate* pSub = (*pTemplates)[n];
    // A template listed twice is counted once.
    if (!aSeen.insert(pSub).second) continue;
    LocatedFragment* p1 = nullptr;
    LocatedFragment* p2 = nullptr;
    // Templates without a forward-reverse pair, with both reads in one contig, or with either read
    // wholly unaligned give no estimate.
    if (!pSub->bHasForwardReversePairSortByContigName(p1, p2)) continue;
    if (p1->pContig_ == p2->pContig_ || p1->bWholeReadUnaligned_ || p2->bWholeReadUnaligned_) continue;
    int s1 = 0, e1 = 0, s2 = 0, e2 = 0;
    p1->getFromStartOfInsertToEndOfContig(s1, e1);
    p2->getFromStartOfInsertToEndOfContig(s2, e2);
    const int I = pSub->pLibrary_ ? pSub->pLibrary_->nAverageInsertSize_ : 0;
    // Each estimate is the library's average insert less both spans from insert start to contig
    // end; insert 3000 with spans 1200 and 1500 gives 300. Without a library the insert is 0 and
    // the estimate is negative. The mean truncates toward zero.
    nSum += (long long)I - (e1 - s1 + 1) - (e2 - s2 + 1);
    ++nEstimates;
  }
  return nEstimates == 0 ? 0 : (int)(nSum / nEstimates);
}

void Contig::findNeighborForOneGap2(int nWhichGap, const std::set<RWCString>& aContigsDone,
                                    RWTPtrOrderedVector<contigEndPair>*& pPairs) {
  sorvelParameters* pCP = pModelParameters();
  const bool bMessages = pCP->bPrintContigEndPairInfo_;
  FILE* pOut = pModelRunOutput();
  const int T = pCP->nPrimersMaxInsertSizeOfASubclone_;
  const int K = pCP->nPelorunCallHowManyReversesToFlankGaps_;
  const int P = length();
  const bool bLeft = nWhichGap == nLeftGap;
  // The view covers the T bases nearest the gap: columns 1..T+1 at the left, P-T..P at the right.
  std::unique_ptr<ContigView> pView(pGetContigView(bLeft ? 1 : P - T, bLeft ? T + 1 : P));

  struct link {
    Contig* pContig;
    int nEnd;
    int nCount;
    RWTValOrderedVector<subcloneTTemplate*>* pTemplates;
  };
  std::vector<link> aLinks;
  bool bHeadingWritten = false;
  RWTPtrOrderedVector<LocatedFragment> aMates(0, "findNeighborForOneGap2 mates");
  for (int n = 0; n < pView->nGetNumberOfFragments(); ++n) {
    LocatedFragment* pRead = pView->pLocatedFragmentGet(n);
    if (pRead->bWholeReadUnaligned_ || pRead->bIsWholeCloneTemplateNotSubcloneTemplate() || pRead->bIsAFakeRead())
      continue;
    // Universal-primer reads are kept only when complemented at the left end or uncomplemented at
    // the right end.
    if (pRead->bIsUniversalPrimerRead() && pRead->bComplemented_ != bLeft) continue;
    subcloneTTemplate* pSub = pRead->pSubcloneTemplate_;
    if (!pSub) {
      if (!pRead->bIsAShortRead() && bMessages)
        fprintf(stderr, "read %s in contig %s has no pSub_\n", pRead->soGetName().data(), soGetName().data());
      continue;
    }
    if (pSub->bReadsInconsistent_ || pSub->bReadsTooFarApartForInsert_ || pSub->bUnalignedHighQualityRegion_ ||
        pSub->bChimeric_ || pSub->bConflictsWithGapNeighbor_)
      continue;
    if (pSub->bHighQualityDiscrepancies_ && !pSub->bHasForwardReversePair_) continue;
    if (pSub->bShortInsert_ && !pCP->bOkToUseShortInsertTemplatesToLinkContigs_) continue;
    // The reused mate list is emptied by zeroing its length before each query.
    aMates.nCurrentLength_ = 0;
    if (!pSub->bHasAnotherReadInADifferentContig2(pRead, &aMates)) continue;
    for (int m = 0; m < aMates.length(); ++m) {
      LocatedFragment* pMate = aMates[m];
      Contig* pMateContig = pMate->pContig_;
      // Mates in contigs listed in aContigsDone are skipped, so those contig pairs are not linked
      // again here.
      if (aContigsDone.count(pMateContig->soGetName())) {
        if (bMessages)
          fprintf(pOut, "already considered pair %s %s between contigs %s and %s\n", pRead->soGetName().data(),
                  pMate->soGetName().data(), soGetName().data(), pMateContig->soGetName().data());
        continue;
      }
      if (bMessages) {
        if (!bHeadingWritten) {
          fprintf(pOut,
                  "read contig strand (start  end)   mate-read  mate-contig strand (start   end) mate-contig-length\n");
          bHeadingWritten = true;
        }
        fprintf(pOut, "%-20s %-10s %2s %7d %7d %-20s %-10s %2s %7d %7d %8d\n", pRead->soGetName().data(),
                soGetName().data(), pRead->bComplemented_ ? "<-" : "->", pRead->nGetAlignClipStartUnpadded(),
                pRead->nGetAlignClipEndUnpadded(), pMate->soGetName().data(), pMateContig->soGetName().data(),
                pMate->bComplemented_ ? "<-" : "->", pMate->nGetAlignClipStartUnpadded(),
                pMate->nGetAlignClipEndUnpadded(), pMateContig->nGetUnpaddedSeqLength());
      }
      int nMateEnd = 0;
      // Walking-primer mates need only lie near an end; other mates must also point out of their
      // contig.
      if (pMate->bIsWalkingNotUniversalPrimerRead()) {
        if (!pMate->bIsReadNearEndOfContig(nMateEnd)) {
          if (bMessages) fprintf(pOut, " Mate not near end of contig\n\n");
          continue;
        }
        // a contig without a high-quality segment names no end: the end the
        // mate points out of
        if (nMateEnd != nLeftGap && nMateEnd != nRightGap) nMateEnd = pMate->bComplemented_ ? nLeftGap : nRightGap;
      } else if (!pMate->bIsReadNearEndOfContigAndPointingOut(nMateEnd)) {
        if (bMessages) fprintf(pOut, " Mate not near end of contig and pointing out.\n\n");
        continue;
      }
      // Links are keyed by mate contig and mate end, and a template is counted once per key even
      // when several of its reads reach that end.
      auto it = std::find_if(aLinks.begin(), aLinks.end(),
                             [&](const link& l) { return l.pContig == pMateContig && l.nEnd == nMateEnd; });
      if (it == aLinks.end()) {
        auto* pList = new RWTValOrderedVector<subcloneTTemplate*>(0, "findNeighborForOneGap2::pArrayOfTemplates");
        pList->append(pSub);
        aLinks.push_back({pMateContig, nMateEnd, 1, pList});
      } else {
        bool bThere = false;
        for (int k = 0; k < it->pTemplates->length() && !bThere; ++k) bThere = (*it->pTemplates)[k] == pSub;
        if (!bThere) {
          it->pTemplates->append(pSub);
          ++it->nCount;
        }
      }
    }
  }
  for (link& l : aLinks) {
    // Keys with fewer than K distinct templates are dropped and their lists freed; each remaining
    // list goes to its new pair.
    if (l.nCount < K) {
      delete l.pTemplates;
      continue;
    }
    contigEndPair* pPair = new contigEndPair(this, l.pContig, nWhichGap, l.nEnd);
    pPair->nNumberOfLinks_ = l.nCount;
    pPair->pTemplates_ = l.pTemplates;
    pPair->nGapSize_ = nGetGapSize(l.pTemplates);
    pPair->calculateHighQualityGapSize();
    if (bMessages)
      fprintf(pOut, "gap from %s of %s to %s of %s high quality size %d based on %d links\n",
              szEndName(pPair->nWhichEnd_[0]), pPair->pContig_[0]->soGetName().data(), szEndName(pPair->nWhichEnd_[1]),
              pPair->pContig_[1]->soGetName().data(), pPair->nHighQualityGapSize_, l.nCount);
    // pPairs must point to a list; pairs are appended in the order their keys were first found.
    pPairs->append(pPair);
  }
}
