#ifndef FRAGMENTANDCONTIG_H
#define FRAGMENTANDCONTIG_H

#include "rwcstring.h"
#include "vek_exception.h"

class Contig;
class LocatedFragment;

// One entry of a read list: the read's name and its contig's name, copied
// when the entry is made (a later renaming does not change the entry), and
// the two objects themselves (not owned). Entries order by read name.
class FragmentAndContig {
 public:
  RWCString soFragmentName_;
  RWCString soContigName_;
  Contig* pContig_ = nullptr;
  LocatedFragment* pLocatedFragment_ = nullptr;

  // Made from a placed read, which must belong to a contig. (A template,
  // so that this layer needs only the names of the read's members.)
  template <class PlacedRead>
  explicit FragmentAndContig(PlacedRead* pLocFrag)
      : soFragmentName_(pLocFrag->soGetName()), pLocatedFragment_(pLocFrag) {
    VEK_ASSERT(pLocFrag->pContig_ != nullptr);
    pContig_ = pLocFrag->pContig_;
    soContigName_ = pLocFrag->pContig_->soGetName();
  }

  bool operator<(const FragmentAndContig& other) const {
    return soFragmentName_ < other.soFragmentName_;
  }
  bool operator==(const FragmentAndContig& other) const {
    return soFragmentName_ == other.soFragmentName_;
  }
};

#endif
