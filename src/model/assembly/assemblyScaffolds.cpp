// Scaffolds in three forms: scaffold records, the bases of a scaffold with
// its gaps filled by "n", and the contig map text; a typed contig map turned
// into scaffolds; and the search for potential joins across every gap.

#include <algorithm>

#include "assembly.h"
#include "soFormat.h"
#include "clScaffold.h"
#include "contig.h"
#include "contigEndPair.h"
#include "modelParameters.h"
#include "modelWindows.h"
#include "pointerVectorSort.h"
#include "restrictionFragment.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// A stored start of -2 makes the contig work out its high-quality segment before the value is
// read. A start of -1 afterwards falls back to unpadded position 1, so callers always get a usable
// start.
int nHighQualityStart(Contig* p) {
  if (p->nUnpaddedHighQualitySegmentStart_ == -2) p->setHighQualitySegment();
  return p->nUnpaddedHighQualitySegmentStart_ == -1 ? 1 : p->nUnpaddedHighQualitySegmentStart_;
}

// This mirrors nHighQualityStart. A stored end of -2 triggers setHighQualitySegment, and an end of
// -1 falls back to the contig's full unpadded length.
int nHighQualityEnd(Contig* p) {
  if (p->nUnpaddedHighQualitySegmentEnd_ == -2) p->setHighQualitySegment();
  return p->nUnpaddedHighQualitySegmentEnd_ == -1 ? p->nGetUnpaddedSeqLength() : p->nUnpaddedHighQualitySegmentEnd_;
}

// A scaffold built from a typed contig map has no scaffold number, so it gets -1. The vector takes
// the new record at once, so a scaffold is kept even if parsing stops later.
clScaffold* pNewTypedScaffold(RWTPtrOrderedVector<clScaffold>* pScaffolds) {
  clScaffold* p = new clScaffold;
  p->nScaffoldNumber_ = -1;
  pScaffolds->append(p);
  return p;
}

}  // namespace

// The scaffold follows the pNextContigInOrder_ chain from the scaffold's start contig. For each
// contig after the first, it takes the pair on that contig's end facing backwards in scaffold
// orientation; a complemented contig's right end faces left. So aContigEndPairs_ holds one entry
// fewer than aContigs_, and entry i lies between contigs i and i+1.
clScaffold* Assembly::pCreateScaffold(int nScaffold) {
  clScaffold* pScaffold = new clScaffold;
  pScaffold->nScaffoldNumber_ = nScaffold;
  Contig* pStart = apScaffoldStartContigs_[nScaffold];
  pScaffold->bLeftEndIsCloneEnd_ =
      pStart->bIsThisEndTheEndOfTheClone(pStart->bComplementedInScaffold_ ? nRightGap : nLeftGap);
  pScaffold->aContigs_.append(pStart);
  pScaffold->aContigIsComplemented_.append(pStart->bComplementedInScaffold_);
  Contig* pLast = pStart;
  for (Contig* p = pStart->pNextContigInOrder_; p; p = p->pNextContigInOrder_) {
    pScaffold->aContigs_.append(p);
    pScaffold->aContigIsComplemented_.append(p->bComplementedInScaffold_);
    pScaffold->aContigEndPairs_.append(p->pContigEndPair_[p->bComplementedInScaffold_ ? nRightGap : nLeftGap]);
    pLast = p;
  }
  pScaffold->bRightEndIsCloneEnd_ =
      pLast->bIsThisEndTheEndOfTheClone(pLast->bComplementedInScaffold_ ? nLeftGap : nRightGap);
  return pScaffold;
}

// Each contig's high-quality segment is laid end to end with no room for gaps. For example,
// segments of 100 and 50 bases give 0..99 and 100..149. getScaffoldBases later overwrites these
// fields with positions that do include the gap bases.
void Assembly::setContigClonePositions(clScaffold* pScaffold) {
  int nTotal = 0;
  for (int k = 0; k < pScaffold->aContigs_.length(); ++k) {
    Contig* p = pScaffold->aContigs_[k];
    p->nScaffoldStart_ = nTotal;
    nTotal += p->nGetHighQualitySegmentLengthUnpadded();
    p->nScaffoldEnd_ = nTotal - 1;
  }
}

// The vector is emptied before refilling, so a caller's earlier scaffolds do not survive. The
// stable sort puts the longest scaffolds first and keeps scaffold-number order among equal
// lengths. The pass after the sort throws InputDataError if any neighbour pair is still out of
// order.
void Assembly::getScaffolds(RWTPtrOrderedVector<clScaffold>& aScaffolds) {
  figureOutContigOrderAndOrientation();
  emptyPointerVector(aScaffolds);
  for (int s = 0; s < apScaffoldStartContigs_.length(); ++s) {
    clScaffold* p = pCreateScaffold(s);
    setContigClonePositions(p);
    p->setScaffoldLength();
    aScaffolds.append(p);
  }
  stableSortPointerVector(aScaffolds,
                          [](const clScaffold* a, const clScaffold* b) { return a->nScaffoldLength_ > b->nScaffoldLength_; });
  for (int n = 0; n + 1 < aScaffolds.length(); ++n)
    if (aScaffolds[n]->nScaffoldLength_ < aScaffolds[n + 1]->nScaffoldLength_)
      throw InputDataError("qsort failed to sort scaffolds by length in Assembly::getScaffolds");
}

// Besides building the bases, this sets each contig's nScaffoldStart_ and nScaffoldEnd_ to its
// span in soBases. getContigAndPositionFromScaffoldPos relies on these gap-inclusive spans, so it
// must come after this call. A contig at a scaffold end that was given an explicit position
// contributes only part of its high-quality segment.
void Assembly::getScaffoldBases(clScaffold* pScaffold, RWCString& soBases, bool& bLeftEndIsCloneEnd,
                                bool& bRightEndIsCloneEnd) {
  soBases = "";
  bLeftEndIsCloneEnd = pScaffold->bLeftEndIsCloneEnd_;
  bRightEndIsCloneEnd = pScaffold->bRightEndIsCloneEnd_;
  const int nContigs = pScaffold->aContigs_.length();
  for (int i = 0; i < nContigs; ++i) {
    Contig* p = pScaffold->aContigs_[i];
    const bool bRev = pScaffold->aContigIsComplemented_[i];
    p->nScaffoldStart_ = (int)soBases.length();
    const bool bFirstPartial = i == 0 && pScaffold->bStartsAtGivenPosition_;
    const bool bLastPartial = i == nContigs - 1 && pScaffold->bEndsAtGivenPosition_;
    // When a single contig is partial at both ends, min and max make the two given positions work
    // in either order.
    if (nContigs == 1 && bFirstPartial && bLastPartial)
      p->appendPartOfUnpaddedConsensus(soBases, bRev, std::min(pScaffold->nStartPosition_, pScaffold->nEndPosition_),
                                       std::max(pScaffold->nStartPosition_, pScaffold->nEndPosition_));
    else if (bFirstPartial)
      p->appendPartOfUnpaddedHighQualitySegment(soBases, bRev, pScaffold->nStartPosition_, true);
    else if (bLastPartial)
      p->appendPartOfUnpaddedHighQualitySegment(soBases, bRev, pScaffold->nEndPosition_, false);
    else
      p->appendUnpaddedHighQualitySegment(soBases, bRev);
    p->nScaffoldEnd_ = (int)soBases.length() - 1;
    if (i + 1 < nContigs) {
      Contig* pNext = pScaffold->aContigs_[i + 1];
      const bool bNextRev = pScaffold->aContigIsComplemented_[i + 1];
      contigEndPair* pPair = pScaffold->aContigEndPairs_[i];
      // The gap length is the clipped low-quality bases on both facing ends plus the pair's gap
      // size; a missing pair counts as 0. For example, 20 + 100 + 30 gives 150 "n" bases. A total
      // of zero or less adds nothing, so the contigs abut.
      const long long nGap = (long long)p->nGetUnpaddedClippedLowQualityBases(bRev ? nLeftGap : nRightGap) +
                             (pPair ? pPair->nGapSize_ : 0) +
                             pNext->nGetUnpaddedClippedLowQualityBases(bNextRev ? nRightGap : nLeftGap);
      if (nGap > 0) soBases += RWCString('n', (size_t)nGap);
    }
  }
}

// A linear scan finds the first contig whose span reaches p. A p beyond the last contig, or one
// falling in a gap before the next contig's start, throws InputDataError. For a forward contig, u
// is the offset added to the segment start. For a complemented one it counts down from the segment
// end: with start 200, end 950 and p = 210, u = 940.
void Assembly::getContigAndPositionFromScaffoldPos(clScaffold* pScaffold, int p, Contig*& pContig, int& u) {
  const int nContigs = pScaffold->aContigs_.length();
  int i = 0;
  while (i < nContigs && pScaffold->aContigs_[i]->nScaffoldEnd_ < p) ++i;
  if (i == nContigs)
    throw InputDataError("could not find contig/pos in scaffold for scaffold position " + RWCString((long)p));
  pContig = pScaffold->aContigs_[i];
  if (p < pContig->nScaffoldStart_)
    throw InputDataError("found contig " + pContig->soGetName() + " but could not find contig pos for scaffold position " +
                         RWCString((long)p));
  if (!pScaffold->aContigIsComplemented_[i]) {
    const int s = i == 0 && pScaffold->bStartsAtGivenPosition_ ? pScaffold->nStartPosition_ : nHighQualityStart(pContig);
    u = p - pContig->nScaffoldStart_ + s;
  } else {
    const int e =
        i == nContigs - 1 && pScaffold->bEndsAtGivenPosition_ ? pScaffold->nEndPosition_ : nHighQualityEnd(pContig);
    u = e + pContig->nScaffoldStart_ - p;
  }
}

// pNext is saved before the swap, because the swap overwrites pNextContigInOrder_. Flipping each
// contig's complement flag and making the last contig visited the start reverses the scaffold in
// place.
void Assembly::reverseScaffold(int nScaffold) {
  Contig* pStart = apScaffoldStartContigs_[nScaffold];
  Contig* pLast = pStart;
  for (Contig* p = pStart; p;) {
    Contig* pNext = p->pNextContigInOrder_;
    std::swap(p->pNextContigInOrder_, p->pPreviousContigInOrder_);
    p->bComplementedInScaffold_ = !p->bComplementedInScaffold_;
    pLast = p;
    p = pNext;
  }
  apScaffoldStartContigs_[nScaffold] = pLast;
}

// A contig that lies in no scaffold also yields 0, which cannot be told apart from the first
// scaffold.
int Assembly::nGetScaffoldForContig(Contig* pContig) {
  for (int s = 0; s < apScaffoldStartContigs_.length(); ++s)
    for (Contig* p = apScaffoldStartContigs_[s]; p; p = p->pNextContigInOrder_)
      if (p == pContig) return s;
  return 0;
}

RWCString Assembly::soGetContigMap() {
  buildContigMap(nullptr, nullptr, nullptr);
  return soContigMap_;
}

// Scaffolds are separated by commas and contigs by hyphens. A "c" follows a complemented contig,
// and "E" marks an end that is a clone end. A circular scaffold repeats its first contig followed
// by "(circle)". With a fragment given, *pStart and *pEnd become the offsets of the first
// character of the first contig holding it and the last character of the last one. The caller must
// preset *pStart to -1, since only -1 is overwritten.
void Assembly::buildContigMap(const restrictionFragment* pFragment, int* pStart, int* pEnd) {
  figureOutContigOrderAndOrientation();
  soContigMap_ = "";
  for (int s = 0; s < apScaffoldStartContigs_.length(); ++s) {
    if (s > 0) soContigMap_ += ",";
    Contig* pStart0 = apScaffoldStartContigs_[s];
    if (pStart0->bIsThisEndTheEndOfTheClone(pStart0->bComplementedInScaffold_ ? nRightGap : nLeftGap))
      soContigMap_ += "E-";
    Contig* pLast = pStart0;
    for (Contig* p = pStart0; p; p = p->pNextContigInOrder_) {
      if (p != pStart0) soContigMap_ += "-";
      const bool bHolds = pFragment && pFragment->bIsFragmentPartOfThisContig(p);
      if (bHolds && *pStart == -1) *pStart = soContigMap_.length();
      soContigMap_ += p->soGetAbbreviatedName();
      if (p->bComplementedInScaffold_) soContigMap_ += "c";
      if (bHolds) *pEnd = soContigMap_.length() - 1;
      pLast = p;
    }
    if (pLast->bIsThisEndTheEndOfTheClone(pLast->bComplementedInScaffold_ ? nLeftGap : nRightGap)) soContigMap_ += "-E";
    if (aScaffoldIsCircular_[s]) {
      soContigMap_ += "-" + pStart0->soGetAbbreviatedName();
      if (pStart0->bComplementedInScaffold_) soContigMap_ += "c";
      soContigMap_ += "(circle)";
    }
  }
}

// The loop runs to n == nLength so that the last scaffold, which has no trailing comma, is also
// reported. The window asks for between 5 and 30 lines.
void Assembly::showScaffoldsOfContigs() {
  soGetContigMap();
  // one scaffold a line (the map separates them with commas)
  RWCString soReport;
  int nLines = 0;
  size_t nStart = 0;
  const size_t nLength = static_cast<size_t>(soContigMap_.length());
  // an empty map (no contig in a scaffold) lists nothing
  for (size_t n = 0; nLength > 0 && n <= nLength; ++n) {
    if (n < nLength && soContigMap_[n] != ',') continue;
    ++nLines;
    soReport += soFormat("scaffold %d: ", nLines);
    soReport += RWCString(soContigMap_.data() + nStart, n - nStart);
    soReport += "\n";
    nStart = n + 1;
  }
  modelShowReportWindow("Scaffolds of Contigs", std::max(5, std::min(nLines, 30)), soReport);
}

// Pieces are split at every "-", and a trailing "c" marks a complemented contig. An unknown name
// stops parsing at once, but scaffolds already appended stay in pScaffolds. When two neighbours
// have no pair joining their facing ends, the message is added to soError and a new scaffold
// starts, so soError can be non-empty while scaffolds are still built. Only the first scaffold
// gets the start position and the left clone end. Only the one current at the end gets the end
// position and the right clone end.
void Assembly::createScaffoldsFromUserContigMap(const RWCString& soContigMap, int nStartPos, int nEndPos,
                                                RWTPtrOrderedVector<clScaffold>* pScaffolds, RWCString& soError) {
  soError = "";
  clScaffold* pCurrent = pNewTypedScaffold(pScaffolds);
  Contig* pPrevious = nullptr;
  bool bPreviousReversed = false;
  size_t nStart = 0;
  for (size_t n = 0; n <= static_cast<size_t>(soContigMap.length()); ++n) {
    if (n < static_cast<size_t>(soContigMap.length()) && soContigMap[n] != '-') continue;
    RWCString soPiece = soContigMap(nStart, n - nStart);
    nStart = n + 1;
    bool bReversed = false;
    if (soPiece.length() > 0 && soPiece[soPiece.length() - 1] == 'c') {
      bReversed = true;
      soPiece = soPiece(0, soPiece.length() - 1);
    }
    Contig* pContig = pGetContigByAbbreviatedName(soPiece);
    if (!pContig) {
      soError = "could not find contig " + soPiece;
      return;
    }
    if (!pPrevious) {
      pCurrent->aContigs_.append(pContig);
      pCurrent->aContigIsComplemented_.append(bReversed);
      pCurrent->bLeftEndIsCloneEnd_ = true;
      pCurrent->bStartsAtGivenPosition_ = true;
      pCurrent->nStartPosition_ = nStartPos;
    } else {
      const int nOut = bPreviousReversed ? nLeftGap : nRightGap;
      const int nIn = bReversed ? nRightGap : nLeftGap;
      contigEndPair* pPair = pGetContigEndPairForGap(pPrevious, nOut, pContig, nIn);
      if (pPair) {
        pCurrent->aContigs_.append(pContig);
        pCurrent->aContigIsComplemented_.append(bReversed);
        pCurrent->aContigEndPairs_.append(pPair);
      } else {
        soError += RWCString("No forward/reverse pair information connecting ") + szEndName(nOut) + " of " +
                   pPrevious->soGetName() + " to " + szEndName(nIn) + " of " + pContig->soGetName() + "  ";
        pCurrent = pNewTypedScaffold(pScaffolds);
        pCurrent->aContigs_.append(pContig);
        pCurrent->aContigIsComplemented_.append(bReversed);
      }
    }
    pPrevious = pContig;
    bPreviousReversed = bReversed;
  }
  pCurrent->bRightEndIsCloneEnd_ = true;
  pCurrent->bEndsAtGivenPosition_ = true;
  pCurrent->nEndPosition_ = nEndPos;
}

// Null pair pointers are fixed before the pairs are dereferenced. Each gap's error is caught and
// kept, so one failing gap does not stop the others. The errors are printed after the closing
// brace, and the scaffolds built here are destroyed at the end.
void Assembly::printPotentialJoins() {
  FILE* pOut = pModelRunOutput();
  fprintf(pOut, "printPotentialJoins {\n");
  RWTPtrOrderedVector<clScaffold> aScaffolds(0, "printPotentialJoins scaffolds");
  getScaffolds(aScaffolds);
  RWTValOrderedVector<RWCString> aErrors(0, "printPotentialJoins errors");
  for (int s = 0; s < aScaffolds.length(); ++s) {
    clScaffold* pScaffold = aScaffolds[s];
    pScaffold->fixNullContigEndPairPointers();
    for (int g = 0; g < pScaffold->aContigEndPairs_.length(); ++g) {
      try {
        pScaffold->aContigEndPairs_[g]->printPotentialJoinsThisContigEndPair();
      } catch (ExceptionBase& e) {
        aErrors.append(e.getMessage());
      }
    }
  }
  fprintf(pOut, "} printPotentialJoins\n");
  if (aErrors.length() > 0) {
    fprintf(pOut, "errors:\n");
    for (int n = 0; n < aErrors.length(); ++n) fprintf(pOut, "%s\n", aErrors[n].data());
  }
  fflush(pOut);
  aScaffolds.clearAndDestroy();
}
