/*
 * Converts sequencing reads into phd ball entries, reading the inputs listed in a file of files:
 * single or paired FASTQ files, or bustard seq files with their matching prb quality files. doIt
 * sets the time strings, optionally loads a sorted list of the reads to keep, and creates the ball
 * series. It then calls convertFileOfFiles, which detects each input's type and scale with
 * checkIfFastqOrBustard and hands the input to convertFastq (and processReadInFastq, once per
 * record) or to convertBustardPair. Entry text collects in sEntry_ and is written to the current
 * ball when it reaches 256 KiB, before a new ball is opened, and at the end.
 * setOmbryQualityFromFastqTable must build the quality tables for a file's scale before any of its
 * records are converted.
 */
#include "solexa2PhdBall.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>
#include <vector>

#include "bIsNumeric.h"
#include "bReadLongLine.h"
#include "getNextToken.h"
#include "soGetDateTime.h"
#include "soGetErrno.h"
#include "sorvelParameters.h"
#include "szGetSorvelVersionText.h"
#include "szGetTime.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "solexa2PhdBall.cpp";

// Dereferences the global parameter object, so that object has to be set before any conversion
// runs.
sorvelParameters& params() { return *sorvelParameters::pGlobalSorvelParameters_; }

// The words of a line, as getNextToken finds them.
void getWords(const RWCString& soLine, std::vector<RWCString>& aWords) {
  aWords.clear();
  int nStart = 0, nTokenStart = 0, nTokenEnd = 0;
  bool bEnd = false;
  while (true) {
    getNextToken(soLine.data(), nStart, nTokenStart, nTokenEnd, bEnd);
    if (bEnd) return;
    // nTokenEnd is the index of the token's last character, so a token at positions 3 to 5 is 5 -
    // 3 + 1 = 3 characters long, and the next search starts just after it.
    aWords.push_back(RWCString(soLine.data() + nTokenStart, static_cast<size_t>(nTokenEnd - nTokenStart + 1)));
    nStart = nTokenEnd + 1;
  }
}

// Used only in error messages, so that a line's newline does not split the message.
RWCString soWithoutTrailingWhitespace(const RWCString& so) {
  RWCString soCopy(so);
  soCopy.stripTrailingWhitespaceFast();
  return soCopy;
}

// Together with bLastScaleWasOmbryQuality, this records which tables are current; the blank
// starting value matches no scale, so the first call always builds them.
char cLastScale = ' ';
// for each quality character, the text nOmbryFromFastq gives it in a phd
// ball with the newline after it, and its length (0: not a quality a ball
// holds)
char aQualityText[256][4];
unsigned char aQualityTextLength[256];
bool bLastScaleWasOmbryQuality = true;

// Every scale other than 'o' is named sanger; the name appears only in error text.
RWCString soScaleName(char cScale) { return cScale == 'o' ? "solexa" : "sanger"; }
RWCString soTypeName(char cType) { return cType == 'f' ? "fastq" : "bustard"; }

// 0 A, 1 C, 2 G, 3 T, 4 anything else.
int nNumberFromBase2(char c) {
  // The result chooses which number of a bustard quality field is the base's score, 4 meaning that
  // no score is read.
  switch (c) {
    case 'A':
    case 'a':
      return 0;
    case 'C':
    case 'c':
      return 1;
    case 'G':
    case 'g':
      return 2;
    case 'T':
    case 't':
      return 3;
    default:
      return 4;
  }
}


// One line, as bReadLongLine reads it (with its newline; empty at the end
// of the file; false on a read error), taken from the stream a line at a
// time rather than a byte at a time: a FASTQ file is four lines a read.
bool bReadFastqLine(RWCString& soLine, FILE* pFile) {
  // Kept across calls so that getline reuses and grows a single buffer instead of allocating one
  // per line; all files share it.
  static char* szBuffer = nullptr;
  static size_t nBuffer = 0;
  const ssize_t nRead = getline(&szBuffer, &nBuffer, pFile);
  // getline gives -1 at the end of the file or on error; both become an empty line, which callers
  // take as the end.
  const size_t nLength = nRead > 0 ? static_cast<size_t>(nRead) : 0;
  // Grows the string's storage when it has none or it is too short, and never to less than 1000
  // characters.
  if (soLine.nMaxLength_ < 0 || static_cast<size_t>(soLine.nMaxLength_) < nLength || soLine.szData_ == nullptr)
    soLine.increaseMaxLength(nLength > 1000 ? nLength : 1000);
  if (nLength > 0) memcpy(soLine.szData_, szBuffer, nLength);
  soLine.szData_[nLength] = '\0';
  soLine.nCurrentLength_ = static_cast<int>(nLength);
  // False only when getline failed and the stream's error flag is set; a plain end of file returns
  // true with an empty line.
  return nRead >= 0 || !ferror(pFile);
}

// How many places of a bustard quality field are looked at for one score.
const int nBigNumberCheckingForDesiredSpaceDigits = 500;

// Bustard scores lie far inside this; beyond it a score is not a quality.
const int nLargestSolexaScore = 99;

}  // namespace

// For each quality character, the quality in the current scale: filled by
// setOmbryQualityFromFastqTable and read by processReadInFastq.
int nOmbryFromFastq[256];

int nOmbryQualityFromSolexaScore(double dSolexaScore) {
  // Turns a log-odds score S into 10 log10(10^(S/10) + 1), which is always above 0. For example, S
  // = 0 gives 3.01, so 3; S = 10 gives 10.41, so 10; S = -5 gives 1.19, so 1.
  const double d = 10.0 * log10(pow(10.0, dSolexaScore / 10.0) + 1.0);
  // Adding 0.499 rounds to nearest, except that an exact half rounds down: 2.5 becomes 2.
  return static_cast<int>(static_cast<float>(d) + 0.499);
}

void setOmbryQualityFromFastqTable(char cScale) {
  const bool bOmbry = params().bSolexaFastqFilesAreOmbryQualityNotSolexaQuality_;
  // Rebuilds only when the scale or the parameter saying whether FASTQ values are already
  // qualities has changed since the last build.
  if (cScale == cLastScale && bOmbry == bLastScaleWasOmbryQuality) return;
  int nOffset = 0;
  if (cScale == 'o')
    nOffset = 64;
  else if (cScale == 'a')
    nOffset = 33;
  else
    VEK_ASSERT(false);
  for (int c = 0; c < 256; ++c) {
    // The offset character and those below it get quality 0. On scale 'a', for example, 'I' (73)
    // gives d = 40; in the score mode, characters above the offset are converted as scores, e.g.
    // 40 becomes 40.
    const int d = c - nOffset;
    if (d <= 0)
      nOmbryFromFastq[c] = 0;
    else
      nOmbryFromFastq[c] = bOmbry ? d : nOmbryQualityFromSolexaScore(d);
  }
  for (int c = 0; c < 256; ++c) {
    // the text of the quality and the newline that ends the base's line
    const int nQuality = nOmbryFromFastq[c];
    char* p = aQualityText[c];
    // FASTQ qualities are the printable characters ! to ~: a blank, a
    // control byte or a byte above ~ is not a quality, whatever the scale
    if (c < '!' || c > '~' || nQuality < 0 || nQuality > nHighestPhdBallQuality) {
      aQualityTextLength[c] = 0;  // refused where it is met
      continue;
    }
    // Writes one or two digits: quality 40 becomes "40\n", length 3, and quality 7 becomes "7\n",
    // length 2.
    if (nQuality >= 10) *p++ = static_cast<char>('0' + nQuality / 10);
    *p++ = static_cast<char>('0' + nQuality % 10);
    *p++ = '\n';
    // A length of 2 or 3 marks the character as accepted; processReadInFastq reads this length as
    // both its test and its step.
    aQualityTextLength[c] = static_cast<unsigned char>(p - aQualityText[c]);
  }
  // The cache is updated only after both tables are complete.
  cLastScale = cScale;
  bLastScaleWasOmbryQuality = bOmbry;
}

solexa2PhdBall::solexa2PhdBall(const RWCString& soFileOfFiles, const RWCString& soPhdBallFOF,
                               const RWCString& soReadsListFile)
    : soFileOfFiles_(soFileOfFiles),
      soPhdBallFOF_(soPhdBallFOF),
      aReadsList_(64, "aReadsList_"),
      soReadsListFile_(soReadsListFile) {}

// A name starting with ".." or "/" is used as given; any other name, "./x" included, is taken
// relative to the parameter directory. For example, "lane1.fq" becomes that directory followed by
// "/lane1.fq".
FileName solexa2PhdBall::filResolveInputName(const RWCString& soName) {
  if (soName.bStartsWith("..") || soName.bStartsWith("/")) return FileName(soName);
  return FileName(params().filSolexaFilesAreAssumedToBeHere_ + "/" + soName);
}

// Keeps the first word of each line, and an empty string for a line with no words.
void solexa2PhdBall::readReadsAndMaybeRegions() {
  conversionInput in;
  in.open(soReadsListFile_, szSource, __LINE__);
  RWCString soLine;
  std::vector<RWCString> aWords;
  while (true) {
    if (!bReadLongLine(soLine, in.pFile()))
      throw InputDataError("error reading " + soReadsListFile_ + " " + soGetErrno());
    // bReadLongLine keeps each line's newline, so only the end of the file yields a null line
    // here.
    if (soLine.isNull()) break;
    getWords(soLine, aWords);
    aReadsList_.append(static_cast<int>(aWords.size()) > 0 ? aWords[0] : RWCString());
  }
  in.close();
  // Sorted so that the lookup in processReadInFastq, which returns a match or the entry before it,
  // can find names.
  aReadsList_.resort();
}

// Does nothing when no text is waiting; otherwise writes it to the current ball and empties the
// buffer.
void solexa2PhdBall::writePendingText() {
  if (sEntry_.empty()) return;
  pBalls_->ball().write(sEntry_);
  sEntry_.clear();
}

void solexa2PhdBall::writeWholeEntriesIfMany() {
  // Flushes once 2^18 = 262144 bytes are waiting. It is called only after a whole read, so a flush
  // never splits an entry.
  if (sEntry_.size() >= (size_t(1) << 18)) writePendingText();
}

void solexa2PhdBall::openNextPhdBall() {
  // The waiting text goes to the ball it was built for before the series moves on. Clearing the
  // count and the comment flag lets the next input write its beginning comment into the new ball.
  writePendingText();
  pBalls_->openNextPhdBall();
  nReadsInCurrentPhdBall_ = 0;
  bBeginningCommentWritten_ = false;
}

// Uses soTime_, so doIt must have set it first.
void solexa2PhdBall::writeReadHeaderToPhdBall(const RWCString& soReadName) {
  sEntry_ += "BEGIN_SEQUENCE ";
  sEntry_.append(soReadName.data(), static_cast<size_t>(soReadName.length()));
  sEntry_ += " 1\nBEGIN_COMMENT\nTIME: ";
  sEntry_.append(soTime_.data(), static_cast<size_t>(soTime_.length()));
  sEntry_ += "\nCHEM: solexa\nEND_COMMENT\n";
}

void solexa2PhdBall::doIt() {
  std::cerr << "sorvel version: " << szGetSorvelVersionText() << std::endl;
  // Both time strings are set before any entry is written.
  soDate_ = soGetDateTime(2);
  soTime_ = szGetTime();

  if (!soReadsListFile_.isNull()) {
    bReadsListGiven_ = true;
    readReadsAndMaybeRegions();
  }

  pBalls_.reset(new phdBallSeries(params().filPhdBallDirectory_, params().filFastStartupFile_, soPhdBallFOF_));
  // On any exception, the series is told of the failure before the exception is passed on.
  try {
    convertFileOfFiles();
  } catch (...) {
    pBalls_->finishAfterFailure();
    throw;
  }
}

void solexa2PhdBall::convertFileOfFiles() {
  pBalls_->openFOF();
  openNextPhdBall();

  conversionInput fileOfFiles;
  fileOfFiles.open(soFileOfFiles_, szSource, __LINE__);

  char cPreviousType = ' ';
  bool bFirstLine = true;
  RWCString soLine;
  std::vector<RWCString> aWords;
  const int nMaxPerBall = params().nMaxNumberOfReadsPerPhdBall_;
  while (true) {
    if (!bReadLongLine(soLine, fileOfFiles.pFile()))
      throw InputDataError("error reading " + soFileOfFiles_ + " " + soGetErrno());
    if (soLine.isNull()) break;
    soLine.stripTrailingWhitespaceFast();
    // Blank lines are skipped and do not end the first-line state.
    if (soLine.isNull()) continue;

    // Changes ball between inputs: after a bustard file only when the ball is full, after a FASTQ
    // input whenever it wrote a read, so each FASTQ input begins its own ball. A bustard file is
    // never split; only processReadInFastq changes ball in the middle of a file.
    if (!bFirstLine && ((cPreviousType == 'b' && nReadsInCurrentPhdBall_ >= nMaxPerBall) ||
                        (cPreviousType == 'f' && nReadsInCurrentPhdBall_ >= 1)))
      openNextPhdBall();
    bFirstLine = false;

    getWords(soLine, aWords);
    const FileName filInput = filResolveInputName(aWords[0]);
    // The second word is the mate file for FASTQ, and the read name prefix for bustard.
    const RWCString soSecondWord = static_cast<int>(aWords.size()) > 1 ? aWords[1] : RWCString();

    // Marks the first input written into each ball.
    if (!bBeginningCommentWritten_) {
      const RWCString soComment = "\n# solexa file " + filInput + " (beginning)\n\n";
      sEntry_.append(soComment.data(), static_cast<size_t>(soComment.length()));
      bBeginningCommentWritten_ = true;
    }

    conversionInput input;
    input.open(filInput, szSource, __LINE__);
    // Line numbers in error messages count from the start of each input.
    nLineCounter_ = 0;
    char cType = ' ', cScale = ' ';
    checkIfFastqOrBustard(input.pFile(), filInput, cType, cScale);
    if (cType == 'f') {
      // Builds the quality tables for this file's scale before any of its qualities are looked up.
      setOmbryQualityFromFastqTable(cScale);
      convertFastq(soLine, filInput, soSecondWord, input.pFile(), cScale);
    } else {
      if (soSecondWord.isNull())
        throw InputDataError("each line of file " + soFileOfFiles_ +
                             " must have (seq file) (prefix) where (prefix) is something to prepend to each "
                             "read name so that reads from different flow cells that have the same lane, "
                             "tile, X and Y are given different names.  However, this line is just " +
                             soLine + soSourcePlace(szSource, __LINE__));
      // The quality file's name is derived from the seq file's name.
      const FileName filPrb = filFindSolexaPrbFileFromSeqFile(filInput);
      FILE* pPrb = fopen(filPrb.data(), "r");
      if (!pPrb)
        throw InputDataError(soCouldNotOpenFile("solexa prb file " + filPrb +
                                                    " which should be associated with solexa seq file " +
                                                    filInput + " as specified in " + soFileOfFiles_,
                                                szSource, __LINE__));
      conversionInput prb(pPrb);
      convertBustardPair(input.pFile(), filInput, pPrb, filPrb, soSecondWord);
    }
    // Decides, on the next input line, whether a new ball is opened.
    cPreviousType = cType;
  }
  // a file of files that names no input (empty, or of blank lines only)
  // leaves the first ball empty, listed as always
  fileOfFiles.close();
  writePendingText();
  pBalls_->finish();
}

void solexa2PhdBall::convertFastq(const RWCString& soLine, const FileName& filFirst,
                                  const RWCString& soSecondWord, FILE* pFirst, char cScale) {
  (void)soLine;
  conversionInput mate;
  FileName filMate;
  char cFirstLetter = 'f', cMateLetter = 'r';
  // Paired when the file of files names a mate file.
  const bool bPaired = !soSecondWord.isNull();
  if (bPaired) {
    filMate = filResolveInputName(soSecondWord);
    mate.open(filMate, szSource, __LINE__);
    char cMateType = ' ', cMateScale = ' ';
    // recognising the mate file must not disturb the first file's line count
    const int nSavedLineCounter = nLineCounter_;
    checkIfFastqOrBustard(mate.pFile(), filMate, cMateType, cMateScale);
    nLineCounter_ = nSavedLineCounter;
    if (cMateType != 'f')
      throw InputDataError(filFirst + " is type " + soTypeName('f') + " but " + filMate + " is type " +
                           soTypeName(cMateType) + soSourcePlace(szSource, __LINE__));
    if (cMateScale != cScale)
      throw InputDataError(filFirst + " is fastq of type " + soScaleName(cScale) + " but file " + filMate +
                           " is fastq of type " + soScaleName(cMateScale) + soSourcePlace(szSource, __LINE__));
    // Decides which of the two files holds the forward reads.
    getForwardReverseOrderOfFiles(filFirst, filMate, cFirstLetter, cMateLetter);
  }

  // Counting starts at the first record of the first file.
  nLineCounter_ = 0;
  RWCString soFirstTemplate, soMateTemplate;
  while (true) {
    bool bWritten = false, bEndOfFile = false;
    // Each turn reads one record of the first file and then, when paired, the record at the same
    // place in the mate file, so the two files stay in step even for records the reads list drops.
    processReadInFastq(pFirst, filFirst, bPaired, cFirstLetter, soFirstTemplate, bWritten, bEndOfFile);
    if (bEndOfFile) {
      if (bPaired) {
        // the mate file must end here too: reads left in it have no mate
        bool bMateWritten = false, bMateEnd = false;
        RWCString soLeftOver;
        // Any non-empty line left in the mate file means it has more reads.
        if (!bReadLongLine(soLeftOver, mate.pFile()))
          throw InputDataError(soCouldNotOpenFile(filMate, szSource, __LINE__));
        if (!soLeftOver.isNull())
          throw InputDataError("fastq file " + filMate + " has more reads than its mate file " + filFirst +
                               ", which ended after line " + RWCString(static_cast<long>(nLineCounter_)) +
                               ": the mates of the rest are missing");
        (void)bMateWritten;
        (void)bMateEnd;
      }
      break;
    }
    // A single file just goes on to its next record.
    if (!bPaired) continue;
    bool bMateWritten = false, bMateEnd = false;
    processReadInFastq(mate.pFile(), filMate, true, cMateLetter, soMateTemplate, bMateWritten, bMateEnd);
    if (bMateEnd)
      throw InputDataError("fastq file " + filMate + " has fewer reads than its mate file " + filFirst +
                           ": it ended where the mate of the read at line " + RWCString(static_cast<long>(nLineCounter_)) +
                           " should be");
    // Each template name is its read name without the last two characters, so "abc/1" and "abc/2"
    // both give "abc".
    if (soFirstTemplate != soMateTemplate)
      throw InputDataError("templates " + soFirstTemplate + " and " + soMateTemplate +
                           " should have been the same are not.  files " + filFirst + " and " + filMate +
                           " line in each file: " + RWCString(static_cast<long>(nLineCounter_)) +
                           soSourcePlace(szSource, __LINE__));
  }
}

bool solexa2PhdBall::bReadLine(RWCString& soLine, FILE* pFile, const FileName& filName, int nSourceLine) {
  // Throws on a read error; an ended file returns false with an empty line.
  if (!bReadFastqLine(soLine, pFile)) fastqError(filName, "fgets error", nSourceLine);
  return !soLine.isNull();
}

void solexa2PhdBall::fastqError(const FileName& filName, const RWCString& soText, int nSourceLine) {
  // For a mate file, nLineCounter_ is the forward file's count, which matches while the two files
  // are read in step.
  throw InputDataError("Fatal error: " + filName + " line " + RWCString(static_cast<long>(nLineCounter_)) + " " +
                       soText + " called from " + szSource + " " + RWCString(static_cast<long>(nSourceLine)));
}

void solexa2PhdBall::processReadInFastq(FILE* pFile, const FileName& filName, bool bPaired,
                                        char cForwardOrReverse, RWCString& soTemplateName, bool& bWritten,
                                        bool& bEndOfFile) {
  bWritten = false;
  bEndOfFile = false;
  // Only forward reads advance the count, so it follows whichever file holds the forward reads; a
  // single file's reads are always forward.
  const bool bCount = cForwardOrReverse == 'f';
  if (!bReadFastqLine(soLine1_, pFile)) throw InputDataError(soCouldNotOpenFile(filName, szSource, __LINE__));
  // An empty first line is the end of the file, and nothing is written for it.
  if (soLine1_.isNull()) {
    bEndOfFile = true;
    return;
  }
  if (bCount) ++nLineCounter_;

  // Changes ball in the middle of a file once it is full, marking the new ball as a continuation
  // of this file.
  if (nReadsInCurrentPhdBall_ >= params().nMaxNumberOfReadsPerPhdBall_) {
    openNextPhdBall();
    const RWCString soComment = "\n# solexa file " + filName + " (continued)\n\n";
    sEntry_.append(soComment.data(), static_cast<size_t>(soComment.length()));
    bBeginningCommentWritten_ = true;
  }

  // soLine1_ is not empty here, so its first character exists.
  if (soLine1_[0] != '@') fastqError(filName, "line: " + soLine1_ + "\nshould start with @ but doesn't", __LINE__);
  int nTokenStart = 0, nTokenEnd = 0;
  bool bNoName = false;
  getNextToken(soLine1_.data(), 1, nTokenStart, nTokenEnd, bNoName);
  // The name must start right after the "@": "@ r1", with a blank, is refused.
  if (bNoName || nTokenStart != 1)
    fastqError(filName, "line: " + soLine1_ + "\nshould start with @ and the read name but doesn't", __LINE__);
  RWCString soName(soLine1_.data() + nTokenStart, static_cast<size_t>(nTokenEnd - nTokenStart + 1));
  // A name without a mate suffix gets one from the file's direction: "r7" in the reverse file
  // becomes "r7/2", whose template is "r7".
  if (bPaired && !soName.bEndsWith("/1") && !soName.bEndsWith("/2") && !soName.bEndsWith(".1") &&
      !soName.bEndsWith(".2"))
    soName.append(cForwardOrReverse == 'f' ? "/1" : "/2");
  // the template name of a pair, also for a read the reads list leaves out,
  // so that the mates of every pair are checked against each other
  if (bPaired) soTemplateName = soName.soRemoveFinalBases(2);

  if (bReadsListGiven_) {
    const int n = aReadsList_.nFindIndexOfMatchOrPredecessor(soName);
    // A name that is not in the list, or lies before its first entry, drops the record.
    if (n == -1 || aReadsList_[n] != soName) {
      // the rest of the record, not counted
      for (int nLine = 0; nLine < 3; ++nLine) {
        if (!bReadFastqLine(soLine2_, pFile)) fastqError(filName, "fgets error", __LINE__);
        if (soLine2_.isNull()) {
          // A file that ends in the middle of a dropped record is treated as ended.
          bEndOfFile = true;
          break;
        }
      }
      if (!bPaired) soTemplateName = "";
      return;
    }
  }

  // From here on the read is written.
  bWritten = true;
  writeReadHeaderToPhdBall(soName);
  sEntry_ += "BEGIN_DNA\n";

  // The return values are not needed: an ended file leaves the line empty, which the checks of the
  // third line and of the lengths catch.
  bReadLine(soLine2_, pFile, filName, __LINE__);
  if (bCount) ++nLineCounter_;
  bReadLine(soLine3_, pFile, filName, __LINE__);
  if (bCount) ++nLineCounter_;
  if (soLine3_.isNull() || soLine3_[0] != '+')
    throw InputDataError("Fatal:  " + filName + " is in fastq format so line " +
                         RWCString(static_cast<long>(nLineCounter_)) + " should have started with + but instead is " +
                         soLine3_ + soSourcePlace(szSource, __LINE__));
  bReadLine(soLine4_, pFile, filName, __LINE__);
  if (bCount) ++nLineCounter_;
  // Stripping removes the newline and any carriage return before the numbers of bases and
  // qualities are compared.
  soLine2_.stripTrailingWhitespaceFast();
  soLine4_.stripTrailingWhitespaceFast();
  if (soLine2_.length() != soLine4_.length())
    fastqError(filName,
               "Fatal:  different number of bases and qualities line " + RWCString(static_cast<long>(nLineCounter_)) +
                   " qualities: " + RWCString(static_cast<long>(soLine4_.length())) +
                   " bases: " + RWCString(static_cast<long>(soLine2_.length())),
               __LINE__);

  const unsigned char* pBases = reinterpret_cast<const unsigned char*>(soLine2_.data());
  const unsigned char* pQualities = reinterpret_cast<const unsigned char*>(soLine4_.data());
  const int nBases = soLine2_.length();
  // the record's bases and qualities lines; a mate file is read in step
  // with the forward file, whose count this is
  const int nBasesLine = nLineCounter_ - 2;
  // one line a base: the base, a blank, the quality (at most 2 digits) and
  // the newline (copied 4 bytes at a time)
  const size_t nOld = sEntry_.size();
  // Reserves 6 bytes per base: the base, the blank, and the 4 bytes always copied from the quality
  // text. For the last base, the copy therefore still ends inside the buffer.
  sEntry_.resize(nOld + 6 * static_cast<size_t>(nBases));
  char* p = &sEntry_[nOld];
  for (int n = 0; n < nBases; ++n) {
    const unsigned char cBase = pBases[n], cQuality = pQualities[n];
    // The table tests are quick; only a failure goes on to the slower tests that decide which
    // error to report.
    if (!abIsPhdBallBase[cBase] || aQualityTextLength[cQuality] == 0) {
      if (!bIsPhdBallBase(static_cast<char>(cBase)))
        throw InputDataError(filName + " line " + RWCString(static_cast<long>(nBasesLine)) + ": read " + soName +
                             " has " + soShownByte(static_cast<char>(cBase)) + " as base " +
                             RWCString(static_cast<long>(n + 1)) +
                             ", which is not a base (A, C, G, T, N or an ambiguity code)");
      if (nOmbryFromFastq[cQuality] <= nHighestPhdBallQuality)  // not a quality character at all
        throw InputDataError(filName + " line " + RWCString(static_cast<long>(nLineCounter_)) + ": read " + soName +
                             " has " + soShownByte(static_cast<char>(cQuality)) + " as the quality of base " +
                             RWCString(static_cast<long>(n + 1)) +
                             ", which is not a quality character (! to ~)");
      // What is left is a printable character whose quality is above nHighestPhdBallQuality; on
      // scale 'a', for example, '~' (126) gives 93.
      throw InputDataError(filName + " line " + RWCString(static_cast<long>(nLineCounter_)) + ": read " + soName +
                           " has the quality character " + soShownByte(static_cast<char>(cQuality)) + " at base " +
                           RWCString(static_cast<long>(n + 1)) + ", which gives the quality " +
                           RWCString(static_cast<long>(nOmbryFromFastq[cQuality])) + ", above " +
                           RWCString(static_cast<long>(nHighestPhdBallQuality)));
    }
    // Bases are written in lower case.
    p[0] = static_cast<char>(aucLowerCase[cBase]);
    p[1] = ' ';
    memcpy(p + 2, aQualityText[cQuality], 4);
    // p advances only over the 2 or 3 meaningful bytes: with a sanger 'I', base 'A' becomes "a
    // 40\n", 5 bytes. The rest of the 4-byte copy is overwritten by the next base or cut off
    // below.
    p += 2 + aQualityTextLength[cQuality];
  }
  // Cuts the string down to the bytes actually written.
  sEntry_.resize(static_cast<size_t>(p - sEntry_.data()));
  sEntry_ += "END_DNA\nEND_SEQUENCE\n\n";
  // Paired reads also get template and primer tags, the primer direction coming from the file's
  // letter.
  if (bPaired) {
    sEntry_ += "WR{\ntemplate solexa2PhdBall ";
    sEntry_ += soDate_.data();
    sEntry_ += "\nname: ";
    sEntry_ += soTemplateName.data();
    sEntry_ += "\n}\n\nWR{\nprimer solexa2PhdBall ";
    sEntry_ += soDate_.data();
    sEntry_ += cForwardOrReverse == 'f' ? "\ntype: univ fwd\n}\n\n" : "\ntype: univ rev\n}\n\n";
  } else {
    soTemplateName = "";
  }
  ++nReadsInCurrentPhdBall_;
  writeWholeEntriesIfMany();
}

void solexa2PhdBall::getForwardReverseOrderOfFiles(const FileName& filFirst, const FileName& filSecond,
                                                   char& cFirst, char& cSecond) {
  cFirst = 'f';
  cSecond = 'r';
  // By default the first file is forward. The order is swapped only when the names have the same
  // length and differ in one position alone, where the first has '2' and the second '1'. For
  // example, first "s_2.fq" and second "s_1.fq" make the first file reverse.
  if (filFirst.length() != filSecond.length()) return;
  int nDifferences = 0, nWhere = -1;
  for (int n = 0; n < filFirst.length(); ++n)
    if (filFirst[n] != filSecond[n]) {
      ++nDifferences;
      nWhere = n;
    }
  if (nDifferences == 1 && filFirst[nWhere] == '2' && filSecond[nWhere] == '1') {
    cFirst = 'r';
    cSecond = 'f';
  }
}

FileName solexa2PhdBall::filFindSolexaPrbFileFromSeqFile(const FileName& filSeqFile) {
  FileName filSolexaPrbFile(filSeqFile);
  // For example, "s_1_0001_seq.txt" becomes "s_1_0001_prb.txt".
  if (!filSolexaPrbFile.bEndsWithAndRemove("_seq.txt"))
    throw InputDataError("bustard sequence file " + filSeqFile +
                         " does not end in _seq.txt, so its quality file (_prb.txt) cannot be found");
  return FileName(filSolexaPrbFile + "_prb.txt");
}

void solexa2PhdBall::checkIfFastqOrBustard(FILE* pFile, const FileName& filName, char& cType, char& cScale) {
  cScale = ' ';
  cType = ' ';
  RWCString soLine, soLastLine;
  RWCString soFastqReason;
  bool bFastq = false;
  int nRecords = 0;
  // Every line read is also kept in soLastLine, which the bustard test uses if the FASTQ test
  // fails.
  auto readLine = [&](RWCString& so) {
    if (!bReadLongLine(so, pFile))
      throw InputDataError(soCouldNotOpenFile(filName + " fgets error", szSource, __LINE__));
    soLastLine = so;
  };
  while (true) {
    readLine(soLine);
    // FASTQ means four records of four lines each, with the first line starting with "@" and the
    // third with "+", or a file ending cleanly after at least one such record. An empty file fails
    // both tests.
    if (soLine.isNull() && nRecords > 0) {
      bFastq = true;
      break;
    }
    if (soLine.isNull() || soLine[0] != '@') {
      soFastqReason = "line doesn't start with @";
      break;
    }
    readLine(soLine);
    readLine(soLine);
    if (soLine.isNull() || soLine[0] != '+') {
      soFastqReason = "3rd line doesn't start with +";
      break;
    }
    readLine(soLine);
    if (++nRecords == 4) {
      bFastq = true;
      break;
    }
  }

  if (bFastq) {
    const RWCString& soSetting = params().soSolexa64FastqOrSanger33Fastq_;
    // The parameter can fix the scale; otherwise the scale is guessed from the first 200 records.
    if (soSetting == "sanger33") {
      cScale = 'a';
    } else if (soSetting == "solexa64") {
      cScale = 'o';
    } else {
      rewind(pFile);
      long lCount = 0, lSum = 0;
      int nMin = 256, nMax = -1;
      RWCString soLine1, soQualities;
      for (int nRecord = 0; nRecord < 200; ++nRecord) {
        if (!bReadLongLine(soLine1, pFile))
          throw InputDataError(soCouldNotOpenFile(filName + " fgets error", szSource, __LINE__));
        if (soLine1.isNull()) break;
        // Reads the bases line and the "+" line into soLine1, and the qualities line into
        // soQualities.
        if (!bReadLongLine(soLine1, pFile) || !bReadLongLine(soLine1, pFile) || !bReadLongLine(soQualities, pFile))
          throw InputDataError(soCouldNotOpenFile(filName + " fgets error", szSource, __LINE__));
        soQualities.stripTrailingWhitespaceFast();
        const unsigned char* p = reinterpret_cast<const unsigned char*>(soQualities.data());
        for (int n = 0; n < soQualities.length(); ++n) {
          ++lCount;
          lSum += p[n];
          if (p[n] < nMin) nMin = p[n];
          if (p[n] > nMax) nMax = p[n];
        }
      }
      // With no quality characters at all, min and max become 0, which chooses sanger.
      if (lCount == 0) nMin = nMax = 0;
      std::cerr << "average quality char = " << (lCount ? lSum / lCount : 0) << " nMinimumQualityChar = " << nMin
                << " nMaximumQualityChar = " << nMax << std::endl;
      // Qualities from 'B' (66) up to 'h' (104), for example, mean solexa; a single '#' (35) makes
      // the minimum too low for solexa, so sanger.
      cScale = (nMin > 59 && nMax > 95) ? 'o' : 'a';
      if (cScale == 'a')
        std::cerr << "deciding this is Sanger fastq format--will subtract 33" << std::endl;
      else
        std::cerr << "deciding this is Solexa fastq format--will subtract 64" << std::endl;
    }
    cType = 'f';
    nLineCounter_ = 0;
    // Rewinds so that conversion starts at the first record.
    rewind(pFile);
    return;
  }

  // bustard: five words, the first four numbers
  std::vector<RWCString> aWords;
  getWords(soLastLine, aWords);
  RWCString soBustardReason;
  // A bustard line has five words, of which the first four must be numbers.
  if (static_cast<int>(aWords.size()) == 5) {
    static const char* const aszOrdinal[] = {"1st", "2nd", "3rd", "4th"};
    for (int n = 0; n < 4; ++n)
      if (!bIsNumeric(aWords[n]))
        throw InputDataError(filName + " 1st line " + soWithoutTrailingWhitespace(soLastLine) +
                             " is not fastq but also can't be bustard because " + aszOrdinal[n] +
                             " token isn't numeric" + soSourcePlace(szSource, __LINE__));
    cType = 'b';
    rewind(pFile);
    return;
  }
  // The error reports why the file is neither type.
  soBustardReason = "there should be 5 tokens but are " + RWCString(static_cast<long>(static_cast<int>(aWords.size()))) +
                    " in line " + soWithoutTrailingWhitespace(soLastLine);
  throw InputDataError(soFastqReason + " " + soBustardReason + soSourcePlace(szSource, __LINE__));
}

void solexa2PhdBall::convertBustardPair(FILE* pSeqFile, const FileName& filSeqFile, FILE* pPrbFile,
                                        const FileName& filPrbFile, const RWCString& soPrefix) {
  RWCString soSeqLine, soPrbLine;
  std::vector<RWCString> aWords;
  int nSeqLine = 0;
  // Each seq line pairs with the prb line of the same number. A shorter prb file is an error;
  // lines left in the prb file after the seq file ends are not read.
  while (true) {
    if (!bReadLongLine(soSeqLine, pSeqFile))
      throw InputDataError("error reading " + filSeqFile + " " + soGetErrno());
    if (soSeqLine.isNull()) break;
    ++nSeqLine;
    if (!bReadLongLine(soPrbLine, pPrbFile))
      throw InputDataError("error reading " + filPrbFile + " " + soGetErrno());
    if (soPrbLine.isNull())
      throw InputDataError("solexa seq file " + filSeqFile + " has more lines than solexa prb file " + filPrbFile +
                           soSourcePlace(szSource, __LINE__));
    getWords(soSeqLine, aWords);
    if (static_cast<int>(aWords.size()) < 5)
      throw InputDataError(filSeqFile + " at line # " + RWCString(static_cast<long>(nSeqLine)) +
                           " does not have 5 tokens (channel) (tile) (X) (Y) (sequence) but only has " +
                           RWCString(static_cast<long>(static_cast<int>(aWords.size()) == 0 ? -1 : static_cast<int>(aWords.size()))) +
                           " tokens.  Line: " + soWithoutTrailingWhitespace(soSeqLine) +
                           soSourcePlace(szSource, __LINE__));
    RWCString soBases = aWords[4];
    for (int n = 0; n < soBases.length(); ++n) {
      // A "." stands for an unknown base and is written as "n".
      if (soBases[n] == '.') soBases[n] = 'n';
      if (!bIsPhdBallBase(soBases[n]))
        throw InputDataError(filSeqFile + " line " + RWCString(static_cast<long>(nSeqLine)) + ": read " + soPrefix +
                             "_" + aWords[0] + "_" + aWords[1] + "_" + aWords[2] + "_" + aWords[3] + " has " +
                             soShownByte(soBases[n]) + " as base " + RWCString(static_cast<long>(n + 1)) +
                             ", which is not a base (A, C, G, T, N, an ambiguity code or \".\")");
    }
    // For example, prefix "FC1" with words "1 7 100 200" gives "FC1_1_7_100_200".
    const RWCString soReadName =
        soPrefix + "_" + aWords[0] + "_" + aWords[1] + "_" + aWords[2] + "_" + aWords[3];
    writeReadHeaderToPhdBall(soReadName);
    sEntry_ += "BEGIN_DNA\n";

    // the fields of the quality line: separated by tabs, the line's end
    // ending the last one
    const char* pLine = soPrbLine.data();
    int nLineLength = soPrbLine.length();
    while (nLineLength > 0 && (pLine[nLineLength - 1] == '\n' || pLine[nLineLength - 1] == '\r')) --nLineLength;
    int nFieldStart = 0;  // index of the field's first character
    for (int nBase = 0; nBase < soBases.length(); ++nBase) {
      // The first base's field starts at 0, and each later base's field starts after the next tab;
      // a missing tab means the prb line has fewer fields than there are bases.
      if (nBase > 0) {
        // the next field begins after the next tab
        const void* pTab = memchr(pLine + nFieldStart, '\t', static_cast<size_t>(nLineLength - nFieldStart));
        if (!pTab)
          throw InputDataError("Error: in seq file " + filSeqFile + " read " + soReadName + " has length " +
                               RWCString(static_cast<long>(soBases.length())) + " but prb file " + filPrbFile +
                               " has length only " + RWCString(static_cast<long>(nBase)) +
                               soSourcePlace(szSource, __LINE__));
        nFieldStart = static_cast<int>(static_cast<const char*>(pTab) - pLine) + 1;
      } else if (nLineLength == 0) {
        throw InputDataError("Error: in seq file " + filSeqFile + " read " + soReadName + " has length " +
                             RWCString(static_cast<long>(soBases.length())) + " but prb file " + filPrbFile +
                             " has length only 0" + soSourcePlace(szSource, __LINE__));
      }
      // k picks the field's number for the base: in the field "-5 30 -40 -40", a C (k = 1) takes
      // 30, which gives quality 30. An unknown or ambiguous base, with k = 4, gets quality 0.
      const int k = nNumberFromBase2(soBases[nBase]);
      int nQuality = 0;
      if (k != 4) {
        // the word of the quality line that begins at nWord is not a score
        auto notAScore = [&](int nWord) {
          int nWordEnd = nWord;
          while (nWordEnd < nLineLength && !bIsSpaceByte(pLine[nWordEnd])) ++nWordEnd;
          throw InputDataError("Error: in prb file " + filPrbFile + " line " + RWCString(static_cast<long>(nSeqLine)) +
                               " read " + soReadName + " base " + RWCString(static_cast<long>(nBase + 1)) +
                               " has the score " + RWCString(pLine + nWord, static_cast<size_t>(nWordEnd - nWord)) +
                               ", which is not a number");
        };
        // the (k+1)-th number of the field: a place where white space (the
        // tab before the field counts as such) is followed by "-" or a digit
        int nFound = 0;
        // Starting one place before the field lets the tab before it, or the start of the line
        // when the position is -1, count as the space in front of the field's first number.
        int nPos = nFieldStart - 1;
        int nNumberStart = -1;
        for (int nLooked = 0; nLooked < nBigNumberCheckingForDesiredSpaceDigits; ++nLooked, ++nPos) {
          if (nPos + 1 >= nLineLength) break;
          const bool bSpace = nPos < 0 || bIsSpaceByte(pLine[nPos]);
          const char cNext = pLine[nPos + 1];
          // a word that is not a number (nan, inf, a letter) is no score
          // to pass over: the scores after it would be taken for its place
          if (bSpace && !bIsSpaceByte(cNext) && cNext != '-' && !(cNext >= '0' && cNext <= '9'))
            notAScore(nPos + 1);
          if (bSpace && (cNext == '-' || (cNext >= '0' && cNext <= '9'))) {
            if (++nFound == k + 1) {
              nNumberStart = nPos + 1;
              break;
            }
          }
        }
        if (nNumberStart < 0)
          throw InputDataError("Error: in prb file " + filPrbFile + " read " + soReadName + " base " +
                               RWCString(static_cast<long>(nBase + 1)) + " has no score for its base " +
                               soBases[nBase] + " within " +
                               RWCString(static_cast<long>(nBigNumberCheckingForDesiredSpaceDigits)) +
                               " characters");
        char* pEnd = nullptr;
        const double dScore = strtod(pLine + nNumberStart, &pEnd);
        // The number must be finite and must be followed by white space or the end of the line, so
        // "12x" is refused.
        if (pEnd == pLine + nNumberStart || !std::isfinite(dScore) ||
            (pEnd < pLine + nLineLength && !bIsSpaceByte(*pEnd)))
          notAScore(nNumberStart);
        if (!(dScore >= -nLargestSolexaScore && dScore <= nLargestSolexaScore))
          throw InputDataError("Error: in prb file " + filPrbFile + " read " + soReadName + " base " +
                               RWCString(static_cast<long>(nBase + 1)) + " has a score outside " +
                               RWCString(static_cast<long>(-nLargestSolexaScore)) + " to " +
                               RWCString(static_cast<long>(nLargestSolexaScore)));
        nQuality = nOmbryQualityFromSolexaScore(dScore);
      }
      // Bustard bases are written as given, not in lower case.
      sEntry_ += soBases[nBase];
      sEntry_ += ' ';
      appendDecimal(sEntry_, nQuality);
      sEntry_ += '\n';
    }
    sEntry_ += "END_DNA\nEND_SEQUENCE\n\n";
    // Counts the read, then flushes if the buffer has grown large; bustard reads never open a new
    // ball here.
    ++nReadsInCurrentPhdBall_;
    writeWholeEntriesIfMany();
  }
}
