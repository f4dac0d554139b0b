// The order and orientation of the contigs: contig-end pairs from the user's
// "contigEndPair" tags and from read pairs spanning gaps, linked greedily
// from the strongest down into linear and circular scaffolds.

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <set>
#include <vector>

#include "assembly.h"
#include "bIsNumeric.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "contig.h"
#include "contigEndPair.h"
#include "modelParameters.h"
#include "modelServices.h"
#include "pointerVectorSort.h"
#include "rwctokenizer.h"
#include "soGetErrno.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "tag.h"
#include "vek_exception.h"

namespace {

// One contigEndPair tag with the number read from the first line of its free text; tags sharing a
// number in two different contigs make one user-defined contig-end pair.
struct tagAndID {
  tag* pTag_ = nullptr;
  int nID_ = -666;
};

// Orders by ID ascending, then by the name of the tag's contig. Two tags in the same contig
// compare equal, so the stable sort keeps them in their found order.
int nCompareTagAndIDs(const tagAndID* p1, const tagAndID* p2) {
  if (p1->nID_ != p2->nID_) return p1->nID_ < p2->nID_ ? -1 : 1;
  if (p1->pTag_->pContig_ == p2->pTag_->pContig_) return 0;
  return p1->pTag_->pContig_->soGetName() < p2->pTag_->pContig_->soGetName() ? -1 : 1;
}

// The free text of a tag split at line breaks.
std::vector<RWCString> aLinesOf(const RWCString& so) {
  std::vector<RWCString> a;
  size_t nStart = 0;
  for (size_t n = 0; n <= static_cast<size_t>(so.length()); ++n)
    if (n == static_cast<size_t>(so.length()) || so[n] == '\n') {
      // Empty lines between breaks are kept, so line positions stay fixed; only an empty piece
      // after the last break is dropped. For example "a\n\nb" gives "a", "" and "b", while
      // "12\ngap->\n" gives "12" and "gap->".
      if (n > nStart || n < static_cast<size_t>(so.length())) a.push_back(so(nStart, n - nStart));
      nStart = n + 1;
    }
  return a;
}

// The ID is the first line of the tag's text with trailing whitespace removed. A non-numeric ID
// throws a failed assertion; it is not skipped.
int nIDOfTag(tag* pTag) {
  std::vector<RWCString> a = aLinesOf(pTag->soMiscData_);
  RWCString soID = a.empty() ? RWCString() : a[0];
  soID.stripTrailingWhitespaceFast();
  if (!bIsNumeric(soID)) throwFailedAssertion(vekBaseName(__FILE__), __LINE__, "bIsNumeric( soID )");
  return atoi(soID.data());
}

// User-defined pairs sort before all pairs found from reads, and among themselves by their first
// contig's name. The other pairs sort by number of links, most first. Equal pairs return 0, so a
// stable sort keeps their earlier order.
int nCompareContigEndPairs(const contigEndPair* p1, const contigEndPair* p2) {
  if (p1->bUserDefined_ != p2->bUserDefined_) return p1->bUserDefined_ ? -1 : 1;
  if (p1->bUserDefined_) {
    if (p1->pContig_[0]->soGetName() == p2->pContig_[0]->soGetName()) return 0;
    return p1->pContig_[0]->soGetName() < p2->pContig_[0]->soGetName() ? -1 : 1;
  }
  if (p1->nNumberOfLinks_ == p2->nNumberOfLinks_) return 0;
  return p1->nNumberOfLinks_ > p2->nNumberOfLinks_ ? -1 : 1;
}

// Sets both contigs' neighbour, neighbour end and pair for the given ends, so the links always
// stay symmetric.
void link(Contig* pA, int a, Contig* pB, int b, contigEndPair* pPair) {
  pA->pContig_[a] = pB;
  pA->nEndOfNeighbourContig_[a] = b;
  pA->pContigEndPair_[a] = pPair;
  pB->pContig_[b] = pA;
  pB->nEndOfNeighbourContig_[b] = a;
  pB->pContigEndPair_[b] = pPair;
}

// Walks a scaffold from its start contig, entered at nEnteredBy, linking
// the chain; a circular walk stops before the start contig comes again.
void walkScaffold(Contig* pStart, int nEnteredBy) {
  Contig* pContig = pStart;
  int nEntered = nEnteredBy;
  while (true) {
    bool bComplemented = false;
    int nNextEntered = 0;
    Contig* pNext = pContig->pGetNextContigInScaffold(nEntered, bComplemented, nNextEntered);
    pContig->bComplementedInScaffold_ = bComplemented;
    // The walk stops at a chain end, on reaching the start again (circular), or at a contig
    // already placed. The last contig's next pointer is then cleared.
    if (!pNext || pNext == pStart || pNext->bInAScaffold_) {
      pContig->pNextContigInOrder_ = nullptr;
      return;
    }
    pContig->pNextContigInOrder_ = pNext;
    pNext->pPreviousContigInOrder_ = pContig;
    pNext->bInAScaffold_ = true;
    pContig = pNext;
    nEntered = nNextEntered;
  }
}

}  // namespace

// Rebuilds apRealContigs_ from scratch, in display order.
void Assembly::figureOutRealContigs() {
  emptyPointerVector(apRealContigs_);
  for (int c = 0; c < nNumContigs(); ++c)
    if (pGetContig(c)->bIAmARealContig()) apRealContigs_.append(pGetContig(c));
}

void Assembly::getUserDefinedContigEndPairs(RWTPtrOrderedVector<contigEndPair>& aPairs) {
  emptyPointerVector(aPairs);
  std::vector<tagAndID> aTags;
  for (int c = 0; c < nNumContigs(); ++c) {
    Contig* pContig = pGetContig(c);
    for (int t = 0; t < pContig->aConsensusTags_.length(); ++t) {
      tag* pTag = pContig->aConsensusTags_[t];
      if (pTag->soType_ != "contigEndPair") continue;
      aTags.push_back({pTag, nIDOfTag(pTag)});
    }
  }
  std::stable_sort(aTags.begin(), aTags.end(),
                   [](const tagAndID& a, const tagAndID& b) { return nCompareTagAndIDs(&a, &b) < 0; });
  // Pairs are taken from neighbours in the sorted list. A matched pair moves on by two; a mismatch
  // or a corrupt tag moves on by one, so the second tag can still pair with the next one.
  for (size_t j = 0; j + 1 < aTags.size();) {
    tagAndID& t1 = aTags[j];
    tagAndID& t2 = aTags[j + 1];
    if (t1.nID_ != t2.nID_ || t1.pTag_->pContig_ == t2.pTag_->pContig_) {
      ++j;
      continue;
    }
    int aEnds[2] = {0, 0};
    int nGapSize = 0;
    bool bGapSize = false;
    bool bCorrupt = false;
    for (int k = 0; k < 2 && !bCorrupt; ++k) {
      tag* pTag = k == 0 ? t1.pTag_ : t2.pTag_;
      Contig* pContig = pTag->pContig_;
      std::vector<RWCString> a = aLinesOf(pTag->soMiscData_);
      RWCString soReason;
      RWCString soDirection = a.size() > 1 ? a[1] : RWCString();
      soDirection.stripTrailingWhitespaceFast();
      if (soDirection == "gap->")
        aEnds[k] = nRightGap;
      else if (soDirection == "<-gap")
        aEnds[k] = nLeftGap;
      else
        soReason = "neither gap-> nor <-gap";
      if (soReason.isNull() && a.size() > 3 && a[3].index("gap_size:") == 0) {
        // "gap_size:" is 9 characters long, so "gap_size: 250" leaves " 250" for the numeric
        // check.
        RWCString soNumber = a[3](9, a[3].length() - 9);
        if (!bIsNumericMaybeWithWhitespace(soNumber, nGapSize))
          soReason = "gap_size: is not followed by numeric";
        else
          bGapSize = true;
      }
      const int nUnpaddedStart = pContig->nUnpaddedIndex(pTag->nPaddedConsPosStart_);
      if (soReason.isNull()) {
        RWCString soBases;
        // Reads 10 unpadded consensus bases from the tag's start, with the gap side given by the
        // two flags. They must equal the tag's stored bases, otherwise the tag is reported as
        // corrupt and not used.
        pContig->getPartOfUnpaddedConsensus(nUnpaddedStart, 10, soBases, aEnds[k] == nLeftGap,
                                            aEnds[k] == nRightGap);
        RWCString soTagBases = a.size() > 2 ? a[2] : RWCString();
        soTagBases.stripTrailingWhitespaceFast();
        if (soBases != soTagBases)
          soReason = "bases from contig: " + soBases + " do not match tag bases: " + soTagBases +
                     " This may be due to getting additional more accurate data, in which case nothing is wrong.";
      }
      if (!soReason.isNull()) {
        modelPopupErrorMessage("contigEndPair tag is corrupted at " + pContig->soGetName() + " " + " unpadded: " +
                               RWCString((long)nUnpaddedStart) + " soMiscData_ = " + pTag->soMiscData_ + "\n" +
                               soReason);
        bCorrupt = true;
      }
    }
    if (bCorrupt) {
      ++j;
      continue;
    }
    // Within one ID the sort puts the tag of the name-smaller contig first, so this pair's first
    // contig precedes its second in name order.
    contigEndPair* pPair = new contigEndPair(t1.pTag_->pContig_, t2.pTag_->pContig_, aEnds[0], aEnds[1]);
    pPair->recordTags(t1.pTag_, t2.pTag_);
    pPair->bUserDefined_ = true;
    if (bGapSize) {
      pPair->nGapSize_ = nGapSize;
      pPair->bGapSizeFromTag_ = true;
    }
    aPairs.append(pPair);
    j += 2;
  }
}

// Builds the contig-end pairs, links contig ends greedily, and then walks the links into linear
// and circular scaffolds. It trims the scaffold list to those holding real (and, if listed,
// chosen) contigs, and flips scaffolds that are mostly complemented.
void Assembly::figureOutContigOrderAndOrientation() {
  sorvelParameters* pCP = pModelParameters();
  const bool bDetails = pCP->bPrintContigEndPairInfo_;
  FILE* pEntryOutput = pCP->pOutput_;
  FILE* pDetailFile = nullptr;
  const RWCString soDump = pCP->filDumpContigOrderAndOrientationInfoToThisFile_;
  // Detail output goes to the dump file only when run output is unset or stderr. If the file
  // cannot be opened, the failure is reported and output stays where it was.
  if ((pEntryOutput == stderr || !pEntryOutput) && !soDump.isNull()) {
    pDetailFile = fopen(soDump.data(), "w");
    if (!pDetailFile)
      fprintf(stderr, "failed to open %s: %s\n", soDump.data(), soGetErrno().data());
    else
      pCP->pOutput_ = pDetailFile;
  }
  // Closes the dump file and restores the entry output on every exit, including the exceptions
  // thrown below.
  struct restoreOutput {
    sorvelParameters* pCP;
    FILE* pEntry;
    FILE* pDetail;
    ~restoreOutput() {
      if (pDetail) {
        fclose(pDetail);
        pCP->pOutput_ = pEntry;
      }
    }
  } restore{pCP, pEntryOutput, pDetailFile};
  FILE* pOut = pModelRunOutput();

  setContigTemplateArrays();
  figureOutRealContigs();
  if (!pContigEndPairArray_)
    pContigEndPairArray_ =
        new RWTPtrOrderedVector<contigEndPair>(2 * apRealContigs_.length(), "Assembly::pContigEndPairArray_");
  else {
    // The previous run's pairs and their template lists are freed here. Any pointer to them kept
    // elsewhere, such as a contig's pContigEndPair_, is cleared in the loop below.
    for (int n = 0; n < pContigEndPairArray_->length(); ++n) {
      delete (*pContigEndPairArray_)[n]->pTemplates_;
      delete (*pContigEndPairArray_)[n];
    }
    emptyPointerVector(*pContigEndPairArray_);
  }
  for (int c = 0; c < nNumContigs(); ++c) {
    Contig* pContig = pGetContig(c);
    for (int e = nLeftGap; e <= nRightGap; ++e) {
      pContig->pContig_[e] = nullptr;
      pContig->nEndOfNeighbourContig_[e] = 0;
      pContig->pContigEndPair_[e] = nullptr;
    }
  }
  // User-defined pairs are gathered before the read-derived ones are added, so they exist when the
  // sort places them first.
  getUserDefinedContigEndPairs(*pContigEndPairArray_);

  // Names of contigs already searched are passed to the neighbour search.
  std::set<RWCString> aVisited;
  for (int c = 0; c < nNumContigs(); ++c) {
    Contig* pContig = pGetContig(c);
    pContig->findNeighborForOneGap2(nLeftGap, aVisited, pContigEndPairArray_);
    pContig->findNeighborForOneGap2(nRightGap, aVisited, pContigEndPairArray_);
    aVisited.insert(pContig->soGetName());
  }
  RWTPtrOrderedVector<contigEndPair>& aPairs = *pContigEndPairArray_;
  stableSortPointerVector(aPairs, [](const contigEndPair* a, const contigEndPair* b) {
    return nCompareContigEndPairs(a, b) < 0;
  });
  // Checks that read-derived pairs are in non-increasing order of links after the sort; any
  // violation throws ProgramLogicError.
  for (int n = 0; n + 1 < aPairs.length(); ++n)
    if (!aPairs[n]->bUserDefined_ && !aPairs[n + 1]->bUserDefined_ &&
        aPairs[n + 1]->nNumberOfLinks_ > aPairs[n]->nNumberOfLinks_)
      throw ProgramLogicError("contig-end pairs " + RWCString((long)n) + " and " + RWCString((long)(n + 1)) +
                              " of " + RWCString((long)aPairs.length()) + " are out of order");

  RWTPtrOrderedVector<contigEndPair> aInconsistent(0, "inconsistent contig-end pairs");
  // Greedy linking from the strongest pair down. A pair matching an existing link is skipped. A
  // pair whose end is already taken goes to the inconsistent list, so user-defined and stronger
  // pairs win.
  for (int n = 0; n < aPairs.length(); ++n) {
    contigEndPair* p = aPairs[n];
    Contig* pA = p->pContig_[0];
    Contig* pB = p->pContig_[1];
    const int a = p->nWhichEnd_[0];
    const int b = p->nWhichEnd_[1];
    if (pA->pContig_[a] == pB && pA->nEndOfNeighbourContig_[a] == b && pB->pContig_[b] == pA &&
        pB->nEndOfNeighbourContig_[b] == a)
      continue;
    if (pA->pContig_[a] || pB->pContig_[b]) {
      aInconsistent.append(p);
      continue;
    }
    link(pA, a, pB, b, p);
  }
  for (int n = 0; n < aInconsistent.length(); ++n) {
    if (bDetails) fprintf(pOut, "trying to use inconsistent link %s\n", aInconsistent[n]->soGetDescription().data());
    tryToMergeContigEndPairWithExistingScaffold(aInconsistent[n]);
  }

  // scaffolds
  emptyPointerVector(apScaffoldStartContigs_);
  while (aScaffoldIsCircular_.length() > 0) aScaffoldIsCircular_.removeLast();
  for (int c = 0; c < nNumContigs(); ++c) pGetContig(c)->bInAScaffold_ = false;
  // A linear scaffold starts at a real or linked contig with at most one neighbour. It is walked
  // from its free end, for example from the right end when only its left end is linked.
  for (int c = 0; c < nNumContigs(); ++c) {
    Contig* pContig = pGetContig(c);
    const bool bLinked = pContig->pContig_[nLeftGap] || pContig->pContig_[nRightGap];
    if (!(pContig->bIAmARealContig() || bLinked) || pContig->bInAScaffold_) continue;
    if (pContig->pContig_[nLeftGap] && pContig->pContig_[nRightGap]) continue;
    pContig->bInAScaffold_ = true;
    apScaffoldStartContigs_.append(pContig);
    aScaffoldIsCircular_.append(false);
    pContig->pPreviousContigInOrder_ = nullptr;
    walkScaffold(pContig, pContig->pContig_[nLeftGap] ? nRightGap : nLeftGap);
  }
  // Any real contig still unplaced must have both ends linked, so it lies on a cycle. It starts a
  // circular scaffold, and the walk marks the rest of that cycle.
  for (int c = 0; c < apRealContigs_.length(); ++c) {
    Contig* pContig = apRealContigs_[c];
    if (pContig->bInAScaffold_) continue;
    if (!(pContig->pContig_[nLeftGap] && pContig->pContig_[nRightGap]))
      throwFailedAssertion(vekBaseName(__FILE__), __LINE__, "pContig->pContig_[ nLeftGap ] && pContig->pContig_[ nRightGap ]");
    pContig->bInAScaffold_ = true;
    apScaffoldStartContigs_.append(pContig);
    aScaffoldIsCircular_.append(true);
    pContig->pPreviousContigInOrder_ = nullptr;
    walkScaffold(pContig, nLeftGap);
  }
  RWCString soNotPlaced;
  for (int c = 0; c < apRealContigs_.length(); ++c)
    if (!apRealContigs_[c]->bInAScaffold_) soNotPlaced += apRealContigs_[c]->soGetName() + " is not in a scaffold ";
  if (!soNotPlaced.isNull()) throw InputDataError(soNotPlaced);

  // contigs to include
  std::set<Contig*> aInclude;
  {
    // Comma-separated contig names. Empty pieces are skipped, and names that match no contig are
    // ignored.
    const RWCString& soList = pCP->soAssemblyViewJustShowTheseContigs_;
    size_t nStart = 0;
    for (size_t n = 0; n <= static_cast<size_t>(soList.length()); ++n)
      if (n == static_cast<size_t>(soList.length()) || soList[n] == ',') {
        RWCString soName = soList(nStart, n - nStart);
        nStart = n + 1;
        if (soName.isNull()) continue;
        Assembly* pCurrent = pGetCurrentAssembly() ? pGetCurrentAssembly() : this;
        if (Contig* p = pCurrent->pGetContigByVariousNames(soName)) aInclude.insert(p);
      }
  }
  // Runs backwards so that removeAt does not shift scaffolds not yet visited.
  for (int s = apScaffoldStartContigs_.length() - 1; s >= 0; --s) {
    long long nReversed = 0, nForward = 0;
    bool bReal = false, bIncluded = false;
    for (Contig* p = apScaffoldStartContigs_[s]; p; p = p->pNextContigInOrder_) {
      (p->bComplementedInScaffold_ ? nReversed : nForward) += p->nGetUnpaddedSeqLength();
      if (p->bIAmARealContig()) bReal = true;
      if (aInclude.count(p)) bIncluded = true;
    }
    // A scaffold is dropped when it has no real contig, or when a contig list was given and none
    // of its contigs is in it. Otherwise it is reversed if more unpadded bases are complemented
    // than not; for example, 5000 complemented against 3000 forward causes a reversal.
    if (!bReal || (!aInclude.empty() && !bIncluded)) {
      apScaffoldStartContigs_.removeAt(s);
      aScaffoldIsCircular_.removeAt(s);
    } else if (nReversed > nForward) {
      reverseScaffold(s);
    }
  }

  if (bDetails) {
    for (int s = 0; s < apScaffoldStartContigs_.length(); ++s) {
      Contig* S = apScaffoldStartContigs_[s];
      const char* szS = S->soGetName().data();
      if (S->bComplementedInScaffold_) {
        if (S->bIsThisEndTheEndOfTheClone(nRightGap))
          fprintf(pOut, "right end of %s is the end of the clone\n", szS);
        else
          fprintf(pOut, "unknown contig on right of %s\n", szS);
      } else {
        if (S->bIsThisEndTheEndOfTheClone(nLeftGap))
          fprintf(pOut, "left end of %s is the end of the clone\n", szS);
        else
          fprintf(pOut, "unknown contig on left of %s\n", szS);
      }
      Contig* L = S;
      if (S->pNextContigInOrder_) {
        fprintf(pOut, S->bComplementedInScaffold_ ? "left end of %s " : "right end of %s ", szS);
        for (Contig* X = S->pNextContigInOrder_; X; X = X->pNextContigInOrder_) {
          fprintf(pOut, "connected to %s end of %s\n", X->bComplementedInScaffold_ ? "right" : "left",
                  X->soGetName().data());
          L = X;
        }
      }
      const char* szL = L->soGetName().data();
      if (L->bComplementedInScaffold_) {
        if (L->bIsThisEndTheEndOfTheClone(nLeftGap))
          fprintf(pOut, " and left end of %s is the clone end\n", szL);
        else
          fprintf(pOut, " and left end of %s is connected to unknown contig\n", szL);
      } else {
        if (L->bIsThisEndTheEndOfTheClone(nRightGap))
          fprintf(pOut, " and right end of %s is the clone end\n", szL);
        else
          fprintf(pOut, " and right end of %s is connected to unknown contig\n", szL);
      }
    }
  }
}

// Tries to use a pair that clashed with the greedy links. If both of its ends are taken, only a
// match with the existing link counts. If exactly one end is taken and the other contig is wholly
// unlinked, that contig is inserted into the occupied gap.
void Assembly::tryToMergeContigEndPairWithExistingScaffold(contigEndPair* pPair) {
  const bool bDetails = pModelParameters()->bPrintContigEndPairInfo_;
  FILE* pOut = pModelRunOutput();
  Contig* pA = pPair->pContig_[0];
  Contig* pB = pPair->pContig_[1];
  const int a = pPair->nWhichEnd_[0];
  const int b = pPair->nWhichEnd_[1];
  if (pA->pContig_[a] && pB->pContig_[b]) {
    if (bDetails) fprintf(pOut, "both ends in use\n");
    tryToMergeContigEndPairwithExistingScaffoldWhereBothEndsInUse(pPair);
    return;
  }
  const bool bALinked = pA->pContig_[nLeftGap] || pA->pContig_[nRightGap];
  const bool bBLinked = pB->pContig_[nLeftGap] || pB->pContig_[nRightGap];
  // Here one contig's paired end is in use. If the other contig also has any link, inserting it
  // would break a second chain, so the pair is dropped.
  if (bALinked && bBLinked) {
    if (bDetails)
      fprintf(pOut, "both contigs are already linked to other contigs so not trying to use this inconsistent CEP\n");
    return;
  }
  // one end in use: the other contig is squeezed into that gap
  Contig* O = pA->pContig_[a] ? pA : pB;
  const int o = O == pA ? a : b;
  Contig* L = O == pA ? pB : pA;
  const int l = O == pA ? b : a;
  // V, at end v, is the neighbour that O's end o had before the insertion.
  Contig* V = O->pContig_[o];
  const int v = O->nEndOfNeighbourContig_[o];
  const int lOther = l == nLeftGap ? nRightGap : nLeftGap;
  link(O, o, L, l, pPair);
  // Example: O's right end was linked to V's left end, and the pair is O right to L left.
  // Afterwards O right links to L left and L right links to V left. The L–V link has no pair, so
  // it is left null.
  L->pContig_[lOther] = V;
  L->nEndOfNeighbourContig_[lOther] = v;
  L->pContigEndPair_[lOther] = nullptr;
  V->pContig_[v] = L;
  V->nEndOfNeighbourContig_[v] = lOther;
  V->pContigEndPair_[v] = nullptr;
  pPair->makeAllTemplatesConsistent();
  // The insertion is reported even without the detail setting.
  fprintf(pOut, "squeezing little contig %s between %s of %s and %s of %s\n", L->soGetName().data(), szEndName(o),
          O->soGetName().data(), szEndName(v), V->soGetName().data());
  fflush(pOut);
}

void Assembly::tryToMergeContigEndPairwithExistingScaffoldWhereBothEndsInUse(contigEndPair* pPair) {
  Contig* pA = pPair->pContig_[0];
  Contig* pB = pPair->pContig_[1];
  const int a = pPair->nWhichEnd_[0];
  const int b = pPair->nWhichEnd_[1];
  // Only an existing link between exactly these two ends is accepted. Pair slots left null by an
  // insertion are filled with this pair.
  if (pA->pContig_[a] == pB && pA->nEndOfNeighbourContig_[a] == b) {
    if (!pA->pContigEndPair_[a]) pA->pContigEndPair_[a] = pPair;
    if (!pB->pContigEndPair_[b]) pB->pContigEndPair_[b] = pPair;
    pPair->makeAllTemplatesConsistent();
    return;
  }
  if (pModelParameters()->bPrintContigEndPairInfo_)
    fprintf(pModelRunOutput(), "can't use: %s\n", pPair->soGetDescription().data());
}

// Takes ownership of pPair. If a pair with the same contigs and ends in the same order already
// exists, the given pair and its templates are deleted and pPair is set to the existing one. The
// caller must then use only the updated pointer.
void Assembly::insertContigEndPairIfItIsNotAlreadyThere(contigEndPair*& pPair) {
  if (!pContigEndPairArray_)
    pContigEndPairArray_ = new RWTPtrOrderedVector<contigEndPair>(0, "Assembly::pContigEndPairArray_");
  for (int n = 0; n < pContigEndPairArray_->length(); ++n) {
    contigEndPair* p = (*pContigEndPairArray_)[n];
    if (p->pContig_[0] == pPair->pContig_[0] && p->pContig_[1] == pPair->pContig_[1] &&
        p->nWhichEnd_[0] == pPair->nWhichEnd_[0] && p->nWhichEnd_[1] == pPair->nWhichEnd_[1]) {
      // the caller's pair is the assembly's to keep or drop: a duplicate is
      // dropped here and the caller goes on with the pair already known
      if (p != pPair) {
        delete pPair->pTemplates_;
        delete pPair;
      }
      pPair = p;
      return;
    }
  }
  pContigEndPairArray_->append(pPair);
}

// Normalises the query so that the first contig has the smaller name, swapping the ends with it,
// then looks for a stored pair in that order. Returns null when no pairs have been built.
contigEndPair* Assembly::pGetContigEndPairForGap(Contig* pX, int x, Contig* pY, int y) {
  if (!pContigEndPairArray_) return nullptr;
  if (!(pX->soGetName() < pY->soGetName())) {
    std::swap(pX, pY);
    std::swap(x, y);
  }
  for (int n = 0; n < pContigEndPairArray_->length(); ++n) {
    contigEndPair* p = (*pContigEndPairArray_)[n];
    if (p->pContig_[0] == pX && p->pContig_[1] == pY && p->nWhichEnd_[0] == x && p->nWhichEnd_[1] == y) return p;
  }
  return nullptr;
}

void Assembly::setHighestContigEndPairID() {
  // Starts at 1 and takes the largest ID of any contigEndPair tag; a tag with a non-numeric ID
  // throws. For example, tags 3 and 7 give 7, so the next ID is "8", and with no tags the first ID
  // is "2".
  nHighestContigEndPairID_ = 1;
  for (int c = 0; c < nNumContigs(); ++c) {
    Contig* pContig = pGetContig(c);
    for (int t = 0; t < pContig->aConsensusTags_.length(); ++t) {
      tag* pTag = pContig->aConsensusTags_[t];
      if (pTag->soType_ != "contigEndPair") continue;
      nHighestContigEndPairID_ = std::max(nHighestContigEndPairID_, nIDOfTag(pTag));
    }
  }
  bHighestContigEndPairIDSet_ = true;
}

// Finds the highest ID lazily on first use. Each call then increments it before returning, so no
// two calls give the same ID.
RWCString Assembly::soGetNextContigEndPairID() {
  if (!bHighestContigEndPairIDSet_) setHighestContigEndPairID();
  return RWCString((long)++nHighestContigEndPairID_);
}
