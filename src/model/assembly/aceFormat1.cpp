// The old ace format: no assembly line, records named by words ("DNA",
// "Sequence", "Assembled_from*" ...), consensus qualities in a "BaseQuality"
// block, and complemented reads marked by a ".comp" suffix. The reader makes
// two passes: the first lists the read names and counts lines and base
// segments, the second is a state machine over the lines.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "aceFormat1.h"
#include "assembly.h"
#include "contig.h"
#include "fopenForReading.h"
#include "locatedFragment.h"
#include "nAToIWithError.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

// When true, Base_segment* lines are still checked but no base segment is created.
bool bNoBaseSeg = false;
// When true, consensus bases, read bases and qualities are checked but never stored in the contig
// or read, and the final end-of-read check is skipped.
bool bNoSetSequence = false;
// When true, no contig or read is created: pContig_ stays null, read lookups return null, and each
// step that would store something only validates its line.
bool bNoFragments = false;
// When true, the first pass is skipped: the read count is left as it was, and every DNA line met
// while reads are expected is taken as a read of the current contig.
bool bNoListOfFragments = false;

namespace {

// Names this source file in every corrupted-file message, next to the source line of the failing
// check.
const char szSource[] = "aceFormat1.cpp";

// Cuts a trailing ".comp" off the name; true when there was one. Only the
// end of the name counts: abc.composite is the read abc.composite.
bool removeCompFromFilename(std::string& soName) {
  const size_t n = soName.size();
  // Names shorter than five characters cannot carry the suffix; ".comp" alone becomes the empty
  // name.
  if (n < 5 || soName.compare(n - 5, 5, ".comp") != 0) return false;
  soName.erase(n - 5);
  return true;
}

// '\r' counts as a blank, so lines ending in CRLF split into the same words as lines ending in LF.
bool bIsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Runs of blanks separate words, and leading or trailing blanks give no empty word; a blank line
// gives an empty vector, which the second pass treats as the end of a block.
void splitTokens(const std::string& soLine, std::vector<std::string>& aTokens) {
  aTokens.clear();
  size_t n = 0;
  while (n < soLine.size()) {
    while (n < soLine.size() && bIsBlank(soLine[n])) ++n;
    if (n >= soLine.size()) break;
    const size_t nStart = n;
    while (n < soLine.size() && !bIsBlank(soLine[n])) ++n;
    aTokens.emplace_back(soLine, nStart, n - nStart);
  }
}

// Each state names what the next line must be. A contig runs DNA header, consensus bases, a skip
// up to Sequence or BaseQuality, optional qualities, a Sequence line, then Assembled_from* and
// Base_segment* lines; each read then runs DNA, bases, Sequence, Clipping*, Description.
enum eState {
  eContigHeader,
  eContigBases,
  eAfterConsensus,
  eQualityHeader,
  eQualities,
  eContigSequence,
  eReadPlacements,
  eBaseSegments,
  eReads,
  eReadBases,
  eReadSequence,
  eClipping,
  eDescription
};

// Holds the open file, the getline buffer, the sorted read list from the first pass and the state
// of the contig and read being filled; read is the only entry point, and the destructor releases
// the file and buffer even when a failure throws mid-pass.
class aceFormat1Reader {
 public:
  aceFormat1Reader(Assembly* pAssembly, const FileName& filAceFile)
      : pAssembly_(pAssembly), filAceFile_(filAceFile) {
    // Without global parameters, Description lines are required as if phd files were in use.
    const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
    bUsePhdFiles_ = pCP ? pCP->bUsePhdFiles_ : true;
  }
  ~aceFormat1Reader() {
    if (pFile_) fclose(pFile_);
    // free accepts the null buffer left when no line was ever read.
    free(szLine_);
  }
  aceFormat1Reader(const aceFormat1Reader&) = delete;
  aceFormat1Reader& operator=(const aceFormat1Reader&) = delete;

  // nLinesBefore: the lines before the one at nOffset
  void read(bool& bConsensusTagsFollow, long& nOffset, long& nLinesBefore);

 private:
  void open();
  void firstPass();
  // the next line (whole, whatever its length) without its newline
  bool bGetNextLine(std::string& soLine, long& nLineOffset);
  // Holds one line only; each state that puts a line back breaks at once, so the loop reads it
  // again before any further put back.
  void putBackLine(const std::string& soLine, long nLineOffset) {
    bHavePutBackLine_ = true;
    soPutBackLine_ = soLine;
    nPutBackOffset_ = nLineOffset;
  }
  // Reports nCurrentLine_, which a re-read put-back line does not advance, so the number given is
  // that line's own.
  [[noreturn]] void fail(const std::string& soText, int nSourceLine) const { failAt(nCurrentLine_, soText, nSourceLine); }
  [[noreturn]] void failAt(long nFileLine, const std::string& soText, int nSourceLine) const;
  [[noreturn]] void failToken(const std::string& soText, const std::string& soToken, int nSourceLine) const {
    fail(soText + "'" + soToken + "' ", nSourceLine);
  }
  // A position that bPositionFitsFiles rejects fails with the position in the message; this is
  // checked even when nothing will be stored.
  void checkPosition(int n, int nSourceLine) const {
    if (!bPositionFitsFiles(n)) fail("position " + std::to_string(n) + szOutsideFilePositions, nSourceLine);
  }
  // The first word of a line of bases: letters, and '*' for a pad.
  void appendBases(const std::string& soWord, int nSourceLine) {
    // Callers pass only the line's first word, so anything after a blank on a bases line is
    // ignored; any letter in either case is accepted.
    for (char c : soWord)
      if (!isalpha((unsigned char)c) && c != '*')
        failToken("Bad character in DNA sequence (a base is a letter or *) ", soWord, nSourceLine);
    soBases_ += soWord;
  }
  int nNumber(const std::string& soToken, int nSourceLine) const {
    int nValue = 0;
    // Any result other than 1 from nAToIWithError fails, naming the token.
    if (nAToIWithError(soToken.c_str(), nValue) != 1) failToken("Bad numeric token ", soToken, nSourceLine);
    return nValue;
  }
  LocatedFragment* pReadOfContig(const std::string& soName, const char* szMessage, int nSourceLine) const {
    // Callers must accept a null read here when no reads are being created.
    if (bNoFragments) return nullptr;
    // Looks the name up among this contig's reads only, so a read of an earlier contig is unknown
    // here.
    auto it = aReadsOfContig_.find(soName);
    if (it == aReadsOfContig_.end()) fail(szMessage, nSourceLine);
    return it->second;
  }
  bool bIsListedRead(const std::string& soName) const {
    // Every name counts as a read when there is no list.
    if (bNoListOfFragments) return true;
    // firstPass sorted the list, which binary_search needs; both the list and the name asked about
    // keep any ".comp" suffix, so they match as written in the file.
    return std::binary_search(aListOfFragments_.begin(), aListOfFragments_.end(), soName);
  }
  void storeConsensus();
  void storeReadBases();
  void processBaseQualityLine(const std::vector<std::string>& aTokens);
  void checkQualityCount();
  void readPlacement(const std::vector<std::string>& aTokens);
  void baseSegment(const std::vector<std::string>& aTokens);
  void fileSegments();
  void clipping(const std::vector<std::string>& aTokens);
  void parseDescriptionLine(const std::vector<std::string>& aTokens, const std::string& soLine);
  void cleanUpAfterParsingAceFileFormat1();

  Assembly* pAssembly_;
  FileName filAceFile_;
  bool bUsePhdFiles_ = true;
  FILE* pFile_ = nullptr;
  char* szLine_ = nullptr;
  size_t nLineCapacity_ = 0;
  // Advanced by each getline's byte count, newline included, so it always points just past the
  // last line read.
  long nNextOffset_ = 0;  // byte offset of the next line in the file

  // Raw names of every Assembled_from* line in the whole file, duplicates kept, sorted.
  std::vector<std::string> aListOfFragments_;
  // Counts blank lines too; it is the denominator of the progress figures.
  long nLinesInFile_ = 0;
  // Used only to size the segment buffer before the second pass.
  long nBaseSegmentLines_ = 0;

  bool bHavePutBackLine_ = false;
  std::string soPutBackLine_;
  long nPutBackOffset_ = 0;
  // One-based count of lines read in the current pass; reset before the second pass.
  long nCurrentLine_ = 0;

  Contig* pContig_ = nullptr;
  LocatedFragment* pRead_ = nullptr;
  std::string soBases_;
  int nQualityCount_ = 0;
  // Cleared at each contig header, so read names need be unique only within a contig.
  std::unordered_map<std::string, LocatedFragment*> aReadsOfContig_;
  // Each segment with its start, filed in start order when the contig's placement block ends.
  std::vector<std::pair<int, BaseSegment*>> aSegmentsToSort_;
  // each read with the end its Assembled_from* line gives and that line's
  // number
  struct placementEnd {
    LocatedFragment* pLocFrag;
    int nEnd;
    long nLine;
  };
  // Kept across all contigs, since reads get their bases only after the placements; checked once
  // the whole file has been read.
  std::vector<placementEnd> aEndPositions_;
};

void aceFormat1Reader::failAt(long nFileLine, const std::string& soText, int nSourceLine) const {
  throw InputDataError(RWCString("Corrupted ace file detected by sorvel source file ") + szSource + " at " +
                       RWCString(long(nSourceLine)) + "\nError in ace file " + filAceFile_ + " at line " +
                       RWCString(nFileLine) + ": " + soText.c_str() + "\n");
}

void aceFormat1Reader::open() {
  if (pFile_) fclose(pFile_);
  pFile_ = fopenForReading(filAceFile_.data());
  if (!pFile_) throw SysRequestFailed("Unable to open file " + filAceFile_ + "\n", true);
  // Offsets restart at zero; the line count is reset separately by read.
  nNextOffset_ = 0;
}

bool aceFormat1Reader::bGetNextLine(std::string& soLine, long& nLineOffset) {
  // A put-back line comes back with its first offset and is not counted again.
  if (bHavePutBackLine_) {
    bHavePutBackLine_ = false;
    soLine.swap(soPutBackLine_);
    nLineOffset = nPutBackOffset_;
    return true;
  }
  // getline grows the buffer as needed; a negative result, at end of file or on error, ends the
  // pass.
  const ssize_t n = getline(&szLine_, &nLineCapacity_, pFile_);
  if (n < 0) return false;
  nLineOffset = nNextOffset_;
  // E.g. a first line "DNA c1\n" of 7 bytes has offset 0, and the next line's offset becomes 7.
  nNextOffset_ += n;
  ++nCurrentLine_;
  size_t nLength = size_t(n);
  // Only a newline is cut; a last line without one keeps all its bytes.
  if (nLength > 0 && szLine_[nLength - 1] == '\n') --nLength;
  soLine.assign(szLine_, nLength);
  return true;
}

void aceFormat1Reader::firstPass() {
  std::vector<std::string> aTokens;
  std::string soLine;
  long nOffset = 0;
  while (bGetNextLine(soLine, nOffset)) {
    ++nLinesInFile_;
    splitTokens(soLine, aTokens);
    if (aTokens.empty()) continue;
    // Takes names from every contig; a line with no name adds nothing.
    if (aTokens[0] == "Assembled_from*" && aTokens.size() > 1) aListOfFragments_.push_back(aTokens[1]);
    if (aTokens[0] == "Base_segment*") ++nBaseSegmentLines_;
  }
  // Sorted so that bIsListedRead can use binary search.
  std::stable_sort(aListOfFragments_.begin(), aListOfFragments_.end());
}

void aceFormat1Reader::storeConsensus() {
  // Nothing is stored when no contig exists or sequences are not being stored.
  if (bNoFragments || bNoSetSequence) return;
  RWCString soBases(soBases_.data(), soBases_.size());
  pContig_->setSequence(soBases);
  pContig_->setUnpaddedPositionsArray();
}

void aceFormat1Reader::storeReadBases() {
  if (bNoFragments || bNoSetSequence) return;
  // The sum is taken in long so it cannot overflow; e.g. a read starting at 100 with 50 bases ends
  // at 149, which must be a position that fits the files.
  if (!bPositionFitsFiles(long(pRead_->nGetAlignStart()) + long(soBases_.size()) - 1))
    fail("read " + std::string(pRead_->soGetName().data()) + " would end at a padded position" +
             szOutsideFilePositions,
         __LINE__);
  RWCString soBases(soBases_.data(), soBases_.size());
  pRead_->setSequence(soBases);
}

// Each token gives the quality of the next unpadded consensus base; nQualityCount_ is a one-based
// position that steps over pads. For consensus "AC*G", qualities 20 30 40 land on positions 1, 2
// and 4, and a fourth value fails.
void aceFormat1Reader::processBaseQualityLine(const std::vector<std::string>& aTokens) {
  const int nLength = pContig_ ? pContig_->length() : 0;
  for (const std::string& soToken : aTokens) {
    const int nQuality = nNumber(soToken, __LINE__);
    // a quality is checked before it is narrowed to a byte
    if (nQuality < 0 || nQuality > int(ucQualityMax))
      fail("Quality value " + soToken + " is not between 0 and " + std::to_string(int(ucQualityMax)), __LINE__);
    // Without a contig, or without stored sequences, tokens are only range-checked.
    if (!pContig_ || bNoSetSequence) continue;
    ++nQualityCount_;
    while (nQualityCount_ <= nLength && (*pContig_)[nQualityCount_].bIsPad()) ++nQualityCount_;
    if (nQualityCount_ > nLength) fail("There should be the same number of quality values as unpadded bases", __LINE__);
    (*pContig_)[nQualityCount_].setQuality((unsigned char)nQuality);
  }
}

void aceFormat1Reader::checkQualityCount() {
  if (!pContig_ || bNoSetSequence) return;
  const int nLength = pContig_->length();
  const bool bEndsInPad = nLength > 0 && (*pContig_)[nLength].bIsPad();
  // Without a trailing pad the last quality must land on the last position (three values for
  // "AC*G" end at 4, its length); with one, the count must only stay within the length.
  if (bEndsInPad ? nQualityCount_ > nLength : nQualityCount_ != nLength)
    fail("There should be the same number of quality values as unpadded bases", __LINE__);
  // Pads get their values only after every base has its quality.
  pContig_->assignQualityAndPeakPositionsToPads(false);
}

// Reads "Assembled_from* name start end"; a ".comp" suffix marks the read complemented and is cut
// from its name.
void aceFormat1Reader::readPlacement(const std::vector<std::string>& aTokens) {
  if (aTokens.size() < 2) fail("Missing filename on Assembled_from* line", __LINE__);
  std::string soName = aTokens[1];
  const bool bComplemented = removeCompFromFilename(soName);
  // A missing number is reported as a bad numeric token with an empty token.
  if (aTokens.size() < 3) failToken("Bad numeric token ", "", __LINE__);
  const int nStart = nNumber(aTokens[2], __LINE__);
  if (aTokens.size() < 4) failToken("Bad numeric token ", "", __LINE__);
  const int nEnd = nNumber(aTokens[3], __LINE__);
  checkPosition(nStart, __LINE__);
  checkPosition(nEnd, __LINE__);
  if (bNoFragments) return;
  // The same name twice within one contig fails; reads of different contigs are not compared here.
  if (aReadsOfContig_.count(soName))
    throw InputDataError(RWCString("Error in file ") + filAceFile_ + " at line " + RWCString(nCurrentLine_) +
                         ": \nFragment " + soName.c_str() + " has already been included in this contig\n");
  LocatedFragment* pLocFrag = new LocatedFragment(RWCString(soName.c_str()), bComplemented, pContig_, nStart);
  pContig_->addLocatedFragment(pLocFrag);
  aReadsOfContig_[soName] = pLocFrag;
  // The end is kept rather than checked, because the read's bases come later in the file.
  aEndPositions_.push_back(placementEnd{pLocFrag, nEnd, nCurrentLine_});
}

// Reads "Base_segment* start end name"; a start after the end fails even when no segment is
// stored.
void aceFormat1Reader::baseSegment(const std::vector<std::string>& aTokens) {
  if (aTokens.size() < 4) fail("Missing token on Base_segment* line", __LINE__);
  const int nStart = nNumber(aTokens[1], __LINE__);
  const int nEnd = nNumber(aTokens[2], __LINE__);
  if (nStart > nEnd) fail("Bad alignment in Base_segment* line", __LINE__);
  if (bNoBaseSeg || bNoFragments) return;
  std::string soName = aTokens[3];
  removeCompFromFilename(soName);
  // The name, without ".comp", must be a read placed earlier in this same contig.
  LocatedFragment* pLocFrag = pReadOfContig(soName, "Unrecognized fragment name in Base_segment* line", __LINE__);
  aSegmentsToSort_.emplace_back(nStart, new BaseSegment(pLocFrag, nStart, nEnd));
}

void aceFormat1Reader::fileSegments() {
  if (!pContig_) return;
  // Stable, so segments with equal starts keep their file order.
  std::stable_sort(aSegmentsToSort_.begin(), aSegmentsToSort_.end(),
                   [](const std::pair<int, BaseSegment*>& a, const std::pair<int, BaseSegment*>& b) {
                     return a.first < b.first;
                   });
  for (auto& entry : aSegmentsToSort_) pContig_->baseSegArray_.insert(entry.second);
  // Emptied so the next contig starts with no segments.
  aSegmentsToSort_.clear();
}

// Clip positions count from the read's first base; adding its align start minus one makes them
// contig positions, e.g. a read aligned at 101 with "Clipping* 10 80" clips at 110 to 180.
void aceFormat1Reader::clipping(const std::vector<std::string>& aTokens) {
  if (aTokens.size() < 3) fail("Expected start and end fragment clip positions", __LINE__);
  const int nStart = nNumber(aTokens[1], __LINE__);
  const int nEnd = nNumber(aTokens[2], __LINE__);
  checkPosition(nStart, __LINE__);
  checkPosition(nEnd, __LINE__);
  if (!pRead_) return;
  // both within range, and the read's start too: the sums fit an int
  const int nOffset = pRead_->nGetAlignStart() - 1;
  // Quality and alignment clips are set to the same range.
  pRead_->nQualityClipStart_ = pRead_->nAlignClipStart_ = nStart + nOffset;
  pRead_->nQualityClipEnd_ = pRead_->nAlignClipEnd_ = nEnd + nOffset;
  // A read given clip positions is treated as having a high-quality segment and an aligned part.
  pRead_->bNoHighQualitySegment_ = false;
  pRead_->bWholeReadUnaligned_ = false;
}

void aceFormat1Reader::parseDescriptionLine(const std::vector<std::string>& aTokens, const std::string& soLine) {
  VEK_ASSERT(!aTokens.empty() && aTokens[0] == "Description");
  // Without a read the line is accepted unchecked.
  if (!pRead_) return;
  bool bPhdFile = false, bTime = false;
  for (size_t n = 1; n < aTokens.size(); ++n) {
    // A key that ends the line without a value is ignored.
    if (aTokens[n] == "CHROMAT_FILE:" && n + 1 < aTokens.size()) {
      pRead_->soChromatFilename_ = aTokens[++n].c_str();
    } else if (aTokens[n] == "PHD_FILE:" && n + 1 < aTokens.size()) {
      pRead_->soPHDFilename_ = aTokens[++n].c_str();
      bPhdFile = true;
      const int nVersion = FileName(pRead_->soPHDFilename_).nGetVersion();
      // The version taken from the phd file name is kept only when positive.
      if (nVersion > 0) pRead_->nVersion_ = nVersion;
    } else if (aTokens[n] == "TIME:") {
      // five words joined by blanks; a sixth, when there is one, follows
      // without a blank
      std::string soTime;
      // Words w1 to w6 become "w1 w2 w3 w4 w5w6"; fewer words give as many as there are.
      for (size_t m = 1; m <= 6 && n + m < aTokens.size(); ++m) {
        if (m > 1 && m <= 5) soTime += ' ';
        soTime += aTokens[n + m];
      }
      // Jumps past the words taken, so the loop's increment lands on the word after them.
      n = std::min(n + 6, aTokens.size());
      pRead_->soPHDTimeStamp_ = soTime.c_str();
      bTime = true;
    }
  }
  // Without phd files, PHD_FILE and TIME are optional, though any values found were stored above.
  if (!bUsePhdFiles_) return;
  const char szTail[] =
      ".  This may be missing because you didn't use ombryQuelp and wostrel.  These programs came with sorvel\n";
  // The message ends with the whole offending line.
  if (!bPhdFile) fail("There must be a PHD_FILE: (filename) on this description line" + std::string(szTail) + soLine,
                      __LINE__);
  if (!bTime) fail("There must be a TIME: (timestamp) on this description line" + std::string(szTail) + soLine,
                   __LINE__);
}

void aceFormat1Reader::cleanUpAfterParsingAceFileFormat1() {
  // Goes over every contig of the assembly, not only those read in this call.
  for (int n = 0; n < pAssembly_->dapContigs_.length(); ++n) pAssembly_->dapContigs_[n]->baseSegArray_.forceSegsToBeContiguous();
  for (int n = 0; n < pAssembly_->dapContigs_.length(); ++n) pAssembly_->dapContigs_[n]->updateLastDisplayableContigPos();
  // reads without their bases cannot be checked against their placements
  for (size_t n = 0; !bNoSetSequence && n < aEndPositions_.size(); ++n) {
    const placementEnd& entry = aEndPositions_[n];
    const LocatedFragment* pLocFrag = entry.pLocFrag;
    // A read's last base must sit at its Assembled_from* end: a read starting at 101 with 50 bases
    // needs end 150; a mismatch is reported at that placement line.
    if (pLocFrag->nGetAlignStart() + pLocFrag->length() != entry.nEnd + 1)
      failAt(entry.nLine,
             "Assembled_from* line of read " + std::string(pLocFrag->soGetName().data()) + " ends it at " +
                 std::to_string(entry.nEnd) + " but its " + std::to_string(pLocFrag->length()) + " bases end at " +
                 std::to_string(pLocFrag->nGetAlignEnd()),
             __LINE__);
  }
}

void aceFormat1Reader::read(bool& bConsensusTagsFollow, long& nOffset, long& nLinesBefore) {
  // All outputs are reset, so a file without consensus tags returns false, 0 and 0.
  bConsensusTagsFollow = false;
  nOffset = 0;
  nLinesBefore = 0;
  open();
  printf("first pass through ace file\n");
  if (!bNoListOfFragments) {
    firstPass();
    // Reopened so the second pass starts again at byte offset zero.
    open();
    // The count is the number of Assembled_from* lines in the file, duplicates included.
    pAssembly_->nNumberOfReads_ = int(aListOfFragments_.size());
  }
  // Capped so that a huge count of segment lines does not force one large allocation in advance.
  aSegmentsToSort_.reserve(size_t(std::min<long>(nBaseSegmentLines_, 1 << 20)));

  printf("second pass through ace file\n");
  fflush(stdout);
  bHavePutBackLine_ = false;
  nCurrentLine_ = 0;
  eState state = eContigHeader;
  std::vector<std::string> aTokens;
  std::string soLine;
  long nLineOffset = 0;
  long nLastProgressLine = 0;
  while (bGetNextLine(soLine, nLineOffset)) {
    if (nCurrentLine_ % 5000 == 0 && nCurrentLine_ != nLastProgressLine && nLinesInFile_ > 0) {
      nLastProgressLine = nCurrentLine_;
      printf("%ld%% done.  nCurLine = %ld\n", nCurrentLine_ * 50 / nLinesInFile_, nCurrentLine_);
    }
    splitTokens(soLine, aTokens);
    const bool bEmpty = aTokens.empty();
    // On a blank line this is the line itself, which never equals any keyword.
    const std::string& soFirst = bEmpty ? soLine : aTokens[0];
    switch (state) {
      // Blank lines are skipped here, and only a DNA line can start a contig; the contig joins the
      // assembly as soon as it is made.
      case eContigHeader:
        if (bEmpty) break;
        if (soFirst != "DNA") failToken("Unrecognized or out-of-place token ", soFirst, __LINE__);
        if (aTokens.size() < 2) fail("'DNA' not followed by contig name", __LINE__);
        pContig_ = nullptr;
        if (!bNoFragments) {
          pContig_ = new Contig(RWCString(aTokens[1].c_str()), pAssembly_);
          pAssembly_->addContig(pContig_);
        }
        soBases_.clear();
        soBases_.reserve(10240);
        aReadsOfContig_.clear();
        aSegmentsToSort_.clear();
        state = eContigBases;
        break;
      // Bases lines run until a blank line; a consensus with no bases fails.
      case eContigBases:
        if (!bEmpty) {
          appendBases(soFirst, __LINE__);
          break;
        }
        if (soBases_.empty()) fail("0 length DNA sequence", __LINE__);
        storeConsensus();
        state = eAfterConsensus;
        break;
      // Any other line between the consensus and these two is skipped; the line is put back so the
      // next state reads it as its own.
      case eAfterConsensus:
        if (soFirst == "Sequence") {
          putBackLine(soLine, nLineOffset);
          state = eContigSequence;
        } else if (soFirst == "BaseQuality") {
          putBackLine(soLine, nLineOffset);
          state = eQualityHeader;
        }
        break;
      case eQualityHeader:
        // Without a contig, the BaseQuality line may name anything.
        if (pContig_ && (aTokens.size() < 2 || aTokens[1] != pContig_->soGetName().data()))
          fail("BaseQuality line does not name the contig just read, " + std::string(pContig_->soGetName().data()),
               __LINE__);
        nQualityCount_ = 0;
        state = eQualities;
        break;
      // Quality lines run until a blank line, then the count is checked and the Sequence line is
      // expected.
      case eQualities:
        if (!bEmpty) {
          processBaseQualityLine(aTokens);
          break;
        }
        checkQualityCount();
        state = eContigSequence;
        break;
      case eContigSequence:
        if (bEmpty) break;
        // Only the presence of a name is checked; the name itself is not used.
        if (soFirst != "Sequence") fail("Expected 'Sequence' lines for contig", __LINE__);
        if (aTokens.size() < 2) fail("'Sequence' not followed by read name", __LINE__);
        state = eReadPlacements;
        break;
      case eReadPlacements:
        if (bEmpty) {
          // a contig written without base segments goes straight on to
          // its reads
          fileSegments();
          state = eReads;
        } else if (soFirst == "Base_segment" || soFirst == "Base_segment*") {
          putBackLine(soLine, nLineOffset);
          state = eBaseSegments;
        } else if (soFirst == "Assembled_from*") {
          readPlacement(aTokens);
        } else if (soFirst != "Assembled_from") {
          failToken("Unrecognized or out-of-place token ", soFirst, __LINE__);
        }
        break;
      case eBaseSegments:
        if (bEmpty) {
          fileSegments();
          state = eReads;
        } else if (soFirst == "Base_segment*") {
          baseSegment(aTokens);
        } else if (soFirst != "Base_segment") {
          failToken("Unrecognized or out-of-place token ", soFirst, __LINE__);
        }
        break;
      case eReads:
        if (bEmpty) break;
        if (soFirst.compare(0, 3, "CT{") == 0) {
          bConsensusTagsFollow = true;
          nOffset = nLineOffset;
          nLinesBefore = nCurrentLine_ - 1;
          // Goes past the bases checks, since no bases are pending in this state, straight to the
          // clean-up.
          goto endOfLines;
        }
        if (soFirst != "DNA") fail("Expected DNA lines for fragment", __LINE__);
        if (aTokens.size() < 2) fail("Missing read name on DNA line", __LINE__);
        if (!bIsListedRead(aTokens[1])) {
          // the line starts the next contig
          putBackLine(soLine, nLineOffset);
          state = eContigHeader;
          break;
        }
        {
          std::string soName = aTokens[1];
          removeCompFromFilename(soName);
          // The name is looked up without ".comp"; an unknown one fails unless no reads are being
          // created.
          pRead_ = pReadOfContig(soName, "Unrecognized fragment name in Sequence line", __LINE__);
        }
        soBases_.clear();
        state = eReadBases;
        break;
      case eReadBases:
        if (!bEmpty) {
          appendBases(soFirst, __LINE__);
          break;
        }
        // Bases run until a blank line and are stored with the check of their end.
        if (soBases_.empty()) fail("Zero length DNA sequence", __LINE__);
        storeReadBases();
        state = eReadSequence;
        break;
      case eReadSequence:
        if (bEmpty) break;
        if (soFirst != "Sequence") failToken("Unrecognized or out-of-place token ", soFirst, __LINE__);
        {
          // This name selects the read that the Clipping* and Description lines apply to; a
          // missing name is looked up as empty and fails as unknown.
          std::string soName = aTokens.size() > 1 ? aTokens[1] : std::string();
          removeCompFromFilename(soName);
          pRead_ = pReadOfContig(soName, "Unrecognized fragment name in Sequence line", __LINE__);
        }
        state = eClipping;
        break;
      case eClipping:
        // Blank lines and star-less Clipping lines are skipped; the next other line must be
        // Clipping*.
        if (bEmpty || soFirst == "Clipping") break;
        if (soFirst != "Clipping*") fail("Missing Clipping* line for fragment", __LINE__);
        clipping(aTokens);
        state = eDescription;
        break;
      case eDescription:
        if (bEmpty) break;
        if (soFirst == "Description") {
          parseDescriptionLine(aTokens, soLine);
        } else {
          if (bUsePhdFiles_)
            fail("There must be a Description line following the Clipping* line in the ace file.  This may be "
                 "missing because you didn't use ombryQuelp and wostrel.  These programs came with sorvel",
                 __LINE__);
          // Without phd files, a missing Description is allowed: the line goes back for eReads as
          // the next read or contig.
          putBackLine(soLine, nLineOffset);
        }
        state = eReads;
        break;
    }
  }
endOfLines:
  // A file may end on a bases line with no blank line after it; those bases are stored here as a
  // blank line would store them.
  if (state == eContigBases) {
    if (soBases_.empty()) fail("Zero length DNA sequence", __LINE__);
    storeConsensus();
  } else if (state == eReadBases) {
    if (soBases_.empty()) fail("Zero length DNA sequence", __LINE__);
    storeReadBases();
  }
  cleanUpAfterParsingAceFileFormat1();
}

}  // namespace

void Assembly::tryParsingUsingAceFileFormat1(const FileName& filAceFile, bool& bConsensusTagsFollow, long& nOffset,
                                             long* pnLinesBeforeOffset) {
  // The reader closes the file when it goes out of scope, also when read throws.
  aceFormat1Reader reader(this, filAceFile);
  long nLinesBefore = 0;
  reader.read(bConsensusTagsFollow, nOffset, nLinesBefore);
  // The count of lines before the offset is handed back only when a pointer is given.
  if (pnLinesBeforeOffset) *pnLinesBeforeOffset = nLinesBefore;
}
