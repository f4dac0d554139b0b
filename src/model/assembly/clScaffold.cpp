/*
 * Maintains one scaffold's contig chain. It sets the scaffold length from the last contig, writes
 * a short text of abbreviated names with orientation and clone-end markers, and reverses the chain
 * in place. Pairs it creates to fill gaps are owned by the scaffold and deleted with it.
 */
#include "clScaffold.h"

#include "assembly.h"
#include "contig.h"
#include "contigEndPair.h"

clScaffold::clScaffold()
    : aContigs_(0, "clScaffold::aContigs_"),
      aContigIsComplemented_(0, "clScaffold::aContigIsComplemented_"),
      aContigEndPairs_(0, "clScaffold::aContigEndPairs_"),
      aMadePairs_(0, "clScaffold::aMadePairs_") {}

// Only the pairs this scaffold made are deleted; contigs and the other pairs are left alone.
clScaffold::~clScaffold() { aMadePairs_.clearAndDestroy(); }

// Needs at least one contig.
void clScaffold::setScaffoldLength() { nScaffoldLength_ = aContigs_[aContigs_.length() - 1]->nScaffoldEnd_; }

RWCString clScaffold::soGetDescription() {
  RWCString so;
  for (int k = 0; k < aContigs_.length(); ++k) {
    Contig* pContig = aContigs_[k];
    const bool bReversed = pContig->bComplementedInScaffold_;
    // For example, a forward A whose left end is a clone end, followed by a complemented B, gives
    // "E-A-Bc".
    if (k > 0)
      so += "-";
    else if (pContig->bIsThisEndTheEndOfTheClone(bReversed ? nRightGap : nLeftGap))
      so += "E-";
    so += pContig->soGetAbbreviatedName();
    if (bReversed) so += "c";
    // A complemented contig's left end lies on the scaffold's right side, so the ends checked here
    // and above are swapped when bReversed.
    if (k == aContigs_.length() - 1 && pContig->bIsThisEndTheEndOfTheClone(bReversed ? nLeftGap : nRightGap))
      so += "-E";
  }
  return so;
}

void clScaffold::flipScaffold() {
  // The assembly's chain is reversed only when the scaffold has a number and its first contig
  // knows its assembly.
  if (nScaffoldNumber_ != -1 && aContigs_.length() > 0 && aContigs_[0]->pAssembly_)
    aContigs_[0]->pAssembly_->reverseScaffold(nScaffoldNumber_);
  const int n = aContigs_.length();
  for (int i = 0, j = n - 1; i < j; ++i, --j) {
    Contig* p = aContigs_[i];
    aContigs_[i] = aContigs_[j];
    aContigs_[j] = p;
    const bool b = aContigIsComplemented_[i];
    aContigIsComplemented_[i] = aContigIsComplemented_[j];
    aContigIsComplemented_[j] = b;
  }
  // Reversing the order also turns every contig around.
  for (int i = 0; i < n; ++i) aContigIsComplemented_[i] = !aContigIsComplemented_[i];
  std::swap(bLeftEndIsCloneEnd_, bRightEndIsCloneEnd_);
  const int m = aContigEndPairs_.length();
  // Pair k joins contigs k and k + 1, so reversing the pair list keeps each pair between the same
  // two neighbours.
  for (int i = 0, j = m - 1; i < j; ++i, --j) {
    contigEndPair* p = aContigEndPairs_[i];
    aContigEndPairs_[i] = aContigEndPairs_[j];
    aContigEndPairs_[j] = p;
  }
  std::swap(bStartsAtGivenPosition_, bEndsAtGivenPosition_);
  std::swap(nStartPosition_, nEndPosition_);
}

void clScaffold::fixNullContigEndPairPointers() {
  for (int k = 0; k < aContigEndPairs_.length(); ++k) {
    if (aContigEndPairs_[k]) continue;
    // Contig k faces the gap with its right end unless it is complemented, and contig k + 1 faces
    // it with its left end unless it is complemented.
    const int nEndK = aContigIsComplemented_[k] ? nLeftGap : nRightGap;
    // Needs an orientation entry and a contig at k + 1, so there must be fewer pairs than contigs.
    const int nEndNext = aContigIsComplemented_[k + 1] ? nRightGap : nLeftGap;
    contigEndPair* pPair = new contigEndPair(aContigs_[k], aContigs_[k + 1], nEndK, nEndNext);
    aMadePairs_.append(pPair);
    aContigEndPairs_[k] = pPair;
  }
}
