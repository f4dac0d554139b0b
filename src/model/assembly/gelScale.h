#ifndef GELSCALE_H
#define GELSCALE_H

// The gel scale of the restriction digest: where a fragment of a given
// length ends up on an agarose gel, interpolated in a calibration table of
// 183 lengths (448 to 44952 bases) and extrapolated beyond either end. A
// longer fragment has a smaller gel position.

float fGetPositionOnGelFromRestrictionFragmentSize(int nFragSize);
// The length at a gel position; false when the position lies beyond any
// length the scale can give.
bool bCouldGetFragmentSizeFromGelPosition(float fGelPosition, int& nFragSize);
float fInterpolateGelPosition(int nFragSize, int nFragSize1, float fPosition1, int nFragSize2, float fPosition2);
void getRangeOfFragmentIndicesForFragmentSize(int nFragSize, int& nRangeStart, int& nRangeEnd);

#endif
