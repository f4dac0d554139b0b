#include "phdDnaSection.h"

#include <iostream>

#include "baseTables.h"
#include "locatedFragment.h"
#include "phdReaderState.h"
#include "soFormat.h"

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

  const int nUnpadded = pLocFrag->nGetUnpaddedSeqLength();
  // padded position n is aNtide[n - 1]; the walk below keeps n in 1..nPadded
  Ntide* const aNtide = &(*pLocFrag)[1];
  int nCount = 0;
  for (;;) {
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
                   nCount, nUnpadded));
    while (aNtide[nPos - 1].bIsPad()) {
      nPos += nStep;
      if (nPos < 1 || nPos > nPadded)
        reader.countError(
            __LINE__,
            soFormat(bComp ? "too many bases in phd file for complemented read.  (2) At least %d "
                             "bases in phd file but only %d unpadded bases in ace file"
                           : "too many bases in phd file for uncomplemented read.  (2) At least "
                             "%d bases in phd file but only %d unpadded bases in ace file",
                     nCount, nUnpadded));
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
  if (nCount != nUnpadded)
    reader.countError(__LINE__,
                      soFormat("The phd file has only %d bases but the ace file has %d bases",
                               nCount, nUnpadded));
  return nCount;
}
