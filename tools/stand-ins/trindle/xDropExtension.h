// The scores of the trindle stand-in and its growing of an alignment from
// an exact word: the banded extension with an X-drop ending, kept here so
// that its forms (32-bit scores, and 16-bit scores eight or sixteen cells at
// a time) can be checked against each other.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace trindleAlignment {

const int nMatchScore = 1;
const int nMismatchPenalty = 2;
const int nGapPenalty = 3;
const int nXDrop = 60;

inline int nBaseCode(char c) {
  switch (c) {
    case 'a': return 0;
    case 'c': return 1;
    case 'g': return 2;
    case 't': return 3;
    default: return -1;
  }
}

struct extension {
  int nDown = 0;  // characters of each sequence used
  int nAcross = 0;
  int nScore = 0;
};

// The best-scoring extension of an alignment anchored before the first
// characters of both sequences, inside a band of diagonals, ending once the
// best score of a row falls nXDrop below the best so far. Characters are
// read through the two accessors (so that an extension can run leftwards).
//
// Every cell of the band (|j - i| <= nBand, 0 <= j <= nAcrossLength) is
// reachable from the anchor, so a cell's neighbours lie outside the band only
// at its edges: the left one at the row's first cell, the one above at the
// band's right edge. One row of the band is kept, indexed by the cell's
// offset j - i + nBand, and overwritten in place: the cell at offset o reads
// the previous row's offsets o (diagonal) and o + 1 (above); above the right
// edge, offset 2 * nBand + 1 holds a score below any real one.
template <class A, class B>
extension extendWithXDropWide(A down, int nDownLength, B across, int nAcrossLength, int nBand) {
  const int nWidth = 2 * nBand + 1;
  // below every score a real cell can have; never chosen by a max
  const int nOutside = INT_MIN / 2;
  // The across characters the band has reached, copied as it reaches them
  // into an array of their own, so that a row's diagonal moves are one loop
  // over two arrays.
  thread_local std::vector<char> acAcross;
  thread_local std::vector<int> aRow, aNoLeft;
  int nCopied = 0;
  aRow.assign(static_cast<size_t>(nWidth) + 1, nOutside);
  aNoLeft.resize(static_cast<size_t>(nWidth) + 1);
  // row 0: the across characters against gaps
  for (int j = 0; j <= std::min(nBand, nAcrossLength); ++j) aRow[size_t(j + nBand)] = -nGapPenalty * j;
  int* const pRow = aRow.data();
  int* const pNoLeft = aNoLeft.data();
  extension best;
  for (int i = 1; i <= nDownLength; ++i) {
    const int jFirst = std::max(0, i - nBand);
    const int jLast = std::min(nAcrossLength, i + nBand);
    if (jFirst > jLast) break;  // the band has left the across sequence
    const char cDown = down(i - 1);
    if (nCopied < jLast) {
      if (acAcross.size() < size_t(jLast)) acAcross.resize(std::max(size_t(jLast), 2 * acAcross.size()));
      for (; nCopied < jLast; ++nCopied) acAcross[size_t(nCopied)] = across(nCopied);
    }
    const int nShift = nBand - i;  // offset = j + nShift
    // first the best of the diagonal and the move down for every cell (the
    // previous row's offsets o and o + 1, read before o is written), then
    // the moves along the row, left to right
    const int jFromDiagonal = std::max(jFirst, 1);
    const int nMatch = nBaseCode(cDown) >= 0 ? nMatchScore : -nMismatchPenalty;
    const char* const pAcross = acAcross.data() + (jFromDiagonal - 1);
    int* const pCells = pRow + (jFromDiagonal + nShift);
    int* const pBest = pNoLeft + (jFromDiagonal + nShift);
    const int nCells = jLast - jFromDiagonal + 1;
    for (int c = 0; c < nCells; ++c) {
      const int nDiagonal = pCells[c] + (pAcross[c] == cDown ? nMatch : -nMismatchPenalty);
      const int nUp = pCells[c + 1] - nGapPenalty;
      pBest[c] = nDiagonal > nUp ? nDiagonal : nUp;
    }
    int nLeft = nOutside;  // the cell before the first, in this row
    int nRowBest = INT_MIN, jRowBest = jFirst;
    if (jFirst == 0) {
      nLeft = -nGapPenalty * i;
      pRow[nShift] = nLeft;
      nRowBest = nLeft;
    }
    // A cell is the best of its own moves and of the cell before less a
    // gap, so its score plus nGapPenalty * c is the running maximum of the
    // same sum over its own moves: one maximum a cell, where the chain
    // through a subtraction, a comparison and the row's best was most of
    // the time of a run.
    int nRunning = nLeft - nGapPenalty;
    for (int c = 0; c < nCells; ++c) {
      nRunning = std::max(nRunning, pBest[c] + nGapPenalty * c);
      pCells[c] = nRunning - nGapPenalty * c;
    }
    // the row's best, the first cell that has it
    int nCellsBest = INT_MIN;
    for (int c = 0; c < nCells; ++c) nCellsBest = std::max(nCellsBest, pCells[c]);
    if (nCellsBest > nRowBest) {
      int c = 0;
      while (pCells[c] != nCellsBest) ++c;
      nRowBest = nCellsBest;
      jRowBest = jFromDiagonal + c;
    }
    if (nRowBest > best.nScore) {
      best.nScore = nRowBest;
      best.nDown = i;
      best.nAcross = jRowBest;
    }
    if (nRowBest < best.nScore - nXDrop) break;
    // no later row gains more than a match on this one: when even a match
    // on every row left cannot pass the best, nothing after it can change
    if (nRowBest + (nDownLength - i) <= best.nScore) break;
  }
  return best;
}

#ifdef __SSE2__
// The same extension with the scores in 16 bits, eight cells at a time: the
// same cells, moves and ties, so the same result. It serves a band of at
// most 100 diagonals each side and a down sequence of at most 20,000
// characters: every score of a cell still alive then lies between about
// -1,000 and 20,000, and the cells outside the band hold -16,384, which the
// saturating sums keep far below any real score.
template <class A, class B>
extension extendWithXDropNarrow(A down, int nDownLength, B across, int nAcrossLength, int nBand) {
  const int nWidth = 2 * nBand + 1;
  const int16_t nOutside = -16384;
  thread_local std::vector<char> acAcross;
  thread_local std::vector<int16_t> aRow, aNoLeft;
  int nCopied = 0;
  // room for a whole block of eight past the band's last cell
  aRow.assign(static_cast<size_t>(nWidth) + 1 + 8, nOutside);
  aNoLeft.assign(static_cast<size_t>(nWidth) + 1 + 8, nOutside);
  for (int j = 0; j <= std::min(nBand, nAcrossLength); ++j) aRow[size_t(j + nBand)] = int16_t(-nGapPenalty * j);
  int16_t* const pRow = aRow.data();
  int16_t* const pNoLeft = aNoLeft.data();
  // a gap's cost times the cell's place in a block, and the lanes that a
  // shift by one, two and four places leaves empty, filled with the lowest
  // score
  const __m128i vGapSteps = _mm_setr_epi16(0, 3, 6, 9, 12, 15, 18, 21);
  static_assert(nGapPenalty == 3, "vGapSteps holds multiples of the gap penalty");
  const __m128i vLow1 = _mm_setr_epi16(SHRT_MIN, 0, 0, 0, 0, 0, 0, 0);
  const __m128i vLow2 = _mm_setr_epi16(SHRT_MIN, SHRT_MIN, 0, 0, 0, 0, 0, 0);
  const __m128i vLow4 = _mm_setr_epi16(SHRT_MIN, SHRT_MIN, SHRT_MIN, SHRT_MIN, 0, 0, 0, 0);
  const __m128i vGap = _mm_set1_epi16(nGapPenalty);
  const __m128i vBlockGap = _mm_set1_epi16(8 * nGapPenalty);
  const __m128i vMismatch = _mm_set1_epi16(int16_t(-nMismatchPenalty));
  extension best;
  for (int i = 1; i <= nDownLength; ++i) {
    const int jFirst = std::max(0, i - nBand);
    const int jLast = std::min(nAcrossLength, i + nBand);
    if (jFirst > jLast) break;
    const char cDown = down(i - 1);
    if (nCopied < jLast) {
      // room for a block's read past the last character
      if (acAcross.size() < size_t(jLast) + 8)
        acAcross.resize(std::max(size_t(jLast) + 8, 2 * acAcross.size()));
      for (; nCopied < jLast; ++nCopied) acAcross[size_t(nCopied)] = across(nCopied);
    }
    const int nShift = nBand - i;
    const int jFromDiagonal = std::max(jFirst, 1);
    const int nMatch = nBaseCode(cDown) >= 0 ? nMatchScore : -nMismatchPenalty;
    const char* const pAcross = acAcross.data() + (jFromDiagonal - 1);
    int16_t* const pCells = pRow + (jFromDiagonal + nShift);
    int16_t* const pBest = pNoLeft + (jFromDiagonal + nShift);
    const int nCells = jLast - jFromDiagonal + 1;
    // every block, the last one reaching past the row's last cell: its
    // lanes there read only cells of the band's buffers, and what they
    // compute is never kept (below)
    const int nBlocks = (nCells + 7) / 8;
    const __m128i vDown = _mm_set1_epi8(cDown);
    const __m128i vMatch = _mm_set1_epi16(int16_t(nMatch));
    for (int b = 0; b < nBlocks; ++b) {
      const int c = 8 * b;
      const __m128i vDiagonalCells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pCells + c));
      const __m128i vUpCells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pCells + c + 1));
      const __m128i vSame8 =
          _mm_cmpeq_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pAcross + c)), vDown);
      const __m128i vSame = _mm_unpacklo_epi8(vSame8, vSame8);
      const __m128i vScore = _mm_or_si128(_mm_and_si128(vSame, vMatch), _mm_andnot_si128(vSame, vMismatch));
      const __m128i vDiagonal = _mm_adds_epi16(vDiagonalCells, vScore);
      const __m128i vUp = _mm_subs_epi16(vUpCells, vGap);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pBest + c), _mm_max_epi16(vDiagonal, vUp));
    }
    int nLeft = nOutside;
    int nRowBest = INT_MIN, jRowBest = jFirst;
    if (jFirst == 0) {
      nLeft = -nGapPenalty * i;
      pRow[nShift] = int16_t(nLeft);
      nRowBest = nLeft;
    }
    // the running maximum of score + nGapPenalty * c, a block at a time:
    // the maximum within the block by three shifts, then the carry from the
    // blocks before
    __m128i vCarry = _mm_set1_epi16(int16_t(std::max(nLeft - nGapPenalty, int(SHRT_MIN))));
    __m128i vSteps = vGapSteps;
    __m128i vRowBest = _mm_set1_epi16(SHRT_MIN);
    // the lanes of the last block that are cells of the row; the others
    // keep what they hold (past the band's right edge, the score below any
    // real one that the next row reads) and take no part in the row's best
    const __m128i vInRow =
        _mm_cmplt_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), _mm_set1_epi16(int16_t(nCells - 8 * (nBlocks - 1))));
    const __m128i vLowest = _mm_set1_epi16(SHRT_MIN);
    for (int b = 0; b < nBlocks; ++b) {
      const int c = 8 * b;
      __m128i v = _mm_adds_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pBest + c)), vSteps);
      v = _mm_max_epi16(v, _mm_or_si128(_mm_slli_si128(v, 2), vLow1));
      v = _mm_max_epi16(v, _mm_or_si128(_mm_slli_si128(v, 4), vLow2));
      v = _mm_max_epi16(v, _mm_or_si128(_mm_slli_si128(v, 8), vLow4));
      v = _mm_max_epi16(v, vCarry);
      vCarry = _mm_shufflehi_epi16(_mm_unpackhi_epi64(v, v), 0xff);
      vCarry = _mm_unpackhi_epi64(vCarry, vCarry);
      __m128i vCells = _mm_subs_epi16(v, vSteps);
      if (b + 1 == nBlocks) {
        const __m128i vOld = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pCells + c));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pCells + c),
                         _mm_or_si128(_mm_and_si128(vInRow, vCells), _mm_andnot_si128(vInRow, vOld)));
        vCells = _mm_or_si128(_mm_and_si128(vInRow, vCells), _mm_andnot_si128(vInRow, vLowest));
      } else {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pCells + c), vCells);
      }
      vRowBest = _mm_max_epi16(vRowBest, vCells);
      vSteps = _mm_adds_epi16(vSteps, vBlockGap);
    }
    vRowBest = _mm_max_epi16(vRowBest, _mm_shuffle_epi32(vRowBest, 0x4e));
    vRowBest = _mm_max_epi16(vRowBest, _mm_shuffle_epi32(vRowBest, 0xb1));
    vRowBest = _mm_max_epi16(vRowBest, _mm_shufflelo_epi16(vRowBest, 0xb1));
    const int nCellsBest = nBlocks > 0 ? int16_t(_mm_cvtsi128_si32(vRowBest)) : INT_MIN;
    // the row's best is where it is only when it passes the best so far:
    // the first cell that has it is looked for only then
    bool bBestInCells = false;
    if (nCells > 0 && nCellsBest > nRowBest) {
      nRowBest = nCellsBest;
      bBestInCells = true;
    }
    if (nRowBest > best.nScore && bBestInCells) {
      // the first cell that has it, a block at a time (a cell of the row
      // has it, and the lanes past the row come after every cell of it)
      int c = 0;
      const __m128i vWanted = _mm_set1_epi16(int16_t(nCellsBest));
      for (; c < 8 * nBlocks; c += 8) {
        const int nMask = _mm_movemask_epi8(
            _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pCells + c)), vWanted));
        if (nMask) {
          c += __builtin_ctz(unsigned(nMask)) / 2;
          break;
        }
      }
      jRowBest = jFromDiagonal + c;
    }
    if (nRowBest > best.nScore) {
      best.nScore = nRowBest;
      best.nDown = i;
      best.nAcross = jRowBest;
    }
    if (nRowBest < best.nScore - nXDrop) break;
    // no later row gains more than a match on this one: when even a match
    // on every row left cannot pass the best, nothing after it can change
    if (nRowBest + (nDownLength - i) <= best.nScore) break;
  }
  return best;
}
#if defined(__GNUC__) && defined(__x86_64__)
#define TRINDLE_HAS_WIDE_VECTORS 1
// The same extension as extendWithXDropNarrow, sixteen cells at a time, for
// processors with 256-bit integer vectors (chosen when the program runs):
// the same 16-bit scores, cells, moves and ties, so the same result.
template <class A, class B>
__attribute__((target("avx2"))) extension extendWithXDropNarrowBy16(A down, int nDownLength, B across,
                                                                    int nAcrossLength, int nBand) {
  const int nWidth = 2 * nBand + 1;
  const int16_t nOutside = -16384;
  thread_local std::vector<char> acAcross;
  thread_local std::vector<int16_t> aRow, aNoLeft;
  int nCopied = 0;
  // room for a whole block of sixteen past the band's last cell
  aRow.assign(static_cast<size_t>(nWidth) + 1 + 16, nOutside);
  aNoLeft.assign(static_cast<size_t>(nWidth) + 1 + 16, nOutside);
  for (int j = 0; j <= std::min(nBand, nAcrossLength); ++j) aRow[size_t(j + nBand)] = int16_t(-nGapPenalty * j);
  int16_t* const pRow = aRow.data();
  int16_t* const pNoLeft = aNoLeft.data();
  // as in extendWithXDropNarrow; the shifts move lanes within each half of
  // sixteen, so each half empties its own first lanes, and the low half's
  // maximum is then carried into the high half
  const __m256i vGapSteps = _mm256_setr_epi16(0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 45);
  static_assert(nGapPenalty == 3, "vGapSteps holds multiples of the gap penalty");
  const short m = SHRT_MIN;
  const __m256i vLow1 = _mm256_setr_epi16(m, 0, 0, 0, 0, 0, 0, 0, m, 0, 0, 0, 0, 0, 0, 0);
  const __m256i vLow2 = _mm256_setr_epi16(m, m, 0, 0, 0, 0, 0, 0, m, m, 0, 0, 0, 0, 0, 0);
  const __m256i vLow4 = _mm256_setr_epi16(m, m, m, m, 0, 0, 0, 0, m, m, m, m, 0, 0, 0, 0);
  const __m256i vLowHalf = _mm256_setr_epi16(m, m, m, m, m, m, m, m, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i vLanes = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m256i vGap = _mm256_set1_epi16(nGapPenalty);
  const __m256i vBlockGap = _mm256_set1_epi16(16 * nGapPenalty);
  const __m256i vMismatch = _mm256_set1_epi16(int16_t(-nMismatchPenalty));
  const __m256i vLowest = _mm256_set1_epi16(SHRT_MIN);
  extension best;
  for (int i = 1; i <= nDownLength; ++i) {
    const int jFirst = std::max(0, i - nBand);
    const int jLast = std::min(nAcrossLength, i + nBand);
    if (jFirst > jLast) break;
    const char cDown = down(i - 1);
    if (nCopied < jLast) {
      // room for a block's read past the last character
      if (acAcross.size() < size_t(jLast) + 16)
        acAcross.resize(std::max(size_t(jLast) + 16, 2 * acAcross.size()));
      for (; nCopied < jLast; ++nCopied) acAcross[size_t(nCopied)] = across(nCopied);
    }
    const int nShift = nBand - i;
    const int jFromDiagonal = std::max(jFirst, 1);
    const int nMatch = nBaseCode(cDown) >= 0 ? nMatchScore : -nMismatchPenalty;
    const char* const pAcross = acAcross.data() + (jFromDiagonal - 1);
    int16_t* const pCells = pRow + (jFromDiagonal + nShift);
    int16_t* const pBest = pNoLeft + (jFromDiagonal + nShift);
    const int nCells = jLast - jFromDiagonal + 1;
    const int nBlocks = (nCells + 15) / 16;
    const __m128i vDown = _mm_set1_epi8(cDown);
    const __m256i vMatch = _mm256_set1_epi16(int16_t(nMatch));
    for (int b = 0; b < nBlocks; ++b) {
      const int c = 16 * b;
      const __m256i vDiagonalCells = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pCells + c));
      const __m256i vUpCells = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pCells + c + 1));
      const __m256i vSame = _mm256_cvtepi8_epi16(
          _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pAcross + c)), vDown));
      const __m256i vScore = _mm256_blendv_epi8(vMismatch, vMatch, vSame);
      const __m256i vDiagonal = _mm256_adds_epi16(vDiagonalCells, vScore);
      const __m256i vUp = _mm256_subs_epi16(vUpCells, vGap);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(pBest + c), _mm256_max_epi16(vDiagonal, vUp));
    }
    int nLeft = nOutside;
    int nRowBest = INT_MIN, jRowBest = jFirst;
    if (jFirst == 0) {
      nLeft = -nGapPenalty * i;
      pRow[nShift] = int16_t(nLeft);
      nRowBest = nLeft;
    }
    __m256i vCarry = _mm256_set1_epi16(int16_t(std::max(nLeft - nGapPenalty, int(SHRT_MIN))));
    __m256i vSteps = vGapSteps;
    __m256i vRowBest = vLowest;
    const __m256i vInRow = _mm256_cmpgt_epi16(_mm256_set1_epi16(int16_t(nCells - 16 * (nBlocks - 1))), vLanes);
    for (int b = 0; b < nBlocks; ++b) {
      const int c = 16 * b;
      __m256i v = _mm256_adds_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pBest + c)), vSteps);
      v = _mm256_max_epi16(v, _mm256_or_si256(_mm256_slli_si256(v, 2), vLow1));
      v = _mm256_max_epi16(v, _mm256_or_si256(_mm256_slli_si256(v, 4), vLow2));
      v = _mm256_max_epi16(v, _mm256_or_si256(_mm256_slli_si256(v, 8), vLow4));
      // every lane of a half: that half's last lane
      __m256i vLast = _mm256_shufflehi_epi16(v, 0xff);
      vLast = _mm256_unpackhi_epi64(vLast, vLast);
      // the low half's last lane into the high half
      v = _mm256_max_epi16(v, _mm256_or_si256(_mm256_permute2x128_si256(vLast, vLast, 0x08), vLowHalf));
      v = _mm256_max_epi16(v, vCarry);
      vCarry = _mm256_shufflehi_epi16(v, 0xff);
      vCarry = _mm256_unpackhi_epi64(vCarry, vCarry);
      vCarry = _mm256_permute2x128_si256(vCarry, vCarry, 0x11);
      __m256i vCells = _mm256_subs_epi16(v, vSteps);
      if (b + 1 == nBlocks) {
        const __m256i vOld = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pCells + c));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pCells + c), _mm256_blendv_epi8(vOld, vCells, vInRow));
        vCells = _mm256_blendv_epi8(vLowest, vCells, vInRow);
      } else {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pCells + c), vCells);
      }
      vRowBest = _mm256_max_epi16(vRowBest, vCells);
      vSteps = _mm256_adds_epi16(vSteps, vBlockGap);
    }
    __m128i vBest = _mm_max_epi16(_mm256_castsi256_si128(vRowBest), _mm256_extracti128_si256(vRowBest, 1));
    vBest = _mm_max_epi16(vBest, _mm_shuffle_epi32(vBest, 0x4e));
    vBest = _mm_max_epi16(vBest, _mm_shuffle_epi32(vBest, 0xb1));
    vBest = _mm_max_epi16(vBest, _mm_shufflelo_epi16(vBest, 0xb1));
    const int nCellsBest = nBlocks > 0 ? int16_t(_mm_cvtsi128_si32(vBest)) : INT_MIN;
    bool bBestInCells = false;
    if (nCells > 0 && nCellsBest > nRowBest) {
      nRowBest = nCellsBest;
      bBestInCells = true;
    }
    if (nRowBest > best.nScore && bBestInCells) {
      int c = 0;
      const __m256i vWanted = _mm256_set1_epi16(int16_t(nCellsBest));
      for (; c < 16 * nBlocks; c += 16) {
        const unsigned nMask = unsigned(_mm256_movemask_epi8(
            _mm256_cmpeq_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pCells + c)), vWanted)));
        if (nMask) {
          c += __builtin_ctz(nMask) / 2;
          break;
        }
      }
      jRowBest = jFromDiagonal + c;
    }
    if (nRowBest > best.nScore) {
      best.nScore = nRowBest;
      best.nDown = i;
      best.nAcross = jRowBest;
    }
    if (nRowBest < best.nScore - nXDrop) break;
    if (nRowBest + (nDownLength - i) <= best.nScore) break;
  }
  return best;
}

// whether this processor has the 256-bit integer vectors
inline bool bHasWideVectors() {
  static const bool b = __builtin_cpu_supports("avx2");
  return b;
}
#endif
#endif

// The best-scoring extension (above), in 16-bit scores where they suffice.
template <class A, class B>
extension extendWithXDrop(A down, int nDownLength, B across, int nAcrossLength, int nBand) {
#ifdef __SSE2__
  if (nBand <= 100 && nDownLength <= 20000) {
#ifdef TRINDLE_HAS_WIDE_VECTORS
    if (bHasWideVectors()) return extendWithXDropNarrowBy16(down, nDownLength, across, nAcrossLength, nBand);
#endif
    return extendWithXDropNarrow(down, nDownLength, across, nAcrossLength, nBand);
  }
#endif
  return extendWithXDropWide(down, nDownLength, across, nAcrossLength, nBand);
}

}  // namespace trindleAlignment
