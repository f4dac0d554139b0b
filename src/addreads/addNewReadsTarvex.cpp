// The add-reads engine: alignments of the read mapper, given as two aligned
// rows, turned into the records the comparison program's lines give.

#include "addNewReads.h"

#include <memory>

#include "contig.h"
#include "locatedFragment.h"
#include "vek_exception.h"

namespace {
// Source file name passed to throwFailedAssertion, so assertion failures name this file.
const char szSource[] = "addNewReadsTarvex.cpp";
}

// Builds one new read from a single mapper alignment given as two equal-length gapped rows (read
// and genomic) and records it for later insertion into pContig. The read row may already be
// complemented. The ungapped bases and qualities are in the read's own orientation. The new record
// becomes the current read of this engine.
void addNewReads::addTarvexRead(const RWCString& soReadName, bool bComplemented,
                                const RWCString& soReadBasesWithGapsPossiblyComplemented,
                                const RWCString& soGenomicBasesWithGaps, const RWCString& soBasesWithoutGaps,
                                RWTValOrderedVector<int>& aQualitiesWithoutGaps, Contig* pContig, int nConsStart,
                                int nConsEnd, int nPaddedConsStart, const RWCString& soTime) {
  const RWCString& soRead = soReadBasesWithGapsPossiblyComplemented;
  const RWCString& soGenomic = soGenomicBasesWithGaps;
  // L counts the read's real bases, and every read coordinate below runs from 1 to L.
  const int L = soBasesWithoutGaps.length();
  soCurrentReadName_ = soReadName;
  pCurrentContig_ = pContig;

  // what is refused is refused before anything is made
  if (aQualitiesWithoutGaps.length() != L)
    throwFailedAssertion(szSource, __LINE__, "aQualitiesWithoutGaps.length() == soBasesWithoutGaps.length()");
  // Both rows are columns of one alignment, so an unequal length means the columns cannot be
  // paired.
  if (soRead.length() != soGenomic.length())
    throwFailedAssertion(szSource, __LINE__, "soReadBasesWithGaps.length() == soGenomicBasesWithGaps.length()");
  // The read stays owned by upRead until the record takes it, so a throw before then frees it.
  std::unique_ptr<LocatedFragment> upRead(new LocatedFragment(soReadName, bComplemented, pContig, nPaddedConsStart));
  LocatedFragment* pRead = upRead.get();
  pRead->soChemistry_ = "solexa";
  pRead->nVersion_ = 1;
  pRead->soPHDTimeStamp_ = soTime;

  std::unique_ptr<Sequence> upCalls(new Sequence());
  Sequence* pCalls = upCalls.get();
  pCalls->resize(size_t(L));
  for (int n = 0; n < L; ++n) {
    const int nQuality = aQualitiesWithoutGaps[size_t(n)];
    // Qualities must fit the unsigned char of an Ntide, from 0 to ucQualityMax; anything else is
    // reported as bad input rather than truncated.
    if (nQuality < 0 || nQuality > ucQualityMax)
      throw InputDataError("read " + soReadName + " has quality " + RWCString(long(nQuality)) +
                           ", outside 0 to " + RWCString(long(ucQualityMax)));
    pCalls->appendNtide(Ntide((char)tolower((unsigned char)soBasesWithoutGaps[n]), (unsigned char)nQuality));
  }
  // Calls are built in the given orientation and then complemented as a whole when the read aligns
  // on the reverse strand.
  if (bComplemented) pCalls->complementSequence();
  pRead->pSeqOmbryCalledBases_ = upCalls.release();
  pRead->bPHDRead_ = true;

  // the aligned part of the read and of the rows
  int p0 = 0;
  while (p0 < soGenomic.length() && soGenomic[p0] == '-') ++p0;
  // p0 and p1 bound the columns where the genomic row has bases; read bases outside them overhang
  // the consensus.
  int p1 = soGenomic.length() - 1;
  while (p1 >= 0 && soGenomic[p1] == '-') --p1;
  // Leading and trailing genomic gaps are read bases, so they trim the read's aligned range. For
  // example, with L=10, p0=2 and one trailing gap, the range is 3..9.
  int nReadStart = 1 + p0;
  int nReadEnd = L - (soGenomic.length() - 1 - p1);
  // Flips the range into complemented read coordinates: 3..9 with L=10 becomes 2..8.
  if (bComplemented) {
    const int nStart = L - nReadEnd + 1;
    nReadEnd = L - nReadStart + 1;
    nReadStart = nStart;
  }
  if (nReadStart > nReadEnd) throwFailedAssertion(szSource, __LINE__, "nReadStart <= nReadEnd");
  if (p0 > p1) throwFailedAssertion(szSource, __LINE__, "p0 <= p1");

  trindleInfoForRead* pRecord = new trindleInfoForRead(pRead, nReadStart, nReadEnd, nConsStart, nConsEnd, bComplemented);
  upRead.release();  // the read goes into its contig through the record
  pCurrentLocFrag_ = pRead;
  aTrindleInfoForReads_.append(pRecord);
  // Indexes the record by read name; a repeated name replaces the earlier entry in this map, while
  // the vector keeps both.
  aRecordByReadName_[std::string(soReadName.data())] = pRecord;
  // Counts reads pending per contig.
  ++aReadsBeingAdded_[pContig];

  // nGenomicGaps starts at p0 so that j - nGenomicGaps is the number of genomic bases before
  // column j, and nConsStart plus that count is the consensus position of column j.
  int nReadGaps = 0, nGenomicGaps = p0;
  const int nColumns = soRead.length();
  for (int j = p0; j <= p1;) {
    // A run of read gaps is a deletion of n consensus bases. b is the count of read bases before
    // the run. For example, with read "AC--GT", j=2, n=2 and nConsStart=100, a forward read gives
    // D at read 2, consensus 103: the last deleted base.
    if (soRead[j] == '-') {
      int k = j;
      while (k + 1 < nColumns && soRead[k + 1] == '-') ++k;
      const int n = k - j + 1;
      const int b = j - nReadGaps;
      // On a complemented read the deletion is placed at the mirrored read position L - b and at
      // the first deleted consensus base instead of the last.
      if (!bComplemented)
        pRecord->appendIndel(new trindleIndel("D", b, nConsStart + j - nGenomicGaps + n - 1, n));
      else
        pRecord->appendIndel(new trindleIndel("D", L - b, nConsStart + j - nGenomicGaps, n));
      nReadGaps += n;
      j = k + 1;
    } else if (soGenomic[j] == '-') {
      int e = j;
      while (e + 1 < nColumns && soGenomic[e + 1] == '-') ++e;
      const int n = e - j + 1;
      if (!bComplemented)
        pRecord->appendIndel(new trindleIndel("I", j - nReadGaps + 1, nConsStart + j - nGenomicGaps - 1, n));
      else
        pRecord->appendIndel(new trindleIndel("I", L - (e - nReadGaps), nConsStart + j - nGenomicGaps, n));
      nGenomicGaps += n;
      j = e + 1;
    } else {
      ++j;
    }
  }
}
