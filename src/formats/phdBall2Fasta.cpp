/*
 * Converts a phd ball, one BEGIN_SEQUENCE block at a time, into a header line, a read name, a base
 * string and a quality list. readFirstBeginSequenceLine skips ahead to the first block. Each call
 * of readFileOfPhdFilesForPhdBall2Fasta then expects that block's BEGIN_SEQUENCE line in line_,
 * and returns with the next block's line there. Comment lines fill the header, DNA lines fill
 * bases and qualities, and WR{ items after END_DNA may add direction and template words. Any
 * malformed line throws InputDataError, naming the ball, the line count and the offending text.
 */
#include "phdBall2Fasta.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "bIsNumeric.h"
#include "readWholeReadItem.h"
#include "rwctokenizer.h"
#include "vek_exception.h"

// The report carries the ball's name, nLine_ as counted by bRead, and the text of the line now in
// the buffer.
RWCString phdBall2Fasta::soParseError(int nSourceLine, const RWCString& soMessage) {
  return soLocatedReport("readFileOfPhdFiles", nSourceLine, "Error in file ", filPhdBall_, nLine_,
                         line_.sz(), soMessage);
}

// Every line before the first BEGIN_SEQUENCE is read and dropped.
void phdBall2Fasta::readFirstBeginSequenceLine(FILE* pFile, bool& bEndOfFile) {
  do {
    if (!bRead(pFile)) {
      bEndOfFile = true;
      return;
    }
  } while (!line_.bStartsWith("BEGIN_SEQUENCE"));
}

void phdBall2Fasta::readFileOfPhdFilesForPhdBall2Fasta(FILE* pFile, RWCString& soHeader,
                                                       RWCString& soName, RWCString& soBases,
                                                       RWTValOrderedVector<int>& aQualities,
                                                       bool& bEndOfFile) {
  // The caller reuses these buffers for every block, so they are emptied first.
  soBases = "";
  while (aQualities.length() > 0) aQualities.removeLast();
  soHeader = "";
  soName = "";

  // "BEGIN_SEQUENCE (name) (version)"; a missing or bad version is 1
  {
    // The tokenizer starts after the 14 characters of "BEGIN_SEQUENCE".
    RWCTokenizer tok(RWCString(line_.sz() + 14));
    RWCString soReadName = tok();
    if (soReadName.isNull())
      throw InputDataError(soParseError(
          __LINE__, "line should have been of the form BEGIN_SEQUENCE (seq_name) (version)"));
    RWCString soVersion = tok();
    long lVersion = 1;
    char* pEnd = nullptr;
    errno = 0;
    // For example, "BEGIN_SEQUENCE r1 3" gives the header "r1 VERSION: 3". "BEGIN_SEQUENCE r1 x",
    // or no version at all, gives "r1 VERSION: 1".
    const long l = strtol(soVersion.data(), &pEnd, 10);
    // a version beyond an int is as bad as none
    if (!soVersion.isNull() && pEnd != soVersion.data() && errno == 0 && l >= INT_MIN && l <= INT_MAX) lVersion = l;
    soName = soReadName;
    soHeader = soReadName + " VERSION: " + RWCString(lVersion);
  }

  for (;;) {
    if (!bRead(pFile))
      throw InputDataError(
          soParseError(__LINE__, "premature end of file while looking for END_COMMENT"));
    if (line_.bStartsWith("END_COMMENT")) break;
    if (line_.bStartsWith("TIME:")) {
      soHeader += " TIME: " + soNormalisedPhdTime(line_.sz(), "readFileOfPhdFiles", __LINE__);
    } else if (line_.bStartsWith("CHEM:") || line_.bStartsWith("DYE:") ||
               line_.bStartsWith("CHROMAT_FILE:")) {
      // The whole CHEM:, DYE: or CHROMAT_FILE: line is appended after a space. Its trailing white
      // space, such as the newline, is stripped so the header stays on one line.
      soHeader += RWCString(" ") + line_.sz();
      soHeader.stripTrailingWhitespaceFast();
    }
  }
  // Lines between END_COMMENT and BEGIN_DNA are skipped.
  do {
    if (!bRead(pFile))
      throw InputDataError(
          soParseError(__LINE__, "premature end of file while looking for BEGIN_DNA"));
  } while (!line_.bStartsWith("BEGIN_DNA"));

  for (;;) {
    if (!bRead(pFile))
      throw InputDataError(soParseError(__LINE__, "premature end of file while looking for END_DNA"));
    if (line_.bStartsWith("END_DNA")) break;
    // (base) (quality): the first character, then an integer after any
    // white space; a peak position after it is not looked at
    const char* sz = line_.sz();
    // For example, "a 25 312" gives the base 'a' and the quality 25. An empty line has cBase 0 and
    // is rejected.
    const char cBase = sz[0];
    const char* p = sz + 1;
    while (isspace((unsigned char)*p)) ++p;
    char* pEnd = nullptr;
    const long lQuality = strtol(p, &pEnd, 10);
    if (cBase == 0 || pEnd == p)
      throw InputDataError(
          soParseError(__LINE__, "line should be of form (base) (quality) but it isn't"));
    if (!isalpha((unsigned char)cBase))
      throw InputDataError(soParseError(__LINE__, "line should begin with a base but doesn't"));
    // the balls the system writes carry qualities up to 100
    if (lQuality < 0 || lQuality > 100)
      throw InputDataError(soParseError(__LINE__,
                                        "line should be of form (base) (quality) where quality is "
                                        "in the range of 0 to 99 but it isn't"));
    soBases.append(cBase);
    aQualities.append((int)lQuality);
  }

  // After END_DNA the loop runs up to the next BEGIN_SEQUENCE and leaves that line in the buffer
  // for the next call. Reaching the end of the file instead sets bEndOfFile after this block is
  // complete.
  for (;;) {
    if (!bRead(pFile)) {
      bEndOfFile = true;
      return;
    }
    if (line_.bStartsWith("BEGIN_SEQUENCE")) return;
    if (line_.bStartsWith("WR{")) readWholeReadItemForPhdBall2Fasta(pFile, soHeader);
  }
}

void phdBall2Fasta::readWholeReadItemForPhdBall2Fasta(FILE* pFile, RWCString& soHeader) {
  // The item's header and data lines go into the shared whole-read-item state. The two parse
  // methods below read them from there.
  wholeReadItemReaderState& st = getWholeReadItemReaderState();
  if (!bRead(pFile))
    throw InputDataError(soWholeReadItemEndOfFileForm(
        "error in phd file ", filPhdBall_, nLine_, __LINE__, line_.sz(),
        "premature end of file while looking for body of WR{ block"));
  st.soHeaderLine_ = line_.sz();
  RWCString soHeaderError = soSplitWholeReadItemHeader(line_.sz(), true);
  if (!soHeaderError.isNull())
    throw InputDataError(
        soWholeReadItemHeaderForm("error in phdball ", filPhdBall_, nLine_, __LINE__, soHeaderError));
  int nSaved = 0;
  for (;;) {
    if (!bRead(pFile))
      throw InputDataError(soWholeReadItemEndOfFileForm(
          "error in phd file ", filPhdBall_, nLine_, __LINE__, line_.sz(),
          "premature end of file while looking for end of WR{ block which should be terminated "
          "with a }"));
    const char* sz = line_.sz();
    // A closing line must be '}' followed by a white-space character such as a newline. A bare "}"
    // with nothing after it, or "}x", does not end the block.
    if (sz[0] == '}' && sz[1] && isspace((unsigned char)sz[1])) break;
    // Only the first three data lines are kept; any others are read and dropped.
    if (nSaved < 3) st.soDataLine_[nSaved++] = sz;
  }
  // Items of any other type are read through and add nothing.
  if (st.soType_ == "primer")
    parsePrimerWRItemForPhdBall2Fasta(nSaved, soHeader);
  else if (st.soType_ == "template")
    parseTemplateWRItemForPhdBall2Fasta(nSaved, soHeader);
}

void phdBall2Fasta::parsePrimerWRItemForPhdBall2Fasta(int nLines, RWCString& soHeader) {
  wholeReadItemReaderState& st = getWholeReadItemReaderState();
  if (nLines == 0)
    throw InputDataError(soWholeReadItemPrimerForm(
        filPhdBall_, nLine_, __LINE__, nLines,
        "There must be a data line within the WR{ which must start with type: and be followed "
        "with univ fwd, univ rev, pcr end, or walk"));
  // Only the first data line is examined.
  const RWCString& soLine = st.soDataLine_[0];
  if (strncmp(soLine.data(), "type:", 5) != 0)
    throw InputDataError(soWholeReadItemPrimerForm(
        filPhdBall_, nLine_, __LINE__, nLines,
        "first data line must start with type: and be followed with univ fwd, univ rev, pcr "
        "end, or walk"));
  if (soLine.length() <= 6)
    throw InputDataError(soWholeReadItemPrimerForm(
        filPhdBall_, nLine_, __LINE__, nLines,
        "after type: there must be one of univ fwd, univ rev, pcr end, or walk but instead ended"));
  RWCString soValue(soLine.data() + 5, (size_t)(soLine.length() - 6));
  st.soDataLine_[0] = RWCString(soValue.stripWhitespace(RWCString::both));
  // Only "univ fwd" and "univ rev" add a DIRECTION; the other accepted values add nothing to the
  // header.
  if (st.soDataLine_[0] == "univ fwd")
    soHeader += " DIRECTION: fwd";
  else if (st.soDataLine_[0] == "univ rev")
    soHeader += " DIRECTION: rev";
}

void phdBall2Fasta::parseTemplateWRItemForPhdBall2Fasta(int nLines, RWCString& soHeader) {
  wholeReadItemReaderState& st = getWholeReadItemReaderState();
  for (int n = 0; n < nLines; ++n) {
    const RWCString& soLine = st.soDataLine_[n];
    // The first data line that begins with "name:" supplies the TEMPLATE. If no line does, the
    // header is left unchanged.
    if (strncmp(soLine.data(), "name:", 5) != 0) continue;
    if (soLine.length() <= 6)
      throw InputDataError(soWholeReadItemTemplateForm(filPhdBall_, nLine_, __LINE__, soLine,
                                                       "nothing follows name:"));
    RWCString soValue(soLine.data() + 5, (size_t)(soLine.length() - 6));
    soHeader += " TEMPLATE: " + RWCString(soValue.stripWhitespace(RWCString::both));
    return;
  }
}
