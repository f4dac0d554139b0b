#ifndef PAIRCATEGORIES_H
#define PAIRCATEGORIES_H

// The classes of the mapper comparison (pair categories, CIGAR categories,
// which mapper has the smaller edit distance), its 16 pair counters with
// their selectors and table printers, the consistency tests of read pairs,
// the mismatch counters and the printer of a placement only one mapper made.

#include <cstdint>
#include <string>

int nGetInsertCategorySubscript(char cCategory);
const char* szGetInsertCategory(int nSubscript);
// 1 "isClipped", 2 "JustM", 3 "indel", 4 "unmapped"
int nGetCigarCategory(const std::string& soCigar);
const char* pGetCigarCategory(int nCategory);
int nGetEditDistanceSubscript(int nFirst, int nSecond);
const char* pGetWhichIsGreater(int nSubscript);
char cGetEditDistanceChar(int nFirst, int nSecond);
char cGetMinHighQualityEditDistance(int n1, int n2);

// The 16 counters: index 8 tarvex + 4 high quality + 2 confirmed + consistent.
int nConvertToIndex(bool bTarvex, bool bHighQuality, bool bConfirmed, bool bConsistent);
void convertFromIndex(int nIndex, bool& bTarvex, bool& bHighQuality, bool& bConfirmed, bool& bConsistent);
void resetNumberOfPairs();
void addToNumberOfPairs(int nIndex);
// "<tarvex|high-quality|consistent|confirmed> <true|false|any>"
void setNumberOfPairs(const std::string& soSelector);
int64_t nGetNumberOfPairs();
void printConfirmedAndUnconfirmedPairs(int64_t nTotal);
void printConfirmedAndUnconfirmedPairsTarvexAndBwa(int64_t nTarvexTotal, int64_t nBwaTotal);
void printConsistentAndInconsistentTarvexAndBwa();

bool bIsReadPairConsistentlyMapped(const std::string& soChr1, const std::string& soChr2, int64_t lPos1,
                                   int64_t lPos2, bool bComp1, bool bComp2);
bool bIsReadPairConsistentlyMapped2(int64_t lGenomic1, int64_t lGenomic2, const std::string& soChr1,
                                    const std::string& soChr2, int64_t lPos1, int64_t lPos2, bool bComp1,
                                    bool bComp2);
bool bIsReadPairConsistentlyMapped3(int64_t lGenomic1, int64_t lGenomic2, bool bComp1, bool bComp2);
bool bOneHasIndelAndOtherDoesNot(const std::string& soCigar1, const std::string& soCigar2, bool& bFirstHasIndel);
bool bHasBigEnoughHighQualityy(const std::string& soQualities, int& n1Left, int& n1Right);

// Mismatches of an alignment against the reference: the read mapper's
// padded read (columns of quality '!' not counted), BWA's read (read N not
// counted), or every difference.
void countTarvexMismatches(int64_t lGenomic, const std::string& soPaddedRead, const std::string& soPaddedQualities,
                           const std::string& soCigar, int& nMismatches);
void countBwaMismatches(const std::string& soReadBases, const std::string& soChromosome, int64_t lPosition,
                        const std::string& soCigar, int& nMismatches);
void countBwaMismatchesNsAsMismatches(const std::string& soReadBases, const std::string& soChromosome,
                                      int64_t lPosition, const std::string& soCigar, int& nMismatches);
// The walk behind them, over the reference from 1-based position lPosition.
void countDiscrepancies(const std::string& soRead, const std::string& soQualities, const std::string& soReference,
                        int64_t lPosition, const std::string& soCigar, int& nMismatches, bool bBwaMode,
                        bool bNsAsMismatches = false);

void printJustBwaOrJustTarvex(bool bBwaSide, const std::string& soSamLine, const std::string& soTarvexLine,
                              int64_t lUnclippedStart, int64_t lGenomic, const std::string& soCigar,
                              const std::string& soBases, const std::string& soQualities, char cBwaCategory,
                              char cTarvexCategory, bool bComplemented, std::string& soClippedCigar,
                              bool& bHasBigEnoughHighQuality, bool bPrintAlignments);

#endif
