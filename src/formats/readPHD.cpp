/*
 * Reads PHD base-call files: lines up to BEGIN_SEQUENCE and then BEGIN_COMMENT are skipped,
 * keyword lines are collected until END_COMMENT, and each line between BEGIN_DNA and END_DNA gives
 * one base as a letter, a quality and a peak position. Tags and whole-read items come after
 * END_DNA. Every entry point except the size count shares the phdReaderState from
 * getPhdReaderState, which holds the current line and its number. Each such entry point resets the
 * line number before opening its file, so located error messages count lines from that file's
 * start. installPhdReaderServices makes these readers reachable through the model services, and
 * every input fault is thrown as InputDataError.
 */
#include "readPHD.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "baseTables.h"
#include "bIsNumeric.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "fopenForReading.h"
#include "locatedFragment.h"
#include "modelServices.h"
#include "nAToIWithError.h"
#include "phdDnaLine.h"
#include "phdDnaSection.h"
#include "phdReaderState.h"
#include "readPHDOfSinglet.h"
#include "readPhdTag.h"
#include "readWholeReadItem.h"
#include "rwctokenizer.h"
#include "soGetRestOfLine.h"
#include "sorvelParameters.h"
#include "tagRecords.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

// Names this reader in every located report and in the time normalisation call.
static const char szSource[] = "readPHD";

namespace {

// Closes the file when the reader leaves, normally or by an exception.
class openPhdFile {
 public:
  // A failed open throws, with the errno text, before any object exists, so an openPhdFile always
  // starts with an open file.
  explicit openPhdFile(const FileName& fil) : pFile_(fopenForReading(fil.data())) {
    if (!pFile_) throw InputDataError("could not open PHD file " + fil + "\n" + soGetSystemErrorTail(errno));
  }
  ~openPhdFile() {
    if (pFile_) fclose(pFile_);
  }
  // Copying is deleted so that only one owner can close the FILE.
  openPhdFile(const openPhdFile&) = delete;
  openPhdFile& operator=(const openPhdFile&) = delete;
  FILE* get() { return pFile_; }
  // Nulling the pointer stops the destructor from closing the same FILE a second time.
  void close() {
    if (pFile_) fclose(pFile_);
    pFile_ = nullptr;
  }

 private:
  FILE* pFile_;
};

// Reports the shared state's line number and line text; bRepeatLine switches to the "Error in file
// " prefix and is passed on to soLocatedReport.
RWCString soLocated(int nSourceLine, const FileName& fil, const RWCString& soMessage,
                    bool bRepeatLine = false) {
  phdReaderState& st = getPhdReaderState();
  return soLocatedReport(szSource, nSourceLine, bRepeatLine ? "Error in file " : "error in phd file ",
                         fil, st.nLine_, st.line_.sz(), soMessage, bRepeatLine);
}

// Carries the line number but not the line's text; the DNA section's count errors use this form.
RWCString soProblem(int nSourceLine, const FileName& fil, const RWCString& soMessage) {
  return soProblemReport("Problem reading phd file ", fil, getPhdReaderState().nLine_, szSource,
                         nSourceLine, soMessage);
}

// Moves the shared state on by one line and throws at end of file, naming what was being looked
// for.
void readOrFail(FILE* pFile, const FileName& fil, int nSourceLine, const char* szMessage) {
  if (!getPhdReaderState().bRead(pFile))
    throw InputDataError(soLocated(nSourceLine, fil, szMessage));
}

// Each bHave flag, with bMaxGiven for nMax, records whether its keyword appeared, so callers
// overwrite only the outputs the file actually supplies.
struct phdComment {
  bool bTimeSeen = false;
  RWCString soTimeLine;  // the TIME: line as read
  RWCString soABIThumbprint, soOmbryVersion, soCallMethod, soChemistry, soDye;
  bool bHaveABI = false, bHaveOmbry = false, bHaveCallMethod = false, bHaveChemistry = false,
       bHaveDye = false, bHaveQualityLevels = false, bHaveMin = false;
  int nQualityLevels = 0;
  int nMin = 0;
  int nMax = 0;
  bool bMaxGiven = false;
};

bool bNumericWithBlanks(const RWCString& so, int& n) { return bIsNumericMaybeWithWhitespace(so, n); }

// A trace index lies between 0 and the largest peak position a DNA line may
// give, so that the positions computed from it (a complemented read's peaks
// are the maximum index minus the peaks read) stay within range.
void checkTraceIndex(int nSourceLine, const FileName& fil, const char* szKeyword, int n) {
  if (n < 0 || n > nLargestPhdPeakPosition)
    throw InputDataError(soLocated(
        nSourceLine, fil,
        soFormat("%s must be between 0 and %d but is %d", szKeyword, nLargestPhdPeakPosition, n)));
}

// BEGIN_SEQUENCE, BEGIN_COMMENT, then the comment lines through END_COMMENT.
void readHeaderAndComment(FILE* pFile, const FileName& fil, phdComment& c) {
  // Keywords are matched as prefixes, unknown comment lines are ignored, and a repeated keyword
  // keeps its last value.
  phdReaderState& st = getPhdReaderState();
  do
    readOrFail(pFile, fil, __LINE__, "premature end of file while looking for BEGIN_SEQUENCE");
  while (!st.line_.bStartsWith("BEGIN_SEQUENCE"));
  do
    readOrFail(pFile, fil, __LINE__,
               "premature end of file while looking for BEGIN_COMMENT for phd file comment section");
  while (!st.line_.bStartsWith("BEGIN_COMMENT"));
  for (;;) {
    readOrFail(pFile, fil, __LINE__, "premature end of file while looking for END_COMMENT");
    const char* sz = st.line_.sz();
    if (st.line_.bStartsWith("END_COMMENT")) break;
    // The TIME: line is stored whole because the two callers format it differently.
    if (st.line_.bStartsWith("TIME:")) {
      c.bTimeSeen = true;
      c.soTimeLine = sz;
    } else if (st.line_.bStartsWith("ABI_THUMBPRINT:")) {
      // Each offset is the keyword's own length: 15 for "ABI_THUMBPRINT:", 14 for "OMBRY_VERSION:"
      // and 12 for "CALL_METHOD:".
      c.soABIThumbprint = soGetRestOfLine(sz, 15);
      c.bHaveABI = true;
    } else if (st.line_.bStartsWith("OMBRY_VERSION:")) {
      c.soOmbryVersion = soGetRestOfLine(sz, 14);
      c.bHaveOmbry = true;
    } else if (st.line_.bStartsWith("CALL_METHOD:")) {
      c.soCallMethod = soGetRestOfLine(sz, 12);
      c.bHaveCallMethod = true;
    } else if (st.line_.bStartsWith("QUALITY_LEVELS:")) {
      RWCString so = soGetRestOfLine(sz, 15);
      // The value must pass bIsNumeric, and nAToIWithError must report exactly one converted
      // value.
      if (!bIsNumeric(so) || nAToIWithError(so.data(), c.nQualityLevels) != 1)
        throw InputDataError(soLocated(__LINE__, fil, "quality levels not numeric:  ", true));
      c.bHaveQualityLevels = true;
    } else if (st.line_.bStartsWith("TRACE_ARRAY_MIN_INDEX:")) {
      // 22 is the length of "TRACE_ARRAY_MIN_INDEX:"; blanks around the number are allowed.
      if (!bNumericWithBlanks(RWCString(sz + 22), c.nMin))
        throw InputDataError(soLocated(
            __LINE__, fil,
            "line should have been TRACE_ARRAY_MIN_INDEX: ### but ### wasn't numeric"));
      checkTraceIndex(__LINE__, fil, "TRACE_ARRAY_MIN_INDEX:", c.nMin);
      c.bHaveMin = true;
    } else if (st.line_.bStartsWith("TRACE_ARRAY_MAX_INDEX:")) {
      if (!bNumericWithBlanks(RWCString(sz + 22), c.nMax))
        throw InputDataError(soLocated(
            __LINE__, fil,
            "line should have been TRACE_ARRAY_MAX_INDEX: ###  but ### wasn't numeric"));
      checkTraceIndex(__LINE__, fil, "TRACE_ARRAY_MAX_INDEX:", c.nMax);
      c.bMaxGiven = true;
    } else if (st.line_.bStartsWith("CHEM:")) {
      // "CHEM: " is 6 characters, so a value of at least one character is required: "CHEM: term"
      // (10) passes, while "CHEM:" and "CHEM: " throw.
      if (st.line_.length() <= 6)
        throw InputDataError(
            soLocated(__LINE__, fil, "line should have been CHEM: (prim, term, or unknown)"));
      c.soChemistry = soGetRestOfLine(sz, 5);
      c.bHaveChemistry = true;
    } else if (st.line_.bStartsWith("DYE:")) {
      // Same rule with "DYE: " at 5 characters.
      if (st.line_.length() <= 5)
        throw InputDataError(soLocated(
            __LINE__, fil, "line should have been DYE: ( rhod, big, ET, d-rhod, or unknown )"));
      c.soDye = soGetRestOfLine(sz, 4);
      c.bHaveDye = true;
    }
  }
}

// The TIME: value of the start-up path: the year taken from the sixth word
// when the fifth is a time-zone name.
RWCString soTimeWithoutZone(const RWCString& soLine) {
  return soNormalisedPhdTime(soLine.data(), szSource, __LINE__);
}

// The TIME: value as written: every word after the keyword, single blanks
// between, the time zone (when there is one) kept apart from the year.
RWCString soTimeAsWritten(const RWCString& soLine) {
  // The 5 skipped characters are "TIME:". At most six words are kept and joined by single blanks,
  // so runs of blanks collapse and any seventh word is dropped.
  RWCTokenizer tok(RWCString(soLine.data() + 5));
  RWCString so;
  for (int n = 0; n < 6; ++n) {
    RWCString soWord = tok();
    if (soWord.isNull()) break;
    if (!so.isNull()) so += " ";
    so += soWord;
  }
  return so;
}

// A prefix match, so a line such as "BEGIN_DNA_X" would also stop the search.
void skipToBeginDNA(FILE* pFile, const FileName& fil) {
  phdReaderState& st = getPhdReaderState();
  do
    readOrFail(pFile, fil, __LINE__, "premature end of file while looking for BEGIN_DNA");
  while (!st.line_.bStartsWith("BEGIN_DNA"));
}

// Tags and whole-read items after END_DNA, to the end of the file.
void readTagsAndWholeReadItems(FILE* pFile, const FileName& fil, LocatedFragment* pLocFrag,
                               int nBases) {
  // The tag position table is built only on the first BEGIN_TAG, so a file without tags never
  // builds it. Other lines are skipped, and end of file ends the loop without error.
  phdReaderState& st = getPhdReaderState();
  phdTagPositionTable table;
  bool bTableBuilt = false;
  while (st.bRead(pFile)) {
    if (st.line_.bIsExactly("BEGIN_TAG")) {
      if (!bTableBuilt) {
        table.build(pLocFrag, nBases);
        bTableBuilt = true;
      }
      readPhdFileTag(pFile, fil, pLocFrag, nBases, table);
    } else if (st.line_.bStartsWith("WR{")) {
      wholeReadItem* pItem = nullptr;
      readWholeReadItem(pFile, fil, pLocFrag, pItem);
      // readWholeReadItem may leave pItem null; only an item it produced is appended.
      if (pItem) pItem->appendThyself();
    }
  }
}

// The suffix tells which call site failed (" (c)" from the section reader, " (d)" from
// readPHDFile). A non-numeric value after the peak gets the offending line quoted.
void throwDnaLineError(int nSourceLine, const FileName& fil, phdDnaLineResult e,
                       const char* szSuffix) {
  RWCString soMessage = szPhdDnaLineMessage(e);
  if (e == phdDnaNoNewlineAfterPeakBlank) soMessage += szSuffix;
  if (e == phdDnaNonNumericAfterPeak)
    soMessage += RWCString("\"") + getPhdReaderState().line_.sz() + "\"";
  throw InputDataError(soLocated(nSourceLine, fil, soMessage));
}

// Column 1: a letter, upper case turned to lower case in the line.
void checkLetter(int nSourceLine, const FileName& fil) {
  // The line buffer is edited in place, so the scan that follows and the stored base both see the
  // lower-case letter. The casts to unsigned char are what isalpha and tolower require for bytes
  // above 127.
  char* sz = getPhdReaderState().line_.sz();
  if (!isalpha((unsigned char)sz[0]))
    throw InputDataError(soLocated(
        nSourceLine, fil,
        soFormat("expected letter in position 0 of this line but instead found \"%s\"", sz)));
  sz[0] = (char)tolower((unsigned char)sz[0]);
}

// qualities are kept in 8 bits with 100 the highest: a larger value is
// refused rather than cut to its low bits
void checkQuality(int nSourceLine, const FileName& fil, int nQuality) {
  if (nQuality > ucQualityMax)
    throw InputDataError(soLocated(
        nSourceLine, fil, soFormat("quality %d is above the highest quality %d", nQuality,
                                   (int)ucQualityMax)));
}

// The DNA section of a single phd file, with this reader's message forms.
class phdFileDnaReader : public phdDnaSectionReader {
 public:
  // Adapts the shared DNA section reader to this file, routing its hooks to this file's error
  // helpers. fil_ is a reference, so the reader must not outlive the FileName; at its one use,
  // both are locals of the same call.
  phdFileDnaReader(FILE* pFile, const FileName& fil, const RWCString& soReadName)
      : pFile_(pFile), fil_(fil), soReadName_(soReadName) {}
  void readLineOrFail(int nSourceLine, const char* szMessage) override {
    readOrFail(pFile_, fil_, nSourceLine, szMessage);
  }
  void checkLetter(int nSourceLine) override { ::checkLetter(nSourceLine, fil_); }
  void checkQuality(int nSourceLine, int nQuality) override {
    ::checkQuality(nSourceLine, fil_, nQuality);
  }
  [[noreturn]] void dnaLineError(int nSourceLine, phdDnaLineResult e) override {
    throwDnaLineError(nSourceLine, fil_, e, " (c)");
    // throwDnaLineError always throws but is not declared [[noreturn]]; the abort satisfies this
    // override's [[noreturn]].
    std::abort();
  }
  [[noreturn]] void countError(int nSourceLine, const RWCString& soMessage) override {
    throw InputDataError(soProblem(nSourceLine, fil_, soMessage));
  }
  [[noreturn]] void peakError(int nSourceLine, const RWCString& soMessage) override {
    throw InputDataError(soLocated(nSourceLine, fil_, soMessage));
  }
  // Unlike the other hooks, this message names the read and both base readings rather than using
  // the located form.
  [[noreturn]] void baseMismatch(int, int nPos, int nCount, char cRead, char cPhd,
                                 char cOnTopStrand) override {
    throw InputDataError("ace file says base at nPaddedSequencePos " + RWCString((long)nPos) +
                         " or nBases " + RWCString((long)nCount) + " is " + RWCString(cRead) +
                         " but PHD file says " + RWCString(cPhd) + " which on top strand is " +
                         RWCString(cOnTopStrand) + " for read " + soReadName_ + " at line " +
                         RWCString(getPhdReaderState().nLine_) + " in phd file " + fil_ + "\n");
  }

 private:
  FILE* pFile_;
  const FileName& fil_;
  RWCString soReadName_;
};

}  // namespace

// The caller's arrays must hold at least nMaxBases entries. Outputs whose keyword is absent keep
// the caller's values, except bTraceArrayMaxIndexGiven, which is always set.
void readPHDFile(const FileName& filPHD, LocatedFragment* pLocFrag, int nMaxBases, char* szBases,
                 int* pQualities, int* pPeakPositions, RWCString& soTime,
                 RWCString& soABIThumbprint, RWCString& soOmbryVersion, RWCString& soCallMethod,
                 RWCString& soChemistry, RWCString& soDye, int& nTraceArrayMinIndex,
                 int& nTraceArrayMaxIndex, bool& bTraceArrayMaxIndexGiven, int& nQualityLevels,
                 int& nBasesRead, bool bDoNotReadTagsAndWholeReadItems) {
  phdReaderState& st = getPhdReaderState();
  st.nLine_ = 0;
  openPhdFile file(filPHD);
  FILE* pFile = file.get();
  phdComment c;
  readHeaderAndComment(pFile, filPHD, c);
  if (c.bTimeSeen) soTime = soTimeAsWritten(c.soTimeLine);
  if (c.bHaveABI) soABIThumbprint = c.soABIThumbprint;
  if (c.bHaveOmbry) soOmbryVersion = c.soOmbryVersion;
  if (c.bHaveCallMethod) soCallMethod = c.soCallMethod;
  if (c.bHaveChemistry) soChemistry = c.soChemistry;
  if (c.bHaveDye) soDye = c.soDye;
  if (c.bHaveQualityLevels) nQualityLevels = c.nQualityLevels;
  if (c.bHaveMin) nTraceArrayMinIndex = c.nMin;
  if (c.bMaxGiven) nTraceArrayMaxIndex = c.nMax;
  bTraceArrayMaxIndexGiven = c.bMaxGiven;

  skipToBeginDNA(pFile, filPHD);
  int nCount = 0;
  for (;;) {
    readOrFail(pFile, filPHD, __LINE__, "premature end of file while looking for END_DNA");
    if (st.line_.bStartsWith("END_DNA")) break;
    ++nCount;
    // The check comes before any write: with nMaxBases 3, the fourth base line throws before index
    // 3 is touched.
    if (nCount > nMaxBases)
      throw InputDataError(soLocated(
          __LINE__, filPHD,
          soFormat("ace file says %d unpadded bases but phd file has at least %d bases",
                   nMaxBases, nCount)));
    // Lowercases column 1 before scanning, so szBases receives lower-case letters.
    checkLetter(__LINE__, filPHD);
    phdDnaLine dna;
    phdDnaLineResult e = scanPhdDnaLine(st.line_.sz(), true, dna);
    if (e != phdDnaOk) throwDnaLineError(__LINE__, filPHD, e, " (d)");
    checkQuality(__LINE__, filPHD, dna.nQuality_);
    szBases[nCount - 1] = st.line_.sz()[0];
    pQualities[nCount - 1] = dna.nQuality_;
    pPeakPositions[nCount - 1] = dna.nPeak_;
  }
  // Set only after END_DNA is reached; on a throw, nBasesRead keeps its old value.
  nBasesRead = nCount;
  if (!bDoNotReadTagsAndWholeReadItems) readTagsAndWholeReadItems(pFile, filPHD, pLocFrag, nCount);
}

void readPHDFileAndMaybeComplement(FileName filPHD, bool bComplement, LocatedFragment* pLocFrag,
                                   int nMaxBases, char* szBases, int* pQualities,
                                   int* pPeakPositions, RWCString& soTime,
                                   RWCString& soABIThumbprint, RWCString& soOmbryVersion,
                                   RWCString& soCallMethod, RWCString& soChemistry,
                                   RWCString& soDye, int& nTraceArrayMinIndex,
                                   int& nTraceArrayMaxIndex, bool& bTraceArrayMaxIndexGiven,
                                   int& nQualityLevels, int& nBasesRead,
                                   bool bDoNotReadTagsAndWholeReadItems) {
  readPHDFile(filPHD, pLocFrag, nMaxBases, szBases, pQualities, pPeakPositions, soTime,
              soABIThumbprint, soOmbryVersion, soCallMethod, soChemistry, soDye,
              nTraceArrayMinIndex, nTraceArrayMaxIndex, bTraceArrayMaxIndexGiven, nQualityLevels,
              nBasesRead, bDoNotReadTagsAndWholeReadItems);
  // Reverses the three arrays in place by swapping from both ends inward, complementing bases and
  // mirroring peaks as nMax minus the peak. With n 3, peaks 10, 20, 30 and nMax 100, the result is
  // 70, 80, 90; the i == j middle step complements and mirrors that element once.
  if (!bComplement) return;
  const int n = nBasesRead;
  // If the file gave no TRACE_ARRAY_MAX_INDEX, this is whatever the caller's variable already
  // held.
  const int nMax = nTraceArrayMaxIndex;
  for (int i = 0, j = n - 1; i <= j; ++i, --j) {
    const char cBaseI = szBases[i];
    const char cBaseJ = szBases[j];
    szBases[i] = cComplementBase(cBaseJ);
    szBases[j] = cComplementBase(cBaseI);
    const int nQualI = pQualities[i];
    pQualities[i] = pQualities[j];
    pQualities[j] = nQualI;
    const int nPeakI = pPeakPositions[i];
    pPeakPositions[i] = nMax - pPeakPositions[j];
    pPeakPositions[j] = nMax - nPeakI;
  }
}

// Uses its own line buffer and counter, so the shared reader state is left untouched. BEGIN_DNA
// and END_DNA must match exactly here.
int nReadPHDFileForSize(const FileName& filPHD) {
  openPhdFile file(filPHD);
  phdLineBuffer line;
  long nLocalLine = 0;
  // Captures by reference so the message shows the line and number reached at the time of the
  // throw.
  auto fail = [&](int nSourceLine, const char* szMessage) {
    throw InputDataError(soLocatedReport(szSource, nSourceLine, "error in phd file ", filPHD,
                                         nLocalLine, line.sz(), szMessage));
  };
  for (;;) {
    if (!line.bRead(file.get())) fail(__LINE__, "premature end of file while looking for BEGIN_DNA");
    ++nLocalLine;
    if (line.bIsExactly("BEGIN_DNA")) break;
  }
  int nCount = 0;
  for (;;) {
    if (!line.bRead(file.get())) fail(__LINE__, "premature end of file while looking for END_DNA");
    ++nLocalLine;
    // The count is taken before the END_DNA test, so END_DNA itself is counted: three base lines
    // return 4.
    ++nCount;
    if (line.bIsExactly("END_DNA")) break;
  }
  return nCount;
}

// Skips the whole file through END_DNA and uses the fragment's unpadded length as the base count
// instead of counting lines.
void readPHDFileJustForTagsAndWholeReadItems(LocatedFragment* pLocFrag) {
  const FileName filPHD = soModelPhdDirectory() + "/" + pLocFrag->soPHDFilename_;
  phdReaderState& st = getPhdReaderState();
  st.nLine_ = 0;
  openPhdFile file(filPHD);
  do
    readOrFail(file.get(), filPHD, __LINE__, "premature end of file while looking for END_DNA");
  while (!st.line_.bStartsWith("END_DNA"));
  readTagsAndWholeReadItems(file.get(), filPHD, pLocFrag, pLocFrag->nGetUnpaddedSeqLength());
}

void readPHDFileToSetQualitiesAndPeakPositions2(LocatedFragment* pLocFrag,
                                                bool bDoNotReadTagsAndWholeReadItems) {
  // A read with no phd file name is refused before any path is built.
  if (pLocFrag->soPHDFilename_.isNull())
    throw InputDataError(pLocFrag->soName_ + " has no phd file\n");
  const FileName filPHD = soModelPhdDirectory() + "/" + pLocFrag->soPHDFilename_;
  phdReaderState& st = getPhdReaderState();
  st.nLine_ = 0;
  openPhdFile file(filPHD);
  FILE* pFile = file.get();

  // Stays false unless the file gives TRACE_ARRAY_MAX_INDEX.
  pLocFrag->bPHDHasTraceArrayIndexes_ = false;
  phdComment c;
  readHeaderAndComment(pFile, filPHD, c);
  if (c.bHaveABI) pLocFrag->soABIThumbprint_ = c.soABIThumbprint;
  if (c.bHaveOmbry) pLocFrag->soOmbryVersion_ = c.soOmbryVersion;
  if (c.bHaveCallMethod) pLocFrag->soCallMethod_ = c.soCallMethod;
  if (c.bHaveChemistry) pLocFrag->soChemistry_ = c.soChemistry;
  if (c.bHaveDye) pLocFrag->soDye_ = c.soDye;
  if (c.bHaveQualityLevels) pLocFrag->nQualityLevels_ = c.nQualityLevels;
  if (c.bHaveMin) pLocFrag->nTraceArrayMinIndex_ = c.nMin;
  if (c.bMaxGiven) {
    pLocFrag->nTraceArrayMaxIndex_ = c.nMax;
    pLocFrag->bPHDHasTraceArrayIndexes_ = true;
  }
  // Unlike readPHDFile, this path requires TIME:, because the timestamp is compared with the
  // fragment's own.
  if (!c.bTimeSeen)
    throw InputDataError(soLocated(__LINE__, filPHD,
                                   "did not find TIME: in the BEGIN_COMMENT/END_COMMENT section of "
                                   "the phd file--did you use the ombryQuelp script?"));
  const RWCString soPhdTime = soTimeWithoutZone(c.soTimeLine);
  // The normalised time must equal the fragment's stamp unless the reader parameters allow a
  // mismatch.
  if (soPhdTime != pLocFrag->soPHDTimeStamp_ &&
      !pGetPhdReaderParameters()->bAllowTimestampMismatch_) {
    file.close();
    throw InputDataError("PHD file timestamp mismatch:  ace file says " +
                         pLocFrag->soPHDTimeStamp_ + " but PHD file says " + soPhdTime +
                         " for read " + pLocFrag->soName_ +
                         "\nDid you use the ombryQuelp perl script?  You should.  Click on help "
                         "in the aligned reads window for documentation");
  }
  // A point position array for the padded length is created only for reads that have a
  // chromatogram.
  const bool bChromat = bReadHasChromatogram(pLocFrag);
  const int nPadded = pLocFrag->length();
  if (bChromat)
    pLocFrag->createPointPosArray(c.bMaxGiven, pLocFrag->nTraceArrayMaxIndex_,
                                  (unsigned long)nPadded, true);

  skipToBeginDNA(pFile, filPHD);

  phdFileDnaReader reader(pFile, filPHD, pLocFrag->soName_);
  const int nCount = nReadPhdDnaSection(pLocFrag, bChromat, c.bMaxGiven, reader);
  // A negative count stops before tags are read, and bPHDRead_ is left unset.
  if (nCount < 0) return;
  if (!bDoNotReadTagsAndWholeReadItems) readTagsAndWholeReadItems(pFile, filPHD, pLocFrag, nCount);
  // Set last, so it is true only when the DNA section, and any requested tags, were read without a
  // throw.
  pLocFrag->bPHDRead_ = true;
}

// Stores these readers as model service function pointers; the lambdas turn RWCString names into
// FileName, and bCallsOnly becomes bDoNotReadTagsAndWholeReadItems.
void installPhdReaderServices() {
  modelServices& services = getModelServices();
  services.pfnReadPHDFileForSize = [](const RWCString& so) { return nReadPHDFileForSize(FileName(so)); };
  services.pfnReadPHDFileAndMaybeComplement =
      [](const RWCString& soPhdFile, bool bComplemented, LocatedFragment* pLocFrag, int nRoom,
         char* pBases, int* pQualities, int* pPeaks, RWCString& soTime, RWCString& soThumbprint,
         RWCString& soOmbryVersion, RWCString& soCallMethod, RWCString& soChemistry,
         RWCString& soDye, int& nMin, int& nMax, bool& bMaxGiven, int& nQualityLevels,
         int& nBasesRead, bool bCallsOnly) {
        readPHDFileAndMaybeComplement(FileName(soPhdFile), bComplemented, pLocFrag, nRoom, pBases,
                                      pQualities, pPeaks, soTime, soThumbprint, soOmbryVersion,
                                      soCallMethod, soChemistry, soDye, nMin, nMax, bMaxGiven,
                                      nQualityLevels, nBasesRead, bCallsOnly);
      };
  services.pfnReadPHDFileToSetQualitiesAndPeakPositions2 = readPHDFileToSetQualitiesAndPeakPositions2;
  services.pfnReadPHDOfSinglet = readPHDOfSinglet;
}
