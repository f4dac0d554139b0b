#ifndef CONTIGVIEW_H
#define CONTIGVIEW_H

// The reads of a contig that overlap a stretch of padded positions, in
// display order (a read's index is its line), with the strand counts, the
// widest read prefix, how the list is sorted and, when the protein
// translation is shown, the three frames' amino acids over the stretch.
// Views are made by Contig::pGetContigView; whoever gets one owns it.

#include <memory>

#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"

class Contig;
class LocatedFragment;

class ContigView {
 public:
  int nStartConsPos_;
  int nEndConsPos_;
  int nForFrags_;
  int nRevFrags_;
  RWTPtrOrderedVector<LocatedFragment> dapLocatedFragment_;
  // Entries 1..3: the amino acids of frames 1..3 (or -1..-3 for the bottom
  // strand) in consensus order, and for each the padded position of its
  // codon's middle base minus nStartConsPos_. Entry 0 is unused. Null while
  // no translation is shown. Copies of a view share them, and the last
  // holder frees them.
  std::shared_ptr<RWTValOrderedVector<char>> apProteinTranslationArray_[4];
  std::shared_ptr<RWTValOrderedVector<int>> apProteinTranslationScreenCharXArray_[4];
  int nMaxCharsOfReadPrefix_;
  Contig* pContig_;
  char cHowSorted_;  // 'u' unsorted; 'a', 's', 'f' whole-view orders; 'q', 'b', 'm' at a position
  int nSortedAtConsPos_;

  // An empty view of the stretch; the translation is filled here when it
  // is shown.
  ContigView(Contig* pContig, int nStartConsPos, int nEndConsPos);
  // A copy has the stretch, the contig, the reads in the same order and the
  // same amino-acid vectors; not the counts, the prefix width or the sort
  // state. Assignment appends the source's reads to the list it has.
  ContigView(const ContigView& view);
  ContigView& operator=(const ContigView& view);

  int nGetNumberOfFragments() const { return dapLocatedFragment_.length(); }
  LocatedFragment* pLocatedFragmentGet(int nIndex) const;
  // The read's line (first match from the top), or -1.
  int nWhatLineIsReadOn(LocatedFragment* pLocFrag) const;

  // The whole-view order the settings choose: by the read-order file, by
  // name, or by strand then left end.
  void sortReads();
  void sortReadsByFile();
  bool bIsSortedAlphabetically() const;
  bool bIsSortedByStrandAndLeftEnd() const;
  bool bIsSortedByFileOrder() const;

  // The orders at a padded position: the setting's choice, or one of the
  // three directly.
  void maybeSortReadsAtCursor(int nConsPos);
  void sortReadsByQualityAtConsPos(int nConsPos);
  void sortReadsByBaseAtConsPos(int nConsPos);
  void sortReadsByBamThenBaseAtConsPos(int nConsPos);

  // The text the window shows for the current order.
  RWCString soGetHowReadsAreSorted() const;

 private:
  void fillProteinTranslation();
  // Puts the reads in the order of the indices.
  void rearrange(const int* aIndex);
};

int nCmpLocatedFragmentAlphabetically(const LocatedFragment* p1, const LocatedFragment* p2);
int nCmpLocatedFragmentByStrandAndLeftEnd(const LocatedFragment* p1, const LocatedFragment* p2);
int nCmpLocatedFragmentByFileOrder(const LocatedFragment* p1, const LocatedFragment* p2);

// A base's quality as the sorts weigh it: 98 (edited low) counts 0 and 99
// (edited high) counts 60.
int nEffectiveQualityForSorting(unsigned char ucQuality);

#endif
