/*
 * Fills and reads the byte-indexed code tables of SNP-annotated chromosomes. setSnpCodeTables runs
 * each set function once, and after that the tables are plain lookups. cAmbiguityTable codes a
 * reference base together with one other base, nAmbiguityCodeToNumber and cAmbiguityCodeFromNumber
 * turn codes into four-bit sets of bases and back, and the remaining tables classify single
 * letters. cCodeOfSingleBaseRecord turns a record's alleles into a letter, and cCombineBases
 * merges that letter with one already placed at the same position.
 */
#include "snpCodes.h"

#include <algorithm>
#include <cctype>

#include "genomeFiles.h"
#include "vek_exception.h"

namespace snpCodes {

char cAmbiguityTable[256][256];
char cInsertionTable[256];
char cDeletionTable[256];
unsigned char ucIfInsertionTable[256];
bool bIsModifiedTable[256];
bool bIsDeletion[256];
int nAmbiguityCodeToNumber[256];
char cAmbiguityCodeFromNumber[nAmbiguityCodeFromNumberTableSize];

namespace {

bool bIsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char cLower(int c) { return (char)std::tolower(c); }

// The upper case when the reference base takes it, else the lower case.
char cCaseForReference(char cCode, char cReference) {
  const char cUpper = (char)std::toupper((unsigned char)cCode);
  // Example: V over reference A stays 'V' and over C becomes 'v'; B over C stays 'B'; N is always
  // upper case.
  if (cReference == 'A' || (cUpper == 'B' && cReference == 'C') || cUpper == 'N') return cUpper;
  return (char)std::tolower((unsigned char)cUpper);
}

}  // namespace

// The case of a pair's code follows the order of its indexes: [reference][other] is upper case
// when the reference letter comes first in the alphabet. Example: [A][G] gives 'R' and [G][A]
// gives 'r'. Two equal letters give that letter in upper case. A pair with a non-letter, or two
// different letters not both among ACGT, gives '?'.
void setAmbiguityTable() {
  for (int n1 = 0; n1 < 256; ++n1)
    for (int n2 = 0; n2 < 256; ++n2) {
      char& cCode = cAmbiguityTable[n1][n2];
      if (!bIsLetter(n1) || !bIsLetter(n2)) {
        cCode = '?';
        continue;
      }
      const char c1 = cLower(n1);
      const char c2 = cLower(n2);
      if (c1 == c2) {
        cCode = (char)std::toupper((unsigned char)c1);
        continue;
      }
      const char cLow = std::min(c1, c2);
      const char cHigh = std::max(c1, c2);
      cCode = '?';
      if (cLow == 'a' && cHigh == 'c') cCode = 'm';
      if (cLow == 'a' && cHigh == 'g') cCode = 'r';
      if (cLow == 'a' && cHigh == 't') cCode = 'w';
      if (cLow == 'c' && cHigh == 'g') cCode = 's';
      if (cLow == 'c' && cHigh == 't') cCode = 'y';
      if (cLow == 'g' && cHigh == 't') cCode = 'k';
      if (cCode != '?' && c1 < c2) cCode = (char)std::toupper((unsigned char)cCode);
    }
}

// Each code maps to a four-bit set (A 1, C 2, G 4, T 8), and each of the 15 nonzero sets has one
// upper-case letter. OR-ing two codes' numbers and looking up the result therefore gives the code
// of their union. Lower-case letters and all other bytes map to 0.
void setAmbiguityCodeTables() {
  for (int n = 0; n < 256; ++n) nAmbiguityCodeToNumber[n] = 0;
  const struct {
    char cCode;
    int nSet;
  } aCodes[] = {{'A', 1}, {'C', 2},  {'G', 4},  {'T', 8},  {'M', 3},  {'R', 5},  {'W', 9}, {'S', 6},
                {'Y', 10}, {'K', 12}, {'V', 7}, {'H', 11}, {'D', 13}, {'B', 14}, {'N', 15}};
  for (const auto& c : aCodes) nAmbiguityCodeToNumber[(unsigned char)c.cCode] = c.nSet;
  // Set 0 holds no base and reads back as '?'.
  cAmbiguityCodeFromNumber[0] = '?';
  for (int n = 0; n < 256; ++n)
    if (nAmbiguityCodeToNumber[n]) cAmbiguityCodeFromNumber[nAmbiguityCodeToNumber[n]] = (char)n;
}

void setInsertionTable() {
  for (int n = 0; n < 256; ++n) cInsertionTable[n] = 0;
  const char* szFrom = "ACGT";
  const char* szTo = "efij";
  for (int n = 0; n < 4; ++n) {
    cInsertionTable[(unsigned char)szFrom[n]] = szTo[n];
    cInsertionTable[(unsigned char)std::tolower(szFrom[n])] = szTo[n];
  }
}

void setDeletionTable() {
  for (int n = 0; n < 256; ++n) cDeletionTable[n] = 0;
  const char* szFrom = "ACGT";
  const char* szTo = "EFIJ";
  for (int n = 0; n < 4; ++n) {
    cDeletionTable[(unsigned char)szFrom[n]] = szTo[n];
    cDeletionTable[(unsigned char)std::tolower(szFrom[n])] = szTo[n];
  }
}

void setIfInsertionTable() {
  for (int n = 0; n < 256; ++n) ucIfInsertionTable[n] = ucNOT_INSERTION_BASE;
  for (const char c : std::string("efij")) ucIfInsertionTable[(unsigned char)c] = 1;
}

void setIsModifiedTable() {
  for (int n = 0; n < 256; ++n) bIsModifiedTable[n] = true;
  // Plain bases of either case and the reference-N letter 'n' count as unmodified; upper-case N
  // and every code letter count as modified.
  for (const char c : std::string("AaCcGgTtn")) bIsModifiedTable[(unsigned char)c] = false;
}

void setIsDeletionTable() {
  for (int n = 0; n < 256; ++n) bIsDeletion[n] = false;
  for (const char c : std::string("EFIJ")) bIsDeletion[(unsigned char)c] = true;
}

void setSnpCodeTables() {
  setAmbiguityTable();
  setAmbiguityCodeTables();
  setInsertionTable();
  setDeletionTable();
  setIfInsertionTable();
  setIsModifiedTable();
  setIsDeletionTable();
}

char cCodeOfSingleBaseRecord(char cReference, const std::string& soAlleles, const std::string& soRecordLine) {
  char cOther = 0;
  for (const char c : soAlleles)
    if (c != cReference) cOther = c;
  // Example: alleles "AG" over reference A give cOther 'G' and the table's 'R'; a single allele
  // gives the reference in upper case.
  if (soAlleles.size() <= 1) return (char)std::toupper((unsigned char)cReference);
  if (soAlleles.size() == 2) {
    if (!cOther) return '?';  // two equal alleles
    return cAmbiguityTable[(unsigned char)cReference][(unsigned char)cOther];
  }
  // Three or four alleles are sorted and matched whole, so a repeated allele such as "AAC" matches
  // none of the sets and throws.
  std::string soSorted = soAlleles;
  std::sort(soSorted.begin(), soSorted.end());
  char cCode = 0;
  if (soSorted == "ACG") cCode = 'V';
  if (soSorted == "ACT") cCode = 'H';
  if (soSorted == "AGT") cCode = 'D';
  if (soSorted == "CGT") cCode = 'B';
  if (soSorted == "ACGT") cCode = 'N';
  if (!cCode)
    throwGenomeDataError("observed field " + soSorted + " contained something other than ACGT: " + soRecordLine,
                         "snpGenome", 480);
  return cCaseForReference(cCode, cReference);
}

char cCombineBases(char cOldBase, char cNewBase, char cReference, bool& bCombined) {
  bCombined = false;
  // A plain base or a deletion letter at the position is replaced by the new letter without
  // merging.
  if (!bIsModified(cOldBase) || bIsDeletionLetter(cOldBase)) return cNewBase;
  if (ucIfInsertionTable[(unsigned char)cOldBase] != ucNOT_INSERTION_BASE)
    throwFailedAssertion("snpGenome", 540, "ucIfInsertionTable[ cOldBase ] == ucNOT_INSERTION_BASE");
  bCombined = true;
  if (std::toupper((unsigned char)cOldBase) == std::toupper((unsigned char)cNewBase)) return cNewBase;
  // Lower-case codes are raised before the lookup, and the union is then re-cased for the
  // reference. Example: old 'M' (3) and new 'R' (5) give 7, which is 'V', upper case over
  // reference A.
  const int nSet = nAmbiguityCodeToNumber[std::toupper((unsigned char)cOldBase)] |
                   nAmbiguityCodeToNumber[std::toupper((unsigned char)cNewBase)];
  return cCaseForReference(cAmbiguityCodeFromNumber[nSet & 15], cReference);
}

}  // namespace snpCodes
