// Reading BED and wig fixedStep track files into a custom track. Lines are
// read whole, the last one also when it has no line end; every number is
// checked for its form and range before it is used.
#include "trackFile.h"
#include "fopenForReading.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "bIsNumericAndConvert.h"
#include "bReadLongLine.h"
#include "customTrack.h"
#include "soGetErrno.h"
#include "vek_exception.h"

namespace {

// Named in every located message, together with the source line where the failure was raised.
const char szSource[] = "trackFile.cpp";

// "<text>\n(File 'trackFile.cpp', line <n>)"
[[noreturn]] void throwLocated(const RWCString& soText, int nLine) {
  // Every parse failure leaves through here as InputDataError, so the caller handles one exception
  // type whatever went wrong.
  throw InputDataError(soText + "\n(File '" + szSource + "', line " + RWCString(static_cast<long>(nLine)) + ")");
}
// A macro rather than a function so that __LINE__ expands where TRACK_FAIL is written, and the
// message names that line instead of throwLocated's.
#define TRACK_FAIL(text) throwLocated(text, __LINE__)

RWCString soNumber(long l) { return RWCString(l); }

// The open file, closed on every path.
struct trackFileHandle {
  // Null until openTrackFile succeeds, so the destructor closes only a file that was opened.
  FILE* pFile = nullptr;
  // Runs as well when a TRACK_FAIL unwinds readTrackFile or readFileForExampleSequences, so a
  // rejected file is closed too.
  ~trackFileHandle() {
    if (pFile) fclose(pFile);
  }
};

void openTrackFile(trackFileHandle& h, const FileName& fil) {
  // On failure the message carries the errno text and this file's line, in its own layout rather
  // than the TRACK_FAIL one.
  h.pFile = fopenForReading(fil.data());
  if (!h.pFile)
    throw InputDataError("could not open file " + fil + " due to error " + soGetErrno() + "\nError from file " +
                         szSource + " line " + soNumber(__LINE__) + "\n");
}

// The next line with its line end, the last one also without it.
bool bNextLine(RWCString& soLine, FILE* pFile) { return bReadNextWholeLine(soLine, pFile); }

// '\0' counts too, so a NUL inside a line splits tokens; the tokenizer walks the line's full
// length, not up to the first NUL.
bool bIsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '\0';
}

// The runs of non-blank characters of a line.
std::vector<std::string> aTokens(const RWCString& soLine) {
  std::vector<std::string> a;
  const char* p = soLine.data();
  const int n = soLine.length();
  int i = 0;
  // Example: "chr1\t99  200\n" gives "chr1", "99" and "200"; a blank line, or one of separators
  // only, gives an empty vector.
  while (i < n) {
    while (i < n && bIsSeparator(p[i])) ++i;
    const int nStart = i;
    while (i < n && !bIsSeparator(p[i])) ++i;
    // The guard drops the empty run found after trailing blanks.
    if (i > nStart) a.emplace_back(p + nStart, static_cast<size_t>(i - nStart));
  }
  return a;
}

// Token n (from 1), or the empty text.
std::string soToken(const std::vector<std::string>& a, size_t n) { return n <= a.size() ? a[n - 1] : std::string(); }

bool bStartsWith(const RWCString& so, const char* szPrefix) { return so.bStartsWith(szPrefix); }

// All digits, optionally after one "-"; the empty text counts as numeric
// here (the format check only classifies lines).
bool bLooksNumeric(const std::string& so) {
  // Example: "-12" and "" pass, while "1.5" and "+3" fail; a lone "-" also passes, so a pass here
  // does not mean the value converts.
  size_t i = (!so.empty() && so[0] == '-') ? 1 : 0;
  for (; i < so.size(); ++i)
    if (so[i] < '0' || so[i] > '9') return false;
  return true;
}

// The strict conversion used for every value that is kept, as opposed to the loose bLooksNumeric.
bool bConvert(const std::string& so, int& n) { return bIsNumericAndConvert(RWCString(so.c_str()), n); }

// The runs between commas, empty runs skipped.
std::vector<std::string> aCommaItems(const std::string& so) {
  std::vector<std::string> a;
  size_t i = 0;
  // Example: "30,20," gives "30" and "20"; a trailing comma or ",," adds no empty item.
  while (i <= so.size()) {
    const size_t j = so.find(',', i);
    const size_t nEnd = j == std::string::npos ? so.size() : j;
    if (nEnd > i) a.push_back(so.substr(i, nEnd - i));
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return a;
}

// Whether a sequence name of the file belongs to the track's sequence: the
// same name, or "chr" followed by it.
bool bIsTheTracksSequence(const std::string& soName, const RWCString& soSequence) {
  if (soName == soSequence.data()) return true;
  // Example: with sequence "2", both "2" and "chr2" match, but "chr02" does not. The short-circuit
  // keeps substr(3) from running on names shorter than three characters.
  return soName.compare(0, 3, "chr") == 0 && soName.substr(3) == soSequence.data();
}

// The track name of the track line, and for BED its flags.
void takeTrackLine(customTrack* pTrack, const RWCString& soTrackLine, bool bFlags) {
  // Tokens are split on blanks, so each key=value must be one token; one quote is stripped from
  // each end of the name.
  for (const std::string& so : aTokens(soTrackLine)) {
    if (so.compare(0, 5, "name=") == 0) {
      std::string soName = so.substr(5);
      if (!soName.empty() && soName.front() == '"') soName.erase(0, 1);
      if (!soName.empty() && soName.back() == '"') soName.pop_back();
      pTrack->soTrackName_ = soName.c_str();
    } else if (!bFlags) {
      continue;
    } else if (so == "itemRgb=On") {
      pTrack->bItemRgbOn_ = true;
    } else if (so == "useScore=1") {
      pTrack->bUseScore_ = true;
    } else if (so == "useScore=0") {
      pTrack->bUseScore_ = false;
    }
  }
}

// ---- wig fixedStep ----

struct wigHeader {
  // nSpan stays 1 when the header has no span=, so each value then covers a single position.
  int nStart = 0, nStep = 0, nSpan = 1;
};

wigHeader parseFixedStepLine(customTrack* pTrack, const RWCString& soLine, const RWCString& soContigName) {
  bool bChrom = false, bStart = false, bStep = false, bSpan = false;
  std::string soChrom, soStart, soStep, soSpan;
  // A repeated keyword keeps its last value, and the word fixedStep is skipped wherever it stands.
  for (const std::string& so : aTokens(soLine)) {
    if (so == "fixedStep") continue;
    if (so.compare(0, 6, "chrom=") == 0) {
      bChrom = true;
      soChrom = so.substr(6);
    } else if (so.compare(0, 6, "start=") == 0) {
      bStart = true;
      soStart = so.substr(6);
    } else if (so.compare(0, 5, "step=") == 0) {
      bStep = true;
      soStep = so.substr(5);
    } else if (so.compare(0, 5, "span=") == 0) {
      bSpan = true;
      soSpan = so.substr(5);
    } else {
      TRACK_FAIL("do not recognize keyword: " + RWCString(so.c_str()) + " in fixedStep line: " + soLine);
    }
  }
  if (!bChrom) TRACK_FAIL("missing chrom=... in fixedStep line " + soLine);
  if (!bStart) TRACK_FAIL("missing start=... in fixedStep line " + soLine);
  if (!bStep) TRACK_FAIL("missing step=... in fixedStep line " + soLine);
  // Checked before any number is converted, so a block for another sequence is rejected even when
  // its values are well formed.
  if (!bIsTheTracksSequence(soChrom, pTrack->soSequenceName_))
    TRACK_FAIL("in fixedStep line " + soLine + " keyword chrom says the chromosome is " + soChrom.c_str() +
               " but this Contig is " + soContigName + " so presumably the chromosome is " +
               pTrack->soSequenceName_ + ".  You can only display a track that is labeled as this contig");
  wigHeader h;
  // start may be any int, including 0 or a negative number.
  auto convert = [&](const char* szKeyword, const std::string& soValue, int& n) {
    if (!bConvert(soValue, n))
      TRACK_FAIL("in fixedStep line " + soLine + " keyword " + szKeyword + "=... has value " + soValue.c_str() +
                 " which should be numeric but is not");
    // A step or span below 1 places no value where it belongs.
    if (n < 1 && strcmp(szKeyword, "start") != 0)
      TRACK_FAIL("in fixedStep line " + soLine + " keyword " + szKeyword + "=... has value " + soValue.c_str() +
                 " which should be at least 1");
  };
  convert("start", soStart, h.nStart);
  convert("step", soStep, h.nStep);
  if (bSpan) convert("span", soSpan, h.nSpan);
  // The track keeps the header of the latest block read, while each data point carries its own
  // positions.
  pTrack->nWigStart_ = h.nStart;
  pTrack->nWigStep_ = h.nStep;
  pTrack->nWigSpan_ = h.nSpan;
  return h;
}

void readWig(customTrack* pTrack, FILE* pFile, const RWCString& soContigName) {
  RWCString soLine;
  long lLine = 0;
  // Lines before the first fixedStep header, the track line included, are skipped without checks.
  bool bHeader = false;
  while (bNextLine(soLine, pFile)) {
    ++lLine;
    if (bStartsWith(soLine, "fixedStep ")) {
      bHeader = true;
      break;
    }
  }
  // Without a header the track gets no data points and no error.
  if (!bHeader) return;
  wigHeader h = parseFixedStepLine(pTrack, soLine, soContigName);
  // Index of the next value within the current block; it restarts at 0 with each header.
  long lValueInBlock = 0;
  auto failLine = [&] {
    // The reader's own fault: errno is whatever it was; say what went wrong
    // with a fixed one rather than an unrelated one.
    errno = EINVAL;
    TRACK_FAIL(soGetErrno() + " on line " + soNumber(lLine) + " of file " + pTrack->filTrackFile_);
  };
  // A line may hold several values separated by blanks, and a header may follow values on the same
  // line.
  while (bNextLine(soLine, pFile)) {
    ++lLine;
    const char* p = soLine.data();
    const char* pEnd = p + soLine.length();
    while (true) {
      while (p < pEnd && bIsSeparator(*p)) ++p;
      if (p >= pEnd) break;
      // A value is anything that reads as a float; a value that is not
      // finite has no place on the plot.
      char* pAfter = nullptr;
      // An overflowing value comes back from strtof as infinity, which isfinite rejects;
      // spelled-out nan and inf are rejected the same way.
      errno = 0;
      const float fValue = strtof(p, &pAfter);
      if (pAfter != p) {
        if (!std::isfinite(fValue)) failLine();
        // Example: start=100, step=5, span=3 and the third value (index 2) give lStart 110 and
        // lEnd 112. The arithmetic is done in long so that the range test below works on the wider
        // value.
        const long lStart = static_cast<long>(h.nStart) + lValueInBlock * h.nStep;
        const long lEnd = lStart + h.nSpan - 1;
        if (lStart < INT_MIN || lEnd > INT_MAX) failLine();
        pTrack->aDataPoints_.push_back({static_cast<int>(lStart), static_cast<int>(lEnd), fValue});
        ++lValueInBlock;
        p = pAfter;
        continue;
      }
      // Not a number: the rest of the line is the next block's header or
      // a fault.
      const RWCString soRest(p, static_cast<size_t>(pEnd - p));
      // Only a header can follow values; text such as "12abc" parses 12 and then fails on "abc".
      if (!bStartsWith(soRest, "fixedStep ")) failLine();
      h = parseFixedStepLine(pTrack, soRest, soContigName);
      // parseFixedStepLine takes every token up to the line's end, so values cannot share a line
      // after a header; reading resumes on the next line.
      lValueInBlock = 0;
      break;
    }
  }
  std::cerr << "found " << pTrack->aDataPoints_.size() << " data points" << std::endl;
}

// ---- BED ----

void readBedBlocks(bedLine* pLine, const RWCString& soLine, const std::vector<std::string>& aTok) {
  // Column 10 is the block count; without it, the whole line is one block.
  const std::string soCount = soToken(aTok, 10);
  if (soCount.empty()) {
    // Example: a line from 101 to 200 gets one block made of 0 and the length 100.
    pLine->aBedBlock_.push_back({0, pLine->nEnd_ - pLine->nStart_ + 1});
    return;
  }
  int nCount = 0;
  if (!bConvert(soCount, nCount)) TRACK_FAIL("line: " + soLine + " has block count non-numeric but it should be\n");
  // A line without blocks has nothing to draw.
  if (nCount < 1)
    TRACK_FAIL("in BED line " + soLine + " the block count " + soCount.c_str() + " should be at least 1");
  // Columns 11 and 12 are comma lists of block sizes and block starts, the starts being offsets
  // from the line's start.
  const std::vector<std::string> aSizes = aCommaItems(soToken(aTok, 11));
  const std::vector<std::string> aStarts = aCommaItems(soToken(aTok, 12));
  const long lLength = static_cast<long>(pLine->nEnd_) - pLine->nStart_ + 1;
  long lPreviousEnd = 0;
  // Example for a line from 101 to 200 with sizes 30,20 and starts 0,80: block 1 ends at 30, and
  // block 2 starts at 80 (not before 30) and ends at 100 (within 100), so both are kept. A start
  // of 20 for block 2 would be rejected.
  for (size_t k = 0; k < static_cast<size_t>(nCount); ++k) {
    if (k >= aSizes.size() || k >= aStarts.size())
      TRACK_FAIL("in BED line " + soLine + " there are fewer block sizes or block starts than the block count " +
                 soCount.c_str());
    bedBlock b;
    if (!bConvert(aSizes[k], b.nSize_))
      TRACK_FAIL("in BED line " + soLine + " block size " + aSizes[k].c_str() + " is not numeric but should be");
    if (!bConvert(aStarts[k], b.nStart_))
      TRACK_FAIL("in BED line " + soLine + " block start " + aStarts[k].c_str() + " is not numeric but should be");
    // Blocks lie within the line, in order, without overlap.
    if (b.nSize_ < 1 || b.nStart_ < lPreviousEnd || static_cast<long>(b.nStart_) + b.nSize_ > lLength)
      TRACK_FAIL("in BED line " + soLine + " block " + soNumber(static_cast<long>(k) + 1) + " (start " +
                 aStarts[k].c_str() + ", size " + aSizes[k].c_str() +
                 ") does not lie within the line after the blocks before it");
    lPreviousEnd = static_cast<long>(b.nStart_) + b.nSize_;
    pLine->aBedBlock_.push_back(b);
  }
  // Checked after the loop so that a short list is reported first; entries beyond the count are
  // rejected, not ignored.
  if (aSizes.size() > static_cast<size_t>(nCount) || aStarts.size() > static_cast<size_t>(nCount))
    TRACK_FAIL("in BED line " + soLine + " there are more block sizes or block starts than the block count " +
               soCount.c_str());
}

void readBedColor(customTrack* pTrack, bedLine* pLine, const RWCString& soLine, const std::string& soRgb) {
  if (!soRgb.empty() && soRgb != "0") {
    const std::vector<std::string> aItems = aCommaItems(soRgb);
    static const char* const aszWhich[] = {" the R value ", " the G value ", " the B value "};
    int anRgb[3] = {0, 0, 0};
    // Exactly three components are read; a missing one is passed to the conversion as the empty
    // text, and any beyond the third are ignored.
    for (size_t n = 0; n < 3; ++n) {
      const std::string soItem = n < aItems.size() ? aItems[n] : std::string();
      if (!bConvert(soItem, anRgb[n]))
        TRACK_FAIL("in BED line " + soLine + " with soItemRgb = " + soRgb.c_str() + aszWhich[n] + soItem.c_str() +
                   " is not numeric but should be");
      if (anRgb[n] < 0 || anRgb[n] > 255)
        TRACK_FAIL("in BED line " + soLine + " with soItemRgb = " + soRgb.c_str() + aszWhich[n] + soItem.c_str() +
                   " is not between 0 and 255");
    }
    const trackColorMakers& makers = getTrackColorMakers();
    // Without a colour maker, the line gets no colour of its own and pGuiColorText_ is left as it
    // was.
    if (makers.pfnByRGB) {
      GuiColorText* p = makers.pfnByRGB(anRgb[0], anRgb[1], anRgb[2]);
      // pOwnColor_ releases the colour with the maker's free function, or with one that does
      // nothing when there is none; pGuiColorText_ only points at it.
      pLine->pOwnColor_ = std::unique_ptr<GuiColorText, void (*)(GuiColorText*)>(
          p, makers.pfnFree ? makers.pfnFree : [](GuiColorText*) {});
      pLine->pGuiColorText_ = p;
    }
  } else if (pLine->nScore_ != 0 || pTrack->bUseScore_) {
    pLine->pGuiColorText_ = pTrack->pGetGuiColorTextForScore(pLine->nScore_);
  } else {
    pLine->pGuiColorText_ = pTrack->pGetDefaultGuiColorText();
  }
}

void readBed(customTrack* pTrack, FILE* pFile, const RWCString& soTrackLine) {
  takeTrackLine(pTrack, soTrackLine, true);
  RWCString soLine;
  // Skips up to and including the first track line; readTrackFile has already found one within the
  // first ten lines.
  while (bNextLine(soLine, pFile))
    if (bStartsWith(soLine, "track ")) break;
  long lOnSequence = 0;
  RWCString soExample;
  while (bNextLine(soLine, pFile)) {
    const std::vector<std::string> aTok = aTokens(soLine);
    // Lines for other sequences, and lines whose first token is no sequence name, are skipped
    // without checks or counting.
    if (!bIsTheTracksSequence(soToken(aTok, 1), pTrack->soSequenceName_)) continue;
    // Counted before validation and before the range test, so lOnSequence also includes lines
    // outside the reference range.
    ++lOnSequence;
    if (soToken(aTok, 3).empty()) TRACK_FAIL("BED line " + soLine + " doesn't even have the first 3 required tokens");
    int nChromStart = 0, nChromEnd = 0;
    if (!bConvert(soToken(aTok, 2), nChromStart))
      TRACK_FAIL("in BED line " + soLine + " the chromStart field is " + soToken(aTok, 2).c_str() +
                 " which is not numeric");
    if (!bConvert(soToken(aTok, 3), nChromEnd))
      TRACK_FAIL("in BED line " + soLine + " the chromEnd field is " + soToken(aTok, 3).c_str() +
                 " which is not numeric");
    if (nChromStart < 0)
      TRACK_FAIL("in BED line " + soLine + " the chromStart field is " + soToken(aTok, 2).c_str() +
                 " which is negative");
    // BED starts count from 0 and ends are exclusive, so adding 1 to the start gives 1-based
    // inclusive positions with the end unchanged. Example: 99 and 200 become 100 to 200. The clamp
    // keeps INT_MAX from overflowing.
    const int nStart = nChromStart < INT_MAX ? nChromStart + 1 : INT_MAX;
    const int nEnd = nChromEnd;
    if (nChromStart >= nChromEnd) {
      RWCString so = "in the following line, start > end where start = " + soNumber(nStart) +
                     " (in 1-based coordinates) and end = " + soNumber(nEnd);
      // Example: chromStart 50 and chromEnd 50 give start 51 and end 50, the empty interval, and
      // the message then explains BED coordinates.
      if (static_cast<long>(nStart) == static_cast<long>(nEnd) + 1)
        so += " The BED format specifies that start positions be 0-based (the 1st base in the reference should be "
              "counted as 0) and the end position be the base after the interval.";
      TRACK_FAIL(so + " : " + soLine);
    }
    // Keeps only lines that overlap the inclusive range nReferenceStart_ to nReferenceEnd_; the
    // others are dropped silently.
    if (!(nEnd >= pTrack->nReferenceStart_ && pTrack->nReferenceEnd_ >= nStart)) continue;

    auto pLine = std::make_unique<bedLine>();
    pLine->nStart_ = nStart;
    pLine->nEnd_ = nEnd;
    pLine->soName_ = soToken(aTok, 4).c_str();
    pLine->pCustomTrack_ = pTrack;
    const std::string soScore = soToken(aTok, 5);
    if (!soScore.empty() && !bConvert(soScore, pLine->nScore_))
      TRACK_FAIL(" in BEDLine " + soLine + " the score field is " + soScore.c_str() + " which is not numeric");
    const std::string soStrand = soToken(aTok, 6);
    // The strand is stored as ' ' for none, 't' for + and 'b' for -.
    if (soStrand.empty())
      pLine->cStrand_ = ' ';
    else if (soStrand == "+")
      pLine->cStrand_ = 't';
    else if (soStrand == "-")
      pLine->cStrand_ = 'b';
    else
      TRACK_FAIL("in BED line " + soLine + " the strand field is " + soStrand.c_str() + " which is not + or -");
    const std::string soThickStart = soToken(aTok, 7);
    pLine->nThickStart_ = nStart;
    if (!soThickStart.empty()) {
      int n = 0;
      // INT_MAX is refused because this 0-based value becomes n + 1, like the start.
      if (!bConvert(soThickStart, n) || n == INT_MAX)
        TRACK_FAIL("in BED line " + soLine + " the thickStart field is " + soThickStart.c_str() +
                   " which is not numeric but should be");
      pLine->nThickStart_ = n + 1;
    }
    const std::string soThickEnd = soToken(aTok, 8);
    pLine->nThickEnd_ = nEnd;
    if (!soThickEnd.empty()) {
      // thickEnd needs no shift, like chromEnd; bThickEndPresent_ records that it came from the
      // file and not from the default.
      if (!bConvert(soThickEnd, pLine->nThickEnd_))
        TRACK_FAIL("in BED line " + soLine + " the thickEnd field is " + soThickEnd.c_str() +
                   " which is not numeric but should be");
      pLine->bThickEndPresent_ = true;
    }
    readBedColor(pTrack, pLine.get(), soLine, soToken(aTok, 9));
    readBedBlocks(pLine.get(), soLine, aTok);
    // nStart is at least 1 and nEnd at most INT_MAX, so this length fits in int.
    pTrack->nLongestBedLine_ = std::max(pTrack->nLongestBedLine_, nEnd - nStart + 1);
    // The last kept line is printed below as an example.
    soExample = soLine;
    pTrack->apBedLines_.push_back(std::move(pLine));
  }
  // Raised only when no line names the sequence at all; lines that name it but lie outside the
  // range still count.
  if (lOnSequence == 0)
    throw InputDataError("There were no BED lines in this file for sequence " + pTrack->soSequenceName_ +
                         "  Perhaps this is not the naming convention used in this track file.\n");
  std::cerr << "found " << lOnSequence << " on correct chromosome" << std::endl;
  std::cerr << "found " << pTrack->apBedLines_.size() << " BED lines in region of sequence "
            << pTrack->soSequenceName_ << " from " << pTrack->nReferenceStart_ << " to " << pTrack->nReferenceEnd_
            << std::endl;
  std::cerr << "example: " << soExample << std::endl;
}

const char szNeitherFormat[] =
    "this file appears to be neither BED format nor wig fixedStep--these are the only supported file types at this "
    "time";

// Whether a line refuses the file as BED: positions not numeric, or a
// score followed by a strand that is neither + nor -.
bool bIsBadBedLine(const RWCString& soLine) {
  const std::vector<std::string> aTok = aTokens(soLine);
  // Empty columns pass bLooksNumeric, so short lines are not refused here; the strand is judged
  // only when a score is present.
  if (!bLooksNumeric(soToken(aTok, 2)) || !bLooksNumeric(soToken(aTok, 3))) return true;
  const std::string soStrand = soToken(aTok, 6);
  return !soToken(aTok, 5).empty() && !(soStrand.empty() || soStrand == "+" || soStrand == "-");
}

}  // namespace

void readTrackFile(customTrack* pTrack, const RWCString& soContigName) {
  trackFileHandle h;
  openTrackFile(h, pTrack->filTrackFile_);
  RWCString soLine, soTrackLine;
  bool bTrackLine = false, bFixedStep = false;
  // n < 10 is tested first so that no eleventh line is consumed; the last track line among these
  // ten is the one kept.
  for (int n = 0; n < 10 && bNextLine(soLine, h.pFile); ++n) {
    if (bStartsWith(soLine, "track ")) {
      soTrackLine = soLine;
      bTrackLine = true;
    }
    // Any fixedStep line among the first ten makes the file wig, with no check of the rest.
    if (bStartsWith(soLine, "fixedStep ")) bFixedStep = true;
  }
  if (!bTrackLine) TRACK_FAIL("could not find a track line in file " + pTrack->filTrackFile_);
  takeTrackLine(pTrack, soTrackLine, false);
  if (bFixedStep) {
    pTrack->nTrackType_ = customTrack::nWigFixedStep;
  } else {
    // lines 11 to 1,009 must look like BED
    for (int n = 1; n < 1000 && bNextLine(soLine, h.pFile); ++n)
      if (bIsBadBedLine(soLine)) TRACK_FAIL(szNeitherFormat);
    pTrack->nTrackType_ = customTrack::nBED;
  }
  // Both readers start again from the top of the file, and the lines read for detection are not
  // reused.
  rewind(h.pFile);
  if (pTrack->nTrackType_ == customTrack::nWigFixedStep)
    readWig(pTrack, h.pFile, soContigName);
  else
    readBed(pTrack, h.pFile, soTrackLine);
  // The drawing and navigation find lines and values by binary search.
  std::stable_sort(pTrack->apBedLines_.begin(), pTrack->apBedLines_.end(),
                   [](const std::unique_ptr<bedLine>& a, const std::unique_ptr<bedLine>& b) {
                     return a->nStart_ < b->nStart_;
                   });
  std::stable_sort(pTrack->aDataPoints_.begin(), pTrack->aDataPoints_.end(),
                   [](const dataPoint& a, const dataPoint& b) { return a.nStart_ < b.nStart_; });
}

void readFileForExampleSequences(const FileName& filFile, std::vector<RWCString>& aNames) {
  aNames.clear();
  trackFileHandle h;
  openTrackFile(h, filFile);
  RWCString soLine;
  for (int n = 0; n < 10 && bNextLine(soLine, h.pFile); ++n) {
    // A wig file yields only the chrom= of the first header among the first ten lines; without
    // chrom= the list stays empty.
    if (!bStartsWith(soLine, "fixedStep ")) continue;
    for (const std::string& so : aTokens(soLine))
      if (so.compare(0, 6, "chrom=") == 0) {
        aNames.push_back(so.substr(6).c_str());
        break;
      }
    return;
  }
  rewind(h.pFile);
  // setSeen drops repeated names, while aNames keeps the order of first appearance.
  std::set<std::string> setSeen;
  auto add = [&](const std::string& soName) {
    if (soName.empty() || !setSeen.insert(soName).second) return;
    aNames.push_back(soName.c_str());
  };
  int nLine = 0;
  // lines 1 to 49 are checked
  while (nLine < 49 && bNextLine(soLine, h.pFile)) {
    ++nLine;
    // Track lines are skipped here, unlike in readTrackFile's check, so a second track line does
    // not refuse the file.
    if (bStartsWith(soLine, "track ")) continue;
    const std::vector<std::string> aTok = aTokens(soLine);
    if (bIsBadBedLine(soLine)) TRACK_FAIL(szNeitherFormat);
    add(soToken(aTok, 1));
  }
  // then up to line 1,000, unchecked
  while (nLine < 1000 && bNextLine(soLine, h.pFile)) {
    ++nLine;
    add(soToken(aTokens(soLine), 1));
  }
}
