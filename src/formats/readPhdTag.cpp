#include "readPhdTag.h"

#include <cctype>
#include <vector>

#include "bIsNumeric.h"
#include "bIsNumericLongMaybeWithWhitespace.h"
#include "locatedFragment.h"
#include "phdReaderState.h"
#include "rwctokenizer.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"

namespace {

struct positionTable {
  std::vector<int> aPadded;  // entry k: padded read position of the k-th base
  int nNonPads = 0;
  int nNumberOfUnpaddedBasesStatic = 0;
  bool bReadComplemented = false;
};

positionTable& table() {
  static positionTable t;
  return t;
}

// How one kind of phd data reports a bad tag.
struct tagReportStyle {
  bool bBall;
  const char* szSource;
  const RWCString& soFile;

  // the parse-error (located) form
  RWCString soLocated(int nSourceLine, const RWCString& soMessage, bool bRepeatLine) const {
    phdReaderState& st = getPhdReaderState();
    const char* szIntro = (bBall || bRepeatLine) ? "Error in file " : "error in phd file ";
    return soLocatedReport(szSource, nSourceLine, szIntro, soFile, st.nLine_, st.line_.sz(),
                           soMessage, bRepeatLine);
  }
  // the count-error (problem) form; bWithLine adds the line's length and the line
  RWCString soProblem(int nSourceLine, const RWCString& soMessage, bool bWithLine) const {
    phdReaderState& st = getPhdReaderState();
    if (!bBall)
      return soProblemReport("Problem reading phd file ", soFile, st.nLine_, szSource,
                             nSourceLine, soMessage);
    RWCString so = "Problem reading file of phd files " + soFile + " at line " +
                   RWCString(st.nLine_) + " detected from source file " + szSource + " at line " +
                   RWCString((long)nSourceLine) + "\n" + soMessage;
    if (bWithLine)
      so += "\nstrlen( szLine ) = " + RWCString((long)st.line_.length()) + "\n" + st.line_.sz();
    return so;
  }
};

void readLineOrFail(FILE* pFile, const tagReportStyle& style, int nSourceLine,
                    const char* szMessage) {
  if (!getPhdReaderState().bRead(pFile))
    throw InputDataError(style.soLocated(nSourceLine, szMessage, false));
}

bool bDigits(const RWCString& so, int nFrom, int nTo) {
  for (int n = nFrom; n < nTo; ++n)
    if (!isdigit((unsigned char)so[n])) return false;
  return true;
}

void readTagCommon(FILE* pFile, const tagReportStyle& style, LocatedFragment* pLocFrag, int n,
                   bool bUnpadded) {
  phdReaderState& st = getPhdReaderState();

  // TYPE:
  readLineOrFail(pFile, style, __LINE__, "premature end of file while looking for TYPE:");
  RWCString soType;
  {
    RWCTokenizer tok(st.line_.sz());
    if (RWCString(tok()) != "TYPE:")
      throw InputDataError(style.soLocated(__LINE__, "no type after TYPE:", true));
    soType = tok();
    bool (*pfnValid)(const RWCString&) = sorvelParameters::pfnIsAValidTagType_;
    if (!pfnValid || !pfnValid(soType))
      throw InputDataError(style.soLocated(__LINE__, "unrecognized tag type after TYPE:", true));
  }

  // SOURCE:
  readLineOrFail(pFile, style, __LINE__, "premature end of file while looking for SOURCE:");
  RWCString soSource;
  {
    RWCTokenizer tok(st.line_.sz());
    if (RWCString(tok()) != "SOURCE:")
      throw InputDataError(style.soProblem(
          __LINE__,
          RWCString("in tag, expecting SOURCE: line after TYPE: line but found ") + st.line_.sz(),
          false));
    soSource = tok();
  }

  // UNPADDED_READ_POS:
  readLineOrFail(pFile, style, __LINE__,
                 "premature end of file while looking for UNPADDED READ POS:");
  int nStart = 0;
  int nEnd = 0;
  {
    RWCTokenizer tok(st.line_.sz());
    if (RWCString(tok()) != "UNPADDED_READ_POS:")
      throw InputDataError(style.soProblem(
          __LINE__,
          RWCString("tag should have UNPADDED_READ_POS: on line following SOURCE: line but "
                    "instead has ") +
              st.line_.sz(),
          false));
    RWCString soStart = tok();
    RWCString soEnd = tok();
    if (soStart.isNull() || soEnd.isNull())
      throw InputDataError(style.soLocated(__LINE__, "missing start of end position for tag", true));
    if (!bIsNumeric(soStart) || !bIsNumeric(soEnd))
      throw InputDataError(
          style.soLocated(__LINE__, "non-numeric start or end position for tag", true));
    nStart = atoi(soStart.data());
    nEnd = atoi(soEnd.data());
  }
  int nLimit = n;
  if (bUnpadded)
    nLimit = pLocFrag->pSeqOmbryCalledBases_ ? pLocFrag->pSeqOmbryCalledBases_->length() : 0;
  if (!(1 <= nStart && nStart <= nEnd && nEnd <= nLimit))
    throw InputDataError(style.soLocated(
        __LINE__,
        soFormat("tag must have %d <= start position <= end position <= %d since the tag must be "
                 "within the bounds of the read",
                 1, nLimit),
        false));

  // DATE:
  readLineOrFail(pFile, style, __LINE__, "premature end of file while looking for DATE:");
  RWCString soDate;
  {
    RWCTokenizer tok(st.line_.sz());
    if (RWCString(tok()) != "DATE:")
      throw InputDataError(style.soProblem(
          __LINE__,
          RWCString("UNPADDED_READ_POS: line should be followed by DATE: line but instead has ") +
              st.line_.sz(),
          false));
    RWCString soDay = tok();
    RWCString soTime = tok();
    if (soDay.length() != 8 || soTime.length() != 8 || soDay[2] != '/' || soDay[5] != '/' ||
        soTime[2] != ':' || soTime[5] != ':')
      throw InputDataError(style.soLocated(
          __LINE__, "date and time must each be exactly 8 characters YY/MM/DD HH:MI:SS", true));
    if (!(bDigits(soDay, 0, 2) && bDigits(soDay, 3, 5) && bDigits(soDay, 6, 8) &&
          bDigits(soTime, 0, 2) && bDigits(soTime, 3, 5) && bDigits(soTime, 6, 8)))
      throw InputDataError(style.soProblem(
          __LINE__,
          "date and time must be of form  YY/MM/DD HH:MI:SS but they were not numeric.  Instead "
          "found " +
              soDay + " " + soTime,
          true));
    soDate = soDay + " " + soTime;
  }

  // ID:
  readLineOrFail(pFile, style, __LINE__, "premature end of file while in tag");
  long lID = -666;
  if (st.line_.bStartsWith("ID:")) {
    RWCString soRest(st.line_.sz() + 3);
    if (!bIsNumericLongMaybeWithWhitespace(soRest, lID))
      throw InputDataError(style.soLocated(
          __LINE__, "ID: line not followed by a number but rather by: " + soRest, false));
    if (getPhdReaderHooks().pfnFindLargestTagIDSoFar)
      getPhdReaderHooks().pfnFindLargestTagIDSoFar(lID);
    readLineOrFail(pFile, style, __LINE__,
                   "premature end of file in a tag after reading a tag ID");
  }

  // comment
  RWCString soComment;
  if (st.line_.length() > 12 && st.line_.bStartsWith("BEGIN_COMMENT")) {
    for (;;) {
      readLineOrFail(pFile, style, __LINE__,
                     "premature end of file while looking for END_COMMENT in comment tag");
      if (st.line_.bIsExactly("END_COMMENT")) break;
      soComment += st.line_.sz();
    }
    soComment.stripTrailingWhitespaceFast();
    readLineOrFail(pFile, style, __LINE__,
                   "premature end of file while in tag and just completed reading comment");
  }

  // extra text up to END_TAG
  RWCString soExtra;
  while (!(st.line_.length() > 7 && st.line_.bStartsWith("END_TAG"))) {
    soExtra += st.line_.sz();
    readLineOrFail(pFile, style, __LINE__, "premature end of file while looking for END_TAG");
  }

  int nTagStart = nStart;
  int nTagEnd = nEnd;
  if (!bUnpadded) {
    const int n1 = nGetPaddedConsPosFromUnpaddedPosInDirectionOfSequencing(pLocFrag, nStart);
    const int n2 = nGetPaddedConsPosFromUnpaddedPosInDirectionOfSequencing(pLocFrag, nEnd);
    nTagStart = n1 < n2 ? n1 : n2;
    nTagEnd = n1 < n2 ? n2 : n1;
  }
  tag* pTag = new tag(pLocFrag, nullptr, soType, nTagStart, nTagEnd, true, soComment, soSource,
                      soDate, false);
  pTag->bCoordinatesAreUnpaddedRead_ = bUnpadded;
  if (!soExtra.isNull()) pTag->soMiscData_ = soExtra;
  pTag->nID_ = lID;
  pLocFrag->aTags_.append(pTag);
}

}  // namespace

void setPaddedFromUnpaddedArray(int n, LocatedFragment* pLocFrag) {
  positionTable& t = table();
  t.nNumberOfUnpaddedBasesStatic = n;
  t.bReadComplemented = pLocFrag->bComplemented_;
  const int nPadded = pLocFrag->length();
  size_t nWanted = (size_t)(n > 0 ? n : 0) + 10;
  if (nWanted < (size_t)nPadded + 1) nWanted = (size_t)nPadded + 1;
  if (t.aPadded.size() < nWanted) t.aPadded.resize(nWanted);
  int k = 0;
  for (int nPos = 1; nPos <= nPadded; ++nPos)
    if (!(*pLocFrag)[nPos].bIsPad()) t.aPadded[++k] = nPos;
  t.nNonPads = k;
}

int nGetPaddedConsPosFromUnpaddedPosInDirectionOfSequencing(LocatedFragment* pLocFrag,
                                                           int nUnpaddedPos) {
  positionTable& t = table();
  const int nNumberOfUnpaddedBasesStatic = t.nNumberOfUnpaddedBasesStatic;
  if (t.bReadComplemented) nUnpaddedPos = nNumberOfUnpaddedBasesStatic - nUnpaddedPos + 1;
  VEK_ASSERT(1 <= nUnpaddedPos && nUnpaddedPos <= nNumberOfUnpaddedBasesStatic);
  // a count larger than the read's bases has no padded position for the
  // extra bases
  VEK_ASSERT(nUnpaddedPos <= t.nNonPads);
  return pLocFrag->nAlignStart_ + t.aPadded[nUnpaddedPos] - 1;
}

void readTag(FILE* pFile, const FileName& filPHD, LocatedFragment* pLocFrag, int n) {
  tagReportStyle style{false, "readPHD", filPHD};
  readTagCommon(pFile, style, pLocFrag, n, false);
}

void readTag(FILE* pFile, const FileName& filBall, LocatedFragment* pLocFrag, int n,
             bool bCoordinatesAreUnpaddedRead) {
  tagReportStyle style{true, "readFileOfPhdFiles", filBall};
  readTagCommon(pFile, style, pLocFrag, n, bCoordinatesAreUnpaddedRead);
}
