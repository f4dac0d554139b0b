/*
 * Scans the records of one BAM file over a stretch of one reference and turns them into
 * per-position counts: for each position, the reads showing each base type, a deletion, or only an
 * insertion or clip; then the most common disagreeing type and a depth that counts reads passing
 * the quality filter. openScanOfBamFile must run before walkRecords, since it sets the file
 * handle, the reference id and the settings that walkRecords and the per-read tallies read. Reads
 * are tallied into a per-thread table that is reused between scans. Read depth and improperly
 * paired depth are built as difference arrays: one increment at a read's start and one decrement
 * past its end, summed afterwards.
 */
#include "bvBamLowLevel.h"

#include <vector>

#include "bamAccess.h"
#include "bamView.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

// cBaseFromNumber3 is the model's (consensusBaseClasses.cpp): one table for
// the whole program.

namespace {

// Types 0 to 3 are A, C, G and T. Type 4 takes every other letter and also each insertion counted
// by countInsertionAt. Type 5 is a deletion ('*').
const int nTypeOther = 4;
const int nTypeDeletion = 5;
const int nTypesPerRow = nNumberFromBase3MaxValuePlus1;
// After the six types a row holds the reads that count at the position only
// through an insertion (or a clip) there: they are reads at the position as
// much as those that show a base, so that the discrepant reads never
// outnumber the reads.
const int nInsertionOnlyReads = nTypesPerRow;
// A row is one reference position: the six type counters, then the insertion-only counter.
const int nColumnsPerRow = nTypesPerRow + 1;

// Maps every byte to a type, with A, C, G and T matched in either case; 'N' and every other byte
// fall to nTypeOther.
struct baseTypeTable {
  unsigned char a[256];
  baseTypeTable() {
    for (int n = 0; n < 256; ++n) a[n] = nTypeOther;
    a[static_cast<unsigned char>('A')] = a[static_cast<unsigned char>('a')] = 0;
    a[static_cast<unsigned char>('C')] = a[static_cast<unsigned char>('c')] = 1;
    a[static_cast<unsigned char>('G')] = a[static_cast<unsigned char>('g')] = 2;
    a[static_cast<unsigned char>('T')] = a[static_cast<unsigned char>('t')] = 3;
    a[static_cast<unsigned char>('*')] = nTypeDeletion;
  }
};
const baseTypeTable typeTable;

// The base type of each 4-bit code of a stored base, as typeTable gives it
// for the code's letter.
struct codeTypeTable {
  unsigned char a[16];
  codeTypeTable() {
    // Each 4-bit code is turned into its letter through htslib's seq_nt16_str and then into a
    // type, so a stored base can be typed without unpacking it to a char.
    for (int n = 0; n < 16; ++n) a[n] = typeTable.a[static_cast<unsigned char>(seq_nt16_str[n])];
  }
};
const codeTypeTable codeTypes;

inline int nTypeOfReadBase(const bam1_t* pRecord, int n) {
  return typeTable.a[static_cast<unsigned char>(cGetReadBase(pRecord, n))];
}

// The thread's table (scans run on several threads); grows, never shrinks.
std::vector<int>& tabulationTable() {
  static thread_local std::vector<int> a;
  return a;
}

}  // namespace

int nNumberFromBase3(char c) { return typeTable.a[static_cast<unsigned char>(c)]; }

// The pointer stays valid only until a later call on the same thread needs more rows and
// reallocates.
int* pGetZeroedTabulationTable(int nRows) {
  std::vector<int>& a = tabulationTable();
  const size_t nNeeded = static_cast<size_t>(nRows) * nColumnsPerRow;
  if (a.size() < nNeeded) {
    // The old buffer is released before the larger one is made, so both are never held at once.
    a.clear();
    a.shrink_to_fit();
    a.resize(nNeeded);
  }
  // Only the prefix this scan uses is zeroed; capacity left from a larger earlier scan is kept.
  std::fill(a.begin(), a.begin() + static_cast<long>(nNeeded), 0);
  return a.data();
}

bvScanSettings bvScanSettings::fromParameters() {
  bvScanSettings s;
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // Without global parameters the scan uses bvScanSettings' default values.
  if (!pCP) return s;
  s.nHighQualityMinimum = pCP->nBVHighQualityDiscrepancyMinimum_;
  s.bIgnoreSoftTrimmed = pCP->bBVFindProblemsDiscrepancyIgnoreSoftTrimmed_;
  s.bIgnoreReadsWithAverageQualityTooLow =
      pCP->bBVFindProblemsIgnoreReadsWithAverageBaseQualityTooLow_;
  s.nIgnoreReadsWithAverageQualityBelow =
      pCP->nBVFindProblemsIgnoreReadsWithAverageBaseQualityBelowThisNumber_;
  return s;
}

void bvBamLowLevel::openScanOfBamFile(int nBamFile, const RWCString& soReferenceName) {
  bamView* pBamView = bamView::pGlobalBamView_;
  VEK_ASSERT(pBamView != nullptr);
  RWCString soName(soReferenceName);
  // Under the 'w' convention a leading "chr" is dropped, so "chr7" is looked up as "7".
  if (pBamView->cReferenceNameConvention_ == 'w' && soName.bStartsWith("chr"))
    soName = soName.soGetRestOfString(3);
  // The scan's own handle, when there is one, takes precedence over the BAM view's shared handle
  // for that file.
  pSamFile_ = pOwnFile_ ? pOwnFile_ : pBamView->aSamFileHandles_[static_cast<size_t>(nBamFile)];
  nReferenceId_ = pSamFile_->nGetReferenceId(soName.data());
  settings_ = bvScanSettings::fromParameters();
}

// Calls onRecord(record, end, query length) for every record that touches
// [n1Left, n1Right], in file order. With bNeedBases, records whose bases
// cannot be walked are passed over.
template <class OnRecord>
void bvBamLowLevel::walkRecords(int n1Left, int n1Right, bool bNeedBases, OnRecord onRecord) {
  // A negative id, an unknown reference, yields no records.
  if (nReferenceId_ < 0 || n1Left > n1Right) return;
  // The reader takes a 0-based start and an end, hence n1Left - 1.
  bamRegionReader reader(*pSamFile_, nReferenceId_, n1Left - 1L, n1Right);
  bamRecord record;
  while (reader.bNext(record.p())) {
    const bam1_t* p = record.p();
    // The file is sorted, so a later reference id means nothing further can overlap.
    if (p->core.tid > nReferenceId_) break;
    if (p->core.tid < nReferenceId_) continue;
    if (p->core.flag & (BAM_FUNMAP | BAM_FSECONDARY | BAM_FSUPPLEMENTARY)) continue;
    // Records past the right edge end the walk, because starts only grow in a sorted file.
    if (p->core.pos > n1Right - 1L) break;
    long lQueryLength = 0;
    const long lEnd = lGetEndOfRecord(p, lQueryLength);
    // lEnd is the 0-based last aligned position; a record ending before n1Left - 1 overlaps only
    // by its start window.
    if (lEnd < n1Left - 1L) continue;
    if (bNeedBases && (lQueryLength <= 0 || !bStoredSequenceCoversCigar(p, lQueryLength))) continue;
    onRecord(p, lEnd, lQueryLength);
  }
}

void bvBamLowLevel::addToDiscrepanciesOneReadCigarJustM(int n1Left, int n1Right,
                                                        const bam1_t* pRecord, int* pTable,
                                                        long lEnd) {
  const long lStart = pRecord->core.pos;
  const long lFirst = std::max<long>(n1Left, lStart + 1);
  const long lLast = std::min<long>(n1Right, lEnd + 1);
  const int nQ = settings_.nHighQualityMinimum;
  // the record's qualities and bases found once: the table's counters are
  // ints, which the compiler cannot tell from the record's fields
  const uint8_t* pQuality = bam_get_qual(pRecord);
  const uint8_t* pBases = bam_get_seq(pRecord);
  int* pRow = pTable + (lFirst - n1Left) * nColumnsPerRow;
  for (long p = lFirst; p <= lLast; ++p, pRow += nColumnsPerRow) {
    // Read base 0 lies at 1-based position lStart + 1. For example, a record at pos 99 starts at
    // 100, so position 102 reads base r = 2.
    const int r = static_cast<int>(p - lStart - 1);
    if (pQuality[r] >= nQ) ++pRow[codeTypes.a[bam_seqi(pBases, r)]];
  }
}

void bvBamLowLevel::addToDiscrepanciesOneRead(int n1Left, int n1Right,
                                              const RWCString& soReferenceBases,
                                              const bam1_t* pRecord, int* pTable, long lEnd) {
  const long lStart = pRecord->core.pos;
  if (lEnd + 1 < n1Left || lStart + 1 > n1Right) return;
  const uint32_t* pCigar = bam_get_cigar(pRecord);
  const int nOps = static_cast<int>(pRecord->core.n_cigar);
  if (nOps == 1 && bCigarOperationIsAligned(bam_cigar_op(pCigar[0]))) {
    addToDiscrepanciesOneReadCigarJustM(n1Left, n1Right, pRecord, pTable, lEnd);
    return;
  }
  const int nQ = settings_.nHighQualityMinimum;
  const int nStored = pRecord->core.l_qseq;
  const char* szRef = soReferenceBases.data();
  // H walks the reference and r walks the read; each CIGAR operation advances one, both or
  // neither.
  long H = lStart + 1;  // reference position, 1-based
  int r = 0;            // index in the read
  // The position where the read last counted as an insertion, and whether
  // it counted there as a base or deletion too: a read counts once at a
  // position, whatever insertions and clips meet there.
  long lInsertionAt = -1;
  bool bInsertionCovered = false;
  // Closes the open insertion: if no base or deletion of this read landed at that position, the
  // read is counted in the insertion-only column, so it still adds one to that position's depth.
  auto settleInsertion = [&]() {
    if (lInsertionAt >= 0 && !bInsertionCovered)
      ++pTable[(lInsertionAt - n1Left) * nColumnsPerRow + nInsertionOnlyReads];
    lInsertionAt = -1;
  };
  // At the open insertion's position a base of type other is dropped, because the insertion
  // already added one to that counter.
  auto countAt = [&](long p, int nType) {
    if (p == lInsertionAt) {
      if (nType == nTypeOther) return;  // counted there already
      bInsertionCovered = true;
    }
    ++pTable[(p - n1Left) * nColumnsPerRow + nType];
  };
  // A second insertion or clip at the same position is ignored, so a read counts there at most
  // once.
  auto countInsertionAt = [&](long p) {
    if (p == lInsertionAt) return;
    settleInsertion();
    lInsertionAt = p;
    bInsertionCovered = false;
    ++pTable[(p - n1Left) * nColumnsPerRow + nTypeOther];
  };
  for (int k = 0; k < nOps; ++k) {
    const int nOperation = bam_cigar_op(pCigar[k]);
    const int nLength = static_cast<int>(bam_cigar_oplen(pCigar[k]));
    switch (nOperation) {
      case nCigarM:
      case nCigarEqual:
      case nCigarX:
        for (int j = 0; j < nLength; ++j, ++H, ++r)
          if (H >= n1Left && H <= n1Right && szRef[H] != 'N' && nGetReadQuality(pRecord, r) >= nQ)
            countAt(H, nTypeOfReadBase(pRecord, r));
        break;
      case nCigarD:
        // Once, at the first deleted position, judged by the base after it.
        if (r < nStored && nGetReadQuality(pRecord, r) >= nQ && H >= n1Left && H <= n1Right)
          countAt(H, nTypeDeletion);
        H += nLength;
        break;
      case nCigarN:
        // A skipped stretch of reference (an intron): no deletion.
        H += nLength;
        break;
      case nCigarS:
        if (settings_.bIgnoreSoftTrimmed) {
          r += nLength;
          break;
        }
        [[fallthrough]];  // a soft clip counts as an insertion
      case nCigarI: {
        bool bHighQuality = false;
        // The insertion or clip counts if any one of its bases reaches the quality minimum.
        for (int j = 0; j < nLength && !bHighQuality; ++j)
          bHighQuality = nGetReadQuality(pRecord, r + j) >= nQ;
        if (bHighQuality) {
          // A clip or insertion at either end of the CIGAR is placed at the first non-'N' position
          // of the reference stretch it would cover. For example, a leading 3S on a record at pos
          // 99 covers 97 to 99.
          if (k == 0 || k == nOps - 1) {
            long lSpanFirst = k == 0 ? lStart - nLength + 1 : H;
            long lSpanLast = k == 0 ? lStart : H + nLength - 1;
            lSpanFirst = std::max<long>(lSpanFirst, n1Left);
            lSpanLast = std::min<long>(lSpanLast, n1Right);
            for (long p = lSpanFirst; p <= lSpanLast; ++p)
              if (szRef[p] != 'N') {
                countInsertionAt(p);
                break;
              }
          } else if (H >= n1Left && H <= n1Right) {
            countInsertionAt(H);
          }
        }
        r += nLength;
        break;
      }
      default:  // H and P: nothing moves
        break;
    }
  }
  // Settles an insertion left open by the last operation.
  settleInsertion();
}

void bvBamLowLevel::addToConsistentAndInconsistentReadDepth(const bam1_t* pRecord, long lEnd,
                                                            int n1WindowLeft, int n1WindowRight,
                                                            RWTValVector<int>& aReadDepth,
                                                            RWTValVector<int>& aInconsistentDepth) {
  const long lStart = pRecord->core.pos;
  // s0 and e0 are the record's 0-based span, clipped to the window.
  const long s0 = std::max<long>(lStart, n1WindowLeft - 1L);
  const long e0 = std::min<long>(n1WindowRight - 1L, lEnd);
  if (s0 > e0) return;
  const long lLastIndex = aReadDepth.nCurrentLength_ - 1;
  // Depth is kept per group of 10 bases from the window's left edge. For example, with a left edge
  // of 1001 and s0 = 1024, g1 = (1024 - 1001 + 1) / 10 = 2.
  const long g1 = (s0 - n1WindowLeft + 1) / 10;
  // The decrement goes to the group after the end's group. It is capped at the last index, so
  // reads reaching the right edge keep counting there.
  const long g2 = std::min((lEnd - n1WindowLeft + 1) / 10 + 1, lLastIndex);
  ++aReadDepth[static_cast<size_t>(g1)];
  --aReadDepth[static_cast<size_t>(g2)];
  // A read counts as improperly paired when it is flagged paired but not flagged as a proper pair.
  if ((pRecord->core.flag & BAM_FPAIRED) && !(pRecord->core.flag & BAM_FPROPER_PAIR)) {
    ++aInconsistentDepth[static_cast<size_t>(g1)];
    --aInconsistentDepth[static_cast<size_t>(g2)];
  }
}

int bvBamLowLevel::nGetAverageBaseQuality(const bam1_t* pRecord, long lQueryLength) {
  VEK_ASSERT(lQueryLength > 0);
  long lSum = 0;
  for (long n = 0; n < lQueryLength; ++n) lSum += nGetReadQuality(pRecord, static_cast<int>(n));
  // Integer division: the average is truncated.
  return static_cast<int>(lSum / lQueryLength);
}

namespace {

// The row's largest counter leaving out the reference base's own type, and
// that counter's type (the first of equal ones; type 0 when none is above 0).
inline void mostCommonDiscrepancy(const int* pRow, int nReferenceType, int& nCount, int& nType) {
  nCount = 0;
  nType = 0;
  for (int t = 0; t < nTypesPerRow; ++t)
    if (t != nReferenceType && pRow[t] > nCount) {
      nCount = pRow[t];
      nType = t;
    }
}

inline int nQualityFilteredDepthOfRow(const int* pRow) {
  // The nTypeOther column is left out, since it mixes other letters with insertions. A read seen
  // only through an insertion comes in through the last column instead.
  return pRow[0] + pRow[1] + pRow[2] + pRow[3] + pRow[nTypeDeletion] + pRow[nInsertionOnlyReads];
}

}  // namespace

void bvBamLowLevel::addToDiscrepanciesOneBamFileOneSubregion(
    int nBamFile, const RWCString& soReferenceName, int n1Left, int n1Right,
    vekValVector<int>& aNumberOfDiscrepanciesAtRefPos,
    vekValVector<int>& aQualityFilteredReadDepthAtRefPos, const RWCString& soReferenceBases,
    int n1WindowLeft, int n1WindowRight, RWTValVector<int>& aReadDepthAtGroupOfBases,
    RWTValVector<int>& aInconsistentReadPairDepthAtGroupOfBases) {
  const int n1RefPosLeftOfSubregion = n1Left;
  VEK_ASSERT(aQualityFilteredReadDepthAtRefPos.nOffset_ == n1RefPosLeftOfSubregion);
  VEK_ASSERT(n1Right < soReferenceBases.length());
  openScanOfBamFile(nBamFile, soReferenceName);
  int* pTable = nullptr;
  walkRecords(n1Left, n1Right, true, [&](const bam1_t* p, long lEnd, long) {
    // The table is taken only when a record arrives, so a stretch with no reads leaves every
    // output untouched.
    if (!pTable) pTable = pGetZeroedTabulationTable(n1Right - n1Left + 1);
    addToDiscrepanciesOneRead(n1Left, n1Right, soReferenceBases, p, pTable, lEnd);
    // A read starting left of n1Left adds depth only when n1Left is the window's left edge. When
    // subregions split a window, a read spanning their boundary is walked by each of them but adds
    // depth once.
    if (!(p->core.pos + 1 < n1Left && n1Left != n1WindowLeft))
      addToConsistentAndInconsistentReadDepth(p, lEnd, n1WindowLeft, n1WindowRight,
                                              aReadDepthAtGroupOfBases,
                                              aInconsistentReadPairDepthAtGroupOfBases);
  });
  if (!pTable) return;
  for (int j = n1Left; j <= n1Right; ++j) {
    const char cRef = soReferenceBases[static_cast<size_t>(j)];
    if (cRef == 'N') {
      // Discrepancies are assigned while depth is added, so repeated files add depth but keep only
      // the last file's discrepancy count. Positions with 'N' leave depth untouched.
      aNumberOfDiscrepanciesAtRefPos[j] = 0;
      continue;
    }
    const int* pRow = pTable + static_cast<long>(j - n1Left) * nColumnsPerRow;
    int nCount = 0, nType = 0;
    mostCommonDiscrepancy(pRow, nNumberFromBase3(cRef), nCount, nType);
    aNumberOfDiscrepanciesAtRefPos[j] = nCount;
    aQualityFilteredReadDepthAtRefPos[j] += nQualityFilteredDepthOfRow(pRow);
  }
}

void bvBamLowLevel::addToDiscrepanciesOneBamFileOneSubregion2(
    int nBamFile, const RWCString& soReferenceName, int n1Left, int n1Right,
    vekValVector<int>& aDiscrepancies, vekValVector<unsigned char>& aMostCommonDiscrepantType,
    vekValVector<int>& aQualityFilteredDepth, vekValVector<int>& aReadDepth,
    vekValVector<int>& aInconsistentReadPairDepth, const RWCString& soReferenceBases,
    bool& bFoundReads) {
  bFoundReads = false;
  VEK_ASSERT(n1Right < soReferenceBases.length());
  const int nPositions = n1Right - n1Left + 1;
  VEK_ASSERT(aDiscrepancies.nCurrentLength_ >= nPositions &&
             aMostCommonDiscrepantType.nCurrentLength_ >= nPositions &&
             aQualityFilteredDepth.nCurrentLength_ >= nPositions &&
             aReadDepth.nCurrentLength_ >= nPositions &&
             aInconsistentReadPairDepth.nCurrentLength_ >= nPositions);
  openScanOfBamFile(nBamFile, soReferenceName);
  int* pTable = nullptr;
  walkRecords(n1Left, n1Right, true, [&](const bam1_t* p, long lEnd, long lQueryLength) {
    // A read below the average quality minimum is dropped whole, from the discrepancy counts and
    // from both depths.
    if (settings_.bIgnoreReadsWithAverageQualityTooLow &&
        nGetAverageBaseQuality(p, lQueryLength) < settings_.nIgnoreReadsWithAverageQualityBelow)
      return;
    // The outputs are cleared and re-offset only when a kept read is found. With none, they keep
    // their earlier contents and bFoundReads stays false.
    if (!bFoundReads) {
      bFoundReads = true;
      for (vekValVector<int>* pArray :
           {&aDiscrepancies, &aQualityFilteredDepth, &aReadDepth, &aInconsistentReadPairDepth}) {
        pArray->fill(0);
        pArray->nOffset_ = n1Left;
      }
      aMostCommonDiscrepantType.fill('B');
      aMostCommonDiscrepantType.nOffset_ = n1Left;
      pTable = pGetZeroedTabulationTable(nPositions);
    }
    addToDiscrepanciesOneRead(n1Left, n1Right, soReferenceBases, p, pTable, lEnd);
    // s is the read's 1-based start, clipped to n1Left.
    const long s = std::max<long>(n1Left, p->core.pos + 1);
    // e is one past the 1-based end lEnd + 1. For example, a read at pos 99 with lEnd = 149 covers
    // 100 to 150, so it sets ++[100] and --[151].
    const long e = lEnd + 2;
    const bool bImproper = (p->core.flag & BAM_FPAIRED) && !(p->core.flag & BAM_FPROPER_PAIR);
    ++aReadDepth[s];
    if (e <= n1Right) --aReadDepth[e];
    if (bImproper) {
      ++aInconsistentReadPairDepth[s];
      if (e <= n1Right) --aInconsistentReadPairDepth[e];
    }
  });
  if (!bFoundReads) return;
  for (int j = n1Left; j <= n1Right; ++j) {
    const char cRef = soReferenceBases[static_cast<size_t>(j)];
    if (cRef == 'N') {
      aDiscrepancies[j] = 0;
      // The most common type is 0 at 'N' positions, as with no reads.
      aMostCommonDiscrepantType[j] = 0;
      continue;
    }
    const int* pRow = pTable + static_cast<long>(j - n1Left) * nColumnsPerRow;
    int nCount = 0, nType = 0;
    mostCommonDiscrepancy(pRow, nNumberFromBase3(cRef), nCount, nType);
    aDiscrepancies[j] = nCount;
    aMostCommonDiscrepantType[j] = static_cast<unsigned char>(nType);
    aQualityFilteredDepth[j] += nQualityFilteredDepthOfRow(pRow);
  }
  // A running sum turns the difference arrays into the depth at each position.
  for (int j = n1Left + 1; j <= n1Right; ++j) {
    aReadDepth[j] += aReadDepth[j - 1];
    aInconsistentReadPairDepth[j] += aInconsistentReadPairDepth[j - 1];
  }
}

void bvBamLowLevel::addInconsistentMatesOneBamFile(
    int nBamFile, const RWCString& soReferenceName, int n1Left, int n1Right,
    RWTValOrderedVector<referenceAndPosition>& aInconsistentMates, bool bStartingBeforeToo) {
  openScanOfBamFile(nBamFile, soReferenceName);
  // Bases are not needed here, so records whose stored sequence does not cover the CIGAR are kept.
  walkRecords(n1Left, n1Right, false, [&](const bam1_t* p, long, long) {
    // Unless bStartingBeforeToo is set, only reads starting inside the range are taken, so a read
    // overlapping from the left is not collected twice.
    if (!bStartingBeforeToo && p->core.pos + 1 < n1Left) return;
    const uint16_t nFlag = p->core.flag;
    // Only reads that are paired but not a proper pair, and whose mate is mapped, are collected.
    if (!(nFlag & BAM_FPAIRED) || (nFlag & BAM_FPROPER_PAIR) || (nFlag & BAM_FMUNMAP)) return;
    referenceAndPosition mate;
    mate.nReferenceId = p->core.mtid;
    // The mate's reference id can differ from this reference; its position is stored 1-based.
    mate.nPosition = static_cast<int>(p->core.mpos + 1);
    mate.nFlags = nFlag;
    aInconsistentMates.append(mate);
  });
}
