#ifndef RWT2DPTRVECTOR_H
#define RWT2DPTRVECTOR_H

// Range-checked table of pointer slots, nNumberOfX_ wide and nNumberOfY_
// high, x varying fastest. The table does not own what the slots point to.
// Sizes and subscripts are computed in 64 bits.

#include <cstdint>
#include <cstdlib>

#include "rwcstring.h"

namespace vekFaults {
[[noreturn]] void ptrTable2DAllocation(const RWCString& soName, long long nProduct);
[[noreturn]] void ptrTable2DSubscript(const RWCString& soName, int nX, int nY, int nNumberOfX,
                                      int nNumberOfY);
}  // namespace vekFaults

template <class T>
class RWT2DPtrVector {
 public:
  int nNumberOfX_;
  int nNumberOfY_;
  RWCString soName_;
  T** ppArray_;

  RWT2DPtrVector(int nNumberOfX, int nNumberOfY, const RWCString& soName)
      : nNumberOfX_(nNumberOfX), nNumberOfY_(nNumberOfY), soName_(soName), ppArray_(nullptr) {
    long long nProduct = (long long)nNumberOfX * nNumberOfY;
    if (nProduct < 0 || (unsigned long long)nProduct > SIZE_MAX / sizeof(T*))
      vekFaults::ptrTable2DAllocation(soName_, nProduct);
    if (nProduct > 0) {
      ppArray_ = static_cast<T**>(calloc(size_t(nProduct), sizeof(T*)));
      if (!ppArray_) vekFaults::ptrTable2DAllocation(soName_, nProduct);
    }
  }

  RWT2DPtrVector(const RWT2DPtrVector&) = delete;
  RWT2DPtrVector& operator=(const RWT2DPtrVector&) = delete;

  ~RWT2DPtrVector() { free(ppArray_); }

  // Address of slot (nX, nY), through which the pointer is read or stored.
  T** pGetElement(int nX, int nY) {
    if (!(0 <= nX && nX < nNumberOfX_ && 0 <= nY && nY < nNumberOfY_))
      vekFaults::ptrTable2DSubscript(soName_, nX, nY, nNumberOfX_, nNumberOfY_);
    return ppArray_ + (nX + (long long)nY * nNumberOfX_);
  }
};

#endif
