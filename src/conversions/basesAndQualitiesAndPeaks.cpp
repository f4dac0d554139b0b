/*
 * Holds a read's trace peak positions in one of two arrays, 16-bit or 32-bit, and
 * cWhichPeakPositionsAreUsed_ records which one is in use. Every accessor branches on that flag.
 * createPointPosArray or createPointPosArray2 must run before appendPointPos or nGetPointPos, or
 * those calls throw InputDataError. A substring copy takes the choice of its source read, and
 * reverse complementing flips the bases, the qualities and the positions together.
 */
#include "basesAndQualitiesAndPeaks.h"

#include "conversionFiles.h"
#include "sequenceUtilities.h"
#include "vek_exception.h"

// The object owns both arrays; a pointer that was never set is null, so deleting it does nothing.
basesAndQualitiesAndPeaks::~basesAndQualitiesAndPeaks() {
  delete pBigPeakPositions_;
  delete pLittlePeakPositions_;
}

void basesAndQualitiesAndPeaks::createPointPosArray(bool bLittleAllowed, int nLargestValue,
                                                    unsigned long nCapacity, bool bSetLength) {
  // For example, bLittleAllowed true with nLargestValue 1000 gives 'l', while 40000, or
  // bLittleAllowed false, gives 'b'.
  createPointPosArray2(bLittleAllowed && nLargestValue < 32757 ? 'l' : 'b', nCapacity, bSetLength);
}

void basesAndQualitiesAndPeaks::createPointPosArray2(char cWhich, unsigned long nCapacity, bool bSetLength) {
  if (cWhich == 'l') {
    // An earlier array of the same kind is freed and replaced; an array of the other kind stays
    // allocated but is no longer read once the flag changes.
    delete pLittlePeakPositions_;
    pLittlePeakPositions_ = new RWTValOrderedVector<short>(nCapacity, "basesAndQualitiesAndPeaks::pLittlePeakPositions_");
    // Raising the length to nCapacity lets entries be set by index, as setPointPosArraySubstring
    // does; without it the array is filled by appendPointPos.
    if (bSetLength) pLittlePeakPositions_->increaseCurrentLength(nCapacity, 0);
  } else if (cWhich == 'b') {
    delete pBigPeakPositions_;
    pBigPeakPositions_ = new RWTValOrderedVector<int>(nCapacity, "basesAndQualitiesAndPeaks::pBigPeakPositions_");
    if (bSetLength) pBigPeakPositions_->increaseCurrentLength(nCapacity, 0);
  } else {
    // Nothing has been freed and the flag is unchanged, so the earlier choice still holds after
    // this throw.
    throw InputDataError(RWCString("basesAndQualitiesAndPeaks::createPointPosArray2 and cWhichPeakPositionsAreUsed = ") +
                         cWhich + soSourcePlace("basesAndQualitiesAndPeaks.cpp", __LINE__));
  }
  cWhichPeakPositionsAreUsed_ = cWhich;
}

void basesAndQualitiesAndPeaks::appendPointPos(int nPos) {
  // The value goes to whichever array the last create call chose.
  if (cWhichPeakPositionsAreUsed_ == 'l')
    pLittlePeakPositions_->append(static_cast<short>(nPos));
  else if (cWhichPeakPositionsAreUsed_ == 'b')
    pBigPeakPositions_->append(nPos);
  else
    throw InputDataError(
        RWCString("tried to basesAndQualitiesAndPeaks::appendPointPos when the cWhichPeakPositionsAreUsed_ = ") +
        cWhichPeakPositionsAreUsed_ + soSourcePlace("basesAndQualitiesAndPeaks.cpp", __LINE__));
}

void basesAndQualitiesAndPeaks::setPointPosArraySubstring(const basesAndQualitiesAndPeaks* pBigRead, int n0Start,
                                                          int nLength) {
  VEK_ASSERT(0 <= n0Start);
  VEK_ASSERT(0 < nLength);
  VEK_ASSERT(n0Start + nLength <= pBigRead->soBases_.length());
  // Taking the source's choice makes the branch below read the same kind of array it writes; a
  // source with no array chosen makes this call throw.
  createPointPosArray2(pBigRead->cWhichPeakPositionsAreUsed_, static_cast<unsigned long>(nLength), true);
  for (int n = 0; n < nLength; ++n) {
    // For example, n0Start 3 and nLength 2 copy source positions 3 and 4 into positions 0 and 1.
    if (cWhichPeakPositionsAreUsed_ == 'l')
      (*pLittlePeakPositions_)[n] = (*pBigRead->pLittlePeakPositions_)[n0Start + n];
    else
      (*pBigPeakPositions_)[n] = (*pBigRead->pBigPeakPositions_)[n0Start + n];
  }
}

int basesAndQualitiesAndPeaks::nGetPointPos(int n0Pos) const {
  if (cWhichPeakPositionsAreUsed_ == 'l') return (*pLittlePeakPositions_)[n0Pos];
  if (cWhichPeakPositionsAreUsed_ == 'b') return (*pBigPeakPositions_)[n0Pos];
  throw InputDataError("In sequence " + soReadName_ + " Sequence::nGetPointPos was called for n0PaddedSeqPos = " +
                       RWCString(static_cast<long>(n0Pos)) + " when cWhichPeakPositionsAreUsed_ = " +
                       cWhichPeakPositionsAreUsed_);
}

void basesAndQualitiesAndPeaks::reverseComplementThyself() {
  soBases_ = soComplementSO(soBases_);
  aQualities_.reverseElementOrder();
  // After the order is reversed, each p becomes nTraceArrayMaxIndex_ - p: with a maximum index of
  // 999, [10, 500] becomes [500, 10] and then [499, 989]. With no array chosen, only the bases and
  // qualities are flipped.
  if (cWhichPeakPositionsAreUsed_ == 'l') {
    pLittlePeakPositions_->reverseElementOrder();
    for (int n = 0; n < pLittlePeakPositions_->length(); ++n)
      (*pLittlePeakPositions_)[n] = static_cast<short>(nTraceArrayMaxIndex_ - (*pLittlePeakPositions_)[n]);
  } else if (cWhichPeakPositionsAreUsed_ == 'b') {
    pBigPeakPositions_->reverseElementOrder();
    for (int n = 0; n < pBigPeakPositions_->length(); ++n)
      (*pBigPeakPositions_)[n] = nTraceArrayMaxIndex_ - (*pBigPeakPositions_)[n];
  }
}
