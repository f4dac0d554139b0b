#ifndef DISPLAYDIGEST_H
#define DISPLAYDIGEST_H

// The model behind one "Display Digests" window: for every enzyme the user
// chose, the predicted fragments of the clone (the chosen contigs, joined in
// the chosen order and orientation, plus the cloning vector) beside the
// fragment sizes measured on a gel. The window's widgets and drawing are in
// the layers above (digestWindow, guiDisplayDigest); they learn of changes
// through the virtual operations. The application keeps open windows in its
// list of digest windows, where the assembly view reads their digests.

#include "digestForOneEnzyme.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"

class Assembly;
class Contig;

class displayDigest {
 public:
  // one digest per selected enzyme, in the order of the names; owned
  RWTPtrOrderedVector<digestForOneEnzyme> aDigest_;
  digestForOneEnzyme* pCurrentDigest_ = nullptr;
  RWCString soVector_;
  RWCString soComplementedVector_;
  RWTValOrderedVector<RWCString> aSelectedEnzymeNames_;
  RWTValOrderedVector<RWCString> aSelectedEnzymeBases_;
  bool bDigestPartOfClone_ = false;
  RWCString soContigMap_;
  int nLeftmostContigStartPos_ = 0;
  int nRightmostContigEndPos_ = 0;
  bool bComplementVector_ = false;
  // the "position" toggle of "Sort by:"
  bool bSortByPosition_ = false;

  displayDigest();
  virtual ~displayDigest();
  displayDigest(const displayDigest&) = delete;
  displayDigest& operator=(const displayDigest&) = delete;

  // Stores what the set-up dialog chose (the first part of making the
  // window).
  void setChoices(const RWTValOrderedVector<RWCString>& aEnzymeNames,
                  const RWTValOrderedVector<RWCString>& aEnzymeBases, bool bDigestPartOfClone,
                  const RWCString& soContigMap, int nLeftmostContigStartPos, int nRightmostContigEndPos);
  // One new digest per selected enzyme, appended to aDigest_.
  void createListOfDigestForOneEnzyme();

  // The cut-site search of every enzyme over the scaffolds of the assembly
  // and the vector, then the processing of each digest.
  void searchAllEnzymes(Assembly* pAssembly);
  // Cuts the vector, taken as a linear sequence.
  void getVectorFragments(const RWTPtrOrderedVector<unsigned char>& aIndexedByEnzymeBases,
                          RWTPtrOrderedVector<restrictionFragment>& aCompleteFragments,
                          RWTPtrOrderedVector<restrictionFragment>& aPartialVectorFragments, int& nPositionOrder,
                          bool& bEnzymeDoesNotCutVector);

  // Shows the digest (the window then redraws: showCurrentDigest).
  void changeCurrentlyDisplayedDigest(digestForOneEnzyme* pDigest);
  void userChangedEnzyme(int nIndex);
  // Toggles the vector's orientation and joins every digest's partial
  // fragments again.
  void userPushedComplVector();
  // The predicted fragments of the digest on show in list order.
  arrayOfRestrictionFragments* pGetPredictedFragmentsArray();
  // The contig is leaving the assembly: no fragment keeps a pointer to it.
  void forgetContig(const Contig* pContig);
  // Appends the problem fragments of the digest on show, largest first.
  void createProblemList(RWTPtrOrderedVector<restrictionFragment>* pProblemList);

  // Scrolls the gel to the fragment and marks it; brings the window to the
  // front (the assembly view's way to a fragment).
  virtual void highlightFragment(restrictionFragment*) {}
  virtual void raiseWindow() {}

 protected:
  // Called when another digest is on show, and after the vector's
  // orientation changed.
  virtual void showCurrentDigest() {}
  virtual void showComplementedVector() {}
};

#endif
