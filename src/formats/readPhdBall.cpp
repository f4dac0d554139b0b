/*
 * Reads phd balls: files of many phd entries, each opened by a BEGIN_SEQUENCE line with a read
 * name and an optional version word. readFileOfPhdFiles loads entries for the reads of an
 * assembly, possibly through a phdBallAhead that parses ahead on other threads.
 * readFileOfPhdFilesForAddedReads loads the reads being added and can copy their entries to a new
 * ball. Each entry passes through a comment reader, a DNA reader and a trailer reader that takes
 * tags and whole-read items. All of them share the line buffer and line counter of
 * getPhdReaderState. The trailer reader leaves the next BEGIN_SEQUENCE line in that buffer for the
 * driver loop.
 */
#include "readPhdBall.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>

#include "baseTables.h"
#include "bIsNumeric.h"
#include "fopenForReading.h"
#include "locatedFragment.h"
#include "nAToIWithError.h"
#include "orderedWork.h"
#include "phdBallAhead.h"
#include "phdDnaLine.h"
#include "phdDnaSection.h"
#include "phdReaderState.h"
#include "readLists.h"
#include "readPhdTag.h"
#include "readWholeReadItem.h"
#include "readingBuffer.h"
#include "rwctokenizer.h"
#include "soAddCommas.h"
#include "soGetErrno.h"
#include "soGetRestOfLine.h"
#include "sorvelParameters.h"
#include "tagRecords.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

static const char szSource[] = "readFileOfPhdFiles";

namespace {

// The ball named in reports. It is the one set for a load running beside the main loading when
// there is one; otherwise it is the ball the parameters record as being read.
const RWCString& soBallName() {
  const RWCString* pBeside = getPhdReaderState().pBallBesideLoad_;
  return pBeside ? *pBeside : pGetPhdReaderParameters()->filFileOfPhdFilesBeingRead_;
}

std::ostream& messages() {
  std::ostream* p = getPhdReaderState().pMessages_;
  return p ? *p : std::cerr;
}

// The report uses the shared line counter and line text, so it describes the last line read
// through the shared state.
RWCString soParseError(int nSourceLine, const RWCString& soMessage) {
  phdReaderState& st = getPhdReaderState();
  return soLocatedReport(szSource, nSourceLine, "Error in file ", soBallName(), st.nLine_,
                         st.line_.sz(), soMessage);
}

// A separate report form for count problems; it ends with the current line's length and text.
RWCString soCountError(int nSourceLine, const RWCString& soMessage) {
  phdReaderState& st = getPhdReaderState();
  return "Problem reading file of phd files " + soBallName() + " at line " + RWCString(st.nLine_) +
         " detected from source file " + szSource + " at line " + RWCString((long)nSourceLine) +
         "\n" + soMessage + "\nstrlen( szLine ) = " + RWCString((long)st.line_.length()) + "\n" +
         st.line_.sz();
}

void readOrFail(FILE* pFile, int nSourceLine, const char* szMessage) {
  if (!getPhdReaderState().bRead(pFile)) throw InputDataError(soParseError(nSourceLine, szMessage));
}

// Reads at least one line before testing. A line already in the buffer that starts with szKey is
// therefore not taken, and end of file throws with szMessage.
void skipTo(FILE* pFile, const char* szKey, int nSourceLine, const char* szMessage) {
  do
    readOrFail(pFile, nSourceLine, szMessage);
  while (!getPhdReaderState().line_.bStartsWith(szKey));
}

// Only two kinds of error get extra text. A missing newline after the peak's blank gets szSuffix,
// and a non-number after the peak quotes the whole line.
void throwDnaLineError(int nSourceLine, phdDnaLineResult e, const char* szSuffix) {
  RWCString soMessage = szPhdDnaLineMessage(e);
  if (e == phdDnaNoNewlineAfterPeakBlank) soMessage += szSuffix;
  if (e == phdDnaNonNumericAfterPeak)
    soMessage += RWCString("\"") + getPhdReaderState().line_.sz() + "\"";
  throw InputDataError(soParseError(nSourceLine, soMessage));
}

// qualities are kept in 8 bits with 100 the highest: a larger value is
// refused rather than cut to its low bits
void checkQuality(int nSourceLine, int nQuality) {
  if (nQuality > ucQualityMax)
    throw InputDataError(soParseError(
        nSourceLine,
        soFormat("quality %d is above the highest quality %d", nQuality, (int)ucQualityMax)));
}

// Lowercases the base letter inside the shared line buffer itself, so later scans and the Ntide
// built from sz()[0] see the lowercase letter. bQuoteWholeLine decides whether an error quotes the
// whole line or only its first character.
bool bLetterToLower(int nSourceLine, bool bQuoteWholeLine) {
  char* sz = getPhdReaderState().line_.sz();
  if (!isalpha((unsigned char)sz[0])) {
    RWCString soFound = bQuoteWholeLine ? RWCString(sz) : RWCString(sz[0]);
    throw InputDataError(soParseError(
        nSourceLine, "expected letter in position 0 of this line but instead found \"" + soFound +
                         "\""));
  }
  sz[0] = (char)tolower((unsigned char)sz[0]);
  return true;
}

// What readComment gathers for its caller. nMin stays 0 and bMaxGiven stays false when the comment
// has no trace index lines.
struct ballComment {
  unsigned nKeysTaken = 0;  // phdBallKey bits of the keys given to the read
  bool bTimeSeen = false;
  RWCString soTime;
  bool bMaxGiven = false;
  int nMin = 0;
  int nMax = 0;
};

// The number after the keyword; one that does not fit an int is refused
// like one that is not a number.
int nNumericRest(const char* sz, int nKeyLength, int nSourceLine, const char* szMessage) {
  // A rest that is not numeric, and a conversion that returns anything but 1, both throw
  // szMessage.
  RWCString so = soGetRestOfLine(sz, nKeyLength);
  int n = 0;
  if (!bIsNumeric(so) || nAToIWithError(so.data(), n) != 1)
    throw InputDataError(soParseError(nSourceLine, szMessage));
  return n;
}

// A trace index lies between 0 and the largest peak position a DNA line may
// give, so that the positions computed from it (a complemented read's peaks
// are the maximum index minus the peaks read) stay within range.
int nTraceIndexRest(const char* sz, int nSourceLine, const char* szKeyword, const char* szMessage) {
  // Both trace index keys are 22 characters long, so one key length serves MIN and MAX.
  const int n = nNumericRest(sz, 22, nSourceLine, szMessage);
  if (n < 0 || n > nLargestPhdPeakPosition)
    throw InputDataError(soParseError(
        nSourceLine, soFormat("%s must be between 0 and %d but is %d", szKeyword, nLargestPhdPeakPosition, n)));
  return n;
}

// The comment lines through END_COMMENT. With pLocFrag every key is taken
// into the read; without it only the trace indexes are read.
void readComment(FILE* pFile, LocatedFragment* pLocFrag, ballComment& c, bool bChromatKey) {
  phdReaderState& st = getPhdReaderState();
  skipTo(pFile, "BEGIN_COMMENT", __LINE__,
         "premature end of file while looking for BEGIN_COMMENT for phd file comment section");
  // A key may repeat, and its last value counts. The trace indexes are taken before the pLocFrag
  // test, so the original-base-call reader, which passes no fragment, still gets them.
  for (;;) {
    readOrFail(pFile, __LINE__, "premature end of file while looking for END_COMMENT");
    const char* sz = st.line_.sz();
    if (st.line_.bStartsWith("END_COMMENT")) break;
    if (st.line_.bStartsWith("TRACE_ARRAY_MIN_INDEX:")) {
      c.nMin = nTraceIndexRest(sz, __LINE__, "TRACE_ARRAY_MIN_INDEX:",
                               "line should have been TRACE_ARRAY_MIN_INDEX: ### but ### wasn't "
                               "numeric");
      continue;
    }
    if (st.line_.bStartsWith("TRACE_ARRAY_MAX_INDEX:")) {
      c.nMax = nTraceIndexRest(sz, __LINE__, "TRACE_ARRAY_MAX_INDEX:",
                               "line should have been TRACE_ARRAY_MAX_INDEX: ###  but ### wasn't "
                               "numeric");
      c.bMaxGiven = true;
      continue;
    }
    if (!pLocFrag) continue;
    if (st.line_.bStartsWith("TIME:")) {
      c.soTime = soNormalisedPhdTime(sz, szSource, __LINE__);
      c.bTimeSeen = true;
    } else if (st.line_.bStartsWith("ABI_THUMBPRINT:")) {
      pLocFrag->soABIThumbprint_ = soGetRestOfLine(sz, 15);
      c.nKeysTaken |= phdBallKeyABIThumbprint;
    } else if (st.line_.bStartsWith("OMBRY_VERSION:")) {
      pLocFrag->soOmbryVersion_ = soGetRestOfLine(sz, 14);
      c.nKeysTaken |= phdBallKeyOmbryVersion;
    } else if (st.line_.bStartsWith("CALL_METHOD:")) {
      pLocFrag->soCallMethod_ = soGetRestOfLine(sz, 12);
      c.nKeysTaken |= phdBallKeyCallMethod;
    } else if (st.line_.bStartsWith("QUALITY_LEVELS:")) {
      pLocFrag->nQualityLevels_ = nNumericRest(sz, 15, __LINE__, "quality levels not numeric");
      c.nKeysTaken |= phdBallKeyQualityLevels;
    } else if (st.line_.bStartsWith("CHEM:")) {
      // A CHEM: line needs at least two characters after the keyword (seven in all), and a DYE:
      // line six in all; shorter lines throw instead of storing an empty value.
      if (st.line_.length() <= 6)
        throw InputDataError(
            soParseError(__LINE__, "line should have been CHEM: (prim, term, or unknown)"));
      pLocFrag->soChemistry_ = soGetRestOfLine(sz, 5);
      c.nKeysTaken |= phdBallKeyChemistry;
    } else if (st.line_.bStartsWith("DYE:")) {
      if (st.line_.length() <= 5)
        throw InputDataError(soParseError(
            __LINE__, "line should have been DYE: ( rhod, big, ET, d-rhod, or unknown )"));
      pLocFrag->soDye_ = soGetRestOfLine(sz, 4);
      c.nKeysTaken |= phdBallKeyDye;
    } else if (bChromatKey && st.line_.bStartsWith("CHROMAT_FILE:")) {
      if (st.line_.length() <= 13)
        throw InputDataError(
            soParseError(__LINE__, "line should have been CHROMAT: (chromat_file)"));
      pLocFrag->soChromatFilename_ = soGetRestOfLine(sz, 14);
    }
  }
}

// The lambda tells whether the read's chromat file is present in the assembly. With no assembly it
// answers false.
bool bPeaksFor(phdBallAssembly* pAssembly, LocatedFragment* pLocFrag) {
  return bStorePeakPositions([&] {
    return pAssembly && pAssembly->bIsChromatFilePresent(pLocFrag->soChromatFilename_);
  });
}

// The trace indexes of an entry's comment into the read; the comment must
// have given TIME:.
void takeTraceIndexesAndRequireTime(LocatedFragment* pLocFrag, const ballComment& c) {
  // The minimum index is always stored, 0 when absent. The maximum, and the flag saying the phd
  // had indexes, are set only when MAX was given; otherwise the read's earlier maximum stays.
  pLocFrag->nTraceArrayMinIndex_ = c.nMin;
  if (c.bMaxGiven) {
    pLocFrag->nTraceArrayMaxIndex_ = c.nMax;
    pLocFrag->bPHDHasTraceArrayIndexes_ = true;
  }
  if (!c.bTimeSeen)
    throw InputDataError(soParseError(
        __LINE__,
        "did not find TIME: in the BEGIN_COMMENT/END_COMMENT section of the phd block"));
}

// The BEGIN_SEQUENCE line of a ball entry and its read name and version
// word (empty when the line has none).
struct phdBlockStart {
  RWCString soLine, soName, soVersion;
};

// The next entry's first line: the one in the line buffer when bHaveLine,
// else the next BEGIN_SEQUENCE line. False at the end of the file.
// Reads on to the next BEGIN_SEQUENCE line; false at the end of the file.
bool bReadToBlockStart(FILE* pFile) {
  phdReaderState& st = getPhdReaderState();
  do
    if (!st.bRead(pFile)) return false;
  while (!st.line_.bStartsWith("BEGIN_SEQUENCE"));
  return true;
}

// With bHaveLine, the BEGIN_SEQUENCE line the trailer reader stopped on is used without reading,
// so no entry is skipped.
bool bNextBlockStart(FILE* pFile, bool bHaveLine, phdBlockStart& block) {
  phdReaderState& st = getPhdReaderState();
  if (!bHaveLine && !bReadToBlockStart(pFile)) return false;
  block.soLine = st.line_.sz();
  splitBeginSequenceLine(st.line_.sz(), block.soName, block.soVersion);
  return true;
}

// The DNA section of a phd-ball entry, with this reader's message forms.
class ballDnaReader : public phdDnaSectionReader {
 public:
  ballDnaReader(FILE* pFile, const RWCString& soReadName)
      : st_(getPhdReaderState()), pFile_(pFile), soReadName_(soReadName) {}
  void readLineOrFail(int nSourceLine, const char* szMessage) override {
    if (!st_.bRead(pFile_)) throw InputDataError(soParseError(nSourceLine, szMessage));
  }
  FILE* pStreamForPlainLines() override { return pFile_; }
  void checkLetter(int nSourceLine) override { bLetterToLower(nSourceLine, true); }
  void checkQuality(int nSourceLine, int nQuality) override {
    ::checkQuality(nSourceLine, nQuality);
  }
  // throwDnaLineError always throws. The abort is never reached and only keeps the noreturn
  // promise.
  [[noreturn]] void dnaLineError(int nSourceLine, phdDnaLineResult e) override {
    throwDnaLineError(nSourceLine, e, "");
    std::abort();
  }
  [[noreturn]] void countError(int nSourceLine, const RWCString& soMessage) override {
    throw InputDataError(soCountError(nSourceLine, soMessage));
  }
  [[noreturn]] void peakError(int nSourceLine, const RWCString& soMessage) override {
    throw InputDataError(soParseError(nSourceLine, soMessage));
  }
  // Raised when a base letter of the ball differs from the read's. The message gives both letters,
  // the position, the count and the ball line.
  [[noreturn]] void baseMismatch(int nSourceLine, int nPos, int nCount, char cRead, char cPhd,
                                 char cOnTopStrand) override {
    throw InputDataError(
        "ace file says base at nPaddedSequencePos " + RWCString((long)nPos) + " or nBases " +
        RWCString((long)nCount) + " is " + RWCString(cRead) + " but PHD file says " +
        RWCString(cPhd) + " which on top strand is: " + RWCString(cOnTopStrand) + " for read " +
        soReadName_ + " at line " + RWCString(getPhdReaderState().nLine_) +
        " in file of phd files " + soBallName() +
        "\nHow could this have happened? Somehow the ace file was created from a different "
        "phdball that was replaced by this more recent one.\n" +
        szSource + ":" + RWCString((long)nSourceLine));
  }

 private:
  phdReaderState& st_;
  FILE* pFile_;
  RWCString soReadName_;
};

}  // namespace

void splitBeginSequenceLine(const char* szLine, RWCString& soName, RWCString& soVersion) {
  // the words after the keyword, as the ball-to-FASTA reader takes them (a
  // line that runs the keyword into the name still starts a block)
  RWCTokenizer tok(RWCString(szLine + 14));
  // BEGIN_SEQUENCE is 14 characters long, so tokens start right after it. The first word is the
  // read name and the second the version; each is empty when absent.
  soName = tok();
  soVersion = tok();
}

// Strips the phd ball directory and one following slash. With directory /d/balls, /d/balls/b1
// gives b1; a name outside the directory, or any name when no directory is set, comes back whole.
RWCString soRelativePhdBallName(const RWCString& soBall) {
  RWCString so = soBall;
  const RWCString soDir = pGetPhdReaderParameters()->filPhdBallDirectory_;
  if (!soDir.isNull() && so.bStartsWithAndRemove(soDir)) so.bStartsWithAndRemove("/");
  return so;
}

// For callers that don't need the bits of the keys taken.
void processCommentAndDna(phdBallAssembly& assembly, LocatedFragment* pLocFrag, FILE* pFile,
                          int& nBasesRead) {
  unsigned nKeysTaken = 0;
  processCommentAndDna(assembly, pLocFrag, pFile, nBasesRead, nKeysTaken);
}

void processCommentAndDna(phdBallAssembly& assembly, LocatedFragment* pLocFrag, FILE* pFile,
                          int& nBasesRead, unsigned& nKeysTaken) {
  // The outputs are zeroed first. A negative count from the DNA section therefore returns
  // nBasesRead 0 while bPHDRead_ stays true.
  nBasesRead = 0;
  nKeysTaken = 0;
  pLocFrag->bPHDRead_ = true;
  pLocFrag->bPHDHasTraceArrayIndexes_ = false;
  ballComment c;
  readComment(pFile, pLocFrag, c, false);
  nKeysTaken = c.nKeysTaken;
  takeTraceIndexesAndRequireTime(pLocFrag, c);
  // The ball's TIME: must match the time stamp the read already has, unless the parameters allow a
  // mismatch. A mismatch throws with both times.
  if (c.soTime != pLocFrag->soPHDTimeStamp_ && !pGetPhdReaderParameters()->bAllowTimestampMismatch_)
    throw InputDataError("phdball timestamp mismatch:  ace file says " +
                         pLocFrag->soPHDTimeStamp_ + " but phdball " + soBallName() + " says " +
                         c.soTime + " for read " + pLocFrag->soName_);

  const bool bPeaks = bPeaksFor(&assembly, pLocFrag);
  const int nPadded = pLocFrag->length();
  // The peak array is sized for the padded read. The pads get their values afterwards from
  // assignQualityAndPeakPositionsToPads.
  if (bPeaks)
    pLocFrag->createPointPosArray(c.bMaxGiven, pLocFrag->nTraceArrayMaxIndex_,
                                  (unsigned long)nPadded, true);

  skipTo(pFile, "BEGIN_DNA", __LINE__, "premature end of file while looking for BEGIN_DNA");

  ballDnaReader reader(pFile, pLocFrag->soName_);
  const int nCount = nReadPhdDnaSection(pLocFrag, bPeaks, c.bMaxGiven, reader);
  // A negative count skips the pad assignment.
  if (nCount < 0) return;
  pLocFrag->assignQualityAndPeakPositionsToPads(bPeaks);
  nBasesRead = nCount;
}

// Stores the entry's bases, qualities and peaks as a separate Sequence on the read, deleting any
// earlier one. readFileOfPhdFiles calls this for an entry of version 1 when the read has another
// version.
void processCommentAndDnaForOriginalBaseCalls(phdBallAssembly& assembly,
                                              LocatedFragment* pLocFrag, FILE* pFile) {
  phdReaderState& st = getPhdReaderState();
  pLocFrag->bOmbryCallsRead_ = true;
  Sequence* pSeq = new Sequence();
  delete pLocFrag->pSeqOmbryCalledBases_;
  pLocFrag->pSeqOmbryCalledBases_ = pSeq;
  ballComment c;
  // No fragment is passed, so only the trace indexes are taken and TIME: is not required.
  readComment(pFile, nullptr, c, false);
  pSeq->nTraceArrayMinIndex_ = c.nMin;
  pSeq->nTraceArrayMaxIndex_ = c.nMax;
  const bool bPeaks = bPeaksFor(&assembly, pLocFrag);
  if (bPeaks)
    pSeq->createPointPosArray(c.bMaxGiven, c.nMax, (unsigned long)pLocFrag->length(), false);
  skipTo(pFile, "BEGIN_DNA", __LINE__, "premature end of file while looking for BEGIN_DNA");
  for (;;) {
    readOrFail(pFile, __LINE__, "premature end of file while looking for END_DNA");
    if (st.line_.bStartsWith("END_DNA")) break;
    // Only the first character is quoted when the line does not start with a letter.
    bLetterToLower(__LINE__, false);
    phdDnaLine dna;
    phdDnaLineResult e = scanPhdDnaLine(st.line_.sz(), bPeaks, dna);
    if (e != phdDnaOk) throwDnaLineError(__LINE__, e, " (b)");
    checkQuality(__LINE__, dna.nQuality_);
    pSeq->appendNtide(Ntide(st.line_.sz()[0], (unsigned char)dna.nQuality_));
    if (bPeaks) {
      // While 'l' peak positions are in use, a peak above 32767 is refused instead of being
      // stored.
      if (pSeq->cWhichPeakPositionsAreUsed_ == 'l' && dna.nPeak_ > 32767)
        throw InputDataError(soParseError(
            __LINE__, soFormat("peak position %d lies beyond TRACE_ARRAY_MAX_INDEX: %d",
                               dna.nPeak_, c.nMax)));
      pSeq->appendPointPos(dna.nPeak_);
    }
  }
  // Complemented only after every line is read; bMaxGiven is passed on for the peak positions.
  if (pLocFrag->bComplemented_) pSeq->complementSequenceAfterReadingPHDFile(c.bMaxGiven);
}

// Reads the lines after END_DNA, giving each BEGIN_TAG block to the tag reader and each WR{ item
// to the whole-read reader. It stops at the next BEGIN_SEQUENCE line, which stays in the buffer
// for the caller, or at end of file.
void processMiscReadStuff(LocatedFragment* pLocFrag, FILE* pFile, long nUnpaddedBases,
                          bool& bEndOfFile, bool& bFoundBeginSequence,
                          bool bCoordinatesAreUnpaddedRead) {
  bEndOfFile = false;
  bFoundBeginSequence = false;
  phdReaderState& st = getPhdReaderState();
  phdTagPositionTable table;
  bool bTableBuilt = false;
  for (;;) {
    if (!st.bRead(pFile)) {
      bEndOfFile = true;
      return;
    }
    if (st.line_.bStartsWith("BEGIN_SEQUENCE")) {
      bFoundBeginSequence = true;
      return;
    }
    if (st.line_.bIsExactly("BEGIN_TAG")) {
      // The position table is built at most once per entry, at its first tag, and only when tag
      // coordinates are not unpadded read coordinates. Entries without tags never build it.
      if (!bCoordinatesAreUnpaddedRead && !bTableBuilt) {
        table.build(pLocFrag, (int)nUnpaddedBases);
        bTableBuilt = true;
      }
      readPhdBallTag(pFile, FileName(soBallName()), pLocFrag, (int)nUnpaddedBases,
                     bCoordinatesAreUnpaddedRead ? nullptr : &table);
    } else if (st.line_.bStartsWith("WR{")) {
      wholeReadItem* pItem = nullptr;
      readWholeReadItem(pFile, FileName(soBallName()), pLocFrag, pItem);
      // An item the reader returns appends itself; a null one is dropped.
      if (pItem) pItem->appendThyself();
    }
  }
}

// Copies the entry at the given offset, line by line, to pOut. It stops before the next
// BEGIN_SEQUENCE line, which is left in the shared buffer. The first line is the entry's own
// BEGIN_SEQUENCE, so it is copied instead of ending the copy.
void backUpAndWritePhdBlock(FILE* pFil, long lFilePosStartOfDesiredPhdBlock, FILE* pOut) {
  VEK_ASSERT(fseek(pFil, lFilePosStartOfDesiredPhdBlock, SEEK_SET) == 0);
  phdLineBuffer& line = getPhdReaderState().line_;
  bool bFirst = true;
  while (line.bRead(pFil)) {
    if (!bFirst && line.bStartsWith("BEGIN_SEQUENCE")) return;
    bFirst = false;
    if (fwrite(line.sz(), 1, line.length(), pOut) != line.length())
      throw SysRequestFailed(RWCString("could not write to the new phd ball ") +
                                 pGetPhdReaderParameters()->filNewPhdBall_,
                             true);
  }
}

// Reports each of entries 1 to 9, then every 1000th to 9999, every 10000th to 99999 and every
// 100000th after that. For example, 5, 3000 and 200000 print, while 3500 and 150000 don't.
static bool bShowProgress(long n) {
  return n <= 9 || (n <= 9999 && n % 1000 == 0) || (n <= 99999 && n % 10000 == 0) ||
         n % 100000 == 0;
}

void readFileOfPhdFiles(phdBallAssembly& assembly, const FileName& filBall) {
  sorvelParameters* pCP = pGetPhdReaderParameters();
  pCP->filFileOfPhdFilesBeingRead_ = filBall;
  // The name recorded on each read is relative to the phd ball directory.
  const RWCString soRelative = soRelativePhdBallName(filBall);
  phdReaderState& st = getPhdReaderState();
  st.nLine_ = 0;
  std::cerr << "opening " << filBall.data() << "\n";
  readingBuffer buffer;
  FILE* pBall = fopenForReading(filBall.data());
  if (!pBall)
    throw InputDataError("could not open phd ball file " + filBall + "\n" + soGetSystemErrorTail(errno));
  struct closer {
    FILE* p;
    ~closer() { fclose(p); }
  } closeBall{pBall};
  // Read ahead in parallel, the stream holds the same bytes as the ball.
  std::unique_ptr<phdBallAhead> pAhead = phdBallAhead::pStart(assembly, pBall, nLoadSaveThreads());
  FILE* const pFile = pAhead ? pAhead->pStream() : pBall;
  // The reading buffer serves the ball only when nothing reads ahead. Otherwise lines come from
  // the read-ahead stream.
  if (!pAhead) buffer.attachTo(pBall);

  long nFound = 0;

  bool bHaveLine = false;  // a BEGIN_SEQUENCE line is already in the buffer
  aheadEntry* pEntry = nullptr;  // the entry being read, when read ahead
  bool bRightAfterBeginLine = false;  // nothing of it was read after its first line
  for (;;) {
    // For an entry passed over right after its BEGIN_SEQUENCE line, the read-ahead may jump
    // straight to the next entry and put its first line in the buffer. Failing that, the file is
    // scanned to the next entry.
    if (!bHaveLine && bRightAfterBeginLine && pEntry) bHaveLine = pAhead->bMoveToNextEntry(*pEntry);
    if (!bHaveLine && !bReadToBlockStart(pFile)) break;
    bHaveLine = false;
    pEntry = pAhead ? pAhead->pEntryOfLineJustRead() : nullptr;
    bRightAfterBeginLine = true;
    ++nFound;
    if (bShowProgress(nFound)) {
      std::cerr << "read phd files in " << filBall.data() << "  found: " << soAddCommas(nFound).data()
                << " totals: used: " << soAddCommas(pCP->nPhdFilesRead_ + 1).data()
                << " need: " << soAddCommas(assembly.nGetNumberOfReads()).data() << "\n";
      std::cerr.flush();
    }
    // a read looked for ahead was looked for in the same way, and its
    // version word read the same way
    LocatedFragment* pLocFrag = nullptr;
    int nVersion = 1;
    bool bVersionBad = false;
    if (pEntry && pEntry->bLookedUp) {
      pLocFrag = pEntry->pFound;
      nVersion = pEntry->nVersion;
      bVersionBad = pEntry->bVersionBad;
    } else {
      RWCString soName, soVersion;
      splitBeginSequenceLine(st.line_.sz(), soName, soVersion);
      pLocFrag = assembly.pGetLocatedFragmentByName(soName);
      // When the parameter is set, a name with '/' that is not found is tried again with its
      // slashes turned into dots.
      if (!pLocFrag && pCP->bMaybeConvertSlashesToDotsInPhdBallReadNames_ && soName.bContainsChar('/')) {
        soName.translate("/", ".");
        pLocFrag = assembly.pGetLocatedFragmentByName(soName);
      }
      // A version word that is present but not a number, or that fails conversion, marks the line
      // bad. An absent word keeps version 1.
      bVersionBad = !soVersion.isNull() && (!bIsNumeric(soVersion) || nAToIWithError(soVersion.data(), nVersion) != 1);
    }
    // An entry for a read not in the assembly is passed over without any version check, and
    // bRightAfterBeginLine stays set.
    if (!pLocFrag) continue;
    if (pAhead) pAhead->beforeReadingFor(pLocFrag);
    // (the entry's first line is still in the line buffer)
    if (bVersionBad)
      throw InputDataError(filBall + " is corrupted since line " + RWCString(st.line_.sz()) + " has bad version");
    // An entry is used only when its version is the read's own or 1. Any other version is passed
    // over.
    if (nVersion != pLocFrag->nVersion_ && nVersion != 1) continue;
    bRightAfterBeginLine = false;
    ++pCP->nPhdFilesRead_;
    // An entry of version 1 for a read of another version holds the original base calls. Its
    // trailer is not read; the next pass scans on to the next entry.
    if (nVersion != pLocFrag->nVersion_) {
      processCommentAndDnaForOriginalBaseCalls(assembly, pLocFrag, pFile);
      continue;
    }
    int nBasesRead = 0;
    // The read-ahead may already have parsed the entry. When it declines, the entry is parsed from
    // the stream here.
    const bool bReadAhead = pEntry && pAhead->bApplyCommentAndDna(*pEntry, pLocFrag, nBasesRead);
    if (!bReadAhead) {
      try {
        processCommentAndDna(assembly, pLocFrag, pFile, nBasesRead);
      } catch (ExceptionBase&) {
        // the exception reported itself; the read's own phd file is tried later
        pLocFrag->bPHDRead_ = false;
        // The stream stops inside this entry, and the next pass's scan to BEGIN_SEQUENCE skips the
        // rest of it, tags included.
        continue;
      }
    }
    bool bEndOfFile = false;
    bool bFoundBeginSequence = false;
    // When the read-ahead passes the trailer, end of file means no further BEGIN_SEQUENCE was
    // found. When it doesn't, the trailer is read here.
    if (bReadAhead && pAhead->bPassTrailer(*pEntry, bFoundBeginSequence))
      bEndOfFile = !bFoundBeginSequence;
    else
      processMiscReadStuff(pLocFrag, pFile, nBasesRead, bEndOfFile, bFoundBeginSequence, false);
    pLocFrag->soPhdBallFilename_ = soRelative;
    if (bEndOfFile) break;
    // The trailer reader stopped on the next BEGIN_SEQUENCE line, so the next pass uses that line
    // without reading.
    bHaveLine = true;
  }
  if (pAhead) pAhead->finish();
  std::cerr << "Number of phd blocks used from " << filBall.data() << ": "
            << soAddCommas(pCP->nPhdFilesRead_).data() << "\n";
  std::cerr.flush();
}

void processCommentAndDnaForAddedRead(LocatedFragment* pLocFrag, FILE* pFile, long& nBases,
                                      phdBallAssembly* pAssembly) {
  phdReaderState& st = getPhdReaderState();
  pLocFrag->bPHDRead_ = true;
  pLocFrag->bPHDHasTraceArrayIndexes_ = false;
  ballComment c;
  readComment(pFile, pLocFrag, c, true);
  // The ball's time stamp becomes the read's. TIME: is still required by the next call.
  if (c.bTimeSeen) pLocFrag->soPHDTimeStamp_ = c.soTime;
  takeTraceIndexesAndRequireTime(pLocFrag, c);
  // A read may get its calls from only one entry. A second entry prints why and fails the
  // assertion.
  if (pLocFrag->pSeqOmbryCalledBases_) {
    messages() << "Fatal error.  read " << pLocFrag->soName_.data()
              << " has already been read once.  Why did this occur?  Possibilities include that "
                 "there are 2 reads with the same name or that this read was already in the ace "
                 "file\n";
    messages().flush();
    VEK_ASSERT(!pLocFrag->pSeqOmbryCalledBases_);
  }
  Sequence* pSeq = new Sequence();
  pLocFrag->pSeqOmbryCalledBases_ = pSeq;
  const bool bPeaks = bPeaksFor(pAssembly, pLocFrag);
  skipTo(pFile, "BEGIN_DNA", __LINE__, "premature end of file while looking for BEGIN_DNA");

  // counting pass, then back to the first DNA line
  const long lStart = ftell(pFile);
  long n = 0;
  phdLineBuffer countLine;
  for (;;) {
    if (!countLine.bRead(pFile)) {
      st.line_.set(countLine.sz());
      throw InputDataError(soParseError(__LINE__, "premature end of file while looking for END_DNA"));
    }
    if (countLine.bStartsWith("END_DNA")) break;
    ++n;
  }
  // A failure to find or return to the first DNA line's offset throws with the system error.
  if (lStart < 0 || fseek(pFile, lStart, SEEK_SET) != 0) {
    const int nErrno = errno;
    throw InputDataError(soFormat("fseek error when seeking in phdball back %ld bytes %s (%d)\n",
                                  ftell(pFile) - lStart, strerror(nErrno), nErrno));
  }
  // The second pass reads exactly n lines. END_DNA is left unread for the trailer reader, which
  // ignores it.
  nBases = n;
  if (bPeaks)
    pSeq->createPointPosArray(c.bMaxGiven, pLocFrag->nTraceArrayMaxIndex_, (unsigned long)n, true);
  // room for all the bases at once (each append would otherwise make room
  // for one more, copying those before it)
  pSeq->resize(size_t(n));
  for (long k = 1; k <= n; ++k) {
    VEK_ASSERT(st.bRead(pFile));
    bLetterToLower(__LINE__, true);
    phdDnaLine dna;
    phdDnaLineResult e = scanPhdDnaLine(st.line_.sz(), bPeaks, dna);
    if (e != phdDnaOk) throwDnaLineError(__LINE__, e, "");
    checkQuality(__LINE__, dna.nQuality_);
    pSeq->appendNtide(Ntide(st.line_.sz()[0], (unsigned char)dna.nQuality_));
    // A peak is set at the 1-based position k, and only for lines that give one, into the array
    // made for n bases.
    if (bPeaks && dna.bHasPeak_) {
      if (pSeq->cWhichPeakPositionsAreUsed_ == 'l' && dna.nPeak_ > 32767)
        throw InputDataError(soParseError(
            __LINE__, soFormat("peak position %d lies beyond TRACE_ARRAY_MAX_INDEX: %d",
                               dna.nPeak_, c.nMax)));
      pSeq->setPointPos((int)k, dna.nPeak_);
    }
  }
  // Complemented only after all n bases are in.
  if (pLocFrag->bComplemented_) pSeq->complementSequence();
}

void readFileOfPhdFilesForAddedReads(readsSortedByReadName& aReads, const FileName& filBall,
                                     bool bCopy, FILE* pNewBall, phdBallAssembly* pAssembly,
                                     std::ostream* pHeldMessages) {
  sorvelParameters* pCP = pGetPhdReaderParameters();
  phdReaderState& st = getPhdReaderState();
  // beside the loading, the ball's name and the messages stay with this thread
  struct besideLoad {
    phdReaderState& st;
    ~besideLoad() {
      st.pBallBesideLoad_ = nullptr;
      st.pMessages_ = nullptr;
    }
  } beside{st};
  // With held messages, the ball's name and the message stream are set in the shared state, and
  // besideLoad clears them on any exit. Otherwise the ball becomes the parameters' current ball.
  if (pHeldMessages) {
    st.pBallBesideLoad_ = &filBall;
    st.pMessages_ = pHeldMessages;
  } else {
    pCP->filFileOfPhdFilesBeingRead_ = filBall;
  }
  // When copying, reads record the new ball, since their entries are written there.
  const RWCString soRecorded = soRelativePhdBallName(bCopy ? pCP->filNewPhdBall_ : filBall);
  st.nLine_ = 0;
  messages() << "opening " << filBall.data() << "\n";
  readingBuffer buffer;
  FILE* pFile = fopenForReading(filBall.data());
  if (!pFile)
    throw InputDataError("could not open file " + filBall + " due to error " + soGetErrno() +
                         "\nError from file " + szSource + " line " + RWCString((long)__LINE__) +
                         "\n");
  struct closer {
    FILE* p;
    ~closer() { fclose(p); }
  } closeBall{pFile};
  buffer.attachTo(pFile);

  long nFound = 0;
  long nUsed = 0;
  bool bHaveLine = false;
  for (;;) {
    phdBlockStart block;
    if (!bNextBlockStart(pFile, bHaveLine, block)) break;
    bHaveLine = false;
    // A stop request is checked once per entry, before any of the entry is read.
    if (pAssembly && pAssembly->bStopReading()) throw phdReadStopped();
    ++nFound;
    if (bShowProgress(nFound))
      messages() << "read phds in " << filBall.data() << " found: " << soAddCommas(nFound).data()
                << " totals: used: " << soAddCommas(nUsed).data() << "\n";
    const RWCString& soBeginLine = block.soLine;
    RWCString& soName = block.soName;
    const RWCString& soVersion = block.soVersion;
    // Names are looked up as they stand, without readFileOfPhdFiles' slash conversion.
    LocatedFragment* pLocFrag = aReads.pFindReadByName(soName);
    if (!pLocFrag) continue;
    long lBlockStart = 0;
    if (bCopy) {
      // The entry's start is the offset after its BEGIN_SEQUENCE line less that line's length, so
      // the copy begins with that line. This relies on the line's length being the bytes read for
      // it.
      lBlockStart = ftell(pFile);
      if (lBlockStart < 0)
        throw InputDataError("could not open file " + filBall + " ftell error due to error " +
                             soGetErrno() + "\nError from file " + szSource + " line " +
                             RWCString((long)__LINE__) + "\n");
      lBlockStart -= (long)soBeginLine.length();
    }
    // Only a non-numeric version is refused. The version is never compared with the read's.
    if (!soVersion.isNull() && !bIsNumeric(soVersion))
      throw InputDataError(filBall + " is corrupted since line " + soBeginLine +
                           " has bad version" + soVersion + "\n");
    ++nUsed;
    long nBases = 0;
    processCommentAndDnaForAddedRead(pLocFrag, pFile, nBases, pAssembly);
    bool bEndOfFile = false;
    bool bFoundBeginSequence = false;
    processMiscReadStuff(pLocFrag, pFile, nBases, bEndOfFile, bFoundBeginSequence, true);
    pLocFrag->soPhdBallFilename_ = soRecorded;
    if (bCopy) {
      // copying reads to the same place the trailer reader stopped
      backUpAndWritePhdBlock(pFile, lBlockStart, pNewBall);
    }
    // At end of file the copy above ran to the end of the ball, and the loop ends here.
    if (bEndOfFile) break;
    bHaveLine = true;
  }
  messages() << "Number of reads read: " << nFound << " Number of these that are desired: " << nUsed
            << " Number of desired reads: " << aReads.length() << "\n";
  messages().flush();
}
