// Cutting the consensus into text: padded or unpadded, forward or
// complemented.

#include <cstring>

#include "baseTables.h"
#include "contig.h"
#include "vek_exception.h"

// failures name the contig's main source file
#define CONTIG_ASSERT(cond) \
  do { \
    if (!(cond)) throwFailedAssertion("contig.cpp", __LINE__, #cond); \
  } while (0)

// Copies stretches of the consensus out as text, either in padded coordinates, where every column
// is taken as is, or in unpadded coordinates, where '*' pad columns are skipped. Reads run
// rightwards or leftwards, and some variants complement each base. The char* variants allocate
// with new[] and hand the buffer to the caller to delete[]. The RWCString variants clear and
// refill an output string. The unpadded-range variant brings the padded-from-unpadded map up to
// date, then converts both ends to padded positions before walking the columns.
void Contig::getPartOfConsensus(int nStartConsPos, int nLength, RWCString& soOut) const {
  soOut = "";
  CONTIG_ASSERT(nLength > 0);
  soOut.increaseButNotDecreaseMaxLength(nLength);
  const int nEndConsPos = nStartConsPos + nLength - 1;
  CONTIG_ASSERT(nGetStartConsensusIndex() <= nStartConsPos);
  CONTIG_ASSERT(nStartConsPos <= nEndConsPos);
  CONTIG_ASSERT(nEndConsPos <= nGetEndConsensusIndex());
  for (int n = nStartConsPos; n <= nEndConsPos; ++n) soOut.append((*this)[n].cBase_);
}

// Walks leftwards over nLength columns, complementing each, so start 12 with length 3 gives the
// complements of columns 12, 11 and 10. An nLength below 1 fails the start >= end assertion.
void Contig::getPartOfComplementedConsensus(int nStartConsPos, int nLength, RWCString& soOut) const {
  soOut = "";
  soOut.increaseButNotDecreaseMaxLength(nLength > 0 ? nLength : 0);
  const int nEndConsPos = nStartConsPos - nLength + 1;
  CONTIG_ASSERT(nGetEndConsensusIndex() >= nStartConsPos);
  CONTIG_ASSERT(nStartConsPos >= nEndConsPos);
  CONTIG_ASSERT(nEndConsPos >= nGetStartConsensusIndex());
  for (int n = nStartConsPos; n >= nEndConsPos; --n) soOut.append(cComplementBase((*this)[n].cBase_));
}

// Copying stops at nLastDisplayableContigPos_, so the string can be shorter than nLength. It is
// terminated right after the last base copied.
char* Contig::szGetPartOfConsensus(int nStartConsPos, int nLength) const {
  CONTIG_ASSERT(nLength > 0);
  char* szNewStr = new char[nLength + 1];
  CONTIG_ASSERT(szNewStr);
  int nTaken = 0;
  for (int n = nStartConsPos; nTaken < nLength && n <= nLastDisplayableContigPos_; ++n)
    szNewStr[nTaken++] = ntGetCons(n).cBase_;
  szNewStr[nTaken] = 0;
  return szNewStr;
}

RWCString Contig::soGetPartOfConsensusUpperOrLower(int nConsPosStart, int nConsPosEnd) const {
  CONTIG_ASSERT(nConsPosStart <= nConsPosEnd);
  RWCString so((size_t)(nConsPosEnd - nConsPosStart + 1));
  // Prepares the upper-or-lower lookup table before any base is read through it.
  Ntide::setGetBaseUpperOrLowerLookupTableIfNecessary();
  for (int n = nConsPosStart; n <= nConsPosEnd; ++n) so.append(ntGetCons(n).cGetBaseUpperOrLowerUnsafe());
  return so;
}

// Recodes the direction as bSame = (bComplement == bRightwards), which the callee turns back:
// complement true and rightwards false give bSame false, and true == false is false again.
void Contig::getPartOfUnpaddedConsensus(int nUnpaddedStart, int nLength, RWCString& soOut,
                                        bool bComplement, bool bRightwards) {
  getPartOfUnpaddedConsensusForCompareContigs(nUnpaddedStart, nLength, soOut, bComplement,
                                              bComplement == bRightwards);
}

void Contig::getPartOfUnpaddedConsensusForCompareContigs(int nUnpaddedStart, int nLength,
                                                         RWCString& soOut, bool bComplement,
                                                         bool bSame) {
  const bool bRightwards = bComplement == bSame;
  const int U = nGetUnpaddedEndIndex();
  // A start already past the end it reads towards gives an empty string, e.g. start 101 rightwards
  // when the unpadded end is 100, or start 0 leftwards.
  if ((bRightwards && nUnpaddedStart > U) || (!bRightwards && nUnpaddedStart < 1)) {
    soOut = "";
    return;
  }
  soOut = "";
  soOut.increaseButNotDecreaseMaxLength(nLength > 0 ? nLength : 0);
  // The far end is clamped to the contig instead of failing. With an unpadded end of 100, start 98
  // and length 5 rightwards stop at 100 and give 3 bases. Leftwards from 3 with length 5, the end
  // is clamped to 1.
  int nUnpaddedEnd;
  if (bRightwards) {
    nUnpaddedEnd = nUnpaddedStart + nLength - 1;
    if (nUnpaddedEnd > U) nUnpaddedEnd = U;
    CONTIG_ASSERT(nGetUnpaddedStartIndex() <= nUnpaddedStart);
    CONTIG_ASSERT(nUnpaddedStart <= nUnpaddedEnd);
    CONTIG_ASSERT(nUnpaddedEnd <= nGetUnpaddedEndIndex());
  } else {
    nUnpaddedEnd = nUnpaddedStart - nLength + 1;
    if (nUnpaddedEnd < 1) nUnpaddedEnd = 1;
    CONTIG_ASSERT(nGetUnpaddedStartIndex() <= nUnpaddedEnd);
    CONTIG_ASSERT(nUnpaddedEnd <= nUnpaddedStart);
    CONTIG_ASSERT(nUnpaddedStart <= nGetUnpaddedEndIndex());
  }
  // The map must be current before both ends are converted through it. The walk then covers every
  // padded column between them and skips the '*' ones.
  makePaddedFromUnpaddedCurrent();
  const int nPaddedStart = pPaddedFromUnpadded_->nPaddedFromUnpadded(nUnpaddedStart);
  const int nPaddedEnd = pPaddedFromUnpadded_->nPaddedFromUnpadded(nUnpaddedEnd);
  if (bRightwards) {
    CONTIG_ASSERT(nGetStartIndex() <= nPaddedStart);
    CONTIG_ASSERT(nPaddedStart <= nPaddedEnd);
    CONTIG_ASSERT(nPaddedEnd <= nGetEndIndex());
    for (int n = nPaddedStart; n <= nPaddedEnd; ++n) {
      const char c = (*this)[n].cBase_;
      if (c != '*') soOut.append(bComplement ? cComplementBase(c) : c);
    }
  } else {
    CONTIG_ASSERT(nGetStartIndex() <= nPaddedEnd);
    CONTIG_ASSERT(nPaddedEnd <= nPaddedStart);
    CONTIG_ASSERT(nPaddedStart <= nGetEndIndex());
    for (int n = nPaddedStart; n >= nPaddedEnd; --n) {
      const char c = (*this)[n].cBase_;
      if (c != '*') soOut.append(bComplement ? cComplementBase(c) : c);
    }
  }
}

RWCString Contig::soGetUnpaddedConsensus() const {
  RWCString so;
  getUnpaddedSequence(so);
  return so;
}

// nLength receives the number of unpadded bases. The caller's new[] buffer keeps nExtra spare
// bytes after the string.
char* Contig::szGetUnpaddedConsensus(int& nLength, int nExtra) {
  nLength = nGetUnpaddedSeqLength();
  if (nLength < 1) {
    // the caller's extra room is there also when the contig has no bases
    nLength = 0;
    char* sz = new char[(nExtra > 0 ? nExtra : 0) + 1];
    sz[0] = 0;
    return sz;
  }
  char* szUnpaddedConsensus = new char[nLength + nExtra + 1];
  CONTIG_ASSERT(szUnpaddedConsensus);
  int nTaken = 0;
  const int L = length();
  for (int n = 1; n <= L; ++n) {
    const char c = (*this)[n].cBase_;
    if (c != '*') szUnpaddedConsensus[nTaken++] = c;
  }
  szUnpaddedConsensus[nTaken] = 0;
  return szUnpaddedConsensus;
}

// Gives an empty string on the heap, so callers can delete[] every result alike.
static char* szEmptyArray() {
  char* sz = new char[1];
  sz[0] = 0;
  return sz;
}

char* Contig::szGetUnpaddedConsensusToRightEnd(int nConsPosPadded) const {
  CONTIG_ASSERT(nGetStartConsensusIndex() <= nConsPosPadded);
  CONTIG_ASSERT(nConsPosPadded <= nGetEndConsensusIndex());
  const int L = length();
  // Counts the non-pad columns from nConsPosPadded to length() so the buffer is exactly big
  // enough, then copies them. When there are none, a one-byte empty string is returned.
  int nCount = 0;
  for (int n = nConsPosPadded; n <= L; ++n)
    if (!(*this)[n].bIsPad()) ++nCount;
  if (nCount == 0) return szEmptyArray();
  char* szUnpaddedConsensusToRight = new char[nCount + 1];
  CONTIG_ASSERT(szUnpaddedConsensusToRight);
  int nTaken = 0;
  for (int n = nConsPosPadded; n <= L; ++n) {
    const char c = (*this)[n].cBase_;
    if (c != '*') szUnpaddedConsensusToRight[nTaken++] = c;
  }
  szUnpaddedConsensusToRight[nTaken] = 0;
  return szUnpaddedConsensusToRight;
}

// Pads do not count towards nCount, so 5 bases past 2 pads take 7 columns. The copy stops early at
// length(), and a count of zero or less gives an empty string.
char* Contig::szGetPartUnpaddedConsensusToRight(int nStartConsPosPadded, int nCount) const {
  CONTIG_ASSERT(nGetStartConsensusIndex() <= nStartConsPosPadded);
  CONTIG_ASSERT(nStartConsPosPadded <= nGetEndConsensusIndex());
  char* sz = new char[(nCount > 0 ? nCount : 0) + 1];
  const int L = length();
  int nTaken = 0;
  for (int n = nStartConsPosPadded; n <= L && nTaken < nCount; ++n) {
    const char c = (*this)[n].cBase_;
    if (c != '*') sz[nTaken++] = c;
  }
  sz[nTaken] = 0;
  return sz;
}

// Reads down to column 1, so the string is reversed, with the base nearest the start first. The
// bases are not complemented.
char* Contig::szGetUnpaddedConsensusToLeftEnd(int nConsPosPadded) const {
  CONTIG_ASSERT(nGetStartConsensusIndex() <= nConsPosPadded);
  CONTIG_ASSERT(nConsPosPadded <= nGetEndConsensusIndex());
  int nCount = 0;
  for (int n = nConsPosPadded; n >= 1; --n)
    if (!(*this)[n].bIsPad()) ++nCount;
  if (nCount == 0) return szEmptyArray();
  char* szUnpaddedConsensusToLeft = new char[nCount + 1];
  CONTIG_ASSERT(szUnpaddedConsensusToLeft);
  int nTaken = 0;
  for (int n = nConsPosPadded; n >= 1; --n) {
    const char c = (*this)[n].cBase_;
    if (c != '*') szUnpaddedConsensusToLeft[nTaken++] = c;
  }
  szUnpaddedConsensusToLeft[nTaken] = 0;
  return szUnpaddedConsensusToLeft;
}

char* Contig::szGetPartUnpaddedConsensusToLeft(int nConsPosPadded, int nCount) const {
  CONTIG_ASSERT(nGetStartConsensusIndex() <= nConsPosPadded);
  CONTIG_ASSERT(nConsPosPadded <= nGetEndConsensusIndex());
  char* sz = new char[(nCount > 0 ? nCount : 0) + 1];
  int nTaken = 0;
  for (int n = nConsPosPadded; n >= 1 && nTaken < nCount; --n) {
    const char c = (*this)[n].cBase_;
    if (c != '*') sz[nTaken++] = c;
  }
  sz[nTaken] = 0;
  return sz;
}
