#ifndef PACKEDPRIMERSCORE_H
#define PACKEDPRIMERSCORE_H

// Scoring a primer's false match from packed bases: a sequence's base
// numbers two bits each, so that the bases facing a primer of up to 32
// bases come in one or two reads and its matching bases in a few word
// operations. A bound from the matching bases, summed from the 3' end eight
// bases at a time, settles a match that cannot pass the floor; any other is
// scored base by base with the score table of setPrimerFalseMatchScoreArray.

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
  static char aLastBases[32];
  static packedPrimer lastPacked;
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
__attribute__((always_inline)) inline int nScoreOfMatchAbove(const packedPrimer& packed,
                                                             const unsigned long long* aPacked, const char* pBases,
                                                             int L, int r, int nFloor) {
  if (L != packed.nLength || L == 0 || r < 0) return nFindScoreOfMatchAbove(L, pBases + r, nFloor);
  const size_t nBit = size_t(r) * 2;
  const size_t w = nBit >> 6;
  const unsigned nShift = unsigned(nBit & 63);
  const unsigned long long x = nShift ? (aPacked[w] >> nShift) | (aPacked[w + 1] << (64 - nShift)) : aPacked[w];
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
  return nFindScoreOfMatchAbove(L, pBases + r, nFloor);
}

#endif
