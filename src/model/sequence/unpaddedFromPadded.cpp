#include "unpaddedFromPadded.h"

#include <cstdlib>

#include "contig.h"
#include "vek_exception.h"

unpaddedFromPadded::~unpaddedFromPadded() { free(pUnpaddedPositions_); }

void unpaddedFromPadded::setUnpaddedPositionsArray(Contig* pContig) {
  const int L = pContig->nGetPaddedSeqLength();
  if (!bIsBuiltFor(L)) {
    free(pUnpaddedPositions_);
    pUnpaddedPositions_ = nullptr;
    nUnpaddedPositionsMinIndex_ = 1;
    nUnpaddedPositionsMaxIndex_ = L;
    pUnpaddedPositions_ = (int*)calloc(L > 0 ? L : 1, sizeof(int));
    VEK_ASSERT(pUnpaddedPositions_);
  }
  int nCount = 0;
  for (int p = 1; p <= L; ++p) {
    if (!pContig->ntideGet(p).bIsPad()) ++nCount;
    pUnpaddedPositions_[p - 1] = nCount;
  }
}

int unpaddedFromPadded::nUnpaddedFromPadded(int nPaddedPosition) const {
  VEK_ASSERT(nUnpaddedPositionsMinIndex_ <= nPaddedPosition);
  VEK_ASSERT(nPaddedPosition <= nUnpaddedPositionsMaxIndex_);
  return pUnpaddedPositions_[nPaddedPosition - 1];
}
