#ifndef VEKVALVECTOROFBOOL_H
#define VEKVALVECTOROFBOOL_H

// Fixed-length vector of bits, eight to a byte, indexed from an offset: the
// bit for index i is bit (d mod 8) of byte d / 8, where d = i - nOffset_.

#include "rwcstring.h"
#include "vekValVector.h"

class vekValVectorOfBool : public vekValVector<unsigned char> {
 public:
  int nCurrentLength_;  // number of bits (the byte vector's own length counts bytes)
  int nOffset_;         // index of the first bit
  RWCString soName_;

  static unsigned char ucSetBitMasks_[8];
  static unsigned char ucClearBitMasks_[8];
  static bool bMasksSet_;

  vekValVectorOfBool(int nNumberOfBits, int nFirstIndex, const RWCString& soName);

  bool operator[](unsigned long nIndex) const {
    unsigned long nBit = nIndex - (unsigned long)(long)nOffset_;
    if (nBit >= nBitCount()) outOfBounds(nIndex);
    return (pArray_[nBit / 8] & ucSetBitMasks_[nBit % 8]) != 0;
  }

  void setValue(unsigned long nIndex, bool bValue) {
    unsigned long nBit = nIndex - (unsigned long)(long)nOffset_;
    if (nBit >= nBitCount()) setValueOutOfBounds(nIndex, bValue);
    if (bValue)
      pArray_[nBit / 8] |= ucSetBitMasks_[nBit % 8];
    else
      pArray_[nBit / 8] &= ucClearBitMasks_[nBit % 8];
  }

  static void setMasks();

 private:
  unsigned long nBitCount() const { return nCurrentLength_ > 0 ? (unsigned long)nCurrentLength_ : 0; }
  [[noreturn]] void outOfBounds(unsigned long nIndex) const;
  [[noreturn]] void setValueOutOfBounds(unsigned long nIndex, bool bValue) const;
};

#endif
