#ifndef SEQUENCE_H
#define SEQUENCE_H

// A padded sequence: bases with qualities (pads are '*'), a name and,
// optionally, the trace peak position of every padded base. Positions are
// 1-based; padded position n is the n-th element, unpadded position n the
// n-th element that is not a pad.

#include "ntide.h"
#include "rwcstring.h"
#include "rwtvalorderedvector.h"

const int nFastaMaxLineLen = 50;
const double dQuality13AmountToSubtractFrom = 0.05;

class Sequence : public VEKValOrderedOffsetVector<Ntide> {
 public:
  int nTraceArrayMinIndex_;
  int nTraceArrayMaxIndex_;
  char cWhichPeakPositionsAreUsed_;
  RWTValOrderedVector<int>* pBigPeakPositions_;
  RWTValOrderedVector<short>* pLittlePeakPositions_;
  RWCString soName_;

  Sequence();
  explicit Sequence(const RWCString& soName);
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  // The peak array is owned.
  virtual ~Sequence();

  // access
  Ntide& ntideGet(int nPadded) { return (*this)[nPadded]; }
  const Ntide ntideGet(int nPadded) const { return (*this)[nPadded]; }
  // all the bases at once: padded position n is element n - 1
  const Ntide* pNtides() const { return pArray_; }
  int nGetStartIndex() const { return 1; }
  int nGetEndIndex() const { return length(); }
  int nGetPaddedSeqLength() const { return length(); }
  const RWCString& soGetName() const { return soName_; }
  virtual int nGetUnpaddedSeqLength();

  // building
  void setSequence(RWCString& soBases);
  void setSequence2(char* szBases, int nNumberOfBases);
  void setSequence3(char* szBases, int nLength);
  void makeASequenceOfNs(int n);
  void appendNtide(const Ntide& nt);
  void insertNtideAtPos(const Ntide& nt, int nPos);

  // positions
  int nUnpaddedIndex(int nPaddedPos) const;
  int nPaddedIndex(int nUnpaddedPos) const;
  int nComplementPaddedIndex(int nPadded) const;
  int nComplementUnpaddedIndex(int nUnpadded);

  // whole sequence
  void complementSequence();
  void complementBasesNotPeakPositions();
  void complementSequenceAfterReadingPHDFile(bool bTraceArrayMaxIndexRead);
  char* szGetCopyOfSeq() const;
  void getUnpaddedSequence(RWCString& soOut) const;
  Sequence* pSeqMakeCopyOfOmbryCalls() const;
  void writeUnpaddedSeqToFastaFile(const char* szFilePath, const char* szName) const;

  // peak positions
  void createPointPosArray(bool bMayUse16Bit, int nLargestPosition, unsigned long nCapacity,
                           bool bSetLength);
  void createPointPosArray2(char cKind, unsigned long nCapacity, bool bSetLength);
  // exchanges the peak positions (the array and its kind) with another
  // sequence's
  void swapPeakPositions(Sequence& other);
  int nGetPointPos(int nPaddedSeqPos) const;
  void setPointPos(int nPaddedSeqPos, int nValue);
  int nGetNumberOfPointPositions() const;
  void appendPointPos(int nValue);
  void insertPointPos(int nPos, int nValue);
  void deletePointPos(int nPos);
  void insertNtideWithPeakAtPos(const Ntide& nt, int nPos);
  void increaseMaxLengthIfNecessaryOfPeakPositions(int n);
  bool bReadLengthAndTracesLengthAreEqual() const;
  void getIndexRangeFromPointPositions(int nPointStart, int nPointEnd, int& nStartIndex,
                                       int& nEndIndex, bool& bNoBasesInRange) const;
  void assignQualityAndPeakPositionsToPads(bool bAlsoPeakPositions);
  void assignQualityAndPeakPositionsToARangeOfPads(int nLeft, int nRight, bool bAlsoPeakPositions);
  void assignQualityAndPeakPositionsToPadsAtStartOrEndOfSequence(int nBase, bool bAtStart,
                                                                 bool bAlsoPeakPositions);
  void assignQualityAndPeakPositionsToSequenceOfPads(bool bAlsoPeakPositions);

  // high-quality segment
  void findHighQualitySegment(bool& bFound, int& nUnpaddedStart, int& nUnpaddedEnd,
                              int& nPaddedStart, int& nPaddedEnd) const;
  void findHighQualitySegmentWithUserDefinedQuality(double dAmount, bool& bFound,
                                                    int& nUnpaddedStart, int& nUnpaddedEnd,
                                                    int& nPaddedStart, int& nPaddedEnd) const;

 protected:
  void setContainerName(const char* szName) { szName_ = (char*)szName; }
  void deletePeakArrays();
};

#endif
