/*
 * Classifies and counts read pairs for the mapper comparison, and counts alignment mismatches
 * against the loaded reference bases. Pair counts live in a 16-cell table indexed by four flags
 * (tarvex, high quality, confirmed, consistent), which nConvertToIndex packs as bits.
 * setNumberOfPairs chooses which values of one flag the next nGetNumberOfPairs sums over, and each
 * choice stays in force until that flag is set again, so the print functions depend on the order
 * of their calls. countDiscrepancies walks a CIGAR over a read and a chromosome's bases (blank at
 * index 0), following either the read mapper's or bwa's conventions. printJustBwaOrJustTarvex
 * handles a read placed by only one mapper.
 */
#include "pairCategories.h"

#include <cstdio>
#include <vector>

#include "cigarStrings.h"
#include "genomeFiles.h"
#include "mapperReference.h"
#include "soAddCommas.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "compareTarvex";

// Pair counts per flag combination, indexed as nConvertToIndex gives them. The four vectors hold
// the flag values to sum over, and an empty vector makes every sum zero.
int64_t anNumberOfPairs[16];
std::vector<bool> aTarvex, aHighQuality, aConfirmed, aConsistent;

// A zero total gives 0 rather than dividing by zero.
double dPercent(int64_t n, int64_t nTotal) { return nTotal == 0 ? 0.0 : (double)n * 100.0 / (double)nTotal; }

// Row labels and selector strings in the same order: confirmed, unconfirmed, then both.
const char* const aszConfirmedFormats[3] = {"         conf:    ", "         unconf:  ", "         conf+un: "};
const char* const aszConfirmedValues[3] = {"confirmed true", "confirmed false", "confirmed any"};

}  // namespace

// Subscripts 0 to 3 follow the order of szGetInsertCategory's names; any other letter fails an
// assertion.
int nGetInsertCategorySubscript(char cCategory) {
  switch (cCategory) {
    case 'u': return 0;
    case 'i': return 1;
    case 's': return 2;
    case 'r': return 3;
  }
  throwFailedAssertion(szSource, 40, "false");
}

const char* szGetInsertCategory(int nSubscript) {
  static const char* const asz[4] = {"mate_un", "inconsi", "short", "regular"};
  if (nSubscript < 0 || nSubscript > 3) throwFailedAssertion(szSource, 46, "false");
  return asz[nSubscript];
}

int nGetCigarCategory(const std::string& soCigar) {
  // an insertion or deletion anywhere, else a soft clip anywhere
  bool bClipped = false;
  for (const char c : soCigar) {
    if (c == 'I' || c == 'D') return 3;
    bClipped |= c == 'S';
  }
  if (bClipped) return 1;
  if (soCigar.empty() || soCigar.back() != 'M') throwFailedAssertion(szSource, 53, "soCigar.cGetLastChar() == 'M'");
  return 2;
}

// Index 0 is unused, and nGetCigarCategory itself gives only 1 to 3.
const char* pGetCigarCategory(int nCategory) {
  static const char* const asz[5] = {nullptr, "isClipped", "JustM", "indel", "unmapped"};
  if (nCategory < 1 || nCategory > 4) throwFailedAssertion(szSource, 59, "false");
  return asz[nCategory];
}

// Gives 1, 2 or 3 as the first value is greater than, equal to or less than the second;
// pGetWhichIsGreater names these subscripts.
int nGetEditDistanceSubscript(int nFirst, int nSecond) {
  if (nFirst > nSecond) return 1;
  if (nFirst == nSecond) return 2;
  return 3;
}

const char* pGetWhichIsGreater(int nSubscript) {
  static const char* const asz[4] = {nullptr, "tvx_less", "same", "bwa_less"};
  if (nSubscript < 1 || nSubscript > 3) throwFailedAssertion(szSource, 71, "false");
  return asz[nSubscript];
}

// 'b' when the first is smaller, 't' when it is greater, 'e' when the two are equal.
char cGetEditDistanceChar(int nFirst, int nSecond) {
  if (nFirst < nSecond) return 'b';
  if (nFirst > nSecond) return 't';
  return 'e';
}

// The smaller value as one digit, capped at '4'. For example, 2 and 7 give '2', and 9 and 5 give
// '4'.
char cGetMinHighQualityEditDistance(int n1, int n2) {
  const int nMin = n1 < n2 ? n1 : n2;
  if (nMin < 0) throwFailedAssertion(szSource, 83, "nMin >= 0");
  return nMin >= 4 ? '4' : (char)('0' + nMin);
}

// Packs the flags as bits 8, 4, 2 and 1, giving 0 to 15; convertFromIndex unpacks them. For
// example, tarvex and consistent alone give 9.
int nConvertToIndex(bool bTarvex, bool bHighQuality, bool bConfirmed, bool bConsistent) {
  return 8 * bTarvex + 4 * bHighQuality + 2 * bConfirmed + bConsistent;
}

void convertFromIndex(int nIndex, bool& bTarvex, bool& bHighQuality, bool& bConfirmed, bool& bConsistent) {
  bTarvex = (nIndex & 8) != 0;
  bHighQuality = (nIndex & 4) != 0;
  bConfirmed = (nIndex & 2) != 0;
  bConsistent = (nIndex & 1) != 0;
}

// Clears the counts and all four selections, so nGetNumberOfPairs gives 0 until every flag is
// selected again.
void resetNumberOfPairs() {
  for (int64_t& n : anNumberOfPairs) n = 0;
  aTarvex.clear();
  aHighQuality.clear();
  aConfirmed.clear();
  aConsistent.clear();
}

// The index is not range-checked and must come from nConvertToIndex.
void addToNumberOfPairs(int nIndex) { ++anNumberOfPairs[nIndex]; }

// The selector is "flag value", and "any" selects both values. Only the named flag's selection is
// replaced; an unknown flag or value fails an assertion.
void setNumberOfPairs(const std::string& soSelector) {
  const std::vector<std::string> aWords = aSplitWords(soSelector);
  const std::string soWhich = aWords.size() > 0 ? aWords[0] : "";
  const std::string soValue = aWords.size() > 1 ? aWords[1] : "";
  std::vector<bool>* pVector = nullptr;
  if (soWhich == "tarvex") pVector = &aTarvex;
  else if (soWhich == "high-quality") pVector = &aHighQuality;
  else if (soWhich == "consistent") pVector = &aConsistent;
  else if (soWhich == "confirmed") pVector = &aConfirmed;
  else throwFailedAssertion(szSource, 118, "false");
  pVector->clear();
  if (soValue == "true") pVector->push_back(true);
  else if (soValue == "false") pVector->push_back(false);
  else if (soValue == "any") *pVector = {true, false};
  else throwFailedAssertion(szSource, 124, "false");
}

// Sums the cells of every combination of selected values. For example, tarvex true, high-quality
// any, confirmed true and consistent any sum four cells.
int64_t nGetNumberOfPairs() {
  int64_t nSum = 0;
  for (bool t : aTarvex)
    for (bool h : aHighQuality)
      for (bool c : aConfirmed)
        for (bool k : aConsistent) nSum += anNumberOfPairs[nConvertToIndex(t, h, c, k)];
  return nSum;
}

// Uses the tarvex, high-quality and consistent selections the caller has set. Each row changes
// only the confirmed selection, which is left at "any".
void printConfirmedAndUnconfirmedPairs(int64_t nTotal) {
  for (int n = 0; n < 3; ++n) {
    setNumberOfPairs(aszConfirmedValues[n]);
    const int64_t nSum = nGetNumberOfPairs();
    std::printf("%s  %10s  (%6.2f %%)\n", aszConfirmedFormats[n], soAddCommas(nSum).data(), dPercent(nSum, nTotal));
  }
}

// For each confirmed selection, this counts the read mapper's pairs and bwa's pairs separately,
// each as a share of its own total. tarvex is left selected as false.
void printConfirmedAndUnconfirmedPairsTarvexAndBwa(int64_t nTarvexTotal, int64_t nBwaTotal) {
  for (int n = 0; n < 3; ++n) {
    setNumberOfPairs(aszConfirmedValues[n]);
    setNumberOfPairs("tarvex true");
    const int64_t n1 = nGetNumberOfPairs();
    setNumberOfPairs("tarvex false");
    const int64_t n2 = nGetNumberOfPairs();
    std::printf("%s  %10s  (%6.2f %%)    %10s   (%6.2f %%)\n", aszConfirmedFormats[n], soAddCommas(n1).data(),
                dPercent(n1, nTarvexTotal), soAddCommas(n2).data(), dPercent(n2, nBwaTotal));
  }
}

// The totals are taken with consistent and confirmed at "any" and the caller's high-quality
// selection. Each consistency selection then prints its three confirmed rows against those totals.
void printConsistentAndInconsistentTarvexAndBwa() {
  setNumberOfPairs("tarvex true");
  setNumberOfPairs("consistent any");
  setNumberOfPairs("confirmed any");
  const int64_t t = nGetNumberOfPairs();
  setNumberOfPairs("tarvex false");
  const int64_t b = nGetNumberOfPairs();
  static const char* const aszValue[3] = {"consistent true", "consistent false", "consistent any"};
  static const char* const aszHeading[3] = {"    consistent", "    inconsistent", "    consistent+inconsistent"};
  for (int n = 0; n < 3; ++n) {
    setNumberOfPairs(aszValue[n]);
    std::printf("%s\n", aszHeading[n]);
    printConfirmedAndUnconfirmedPairsTarvexAndBwa(t, b);
  }
}

// Same chromosome, opposite strands and positions at most 1000 apart. For example, 5000 and 5900
// on opposite strands qualify, while 5000 and 6001 do not.
bool bIsReadPairConsistentlyMapped(const std::string& soChr1, const std::string& soChr2, int64_t lPos1,
                                   int64_t lPos2, bool bComp1, bool bComp2) {
  const int64_t lDiff = lPos1 - lPos2;
  return soChr1 == soChr2 && bComp1 != bComp2 && (lDiff < 0 ? -lDiff : lDiff) <= 1000;
}

// The same distance and strand test on genomic coordinates; chromosome names are not compared
// here.
bool bIsReadPairConsistentlyMapped3(int64_t lGenomic1, int64_t lGenomic2, bool bComp1, bool bComp2) {
  const int64_t lDiff = lGenomic1 - lGenomic2;
  return (lDiff < 0 ? -lDiff : lDiff) <= 1000 && bComp1 != bComp2;
}

// Only the first mate's genomic coordinate chooses the test: a positive one uses the genomic test,
// otherwise chromosome and position are used.
bool bIsReadPairConsistentlyMapped2(int64_t lGenomic1, int64_t lGenomic2, const std::string& soChr1,
                                    const std::string& soChr2, int64_t lPos1, int64_t lPos2, bool bComp1,
                                    bool bComp2) {
  if (lGenomic1 > 0) return bIsReadPairConsistentlyMapped3(lGenomic1, lGenomic2, bComp1, bComp2);
  return bIsReadPairConsistentlyMapped(soChr1, soChr2, lPos1, lPos2, bComp1, bComp2);
}

bool bOneHasIndelAndOtherDoesNot(const std::string& soCigar1, const std::string& soCigar2, bool& bFirstHasIndel) {
  bFirstHasIndel = false;
  if (soCigar1 == soCigar2) return false;
  const bool x1 = soCigar1.find_first_of("DI") != std::string::npos;
  const bool x2 = soCigar2.find_first_of("DI") != std::string::npos;
  if (x1 && !x2) {
    bFirstHasIndel = true;
    return true;
  }
  return x2 && !x1;
}

// The high-quality segment must exist (left end not -1) and span more than 40 positions. For
// example, ends 5 and 45 give 41 and true, while 5 and 44 give 40 and false.
bool bHasBigEnoughHighQualityy(const std::string& soQualities, int& n1Left, int& n1Right) {
  getQualityUnclipped(soQualities, n1Left, n1Right);
  return n1Left != -1 && n1Right - n1Left + 1 > 40;
}

void countDiscrepancies(const std::string& soRead, const std::string& soQualities, const std::string& soReference,
                        int64_t lPosition, const std::string& soCigar, int& nMismatches, bool bBwaMode,
                        bool bNsAsMismatches) {
  nMismatches = 0;
  // a read base that differs from the reference: an N (bwa's side) or a
  // base of quality '!' (the read mapper's) is not counted unless asked
  const auto bCountsAsMismatch = [&](char cRead, size_t nAt) {
    // With bNsAsMismatches every difference counts. In bwa mode no qualities are passed, so only
    // an N read base is excused there.
    if (bNsAsMismatches) return true;
    if (bBwaMode) return cRead != 'N';
    return !(nAt < soQualities.size() && soQualities[nAt] == '!');
  };
  // r indexes the read and g is the offset from lPosition; because the reference has its blank at
  // index 0, lPosition + g indexes the base directly.
  size_t r = 0;
  int64_t g = 0;
  size_t nPos = 0;
  char c;
  int n;
  while (bMoreTokens(soCigar, nPos, c, n)) {
    switch (c) {
      case 'M':
        // An M block running past the read's end is refused before any read base beyond the string
        // is used.
        if (r + (size_t)n > soRead.size())
          throwGenomeDataError("cigar " + soCigar + " is longer than its read " + soRead, szSource, 230);
        // Fast path when the whole block lies inside the reference string. For example, lPosition
        // 100 and g 0 with n 75 need a string size of at least 175.
        if (lPosition + g >= 1 && lPosition + g + n <= (int64_t)soReference.size()) {
          // all on the chromosome: only the columns that differ are looked at
          const char* pRead = soRead.data() + r;
          const char* pRef = soReference.data() + (size_t)(lPosition + g);
          for (int j = 0; j < n; ++j) {
            if (pRead[j] != pRef[j] && bCountsAsMismatch(pRead[j], r + (size_t)j)) ++nMismatches;
          }
          r += (size_t)n;
          g += n;
          break;
        }
        for (int j = 0; j < n; ++j) {
          const int64_t lRef = lPosition + g + j;
          // a reference position off the chromosome reads as N
          const char cRef = lRef >= 1 && lRef < (int64_t)soReference.size() ? soReference[(size_t)lRef] : 'N';
          const char cRead = soRead[r + (size_t)j];
          if (cRead != cRef && bCountsAsMismatch(cRead, r + (size_t)j)) ++nMismatches;
        }
        r += (size_t)n;
        g += n;
        break;
      // Soft clips and insertions consume read bases only.
      case 'S':
      case 'I': r += (size_t)n; break;
      // A deletion consumes reference positions. Outside bwa mode it also consumes read, so the
      // read string is expected to hold one column for each deleted base.
      case 'D':
        g += n;
        if (!bBwaMode) r += (size_t)n;
        break;
      // Any other operation letter fails an assertion.
      default: throwFailedAssertion(szSource, 250, "false");
    }
  }
}

// The genomic coordinate becomes a chromosome and position first; a coordinate in no table range
// fails in genomicToChrAndChrPos. Bases of quality '!' are excused.
void countTarvexMismatches(int64_t lGenomic, const std::string& soPaddedRead, const std::string& soPaddedQualities,
                           const std::string& soCigar, int& nMismatches) {
  std::string soChromosome;
  int64_t lPosition = 0;
  genomicToChrAndChrPos(lGenomic, soChromosome, lPosition);
  countDiscrepancies(soPaddedRead, soPaddedQualities, soGetChromosomeBases(soChromosome), lPosition, soCigar,
                     nMismatches, false);
}

// bwa mode with no qualities: N bases are excused, and deletions consume no read.
void countBwaMismatches(const std::string& soReadBases, const std::string& soChromosome, int64_t lPosition,
                        const std::string& soCigar, int& nMismatches) {
  countDiscrepancies(soReadBases, "", soGetChromosomeBases(soChromosome), lPosition, soCigar, nMismatches, true);
}

// As countBwaMismatches, but every difference counts, N included.
void countBwaMismatchesNsAsMismatches(const std::string& soReadBases, const std::string& soChromosome,
                                      int64_t lPosition, const std::string& soCigar, int& nMismatches) {
  countDiscrepancies(soReadBases, "", soGetChromosomeBases(soChromosome), lPosition, soCigar, nMismatches, true,
                     true);
}

namespace {
// Tabs become blanks and runs of blanks shrink to one, so the words of a SAM line print separated
// by single blanks.
std::string soBlanksMadeOne(const std::string& so) {
  std::string soOut;
  for (char c : so) {
    if (c == '\t') c = ' ';
    if (c == ' ' && !soOut.empty() && soOut.back() == ' ') continue;
    soOut += c;
  }
  return soOut;
}
}  // namespace

// soClippedCigar and bHasBigEnoughHighQuality are set even when nothing is printed. A read with no
// high-quality segment, or one of 40 positions or fewer, gets an empty clipped CIGAR and returns
// early.
void printJustBwaOrJustTarvex(bool bBwaSide, const std::string& soSamLine, const std::string& soTarvexLine,
                              int64_t lUnclippedStart, int64_t lGenomic, const std::string& soCigar,
                              const std::string& soBases, const std::string& soQualities, char cBwaCategory,
                              char cTarvexCategory, bool bComplemented, std::string& soClippedCigar,
                              bool& bHasBigEnoughHighQuality, bool bPrintAlignments) {
  int H = -1, K = -1;
  getQualityUnclipped(soQualities, H, K);
  if (H == -1 || K - H + 1 <= 40) {
    bHasBigEnoughHighQuality = false;
    soClippedCigar.clear();
    return;
  }
  bHasBigEnoughHighQuality = true;
  soClippedCigar = soGetQualityClippedNewCigar(H, K, soCigar);
  if (!bPrintAlignments) return;
  int nLeft = 0, nRight = 0;
  getClipping(soCigar, nLeft, nRight);
  // A is one past the left clipping and B is the quality length less the right clipping, as
  // getClipping reports them.
  const int A = nLeft + 1, B = (int)soQualities.size() - nRight;
  std::string soRead, soGenome;
  convertToIndelStrings(soCigar, soBases, lUnclippedStart, lGenomic, soRead, soGenome);
  const std::string soRepeats = soGetRepeats(soRead, soGenome);
  int n1, n2, n3, n4;
  getEditDistance(soRead, soGenome, A, B, true, H, K, n1, n2, n3, n4);
  const char* szCategory = pGetCigarCategory(nGetCigarCategory(soClippedCigar));
  // Checks the 76 positions from the unclipped start, both ends inclusive.
  const char cExomic = cHitHasExomic(lUnclippedStart, lUnclippedStart + 75);
  // With 100000 as the second value, the digit depends only on n1 + n2.
  if (bBwaSide)
    std::fprintf(pMapperOut(), "%s_unmap_%c_%c_b_B_%c_%cu bwa: ", szCategory, cBwaCategory, cTarvexCategory,
                cGetMinHighQualityEditDistance(n1 + n2, 100000), cExomic);
  else
    std::fprintf(pMapperOut(), "unmap_%s_%c_%c_t_T_%c_u%c tvx: ", szCategory, cBwaCategory, cTarvexCategory,
                cGetMinHighQualityEditDistance(n1 + n2, 100000), cExomic);
  std::fprintf(pMapperOut(), "%s=>%s %d %d %d %d %s s:%d\n", soCigar.c_str(), soClippedCigar.c_str(), n2, n1, n4, n3,
              soRepeats.c_str(), bComplemented ? 1 : 0);
  // A block of question marks stands for the other mapper's alignment: it comes before the read
  // mapper's lines and after bwa's.
  if (!bBwaSide) std::fprintf(pMapperOut(), "?????????????????????\n?????????????????????\n\n");
  printAlignedStringsWithClippingAndQuality(soRead, soGenome, A, B, H, K, pMapperOut());
  if (bBwaSide) std::fprintf(pMapperOut(), "?????????????????????\n?????????????????????\n\n");
  // An empty SAM line prints nothing; the pair line is always printed.
  const std::string soSam = soBlanksMadeOne(soSamLine);
  if (!soSam.empty()) std::fprintf(pMapperOut(), "%s\n", soSam.c_str());
  std::fprintf(pMapperOut(), "%s\n", soTarvexLine.c_str());
}
