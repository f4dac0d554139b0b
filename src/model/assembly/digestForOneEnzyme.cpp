// One enzyme's digest after the cut-site search: the partial fragments are
// joined across the vector/insert junctions (cut again where a site spans a
// junction), the final list is sorted, placed on the gel and paired with
// the fragments measured on the gel.

#include "digestForOneEnzyme.h"

#include <algorithm>
#include <cmath>

#include "contig.h"
#include "displayDigest.h"
#include "gelScale.h"
#include "modelServices.h"
#include "soFormat.h"
#include "vek_exception.h"

namespace {

// Maps the end numbering used throughout this file (1 left, 2 right) to words for the progress
// message; any other value, such as the 0 of a vector end that was never found, gives "unknown
// end".
const char* szEndWords(int nEnd) {
  if (nEnd == 1) return "left end";
  if (nEnd == 2) return "right end";
  return "unknown end";
}

// One end of a fragment: its kind, contig, position, the contig's lie and
// the insert bases beside it (at a junction end).
struct fragmentEnd {
  int nKind = 0;
  Contig* pContig = nullptr;
  int nPos = 0;
  bool bComplemented = false;
  // A shared_ptr, so copying an end shares its flank with the fragment it came from instead of
  // duplicating the bases.
  std::shared_ptr<const junctionFlank> pFlank;
};

// Gathers the five fields of the left end (1) or, for any other value, the right end into one
// value, so pCutChain can move a whole end from one fragment to another.
fragmentEnd endOf(const restrictionFragment* p, int nEnd) {
  fragmentEnd e;
  if (nEnd == 1) {
    e.nKind = p->fragLeft_;
    e.pContig = p->pContigLeft_;
    e.nPos = p->nPosLeft_;
    e.bComplemented = p->bContigLeftComplemented_;
    e.pFlank = p->pLeftFlank_;
  } else {
    e.nKind = p->fragRight_;
    e.pContig = p->pContigRight_;
    e.nPos = p->nPosRight_;
    e.bComplemented = p->bContigRightComplemented_;
    e.pFlank = p->pRightFlank_;
  }
  return e;
}

// The counterpart of endOf. Writing all five fields together keeps a joined end from mixing the
// contig of one end with the position or flank of another.
void setEnd(restrictionFragment* p, int nEnd, const fragmentEnd& e) {
  if (nEnd == 1) {
    p->fragLeft_ = e.nKind;
    p->pContigLeft_ = e.pContig;
    p->nPosLeft_ = e.nPos;
    p->bContigLeftComplemented_ = e.bComplemented;
    p->pLeftFlank_ = e.pFlank;
  } else {
    p->fragRight_ = e.nKind;
    p->pContigRight_ = e.pContig;
    p->nPosRight_ = e.nPos;
    p->bContigRightComplemented_ = e.bComplemented;
    p->pRightFlank_ = e.pFlank;
  }
}

// True when the given end (1 left, any other value right) is a vector/insert junction rather than
// a cut site.
bool bJunctionAt(const restrictionFragment* p, int nEnd) {
  return (nEnd == 1 ? p->fragLeft_ : p->fragRight_) == restrictionFragment::VECTOR_INSERT_JUNCTION;
}

// The junction end of a fragment with exactly one; 0 otherwise.
int nOnlyJunctionEnd(const restrictionFragment* p) {
  const bool bLeft = bJunctionAt(p, 1);
  const bool bRight = bJunctionAt(p, 2);
  // Both ends or neither give 0. For example, an uncut vector fragment with junctions at both ends
  // gives 0, as does an insert fragment cut on both sides.
  if (bLeft == bRight) return 0;
  return bLeft ? 1 : 2;
}

}  // namespace

digestForOneEnzyme::digestForOneEnzyme()
    : aPredictedRestrictionFragmentsNotEndingAtVectorInsertJunction_(
          64, "digestForOneEnzyme::aPredictedRestrictionFragmentsNotEndingAtVectorInsertJunction_"),
      aPredictedInsertRestrictionFragmentsEndingAtVectorInsertJunction_(
          64, "digestForOneEnzyme::aPredictedInsertRestrictionFragmentsEndingAtVectorInsertJunction_"),
      aPredictedVectorRestrictionFragmentsEndingAtVectorInsertJunction_(
          64, "digestForOneEnzyme::aPredictedVectorRestrictionFragmentsEndingAtVectorInsertJunction_"),
      aActualRestrictionFragments_(64, "digestForOneEnzyme::aActualRestrictionFragments_"),
      aPredictedResFragsBySize_(64, "digestForOneEnzyme::aPredictedResFragsBySize_"),
      aPredictedResFragsByConsPos_(64, "digestForOneEnzyme::aPredictedResFragsByConsPos_"),
      aFragmentsMadeByJoining_(8, "digestForOneEnzyme::aFragmentsMadeByJoining_") {
  // every list grows geometrically, however many sites a sequence holds
  for (auto* p : {&aPredictedRestrictionFragmentsNotEndingAtVectorInsertJunction_,
                  &aPredictedInsertRestrictionFragmentsEndingAtVectorInsertJunction_,
                  &aPredictedVectorRestrictionFragmentsEndingAtVectorInsertJunction_, &aActualRestrictionFragments_,
                  &aFragmentsMadeByJoining_})
    p->fGrowthFactor_ = 1;
  // These two lists are of a different type from the owning lists, so they cannot join the
  // initializer list above, which holds a single pointer type.
  aPredictedResFragsBySize_.fGrowthFactor_ = 1;
  aPredictedResFragsByConsPos_.fGrowthFactor_ = 1;
}

// Only the owning lists are destroyed. The two arrayOfRestrictionFragments lists point into them,
// so destroying those as well would free the same fragments twice.
digestForOneEnzyme::~digestForOneEnzyme() {
  aPredictedRestrictionFragmentsNotEndingAtVectorInsertJunction_.clearAndDestroy();
  aPredictedInsertRestrictionFragmentsEndingAtVectorInsertJunction_.clearAndDestroy();
  aPredictedVectorRestrictionFragmentsEndingAtVectorInsertJunction_.clearAndDestroy();
  aActualRestrictionFragments_.clearAndDestroy();
  aFragmentsMadeByJoining_.clearAndDestroy();
}

void digestForOneEnzyme::setActualFragmentSizes(const std::vector<int>& aSizes) {
  // Any earlier measured fragments are freed first. An empty size list leaves no measured
  // fragments.
  aActualRestrictionFragments_.clearAndDestroy();
  for (int nSize : aSizes) {
    restrictionFragment* p = new restrictionFragment;
    p->cActualOrPredictedFragment_ = restrictionFragment::ACTUAL_FRAGMENT;
    p->nSize_ = nSize;
    p->fPositionOnGel_ = fGetPositionOnGelFromRestrictionFragmentSize(nSize);
    aActualRestrictionFragments_.append(p);
  }
  arrayOfRestrictionFragments aSorted(aActualRestrictionFragments_.length() + 1,
                                      "digestForOneEnzyme::aActualRestrictionFragments_");
  for (int n = 0; n < aActualRestrictionFragments_.length(); ++n) aSorted.append(aActualRestrictionFragments_[n]);
  aSorted.sortFragmentsBySize();
  // The sorted pointers go back into the same slots, so the owning list keeps exactly the same
  // fragments, only reordered; nothing is freed or leaked.
  for (int n = 0; n < aSorted.length(); ++n) aActualRestrictionFragments_[n] = aSorted[n];
}

// The steps run in this order: empty the final lists, add the whole fragments, join the partial
// ones, sort by size, place on the gel, find the largest gel position, pair with the measured
// fragments, and build the copy ordered by position. The pairing walk needs the size order, so it
// has to come after the sort.
void digestForOneEnzyme::processingAfterFindingAllPartialFragments(bool bComplementVector) {
  ++nProcessingRun_;
  // nobody points at the fragments of the previous run any more: the
  // window clears its marks and navigators check nProcessingRun_
  aPredictedResFragsBySize_.nCurrentLength_ = 0;
  // Setting the length to zero empties the non-owning list without freeing anything. The joined
  // fragments of the previous run are freed only on the next line, once no final list points to
  // them.
  aPredictedResFragsByConsPos_.nCurrentLength_ = 0;
  aFragmentsMadeByJoining_.clearAndDestroy();

  // Whole fragments go in unchanged. Partial fragments reach the final list only through the
  // joining step, either joined or, for left-over vector pieces, as they are.
  for (int n = 0; n < aPredictedRestrictionFragmentsNotEndingAtVectorInsertJunction_.length(); ++n)
    aPredictedResFragsBySize_.append(aPredictedRestrictionFragmentsNotEndingAtVectorInsertJunction_[n]);

  dealWithPartialFragments(bComplementVector);

  aPredictedResFragsBySize_.sortFragmentsBySize();

  for (int n = 0; n < aPredictedResFragsBySize_.length(); ++n) {
    restrictionFragment* p = aPredictedResFragsBySize_[n];
    p->fPositionOnGel_ = fGetPositionOnGelFromRestrictionFragmentSize(p->nSize_);
    // The back pointer lets each final fragment find its digest.
    p->pDigestForOneEnzyme_ = this;
  }

  // This is the largest gel position of any predicted or measured fragment, truncated to an int;
  // positions 12.7 and 30.4 give 30. With both lists empty it stays 0.
  nMaxGelPosition_ = 0;
  for (int n = 0; n < aPredictedResFragsBySize_.length(); ++n)
    if (aPredictedResFragsBySize_[n]->fPositionOnGel_ > (float)nMaxGelPosition_)
      nMaxGelPosition_ = (int)aPredictedResFragsBySize_[n]->fPositionOnGel_;
  for (int n = 0; n < aActualRestrictionFragments_.length(); ++n)
    if (aActualRestrictionFragments_[n]->fPositionOnGel_ > (float)nMaxGelPosition_)
      nMaxGelPosition_ = (int)aActualRestrictionFragments_[n]->fPositionOnGel_;

  relatePredictedAndActualFragments();

  // This copies pointers only, so the same fragments appear in two orders.
  aPredictedResFragsByConsPos_ = aPredictedResFragsBySize_;
  aPredictedResFragsByConsPos_.sortFragmentsByPosition();
}

int digestForOneEnzyme::nVectorEndForInsertEnd(int nInsertEnd) const {
  // The vector "used complemented" continues the insert's right end with
  // its own left end; otherwise each insert end meets the vector end of the
  // same side. This is the pairing the remaining-partials step makes.
  return bComplementVector_ ? 3 - nInsertEnd : nInsertEnd;
}

restrictionFragment* digestForOneEnzyme::pNewJoinedFragment() {
  // Each joined fragment is registered as owned when it is made, so the next run or the destructor
  // frees it whether or not it reaches the final list.
  restrictionFragment* p = new restrictionFragment;
  aFragmentsMadeByJoining_.append(p);
  return p;
}

void digestForOneEnzyme::dealWithPartialFragments(bool bComplementVector) {
  // The orientation is stored for nVectorEndForInsertEnd and combineFragments2. The three cases
  // below are tried in order, and the first one that applies returns.
  bComplementVector_ = bComplementVector;
  auto& aInsert = aPredictedInsertRestrictionFragmentsEndingAtVectorInsertJunction_;
  auto& aVector = aPredictedVectorRestrictionFragmentsEndingAtVectorInsertJunction_;
  // The used marks from any earlier run are cleared. pCutChain sets them on every piece a
  // resulting fragment touches.
  for (int n = 0; n < aInsert.length(); ++n) aInsert[n]->bUsedInCombining_ = false;
  for (int n = 0; n < aVector.length(); ++n) aVector[n]->bUsedInCombining_ = false;

  // The whole clone from one scaffold that no site cuts: its one insert
  // fragment reaches both junctions, so the vector continues it on both
  // sides.
  if (aInsert.length() == 1 && bJunctionAt(aInsert[0], 1) && bJunctionAt(aInsert[0], 2)) {
    restrictionFragment* pI = aInsert[0];
    if (aVector.length() == 1 && bJunctionAt(aVector[0], 1) && bJunctionAt(aVector[0], 2)) {
      // Insert and uncut vector form a circular chain with no outer ends. Without complementing, e
      // is 2: the vector is entered at its right end, left at its left end, and read reversed.
      // With complementing, e is 1 and the vector is read forward.
      const int e = nVectorEndForInsertEnd(2);
      pCutChain({{pI, 1, 2, false}, {aVector[0], e, 3 - e, e == 2}}, true, false);
      return;
    }
    if (aVector.length() == 2) {
      // This picks aVector[0] when its only junction is at its left end, otherwise aVector[1]. The
      // check below confirms that the other piece's only junction is at its right end before the
      // pair is used.
      restrictionFragment* pLeftJunction = nOnlyJunctionEnd(aVector[0]) == 1 ? aVector[0] : aVector[1];
      restrictionFragment* pRightJunction = pLeftJunction == aVector[0] ? aVector[1] : aVector[0];
      if (nOnlyJunctionEnd(pLeftJunction) == 1 && nOnlyJunctionEnd(pRightJunction) == 2) {
        // The chain is linear, and its outer ends are the vector pieces' own cut sites (end 0).
        // With a complemented vector, the right-junction piece comes first and neither vector
        // piece is reversed; otherwise the left-junction piece comes first and both are reversed.
        if (bComplementVector_)
          pCutChain({{pRightJunction, 0, 2, false}, {pI, 1, 2, false}, {pLeftJunction, 1, 0, false}}, false, false);
        else
          pCutChain({{pLeftJunction, 0, 1, true}, {pI, 1, 2, false}, {pRightJunction, 2, 0, true}}, false, false);
        return;
      }
    }
  }

  if (bEnzymeDoesNotCutVector_ && aInsert.length() == 2) {
    // An enzyme that does not cut the vector must leave exactly one vector piece; any other count
    // throws a failed assertion.
    if (aVector.length() != 1)
      throwFailedAssertion("digestForOneEnzyme", __LINE__,
                           "aPredictedVectorRestrictionFragmentsEndingAtVectorInsertJunction_.length() == 1");
    restrictionFragment* pI1 = aInsert[0];
    restrictionFragment* pI2 = aInsert[1];
    // read in the scaffold's direction: the piece that ends at a junction,
    // the vector, the piece that starts at one
    restrictionFragment* pBefore = pI2;
    // By default pI2 is read before pI1. They are swapped only when pI1 has a junction at its
    // right end alone and pI2 has one at its left end alone.
    restrictionFragment* pAfter = pI1;
    if (bJunctionAt(pI1, 2) && !bJunctionAt(pI1, 1) && bJunctionAt(pI2, 1) && !bJunctionAt(pI2, 2)) {
      pBefore = pI1;
      pAfter = pI2;
    }
    const int e = nVectorEndForInsertEnd(2);
    // The vector sits between the two insert pieces. The chain runs from pBefore's outer cut to
    // pAfter's outer cut.
    pCutChain({{pBefore, 0, 2, false}, {aVector[0], e, 3 - e, e == 2}, {pAfter, 1, 0, false}}, false, false);
    return;
  }

  for (int n = 0; n < aInsert.length(); ++n) {
    restrictionFragment* pP = aInsert[n];
    int nWhichEndOfInsert = 0;
    Contig* pContig = nullptr;
    // The general case. A left junction is checked before a right one. The contig is asked which
    // vector end it meets, using the display's vector sequences; with no display, no contig, or no
    // answer, the fragment is skipped and left to the remaining-partials step.
    if (pP->fragLeft_ == restrictionFragment::VECTOR_INSERT_JUNCTION) {
      nWhichEndOfInsert = 1;
      pContig = pP->pContigLeft_;
    } else if (pP->fragRight_ == restrictionFragment::VECTOR_INSERT_JUNCTION) {
      nWhichEndOfInsert = 2;
      pContig = pP->pContigRight_;
    } else {
      continue;
    }
    if (!pContig) continue;
    int nWhichEndOfVector = 0;
    const bool bAnswer =
        pGuiDisplayDigest_ ? pContig->bFindWhichEndOfVectorIsConnectedToContigEnd(
                                 nWhichEndOfInsert, nWhichEndOfVector, pGuiDisplayDigest_->soVector_,
                                 pGuiDisplayDigest_->soComplementedVector_)
                           : false;
    if (!bAnswer) continue;
    // Under a complemented vector, the found end is flipped (1 becomes 2, 2 becomes 1), and 0
    // stays 0.
    if (bComplementVector) nWhichEndOfVector = nWhichEndOfVector == 1 ? 2 : nWhichEndOfVector == 2 ? 1 : 0;
    restrictionFragment* pCombined = nullptr;
    combineFragments(pP, nWhichEndOfInsert, nWhichEndOfVector, pCombined);
    if (pCombined) aPredictedResFragsBySize_.append(pCombined);
  }
  // Insert and vector pieces that the loop above did not mark as used are paired here in list
  // order.
  combineRemainingVectorAndInsertPartialFragments(bComplementVector);
}

void digestForOneEnzyme::combineFragments(restrictionFragment* pInsertFragment, int nWhichEndOfInsert,
                                          int nWhichEndOfVector, restrictionFragment*& pCombined) {
  Contig* pContig = nWhichEndOfInsert == 1 ? pInsertFragment->pContigLeft_ : pInsertFragment->pContigRight_;
  fprintf(stderr, "combining fragments from %s of %s with the %s of vector\n", szEndWords(nWhichEndOfInsert),
          pContig ? pContig->soGetName().data() : "", szEndWords(nWhichEndOfVector));
  auto& aVector = aPredictedVectorRestrictionFragmentsEndingAtVectorInsertJunction_;
  // Any value other than 1, including 0, looks for a vector piece with a junction at its right
  // end. Only the first matching vector piece is used.
  const int nVectorEnd = nWhichEndOfVector == 1 ? 1 : 2;
  for (int n = 0; n < aVector.length(); ++n) {
    restrictionFragment* pV = aVector[n];
    if (!bJunctionAt(pV, nVectorEnd)) continue;
    // At insert end 2, the chain reads insert then vector; otherwise it reads vector then insert.
    // Only the last joined fragment comes back, and pCutChain appends the others itself.
    if (nWhichEndOfInsert == 2)
      pCombined = pCutChain({{pInsertFragment, 0, 2, false}, {pV, nVectorEnd, 0, nVectorEnd == 2}}, false, true);
    else
      pCombined = pCutChain({{pV, 0, nVectorEnd, nVectorEnd == 1}, {pInsertFragment, 1, 0, false}}, false, true);
    return;
  }
  // With no matching vector piece, the result is an owned copy of the insert fragment alone. The
  // insert is marked as used so the remaining-partials step does not pair it again.
  pCombined = pNewJoinedFragment();
  *pCombined = *pInsertFragment;
  pInsertFragment->bUsedInCombining_ = true;
}

void digestForOneEnzyme::combineFragments2(restrictionFragment* pInsertFragment, restrictionFragment* pVectorFragment,
                                           restrictionFragment*& pCombined) {
  int nInsertEnd = nOnlyJunctionEnd(pInsertFragment);
  int nVectorEnd = nOnlyJunctionEnd(pVectorFragment);
  // The insert end comes from the insert's only junction. If it has none or two, the end comes
  // from the vector's only junction (flipped under complementing), and failing that it is 2. For
  // example, an insert with a right junction and an uncut vector without complementing give insert
  // end 2 and vector end 2.
  if (nInsertEnd == 0) nInsertEnd = nVectorEnd != 0 ? (bComplementVector_ ? 3 - nVectorEnd : nVectorEnd) : 2;
  if (nVectorEnd == 0) nVectorEnd = nVectorEndForInsertEnd(nInsertEnd);
  if (nInsertEnd == 2)
    pCombined =
        pCutChain({{pInsertFragment, 0, 2, false}, {pVectorFragment, nVectorEnd, 0, nVectorEnd == 2}}, false, true);
  else
    pCombined =
        pCutChain({{pVectorFragment, 0, nVectorEnd, nVectorEnd == 1}, {pInsertFragment, 1, 0, false}}, false, true);
}

void digestForOneEnzyme::combineRemainingVectorAndInsertPartialFragments(bool bComplementVector) {
  auto& aInsert = aPredictedInsertRestrictionFragmentsEndingAtVectorInsertJunction_;
  auto& aVector = aPredictedVectorRestrictionFragmentsEndingAtVectorInsertJunction_;
  const int nInsert = aInsert.length();
  for (int k = 0; k < nInsert; ++k) {
    // Under a complemented vector, the insert pieces are taken back to front. Each one gets the
    // first vector piece not yet used.
    restrictionFragment* pI = aInsert[bComplementVector ? nInsert - 1 - k : k];
    if (pI->bUsedInCombining_) continue;
    restrictionFragment* pV = nullptr;
    for (int n = 0; n < aVector.length() && !pV; ++n)
      if (!aVector[n]->bUsedInCombining_) pV = aVector[n];
    if (!pV) {
      // When the vector pieces run out, the error is shown and the step stops. Fragments already
      // joined stay in the final list, and left-over vector pieces are not added.
      modelPopupErrorMessage(soFormat(
          "There are more partial insert fragments than partial vector fragments so we cannot put them all "
          "together.  There were %d insert fragments ending at a vector-insert junction and %d vector fragments "
          "ending at a vector insert junction",
          aInsert.length(), aVector.length()));
      return;
    }
    restrictionFragment* pCombined = nullptr;
    combineFragments2(pI, pV, pCombined);
    if (pCombined) aPredictedResFragsBySize_.append(pCombined);
  }
  for (int n = 0; n < aVector.length(); ++n) {
    restrictionFragment* pV = aVector[n];
    if (pV->bUsedInCombining_) continue;
    RWCString soLine;
    pV->getDescriptionLine(soLine);
    fprintf(stderr, "left over partial vector fragment is being made into a complete fragment: %s\n", soLine.data());
    pV->bUsedInCombining_ = true;
    // A vector piece that nothing joined enters the final list unchanged; its owning list still
    // owns it.
    aPredictedResFragsBySize_.append(pV);
  }
}

void digestForOneEnzyme::relatePredictedAndActualFragments() {
  // Clearing every link first means any fragment the walk does not reach stays unpaired, with a
  // null link.
  for (int n = 0; n < aPredictedResFragsBySize_.length(); ++n) aPredictedResFragsBySize_[n]->pCorrespondingFrag_ = nullptr;
  for (int n = 0; n < aActualRestrictionFragments_.length(); ++n)
    aActualRestrictionFragments_[n]->pCorrespondingFrag_ = nullptr;
  const float fTolerance = restrictionFragment::fGetTolerance();
  int p = 0;
  int a = 0;
  // Both lists are ordered by size, so one walk pairs them. A pair closer than the tolerance is
  // linked and both indexes advance; otherwise the index of the smaller gel position advances. For
  // example, with tolerance 0.5, positions 10.2 and 10.6 (difference 0.4) are paired, while 12 and
  // 10 step the measured list past 10. A difference equal to the tolerance does not pair, and each
  // fragment is linked at most once.
  while (p < aPredictedResFragsBySize_.length() && a < aActualRestrictionFragments_.length()) {
    restrictionFragment* pP = aPredictedResFragsBySize_[p];
    restrictionFragment* pA = aActualRestrictionFragments_[a];
    const float d = std::fabs(pP->fPositionOnGel_ - pA->fPositionOnGel_);
    if (fTolerance > d) {
      pP->pCorrespondingFrag_ = pA;
      pA->pCorrespondingFrag_ = pP;
      ++p;
      ++a;
    } else if (pP->fPositionOnGel_ > pA->fPositionOnGel_) {
      ++a;
    } else {
      ++p;
    }
  }
}

// ---- joining across junctions ----

restrictionFragment* digestForOneEnzyme::pCutChain(const std::vector<chainPiece>& aChain, bool bCircular,
                                                   bool bReturnLastCombined) {
  const int nPieces = (int)aChain.size();
  const RWCString soEmpty;
  // Without a display the vector strings are empty and L is 0. Vector pieces then give no flank
  // bases, and no site can be found through them.
  const RWCString& soVector = pGuiDisplayDigest_ ? pGuiDisplayDigest_->soVector_ : soEmpty;
  const RWCString& soComplementedVector = pGuiDisplayDigest_ ? pGuiDisplayDigest_->soComplementedVector_ : soEmpty;
  const int L = soVector.length();

  // where each piece starts along the chain
  std::vector<long long> aOffset(nPieces + 1, 0);
  // Offsets accumulate the piece sizes, and negative sizes count as 0. Sizes 300, 5000 and 200
  // give offsets 0, 300, 5300 and 5500, so nTotal is 5500.
  for (int i = 0; i < nPieces; ++i) aOffset[i + 1] = aOffset[i] + std::max(0, aChain[i].pFrag->nSize_);
  const long long nTotal = aOffset[nPieces];

  // a cut: its place along the chain and the fragment end it makes
  struct cut {
    long long nPlace;
    int nPiece;
    fragmentEnd end;
  };
  std::vector<cut> aCuts;

  RWTPtrOrderedVector<unsigned char> aTables(soEnzymeBases_.length() + 1, "digestForOneEnzyme site tables");
  // The tables exist only for the finder. The finder's block closes before the tables are deleted,
  // so the finder is gone first.
  makeSiteTables(soEnzymeBases_, aTables);
  {
    restrictionSiteFinder finder(aTables);
    const int m = finder.nSiteLength();
    auto soVectorOf = [&](const chainPiece& c) -> const RWCString& {
      return c.bReversed ? soComplementedVector : soVector;
    };
    // A site of one base or less cannot span a junction, so m > 1 is required. A circular chain
    // adds the junction from the last piece back to the first.
    const int nJunctions = bCircular ? nPieces : nPieces - 1;
    for (int j = 0; m > 1 && j < nJunctions; ++j) {
      const chainPiece& before = aChain[j];
      const chainPiece& after = aChain[(j + 1) % nPieces];
      // up to m - 1 bases on each side, in reading order
      RWCString soBefore;
      const junctionFlank* pBeforeFlank = nullptr;
      if (before.pFrag->bVectorFragment_) {
        const RWCString& so = soVectorOf(before);
        const int n = std::min(m - 1, L);
        soBefore = so(L - n, n);
      } else {
        // An insert piece gives flank bases only when its right end faces the junction. A vector
        // piece gives the last m - 1 bases of the vector, taken from the complemented string when
        // it is read reversed.
        pBeforeFlank = before.nEndAfter == 2 ? before.pFrag->pRightFlank_.get() : nullptr;
        if (pBeforeFlank) soBefore = pBeforeFlank->soBases_;
      }
      RWCString soAfter;
      if (after.pFrag->bVectorFragment_) {
        const RWCString& so = soVectorOf(after);
        soAfter = so(0, std::min(m - 1, L));
      } else if (after.nEndBefore == 1 && after.pFrag->pLeftFlank_) {
        soAfter = after.pFrag->pLeftFlank_->soBases_;
      }
      RWCString soWindow = soBefore + soAfter;
      const int nBefore = soBefore.length();
      // For the wrap-around junction of a circle, the place is nTotal, the end of the last piece.
      const long long nJunctionPlace = j + 1 < nPieces ? aOffset[j + 1] : nTotal;
      for (int p = 0; p < nBefore; ++p) {
        // The site must reach past the junction and fit inside the window. With m = 6, 5 bases
        // before and 10 in the window, starts 0 to 4 qualify.
        if (p + m <= nBefore || p + m > soWindow.length()) continue;  // must span the junction
        if (!finder.nStrandsAt(soWindow.data(), p)) continue;
        const int k = nBefore - p;  // bases of the site before the junction
        if (k >= before.pFrag->nSize_) continue;  // the piece's own cut, or beyond it
        cut c;
        // The cut lies where the site starts, k bases before the junction. A junction at 300 with
        // k = 2 cuts at 298, inside piece j.
        c.nPlace = nJunctionPlace - k;
        c.nPiece = j;
        if (before.pFrag->bVectorFragment_) {
          c.end.nKind = restrictionFragment::CUT_SITE_IN_VECTOR;
          // With L = 3000 and k = 2, a forward vector piece's cut end is at 2998, and a reversed
          // one's is at 1.
          c.end.nPos = before.bReversed ? k - 1 : L - k;
        } else {
          const int f = pBeforeFlank->soBases_.length() - k;
          // f indexes the flank's per-base arrays. A site starting on a flank base with no known
          // contig makes no cut.
          if (f < 0 || f >= (int)pBeforeFlank->apContig_.size() || !pBeforeFlank->apContig_[f]) continue;
          c.end.nKind = restrictionFragment::CUT_SITE_IN_INSERT;
          c.end.pContig = pBeforeFlank->apContig_[f];
          c.end.nPos = pBeforeFlank->anUnpaddedPos_[f];
          c.end.bComplemented = pBeforeFlank->abComplemented_[f];
        }
        aCuts.push_back(c);
      }
    }
  }
  deleteSiteTables(aTables);
  // Sorted by place, the cuts give the fragments in order along the chain.
  std::sort(aCuts.begin(), aCuts.end(), [](const cut& a, const cut& b) { return a.nPlace < b.nPlace; });

  // the outer ends of a linear chain
  const fragmentEnd startEnd = endOf(aChain[0].pFrag, aChain[0].nEndAfter == 1 ? 2 : 1);
  // The start of the chain is the first piece's end that does not face the next piece. The finish
  // is the last piece's end that does not face the previous one.
  const fragmentEnd finalEnd = endOf(aChain[nPieces - 1].pFrag, aChain[nPieces - 1].nEndBefore == 2 ? 1 : 2);

  struct boundary {
    long long nPlace;
    int nPiece;  // the piece a cut lies in; -1 at an outer end
    fragmentEnd end;
  };
  std::vector<boundary> aBounds;
  // A linear chain is bounded by its two outer ends plus the cuts. A circular one is bounded by
  // its cuts alone.
  if (!bCircular) aBounds.push_back({0, -1, startEnd});
  for (const cut& c : aCuts) aBounds.push_back({c.nPlace, c.nPiece, c.end});
  if (!bCircular) aBounds.push_back({nTotal, -1, finalEnd});

  restrictionFragment* pReturned = nullptr;
  auto makeFragment = [&](const boundary& a, const boundary& b, long long nEnd) {
    // the pieces it touches, in reading order, on the unrolled chain
    std::vector<int> aTouched;
    // Pieces are matched over two laps, so a fragment that wraps past nTotal picks up the first
    // pieces again. With offsets 0, 300, 5300, 5500, a fragment from 5400 to 5798 touches piece 2
    // and then piece 0.
    for (int lap = 0; lap < 2; ++lap)
      for (int i = 0; i < nPieces; ++i) {
        const long long s = aOffset[i] + lap * nTotal;
        const long long e = aOffset[i + 1] + lap * nTotal;
        if (e > a.nPlace && s < nEnd) aTouched.push_back(i);
      }
    restrictionFragment* pNew = pNewJoinedFragment();
    pNew->nSize_ = (int)(nEnd - a.nPlace);
    pNew->nPositionOrder_ = aChain[aTouched[0]].pFrag->nPositionOrder_;
    for (int i : aTouched) {
      // The joined fragment takes the smallest position order among the pieces it touches.
      pNew->nPositionOrder_ = std::min(pNew->nPositionOrder_, aChain[i].pFrag->nPositionOrder_);
      aChain[i].pFrag->bUsedInCombining_ = true;
    }
    // A fragment lying within one piece keeps that piece's vector flag and the two boundary ends.
    // It is always appended, never returned.
    if (aTouched.size() == 1) {
      pNew->bVectorFragment_ = aChain[aTouched[0]].pFrag->bVectorFragment_;
      setEnd(pNew, 1, a.end);
      setEnd(pNew, 2, b.end);
      aPredictedResFragsBySize_.append(pNew);
      return;
    }
    pNew->bCombinedFragment_ = true;
    std::vector<int> aInsertPieces;
    for (int i : aTouched) {
      const restrictionFragment* p = aChain[i].pFrag;
      if (!p->bVectorFragment_) {
        if (std::find(aInsertPieces.begin(), aInsertPieces.end(), i) == aInsertPieces.end()) aInsertPieces.push_back(i);
      } else if (bJunctionAt(p, 1) && bJunctionAt(p, 2)) {
        // The fragment is marked as holding all of the vector when it touches a vector piece that
        // has junctions at both ends.
        pNew->bAllOfVector_ = true;
      }
    }
    if (aInsertPieces.size() == 1) {
      const int i = aInsertPieces[0];
      const restrictionFragment* pI = aChain[i].pFrag;
      setEnd(pNew, 1, endOf(pI, 1));
      setEnd(pNew, 2, endOf(pI, 2));
      // A boundary end replaces the insert's own end only when that boundary's cut lies in this
      // very piece.
      if (a.nPiece == i) setEnd(pNew, 1, a.end);
      if (b.nPiece == i) setEnd(pNew, 2, b.end);
    } else if (aInsertPieces.size() >= 2) {
      // the later piece gives the left end, the earlier the right end
      const int iEarly = aInsertPieces.front();
      const int iLate = aInsertPieces.back();
      setEnd(pNew, 1, b.nPiece == iLate ? b.end : endOf(aChain[iLate].pFrag, 2));
      setEnd(pNew, 2, a.nPiece == iEarly ? a.end : endOf(aChain[iEarly].pFrag, 1));
    } else {
      setEnd(pNew, 1, a.end);
      setEnd(pNew, 2, b.end);
    }
    // With bReturnLastCombined, each combined fragment is held back and appended only when a later
    // one replaces it. The last one goes back to the caller, which appends it.
    if (bReturnLastCombined) {
      if (pReturned) aPredictedResFragsBySize_.append(pReturned);
      pReturned = pNew;
    } else {
      aPredictedResFragsBySize_.append(pNew);
    }
  };

  // Only a circle with no cuts has no boundaries; a linear chain always has its two outer ends.
  // The whole circle then becomes one fragment of size nTotal.
  if (aBounds.empty()) {
    // a circle without any cut: one fragment of all of it
    boundary whole = {0, -1, startEnd};
    boundary wholeEnd = {nTotal, -1, finalEnd};
    makeFragment(whole, wholeEnd, nTotal);
  } else if (!bCircular) {
    // Boundaries at 0, 298 and 5500 give fragments of 298 and 5202.
    for (size_t n = 0; n + 1 < aBounds.size(); ++n) makeFragment(aBounds[n], aBounds[n + 1], aBounds[n + 1].nPlace);
  } else {
    for (size_t n = 0; n < aBounds.size(); ++n) {
      const bool bWrap = n + 1 == aBounds.size();
      const boundary& b = aBounds[bWrap ? 0 : n + 1];
      // The last cut wraps around to the first plus nTotal. Cuts at 298 and 5400 of 5500 give
      // fragments of 5102 and 398, which together make up the whole circle.
      makeFragment(aBounds[n], b, bWrap ? b.nPlace + nTotal : b.nPlace);
    }
  }
  // This is null unless bReturnLastCombined was set and a fragment spanning a junction was made.
  return pReturned;
}
