/*
 * Fills the process-wide lookup tables declared in the header, one setter per table, each indexed
 * by a byte cast to unsigned char or by quality. Every table stays zero or false until its setter
 * has run. setMatchMatrix skips the rewrite when given the same scores again, the transitions
 * table is filled only once behind its flag, and the other setters rewrite their table on every
 * call.
 */
#include "baseTables.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "vek_exception.h"

char cComplementBaseTable[256];
double dErrorRateFromQuality[101];
int nNumberFromBase[256];
bool bNotACGTTable[256];
int nNumberFromBase4[256];
int nAmbiguityCodeToNumber2[256];
char cAmbiguityCodeFromNumber2[nAmbiguityCodeFromNumber2TableSize];
int nMatchMatrix[256][256];
char cTransitionsTransversions[256][256];
bool bTransitionsTransversionsTableDefined = false;

// Writes both directions in both cases, so 'a' gives 't' and 'A' gives 'T'.
static void setPair(char* table, char a, char b) {
  table[(unsigned char)a] = b;
  table[(unsigned char)b] = a;
  table[(unsigned char)toupper(a)] = (char)toupper(b);
  table[(unsigned char)toupper(b)] = (char)toupper(a);
}

void setComplementBaseTable() {
  // Identity first, so any byte not paired below, such as 'n' or '*', is its own complement.
  for (int c = 0; c < 256; ++c) cComplementBaseTable[c] = (char)c;
  setPair(cComplementBaseTable, 'a', 't');
  setPair(cComplementBaseTable, 'c', 'g');
  setPair(cComplementBaseTable, 'r', 'y');
  setPair(cComplementBaseTable, 'm', 'k');
  setPair(cComplementBaseTable, 'b', 'v');
  setPair(cComplementBaseTable, 'd', 'h');
}

void setErrorRateFromQuality() {
  // Quality 20 gives 0.01 and quality 30 gives 0.001.
  for (int q = 0; q <= 100; ++q) dErrorRateFromQuality[q] = pow(10.0, -q / 10.0);
  // These overrides replace the loop's values: 98 becomes 1.0 and 99 takes the value of 60.
  dErrorRateFromQuality[98] = 1.0;
  dErrorRateFromQuality[99] = dErrorRateFromQuality[60];
}

void setUpperAndLower(char c, int nNumber) {
  nNumberFromBase[(unsigned char)tolower((unsigned char)c)] = nNumber;
  nNumberFromBase[(unsigned char)toupper((unsigned char)c)] = nNumber;
}

void setNumberFromBaseTable() {
  // Any byte not listed below maps to 0, the same number as 'a'.
  for (int c = 0; c < 256; ++c) nNumberFromBase[c] = 0;
  setUpperAndLower('a', 0);
  setUpperAndLower('c', 1);
  setUpperAndLower('g', 2);
  setUpperAndLower('t', 3);
  setUpperAndLower('r', 2);
  setUpperAndLower('y', 1);
  setUpperAndLower('m', 1);
  setUpperAndLower('k', 2);
  setUpperAndLower('s', 1);
  setUpperAndLower('w', 0);
  setUpperAndLower('d', 2);
  setUpperAndLower('h', 1);
  setUpperAndLower('b', 1);
  setUpperAndLower('v', 1);
}

void setNotACGTTable() {
  for (int c = 0; c < 256; ++c) bNotACGTTable[c] = true;
  // Only the eight plain bases are false; 'n', gaps and ambiguity letters are true.
  for (const char* p = "acgtACGT"; *p; ++p) bNotACGTTable[(unsigned char)*p] = false;
}

void setNumberFromBase4() {
  for (int c = 0; c < 256; ++c) nNumberFromBase4[c] = 32;
  const struct {
    char c;
    int n;
  } a[] = {{'a', 1},  {'c', 2},  {'g', 4},  {'t', 8},  {'*', 16}, {'m', 3},
           {'r', 5},  {'w', 9},  {'s', 6},  {'y', 10}, {'k', 12}, {'v', 7},
           {'h', 11}, {'d', 13}, {'b', 14}, {'n', 15}};
  for (const auto& e : a) nNumberFromBase4[(unsigned char)e.c] = e.n;
  // Capitals copy their lowercase entry, so unlisted capitals also keep 32.
  for (int c = 'A'; c <= 'Z'; ++c) nNumberFromBase4[c] = nNumberFromBase4[tolower(c)];
}

void setAmbiguityCodeTables() {
  for (int c = 0; c < 256; ++c) nAmbiguityCodeToNumber2[c] = 0;
  const struct {
    char c;
    int n;
  } a[] = {{'A', 1},  {'C', 2},  {'G', 4},  {'T', 8},  {'-', 16}, {'*', 16}, {'R', 5},
           {'Y', 10}, {'W', 9},  {'S', 6},  {'M', 3},  {'K', 12}, {'B', 14}, {'D', 13},
           {'H', 11}, {'V', 7},  {'E', 17}, {'F', 18}, {'I', 20}, {'J', 24}, {'N', 31}};
  for (const auto& e : a) nAmbiguityCodeToNumber2[(unsigned char)e.c] = e.n;
  for (int c = 'a'; c <= 'z'; ++c) nAmbiguityCodeToNumber2[c] = nAmbiguityCodeToNumber2[toupper(c)];

  for (int n = 0; n < nAmbiguityCodeFromNumber2TableSize; ++n) cAmbiguityCodeFromNumber2[n] = 0;
  // All bytes are scanned in order, so the last byte with a number wins: 1 ends as 'a' rather than
  // 'A', 16 as '-' rather than '*', and 0 as byte 255.
  for (int c = 0; c < 256; ++c) {
    int nNumber = nAmbiguityCodeToNumber2[c];
    VEK_ASSERT(nNumber < nAmbiguityCodeFromNumber2TableSize);
    cAmbiguityCodeFromNumber2[nNumber] = (char)c;
  }
}

void setMatchMatrix(int nMatch, int nMismatchPenalty) {
  // Aligners set the table before every alignment, mostly with the same
  // scores: 64K entries rewritten each time were much of a run of many short
  // alignments. Only this function writes the table.
  static bool bSet = false;
  static int nMatchSet = 0, nMismatchPenaltySet = 0;
  if (bSet && nMatch == nMatchSet && nMismatchPenalty == nMismatchPenaltySet) return;
  bSet = false;
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < 256; ++j) nMatchMatrix[i][j] = -nMismatchPenalty;
  for (const char* p = "acgtACGT"; *p; ++p) nMatchMatrix[(unsigned char)*p][(unsigned char)*p] = nMatch;
  // Written after the diagonal, so 'n' or 'N' against anything, itself included, scores 0.
  for (int i = 0; i < 256; ++i) {
    nMatchMatrix[(unsigned char)'n'][i] = 0;
    nMatchMatrix[i][(unsigned char)'n'] = 0;
    nMatchMatrix[(unsigned char)'N'][i] = 0;
    nMatchMatrix[i][(unsigned char)'N'] = 0;
  }
  nMatchSet = nMatch;
  nMismatchPenaltySet = nMismatchPenalty;
  bSet = true;
}

static void setBothCases(char a, char b, char cValue) {
  cTransitionsTransversions[(unsigned char)a][(unsigned char)b] = cValue;
  cTransitionsTransversions[(unsigned char)b][(unsigned char)a] = cValue;
  char A = (char)toupper(a), B = (char)toupper(b);
  cTransitionsTransversions[(unsigned char)A][(unsigned char)B] = cValue;
  cTransitionsTransversions[(unsigned char)B][(unsigned char)A] = cValue;
}

void setTransitionsTransversionsTableIfNecessary() {
  if (bTransitionsTransversionsTableDefined) return;
  // Pairs not set below keep 'n', including a base against itself and mixed-case pairs such as 'a'
  // with 'G', since setBothCases writes only same-case pairs.
  memset(cTransitionsTransversions, 'n', sizeof(cTransitionsTransversions));
  setBothCases('a', 'g', 'i');
  setBothCases('c', 't', 'i');
  setBothCases('a', 'c', 'v');
  setBothCases('a', 't', 'v');
  setBothCases('c', 'g', 'v');
  setBothCases('g', 't', 'v');
  bTransitionsTransversionsTableDefined = true;
}
