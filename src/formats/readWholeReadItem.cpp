/*
 * Reads one whole-read item block: the header line is split into type, source and date, then data
 * lines are read up to a closing brace line, with the first three kept apart for the typed
 * parsers. Primer and template items only set fields of the read, while the other types are
 * returned as a new item, after any type-specific parsing. All parsing state lives in a per-thread
 * kept record, reached through itemReader(), so a set-aside guard can swap in another record for
 * nested work and restore the first one afterwards. Errors are thrown as InputDataError, with
 * messages built by the form helpers below.
 */
#include "readWholeReadItem.h"

#include <cctype>
#include <cstdlib>

#include "bIsNumericAndConvert.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "contig.h"
#include "locatedFragment.h"
#include "phdReaderState.h"
#include "readTypes.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

// Named in every error message so a report can be traced to this reader.
static const char szSource[] = "readWholeReadItem";

// One per thread, as the phd reader's state: threads read balls ahead. Work
// done for another reader on the thread uses another (null: the thread's own).
static thread_local wholeReadItemReaderKept* tpItemReaderInUse = nullptr;

// Returns the record a set-aside guard installed on this thread, if any, and otherwise the
// thread's own record, so every helper below shares one line buffer and one state.
static wholeReadItemReaderKept& itemReader() {
  static thread_local wholeReadItemReaderKept own;
  return tpItemReaderInUse ? *tpItemReaderInUse : own;
}

wholeReadItemReaderState& getWholeReadItemReaderState() { return itemReader().state; }

phdLineBuffer& getWholeReadItemLine() { return itemReader().line; }

static phdLineBuffer& itemLine() { return getWholeReadItemLine(); }

// Keeps whatever was in use before, so nested guards unwind in reverse order and each destructor
// puts back exactly what its constructor replaced.
wholeReadItemReaderSetAside::wholeReadItemReaderSetAside(wholeReadItemReaderKept& kept)
    : pBefore_(tpItemReaderInUse) {
  tpItemReaderInUse = &kept;
}

wholeReadItemReaderSetAside::~wholeReadItemReaderSetAside() { tpItemReaderInUse = pBefore_; }

// Counts the live fields-only guards on this thread; nesting adds up, and any nonzero value makes
// readWholeReadItem refuse every type except primer and template.
static thread_local int nFieldsOnly = 0;

wholeReadItemsIntoFieldsOnly::wholeReadItemsIntoFieldsOnly() { ++nFieldsOnly; }
wholeReadItemsIntoFieldsOnly::~wholeReadItemsIntoFieldsOnly() { --nFieldsOnly; }

// Builds a message with the source line first, then the phd file and line, then the offending text
// as read, then the reason.
RWCString soWholeReadItemEndOfFileForm(const char* szIntro, const RWCString& soFile, long nLine,
                                       int nSourceLine, const char* szLine,
                                       const RWCString& soMessage) {
  RWCString so = RWCString("Error detected from source file ") + szSource + " at " +
                 RWCString((long)nSourceLine) + "\n";
  so += szIntro + soFile + " at line " + RWCString(nLine) + ": \n";
  so += szLine;
  so += "\n" + soMessage + "\n";
  return so;
}

// Reads the stored header line from the shared state, so soHeaderLine_ must already hold the line
// that failed.
RWCString soWholeReadItemHeaderForm(const char* szIntro, const RWCString& soFile, long nLine,
                                    int nSourceLine, const RWCString& soMessage) {
  RWCString so = szIntro + soFile + " at line " + RWCString(nLine) +
                 " detected from sorvel source file " + szSource + " at " +
                 RWCString((long)nSourceLine) + ".  Line:\n";
  so += getWholeReadItemReaderState().soHeaderLine_ + "\n";
  so += "should be of form: (whole read info item type) (source) (date in form YYMMDD:HHMISS)\n";
  so += " " + soMessage + "\n";
  return so;
}

static RWCString soFirstLine(const RWCString& soFile, long nLine, int nSourceLine) {
  return "error in phd file " + soFile + " at line " + RWCString(nLine) +
         " detected from sorvel source file " + szSource + " at " + RWCString((long)nSourceLine) +
         "\n";
}

// Appends the first nLines saved data lines, which the caller must keep at 3 or fewer to match the
// size of soDataLine_.
RWCString soWholeReadItemPrimerForm(const RWCString& soFile, long nLine, int nSourceLine, int nLines,
                                    const RWCString& soMessage) {
  RWCString so = soFirstLine(soFile, nLine, nSourceLine);
  so +=
      " primer WR item must look like this:\nWR{\nprimer ombryQuelp 990224:045110\n"
      "type: (primer type)\nseq: (primer sequence)\nwhere the seq line is optional and (primer "
      "type) is one of univ fwd, univ rev, pcr end, or walk.\ndata:\n";
  // Data lines are joined as stored; any newline each one ends with is what separates them in the
  // message.
  for (int n = 0; n < nLines; ++n) so += getWholeReadItemReaderState().soDataLine_[n];
  so += "\n" + soMessage + "\n";
  return so;
}

RWCString soWholeReadItemTemplateForm(const RWCString& soFile, long nLine, int nSourceLine,
                                      const RWCString& soDataLine, const RWCString& soMessage) {
  RWCString so = soFirstLine(soFile, nLine, nSourceLine);
  so +=
      "template WR item must look like this:\nWR{\ntemplate ombryQuelp 990224:045110\n"
      "template: (template name)\ntype: (bac, cosmid, puc, pbc, pcr, etc)\nsize: (template "
      "size)\n}\nwhere each of the above lines is optional\ndata:\n";
  so += soDataLine + "\n" + soMessage + "\n";
  return so;
}

// The header line is taken from the shared state, as in the header form.
static RWCString soExpidForm(const RWCString& soFile, long nLine, int nSourceLine,
                             const RWCString& soMessage, const RWCString& soDetail) {
  RWCString so = soFirstLine(soFile, nLine, nSourceLine);
  so +=
      "expid WR item must look like this:\nWR{\nexpid (program name) 990224:045110\n25\n}\n"
      "where the 25 should be replaced by the experiment ID from the pelorun output\nLine:\n";
  so += getWholeReadItemReaderState().soHeaderLine_ + "\n" + soMessage + "\n" + soDetail + "\n";
  return so;
}

static RWCString soBamForm(const RWCString& soMessage, int nSourceLine) {
  return soMessage + "\n(File '" + szSource + "', line " + RWCString((long)nSourceLine) + ")\n";
}

// Splits at blanks only: a tab or the newline belongs to the word. The date
// also stops at a newline.
static bool bNextWord(const char*& p, RWCString& soWord, bool bStopAtNewline) {
  while (*p == ' ') ++p;
  const char* pStart = p;
  while (*p && *p != ' ' && !(bStopAtNewline && *p == '\n')) ++p;
  // Only spaces are skipped, so a line that runs out, or has nothing but spaces left, gives no
  // word.
  if (p == pStart) return false;
  soWord = RWCString(pStart, (size_t)(p - pStart));
  return true;
}

// Fills soType_, soSource_ and soDate_ in the shared state, so a later read on this thread
// replaces them; the words found before a missing one are still written.
RWCString soSplitWholeReadItemHeader(const char* szHeader, bool bFastaForm) {
  wholeReadItemReaderState& st = getWholeReadItemReaderState();
  const char* p = szHeader;
  if (!bNextWord(p, st.soType_, false)) return "could not find whole read info item type";
  if (!bNextWord(p, st.soSource_, false))
    return bFastaForm ? "could not find whole read info item source" : "could not find source";
  // The date stops at a newline, so a header ending in a newline keeps it out of soDate_; extra
  // words after the date are ignored.
  if (!bNextWord(p, st.soDate_, true)) return "could not find date";
  return "";
}

// the text between the key and the line's last character
static RWCString soValueBeforeLastChar(const RWCString& soLine, int nKeyLength) {
  // The last character is dropped, and a line no longer than key plus one gives an empty value;
  // for example, "type: walk" plus a newline is 11 long, so with key length 5 the value is "
  // walk".
  if (soLine.length() <= nKeyLength + 1) return "";
  return RWCString(soLine.data() + nKeyLength, (size_t)(soLine.length() - nKeyLength - 1));
}

static RWCString soTrimmed(const RWCString& so) { return RWCString(so.stripWhitespace(RWCString::both)); }

// nLines is the count of saved data lines; only the first one is read, and any later ones are
// ignored.
void parsePrimerWRItem(int nLines, LocatedFragment* pLocFrag, const RWCString& soFile) {
  wholeReadItemReaderState& st = getWholeReadItemReaderState();
  const long nLine = getPhdReaderState().nLine_;
  if (nLines == 0)
    throw InputDataError(soWholeReadItemPrimerForm(
        soFile, nLine, __LINE__, nLines,
        "There must be a data line within the WR{ which must start with type: and be followed "
        "with univ fwd, univ rev, pcr end, or walk"));
  // The key must start the line, with no leading blanks.
  if (strncmp(st.soDataLine_[0].data(), "type:", 5) != 0)
    throw InputDataError(soWholeReadItemPrimerForm(
        soFile, nLine, __LINE__, nLines,
        "first data line must start with type: and be followed with univ fwd, univ rev, pcr "
        "end, or walk"));
  // The trailing character is dropped before trimming, so "type:   pcr end" plus a newline leaves
  // "pcr end".
  RWCString soValue = soValueBeforeLastChar(st.soDataLine_[0], 5);
  if (soValue.isNull())
    throw InputDataError(soWholeReadItemPrimerForm(
        soFile, nLine, __LINE__, nLines,
        "after type: there must be one of univ fwd, univ rev, pcr end, or walk but instead ended"));
  // The trimmed value is written back into the shared data line, so the error forms built after
  // this point show the value and not the raw line.
  st.soDataLine_[0] = soTrimmed(soValue);
  int nType = 0;
  if (st.soDataLine_[0] == "univ fwd")
    nType = 1;  // universal forward
  else if (st.soDataLine_[0] == "univ rev")
    nType = 2;  // universal reverse
  else if (st.soDataLine_[0] == "pcr end")
    nType = 3;
  else if (st.soDataLine_[0] == "walk")
    nType = 4;
  else
    throw InputDataError(soWholeReadItemPrimerForm(
        soFile, nLine, __LINE__, nLines,
        "after type: there must be one of univ fwd, univ rev, pcr end, or walk"));
  // The same code (1 to 4) is stored as both the read type and the primer type.
  pLocFrag->nReadType_ = nType;
  pLocFrag->nPrimerType_ = nType;
}

// Every saved line must carry one of the known keys, in any order; a repeated key is handled
// again, so its last value is the one kept.
void parseTemplateWRItem(int nLines, LocatedFragment* pLocFrag, const RWCString& soFile) {
  wholeReadItemReaderState& st = getWholeReadItemReaderState();
  const long nLine = getPhdReaderState().nLine_;
  for (int n = 0; n < nLines; ++n) {
    const RWCString& soData = st.soDataLine_[n];
    const char* sz = soData.data();
    // "size:" passes the same empty-value check as the other keys but sets no field.
    if (strncmp(sz, "name:", 5) == 0 || strncmp(sz, "type:", 5) == 0 ||
        strncmp(sz, "size:", 5) == 0) {
      RWCString soValue = soValueBeforeLastChar(soData, 5);
      if (soValue.isNull())
        throw InputDataError(soWholeReadItemTemplateForm(
            soFile, nLine, __LINE__, soData,
            RWCString("nothing follows ") + RWCString(sz, (size_t)5)));
      // The first letter tells name apart from type, since the check above has already matched the
      // whole key.
      if (sz[0] == 'n') {
        pLocFrag->soTemplateName_ = soTrimmed(soValue);
        pLocFrag->bTemplateNameFromWRItem_ = true;
      } else if (sz[0] == 't') {
        pLocFrag->soTemplateType_ = soTrimmed(soValue);
        pLocFrag->bTemplateTypeFromWRItem_ = true;
      }
    } else if (strncmp(sz, "lib:", 4) == 0) {
      // After lib: the rest of the line is trimmed whole, with no trailing character dropped
      // first; a value of only blanks counts as nothing.
      RWCString soValue = soTrimmed(RWCString(sz + 4));
      if (soValue.isNull())
        throw InputDataError(
            soWholeReadItemTemplateForm(soFile, nLine, __LINE__, soValue, "nothing follows lib:"));
      pLocFrag->soLibrary_ = soValue;
    } else {
      // Any other line, even a blank one, stops the read.
      throw InputDataError(
          soWholeReadItemTemplateForm(soFile, nLine, __LINE__, soData, "unrecognized line"));
    }
  }
}

void parseExpidWRItem(int nLines, LocatedFragment* pLocFrag, const RWCString& soFile) {
  wholeReadItemReaderState& st = getWholeReadItemReaderState();
  const long nLine = getPhdReaderState().nLine_;
  if (nLines == 0)
    throw InputDataError(soExpidForm(
        soFile, nLine, __LINE__,
        "there should be exactly 1 data lines in this WR item but instead there is",
        RWCString((long)nLines)));
  int nExpid = 0;
  // Only the first data line is read; bIsNumericMaybeWithWhitespace allows blanks around the
  // number.
  if (!bIsNumericMaybeWithWhitespace(st.soDataLine_[0], nExpid))
    throw InputDataError(soExpidForm(soFile, nLine, __LINE__,
                                     "this line should contain a number but instead contains",
                                     st.soDataLine_[0]));
  // With a ball beside the load in the phd reader state, this throws before the hook is called, so
  // no expid is recorded.
  if (getPhdReaderState().pBallBesideLoad_) throw phdReadNeedsAssembly();
  if (getPhdReaderHooks().pfnAddExpid) getPhdReaderHooks().pfnAddExpid(pLocFrag, nExpid);
}

// Checked in this order: ball state, line count, file number, colors, then the optional mapping
// quality line.
void parseBamWRItem(int nLines, LocatedFragment* pLocFrag, const RWCString& soFile) {
  (void)soFile;
  if (getPhdReaderState().pBallBesideLoad_) throw phdReadNeedsAssembly();
  wholeReadItemReaderState& st = getWholeReadItemReaderState();
  phdReaderHooks& hooks = getPhdReaderHooks();
  // Two lines are enough, even though the message asks for 4: the second line holds the file
  // number and the third one is optional.
  if (nLines < 2)
    throw InputDataError(soBamForm(
        "there should be exactly 4 data lines for a bam WR item but instead there are " +
            RWCString((long)nLines) + " for " + pLocFrag->soName_,
        __LINE__));
  // strtol reads the leading number and ignores anything after it; a line with no digits gives 0,
  // which passes the range check when at least one file exists.
  const long lNumber = strtol(st.soDataLine_[1].data(), nullptr, 10);
  // With no hook, the count is -1, which is reported the same as having no bam files at all.
  const int nFiles = hooks.pfnGetNumberOfBamFiles ? hooks.pfnGetNumberOfBamFiles() : -1;
  if (nFiles < 0)
    throw InputDataError(soBamForm("there is a bam WR item for read " + pLocFrag->soName_ +
                                       " but there is no bam WA item in the ace file",
                                   __LINE__));
  // With 3 files, only 0, 1 and 2 are accepted.
  if (lNumber < 0 || lNumber >= nFiles)
    throw InputDataError(soBamForm("bam file number should be between 0 and " +
                                       RWCString((long)(nFiles - 1)) + " but is " +
                                       st.soDataLine_[1] + " at line " +
                                       RWCString(getPhdReaderState().nLine_),
                                   __LINE__));
  const int nNumber = (int)lNumber;
  RWCString soID = hooks.pfnGetBamFileID ? hooks.pfnGetBamFileID(nNumber) : RWCString();
  soID.stripTrailingWhitespaceFast();
  pLocFrag->soBamFileID_ = soID;
  const bool bColorsExist = hooks.pfnBamColorsExist && hooks.pfnBamColorsExist();
  // The file ID has already been stored on the read when this check fails.
  if (!bColorsExist) throwFailedAssertion(szSource, __LINE__, "SorVel::pGetAssembly()->paGctForBamFiles_");
  pLocFrag->pBamColor_ = hooks.pfnGetBamFileColor ? hooks.pfnGetBamFileColor(nNumber) : nullptr;
  // With only two lines, the mapping quality field is left as it was.
  if (nLines < 3) return;
  const RWCString& soLine3 = st.soDataLine_[2];
  RWCString soValue = soLine3;
  // The prefix is "mq " with a space; when it matches, it is removed from soValue.
  if (!soValue.bStartsWithAndRemove("mq "))
    throw InputDataError(soBamForm("in phdball the bam WR item for " + pLocFrag->soName_ +
                                       " has a mapping quality line not starting with mq: " +
                                       soLine3,
                                   __LINE__));
  soValue.stripTrailingWhitespaceFast();
  // Trailing and leading blanks are both removed, so " 60 " plus a newline after "mq " becomes
  // "60".
  soValue = RWCString(soValue.stripWhitespace(RWCString::leading));
  int nQuality = 0;
  if (!bIsNumericAndConvert(soValue, nQuality))
    throw InputDataError(soBamForm("in phdball the bam WR item for " + pLocFrag->soName_ +
                                       " has a mapping quality line with non-numeric mapping "
                                       "quality: " +
                                       soLine3,
                                   __LINE__));
  // the mapping quality is kept in 8 bits: a value outside 0..255 is refused
  // rather than cut to its low bits
  if (nQuality < 0 || nQuality > 255)
    throw InputDataError(soBamForm("in phdball the bam WR item for " + pLocFrag->soName_ +
                                       " has a mapping quality outside 0 to 255: " + soLine3,
                                   __LINE__));
  pLocFrag->ucMappingQuality_ = (unsigned char)nQuality;
}

// pItem is set to null first, so on a throw the caller never sees an item from an earlier call.
void readWholeReadItem(FILE* pFile, const FileName& soFile, LocatedFragment* pLocFrag,
                       wholeReadItem*& pItem) {
  pItem = nullptr;
  wholeReadItemReaderState& st = getWholeReadItemReaderState();
  phdLineBuffer& line = itemLine();
  long& nLine = getPhdReaderState().nLine_;

  // Each successful read moves the shared phd line counter forward, so messages report the line
  // where the error was found.
  if (!line.bRead(pFile))
    throw InputDataError(soWholeReadItemEndOfFileForm(
        "error in phd file ", soFile, nLine, __LINE__, line.sz(),
        "premature end of file while looking for body of WR{ block"));
  ++nLine;
  st.soHeaderLine_ = line.sz();
  // Passing false picks the shorter phd wording of the missing-source message.
  RWCString soHeaderError = soSplitWholeReadItemHeader(line.sz(), false);
  if (!soHeaderError.isNull())
    throw InputDataError(
        soWholeReadItemHeaderForm("error in phd file ", soFile, nLine, __LINE__, soHeaderError));

  // The refusal comes before any data line is read, so the file is left just after the header.
  if (nFieldsOnly && st.soType_ != "primer" && st.soType_ != "template")
    throw InputDataError("a whole-read item that is not only fields of the read: " + st.soType_);

  // soData collects every data line with its newline, while only the first three are copied into
  // the shared state for the typed parsers.
  RWCString soData;
  int nSaved = 0;
  for (;;) {
    if (!line.bRead(pFile))
      throw InputDataError(soWholeReadItemEndOfFileForm(
          "error in phd file ", soFile, nLine, __LINE__, line.sz(),
          "premature end of file while looking for end of WR{ block which should be terminated "
          "with a }"));
    ++nLine;
    const char* sz = line.sz();
    // A closing line must be a brace followed by a whitespace character, such as its newline; a
    // bare brace at end of file is taken as data.
    if (sz[0] == '}' && sz[1] && isspace((unsigned char)sz[1])) break;
    soData += sz;
    if (nSaved < 3) st.soDataLine_[nSaved++] = sz;
  }

  // Types not named below are kept with their data as is; expid, referenceSequence and bam items
  // act on the read and still make an item.
  bool bMakeItem = true;
  if (st.soType_ == "primer") {
    parsePrimerWRItem(nSaved, pLocFrag, soFile);
    bMakeItem = false;
  } else if (st.soType_ == "template") {
    parseTemplateWRItem(nSaved, pLocFrag, soFile);
    bMakeItem = false;
  } else if (st.soType_ == "expid") {
    parseExpidWRItem(nSaved, pLocFrag, soFile);
  } else if (st.soType_ == "referenceSequence") {
    pLocFrag->bFakeRead_ = true;
  } else if (st.soType_ == "bam") {
    parseBamWRItem(nSaved, pLocFrag, soFile);
  }

  while (!soData.isNull() && soData.cGetLastChar() == '\n') soData.removeLastChar();

  // The caller owns the new item; the read is passed in but the item is not attached to it here.
  if (bMakeItem) pItem = new wholeReadItem(pLocFrag, st.soType_, st.soSource_, st.soDate_, soData);
  // When the read belongs to a contig, a referenceSequence item also makes the read that contig's
  // reference read.
  if (st.soType_ == "referenceSequence" && pLocFrag->pContig_)
    pLocFrag->pContig_->pReferenceRead_ = pLocFrag;
}
