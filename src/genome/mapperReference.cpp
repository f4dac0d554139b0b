/*
 * Holds the process-wide reference tables of the mapper comparison in anonymous-namespace vectors.
 * loadHumanGenome reads one FASTA sequence from each listed file into a list sorted by name.
 * setUpConversionTable reads the chromosome table, which turns a chromosome and a 1-based position
 * into a running genomic coordinate. loadExomicRegions then converts each region to a widened
 * genomic range through that table, so the table must be set up first. Most lookups binary-search
 * the sorted vectors, while genomicToChrAndChrPos scans the table rows in name order.
 */
#include "mapperReference.h"

#include <algorithm>
#include <cstring>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>
#include <sys/stat.h>

#include "genomeFiles.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "compareTarvex";

// One loaded FASTA sequence. The leading blank makes soBases[i] the base at 1-based position i, so
// the string is one longer than the number of bases.
struct oneChromosome {
  std::string soName;
  std::string soBases;  // blank, then the bases
};

// One chromosome table row: the genomic coordinates of the chromosome's first and last base, both
// inclusive.
struct convertChromosome {
  std::string soName;
  int64_t lFirst = 0;
  int64_t lLast = 0;
};

// One widened exomic region in genomic coordinates, inclusive at both ends; loadExomicRegions sets
// both fields of every region it stores.
struct exomicRegion {
  int64_t lFirst = -666;
  int64_t lLast = -666;
};

std::vector<oneChromosome> aChromosomes;            // sorted by name
std::vector<convertChromosome> aConvertChromosomes;  // sorted by name
std::vector<exomicRegion> aExomicRegion;             // sorted by first coordinate
// the table's ranges sorted by first coordinate, each with the greatest last
// coordinate of it and the ranges before it
std::vector<std::pair<int64_t, int64_t>> aRangesByFirst;

// A stable sort keeps duplicate names in load order, so pFindByName's lower_bound finds the first
// one loaded.
template <class T>
void sortByName(std::vector<T>& a) {
  std::stable_sort(a.begin(), a.end(), [](const T& x, const T& y) { return x.soName < y.soName; });
}

// Binary search, valid only on a vector already sorted by sortByName. It returns null unless some
// element has exactly that name, and the pointer is valid until the vector changes.
template <class T>
const T* pFindByName(const std::vector<T>& a, const std::string& soName) {
  auto it = std::lower_bound(a.begin(), a.end(), soName,
                             [](const T& x, const std::string& so) { return x.soName < so; });
  if (it == a.end() || it->soName != soName) return nullptr;
  return &*it;
}

// A whole decimal number (optional sign), nothing else.
bool bParseInt64(const std::string& so, int64_t& l) {
  if (so.empty()) return false;
  errno = 0;
  char* pEnd = nullptr;
  const long long ll = std::strtoll(so.c_str(), &pEnd, 10);
  // strtoll skips leading white space itself, so a leading blank is refused separately. errno
  // catches overflow and *pEnd catches trailing characters. For example, "12" and "-3" parse,
  // while "", " 12" and "12x" give false.
  if (errno != 0 || pEnd == so.c_str() || *pEnd != '\0' || std::isspace((unsigned char)so[0])) return false;
  l = ll;
  return true;
}

}  // namespace

// Needed before a second run in one process, because every loader appends to its vector.
void resetMapperReference() {
  aChromosomes.clear();
  aConvertChromosomes.clear();
  aRangesByFirst.clear();
  aExomicRegion.clear();
}

// Each listed file is opened, read and closed in turn. The catch blocks close whatever is open
// before rethrowing, and the chromosomes are sorted only after every file has been read.
void loadHumanGenome(const std::string& soFileOfFiles) {
  if (soFileOfFiles.empty())
    throwGenomeDataError("You must specify -referenceFOF (reference fof) on the command line", szSource, 60);
  FILE* pFof = pOpenOrThrow(soFileOfFiles, "r", szSource, 64);
  std::string soFile, soLine;
  try {
    while (bReadWholeLine(pFof, soFile)) {
      stripTrailingWhitespace(soFile);
      if (soFile.empty()) continue;  // a blank line names no file
      FILE* pChr = pOpenOrThrow(soFile, "r", szSource, 74);
      std::fprintf(stderr, "reading %s\n", soFile.c_str());
      std::fflush(stderr);
      try {
        if (!bReadWholeLine(pChr, soLine))
          throwGenomeDataError("the reference file " + soFile + " (named by the reference file of files " +
                                   soFileOfFiles + ") is empty",
                               szSource, 80);
        if (soLine.empty() || soLine[0] != '>')
          throwGenomeDataError("line 1 of the reference file " + soFile +
                                   " is not a FASTA header line >name: each reference file holds one sequence",
                               szSource, 81);
        oneChromosome chr;
        // The name is the whole header after '>' with trailing white space removed, so inner words
        // of the header stay in the name.
        chr.soName = soLine.substr(1);
        stripTrailingWhitespace(chr.soName);
        struct stat st;
        // Reserving about the file size avoids repeated reallocation while lines are appended;
        // when fstat fails, the reserve is simply skipped.
        if (fstat(fileno(pChr), &st) == 0 && st.st_size > 0) chr.soBases.reserve((size_t)st.st_size + 10);
        chr.soBases = " ";
        while (bReadWholeLine(pChr, soLine)) {
          stripTrailingWhitespace(soLine);
          // a second sequence would otherwise be taken for bases of the first
          if (!soLine.empty() && soLine[0] == '>')
            throwGenomeDataError("the reference file " + soFile + " holds more than one sequence: " + soLine,
                                 szSource, 95);
          chr.soBases += soLine;
        }
        // Upper-casing lets lower-case bases in the file compare equal to upper-case read bases
        // when mismatches are counted.
        for (char& c : chr.soBases) c = (char)std::toupper((unsigned char)c);
        aChromosomes.push_back(std::move(chr));
      } catch (...) {
        std::fclose(pChr);
        throw;
      }
      std::fclose(pChr);
    }
  } catch (...) {
    std::fclose(pFof);
    throw;
  }
  std::fclose(pFof);
  // Sorting here makes soGetChromosomeBases's binary search valid.
  sortByName(aChromosomes);
}

// Returns a reference into aChromosomes, which stays valid until that vector is changed by a reset
// or another load.
const std::string& soGetChromosomeBases(const std::string& soName) {
  const oneChromosome* p = pFindByName(aChromosomes, soName);
  if (!p)
    throwGenomeDataError("chromosome " + soName +
                             " is in the read mapper's chromosome table, but no reference file holds its bases",
                         szSource, 120);
  return p->soBases;
}

// Only the first run of consecutive '>' lines is read: lines before it are skipped, and the first
// other line after it ends the reading. For example, ">chr2  COORDS:1001-2000" gives chr2 with
// first 1001 and last 2000.
void setUpConversionTable(const std::string& soMapperFile) {
  FILE* pFile = pOpenOrThrow(soMapperFile, "r", szSource, 130);
  std::string soLine;
  bool bInTable = false;
  try {
    while (bReadWholeLine(pFile, soLine)) {
      if (soLine.empty() || soLine[0] != '>') {
        if (bInTable) break;
        continue;
      }
      bInTable = true;
      // ">name  COORDS:first-last"
      const std::vector<std::string> aWords = aSplitWords(soLine.substr(1));
      convertChromosome row;
      // compare(0, 7, ...) on a shorter word compares only what is there, so a word shorter than
      // the prefix fails the test.
      bool bOk = aWords.size() == 2 && aWords[1].compare(0, 7, "COORDS:") == 0;
      if (bOk) {
        row.soName = aWords[0];
        const std::string soRange = aWords[1].substr(7);
        // The search starts at index 1 so that a minus sign in front of the first number is not
        // taken for the separating dash.
        const size_t nDash = soRange.find('-', 1);
        bOk = nDash != std::string::npos && bParseInt64(soRange.substr(0, nDash), row.lFirst) &&
              bParseInt64(soRange.substr(nDash + 1), row.lLast);
      }
      if (!bOk)
        throwGenomeDataError("the chromosome table line " + soLine + " of " + soMapperFile +
                                 " is not of the form >name  COORDS:first-last",
                             szSource, 150);
      aConvertChromosomes.push_back(row);
    }
  } catch (...) {
    std::fclose(pFile);
    throw;
  }
  std::fclose(pFile);
  // A file without table lines (an empty one too) gives an empty table: a
  // chromosome that a line or a region names is then not found in it.
  sortByName(aConvertChromosomes);
  // Each pair's second becomes the greatest last coordinate up to that pair, so one lookup
  // suffices even when ranges overlap. For example, (1,100),(50,60),(200,300) become
  // (1,100),(50,100),(200,300).
  aRangesByFirst.clear();
  for (const convertChromosome& row : aConvertChromosomes) aRangesByFirst.emplace_back(row.lFirst, row.lLast);
  std::sort(aRangesByFirst.begin(), aRangesByFirst.end());
  for (size_t n = 1; n < aRangesByFirst.size(); ++n)
    aRangesByFirst[n].second = std::max(aRangesByFirst[n].second, aRangesByFirst[n - 1].second);
}

int nNumberOfTableChromosomes() { return (int)aConvertChromosomes.size(); }

// The position is 1-based, and last - first + 1 is the chromosome's last position. With first 1001
// and last 2000, position 1000 gives 2000, while position 1001 gives false.
bool bFindGenomic(const std::string& soChromosome, int64_t lPosition, int64_t& lGenomic) {
  const convertChromosome* p = pFindByName(aConvertChromosomes, soChromosome);
  if (!p || lPosition > p->lLast - p->lFirst + 1) return false;
  lGenomic = p->lFirst + lPosition - 1;
  return true;
}

// With ranges (1,100),(200,300): 150 finds (1,100) and gives false because 150 > 100; 250 gives
// true; 0 finds no range at or before it and gives false.
bool bIsOnTableChromosome(int64_t lGenomic) {
  if (aConvertChromosomes.empty()) return true;
  // the last range starting at or before the coordinate, and those before it
  // in case ranges overlap
  auto it = std::upper_bound(aRangesByFirst.begin(), aRangesByFirst.end(), lGenomic,
                             [](int64_t l, const std::pair<int64_t, int64_t>& r) { return l < r.first; });
  return it != aRangesByFirst.begin() && lGenomic <= (it - 1)->second;
}

// Unlike bFindGenomic, the position is not checked against the chromosome's range.
int64_t lGetGenomic(const std::string& soChromosome, int64_t lPosition) {
  const convertChromosome* p = pFindByName(aConvertChromosomes, soChromosome);
  if (!p) throwGenomeDataError("couldn't find chromosome " + soChromosome, szSource, 170);
  return p->lFirst + lPosition - 1;
}

// With overlapping ranges, the first row in name order that holds the coordinate wins.
void genomicToChrAndChrPos(int64_t lGenomic, std::string& soChromosome, int64_t& lPosition) {
  for (const convertChromosome& row : aConvertChromosomes) {
    if (row.lFirst <= lGenomic && lGenomic <= row.lLast) {
      soChromosome = row.soName;
      lPosition = lGenomic - row.lFirst + 1;
      return;
    }
  }
  throwGenomeDataError("genomicToChrAndChrPos with lGenomic = " + std::to_string(lGenomic) +
                           " but couldn't find chromosome/chr pos",
                       szSource, 185);
}

// '-' is the pad character, so the result is the length of the string without its pads.
int nGetNumberOfNonPads(const std::string& so) {
  // most alignments have no pads: one sweep finds that
  if (!std::memchr(so.data(), '-', so.size())) return (int)so.size();
  return (int)std::count_if(so.begin(), so.end(), [](char c) { return c != '-'; });
}

void loadExomicRegions(const std::string& soFile) {
  if (soFile.empty())
    throwGenomeDataError("You must specify -exomicRegionsFile (file) on the command line", szSource, 195);
  FILE* pFile = pOpenOrThrow(soFile, "r", szSource, 197);
  std::string soLine;
  long nLine = 0;
  try {
    while (bReadWholeLine(pFile, soLine)) {
      ++nLine;
      stripTrailingWhitespace(soLine);
      if (soLine.empty()) continue;  // a blank line (at the end, say) holds no region
      // Every refusal names the line number, the file and the line; the throw leaves the loop, and
      // the catch below closes the file.
      auto refuse = [&](const std::string& soWhat, int nSourceLine) {
        throwGenomeDataError("line " + std::to_string(nLine) + " of the exomic regions file " + soFile + ": " +
                                 soLine + " " + soWhat,
                             szSource, nSourceLine);
      };
      const size_t nColon = soLine.find(':');
      if (nColon == std::string::npos) refuse("is not a region of the form chromosome:first-last", 205);
      const std::string soName = soLine.substr(0, nColon);
      const std::string soRange = soLine.substr(nColon + 1);
      const size_t nDash = soRange.find('-', 1);
      int64_t l1 = 0, l2 = 0;
      if (nDash == std::string::npos || !bParseInt64(soRange.substr(0, nDash), l1) ||
          !bParseInt64(soRange.substr(nDash + 1), l2))
        refuse("is not a region of the form chromosome:first-last", 212);
      if (l2 < l1) refuse("ends before it starts", 214);
      // a chromosome the table does not know ends the run with the lookup's own message
      const int64_t lBefore = lGetGenomic(soName, 1) - 1;
      exomicRegion r;
      // Both ends are widened by 50. For example, a chromosome whose first coordinate is 1001 and
      // the region chr:100-200 give lBefore 1000 and the range 1050 to 1250.
      r.lFirst = l1 + lBefore - 50;
      r.lLast = l2 + lBefore + 50;
      aExomicRegion.push_back(r);
    }
  } catch (...) {
    std::fclose(pFile);
    throw;
  }
  std::fclose(pFile);
  // a file without regions is an exome of nothing: every lookup says 'n'
  std::stable_sort(aExomicRegion.begin(), aExomicRegion.end(),
                   [](const exomicRegion& a, const exomicRegion& b) { return a.lFirst < b.lFirst; });
}

int nNumberOfExomicRegions() { return (int)aExomicRegion.size(); }

// Starting at the chosen region, the loop checks each region that starts at or before lLast and
// returns at the first overlap. Later regions start after lLast and cannot overlap. With region
// 1050-1250, the hit 1200-1275 overlaps on 1200-1250, which is 51 positions and gives 'x', while
// the hit 1220-1300 overlaps on 31 positions and gives 's'.
char cHitHasExomic(int64_t lFirst, int64_t lLast) {
  // the last region starting at or before lFirst, else the first region
  auto it = std::upper_bound(aExomicRegion.begin(), aExomicRegion.end(), lFirst,
                             [](int64_t l, const exomicRegion& r) { return l < r.lFirst; });
  // Stepping back one takes in the region that starts before lFirst but may still reach it.
  if (it != aExomicRegion.begin()) --it;
  for (; it != aExomicRegion.end() && it->lFirst <= lLast; ++it) {
    const int64_t lMax = std::max(it->lFirst, lFirst);
    const int64_t lMin = std::min(it->lLast, lLast);
    if (lMax <= lMin) return lMin - lMax + 1 > 50 ? 'x' : 's';
  }
  return 'n';
}
