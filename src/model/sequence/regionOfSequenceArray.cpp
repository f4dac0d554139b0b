/*
 * Scans forward from the query's match-or-predecessor index, skipping regions of other sequences
 * and regions ending before the query, and gives up once a region starts past the query's end.
 */
#include "regionOfSequenceArray.h"

regionOfSequence* regionOfSequenceArray::pGetOverlappingRegion(const regionOfSequence* pQuery) const {
  int n = nFindIndexOfMatchOrPredecessor(pQuery);
  if (n < 0) return nullptr;
  for (; n < length(); ++n) {
    regionOfSequence* pRegion = (*this)[n];
    if (pRegion->soSequenceName_ != pQuery->soSequenceName_) continue;
    if (pRegion->nStart_ > pQuery->nEnd_) return nullptr;
    if (pRegion->nEnd_ < pQuery->nStart_) continue;
    return pRegion;
  }
  return nullptr;
}
