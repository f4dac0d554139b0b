// The 4-mer match tables of a contig's two strands and the search of one
// primer's serious false matches in them.

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "baseTables.h"
#include "contig.h"
#include "modelParameters.h"
#include "primerType.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

// (the tables of each thread's primer: primers are searched on several
// threads at once)
thread_local int nPrimerFalseMatchScoreArray[nMaxPrimerLengthForScoring][4];
// the most the primer's bases 0 .. j - 1 can add to a running sum
static thread_local int nPrimerFalseMatchScoreStillPossible[nMaxPrimerLengthForScoring + 1];

// Builds an index, for each strand of a contig's unpadded consensus, from every 4-mer code (four
// base numbers in base 4, low digit first) to the 1-based positions where that 4-mer starts, and
// uses it to find a primer's serious false matches. setContigMatchTables copies the consensus,
// builds its reverse complement and indexes both with setMatchLookupTable. Each chain is a fixed
// first block of ten locations followed by blocks taken in order from one slab, which
// pFirstBlockAtOrAfter binary-searches. The scoring tables are per thread and are built lazily
// from the bases stored by setPrimerFalseMatchScoreArray, which must run on a thread before that
// thread's scoring calls.
int n4MerCode(const char* pBases) {
  return nNumberFromBase[(unsigned char)pBases[0]] + 4 * nNumberFromBase[(unsigned char)pBases[1]] +
         16 * nNumberFromBase[(unsigned char)pBases[2]] + 64 * nNumberFromBase[(unsigned char)pBases[3]];
}

void setMatchLookupTable(contigMatchTablesStruct* pTable) {
  // first the size of each chain, so that all its further blocks come from
  // one allocation: building and freeing the index stay linear and local
  int aCounts[256] = {};
  // There is one 4-mer per start j that still has four bases left. For example, length 10 gives
  // starts 0 to 6, seven 4-mers.
  for (int j = 0; j + 4 <= pTable->nLength_; ++j) ++aCounts[n4MerCode(pTable->pBases_ + j)];
  size_t nExtraBlocks = 0;
  // A chain of c locations needs (c - 1) / 10 slab blocks beyond its first block. For example, 25
  // occurrences need 2 extra blocks, holding 10 and 5 locations.
  for (int nCode = 0; nCode < 256; ++nCode)
    if (aCounts[nCode] > 10) nExtraBlocks += (size_t)((aCounts[nCode] - 1) / 10);
  pTable->pBlockSlab_ = nullptr;
  if (nExtraBlocks > 0) {
    pTable->pBlockSlab_ = static_cast<blockOfLocationsOfA4Mer*>(malloc(nExtraBlocks * sizeof(blockOfLocationsOfA4Mer)));
    if (!pTable->pBlockSlab_) throwFailedAssertion("contig.cpp", __LINE__, "pNewBlock");
  }
  // each chain's further blocks next to each other, so that a chain can be
  // searched by position
  size_t aNextFree[256];
  size_t nSlabStart = 0;
  // nFirstSlabBlock_ records where each chain's slab blocks begin, and aNextFree hands them out in
  // order during the filling pass.
  for (int nCode = 0; nCode < 256; ++nCode) {
    pTable->aFirstBlocks_[nCode].nCount_ = 0;
    pTable->aFirstBlocks_[nCode].pNext_ = nullptr;
    pTable->pCurrentBlock_[nCode] = &pTable->aFirstBlocks_[nCode];
    pTable->nChainLength_[nCode] = aCounts[nCode];
    pTable->nFirstSlabBlock_[nCode] = (int)nSlabStart;
    aNextFree[nCode] = nSlabStart;
    if (aCounts[nCode] > 10) nSlabStart += (size_t)((aCounts[nCode] - 1) / 10);
  }
  for (int j = 0; j + 4 <= pTable->nLength_; ++j) {
    const int nCode = n4MerCode(pTable->pBases_ + j);
    blockOfLocationsOfA4Mer* pBlock = pTable->pCurrentBlock_[nCode];
    // A full block is followed by the chain's next slab block. The assert holds because the
    // counting pass reserved exactly enough blocks.
    if (pBlock->nCount_ == 10) {
      VEK_ASSERT(aNextFree[nCode] < nExtraBlocks);
      blockOfLocationsOfA4Mer* pNew = &pTable->pBlockSlab_[aNextFree[nCode]++];
      pNew->nCount_ = 0;
      pNew->pNext_ = nullptr;
      pBlock->pNext_ = pNew;
      pTable->pCurrentBlock_[nCode] = pNew;
      pBlock = pNew;
    }
    // Locations are stored 1-based and in increasing order, because j only grows. The binary
    // search in pFirstBlockAtOrAfter depends on that order.
    pBlock->nLocations_[pBlock->nCount_++] = j + 1;
  }
}

// Finds the first location at or after nLocation by binary search over the chain's occurrence
// index k. It returns the block that holds it and sets nIndexInBlock, or returns null when every
// location is smaller. For example, k = 23 lies in the chain's second slab block at index 3.
const blockOfLocationsOfA4Mer* pFirstBlockAtOrAfter(const contigMatchTablesStruct* pTable, int nCode,
                                                    int nLocation, int& nIndexInBlock) {
  const int nLength = pTable->nChainLength_[nCode];
  const blockOfLocationsOfA4Mer* pFirst = &pTable->aFirstBlocks_[nCode];
  // the k-th occurrence: the first block holds 0..9, the chain's b-th slab
  // block 10 (b + 1) .. 10 (b + 1) + 9
  auto pSlabBlock = [&](int k) { return &pTable->pBlockSlab_[pTable->nFirstSlabBlock_[nCode] + (k - 10) / 10]; };
  auto nAt = [&](int k) { return k < 10 ? pFirst->nLocations_[k] : pSlabBlock(k)->nLocations_[(k - 10) % 10]; };
  int nLow = 0;
  int nHigh = nLength;
  while (nLow < nHigh) {
    const int nMiddle = nLow + (nHigh - nLow) / 2;
    if (nAt(nMiddle) < nLocation)
      nLow = nMiddle + 1;
    else
      nHigh = nMiddle;
  }
  if (nLow >= nLength) return nullptr;
  if (nLow < 10) {
    nIndexInBlock = nLow;
    return pFirst;
  }
  nIndexInBlock = (nLow - 10) % 10;
  return pSlabBlock(nLow);
}

void freeMatchLookupTable(contigMatchTablesStruct* pTable) {
  // Afterwards only first blocks remain. Trimming each chain length to the first block's count
  // keeps pFirstBlockAtOrAfter inside that block.
  free(pTable->pBlockSlab_);
  pTable->pBlockSlab_ = nullptr;
  for (int nCode = 0; nCode < 256; ++nCode) {
    pTable->aFirstBlocks_[nCode].pNext_ = nullptr;
    pTable->nChainLength_[nCode] = pTable->aFirstBlocks_[nCode].nCount_;
  }
}

// The tables are made when a score first needs them: most searches settle
// every match by its matching bases alone. The primer's bases wait here.
static thread_local std::vector<char> aBasesOfTables;
static thread_local bool bTablesMade = false;

// The bases are copied, so the primer may change later without affecting the tables. A negative
// length is treated as 0. A different primer marks the tables as stale, to be rebuilt on the next
// score.
void setPrimerFalseMatchScoreArray(primerType* pPrimer) {
  VEK_ASSERT(pPrimer->nPrimerLength_ <= nMaxPrimerLengthForScoring);
  const int L = pPrimer->nPrimerLength_ > 0 ? pPrimer->nPrimerLength_ : 0;
  // a primer searched again (in the assembly, then in the screening
  // sequences) keeps its tables
  if (aBasesOfTables.size() == size_t(L) && std::equal(aBasesOfTables.begin(), aBasesOfTables.end(), pPrimer->pBases_))
    return;
  aBasesOfTables.assign(pPrimer->pBases_, pPrimer->pBases_ + L);
  bTablesMade = false;
}

// A matching base scores 3 where bIsGOrC marks its number and 2 otherwise, and any mismatch scores
// -6. nPrimerFalseMatchScoreStillPossible[j] sums the match scores of bases 0 to j - 1. For
// example, if the first three bases score 2, 3 and 3, entry 3 is 8.
static void makePrimerFalseMatchTablesIfNeeded() {
  if (bTablesMade) return;
  static const bool bIsGOrC[4] = {false, true, true, false};
  const int L = int(aBasesOfTables.size());
  const char* pBases = aBasesOfTables.data();
  for (int j = 0; j < L; ++j) {
    const int nBase = nNumberFromBase[(unsigned char)pBases[j]];
    for (int b = 0; b < 4; ++b)
      nPrimerFalseMatchScoreArray[j][b] = b == nBase ? (bIsGOrC[nBase] ? 3 : 2) : -6;
  }
  nPrimerFalseMatchScoreStillPossible[0] = 0;
  for (int j = 0; j < L; ++j) {
    int nMost = 0;
    for (int b = 0; b < 4; ++b) nMost = nPrimerFalseMatchScoreArray[j][b] > nMost ? nPrimerFalseMatchScoreArray[j][b] : nMost;
    nPrimerFalseMatchScoreStillPossible[j + 1] = nPrimerFalseMatchScoreStillPossible[j] + nMost;
  }
  bTablesMade = true;
}

// Scans from the 3' end (the last index) toward 0 and returns the best running sum. It may stop
// early, but only once no later sum can exceed nFloor. A result at most nFloor therefore means the
// true best is at most nFloor too. For example, a sum of -4 at p = 10 with entry 10 equal to 25
// and nFloor 24 cannot pass 21, so the scan stops if the best so far is at most 24.
int nFindScoreOfMatchAbove(int nLength, const char* szSubject, int nFloor) {
  makePrimerFalseMatchTablesIfNeeded();
  int nSum = 0;
  int nBest = 0;
  for (int p = nLength - 1; p >= 0; --p) {
    nSum += nPrimerFalseMatchScoreArray[p][nNumberFromBase[(unsigned char)szSubject[p]]];
    if (nSum > nBest) nBest = nSum;
    // nothing from here on can pass nFloor (the 3'-terminal four bases are
    // always scored: the seed of a search lies there)
    if (p <= nLength - 4 && nBest <= nFloor && nSum + nPrimerFalseMatchScoreStillPossible[p] <= nFloor) return nBest;
  }
  return nBest;
}

// nBestPos becomes the index where the running sum, read leftward from the 3' end, first reached
// its maximum. It is left untouched if no sum is positive.
int nFindScoreOfMatch(int nLength, char* szSubject, int& nBestPos) {
  makePrimerFalseMatchTablesIfNeeded();
  int nSum = 0;
  int nBest = 0;
  for (int p = nLength - 1; p >= 0; --p) {
    nSum += nPrimerFalseMatchScoreArray[p][nNumberFromBase[(unsigned char)szSubject[p]]];
    if (nSum > nBest) {
      nBest = nSum;
      nBestPos = p;
    }
  }
  return nBest;
}

void Contig::freeContigMatchTables(contigMatchTablesStruct*& pTable) {
  if (!pTable) return;
  freeMatchLookupTable(pTable);
  free(pTable->pBases_);
  free(pTable->pQualities_);
  // This is the only place that frees the table record itself. Its slab and base arrays are freed
  // just above.
  free(pTable);
  // cleared here, so that a table freed before a failed rebuild is never
  // freed a second time
  pTable = nullptr;
}

namespace {

[[noreturn]] void throwOutOfMemory(int nLine) {
  throw SysRequestFailed(
      RWCString("Sorvel: out of memory on heap (datasize)\nmalloc did not return requested memory.\nThere is not "
                "enough datasize (heap).\nThere may not be enough physical memory, or else\nthere may be a software "
                "limit imposed on this process.\nWith tcsh, use type: limit to see what you are currently "
                "using.\nThen type: limit datasize unlimited.\nThere may be another limit imposed by the kernel "
                "which might need to be modified.\nError from file 'contig.cpp', line ") +
      RWCString((long)nLine));
}

contigMatchTablesStruct* pNewTable() {
  // calloc zeroes the record, so its pointers start null. A record whose build stops partway can
  // then be passed to freeContigMatchTables.
  auto* p = static_cast<contigMatchTablesStruct*>(calloc(1, sizeof(contigMatchTablesStruct)));
  if (!p) throwOutOfMemory(__LINE__);
  return p;
}

}  // namespace

void Contig::setContigMatchTables() {
  // Old tables are freed first, so calling this again rebuilds the tables from the current
  // consensus.
  freeContigMatchTables(pContigMatchTablesTopStrand_);
  freeContigMatchTables(pContigMatchTablesBottomStrand_);
  pContigMatchTablesTopStrand_ = pNewTable();
  pContigMatchTablesBottomStrand_ = pNewTable();
  const int nUnpaddedContigLength = nGetUnpaddedSeqLength();
  contigMatchTablesStruct* pTop = pContigMatchTablesTopStrand_;
  contigMatchTablesStruct* pBot = pContigMatchTablesBottomStrand_;
  pTop->nLength_ = nUnpaddedContigLength;
  pBot->nLength_ = nUnpaddedContigLength;
  for (contigMatchTablesStruct* p : {pTop, pBot}) {
    // The extra byte keeps a zero after the last base.
    p->pBases_ = static_cast<char*>(calloc((size_t)nUnpaddedContigLength + 1, 1));
    if (!p->pBases_) throwOutOfMemory(__LINE__);
    p->pQualities_ = static_cast<unsigned char*>(calloc((size_t)nUnpaddedContigLength + 1, 1));
    if (!p->pQualities_) throwOutOfMemory(__LINE__);
  }
  int nZeroBasedUnpadded = 0;
  const Ntide* pCons = pNtides();
  for (int n = 0; n < length(); ++n) {
    if (pCons[n].bIsPad()) continue;
    // Writes are bounded by the expected unpadded length, and the assertion below catches a count
    // that disagrees with nGetUnpaddedSeqLength.
    if (nZeroBasedUnpadded < nUnpaddedContigLength) {
      pTop->pBases_[nZeroBasedUnpadded] = pCons[n].cBase_;
      pTop->pQualities_[nZeroBasedUnpadded] = pCons[n].ucQuality_;
    }
    ++nZeroBasedUnpadded;
  }
  if (!(nZeroBasedUnpadded == nUnpaddedContigLength))
    throwFailedAssertion("contig.cpp", __LINE__, "nZeroBasedUnpadded == nUnpaddedContigLength");
  // Entry k of the bottom strand is the complement of top entry L - 1 - k, and qualities follow
  // the same reversal. For example, top "AAC" gives bottom "GTT".
  for (int k = 0; k < nUnpaddedContigLength; ++k) {
    pBot->pBases_[k] = cComplementBase(pTop->pBases_[nUnpaddedContigLength - 1 - k]);
    pBot->pQualities_[k] = pTop->pQualities_[nUnpaddedContigLength - 1 - k];
  }
  setMatchLookupTable(pTop);
  setMatchLookupTable(pBot);
  // (the tables of several contigs may be made at once, on several threads)
  static std::atomic<unsigned long> nLastGeneration{0};
  // Both strands of one build share a generation number, and numbers stay distinct even across
  // threads.
  pTop->nGeneration_ = pBot->nGeneration_ = ++nLastGeneration;
}

void Contig::addAllSeriousFalseMatchesInOneContig(primerType* pPrimer, RWTValOrderedVector<int>& aPositions,
                                                   RWTValOrderedVector<Contig*>& aContigs,
                                                   RWTValOrderedVector<bool>& aTopStrand) {
  addAllSeriousFalseMatchesInOneContigOneStrand(pPrimer, aPositions, aContigs, aTopStrand, true);
  addAllSeriousFalseMatchesInOneContigOneStrand(pPrimer, aPositions, aContigs, aTopStrand, false);
}

void Contig::addAllSeriousFalseMatchesInOneContigOneStrand(primerType* pPrimer, RWTValOrderedVector<int>& aPositions,
                                                           RWTValOrderedVector<Contig*>& aContigs,
                                                           RWTValOrderedVector<bool>& aTopStrand, bool bTopStrand) {
  // Requires setContigMatchTables to have run on this contig.
  contigMatchTablesStruct* pTable = bTopStrand ? pContigMatchTablesTopStrand_ : pContigMatchTablesBottomStrand_;
  VEK_ASSERT(pTable);
  const int nPrimerLength = pPrimer->nPrimerLength_;
  const int nMaxScore = pModelParameters()->nPrimersMaxMatchElsewhereScoreToUse_;
  const bool bOwnContig = pPrimer->pContig_ == this;
  int nOwnSite = -1;
  // nOwnSite is the zero-based start of the primer's own site on the strand being searched, so
  // that the primer's true site is not reported as a false match.
  if (bOwnContig && bTopStrand && pPrimer->bTopStrandNotBottomStrand_) nOwnSite = pPrimer->nUnpaddedStart_ - 1;
  if (bOwnContig && !bTopStrand && !pPrimer->bTopStrandNotBottomStrand_)
    nOwnSite = nComplementUnpaddedIndex(pPrimer->nUnpaddedEnd_) - 1;
  for (blockOfLocationsOfA4Mer* pBlock = &pTable->aFirstBlocks_[pPrimer->n3Prime4MerCode_ & 255]; pBlock;
       pBlock = pBlock->pNext_) {
    for (int n = 0; n < pBlock->nCount_; ++n) {
      const int nPos = pBlock->nLocations_[n];
      // nPos is the 1-based start of the indexed 4-mer, so the 4-mer ends at zero-based nPos + 2.
      // Aligning the primer's last base there puts its start at nPos - L + 3. A negative start
      // means the primer would run off the strand.
      const int nStart = nPos - nPrimerLength + 3;
      if (nStart < 0 || nStart == nOwnSite) continue;
      int nBestPos = 0;
      const int nScoreOfFalseMatch = nFindScoreOfMatch(nPrimerLength, pTable->pBases_ + nStart, nBestPos);
      if (!(nScoreOfFalseMatch >= 8)) throwFailedAssertion("contig.cpp", __LINE__, "nScoreOfFalseMatch >= 8");
      if (nScoreOfFalseMatch <= nMaxScore) continue;
      aContigs.append(this);
      aTopStrand.append(bTopStrand);
      // The reported position is the 1-based position of the primer's last base. On the bottom
      // strand it is converted with nComplementUnpaddedIndex.
      aPositions.append(bTopStrand ? nPos + 3 : nComplementUnpaddedIndex(nPos + 3));
    }
  }
}
