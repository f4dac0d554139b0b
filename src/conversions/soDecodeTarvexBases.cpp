/*
 * Decodes the mapper's encoded alignment strings into their genomic or read side, for reference
 * type 1 or 2. Each side has its tables built once, in a function-local static, on the first call
 * that needs them; after that they are only read. soDecode copies the input and replaces each
 * character through the table row for the type. decodeTarvexBases fills both sides of type 1 in a
 * single pass over the input.
 */
#include "soDecodeTarvexBases.h"

#include <string>

#include "conversionFiles.h"
#include "vek_exception.h"

namespace {

// The three strings are parallel: the n-th character of the encoded alphabet decodes to the n-th
// character of the genomic string and of the read string, which the constructor checks by
// comparing lengths.
const char szFromEncodedCrefType1[] = "ACGTMmKkRrYySsWwEeFfIiJj";
const char szGenomicOfCrefType1[] = "ACGTACGTAGCTCGATA-C-G-T-";
const char szReadOfCrefType1[] = "ACGTCATGGATCGCTA-A-C-G-T";

// The decoding of one side: a table of 256 characters per type, built
// once, so that decoding is one lookup per character and the tables never
// change while they are read.
struct decodingTables {
  // Rows are indexed by the type number itself, so only rows 1 and 2 are filled and looked up;
  // each row maps every byte value, identity by default.
  char acTable[3][256];
  decodingTables(const char* szType1To, bool bGenomic) {
    for (int nType = 1; nType <= 2; ++nType)
      for (int c = 0; c < 256; ++c) acTable[nType][c] = static_cast<char>(c);
    std::string sFrom1 = szFromEncodedCrefType1, sTo1 = szType1To;
    VEK_ASSERT(sFrom1.length() == sTo1.length());
    for (size_t n = 0; n < sFrom1.size(); ++n)
      acTable[1][static_cast<unsigned char>(sFrom1[n])] = sTo1[n];
    static const char szGenomicSymbols[] = "ACGTMSKWRYNNEFIJ-";
    static const char szReadSymbols[] = "ACGT-";
    // Type 2 covers the 85 codes from 33 up to 117; for example '&' (38) gives index 5, so genomic
    // symbol 5 / 5 = 1, "C", and read symbol 5 mod 5 = 0, "A".
    for (int c = 33; c < 33 + 85; ++c)
      acTable[2][c] = bGenomic ? szGenomicSymbols[(c - 33) / 5] : szReadSymbols[(c - 33) % 5];
  }
};

RWCString soDecode(const RWCString& soEncoded, const decodingTables& tables, int nCrefType) {
  RWCString soResult(soEncoded);
  // The type was checked by the caller, so only rows 1 and 2 are reached here.
  const char* pTable = tables.acTable[nCrefType];
  for (int n = 0; n < soResult.length(); ++n)
    soResult.setBaseUnsafe(n, pTable[static_cast<unsigned char>(soEncoded.data()[n])]);
  return soResult;
}

}  // namespace

RWCString soDecodeTarvexBasesToGenomic(const RWCString& soEncoded, int nCrefType) {
  static const decodingTables tables(szGenomicOfCrefType1, true);
  if (nCrefType != 1 && nCrefType != 2)
    throw InputDataError("soDecodeTarvexBasesToGenomic: nCrefType must be 1 or 2 but is " +
                         RWCString(static_cast<long>(nCrefType)) + soSourcePlace("soDecodeTarvexBases.cpp", __LINE__));
  return soDecode(soEncoded, tables, nCrefType);
}

void decodeTarvexBases(const char* pEncoded, size_t nLength, std::string& soRead, std::string& soGenomic) {
  // Only the type 1 rows of these tables are used.
  static const decodingTables read(szReadOfCrefType1, false), genomic(szGenomicOfCrefType1, true);
  const char* pRead = read.acTable[1];
  const char* pGenomic = genomic.acTable[1];
  soRead.resize(nLength);
  soGenomic.resize(nLength);
  // With no input, the strings are already empty and no pointer into them is taken.
  if (nLength == 0) return;
  char* pReadOut = &soRead[0];
  char* pGenomicOut = &soGenomic[0];
  for (size_t n = 0; n < nLength; ++n) {
    const unsigned char c = static_cast<unsigned char>(pEncoded[n]);
    pReadOut[n] = pRead[c];
    pGenomicOut[n] = pGenomic[c];
  }
}

RWCString soDecodeTarvexBasesToRead(const RWCString& soEncoded, int nCrefType) {
  static const decodingTables tables(szReadOfCrefType1, false);
  if (nCrefType != 1 && nCrefType != 2)
    throw InputDataError("soDecodeTarvexBasesToRead:  nCrefType must be 1 or 2 but is " +
                         RWCString(static_cast<long>(nCrefType)) + soSourcePlace("soDecodeTarvexBases.cpp", __LINE__));
  return soDecode(soEncoded, tables, nCrefType);
}
