/*
 * Converts between CIGAR strings and padded read/genome strings, and measures both forms. Token
 * walks through bMoreTokens drive the CIGAR functions. convertToIndelStrings and
 * convertToFakeIndelStrings turn a CIGAR into padded strings, and soGetCigarFromIndelStrings turns
 * such strings back into a CIGAR. Clipping is read by getClipping and getUnclipped, applied to
 * strings by clipUsingUnclippedReadPositions and modifyClipping, and applied to a CIGAR by
 * soGetQualityClippedNewCigar. getEditDistance bins mismatches and indel runs by read position,
 * soGetRepeats summarizes indel repeats, and the print functions show aligned strings side by
 * side.
 */
#include "cigarStrings.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "genomeFiles.h"
#include "mapperReference.h"
#include "vek_exception.h"

namespace {

// The source name that the assertions and data errors raised here report.
const char szSource[] = "compareTarvex";

// No read is anywhere near this long; a CIGAR that asks for more columns is
// refused before the strings are built.
const int64_t lMaxColumns = 1000000;

// Raises the failed assertion for two alignment strings of different length, reporting nLine as
// its place.
[[noreturn]] void failSameLength(int nLine) {
  throwFailedAssertion(szSource, nLine, "soReadBasesWithIndels.length() == soGenoBasesWithIndels.length()");
}

// Appends nLength in decimal followed by c, building the text backwards from the end of a 16-byte
// buffer; for example, 76 and 'M' become "76M". Ten digits, a sign and the letter always fit.
void appendRun(std::string& soCigar, int nLength, char c) {
  char a[16];
  int n = 16;
  a[--n] = c;
  // Negating in unsigned arithmetic keeps the most negative int from overflowing.
  unsigned int u = nLength < 0 ? 0u - (unsigned int)nLength : (unsigned int)nLength;
  do {
    a[--n] = (char)('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (nLength < 0) a[--n] = '-';
  soCigar.append(a + n, (size_t)(16 - n));
}

// '*' is 42, that is 33 + 9, so this holds for a quality of at least 10: '+' is high, '*' is not.
bool bHighQuality(char c) { return (unsigned char)c > '*'; }

// Position 0 and positions past the end both read as 'N', so soBases[0] is never returned.
char cReferenceBase(const std::string& soBases, int64_t lPosition) {
  if (lPosition < 1 || lPosition >= (int64_t)soBases.size()) return 'N';
  return soBases[(size_t)lPosition];
}

// Which bin of getEditDistance.
int& binOf(bool bInside, bool bHigh, int& n1, int& n2, int& n3, int& n4) {
  // Bin 1 is outside and high, bin 2 inside and high, bin 3 outside and low, bin 4 inside and low.
  if (bHigh) return bInside ? n2 : n1;
  return bInside ? n4 : n3;
}

}  // namespace

// The slow path of bMoreTokens. It accumulates in 64 bits and refuses a length above lMaxColumns
// while still reading digits, so no digit run can overflow. For "12M" at 0 it gives 12 and 'M' and
// leaves nPos at 3.
bool bMoreTokensChecked(const std::string& soCigar, size_t& nPos, char& cOperation, int& nLength) {
  if (nPos >= soCigar.size()) return false;
  // Subtracting as unsigned char makes every character below '0' wrap to a large value, so one
  // comparison tests both bounds.
  auto bDigit = [](char c) { return (unsigned char)(c - '0') <= 9; };
  if (!bDigit(soCigar[nPos]))
    throw InputDataError(RWCString("cigar ") + soCigar.c_str() + " pos " + RWCString((long)nPos) +
                         " was expected to be a digit but was " + RWCString(soCigar[nPos]));
  int64_t l = 0;
  size_t n = nPos;
  for (; n < soCigar.size() && bDigit(soCigar[n]); ++n) {
    l = l * 10 + (soCigar[n] - '0');
    if (l > lMaxColumns)
      throwGenomeDataError("cigar " + soCigar + " has a length above " + std::to_string(lMaxColumns), szSource,
                           60);
  }
  // Digits reaching the end of the CIGAR with no operation letter after them.
  if (n >= soCigar.size()) throwFailedAssertion(szSource, 62, "n < soCigar.length()");
  // The cast cannot truncate, because l was kept at or below lMaxColumns.
  nLength = (int)l;
  cOperation = soCigar[n];
  nPos = n + 1;
  return true;
}

// Every letter but D counts, H and N included; for example, "10S60M2D6M" gives 76. Each token is
// at most lMaxColumns but many can add up past an int, hence the 64-bit sum and the check.
int nGetReadLengthFromCigar(const std::string& soCigar) {
  if (soCigar == "*") return 0;
  int64_t l = 0;
  size_t nPos = 0;
  char c;
  int n;
  while (bMoreTokens(soCigar, nPos, c, n))
    if (c != 'D') l += n;
  if (l > lMaxColumns) throwGenomeDataError("cigar " + soCigar + " is too long", szSource, 75);
  return (int)l;
}

// Rewrites operation letters in place. After the first token nPos - 1 is that token's letter, and
// after the full walk nLetter is the last letter; for example, "5I71M" becomes "5S71M". "*"
// returns early because the token reader would refuse it.
void convertTerminalIToS(std::string& soCigar) {
  if (soCigar.empty() || soCigar == "*") return;
  size_t nPos = 0, nLetter = 0;
  char c;
  int n;
  if (bMoreTokens(soCigar, nPos, c, n) && c == 'I') soCigar[nPos - 1] = 'S';
  nPos = 0;
  while (bMoreTokens(soCigar, nPos, c, n)) nLetter = nPos - 1;
  if (soCigar[nLetter] == 'I') soCigar[nLetter] = 'S';
}

// Parses the characters directly rather than through bMoreTokens, so nothing is refused: a letter
// without digits gets length 0, and trailing digits with no letter are dropped. "*" becomes "0*".
std::string soConvertClipping(const std::string& soCigar) {
  std::vector<int64_t> aLength;
  std::vector<char> aLetter;
  int64_t l = 0;
  for (char c : soCigar) {
    if (std::isdigit((unsigned char)c)) {
      // The cap keeps a long digit run from overflowing.
      l = std::min<int64_t>(l * 10 + (c - '0'), lMaxColumns * 10);
    } else {
      aLength.push_back(l);
      aLetter.push_back(c == 'S' ? 'M' : c);
      l = 0;
    }
  }
  // Walking from the end means an erase at n shifts only entries already visited. A run of three
  // Ms merges completely, each merge feeding the pair before it; for example, "3M2I71S" becomes
  // "3M2I71M".
  for (size_t n = aLetter.size(); n-- > 1;) {
    if (aLetter[n - 1] == 'M' && aLetter[n] == 'M') {
      aLength[n - 1] += aLength[n];
      aLength.erase(aLength.begin() + (long)n);
      aLetter.erase(aLetter.begin() + (long)n);
    }
  }
  std::string so;
  for (size_t n = 0; n < aLetter.size(); ++n) {
    so += std::to_string(aLength[n]);
    so += aLetter[n];
  }
  return so;
}

// For example, "5S71M" and "76M" compare equal.
bool bCigarsSameModuloClipping(const std::string& soCigar1, const std::string& soCigar2) {
  return soConvertClipping(soCigar1) == soConvertClipping(soCigar2);
}

// The right clip is read from the digits before a final 'S', and the left clip from the first
// token. A CIGAR that is one S token counts it on both sides. An empty CIGAR fails the assertion,
// and "*" is refused by the token reader.
void getClipping(const std::string& soCigar, int& nLeft, int& nRight) {
  nRight = 0;
  if (!soCigar.empty() && soCigar.back() == 'S') {
    size_t n = soCigar.size() - 1;
    while (n > 0 && std::isdigit((unsigned char)soCigar[n - 1])) --n;
    // The text between the last non-digit and the final 'S'.
    nRight = std::atoi(soCigar.substr(n, soCigar.size() - 1 - n).c_str());
  }
  size_t nPos = 0;
  char c;
  int nLength;
  if (!bMoreTokens(soCigar, nPos, c, nLength))
    throwFailedAssertion(szSource, 120, "bMoreTokens( soCigar, nStartPosInCigar, cState, nSizeOfState )");
  nLeft = c == 'S' ? nLength : 0;
}

// Scans inward from both ends. The backward scan needs no bound because a high character exists at
// nFirst; for example, "##AA#" gives 3 and 4.
void getQualityUnclipped(const std::string& soQualities, int& n1Left, int& n1Right) {
  n1Left = n1Right = -1;
  const size_t nSize = soQualities.size();
  size_t nFirst = 0;
  while (nFirst < nSize && !bHighQuality(soQualities[nFirst])) ++nFirst;
  if (nFirst == nSize) return;
  // nLast stops at nFirst at the latest.
  size_t nLast = nSize - 1;
  while (!bHighQuality(soQualities[nLast])) --nLast;
  n1Left = (int)nFirst + 1;
  n1Right = (int)nLast + 1;
}

void convertToFakeIndelStrings(const std::string& soCigar, std::string& soRead, std::string& soGenome) {
  size_t nPos = 0;
  char c;
  int n;
  int64_t lTotal = 0;
  while (bMoreTokens(soCigar, nPos, c, n)) lTotal += n;
  if (lTotal > lMaxColumns) throwGenomeDataError("cigar " + soCigar + " is too long", szSource, 140);
  soRead.reserve(soRead.size() + (size_t)lTotal);
  soGenome.reserve(soGenome.size() + (size_t)lTotal);
  nPos = 0;
  while (bMoreTokens(soCigar, nPos, c, n)) {
    switch (c) {
      case 'M': soRead.append((size_t)n, 'b'); soGenome.append((size_t)n, 'b'); break;
      case 'S': soRead.append((size_t)n, 's'); soGenome.append((size_t)n, 's'); break;
      case 'D': soRead.append((size_t)n, '-'); soGenome.append((size_t)n, 'b'); break;
      case 'I': soRead.append((size_t)n, 'b'); soGenome.append((size_t)n, '-'); break;
      default: break;
    }
  }
  // The size counts whatever soRead held before the call, too.
  if (soRead.size() < 76) {
    std::fprintf(pMapperOut(), "funny cigar? %s\n%s\n%s\n", soCigar.c_str(), soRead.c_str(), soGenome.c_str());
    std::fflush(pMapperOut());
    throwFailedAssertion(szSource, 160, "false");
  }
}

// Starts the reference walk at the unclipped start: for example, genomic 1005 at chromosome
// position 205 with unclipped start 1000 gives lRef 200. S consumes reference like M, so
// soft-clipped bases sit over their reference bases.
void convertToIndelStrings(const std::string& soCigar, const std::string& soReadBases, int64_t lUnclippedStart,
                           int64_t lGenomicOfFirstAlignedBase, std::string& soRead, std::string& soGenome) {
  std::string soChromosome;
  int64_t lChrPos = 0;
  genomicToChrAndChrPos(lGenomicOfFirstAlignedBase, soChromosome, lChrPos);
  const std::string& soBases = soGetChromosomeBases(soChromosome);
  int64_t lRef = lChrPos + (lUnclippedStart - lGenomicOfFirstAlignedBase);
  size_t nRead = 0;
  soRead.reserve(soRead.size() + soReadBases.size() + 10);
  soGenome.reserve(soGenome.size() + soReadBases.size() + 10);
  auto nextReadBase = [&]() {
    if (nRead >= soReadBases.size())
      throwGenomeDataError("cigar " + soCigar + " is longer than its read " + soReadBases, szSource, 175);
    return soReadBases[nRead++];
  };
  // a run of reference bases, 'N' off the chromosome
  auto appendReference = [&](int n) {
    // A run lying wholly within positions 1 to size is copied at once; otherwise base by base,
    // with 'N' off the chromosome.
    if (lRef >= 1 && lRef + n <= (int64_t)soBases.size()) {
      soGenome.append(soBases, (size_t)lRef, (size_t)n);
      lRef += n;
    } else {
      for (int k = 0; k < n; ++k) soGenome += cReferenceBase(soBases, lRef++);
    }
  };
  // When the run would pass the read's end, nextReadBase at that end throws the "longer than its
  // read" error. Read bases left after the last token are not appended.
  auto appendRead = [&](int n) {
    if (nRead + (size_t)n > soReadBases.size()) {
      nRead = soReadBases.size();
      nextReadBase();  // the read is too short
    }
    soRead.append(soReadBases, nRead, (size_t)n);
    nRead += (size_t)n;
  };
  size_t nPos = 0;
  char c;
  int n;
  while (bMoreTokens(soCigar, nPos, c, n)) {
    // A zero-length token is skipped before the switch, so even an unknown letter passes when its
    // length is 0.
    if (n <= 0) continue;
    switch (c) {
      case 'M':
      case 'S':
        appendReference(n);
        appendRead(n);
        break;
      case 'D':
        appendReference(n);
        soRead.append((size_t)n, '-');
        break;
      case 'I':
        soGenome.append((size_t)n, '-');
        appendRead(n);
        break;
      default: throwFailedAssertion(szSource, 195, "false");
    }
  }
}

// A column with 's' on only one side counts as M, and a column padded on both sides fails. Empty
// strings give "0M". For example, read "ssbb-b" over genome "ssbbbb" gives "2S2M1D1M".
std::string soGetCigarFromIndelStrings(const std::string& soRead, const std::string& soGenome) {
  if (soRead.size() != soGenome.size()) failSameLength(200);
  std::string soCigar;
  char cRun = 'M';
  int nRun = 0;
  for (size_t n = 0; n < soRead.size(); ++n) {
    const char r = soRead[n], g = soGenome[n];
    char cState;
    if (r == 's' && g == 's') cState = 'S';
    else if (r != '-' && g != '-') cState = 'M';
    else if (r != '-') cState = 'I';
    else if (g != '-') cState = 'D';
    else throwFailedAssertion(szSource, 212, "false");
    if (nRun > 0 && cState != cRun) {
      appendRun(soCigar, nRun, cRun);
      nRun = 0;
    }
    cRun = cState;
    ++nRun;
  }
  appendRun(soCigar, nRun, cRun);
  return soCigar;
}

void clipUsingUnclippedReadPositions(std::string& soRead, std::string& soGenome, int n1First, int n1Last) {
  // the read count only grows along the columns, so the columns kept, those
  // whose count is from n1First to n1Last, are one stretch
  const size_t nColumns = std::min(soRead.size(), soGenome.size());
  // Both bounds default to the end, so a read that never reaches n1First leaves nothing.
  size_t nFirst = nColumns, nEnd = nColumns;
  int nCount = 0;
  for (size_t n = 0; n < nColumns; ++n) {
    if (soRead[n] != '-') ++nCount;
    // Pad columns right after read position n1Last are kept until the next read character ends the
    // stretch.
    if (nCount > n1Last) {
      nEnd = n;
      break;
    }
    if (nCount >= n1First && nFirst == nColumns) nFirst = n;
  }
  // For example, read "bb-bb" with 2 and 3 gives counts 1, 2, 2, 3, 4, so nFirst is 1 and nEnd is
  // 4, keeping "b-b".
  if (nFirst >= nEnd) {
    soRead.clear();
    soGenome.clear();
    return;
  }
  soRead.erase(nEnd);
  soRead.erase(0, nFirst);
  soGenome.erase(nEnd);
  soGenome.erase(0, nFirst);
}

std::string soGetQualityClippedNewCigar(int n1First, int n1Last, const std::string& soCigar) {
  // The CIGAR of the columns whose read position is from n1First to
  // n1Last, as the alignment strings of the CIGAR would give it, walked on
  // the CIGAR itself. A CIGAR of fewer than 76 columns, or one too long, is
  // refused by making those strings.
  size_t nPos = 0;
  char c;
  int n;
  int64_t lTotal = 0, lColumns = 0;
  while (bMoreTokens(soCigar, nPos, c, n)) {
    lTotal += n;
    // lColumns counts only the letters convertToFakeIndelStrings turns into columns, matching its
    // 76-column test; lTotal counts all letters, matching its length refusal.
    if (c == 'M' || c == 'S' || c == 'D' || c == 'I') lColumns += n;
  }
  if (lTotal > lMaxColumns || lColumns < 76) {
    std::string soRead, soGenome;
    convertToFakeIndelStrings(soCigar, soRead, soGenome);
    clipUsingUnclippedReadPositions(soRead, soGenome, n1First, n1Last);
    return soGetCigarFromIndelStrings(soRead, soGenome);
  }
  // a whole token at a time: the columns of a token that are kept are one
  // stretch, those whose read position is from n1First to n1Last
  std::string soNew;
  char cRun = 'M';
  int64_t lRun = 0, lCount = 0;  // lCount: the read positions passed
  nPos = 0;
  while (bMoreTokens(soCigar, nPos, c, n)) {
    if (c != 'M' && c != 'S' && c != 'D' && c != 'I') continue;
    if (n <= 0) continue;
    int64_t lKept = 0;
    bool bPastTheLast = false;
    if (c != 'D') {
      // The token covers read positions lCount + 1 to lCount + n; kept is its overlap with n1First
      // to n1Last. For example, "10S66M" with 11 and 76 keeps 0 of the S and 66 of the M, giving
      // "66M".
      const int64_t lFirst = std::max<int64_t>(lCount + 1, n1First);
      const int64_t lLast = std::min<int64_t>(lCount + n, n1Last);
      lKept = std::max<int64_t>(0, lLast - lFirst + 1);
      bPastTheLast = lCount + n > n1Last;
      lCount += n;
    } else {
      // a deletion takes no read position
      if (lCount > n1Last) break;
      // A deletion lies after read position lCount, so it is kept when that position is in range,
      // as clipUsingUnclippedReadPositions keeps its pad columns.
      lKept = lCount < n1First ? 0 : n;
    }
    if (lKept > 0) {
      if (lRun > 0 && c != cRun) {
        appendRun(soNew, (int)lRun, cRun);
        lRun = 0;
      }
      cRun = c;
      lRun += lKept;
    }
    if (bPastTheLast) break;
  }
  // Nothing kept gives "0M".
  appendRun(soNew, (int)lRun, cRun);
  return soNew;
}

void getEditDistance(const std::string& soRead, const std::string& soGenome, int n1UnclippedLeft,
                     int n1UnclippedRight, bool bUseHighQuality, int n1HighQualityLeft, int n1HighQualityRight,
                     int& nBin1, int& nBin2, int& nBin3, int& nBin4) {
  if (soRead.size() != soGenome.size()) failSameLength(250);
  nBin1 = nBin2 = nBin3 = nBin4 = 0;
  const int A = n1UnclippedLeft, B = n1UnclippedRight, H = n1HighQualityLeft, K = n1HighQualityRight;
  // one walk over the columns counts the mismatches and the runs of pads in
  // the read (deletions) and in the genome (insertions); one column more,
  // of no pad, ends a run at the end
  const size_t nSize = soRead.size();
  const char* pRead = soRead.data();
  const char* pGenome = soGenome.data();
  // No pad on either side means every column is a read position, so only mismatches need counting.
  if (!std::memchr(pRead, '-', nSize) && !std::memchr(pGenome, '-', nSize)) {
    // no pads: column n is read position n + 1, and only mismatches count
    for (size_t n = 0; n < nSize; ++n) {
      if (pRead[n] == pGenome[n]) continue;
      const int p = (int)n + 1;
      ++binOf(A <= p && p <= B, bUseHighQuality && H <= p && p <= K, nBin1, nBin2, nBin3, nBin4);
    }
    return;
  }
  int p = 0, sDeletion = 0, sInsertion = 0;
  bool bInDeletion = false, bInInsertion = false;
  for (size_t n = 0; n <= nSize; ++n) {
    const char r = n < nSize ? pRead[n] : 'b', g = n < nSize ? pGenome[n] : 'b';
    if (r != '-') ++p;
    if (r != g && r != '-' && g != '-')
      ++binOf(A <= p && p <= B, bUseHighQuality && H <= p && p <= K, nBin1, nBin2, nBin3, nBin4);
    // A deletion spans the read position of the base before it: read "bb--bb" starts the run at p
    // 2 and ends it with e 2. An insertion spans its inserted bases: genome "bb--b" under five
    // read bases gives 3 to 4. A run counts by whether that span overlaps the ranges.
    if (r == '-') {
      if (!bInDeletion) {
        bInDeletion = true;
        sDeletion = p;
      }
    } else if (bInDeletion) {
      bInDeletion = false;
      const int e = p - 1;
      ++binOf(sDeletion <= B && A <= e, bUseHighQuality && sDeletion <= K && H <= e, nBin1, nBin2, nBin3, nBin4);
    }
    if (g == '-') {
      if (!bInInsertion) {
        bInInsertion = true;
        sInsertion = p;
      }
    } else if (bInInsertion) {
      bInInsertion = false;
      const int e = p - 1;
      ++binOf(sInsertion <= B && A <= e, bUseHighQuality && sInsertion <= K && H <= e, nBin1, nBin2, nBin3,
              nBin4);
    }
  }
}

// Each run of pads at columns n to g takes its unit from soUnits at those columns, then counts
// copies of the unit in soSearched just after the run, starting at 1 for the unit itself. For
// example, genome "ACACACGT" under read "AC--ACGT" gives unit "AC", one copy more at 4, and so
// "2,2".
void getRepeatsInStrings(const std::string& soScanned, const std::string& soUnits, const std::string& soSearched,
                         std::string& soSummary) {
  const size_t nLength = soScanned.size();
  size_t n = 0;
  while (n < nLength) {
    if (soScanned[n] != '-') {
      ++n;
      continue;
    }
    size_t g = n;
    while (g + 1 < nLength && soScanned[g + 1] == '-') ++g;
    const size_t l = g - n + 1;
    const std::string soUnit = soUnits.substr(n, l);
    int nCopies = 1;
    // The search stays within both strings.
    for (size_t nStart = g + 1; nStart + l <= soUnits.size() && nStart + l <= soSearched.size(); nStart += l) {
      if (soSearched.compare(nStart, l, soUnit) != 0) break;
      ++nCopies;
    }
    // The summary starts as "(", so a separator goes only between entries.
    if (soSummary.size() > 1) soSummary += ';';
    soSummary += std::to_string(l) + "," + std::to_string(nCopies);
    n = g + 1;
  }
}

// Deletions first (pads in the read, units from the genome), then insertions (pads in the genome,
// units from the read), both searched in the genome.
std::string soGetRepeats(const std::string& soRead, const std::string& soGenome) {
  if (soRead.size() != soGenome.size()) failSameLength(300);
  std::string soSummary = "(";
  getRepeatsInStrings(soRead, soGenome, soGenome, soSummary);
  getRepeatsInStrings(soGenome, soRead, soGenome, soSummary);
  if (soSummary == "(") return "(0,0)";
  return soSummary + ")";
}

bool bIsAnyBaseMappedToSameGenomic(const std::string& soCigar1, int64_t lUnclippedStart1,
                                   const std::string& soCigar2, int64_t lUnclippedStart2,
                                   const std::string& soReadBases) {
  // working strings that keep their room from call to call, one set a thread
  thread_local std::string soRead1, soGenome1, soRead2, soGenome2;
  // The strings are appended to and checked by size, so the previous call's contents must go
  // first.
  for (std::string* p : {&soRead1, &soGenome1, &soRead2, &soGenome2}) p->clear();
  convertToFakeIndelStrings(soCigar1, soRead1, soGenome1);
  convertToFakeIndelStrings(soCigar2, soRead2, soGenome2);
  // Starting one before makes the first genome character, an 's' included, fall on the unclipped
  // start; an inserted base keeps the position of the genome character before it.
  int64_t l1 = lUnclippedStart1 - 1, l2 = lUnclippedStart2 - 1;
  size_t n1 = 0, n2 = 0;
  // advances to the column of the next read character, counting genome characters passed
  auto advance = [](const std::string& soRead, const std::string& soGenome, size_t& nColumn, int64_t& l) {
    while (nColumn < soRead.size()) {
      const size_t n = nColumn++;
      if (soGenome[n] != '-') ++l;
      if (soRead[n] != '-') return true;
    }
    return false;
  };
  // Compares the genomic positions of both alignments' read bases in step, returning at the first
  // position they share.
  for (size_t i = 0; i < soReadBases.size(); ++i) {
    if (!advance(soRead1, soGenome1, n1, l1) || !advance(soRead2, soGenome2, n2, l2)) return false;
    if (l1 == l2) return true;
  }
  return false;
}

void printAlignedStrings(const std::string& so1, const std::string& so2, FILE* pOut) {
  std::fprintf(pOut, "%s\n%s\n", so1.c_str(), so2.c_str());
  for (size_t n = 0; n < so1.size() || n < so2.size(); ++n)
    std::fputc(n < so1.size() && n < so2.size() && so1[n] == so2[n] ? ' ' : 'x', pOut);
  std::fputc('\n', pOut);
}

namespace {
// Read positions outside A to B are lowercased. A differing column is marked 'X' inside H to K
// when bQuality is set, and 'x' otherwise.
void printClipped(const std::string& soRead, const std::string& soGenome, int A, int B, bool bQuality, int H, int K,
                  FILE* pOut) {
  if (soRead.size() != soGenome.size())
    throwFailedAssertion(szSource, 370, "soReadBases.length() == soGenoBases.length()");
  std::string soShown = soRead, soDiff(soRead.size(), ' ');
  int p = 0;
  for (size_t n = 0; n < soRead.size(); ++n) {
    if (soRead[n] != '-') ++p;
    if (p < A || p > B) soShown[n] = (char)std::tolower((unsigned char)soShown[n]);
    if (soRead[n] != soGenome[n]) soDiff[n] = bQuality && H <= p && p <= K ? 'X' : 'x';
  }
  std::fprintf(pOut, "%s\n%s\n%s\n", soShown.c_str(), soGenome.c_str(), soDiff.c_str());
}
}  // namespace

void printAlignedStringsWithClipping(const std::string& soRead, const std::string& soGenome, int n1UnclippedLeft,
                                     int n1UnclippedRight, FILE* pOut) {
  printClipped(soRead, soGenome, n1UnclippedLeft, n1UnclippedRight, false, 0, 0, pOut);
}

void printAlignedStringsWithClippingAndQuality(const std::string& soRead, const std::string& soGenome,
                                               int n1UnclippedLeft, int n1UnclippedRight, int n1HighQualityLeft,
                                               int n1HighQualityRight, FILE* pOut) {
  printClipped(soRead, soGenome, n1UnclippedLeft, n1UnclippedRight, true, n1HighQualityLeft, n1HighQualityRight,
               pOut);
}

// n1Left is the read count at the first column with a genome character. The backward loop counts
// read characters through the last such column, and n1Right is the read's position there. For
// example, read "bbbbb" over genome "-bbb-", with five read characters, gives 2 and 5 - 2 + 1 = 4.
void getUnclipped(const std::string& soRead, const std::string& soGenome, int& n1Left, int& n1Right) {
  if (soRead.size() != soGenome.size()) failSameLength(420);
  int nCount = 0;
  for (size_t n = 0; n < soRead.size(); ++n) {
    if (soRead[n] != '-') ++nCount;
    if (soGenome[n] != '-') {
      n1Left = nCount;
      break;
    }
  }
  const int nReadCharacters = nGetNumberOfNonPads(soRead);
  nCount = 0;
  for (size_t n = soRead.size(); n-- > 0;) {
    if (soRead[n] != '-') ++nCount;
    if (soGenome[n] != '-') break;
  }
  n1Right = nReadCharacters - nCount + 1;
}

// The first token sets n1Left only when it is M or S. After the loop c and n hold the last token,
// whose S length is taken off the right. For example, "5S66M5S" gives 6 and 71.
void getUnclipped(const std::string& soCigar, int& n1Left, int& n1Right) {
  size_t nPos = 0;
  char c = 0;
  int n = 0, nTotal = 0;
  bool bFirst = true;
  while (bMoreTokens(soCigar, nPos, c, n)) {
    if (bFirst) {
      if (c == 'M') n1Left = 1;
      else if (c == 'S') n1Left = n + 1;
      bFirst = false;
    }
    if (c != 'D') nTotal += n;
  }
  n1Right = c == 'S' ? nTotal - n : nTotal;
  if (nTotal != 76) throwFailedAssertion(szSource, 450, "nBasesInRead == 76");
}

// nFirst is the column of read character nLeft + 1, and nLast that of nRight + 1 counted from the
// end. For example, five matched bases with 1 and 1 give columns 1 and 3, and genome "-bbb-".
void modifyClipping(std::string& soRead, std::string& soGenome, int nLeft, int nRight) {
  if (soRead.size() != soGenome.size()) failSameLength(455);
  const long nLength = (long)soRead.size();
  long nFirst = 0, nLast = nLength - 1;
  if (nLeft > 0) {
    nFirst = -1;
    int nCount = 0;
    for (long n = 0; n < nLength; ++n)
      if (soRead[(size_t)n] != '-' && ++nCount == nLeft + 1) {
        nFirst = n;
        break;
      }
  }
  if (nRight > 0) {
    nLast = -1;
    int nCount = 0;
    for (long n = nLength; n-- > 0;)
      if (soRead[(size_t)n] != '-' && ++nCount == nRight + 1) {
        nLast = n;
        break;
      }
  }
  // Fails when a count runs past the read or the two ends cross.
  if (!(0 <= nFirst && nFirst <= nLast && nLast < nLength)) {
    std::printf("soReadBasesWithIndels, soGenoBasesWithIndels\n%s\n%s\nnNewClippedLeft = %d\nnNewClippedRight = %d\n"
                "n0UnclippedLeft = %ld\nn0UnclippedRight= %ld\n",
                soRead.c_str(), soGenome.c_str(), nLeft, nRight, nFirst, nLast);
    std::fflush(stdout);
    throwFailedAssertion(szSource, 480, "false");
  }
  for (long n = 0; n < nLength; ++n)
    if (n < nFirst || n > nLast) soGenome[(size_t)n] = '-';
  // Columns padded on both sides, deletions now outside the clip, are removed; the backward walk
  // keeps the remaining indexes valid.
  for (long n = nLength; n-- > 0;) {
    if (soRead[(size_t)n] == '-' && soGenome[(size_t)n] == '-') {
      soRead.erase((size_t)n, 1);
      soGenome.erase((size_t)n, 1);
    }
  }
}
