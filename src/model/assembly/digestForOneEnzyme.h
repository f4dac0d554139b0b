#ifndef DIGESTFORONEENZYME_H
#define DIGESTFORONEENZYME_H

// Everything known about one enzyme's digest of the clone: the predicted
// fragments as the cut-site search delivers them (whole ones, and the
// partial insert and vector fragments that end at a vector/insert
// junction), the fragments measured on the gel, and the final predicted
// fragments after the partial ones are joined across the junctions and
// paired with the measured ones.

#include "restrictionFragment.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class displayDigest;
class restrictionSiteFinder;

class digestForOneEnzyme {
 public:
  // owned
  RWTPtrOrderedVector<restrictionFragment> aPredictedRestrictionFragmentsNotEndingAtVectorInsertJunction_;
  RWTPtrOrderedVector<restrictionFragment> aPredictedInsertRestrictionFragmentsEndingAtVectorInsertJunction_;
  RWTPtrOrderedVector<restrictionFragment> aPredictedVectorRestrictionFragmentsEndingAtVectorInsertJunction_;
  bool bEnzymeDoesNotCutVector_ = false;
  // owned; largest first once read
  RWTPtrOrderedVector<restrictionFragment> aActualRestrictionFragments_;
  // the final predicted fragments, largest first, and the same by position
  // along the clone; not owning
  arrayOfRestrictionFragments aPredictedResFragsBySize_;
  arrayOfRestrictionFragments aPredictedResFragsByConsPos_;
  RWCString soEnzymeName_;
  RWCString soEnzymeBases_;
  int nMaxGelPosition_ = 0;
  displayDigest* pGuiDisplayDigest_ = nullptr;
  int nEnzymeLine_ = -1;

  // Fragments made by joining partial fragments (combined ones and the
  // pieces a site across a junction cuts off); owned, and renewed by each
  // run of the processing.
  RWTPtrOrderedVector<restrictionFragment> aFragmentsMadeByJoining_;
  // Counts the runs of the processing, so that a list made before a later
  // run can tell that its joined fragments are gone.
  int nProcessingRun_ = 0;

  digestForOneEnzyme();
  ~digestForOneEnzyme();
  digestForOneEnzyme(const digestForOneEnzyme&) = delete;
  digestForOneEnzyme& operator=(const digestForOneEnzyme&) = delete;

  void processingAfterFindingAllPartialFragments(bool bComplementVector);
  void dealWithPartialFragments(bool bComplementVector);
  void combineFragments(restrictionFragment* pInsertFragment, int nWhichEndOfInsert, int nWhichEndOfVector,
                        restrictionFragment*& pCombined);
  void combineFragments2(restrictionFragment* pInsertFragment, restrictionFragment* pVectorFragment,
                         restrictionFragment*& pCombined);
  void combineRemainingVectorAndInsertPartialFragments(bool bComplementVector);
  void relatePredictedAndActualFragments();

  // Replaces the measured fragments by new ones of these sizes, largest
  // first, each at its gel position.
  void setActualFragmentSizes(const std::vector<int>& aSizes);

  // One piece of a chain of partial fragments joined at junctions: the
  // fragment, whether it lies in the vector, the ends of it that face the
  // previous and the next piece (1 left, 2 right, 0 none) and, for vector,
  // whether it is read reverse-complemented.
  struct chainPiece {
    restrictionFragment* pFrag;
    int nEndBefore;
    int nEndAfter;
    bool bReversed;
  };

 private:
  bool bComplementVector_ = false;  // of the processing under way

  restrictionFragment* pNewJoinedFragment();
  // Cuts a chain of partial fragments, read in the scaffold's direction, at
  // every site that spans one of its junctions (and, for a circular chain,
  // the junction of its last piece with its first) and appends the
  // resulting fragments to the final list; returns the last fragment made
  // that holds a junction, when bReturnInsteadOfAppending asks for it.
  restrictionFragment* pCutChain(const std::vector<chainPiece>& aChain, bool bCircular, bool bReturnLastCombined);
  // The vector end (1 or 2) an uncut vector joins to the given insert end,
  // by the orientation of the processing under way.
  int nVectorEndForInsertEnd(int nInsertEnd) const;
};

#endif
