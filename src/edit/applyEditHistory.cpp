// The replay of the edit-history journal, record by record, through the
// edit road.

#include "applyEditHistory.h"
#include "tracefile.h"
#include "fopenForReading.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "assembly.h"
#include "bReadLongLine.h"
#include "bIsNumeric.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "contig.h"
#include "deleteFileIfItExists.h"
#include "editColumns.h"
#include "editHistoryHooks.h"
#include "editConsensus.h"
#include "editDirectChanges.h"
#include "editJournal.h"
#include "editReadBases.h"
#include "editReadQualities.h"
#include "editTags.h"
#include "exitSorvel.h"
#include "filGetUniqueFilename.h"
#include "locatedFragment.h"
#include "modelHooks.h"
#include "nAToIWithError.h"
#include "oligoTag.h"
#include "popupMessages.h"
#include "rwctokenizer.h"
#include "safeOutputFile.h"
#include "soFormat.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "tag.h"
#include "vek_exception.h"

namespace {

// A failure the reader found in the journal.
class replayFailure : public InputDataError {
 public:
  explicit replayFailure(const RWCString& soMessage) : InputDataError(soMessage) {}
};

// Reads the journal one line at a time, with at most one line pushed back, and runs each record's
// handler. The handler rebuilds the edit and hands it to apply(), or reads further lines for its
// blocks. The public fields say where the record being handled began, so that a caller can report
// it and cut the file back to it after a failure. open() must be called before applyAll().
class editHistoryReader {
 public:
  // bJournal is passed to doEditAction and undoLastEditAction. It decides whether the replayed
  // edits are written to a journal again: false for start-up replay, true for test commands.
  editHistoryReader(const FileName& filEditHistory, bool bJournal)
      : filEditHistory_(filEditHistory), bJournal_(bJournal) {}
  // Closes the file only if open() got one. free on a null buffer does nothing, so a reader that
  // never read a line is also handled.
  ~editHistoryReader() {
    if (pFile_) fclose(pFile_);
    free(szLine_);
  }
  // Copies are deleted because the destructor closes pFile_ and frees szLine_; two copies would
  // close and free them twice.
  editHistoryReader(const editHistoryReader&) = delete;
  editHistoryReader& operator=(const editHistoryReader&) = delete;

  void open();
  // Runs every record; with bTestCommands also "save" and "quit".
  void applyAll(bool bTestCommands);

  // The byte offset where the record being applied starts.
  long lStartOfRecord_ = 0;
  // The physical line number of the record's first line. nCurLine_ also counts skipped '!' lines,
  // so this matches the line in the file.
  int nLineOfRecord_ = 0;
  RWCString soLineOfRecord_;
  // Raised only after a handler returns, so after an exception it is the number of records fully
  // handled before the failing one. It counts undos and "savedAs" records as well.
  int nRecordsApplied_ = 0;

 private:
  FileName filEditHistory_;
  bool bJournal_;
  FILE* pFile_ = nullptr;
  // The getline buffer: getline allocates and grows it, updating nLineCapacity_, and the
  // destructor frees it.
  char* szLine_ = nullptr;
  size_t nLineCapacity_ = 0;

  // The current line without its final '\n'. Handlers that read block lines overwrite it, which is
  // why some handlers copy the record line first.
  RWCString soNextLine_;
  int nCurLine_ = 0;
  // Set by pushBack(); the next bGetNextLine() then returns soNextLine_ again without reading, and
  // leaves bContinues_ and the offsets as they were.
  bool bAlreadyReadNextLine_ = false;
  // The ftell offset taken just before the returned line was read. Because it is retaken for every
  // '!' line skipped, it points at the returned line itself. A cut at a record's start therefore
  // keeps any '!' lines just before that record.
  long lStartOfNextLine_ = 0;
  // the line read last came right after the marker of a continued record
  bool bContinues_ = false;
  // Refilled only by tokenize(). Reading block lines leaves it holding the record line's tokens
  // until a handler tokenizes again.
  std::vector<RWCString> aTokens_;

  bool bGetNextLine();
  void pushBack() { bAlreadyReadNextLine_ = true; }
  void tokenize();
  // Past the last token it yields an empty string, so a missing optional field reads as empty and
  // fails a later format check instead of indexing out of range.
  RWCString soToken(size_t n) const { return n < aTokens_.size() ? aTokens_[n] : RWCString(); }
  // Always throws replayFailure; callers pass __LINE__ so the message names the check that failed.
  [[noreturn]] void fail(int nSourceLine, const RWCString& soText) const;

  // Hands the action to the application's edit road; the action is deleted here only when that
  // call throws.
  void apply(EditAction* pAction);
  // The read's traces are loaded only for an edit of its bases
  // (bForBaseEdit); a read whose chromatogram cannot be read gets made-up
  // traces, with a warning, so that the rest of the journal still applies.
  void getContigAndRead(const RWCString& soContig, const RWCString* pReadName, Contig*& pContig,
                        LocatedFragment*& pRead, int nSourceLine, bool bForBaseEdit = true);
  Contig* pContigOrFail(const RWCString& soContig, const char* szText, int nSourceLine);

  // Each handler starts with aTokens_ holding the record's first line, reads any further lines the
  // record has, and leaves the reader after the record's last line.
  void overstrike();
  void rangeRecord(const RWCString& soKeyword);
  void positionRecord(const RWCString& soKeyword);
  void insertColumnOfPads();
  void complementContig();
  void overstrikeConsensus();
  void changeAllReads();
  void addColumnOfReadTags();
  void tagRecord(const RWCString& soKeyword);
  void changeTag(tag* pTag);
  void trimConsensusOnRight();
  void undo();
  void save();

  // Reads an optional block. If the next line is not szBegin, it is pushed back and an empty
  // string is returned.
  RWCString soGetBlock(const char* szBegin, const char* szEnd, const char* szPrematureEnd);
  void getOligoInfo(RWCString& soName, RWCString& soBases, int& nMeltingTemperature, bool& bComplemented,
                    RWCString& soTemplates);
};

// Accepts a token only if bIsNumeric accepts it and strtol neither sets errno nor goes outside
// int. For example, "99999999999" is rejected by the range or ERANGE check instead of wrapping.
bool bDigits(const RWCString& so, int& n) {
  if (so.length() == 0 || !bIsNumeric(so)) return false;
  errno = 0;
  const long l = strtol(so.data(), nullptr, 10);
  if (errno != 0 || l < INT_MIN || l > INT_MAX) return false;
  n = int(l);
  return true;
}

// Unlike bDigits, surrounding whitespace is allowed and bIsNumericMaybeWithWhitespace itself
// yields the value. An empty token is rejected before it is called.
bool bNumber(const RWCString& so, int& n) { return so.length() > 0 && bIsNumericMaybeWithWhitespace(so, n); }

// Exactly one character, compared case-insensitively against the listed letters and '*': "r"
// passes because 'R' is listed, and "AC" fails on its length.
bool bIsABaseWithAmbiguity(const RWCString& so) {
  if (so.length() != 1) return false;
  return strchr("*ACGNTXBDHKMRSVWY", toupper((unsigned char)so[0])) != nullptr;
}

}  // namespace

void editHistoryReader::open() {
  pFile_ = fopenForReading(filEditHistory_.data());
  // true asks SysRequestFailed to include the system error of the failed open.
  if (!pFile_) throw SysRequestFailed("Unable to open file " + filEditHistory_, true);
}

// Returns the next line that does not start with '!', or false at end of file; a read error throws
// instead. Any '!' line equal to szChangeAllReadsContinued, met while skipping, flags the returned
// line as continuing a changeAllReads record. The flag is cleared at each fresh read, but not on a
// pushed-back line.
bool editHistoryReader::bGetNextLine() {
  if (bAlreadyReadNextLine_) {
    bAlreadyReadNextLine_ = false;
    return true;
  }
  bContinues_ = false;
  for (;;) {
    lStartOfNextLine_ = ftell(pFile_);
    const ssize_t n = getline(&szLine_, &nLineCapacity_, pFile_);
    if (n < 0) {
      if (ferror(pFile_)) throw SysRequestFailed("Unable to read " + filEditHistory_, true);
      return false;
    }
    size_t nLength = size_t(n);
    // Only '\n' is removed; a last line with no newline is kept whole, and a '\r' stays in the
    // text.
    if (nLength > 0 && szLine_[nLength - 1] == '\n') --nLength;
    soNextLine_ = RWCString(szLine_, nLength);
    ++nCurLine_;
    // An empty line is returned, not skipped. It has no tokens, so applyAll reports it as an
    // unrecognized operation.
    if (soNextLine_.length() > 0 && soNextLine_[0] == '!') {
      if (soNextLine_ == szChangeAllReadsContinued) bContinues_ = true;
      continue;
    }
    return true;
  }
}

// RWCTokenizer gives an empty token at the end, which ends the loop; tokens are split on
// whitespace.
void editHistoryReader::tokenize() {
  aTokens_.clear();
  RWCTokenizer next(soNextLine_);
  for (RWCString so = next(); so.length() > 0; so = next()) aTokens_.push_back(so);
}

void editHistoryReader::fail(int nSourceLine, const RWCString& soText) const {
  // nCurLine_ and soNextLine_ are the line being read when the check failed, which can be a block
  // line after the record's first line.
  throw replayFailure(soFormat("Error detected from source file applyEditHistory at %d\nError in file %s at line "
                               "%d.  Line: %s\n",
                               nSourceLine, filEditHistory_.data(), nCurLine_, soNextLine_.data()) +
                      soText);
}

void editHistoryReader::apply(EditAction* pAction) {
  // The guard is released only after doEditAction returns normally, so it deletes the action only
  // when that call throws.
  std::unique_ptr<EditAction> pOwned(pAction);
  // A failure is shown once there and passed on; the action is then ours.
  SorVel::pGlobalSorVel_->doEditAction(pAction, bJournal_);
  pOwned.release();
}

Contig* editHistoryReader::pContigOrFail(const RWCString& soContig, const char* szText, int nSourceLine) {
  // A contig name that is not in the open assembly ends the replay with szText.
  Contig* pContig = SorVel::pGlobalSorVel_->pAssembly_->pGetContigByName(soContig);
  if (!pContig) fail(nSourceLine, szText);
  return pContig;
}

void editHistoryReader::getContigAndRead(const RWCString& soContig, const RWCString* pReadName, Contig*& pContig,
                                         LocatedFragment*& pRead, int nSourceLine, bool bForBaseEdit) {
  pContig = pContigOrFail(soContig, "Contig not found", nSourceLine);
  // With a null pReadName (consensus tags) pRead stays null and only the contig is looked up.
  pRead = nullptr;
  if (!pReadName) return;
  pRead = pContig->pLocFragGetByName(*pReadName);
  if (!pRead) fail(nSourceLine, "Read not found");
  if (!bForBaseEdit) return;
  // A read marked read-only cannot be edited; its chromatogram is loaded
  // when this program can read chromatograms.
  if (pRead->bReadOnly_) pRead->readTraces(false);
  // Trace loading is skipped when no trace-file maker is hooked in or the read already has traces.
  if (!getModelHooks().pfnMakeTraceFile || pRead->pTraceFile_) return;
  try {
    pRead->readTraces(false);
  } catch (InputDataError& e) {
    // as for a read whose chromatogram is missing: made-up traces
    std::cerr << "warning: the chromatogram of read " << pRead->soGetName().data()
              << " could not be read, so its edits in the edit history are made with made-up traces:\n"
              << e.soMessage_.data() << std::endl;
    TraceFile* pTraces = TraceFile::pMadeUpFor(pRead);
    // The made-up traces are installed, and the read's point positions are fixed to them before
    // the edit is built.
    pRead->pTraceFile_ = pTraces;
    pRead->fixFragmentPointPositions(pTraces);
  }
}

// ---- one-line records ----

void editHistoryReader::overstrike() {
  // Record form: overstrike <contig> <read> <consensus position> <base>; extra tokens are ignored.
  if (aTokens_.size() < 5) fail(__LINE__, " should be 5 tokens for overstrike ");
  int nConsPos = 0;
  if (!bDigits(aTokens_[3], nConsPos)) fail(__LINE__, "Consensus Position not numeric");
  if (!bIsABaseWithAmbiguity(aTokens_[4])) fail(__LINE__, " not a base ");
  Contig* pContig = nullptr;
  LocatedFragment* pRead = nullptr;
  getContigAndRead(aTokens_[1], &aTokens_[2], pContig, pRead, __LINE__);
  const char c = aTokens_[4][0];
  // The base's case chooses the quality: "G" becomes 'g' with ucQualityHighEdited, and "g" becomes
  // 'g' with ucQualityLowEdited.
  const bool bHigh = isupper((unsigned char)c) != 0;
  apply(new EditOverstrike(pRead, nConsPos, Ntide(char(tolower((unsigned char)c)),
                                                  bHigh ? ucQualityHighEdited : ucQualityLowEdited)));
}

// Record form: keyword, contig, read, start, end, then an optional two-token tag date. That the
// start is not past the end is not checked here.
void editHistoryReader::rangeRecord(const RWCString& soKeyword) {
  if (aTokens_.size() < 5) fail(__LINE__, " should be 5 tokens for changeToNs ");
  int nStart = 0, nEnd = 0;
  if (!bDigits(aTokens_[3], nStart)) fail(__LINE__, "Consensus Position start not numeric");
  if (!bDigits(aTokens_[4], nEnd)) fail(__LINE__, "Consensus Position end not numeric");
  Contig* pContig = nullptr;
  LocatedFragment* pRead = nullptr;
  getContigAndRead(aTokens_[1], &aTokens_[2], pContig, pRead, __LINE__);
  if (soKeyword == "changeToNs") {
    apply(new editChangeToNs(pRead, nStart, nEnd));
  } else if (soKeyword == "makeHighQuality") {
    editMakeHighQuality* pEdit = new editMakeHighQuality(pRead, nStart, nEnd);
    // the date of the tag the edit made, when the record has it
    const RWCString soDate = soToken(5) + " " + soToken(6);
    if (bIsTwoTokenDate(soDate)) pEdit->soTagDate_ = soDate;
    apply(pEdit);
  } else if (soKeyword == "makeHighQualityAndChangeConsensus") {
    apply(new editMakeHighQualityAndChangeConsensus(pRead, nStart, nEnd));
  } else {
    // applyAll sends only four keywords here, so this branch is makeLowQuality.
    apply(new editMakeLowQuality(pRead, nStart, nEnd));
  }
}

// Record form: keyword, contig, read, one consensus position. The Xs edits take their other end
// from the read's aligned extent.
void editHistoryReader::positionRecord(const RWCString& soKeyword) {
  if (aTokens_.size() < 4) fail(__LINE__, " should be 4 tokens for changeToNs ");
  int nConsPos = 0;
  if (!bDigits(aTokens_[3], nConsPos)) fail(__LINE__, "Consensus Position start not numeric");
  Contig* pContig = nullptr;
  LocatedFragment* pRead = nullptr;
  getContigAndRead(aTokens_[1], &aTokens_[2], pContig, pRead, __LINE__);
  if (soKeyword == "changeToNsToLeft")
    apply(new editChangeToNsToLeft(pRead, nConsPos));
  else if (soKeyword == "changeToNsToRight")
    apply(new editChangeToNsToRight(pRead, nConsPos));
  else if (soKeyword == "makeLowQualityToLeft")
    apply(new editMakeLowQualityToLeft(pRead, nConsPos));
  else if (soKeyword == "makeLowQualityToRight")
    apply(new editMakeLowQualityToRight(pRead, nConsPos));
  else if (soKeyword == "changeToXsToLeft")
    apply(new editChangeToXs(pRead, pRead->nGetAlignStart(), nConsPos, 'l'));
  else
    apply(new editChangeToXs(pRead, nConsPos, pRead->nGetAlignStart() + pRead->length() - 1, 'r'));
}

void editHistoryReader::insertColumnOfPads() {
  // Fields are read with soToken, so a short record fails as "contig not found" or "not numeric"
  // instead of on a token count.
  Contig* pContig = pContigOrFail(soToken(1), "contig not found", __LINE__);
  int nConsPos = 0;
  if (!bDigits(soToken(2), nConsPos)) fail(__LINE__, "Consensus Position not numeric");
  apply(new EditInsertColOfPads(pContig, nConsPos));
}

void editHistoryReader::complementContig() {
  if (aTokens_.size() < 2) fail(__LINE__, " should be 2 tokens for complementContig");
  Contig* pContig = pContigOrFail(aTokens_[1], "contig not found", __LINE__);
  apply(new EditComplementContig(pContig));
}

void editHistoryReader::overstrikeConsensus() {
  const char szForm[] = "should be of form: overstrikeConsensus Contig2 padded: 2345 g but ";
  if (aTokens_.size() < 5) fail(__LINE__, RWCString(szForm) + "there are not enough words");
  Contig* pContig = pContigOrFail(aTokens_[1], "contig not found", __LINE__);
  int nConsPos = 0;
  // Token 2 ("padded:" in the form) is not checked, and bNumber allows whitespace around the
  // position.
  if (!bNumber(aTokens_[3], nConsPos)) fail(__LINE__, RWCString(szForm) + "padded consensus position is not numeric");
  if (aTokens_[4].length() != 1) fail(__LINE__, RWCString(szForm) + "base is not just 1 character");
  // What the edit did about its "edit" tag: none, or one of that date.
  const RWCString soTagPart = soToken(5);
  // The base character is passed as written, with no case or letter check. Only the word
  // "noEditTag" turns the tag off, so a missing sixth token still asks for one.
  editOverstrikeConsensus* pEdit = new editOverstrikeConsensus(pContig, nConsPos, aTokens_[4][0],
                                                               soTagPart != "noEditTag");
  // The tag date is set only when the sixth token is a one-token date.
  if (bIsOneTokenDate(soTagPart)) pEdit->soTagDate_ = soTagPart;
  apply(pEdit);
}

// Record form: keyword, contig, the read the edit matches, position, then the reads to change.
// Continuation lines repeat the first four tokens and list more reads, all gathered into one edit.
void editHistoryReader::changeAllReads() {
  if (aTokens_.size() < 4) fail(__LINE__, " should be 4 tokens for changeToNs ");
  int nConsPos = 0;
  if (!bNumber(aTokens_[3], nConsPos)) fail(__LINE__, "Consensus Position start not numeric");
  Contig* pContig = nullptr;
  LocatedFragment* pReadToMatch = nullptr;
  getContigAndRead(aTokens_[1], &aTokens_[2], pContig, pReadToMatch, __LINE__);
  RWTPtrOrderedVector<LocatedFragment> aReads;
  // A copy, because tokenize() for the next line replaces aTokens_.
  const std::vector<RWCString> aCommon(aTokens_.begin(), aTokens_.begin() + 4);
  for (;;) {
    for (size_t n = 4; n < aTokens_.size(); ++n) {
      LocatedFragment* pRead = pContig->pLocFragGetByName(aTokens_[n]);
      // Every listed read must be in the contig; a name listed twice is appended twice.
      if (!pRead) fail(__LINE__, aTokens_[n] + " not found in ace file--.wrk file probably corrupted");
      aReads.append(pRead);
    }
    // a long list goes on in lines marked as continuing this record
    if (!bGetNextLine()) break;
    tokenize();
    // A line continues this record only when the marker came just before it and its first four
    // tokens equal this record's. For example, "changeAllReads C1 r1 50 r4" after the marker adds
    // r4. Any other line is pushed back and starts the next record.
    const bool bSameEdit = bContinues_ && aTokens_.size() >= 4 &&
                           std::vector<RWCString>(aTokens_.begin(), aTokens_.begin() + 4) == aCommon;
    if (!bSameEdit) {
      pushBack();
      break;
    }
  }
  apply(new editOverstrikeAllReadsAtConsPos(nConsPos, pReadToMatch, aReads));
}

void editHistoryReader::addColumnOfReadTags() {
  // Copied because soGetBlock below overwrites soNextLine_.
  const RWCString soLine = soNextLine_;
  int nStart = 0, nEnd = 0;
  if (!bNumber(soToken(3), nStart)) fail(__LINE__, soLine + " has non-numeric nConsPosStart: " + soToken(3));
  if (!bNumber(soToken(4), nEnd)) fail(__LINE__, soLine + " has non-numeric nConsPosEnd: " + soToken(4));
  // Looked up directly, not through pContigOrFail, so that the message can quote the whole record
  // line.
  Contig* pContig = SorVel::pGlobalSorVel_->pAssembly_->pGetContigByName(soToken(2));
  if (!pContig) fail(__LINE__, soLine + " but " + soToken(2) + " cannot be found in assembly");
  const RWCString soType = soToken(1);
  const RWCString soDate = soToken(5) + " " + soToken(6);
  // Optional: if the next line is not BEGIN_COMMENT, it stays for the next record and the comment
  // is empty.
  const RWCString soComment =
      soGetBlock("BEGIN_COMMENT", "END_COMMENT", "premature end of file looking for END_COMMENT");
  editAddTagsToAllReadsAtConsPos* pEdit = new editAddTagsToAllReadsAtConsPos(pContig, nStart, nEnd, soType, soComment);
  if (bIsTwoTokenDate(soDate)) pEdit->soTagDate_ = soDate;
  apply(pEdit);
}

void editHistoryReader::undo() {
  // An undo record with no earlier edit action ends the replay instead of doing nothing.
  if (!SorVel::pGlobalSorVel_->pGetLastEditAction())
    fail(__LINE__, "undo, but there is no edit before it to undo");
  SorVel::pGlobalSorVel_->undoLastEditAction(bJournal_);
}

void editHistoryReader::save() {
  // Tests only: the interactive save's steps without its dialogs.
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  // Token 1 names the new ace file. The save is recorded in the journal before it is closed, and
  // the new file's own journal is deleted. Undo is then disallowed, as across any save.
  const FileName filNew(soToken(1));
  pAssembly->saveToFile(filNew.data(), false);
  pAssembly->recordSaveInEditHistoryFile(filNew.soGetBasename());
  pAssembly->closeEditHistoryFile();
  deleteFileIfItExists(filNew + ".wrk");
  pAssembly->clearAllChangedFlags();
  SorVel::pGlobalSorVel_->disallowUndos();
  recordTestEvent("saved " + filNew);
}

// ---- tag records ----

RWCString editHistoryReader::soGetBlock(const char* szBegin, const char* szEnd, const char* szPrematureEnd) {
  // At end of file an absent block is simply empty, but an end of file inside a block fails. Lines
  // between the markers are joined with '\n' and trailing whitespace is stripped: BEGIN_COMMENT,
  // "a", "b  ", END_COMMENT give "a\nb".
  if (!bGetNextLine()) return RWCString();
  if (soNextLine_ != szBegin) {
    pushBack();
    return RWCString();
  }
  RWCString soText;
  for (;;) {
    if (!bGetNextLine()) fail(__LINE__, szPrematureEnd);
    if (soNextLine_ == szEnd) break;
    if (soText.length() > 0) soText.append('\n');
    soText.append(soNextLine_);
  }
  return soStripTrailingWhitespace(soText);
}

void editHistoryReader::getOligoInfo(RWCString& soName, RWCString& soBases, int& nMeltingTemperature,
                                     bool& bComplemented, RWCString& soTemplates) {
  const RWCString soForm =
      "Line should be of form { <oligo name> <oligo bases> <melting temp> <U or C for "
      "ComplementedWithRespectToWayQuelpCreatedContig>";
  // An oligo tag takes three more lines: "{ <name> <bases> <temp> U|C", a templates line kept
  // verbatim, and a closing "}" line.
  if (!bGetNextLine()) fail(__LINE__, "premature end of file in oligo tag while looking for 2nd line");
  tokenize();
  if (soToken(0) != "{") fail(__LINE__, soForm + "2nd oligo line should start with \"{\"");
  if (aTokens_.size() < 5) fail(__LINE__, soForm + "missing fields in oligo tag.");
  soName = aTokens_[1];
  soBases = aTokens_[2];
  // The temperature is accepted only when nAToIWithError returns 1.
  if (nAToIWithError(aTokens_[3].data(), nMeltingTemperature) != 1)
    fail(__LINE__, soForm + "melting temp must be numeric");
  if (aTokens_[4] == "U")
    bComplemented = false;
  else if (aTokens_[4] == "C")
    bComplemented = true;
  else
    fail(__LINE__, soForm + "but found other than U or C");
  if (!bGetNextLine()) fail(__LINE__, "premature end of file in oligo tag while looking for templates");
  soTemplates = soNextLine_;
  if (!bGetNextLine()) fail(__LINE__, "premature end of file in oligo tag while looking for purpose");
  // Skips the blanks after the first character; the line passes only if it starts with '}' and
  // nothing but blanks follows. "}  " gives n == 3 == length and passes; "} x" stops at 2 and
  // fails.
  size_t n = 1;
  while (n < size_t(soNextLine_.length()) && (soNextLine_[n] == ' ' || soNextLine_[n] == '\t')) ++n;
  if (soNextLine_.length() == 0 || soNextLine_[0] != '}' || n != size_t(soNextLine_.length()))
    fail(__LINE__, "end of oligo tag must be a line with just \"}\"");
}

void editHistoryReader::tagRecord(const RWCString& soKeyword) {
  // Kept for the "could not find tag" message, since the blocks overwrite soNextLine_.
  const RWCString soRecordLine = soNextLine_;
  // A change names the tag as a deletion would, then gives its new state.
  const bool bChange = soKeyword.bStartsWith("change");
  const bool bDelete = soKeyword.bStartsWith("delete") || bChange;
  // Every keyword but the three consensus ones, including "addTag", is a read tag and has a read
  // name after the contig.
  const bool bReadKind =
      soKeyword != "addConsensusTag" && soKeyword != "deleteConsensusTag" && soKeyword != "changeConsensusTag";
  // Fields are taken in order, so the read slot shifts the rest. For a read tag: start is token 5,
  // end 6, date tokens 7 and 8. For a consensus tag: start 4, end 5, date 6, next 7.
  size_t i = 1;
  const RWCString soType = soToken(i++);
  const RWCString soSource = soToken(i++);
  const RWCString soContig = soToken(i++);
  const RWCString soRead = bReadKind ? soToken(i++) : RWCString();
  const RWCString soStart = soToken(i++);
  const RWCString soEnd = soToken(i++);
  const RWCString soDate1 = soToken(i++);
  const RWCString soNext = soToken(i);
  RWCString soDate;
  bool bNoTrans = false;
  // The date's form depends on the record. Added read tags have two date tokens. Added consensus
  // tags have one, optionally followed by NoTrans. Deletions and changes use one token if it is a
  // one-token date, otherwise two that must form a two-token date.
  if (!bDelete && bReadKind) {
    soDate = soDate1 + " " + soNext;
  } else if (!bDelete) {
    soDate = soDate1;
    if (soNext == "NoTrans")
      bNoTrans = true;
    else if (soNext.length() > 0)
      fail(__LINE__, "add tag line should look like this:   but 7th parameter was " + soNext + " intead of NoTrans");
  } else if (bIsOneTokenDate(soDate1)) {
    soDate = soDate1;
  } else {
    soDate = soDate1 + " " + soNext;
    if (!bIsTwoTokenDate(soDate)) fail(__LINE__, "date " + soDate + " is not in a recognized format");
  }
  int nStart = 0, nEnd = 0;
  if (!bDigits(soStart, nStart)) fail(__LINE__, "Consensus Position start not numeric");
  if (!bDigits(soEnd, nEnd)) fail(__LINE__, "Consensus Position end not numeric");
  Contig* pContig = nullptr;
  LocatedFragment* pRead = nullptr;
  // false: tag records never load traces.
  getContigAndRead(soContig, bReadKind ? &soRead : nullptr, pContig, pRead, __LINE__, false);

  // the blocks, in the order the records write them
  const RWCString soComment =
      soGetBlock("BEGIN_COMMENT", "END_COMMENT", "premature end of file looking for END_COMMENT");
  const RWCString soMisc = soGetBlock("BEGIN_MISC", "END_MISC", "premature end of file looking for END_MISC");
  RWCString soOligoName, soOligoBases, soTemplates;
  int nMeltingTemperature = 0;
  bool bComplemented = false;
  const bool bOligo = soType == "oligo";
  // For an "oligo" type the oligo lines must follow; getOligoInfo fails if they do not.
  if (bOligo) getOligoInfo(soOligoName, soOligoBases, nMeltingTemperature, bComplemented, soTemplates);

  if (!bDelete) {
    if (bOligo) {
      oligoTag* pTag = new oligoTag(pContig, nStart, nEnd, soSource, soDate, bNoTrans, soOligoName, soOligoBases,
                                    nMeltingTemperature, bComplemented, soTemplates, soComment);
      pTag->soMiscData_ = soMisc;
      // The guard covers only the construction of the edit; if that throws, the tag is deleted.
      std::unique_ptr<tag> pOwned(pTag);
      editAddConsensusTag* pEdit = new editAddConsensusTag(pTag);
      pOwned.release();
      apply(pEdit);
      // Runs after apply, so an edit that throws leaves the oligo number unchanged.
      SorVel::pGlobalSorVel_->pAssembly_->perhapsIncreaseLastUsedOligoNumber(soOligoName);
      return;
    }
    tag* pTag = new tag(pRead, pContig, soType, nStart, nEnd, bReadKind, soComment, soSource, soDate, bNoTrans);
    pTag->soMiscData_ = soMisc;
    std::unique_ptr<tag> pOwned(pTag);
    EditAction* pEdit = bReadKind ? static_cast<EditAction*>(new editAddReadTag(pTag))
                                  : static_cast<EditAction*>(new editAddConsensusTag(pTag));
    pOwned.release();
    apply(pEdit);
    return;
  }

  // A deletion or change names the tag by its fields; the first tag in the list whose fields all
  // match is taken. Stored comment and misc text are compared as soTextAsReadBack gives them, so
  // they can match text read from a block.
  const RWTPtrOrderedVector<tag>& aTags = bReadKind ? pRead->aTags_ : pContig->aConsensusTags_;
  tag* pFound = nullptr;
  for (int n = 0; n < aTags.length() && !pFound; ++n) {
    tag* pTag = aTags[n];
    if (pTag->soDate_ != soDate || pTag->nPaddedConsPosStart_ != nStart || pTag->nPaddedConsPosEnd_ != nEnd ||
        pTag->soType_ != soType || pTag->soSource_ != soSource || soTextAsReadBack(pTag->soComment_) != soComment ||
        soTextAsReadBack(pTag->soMiscData_) != soMisc)
      continue;
    // For consensus oligo tags, name, bases and orientation must match too; melting temperature
    // and templates are not compared.
    if (!bReadKind && bOligo) {
      const oligoTag* pOligo = dynamic_cast<const oligoTag*>(pTag);
      if (!pOligo || pOligo->soOligoName_ != soOligoName || pOligo->soOligoBases_ != soOligoBases ||
          pOligo->bComplementedWithRespectToWayQuelpCreatedContig_ != bComplemented)
        continue;
    }
    pFound = pTag;
  }
  if (!pFound) fail(__LINE__, "could not find tag " + soRecordLine);
  if (bChange) {
    // The change's "to" line follows the blocks just read.
    changeTag(pFound);
    return;
  }
  if (bReadKind)
    apply(new editDeleteReadTag(pFound));
  else
    apply(new editDeleteConsensusTag(pFound));
}

void editHistoryReader::changeTag(tag* pTag) {
  // Record continuation: a line "to <start> <end>" with start not past end, e.g. "to 15 30", then
  // an optional comment block.
  const RWCString soForm = "the line after a changed tag should look like this: to <start> <end>";
  if (!bGetNextLine()) fail(__LINE__, "premature end of file looking for the new positions of a changed tag");
  tokenize();
  int nStart = 0, nEnd = 0;
  if (soToken(0) != "to" || !bDigits(soToken(1), nStart) || !bDigits(soToken(2), nEnd) || nStart > nEnd)
    fail(__LINE__, soForm);
  const RWCString soComment =
      soGetBlock("BEGIN_COMMENT", "END_COMMENT", "premature end of file looking for END_COMMENT");
  // Not an edit: the tag is changed in place, as its information window did.
  pTag->nPaddedConsPosStart_ = nStart;
  pTag->nPaddedConsPosEnd_ = nEnd;
  // The comment is replaced even when the block is absent, leaving it empty.
  pTag->soComment_ = soComment;
  markTagChangedWithoutUndo(pTag);
}

void editHistoryReader::trimConsensusOnRight() {
  const RWCString soForm = "line should look like this: trimConsensusOnRight <contig> <padded position>";
  Contig* pContig = pContigOrFail(soToken(1), "Contig not found", __LINE__);
  int nConsPos = 0;
  // The position must be numeric and within 1..contig length.
  if (!bDigits(soToken(2), nConsPos) || nConsPos < 1 || nConsPos > pContig->length()) fail(__LINE__, soForm);
  // Not an edit either: nothing before it can be undone afterwards.
  pContig->trimConsensusOnRight(nConsPos);
  // Undo is disallowed, and all contig windows and editors are refreshed to show the shortened
  // consensus.
  SorVel::pGlobalSorVel_->disallowUndos();
  SorVel::pGlobalSorVel_->refreshAllContigWinsAndAllTeditors();
}

// ---- the walk ----

void editHistoryReader::applyAll(bool bTestCommands) {
  while (bGetNextLine()) {
    // Taken before dispatch because handlers may read further lines; a failure inside any of them
    // is reported and cut back from this record's start.
    lStartOfRecord_ = lStartOfNextLine_;
    nLineOfRecord_ = nCurLine_;
    soLineOfRecord_ = soNextLine_;
    tokenize();
    const RWCString soKeyword = soToken(0);
    if (soKeyword == "overstrike")
      overstrike();
    else if (soKeyword == "changeToNs" || soKeyword == "makeHighQuality" ||
             soKeyword == "makeHighQualityAndChangeConsensus" || soKeyword == "makeLowQuality")
      rangeRecord(soKeyword);
    else if (soKeyword == "changeToNsToLeft" || soKeyword == "changeToNsToRight" ||
             soKeyword == "makeLowQualityToLeft" || soKeyword == "makeLowQualityToRight" ||
             soKeyword == "changeToXsToLeft" || soKeyword == "changeToXsToRight")
      positionRecord(soKeyword);
    else if (soKeyword == "insertColumnOfPads")
      insertColumnOfPads();
    else if (soKeyword == "complementContig")
      complementContig();
    else if (soKeyword == "overstrikeConsensus")
      overstrikeConsensus();
    else if (soKeyword == "changeAllReads")
      changeAllReads();
    else if (soKeyword == "addColumnOfReadTags")
      addColumnOfReadTags();
    else if (soKeyword == "addReadTag" || soKeyword == "addTag" || soKeyword == "addConsensusTag" ||
             soKeyword == "deleteReadTag" || soKeyword == "deleteConsensusTag" || soKeyword == "changeReadTag" ||
             soKeyword == "changeConsensusTag")
      tagRecord(soKeyword);
    else if (soKeyword == "trimConsensusOnRight")
      trimConsensusOnRight();
    else if (soKeyword == "undo")
      undo();
    else if (soKeyword == "savedAs")
      ;  // the edits before it were saved into another file: nothing to do
    else if (bTestCommands && soKeyword == "save")
      save();
    else if (bTestCommands && soKeyword == "quit")
      exitSorvel(0);
    else
      fail(__LINE__, "unrecognized operation");
    // Reached only if the handler returned; "quit" never gets here because exitSorvel ends the
    // program.
    ++nRecordsApplied_;
  }
}

// ---- entry points ----

RWCString soEditHistorySavedInto(const RWCString& soAceFile) {
  // No journal, or one that cannot be opened, means no save is reported.
  FILE* pFile = fopenForReading((soAceFile + ".wrk").data());
  if (!pFile) return RWCString();
  // the journal's last line: a "savedAs" record is one line, and the lines
  // of other records' blocks end with their END_ lines
  RWCString soLine, soLast;
  while (bReadNextWholeLine(soLine, pFile)) {
    soLine.stripTrailingWhitespaceFast();
    // Blank lines, after trailing whitespace is stripped, do not replace the last line kept.
    if (!soLine.isNull()) soLast = soLine;
  }
  fclose(pFile);
  RWCTokenizer tokNext(soLast);
  if (tokNext() != "savedAs") return RWCString();
  const RWCString soFile = tokNext();
  // Only the one token after the file name is used as the date. "savedAs out.ace T" gives "out.ace
  // on T", and "savedAs out.ace" gives "out.ace".
  const RWCString soDate = tokNext();
  if (soFile.isNull()) return RWCString();
  return soDate.isNull() ? soFile : soFile + " on " + soDate;
}

bool bEditHistoryFileExists(const RWCString& soAceFile) {
  const RWCString soJournal = soAceFile + ".wrk";
  // Exists but unreadable: reported to the user, then treated as absent.
  if (access(soJournal.data(), F_OK) != 0) return false;
  if (access(soJournal.data(), R_OK) == 0) return true;
  popupErrorMessage("Warning--there is an edit history file, but it isn't readable: %s", soJournal.data());
  return false;
}

void applyEditHistory(const RWCString& soAceFile) {
  // No handler: any exception, including open failure, reaches the caller.
  editHistoryReader reader(FileName(soAceFile + ".wrk"), false);
  reader.open();
  reader.applyAll(false);
}

namespace {

// Keeps the whole journal under a dated name and leaves at its own name only
// its first lBytes bytes. Returns the kept name; throws when that fails
// (the journal is then as it was).
FileName filKeepJournalAndCutItBack(const FileName& filJournal, long lBytes) {
  // Three steps, in an order that keeps the full text under some name at every point. The first
  // lBytes bytes are written to "<kept>.applied"; the journal is renamed to the kept name; the
  // .applied file is renamed to the journal's name.
  const FileName filKept = filGetUniqueFilename(filJournal);
  // the applied records first, beside the journal ...
  const RWCString soError = "Unable to write the edit history file " + filJournal;
  {
    FILE* pIn = fopenForReading(filJournal.data());
    if (!pIn) throw SysRequestFailed("Unable to open file " + filJournal, true);
    std::unique_ptr<FILE, int (*)(FILE*)> in(pIn, fclose);
    safeOutputFile out((filKept + ".applied").data(), soError.data());
    // Copies in 64 KiB pieces: lBytes 100000 reads 65536 bytes and then 34464. With lBytes 0 the
    // loop does not run and the .applied file is empty.
    std::vector<char> aBuffer(1 << 16);
    long lLeft = lBytes;
    while (lLeft > 0) {
      const size_t nWant = size_t(lLeft) < aBuffer.size() ? size_t(lLeft) : aBuffer.size();
      const size_t nRead = fread(aBuffer.data(), 1, nWant, pIn);
      // A read that returns nothing before lBytes bytes are copied, whether from end of file or an
      // error, throws; the partly written output is not committed.
      if (nRead == 0) throw SysRequestFailed("Unable to read " + filJournal, true);
      out.write(aBuffer.data(), nRead);
      lLeft -= long(nRead);
    }
    out.commit();
  }
  // ... then the whole journal aside and the applied records in its place
  if (rename(filJournal.data(), filKept.data()) != 0) {
    // errno is saved around unlink so that SysRequestFailed reports the rename's error, not the
    // unlink's.
    const int nErrno = errno;
    unlink((filKept + ".applied").data());
    errno = nErrno;
    throw SysRequestFailed("Unable to keep the edit history file " + filJournal + " as " + filKept, true);
  }
  // If this fails, the whole journal is under the kept name and nothing is at the journal's name.
  if (rename((filKept + ".applied").data(), filJournal.data()) != 0)
    throw SysRequestFailed("Unable to put the applied edits back as " + filJournal + " (the whole file is " +
                               filKept + ")",
                           true);
  return filKept;
}

}  // namespace

bool bApplyEditHistoryAtStartUp(const RWCString& soAceFile) {
  const FileName filJournal(soAceFile + ".wrk");
  editHistoryReader reader(filJournal, false);
  // Cleared first, and set only when every record has been applied.
  gEditHistoryHooks.bLastReplayWasWhole = false;
  try {
    reader.open();
  } catch (ExceptionBase& e) {
    // Nothing was applied; the journal is left for a later attempt and
    // goes aside before a new one is started.
    if (!e.bAlreadyShown_) popupErrorMessageNoFormat(e.soMessage_);
    return false;
  }
  try {
    reader.applyAll(false);
    // Reached only if applyAll returns normally.
    gEditHistoryHooks.bLastReplayWasWhole = true;
    return true;
  } catch (ExceptionBase& e) {
    if (!e.bAlreadyShown_) popupErrorMessageNoFormat(e.soMessage_);
    RWCString soWhatHappened =
        soFormat("The replay of the edit history file %s stopped at line %d: the first %d edits and undos in it "
                 "were applied, the rest were not.\nLine %d: ",
                 filJournal.data(), reader.nLineOfRecord_, reader.nRecordsApplied_, reader.nLineOfRecord_) +
        reader.soLineOfRecord_;
    bool bAppend = true;
    try {
      // lStartOfRecord_ is the offset of the failing record's first line, so that record and
      // everything after it leave the journal.
      const FileName filKept = filKeepJournalAndCutItBack(filJournal, reader.lStartOfRecord_);
      soWhatHappened += "\nThe whole file was kept as " + filKept + ";\n" + filJournal +
                        " now holds the applied edits, and new edits are added after them.";
    } catch (ExceptionBase& eKeep) {
      soWhatHappened += "\n" + eKeep.soMessage_ + "\nThe file was left as it was; it will be renamed with the "
                        "date when the next edit starts a new one.";
      bAppend = false;
    }
    popupErrorMessageNoFormat(soWhatHappened);
    // true when the journal now matches what was applied; false when it was left whole and the
    // next edit must start a new one.
    return bAppend;
  }
}

void applyTestEditCommands(const RWCString& soFile) {
  // Test commands are journalled again and may use save and quit.
  editHistoryReader reader(FileName(soFile), true);
  try {
    reader.open();
    reader.applyAll(true);
    recordTestEvent("test edit commands applied");
  } catch (ExceptionBase& e) {
    // A failure is reported and recorded, not rethrown; edits before it stay applied.
    std::cerr << "test edit commands failed: " << e.soMessage_.data() << std::endl;
    recordTestEvent("test edit commands failed");
  }
}
