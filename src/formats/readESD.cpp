/*
 * Reads a MegaBACE ESD chromatogram: a run of fixed-size scans followed by a fixed-size trailer,
 * with an optional extended header of tagged elements. isESD tells the plain kind from the
 * extended one by comparing the file size with the scan count in the trailer. readESD parses the
 * trailer with extractTrailerData, for the extended kind walks the header through
 * nReadExtendedHeader, extractExtendedHeader and the recursive list walk, and then reads each scan
 * into the four traces in the channel order the trailer names. Multi-byte values are little-endian
 * and go through the inSwp...L helpers.
 */
#include "readESD.h"
#include "fopenForReading.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "readData.h"
#include "rwUtil.h"

// The unsigned little-endian value taken as signed.
int inSwpSint4L(const unsigned char* p) { return (int)inSwpUint4L(p); }

// Least significant byte first: bytes 01 02 00 00 give 0x201, which is 513.
unsigned int inSwpUint4L(const unsigned char* p) {
  return ((unsigned)p[3] << 24) | ((unsigned)p[2] << 16) | ((unsigned)p[1] << 8) | p[0];
}

unsigned short inSwpUint2L(const unsigned char* p) {
  return (unsigned short)(((unsigned)p[1] << 8) | p[0]);
}

// Used for element lengths stored in three bytes.
unsigned int inSwpUint3L(const unsigned char* p) {
  return ((unsigned)p[2] << 16) | ((unsigned)p[1] << 8) | p[0];
}

// The 32 bits are copied into the float with memcpy rather than read through a cast pointer.
float inSwpFloatL(const unsigned char* p) {
  const unsigned int u = inSwpUint4L(p);
  float f;
  memcpy(&f, &u, sizeof(f));
  return f;
}

namespace {

// Lists nested deeper than this are refused, which bounds the recursion.
const int nMaximumListDepth = 32;
// Longest dotted list name kept; longer names are cut to this.
const size_t nMaximumNameLength = 1023;
// The tag byte that ends a list or the whole header.
const unsigned char ucEndTag = 0xFC;

// szTo must hold nLength + 1 bytes; the bytes are copied whole, NULs included, and terminated
// after them.
void copyTrailerText(char* szTo, const unsigned char* pFrom, int nLength) {
  memcpy(szTo, pFrom, (size_t)nLength);
  szTo[nLength] = 0;
}

void copyFloats(float* pTo, const unsigned char* pFrom, int n) {
  for (int i = 0; i < n; ++i) pTo[i] = inSwpFloatL(pFrom + 4 * i);
}

// An element's text: its bytes up to the first NUL (all of them without
// one), cut to 255 characters.
std::string soElementText(const unsigned char* p, int nLength) {
  int n = 0;
  while (n < nLength && p[n]) ++n;
  return std::string((const char*)p, (size_t)(n > 255 ? 255 : n));
}

void setText(char* szMember, const std::string& so) {
  copyChromatText(szMember, so.c_str(), (int)so.size());
}

// The tag and length of the element at *pnPosition; the position moves past
// them. 1 for the end tag, 0 for an element, -1 on a bad one.
int nReadElementHead(const unsigned char* pBytes, int nLength, int* pnPosition, int* pnFormat,
                     int* pnElementLength) {
  // A tag packs the format in its upper six bits and the size of the length field in its lower
  // two; e.g. 0x05 is format 1 with a one-byte length, 0xB1 format 44 with a one-byte length.
  // Callers read the tag only while the position is inside the header.
  const unsigned char ucTag = pBytes[*pnPosition];
  if (ucTag == ucEndTag) return 1;
  *pnFormat = ucTag >> 2;
  const int nLengthSize = ucTag & 3;
  if (nLengthSize == 0) {
    fprintf(stderr, "readESD: unsupported header length\n");
    return -1;
  }
  // The length field must lie inside the header before it is read.
  if (*pnPosition + 1 + nLengthSize > nLength) {
    fprintf(stderr, "readESD: extended header element runs past the header\n");
    return -1;
  }
  const unsigned char* p = pBytes + *pnPosition + 1;
  *pnElementLength =
      nLengthSize == 1 ? p[0] : (nLengthSize == 2 ? (int)inSwpUint2L(p) : (int)inSwpUint3L(p));
  *pnPosition += 1 + nLengthSize;
  return 0;
}

// true when the element's data lies inside the header
bool bDataInHeader(int nPosition, int nElementLength, int nLength) {
  // Widened so position plus length cannot overflow int.
  if ((long long)nPosition + nElementLength <= nLength) return true;
  fprintf(stderr, "readESD: extended header element runs past the header\n");
  return false;
}

// Walks nCount elements of a list as name, value pairs; a value of format 0 is a list of that many
// elements, walked one level deeper under the dotted name. E.g. list CHEMISTRY holding CHANNEL1
// with a list holding BASE yields CHEMISTRY.CHANNEL1.BASE.
int recurListAtDepth(const unsigned char* pBytes, int nLength, int nCount, int* pnPosition,
                     const char* szListName, ESDExtHeader* pHeader, int nDepth) {
  if (nDepth > nMaximumListDepth) {
    fprintf(stderr, "readESD: recurs: %s: lists nested too deeply\n", szListName);
    pHeader->bTooDeep = true;
    return -1;
  }
  std::string soFullName;
  bool bName = true;
  // nCount counts names and values alike, so a list of two pairs has count four; the end tag or
  // the header's end also stops the walk.
  for (int n = 0; n < nCount && *pnPosition < nLength; ++n) {
    int nFormat = 0, nElementLength = 0;
    const int nHead = nReadElementHead(pBytes, nLength, pnPosition, &nFormat, &nElementLength);
    if (nHead == 1) break;
    if (nHead < 0) return -1;
    if (bName) {
      if (nFormat == 1) {
        if (!bDataInHeader(*pnPosition, nElementLength, nLength)) return -1;
        soFullName = std::string(szListName) + "." + soElementText(pBytes + *pnPosition, nElementLength);
        if (soFullName.size() > nMaximumNameLength) soFullName.resize(nMaximumNameLength);
        *pnPosition += nElementLength;
      } else if (nFormat == 2) {
        if (!bDataInHeader(*pnPosition, nElementLength, nLength)) return -1;
        *pnPosition += nElementLength;
      } else {
        fprintf(stderr, "readESD: recurs: %s: unable to extract extended header: bad format: %d\n",
                szListName, nFormat);
        return -1;
      }
      bName = false;
      continue;
    }
    bName = true;
    if (nFormat == 0) {
      // a failed nested list has said why; the reading goes on from where it stopped
      recurListAtDepth(pBytes, nLength, nElementLength, pnPosition, soFullName.c_str(), pHeader,
                       nDepth + 1);
      // Only running out of memory or nesting too deep ends the outer walk; any other inner
      // failure leaves the position where the inner walk stopped.
      if (pHeader->bOutOfMemory || pHeader->bTooDeep) return -1;
      continue;
    }
    if (!bDataInHeader(*pnPosition, nElementLength, nLength)) return -1;
    if (nFormat == 1) {
      const std::string soText = soElementText(pBytes + *pnPosition, nElementLength);
      // Only these dotted names are kept; every other value is stepped over.
      if (soFullName == "CHEMISTRY.NAME") setText(pHeader->chemistryName, soText);
      for (int k = 0; k < 4; ++k)
        if (soFullName == "CHEMISTRY.CHANNEL" + std::to_string(k + 1) + ".BASE")
          pHeader->baseMap[k] = soText.empty() ? 0 : soText[0];
    }
    *pnPosition += nElementLength;
  }
  return 0;
}

}  // namespace

// Fixed offsets into the trailer; each text member must hold its width plus one byte for the
// terminator. Always returns 0.
int extractTrailerData(const unsigned char* p, ESDTrailer* t) {
  copyTrailerText(t->sampleName, p + 0, 24);
  copyTrailerText(t->text1, p + 24, 30);
  copyFloats(t->floats1, p + 54, 5);
  t->int1 = inSwpSint4L(p + 74);
  copyFloats(t->floats2, p + 78, 2);
  for (int i = 0; i < 6; ++i) copyTrailerText(t->texts2[i], p + 86 + 30 * i, 30);
  copyFloats(t->floats3, p + 266, 7);
  for (int i = 0; i < 4; ++i) copyTrailerText(t->channelName[i], p + 358 + 10 * i, 10);
  copyTrailerText(t->text3, p + 398, 22);
  copyTrailerText(t->text4, p + 420, 30);
  // The fields isESD and the extended header reader rely on: the mark at 450, the distance from
  // the header's start to the file's end at 454, and the header's length at 458.
  t->extendedHeaderMark = inSwpSint4L(p + 450);
  t->extendedHeaderToEnd = inSwpSint4L(p + 454);
  t->extendedHeaderLength = inSwpSint4L(p + 458);
  copyFloats(t->floats4, p + 462, 6);
  copyTrailerText(t->text5, p + 486, 82);
  copyTrailerText(t->gelName, p + 568, 6);
  copyTrailerText(t->text6, p + 574, 18);
  t->int2 = inSwpSint4L(p + 592);
  t->notESD = inSwpSint4L(p + 596);
  t->int3 = inSwpSint4L(p + 600);
  t->float5 = inSwpFloatL(p + 604);
  t->ints4[0] = inSwpSint4L(p + 608);
  t->ints4[1] = inSwpSint4L(p + 612);
  t->numScans = inSwpSint4L(p + 616);
  t->int5 = inSwpSint4L(p + 620);
  memcpy(t->bytes1, p + 624, 4);
  t->uint1 = inSwpUint4L(p + 628);
  return 0;
}

int recurList(const unsigned char* pBytes, int nLength, int nCount, int* pnPosition,
              const char* szListName, ESDExtHeader* pHeader) {
  // Top-level lists start at depth 1, so nesting past 32 levels is refused.
  return recurListAtDepth(pBytes, nLength, nCount, pnPosition, szListName, pHeader, 1);
}

// The same name, value walk as the lists, but at the top level the end tag ends the header with
// success and values are matched by their plain names.
int extractExtendedHeader(const unsigned char* pBytes, int nLength, ESDExtHeader* pHeader) {
  int nPosition = 0;
  bool bName = true;
  std::string soName;
  while (nPosition < nLength) {
    int nFormat = 0, nElementLength = 0;
    const int nHead = nReadElementHead(pBytes, nLength, &nPosition, &nFormat, &nElementLength);
    if (nHead == 1) return 0;
    if (nHead < 0) return -1;
    if (bName) {
      // Only a text name is kept; a format-2 name is stepped over and leaves the name before it.
      if (nFormat == 1 || nFormat == 2) {
        if (!bDataInHeader(nPosition, nElementLength, nLength)) return -1;
        if (nFormat == 1) soName = soElementText(pBytes + nPosition, nElementLength);
        nPosition += nElementLength;
      } else {
        fprintf(stderr, "readESD: unable to extract extended header: element type: %d   format: %d\n",
                0, nFormat);
        return -1;
      }
      bName = false;
      continue;
    }
    bName = true;
    if (nFormat == 0) {
      recurList(pBytes, nLength, nElementLength, &nPosition, soName.c_str(), pHeader);
      if (pHeader->bOutOfMemory || pHeader->bTooDeep) return -1;
      continue;
    }
    if (!bDataInHeader(nPosition, nElementLength, nLength)) return -1;
    const unsigned char* pData = pBytes + nPosition;
    if (nFormat == 1) {
      const std::string soText = soElementText(pData, nElementLength);
      if (soName == "PLATE ID") setText(pHeader->plateId, soText);
      else if (soName == "SAMPLE NAME") setText(pHeader->sampleName, soText);
      else if (soName == "COMMENT") setText(pHeader->comment, soText);
      else if (soName == "MACHINE ID") setText(pHeader->machineId, soText);
      else if (soName == "WELL ID") setText(pHeader->wellId, soText);
      else if (soName == "SEQUENCE") {
        // the bases less the closing NUL; an empty element holds no bases
        const int nBases = nElementLength > 0 ? nElementLength - 1 : 0;
        // A repeated SEQUENCE replaces the earlier one rather than adding to it.
        ourFree(pHeader->bases);
        pHeader->bases = nullptr;
        pHeader->numBases = 0;
        if (nBases > 0) {
          pHeader->bases = ourMalloc(nBases);
          if (!pHeader->bases) {
            fprintf(stderr, "readESD: unable to allocate memory\n");
            pHeader->bOutOfMemory = true;
            return -1;
          }
          memcpy(pHeader->bases, pData, (size_t)nBases);
          pHeader->numBases = nBases;
        }
      }
      nPosition += nElementLength;
      continue;
    }
    if (soName == "PEAK POSITIONS") {
      if (nFormat != 44) {
        fprintf(stderr, "readESD: unexpected peak position data format\n");
        nPosition += nElementLength;
        continue;
      }
      // Four bytes per position, whole positions only; e.g. 10 bytes give two positions.
      const int nPositions = nElementLength / 4;
      ourFree((char*)pHeader->peakPositions);
      pHeader->peakPositions = nullptr;
      pHeader->numPeakPositions = 0;
      if (nPositions > 0) {
        pHeader->peakPositions = (int*)ourMalloc(4 * nPositions);
        if (!pHeader->peakPositions) {
          fprintf(stderr, "readESD: unable to allocate memory\n");
          pHeader->bOutOfMemory = true;
          return -1;
        }
        for (int i = 0; i < nPositions; ++i) pHeader->peakPositions[i] = inSwpSint4L(pData + 4 * i);
        pHeader->numPeakPositions = nPositions;
      }
      nPosition += 4 * nPositions;
      continue;
    }
    // Needs format 44 and at least four bytes; otherwise only a message is written and the element
    // is stepped over.
    if (soName == "START TRACE PROCESSING") {
      if (nFormat != 44 || nElementLength < 4)
        fprintf(stderr, "readESD: unexpected start trace processing data format\n");
      else
        pHeader->startTraceProcessing = inSwpSint4L(pData);
    }
    nPosition += nElementLength;
  }
  return 0;
}

int isESD(const char* szPath) {
  struct stat st;
  // Unreadable or smaller than a trailer means not ESD.
  if (stat(szPath, &st) != 0) return 0;
  const long long llSize = (long long)st.st_size;
  if (llSize < nESDTrailerSize) return 0;
  FILE* pFile = fopenForReading(szPath);
  if (!pFile) return 0;
  unsigned char aTrailer[nESDTrailerSize];
  // The trailer is the file's last nESDTrailerSize bytes.
  const bool bRead = fseek(pFile, -nESDTrailerSize, SEEK_END) == 0 &&
                     fread(aTrailer, 1, nESDTrailerSize, pFile) == (size_t)nESDTrailerSize;
  fclose(pFile);
  if (!bRead) return 0;
  const int nNotESD = inSwpSint4L(aTrailer + 596);
  const int nScans = inSwpSint4L(aTrailer + 616);
  // a negative scan count describes no file
  if (nNotESD == 1 || nScans < 0) return 0;
  // Plain ESD is exactly the scans plus the trailer; in the extended kind the header lies between
  // them, so the bytes past the scans must equal the trailer's distance-to-end and the mark must
  // read ESD1.
  const long long llScanBytes = (long long)nESDScanSize * nScans;
  if (llSize == llScanBytes + nESDTrailerSize) return 1;
  if (llSize - llScanBytes == inSwpSint4L(aTrailer + 454) && memcmp(aTrailer + 450, "ESD1", 4) == 0)
    return 2;
  return 0;
}

namespace {

// Frees the header's bases, peak positions and raw bytes on every way out; arrays handed to the
// record are first nulled in the header so they are not freed here.
struct extHeaderRelease {
  ESDExtHeader* p;
  unsigned char* pBytes;
  ~extHeaderRelease() {
    ourFree(p->bases);
    ourFree((char*)p->peakPositions);
    ourFree((char*)pBytes);
  }
};

// The extended header into the record. 0, or the status of the failure
// (the record then has neither points nor bases).
int nReadExtendedHeader(FILE* pFile, long long llFileLength, const ESDTrailer& trailer,
                        ChromatData* pData) {
  // extendedHeaderToEnd counts back from the file's end to the header's start.
  const long long llStart = llFileLength - trailer.extendedHeaderToEnd;
  if (trailer.extendedHeaderToEnd < 0 || llStart < 0 ||
      fseek(pFile, (long)llStart, SEEK_SET) != 0) {
    fprintf(stderr, "readESD: unable to find extended header\n");
    return nChromatStatusUnusable;
  }
  const int nLength = trailer.extendedHeaderLength;
  // The header must end within the file.
  if (nLength < 0 || llStart + nLength > llFileLength) {
    fprintf(stderr, "readESD: unable to read extended header\n");
    return nChromatStatusUnusable;
  }
  ESDExtHeader header;
  memset(&header, 0, sizeof(header));
  extHeaderRelease release{&header, nullptr};
  // A zero-length header reads nothing and walks no elements.
  if (nLength > 0) {
    release.pBytes = (unsigned char*)ourMalloc(nLength);
    if (!release.pBytes) {
      fprintf(stderr, "readESD: unable to allocate memory\n");
      return nChromatStatusUnusable;
    }
    if (fread(release.pBytes, 1, (size_t)nLength, pFile) != (size_t)nLength) {
      fprintf(stderr, "readESD: unable to read extended header\n");
      return nChromatStatusUnusable;
    }
  }
  // A failed walk tells running out of memory apart from other failures.
  if (extractExtendedHeader(release.pBytes, nLength, &header) != 0)
    return header.bOutOfMemory ? nChromatStatusNoMemory : nChromatStatusUnusable;

  // The header's texts replace the sample and gel names readESD took from the trailer.
  setText(pData->dyePrimer, header.chemistryName);
  setText(pData->gelName, header.plateId);
  setText(pData->comment, header.comment);
  setText(pData->sampleName, header.sampleName);
  setText(pData->machineName, header.machineId);

  // The record's bases are replaced only when the header held a sequence.
  if (header.numBases > 0) {
    // a base without a peak position has no place in the trace: left out
    const int nBases =
        header.numPeakPositions < header.numBases ? header.numPeakPositions : header.numBases;
    // At least one element is allocated so the record's arrays are never null, even when no base
    // has a position.
    int* pAux = (int*)ourMalloc(4 * (nBases > 0 ? nBases : 1));
    if (!pAux) {
      fprintf(stderr, "readESD: unable to allocate memory\n");
      return nChromatStatusUnusable;
    }
    memset(pAux, 0, 4 * (size_t)(nBases > 0 ? nBases : 1));
    ourFree(pData->base);
    ourFree((char*)pData->basePos);
    ourFree((char*)pData->baseAux);
    // Ownership of the header's arrays passes to the record; nulling them keeps the guard from
    // freeing them.
    pData->base = header.bases;
    pData->basePos = header.peakPositions;
    pData->baseAux = pAux;
    pData->numBases = nBases;
    header.bases = nullptr;
    header.peakPositions = nullptr;
    // With fewer bases than that the record could hold a null array, so each pointer gets at least
    // one element.
    if (!pData->base) {
      pData->base = ourMalloc(1);
      if (!pData->base) return nChromatStatusUnusable;
    }
    if (!pData->basePos) {
      pData->basePos = (int*)ourMalloc(4);
      if (!pData->basePos) return nChromatStatusUnusable;
    }
    // Positions move back by startTraceProcessing + 1 and are clamped to int; e.g. start 99 turns
    // position 250 into 150.
    const long long llShift = (long long)header.startTraceProcessing + 1;
    for (int i = 0; i < nBases; ++i) {
      const long long ll = pData->basePos[i] - llShift;
      pData->basePos[i] = ll < INT_MIN ? INT_MIN : (ll > INT_MAX ? INT_MAX : (int)ll);
    }
  }
  // Each channel letter from CHEMISTRY.CHANNELn.BASE must equal the first letter of the trailer's
  // channel name n.
  for (int k = 0; k < 4; ++k)
    if (header.baseMap[k] != trailer.channelName[k][0]) {
      fprintf(stderr, "readESD: inconsistent base map header information\n");
      return nChromatStatusUnusable;
    }
  return nChromatStatusOK;
}

}  // namespace

ChromatData* readESD(const char* szPath, int nKind, int* pnStatus) {
  FILE* pFile = fopenForReading(szPath);
  if (!pFile) {
    fprintf(stderr, "readESD: unable to open file %s\n", szPath);
    *pnStatus = nChromatStatusUnusable;
    return nullptr;
  }
  const long long llFileLength = llChromatFileLength(pFile);
  unsigned char aTrailer[nESDTrailerSize];
  bool bTrailer = false;
  // A failed trailer read still yields an empty record, marked unusable.
  if (llFileLength < nESDTrailerSize || fseek(pFile, -nESDTrailerSize, SEEK_END) != 0)
    fprintf(stderr, "readESD: unable to find trailer in %s\n", szPath);
  else if (fread(aTrailer, 1, nESDTrailerSize, pFile) != (size_t)nESDTrailerSize)
    fprintf(stderr, "readESD: unable to read trailer in file %s\n", szPath);
  else
    bTrailer = true;
  if (!bTrailer) {
    ChromatData* pEmpty = allocChromatData(0, 0);
    if (!pEmpty) {
      fprintf(stderr, "readESD: unable to allocate memory\n");
      fclose(pFile);
      *pnStatus = nChromatStatusNoMemory;
      return nullptr;
    }
    setUpChromatRecord(pEmpty, nKind, szPath, "MegaBACE");
    fclose(pFile);
    *pnStatus = nChromatStatusUnusable;
    return pEmpty;
  }
  ESDTrailer trailer;
  extractTrailerData(aTrailer, &trailer);
  char aBaseMap[4];
  // The channel order comes from the first letter of each trailer channel name.
  for (int k = 0; k < 4; ++k) aBaseMap[k] = trailer.channelName[k][0];

  // scans that would lie beyond the file get no room; reading them fails below
  const long long llScansInFile = (llFileLength - nESDTrailerSize) / nESDScanSize;
  const int nScans = trailer.numScans;
  // E.g. a trailer claiming 1000 scans when only 900 fit: no room is allocated and the read fails,
  // reporting point 901.
  const bool bScansFit = nScans >= 0 && nScans <= llScansInFile;
  ChromatData* pData = allocChromatData(bScansFit ? nScans : 0, 0);
  if (!pData) {
    fprintf(stderr, "readESD: unable to allocate memory\n");
    fclose(pFile);
    *pnStatus = nChromatStatusNoMemory;
    return nullptr;
  }
  setUpChromatRecord(pData, nKind, szPath, "MegaBACE");
  setText(pData->sampleName, trailer.sampleName);
  setText(pData->gelName, trailer.gelName);

  // Each failure after allocation empties the record, closes the file and still returns the
  // record.
  auto fail = [&](int nStatus) {
    pData->numPoints = 0;
    pData->numBases = 0;
    fclose(pFile);
    *pnStatus = nStatus;
    return pData;
  };

  if (nKind == nChromatESDExtended) {
    // The extended header is read before the scans, so a bad header fails the read without
    // touching the traces.
    const int nStatus = nReadExtendedHeader(pFile, llFileLength, trailer, pData);
    if (nStatus != nChromatStatusOK) return fail(nStatus);
  }
  int anChannel[4];
  for (int k = 0; k < 4; ++k) {
    switch (aBaseMap[k]) {
      case 'A': anChannel[k] = 0; break;
      case 'C': anChannel[k] = 1; break;
      case 'G': anChannel[k] = 2; break;
      case 'T': anChannel[k] = 3; break;
      default:
        fprintf(stderr, "readESD: bad base map value(s)\n");
        return fail(nChromatStatusUnusable);
    }
  }
  if (!bScansFit) {
    // A negative count is reported as point 1.
    const long long llFirstMissing = nScans < 0 ? 1 : llScansInFile + 1;
    fprintf(stderr, "readESD: unable to read data point %lld in file %s\n", llFirstMissing, szPath);
    return fail(nChromatStatusUnusable);
  }
  // The scans start at the file's beginning; the header and trailer lie after them.
  rewind(pFile);
  for (int i = 0; i < nScans; ++i) {
    unsigned char aScan[nESDScanSize];
    if (fread(aScan, 1, nESDScanSize, pFile) != (size_t)nESDScanSize) {
      fprintf(stderr, "readESD: unable to read data point %d in file %s\n", i + 1, szPath);
      return fail(nChromatStatusUnusable);
    }
    // Each scan's four floats start 4 bytes in, stored in trailer channel order and placed by the
    // channel of each letter.
    for (int k = 0; k < 4; ++k) pData->trace[anChannel[k]][i] = inSwpFloatL(aScan + 4 + 4 * k);
  }
  findTraceExtrema(pData);
  fclose(pFile);
  *pnStatus = nChromatStatusOK;
  return pData;
}
