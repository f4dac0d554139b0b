/*
 * Reads an ABIF chromatogram: readABI finds the ABIF mark at offset 0 or 128, readIndex scans the
 * directory into one file-scope table of the seventeen wanted entries, and each entry's data is
 * then fetched through pEntryData into one buffer sized to the largest in-file entry. Text fields,
 * lane and thumbprint come first, then the base order places the four traces, and bases and their
 * positions come last. Each readIndex call overwrites the table and returns a pointer to it. Once
 * the record is made, failures hand it back emptied with a status instead of returning null.
 */
#include "readABI.h"
#include "fopenForReading.h"

#include <cstring>
#include <initializer_list>

#include "readData.h"
#include "rwUtil.h"

namespace {

// The one index table for every read, cleared and refilled by each readIndex call.
ABIIndexRow aIndex[nABIIndexRows];

// What is looked for in the directory: tag name and number, the bytes each element must supply,
// and a floor on the data size.
struct wantedEntry {
  const char* szName;
  int nNumber;
  int nBytesPerElement;  // what the reader takes per element (0: the data as a whole)
  // Smallest data size accepted whatever the element count says; e.g. S/N% needs 8 bytes for the
  // four 2-byte values read from it, FWO_ 4 bytes for its four letters.
  unsigned int uMinimumBytes;
};

// Rows follow the order of the eABI enumeration, so aIndex[eABIPeaks] is the PLOC row; the two
// orders must change together.
const wantedEntry aWanted[nABIIndexRows] = {
    {"DATA", 9, 2, 0},  {"DATA", 10, 2, 0}, {"DATA", 11, 2, 0}, {"DATA", 12, 2, 0},
    {"FWO_", 1, 0, 4},  {"PBAS", 1, 1, 0},  {"PLOC", 1, 2, 0},  {"S/N%", 1, 0, 8},
    {"SPAC", 1, 0, 0},  {"PPOS", 1, 0, 0},  {"MCHN", 1, 0, 0},  {"PDMF", 1, 0, 0},
    {"SMPL", 1, 0, 0},  {"THUM", 1, 0, 0},  {"LANE", 1, 0, 0},  {"GELN", 1, 0, 0},
    {"CMNT", 1, 0, 0},
};

// The fields used end at byte 24: name at 0, number at 4, element size at 10, element count at 12,
// data size at 16, offset or inline data at 20.
const int nDirectoryEntryFields = 24;  // bytes of an entry the reader looks at

// An open file that is closed on every way out.
class openFile {
 public:
  explicit openFile(FILE* pFile) : pFile_(pFile) {}
  ~openFile() {
    if (pFile_) fclose(pFile_);
  }
  openFile(const openFile&) = delete;
  openFile& operator=(const openFile&) = delete;
  FILE* get() const { return pFile_; }

 private:
  FILE* pFile_;
};

// The data of a usable entry: its own four bytes, or its bytes read from
// the file into the buffer. Null when the entry is unusable or the read
// fails.
const unsigned char* pEntryData(FILE* pFile, const ABIIndexRow& row, unsigned char* pBuffer) {
  // Data of four bytes or fewer sits in the entry's offset field, so no file read is made for it.
  if (!row.bFound || !row.bUsable) return nullptr;
  if (row.uDataSize <= 4) return row.aInlineData;
  if (fseek(pFile, (long)row.llDataOffset, SEEK_SET) != 0) return nullptr;
  // pBuffer must hold uDataSize bytes; readABI sizes it by the largest in-file entry, which covers
  // every usable row.
  if (fread(pBuffer, 1, row.uDataSize, pFile) != row.uDataSize) return nullptr;
  return pBuffer;
}

// An entry's text: the bytes after its length byte, cut to 255 characters.
void readText(FILE* pFile, const ABIIndexRow& row, unsigned char* pBuffer, char* szMember) {
  szMember[0] = 0;
  const unsigned char* p = pEntryData(pFile, row, pBuffer);
  // The first byte is a length byte; the text is taken as all uDataSize - 1 bytes after it and
  // copyChromatText does the cutting.
  if (!p || row.uDataSize < 1) return;
  copyChromatText(szMember, (const char*)p + 1, (int)row.uDataSize - 1);
}

int nChannelOfLetter(unsigned char c) {
  switch (c) {
    case 'A': return 0;
    case 'C': return 1;
    case 'G': return 2;
    case 'T': return 3;
    default: return -1;
  }
}

// The channel of each of DATA 9 to 12 from the base order; false unless
// the four letters name the four channels once each.
bool bBaseMap(const unsigned char* pLetters, int anChannel[4]) {
  // E.g. letters G A T C give channels 2 0 3 1; a repeated letter or any byte other than A, C, G,
  // T fails.
  bool abSeen[4] = {false, false, false, false};
  for (int k = 0; k < 4; ++k) {
    const int n = nChannelOfLetter(pLetters[k]);
    if (n < 0 || abSeen[n]) return false;
    abSeen[n] = true;
    anChannel[k] = n;
  }
  return true;
}

}  // namespace

ABIIndexRow* readIndex(FILE* pFile, long lBase, int* pnLargest) {
  for (int i = 0; i < nABIIndexRows; ++i) {
    ABIIndexRow& row = aIndex[i];
    // Every row is reset first, so a tag absent from this file stays bFound false instead of
    // keeping the last file's values.
    memset(&row, 0, sizeof(row));
    memcpy(row.szName, aWanted[i].szName, 4);
    row.nNumber = aWanted[i].nNumber;
  }
  *pnLargest = 0;
  const long long llFileLength = llChromatFileLength(pFile);
  unsigned short usEntrySize = 0;
  unsigned int uEntries = 0, uDirectory = 0;
  // Header fields relative to lBase: entry size at 16 in two bytes, entry count at 18 and
  // directory offset at 26 in four; a nonzero return from readUint2 or readUint4 ends the read.
  if (fseek(pFile, lBase + 16, SEEK_SET) != 0 || readUint2(pFile, &usEntrySize)) return nullptr;
  if (fseek(pFile, lBase + 18, SEEK_SET) != 0 || readUint4(pFile, &uEntries)) return nullptr;
  if (fseek(pFile, lBase + 26, SEEK_SET) != 0 || readUint4(pFile, &uDirectory)) return nullptr;
  // an entry too short to hold the fields read from it, or a directory whose
  // first entry would end beyond the file, is no directory
  const long long llDirectory = (long long)lBase + uDirectory;
  if (usEntrySize < nDirectoryEntryFields || llDirectory + usEntrySize > llFileLength)
    return nullptr;
  if (fseek(pFile, (long)llDirectory, SEEK_SET) != 0) return nullptr;

  // Holds one entry at a time; entries are read in sequence, usEntrySize apart.
  unsigned char* pEntry = (unsigned char*)ourMalloc(usEntrySize);
  if (!pEntry) {
    fprintf(stderr, "readABI: unable to allocate memory: sizBlk: %d\n", (int)usEntrySize);
    return nullptr;
  }
  bool bCorrupt = false;
  int nFinds = 0;
  unsigned int uLargest = 0;
  // Stops at the declared count, at a short read, or after seventeen matches.
  for (unsigned int uEntry = 0; uEntry < uEntries && nFinds < nABIIndexRows; ++uEntry) {
    if (fread(pEntry, 1, usEntrySize, pFile) != usEntrySize) break;
    // Any name byte outside printable ASCII marks the directory corrupt; the scan still goes on
    // and the verdict comes after the entry buffer is freed.
    for (int i = 0; i < 4; ++i)
      if (pEntry[i] < 0x20 || pEntry[i] > 0x7E) bCorrupt = true;
    const int nNumber = inSwpSint4(pEntry + 4);
    const unsigned int uDataSize = inSwpUint4(pEntry + 16);
    const long long llOffset = (long long)lBase + inSwpUint4(pEntry + 20);
    // Inline data always counts as in the file; otherwise the data's end must not pass the file
    // length.
    const bool bInFile = uDataSize <= 4 || llOffset + uDataSize <= llFileLength;
    for (int i = 0; i < nABIIndexRows; ++i) {
      ABIIndexRow& row = aIndex[i];
      if (memcmp(row.szName, pEntry, 4) != 0 || row.nNumber != nNumber) continue;
      row.bFound = true;
      row.nElementSize = inSwpUint2(pEntry + 10);
      row.uNumElements = inSwpUint4(pEntry + 12);
      row.uDataSize = uDataSize;
      row.llDataOffset = llOffset;
      // Copied for every match but used only when uDataSize is 4 or less.
      memcpy(row.aInlineData, pEntry + 20, 4);
      row.bUsable = bInFile;
      ++nFinds;
      break;
    }
    // The largest size counts every in-file entry, matched or not.
    if (bInFile && uDataSize > uLargest) uLargest = uDataSize;
  }
  ourFree((char*)pEntry);
  if (bCorrupt) {
    fprintf(stderr, "readABI: warning: probably corrupt file: skip file\n");
    return nullptr;
  }
  // an entry whose data lies beyond the file, or holds fewer bytes than its
  // elements need, is found but unreadable: its use fails as a short read
  for (int i = 0; i < nABIIndexRows; ++i) {
    ABIIndexRow& row = aIndex[i];
    if (!row.bFound) continue;
    // Element count times the bytes taken per element, in 64 bits so a large count cannot wrap;
    // e.g. PLOC with 500 elements needs 1000 bytes. Rows taking 0 bytes per element face only the
    // minimum.
    const unsigned long long ullNeeded =
        (unsigned long long)row.uNumElements * (unsigned)aWanted[i].nBytesPerElement;
    if (row.bUsable && (ullNeeded > row.uDataSize || row.uDataSize < aWanted[i].uMinimumBytes))
      row.bUsable = false;
    if (!row.bUsable)
      fprintf(stderr, "readABI: warning: entry %s %d does not fit in the file\n", row.szName,
              row.nNumber);
  }
  *pnLargest = (int)(uLargest > 0x7FFFFFFFu ? 0x7FFFFFFFu : uLargest);
  return aIndex;
}

ChromatData* readABI(const char* szPath, int* pnStatus) {
  *pnStatus = nChromatStatusOK;
  openFile file(fopenForReading(szPath));
  FILE* pFile = file.get();
  if (!pFile) {
    fprintf(stderr, "readABI: unable to open file %s\n", szPath);
    *pnStatus = nChromatStatusUnusable;
    return nullptr;
  }
  long lBase = -1;
  // The mark may sit at the start or after a 128-byte prefix; every offset in the file is then
  // read relative to lBase.
  for (long lTry : {0L, 128L}) {
    char sz[4];
    if (fseek(pFile, lTry, SEEK_SET) == 0 && fread(sz, 1, 4, pFile) == 4 &&
        memcmp(sz, "ABIF", 4) == 0) {
      lBase = lTry;
      break;
    }
  }
  if (lBase < 0) {
    fprintf(stderr, "readABI: unable to ID file %s\n", szPath);
    *pnStatus = nChromatStatusUnusable;
    return nullptr;
  }

  int nLargest = 0;
  ABIIndexRow* pIndex = readIndex(pFile, lBase, &nLargest);
  // No directory, or no in-file data at all: an empty record is still returned, marked unusable.
  if (!pIndex || nLargest == 0) {
    fprintf(stderr, "unable to read header\n");
    ChromatData* pEmpty = allocChromatData(0, 0);
    if (!pEmpty) {
      fprintf(stderr, "readABI: unable to allocate memory: numPoint: %d\n", 0);
      *pnStatus = nChromatStatusNoMemory;
      return nullptr;
    }
    setUpChromatRecord(pEmpty, nChromatABI, szPath, "ABI 373A or 377");
    *pnStatus = nChromatStatusUnusable;
    return pEmpty;
  }

  unsigned char* pBuffer = (unsigned char*)ourMalloc(nLargest);
  if (!pBuffer) {
    fprintf(stderr, "readABI: unable to allocate memory: maxNumByte: %d\n", nLargest);
    *pnStatus = nChromatStatusNoMemory;
    return nullptr;
  }
  // Frees the data buffer on every return below.
  struct bufferRelease {
    unsigned char* p;
    ~bufferRelease() { ourFree((char*)p); }
  } release{pBuffer};

  const ABIIndexRow& rowData9 = pIndex[eABIData9];
  const ABIIndexRow& rowBases = pIndex[eABIBases];
  // The point count comes from DATA 9 alone; the other channels are cut to it in the trace loop.
  const int nPoints = rowData9.bFound && rowData9.bUsable ? (int)rowData9.uNumElements : 0;
  const int nBases = rowBases.bFound && rowBases.bUsable ? (int)rowBases.uNumElements : 0;
  ChromatData* pData = allocChromatData(nPoints, nBases);
  if (!pData) {
    fprintf(stderr, "readABI: unable to allocate memory\n");
    *pnStatus = nChromatStatusNoMemory;
    return nullptr;
  }
  setUpChromatRecord(pData, nChromatABI, szPath, "ABI 373A or 377");

  const ABIIndexRow& rowThumb = pIndex[eABIThumbprint];
  if (const unsigned char* p = pEntryData(pFile, rowThumb, pBuffer)) {
    // At most ten bytes of the thumbprint are kept.
    const unsigned int uBytes = rowThumb.uDataSize < 10 ? rowThumb.uDataSize : 10;
    memcpy(pData->thumbprint, p, uBytes);
  }

  readText(pFile, pIndex[eABIMachine], pBuffer, pData->machineName);
  readText(pFile, pIndex[eABIDyePrimer], pBuffer, pData->dyePrimer);
  readText(pFile, pIndex[eABISample], pBuffer, pData->sampleName);
  // A missing lane is reported; one found but unusable is passed over without a message.
  if (!pIndex[eABILane].bFound) {
    fprintf(stderr, "unable to read lane number\n");
  } else if (const unsigned char* p = pEntryData(pFile, pIndex[eABILane], pBuffer)) {
    pData->laneNumber = inSwpUint2(p);
  }
  readText(pFile, pIndex[eABIGel], pBuffer, pData->gelName);
  readText(pFile, pIndex[eABIComment], pBuffer, pData->comment);

  // Without usable DATA 9 the bases are dropped too; the text fields read above stay.
  if (pData->numPoints == 0) {
    pData->numBases = 0;
    *pnStatus = nChromatStatusNoTraces;
    return pData;
  }

  const ABIIndexRow& rowOrder = pIndex[eABIBaseOrder];
  if (!rowOrder.bFound) {
    // Without FWO_ the traces cannot be placed, so they are freed and the record emptied.
    for (int i = 0; i < 4; ++i) {
      ourFree((char*)pData->trace[i]);
      pData->trace[i] = nullptr;
    }
    pData->numPoints = 0;
    pData->numBases = 0;
    fprintf(stderr, "readABI: no base map\n");
    *pnStatus = nChromatStatusUnusable;
    return pData;
  }
  unsigned char aLetters[4];
  int anChannel[4];
  const unsigned char* pOrder = pEntryData(pFile, rowOrder, pBuffer);
  if (pOrder) memcpy(aLetters, pOrder, 4);
  if (!pOrder || !bBaseMap(aLetters, anChannel)) {
    fprintf(stderr, "readABI: error: unable to read base map\n");
    pData->numPoints = 0;
    pData->numBases = 0;
    *pnStatus = nChromatStatusUnusable;
    return pData;
  }

  if (const unsigned char* p = pEntryData(pFile, pIndex[eABISignal], pBuffer))
    for (int k = 0; k < 4; ++k) pData->avgSignalStrength[anChannel[k]] = inSwpUint2(p + 2 * k);
  if (const unsigned char* p = pEntryData(pFile, pIndex[eABISpacing], pBuffer))
    pData->avgSpacing = int2float(inSwpSint4(p));
  if (const unsigned char* p = pEntryData(pFile, pIndex[eABIPrimerPosition], pBuffer))
    pData->primerPosition = inSwpUint2(p);

  for (int k = 0; k < 4; ++k) {
    const ABIIndexRow& row = pIndex[eABIData9 + k];
    const unsigned char* p = pEntryData(pFile, row, pBuffer);
    if (!p) {
      fprintf(stderr, "unable to read %c trace\n", aLetters[k]);
      pData->numPoints = 0;
      pData->numBases = 0;
      *pnStatus = nChromatStatusNoTraces;
      return pData;
    }
    double* pTrace = pData->trace[anChannel[k]];
    // A channel with fewer elements than DATA 9 fills only its first values; the rest of that
    // trace stays as allocChromatData left it.
    const int nValues =
        (long long)row.uNumElements < pData->numPoints ? (int)row.uNumElements : pData->numPoints;
    for (int i = 0; i < nValues; ++i) pTrace[i] = inSwpUint2(p + 2 * i);
  }
  findTraceExtrema(pData);

  const unsigned char* pBases = pEntryData(pFile, rowBases, pBuffer);
  if (!pBases) {
    fprintf(stderr, "unable to read bases\n");
    pData->numBases = 0;
    *pnStatus = nChromatStatusNoBases;
    return pData;
  }
  for (int i = 0; i < pData->numBases; ++i) {
    // baseAux is cleared here and again with the positions below.
    pData->base[i] = (char)pBases[i];
    pData->baseAux[i] = 0;
  }

  const ABIIndexRow& rowPeaks = pIndex[eABIPeaks];
  const unsigned char* pPeaks = pEntryData(pFile, rowPeaks, pBuffer);
  if (!pPeaks) {
    fprintf(stderr, "unable to read base positions\n");
    pData->numBases = 0;
    *pnStatus = nChromatStatusNoBases;
    return pData;
  }
  // bases after the last position have no place in the trace: they are left out
  if ((long long)rowPeaks.uNumElements < pData->numBases) pData->numBases = (int)rowPeaks.uNumElements;
  for (int i = 0; i < pData->numBases; ++i) {
    // PLOC positions are 2-byte values read with inSwpUint2, like the trace values.
    pData->basePos[i] = inSwpUint2(pPeaks + 2 * i);
    pData->baseAux[i] = 0;
  }
  *pnStatus = nChromatStatusOK;
  return pData;
}
