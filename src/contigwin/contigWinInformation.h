#ifndef CONTIGWININFORMATION_H
#define CONTIGWININFORMATION_H

// What the information commands of an aligned reads window compute apart
// from any window: the texts of the error information for a region, the
// order of base kinds by their quality sums, and the documentation report.

#include "rwcstring.h"

class Contig;

// The region dialog's three results from the two position fields: false
// with the message when a field is refused (the fields stay as they were).
struct errorInfoForRegion {
  RWCString soTotalErrors;
  RWCString soErrorRate;
  RWCString soSingleSubcloneBases;
};
bool bGetErrorInfoForRegion(Contig* pContig, const RWCString& soLeft, const RWCString& soRight,
                            errorInfoForRegion& info, RWCString& soMessage);

// Comparator of base-kind indexes 0..5 by falling quality sum, the sums
// read through pSumOfQualities (set just before sorting).
int nCompareBySumOfQualities(const int* pA, const int* pB);
extern int* pSumOfQualities;

// The built-in documentation in a report window.
void showCompleteDocumentation();

#endif
