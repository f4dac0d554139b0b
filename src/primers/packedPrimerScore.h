#ifndef PACKEDPRIMERSCORE_H
#define PACKEDPRIMERSCORE_H

// Scoring a primer's false match from packed bases: a sequence's base
// numbers two bits each, so that the bases facing a primer of up to 32
// bases come in one or two reads and its matching bases in a few word
// operations. A bound from the matching bases, summed from the 3' end eight
// bases at a time, settles a match that cannot pass the floor; any other is
// scored base by base on the same bits, as with the score table of
// setPrimerFalseMatchScoreArray.

#include <algorithm>
#include <cstring>
#include <vector>

#include "baseTables.h"
#include "primerType.h"

// Base i's number at bit 2 (i % 32) of word i / 32, with a spare word at
// the end.
inline void packBases(const char* pBases, int nLength, std::vector<unsigned long long>& aPacked) {
  aPacked.assign(size_t(nLength > 0 ? nLength : 0) / 32 + 2, 0);
  for (int i = 0; i < nLength; ++i)
    aPacked[size_t(i) >> 5] |= (unsigned long long)nNumberFromBase[(unsigned char)pBases[i]] << (2 * (i & 31));
}

// The primer packed as the bases are, with the even bits of its positions
// and of its g and c positions.
struct packedPrimer {
  int nLength = 0;  // 0 when longer than one word holds
  unsigned long long nBases = 0;
  unsigned long long nPositions = 0;
  unsigned long long nGOrC = 0;
};

// (the searches of a primer in every contig, strand and screening sequence
// ask for the same primer: the last one packed is kept)
inline void packPrimer(const primerType* p, packedPrimer& packed) {
  thread_local char aLastBases[32];
  thread_local packedPrimer lastPacked;
  if (p->nPrimerLength_ > 32 || p->nPrimerLength_ < 0) {
    packed = packedPrimer();
    return;
  }
  if (lastPacked.nLength == p->nPrimerLength_ && memcmp(aLastBases, p->pBases_, size_t(p->nPrimerLength_)) == 0) {
    packed = lastPacked;
    return;
  }
  packed = packedPrimer();
  packed.nLength = p->nPrimerLength_;
  for (int j = 0; j < p->nPrimerLength_; ++j) {
    const unsigned long long nBase = (unsigned long long)nNumberFromBase[(unsigned char)p->pBases_[j]];
    packed.nBases |= nBase << (2 * j);
    packed.nPositions |= 1ull << (2 * j);
    if (nBase == 1 || nBase == 2) packed.nGOrC |= 1ull << (2 * j);
  }
  memcpy(aLastBases, p->pBases_, size_t(p->nPrimerLength_));
  lastPacked = packed;
}

// The score of the match at pBases + r (aPacked the packed pBases) when it
// exceeds nFloor; otherwise some value no greater than nFloor, never less
// than the score of the 3'-terminal four bases (the searches need no more).
// The 32 packed bases from r on (r >= 0).
__attribute__((always_inline)) inline unsigned long long nPackedBasesAt(const unsigned long long* aPacked, int r) {
  const size_t nBit = size_t(r) * 2;
  const size_t w = nBit >> 6;
  const unsigned nShift = unsigned(nBit & 63);
  return nShift ? (aPacked[w] >> nShift) | (aPacked[w + 1] << (64 - nShift)) : aPacked[w];
}

// nScoreOfMatchAbove on the packed bases x facing the primer (base 0 at
// bits 0 and 1), for a primer packed whole (packed.nLength == L > 0).
__attribute__((always_inline)) inline int nScoreOfPackedMatchAbove(const packedPrimer& packed, unsigned long long x,
                                                                   int L, int nFloor);

__attribute__((always_inline)) inline int nScoreOfMatchAbove(const packedPrimer& packed,
                                                             const unsigned long long* aPacked, const char* pBases,
                                                             int L, int r, int nFloor) {
  if (L != packed.nLength || L == 0 || r < 0) return nFindScoreOfMatchAbove(L, pBases + r, nFloor);
  return nScoreOfPackedMatchAbove(packed, nPackedBasesAt(aPacked, r), L, nFloor);
}

__attribute__((always_inline)) inline int nScoreOfPackedMatchAbove(const packedPrimer& packed, unsigned long long x,
                                                                   int L, int nFloor) {
  const unsigned long long nDiffer = x ^ packed.nBases;
  const unsigned long long nMatches = ~(nDiffer | (nDiffer >> 1)) & packed.nPositions;
  // the 3' end at the top of the word: each byte then holds four positions,
  // and a piece of eight is two bytes
  const unsigned nUp = unsigned(64 - 2 * L);
  auto byteCounts = [](unsigned long long y) {
    y = (y & 0x3333333333333333ull) + ((y >> 2) & 0x3333333333333333ull);
    return (y + (y >> 4)) & 0x0f0f0f0f0f0f0f0full;
  };
  const unsigned long long nMatched = byteCounts(nMatches << nUp);
  const unsigned long long nGOrCMatched = byteCounts((nMatches & packed.nGOrC) << nUp);
  // first the weights of all the matching bases: most matches go no higher
  const int nAllMatched = 2 * int((nMatched * 0x0101010101010101ull) >> 56) +
                          int((nGOrCMatched * 0x0101010101010101ull) >> 56);
  if (nAllMatched <= nFloor) return nAllMatched;
  int nSumBefore = 0;
  int nBound = 0;
  unsigned nByte = 56;
  for (int nTop = L; nTop > 0; nTop -= 8, nByte -= 16) {
    const int nPiece = nTop > 8 ? 8 : nTop;
    const int nMatchedHere = int(((nMatched >> nByte) & 0xff) + ((nMatched >> (nByte - 8)) & 0xff));
    const int nMatchScore =
        2 * nMatchedHere + int(((nGOrCMatched >> nByte) & 0xff) + ((nGOrCMatched >> (nByte - 8)) & 0xff));
    nBound = std::max(nBound, nSumBefore + nMatchScore);
    nSumBefore += nMatchScore - 6 * (nPiece - nMatchedHere);
  }
  // (the bound is never below the score of the 3'-terminal four bases)
  if (nBound <= nFloor) return nBound;
  // the score itself, base by base from the 3' end on the bits
  int nSum = 0;
  int nBest = 0;
  for (int j = L - 1; j >= 0; --j) {
    const unsigned nBitOfBase = unsigned(2 * j);
    nSum += (nMatches >> nBitOfBase) & 1 ? 2 + int((packed.nGOrC >> nBitOfBase) & 1) : -6;
    nBest = std::max(nBest, nSum);
  }
  return nBest;
}

// A first test of a match seeded by the primer's exact 3'-terminal 4-mer,
// from the eight bases before the 4-mer alone: the running sum from the 3'
// end over those twelve bases, with each base beyond them counted as a
// matching g or c, bounds the score from above. When the bound does not
// exceed the floor, neither does the score, and the match need not be
// scored. Few random matches pass (about one in seventy with 15-base primers
// and the sequencing limit), and the test is a few operations on codes kept
// beside the seed's locations.

// The code of the eight bases before 0-based position s: base s - 8 + i's
// number at bits 2i; bases before the sequence count as number 0.
inline unsigned nPrefixCodeBefore(const char* pBases, int s) {
  unsigned nCode = 0;
  for (int i = 0; i < 8; ++i) {
    const int n = s - 8 + i;
    if (n >= 0) nCode |= unsigned(nNumberFromBase[(unsigned char)pBases[n]]) << (2 * i);
  }
  return nCode;
}

// The prefix codes of the 4-mers starting at 0 .. nLength - 4, in order.
inline void makePrefixCodes(const char* pBases, int nLength, std::vector<unsigned short>& aCodes) {
  aCodes.assign(size_t(nLength >= 4 ? nLength - 3 : 0), 0);
  unsigned nCode = 0;
  for (int s = 0; s + 4 <= nLength; ++s) {
    aCodes[size_t(s)] = (unsigned short)nCode;
    // the base at s enters at the top, the one at s - 8 leaves at the bottom
    nCode = (nCode >> 2) | (unsigned(nNumberFromBase[(unsigned char)pBases[s]]) << 14);
  }
}

// The primer's side of the test: which of its eight bases before its
// 3'-terminal 4-mer are there to match, and the table row of its weights.
struct prefixFilter {
  unsigned nPrimerPrefix = 0;
  const unsigned long long* pRow = nullptr;  // null: every match is scored
  const unsigned char* pGather = nullptr;
};

namespace prefixFilterDetail {
// the even bits of a byte gathered into four bits
struct evenBits {
  unsigned char c[256];
  evenBits() {
    for (int x = 0; x < 256; ++x) {
      unsigned n = 0;
      for (int i = 0; i < 4; ++i)
        if (x & (1 << (2 * i))) n |= 1u << i;
      c[x] = (unsigned char)n;
    }
  }
};
inline const evenBits& gatherEvenBits() {
  static const evenBits table;
  return table;
}
}  // namespace prefixFilterDetail

// The row of a primer of nLength bases searched for matches above nFloor:
// by the weight of its 3'-terminal 4-mer (8 to 12) and which of its eight
// bases before are g or c, a bit for each pattern of matching bases among
// those eight. No row (every match scored) for primers shorter than 12
// bases or a floor every seeded match passes.
inline prefixFilter prefixFilterFor(const primerType* p, int nFloor) {
  thread_local int nRowsLength = -1;
  thread_local int nRowsFloor = 0;
  thread_local std::vector<unsigned long long> aRows;
  // (the searches of a primer in every strand and screening sequence ask
  // for the same primer: the last one is kept, by its twelve bases)
  thread_local char aLastBases[12];
  thread_local prefixFilter lastFilter;
  prefixFilter filter;
  const int L = p->nPrimerLength_;
  if (L < 12 || nFloor < 8) return filter;
  if (nRowsLength == L && nRowsFloor == nFloor && lastFilter.pRow &&
      memcmp(aLastBases, p->pBases_ + L - 12, 12) == 0)
    return lastFilter;
  if (nRowsLength != L || nRowsFloor != nFloor) {
    aRows.assign(5 * 256 * 4, 0);
    for (int nWeight4 = 8; nWeight4 <= 12; ++nWeight4)
      for (int nGOrC = 0; nGOrC < 256; ++nGOrC)
        for (int nMask = 0; nMask < 256; ++nMask) {
          int nSum = nWeight4;
          int nBest = nWeight4;
          for (int i = 7; i >= 0; --i) {
            nSum += (nMask >> i) & 1 ? ((nGOrC >> i) & 1 ? 3 : 2) : -6;
            nBest = std::max(nBest, nSum);
          }
          if (std::max(nBest, nSum + 3 * (L - 12)) > nFloor)
            aRows[size_t(((nWeight4 - 8) * 256 + nGOrC) * 4 + (nMask >> 6))] |= 1ull << (nMask & 63);
        }
    nRowsLength = L;
    nRowsFloor = nFloor;
  }
  static const bool bIsGOrC[4] = {false, true, true, false};
  int nWeight4 = 0;
  for (int j = L - 4; j < L; ++j) nWeight4 += bIsGOrC[nNumberFromBase[(unsigned char)p->pBases_[j]]] ? 3 : 2;
  unsigned nGOrC = 0;
  for (int i = 0; i < 8; ++i) {
    const int nBase = nNumberFromBase[(unsigned char)p->pBases_[L - 12 + i]];
    filter.nPrimerPrefix |= unsigned(nBase) << (2 * i);
    if (bIsGOrC[nBase]) nGOrC |= 1u << i;
  }
  filter.pRow = aRows.data() + size_t(((nWeight4 - 8) * 256 + int(nGOrC)) * 4);
  filter.pGather = prefixFilterDetail::gatherEvenBits().c;
  memcpy(aLastBases, p->pBases_ + L - 12, 12);
  lastFilter = filter;
  return filter;
}

// False when the match whose 3'-terminal 4-mer is the primer's and whose
// eight bases before have the code nPrefix cannot score above the floor.
__attribute__((always_inline)) inline bool bPrefixMayPass(const prefixFilter& filter, unsigned nPrefix) {
  const unsigned x = filter.nPrimerPrefix ^ nPrefix;
  const unsigned y = ~(x | (x >> 1)) & 0x5555u;
  const unsigned char* c = filter.pGather;
  const unsigned nMask = unsigned(c[y & 0xff]) | (unsigned(c[y >> 8]) << 4);
  return (filter.pRow[nMask >> 6] >> (nMask & 63)) & 1;
}

#endif
