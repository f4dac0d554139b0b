#ifndef CIGARSTRINGS_H
#define CIGARSTRINGS_H

// CIGAR strings and indel strings of the mapper comparison. A CIGAR is a
// series of decimal lengths each followed by an operation letter (M, I, D,
// S); "*" is no alignment. Indel strings are a padded read and a padded
// genome of equal length, one column per alignment column, '-' the pad.
// Read positions are 1-based counts of a read's non-pad characters. A
// quality character is of high quality when its value less 33 is at least
// 10; the high-quality segment runs from the first to the last such.

#include <cstdint>
#include <cstdio>
#include <string>

// The next token at nPos (moved past it); false at the end. A token not
// starting with a digit is an InputDataError; digits without a letter a
// failed assertion.
bool bMoreTokensChecked(const std::string& soCigar, size_t& nPos, char& cOperation, int& nLength);
inline bool bMoreTokens(const std::string& soCigar, size_t& nPos, char& cOperation, int& nLength) {
  // most often a few digits, then the operation: read here; anything else,
  // the refusals too, as bMoreTokensChecked reads it
  const size_t nSize = soCigar.size();
  if (nPos >= nSize) return false;
  const char* p = soCigar.data();
  size_t n = nPos;
  int l = 0;
  for (; n < nSize && n - nPos < 6 && (unsigned char)(p[n] - '0') <= 9; ++n) l = l * 10 + (p[n] - '0');
  if (n == nPos || n >= nSize || (unsigned char)(p[n] - '0') <= 9)
    return bMoreTokensChecked(soCigar, nPos, cOperation, nLength);
  nLength = l;
  cOperation = p[n];
  nPos = n + 1;
  return true;
}
// The sum of all lengths but those of D; "*" is 0.
int nGetReadLengthFromCigar(const std::string& soCigar);
// A first or last I becomes S.
void convertTerminalIToS(std::string& soCigar);
// Every S made M, neighbouring M merged.
std::string soConvertClipping(const std::string& soCigar);
bool bCigarsSameModuloClipping(const std::string& soCigar1, const std::string& soCigar2);
void getClipping(const std::string& soCigar, int& nLeft, int& nRight);
// 1-based first and last high-quality positions; -1, -1 when none.
void getQualityUnclipped(const std::string& soQualities, int& n1Left, int& n1Right);

// Read positions of the first and last read characters in aligned columns
// (n1Left is not written when no column has a genome character).
void getUnclipped(const std::string& soRead, const std::string& soGenome, int& n1Left, int& n1Right);
// Read positions of the first and last bases not soft-clipped, of a
// 76-base read.
void getUnclipped(const std::string& soCigar, int& n1Left, int& n1Right);
// Clips nLeft read bases at the left and nRight at the right: their genome
// characters become pads, so that they become insertions.
void modifyClipping(std::string& soRead, std::string& soGenome, int nLeft, int nRight);

// Placeholders: 'b' a base, 's' a soft-clipped base, '-' a pad. Fewer than
// 76 read columns prints "funny cigar? " and fails.
void convertToFakeIndelStrings(const std::string& soCigar, std::string& soRead, std::string& soGenome);
// The real read and reference bases, the walk starting at the unclipped
// start; reference positions off the chromosome read as 'N'.
void convertToIndelStrings(const std::string& soCigar, const std::string& soReadBases, int64_t lUnclippedStart,
                           int64_t lGenomicOfFirstAlignedBase, std::string& soRead, std::string& soGenome);
std::string soGetCigarFromIndelStrings(const std::string& soRead, const std::string& soGenome);
void clipUsingUnclippedReadPositions(std::string& soRead, std::string& soGenome, int n1First, int n1Last);
std::string soGetQualityClippedNewCigar(int n1First, int n1Last, const std::string& soCigar);

// The four bins of differences between read and genome: 1 outside the
// unclipped range and of high quality, 2 inside and of high quality, 3
// outside and not, 4 inside and not. A mismatching column counts 1, an
// indel run 1 whatever its length.
void getEditDistance(const std::string& soRead, const std::string& soGenome, int n1UnclippedLeft,
                     int n1UnclippedRight, bool bUseHighQuality, int n1HighQualityLeft, int n1HighQualityRight,
                     int& nBin1, int& nBin2, int& nBin3, int& nBin4);
// "(length,copies;...)" of the indels and how often their unit repeats in
// the reference after them; "(0,0)" without indels.
std::string soGetRepeats(const std::string& soRead, const std::string& soGenome);
void getRepeatsInStrings(const std::string& soScanned, const std::string& soUnits, const std::string& soSearched,
                         std::string& soSummary);
bool bIsAnyBaseMappedToSameGenomic(const std::string& soCigar1, int64_t lUnclippedStart1,
                                   const std::string& soCigar2, int64_t lUnclippedStart2,
                                   const std::string& soReadBases);

void printAlignedStrings(const std::string& so1, const std::string& so2, FILE* pOut = stdout);
void printAlignedStringsWithClipping(const std::string& soRead, const std::string& soGenome, int n1UnclippedLeft,
                                     int n1UnclippedRight, FILE* pOut = stdout);
void printAlignedStringsWithClippingAndQuality(const std::string& soRead, const std::string& soGenome,
                                               int n1UnclippedLeft, int n1UnclippedRight, int n1HighQualityLeft,
                                               int n1HighQualityRight, FILE* pOut = stdout);

#endif
