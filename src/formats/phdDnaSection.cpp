#include "phdDnaSection.h"

#include <iostream>

#include "baseTables.h"
#include "locatedFragment.h"
#include "phdReaderState.h"
#include "soFormat.h"

namespace {

// A plain DNA line: a lower-case base, one space, a quality of at most 3
// digits and at most 100, and optionally one space and a peak position of at
// most 9 digits, then the newline.
struct plainDnaLine {
  char cBase = 0;
  int nQuality = 0;
  bool bHasPeak = false;
  int nPeak = 0;
  size_t nLength = 0;  // newline included
};

const size_t nPlainLineLookahead = 32;  // more than the longest plain line

// Parses a plain line at p, which has nPlainLineLookahead bytes readable;
// false for any other line. Without bScanPeak a peak is passed over, as the
// general scan does.
bool bParsePlainDnaLine(const char* p, bool bScanPeak, plainDnaLine& d) {
  if (p[0] < 'a' || p[0] > 'z' || p[1] != ' ') return false;
  d.cBase = p[0];
  size_t i = 2;
  int nQuality = 0;
  for (unsigned nDigit; i < 5 && (nDigit = unsigned((unsigned char)p[i]) - '0') < 10; ++i)
    nQuality = nQuality * 10 + int(nDigit);
  if (i == 2 || nQuality > ucQualityMax) return false;
  d.nQuality = nQuality;
  d.bHasPeak = false;
  d.nPeak = 0;
  if (p[i] == ' ') {
    const size_t nStart = ++i;
    int nPeak = 0;
    for (unsigned nDigit; i < nStart + 9 && (nDigit = unsigned((unsigned char)p[i]) - '0') < 10; ++i)
      nPeak = nPeak * 10 + int(nDigit);
    if (i == nStart) return false;
    if (bScanPeak) {
      d.bHasPeak = true;
      d.nPeak = nPeak;
    }
  }
  if (p[i] != '\n') return false;
  d.nLength = i + 1;
  return true;
}

}  // namespace

int nReadPhdDnaSection(LocatedFragment* pLocFrag, bool bPeaks, bool bMaxGiven,
                       phdDnaSectionReader& reader) {
  phdReaderState& st = getPhdReaderState();
  const int nPadded = pLocFrag->length();
  const bool bComp = pLocFrag->bComplemented_;
  // the first base that is not a pad in the direction of sequencing
  const int nStep = bComp ? -1 : 1;
  int nPos = bComp ? nPadded : 1;
  while (nPos >= 1 && nPos <= nPadded && (*pLocFrag)[nPos].bIsPad()) nPos += nStep;
  if (nPos < 1 || nPos > nPadded) {
    std::cerr << "warning: read " << pLocFrag->soName_.data() << " is entirely pads\n";
    return -1;
  }
  nPos -= nStep;  // the walk starts just before it

  // the read's unpadded length, counted only for a message
  auto nUnpadded = [pLocFrag] { return pLocFrag->nGetUnpaddedSeqLength(); };
  // padded position n is aNtide[n - 1]; the walk below keeps n in 1..nPadded
  Ntide* const aNtide = &(*pLocFrag)[1];
  int nCount = 0;

  // Takes plain lines straight from the stream's buffer for as long as they
  // come and fit the read without any complaint. The first other line is
  // left to the general path below, which reads it into the line buffer and
  // reports. The walk runs on local copies, written back at the end.
  FILE* const pStream = reader.pStreamForPlainLines();
  const char cPeakKind = pLocFrag->cWhichPeakPositionsAreUsed_;
  const int nTraceMax = pLocFrag->nTraceArrayMaxIndex_;
  auto takePlainLines = [&]() {
    size_t nUnread = 0;
    const char* const pStart = pUnreadInStreamBuffer(pStream, nUnread);
    const char* p = pStart;
    const char* const pLast = nUnread >= nPlainLineLookahead ? pStart + (nUnread - nPlainLineLookahead) : nullptr;
    int nWalk = nPos;
    int nTaken = 0;
    while (pLast && p <= pLast) {
      plainDnaLine d;
      if (!bParsePlainDnaLine(p, bPeaks, d)) break;
      int nNext = nWalk + nStep;
      while (nNext >= 1 && nNext <= nPadded && aNtide[nNext - 1].bIsPad()) nNext += nStep;
      if (nNext < 1 || nNext > nPadded) break;
      Ntide& nt = aNtide[nNext - 1];
      const char cOnTopStrand = bComp ? cComplementBase(d.cBase) : d.cBase;
      const char cRead = nt.cGetBase();
      if (!(cOnTopStrand == cRead || cRead == 'x' || cRead == 'n' || d.cBase == 'x')) break;
      int nPeak = d.nPeak;
      if (d.bHasPeak) {
        if (bComp) nPeak = bMaxGiven ? nTraceMax - nPeak : -nPeak;
        if (cPeakKind == 'l' && (nPeak > 32767 || nPeak < -32768)) break;
      }
      nt.ucQuality_ = (unsigned char)d.nQuality;  // the parse kept it within ucQualityMax
      if (d.bHasPeak && cPeakKind != 'n') pLocFrag->setPointPos(nNext, nPeak);
      nWalk = nNext;
      ++nTaken;
      p += d.nLength;
    }
    skipInStreamBuffer(pStream, size_t(p - pStart));
    st.nLine_ += nTaken;
    nCount += nTaken;
    nPos = nWalk;
  };

  for (;;) {
    if (pStream) takePlainLines();
    reader.readLineOrFail(__LINE__, "premature end of file while looking for END_DNA");
    if (st.line_.bStartsWith("END_DNA")) break;
    ++nCount;
    nPos += nStep;
    if (nPos < 1 || nPos > nPadded)
      reader.countError(
          __LINE__,
          soFormat(bComp ? "too many bases in phd for complemented read.  At least %d bases in "
                           "phd file but only %d unpadded bases in ace file"
                         : "too many bases in phd file for uncomplemented read.  At least %d "
                           "bases in phd file but only %d unpadded bases in ace file",
                   nCount, nUnpadded()));
    while (aNtide[nPos - 1].bIsPad()) {
      nPos += nStep;
      if (nPos < 1 || nPos > nPadded)
        reader.countError(
            __LINE__,
            soFormat(bComp ? "too many bases in phd file for complemented read.  (2) At least %d "
                             "bases in phd file but only %d unpadded bases in ace file"
                           : "too many bases in phd file for uncomplemented read.  (2) At least "
                             "%d bases in phd file but only %d unpadded bases in ace file",
                     nCount, nUnpadded()));
    }
    // a lower-case letter passes the letter check unchanged
    const char* szLine = st.line_.sz();
    if (szLine[0] < 'a' || szLine[0] > 'z') reader.checkLetter(__LINE__);
    const char cPhd = szLine[0];
    const char cOnTopStrand = bComp ? cComplementBase(cPhd) : cPhd;
    Ntide& nt = aNtide[nPos - 1];
    const char cRead = nt.cGetBase();
    if (!(cOnTopStrand == cRead || cRead == 'x' || cRead == 'n' || cPhd == 'x'))
      reader.baseMismatch(__LINE__, nPos, nCount, cRead, cPhd, cOnTopStrand);
    phdDnaLine dna;
    const phdDnaLineResult e = scanPhdDnaLine(szLine, bPeaks, dna);
    if (e != phdDnaOk) reader.dnaLineError(__LINE__, e);
    if (dna.nQuality_ > ucQualityMax) reader.checkQuality(__LINE__, dna.nQuality_);
    nt.setQuality((unsigned char)dna.nQuality_);
    if (bPeaks && dna.bHasPeak_) {
      int nPeak = dna.nPeak_;
      if (bComp) nPeak = bMaxGiven ? pLocFrag->nTraceArrayMaxIndex_ - nPeak : -nPeak;
      if (pLocFrag->cWhichPeakPositionsAreUsed_ == 'l' && (nPeak > 32767 || nPeak < -32768))
        reader.peakError(__LINE__, soFormat("peak position %d lies beyond TRACE_ARRAY_MAX_INDEX: %d",
                                            dna.nPeak_, pLocFrag->nTraceArrayMaxIndex_));
      if (pLocFrag->cWhichPeakPositionsAreUsed_ != 'n') pLocFrag->setPointPos(nPos, nPeak);
    }
  }
  // every base of the read was read unless one follows the last one read
  bool bBasesLeft = false;
  for (int n = nPos + nStep; n >= 1 && n <= nPadded && !bBasesLeft; n += nStep) bBasesLeft = !aNtide[n - 1].bIsPad();
  if (bBasesLeft)
    reader.countError(__LINE__,
                      soFormat("The phd file has only %d bases but the ace file has %d bases",
                               nCount, nUnpadded()));
  return nCount;
}
