/*
 * Implements Sequence: a 1-based vector of Ntide bases with an optional peak array parallel to it,
 * stored as 16-bit ('l') or 32-bit ('b') values according to cWhichPeakPositionsAreUsed_, or
 * absent ('n'). Every peak accessor dispatches on that kind, and most of them throw InputDataError
 * when there is no array. complementSequence, insertNtideWithPeakAtPos and
 * pSeqMakeCopyOfOmbryCalls change the peak array in step with the bases, so base n keeps peak n.
 * Pads get quality and peaks from their non-pad neighbours, and the high-quality segment is the
 * maximum-sum run of per-base scores.
 */
#include "sequence.h"

#include <cctype>
#include <cstring>
#include <iostream>
#include <utility>

#include "baseTables.h"
#include "vek_exception.h"
#include "safeOutputFile.h"
#include "vek_exception.h"

Sequence::Sequence()
    : VEKValOrderedOffsetVector<Ntide>(0, (char*)""),
      nTraceArrayMinIndex_(0),
      nTraceArrayMaxIndex_(0),
      cWhichPeakPositionsAreUsed_('n'),
      pBigPeakPositions_(nullptr),
      pLittlePeakPositions_(nullptr) {}

Sequence::Sequence(const RWCString& soName) : Sequence() { soName_ = soName; }

Sequence::~Sequence() { deletePeakArrays(); }

// Nulls each pointer after deleting it, so a second call deletes nothing and a new array can be
// installed afterwards.
void Sequence::deletePeakArrays() {
  delete pBigPeakPositions_;
  pBigPeakPositions_ = nullptr;
  delete pLittlePeakPositions_;
  pLittlePeakPositions_ = nullptr;
}

// The bases that are not pads among the first nLength of a.
static int nCountNonPads(const Ntide* a, int nLength) {
  int nCount = 0;
  for (int n = 0; n < nLength; ++n) nCount += a[n].cBase_ != '*';
  return nCount;
}

int Sequence::nGetUnpaddedSeqLength() { return nCountNonPads(pArray_, length()); }

// Empties the base vector and makes its capacity exactly nCapacity.
static void emptyWithCapacity(Sequence& seq, int nCapacity) {
  // The length goes to 0 first so no old bases remain, then the capacity is set to the length
  // needed.
  seq.increaseCurrentLength(0, Ntide());
  seq.resize(nCapacity);
}

void Sequence::setSequence(RWCString& soBases) {
  // Lowercases the caller's string in place before copying, so the caller sees the change; each
  // quality comes from initQualFromChar on the lowercased letter.
  soBases.toLower();
  const int nLength = soBases.length();
  emptyWithCapacity(*this, nLength);
  for (int n = 0; n < nLength; ++n) {
    Ntide nt;
    nt.cBase_ = soBases[n];
    nt.initQualFromChar(nt.cBase_);
    append(nt);
  }
}

void Sequence::setSequence2(char* szBases, int nNumberOfBases) {
  // The count must match the C string's length; letters are lowercased one by one, and szBases
  // itself is left unchanged.
  VEK_ASSERT(nNumberOfBases == (int)strlen(szBases));
  emptyWithCapacity(*this, nNumberOfBases);
  for (int n = 0; n < nNumberOfBases; ++n) {
    Ntide nt;
    nt.cBase_ = (char)tolower((unsigned char)szBases[n]);
    nt.initQualFromChar(nt.cBase_);
    append(nt);
  }
}

void Sequence::setSequence3(char* szBases, int nLength) {
  // Capacity only grows, and only cBase_ is written below, so elements that already existed keep
  // their qualities while their letters are replaced.
  increaseButNotDecreaseMaxLength(nLength);
  // positions beyond the old length get default elements (quality 20)
  increaseCurrentLength(nLength, Ntide());
  // the program runs in the C locale, where tolower changes only A to Z
  for (int n = 0; n < nLength; ++n) {
    const char c = szBases[n];
    pArray_[n].cBase_ = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  }
}

void Sequence::makeASequenceOfNs(int n) {
  emptyWithCapacity(*this, n);
  increaseCurrentLength(n, Ntide('n', 0));
}

void Sequence::appendNtide(const Ntide& nt) {
  Ntide ntCopy = nt;
  append(ntCopy);
}

// nPos is 1-based and must lie within the current bases, so this cannot append; later bases shift
// right, and the peak array is not touched.
void Sequence::insertNtideAtPos(const Ntide& nt, int nPos) {
  VEK_ASSERT((nPos >= nGetStartIndex()) && (nPos <= nGetEndIndex()));
  Ntide ntCopy = nt;
  insertAt(nPos - 1, ntCopy);
}

// Counts the non-pad bases before nPaddedPos and adds 1, so a pad maps to the unpadded position of
// the next base: in "a*c", padded 2 and padded 3 both give 2.
int Sequence::nUnpaddedIndex(int nPaddedPos) const {
  if (nPaddedPos < 1) {
    RWCString soError = RWCString("in Sequence::nUnpaddedIndex of sequence ") + soName_ +
                        " nGetStartIndex = " + "1" + " but nPaddedPos = " + nPaddedPos;
    throw InputDataError(soError.data());
  }
  VEK_ASSERT(nPaddedPos <= nGetEndIndex());
  int nUnpadded = 1;
  for (int n = 1; n < nPaddedPos; ++n)
    if (!(*this)[n].bIsPad()) ++nUnpadded;
  return nUnpadded;
}

// Advances until nUnpaddedPos non-pad bases are seen and returns where the last one sits: in
// "a*c", unpadded 2 gives padded 3. It asserts if there are too few bases.
int Sequence::nPaddedIndex(int nUnpaddedPos) const {
  VEK_ASSERT(nGetStartIndex() <= nUnpaddedPos);
  int nCount = 0;
  int nPadded = 0;
  while (nCount < nUnpaddedPos) {
    ++nPadded;
    VEK_ASSERT(nPadded <= nGetEndIndex());
    if (!(*this)[nPadded].bIsPad()) ++nCount;
  }
  return nPadded;
}

int Sequence::nComplementPaddedIndex(int nPadded) const {
  VEK_ASSERT(nGetStartIndex() <= nPadded);
  VEK_ASSERT(nPadded <= nGetPaddedSeqLength());
  // Mirrors a position: with 10 padded bases, position 3 maps to 8 and position 10 maps to 1.
  return nGetPaddedSeqLength() - nPadded + 1;
}

int Sequence::nComplementUnpaddedIndex(int nUnpadded) {
  const int nUnpaddedLength = nGetUnpaddedSeqLength();
  VEK_ASSERT(nGetStartIndex() <= nUnpadded);
  VEK_ASSERT(nUnpadded <= nGetUnpaddedSeqLength());
  return nUnpaddedLength - nUnpadded + 1;
}

void Sequence::complementSequence() {
  complementBasesNotPeakPositions();
  // Peaks are reversed with the bases and each value p becomes nTraceArrayMaxIndex_ - p, so with a
  // maximum of 1000 the peaks 10, 20, 990 become 10, 980, 990. With no array ('n') only the bases
  // change.
  if (cWhichPeakPositionsAreUsed_ == 'b') {
    pBigPeakPositions_->reverseElementOrder();
    for (int n = 0; n < pBigPeakPositions_->length(); ++n)
      (*pBigPeakPositions_)[n] = nTraceArrayMaxIndex_ - (*pBigPeakPositions_)[n];
  } else if (cWhichPeakPositionsAreUsed_ == 'l') {
    pLittlePeakPositions_->reverseElementOrder();
    for (int n = 0; n < pLittlePeakPositions_->length(); ++n)
      (*pLittlePeakPositions_)[n] = (short)(nTraceArrayMaxIndex_ - (*pLittlePeakPositions_)[n]);
  }
}

void Sequence::complementBasesNotPeakPositions() {
  reverseElementOrder();
  const int nLength = length();
  for (int n = 1; n <= nLength; ++n) {
    Ntide& nt = (*this)[n];
    nt.cBase_ = cComplementBase(nt.cBase_);
  }
}

void Sequence::complementSequenceAfterReadingPHDFile(bool bTraceArrayMaxIndexRead) {
  // When the trace maximum was not read, 0 is used as the maximum when the peaks are mirrored.
  if (!bTraceArrayMaxIndexRead) nTraceArrayMaxIndex_ = 0;
  complementSequence();
}

char* Sequence::szGetCopyOfSeq() const {
  const int nLength = length();
  // The caller owns the returned buffer, allocated with new[]; pads are included.
  char* szNewStr = new char[nLength + 1];
  VEK_ASSERT(szNewStr);
  for (int n = 1; n <= nLength; ++n) szNewStr[n - 1] = (*this)[n].cBase_;
  szNewStr[nLength] = 0;
  return szNewStr;
}

void Sequence::getUnpaddedSequence(RWCString& soOut) const {
  soOut = "";
  const int nLength = length();
  soOut.increaseMaxLengthIfNecessary(nLength);
  for (int n = 1; n <= nLength; ++n) {
    const Ntide nt = (*this)[n];
    if (!nt.bIsPad()) soOut.append(nt.cBase_);
  }
}

Sequence* Sequence::pSeqMakeCopyOfOmbryCalls() const {
  Sequence* pSeq = new Sequence(soName_);
  pSeq->nTraceArrayMinIndex_ = nTraceArrayMinIndex_;
  pSeq->nTraceArrayMaxIndex_ = nTraceArrayMaxIndex_;
  // The copy gets a peak array of the same kind, reserved for the source's peak count but empty,
  // because bSetLength is false; a source without peaks gives a copy without peaks.
  if (cWhichPeakPositionsAreUsed_ == 'l' || cWhichPeakPositionsAreUsed_ == 'b')
    pSeq->createPointPosArray2(cWhichPeakPositionsAreUsed_, nGetNumberOfPointPositions(), false);
  const int nLength = length();
  int nUnpadded = 0;
  // This first pass counts the non-pads so the copy's base vector is sized once.
  for (int n = 1; n <= nLength; ++n)
    if (!(*this)[n].bIsPad()) ++nUnpadded;
  pSeq->resize(nUnpadded);
  for (int n = 1; n <= nLength; ++n) {
    const Ntide nt = (*this)[n];
    if (nt.bIsPad()) continue;
    pSeq->append(nt);
    // Each kept base appends its own peak, so the copy's peak n still belongs to its base n.
    if (cWhichPeakPositionsAreUsed_ != 'n') pSeq->appendPointPos(nGetPointPos(n));
  }
  return pSeq;
}

void Sequence::writeUnpaddedSeqToFastaFile(const char* szFilePath, const char* szName) const {
  VEK_ASSERT(szFilePath);
  RWCString soError = RWCString("Unable to open file ") + szFilePath + " for writing";
  safeOutputFile file(szFilePath, soError.data());
  // The whole record is built in memory, written in one call and then committed; an empty sequence
  // still produces the header line.
  std::string sText = ">";
  if (szName) sText += szName;
  sText += '\n';
  int nOnLine = 0;
  const int nLength = length();
  for (int n = 1; n <= nLength; ++n) {
    const char c = (*this)[n].cBase_;
    if (c == '*' || c == ' ') continue;
    sText += (char)toupper((unsigned char)c);
    // Breaks the line every nFastaMaxLineLen bases: 120 bases give lines of 50, 50 and 20.
    if (++nOnLine == nFastaMaxLineLen) {
      sText += '\n';
      nOnLine = 0;
    }
  }
  // A newline is added only after a partial last line, because a full line already ended with one.
  if (nOnLine > 0) sText += '\n';
  file.write(sText.data(), sText.size());
  file.commit();
}

// ---- peak positions ----

void Sequence::createPointPosArray(bool bMayUse16Bit, int nLargestPosition,
                                   unsigned long nCapacity, bool bSetLength) {
  // The 16-bit array is chosen only when it is allowed and the largest position is below 32757;
  // otherwise the 32-bit array is used.
  const char cKind = (bMayUse16Bit && nLargestPosition < 32757) ? 'l' : 'b';
  createPointPosArray2(cKind, nCapacity, bSetLength);
}

void Sequence::createPointPosArray2(char cKind, unsigned long nCapacity, bool bSetLength) {
  // The new array is built before the old ones are deleted; an unknown kind throws before anything
  // is deleted, so the current array and kind stay in place.
  if (cKind == 'l') {
    auto* p = new RWTValOrderedVector<short>(nCapacity, (char*)"Sequence::pLittlePeakPositions_");
    // With bSetLength the array holds nCapacity zeros ready for setPointPos; otherwise it starts
    // empty and is filled by appendPointPos.
    if (bSetLength) p->increaseCurrentLength(nCapacity, 0);
    deletePeakArrays();
    pLittlePeakPositions_ = p;
  } else if (cKind == 'b') {
    auto* p = new RWTValOrderedVector<int>(nCapacity, (char*)"Sequence::pBigPeakPositions_");
    if (bSetLength) p->increaseCurrentLength(nCapacity, 0);
    deletePeakArrays();
    pBigPeakPositions_ = p;
  } else {
    RWCString soError =
        RWCString("Sequence::createPointPosArray2 and cWhichPeakPositionsAreUsed = ") + RWCString(cKind);
    throw InputDataError(soError.data());
  }
  cWhichPeakPositionsAreUsed_ = cKind;
}

void Sequence::swapPeakPositions(Sequence& other) {
  // The pointers are exchanged, not copied, so each array still has exactly one owner to delete
  // it.
  std::swap(cWhichPeakPositionsAreUsed_, other.cWhichPeakPositionsAreUsed_);
  std::swap(pLittlePeakPositions_, other.pLittlePeakPositions_);
  std::swap(pBigPeakPositions_, other.pBigPeakPositions_);
}

int Sequence::nGetPointPos(int nPaddedSeqPos) const {
  // Padded position n is stored at index n - 1; with no array the call throws InputDataError.
  if (cWhichPeakPositionsAreUsed_ == 'b') return (*pBigPeakPositions_)[nPaddedSeqPos - 1];
  if (cWhichPeakPositionsAreUsed_ == 'l') return (*pLittlePeakPositions_)[nPaddedSeqPos - 1];
  RWCString soError =
      RWCString("In sequence ") + soName_ + " Sequence::nGetPointPos was called for nPaddedSeqPos = " +
      nPaddedSeqPos + " when cWhichPeakPositionsAreUsed_ = " + RWCString(cWhichPeakPositionsAreUsed_) +
      "\nThis is probably because peak positions are missing in the phdball or you have changed "
      "sorvel.storeTracePeakPositions in your sorvelrc file (check and see)\n";
  throw InputDataError(soError.data());
}

void Sequence::setPointPos(int nPaddedSeqPos, int nValue) {
  if (cWhichPeakPositionsAreUsed_ == 'b')
    (*pBigPeakPositions_)[nPaddedSeqPos - 1] = nValue;
  else if (cWhichPeakPositionsAreUsed_ == 'l')
    (*pLittlePeakPositions_)[nPaddedSeqPos - 1] = (short)nValue;
  else
    nGetPointPos(nPaddedSeqPos);  // throws the message about missing peaks
}

int Sequence::nGetNumberOfPointPositions() const {
  if (cWhichPeakPositionsAreUsed_ == 'b') return pBigPeakPositions_->length();
  if (cWhichPeakPositionsAreUsed_ == 'l') return pLittlePeakPositions_->length();
  return 0;
}

static void throwNoPeakArray(const char* szOperation, char cKind) {
  RWCString soError = RWCString("tried to Sequence::") + szOperation +
                      " when the cWhichPeakPositionsAreUsed_ = " + RWCString(cKind);
  throw InputDataError(soError.data());
}

void Sequence::appendPointPos(int nValue) {
  if (cWhichPeakPositionsAreUsed_ == 'b')
    pBigPeakPositions_->append(nValue);
  else if (cWhichPeakPositionsAreUsed_ == 'l')
    pLittlePeakPositions_->append((short)nValue);
  else
    throwNoPeakArray("appendPointPos", cWhichPeakPositionsAreUsed_);
}

void Sequence::insertPointPos(int nPos, int nValue) {
  // The position is 1-based like the bases; the peak lands at index nPos - 1 and later peaks shift
  // right.
  if (cWhichPeakPositionsAreUsed_ == 'b')
    pBigPeakPositions_->insertAt((size_t)(long)(nPos - 1), nValue);
  else if (cWhichPeakPositionsAreUsed_ == 'l')
    pLittlePeakPositions_->insertAt((size_t)(long)(nPos - 1), (short)nValue);
  else
    throwNoPeakArray("insertPointPos", cWhichPeakPositionsAreUsed_);
}

void Sequence::deletePointPos(int nPos) {
  if (cWhichPeakPositionsAreUsed_ == 'b')
    pBigPeakPositions_->removeAt((size_t)(long)(nPos - 1));
  else if (cWhichPeakPositionsAreUsed_ == 'l')
    pLittlePeakPositions_->removeAt((size_t)(long)(nPos - 1));
  else
    throwNoPeakArray("deletePointPos", cWhichPeakPositionsAreUsed_);
}

void Sequence::insertNtideWithPeakAtPos(const Ntide& nt, int nPos) {
  // The base is inserted while the peak array is still unshifted, so peak nPos - 1 is the new
  // base's left neighbour and peak nPos belongs to the base just pushed to nPos + 1.
  insertNtideAtPos(nt, nPos);
  int nPeak;
  if (nPos == 1) {
    // At the start there is no left neighbour, so the new peak is half of the first base's peak:
    // 40 gives 20.
    nPeak = nGetPointPos(1) / 2;
  } else {
    const int P = nGetPointPos(nPos - 1);
    const int Q = nGetPointPos(nPos);  // the peak of the base that moved right
    // Midpoint of the neighbours' peaks, truncated: P = 100 and Q = 113 give 106.
    nPeak = P + (Q - P) / 2;
  }
  insertPointPos(nPos, nPeak);
}

void Sequence::increaseMaxLengthIfNecessaryOfPeakPositions(int n) {
  if (cWhichPeakPositionsAreUsed_ == 'b')
    pBigPeakPositions_->increaseMaxLengthIfNecessary(n);
  else if (cWhichPeakPositionsAreUsed_ == 'l')
    pLittlePeakPositions_->increaseMaxLengthIfNecessary(n);
}

bool Sequence::bReadLengthAndTracesLengthAreEqual() const {
  if (cWhichPeakPositionsAreUsed_ == 'n') return true;
  return nGetNumberOfPointPositions() == length();
}

void Sequence::getIndexRangeFromPointPositions(int nPointStart, int nPointEnd, int& nStartIndex,
                                               int& nEndIndex, bool& bNoBasesInRange) const {
  const int nLength = length();
  // No bases, or a range ending before the first peak, reports no bases and leaves both index
  // outputs unchanged.
  if (nLength == 0 || nPointEnd < nGetPointPos(1)) {
    bNoBasesInRange = true;
    return;
  }
  int i = 1;
  while (i <= nLength && nGetPointPos(i) < nPointStart) ++i;
  if (i > nLength) {
    bNoBasesInRange = true;
    return;
  }
  if (i == 1) {
    nStartIndex = 1;
  } else {
    const int nMid = (nGetPointPos(i - 1) + nGetPointPos(i)) / 2;
    // The start snaps to whichever neighbour is nearer, judged by the midpoint of their peaks:
    // with peaks 10, 20, 30 and nPointStart 14, the midpoint is 15 and the start is 1.
    nStartIndex = (nPointStart > nMid) ? i : i - 1;
  }
  while (i <= nLength && nGetPointPos(i) < nPointEnd) ++i;
  if (i > nLength) {
    nEndIndex = nLength;
  } else if (i == 1) {
    nEndIndex = 1;
  } else {
    const int nMid = (nGetPointPos(i) + nGetPointPos(i - 1)) / 2;
    // Same midpoint rule: nPointEnd 26 with peaks 20 and 30 gives midpoint 25 and end 3.
    nEndIndex = (nPointEnd > nMid) ? i : i - 1;
  }
  bNoBasesInRange = false;
}

static int nSideQuality(const Ntide& nt) {
  // A neighbouring base of 'x' counts as quality 0.
  return nt.cBase_ == 'x' ? 0 : nQualityForArithmetic(nt.ucQuality_);
}

void Sequence::assignQualityAndPeakPositionsToPads(bool bAlsoPeakPositions) {
  const int nLength = length();
  int nFirstBase = 0;
  while (nFirstBase < nLength && pArray_[nFirstBase].bIsPad()) ++nFirstBase;
  if (nFirstBase == nLength) {
    if (nLength > 0) assignQualityAndPeakPositionsToSequenceOfPads(bAlsoPeakPositions);
    return;
  }
  int i = 1;
  while (i <= nLength) {
    if (!pArray_[i - 1].bIsPad()) {
      ++i;
      continue;
    }
    // L is the base before the run of pads and R the first non-pad after it, or nLength + 1 at the
    // end; a run at either edge takes its single neighbour's values.
    const int L = i - 1;
    int R = i + 1;
    while (R <= nLength && (*this)[R].bIsPad()) ++R;
    if (L >= 1 && R <= nLength)
      assignQualityAndPeakPositionsToARangeOfPads(L, R, bAlsoPeakPositions);
    else if (L < 1)
      assignQualityAndPeakPositionsToPadsAtStartOrEndOfSequence(R, true, bAlsoPeakPositions);
    else
      assignQualityAndPeakPositionsToPadsAtStartOrEndOfSequence(L, false, bAlsoPeakPositions);
    // R is a base or lies past the end, so the scan resumes after it.
    i = R + 1;
  }
}

void Sequence::assignQualityAndPeakPositionsToARangeOfPads(int nLeft, int nRight,
                                                           bool bAlsoPeakPositions) {
  const int qL = nSideQuality((*this)[nLeft]);
  const int qR = nSideQuality((*this)[nRight]);
  // The neighbours' qualities are averaged and truncated: 30 and 21 give 25.
  const unsigned char ucQuality = (unsigned char)((qL + qR) / 2);
  int nStep = 0, nPeakLeft = 0;
  if (bAlsoPeakPositions) {
    nPeakLeft = nGetPointPos(nLeft);
    // Peaks are spread with a truncated step: a left peak of 100 at position 4 and a right peak of
    // 130 at position 7 give a step of 10, so the pads at 5 and 6 get 110 and 120.
    nStep = (nGetPointPos(nRight) - nPeakLeft) / (nRight - nLeft);
  }
  for (int j = nLeft + 1; j < nRight; ++j) {
    (*this)[j].ucQuality_ = ucQuality;
    if (bAlsoPeakPositions) setPointPos(j, nPeakLeft + (j - nLeft) * nStep);
  }
}

void Sequence::assignQualityAndPeakPositionsToPadsAtStartOrEndOfSequence(int nBase, bool bAtStart,
                                                                         bool bAlsoPeakPositions) {
  // The pads take the quality of the base beside them as it counts in
  // arithmetic; the base itself keeps its stored quality, so an edited
  // quality (98 or 99) there is not lost.
  const Ntide ntBase = (*this)[nBase];
  const unsigned char ucQuality = (unsigned char)nQualityForArithmetic(ntBase.ucQuality_);
  const int nPeak = bAlsoPeakPositions ? nGetPointPos(nBase) : 0;
  // At the start the range is 1 to nBase - 1; at the end it is nBase + 1 to the last position.
  const int nFirst = bAtStart ? 1 : nBase + 1;
  const int nLast = bAtStart ? nBase - 1 : length();
  for (int j = nFirst; j <= nLast; ++j) {
    (*this)[j].ucQuality_ = ucQuality;
    if (bAlsoPeakPositions) setPointPos(j, nPeak);
  }
}

void Sequence::assignQualityAndPeakPositionsToSequenceOfPads(bool bAlsoPeakPositions) {
  std::cerr << "warning:  sequence is all pads: " << soName_ << std::endl;
  const int nLength = length();
  for (int j = 1; j <= nLength; ++j) {
    (*this)[j].ucQuality_ = 0;
    if (bAlsoPeakPositions) setPointPos(j, 0);
  }
}

// ---- high-quality segment ----

void Sequence::findHighQualitySegment(bool& bFound, int& nUnpaddedStart, int& nUnpaddedEnd,
                                      int& nPaddedStart, int& nPaddedEnd) const {
  findHighQualitySegmentWithUserDefinedQuality(dQuality13AmountToSubtractFrom, bFound,
                                               nUnpaddedStart, nUnpaddedEnd, nPaddedStart,
                                               nPaddedEnd);
}

void Sequence::findHighQualitySegmentWithUserDefinedQuality(double dAmount, bool& bFound,
                                                            int& nUnpaddedStart,
                                                            int& nUnpaddedEnd, int& nPaddedStart,
                                                            int& nPaddedEnd) const {
  bFound = false;
  // Each non-pad base adds dAmount minus its error rate to a running sum; the segment is the
  // largest rise from the lowest earlier sum to the current sum.
  double dSum = 0.0, dMinSum = 0.0, dBest = -1.0;
  int nMinUnpadded = 0, nMinPadded = 0, nUnpadded = 0;
  int nSegUnpaddedStart = 0, nSegUnpaddedEnd = 0, nSegPaddedStart = 0, nSegPaddedEnd = 0;
  const int nLength = length();
  for (int i = 1; i <= nLength; ++i) {
    const Ntide nt = (*this)[i];
    if (nt.bIsPad()) continue;
    ++nUnpadded;
    // Terms +0.04, -0.1, +0.03, +0.03 give sums 0.04, -0.06, -0.03 and 0.00. Base 1 forms the
    // first best (0.04), base 2 sets a new low, and bases 3 to 4 win with a rise of 0.06.
    dSum += dAmount - dErrorRateFromQuality[nQualityForArithmetic(nt.ucQuality_)];
    // A new low cannot end the best segment; it only moves the point where the next segment may
    // start.
    if (dSum < dMinSum) {
      dMinSum = dSum;
      nMinUnpadded = nUnpadded;
      nMinPadded = i;
      continue;
    }
    // dBest starts at -1, so the first base that is not a new low makes a segment; an equal rise
    // later keeps the earlier segment.
    if (dSum - dMinSum > dBest) {
      dBest = dSum - dMinSum;
      bFound = true;
      nSegUnpaddedStart = nMinUnpadded + 1;
      nSegUnpaddedEnd = nUnpadded;
      nSegPaddedStart = nMinPadded + 1;
      nSegPaddedEnd = i;
    }
  }
  // With no such base (only pads, or every sum a new low) the outputs are left unchanged.
  if (!bFound) return;
  while (nSegPaddedStart < nLength && (*this)[nSegPaddedStart].bIsPad()) ++nSegPaddedStart;
  nUnpaddedStart = nSegUnpaddedStart;
  nUnpaddedEnd = nSegUnpaddedEnd;
  nPaddedStart = nSegPaddedStart;
  nPaddedEnd = nSegPaddedEnd;
}
