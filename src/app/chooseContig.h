#ifndef CHOOSECONTIG_H
#define CHOOSECONTIG_H

// The data behind the main window's lists: one entry per read of the
// assembly (or per read whose name matches a pattern), sorted by read name,
// and the mapping from a 1-based list position back to the contig or read
// the user picked. Row k of the contig list is the assembly's contig k.

#include "fragmentAndContig.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class Assembly;
class Contig;
class LocatedFragment;

class ChooseContig {
 public:
  RWTPtrOrderedVector<FragmentAndContig> daFragmentAndContig_;
  Assembly* pAssembly_ = nullptr;
  int nNumberOfReadsMatchingPattern_ = 0;
  bool bNumberOfReadsMatchingPatternKnown_ = false;
  bool bTooManyReadsToList_ = false;
  RWCString soPattern_;

  // An empty pattern stands for every read.
  ChooseContig(Assembly* pAssembly, const RWCString& soPattern);
  ~ChooseContig();
  ChooseContig(const ChooseContig&) = delete;
  ChooseContig& operator=(const ChooseContig&) = delete;

  // Counts the reads whose name contains a match of the pattern (an
  // unanchored POSIX extended expression).
  int nGetNumberOfReadsMatchingPattern();
  // Makes the entries, sorted by read name. With bLimitNumberOfReads, an
  // assembly with more reads than the read-list setting gets no entries and
  // bTooManyReadsToList_; the limit is for the full list only.
  void fillThyself(bool bLimitNumberOfReads);
  // The contig (and for the read list the read) at a 1-based position.
  void getChosenContig(int nPosition, bool bIsRead, Contig*& pContig,
                       LocatedFragment*& pLocFrag);

  int nGetNumberOfEntries() const { return daFragmentAndContig_.length(); }
};

// The number of reads in all contigs of the assembly.
long lCountReadsOfAssembly(Assembly* pAssembly);

#endif
