// The digest computation behind a "Display Digests" window: every chosen
// enzyme cuts the chosen scaffolds and the vector, and each digest's
// partial fragments are joined and paired with the gel.

#include "displayDigest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "assembly.h"
#include "clScaffold.h"
#include "modelParameters.h"
#include "pointerVectorSort.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

displayDigest::displayDigest()
    : aDigest_(8, "guiDisplayDigest::aDigest_"),
      aSelectedEnzymeNames_(8, ""),
      aSelectedEnzymeBases_(8, "") {}

// aDigest_ owns its digests. Each one is deleted, last first, and the length is then set to zero
// so the vector keeps no pointer to freed memory.
displayDigest::~displayDigest() {
  for (int n = aDigest_.length() - 1; n >= 0; --n) delete aDigest_[n];
  aDigest_.nCurrentLength_ = 0;
}

// Only copies the dialog's choices; nothing is computed here. The names and bases vectors run in
// parallel: entry k of the names is the enzyme whose site string is entry k of the bases.
// createListOfDigestForOneEnzyme and searchAllEnzymes read both later, so this call comes first.
void displayDigest::setChoices(const RWTValOrderedVector<RWCString>& aEnzymeNames,
                               const RWTValOrderedVector<RWCString>& aEnzymeBases, bool bDigestPartOfClone,
                               const RWCString& soContigMap, int nLeftmostContigStartPos,
                               int nRightmostContigEndPos) {
  aSelectedEnzymeNames_ = aEnzymeNames;
  aSelectedEnzymeBases_ = aEnzymeBases;
  bDigestPartOfClone_ = bDigestPartOfClone;
  soContigMap_ = soContigMap;
  nLeftmostContigStartPos_ = nLeftmostContigStartPos;
  nRightmostContigEndPos_ = nRightmostContigEndPos;
}

// Runs over the bases vector and indexes the names with the same k, so the names need at least as
// many entries. A second call appends a second set of digests rather than replacing the first.
// Each digest keeps a pointer back to this window model.
void displayDigest::createListOfDigestForOneEnzyme() {
  for (int k = 0; k < aSelectedEnzymeBases_.length(); ++k) {
    digestForOneEnzyme* pDigest = new digestForOneEnzyme;
    pDigest->soEnzymeName_ = aSelectedEnzymeNames_[k];
    pDigest->soEnzymeBases_ = aSelectedEnzymeBases_[k];
    pDigest->pGuiDisplayDigest_ = this;
    aDigest_.append(pDigest);
  }
}

void displayDigest::searchAllEnzymes(Assembly* pAssembly) {
  // When the whole assembly is digested rather than a part of the clone, contig order and
  // orientation are worked out before any scaffold is built below.
  if (!bDigestPartOfClone_ && pAssembly) pAssembly->figureOutContigOrderAndOrientation();
  for (int nEnzyme = 0; nEnzyme < aSelectedEnzymeBases_.length(); ++nEnzyme) {
    digestForOneEnzyme* pDigest = nullptr;
    // Takes the first digest whose name matches, so two selections under one name both reach that
    // same first digest.
    for (int n = 0; n < aDigest_.length() && !pDigest; ++n)
      if (aDigest_[n]->soEnzymeName_ == aSelectedEnzymeNames_[nEnzyme]) pDigest = aDigest_[n];
    // Fails when createListOfDigestForOneEnzyme has not made a digest for this name, or when the
    // digest's site string differs from the one selected.
    if (!pDigest) throwFailedAssertion("guiDisplayDigest", __LINE__, "pDigest");
    if (!(pDigest->soEnzymeBases_ == aSelectedEnzymeBases_[nEnzyme]))
      throwFailedAssertion("guiDisplayDigest", __LINE__, "pDigest->soEnzymeBases_ == aSelectedEnzymeBases_[ nEnzyme ]");

    // The site tables get one slot more than the site length. Both the normal path and the
    // exception path free them through deleteSiteTables.
    RWCString soName = "aIndexedByEnzymeBases " + pDigest->soEnzymeName_;
    RWTPtrOrderedVector<unsigned char> aIndexedByEnzymeBases(pDigest->soEnzymeBases_.length() + 1, soName.data());
    makeSiteTables(pDigest->soEnzymeBases_, aIndexedByEnzymeBases);
    try {
      // Only the by-size list is emptied. The partial and complete fragment lists are appended to.
      // nPositionOrder runs on across every scaffold and then the vector, so vector fragments are
      // numbered after all insert fragments.
      pDigest->aPredictedResFragsBySize_.nCurrentLength_ = 0;
      int nPositionOrder = 0;
      // Part of the clone: scaffolds are built from the user's contig map between the leftmost
      // start and the rightmost end. aScaffolds owns them and destroys them on both the normal
      // path and the exception path.
      if (pAssembly && bDigestPartOfClone_) {
        RWTPtrOrderedVector<clScaffold> aScaffolds(4, "guiDisplayDigest scaffolds");
        aScaffolds.fGrowthFactor_ = 1;
        RWCString soWarning;
        pAssembly->createScaffoldsFromUserContigMap(soContigMap_, nLeftmostContigStartPos_, nRightmostContigEndPos_,
                                                    &aScaffolds, soWarning);
        try {
          for (int s = 0; s < aScaffolds.length(); ++s) {
            pAssembly->getRestrictionFragmentsForOneScaffold(
                aIndexedByEnzymeBases, pDigest->aPredictedRestrictionFragmentsNotEndingAtVectorInsertJunction_,
                pDigest->aPredictedInsertRestrictionFragmentsEndingAtVectorInsertJunction_, aScaffolds[s],
                nPositionOrder);
            fprintf(stderr, "# of predicted fragments = %d and %d\n",
                    pDigest->aPredictedRestrictionFragmentsNotEndingAtVectorInsertJunction_.length(),
                    pDigest->aPredictedInsertRestrictionFragmentsEndingAtVectorInsertJunction_.length());
          }
        } catch (...) {
          aScaffolds.clearAndDestroy();
          throw;
        }
        aScaffolds.clearAndDestroy();
      } else if (pAssembly) {
        // Whole assembly: one scaffold per scaffold start contig, each built, cut and deleted
        // before the next, also when the cut throws.
        for (int n = 0; n < pAssembly->apScaffoldStartContigs_.length(); ++n) {
          clScaffold* pScaffold = pAssembly->pCreateScaffold(n);
          try {
            pAssembly->getRestrictionFragmentsForOneScaffold(
                aIndexedByEnzymeBases, pDigest->aPredictedRestrictionFragmentsNotEndingAtVectorInsertJunction_,
                pDigest->aPredictedInsertRestrictionFragmentsEndingAtVectorInsertJunction_, pScaffold,
                nPositionOrder);
          } catch (...) {
            delete pScaffold;
            throw;
          }
          delete pScaffold;
        }
      }
      // The vector is cut last, with the same position counter and the same complete-fragment list
      // as the insert.
      getVectorFragments(aIndexedByEnzymeBases, pDigest->aPredictedRestrictionFragmentsNotEndingAtVectorInsertJunction_,
                         pDigest->aPredictedVectorRestrictionFragmentsEndingAtVectorInsertJunction_, nPositionOrder,
                         pDigest->bEnzymeDoesNotCutVector_);
      if (pDigest->bEnzymeDoesNotCutVector_)
        fprintf(stderr, "enzyme %s does not cut vector\n", pDigest->soEnzymeName_.data());
    } catch (...) {
      deleteSiteTables(aIndexedByEnzymeBases);
      throw;
    }
    deleteSiteTables(aIndexedByEnzymeBases);
    // Runs after the site tables are freed and uses the current vector orientation.
    // userPushedComplVector repeats it when that orientation changes.
    pDigest->processingAfterFindingAllPartialFragments(bComplementVector_);
  }
}

// Example with L = 10 and cuts at 3 and 7. The first fragment runs from the junction at 1 to 3,
// has size 3 and goes to the partial list. The second runs from 3 to 7, has size 4 and is
// complete. The last runs from 7 to the junction at L - 1 = 9, has size 10 - 7 = 3 and is partial.
// With no cuts, one partial fragment of size L spans junction to junction. The sizes always add up
// to L.
void displayDigest::getVectorFragments(const RWTPtrOrderedVector<unsigned char>& aIndexedByEnzymeBases,
                                       RWTPtrOrderedVector<restrictionFragment>& aCompleteFragments,
                                       RWTPtrOrderedVector<restrictionFragment>& aPartialVectorFragments,
                                       int& nPositionOrder, bool& bEnzymeDoesNotCutVector) {
  const int L = soVector_.length();
  std::vector<int> aCuts;
  restrictionSiteFinder finder(aIndexedByEnzymeBases);
  // A site of length zero is not searched, so the enzyme counts as not cutting the vector.
  if (finder.nSiteLength() > 0) finder.findStarts(soVector_.data(), L, aCuts);
  bEnzymeDoesNotCutVector = aCuts.empty();

  // Each new fragment takes the next position number and advances the shared counter.
  auto pNewVectorFragment = [&]() {
    restrictionFragment* p = new restrictionFragment;
    p->bVectorFragment_ = true;
    p->cActualOrPredictedFragment_ = restrictionFragment::PREDICTED_FRAGMENT;
    p->nPositionOrder_ = nPositionOrder++;
    return p;
  };
  for (size_t j = 0; j < aCuts.size(); ++j) {
    restrictionFragment* p = pNewVectorFragment();
    if (j == 0) {
      p->fragLeft_ = restrictionFragment::VECTOR_INSERT_JUNCTION;
      p->nPosLeft_ = 1;
      p->nSize_ = aCuts[0];
    } else {
      p->fragLeft_ = restrictionFragment::CUT_SITE_IN_VECTOR;
      p->nPosLeft_ = aCuts[j - 1];
      p->nSize_ = aCuts[j] - aCuts[j - 1];
    }
    p->fragRight_ = restrictionFragment::CUT_SITE_IN_VECTOR;
    p->nPosRight_ = aCuts[j];
    if (j == 0)
      aPartialVectorFragments.append(p);
    else
      aCompleteFragments.append(p);
  }
  restrictionFragment* p = pNewVectorFragment();
  p->fragRight_ = restrictionFragment::VECTOR_INSERT_JUNCTION;
  p->nPosRight_ = L - 1;
  if (aCuts.empty()) {
    p->fragLeft_ = restrictionFragment::VECTOR_INSERT_JUNCTION;
    p->nPosLeft_ = 1;
    p->nSize_ = L;
  } else {
    p->fragLeft_ = restrictionFragment::CUT_SITE_IN_VECTOR;
    p->nPosLeft_ = aCuts.back();
    p->nSize_ = L - aCuts.back();
  }
  aPartialVectorFragments.append(p);
}

void displayDigest::changeCurrentlyDisplayedDigest(digestForOneEnzyme* pDigest) {
  // The digest is set before showCurrentDigest runs, so an override sees the new one.
  pCurrentDigest_ = pDigest;
  showCurrentDigest();
}

void displayDigest::userChangedEnzyme(int nIndex) {
  // An index outside aDigest_ raises a failed assertion, not an out-of-range access.
  if (nIndex < 0 || nIndex >= aDigest_.length()) throwFailedAssertion("guiDisplayDigest", __LINE__, "nIndex != RW_NPOS");
  changeCurrentlyDisplayedDigest(aDigest_[nIndex]);
}

void displayDigest::userPushedComplVector() {
  // The flag flips first, and only then is every digest processed again with the new orientation.
  // Only after that is the change shown.
  bComplementVector_ = !bComplementVector_;
  for (int n = 0; n < aDigest_.length(); ++n) aDigest_[n]->processingAfterFindingAllPartialFragments(bComplementVector_);
  showComplementedVector();
}

// Gives null when no digest is on show. bSortByPosition_ picks the list sorted by consensus
// position over the one sorted by size.
arrayOfRestrictionFragments* displayDigest::pGetPredictedFragmentsArray() {
  if (!pCurrentDigest_) return nullptr;
  return bSortByPosition_ ? &pCurrentDigest_->aPredictedResFragsByConsPos_ : &pCurrentDigest_->aPredictedResFragsBySize_;
}

void displayDigest::createProblemList(RWTPtrOrderedVector<restrictionFragment>* pProblemList) {
  if (!pCurrentDigest_) return;
  // The cast gives both list pointers one type so they fit one initializer list. The predicted
  // fragments are scanned before the actual ones.
  for (auto* pList : {static_cast<RWTPtrOrderedVector<restrictionFragment>*>(&pCurrentDigest_->aPredictedResFragsBySize_),
                      &pCurrentDigest_->aActualRestrictionFragments_})
    for (int n = 0; n < pList->length(); ++n) {
      restrictionFragment* p = (*pList)[n];
      if (p->bIsProblemFragment()) pProblemList->append(p);
    }
  // Entries already in pProblemList are sorted along with the new ones. The stable sort keeps
  // equal sizes in their order, so a predicted fragment stays ahead of an actual one of the same
  // size. The loop after it throws if any neighbour is still smaller than the one that follows.
  stableSortPointerVector(*pProblemList,
                          [](const restrictionFragment* a, const restrictionFragment* b) { return a->nSize_ > b->nSize_; });
  for (int n = 0; n + 1 < pProblemList->length(); ++n)
    if ((*pProblemList)[n]->nSize_ < (*pProblemList)[n + 1]->nSize_)
      throw InputDataError("qsort failed in guiDisplayDigest::createProblemList since (*pProblemList)[ " +
                           RWCString((long)n) + " ]->nSize_ = " + RWCString((long)(*pProblemList)[n]->nSize_) +
                           " < (*pProblemList)[ " + RWCString((long)(n + 1)) + " ]->nSize_ = " +
                           RWCString((long)(*pProblemList)[n + 1]->nSize_));
}

// Visits the complete, both partial and the joined lists of every digest. The by-size, by-position
// and actual lists are not walked here.
void displayDigest::forgetContig(const Contig* pContig) {
  for (int d = 0; d < aDigest_.length(); ++d) {
    digestForOneEnzyme* pDigest = aDigest_[d];
    for (auto* pList : {&pDigest->aPredictedRestrictionFragmentsNotEndingAtVectorInsertJunction_,
                        &pDigest->aPredictedInsertRestrictionFragmentsEndingAtVectorInsertJunction_,
                        &pDigest->aPredictedVectorRestrictionFragmentsEndingAtVectorInsertJunction_,
                        &pDigest->aFragmentsMadeByJoining_})
      for (int n = 0; n < pList->length(); ++n) (*pList)[n]->forgetContig(pContig);
  }
}
