/*
 * Keeps the whole table in one calloc'd block and hands out references by consensus position and
 * thing after checkIfInRange checks both subscripts. Every failure goes to a vekFaults routine
 * that does not return. Copying is deleted, so each object alone frees its block.
 */
#ifndef RWT2DVALVECTOR_H
#define RWT2DVALVECTOR_H

// Range-checked table of numbers: nNumberOfThingsAtEachConsPos_ values at
// each of nNumberOfConsPos_ consensus positions, the first of which is
// nConsPosStart_. Values of one position lie side by side. All sizes and
// subscripts are computed in 64 bits; a table whose element count does not
// fit an int is refused.

#include <climits>
#include <cstdlib>

#include "rwcstring.h"

namespace vekFaults {
[[noreturn]] void table2DAllocation(const RWCString& soName, unsigned long long nPos,
                                    unsigned long long nThings);
[[noreturn]] void table2DRange(const RWCString& soName, int nConsPos, int nThingAtConsPos,
                               int nNumberOfConsPos, int nConsPosStart, int nNumberOfThings);
}  // namespace vekFaults

template <class T>
class RWT2DValVector {
 public:
  int nNumberOfConsPos_;
  int nNumberOfThingsAtEachConsPos_;
  int nConsPosStart_;
  RWCString soName_;
  T* pArray_;
  int nNumberOfElements_;

  RWT2DValVector(unsigned long nNumberOfConsPos, unsigned long nNumberOfThingsAtEachConsPos,
                 int nConsPosStart, const RWCString& soName)
      : nNumberOfConsPos_(0), nNumberOfThingsAtEachConsPos_(0), nConsPosStart_(nConsPosStart),
        soName_(soName), pArray_(nullptr), nNumberOfElements_(0) {
    // Each count is checked against INT_MAX before they are multiplied, so the later int casts
    // cannot truncate; 3,000,000,000 positions is refused here even with zero things.
    if (nNumberOfConsPos > (unsigned long)INT_MAX || nNumberOfThingsAtEachConsPos > (unsigned long)INT_MAX)
      vekFaults::table2DAllocation(soName_, nNumberOfConsPos, nNumberOfThingsAtEachConsPos);
    unsigned long long nProduct =
        (unsigned long long)nNumberOfConsPos * (unsigned long long)nNumberOfThingsAtEachConsPos;
    // The product needs its own check: 50,000 positions by 50,000 things gives 2,500,000,000,
    // above INT_MAX, though each count fits.
    if (nProduct > (unsigned long long)INT_MAX)
      vekFaults::table2DAllocation(soName_, nNumberOfConsPos, nNumberOfThingsAtEachConsPos);
    // A zero product leaves pArray_ null; every access then fails the range check, since one of
    // the two counts is zero.
    if (nProduct > 0) {
      pArray_ = static_cast<T*>(calloc(size_t(nProduct), sizeof(T)));
      if (!pArray_) vekFaults::table2DAllocation(soName_, nNumberOfConsPos, nNumberOfThingsAtEachConsPos);
    }
    nNumberOfConsPos_ = int(nNumberOfConsPos);
    nNumberOfThingsAtEachConsPos_ = int(nNumberOfThingsAtEachConsPos);
    nNumberOfElements_ = int(nProduct);
  }

  RWT2DValVector(const RWT2DValVector&) = delete;
  RWT2DValVector& operator=(const RWT2DValVector&) = delete;

  ~RWT2DValVector() { free(pArray_); }

  void checkIfInRange(int nConsPos, int nThingAtConsPos) const {
    // The last position is computed in 64 bits so that nConsPosStart_ + nNumberOfConsPos_ - 1
    // cannot overflow an int; with start 10 and 5 positions, positions 10 through 14 pass.
    if (!((long long)nConsPosStart_ <= nConsPos &&
          (long long)nConsPos <= (long long)nConsPosStart_ + nNumberOfConsPos_ - 1 &&
          0 <= nThingAtConsPos && nThingAtConsPos < nNumberOfThingsAtEachConsPos_))
      vekFaults::table2DRange(soName_, nConsPos, nThingAtConsPos, nNumberOfConsPos_, nConsPosStart_,
                              nNumberOfThingsAtEachConsPos_);
  }

  T& operator()(int nConsPos, int nThingAtConsPos) {
    checkIfInRange(nConsPos, nThingAtConsPos);
    // With start 10 and 4 things per position, (12, 3) gives 3 + (12 - 10) * 4 = 11.
    long long nIndex = nThingAtConsPos + ((long long)nConsPos - nConsPosStart_) * nNumberOfThingsAtEachConsPos_;
    return pArray_[nIndex];
  }
};

#endif
