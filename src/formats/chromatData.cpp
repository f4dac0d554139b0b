/*
 * Creates, frees and prepares the ChromatData records that chromatogram readers fill, and finds
 * the lowest and highest values over their four traces. allocChromatData takes every array from
 * pAllocZeroed, and on any failure hands the partly built record to freeChromatData, which skips
 * null arrays. setUpChromatRecord resets the numbers and texts a reader fills. findTraceExtrema is
 * meant to run once the traces hold their values.
 */
#include "chromatData.h"

#include <cstdlib>
#include <cstring>

#include "rwUtil.h"

// Room for n elements of the given size, at least one; zero-filled, so that
// a channel or position that a file leaves short reads as 0, never as
// whatever the memory held.
static char* pAllocZeroed(int n, int nElementSize) {
  // The product is taken in long long so that it cannot overflow int: 300,000,000 doubles make
  // 2.4e9 bytes, over the limit, so the result is null; n below 1 still gets one element.
  const long long llBytes = (long long)(n < 1 ? 1 : n) * nElementSize;
  if (llBytes > 0x7FFFFFFFLL) {
    fprintf(stderr, "ourMalloc: error: unable to allocate memory\n");
    return nullptr;
  }
  char* p = ourMalloc((int)llBytes);
  if (p) memset(p, 0, (size_t)llBytes);
  return p;
}

ChromatData* allocChromatData(int numPoints, int numBases) {
  ChromatData* pData = (ChromatData*)malloc(sizeof(ChromatData));
  if (!pData) {
    fprintf(stderr, "ourMalloc: error: unable to allocate memory\n");
    return nullptr;
  }
  // With every pointer zeroed, freeChromatData frees only the arrays that were actually allocated
  // when a later allocation fails.
  memset(pData, 0, sizeof(ChromatData));
  pData->type = -1;
  pData->numPoints = numPoints;
  pData->numBases = numBases;
  bool bFailed = false;
  // All four channels are tried even after one fails, because the cleanup copes with null entries.
  for (int i = 0; i < 4; ++i) {
    pData->trace[i] = (double*)pAllocZeroed(numPoints, (int)sizeof(double));
    if (!pData->trace[i]) bFailed = true;
  }
  pData->base = pAllocZeroed(numBases, 1);
  pData->basePos = (int*)pAllocZeroed(numBases, (int)sizeof(int));
  pData->baseAux = (int*)pAllocZeroed(numBases, (int)sizeof(int));
  if (bFailed || !pData->base || !pData->basePos || !pData->baseAux) {
    freeChromatData(pData);
    return nullptr;
  }
  return pData;
}

int freeChromatData(ChromatData* pData) {
  if (!pData) return 0;
  for (int i = 0; i < 4; ++i)
    if (pData->trace[i]) ourFree((char*)pData->trace[i]);
  if (pData->base) ourFree(pData->base);
  if (pData->basePos) ourFree((char*)pData->basePos);
  if (pData->baseAux) ourFree((char*)pData->baseAux);
  free(pData);
  return 0;
}

int findTraceExtrema(ChromatData* pData) {
  // With no points, trace[0][0] is never read and both extremes keep their earlier values.
  if (pData->numPoints < 1) return 0;
  // two running extremes side by side, so that one comparison need not wait
  // for the one before it
  double dMin0 = pData->trace[0][0], dMin1 = dMin0, dMax0 = dMin0, dMax1 = dMin0;
  const int n = pData->numPoints;
  for (int c = 0; c < 4; ++c) {
    const double* p = pData->trace[c];
    int i = 0;
    for (; i + 2 <= n; i += 2) {
      const double d0 = p[i], d1 = p[i + 1];
      dMin0 = d0 < dMin0 ? d0 : dMin0;
      dMax0 = d0 > dMax0 ? d0 : dMax0;
      dMin1 = d1 < dMin1 ? d1 : dMin1;
      dMax1 = d1 > dMax1 ? d1 : dMax1;
    }
    // An odd count leaves one value, which goes to the first pair: for n = 5, pairs 0–1 and 2–3
    // are compared, then index 4.
    if (i < n) {
      dMin0 = p[i] < dMin0 ? p[i] : dMin0;
      dMax0 = p[i] > dMax0 ? p[i] : dMax0;
    }
  }
  pData->minTraceValue = dMin1 < dMin0 ? dMin1 : dMin0;
  pData->maxTraceValue = dMax1 > dMax0 ? dMax1 : dMax0;
  return 0;
}

void copyChromatText(char* szMember, const char* szText, int nLength) {
  int n = 0;
  // Copying stops at nLength, at a NUL, or at 255 characters, so the terminator always fits.
  while (n < nLength && n < nChromatTextSize - 1 && szText[n]) {
    szMember[n] = szText[n];
    ++n;
  }
  szMember[n] = 0;
}

void setUpChromatRecord(ChromatData* pData, int nType, const char* szPath, const char* szSource) {
  pData->type = nType;
  pData->laneNumber = 0;
  pData->primerPosition = 0;
  pData->avgSpacing = 0.0;
  for (int i = 0; i < 4; ++i) pData->avgSignalStrength[i] = 0;
  char* aszTexts[] = {pData->comment,   pData->conversionProgram, pData->gelName,
                      pData->machineName, pData->dyePrimer,       pData->processing,
                      pData->retraker,  pData->sampleName,        pData->source};
  for (char* sz : aszTexts) sz[0] = 0;
  strncpy(pData->path, szPath, sizeof(pData->path) - 1);
  // strncpy leaves no terminator when the path fills the limit.
  pData->path[sizeof(pData->path) - 1] = 0;
  // source is set after the loop that emptied every text, source among them.
  copyChromatText(pData->source, szSource, nChromatTextSize);
  memset(pData->thumbprint, 0, sizeof(pData->thumbprint));
}
