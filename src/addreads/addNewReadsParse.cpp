// The add-reads engine: the engine object and the reader of the comparison
// program's alignment files.

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <ctime>
#include <iostream>

#include "addNewReads.h"
#include "addReadsRun.h"
#include "assembly.h"
#include "contig.h"
#include "locatedFragment.h"
#include "nAToIWithError.h"
#include "popupMessages.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "targetedRead.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "addNewReadsParse.cpp";

// Message used when an alignment line has too few words, followed by a number telling which check
// failed.
const char szTooFewWords[] =
    "this line should have contained something like this: ALIGNMENT   772  0.49 0.37 0.61  Contig2        5   822 "
    "(0)    NewContig2      403 1218 (0) but it contained too few words";

const char szLineShouldBe[] =
    "Line should be of form  ALIGNMENT   359  5.23 0.65 0.44  <read name>  <unpadded read start> <unpadded read end> "
    "(<# of read bases after end of alignment>) <contig name> <unpadded contig start> <unpadded contig end> (<# of "
    "contig bases after end alignment>) or ALIGNMENT 709 0.14 0.00 0.00 <read name> <unpadded read start> <unpadded "
    "read end> (<# of read bases after end of alignment>) C <contig name> (<# of contig bases after end of "
    "alignment>) <unpadded contig end> <unpadded contig start> or ALIGNMENT could be replaced by SPLICED ALIGNMENT";

// The words of a line, separated by runs of blanks (a tab is part of a
// word; the line's newline ends the last word), each ended by a NUL in a
// copy of the line that the caller keeps (no allocation for each word: an
// alignments file has many lines), with their lengths.
void splitAtBlanksInPlace(const RWCString& soLine, std::string& soCopy, std::vector<const char*>& aWords,
                          std::vector<size_t>& aLengths) {
  // Cleared on every call; the caller reuses the same vectors from line to line.
  aWords.clear();
  aLengths.clear();
  size_t nLength = size_t(soLine.length());
  const char* pLine = soLine.data();
  while (nLength > 0 && (pLine[nLength - 1] == '\n' || pLine[nLength - 1] == '\r')) --nLength;
  soCopy.assign(pLine, nLength);
  char* p = &soCopy[0];
  char* const pEnd = p + nLength;
  // For example, "ALIGNMENT  772 x" gives the words "ALIGNMENT", "772" and "x" with lengths 9, 3
  // and 1. Each run of blanks becomes NULs, so each word is a C string inside soCopy, valid until
  // soCopy is next assigned.
  while (p < pEnd) {
    while (p < pEnd && *p == ' ') *p++ = '\0';
    if (p < pEnd) aWords.push_back(p);
    while (p < pEnd && *p != ' ') ++p;
    // Pushes one length for each word found, so the two vectors stay the same size even when the
    // line ends in blanks.
    if (aLengths.size() < aWords.size()) aLengths.push_back(size_t(p - aWords.back()));
  }
}

// Whether a DISCREPANCY line is a substitution whose words are as the
// comparison program writes them (its positions plain digits, at most
// nine): such a line, most of an alignments file, changes no column and is
// recognised where it lies. Any other line is split into its words and
// checked word by word.
bool bIsPlainSubstitutionLine(const RWCString& soLine) {
  // Scans the line without copying it.
  const char* p = soLine.data();
  const char* pEnd = p + soLine.length();
  while (pEnd > p && (pEnd[-1] == '\n' || pEnd[-1] == '\r')) --pEnd;
  // the word from p on, and the blanks after it
  auto word = [&](const char*& pWord) {
    while (p < pEnd && *p == ' ') ++p;
    pWord = p;
    while (p < pEnd && *p != ' ') ++p;
    return size_t(p - pWord);
  };
  auto bPlainNumber = [](const char* pWord, size_t n) {
    if (n < 1 || n > 9) return false;
    for (size_t i = 0; i < n; ++i)
      if (pWord[i] < '0' || pWord[i] > '9') return false;
    return true;
  };
  const char* pWord = nullptr;
  // The first word must be exactly DISCREPANCY.
  if (word(pWord) != 11 || memcmp(pWord, "DISCREPANCY", 11) != 0) return false;
  const size_t nType = word(pWord);
  // The type is 1 to 63 characters and begins with S or s, the same length limit that
  // parseOneDiscrepancyForOneAlignment enforces.
  if (nType < 1 || nType > 63 || (pWord[0] != 'S' && pWord[0] != 's')) return false;
  size_t n = word(pWord);
  // The third word (read position) and the fifth (contig position) must be plain numbers, and the
  // fourth can be any nonempty word. Nine digits at most keeps the value within int.
  if (!bPlainNumber(pWord, n)) return false;
  if (word(pWord) == 0) return false;
  n = word(pWord);
  // For example, "DISCREPANCY S 12 a 340" passes, while "DISCREPANCY S 12 a" and "DISCREPANCY D-2
  // 12 a 340" go on to the full word-by-word check.
  return bPlainNumber(pWord, n);
}

bool bIsAlignmentLine(const RWCString& so) {
  // Only the start of the line is compared; parseAlignmentHeaderLine checks the words themselves.
  return strncmp(so.data(), "ALIGNMENT", 9) == 0 || strncmp(so.data(), "SPLICED ALIGNMENT", 17) == 0;
}
bool bIsDiscrepancyLine(const RWCString& so) { return strncmp(so.data(), "DISCREPANCY", 11) == 0; }

}  // namespace

// aTryingToAddTheseReads_ starts with room for 64 names; the other arrays start empty.
addNewReads::addNewReads(int nMode, const FileName& filFileOfReadNames)
    : nMode_(nMode),
      filFileOfReadNames_(filFileOfReadNames),
      aTryingToAddTheseReads_(64, "aTryingToAddTheseReads_"),
      aLocatedFragmentsThatDidNotAlign_(0, "aLocatedFragmentsThatDidNotAlign_"),
      aContigIntervals_(0, "aContigIntervals_"),
      aTrindleInfoForReads_(0, "aTrindleInfoForReads_"),
      aPhdBallsOfAlignmentFile_(0, "aPhdBallsOfAlignmentFile_"),
      aPhdBallsOfAllAlignmentFiles_(0, "aPhdBallsOfAllAlignmentFiles_"),
      filAceFile_(filFileOfReadNames) {}

addNewReads::addNewReads(const FileName& filAceFile, const FileName& filRegionsFile, const FileName& filAlignmentsFOF)
    : addNewReads(nSelectRegions, FileName()) {
  filAceFile_ = filAceFile;
  filRegionsFile_ = filRegionsFile;
  filAlignmentsFOF_ = filAlignmentsFOF;
}

addNewReads::~addNewReads() {
  // Frees the buffer that bReadLine grows, and destroys the records and intervals this object
  // owns.
  free(szLineBuffer_);
  aTrindleInfoForReads_.clearAndDestroy();
  aContigIntervals_.clearAndDestroy();
}

void addNewReads::clearAlignmentRecords() {
  // The records and their index are cleared together, so pTakeAlignment and bWasThisReadAdded
  // never find a deleted record.
  aTrindleInfoForReads_.clearAndDestroy();
  aRecordByReadName_.clear();
  nFirstRecordWithoutBases_ = 0;
}

Assembly* addNewReads::pGetAssembly() const {
  Assembly* pAssembly = Assembly::pGetCurrentAssembly();
  // Throws rather than returning null, so callers use the result directly.
  if (!pAssembly) throw ProgramLogicError("the add-reads engine needs an open assembly");
  return pAssembly;
}

FileName addNewReads::filMakeAlignmentsFilename() {
  char szTime[16];
  const time_t t = time(nullptr);
  // For example, at 14:05:09 the name is "addReadsAlignments140509", relative to the current
  // directory; runs in the same second get the same name.
  strftime(szTime, sizeof szTime, "%H%M%S", localtime(&t));
  return FileName(RWCString("addReadsAlignments") + szTime);
}

// For example, "dir/abc.phd.12" gives the read "abc" and version 12. Names such as ".phd.1"
// (nothing before it), "abc.phd." (no digits) and "abc.phd.1x" are refused. At most nine digits
// keeps atoi within int, and the first ".phd." found is the one used.
bool addNewReads::bIsPhdFileName(const RWCString& soName, RWCString& soReadName, int& nVersion) {
  const RWCString soBase = FileName(soName).soGetBasename();
  const int nAt = soBase.index(".phd.");
  if (nAt <= 0) return false;
  const RWCString soDigits = soBase.soGetRestOfString(size_t(nAt) + 5);
  if (soDigits.isNull() || soDigits.length() > 9) return false;
  for (int n = 0; n < soDigits.length(); ++n)
    if (soDigits[n] < '0' || soDigits[n] > '9') return false;
  soReadName = RWCString(soBase.data(), size_t(nAt));
  nVersion = atoi(soDigits.data());
  return true;
}

int addNewReads::nCountPadsAndConvertFormat(RWCString& so) {
  int nBases = 0;
  // Each '-' becomes '*' and every other character counts as a base: "ac-g" becomes "ac*g" and
  // returns 3.
  for (int n = 0; n < so.length(); ++n) {
    if (so[n] == '-')
      so[n] = '*';
    else
      ++nBases;
  }
  return nBases;
}

// One whole line, its newline kept; a word longer than the limit is refused.
bool addNewReads::bReadLine(FILE* pFile, RWCString& soLine) {
  // the lines are read into one buffer, kept from line to line
  const ssize_t nLength = getline(&szLineBuffer_, &nLineBufferCapacity_, pFile);
  const char* const szLine = szLineBuffer_;
  // End of file returns false, while a read error throws.
  if (nLength < 0) {
    if (ferror(pFile))
      throw SysRequestFailed("could not read " + filAlignmentsFile_ + " after line " + RWCString(long(nLineNumber_)),
                             true);
    return false;
  }
  ++nLineNumber_;
  // nWord counts characters since the last blank, tab or line end. soLine_ is set before the throw
  // so that the message shows the line.
  int nWord = 0;
  for (ssize_t n = 0; n < nLength; ++n) {
    const char c = szLine[n];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      nWord = 0;
    } else if (++nWord > nMaxWordLengthInInputLines) {
      soLine = RWCString(szLine, size_t(nLength));
      soLine_ = soLine;
      throwFormatError(__LINE__, "a word of this line is longer than " + RWCString(long(nMaxWordLengthInInputLines)) +
                                     " characters");
    }
  }
  if (nLength > ssize_t(INT_MAX)) {
    soLine = RWCString(szLine, size_t(nLength));  // refused as too long
  } else {
    // into the line's own storage, which a line as long as one before needs
    // no more of
    soLine.truncate(0);
    soLine.getField(szLine, int(nLength));
  }
  return true;
}

// The message shows soLine_, so callers must hold the line being checked there.
void addNewReads::throwFormatError(int nSourceLine, const RWCString& soText) {
  RWCString so = RWCString("trindle output file error detected from source file ") + szSource + " at " +
                 RWCString(long(nSourceLine)) + "\nError in file " + filAlignmentsFile_ + " at line " +
                 RWCString(long(nLineNumber_)) + ".  Line:\n " + soLine_ + "\n" + soText + "\n";
  throw InputDataError(so);
}

// First pass: reads to the end of the file, so the caller must rewind before reading again. Only
// the start of each line is tested.
int addNewReads::nGetNumberOfAlignments(FILE* pFile) {
  int nAlignments = 0;
  RWCString soLine;
  while (bReadLine(pFile, soLine))
    if (soLine.bStartsWith("ALIGNMENT") || soLine.bStartsWith("SPLICED ALIGNMENT")) ++nAlignments;
  return nAlignments;
}

// Skips to BEGIN_PHDBALLS or START_PHDBALLS, then takes each line up to END_PHDBALLS as one file
// name, trimmed at both ends.
void addNewReads::readAlignmentFileHeaderToGetPhdBalls(FILE* pFile) {
  while (aPhdBallsOfAlignmentFile_.length() > 0) aPhdBallsOfAlignmentFile_.removeLast();
  RWCString soLine;
  auto headerError = [&](int nSourceLine, const char* szText) {
    throw InputDataError(RWCString("trindle output file error detected from source file ") + szSource + " at " +
                         RWCString(long(nSourceLine)) + "\nError in file " + filAlignmentsFile_ + " at line " +
                         RWCString(long(nLineNumber_)) + "\n" + szText + "\n");
  };
  for (;;) {
    if (!bReadLine(pFile, soLine)) headerError(__LINE__, "premature end of file while looking for BEGIN_PHDBALLS");
    if (strncmp(soLine.data(), "BEGIN_PHDBALLS", 14) == 0 || strncmp(soLine.data(), "START_PHDBALLS", 14) == 0)
      break;
  }
  for (;;) {
    if (!bReadLine(pFile, soLine)) headerError(__LINE__, "premature end of file while looking for END_PHDBALLS");
    if (strncmp(soLine.data(), "END_PHDBALLS", 12) == 0) break;
    aPhdBallsOfAlignmentFile_.append(FileName(RWCString(soLine.stripWhitespace(RWCString::both))));
  }
}

// Two passes over the file: count the alignments to reserve room for their records, then rewind,
// restart the line count, and read the header and the alignments.
void addNewReads::readAlignmentFile(const FileName& filAlignments) {
  filAlignmentsFile_ = filAlignments;
  FILE* pFile = fopen(filAlignments.data(), "r");
  if (!pFile)
    throw InputDataError("could not open file " + filAlignments + " due to error " + soGetErrno() +
                         "\nError from file " + szSource + " line " + RWCString(long(__LINE__)) + "\n");
  // Closes the file on every way out, throws included.
  struct closer {
    FILE* p;
    ~closer() { fclose(p); }
  } close{pFile};
  nLineNumber_ = 0;
  const int nAlignments = nGetNumberOfAlignments(pFile);
  // The room is added to any records kept from earlier files.
  aTrindleInfoForReads_.increaseButNotDecreaseMaxLength(size_t(aTrindleInfoForReads_.length() + nAlignments));
  rewind(pFile);
  nLineNumber_ = 0;
  readAlignmentFileHeaderToGetPhdBalls(pFile);
  parseAlignmentsAndAddReads2(pFile);
}

// The editor's path: the file has no header pass. It returns false only when the file cannot be
// opened, and parse errors leave as exceptions.
bool addNewReads::bParseAlignmentsAndAddReads() {
  pGetAssembly()->setAllPaddedPositionsArrays();
  FILE* pFile = fopen(filAlignmentsFile_.data(), "r");
  if (!pFile) {
    // errno is saved before any other call can change it.
    const int nErrno = errno;
    popupErrorMessage(
        "Can't open file that should have contained the alignments of the new reads with the existing contigs: "
        "%s\n Error %d ( %s )",
        filAlignmentsFile_.data(), nErrno, strerror(nErrno));
    return false;
  }
  struct closer {
    FILE* p;
    ~closer() { fclose(p); }
  } close{pFile};
  nLineNumber_ = 0;
  parseAlignmentsAndAddReads2(pFile);
  return true;
}

// For example, a first line with "-alignments" but no "-discrep_lists" is refused, while a line
// containing neither passes.
void addNewReads::checkThatTrindleRunWithCorrectParameters(const RWCString& soFirstLine) {
  if (soFirstLine.bContains("-alignment") && !soFirstLine.bContains("-discrep_lists")) {
    const RWCString so =
        "addReads2Sorvel.perl is not the latest.  In subroutine runTrindleBetweenNewReadsAndContigs, trindle "
        "should be run with -discrep_lists instead of -alignments  Please download a fresh copy from " +
        RWCString(szSorvelDistributionSite);
    std::cerr << so.data() << std::endl;
    throw InputDataError(so);
  }
}

// Lines of other kinds are ignored, and discrepancies are ignored while the last alignment was
// dropped.
void addNewReads::dispatchAlignmentLine(trindleInfoForRead*& pRecord) {
  if (bIsAlignmentLine(soLine_)) {
    parseAlignmentHeaderLine(pRecord);
  } else if (bIsDiscrepancyLine(soLine_)) {
    if (!bSkippingDiscrepancies_) parseOneDiscrepancyForOneAlignment(pRecord);
  }
}

void addNewReads::parseAlignmentsAndAddReads2(FILE* pFile) {
  // Prepared once, so that pGetContigByNameFast can be used for every alignment line.
  pGetAssembly()->prepareForGetContigByNameFast();
  // Carries the current alignment's record to the DISCREPANCY lines that follow it.
  trindleInfoForRead* pRecord = nullptr;
  bSkippingDiscrepancies_ = false;
  // Without this setting the first line is read by the loop like any other.
  if (sorvelParameters::pGlobalSorvelParameters_->bAddNewReadsCheckThatTrindleRunCorrectly_) {
    if (!bReadLine(pFile, soLine_)) throw InputDataError("premature end of trindle alignment file");
    // the comparison program echoes its command line first; a file that
    // starts with an alignment has none, and that alignment is read as such
    if (bIsAlignmentLine(soLine_) || bIsDiscrepancyLine(soLine_))
      dispatchAlignmentLine(pRecord);
    else
      checkThatTrindleRunWithCorrectParameters(soLine_);
  }
  while (bReadLine(pFile, soLine_)) dispatchAlignmentLine(pRecord);
}

// A new record for the read, or the read's earlier record taken over when
// this alignment scores higher; null when an earlier alignment of the read
// scores at least as high (this one is then dropped with its discrepancies).
trindleInfoForRead* addNewReads::pTakeAlignment(const RWCString& soReadName, double dScore, bool bScoreKnown,
                                                LocatedFragment*& pLocFrag, Contig* pContig, bool bComplemented) {
  auto it = aRecordByReadName_.find(std::string(soReadName.data()));
  // A read not seen before gets null and no skipping.
  if (it == aRecordByReadName_.end()) return nullptr;
  trindleInfoForRead* pOld = it->second;
  if (!bScoreKnown)
    throwFormatError(__LINE__, "read " + soReadName +
                                   " has a second alignment whose score is not a number, so it cannot be told which "
                                   "alignment to use");
  // Ties keep the earlier alignment: an old score of 0.49 and a new one of 0.49 drop the new one.
  if (dScore <= pOld->dScore_) {
    std::cerr << "read " << soReadName.data() << " aligns more than once: keeping its alignment with score "
              << pOld->dScore_ << " and dropping the one at line " << nLineNumber_ << " of "
              << filAlignmentsFile_.data() << std::endl;
    // The caller tests this flag, not the returned record, to tell that the alignment is dropped.
    bSkippingDiscrepancies_ = true;
    return pOld;
  }
  std::cerr << "read " << soReadName.data() << " aligns more than once: using its alignment at line " << nLineNumber_
            << " of " << filAlignmentsFile_.data() << " with score " << dScore << std::endl;
  // the read object of the earlier alignment is reused in its new place
  pLocFrag = pOld->pLocFrag_;
  // Takes the read off the count of its former contig, never below zero.
  if (pLocFrag->pContig_ && aReadsBeingAdded_[pLocFrag->pContig_] > 0) --aReadsBeingAdded_[pLocFrag->pContig_];
  pLocFrag->pContig_ = pContig;
  if (pLocFrag->bComplemented_ != bComplemented) {
    pLocFrag->bComplemented_ = bComplemented;
    // The called bases are complemented with the strand, so they match the read's new orientation.
    if (pLocFrag->pSeqOmbryCalledBases_) pLocFrag->pSeqOmbryCalledBases_->complementSequence();
  }
  // The old alignment's indels go; the new alignment's discrepancies follow this line.
  pOld->deleteIndels();
  return pOld;
}

void addNewReads::parseAlignmentHeaderLine(trindleInfoForRead*& pRecord) {
  // the words in place, as text and as strings only where they are kept or
  // named in a message
  thread_local std::string soCopy;
  thread_local std::vector<const char*> aWords;
  thread_local std::vector<size_t> aLengths;
  // Every pointer in aWords points into soCopy, which is thread_local and reused on the next call.
  splitAtBlanksInPlace(soLine_, soCopy, aWords, aLengths);
  auto bIs = [&](size_t n, const char* sz) { return strcmp(aWords[n], sz) == 0; };
  // i is the index of the score word: 1 after ALIGNMENT, 2 after SPLICED ALIGNMENT.
  size_t i = 0;
  if (!aWords.empty() && bIs(0, "SPLICED")) {
    if (aWords.size() < 2 || !bIs(1, "ALIGNMENT"))
      throwFormatError(__LINE__, "the line begins with SPLICED but not with SPLICED ALIGNMENT");
    i = 2;
  } else if (!aWords.empty() && bIs(0, "ALIGNMENT")) {
    i = 1;
  } else {
    throwFormatError(__LINE__, "the line's first word is not ALIGNMENT");
  }
  // a word as text ("" past the last), and as a string
  auto szWord = [&](size_t n) { return n < aWords.size() ? aWords[n] : ""; };
  auto soWord = [&](size_t n) { return n < aWords.size() ? RWCString(aWords[n], aLengths[n]) : RWCString(); };
  const char* const szScore = szWord(i);
  const bool bScoreGiven = i < aWords.size();
  // For example, in "ALIGNMENT 772 0.49 0.37 0.61 Contig2 5 822 (0) NewContig2 403 1218 (0)" i is
  // 1, the read is Contig2 from 5 to 822 with "(0)", and the contig NewContig2 runs from 403 to
  // 1218.
  if (aWords.size() <= i + 4) throwFormatError(__LINE__, szTooFewWords);
  const RWCString soReadName = soWord(i + 4);
  const size_t nReadStartWord = i + 5, nReadEndWord = i + 6;
  const char* const szReadCount = szWord(i + 7);
  if (aWords.size() <= i + 8) throwFormatError(__LINE__, RWCString(szTooFewWords) + " (2)");
  bool bComplemented = false;
  size_t nContigWord = 0, nContigStartWord = 0, nContigEndWord = 0;
  bool bContigEndTerminated = true;
  // In the complemented layout, C is followed by the contig name, a count word, the end and then
  // the start. Missing end or start words read as "" and fail as not numeric.
  if (bIs(i + 8, "C")) {
    bComplemented = true;
    if (aWords.size() <= i + 9) throwFormatError(__LINE__, RWCString(szTooFewWords) + " (3)");
    nContigWord = i + 9;
    nContigEndWord = i + 11;
    nContigStartWord = i + 12;
  } else {
    nContigWord = i + 8;
    nContigStartWord = i + 9;
    nContigEndWord = i + 10;
    // the contig end must be followed by a further word
    bContigEndTerminated = aWords.size() > i + 11;
  }
  const RWCString soContigName = soWord(nContigWord);

  soCurrentReadName_ = soReadName;
  // The current name, contig and strand are set before the check, so they hold this line's values
  // afterwards.
  pCurrentContig_ = pGetAssembly()->pGetContigByNameFast(soContigName);
  bCurrentReadComplemented_ = bComplemented;
  if (!pCurrentContig_)
    throwFormatError(__LINE__, "This line refers to contig " + soContigName + " which is not in this assembly");

  int nReadStart = 0, nReadEnd = 0, nReadCount = 0, nContigStart = 0, nContigEnd = 0;
  if (nAToIWithError(szWord(nReadStartWord), nReadStart) != 1)
    throwFormatError(__LINE__, RWCString(szLineShouldBe) + "but unpadded read start isn't numeric");
  if (nAToIWithError(szWord(nReadEndWord), nReadEnd) != 1)
    throwFormatError(__LINE__, RWCString(szLineShouldBe) + "but unpadded read end isn't numeric");
  {
    char cClose = 0;
    char szRest[2];
    // "(0)" gives 2 fields with ')' as the closing character and passes; "(0" gives 1 and "(0)x"
    // gives 3, and both are refused.
    const int nTokens = sscanf(szReadCount, "(%d%c%1s", &nReadCount, &cClose, szRest);
    if (nTokens != 2 || cClose != ')') {
      std::cerr << "szReadBasesLeftOver = " << szReadCount << " nTokens = " << (nTokens < 0 ? 0 : nTokens)
                << "\n";
      throwFormatError(__LINE__, RWCString(szLineShouldBe) + "but # of read bases after end of alignment isn't numeric");
    }
  }
  if (nAToIWithError(szWord(nContigStartWord), nContigStart) != 1)
    throwFormatError(__LINE__, RWCString(szLineShouldBe) + " but unpadded contig start was not numeric but was " +
                                   soWord(nContigStartWord));
  if (!bContigEndTerminated || nAToIWithError(szWord(nContigEndWord), nContigEnd) != 1)
    throwFormatError(__LINE__, RWCString(szLineShouldBe) + "but unpadded contig end isn't numeric");
  // The read range must start at 1 or later and not go backwards; the contig range is only checked
  // for order.
  if (nReadStart < 1 || nReadEnd < nReadStart)
    throwFormatError(__LINE__, "the read's aligned bases " + soWord(nReadStartWord) + " to " + soWord(nReadEndWord) +
                                   " are not a range of read positions from 1 on");
  if (nContigEnd < nContigStart)
    throwFormatError(__LINE__, "the contig's aligned bases " + soWord(nContigStartWord) + " to " +
                                   soWord(nContigEndWord) + " are not a range with the start before the end");

  char* pScoreEnd = nullptr;
  const double dScore = strtod(szScore, &pScoreEnd);
  // A score is known only when strtod used up the whole word: "772" is known, "7x" is not.
  const bool bScoreKnown = bScoreGiven && pScoreEnd && *pScoreEnd == '\0';

  bSkippingDiscrepancies_ = false;
  LocatedFragment* pLocFrag = nullptr;
  trindleInfoForRead* pOld = pTakeAlignment(soReadName, dScore, bScoreKnown, pLocFrag, pCurrentContig_, bComplemented);
  // A dropped alignment leaves no current record, so its DISCREPANCY lines are ignored.
  if (bSkippingDiscrepancies_) {
    pRecord = nullptr;
    return;
  }

  // The read must be one of the region's targeted reads. It is marked aligned, and its fragment is
  // used unless an earlier alignment already supplied one.
  if (nMode_ == nAddNewReads2) {
    if (!paTargetedReadsThisRegion_) throwFailedAssertion(szSource, __LINE__, "paTargetedReadsThisRegion_");
    auto it = paTargetedReadsThisRegion_->find(std::string(soReadName.data()));
    if (it == paTargetedReadsThisRegion_->end())
      throwFormatError(__LINE__, "read " + soReadName + " is not one of the reads being added in this region");
    targetedRead* pTargeted = it->second;
    pTargeted->bAligned_ = true;
    if (!pTargeted->pLocFrag_) throwFailedAssertion(szSource, __LINE__, "pTargetedRead->pLocFrag_");
    if (!pOld) {
      pLocFrag = pTargeted->pLocFrag_;
      pLocFrag->pContig_ = pCurrentContig_;
      if (pLocFrag->bComplemented_ != bComplemented) {
        pLocFrag->bComplemented_ = bComplemented;
        if (pLocFrag->pSeqOmbryCalledBases_) pLocFrag->pSeqOmbryCalledBases_->complementSequence();
      }
    }
  } else if (!pOld) {
    if (pGetAssembly()->pGetLocatedFragmentByName(soReadName))
      throwFormatError(__LINE__, "read " + soReadName +
                                     " is already in the assembly: a second read of the same name cannot be added");
    pLocFrag = new LocatedFragment(soReadName, bComplemented, pCurrentContig_, 1);
    // The script mode names the phd file by the version the list gave (1 by default), while the
    // existing-alignments mode sets the chemistry instead.
    if (nMode_ == nAddReads2SorvelScript) {
      int nVersion = 1;
      auto itVersion = aPhdVersionOfListedRead_.find(std::string(soReadName.data()));
      if (itVersion != aPhdVersionOfListedRead_.end()) nVersion = itVersion->second;
      pLocFrag->soPHDFilename_ = soReadName + ".phd." + RWCString(long(nVersion));
      pLocFrag->soChromatFilename_ = soReadName;
      pLocFrag->nVersion_ = nVersion;
    } else if (nMode_ == nExistingAlignments) {
      pLocFrag->soChemistry_ = soChemistryOfExistingAlignments();
      pLocFrag->nVersion_ = 1;
    }
  }
  pCurrentLocFrag_ = pLocFrag;
  // The new contig is counted here; a replaced alignment was taken off its old contig in
  // pTakeAlignment.
  ++aReadsBeingAdded_[pCurrentContig_];

  trindleInfoForRead* pNew = pOld;
  // A replaced record is reused in place, keeping its slot in aTrindleInfoForReads_ and its index
  // entry, and its ignore flag is cleared.
  if (pNew) {
    pNew->pLocFrag_ = pLocFrag;
    pNew->nUnpaddedReadStart_ = nReadStart;
    pNew->nUnpaddedReadEnd_ = nReadEnd;
    pNew->nUnpaddedContigStart_ = nContigStart;
    pNew->nUnpaddedContigEnd_ = nContigEnd;
    pNew->bComplemented_ = bComplemented;
    pNew->bIgnoreThisAlignment_ = false;
  } else {
    pNew = new trindleInfoForRead(pLocFrag, nReadStart, nReadEnd, nContigStart, nContigEnd, bComplemented);
    aTrindleInfoForReads_.append(pNew);
    aRecordByReadName_[std::string(soReadName.data())] = pNew;
  }
  // An unknown score is stored as 0.
  pNew->dScore_ = bScoreKnown ? dScore : 0;
  pRecord = pNew;
}

void addNewReads::parseOneDiscrepancyForOneAlignment(trindleInfoForRead* pRecord) {
  // Reached only while an alignment is current, since dispatchAlignmentLine skips discrepancies of
  // a dropped alignment.
  if (!pRecord) throwFormatError(__LINE__, "a DISCREPANCY line comes before any ALIGNMENT line");
  // The fast check handles most lines without splitting them.
  if (bIsPlainSubstitutionLine(soLine_)) return;
  thread_local std::string soCopy;
  thread_local std::vector<const char*> aWords;
  thread_local std::vector<size_t> aLengths;
  splitAtBlanksInPlace(soLine_, soCopy, aWords, aLengths);
  int nReadPos = 0, nContigPos = 0;
  // (a word is its whole length: a NUL byte in a line is part of its word)
  if (aWords.size() < 5 || aLengths[0] != 11 || memcmp(aWords[0], "DISCREPANCY", 11) != 0 ||
      nAToIWithError(aWords[2], nReadPos) != 1 || nAToIWithError(aWords[4], nContigPos) != 1)
    throwFormatError(__LINE__, "should have been DISCREPANCY line but wrong number of arguments");
  if (aLengths[1] > 63)
    throwFormatError(__LINE__, "the discrepancy type " + RWCString(aWords[1], aLengths[1]) + " is too long");
  // a substitution (most of the lines) changes no column
  if (toupper((unsigned char)aWords[1][0]) == 'S') return;
  RWCString soType(aWords[1], aLengths[1]);
  soType[0] = (char)toupper((unsigned char)soType[0]);
  if (soType[0] != 'D' && soType[0] != 'I')
    throwFormatError(__LINE__, "the discrepancy type " + soType + " is none of S, D and I");
  int nMultiplicity = 1;
  // "D-3" gives a multiplicity of 3, and a plain "I" gives 1. "D3", "D-" and "D-3x" are refused.
  if (soType.length() > 1) {
    char szRest[2];
    if (soType[1] != '-' || sscanf(soType.data() + 2, "%d%1s", &nMultiplicity, szRest) != 1)
      throwFormatError(__LINE__, "the discrepancy type " + soType + " is not of the form D-<count> or I-<count>");
  }
  // "D-0" and negative counts are refused.
  if (nMultiplicity < 1) throwFormatError(__LINE__, "the discrepancy type " + soType + " has no bases");
  // Attached to the current alignment's record; if a later alignment of the read wins,
  // deleteIndels in pTakeAlignment removes it.
  pRecord->appendIndel(new trindleIndel(soType, nReadPos, nContigPos, nMultiplicity));
}
