// The gel scale as the application object offers it; the table and the
// interpolation live with the digest's model.
#include "gelScale.h"

#include "sorvel.h"

float SorVel::fInterpolateGelPosition(int nFragSize, int nFragSize1, float fPosition1, int nFragSize2,
                                      float fPosition2) {
  return ::fInterpolateGelPosition(nFragSize, nFragSize1, fPosition1, nFragSize2, fPosition2);
}

void SorVel::getRangeOfFragmentIndicesForFragmentSize(int nFragSize, int& nRangeStart, int& nRangeEnd) {
  ::getRangeOfFragmentIndicesForFragmentSize(nFragSize, nRangeStart, nRangeEnd);
}

float SorVel::fGetPositionOnGelFromRestrictionFragmentSize(int nFragSize) {
  return ::fGetPositionOnGelFromRestrictionFragmentSize(nFragSize);
}

bool SorVel::bCouldGetFragmentSizeFromGelPosition(float fGelPosition, int& nFragSize) {
  return ::bCouldGetFragmentSizeFromGelPosition(fGelPosition, nFragSize);
}
