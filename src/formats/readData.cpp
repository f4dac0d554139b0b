/*
 * Recognises a chromatogram by its leading bytes, or failing that by the ESD check on its trailer,
 * and hands the path to the matching reader. readType opens and closes the file itself, so a read
 * opens the file twice: once to recognise it and once in the reader.
 */
#include "readData.h"
#include "fopenForReading.h"

#include <cstdio>
#include <cstring>

namespace {

// The kind returned, the offset read from, how many bytes are compared and the bytes expected.
struct recognitionRow {
  int nKind;
  long lOffset;
  int nBytes;
  const char* szText;
};

// tried in this order; the last row compares the first four bytes but needs
// sixteen readable ones
const recognitionRow aRecognition[] = {
    {nChromatSCF, 0, 4, ".scf"},
    {nChromatABI, 0, 4, "ABIF"},
    {nChromatABI, 128, 4, "ABIF"},
    {nChromatSCF, 0, 16, "\x9C\xD8\xC0"},
};

}  // namespace

int readType(const char* szPath) {
  FILE* pFile = fopenForReading(szPath);
  if (!pFile) return nChromatCannotOpen;
  for (const recognitionRow& row : aRecognition) {
    // Room for sixteen bytes and a NUL, zero-filled so strncmp stops at the end of what was read;
    // a short read skips the row.
    char szBytes[17];
    memset(szBytes, 0, sizeof(szBytes));
    if (fseek(pFile, row.lOffset, SEEK_SET) != 0) continue;
    if (fread(szBytes, 1, (size_t)row.nBytes, pFile) != (size_t)row.nBytes) continue;
    if (strncmp(szBytes, row.szText, (size_t)row.nBytes) == 0) {
      fclose(pFile);
      return row.nKind;
    }
  }
  fclose(pFile);
  // ESD files have no leading mark, so they are tried only after every row fails.
  const int nESD = isESD(szPath);
  if (nESD == 1) return nChromatESD;
  if (nESD == 2) return nChromatESDExtended;
  return nChromatUnknown;
}

ChromatData* readData(const char* szPath, int* pnStatus) {
  const int nType = readType(szPath);
  switch (nType) {
    case nChromatCannotOpen:
      fprintf(stderr, "error: file not found > %s\n", szPath);
      *pnStatus = nChromatStatusUnusable;
      return nullptr;
    case nChromatSCF:
      return readSCF(szPath, pnStatus);
    case nChromatABI:
      return readABI(szPath, pnStatus);
    case nChromatESD:
    case nChromatESDExtended:
      return readESD(szPath, nType, pnStatus);
    default:
      fprintf(stderr, "  readData: unknown file type\n");
      *pnStatus = nChromatStatusUnusable;
      return nullptr;
  }
}
