#ifndef BASETABLES_H
#define BASETABLES_H

// Process-wide lookup tables indexed by base letter (as an unsigned byte) or
// by quality. Each is filled by the function named beside it.

extern char cComplementBaseTable[256];            // setComplementBaseTable
extern double dErrorRateFromQuality[101];         // setErrorRateFromQuality
extern int nNumberFromBase[256];                  // setNumberFromBaseTable
extern bool bNotACGTTable[256];                   // setNotACGTTable
extern int nNumberFromBase4[256];                 // setNumberFromBase4
extern int nAmbiguityCodeToNumber2[256];          // setAmbiguityCodeTables
const int nAmbiguityCodeFromNumber2TableSize = 32;
extern char cAmbiguityCodeFromNumber2[nAmbiguityCodeFromNumber2TableSize];
extern int nMatchMatrix[256][256];                // setMatchMatrix
extern char cTransitionsTransversions[256][256];  // setTransitionsTransversionsTableIfNecessary
extern bool bTransitionsTransversionsTableDefined;

void setComplementBaseTable();
void setErrorRateFromQuality();
void setNumberFromBaseTable();
void setUpperAndLower(char c, int nNumber);
void setNotACGTTable();
void setNumberFromBase4();
void setAmbiguityCodeTables();
void setMatchMatrix(int nMatch, int nMismatchPenalty);
void setTransitionsTransversionsTableIfNecessary();

inline char cComplementBase(char c) { return cComplementBaseTable[(unsigned char)c]; }

// Error probability of a stored quality (98 and 99 are mapped by the table).
inline double dErrorRateOfQuality(unsigned char ucQuality) {
  return dErrorRateFromQuality[ucQuality > 100 ? 100 : ucQuality];
}

#endif
