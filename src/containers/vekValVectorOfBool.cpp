/*
 * Defines the bit vector's shared masks, its constructor and the messages it throws on a bad
 * index. The base byte vector is given the rounded-up byte count and offset 0, while the bit count
 * and first bit index live in this class's own fields. The inline bit accessors rely on the static
 * masks, which every constructor fills through setMasks.
 */
#include "vekValVectorOfBool.h"

#include <sstream>

#include "vek_exception.h"

// These tables are shared by every instance: entry k has only bit k set, and the clear table holds
// its complement.
unsigned char vekValVectorOfBool::ucSetBitMasks_[8];
unsigned char vekValVectorOfBool::ucClearBitMasks_[8];
bool vekValVectorOfBool::bMasksSet_ = false;

namespace {
long long nBytesFor(int nNumberOfBits) {
  // Rounds up to whole bytes: 9 bits need (9 + 7) / 8 = 2 bytes, and a count of zero or below gets
  // no bytes.
  return nNumberOfBits > 0 ? ((long long)nNumberOfBits + 7) / 8 : 0;
}
}  // namespace

vekValVectorOfBool::vekValVectorOfBool(int nNumberOfBits, int nFirstIndex, const RWCString& soName)
    : vekValVector<unsigned char>(size_t(nBytesFor(nNumberOfBits)), 0, 0, ""),
      nCurrentLength_(nNumberOfBits),
      nOffset_(nFirstIndex),
      soName_(soName) {
  setMasks();
}

void vekValVectorOfBool::setMasks() {
  // Only the first call fills the tables; each later constructor returns here at once.
  if (bMasksSet_) return;
  for (int k = 0; k < 8; ++k) {
    ucSetBitMasks_[k] = (unsigned char)(1u << k);
    ucClearBitMasks_[k] = (unsigned char)~ucSetBitMasks_[k];
  }
  bMasksSet_ = true;
}

void vekValVectorOfBool::outOfBounds(unsigned long nIndex) const {
  std::ostringstream s;
  s << "File 'vekValVectorOfBool', line 75 In vekValVectorOfBool::operator[] ( " << nIndex
    << " ) out of bounds with nCurrentLength_ = " << nCurrentLength_ << " name: " << soName_;
  // Both out-of-bounds reports throw RWInternalError, unlike the InputDataError used by the table
  // faults.
  throw RWInternalError(s.str().c_str());
}

void vekValVectorOfBool::setValueOutOfBounds(unsigned long nIndex, bool bValue) const {
  std::ostringstream s;
  s << "File 'vekValVectorOfBool', line 98 In vekValVectorOfBool::setValue( " << nIndex << ", "
    << (bValue ? 1 : 0) << ") out of bounds with nCurrentLength_ = " << nCurrentLength_
    << " name: " << soName_;
  throw RWInternalError(s.str().c_str());
}
