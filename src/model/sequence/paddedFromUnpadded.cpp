/*
 * Builds a table from unpadded consensus positions to padded columns by counting the contig's
 * non-pad columns, and converts positions through it.
 */
#include "paddedFromUnpadded.h"

#include <cstdlib>

#include "contig.h"
#include "vek_exception.h"

paddedFromUnpadded::~paddedFromUnpadded() { free(pPaddedConsensusPositions_); }

void paddedFromUnpadded::setPaddedPositionsArray() {
  // Taken before the bounds are reset, so that the old array is reused when it already holds U
  // entries.
  const int nOldCapacity = nMaxUnpaddedConsPos_ - nMinUnpaddedConsPos_ + 1;
  const int L = pContig_->nGetPaddedSeqLength();
  const Ntide* pColumns = L > 0 ? &pContig_->ntideGet(1) : nullptr;  // pColumns[j - 1] is column j
  int U = 0;
  for (int j = 0; j < L; ++j) U += pColumns[j].bIsPad() ? 0 : 1;
  nMinUnpaddedConsPos_ = 1;
  nMaxUnpaddedConsPos_ = U;
  if (!pPaddedConsensusPositions_ || nOldCapacity < U) {
    free(pPaddedConsensusPositions_);
    pPaddedConsensusPositions_ = (int*)malloc(sizeof(int) * (U > 0 ? U : 1));
    VEK_ASSERT(pPaddedConsensusPositions_);
  }
  int nUnpaddedConsPos = 1;
  int* const pTable = pPaddedConsensusPositions_;
  for (int j = 1; j <= L; ++j) {
    if (pColumns[j - 1].bIsPad()) continue;
    pTable[nUnpaddedConsPos - 1] = j;
    ++nUnpaddedConsPos;
  }
  VEK_ASSERT(( nUnpaddedConsPos - 1 ) == nMaxUnpaddedConsPos_);
}

int paddedFromUnpadded::nPaddedFromUnpadded(int n) const {
  if (n < nMinUnpaddedConsPos_) return n - nMinUnpaddedConsPos_ + 1;
  // Example: columns A * C give the table 1, 3 (U 2, L 3); position 3 maps to 3 - 2 + 3 = 4, and
  // position 0 maps to 0.
  if (n > nMaxUnpaddedConsPos_) return n - nMaxUnpaddedConsPos_ + pContig_->nGetPaddedSeqLength();
  return pPaddedConsensusPositions_[n - 1];
}
