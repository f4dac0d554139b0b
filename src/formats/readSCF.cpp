/*
 * Reads SCF chromatogram files into a ChromatData record. readSCF reads the header, checks the
 * sample and base sections against the file length to size the record, then hands off to readSCF2
 * or readSCF3 according to the version text. Both layout readers first read the comment block
 * through readComments, which splits it with parseSCFComment and maps known keys onto record
 * members via the aCommentNames table in readComment2, before reading traces and bases. Failures
 * print a message on standard error and set a status code. After the header stage, readSCF returns
 * the record with counts zeroed according to that status.
 */
#include "readSCF.h"
#include "fopenForReading.h"

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "readData.h"
#include "rwUtil.h"

namespace {

// true when the bytes from the offset on lie in the file
bool bRegionInFile(FILE* pFile, unsigned long long ullOffset, unsigned long long ullBytes) {
  // A negative length counts as not in the file. The second test subtracts rather than adds, so
  // offset plus size cannot overflow; e.g. length 100, offset 90 and 20 bytes fails, because 20 >
  // 10.
  const long long llLength = llChromatFileLength(pFile);
  return llLength >= 0 && ullOffset <= (unsigned long long)llLength &&
         ullBytes <= (unsigned long long)llLength - ullOffset;
}

// Files below version 2 store one-byte samples whatever sampleSize says; otherwise only sampleSize
// 2 gives two bytes, and any other value gives one.
int nBytesPerSample(const SCFHeader* pHeader, bool bVersion2Below2) {
  if (bVersion2Below2) return 1;
  return pHeader->sampleSize == 2 ? 2 : 1;
}

// the version characters read as a decimal number (0 for no number)
double dVersion(const SCFHeader* pHeader) {
  // The four version bytes carry no terminator in the header, so they are copied into a terminated
  // buffer first; e.g. "3.00" gives 3.0.
  char sz[5];
  memcpy(sz, pHeader->version, 4);
  sz[4] = 0;
  return atof(sz);
}

// Text without leading digits gives 0. Values outside int range are clamped rather than truncated.
int nDecimal(const char* sz) {
  const long l = strtol(sz, nullptr, 10);
  if (l > INT_MAX) return INT_MAX;
  if (l < INT_MIN) return INT_MIN;
  return (int)l;
}

// The comment block and its entries onto the record; the common first steps
// of both layout readers. 0, or -1 with the status set.
int readComments(const char* szWho, FILE* pFile, const SCFHeader* pHeader, ChromatData* pData,
                 int* pnStatus) {
  const unsigned int uSize = pHeader->commentsSize;
  // An empty block skips the file check. Sizes of INT_MAX or more are refused because the
  // allocation below takes an int and adds one.
  if (uSize != 0 && (uSize >= (unsigned)INT_MAX || !bRegionInFile(pFile, pHeader->commentsOffset, uSize))) {
    // a block that would end beyond the file cannot be read: say so before
    // asking for room for it
    fprintf(stderr, "%s: bad file read\n", szWho);
    *pnStatus = nChromatStatusUnusable;
    return -1;
  }
  char* pBlock = ourMalloc((int)uSize + 1);
  if (!pBlock) {
    fprintf(stderr, "%s: error: unable to allocate memory\n", szWho);
    *pnStatus = nChromatStatusNoMemory;
    return -1;
  }
  // The extra byte terminates the block, so name and value pointers into it always end.
  pBlock[uSize] = 0;
  if (uSize != 0) {
    if (fseek(pFile, (long)pHeader->commentsOffset, SEEK_SET) != 0) {
      fprintf(stderr, "%s: bad status: fseek\n", szWho);
      ourFree(pBlock);
      *pnStatus = nChromatStatusUnusable;
      return -1;
    }
    if (fread(pBlock, 1, uSize, pFile) != uSize) {
      fprintf(stderr, "%s: bad file read\n", szWho);
      ourFree(pBlock);
      *pnStatus = nChromatStatusUnusable;
      return -1;
    }
  }
  int nCount = 0;
  // The entries point into pBlock, so the block is freed only after readComment2 has parsed or
  // copied their values.
  CommentEntry* pEntries = parseSCFComment((int)uSize, pBlock, &nCount);
  if (!pEntries) {
    fprintf(stderr, "%s: error: bad status: parseSCFComment\n", szWho);
    ourFree(pBlock);
    *pnStatus = nChromatStatusNoMemory;
    return -1;
  }
  readComment2(nCount, pEntries, pData);
  ourFree((char*)pEntries);
  ourFree(pBlock);
  // The thumbprint is cleared whatever the comments held; no comment key sets it.
  memset(pData->thumbprint, 0, sizeof(pData->thumbprint));
  return 0;
}

// One recognised comment key: its short and long spelling, how its value is parsed, and the offset
// of the ChromatData member it fills.
struct commentName {
  const char* szShort;
  const char* szLong;
  enum { eInt, eDouble, eText, eSignal } kind;
  size_t nOffset;
};

#define CHROMAT_MEMBER(m) offsetof(ChromatData, m)
// readComment2 matches entry names against either spelling. eText values are copied with
// nChromatTextSize as the limit; eSignal values hold one strength per base letter.
const commentName aCommentNames[] = {
    {"PRIM", "primer_position", commentName::eInt, CHROMAT_MEMBER(primerPosition)},
    {"SPAC", "avg_spacing", commentName::eDouble, CHROMAT_MEMBER(avgSpacing)},
    {"MACH", "machine_name", commentName::eText, CHROMAT_MEMBER(machineName)},
    {"NAME", "sample_name", commentName::eText, CHROMAT_MEMBER(sampleName)},
    {"DYEP", "dye_primer", commentName::eText, CHROMAT_MEMBER(dyePrimer)},
    {"SIGN", "avg_signal_strength", commentName::eSignal, CHROMAT_MEMBER(avgSignalStrength)},
    {"GELN", "gel_name", commentName::eText, CHROMAT_MEMBER(gelName)},
    {"LANE", "lane_number", commentName::eInt, CHROMAT_MEMBER(laneNumber)},
    {"PROC", "processing", commentName::eText, CHROMAT_MEMBER(processing)},
    {"RTRK", "retraker", commentName::eText, CHROMAT_MEMBER(retraker)},
    {"COMM", "comment", commentName::eText, CHROMAT_MEMBER(comment)},
    {"CONV", "conversion_program", commentName::eText, CHROMAT_MEMBER(conversionProgram)},
    {"SRCE", "source", commentName::eText, CHROMAT_MEMBER(source)},
};
#undef CHROMAT_MEMBER

}  // namespace

// Fields are read in file order: nine four-byte fields, the four version characters, then four
// more four-byte fields. A short read returns -1 with the header partly filled.
int readSCFHeader(FILE* pFile, SCFHeader* pHeader) {
  unsigned int* apFields1[] = {&pHeader->magicNumber,    &pHeader->samples,
                               &pHeader->samplesOffset,  &pHeader->bases,
                               &pHeader->basesLeftClip,  &pHeader->basesRightClip,
                               &pHeader->basesOffset,    &pHeader->commentsSize,
                               &pHeader->commentsOffset};
  for (unsigned int* p : apFields1)
    if (readUint4(pFile, p)) return -1;
  if (fread(pHeader->version, 1, 4, pFile) != 4) return -1;
  unsigned int* apFields2[] = {&pHeader->sampleSize, &pHeader->codeSet, &pHeader->privateSize,
                               &pHeader->privateOffset};
  for (unsigned int* p : apFields2)
    if (readUint4(pFile, p)) return -1;
  return 0;
}

// A base record is 12 bytes: a four-byte peak index, one probability byte each for A, C, G and T,
// the base character, then three spare bytes.
int readSCFBase(FILE* pFile, Bases* pBase) {
  unsigned char a[12];
  if (fread(a, 1, 12, pFile) != 12) return -1;
  pBase->peakIndex = inSwpUint4(a);
  pBase->probA = a[4];
  pBase->probC = a[5];
  pBase->probG = a[6];
  pBase->probT = a[7];
  pBase->base = (char)a[8];
  memcpy(pBase->spare, a + 9, 3);
  return 0;
}

ChromatData* readSCF(const char* szPath, int* pnStatus) {
  FILE* pFile = fopenForReading(szPath);
  if (!pFile) {
    fprintf(stderr, "readSCF: unable to open file %s\n", szPath);
    *pnStatus = nChromatStatusUnusable;
    return nullptr;
  }
  SCFHeader header;
  memset(&header, 0, sizeof(header));
  // An unreadable header still yields an empty record named after the path, with status unusable;
  // only an allocation failure returns null here.
  if (readSCFHeader(pFile, &header)) {
    fprintf(stderr, "readSCF: unable to read %s header\n", szPath);
    fclose(pFile);
    ChromatData* pEmpty = allocChromatData(0, 0);
    if (!pEmpty) {
      fprintf(stderr, "readSCF: unable to allocate memory\n");
      *pnStatus = nChromatStatusNoMemory;
      return nullptr;
    }
    setUpChromatRecord(pEmpty, nChromatSCF, szPath, "");
    *pnStatus = nChromatStatusUnusable;
    return pEmpty;
  }
  // Private data is only reported by its first four bytes and is otherwise skipped, but a failed
  // seek or read there ends the whole read with null.
  if (header.privateSize > 3) {
    unsigned char a[4];
    if (fseek(pFile, (long)header.privateOffset, SEEK_SET) != 0) {
      fprintf(stderr, "readSCF: bad status: fseek\n");
      fclose(pFile);
      *pnStatus = nChromatStatusUnusable;
      return nullptr;
    }
    if (fread(a, 1, 4, pFile) != 4) {
      fprintf(stderr, "readSCF: bad file read\n");
      fclose(pFile);
      *pnStatus = nChromatStatusUnusable;
      return nullptr;
    }
    fprintf(stderr, "Beckman private data?  %c%c%c%c\n", a[0], a[1], a[2], a[3]);
  }

  const double dVer = dVersion(&header);
  const bool bVersion3 = dVer >= 3.0;
  const int nSampleBytes = nBytesPerSample(&header, dVer < 2.0);
  // counts whose data would lie beyond the file get no room: the layout
  // reader then reports the short read
  const bool bSamplesFit =
      bRegionInFile(pFile, header.samplesOffset, 4ULL * nSampleBytes * header.samples);
  const bool bBasesFit =
      bRegionInFile(pFile, header.basesOffset, (bVersion3 ? 9ULL : 12ULL) * header.bases);
  ChromatData* pData =
      allocChromatData(bSamplesFit ? (int)header.samples : 0, bBasesFit ? (int)header.bases : 0);
  if (!pData) {
    fprintf(stderr, "readSCF: unable to allocate memory\n");
    fclose(pFile);
    *pnStatus = nChromatStatusNoMemory;
    return nullptr;
  }
  setUpChromatRecord(pData, nChromatSCF, szPath, "");

  int nStatus = nChromatStatusOK;
  const int nResult = bVersion3 ? readSCF3(szPath, pFile, &header, pData, header.samples,
                                           header.bases, &nStatus)
                                : readSCF2(szPath, pFile, &header, pData, header.samples,
                                           header.bases, &nStatus);
  // Zeroes the counts the status marks as unusable, so they cover only data actually read; NoBases
  // keeps the traces. A failure reported with status OK or an unknown status is turned into
  // NoMemory.
  if (nResult == -1) {
    switch (nStatus) {
      case nChromatStatusUnusable:
      case nChromatStatusNoTraces:
      case nChromatStatusNoMemory:
        pData->numPoints = 0;
        pData->numBases = 0;
        break;
      case nChromatStatusNoBases:
        pData->numBases = 0;
        break;
      case nChromatStatusOK:
        fprintf(stderr,
                "readSCF: internal inconsistency: readSCF2 returns ERROR with status OK\n");
        pData->numPoints = 0;
        pData->numBases = 0;
        nStatus = nChromatStatusNoMemory;
        break;
      default:
        fprintf(stderr, "readSCF: unknown status: %d\n", nStatus);
        pData->numPoints = 0;
        pData->numBases = 0;
        nStatus = nChromatStatusNoMemory;
        break;
    }
  }
  *pnStatus = nStatus;
  fclose(pFile);
  return pData;
}

int readSCF2(const char* szPath, FILE* pFile, const SCFHeader* pHeader, ChromatData* pData,
             unsigned int nSamples, unsigned int nBases, int* pnStatus) {
  *pnStatus = nChromatStatusOK;
  if (readComments("readSCF2", pFile, pHeader, pData, pnStatus)) return -1;
  // A file with no samples is reported as having no traces, even if it has bases.
  if (nSamples == 0) {
    *pnStatus = nChromatStatusNoTraces;
    return -1;
  }
  // Two-byte samples need both version 2.0 or later and sampleSize 2, matching nBytesPerSample.
  const bool bTwoBytes = dVersion(pHeader) >= 2.0 && pHeader->sampleSize == 2;
  const char* szShort = bTwoBytes ? "readSCF2: unable to read sample2 size\n"
                                  : "readSCF2: unable to read sample1 size\n";
  if (fseek(pFile, (long)pHeader->samplesOffset, SEEK_SET) != 0) {
    fprintf(stderr, "readSCF2: bad status: fseek\n");
    *pnStatus = nChromatStatusNoTraces;
    return -1;
  }
  // numPoints differs from nSamples only when readSCF gave no room because the samples would run
  // past the end of the file.
  if ((unsigned)pData->numPoints != nSamples) {
    // the samples would end beyond the file
    fprintf(stderr, "%s", szShort);
    *pnStatus = nChromatStatusNoTraces;
    return -1;
  }
  // one record per sample, A, C, G, T; read as one block
  const int nSampleBytes = bTwoBytes ? 2 : 1;
  // Version 2 interleaves the channels: sample i is four consecutive values A, C, G, T, so a
  // two-byte value sits at byte 8i+2c and a one-byte value at byte 4i+c.
  unsigned char* pBlock = (unsigned char*)ourMalloc((int)(4 * nSampleBytes * nSamples));
  if (!pBlock) {
    fprintf(stderr, "readSCF2: error: unable to allocate memory\n");
    *pnStatus = nChromatStatusNoMemory;
    return -1;
  }
  if (fread(pBlock, (size_t)(4 * nSampleBytes), nSamples, pFile) != nSamples) {
    fprintf(stderr, "%s", szShort);
    ourFree((char*)pBlock);
    *pnStatus = nChromatStatusNoTraces;
    return -1;
  }
  double** t = pData->trace;
  for (unsigned int i = 0; i < nSamples; ++i)
    for (int c = 0; c < 4; ++c)
      t[c][i] = bTwoBytes ? inSwpUint2(pBlock + 8 * i + 2 * c) : pBlock[4 * i + c];
  ourFree((char*)pBlock);
  findTraceExtrema(pData);

  if (fseek(pFile, (long)pHeader->basesOffset, SEEK_SET) != 0) {
    fprintf(stderr, "readSCF2: bad status: fseek\n");
    pData->numBases = 0;
    *pnStatus = nChromatStatusNoBases;
    return -1;
  }
  if ((unsigned)pData->numBases != nBases) {
    fprintf(stderr, "readSCF2: unable to read base\n");
    pData->numBases = 0;
    *pnStatus = nChromatStatusNoBases;
    return -1;
  }
  // Bases are read one record at a time; a failure part way through zeroes numBases, discarding
  // the bases already stored.
  for (unsigned int i = 0; i < nBases; ++i) {
    Bases b;
    if (readSCFBase(pFile, &b)) {
      fprintf(stderr, "readSCF2: unable to read base\n");
      pData->numBases = 0;
      *pnStatus = nChromatStatusNoBases;
      return -1;
    }
    pData->base[i] = b.base;
    pData->basePos[i] = (int)b.peakIndex;
    pData->baseAux[i] = 0;
  }
  *pnStatus = nChromatStatusOK;
  return 0;
}

int readSCF3(const char* szPath, FILE* pFile, const SCFHeader* pHeader, ChromatData* pData,
             unsigned int nSamples, unsigned int nBases, int* pnStatus) {
  *pnStatus = nChromatStatusOK;
  if (readComments("readSCF3", pFile, pHeader, pData, pnStatus)) return -1;
  if (nSamples == 0) {
    *pnStatus = nChromatStatusNoTraces;
    return -1;
  }
  if (fseek(pFile, (long)pHeader->samplesOffset, SEEK_SET) != 0) {
    fprintf(stderr, "readSCF3: bad status: fseek\n");
    *pnStatus = nChromatStatusNoTraces;
    return -1;
  }
  if ((unsigned)pData->numPoints != nSamples) {
    fprintf(stderr, "readSCF3: error: unable to read trace\n");
    *pnStatus = nChromatStatusNoTraces;
    return -1;
  }
  // sampleSize alone picks the width here, since every file reaching readSCF3 is version 3 or
  // above.
  const int nSampleBytes = pHeader->sampleSize == 2 ? 2 : 1;
  unsigned char* pBlock = (unsigned char*)ourMalloc((int)(nSamples * nSampleBytes));
  if (!pBlock) {
    fprintf(stderr, "readSCF3: error: unable to allocate memory\n");
    *pnStatus = nChromatStatusNoMemory;
    return -1;
  }
  // Version 3 stores each channel's nSamples values in turn, A, C, G, then T, so one buffer sized
  // for a single channel is reused.
  for (int c = 0; c < 4; ++c) {
    if (fread(pBlock, (size_t)nSampleBytes, nSamples, pFile) != nSamples) {
      fprintf(stderr, "readSCF3: error: unable to read trace\n");
      ourFree((char*)pBlock);
      *pnStatus = nChromatStatusNoTraces;
      return -1;
    }
    // the samples are second differences: two running sums undo them
    double* pTrace = pData->trace[c];
    if (nSampleBytes == 2) {
      // Both sums are held at the sample width, so they wrap modulo 65536 (or 256 for one-byte
      // samples); e.g. deltas 5, 0, 0 give first sums 5, 5, 5 and trace values 5, 10, 15.
      unsigned short usSum1 = 0, usSum2 = 0;
      for (unsigned int i = 0; i < nSamples; ++i) {
        usSum1 = (unsigned short)(usSum1 + inSwpUint2(pBlock + 2 * i));
        usSum2 = (unsigned short)(usSum2 + usSum1);
        pTrace[i] = usSum2;
      }
    } else {
      unsigned char ucSum1 = 0, ucSum2 = 0;
      for (unsigned int i = 0; i < nSamples; ++i) {
        ucSum1 = (unsigned char)(ucSum1 + pBlock[i]);
        ucSum2 = (unsigned char)(ucSum2 + ucSum1);
        pTrace[i] = ucSum2;
      }
    }
  }
  ourFree((char*)pBlock);
  findTraceExtrema(pData);

  // A mismatch means readSCF gave no room because the bases would run past the end of the file.
  if ((unsigned)pData->numBases != nBases) {
    // the bases would end beyond the file
    fprintf(stderr, "readSCF3: error: unable to read bases\n");
    *pnStatus = nChromatStatusNoBases;
    return -1;
  }
  // The base characters follow the four-byte peak indexes and the four probability bytes of every
  // base, hence the jump of 8 bytes per base; the probabilities are not read.
  if (fseek(pFile, (long)(pHeader->basesOffset + 8ULL * nBases), SEEK_SET) != 0) {
    fprintf(stderr, "readSCF3: bad status: fseek\n");
    *pnStatus = nChromatStatusNoBases;
    return -1;
  }
  if (fread(pData->base, 1, nBases, pFile) != nBases) {
    fprintf(stderr, "readSCF3: error: unable to read bases\n");
    *pnStatus = nChromatStatusNoBases;
    return -1;
  }
  unsigned char* pIndexes = (unsigned char*)ourMalloc((int)(4 * nBases));
  // A null buffer counts as a failure only when there are bases to read.
  if (nBases > 0 && !pIndexes) {
    fprintf(stderr, "readSCF3: error: unable to allocate memory\n");
    *pnStatus = nChromatStatusNoMemory;
    return -1;
  }
  // Returns to the start of the bases section to read the peak indexes as one block of four bytes
  // per base.
  if (fseek(pFile, (long)pHeader->basesOffset, SEEK_SET) != 0) {
    fprintf(stderr, "readSCF3: bad status: fseek\n");
    ourFree((char*)pIndexes);
    *pnStatus = nChromatStatusNoBases;
    return -1;
  }
  if (fread(pIndexes, 4, nBases, pFile) != nBases) {
    fprintf(stderr, "readSCF3: error: unable to read base indices\n");
    ourFree((char*)pIndexes);
    *pnStatus = nChromatStatusNoBases;
    return -1;
  }
  for (unsigned int i = 0; i < nBases; ++i) {
    pData->basePos[i] = (int)inSwpUint4(pIndexes + 4 * i);
    pData->baseAux[i] = 0;
  }
  ourFree((char*)pIndexes);
  *pnStatus = nChromatStatusOK;
  return 0;
}

CommentEntry* parseSCFComment(int nSize, char* pBlock, int* pnCount) {
  // an entry ends at a newline or a NUL, so both bound the number of entries
  int nEnds = 0;
  for (int i = 0; i < nSize; ++i)
    if (pBlock[i] == '\n' || pBlock[i] == 0) ++nEnds;
  const long long llBytes = (long long)(nEnds + 2) * (long long)sizeof(CommentEntry);
  CommentEntry* pEntries = llBytes <= INT_MAX ? (CommentEntry*)ourMalloc((int)llBytes) : nullptr;
  if (!pEntries) {
    fprintf(stderr, "parseSCFComment: error: unable to allocate memory\n");
    *pnCount = 0;
    return nullptr;
  }
  memset(pEntries, 0, (size_t)llBytes);
  int nCount = 0;
  // State 0 skips blanks before a name, 1 reads the name up to a space or '=', 2 skips separators
  // before the value, and 3 reads the value. Names and values are terminated in place by writing
  // NULs into pBlock. An entry is counted only when its value ends at a newline or NUL.
  int nState = 0;
  for (int i = 0; i < nSize; ++i) {
    const char c = pBlock[i];
    switch (nState) {
      case 0:
        if (c != ' ' && c != '\n') {
          pEntries[nCount].name = pBlock + i;
          nState = 1;
        }
        break;
      case 1:
        if (c == ' ' || c == '=') {
          pBlock[i] = 0;
          nState = 2;
        } else if (c == '\n' || c == 0) {
          pBlock[i] = 0;
          nState = 0;
        }
        break;
      case 2:
        if (c == '\n') {
          pBlock[i] = 0;
          nState = 0;
        } else if (c != ' ' && c != '=') {
          pEntries[nCount].value = pBlock + i;
          nState = 3;
        }
        break;
      default:
        if (c == '\n' || c == 0) {
          pBlock[i] = 0;
          pEntries[nCount].used = false;
          ++nCount;
          nState = 0;
        }
        break;
    }
  }
  *pnCount = nCount;
  return pEntries;
}

void readComment2(int nCount, CommentEntry* pEntries, ChromatData* pData) {
  // Each entry fills at most the first table row whose short or long name matches, and is then
  // marked used.
  for (int n = 0; n < nCount; ++n) {
    CommentEntry& entry = pEntries[n];
    for (const commentName& name : aCommentNames) {
      if (strcmp(entry.name, name.szShort) != 0 && strcmp(entry.name, name.szLong) != 0) continue;
      char* pMember = (char*)pData + name.nOffset;
      switch (name.kind) {
        case commentName::eInt:
          *(int*)pMember = nDecimal(entry.value);
          break;
        case commentName::eDouble:
          *(double*)pMember = atof(entry.value);
          break;
        case commentName::eText:
          copyChromatText(pMember, entry.value, nChromatTextSize);
          break;
        case commentName::eSignal: {
          const char aLetters[4] = {'A', 'C', 'G', 'T'};
          for (int k = 0; k < 4; ++k)
            if (const char* sz = findSignal(entry.value, aLetters[k]))
              pData->avgSignalStrength[k] = nDecimal(sz);
          break;
        }
      }
      entry.used = true;
      break;
    }
  }
  // the entries that set no member follow in the comment, one a line
  size_t nLength = strlen(pData->comment);
  // Entries that set no member are appended as name=value lines. The existing text first gets a
  // closing newline when it lacks one and is within the bound.
  if (nLength <= 254 && (nLength == 0 || pData->comment[nLength - 1] != '\n')) {
    pData->comment[nLength++] = '\n';
    pData->comment[nLength] = 0;
  }
  for (int n = 0; n < nCount; ++n) {
    const CommentEntry& entry = pEntries[n];
    if (entry.used) continue;
    const size_t nName = strlen(entry.name);
    const size_t nValue = strlen(entry.value);
    // An entry that would pass 254 characters is skipped, but later shorter ones may still fit;
    // e.g. at 250 characters, name X with value 1 needs 250+1+1+2 = 254 and fits.
    if (nLength + nName + nValue + 2 > 254) continue;
    memcpy(pData->comment + nLength, entry.name, nName);
    nLength += nName;
    pData->comment[nLength++] = '=';
    memcpy(pData->comment + nLength, entry.value, nValue);
    nLength += nValue;
    pData->comment[nLength++] = '\n';
    pData->comment[nLength] = 0;
  }
}

void readComment3(int nCount, CommentEntry* pEntries, ChromatData* pData) {
  // Version 3 comments are handled exactly as version 2 comments.
  readComment2(nCount, pEntries, pData);
}

// Returns the text after the first occurrence of the letter, skipping ':', '=' and spaces, up to a
// space or comma, capped at 1023 characters, in a static buffer that each call overwrites. E.g.
// "A=120,C=95" with 'C' gives "95"; a letter at the very end gives an empty string.
char* findSignal(const char* szText, char cLetter) {
  static char szResult[1024];
  if (!szText || !*szText) return nullptr;
  const char* p = strchr(szText, cLetter);
  if (!p || cLetter == 0) return nullptr;
  ++p;
  if (*p == 0) {
    szResult[0] = 0;
    return szResult;
  }
  while (*p == ':' || *p == '=' || *p == ' ') ++p;
  if (*p == 0) return nullptr;
  int n = 0;
  while (p[n] && p[n] != ' ' && p[n] != ',' && n < 1023) {
    szResult[n] = p[n];
    ++n;
  }
  szResult[n] = 0;
  return szResult;
}
