#ifndef READPHD_H
#define READPHD_H

// Readers of single phd files (one read as the base caller produced it).

#include "filename.h"
#include "rwcstring.h"

class LocatedFragment;

// The start-up path: the read's phd file in the phd directory gives the
// qualities, peak positions (when the read has a chromatogram) and comment
// values of the read's bases, with its tags and whole-read items unless
// bDoNotReadTagsAndWholeReadItems.
void readPHDFileToSetQualitiesAndPeakPositions2(LocatedFragment* pLocFrag,
                                                bool bDoNotReadTagsAndWholeReadItems);

// Reads the phd file into the caller's arrays, in the order of the DNA
// lines; a base without a peak position gets 0.
void readPHDFile(const FileName& filPHD, LocatedFragment* pLocFrag, int nMaxBases, char* szBases,
                 int* pQualities, int* pPeakPositions, RWCString& soTime,
                 RWCString& soABIThumbprint, RWCString& soOmbryVersion, RWCString& soCallMethod,
                 RWCString& soChemistry, RWCString& soDye, int& nTraceArrayMinIndex,
                 int& nTraceArrayMaxIndex, bool& bTraceArrayMaxIndexGiven, int& nQualityLevels,
                 int& nBasesRead, bool bDoNotReadTagsAndWholeReadItems);

// readPHDFile, then for bComplement the arrays in the complemented
// orientation.
void readPHDFileAndMaybeComplement(FileName filPHD, bool bComplement, LocatedFragment* pLocFrag,
                                   int nMaxBases, char* szBases, int* pQualities,
                                   int* pPeakPositions, RWCString& soTime,
                                   RWCString& soABIThumbprint, RWCString& soOmbryVersion,
                                   RWCString& soCallMethod, RWCString& soChemistry,
                                   RWCString& soDye, int& nTraceArrayMinIndex,
                                   int& nTraceArrayMaxIndex, bool& bTraceArrayMaxIndexGiven,
                                   int& nQualityLevels, int& nBasesRead,
                                   bool bDoNotReadTagsAndWholeReadItems);

// One more than the number of DNA lines (a capacity for the arrays).
int nReadPHDFileForSize(const FileName& filPHD);

// Only the tags and whole-read items after END_DNA of the read's phd file.
void readPHDFileJustForTagsAndWholeReadItems(LocatedFragment* pLocFrag);

#endif
