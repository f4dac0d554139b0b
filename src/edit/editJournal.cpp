/*
 * Builds the text records of the edit-history journal and checks that they will read back.
 * soTagRecordAs forms a tag record: a line with keyword, type, source, contig, the read for a read
 * tag, padded positions and date, followed by optional comment, misc and oligo blocks. soTagRecord
 * picks the keyword and adds NoTrans. Before a tag is added or deleted, the check functions throw
 * InputDataError for any tag whose names, date or text blocks would not read back the same, and
 * they strip an added tag's texts to what its record keeps. writeEditRecord sends each finished
 * record to the assembly's journal.
 */
#include "editJournal.h"

#include <cctype>
#include <ctime>

#include "assembly.h"
#include "contig.h"
#include "editAction.h"
#include "locatedFragment.h"
#include "oligoTag.h"
#include "rwctokenizer.h"
#include "soFormat.h"
#include "tag.h"
#include "vek_exception.h"

namespace {

bool bHasWhitespace(const RWCString& so) {
  for (int n = 0; n < so.length(); ++n)
    if (isspace((unsigned char)so[n])) return true;
  return false;
}

// A name is one non-empty token: "Contig1" passes, while "" and "my read" fail.
bool bIsAName(const RWCString& so) { return so.length() > 0 && !bHasWhitespace(so); }

// Length must match exactly: "999999:999999" matches "123456:654321" but not "12345:654321".
bool bMatches(const char* szPattern, const RWCString& so) {
  // the pattern: '9' a digit, any other character itself
  const int nLength = int(strlen(szPattern));
  if (so.length() != nLength) return false;
  for (int n = 0; n < nLength; ++n) {
    if (szPattern[n] == '9') {
      if (!isdigit((unsigned char)so[n])) return false;
    } else if (so[n] != szPattern[n]) {
      return false;
    }
  }
  return true;
}

RWCString soDateNow(const char* szFormat) {
  char szBuffer[64];
  const time_t t = time(nullptr);
  struct tm tmNow;
  localtime_r(&t, &tmNow);
  // The formats used here give at most 17 characters, well inside the 64-byte buffer.
  strftime(szBuffer, sizeof(szBuffer), szFormat, &tmNow);
  return RWCString(szBuffer);
}

// Calls f(line) for each line of the text.
template <class F>
void forEachLine(const RWCString& so, F f) {
  // Splits on '\n' only, and the text after the last newline is one more line: "a\n" yields "a"
  // then "", and empty text yields one empty line. The loop stops early when f returns false.
  const char* p = so.data();
  const char* pEnd = p + so.length();
  for (;;) {
    const char* pLineEnd = p;
    while (pLineEnd < pEnd && *pLineEnd != '\n') ++pLineEnd;
    if (!f(RWCString(p, size_t(pLineEnd - p)))) return;
    if (pLineEnd >= pEnd) return;
    p = pLineEnd + 1;
  }
}

[[noreturn]] void refuseTag(tag* pTag, const RWCString& soWhy) {
  throw InputDataError("This " + pTag->soType_ + " tag cannot be written to the edit history file, so the edit "
                       "could not be taken back after a crash: " + soWhy);
}

}  // namespace

void writeEditRecord(const RWCString& soRecord) {
  Assembly* pAssembly = pGetAssemblyForEdits();
  // No open assembly is reported as an error rather than skipped, so the edit never goes without
  // its record.
  if (!pAssembly) throw InputDataError("there is no open assembly to keep the edit history of");
  pAssembly->writeRecordToEditHistoryFile(soRecord);
}

RWCString soStripTrailingWhitespace(const RWCString& so) {
  RWCString soResult(so);
  soResult.stripTrailingWhitespaceFast();
  return soResult;
}

static RWCString soBlock(const char* szBegin, const RWCString& soText, const char* szEnd) {
  // An empty text gives no block at all, so a tag without a comment gets no BEGIN_COMMENT lines;
  // trailing white space is dropped before writing.
  if (soText.length() == 0) return RWCString();
  return RWCString("\n") + szBegin + "\n" + soStripTrailingWhitespace(soText) + "\n" + szEnd;
}

RWCString soCommentBlock(const RWCString& soComment) { return soBlock("BEGIN_COMMENT", soComment, "END_COMMENT"); }
RWCString soMiscBlock(const RWCString& soMisc) { return soBlock("BEGIN_MISC", soMisc, "END_MISC"); }

RWCString soTagRecord(tag* pTag, bool bDelete) {
  // Four keywords: read or consensus tag, crossed with adding or deleting.
  const char* szKeyword = pTag->bReadTag_ ? (bDelete ? "deleteReadTag" : "addReadTag")
                                          : (bDelete ? "deleteConsensusTag" : "addConsensusTag");
  RWCString soRecord =
      soTagRecordAs(pTag, szKeyword, pTag->nPaddedConsPosStart_, pTag->nPaddedConsPosEnd_, pTag->soComment_);
  if (bDelete) return soRecord;
  // The replay gives an added consensus tag its NoTrans flag from its line.
  if (!pTag->bReadTag_ && pTag->bNoTrans_) {
    // NoTrans goes at the end of the first line, before any block: "addConsensusTag t s C 5 9 d"
    // becomes "... d NoTrans", and the blocks follow unchanged.
    const int nLineEnd = soRecord.index("\n");
    if (nLineEnd < 0)
      soRecord.append(" NoTrans");
    else
      soRecord = RWCString(soRecord.data(), static_cast<size_t>(nLineEnd)) + " NoTrans" +
                 RWCString(soRecord.data() + nLineEnd);
  }
  return soRecord;
}

RWCString soTagRecordAs(tag* pTag, const char* szKeyword, int nPaddedStart, int nPaddedEnd,
                        const RWCString& soComment) {
  // pGetContig serves both kinds, so a read tag also names the contig of its read.
  Contig* pContig = pTag->pGetContig();
  RWCString soRecord;
  if (pTag->bReadTag_)
    soRecord = soFormat("%s %s %s %s %s %d %d %s", szKeyword, pTag->soType_.data(), pTag->soSource_.data(),
                        pContig->soGetName().data(), pTag->pLocFrag_->soGetName().data(), nPaddedStart, nPaddedEnd,
                        pTag->soDate_.data());
  else
    soRecord = soFormat("%s %s %s %s %d %d %s", szKeyword, pTag->soType_.data(), pTag->soSource_.data(),
                        pContig->soGetName().data(), nPaddedStart, nPaddedEnd, pTag->soDate_.data());
  soRecord.append(soCommentBlock(soComment));
  soRecord.append(soMiscBlock(pTag->soMiscData_));
  // An oligo tag gets a brace block holding its name, bases, melting temperature and strand
  // letter, with its templates on a line of their own; checkNames keeps those templates to one
  // line.
  if (const oligoTag* pOligo = dynamic_cast<const oligoTag*>(pTag))
    soRecord.append(soFormat("\n{ %s %s %d %c\n%s\n}", pOligo->soOligoName_.data(), pOligo->soOligoBases_.data(),
                             pOligo->nMeltingTemperature_, pOligo->cGetStrandLetter(),
                             pOligo->soTemplates_.data()));
  return soRecord;
}

RWCString soTextAsReadBack(const RWCString& soText) {
  RWCString soResult;
  // Mirrors the replay: lines starting with '!' are dropped and the rest are joined by '\n', with
  // a newline added only once the result has content, so leading empty lines vanish:
  // "\n\nab\n!x\ncd" gives "ab\ncd", while "ab\n\ncd" keeps its middle empty line.
  forEachLine(soStripTrailingWhitespace(soText), [&](const RWCString& soLine) {
    if (soLine.length() > 0 && soLine[0] == '!') return true;
    if (soResult.length() > 0) soResult.append('\n');
    soResult.append(soLine);
    return true;
  });
  return soStripTrailingWhitespace(soResult);
}

bool bTextCanBeWritten(const RWCString& soText, const char* szEndLine, RWCString& soWhy) {
  bool bOK = true;
  // Stops at the first bad line, whose reason stays in soWhy; a line equal to the end marker would
  // close the block early.
  forEachLine(soStripTrailingWhitespace(soText), [&](const RWCString& soLine) {
    if (soLine == szEndLine) {
      soWhy = RWCString("a line of it reads ") + szEndLine;
      bOK = false;
    } else if (soLine.length() > nMaxEditRecordLineLength) {
      soWhy = "a line of it is longer than 9,999 characters";
      bOK = false;
    }
    return bOK;
  });
  return bOK;
}

bool bTextReadsBackExactly(const RWCString& soText, const char* szEndLine, RWCString& soWhy) {
  if (!bTextCanBeWritten(soText, szEndLine, soWhy)) return false;
  const RWCString soStripped = soStripTrailingWhitespace(soText);
  // Tested after stripping, so trailing white space never counts; a leading '\n' means an empty
  // first line, which soTextAsReadBack would drop.
  if (soStripped.length() > 0 && soStripped[0] == '\n') {
    soWhy = "it begins with an empty line";
    return false;
  }
  bool bOK = true;
  forEachLine(soStripped, [&](const RWCString& soLine) {
    if (soLine.length() > 0 && soLine[0] == '!') {
      soWhy = "a line of it begins with !";
      bOK = false;
    }
    return bOK;
  });
  return bOK;
}

bool bIsOneTokenDate(const RWCString& soDate) { return bMatches("999999:999999", soDate); }
bool bIsTwoTokenDate(const RWCString& soDate) { return bMatches("99/99/99 99:99:99", soDate); }

RWCString soReadTagDateNow() { return soDateNow("%y/%m/%d %H:%M:%S"); }
RWCString soConsensusTagDateNow() { return soDateNow("%y%m%d:%H%M%S"); }

static void checkNames(tag* pTag) {
  if (!bIsAName(pTag->soType_)) refuseTag(pTag, "its type \"" + pTag->soType_ + "\" is empty or has white space");
  if (!bIsAName(pTag->soSource_))
    refuseTag(pTag, "its source \"" + pTag->soSource_ + "\" is empty or has white space");
  if (pTag->bReadTag_ && !bIsAName(pTag->pLocFrag_->soGetName()))
    refuseTag(pTag, "the read's name has white space");
  if (!bIsAName(pTag->pGetContig()->soGetName())) refuseTag(pTag, "the contig's name has white space");
  if (const oligoTag* pOligo = dynamic_cast<const oligoTag*>(pTag)) {
    if (!bIsAName(pOligo->soOligoName_) || !bIsAName(pOligo->soOligoBases_))
      refuseTag(pTag, "its oligo name or bases are empty or have white space");
    if (pOligo->soTemplates_.bContainsChar('\n')) refuseTag(pTag, "its templates take more than one line");
  }
}

void checkTagCanBeAddedWithItsRecord(tag* pTag) {
  checkNames(pTag);
  // The replay takes a read tag's date as two words and a consensus tag's
  // as one.
  if (pTag->bReadTag_) {
    RWCTokenizer next(pTag->soDate_);
    const RWCString so1 = next();
    const RWCString so2 = next();
    // The date must be exactly two words joined by one space: "a b" passes, while "a  b" or "a b
    // c" fails. The digits of each word are not tested here.
    if (so1.length() == 0 || so2.length() == 0 || next().length() != 0 || so1 + " " + so2 != pTag->soDate_)
      refuseTag(pTag, "its date \"" + pTag->soDate_ + "\" is not of the form yy/mm/dd hh:mm:ss");
  } else if (!bIsAName(pTag->soDate_) || pTag->soDate_ == "NoTrans") {
    refuseTag(pTag, "its date \"" + pTag->soDate_ + "\" is not of the form yymmdd:hhmmss");
  }
  RWCString soWhy;
  if (!bTextReadsBackExactly(pTag->soComment_, "END_COMMENT", soWhy)) refuseTag(pTag, "its comment: " + soWhy);
  if (!bTextReadsBackExactly(pTag->soMiscData_, "END_MISC", soWhy)) refuseTag(pTag, "its misc data: " + soWhy);
  // what the record keeps
  pTag->soComment_ = soStripTrailingWhitespace(pTag->soComment_);
  pTag->soMiscData_ = soStripTrailingWhitespace(pTag->soMiscData_);
}

void checkTagCanBeDeletedWithItsRecord(tag* pTag) {
  checkNames(pTag);
  // A deleted tag's date must match one of the two record forms exactly, digits included,
  // whichever kind the tag is.
  if (!bIsOneTokenDate(pTag->soDate_) && !bIsTwoTokenDate(pTag->soDate_))
    refuseTag(pTag, "its date \"" + pTag->soDate_ +
                        "\" is of neither form yymmdd:hhmmss nor yy/mm/dd hh:mm:ss, so it could not be found again");
  RWCString soWhy;
  // Only writability is needed here, not exact read-back, so a comment with a line starting '!'
  // does not stop a deletion.
  if (!bTextCanBeWritten(pTag->soComment_, "END_COMMENT", soWhy)) refuseTag(pTag, "its comment: " + soWhy);
  if (!bTextCanBeWritten(pTag->soMiscData_, "END_MISC", soWhy)) refuseTag(pTag, "its misc data: " + soWhy);
}
