#include "soFormat.h"
#include "findPrimerMatchesElsewhere.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "assembly.h"
#include "baseTables.h"
#include "contig.h"
#include "createPrimerCandidates.h"
#include "modelParameters.h"
#include "orderedWork.h"
#include "packedPrimerScore.h"
#include "primerAcceptance.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

contigMatchTablesStruct* pStrandTable(Contig* pContig, bool bComplementedStrand) {
  if (!pContig->pContigMatchTablesTopStrand_) pContig->setContigMatchTables();
  return bComplementedStrand ? pContig->pContigMatchTablesBottomStrand_ : pContig->pContigMatchTablesTopStrand_;
}

// The searched strand's window (lo .. hi) of a top-strand window.
void getWindow(const contigMatchTablesStruct* pTable, bool bComplementedStrand, int nMin, int nMax, int& nLo,
               int& nHi) {
  if (bComplementedStrand) {
    nLo = pTable->nLength_ - nMax + 1;
    nHi = pTable->nLength_ - nMin + 1;
  } else {
    nLo = nMin;
    nHi = nMax;
  }
}

// The 0-based start of the primer's own site in the searched table, or -1.
int nOwnSite(const primerType* p, const Contig* pContig, const contigMatchTablesStruct* pTable,
             bool bComplementedStrand) {
  if (p->pContig_ != pContig) return -1;
  if (p->bTopStrandNotBottomStrand_ && !bComplementedStrand) return p->nUnpaddedStart_ - 1;
  if (!p->bTopStrandNotBottomStrand_ && bComplementedStrand) return pTable->nLength_ - p->nUnpaddedEnd_;
  return -1;
}

// Keeps the score when it is the stickiest so far; true when the primer is
// now rejected.
bool bStoreFalseMatch(primerType* p, int nScore, Contig* pContig, int r, bool bComplementedStrand) {
  if (nScore <= p->nScoreOfStickiestFalseMatch_) return false;
  p->nScoreOfStickiestFalseMatch_ = nScore;
  p->pContigOfStickiestFalseMatch_ = pContig;
  p->nUnpaddedStartOfStickiestFalseMatch_ = r + 1;
  p->bStickiestFalseMatchOnComplementedStrand_ = bComplementedStrand;
  if (nScore > pModelParameters()->nPrimersMaxMatchElsewhereScoreToUse_) {
    p->bAcceptable_ = false;
    p->nWhyNotAcceptable_ = nPrimerAnnealsElsewhere;
    return true;
  }
  return false;
}

// The 6-mers of a contig strand's table: for each 6-mer code (base numbers
// of its first base in the low bits), the 0-based starts where it lies, in
// increasing order. A false match seeded by a 3'-terminal 4-mer and its two
// upstream bases is then looked up by all six, not by the four and checked
// for the two one occurrence at a time.
struct sixMerIndex {
  unsigned long nSerial = 0;  // new for every index made
  unsigned long nGeneration = 0;
  const char* pBases = nullptr;
  int nLength = 0;
  std::vector<int> aFirst;      // 4097 entries: code c's starts are aStarts[aFirst[c] .. aFirst[c + 1])
  std::vector<int> aStarts;
  // the same for the 4-mers (code n4MerCode): their 1-based locations, as
  // the table's chains hold them
  std::vector<int> aFirstOf4Mer;  // 257 entries
  std::vector<int> aLocationsOf4Mers;
  // beside each location, the code of the eight bases before the 4-mer
  // (nPrefixCodeBefore), for the first test of a match
  std::vector<unsigned short> aPrefixesOf4Mers;
  // the bases packed, for scoring a match without looking base by base
  std::vector<unsigned long long> aPacked;
  // every base one of a, c, g, t (lower case): two bases are then the same
  // letter exactly when they have the same number
  bool bLowerACGTOnly = false;
};

// Where in its list the last window search of each 6-mer and 4-mer of an
// index began, on this thread: the windows of neighbouring sites begin next
// to each other. Only the searches in a window use them, and those look in
// one contig, so a few indexes' worth are kept.
struct lastWindowStarts {
  unsigned long nSerial = 0;  // of the index; 0: none
  std::vector<int> aLastFirst;
  std::vector<int> aLastFirstOf4Mer;
};

lastWindowStarts& lastWindowStartsOf(const sixMerIndex* pIndex) {
  thread_local lastWindowStarts aKept[4];
  thread_local unsigned nNextToReplace = 0;
  thread_local lastWindowStarts* pLast = nullptr;
  if (pLast && pLast->nSerial == pIndex->nSerial) return *pLast;
  for (lastWindowStarts& kept : aKept)
    if (kept.nSerial == pIndex->nSerial) return *(pLast = &kept);
  lastWindowStarts& kept = aKept[nNextToReplace++ % 4];
  pLast = &kept;
  kept.nSerial = pIndex->nSerial;
  kept.aLastFirst.assign(pIndex->aFirst.begin(), pIndex->aFirst.end() - 1);
  kept.aLastFirstOf4Mer.assign(pIndex->aFirstOf4Mer.begin(), pIndex->aFirstOf4Mer.end() - 1);
  return kept;
}

// std::lower_bound(aList + nBegin, aList + nEnd, nValue), walking from
// where the last search of the same list ended, nLast (kept up to date):
// the searches of neighbouring sites end a step or two apart.
const int* pFirstAtOrAfter(const int* aList, int nBegin, int nEnd, int nValue, int& nLast) {
  int n = nLast < nBegin || nLast > nEnd ? nBegin : nLast;
  int nSteps = 0;
  if (n < nEnd && aList[n] < nValue) {
    while (n < nEnd && aList[n] < nValue && nSteps < 8) ++n, ++nSteps;
    if (n < nEnd && aList[n] < nValue) {
      // further on: by steps doubling from here, then halving between the
      // last two (the list is long, and the place most often not far)
      int nBelow = n;  // aList[nBelow] < nValue
      int nStep = 16;
      while (nBelow + nStep < nEnd && aList[nBelow + nStep] < nValue) nBelow += nStep, nStep *= 2;
      n = int(std::lower_bound(aList + nBelow + 1, aList + std::min(nEnd, nBelow + nStep), nValue) - aList);
    }
  } else {
    while (n > nBegin && aList[n - 1] >= nValue && nSteps < 8) --n, ++nSteps;
    if (n > nBegin && aList[n - 1] >= nValue) {
      int nAtOrAbove = n - 1;  // aList[nAtOrAbove] >= nValue
      int nStep = 16;
      while (nAtOrAbove - nStep >= nBegin && aList[nAtOrAbove - nStep] >= nValue) nAtOrAbove -= nStep, nStep *= 2;
      n = int(std::lower_bound(aList + std::max(nBegin, nAtOrAbove - nStep + 1), aList + nAtOrAbove, nValue) - aList);
    }
  }
  nLast = n;
  return aList + n;
}

bool bLowerACGTOnly(const char* pBases, int nLength) {
  for (int i = 0; i < nLength; ++i)
    if (pBases[i] != 'a' && pBases[i] != 'c' && pBases[i] != 'g' && pBases[i] != 't') return false;
  return true;
}

int nSixMerCode(const char* pBases) {
  int nCode = 0;
  for (int i = 5; i >= 0; --i) nCode = nCode * 4 + nNumberFromBase[(unsigned char)pBases[i]];
  return nCode;
}

// A new index of a contig table.
std::shared_ptr<const sixMerIndex> pMakeSixMerIndex(const contigMatchTablesStruct* pTable, unsigned long nSerial) {
  std::shared_ptr<sixMerIndex> pIndex = std::make_shared<sixMerIndex>();
  sixMerIndex& idx = *pIndex;
  const size_t nStarts = size_t(pTable->nLength_ - 5);
  const size_t n4MerStarts = size_t(pTable->nLength_ - 3);
  idx.nSerial = nSerial;
  idx.nGeneration = pTable->nGeneration_;
  idx.pBases = pTable->pBases_;
  idx.nLength = pTable->nLength_;
  idx.aFirst.assign(4097, 0);
  std::vector<int> aCodes(nStarts);
  for (size_t s = 0; s < nStarts; ++s) {
    aCodes[s] = nSixMerCode(pTable->pBases_ + s);
    ++idx.aFirst[size_t(aCodes[s]) + 1];
  }
  for (size_t c = 1; c < idx.aFirst.size(); ++c) idx.aFirst[c] += idx.aFirst[c - 1];
  idx.aStarts.resize(nStarts);
  std::vector<int> aNext(idx.aFirst.begin(), idx.aFirst.end() - 1);
  for (size_t s = 0; s < nStarts; ++s) idx.aStarts[size_t(aNext[size_t(aCodes[s])]++)] = int(s);
  idx.aFirstOf4Mer.assign(257, 0);
  for (size_t s = 0; s < n4MerStarts; ++s) ++idx.aFirstOf4Mer[size_t(n4MerCode(pTable->pBases_ + s)) + 1];
  for (size_t c = 1; c < idx.aFirstOf4Mer.size(); ++c) idx.aFirstOf4Mer[c] += idx.aFirstOf4Mer[c - 1];
  idx.aLocationsOf4Mers.resize(n4MerStarts);
  std::vector<int> aNext4(idx.aFirstOf4Mer.begin(), idx.aFirstOf4Mer.end() - 1);
  std::vector<unsigned short> aPrefixes;
  makePrefixCodes(pTable->pBases_, pTable->nLength_, aPrefixes);
  idx.aPrefixesOf4Mers.resize(n4MerStarts);
  for (size_t s = 0; s < n4MerStarts; ++s) {
    const size_t n = size_t(aNext4[size_t(n4MerCode(pTable->pBases_ + s))]++);
    idx.aLocationsOf4Mers[n] = int(s) + 1;
    idx.aPrefixesOf4Mers[n] = aPrefixes[s];
  }
  packBases(pTable->pBases_, pTable->nLength_, idx.aPacked);
  idx.bLowerACGTOnly = bLowerACGTOnly(pTable->pBases_, pTable->nLength_);
  return pIndex;
}

// The indexes of the contig tables searched lately, made on first use and
// shared by the threads that search. A table is known again by its
// address and generation (every rebuild of a contig's tables makes a new
// generation). Past a limit of positions held, all are dropped (each
// thread lets go of those it keeps the next time it looks), and a table
// too large for the limit has none: the search then goes by the 4-mer
// chains, as for screening tables.
struct sixMerIndexes {
  std::shared_mutex mutex;  // shared to look up, whole to change
  std::unordered_map<const contigMatchTablesStruct*, std::shared_ptr<const sixMerIndex>> aIndexes;
  size_t nPositionsHeld = 0;
  unsigned long nLastSerial = 0;
  std::atomic<unsigned long> nDrops{0};  // times all were dropped
};

sixMerIndexes& theSixMerIndexes() {
  static sixMerIndexes indexes;
  return indexes;
}

// the most positions the indexes kept may hold (of 6-mers and 4-mers)
const size_t nMostPositionsInIndexes = size_t(1) << 24;
size_t nPositionsInIndex(const contigMatchTablesStruct* pTable) {
  return pTable->nLength_ < 6 ? 0 : size_t(pTable->nLength_ - 5) + size_t(pTable->nLength_ - 3);
}

bool bIndexIsCurrent(const sixMerIndex& idx, const contigMatchTablesStruct* pTable) {
  return idx.nGeneration == pTable->nGeneration_ && idx.pBases == pTable->pBases_ && idx.nLength == pTable->nLength_;
}

// The index of a table, found first among the few this thread looked up
// last (the two of the contig searched in windows), else among all, else
// made; null where none is kept.
const sixMerIndex* pSixMerIndexOf(const contigMatchTablesStruct* pTable) {
  if (pTable->nGeneration_ == 0 || pTable->nLength_ < 6) return nullptr;
  struct keptIndex {
    const contigMatchTablesStruct* pTable = nullptr;
    unsigned long nGeneration = 0;
    const char* pBases = nullptr;
    int nLength = 0;
    std::shared_ptr<const sixMerIndex> pIndex;
  };
  const size_t nMostKept = 4;
  thread_local std::vector<keptIndex> aKept;
  thread_local size_t nNextToReplace = 0;
  thread_local size_t nLastFound = 0;
  thread_local unsigned long nDropsSeen = 0;
  sixMerIndexes& indexes = theSixMerIndexes();
  if (nDropsSeen != indexes.nDrops.load(std::memory_order_acquire)) {
    aKept.clear();
    nNextToReplace = nLastFound = 0;
  }
  // the searches go from table to table in the same order for every
  // primer: the one after the last found first
  auto bKept = [&](size_t n) {
    const keptIndex& kept = aKept[n];
    return kept.pTable == pTable && kept.nGeneration == pTable->nGeneration_ && kept.pBases == pTable->pBases_ &&
           kept.nLength == pTable->nLength_;
  };
  const size_t nKept = aKept.size();
  for (size_t m = 0; m < nKept; ++m) {
    const size_t n = nLastFound + m < nKept ? nLastFound + m : nLastFound + m - nKept;
    if (bKept(n)) {
      nLastFound = n + 1 < nKept ? n + 1 : 0;
      return aKept[n].pIndex.get();
    }
  }
  std::shared_ptr<const sixMerIndex> pIndex;
  {
    // (most often it is there: the threads search the same contig)
    std::shared_lock<std::shared_mutex> lock(indexes.mutex);
    auto it = indexes.aIndexes.find(pTable);
    if (it != indexes.aIndexes.end() && bIndexIsCurrent(*it->second, pTable) &&
        nDropsSeen == indexes.nDrops.load(std::memory_order_relaxed))
      pIndex = it->second;
  }
  if (!pIndex) {
    std::unique_lock<std::shared_mutex> lock(indexes.mutex);
    // (the indexes this thread keeps are let go where all were dropped)
    if (nDropsSeen != indexes.nDrops.load(std::memory_order_relaxed)) {
      aKept.clear();
      nNextToReplace = nLastFound = 0;
    }
    auto it = indexes.aIndexes.find(pTable);
    if (it != indexes.aIndexes.end()) {
      if (bIndexIsCurrent(*it->second, pTable)) {
        pIndex = it->second;
      } else {
        indexes.nPositionsHeld -= it->second->aStarts.size() + it->second->aLocationsOf4Mers.size();
        indexes.aIndexes.erase(it);
      }
    }
    if (!pIndex) {
      const size_t nPositions = nPositionsInIndex(pTable);
      if (indexes.nPositionsHeld + nPositions > nMostPositionsInIndexes) {
        // the tables of whole-clone searches over a large assembly: keep
        // those of the latest contigs only
        indexes.aIndexes.clear();
        indexes.nPositionsHeld = 0;
        indexes.nDrops.fetch_add(1, std::memory_order_release);
        if (nPositions > nMostPositionsInIndexes) {
          nDropsSeen = indexes.nDrops.load(std::memory_order_relaxed);
          aKept.clear();
          nNextToReplace = nLastFound = 0;
          return nullptr;
        }
      }
      pIndex = pMakeSixMerIndex(pTable, ++indexes.nLastSerial);
      indexes.aIndexes[pTable] = pIndex;
      indexes.nPositionsHeld += nPositions;
    }
    if (nDropsSeen != indexes.nDrops.load(std::memory_order_relaxed)) {
      aKept.clear();
      nNextToReplace = nLastFound = 0;
      nDropsSeen = indexes.nDrops.load(std::memory_order_relaxed);
    }
  }
  if (aKept.size() < nMostKept) {
    aKept.push_back(keptIndex{pTable, pTable->nGeneration_, pTable->pBases_, pTable->nLength_, pIndex});
    nLastFound = aKept.size() < nMostKept ? aKept.size() : 0;
  } else {
    aKept[nNextToReplace] = keptIndex{pTable, pTable->nGeneration_, pTable->pBases_, pTable->nLength_, pIndex};
    nNextToReplace = (nNextToReplace + 1) % nMostKept;
    nLastFound = nNextToReplace;
  }
  return pIndex.get();
}

// The starts of a 6-mer within a window of the starts, [nLow, nHigh], as
// the last search of that 6-mer in that index found them, with the start
// before the window and the one after. The primers of neighbouring sites
// share all their 6-mers but one, and search each in nearly the same window
// (the same one on their own strand): the starts then come from here, and
// the index is read again only where a start enters the window.
struct sixMerWindow {
  unsigned long nSerial = 0;  // of the index; 0: none
  int nCode = -1;
  int nLow = 0;
  int nHigh = -1;
  int nBefore = INT_MIN;  // the last start below nLow (INT_MIN: none)
  int nAfter = INT_MAX;   // the first start above nHigh (INT_MAX: none)
  int nStarts = 0;
  static const int nMostStarts = 8;
  int aStarts[nMostStarts];
  // For primers of up to 19 bases (nWordsLength), beside each start the 32
  // packed bases from nWordsLength - 7 before it: every match a primer of
  // that length seeded there can face. And what the last search of the
  // window knew of each match's score: a bound from above (INT_MAX: none),
  // for the primer at pBoundsPrimer seeded at its 6-mer at nBoundsK.
  int nWordsLength = 0;  // 0: no words
  int nBoundsK = 0;
  const char* pBoundsPrimer = nullptr;
  struct seen {
    unsigned long long nWord;
    int nBound;
  } aSeen[nMostStarts];
};

// The packed bases beside the starts of a window for primers of L bases,
// with no bounds known.
void fillWords(const sixMerIndex* pIndex, sixMerWindow& w, int L) {
  w.pBoundsPrimer = nullptr;
  w.nWordsLength = L >= 7 && L <= 19 ? L : 0;
  for (int i = 0; i < w.nStarts; ++i) {
    w.aSeen[i].nBound = INT_MAX;
    if (!w.nWordsLength) continue;
    const int nFrom = w.aStarts[i] - (L - 7);
    if (nFrom >= 0)
      w.aSeen[i].nWord = nPackedBasesAt(pIndex->aPacked.data(), nFrom);
    else  // (bases before the sequence face no match: number 0)
      w.aSeen[i].nWord = -nFrom < 32 ? nPackedBasesAt(pIndex->aPacked.data(), 0) << (2 * -nFrom) : 0;
  }
}

// The starts of the 6-mer nCode in [nLow, nHigh] in increasing order, at
// pStarts, and their number; a window whose starts are too many to keep is
// read from the index each time.
int nStartsInWindow(const sixMerIndex* pIndex, lastWindowStarts& hints, int nCode, int nLow, int nHigh,
                    const int*& pStarts, sixMerWindow*& pWindow, int L) {
  thread_local sixMerWindow aWindows[256];
  pWindow = nullptr;
  sixMerWindow& w = aWindows[(unsigned(nCode) ^ unsigned(pIndex->nSerial << 4)) & 255];
  if (w.nSerial == pIndex->nSerial && w.nCode == nCode && nLow <= nHigh && w.nLow <= w.nHigh &&
      w.nBefore < nLow && nHigh < w.nAfter && nLow <= w.nHigh && w.nLow <= nHigh) {
    // every start of [nLow, nHigh] lies in the window kept: keep the part
    // of it that is still in
    int nFirst = 0;
    while (nFirst < w.nStarts && w.aStarts[nFirst] < nLow) ++nFirst;
    int nEnd = w.nStarts;
    while (nEnd > nFirst && w.aStarts[nEnd - 1] > nHigh) --nEnd;
    if (nFirst > 0) w.nBefore = w.aStarts[nFirst - 1];
    if (nEnd < w.nStarts) w.nAfter = w.aStarts[nEnd];
    if (nFirst > 0)
      for (int i = nFirst; i < nEnd; ++i) {
        w.aStarts[i - nFirst] = w.aStarts[i];
        w.aSeen[i - nFirst] = w.aSeen[i];
      }
    w.nStarts = nEnd - nFirst;
    w.nLow = nLow;
    w.nHigh = nHigh;
    if (w.nWordsLength != L) fillWords(pIndex, w, L);
    pStarts = w.aStarts;
    pWindow = &w;
    return w.nStarts;
  }
  const int nBegin = pIndex->aFirst[size_t(nCode)];
  const int nListEnd = pIndex->aFirst[size_t(nCode) + 1];
  const int* pFirst = pFirstAtOrAfter(pIndex->aStarts.data(), nBegin, nListEnd, nLow,
                                      hints.aLastFirst[size_t(nCode)]);
  const int* pEnd = pFirst;
  const int* pListEnd = pIndex->aStarts.data() + nListEnd;
  while (pEnd < pListEnd && *pEnd <= nHigh) ++pEnd;
  pStarts = pFirst;
  const int nStarts = int(pEnd - pFirst);
  if (nStarts > sixMerWindow::nMostStarts || nLow > nHigh) {
    w.nSerial = 0;
    return nStarts;
  }
  w.nSerial = pIndex->nSerial;
  w.nCode = nCode;
  w.nLow = nLow;
  w.nHigh = nHigh;
  w.nBefore = pFirst > pIndex->aStarts.data() + nBegin ? pFirst[-1] : INT_MIN;
  w.nAfter = pEnd < pListEnd ? *pEnd : INT_MAX;
  w.nStarts = nStarts;
  std::copy(pFirst, pEnd, w.aStarts);
  fillWords(pIndex, w, L);
  pStarts = w.aStarts;
  pWindow = &w;
  return nStarts;
}

Assembly* pAssemblyOf(Contig* pContig) {
  if (pContig && pContig->pAssembly_) return pContig->pAssembly_;
  return Assembly::pGetCurrentAssembly();
}

}  // namespace

namespace {

// The searches keep only matches scoring above nFloor: 0 for the stickiest
// match, the limit when all that counts is whether there is one above it.
void lookForPerfect4MerMatches(primerType* p, Contig* pContig, bool bComplementedStrand, bool bWholeContig, int nMin,
                               int nMax, int nFloor) {
  contigMatchTablesStruct* pTable = pStrandTable(pContig, bComplementedStrand);
  int nLo = 0;
  int nHi = 0;
  if (!bWholeContig) getWindow(pTable, bComplementedStrand, nMin, nMax, nLo, nHi);
  const int L = p->nPrimerLength_;
  const int nOwn = nOwnSite(p, pContig, pTable, bComplementedStrand);
  const int nCode = p->n3Prime4MerCode_ & 255;
  const sixMerIndex* pIndex = pSixMerIndexOf(pTable);
  if (pIndex) {
    // the same occurrences in the same order as by the chains below
    packedPrimer packed;
    packPrimer(p, packed);
    const int* pLocation = pIndex->aLocationsOf4Mers.data() + pIndex->aFirstOf4Mer[size_t(nCode)];
    const int* pEnd = pIndex->aLocationsOf4Mers.data() + pIndex->aFirstOf4Mer[size_t(nCode) + 1];
    if (!bWholeContig)
      pLocation = pFirstAtOrAfter(pIndex->aLocationsOf4Mers.data(), pIndex->aFirstOf4Mer[size_t(nCode)],
                                  pIndex->aFirstOf4Mer[size_t(nCode) + 1], nLo + L - 3,
                                  lastWindowStartsOf(pIndex).aLastFirstOf4Mer[size_t(nCode)]);
    // (a match that cannot pass the floor is passed over before it is
    // scored; the others are scored as before)
    const prefixFilter filter = prefixFilterFor(p, nFloor);
    const unsigned short* pPrefixes =
        pIndex->aPrefixesOf4Mers.data() + (pLocation - pIndex->aLocationsOf4Mers.data());
    for (; pLocation < pEnd; ++pLocation, ++pPrefixes) {
      const int r = *pLocation - L + 3;
      if (!bWholeContig && r > nHi) return;
      if (r < 0 || r == nOwn) continue;
      if (filter.pRow && !bPrefixMayPass(filter, *pPrefixes)) continue;
      const int nAbove = std::max(p->nScoreOfStickiestFalseMatch_, nFloor);
      const int nScore = nScoreOfMatchAbove(packed, pIndex->aPacked.data(), pTable->pBases_, L, r, nAbove);
      if (nScore <= 3) throwFailedAssertion("findPrimerMatchesElsewhere.cpp", __LINE__, "nScore > 3");
      if (nScore <= nFloor) continue;
      if (bStoreFalseMatch(p, nScore, pContig, r, bComplementedStrand)) return;
    }
    return;
  }
  // the occurrences whose match start r = location - L + 3 lies in the window
  int nFirst = 0;
  const blockOfLocationsOfA4Mer* pStart = &pTable->aFirstBlocks_[nCode];
  if (!bWholeContig) pStart = pFirstBlockAtOrAfter(pTable, nCode, nLo + L - 3, nFirst);
  for (const blockOfLocationsOfA4Mer* pBlock = pStart; pBlock; pBlock = pBlock->pNext_, nFirst = 0) {
    for (int k = nFirst; k < pBlock->nCount_; ++k) {
      const int r = pBlock->nLocations_[k] - L + 3;
      if (!bWholeContig && r > nHi) return;
      if (r < 0 || r == nOwn) continue;
      // only a match stickier than the stickiest so far can change anything
      const int nAbove = std::max(p->nScoreOfStickiestFalseMatch_, nFloor);
      const int nScore = nFindScoreOfMatchAbove(L, pTable->pBases_ + r, nAbove);
      if (nScore <= 3) throwFailedAssertion("findPrimerMatchesElsewhere.cpp", __LINE__, "nScore > 3");
      if (nScore <= nFloor) continue;
      if (bStoreFalseMatch(p, nScore, pContig, r, bComplementedStrand)) return;
    }
  }
}

void lookForImperfect3Prime4MerMatches(primerType* p, Contig* pContig, bool bComplementedStrand, bool bWholeContig,
                                       int nMin, int nMax, int nFloor) {
  contigMatchTablesStruct* pTable = pStrandTable(pContig, bComplementedStrand);
  int nLo = 0;
  int nHi = 0;
  if (!bWholeContig) getWindow(pTable, bComplementedStrand, nMin, nMax, nLo, nHi);
  const int L = p->nPrimerLength_;
  const int nOwn = nOwnSite(p, pContig, pTable, bComplementedStrand);
  if (const sixMerIndex* pIndex = pSixMerIndexOf(pTable)) {
    packedPrimer packed;
    packPrimer(p, packed);
    // the same occurrences in the same order as by the 4-mer chains below:
    // a 4-mer at location nLoc (1-based) whose two bases before match, that
    // is a 6-mer starting at nLoc - 3 (0-based)
    // the two bases before a seed's 4-mer are compared letter by letter;
    // with both sides in a, c, g, t the index has compared them already
    const bool bSameLettersBySeed = pIndex->bLowerACGTOnly && L >= 7 && bLowerACGTOnly(p->pBases_, L - 5);
    int nCode = L >= 7 ? nSixMerCode(p->pBases_ + L - 7) : 0;
    lastWindowStarts* pHints = bWholeContig ? nullptr : &lastWindowStartsOf(pIndex);
    for (int k = L - 7; k >= 0; --k) {
      // each 6-mer's code from the one after it
      if (k < L - 7) nCode = ((nCode << 2) | nNumberFromBase[(unsigned char)p->pBases_[k]]) & 4095;
      const int* pFirst = nullptr;
      const int* pEnd = nullptr;
      sixMerWindow* pWindow = nullptr;
      if (bWholeContig) {
        pFirst = pIndex->aStarts.data() + pIndex->aFirst[size_t(nCode)];
        pEnd = pIndex->aStarts.data() + pIndex->aFirst[size_t(nCode) + 1];
      } else {
        // the starts whose match start lies in the window
        const int nStarts = nStartsInWindow(pIndex, *pHints, nCode, nLo + k, nHi + k, pFirst, pWindow, L);
        pEnd = pFirst + nStarts;
      }
      // With the window's words, a match is looked at on them, and the
      // bound of its score kept for the primer of the next site: the
      // primer one base further along its strand faces the same bases
      // shifted by one, and its score is at most the bound with the base
      // it gains added (and the base it loses taken away), so that most
      // matches are settled by a base or two.
      const bool bWords = pWindow && pWindow->nWordsLength == L && packed.nLength == L;
      int nStep = 0;  // +1: the bounds are for the primer one base before; -1: one base after
      if (bWords && pWindow->pBoundsPrimer == p->pBases_ - 1 && pWindow->nBoundsK == k + 1) nStep = 1;
      if (bWords && pWindow->pBoundsPrimer == p->pBases_ + 1 && pWindow->nBoundsK == k - 1) nStep = -1;
      if (pWindow) pWindow->pBoundsPrimer = nullptr;
      for (const int* pStart = pFirst; pStart < pEnd; ++pStart) {
        const int nLoc = *pStart + 3;
        const int r = nLoc - 3 - k;
        int* pBound = bWords ? &pWindow->aSeen[pStart - pFirst].nBound : nullptr;
        if (!bWholeContig && r > nHi) break;
        if ((!bSameLettersBySeed &&
             (p->pBases_[k] != pTable->pBases_[nLoc - 3] || p->pBases_[k + 1] != pTable->pBases_[nLoc - 2])) ||
            r < 0 || r + L - 1 > pTable->nLength_ - 1 || r == nOwn) {
          if (pBound) *pBound = INT_MAX;
          continue;
        }
        const int nAbove = std::max(p->nScoreOfStickiestFalseMatch_, nFloor);
        int nScore = 0;
        if (bWords) {
          // the bases facing the primer, and the one after them
          const unsigned long long x = pWindow->aSeen[pStart - pFirst].nWord >> (2 * (L - 7 - k));
          if (nStep != 0 && *pBound != INT_MAX) {
            auto weight = [&](int nPrimerBase, int nFacing) {
              const int nBase = nNumberFromBase[(unsigned char)p->pBases_[nPrimerBase]];
              return int((x >> (2 * nFacing)) & 3) == nBase ? (nBase == 1 || nBase == 2 ? 3 : 2) : -6;
            };
            const int nBound = nStep > 0 ? std::max(0, *pBound + weight(L - 1, L - 1))
                                         : std::max(0, *pBound - weight(L, L) + std::max(0, weight(0, 0)));
            if (nBound <= nFloor) {
              *pBound = nBound;
              continue;
            }
          }
          nScore = nScoreOfPackedMatchAbove(packed, x, L, nAbove);
          *pBound = nScore;
        } else {
          nScore = nScoreOfMatchAbove(packed, pIndex->aPacked.data(), pTable->pBases_, L, r, nAbove);
        }
        if (nScore <= nFloor) continue;
        if (bStoreFalseMatch(p, nScore, pContig, r, bComplementedStrand)) return;
      }
      if (bWords) {
        pWindow->pBoundsPrimer = p->pBases_;
        pWindow->nBoundsK = k;
      }
    }
    return;
  }
  for (int k = L - 7; k >= 0; --k) {
    const int nCode = n4MerCode(p->pBases_ + k + 2);
    // the occurrences whose match start r = location - 3 - k lies in the
    // window
    int nFirst = 0;
    const blockOfLocationsOfA4Mer* pStart = &pTable->aFirstBlocks_[nCode];
    if (!bWholeContig) pStart = pFirstBlockAtOrAfter(pTable, nCode, nLo + 3 + k, nFirst);
    bool bPastWindow = false;
    for (const blockOfLocationsOfA4Mer* pBlock = pStart; pBlock && !bPastWindow; pBlock = pBlock->pNext_, nFirst = 0) {
      for (int m = nFirst; m < pBlock->nCount_; ++m) {
        const int nLoc = pBlock->nLocations_[m];
        const int r = nLoc - 3 - k;
        if (!bWholeContig && r > nHi) {
          bPastWindow = true;
          break;
        }
        if (nLoc <= 2) continue;
        if (p->pBases_[k] != pTable->pBases_[nLoc - 3] || p->pBases_[k + 1] != pTable->pBases_[nLoc - 2]) continue;
        if (r < 0 || r + L - 1 > pTable->nLength_ - 1 || r == nOwn) continue;
        const int nScore =
            nFindScoreOfMatchAbove(L, pTable->pBases_ + r, std::max(p->nScoreOfStickiestFalseMatch_, nFloor));
        if (nScore <= nFloor) continue;
        if (bStoreFalseMatch(p, nScore, pContig, r, bComplementedStrand)) return;
      }
    }
  }
}

// Asks the memory for what the window searches of a primer in one strand
// will read first, where the last searches of the same seeds left off: the
// lists of its 3'-terminal 4-mer and of its 6-mers lie far apart in the
// index, and looked up one after another each would wait on its own.
void prefetchWindowSearch(const primerType* p, Contig* pContig, bool bComplementedStrand) {
  const int L = p->nPrimerLength_;
  if (L < 7) return;
  const sixMerIndex* pIndex = pSixMerIndexOf(pStrandTable(pContig, bComplementedStrand));
  if (!pIndex) return;
  const lastWindowStarts& hints = lastWindowStartsOf(pIndex);
  const int n4MerCodeHere = p->n3Prime4MerCode_ & 255;
  const size_t n4 = size_t(hints.aLastFirstOf4Mer[size_t(n4MerCodeHere)]);
  if (n4 < pIndex->aLocationsOf4Mers.size()) {
    __builtin_prefetch(pIndex->aLocationsOf4Mers.data() + n4);
    __builtin_prefetch(pIndex->aPrefixesOf4Mers.data() + n4);
  }
  int nCode = nSixMerCode(p->pBases_ + L - 7);
  for (int k = L - 7; k >= 0; --k) {
    if (k < L - 7) nCode = ((nCode << 2) | nNumberFromBase[(unsigned char)p->pBases_[k]]) & 4095;
    const size_t n = size_t(hints.aLastFirst[size_t(nCode)]);
    if (n < pIndex->aStarts.size()) __builtin_prefetch(pIndex->aStarts.data() + n);
  }
}

void lookForMatchesInOneContig(primerType* p, Contig* pContig, bool bWholeContig, int nMin, int nMax, int nFloor) {
  if (!bWholeContig) {
    prefetchWindowSearch(p, pContig, false);
    prefetchWindowSearch(p, pContig, true);
  }
  lookForPerfect4MerMatches(p, pContig, false, bWholeContig, nMin, nMax, nFloor);
  if (p->bAcceptable_) lookForPerfect4MerMatches(p, pContig, true, bWholeContig, nMin, nMax, nFloor);
  if (p->bAcceptable_) lookForImperfect3Prime4MerMatches(p, pContig, false, bWholeContig, nMin, nMax, nFloor);
  if (p->bAcceptable_) lookForImperfect3Prime4MerMatches(p, pContig, true, bWholeContig, nMin, nMax, nFloor);
}

}  // namespace

void lookForPerfect4MerFalsePrimerMatchesOfOnePrimerInOneContig(primerType* p, Contig* pContig,
                                                                bool bComplementedStrand, bool bWholeContig,
                                                                int nMin, int nMax, bool /*bTopStrandPrimer*/) {
  lookForPerfect4MerMatches(p, pContig, bComplementedStrand, bWholeContig, nMin, nMax, 0);
}

void lookForImperfect3Prime4MerFalsePrimerMatchesOfOnePrimerInOneContig(primerType* p, Contig* pContig,
                                                                        bool bComplementedStrand,
                                                                        bool bWholeContig, int nMin, int nMax,
                                                                        bool /*bTopStrandPrimer*/) {
  lookForImperfect3Prime4MerMatches(p, pContig, bComplementedStrand, bWholeContig, nMin, nMax, 0);
}

void lookForFalsePrimerMatchesOfOnePrimerInOneContig(primerType* p, Contig* pContig, bool bWholeContig, int nMin,
                                                     int nMax, bool /*bTopStrandPrimer*/) {
  lookForMatchesInOneContig(p, pContig, bWholeContig, nMin, nMax, 0);
}

namespace {

void searchCandidate(primerType* q, bool bWholeCloneTemplate, bool bUntilRejected, int nFloor) {
  const sorvelParameters* pCP = pModelParameters();
  if (q->nPrimerLength_ != pCP->nPrimersMinimumLengthOfAPrimerToUse_ || !q->bAcceptable_) return;
  q->nScoreOfStickiestFalseMatch_ = 0;
  q->pContigOfStickiestFalseMatch_ = nullptr;
  q->nUnpaddedStartOfStickiestFalseMatch_ = -10000;
  Assembly* pAssembly = pAssemblyOf(q->pContig_);
  if (bWholeCloneTemplate && pAssembly && pAssembly->nNumContigs() > 0) {
    for (int c = 0; c < pAssembly->nNumContigs(); ++c) {
      if (bUntilRejected && !q->bAcceptable_) break;
      setPrimerFalseMatchScoreArray(q);
      lookForMatchesInOneContig(q, pAssembly->pGetContig(c), true, 0, 0, nFloor);
    }
  } else if (bWholeCloneTemplate) {
    setPrimerFalseMatchScoreArray(q);
    lookForMatchesInOneContig(q, q->pContig_, true, 0, 0, nFloor);
  } else {
    const int I = pCP->nPrimersMaxInsertSizeOfASubclone_;
    const int nLength = q->pContig_->nGetUnpaddedEndIndex();
    const int nMin = std::max(1, q->nUnpaddedStart_ - I);
    const int nMax = std::min(nLength, q->nUnpaddedStart_ + I);
    setPrimerFalseMatchScoreArray(q);
    lookForMatchesInOneContig(q, q->pContig_, false, nMin, nMax, nFloor);
  }
}

}  // namespace

// True when the whole-clone searches of these candidates may run on several
// threads: each candidate's search is its own, and only reads the contigs'
// tables, which every contig searched has already, and their indexes, which
// all fit among those kept and are made here (on a larger assembly the
// searches make and drop them one after another, and the threads would
// each hold memory for them).
bool bCloneSearchesMayRunOnThreads(primerType* p, int n) {
  std::vector<Contig*> apSearched;
  const Contig* pChecked = nullptr;
  for (int i = 0; i < n; ++i) {
    Contig* pContig = p[i].pContig_;
    if (pContig == pChecked && pContig) continue;  // (the candidates are most often of one contig)
    Assembly* pAssembly = pAssemblyOf(pContig);
    if (pAssembly && pAssembly->nNumContigs() > 0) {
      for (int c = 0; c < pAssembly->nNumContigs(); ++c) apSearched.push_back(pAssembly->pGetContig(c));
    } else {
      if (!pContig) return false;
      apSearched.push_back(pContig);
    }
    pChecked = pContig;
  }
  std::sort(apSearched.begin(), apSearched.end());
  apSearched.erase(std::unique(apSearched.begin(), apSearched.end()), apSearched.end());
  size_t nPositions = 0;
  for (Contig* pContig : apSearched) {
    if (!pContig->pContigMatchTablesTopStrand_) return false;
    nPositions += nPositionsInIndex(pContig->pContigMatchTablesTopStrand_) +
                  nPositionsInIndex(pContig->pContigMatchTablesBottomStrand_);
  }
  if (nPositions > nMostPositionsInIndexes) return false;
  for (Contig* pContig : apSearched) makePrimerSearchIndexes(pContig);
  return true;
}

namespace {

bool bSearchInTheCloneOnThreads(primerType* p, int n, unsigned nThreads) {
  if (nThreads < 2 || n < 64) return false;
  return bCloneSearchesMayRunOnThreads(p, n);
}

void searchCandidates(primerType* p, int n, bool /*bTopStrand*/, bool bWholeCloneTemplate, bool bUntilRejected,
                      int nFloor) {
  const unsigned nThreads = bWholeCloneTemplate ? nLoadSaveThreads() : 1;
  if (!bWholeCloneTemplate || !bSearchInTheCloneOnThreads(p, n, nThreads)) {
    for (int i = 0; i < n; ++i) searchCandidate(&p[i], bWholeCloneTemplate, bUntilRejected, nFloor);
    return;
  }
  const int nAPiece = 8;
  runInOrder(
      size_t((n + nAPiece - 1) / nAPiece), nThreads - 1, 4 * size_t(nThreads),
      [&](size_t nPiece, unsigned) {
        for (int i = int(nPiece) * nAPiece; i < std::min(n, int(nPiece + 1) * nAPiece); ++i)
          searchCandidate(&p[i], true, bUntilRejected, nFloor);
      },
      [](size_t) {});
}

}  // namespace

void findPrimerMatchesElsewhere(primerType* p, int n, bool bTopStrand, bool bWholeCloneTemplate) {
  searchCandidates(p, n, bTopStrand, bWholeCloneTemplate, false, 0);
}

void findWhichPrimersHaveNoMatchesElsewhereInTheClone(primerType* p, int n, bool bTopStrand) {
  searchCandidates(p, n, bTopStrand, true, true, 0);
}

void findWhichPrimersHaveNoMatchesElsewhereInTheCloneOnThisThread(primerType* p, int n) {
  for (int i = 0; i < n; ++i) searchCandidate(&p[i], true, true, 0);
}

namespace {

// std::stable_sort, without moving the records where they are in order
// already or in reverse order with no two alike (as the candidates of one
// 3' end come): the order made is the same.
template <class less>
void stableSortPrimers(primerType* p, int n, less bLess) {
  if (n < 2) return;
  int nInOrder = 1;
  while (nInOrder < n && !bLess(p[nInOrder], p[nInOrder - 1])) ++nInOrder;
  if (nInOrder == n) return;
  int nReversed = 1;
  while (nReversed < n && bLess(p[nReversed], p[nReversed - 1])) ++nReversed;
  if (nReversed == n) {
    std::reverse(p, p + n);
    return;
  }
  std::stable_sort(p, p + n, bLess);
}

}  // namespace

void sortPrimersByEndPosition(primerType* p, int n) {
  stableSortPrimers(p, n, [](const primerType& a, const primerType& b) {
    if (a.nUnpaddedEnd_ != b.nUnpaddedEnd_) return a.nUnpaddedEnd_ < b.nUnpaddedEnd_;
    return a.nPrimerLength_ < b.nPrimerLength_;
  });
}

void sortPrimersByStartPosition(primerType* p, int n) {
  stableSortPrimers(p, n, [](const primerType& a, const primerType& b) {
    if (a.nUnpaddedStart_ != b.nUnpaddedStart_) return a.nUnpaddedStart_ < b.nUnpaddedStart_;
    return a.nPrimerLength_ < b.nPrimerLength_;
  });
}

void copyPrimerMatchesFromShorterToLongerPrimers(primerType* p, int n, bool bTopStrand) {
  if (bTopStrand)
    sortPrimersByEndPosition(p, n);
  else
    sortPrimersByStartPosition(p, n);
  const int nMinLength = pModelParameters()->nPrimersMinimumLengthOfAPrimerToUse_;
  const primerType* pKept = nullptr;
  for (int i = 0; i < n; ++i) {
    primerType* q = &p[i];
    if (q->nPrimerLength_ == nMinLength) {
      pKept = q;
      continue;
    }
    const int n3Prime = bTopStrand ? q->nUnpaddedEnd_ : q->nUnpaddedStart_;
    const int nKept3Prime = pKept ? (bTopStrand ? pKept->nUnpaddedEnd_ : pKept->nUnpaddedStart_) : -1;
    if (!pKept || n3Prime != nKept3Prime)
      throwFailedAssertion("findPrimerMatchesElsewhere.cpp", __LINE__,
                           "a longer primer has a minimum-length primer with its 3' end");
    if (q->bAcceptable_) {
      q->bAcceptable_ = pKept->bAcceptable_;
      q->nWhyNotAcceptable_ = pKept->nWhyNotAcceptable_;
    }
    q->nScoreOfStickiestFalseMatch_ = pKept->nScoreOfStickiestFalseMatch_;
    q->pContigOfStickiestFalseMatch_ = pKept->pContigOfStickiestFalseMatch_;
    q->nUnpaddedStartOfStickiestFalseMatch_ = pKept->nUnpaddedStartOfStickiestFalseMatch_;
    q->bStickiestFalseMatchOnComplementedStrand_ = pKept->bStickiestFalseMatchOnComplementedStrand_;
    q->nScoreOfStickiestScreenMatch_ = pKept->nScoreOfStickiestScreenMatch_;
    q->nScreenSequenceOfStickiestMatch_ = pKept->nScreenSequenceOfStickiestMatch_;
    q->nScreenPosOfStickiestMatch_ = pKept->nScreenPosOfStickiestMatch_;
    q->bScreenMatchOnComplementedSequence_ = pKept->bScreenMatchOnComplementedSequence_;
  }
}

bool bPrimerHasMatchesElsewhere(primerType* p, bool bTopStrand, bool bWholeCloneTemplate) {
  findPrimerMatchesElsewhere(p, 1, bTopStrand, bWholeCloneTemplate);
  if (p->nScoreOfStickiestFalseMatch_ > pModelParameters()->nPrimersMaxMatchElsewhereScoreToUse_) {
    p->bAcceptable_ = false;
    p->nWhyNotAcceptable_ = nPrimerAnnealsElsewhere;
    return true;
  }
  return false;
}

namespace {

// Where the last primer rejected in its subclone window annealed, as an
// offset from its own start in its strand's table: the primer of the next
// site, one base along, most often anneals one base along too, in a repeat
// or a stretch of low complexity.
struct annealingHint {
  const Contig* pContig = nullptr;
  unsigned long nGeneration = 0;
  bool bComplementedStrand = false;
  int nOffset = 0;
};
thread_local annealingHint lastAnnealing;

// The start of the primer's bases in its own strand's table (0-based).
int nStartInOwnTable(const primerType* p) {
  return p->bTopStrandNotBottomStrand_ ? p->nUnpaddedStart_ - 1
                                       : p->pContig_->nGetUnpaddedEndIndex() - p->nUnpaddedEnd_;
}

// True when the match at the hinted place is one the search of the
// primer's subclone window looks at (seeded by its 3'-terminal 4-mer or by
// one of its 6-mers, in the window, not its own site) and scores above
// nFloor: the search would then find a match above nFloor too, and the
// primer keeps this one.
bool bAnnealsAtHint(primerType* p, int nFloor) {
  Contig* pContig = p->pContig_;
  if (!pContig || lastAnnealing.pContig != pContig || !pContig->pContigMatchTablesTopStrand_ ||
      lastAnnealing.nGeneration != pContig->pContigMatchTablesTopStrand_->nGeneration_)
    return false;
  const bool bComplementedStrand = lastAnnealing.bComplementedStrand;
  contigMatchTablesStruct* pTable = pStrandTable(pContig, bComplementedStrand);
  const int L = p->nPrimerLength_;
  const int r = nStartInOwnTable(p) + lastAnnealing.nOffset;
  const int I = pModelParameters()->nPrimersMaxInsertSizeOfASubclone_;
  const int nMin = std::max(1, p->nUnpaddedStart_ - I);
  const int nMax = std::min(pContig->nGetUnpaddedEndIndex(), p->nUnpaddedStart_ + I);
  int nLo = 0;
  int nHi = 0;
  getWindow(pTable, bComplementedStrand, nMin, nMax, nLo, nHi);
  if (L < 7 || r < 0 || r < nLo || r > nHi || r + L - 1 > pTable->nLength_ - 1 ||
      r == nOwnSite(p, pContig, pTable, bComplementedStrand))
    return false;
  const char* pHere = pTable->pBases_ + r;
  bool bSeed = n4MerCode(pHere + L - 4) == (p->n3Prime4MerCode_ & 255);
  for (int k = L - 7; k >= 0 && !bSeed; --k)
    bSeed = p->pBases_[k] == pHere[k] && p->pBases_[k + 1] == pHere[k + 1] &&
            n4MerCode(p->pBases_ + k + 2) == n4MerCode(pHere + k + 2);
  if (!bSeed) return false;
  setPrimerFalseMatchScoreArray(p);
  int nScore = 0;
  if (const sixMerIndex* pIndex = pSixMerIndexOf(pTable)) {
    packedPrimer packed;
    packPrimer(p, packed);
    nScore = nScoreOfMatchAbove(packed, pIndex->aPacked.data(), pTable->pBases_, L, r, nFloor);
  } else {
    nScore = nFindScoreOfMatchAbove(L, pHere, nFloor);
  }
  if (nScore <= nFloor) return false;
  p->nScoreOfStickiestFalseMatch_ = nScore;
  p->pContigOfStickiestFalseMatch_ = pContig;
  p->nUnpaddedStartOfStickiestFalseMatch_ = r + 1;
  p->bStickiestFalseMatchOnComplementedStrand_ = bComplementedStrand;
  return true;
}

}  // namespace

bool bPrimerAnnealsElsewhere(primerType* p, bool bTopStrand, bool bWholeCloneTemplate) {
  const int nLimit = pModelParameters()->nPrimersMaxMatchElsewhereScoreToUse_;
  const bool bSearched =
      p->nPrimerLength_ == pModelParameters()->nPrimersMinimumLengthOfAPrimerToUse_ && p->bAcceptable_;
  if (bSearched && !bWholeCloneTemplate && bAnnealsAtHint(p, std::max(nLimit, 0))) {
    p->bAcceptable_ = false;
    p->nWhyNotAcceptable_ = nPrimerAnnealsElsewhere;
    return true;
  }
  searchCandidates(p, 1, bTopStrand, bWholeCloneTemplate, true, std::max(nLimit, 0));
  if (p->nScoreOfStickiestFalseMatch_ > nLimit) {
    if (bSearched && !bWholeCloneTemplate && p->pContigOfStickiestFalseMatch_ == p->pContig_ && p->pContig_ &&
        p->pContig_->pContigMatchTablesTopStrand_) {
      lastAnnealing.pContig = p->pContig_;
      lastAnnealing.nGeneration = p->pContig_->pContigMatchTablesTopStrand_->nGeneration_;
      lastAnnealing.bComplementedStrand = p->bStickiestFalseMatchOnComplementedStrand_;
      lastAnnealing.nOffset = p->nUnpaddedStartOfStickiestFalseMatch_ - 1 - nStartInOwnTable(p);
    }
    p->bAcceptable_ = false;
    p->nWhyNotAcceptable_ = nPrimerAnnealsElsewhere;
    return true;
  }
  return false;
}

void makePrimerSearchIndexes(Contig* pContig) {
  pSixMerIndexOf(pStrandTable(pContig, false));
  pSixMerIndexOf(pStrandTable(pContig, true));
}

void primerStickiestFalseMatch(primerType* p, int nNumber, RWCString& soText) {
  soText = "";
  Contig* pContig = p->pContigOfStickiestFalseMatch_;
  if (!pContig) {
    soText = soFormat("no false match.  nScoreOfStickiestFalseMatch_ = %d\n", p->nScoreOfStickiestFalseMatch_);
    return;
  }
  const int m = pModelParameters()->nPrimersMinimumLengthOfAPrimerToUse_;
  const int nContigLength = pContig->nGetUnpaddedEndIndex();
  int f = 0;
  int l = 0;
  if (p->bStickiestFalseMatchOnComplementedStrand_) {
    f = nContigLength - p->nUnpaddedStartOfStickiestFalseMatch_ + 1;
    l = f - m + 1;
  } else {
    f = p->nUnpaddedStartOfStickiestFalseMatch_;
    l = f + m - 1;
  }
  soText += RWCString(p->pBases_, (size_t)p->nPrimerLength_);
  soText += soFormat("    primer: %d  match elsewhere score: %d\n", nNumber, p->nScoreOfStickiestFalseMatch_);
  const int nSpan = abs(f - l) + 1;
  if (nSpan < p->nPrimerLength_) soText += RWCString(' ', (size_t)(p->nPrimerLength_ - nSpan));
  pContig->setPaddedPositionsArray();
  auto base = [&](int nUnpadded) -> char {
    if (nUnpadded < 1 || nUnpadded > nContigLength) return ' ';
    return pContig->ntGetCons(pContig->nPaddedIndex(nUnpadded)).cBase_;
  };
  if (p->bStickiestFalseMatchOnComplementedStrand_) {
    for (int u = f; u >= l; --u) soText += RWCString(cComplementBase(base(u)), 1);
  } else {
    for (int u = f; u <= l; ++u) soText += RWCString(base(u), 1);
  }
  soText += soFormat("   false match at %s 5': %6d 3': %6d %s\n", pContig->soGetName().data(), f, l,
                           p->bStickiestFalseMatchOnComplementedStrand_ ? "Complemented" : "not complemented");
}

void printStickiestFalseMatch(primerType* p, int nNumber) {
  RWCString soText;
  primerStickiestFalseMatch(p, nNumber, soText);
  fputs(soText.data(), stdout);
  fflush(stdout);
}
