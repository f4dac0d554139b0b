#ifndef BASESANDQUALITIESANDPEAKS_H
#define BASESANDQUALITIESANDPEAKS_H

// One read of the SFF conversion: its bases, one quality and one trace peak
// position per base, its name, the 1-based clip range of the part that is
// written and the largest index of its trace. The peak positions are kept
// as 16-bit values while every value fits ('l'), else as 32-bit values
// ('b').

#include "rwcstring.h"
#include "rwtvalorderedvector.h"

class basesAndQualitiesAndPeaks {
 public:
  RWCString soBases_;
  RWTValOrderedVector<unsigned char> aQualities_;
  RWTValOrderedVector<int>* pBigPeakPositions_ = nullptr;
  RWTValOrderedVector<short>* pLittlePeakPositions_ = nullptr;
  char cWhichPeakPositionsAreUsed_ = ' ';
  RWCString soReadName_;
  int n1ClipLeft_ = 0;
  int n1ClipRight_ = 0;
  int nTraceArrayMaxIndex_ = 0;

  basesAndQualitiesAndPeaks() = default;
  ~basesAndQualitiesAndPeaks();
  basesAndQualitiesAndPeaks(const basesAndQualitiesAndPeaks&) = delete;
  basesAndQualitiesAndPeaks& operator=(const basesAndQualitiesAndPeaks&) = delete;

  // 16-bit values when bLittleAllowed and nLargestValue is below 32757.
  void createPointPosArray(bool bLittleAllowed, int nLargestValue, unsigned long nCapacity, bool bSetLength);
  void createPointPosArray2(char cWhich, unsigned long nCapacity, bool bSetLength);
  void appendPointPos(int nPos);
  // The positions of nLength bases of pBigRead from n0Start, unchanged.
  void setPointPosArraySubstring(const basesAndQualitiesAndPeaks* pBigRead, int n0Start, int nLength);
  int nGetPointPos(int n0Pos) const;
  // Bases, qualities and positions of the other strand: the positions are
  // reversed and each p becomes nTraceArrayMaxIndex_ - p.
  void reverseComplementThyself();
};

#endif
