/*
 * Builds and queries a table that maps each padded consensus column of a contig to its unpadded
 * position. setUnpaddedPositionsArray must run before nUnpaddedFromPadded. It reuses the table
 * while its capacity suffices, and otherwise reallocates with one eighth of spare room.
 */
#include "unpaddedFromPadded.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "contig.h"
#include "vek_exception.h"

unpaddedFromPadded::~unpaddedFromPadded() { free(pUnpaddedPositions_); }

void unpaddedFromPadded::setUnpaddedPositionsArray(Contig* pContig) {
  const int L = pContig->nGetPaddedSeqLength();
  if (!pUnpaddedPositions_ || L > nCapacity_) {
    // every entry is written below, so the new table needs no clearing
    free(pUnpaddedPositions_);
    pUnpaddedPositions_ = nullptr;
    nCapacity_ = 0;
    // The room is the length plus one eighth, computed in long long so the sum cannot overflow an
    // int, then clamped to INT_MAX; for example, 800 columns give 900 entries, and 0 columns still
    // get 1.
    const long long llRoom = (long long)L + L / 8;
    const int nRoom = llRoom > 0 ? int(std::min<long long>(llRoom, INT_MAX)) : 1;
    pUnpaddedPositions_ = (int*)malloc(size_t(nRoom) * sizeof(int));
    VEK_ASSERT(pUnpaddedPositions_);
    nCapacity_ = nRoom;
  }
  nUnpaddedPositionsMinIndex_ = 1;
  nUnpaddedPositionsMaxIndex_ = L;
  if (L == 0) return;
  // Columns are numbered from 1, and columns 1..L are read through the address of column 1, so the
  // loop relies on the contig keeping its columns consecutive.
  const Ntide* pColumns = &pContig->ntideGet(1);
  int* const pTable = pUnpaddedPositions_;
  int nCount = 0;
  for (int p = 0; p < L; ++p) {
    nCount += pColumns[p].bIsPad() ? 0 : 1;
    // This is a running count of non-pad columns; for example, columns "A * C" give 1, 1, 2.
    pTable[p] = nCount;
  }
}

int unpaddedFromPadded::nUnpaddedFromPadded(int nPaddedPosition) const {
  VEK_ASSERT(nUnpaddedPositionsMinIndex_ <= nPaddedPosition);
  VEK_ASSERT(nPaddedPosition <= nUnpaddedPositionsMaxIndex_);
  // Padded positions start at 1, so position p is stored in entry p-1.
  return pUnpaddedPositions_[nPaddedPosition - 1];
}
