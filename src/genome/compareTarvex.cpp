#include "compareTarvex.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

#include "cigarStrings.h"
#include "genomeFiles.h"
#include "mapperLines.h"
#include "mapperReference.h"
#include "orderedBatches.h"
#include "pairCategories.h"
#include "printTime.h"
#include "safeOutputFile.h"
#include "soAddCommas.h"
#include "soGetDateTime.h"
#include "sortedLines.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"
#include "workedAheadFailure.h"

namespace {

const char szSource[] = "compareTarvex";
const char szInconsistentTarvex[] = "inconsistent_high_tarvex.txt";
const char szInconsistentBwa[] = "inconsistent_high_bwa.txt";
const char szJustBwa[] = "just_bwa.samout";
const int64_t nMaxBwaReadsIgnored = 100000;

const char szSentinel[] =
    "~~~~~ 76 zzz 999 137 76M * 0 0 GNNGAACACTTCCGAGGTCAGGAATTTAAAGATCATGCCAGGCCGCTGAAAGGCAACAATGACATTTTAAGTATAA"
    "    0!!0000///@@@@@@@=@@>A>>>@@@@@@@@@@@@@@@@@@@@@@@@==@=@@@@@=@5;272===@=>991>=";

// One read pair placed by one mapper, kept for the all-tiles pass.
struct genomicAndLine {
  int64_t lGenomic_ = 0;  // the mate with the smaller coordinate
  int64_t nLength_ = 0;
  int64_t lGenomic2_ = 0;
  int64_t nLength2_ = 0;
  bool bHighMappingScore_ = false;
  bool bConsistent_ = false;
  bool bDuplicate_ = false;
};

// The pairs of one mapper over all tiles, kept sorted by the smaller
// coordinate (pairs of equal coordinates in the order they were found) in
// a store that spills to a temporary file. Each pair is stored as a fixed
// record whose bytes sort as wanted: the coordinate made unsigned, most
// significant byte first, then the running number likewise, then the rest.
class pairStore {
 public:
  explicit pairStore(size_t nBudget) : lines_(".", nBudget) {}
  void add(const genomicAndLine& r) {
    char a[nRecordSize];
    putBigEndian(a, (uint64_t)r.lGenomic_ ^ (uint64_t(1) << 63));
    putBigEndian(a + 8, lNext_++);
    std::memcpy(a + 16, &r.lGenomic2_, 8);
    std::memcpy(a + 24, &r.nLength_, 8);
    std::memcpy(a + 32, &r.nLength2_, 8);
    a[40] = (char)((r.bHighMappingScore_ ? 1 : 0) | (r.bConsistent_ ? 2 : 0));
    lines_.add(a, nRecordSize);
  }
  void finish() { lines_.finish(); }
  // The pairs in order, one by one.
  class reader {
   public:
    explicit reader(const pairStore& store) : p_(store.lines_.pRead()) {}
    bool bNext(genomicAndLine& r) {
      if (!p_->bNext(so_)) return false;
      if (so_.size() != nRecordSize) throw ProgramLogicError(RWCString("pair record of the wrong size"));
      const char* a = so_.data();
      r.lGenomic_ = (int64_t)(lGetBigEndian(a) ^ (uint64_t(1) << 63));
      std::memcpy(&r.lGenomic2_, a + 16, 8);
      std::memcpy(&r.nLength_, a + 24, 8);
      std::memcpy(&r.nLength2_, a + 32, 8);
      r.bHighMappingScore_ = (a[40] & 1) != 0;
      r.bConsistent_ = (a[40] & 2) != 0;
      r.bDuplicate_ = false;
      return true;
    }

   private:
    std::unique_ptr<sortedLines::reader> p_;
    std::string so_;
  };

 private:
  static const size_t nRecordSize = 41;
  static void putBigEndian(char* a, uint64_t l) {
    for (int n = 7; n >= 0; --n, l >>= 8) a[n] = (char)(l & 0xff);
  }
  static uint64_t lGetBigEndian(const char* a) {
    uint64_t l = 0;
    for (int n = 0; n < 8; ++n) l = (l << 8) | (unsigned char)a[n];
    return l;
  }
  sortedLines lines_;
  uint64_t lNext_ = 0;
};

// A 151 x 151 (or 4 x 4) table of counts whose range errors name it.
class countTable {
 public:
  countTable(const char* szName, int nRows, int nColumns)
      : szName_(szName), nRows_(nRows), nColumns_(nColumns), a_((size_t)nRows * (size_t)nColumns, 0) {}
  void add(int64_t r, int64_t c) {
    if (r < 0 || r >= nRows_ || c < 0 || c >= nColumns_)
      throw RWInternalError(RWCString("RWT2DValVector ") + szName_ + " out of bounds row = " +
                            RWCString((long)r) + " column = " + RWCString((long)c) + " but dimensions are " +
                            RWCString((long)nRows_) + " x " + RWCString((long)nColumns_));
    ++a_[(size_t)r * (size_t)nColumns_ + (size_t)c];
  }
  int64_t operator()(int r, int c) const { return a_[(size_t)r * (size_t)nColumns_ + (size_t)c]; }
  void addAll(const countTable& other) {
    for (size_t n = 0; n < a_.size(); ++n) a_[n] += other.a_[n];
  }

 private:
  const char* szName_;
  int nRows_, nColumns_;
  std::vector<int64_t> a_;
};

typedef int64_t detailTable[5][5][4][4][4];

// The tallies of the mate comparison, kept apart by each thread that
// compares and summed at the end.
struct mateTallies {
  int64_t nNumberOfHighQualityReadsMappedOrNotMapped_ = 0, nMappedByBwa_ = 0,
          nNumberOfHighQualityReadsMappedByBwa_ = 0, nJustBwaHits_ = 0, nNumberOfHighQualityJustMappedByBwa_ = 0,
          nBothHits_ = 0, nNumberOfHighQualityReadsMappedByBothBwaAndTarvex_ = 0, nBothMappedToSameLocation_ = 0,
          nBothMappedButToDifferentLocations_ = 0, nSameLocationSameCigar_ = 0, nSameLocationDiffCigar_ = 0,
          nDiffLocationSameCigar_ = 0, nDiffLocationDiffCigar_ = 0, nNoHighQuality_ = 0, nMappedByTarvex_ = 0,
          nBothHitsAnotherWay_ = 0, nJustTarvexHits_ = 0;

  countTable nBwaHasIndelNotTarvex_{"nBwaHasIndelNotTarvex", 151, 151};
  countTable nBwaNoIndelTarvexIndel_{"nBwaNoIndelTarvexIndel", 151, 151};
  countTable nBwaTarvexDiffCigarsSameLocation_{"nBwaTarvexDiffCigarsSameLocation", 151, 151};
  countTable nBwaTarvexDiffLocation_{"nBwaTarvexDiffLocation", 151, 151};
  countTable nBwaAndTarvexCigarCategoriesSameLocation_{"nBwaAndTarvexCigarCategoriesSameLocation", 4, 4};
  countTable nBwaAndTarvexCigarCategoriesSameLocationNotSameCigar_{
      "nBwaAndTarvexCigarCategoriesSameLocationNotSameCigar", 4, 4};
  countTable nBwaAndTarvexCigarCategoriesSameLocationNotSameCigar2_{
      "nBwaAndTarvexCigarCategoriesSameLocationNotSameCigar2", 4, 4};
  countTable nBwaAndTarvexCigarCategoriesSameLocationSameCigar2_{
      "nBwaAndTarvexCigarCategoriesSameLocationSameCigar2", 4, 4};
  countTable nBwaAndTarvexCigarCategoriesDiffLocation_{"nBwaAndTarvexCigarCategoriesDiffLocation", 4, 4};
  int64_t anSameLocationSameCigar_[4] = {};
  int64_t nDifferentLocationsSameCigar_[4] = {};
  int64_t anSameLocationEditDistanceClass_[5][5][4] = {};
  int64_t anDiffLocationEditDistanceClass_[5][5][4] = {};
  int64_t anSameLocationDiffCigarByPairCategory_[5][5][4] = {};
  int64_t anSameLocationSameCigarByPairCategory_[5][5][4] = {};
  detailTable anSameLocationDiffCigarDetail_ = {};
  detailTable anSameLocationSameCigarDetail_ = {};
  detailTable anDiffLocationDiffCigarDetail_ = {};
  detailTable anDiffLocationSameCigarDetail_ = {};
  int64_t anLocationAgreement_[2][2][2] = {};
  int64_t anCigarsSameBeforeAndAfterConversion_[2][2] = {};

  void add(const mateTallies& o);
};

// Adds every count of b to a, of any number of dimensions.
inline void addArrays(int64_t& a, const int64_t& b) { a += b; }
template <class T, size_t N>
void addArrays(T (&a)[N], const T (&b)[N]) {
  for (size_t n = 0; n < N; ++n) addArrays(a[n], b[n]);
}

void mateTallies::add(const mateTallies& o) {
  for (int64_t mateTallies::*p :
       {&mateTallies::nNumberOfHighQualityReadsMappedOrNotMapped_, &mateTallies::nMappedByBwa_,
        &mateTallies::nNumberOfHighQualityReadsMappedByBwa_, &mateTallies::nJustBwaHits_,
        &mateTallies::nNumberOfHighQualityJustMappedByBwa_, &mateTallies::nBothHits_,
        &mateTallies::nNumberOfHighQualityReadsMappedByBothBwaAndTarvex_, &mateTallies::nBothMappedToSameLocation_,
        &mateTallies::nBothMappedButToDifferentLocations_, &mateTallies::nSameLocationSameCigar_,
        &mateTallies::nSameLocationDiffCigar_, &mateTallies::nDiffLocationSameCigar_,
        &mateTallies::nDiffLocationDiffCigar_, &mateTallies::nNoHighQuality_, &mateTallies::nMappedByTarvex_,
        &mateTallies::nBothHitsAnotherWay_, &mateTallies::nJustTarvexHits_})
    this->*p += o.*p;
  for (countTable mateTallies::*p :
       {&mateTallies::nBwaHasIndelNotTarvex_, &mateTallies::nBwaNoIndelTarvexIndel_,
        &mateTallies::nBwaTarvexDiffCigarsSameLocation_, &mateTallies::nBwaTarvexDiffLocation_,
        &mateTallies::nBwaAndTarvexCigarCategoriesSameLocation_,
        &mateTallies::nBwaAndTarvexCigarCategoriesSameLocationNotSameCigar_,
        &mateTallies::nBwaAndTarvexCigarCategoriesSameLocationNotSameCigar2_,
        &mateTallies::nBwaAndTarvexCigarCategoriesSameLocationSameCigar2_,
        &mateTallies::nBwaAndTarvexCigarCategoriesDiffLocation_})
    (this->*p).addAll(o.*p);
  addArrays(anSameLocationSameCigar_, o.anSameLocationSameCigar_);
  addArrays(nDifferentLocationsSameCigar_, o.nDifferentLocationsSameCigar_);
  addArrays(anSameLocationEditDistanceClass_, o.anSameLocationEditDistanceClass_);
  addArrays(anDiffLocationEditDistanceClass_, o.anDiffLocationEditDistanceClass_);
  addArrays(anSameLocationDiffCigarByPairCategory_, o.anSameLocationDiffCigarByPairCategory_);
  addArrays(anSameLocationSameCigarByPairCategory_, o.anSameLocationSameCigarByPairCategory_);
  addArrays(anSameLocationDiffCigarDetail_, o.anSameLocationDiffCigarDetail_);
  addArrays(anSameLocationSameCigarDetail_, o.anSameLocationSameCigarDetail_);
  addArrays(anDiffLocationDiffCigarDetail_, o.anDiffLocationDiffCigarDetail_);
  addArrays(anDiffLocationSameCigarDetail_, o.anDiffLocationSameCigarDetail_);
  addArrays(anLocationAgreement_, o.anLocationAgreement_);
  addArrays(anCigarsSameBeforeAndAfterConversion_, o.anCigarsSameBeforeAndAfterConversion_);
}

// The comparison of BWA's mates with the read mapper's, one SAM line at a
// time, with its own tallies and working strings, so that several can work
// at once.
class mateComparer : public mateTallies {
 public:
  mateComparer(bool bRelaxChecking, bool bPrintAlignments)
      : bRelaxChecking_(bRelaxChecking), bPrintAlignments_(bPrintAlignments) {}
  // One SAM line and the pair line of its name (nPairLine is its place
  // among the pair lines, -1 when there is none); the line for the file of
  // BWA's mates alone is appended to soJustBwa.
  void compareSamLine(const std::string& soSamLine, const std::string& soPairLine, long nPairLine,
                      std::string& soJustBwa);
  // Whether the last compareSamLine read its SAM line whole, even if it
  // failed after; the line as read.
  bool bSamLineRead() const { return bSamLineRead_; }
  const bwaLine& samLineRead() const { return bwa_; }
  // One pair line and the first SAM lines not less than its name (at most
  // two): its mates the read mapper placed and BWA did not.
  void comparePairLine(const std::string& soPairLine, const std::string* const* apSamLines, int nSamLines);
  // The same, with the pair line's name and which of its mates are placed
  // as the reading of its places found them, and the SAM lines' names and
  // flags as read before where apSamRead has them (not when checking is
  // relaxed). bFoundByName: the comparison of SAM lines finds this pair line
  // for its name (it does not for a second line of a name, nor for one that
  // begins with white space).
  void comparePairLine(const std::string& soPairLine, const std::string& soName, const bool abPlaced[2],
                       const std::string* const* apSamLines, const bwaLine* const* apSamRead, int nSamLines,
                       bool bFoundByName = true);
  // Whether the last pair line compared counted a mate that BWA placed too
  // although the comparison of SAM lines does not find the line: its mate is
  // then counted on this side alone.
  bool bPairLineCountedAlone() const { return bPairLineCountedAlone_; }
  // The pair line the last comparison of a SAM line read whole (its place
  // among the pair lines, -1 when none), and the line as read.
  long nPairLineRead() const { return nParsedPairLine_; }
  const tarvexPairLine& pairLineRead() const { return pair_; }

 private:
  void compareBothPlacements(const bwaLine& bwa, bool bHighQuality, const std::string& soSamLine,
                             const tarvexPairLine& pair, const tarvexMate& mate, const std::string& soPairLine);
  bool bRelaxChecking_, bPrintAlignments_;
  bwaLine bwa_;
  tarvexPairLine pair_;
  std::string soName_;
  bool bSamLineRead_ = false;
  bool bPairLineCountedAlone_ = false;
  long nParsedPairLine_ = -1;  // both mates of a read look up the same pair line
  // the alignment strings of the mate being compared, their room kept
  std::string soBwaRead_, soBwaGenome_, soTvxRead_, soTvxGenome_;
};

// Where the stores gather before they spill to temporary files.
const size_t nLineStoreBudget = 24u << 20;  // each; both fill at once
const size_t nPairStoreBudget = 16u << 20;

// A budget, or the bytes SORVEL_TEST_SORT_BUDGET gives, with which tests
// make every store spill and every pass hold few lines.
size_t nBudget(size_t nBytes) {
  const char* sz = std::getenv("SORVEL_TEST_SORT_BUDGET");
  return sz && *sz ? (size_t)std::strtoull(sz, nullptr, 10) : nBytes;
}

// What a pair line says of the pair's places.
struct pairPlaces {
  std::string soName;
  int nNumberOfMappedReads = 0;
  bool abPlaced[2] = {false, false};  // mate 1, mate 2
  genomicAndLine rec;
};

class compareRun : private mateTallies {
 public:
  void run();

 private:
  void readTarvexFile(const std::string& soPath);
  // Refuses a tile whose mates both mappers placed are counted otherwise on
  // the two sides: a read on two pair lines, or on more SAM lines than its
  // mates, named with its file and line.
  void checkBothPlacedCountsAgree();
  // Refuses two mapped SAM lines of one mate of a read (a and its line soA,
  // and the line soB after it), named with the SAM file and its lines.
  [[noreturn]] void refuseSameMateTwice(const bwaLine& a, const std::string& soA, const std::string& soB) const;
  // Refuses a line the parsers refused, named with its file and its line
  // (both lines of a mate on which the two files disagree).
  [[noreturn]] void refuseBadLine(const badMapperLine& e) const;
  // Does a step again, quietly; a line it refuses is refused with where it
  // is, any other failure goes on and reports itself.
  template <class Step>
  void redoRefusingBadLines(Step step) const;
  class samReading;
  void pairAndMatePass();
  // The places of one pair line, for its pair.
  void tarvexPlaces(const std::string& soLine, pairPlaces& r, tarvexPairLine& pair) const;
  // The same of a pair line read (whole, or its places only).
  void tarvexPlacesOf(const tarvexPairLine& pair, pairPlaces& r) const;
  void confirmPass(const pairStore& store, int64_t& nDuplicates, bool bTarvex);
  void report();
  bool bHigh(int n1, int n2) const { return n1 >= nMinimumScore_ && n2 >= nMinimumScore_; }
  void writeTo(safeOutputFile& file, const std::string& so) { file.write(so.c_str(), so.size()); }

  // settings
  int nMinimumScore_ = 20;
  bool bEliminateLibraryDuplicates_ = true;
  bool bJustTile40_ = false;
  bool bRelaxChecking_ = false;
  bool bPrintAlignments_ = true;

  std::unique_ptr<safeOutputFile> pInconsistentTarvex_, pInconsistentBwa_, pJustBwa_;
  // the tile's pair lines and SAM lines, sorted whole; the SAM lines are
  // followed by the sentinel line wherever they are read
  sortedLines aTarvexOutputLines_{".", nBudget(nLineStoreBudget)}, aBwaOutputLines_{".", nBudget(nLineStoreBudget)};
  bool bBwaLineAfterSentinel_ = false;
  // the tile's files; the first pair line whose mates the comparison of
  // SAM lines never sees, and the first read on three SAM lines or more
  std::string soTarvexPath_, soSamPath_;
  std::string soPairLineCountedAlone_, soDuplicateSamName_;
  pairStore aTarvexOutputLinesAllTilesJustPairs_{nBudget(nPairStoreBudget)},
      aBwaOutputPairsOfLinesAllTiles_{nBudget(nPairStoreBudget)};

  // tallies of the pairs
  int64_t nTotalReads_ = 0;
  int64_t nTarvexPairsOneReadNotMapped_ = 0, nTarvexConsistentlyMappedPairs_ = 0,
          nTarvexConsistentlyMappedPairsHighMappingScore_ = 0,
          nTarvexConsistentlyMappedPairsNotHighMappingScore_ = 0, nTarvexInconsistentlyMappedPairsHighMapping_ = 0,
          nTarvexInconsistentlyMappedPairsNotHighMapping_ = 0;
  int64_t nBwaMappedReads_ = 0, nBwaPairsOneReadNotMapped_ = 0, nBwaConsistentlyMappedPairs_ = 0,
          nBwaConsistentlyMappedPairsHighMappingScore_ = 0, nBwaConsistentlyMappedPairsNotHighMappingScore_ = 0,
          nBwaInconsistentlyMappedPairsHighMapping_ = 0, nBwaInconsistentlyMappedPairsNotHighMapping_ = 0;
  int64_t nBwaReadsIgnored_ = 0, nTarvexLibraryDuplicates_ = 0, nBwaLibraryDuplicates_ = 0;

};

// The lines of a file, each whole and with its line end when it had one,
// read a large block at a time and given as views into the block.
class blockLines {
 public:
  explicit blockLines(FILE* pFile) : pFile_(pFile), a_(nBlock) {}
  bool bNext(const char*& p, size_t& n) {
    while (true) {
      const char* pEnd = static_cast<const char*>(std::memchr(a_.data() + nAt_, '\n', nHeld_ - nAt_));
      if (pEnd) {
        p = a_.data() + nAt_;
        n = (size_t)(pEnd - p) + 1;
        nAt_ += n;
        return true;
      }
      if (bEnd_) {
        if (nAt_ == nHeld_) return false;
        p = a_.data() + nAt_;  // a last line without its line end
        n = nHeld_ - nAt_;
        nAt_ = nHeld_;
        return true;
      }
      // keep the start of the line and read more behind it
      std::memmove(a_.data(), a_.data() + nAt_, nHeld_ - nAt_);
      nHeld_ -= nAt_;
      nAt_ = 0;
      if (nHeld_ == a_.size()) a_.resize(a_.size() * 2);
      const size_t nRead = std::fread(a_.data() + nHeld_, 1, a_.size() - nHeld_, pFile_);
      if (nRead == 0) {
        if (std::ferror(pFile_)) throw SysRequestFailed("could not read a line", true);
        bEnd_ = true;
      }
      nHeld_ += nRead;
    }
  }

 private:
  static const size_t nBlock = 1 << 20;
  FILE* pFile_;
  std::vector<char> a_;
  size_t nAt_ = 0, nHeld_ = 0;
  bool bEnd_ = false;
};

bool bStartsWith(const std::string& so, const char* sz) { return so.compare(0, std::strlen(sz), sz) == 0; }

// The lane number of "lane<n>" at the first "lane" of the path.
int nLaneOfDirectory(const std::string& soPath) {
  const size_t nLane = soPath.find("lane");
  if (nLane == std::string::npos)
    throwGenomeDataError(
        "You have not specified both -samFile and -tvoutFile on the command line.  Please do this.  Otherwise "
        "(for multiple tiles in a lane), you must be in a subdirectory of the form lane4 (where the 4 can be "
        "some other number)",
        szSource, 520);
  int nLaneNumber = 0;
  if (std::sscanf(soPath.c_str() + nLane, "lane%d", &nLaneNumber) != 1)
    throwGenomeDataError(soPath + " but couldn't find lane%d", szSource, 525);
  return nLaneNumber;
}

std::string soTileFile(const char* szPattern, int nLane, int nTile) {
  char sz[200];
  std::snprintf(sz, sizeof sz, szPattern, nLane, nTile);
  return sz;
}

// The first word of a line, as the line parsers take it.
void firstWord(const std::string& so, std::string& soWord) {
  auto bWhite = [](char c) { return c == ' ' || (unsigned char)(c - '\t') <= (unsigned char)('\r' - '\t'); };
  size_t n = 0;
  while (n < so.size() && bWhite(so[n])) ++n;
  size_t nEnd = n;
  while (nEnd < so.size() && !bWhite(so[nEnd])) ++nEnd;
  soWord.assign(so, n, nEnd - n);
}

// The numbers, from 1, of the first nMost lines of a file that bPick takes
// (each line as the stores hold it, its line end included). Read again only
// to name the lines of a refusal.
std::vector<long> aLineNumbersIn(const std::string& soPath, const std::function<bool(const std::string&)>& bPick,
                                 size_t nMost) {
  std::vector<long> a;
  FILE* pFile = pOpenOrThrow(soPath, "r", szSource, 1290);
  try {
    blockLines lines(pFile);
    const char* pLine;
    size_t nLine;
    long nNumber = 0;
    std::string so;
    while (a.size() < nMost && lines.bNext(pLine, nLine)) {
      ++nNumber;
      so.assign(pLine, nLine);
      if (bPick(so)) a.push_back(nNumber);
    }
  } catch (...) {
    std::fclose(pFile);
    throw;
  }
  std::fclose(pFile);
  return a;
}

const char szEachReadOnce[] =
    ".  Each read must be on one pair line and on at most two SAM lines, one for each mate (without secondary or "
    "supplementary records)";

// A pair line of which the read mapper placed neither mate: it writes
// lines only of pairs it placed.
[[noreturn]] void refuseNeitherMatePlaced(const std::string& soLine, const pairPlaces& r) {
  throw badMapperLine("the pair line of read " + r.soName +
                          " places neither mate (both positions are 0), but the read mapper writes only pairs of "
                          "which it placed a mate",
                      "", soLine, 740);
}

std::string soTabsToBlanks(const std::string& so) {
  std::string soOut;
  for (char c : so) {
    if (c == '\t') c = ' ';
    if (c == ' ' && !soOut.empty() && soOut.back() == ' ') continue;
    soOut += c;
  }
  return soOut;
}

// Printed text held in an unnamed file in the run's directory (made on the
// first text and removed from the directory at once) until it is copied out.
class heldOutput {
 public:
  heldOutput() {}
  ~heldOutput() {
    if (pFile_) std::fclose(pFile_);
  }
  heldOutput(const heldOutput&) = delete;
  heldOutput& operator=(const heldOutput&) = delete;
  void write(const std::string& so) {
    if (so.empty()) return;
    if (!pFile_) {
      std::string soTemplate = "./.sorvelHeldXXXXXX";
      const int nFile = mkstemp(&soTemplate[0]);
      if (nFile < 0) throw SysRequestFailed(RWCString(("could not make a temporary file " + soTemplate).c_str()), true);
      ::unlink(soTemplate.c_str());
      pFile_ = fdopen(nFile, "w+");
      if (!pFile_) {
        ::close(nFile);
        throw SysRequestFailed("could not open a temporary file", true);
      }
    }
    if (std::fwrite(so.data(), 1, so.size(), pFile_) != so.size())
      throw SysRequestFailed("could not write a temporary file", true);
  }
  void copyTo(FILE* pOut) {
    if (!pFile_) return;
    if (std::fflush(pFile_) != 0 || std::fseek(pFile_, 0, SEEK_SET) != 0)
      throw SysRequestFailed("could not write a temporary file", true);
    std::vector<char> a(1 << 20);
    size_t n;
    while ((n = std::fread(a.data(), 1, a.size(), pFile_)) > 0) std::fwrite(a.data(), 1, n, pOut);
    if (std::ferror(pFile_)) throw SysRequestFailed("could not read a temporary file", true);
  }

 private:
  FILE* pFile_ = nullptr;
};

// The SAM file is read into its store on a thread of its own while the pair
// lines are read; what the reading prints is printed afterwards, as if it
// had followed the pair lines.
class compareRun::samReading {
 public:
  samReading(compareRun& run, const std::string& soPath) : run_(run), soPath_(soPath) {
    thread_ = std::thread([this]() { readAhead(); });
  }
  ~samReading() {
    bAbandon_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // Prints what the reading printed. A reading or sorting that failed on
  // the thread, which works quietly, is done again here, where a failure
  // reports itself and is thrown; done, the run goes on.
  void finish() {
    thread_.join();
    std::fprintf(stderr, "opening sam file %s\n", soPath_.c_str());
    std::fflush(stderr);
    const bool bRedo = pReadError_ || pSortError_;
    if (bRedo) {
      run_.aBwaOutputLines_.clear();
      run_.bBwaLineAfterSentinel_ = false;
      lCount_ = 0;
      readLines();
    }
    std::fprintf(stderr, "there were %ld bwa lines--now rereading\n", lCount_);
    std::fflush(stderr);
    std::fprintf(stderr, "about to sort bwa lines\n");
    std::fflush(stderr);
    if (bRedo) run_.aBwaOutputLines_.finish();
    printTime("done sorting bwa lines");
    std::printf("%s bwa lines (not all hits)\n", soAddCommas((long)run_.aBwaOutputLines_.size()).data());
    std::fflush(stdout);
    printTime("done checking tarvex lines are sorted, now reading through them");
  }

 private:
  void readAhead() {
    workingAheadInThisThread quiet;
    try {
      readLines();
    } catch (...) {
      pReadError_ = std::current_exception();
      return;
    }
    if (bAbandon_) return;
    try {
      run_.aBwaOutputLines_.finish();
    } catch (...) {
      pSortError_ = std::current_exception();
    }
  }
  void readLines() {
    FILE* pFile = pOpenOrThrow(soPath_, "r", szSource, 700);
    try {
      // the lines are counted as they are read, in one pass
      blockLines lines(pFile);
      const char* pLine;
      size_t nLine;
      long nLineNumber = 0;
      while (!bAbandon_ && lines.bNext(pLine, nLine)) {
        ++nLineNumber;
        if (pLine[0] == '@') continue;
        ++lCount_;
        bool bOfAMate = false;
        std::string soBad;
        {
          workingAheadInThisThread quiet;
          try {
            bOfAMate = bBwaLineHasFwdOrRevNotBoth(pLine, nLine);
          } catch (const badMapperLine& e) {
            soBad = e.soWhat_;
          }
        }
        if (!soBad.empty())
          throwGenomeDataError("line " + std::to_string(nLineNumber) + " of the SAM file " + soPath_ + ": " + soBad,
                               szSource, 705);
        if (!bOfAMate) continue;
        run_.aBwaOutputLines_.add(pLine, nLine);
        // only a line beginning with '~' or a later byte can sort after the sentinel
        if ((unsigned char)pLine[0] >= (unsigned char)'~' && std::string(pLine, nLine) > szSentinel)
          run_.bBwaLineAfterSentinel_ = true;
      }
    } catch (...) {
      std::fclose(pFile);
      throw;
    }
    std::fclose(pFile);
  }
  compareRun& run_;
  std::string soPath_;
  std::thread thread_;
  std::atomic<bool> bAbandon_{false};
  long lCount_ = 0;
  std::exception_ptr pReadError_, pSortError_;
};

void compareRun::run() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  std::string soMapperFile, soSamFile, soFof, soExomic;
  if (pCP) {
    nMinimumScore_ = pCP->nMinimumTarvexMappingScore_;
    bEliminateLibraryDuplicates_ = pCP->bEliminateLibraryDuplicates_;
    bJustTile40_ = pCP->bJustTile40_;
    bRelaxChecking_ = pCP->bTarvexVsBwaRelaxChecking_;
    bPrintAlignments_ = pCP->bTarvexVsBwaPrintAlignments_;
    soMapperFile = pCP->filMapperOutputFile_.data();
    soSamFile = pCP->filSamFile_.data();
    soFof = pCP->filHumanGenomeFOF_.data();
    soExomic = pCP->filExomicRegions_.data();
    std::printf("%s\n", pCP->soCommandLine_.data());
  } else {
    std::printf("\n");
  }
  std::printf("run time: %s\n", soGetDateTime(1).data());
  std::printf("sorvel version %s\n", SorVel::szGetSorvelVersion());
  if (soExomic.empty())
    throwGenomeDataError("You must specify -exomicRegionsFile (file) on the command line", szSource, 560);
  resetMapperReference();
  resetNumberOfPairs();
  loadHumanGenome(soFof);

  const bool bLaneLayout = soMapperFile.empty();
  int nFirstTile = 1, nLastTile = 1, nLane = 0;
  if (bLaneLayout) {
    nFirstTile = bJustTile40_ ? 40 : 1;
    nLastTile = bJustTile40_ ? 40 : 120;
  }
  std::fprintf(stderr, "nMaxTile = %d\n", nLastTile);
  if (bLaneLayout) {
    const std::string soDirectory = std::filesystem::current_path().string();
    std::printf("directory: %s\n", soDirectory.c_str());
    nLane = nLaneOfDirectory(soDirectory);
  }
  // the chromosome table of the lane's own mapper output
  setUpConversionTable(bLaneLayout ? soTileFile("s_%d_12_export.txt_tile%d.tvout", nLane, 40) : soMapperFile);
  loadExomicRegions(soExomic);

  // written beside their targets, which they replace once the report is complete
  pInconsistentTarvex_ = pOpenOutputOrThrow(szInconsistentTarvex, szSource, 390);
  pInconsistentBwa_ = pOpenOutputOrThrow(szInconsistentBwa, szSource, 391);
  pJustBwa_ = pOpenOutputOrThrow(szJustBwa, szSource, 392);

  for (int nTile = nFirstTile; nTile <= nLastTile; ++nTile) {
    std::fprintf(stderr, "processing tile %d\n", nTile);
    soDuplicateSamName_.clear();
    aTarvexOutputLines_.clear();
    aBwaOutputLines_.clear();
    bBwaLineAfterSentinel_ = false;
    soSamPath_ = bLaneLayout ? soTileFile("s_%d__export.txt_tile%d.sam", nLane, nTile) : soSamFile;
    soTarvexPath_ = bLaneLayout ? soTileFile("s_%d_12_export.txt_tile%d.tvout", nLane, nTile) : soMapperFile;
    {
      samReading sam(*this, soSamPath_);
      readTarvexFile(soTarvexPath_);
      sam.finish();
    }
    // both mappers' pairs are gathered and their mates compared in one pass
    pairAndMatePass();
    checkBothPlacedCountsAgree();
    // the tile's lines are done with: their memory is not kept for the rest
    aTarvexOutputLines_.clear();
    aBwaOutputLines_.clear();
  }

  std::fprintf(stderr, "sorting tarvex and bwa lines...\n");
  std::fflush(stderr);
  aTarvexOutputLinesAllTilesJustPairs_.finish();
  std::fprintf(stderr, "done sorting tarvex\nsorting bwa\n");
  std::fflush(stderr);
  aBwaOutputPairsOfLinesAllTiles_.finish();
  std::fprintf(stderr, "done sorting \n");
  std::fflush(stderr);
  confirmPass(aTarvexOutputLinesAllTilesJustPairs_, nTarvexLibraryDuplicates_, true);
  std::fprintf(stderr, "done with tarvex...now working on bwa\n");
  std::fflush(stderr);
  confirmPass(aBwaOutputPairsOfLinesAllTiles_, nBwaLibraryDuplicates_, false);
  report();
}

void compareRun::checkBothPlacedCountsAgree() {
  auto bOfRead = [](const std::string& soName) {
    return [soName](const std::string& so) {
      std::string soWord;
      firstWord(so, soWord);
      return soWord == soName;
    };
  };
  if (!soPairLineCountedAlone_.empty()) {
    // a pair line that the SAM lines of its read do not look up: another
    // line of the read is before it, or it begins with white space
    std::string soName;
    firstWord(soPairLineCountedAlone_, soName);
    const std::vector<long> a = aLineNumbersIn(soTarvexPath_, bOfRead(soName), 2);
    std::string so;
    if (a.size() == 2)
      so = "line " + std::to_string(a[1]) + " of the read mapper's file " + soTarvexPath_ + ": read " + soName +
           " is on more than one pair line (also on line " + std::to_string(a[0]) + ")";
    else if (a.size() == 1)
      so = "line " + std::to_string(a[0]) + " of the read mapper's file " + soTarvexPath_ + ": the pair line of read " +
           soName + " begins with white space, so that BWA's SAM lines of the read are not compared with it";
    else
      so = "the read mapper's file " + soTarvexPath_ + ": read " + soName + " is on more than one pair line";
    throwGenomeDataError(so + szEachReadOnce, szSource, 1200);
  }
  if (nBothHits_ == nBothHitsAnotherWay_) return;
  std::string so = "BWA's SAM lines and the read mapper's pair lines disagree on how many mates both placed (" +
                   std::to_string(nBothHits_) + " and " + std::to_string(nBothHitsAnotherWay_) + ")";
  if (!soDuplicateSamName_.empty()) {
    const std::vector<long> a = aLineNumbersIn(
        soSamPath_, [&](const std::string& soLine) { return soLine[0] != '@' && bOfRead(soDuplicateSamName_)(soLine); },
        3);
    if (a.size() == 3)
      throwGenomeDataError("line " + std::to_string(a[2]) + " of the SAM file " + soSamPath_ + ": read " +
                               soDuplicateSamName_ + " is on more than two SAM lines (also on lines " +
                               std::to_string(a[0]) + " and " + std::to_string(a[1]) + ")" + szEachReadOnce,
                           szSource, 1200);
    so += ": read " + soDuplicateSamName_ + " is on more than two SAM lines of " + soSamPath_;
  } else {
    so += " in " + soTarvexPath_ + " and " + soSamPath_;
  }
  throwGenomeDataError(so + szEachReadOnce, szSource, 1200);
}

void compareRun::refuseSameMateTwice(const bwaLine& a, const std::string& soA, const std::string& soB) const {
  const std::vector<long> aLines =
      aLineNumbersIn(soSamPath_, [&](const std::string& so) { return so == soA || so == soB; }, 2);
  std::string so = "read " + a.soReadName + " has two mapped SAM lines of mate " + std::to_string(a.nMate);
  if (aLines.size() == 2)
    so = "line " + std::to_string(aLines[1]) + " of the SAM file " + soSamPath_ + ": " + so + " (the other on line " +
         std::to_string(aLines[0]) + ")";
  else
    so = "the SAM file " + soSamPath_ + ": " + so;
  throwGenomeDataError(so + szEachReadOnce, szSource, 805);
}

void compareRun::refuseBadLine(const badMapperLine& e) const {
  auto where = [](const std::string& soPath, const std::string& soLine, const char* szFile) {
    const std::vector<long> a = aLineNumbersIn(soPath, [&](const std::string& so) { return so == soLine; }, 1);
    return (a.empty() ? std::string() : "line " + std::to_string(a[0]) + " of ") + szFile + soPath;
  };
  std::string soWhere;
  if (!e.soSamLine_.empty()) soWhere = where(soSamPath_, e.soSamLine_, "the SAM file ");
  if (!e.soPairLine_.empty())
    soWhere += (soWhere.empty() ? "" : " and ") + where(soTarvexPath_, e.soPairLine_, "the read mapper's file ");
  throwGenomeDataError(soWhere + ": " + e.soWhat_, szSource, 1210);
}

template <class Step>
void compareRun::redoRefusingBadLines(Step step) const {
  std::unique_ptr<badMapperLine> pBad;
  std::exception_ptr pOther;
  {
    workingAheadInThisThread quiet;
    try {
      step();
    } catch (const badMapperLine& e) {
      pBad.reset(new badMapperLine(e));
    } catch (...) {
      pOther = std::current_exception();
    }
  }
  if (pBad) refuseBadLine(*pBad);
  if (pOther) rethrowWorkedAheadFailure(pOther);
}

void compareRun::readTarvexFile(const std::string& soPath) {
  std::fprintf(stderr, "opening tarvex file %s\n", soPath.c_str());
  std::fflush(stderr);
  FILE* pFile = pOpenOrThrow(soPath, "r", szSource, 640);
  std::string soLine;
  blockLines lines(pFile);
  const char* pLine;
  size_t nLine;
  long nLineNumber = 0;
  auto refuse = [&](const std::string& soWhat, int nSourceLine) {
    throwGenomeDataError("line " + std::to_string(nLineNumber) + " of the read mapper's file " + soPath + ": " + soWhat,
                         szSource, nSourceLine);
  };
  try {
    bool bEnd = false;
    while (!bEnd) {
      bool bFoundEntries = false, bFoundStartAlignments = false;
      int nAnnounced = 0, nTokens = 0;
      while (true) {
        if (!lines.bNext(pLine, nLine)) {
          bEnd = true;
          break;
        }
        ++nLineNumber;
        if (pLine[0] != 'S') continue;
        soLine.assign(pLine, nLine);
        if (bStartsWith(soLine, "START_ALIGNMENTS")) {
          bFoundStartAlignments = true;
          nTokens = std::sscanf(soLine.c_str(), "START_ALIGNMENTS %d", &nAnnounced);
          break;
        }
        long lReads = 0;
        if (std::sscanf(soLine.c_str(), "Sequence file: %*s %*d entries, %ld reads", &lReads) == 1) {
          nTotalReads_ += lReads;
          bFoundEntries = true;
        }
      }
      if (bEnd) break;
      if (!bFoundEntries)
        refuse("START_ALIGNMENTS without a line \"Sequence file: (file) (n) entries, (n) reads\" before it: each "
               "block of pair lines follows the line that counts its reads",
               665);
      if (!bFoundStartAlignments) throwFailedAssertion(szSource, 666, "bFoundStartAlignments");
      if (nTokens != 1) refuse("START_ALIGNMENTS is not followed by the number of pair lines", 667);
      while (true) {
        if (!lines.bNext(pLine, nLine)) {
          bEnd = true;
          break;
        }
        ++nLineNumber;
        if (nLine >= 14 && std::memcmp(pLine, "END_ALIGNMENTS", 14) == 0) break;
        aTarvexOutputLines_.add(pLine, nLine);
      }
      std::fprintf(stderr, "finished a START_ALIGNMENTS/END_ALIGNMENTS block and aTarvexOutputLines is now %ld\n",
                   (long)aTarvexOutputLines_.size());
    }
  } catch (...) {
    std::fclose(pFile);
    throw;
  }
  // the end of the file ends the reading, also before any block (a tile
  // the mapper placed nothing of)
  std::fclose(pFile);
  std::fprintf(stderr, "about to sort tarvex lines\n");
  std::fflush(stderr);
  aTarvexOutputLines_.finish();
  std::fprintf(stderr, "done sorting tarvex lines\n");
  std::fflush(stderr);
  std::printf("%s tarvex hits\n", soAddCommas((long)aTarvexOutputLines_.size()).data());
  std::fflush(stdout);
}

// Moves the cursor to the first line not less than the name and gives its
// index when its first word is the name, else -1. (When every line is less
// than the name, none begins with it.)
long nFindLineOfName(sharedSortedLines::cursor& lines, const std::string& soName) {
  lines.seek(soName);
  if (!lines.bHas(0)) return -1;
  // the line's text up to its first white space is the name: it begins
  // with the name (which has none), followed by white space or nothing
  const std::string& so = lines.line(0);
  const size_t n = soName.size();
  if (so.size() < n || so.compare(0, n, soName) != 0) return -1;
  if (so.size() > n && std::strchr(" \t\r\n\v\f", so[n]) == nullptr) return -1;
  if (so.size() > n && so[n] == '\0') return -1;
  return lines.nIndex();
}

// What is printed to a stream in memory, taken as text when it is closed.
class memoryStream {
 public:
  memoryStream() {
    p_ = open_memstream(&sz_, &n_);
    if (!p_) throw SysRequestFailed("could not make a stream in memory", true);
  }
  ~memoryStream() {
    if (p_) std::fclose(p_);
    std::free(sz_);
  }
  FILE* pFile() const { return p_; }
  void takeText(std::string& so) {
    std::fclose(p_);
    p_ = nullptr;
    so.assign(sz_, n_);
  }

 private:
  FILE* p_ = nullptr;
  char* sz_ = nullptr;
  size_t n_ = 0;
};

// What a worker prints, into memory while that is wanted.
class printedIntoMemory {
 public:
  explicit printedIntoMemory(bool bWanted) {
    if (!bWanted) return;
    pOut_.reset(new memoryStream());
    pMessages_.reset(new memoryStream());
  }
  // What is printed from here on goes here.
  void use() { setMapperStreams(pOut_->pFile(), pMessages_->pFile()); }
  ~printedIntoMemory() {
    if (pOut_) setMapperStreams(nullptr, nullptr);
  }
  printedIntoMemory(const printedIntoMemory&) = delete;
  printedIntoMemory& operator=(const printedIntoMemory&) = delete;
  long lOut() const { return std::ftell(pOut_->pFile()); }
  // What was printed (nothing when it was not wanted).
  void take(std::string& soOut, std::string& soMessages) {
    soOut.clear();
    soMessages.clear();
    if (!pOut_) return;
    setMapperStreams(nullptr, nullptr);
    pOut_->takeText(soOut);
    pMessages_->takeText(soMessages);
    pOut_.reset();
    pMessages_.reset();
  }

 private:
  std::unique_ptr<memoryStream> pOut_, pMessages_;
};

void mateComparer::compareSamLine(const std::string& soSamLine, const std::string& soPairLine, long nPairLine,
                                  std::string& soJustBwa) {
  bwaLine& bwa = bwa_;
  tarvexPairLine& pair = pair_;
  bSamLineRead_ = false;
  parseBwaLine(soSamLine, bwa, true);
  bSamLineRead_ = true;
  int nLeft, nRight;
  const bool bHighQuality = bHasBigEnoughHighQualityy(bwa.soQualities, nLeft, nRight);
  if (bHighQuality) ++nNumberOfHighQualityReadsMappedOrNotMapped_;
  if (!bwa.bMapped) return;
  if (bRelaxChecking_ && bwa.lUnclippedStart < 1) return;
  ++nMappedByBwa_;
  if (bHighQuality) ++nNumberOfHighQualityReadsMappedByBwa_;
  std::string soClipped;
  bool bBigEnough = false;
  if (nPairLine < 0) {
    ++nJustBwaHits_;
    soJustBwa += soSamLine;
    printJustBwaOrJustTarvex(true, soSamLine, "?tarvex line?", bwa.lUnclippedStart, bwa.lGenomic, bwa.soCigar,
                             bwa.soBases, bwa.soQualities, bwa.cPairCategory, 'u', bwa.bComplemented, soClipped,
                             bBigEnough, bPrintAlignments_);
    if (bBigEnough) ++nNumberOfHighQualityJustMappedByBwa_;
    return;
  }
  if (nPairLine != nParsedPairLine_) {
    nParsedPairLine_ = -1;
    parseTarvexLine(soPairLine, pair);
    nParsedPairLine_ = nPairLine;
  }
  const tarvexMate& mate = pair.aMate[bwa.nMate == 1 ? 0 : 1];
  if (!(mate.lGenomic > 0 || mate.lChrPos > 0)) {
    ++nJustBwaHits_;
    soJustBwa += soSamLine;
    printJustBwaOrJustTarvex(
        true, soSamLine,
        soGetTarvexLineWithChromosomePositions(soPairLine, pair.aMate[0].lGenomic, pair.aMate[1].lGenomic),
        bwa.lUnclippedStart, bwa.lGenomic, bwa.soCigar, bwa.soBases, bwa.soQualities, bwa.cPairCategory,
        mate.cPairCategory, bwa.bComplemented, soClipped, bBigEnough, bPrintAlignments_);
    if (bBigEnough != bHighQuality) throwFailedAssertion(szSource, 880, "bHasBigEnoughHighQuality == bHighQuality");
    if (bBigEnough) ++nNumberOfHighQualityJustMappedByBwa_;
    return;
  }
  ++nBothHits_;
  compareBothPlacements(bwa, bHighQuality, soSamLine, pair, mate, soPairLine);
}

void mateComparer::compareBothPlacements(const bwaLine& bwa, bool bHighQuality, const std::string& soSamLine,
                                       const tarvexPairLine& pair, const tarvexMate& mate,
                                       const std::string& soPairLine) {
  readAlignments myRA(bwa.soBases, mate.soRead, bwa.soQualities, mate.soQualities, bwa.soCigar, mate.soCigar,
                      bwa.lGenomic, mate.lGenomic, bwa.lUnclippedStart, mate.lUnclippedStart, soSamLine, soPairLine,
                      bwa.bComplemented, mate.bComplemented, bRelaxChecking_);
  if (myRA.bHasBigEnoughHighQuality_) ++nNumberOfHighQualityReadsMappedByBothBwaAndTarvex_;
  if (bHighQuality != myRA.bHasBigEnoughHighQuality_)
    throwFailedAssertion(szSource, 900, "bHighQuality == myRA.bHasBigEnoughHighQuality_");

  std::string& soBwaRead = soBwaRead_;
  std::string& soBwaGenome = soBwaGenome_;
  std::string& soTvxRead = soTvxRead_;
  std::string& soTvxGenome = soTvxGenome_;
  for (std::string* p : {&soBwaRead, &soBwaGenome, &soTvxRead, &soTvxGenome}) p->clear();
  convertToIndelStrings(bwa.soCigar, bwa.soBases, bwa.lUnclippedStart, bwa.lGenomic, soBwaRead, soBwaGenome);
  convertToIndelStrings(mate.soCigar, mate.soRead, mate.lUnclippedStart, mate.lGenomic, soTvxRead, soTvxGenome);
  int b1, b2, b3, b4, t1, t2, t3, t4;
  getEditDistance(soBwaRead, soBwaGenome, myRA.n1BwaUnclippedLeft_, myRA.n1BwaUnclippedRight_, myRA.bHasHighQuality_,
                  myRA.n1HighQualityLeftBwa_, myRA.n1HighQualityRightBwa_, b1, b2, b3, b4);
  getEditDistance(soTvxRead, soTvxGenome, myRA.n1TvxUnclippedLeft_, myRA.n1TvxUnclippedRight_, myRA.bHasHighQuality_,
                  myRA.n1HighQualityLeftTvx_, myRA.n1HighQualityRightTvx_, t1, t2, t3, t4);
  const int nAllClass = nGetEditDistanceSubscript(b1 + b2 + b3 + b4, t1 + t2 + t3 + t4);
  const int nHighClass = nGetEditDistanceSubscript(b1 + b2, t1 + t2);

  int nTarvexMismatches = 0, nBwaMismatches = 0;
  countTarvexMismatches(mate.lGenomic, mate.soPaddedRead, mate.soPaddedQualities, mate.soCigar, nTarvexMismatches);
  countBwaMismatches(bwa.soBases, bwa.soChromosome, bwa.lPosition, bwa.soCigar, nBwaMismatches);

  bool bBwaHasIndel = false;
  if (bOneHasIndelAndOtherDoesNot(bwa.soCigar, mate.soCigar, bBwaHasIndel))
    (bBwaHasIndel ? nBwaHasIndelNotTarvex_ : nBwaNoIndelTarvexIndel_).add(nBwaMismatches, nTarvexMismatches);

  const bool bSameLocation = bIsAnyBaseMappedToSameGenomic(bwa.soCigar, bwa.lUnclippedStart, mate.soCigar,
                                                           mate.lUnclippedStart, bwa.soBases);
  const int64_t lBases = (int64_t)bwa.soBases.size();
  const bool bOverlap = mate.lUnclippedStart + lBases >= bwa.lUnclippedStart &&
                        bwa.lUnclippedStart + lBases >= mate.lUnclippedStart;
  const bool bSameStart = bwa.lUnclippedStart == mate.lUnclippedStart;
  ++anLocationAgreement_[bSameLocation][bOverlap][bSameStart];

  const int nBwaCat = nGetCigarCategory(bwa.soCigar), nTvxCat = nGetCigarCategory(mate.soCigar);
  const bool bSameCigar = bwa.soCigar == mate.soCigar;
  const int nBwaPair = nGetInsertCategorySubscript(bwa.cPairCategory);
  const int nTvxPair = nGetInsertCategorySubscript(mate.cPairCategory);
  auto clippedCategories = [&](int& nB, int& nT) {
    nB = nGetCigarCategory(myRA.soNewBwaCigar_);
    nT = nGetCigarCategory(myRA.soNewTvxCigar_);
  };
  auto printDisagreement = [&](const char* szMarker) {
    const int nHqBwa = b1 + b2, nHqTvx = t1 + t2;
    // the repeats around the pads, wanted only here
    const std::string soBwaRepeats = soGetRepeats(soBwaRead, soBwaGenome);
    const std::string soTvxRepeats = soGetRepeats(soTvxRead, soTvxGenome);
    FILE* pOut = pMapperOut();
    std::fprintf(pOut, "%s_%s_%c_%c_%c%s%c_%c%c bwa: %s=>%s %d+%d+%d+%d %s s:%d tvx: %s=>%s %d+%d+%d+%d %s s:%d\n",
                pGetCigarCategory(nGetCigarCategory(myRA.soNewBwaCigar_)),
                pGetCigarCategory(nGetCigarCategory(myRA.soNewTvxCigar_)), bwa.cPairCategory, mate.cPairCategory,
                cGetEditDistanceChar(nHqBwa, nHqTvx), szMarker, cGetMinHighQualityEditDistance(nHqBwa, nHqTvx),
                cHitHasExomic(bwa.lUnclippedStart, bwa.lUnclippedStart + 75),
                cHitHasExomic(mate.lUnclippedStart, mate.lUnclippedStart + 75), bwa.soCigar.c_str(),
                myRA.soNewBwaCigar_.c_str(), b2, b1, b4, b3, soBwaRepeats.c_str(), bwa.bComplemented ? 1 : 0,
                mate.soCigar.c_str(), myRA.soNewTvxCigar_.c_str(), t2, t1, t4, t3, soTvxRepeats.c_str(),
                mate.bComplemented ? 1 : 0);
    printAlignedStringsWithClippingAndQuality(soBwaRead, soBwaGenome, myRA.n1BwaUnclippedLeft_,
                                              myRA.n1BwaUnclippedRight_, myRA.n1HighQualityLeftBwa_,
                                              myRA.n1HighQualityRightBwa_, pOut);
    printAlignedStringsWithClippingAndQuality(soTvxRead, soTvxGenome, myRA.n1TvxUnclippedLeft_,
                                              myRA.n1TvxUnclippedRight_, myRA.n1HighQualityLeftTvx_,
                                              myRA.n1HighQualityRightTvx_, pOut);
    std::fprintf(pOut, "%s\n", soTabsToBlanks(soSamLine).c_str());
    std::fprintf(pOut, "%s\n", soGetTarvexLineWithChromosomePositions(soPairLine, pair.aMate[0].lGenomic,
                                                               pair.aMate[1].lGenomic)
                            .c_str());
  };

  if (bSameLocation) {
    ++nBothMappedToSameLocation_;
    // equal CIGARs stay equal when their clips are made matches
    ++anCigarsSameBeforeAndAfterConversion_[bSameCigar]
                                           [bSameCigar || soConvertClipping(bwa.soCigar) ==
                                                              soConvertClipping(mate.soCigar)];
    nBwaAndTarvexCigarCategoriesSameLocation_.add(nBwaCat, nTvxCat);
    auto countSameClipped = [&]() {
      int nB, nT;
      clippedCategories(nB, nT);
      nBwaAndTarvexCigarCategoriesSameLocationSameCigar2_.add(nB, nT);
      ++anSameLocationSameCigarByPairCategory_[nB][nT][nBwaPair];
      ++anSameLocationSameCigarDetail_[nB][nT][nBwaPair][nTvxPair][nHighClass];
    };
    if (bSameCigar) {
      ++nSameLocationSameCigar_;
      ++anSameLocationSameCigar_[nBwaCat];
      if (nBwaMismatches != nTarvexMismatches) {
        std::fprintf(pMapperMessages(),
                     "different # of mismatches, even though same cigar in same location\nbwa bases: %s\n"
                     "tvx bases: %s\nbwa qual:  %s\ntvx qual:  %s\n",
                     bwa.soBases.c_str(), mate.soRead.c_str(), bwa.soQualities.c_str(), mate.soQualities.c_str());
        std::fflush(pMapperMessages());
        throwFailedAssertion(szSource, 990, "nBwaMismatches == nTarvexMismatches");
      }
      if (myRA.bHasBigEnoughHighQuality_) {
        if (myRA.soNewBwaCigar_ != myRA.soNewTvxCigar_)
          throwFailedAssertion(szSource, 995, "myRA.soNewBwaCigar_ == myRA.soNewTvxCigar_");
        countSameClipped();
      }
    } else {
      if (myRA.bHasBigEnoughHighQuality_) {
        nBwaAndTarvexCigarCategoriesSameLocationNotSameCigar_.add(nBwaCat, nTvxCat);
        if (bCigarsSameModuloClipping(myRA.soNewBwaCigar_, myRA.soNewTvxCigar_)) {
          countSameClipped();
        } else {
          int nB, nT;
          clippedCategories(nB, nT);
          ++anSameLocationEditDistanceClass_[nB][nT][nAllClass];
          nBwaAndTarvexCigarCategoriesSameLocationNotSameCigar2_.add(nB, nT);
          ++anSameLocationDiffCigarByPairCategory_[nB][nT][nBwaPair];
          ++anSameLocationDiffCigarDetail_[nB][nT][nBwaPair][nTvxPair][nHighClass];
          if (bPrintAlignments_) printDisagreement("_S_");
        }
      } else {
        ++nNoHighQuality_;
      }
      nBwaTarvexDiffCigarsSameLocation_.add(nBwaMismatches, nTarvexMismatches);
      ++nSameLocationDiffCigar_;
    }
  } else {
    ++nBothMappedButToDifferentLocations_;
    nBwaAndTarvexCigarCategoriesDiffLocation_.add(nBwaCat, nTvxCat);
    if (bSameCigar) {
      ++nDifferentLocationsSameCigar_[nBwaCat];
      ++nDiffLocationSameCigar_;
    } else {
      ++nDiffLocationDiffCigar_;
    }
    nBwaTarvexDiffLocation_.add(nBwaMismatches, nTarvexMismatches);
    if (myRA.bHasBigEnoughHighQuality_) {
      int nB, nT;
      clippedCategories(nB, nT);
      if (myRA.soNewBwaCigar_ == myRA.soNewTvxCigar_) {
        ++anDiffLocationSameCigarDetail_[nB][nT][nBwaPair][nTvxPair][nHighClass];
      } else {
        ++anDiffLocationEditDistanceClass_[nB][nT][nAllClass];
        ++anDiffLocationDiffCigarDetail_[nB][nT][nBwaPair][nTvxPair][nHighClass];
      }
      if (bPrintAlignments_) printDisagreement("_D_");
    }
  }
}

void mateComparer::comparePairLine(const std::string& soPairLine, const std::string* const* apSamLines,
                                   int nSamLines) {
  bool abPlaced[2];
  parseTarvexLinePlaces(soPairLine, soName_, abPlaced);
  comparePairLine(soPairLine, soName_, abPlaced, apSamLines, nullptr, nSamLines);
}

void mateComparer::comparePairLine(const std::string& soPairLine, const std::string& soName, const bool abPlaced[2],
                                   const std::string* const* apSamLines, const bwaLine* const* apSamRead,
                                   int nSamLines, bool bFoundByName) {
  bwaLine& bwa = bwa_;
  bool bParsed = false;
  bPairLineCountedAlone_ = false;
  for (int nMate = 1; nMate <= 2; ++nMate) {
    if (!abPlaced[nMate - 1]) continue;
    ++nMappedByTarvex_;
    bool bOtherPlaced = false, bThisPlaced = false, bThisIgnored = false;
    const std::string* pSamLine = nullptr;
    for (int k = 0; k < nSamLines; ++k) {
      const std::string& soLine = *apSamLines[k];
      // the mate's place is needed only to ignore it as the BWA-mate pass does
      const bwaLine* pBwa = &bwa;
      if (bRelaxChecking_) parseBwaLine(soLine, bwa, false);
      else if (apSamRead && apSamRead[k]) pBwa = apSamRead[k];
      else parseBwaLineNameAndFlag(soLine, bwa);
      const bwaLine& bwa = *pBwa;
      if (bwa.soReadName != soName) continue;
      if (bwa.nMate != nMate) {
        if (bwa.bMapped) bOtherPlaced = true;
      } else {
        pSamLine = &soLine;
        if (bwa.bMapped) bThisPlaced = true;
        // the BWA-mate pass ignores such a mate: so does this one, so that both count alike
        if (bwa.bMapped && bRelaxChecking_ && bwa.lUnclippedStart < 1) bThisIgnored = true;
      }
    }
    if (bThisIgnored) continue;
    if (bThisPlaced) {
      ++nBothHitsAnotherWay_;
      if (!bFoundByName) bPairLineCountedAlone_ = true;
      continue;
    }
    ++nJustTarvexHits_;
    if (!bParsed) {
      nParsedPairLine_ = -1;
      parseTarvexLine(soPairLine, pair_);
    }
    bParsed = true;
    const tarvexMate& mate = pair_.aMate[nMate - 1];
    std::string soClipped;
    bool bBigEnough = false;
    printJustBwaOrJustTarvex(
        false, pSamLine ? *pSamLine : std::string("?bwa-line?"),
        soGetTarvexLineWithChromosomePositions(soPairLine, pair_.aMate[0].lGenomic, pair_.aMate[1].lGenomic),
        mate.lUnclippedStart, mate.lGenomic, mate.soCigar, mate.soRead, mate.soQualities, bOtherPlaced ? 'i' : 'u',
        mate.cPairCategory, mate.bComplemented, soClipped, bBigEnough, bPrintAlignments_);
  }
}

// A line of a shared pass over sorted lines, where the pass holds it (it
// is pinned there until its batch is done) or, when the look at it went on
// alone, a copy.
struct passLine {
  const std::string* p = nullptr;
  std::string soCopy;
  const std::string& text() const { return *p; }
  // The line at k from the cursor; its place, or LONG_MAX for a copy.
  long nTake(sharedSortedLines::cursor& c, int k) {
    c.bHas(k);  // which may make it go on alone
    if (c.bOnItsOwn()) {
      soCopy = c.line(k);
      p = &soCopy;
      return LONG_MAX;
    }
    p = &c.line(k);
    return c.nIndex() + k;
  }
};

// A batch of both passes over the sorted lines: SAM lines, each with the
// pair line of its name when there is one, and the pair lines up to about
// the last of them, each with the first SAM lines not less than its name;
// and what a worker made of them.
struct passBatch {
  struct samItem {
    passLine sam, pair;
    long nPairLine = -1;
    long nSameAs = -1;  // the earlier item of the batch that holds the pair line
  };
  struct pairItem {
    passLine pair;
    // the first SAM lines not less than its name
    const std::string* apSamLines[2] = {nullptr, nullptr};
    passLine aSam[2];
    int nSamLines = 0;
    long anSam[2] = {-1, -1};  // their items when they are among the batch's
    long nAfterSam = -1;       // the last of them among the batch's, -1 when none is
    bool bFoundByName = true;  // the pair line that the SAM lines of its name look up
  };
  long nFirstPair = 0;  // the place of the first pair line among all
  long nSamPin = LONG_MAX, nPairPin = LONG_MAX;  // the first lines held for it
  std::vector<samItem> aSam;
  size_t nSam = 0;
  std::vector<pairItem> aPairs;
  size_t nPairs = 0;
  // what was still wanted when the batch was made
  bool bBwaPairs = false, bBwaMates = false, bTarvexPairs = false, bTarvexMates = false;
  // the places of the first nSamPlaces SAM lines and nPairPlaces pair lines,
  // all of them unless the work on the next one threw
  std::vector<bwaLine> aSamPlaces;
  size_t nSamPlaces = 0;
  std::exception_ptr pSamPlaceFailure;
  std::vector<pairPlaces> aPairPlaces;
  size_t nPairPlaces = 0;
  std::exception_ptr pPairPlaceFailure;
  // what comparing the mates printed; the item whose comparison failed,
  // quietly, and what it printed dropped
  std::string soBwaOut, soBwaMessages, soJustBwa;
  long nBwaFailed = -1;
  std::exception_ptr pBwaFailure;
  std::string soTarvexOut, soTarvexMessages;
  long nTarvexFailed = -1;
  std::exception_ptr pTarvexFailure;
  long nCountedAlone = -1;  // the first pair item whose mates were counted on its side alone
};

// What the pairing of SAM lines looks at, from a line read whole: as the
// reading of its place alone gives it.
void placeOf(const bwaLine& from, bwaLine& to) {
  to.bMapped = from.bMapped;
  to.soReadName = from.soReadName;
  to.nMate = from.nMate;
  to.bComplemented = from.bComplemented;
  to.soChromosome = from.soChromosome;
  to.lPosition = from.lPosition;
  to.nMappingQuality = from.nMappingQuality;
  to.lGenomic = from.lGenomic;
  to.lUnclippedStart = from.lUnclippedStart;
  to.nReadLength = from.nReadLength;
  if (!from.bMapped) {
    // the reading of its place stops after the flag
    to.soChromosome.clear();
    to.lPosition = 0;
    to.nMappingQuality = 0;
    to.lGenomic = to.lUnclippedStart = -1;
    to.nReadLength = 0;
  }
}

void compareRun::tarvexPlaces(const std::string& soLine, pairPlaces& r, tarvexPairLine& pair) const {
  parseTarvexLine(soLine, pair, true);
  tarvexPlacesOf(pair, r);
}

void compareRun::tarvexPlacesOf(const tarvexPairLine& pair, pairPlaces& r) const {
  r.soName = pair.soName;
  r.nNumberOfMappedReads = pair.nNumberOfMappedReads;
  for (int n = 0; n < 2; ++n) r.abPlaced[n] = pair.aMate[n].lGenomic > 0 || pair.aMate[n].lChrPos > 0;
  if (pair.nNumberOfMappedReads == 2) {
    const tarvexMate& m1 = pair.aMate[0];
    const tarvexMate& m2 = pair.aMate[1];
    const bool bMate1First = m1.lGenomic < m2.lGenomic;
    const tarvexMate& first = bMate1First ? m1 : m2;
    const tarvexMate& second = bMate1First ? m2 : m1;
    r.rec.lGenomic_ = first.lGenomic;
    r.rec.nLength_ = first.lSpan;
    r.rec.lGenomic2_ = second.lGenomic;
    r.rec.nLength2_ = second.lSpan;
    r.rec.bHighMappingScore_ = bHigh(m1.nMappingScore, m2.nMappingScore);
    r.rec.bConsistent_ = bIsReadPairConsistentlyMapped2(m1.lGenomic, m2.lGenomic, m1.soChromosome, m2.soChromosome,
                                                        m1.lChrPos, m2.lChrPos, m1.bComplemented, m2.bComplemented);
  }
}

// Both mappers' lines are read once, in one pass over each sorted store,
// for all four steps at once: each mapper's pairs are gathered (each SAM
// line paired with the one after it when both are of mapped mates of the
// same read; the line after the last is the sentinel), every SAM line is
// compared with the pair line of its name, and every mate the read mapper
// placed is looked for among the first two SAM lines not less than its
// name. Workers parse and compare the lines in batches; this thread makes
// the batches and takes their results in order. The pairs' tallies and
// files are kept as they come; what comparing the mates prints is held
// until the pairs are all gathered, then printed, BWA's side first, as if
// each step had been a pass of its own over the lines: a failure of a step
// reports itself where that pass would have, and what a later step printed
// is then never shown.
void compareRun::pairAndMatePass() {
  const int nWorkers = nOrderedBatchWorkers();
  std::vector<std::unique_ptr<mateComparer>> aComparers;
  std::vector<tarvexPairLine> aPairLines;
  for (int n = 0; n < std::max(nWorkers, 1); ++n) {
    aComparers.emplace_back(new mateComparer(bRelaxChecking_, bPrintAlignments_));
    aPairLines.emplace_back();
  }
  // what is still wanted: a step that failed, and those whose output it
  // keeps from being shown, are not done any further
  bool bBwaPairs = !bBwaLineAfterSentinel_, bTarvexPairs = true;
  bool bBwaMates = !bBwaLineAfterSentinel_, bTarvexMates = !bBwaLineAfterSentinel_;

  // each store is read once; the SAM lines are followed by the sentinel
  const size_t nMostHeld = nBudget(32u << 20);  // each
  sharedSortedLines samLines(aBwaOutputLines_, szSentinel, nMostHeld),
      pairLines(aTarvexOutputLines_, nullptr, nMostHeld);
  sharedSortedLines::cursor samWalk(samLines), samSeek(samLines), pairWalk(pairLines), pairSeek(pairLines);
  const long nSamLines = (long)aBwaOutputLines_.size();
  // the first two, looked at for a name after every line
  std::vector<std::string> aFirstSamLines;
  for (int k = 0; k < 2 && samSeek.bHas(k); ++k) aFirstSamLines.push_back(samSeek.line(k));

  const size_t nBatch = 2048, nMostPairs = 2 * nBatch;
  bwaLine nameAndFlag;
  std::string soName;
  // the pair line before the one being taken
  std::string soPreviousPairLine;
  bool bPreviousPairLine = false;
  // the lines the batches in flight look at, and the batch being made,
  // stay where the passes hold them
  std::deque<std::pair<long, long>> aPins;
  long nSamPinned = LONG_MAX, nPairPinned = LONG_MAX;  // by the batches in flight
  auto pinLines = [&]() {
    nSamPinned = nPairPinned = LONG_MAX;
    for (const auto& p : aPins) {
      nSamPinned = std::min(nSamPinned, p.first);
      nPairPinned = std::min(nPairPinned, p.second);
    }
    samLines.pin(nSamPinned);
    pairLines.pin(nPairPinned);
  };
  auto takeSam = [&](passBatch& b, passLine& line, sharedSortedLines::cursor& c, int k) {
    b.nSamPin = std::min(b.nSamPin, line.nTake(c, k));
    samLines.pin(std::min(nSamPinned, b.nSamPin));
  };
  auto takePair = [&](passBatch& b, passLine& line, sharedSortedLines::cursor& c) {
    b.nPairPin = std::min(b.nPairPin, line.nTake(c, 0));
    pairLines.pin(std::min(nPairPinned, b.nPairPin));
  };
  auto bFillBatch = [&](passBatch& b) {
    b.nSam = b.nPairs = 0;
    b.nSamPin = b.nPairPin = LONG_MAX;
    b.bBwaPairs = bBwaPairs;
    b.bBwaMates = bBwaMates;
    b.bTarvexPairs = bTarvexPairs;
    b.bTarvexMates = bTarvexMates;
    if (b.aSam.size() < nBatch) {
      b.aSam.resize(nBatch);
      b.aSamPlaces.resize(nBatch);
      b.aPairs.resize(nMostPairs);
      b.aPairPlaces.resize(nMostPairs);
    }
    // every SAM line but the sentinel
    const bool bSamSide = b.bBwaPairs || b.bBwaMates;
    const long nFirstSam = samWalk.nIndex();
    long nLastFound = -1;  // the last item that took its pair line
    while (bSamSide && b.nSam < nBatch && samWalk.nIndex() < nSamLines && samWalk.bHas(0)) {
      passBatch::samItem& it = b.aSam[b.nSam++];
      takeSam(b, it.sam, samWalk, 0);
      samWalk.advance();
      it.nPairLine = -1;
      it.nSameAs = -1;
      if (!b.bBwaMates) continue;
      parseBwaLineNameAndFlag(it.sam.text(), nameAndFlag);
      if (!nameAndFlag.bMapped) continue;
      it.nPairLine = nFindLineOfName(pairSeek, nameAndFlag.soReadName);
      // both mates of a read find the same pair line, taken once a batch
      if (it.nPairLine >= 0 && nLastFound >= 0 && b.aSam[(size_t)nLastFound].nPairLine == it.nPairLine)
        it.nSameAs = nLastFound;
      else if (it.nPairLine >= 0)
        takePair(b, it.pair, pairSeek);
      if (it.nPairLine >= 0 && it.nSameAs < 0) nLastFound = (long)b.nSam - 1;
    }
    // the pair lines as far as the last SAM line taken, so that the passes
    // over both stores keep together
    const bool bSamLeft = bSamSide && b.nSam > 0 && samWalk.nIndex() < nSamLines;
    const bool bPairSide = b.bTarvexPairs || b.bTarvexMates;
    b.nFirstPair = pairWalk.nIndex();
    while (bPairSide && b.nPairs < nMostPairs && pairWalk.bHas(0)) {
      if (bSamLeft && b.aSam[b.nSam - 1].sam.text() < pairWalk.line(0)) break;
      passBatch::pairItem& it = b.aPairs[b.nPairs++];
      takePair(b, it.pair, pairWalk);
      pairWalk.advance();
      it.nSamLines = 0;
      it.anSam[0] = it.anSam[1] = -1;
      it.nAfterSam = -1;
      it.bFoundByName = true;
      if (!b.bTarvexMates) continue;
      // the name is the line's first word; a line without one places no mate
      firstWord(it.pair.text(), soName);
      // The look-up of a name finds the first line not less than the name,
      // when it begins with the name: never a line that begins with white
      // space, nor one after a line that begins with the name.
      it.bFoundByName = !soName.empty() && it.pair.text().compare(0, soName.size(), soName) == 0 &&
                        !(bPreviousPairLine && soPreviousPairLine.compare(0, soName.size(), soName) == 0);
      soPreviousPairLine = it.pair.text();
      bPreviousPairLine = true;
      if (soName.empty()) continue;
      samSeek.seek(soName);
      const bool bPastTheEnd = !samSeek.bHas(0);
      const long nAt = samSeek.nIndex();
      for (int k = 0; k < 2; ++k) {
        if (bPastTheEnd ? k >= (int)aFirstSamLines.size() : !samSeek.bHas(k)) break;
        if (bPastTheEnd) {
          it.apSamLines[k] = &aFirstSamLines[(size_t)k];
        } else {
          takeSam(b, it.aSam[k], samSeek, k);
          it.apSamLines[k] = &it.aSam[k].text();
          // the batch's own SAM lines are looked at just before
          if (nAt + k >= nFirstSam && nAt + k < nFirstSam + (long)b.nSam && !samSeek.bOnItsOwn())
            it.nAfterSam = it.anSam[k] = nAt + k - nFirstSam;
        }
        it.nSamLines = k + 1;
      }
    }
    return b.nSam > 0 || b.nPairs > 0;
  };

  auto fill = [&](passBatch& b) {
    if (!bFillBatch(b)) return false;
    aPins.emplace_back(b.nSamPin, b.nPairPin);
    pinLines();
    return true;
  };

  auto pairLineOf = [](const passBatch& b, const passBatch::samItem& it) -> const std::string& {
    static const std::string soNone;
    if (it.nPairLine < 0) return soNone;
    return it.nSameAs >= 0 ? b.aSam[(size_t)it.nSameAs].pair.text() : it.pair.text();
  };
  // Each line's places and, while they are wanted, its mates, one line at
  // a time, each pair line just after the SAM lines it is compared with
  // (each side in its order). What comparing prints goes into memory; what
  // the item whose comparison failed printed is dropped, as it is done
  // again where it prints and reports itself.
  auto work = [&](passBatch& b, int nWorker) {
    workingAheadInThisThread quiet;
    mateComparer& c = *aComparers[(size_t)nWorker];
    tarvexPairLine& pair = aPairLines[(size_t)nWorker];
    b.nSamPlaces = 0;
    b.pSamPlaceFailure = nullptr;
    b.soJustBwa.clear();
    b.nBwaFailed = -1;
    b.pBwaFailure = nullptr;
    b.nPairPlaces = 0;
    b.pPairPlaceFailure = nullptr;
    b.nTarvexFailed = -1;
    b.pTarvexFailure = nullptr;
    b.nCountedAlone = -1;
    printedIntoMemory bwaPrinted(b.bBwaMates), tarvexPrinted(b.bTarvexMates);
    long lBwaOutBefore = 0, lTarvexOutBefore = 0;
    size_t nJustBwaBefore = 0;
    // a SAM line: a line the comparison read whole gives its places as read
    auto samLine = [&](size_t n) {
      const passBatch::samItem& it = b.aSam[n];
      bool bRead = false;
      if (b.bBwaMates && !b.pBwaFailure) {
        bwaPrinted.use();
        lBwaOutBefore = bwaPrinted.lOut();
        nJustBwaBefore = b.soJustBwa.size();
        try {
          c.compareSamLine(it.sam.text(), pairLineOf(b, it), it.nPairLine, b.soJustBwa);
        } catch (...) {
          b.pBwaFailure = std::current_exception();
          b.nBwaFailed = (long)n;
        }
        bRead = c.bSamLineRead();
      }
      if (!b.bBwaPairs || b.pSamPlaceFailure) return;
      if (bRead) {
        placeOf(c.samLineRead(), b.aSamPlaces[n]);
      } else {
        try {
          parseBwaLinePlace(it.sam.text(), b.aSamPlaces[n]);
        } catch (...) {
          b.pSamPlaceFailure = std::current_exception();
          return;
        }
      }
      b.nSamPlaces = n + 1;
    };
    // a pair line: its places give the name and the mates placed; no line
    // is looked at after one whose places failed
    auto pairLine = [&](size_t n) {
      if (!b.bTarvexPairs || b.pPairPlaceFailure) return;
      const passBatch::pairItem& it = b.aPairs[n];
      try {
        // a line the comparison of its SAM lines read whole gives its places as read
        if (c.nPairLineRead() == b.nFirstPair + (long)n) tarvexPlacesOf(c.pairLineRead(), b.aPairPlaces[n]);
        else tarvexPlaces(it.pair.text(), b.aPairPlaces[n], pair);
      } catch (...) {
        b.pPairPlaceFailure = std::current_exception();
        return;
      }
      b.nPairPlaces = n + 1;
      if (!b.bTarvexMates || b.pTarvexFailure) return;
      tarvexPrinted.use();
      lTarvexOutBefore = tarvexPrinted.lOut();
      const pairPlaces& r = b.aPairPlaces[n];
      try {
        const bwaLine* apRead[2] = {nullptr, nullptr};
        for (int k = 0; k < it.nSamLines; ++k)
          if (it.anSam[k] >= 0 && it.anSam[k] < (long)b.nSamPlaces) apRead[k] = &b.aSamPlaces[(size_t)it.anSam[k]];
        c.comparePairLine(it.pair.text(), r.soName, r.abPlaced, it.apSamLines, apRead, it.nSamLines,
                          it.bFoundByName);
        if (c.bPairLineCountedAlone() && b.nCountedAlone < 0) b.nCountedAlone = (long)n;
      } catch (...) {
        b.pTarvexFailure = std::current_exception();
        b.nTarvexFailed = (long)n;
      }
    };
    size_t nPair = 0;
    for (size_t n = 0; n < b.nSam; ++n) {
      for (; nPair < b.nPairs && b.aPairs[nPair].nAfterSam < (long)n; ++nPair) pairLine(nPair);
      samLine(n);
    }
    for (; nPair < b.nPairs; ++nPair) pairLine(nPair);
    bwaPrinted.take(b.soBwaOut, b.soBwaMessages);
    if (b.pBwaFailure) {
      b.soBwaOut.resize((size_t)std::max(lBwaOutBefore, 0L));
      b.soBwaMessages.clear();
      b.soJustBwa.resize(nJustBwaBefore);
    }
    tarvexPrinted.take(b.soTarvexOut, b.soTarvexMessages);
    if (b.pTarvexFailure) {
      b.soTarvexOut.resize((size_t)std::max(lTarvexOutBefore, 0L));
      b.soTarvexMessages.clear();
    }
  };

  // BWA's pairs: the line waiting for the one after it, mapped and not
  // ignored; it is looked at in its batch, and kept here only when the
  // batch ends
  bool bWaiting = false;
  bwaLine aKept;
  std::string soAKept;
  const bwaLine* pA = nullptr;
  const std::string* pSoA = nullptr;
  // b is the line after the waiting one
  auto pairWith = [&](const bwaLine& b, const std::string& soB) {
    bWaiting = false;
    const bwaLine& a = *pA;
    const std::string& soA = *pSoA;
    if (!b.bMapped) {
      ++nBwaPairsOneReadNotMapped_;
      return false;
    }
    if (bRelaxChecking_ && b.lUnclippedStart < 1) return false;
    if (a.soReadName != b.soReadName) {
      ++nBwaPairsOneReadNotMapped_;
      return false;
    }
    if (a.nMate == b.nMate) refuseSameMateTwice(a, soA, soB);
    ++nBwaMappedReads_;
    genomicAndLine rec;
    const bool bAFirst = a.lGenomic < b.lGenomic;
    const bwaLine& first = bAFirst ? a : b;
    const bwaLine& second = bAFirst ? b : a;
    rec.lGenomic_ = first.lGenomic;
    rec.nLength_ = first.nReadLength;
    rec.lGenomic2_ = second.lGenomic;
    rec.nLength2_ = second.nReadLength;
    rec.bHighMappingScore_ = bHigh(a.nMappingQuality, b.nMappingQuality);
    rec.bConsistent_ = bIsReadPairConsistentlyMapped3(rec.lGenomic_, rec.lGenomic2_, first.bComplemented,
                                                      second.bComplemented);
    aBwaOutputPairsOfLinesAllTiles_.add(rec);
    const bool bConsistent = bIsReadPairConsistentlyMapped(a.soChromosome, b.soChromosome, a.lPosition,
                                                           b.lPosition, a.bComplemented, b.bComplemented);
    if (bConsistent) {
      ++nBwaConsistentlyMappedPairs_;
      if (rec.bHighMappingScore_) ++nBwaConsistentlyMappedPairsHighMappingScore_;
      else ++nBwaConsistentlyMappedPairsNotHighMappingScore_;
    } else if (rec.bHighMappingScore_) {
      ++nBwaInconsistentlyMappedPairsHighMapping_;
      writeTo(*pInconsistentBwa_, soA);
      writeTo(*pInconsistentBwa_, soB);
    } else {
      ++nBwaInconsistentlyMappedPairsNotHighMapping_;
    }
    return true;  // b is taken
  };
  std::string soRunName;  // the name of the last SAM lines, and how many there were
  long nRunLines = 0;
  auto bwaPairsOf = [&](passBatch& b) {
    for (size_t n = 0; n < b.nSamPlaces; ++n) {
      const bwaLine& line = b.aSamPlaces[n];
      if (nRunLines > 0 && line.soReadName == soRunName) {
        if (++nRunLines == 3 && soDuplicateSamName_.empty()) soDuplicateSamName_ = soRunName;
      } else {
        soRunName = line.soReadName;
        nRunLines = 1;
      }
      if (bWaiting && pairWith(line, b.aSam[n].sam.text())) continue;
      if (!line.bMapped) continue;
      if (bRelaxChecking_ && line.lUnclippedStart < 1) {
        if (++nBwaReadsIgnored_ > nMaxBwaReadsIgnored)
          throwFailedAssertion(szSource, 790, "nBwaReadsIgnored <= nMaxBwaReadsIgnored");
        continue;
      }
      ++nBwaMappedReads_;
      pA = &line;
      pSoA = &b.aSam[n].sam.text();
      bWaiting = true;
    }
    if (b.pSamPlaceFailure) {
      // the line that failed, once more where the failure reports itself
      redoAndThrowWorkedAheadFailure(b.pSamPlaceFailure, [&] {
        redoRefusingBadLines([&] {
          bwaLine line;
          parseBwaLinePlace(b.aSam[b.nSamPlaces].sam.text(), line);
        });
      });
    }
    if (bWaiting && pA != &aKept) {
      aKept = *pA;
      soAKept = *pSoA;
      pA = &aKept;
      pSoA = &soAKept;
    }
  };
  // the read mapper's pairs; a failure is met again after the pass, where it reports
  auto tarvexPairsOf = [&](passBatch& b, size_t& nAt) {
    for (nAt = 0; nAt < b.nPairPlaces; ++nAt) {
      const pairPlaces& r = b.aPairPlaces[nAt];
      if (r.nNumberOfMappedReads != 2) {
        if (r.nNumberOfMappedReads != 1) refuseNeitherMatePlaced(b.aPairs[nAt].pair.text(), r);
        ++nTarvexPairsOneReadNotMapped_;
        continue;
      }
      aTarvexOutputLinesAllTilesJustPairs_.add(r.rec);
      if (r.rec.bConsistent_) {
        ++nTarvexConsistentlyMappedPairs_;
        if (r.rec.bHighMappingScore_) ++nTarvexConsistentlyMappedPairsHighMappingScore_;
        else ++nTarvexConsistentlyMappedPairsNotHighMappingScore_;
      } else if (r.rec.bHighMappingScore_) {
        ++nTarvexInconsistentlyMappedPairsHighMapping_;
        writeTo(*pInconsistentTarvex_, b.aPairs[nAt].pair.text());
      } else {
        ++nTarvexInconsistentlyMappedPairsNotHighMapping_;
      }
    }
    if (b.pPairPlaceFailure) std::rethrow_exception(b.pPairPlaceFailure);
  };

  // what comparing the mates printed, held; the failures and their items
  heldOutput bwaOut, bwaMessages, tarvexOut, tarvexMessages;
  std::exception_ptr pBwaPairsError, pTarvexPairsError, pBwaMatesError, pTarvexMatesError;
  std::string soTarvexPairsFailedLine;
  std::string soBwaFailedLine, soBwaFailedPairLine;
  long nBwaFailedPairLine = -1;
  std::string soTarvexFailedLine, asoTarvexFailedSamLines[2];
  int nTarvexFailedSamLines = 0;
  auto deliver = [&](passBatch& b) {
    aPins.pop_front();
    pinLines();
    if (b.bBwaPairs && bBwaPairs) {
      try {
        bwaPairsOf(b);
      } catch (...) {
        pBwaPairsError = std::current_exception();
        bBwaPairs = bBwaMates = bTarvexMates = false;
      }
    }
    if (b.bTarvexPairs && bTarvexPairs) {
      workingAheadInThisThread quiet;
      size_t nAt = 0;
      try {
        tarvexPairsOf(b, nAt);
      } catch (...) {
        pTarvexPairsError = std::current_exception();
        soTarvexPairsFailedLine = b.aPairs[nAt].pair.text();
        bTarvexPairs = bBwaMates = bTarvexMates = false;
      }
    }
    if (b.bBwaMates && bBwaMates) {
      bwaOut.write(b.soBwaOut);
      bwaMessages.write(b.soBwaMessages);
      writeTo(*pJustBwa_, b.soJustBwa);
      if (b.pBwaFailure) {
        const passBatch::samItem& it = b.aSam[(size_t)b.nBwaFailed];
        soBwaFailedLine = it.sam.text();
        soBwaFailedPairLine = it.nPairLine >= 0 ? pairLineOf(b, it) : std::string();
        nBwaFailedPairLine = it.nPairLine;
        pBwaMatesError = b.pBwaFailure;
        bBwaMates = bTarvexMates = false;
      }
    }
    if (b.bTarvexMates && bTarvexMates) {
      tarvexOut.write(b.soTarvexOut);
      tarvexMessages.write(b.soTarvexMessages);
      if (b.nCountedAlone >= 0 && soPairLineCountedAlone_.empty())
        soPairLineCountedAlone_ = b.aPairs[(size_t)b.nCountedAlone].pair.text();
      if (b.pTarvexFailure) {
        const passBatch::pairItem& it = b.aPairs[(size_t)b.nTarvexFailed];
        soTarvexFailedLine = it.pair.text();
        nTarvexFailedSamLines = it.nSamLines;
        for (int k = 0; k < it.nSamLines; ++k) asoTarvexFailedSamLines[k] = *it.apSamLines[k];
        pTarvexMatesError = b.pTarvexFailure;
        bTarvexMates = false;
      }
    }
  };
  orderedBatches<passBatch>::run(nWorkers, fill, work, deliver);
  if (bBwaPairs && bWaiting) {
    try {
      bwaLine sentinel;
      parseBwaLinePlace(szSentinel, sentinel);
      pairWith(sentinel, szSentinel);
    } catch (...) {
      pBwaPairsError = std::current_exception();
    }
  }

  if (pTarvexPairsError) {
    // done again here, where its failure reports itself
    redoAndThrowWorkedAheadFailure(pTarvexPairsError, [&] {
      redoRefusingBadLines([&] {
        pairPlaces r;
        tarvexPairLine pair;
        tarvexPlaces(soTarvexPairsFailedLine, r, pair);
        if (r.nNumberOfMappedReads != 2 && r.nNumberOfMappedReads != 1)
          refuseNeitherMatePlaced(soTarvexPairsFailedLine, r);
      });
    });
  }
  std::fprintf(stderr, "done looking for pairs of tarvex reads\n");
  std::fflush(stderr);
  if (bBwaLineAfterSentinel_) throwFailedAssertion(szSource, 610, "aBwaOutputLines.bIsSorted()");
  if (pBwaPairsError) std::rethrow_exception(pBwaPairsError);
  std::fprintf(stderr, "done looking for pairs of bwa reads.  now looking for bwa no tarvex\n");
  std::fflush(stderr);
  bwaOut.copyTo(stdout);
  bwaMessages.copyTo(stderr);
  std::fflush(stderr);
  if (pBwaMatesError) {
    redoAndThrowWorkedAheadFailure(pBwaMatesError, [&] {
      redoRefusingBadLines([&] {
        mateComparer redoer(bRelaxChecking_, bPrintAlignments_);
        std::string soJustBwa;
        redoer.compareSamLine(soBwaFailedLine, soBwaFailedPairLine, nBwaFailedPairLine, soJustBwa);
      });
    });
  }
  std::fprintf(stderr, "now looking for tarvex no bwa\n");
  std::fflush(stderr);
  tarvexOut.copyTo(stdout);
  tarvexMessages.copyTo(stderr);
  std::fflush(stderr);
  if (pTarvexMatesError) {
    redoAndThrowWorkedAheadFailure(pTarvexMatesError, [&] {
      redoRefusingBadLines([&] {
        mateComparer redoer(bRelaxChecking_, bPrintAlignments_);
        const std::string* apSam[2] = {&asoTarvexFailedSamLines[0], &asoTarvexFailedSamLines[1]};
        redoer.comparePairLine(soTarvexFailedLine, apSam, nTarvexFailedSamLines);
      });
    });
  }
  for (const auto& p : aComparers) mateTallies::add(*p);
}

// Each pair is confirmed by a pair near it, searched backwards as far as a
// pair that ends (at twice its length) before this one starts and forwards
// as far as a pair that starts beyond twice this one's length; identical
// pairs found forwards are library duplicates and are passed over from then
// on. Only the pairs such a search can still reach are held: a pair left
// behind that ends before the current one starts stops every later
// backward search, as the start of the store would.
void compareRun::confirmPass(const pairStore& store, int64_t& nDuplicates, bool bTarvex) {
  pairStore::reader pairs(store);
  std::deque<genomicAndLine> aWindow;  // aWindow[0] is pair number nFirst
  long nFirst = 0;
  bool bMore = true;
  auto bHave = [&](long j) {  // pair j is in the window, read when needed
    while (bMore && j >= nFirst + (long)aWindow.size()) {
      genomicAndLine r;
      if (!pairs.bNext(r)) {
        bMore = false;
        break;
      }
      aWindow.push_back(r);
    }
    return j < nFirst + (long)aWindow.size();
  };
  auto absolute = [](int64_t l) { return l < 0 ? -l : l; };
  for (long k = 0; bHave(k); ++k) {
    if (k % 2000000 == 0) std::fprintf(stderr, "%s nLineA = %ld\n", bTarvex ? "tarvex" : "bwa", k);
    const genomicAndLine r = aWindow[(size_t)(k - nFirst)];
    // the pairs behind that no later search gets past
    while (nFirst < k && (aWindow.front().bDuplicate_ ||
                          aWindow.front().lGenomic_ + 2 * aWindow.front().nLength_ < r.lGenomic_)) {
      aWindow.pop_front();
      ++nFirst;
    }
    if (r.bDuplicate_) continue;
    bool bConfirmed = false;
    for (long j = k - 1; j >= nFirst; --j) {
      const genomicAndLine& p = aWindow[(size_t)(j - nFirst)];
      if (p.bDuplicate_) continue;
      if (p.lGenomic_ + 2 * p.nLength_ < r.lGenomic_) break;
      if (absolute(r.lGenomic_ - p.lGenomic_) < p.nLength_ && absolute(r.lGenomic2_ - p.lGenomic2_) < p.nLength2_) {
        bConfirmed = true;
        break;
      }
    }
    for (long j = k + 1; !bConfirmed && bHave(j); ++j) {
      genomicAndLine& p = aWindow[(size_t)(j - nFirst)];
      if (p.bDuplicate_) continue;
      if (r.lGenomic_ + 2 * r.nLength_ < p.lGenomic_) break;
      if (bEliminateLibraryDuplicates_ && p.lGenomic_ == r.lGenomic_ && p.lGenomic2_ == r.lGenomic2_) {
        p.bDuplicate_ = true;
        ++nDuplicates;
        continue;
      }
      if (absolute(r.lGenomic_ - p.lGenomic_) < r.nLength_ && absolute(r.lGenomic2_ - p.lGenomic2_) < r.nLength2_)
        bConfirmed = true;
    }
    addToNumberOfPairs(nConvertToIndex(bTarvex, r.bHighMappingScore_, bConfirmed, r.bConsistent_));
  }
}

void printDetailBlocks(const detailTable& aDiff, const detailTable& aSame) {
  std::printf("       bwa        tvx bwa-insert tvx-insert   edit_distance diff-cigar same-cigar\n");
  for (int b = 1; b <= 4; ++b) {
    for (int t = 1; t <= 4; ++t) {
      for (int p = 0; p <= 3; ++p)
        for (int q = 0; q <= 3; ++q)
          for (int e = 1; e <= 3; ++e) {
            if (aDiff[b][t][p][q][e] == 0 && aSame[b][t][p][q][e] == 0) continue;
            std::printf("%10s %10s %10s %10s %15s %10ld %10ld\n", pGetCigarCategory(b), pGetCigarCategory(t),
                        szGetInsertCategory(p), szGetInsertCategory(q), pGetWhichIsGreater(e),
                        (long)aDiff[b][t][p][q][e], (long)aSame[b][t][p][q][e]);
          }
      std::printf("\n");
    }
  }
}

const char* szCommas(int64_t n) {
  static std::string aso[4];
  static int nNext = 0;
  std::string& so = aso[nNext++ % 4];
  so = soAddCommas((long)n).data();
  return so.c_str();
}

void compareRun::report() {
  const struct {
    const countTable* p;
    const char* szFormat;
  } aMismatchTables[4] = {{&nBwaHasIndelNotTarvex_, "bwa has indel tarvex not %2d %2d : %3ld\n"},
                          {&nBwaNoIndelTarvexIndel_, "bwa no indel tarvex has %2d %2d : %3ld\n"},
                          {&nBwaTarvexDiffCigarsSameLocation_, "same location diff cigar bwa tarvex %2d %2d : %3ld\n"},
                          {&nBwaTarvexDiffLocation_, "diff location bwa tarvex %2d %2d : %3ld\n"}};
  for (const auto& m : aMismatchTables)
    for (int r = 0; r <= 150; ++r)
      for (int c = 0; c <= 150; ++c)
        if ((*m.p)(r, c) != 0) std::printf(m.szFormat, r, c, (long)(*m.p)(r, c));

  std::printf("\nBwa and Tarvex Cigar Categories\n");
  std::printf("bwa         tarvex       same loc   diff loc\n");
  for (int b = 1; b <= 3; ++b)
    for (int t = 1; t <= 3; ++t)
      std::printf("%10s %10s : %10ld %10ld\n", pGetCigarCategory(b), pGetCigarCategory(t),
                  (long)nBwaAndTarvexCigarCategoriesSameLocation_(b, t),
                  (long)nBwaAndTarvexCigarCategoriesDiffLocation_(b, t));
  std::printf("\nBwa and Tarvex Cigar Categories, same location and has high quality\n");
  std::printf("(diff column corresponds to alignment print outs)\n");
  for (int b = 1; b <= 3; ++b)
    for (int t = 1; t <= 3; ++t)
      std::printf("%10s %10s : %10ld diff: %10ld same: %10ld\n", pGetCigarCategory(b), pGetCigarCategory(t),
                  (long)nBwaAndTarvexCigarCategoriesSameLocationNotSameCigar_(b, t),
                  (long)nBwaAndTarvexCigarCategoriesSameLocationNotSameCigar2_(b, t),
                  (long)nBwaAndTarvexCigarCategoriesSameLocationSameCigar2_(b, t));
  std::printf("Same Location, Has High Quality, Cigar Categories/Insert Categories\n");
  for (int b = 1; b <= 4; ++b)
    for (int t = 1; t <= 4; ++t)
      for (int p = 0; p <= 3; ++p)
        std::printf("%10s %10s %10s  %10ld   %10ld\n", pGetCigarCategory(b), pGetCigarCategory(t),
                    szGetInsertCategory(p), (long)anSameLocationDiffCigarByPairCategory_[b][t][p],
                    (long)anSameLocationSameCigarByPairCategory_[b][t][p]);
  std::printf("Same Location, Has High Quality, Cigar/Insert/EditDistance Categories\n");
  printDetailBlocks(anSameLocationDiffCigarDetail_, anSameLocationSameCigarDetail_);
  std::printf("Diff Location, Has High Quality, Cigar/Insert/EditDistance Categories\n");
  printDetailBlocks(anDiffLocationDiffCigarDetail_, anDiffLocationSameCigarDetail_);
  std::fflush(stdout);

  std::printf("same cigar cases:\n");
  std::printf("category           same loc   diff loc\n");
  for (int c = 1; c <= 3; ++c)
    std::printf("%10s    :  %10ld %10ld\n", pGetCigarCategory(c), (long)anSameLocationSameCigar_[c],
                (long)nDifferentLocationsSameCigar_[c]);
  std::printf("diff cigar cases:\n");
  std::printf("category            same loc  (same+diff)\n");
  for (int c = 1; c <= 3; ++c)
    std::printf("%10s    :  %10ld %10ld\n", pGetCigarCategory(c),
                (long)(nBwaAndTarvexCigarCategoriesSameLocation_(c, c) - anSameLocationSameCigar_[c]),
                (long)nBwaAndTarvexCigarCategoriesSameLocation_(c, c));

  const int64_t T = nBothHits_ + nJustTarvexHits_ + nJustBwaHits_;
  auto percent = [&](int64_t n) { return T == 0 ? 0.0 : (double)n * 100.0 / (double)T; };
  std::printf("nTarvexOrBwaOrBoth = %10s   (%5.1f %%)\n", szCommas(T), T == 0 ? 0.0 : 100.0);
  std::printf("nMappedByTarvex =    %10s   (%5.1f %%)\n", szCommas(nMappedByTarvex_), percent(nMappedByTarvex_));
  std::printf("nMappedByBwa =        %10s   (%5.1f %%)\n", szCommas(nMappedByBwa_), percent(nMappedByBwa_));
  std::printf("nBothHits =           %10s   (%5.1f %%)\n", szCommas(nBothHits_), percent(nBothHits_));
  std::printf("nJustTarvexHits =    %10s   (%5.1f %%)\n", szCommas(nJustTarvexHits_), percent(nJustTarvexHits_));
  std::printf("nJustBwaHits =        %10s   (%5.1f %%)\n", szCommas(nJustBwaHits_), percent(nJustBwaHits_));
  std::fflush(stdout);
  // (the counts of mates both mappers placed agree: each tile was checked)

  const int64_t P = nTotalReads_ / 2;
  std::printf("nTarvexPairs0MappedReads = %s\n",
              szCommas(P - nTarvexPairsOneReadNotMapped_ - nTarvexConsistentlyMappedPairs_ -
                       nTarvexInconsistentlyMappedPairsHighMapping_ - nTarvexInconsistentlyMappedPairsNotHighMapping_));
  std::printf("nTarvexPairsOneReadNotMapped = %s\n", szCommas(nTarvexPairsOneReadNotMapped_));
  std::printf("nTarvexInconsistentlyMappedPairsNotHighMapping = %s\n",
              szCommas(nTarvexInconsistentlyMappedPairsNotHighMapping_));
  std::printf("nTarvexInconsistentlyMappedPairsHighMapping = %s\n",
              szCommas(nTarvexInconsistentlyMappedPairsHighMapping_));
  std::printf("nTarvexConsistentlyMappedPairs = %s\n", szCommas(nTarvexConsistentlyMappedPairs_));
  std::printf("nTarvexConsistentlyMappedPairsNotHighMappingScore = %s\n",
              szCommas(nTarvexConsistentlyMappedPairsNotHighMappingScore_));
  std::printf("nTarvexConsistentlyMappedPairsHighMappingScore = %s\n",
              szCommas(nTarvexConsistentlyMappedPairsHighMappingScore_));
  std::printf("nBwaPairs0MappedReads = %s\n",
              szCommas(P - nBwaPairsOneReadNotMapped_ - nBwaConsistentlyMappedPairs_ -
                       nBwaInconsistentlyMappedPairsHighMapping_ - nBwaInconsistentlyMappedPairsNotHighMapping_));
  std::printf("nBwaMappedReads = %s\n", szCommas(nBwaMappedReads_));
  std::printf("nBwaPairsOneReadNotMapped = %s\n", szCommas(nBwaPairsOneReadNotMapped_));
  std::printf("nBwaInconsistentlyMappedPairsNotHighMapping = %s\n",
              szCommas(nBwaInconsistentlyMappedPairsNotHighMapping_));
  std::printf("nBwaInconsistentlyMappedPairsHighMapping = %s\n", szCommas(nBwaInconsistentlyMappedPairsHighMapping_));
  std::printf("nBwaConsistentlyMappedPairs = %s\n", szCommas(nBwaConsistentlyMappedPairs_));
  std::printf("nBwaConsistentlyMappedPairsNotHighMappingScore = %s\n",
              szCommas(nBwaConsistentlyMappedPairsNotHighMappingScore_));
  std::printf("nBwaConsistentlyMappedPairsHighMappingScore = %s\n",
              szCommas(nBwaConsistentlyMappedPairsHighMappingScore_));
  std::printf("nTarvexLibraryDuplicates = %s\n", szCommas(nTarvexLibraryDuplicates_));
  std::printf("nBwaLibraryDuplicates     = %s\n", szCommas(nBwaLibraryDuplicates_));

  const struct {
    const char* aszFilters[3];
    int64_t nTally;
    int nLine;
    const char* szCheck;
  } aChecks[8] = {
      {{"tarvex true", "high-quality true", "consistent true"},
       nTarvexConsistentlyMappedPairsHighMappingScore_, 1250,
       "nTarvexConsistentlyMappedPairsHighMappingScore >= nGetNumberOfPairs()"},
      {{"consistent false", nullptr, nullptr}, nTarvexInconsistentlyMappedPairsHighMapping_, 1253,
       "nTarvexInconsistentlyMappedPairsHighMapping >= nGetNumberOfPairs()"},
      {{"tarvex false", "high-quality true", "consistent true"}, nBwaConsistentlyMappedPairsHighMappingScore_, 1256,
       "nBwaConsistentlyMappedPairsHighMappingScore >= nGetNumberOfPairs()"},
      {{"consistent false", nullptr, nullptr}, nBwaInconsistentlyMappedPairsHighMapping_, 1259,
       "nBwaInconsistentlyMappedPairsHighMapping >= nGetNumberOfPairs()"},
      {{"tarvex true", "high-quality false", "consistent true"}, nTarvexConsistentlyMappedPairsNotHighMappingScore_,
       1262, "nTarvexConsistentlyMappedPairsNotHighMappingScore >= nGetNumberOfPairs()"},
      {{"consistent false", nullptr, nullptr}, nTarvexInconsistentlyMappedPairsNotHighMapping_, 1265,
       "nTarvexInconsistentlyMappedPairsNotHighMapping >= nGetNumberOfPairs()"},
      {{"tarvex false", "high-quality false", "consistent true"}, nBwaConsistentlyMappedPairsNotHighMappingScore_,
       1268, "nBwaConsistentlyMappedPairsNotHighMappingScore >= nGetNumberOfPairs()"},
      {{"consistent false", nullptr, nullptr}, nBwaInconsistentlyMappedPairsNotHighMapping_, 1271,
       "nBwaInconsistentlyMappedPairsNotHighMapping >= nGetNumberOfPairs()"},
  };
  setNumberOfPairs("confirmed any");
  for (const auto& c : aChecks) {
    for (const char* sz : c.aszFilters)
      if (sz) setNumberOfPairs(sz);
    if (c.nTally < nGetNumberOfPairs()) throwFailedAssertion(szSource, c.nLine, c.szCheck);
  }

  const char* const aszBlocks[3] = {"\n\nhigh mapping score     ---tarvex---             ---bwa---\n",
                                    "\n\nnot high mapping score ---tarvex---             ---bwa---\n",
                                    "\nall mapping scores       ---tarvex---             ---bwa---\n"};
  const char* const aszHigh[3] = {"high-quality true", "high-quality false", "high-quality any"};
  for (int n = 0; n < 3; ++n) {
    std::printf("\n--------------------------------\n");
    std::printf("%s\n", aszBlocks[n]);
    setNumberOfPairs(aszHigh[n]);
    printConsistentAndInconsistentTarvexAndBwa();
  }
  std::printf("\n--------------------------------\n");
  std::printf("total pairs (including junk): %s (%s reads)\n", szCommas(P), szCommas(nTotalReads_));
  std::printf("nNumberOfHighQualityReadsMappedOrNotMapped = %ld\n", (long)nNumberOfHighQualityReadsMappedOrNotMapped_);
  std::printf("nNumberOfHighQualityReadsMappedByBwa = %ld\n", (long)nNumberOfHighQualityReadsMappedByBwa_);
  std::printf("nNumberOfHighQualityReadsMappedByBothBwaAndTarvex = %ld\n",
              (long)nNumberOfHighQualityReadsMappedByBothBwaAndTarvex_);
  std::printf("nNumberOfHighQualityJustMappedByBwa = %ld\n", (long)nNumberOfHighQualityJustMappedByBwa_);
  std::fflush(stdout);

  pInconsistentTarvex_->commit();
  pInconsistentBwa_->commit();
  pJustBwa_->commit();
  std::fprintf(stderr, "\n\nsee %s\nsee %s\n", szInconsistentTarvex, szInconsistentBwa);

  std::printf("nBothMappedButToDifferentLocations = %ld\n", (long)nBothMappedButToDifferentLocations_);
  std::printf("nBothMappedToSameLocation = %ld\n", (long)nBothMappedToSameLocation_);
  std::printf("nSameLocationDiffCigar = %ld\n", (long)nSameLocationDiffCigar_);
  std::printf("nSameLocationSameCigar = %ld\n", (long)nSameLocationSameCigar_);
  std::printf("nDiffLocationSameCigar = %ld\n", (long)nDiffLocationSameCigar_);
  std::printf("nDiffLocationDiffCigar = %ld\n", (long)nDiffLocationDiffCigar_);
  for (const char* sz : {"nTarvexSameEditDistance", "nTarvexHigherEditDistance", "nTarvexLowerEditDistance",
                         "nAgreesWithNM", "nDisagreesWithNM", "nAgreesWithNM2", "nDisagreesWithNM2",
                         "nCorrectlyConvertedToTarvexBases", "nIncorrectlyConvertedToTarvexBases", "nIncorrectAndNoNs"})
    std::printf("%s = 0\n", sz);
  std::printf("in table below, edit distance includes high and low quality bases\n");
  std::printf("       bwa    tarvex                    same loc  diff loc\n");
  int64_t nSame = 0, nDiff = 0;
  for (int b = 1; b <= 3; ++b)
    for (int t = 1; t <= 3; ++t)
      for (int e = 1; e <= 3; ++e) {
        std::printf("%10s %10s %17s : %10ld  %10ld\n", pGetCigarCategory(b), pGetCigarCategory(t),
                    pGetWhichIsGreater(e), (long)anSameLocationEditDistanceClass_[b][t][e],
                    (long)anDiffLocationEditDistanceClass_[b][t][e]);
        nSame += anSameLocationEditDistanceClass_[b][t][e];
        nDiff += anDiffLocationEditDistanceClass_[b][t][e];
      }
  std::printf("total same location in table: %ld\n", (long)nSame);
  std::printf("total diff location in table: %ld\n", (long)nDiff);
  std::printf("no high quality: %ld\n", (long)nNoHighQuality_);
  std::printf("clipping doesn't match: %d\n", 0);
  std::printf("nAnyBasesMappedToSameLocation, nDoReadsOverlap, nBeginningOfReadInSameLocation, # of reads\n");
  const char* const aszBool[2] = {"false", "true"};
  for (int a = 0; a <= 1; ++a)
    for (int o = 0; o <= 1; ++o)
      for (int s = 0; s <= 1; ++s)
        std::printf("%5s %5s %5s : %4ld\n", aszBool[a], aszBool[o], aszBool[s], (long)anLocationAgreement_[a][o][s]);
  std::printf("hits to same location:\n");
  std::printf("cigars same before and after conversion of S to M\n");
  const char* const aszSame[2] = {"diff", "same"};
  for (int c = 0; c <= 1; ++c)
    for (int v = 0; v <= 1; ++v)
      std::printf("%10s %10s : %ld\n", aszSame[c], aszSame[v], (long)anCigarsSameBeforeAndAfterConversion_[c][v]);
  std::printf("bwa reads ignored: %ld\n", (long)nBwaReadsIgnored_);
  std::fflush(stdout);
}

}  // namespace

void compareTarvex() {
  std::unique_ptr<compareRun> pRun(new compareRun());
  pRun->run();
}

void runCompareTarvex(const commandLineOptions&) { compareTarvex(); }
