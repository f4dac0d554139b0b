// The gel scale of the restriction digest windows: where a fragment of a
// given length ends up on an agarose gel, from a calibration table of
// measured pairs, interpolated with a curve in the reciprocal of the
// logarithm of the length.
#include <cmath>

#include "gelScale.h"
#include "vek_exception.h"

namespace {

const int nGelTableSize = 183;

// Fragment lengths in bases, strictly increasing.
const int nRestrictionFragmentSize[nGelTableSize] = {
    448, 508, 533, 544, 555, 567, 579, 591, 603, 616,
    629, 642, 655, 669, 683, 697, 712, 727, 742, 757,
    773, 789, 806, 823, 840, 858, 875, 893, 912, 931,
    951, 970, 991, 1011, 1033, 1054, 1076, 1099, 1121, 1145,
    1169, 1193, 1218, 1244, 1270, 1296, 1323, 1351, 1379, 1408,
    1452, 1467, 1498, 1529, 1561, 1599, 1627, 1661, 1695, 1731,
    1767, 1804, 1842, 1880, 1919, 1959, 2000, 2042, 2085, 2128,
    2173, 2216, 2264, 2312, 2360, 2409, 2459, 2511, 2563, 2617,
    2671, 2727, 2784, 2842, 2901, 2962, 3024, 3087, 3151, 3217,
    3284, 3353, 3423, 3494, 3570, 3642, 3718, 3796, 3875, 3956,
    4038, 4123, 4209, 4297, 4386, 4478, 4571, 4667, 4764, 4864,
    4965, 5069, 5175, 5283, 5393, 5506, 5621, 5738, 5858, 6029,
    6105, 6232, 6363, 6495, 6631, 6769, 6911, 7055, 7202, 7353,
    7506, 7663, 7823, 7986, 8153, 8323, 8497, 8675, 8856, 9041,
    9229, 9422, 9619, 9820, 10025, 10234, 10448, 10666, 10888, 11116,
    11348, 11585, 11827, 12074, 12326, 12583, 12846, 13114, 13388, 13667,
    13953, 14244, 14541, 14845, 15155, 15471, 15794, 16124, 16461, 16804,
    17155, 17513, 17879, 18252, 18633, 19022, 19420, 19825, 20239, 20662,
    21093, 36137, 44952,
};

// The gel position of each length: large for short fragments.
const float fPositionOnGel[nGelTableSize] = {
    3776.04f, 3698.35f, 3673.01f, 3649.03f, 3625.69f, 3600.90f, 3576.80f, 3553.35f,
    3530.51f, 3506.43f, 3483.01f, 3460.22f, 3438.02f, 3414.75f, 3392.11f, 3370.07f,
    3347.08f, 3324.72f, 3302.95f, 3281.75f, 3259.73f, 3238.29f, 3216.13f, 3194.56f,
    3173.56f, 3151.92f, 3152.29f, 3111.49f, 3090.38f, 3069.84f, 3048.80f, 3029.33f,
    3008.37f, 2988.94f, 2968.13f, 2948.79f, 2929.06f, 2908.97f, 2890.26f, 2870.38f,
    2851.03f, 2832.18f, 2813.05f, 2793.69f, 2774.83f, 2756.47f, 2737.89f, 2719.13f,
    2700.85f, 2682.42f, 2655.36f, 2655.73f, 2628.17f, 2610.43f, 2592.60f, 2572.02f,
    2572.39f, 2539.74f, 2522.68f, 2505.08f, 2487.95f, 2470.79f, 2453.62f, 2436.90f,
    2420.18f, 2403.47f, 2386.78f, 2370.13f, 2353.52f, 2337.34f, 2320.85f, 2305.48f,
    2305.85f, 2272.49f, 2256.63f, 2240.86f, 2225.18f, 2209.28f, 2193.80f, 2178.13f,
    2162.86f, 2147.43f, 2132.13f, 2116.96f, 2101.91f, 2086.76f, 2071.75f, 2056.88f,
    2042.17f, 2027.38f, 2012.75f, 1998.06f, 1983.54f, 1969.19f, 1954.23f, 1954.60f,
    1926.19f, 1911.97f, 1897.92f, 1883.89f, 1870.05f, 1856.06f, 1842.26f, 1828.50f,
    1814.94f, 1801.27f, 1787.81f, 1774.26f, 1760.91f, 1747.50f, 1734.29f, 1721.04f,
    1707.87f, 1694.79f, 1681.81f, 1668.80f, 1655.90f, 1643.10f, 1630.31f, 1612.62f,
    1612.99f, 1592.41f, 1579.79f, 1567.40f, 1554.94f, 1542.63f, 1530.27f, 1518.05f,
    1505.89f, 1493.71f, 1481.67f, 1469.64f, 1457.67f, 1445.79f, 1433.92f, 1422.14f,
    1410.38f, 1398.65f, 1387.02f, 1375.43f, 1363.94f, 1352.44f, 1341.00f, 1329.61f,
    1318.28f, 1307.03f, 1295.78f, 1284.62f, 1273.52f, 1262.42f, 1251.39f, 1240.41f,
    1229.48f, 1218.59f, 1207.76f, 1196.99f, 1186.24f, 1175.55f, 1164.90f, 1154.32f,
    1143.74f, 1133.24f, 1122.79f, 1112.36f, 1101.99f, 1091.67f, 1081.39f, 1071.14f,
    1060.93f, 1050.80f, 1040.68f, 1030.62f, 1020.58f, 1010.61f, 1000.67f, 990.77f,
    980.89f, 971.08f, 961.30f, 951.56f, 941.87f, 870.73f, 845.86f,
};

}  // namespace

// Fits position = a + b / log10(size) through the two table points and evaluates it at nFragSize.
// With d = log10 of a size, solving a + b/d1 = p1 and a + b/d2 = p2 gives b and a, so the curve
// passes exactly through both points. The two sizes must differ and each must exceed 1, or a
// denominator is zero.
float fInterpolateGelPosition(int nFragSize, int nFragSize1, float fPosition1,
                                      int nFragSize2, float fPosition2) {
  const float d1 = static_cast<float>(log10(static_cast<double>(nFragSize1)));
  const float d2 = static_cast<float>(log10(static_cast<double>(nFragSize2)));
  const float b = static_cast<float>((static_cast<double>(fPosition1) - fPosition2) /
                                     (1.0 / d1 - 1.0 / d2));
  const float a = (fPosition1 * d1 - fPosition2 * d2) / (d1 - d2);
  return static_cast<float>(a + b / log10(static_cast<double>(nFragSize)));
}

// Bisection keeps table[start] <= nFragSize <= table[end] until the two indices are adjacent. For
// example, 1000 ends with start 32 (991) and end 33 (1011). A size equal to a table entry leaves
// start on that entry, except for the last entry, which ends with start 181 and end 182. Sizes
// outside the table fail the assertions.
void getRangeOfFragmentIndicesForFragmentSize(int nFragSize, int& nRangeStart,
                                                      int& nRangeEnd) {
  nRangeStart = 0;
  nRangeEnd = nGelTableSize - 1;
  VEK_ASSERT(nRestrictionFragmentSize[nRangeStart] <= nFragSize);
  VEK_ASSERT(nFragSize <= nRestrictionFragmentSize[ nRangeEnd ]);
  while (nRangeEnd - nRangeStart != 1) {
    const int nMiddle = nRangeStart + (nRangeEnd - nRangeStart) / 2;
    if (nFragSize < nRestrictionFragmentSize[nMiddle])
      nRangeEnd = nMiddle;
    else
      nRangeStart = nMiddle;
  }
}

float fGetPositionOnGelFromRestrictionFragmentSize(int nFragSize) {
  int n1 = 0;
  int n2 = 1;
  // Sizes beyond the table are extrapolated from its first two or its last two entries. For
  // example, 300 uses 448 and 508. Sizes equal to either end take the bisection path.
  if (nFragSize < nRestrictionFragmentSize[0]) {
    n1 = 0;
    n2 = 1;
  } else if (nFragSize > nRestrictionFragmentSize[nGelTableSize - 1]) {
    n1 = nGelTableSize - 2;
    n2 = nGelTableSize - 1;
  } else {
    getRangeOfFragmentIndicesForFragmentSize(nFragSize, n1, n2);
  }
  return fInterpolateGelPosition(nFragSize, nRestrictionFragmentSize[n1], fPositionOnGel[n1],
                                 nRestrictionFragmentSize[n2], fPositionOnGel[n2]);
}

// Inverts the scale by search, relying on positions falling as sizes grow.
bool bCouldGetFragmentSizeFromGelPosition(float fGelPosition, int& nFragSize) {
  int nMaxFragSize = 3000;
  int nMinFragSize = 1;
  // Doubles the upper bound from 3000 until its position is at or below fGelPosition. The last
  // bound tried is 98,304,000; if even that lies above the position, the next doubling exceeds the
  // limit and the call gives false.
  while (fGetPositionOnGelFromRestrictionFragmentSize(nMaxFragSize) > fGelPosition &&
         nMaxFragSize <= 99999999)
    nMaxFragSize *= 2;
  if (nMaxFragSize > 99999999) return false;
  // Bisection keeps pos(max) <= fGelPosition and stops when max - min is 1.
  while (nMinFragSize + 2 <= nMaxFragSize) {
    const int nMiddle = (nMinFragSize + nMaxFragSize) / 2;
    if (fGelPosition >= fGetPositionOnGelFromRestrictionFragmentSize(nMiddle))
      nMaxFragSize = nMiddle;
    else
      nMinFragSize = nMiddle;
  }
  VEK_ASSERT(fGetPositionOnGelFromRestrictionFragmentSize( nMaxFragSize ) <= fGelPosition && fGelPosition <= fGetPositionOnGelFromRestrictionFragmentSize( nMinFragSize ));
  // The smaller of the two neighbouring sizes is given, so the result rounds down.
  nFragSize = nMinFragSize;
  return true;
}
