/*
 * Reads a singlet's phd file in two separate passes. readPHDOfSinglet opens the file by path and
 * takes the chemistry from the comment section, then the experiment id, template and primer kind
 * from the whole-read items after END_DNA. readPHDAgainForHighQualitySegment rescans the DNA lines
 * of a file the caller already has open and finds the highest-scoring run of bases. Each reader
 * has its own phdReaderState, so their line counters and line buffers never mix. A malformed line
 * ends the read through singletPanic.
 */
#include "readPHDOfSinglet.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>

#include "fopenForReading.h"
#include "modelServices.h"
#include "phdReaderState.h"
#include "singletInfo.h"
#include "vek_exception.h"

namespace {

// Each singlet reader keeps its own line and counter, so neither disturbs a
// phd file read elsewhere.
using singletReaderState = phdReaderState;

// The state readPHDOfSinglet uses. It is created on the first call and kept for the rest of the
// run; highQualityState does the same for the other reader.
singletReaderState& singletState() {
  static singletReaderState* p = new singletReaderState;
  return *p;
}
singletReaderState& highQualityState() {
  static singletReaderState* p = new singletReaderState;
  return *p;
}

// The score of a base is this less its error probability.
const double dAmountToSubtractFrom = 0.05;

// Builds a report from the source name and line, the phd file, the reader's line counter and the
// current line's text, followed by the message. It throws that report as InputDataError and never
// returns, so callers need no code after a panic.
[[noreturn]] void singletPanic(const char* szSource, int nSourceLine, const RWCString& soFile,
                               singletReaderState& st, const RWCString& soMessage) {
  RWCString so = soFormat("phd file error detected from source file %s at %d\n", szSource,
                          nSourceLine);
  so += "Error in file " + soFile + " at line " + RWCString(st.nLine_) + "  Line:\n";
  so.append(st.line_.sz());
  so.append('\n');
  so += soMessage;
  so.append('\n');
  throw InputDataError(so);
}

// Returns false for the terminating NUL, so a key at the very end of the string does not count as
// being followed by white space. The cast keeps isspace defined for bytes above 127.
bool bIsWhite(char c) { return c && isspace((unsigned char)c); }

// The text after a key of nKeyLength characters without white space at
// either end.
RWCString soValueAfterKey(const char* szLine, size_t nKeyLength) {
  RWCString so(szLine + nKeyLength);
  return RWCString(so.stripWhitespace(RWCString::both));
}

// A line closes an item when it is a '}' followed by white space, such as the line's newline. A
// '}' with nothing after it does not close the item.
bool bIsItemEnd(const phdLineBuffer& line) {
  const char* sz = line.sz();
  return sz[0] == '}' && bIsWhite(sz[1]);
}

// Closes the singlet's file however the read ends.
struct closeOnExit {
  FILE* p;
  ~closeOnExit() { fclose(p); }
};

}  // namespace

void readPHDOfSinglet(bool& bExpIDFound, singletInfo* pSinglet) {
  const char* szSource = "readPHDOfSinglet";
  const RWCString soPath = soModelPhdDirectory() + "/" + pSinglet->soPhdFile_;
  FILE* pFile = fopenForReading(soPath.data());
  if (!pFile) {
    printf("could not open singlet phd file %s\n", soPath.data());
    bExpIDFound = false;
    return;
  }
  // This is declared only after the open succeeded, so only a file that opened is closed. A panic
  // thrown from any later step closes it too.
  closeOnExit closer{pFile};
  singletReaderState& st = singletState();
  // Resets the counter and the line, so an error report cannot carry over a line from an earlier
  // file.
  st.nLine_ = 0;
  st.line_.set("");
  pSinglet->nReadType_ = 0;
  pSinglet->soChemistry_ = "";
  bExpIDFound = false;
  pSinglet->nExpID_ = -1;
  pSinglet->nHighQualityStart_ = -1;
  pSinglet->nHighQualityEnd_ = -1;

  auto panic = [&](int nSourceLine, const RWCString& soMessage) {
    singletPanic(szSource, nSourceLine, soPath, st, soMessage);
  };

  do {
    if (!st.bRead(pFile)) panic(__LINE__, "premature end of file while looking for BEGIN_COMMENT");
  } while (!st.line_.bStartsWith("BEGIN_COMMENT"));

  // Reads comment lines until END_COMMENT or the first CHEM: line. After a CHEM: line, the rest of
  // the comment is passed over by the END_DNA search below.
  for (;;) {
    if (!st.bRead(pFile)) panic(__LINE__, "premature end of file while looking for END_COMMENT");
    if (st.line_.bStartsWith("END_COMMENT")) break;
    if (st.line_.bStartsWith("CHEM:")) {
      // The chemistry is the first word after CHEM:, ending at a blank or a newline. For example,
      // "CHEM:  term x" gives "term".
      const char* p = st.line_.sz() + 5;
      while (bIsWhite(*p)) ++p;
      const char* pEnd = p;
      while (*pEnd && *pEnd != '\n' && *pEnd != ' ') ++pEnd;
      pSinglet->soChemistry_ = RWCString(p, (size_t)(pEnd - p));
      break;
    }
  }

  do {
    if (!st.bRead(pFile)) panic(__LINE__, "premature end of file while looking for END_DNA");
  } while (!st.line_.bStartsWith("END_DNA"));

  // Each WR{ line after END_DNA opens an item whose next line names its kind. Lines of other
  // items, and whatever follows an expid number, fall through this continue.
  while (st.bRead(pFile)) {
    if (!(st.line_.bStartsWith("WR{") && bIsWhite(st.line_.sz()[3]))) continue;
    if (!st.bRead(pFile)) panic(__LINE__, "premature end of file while in WR item");
    const char* szHeader = st.line_.sz();
    if (strncmp(szHeader, "expid", 5) == 0 && bIsWhite(szHeader[5])) {
      if (!st.bRead(pFile)) panic(__LINE__, "premature end of file while in expid WR item");
      // An empty number line gives 0. Any character other than a digit, a carriage return
      // included, panics.
      long lExpID = 0;
      for (const char* p = st.line_.sz(); *p && *p != '\n'; ++p) {
        if (!isdigit((unsigned char)*p))
          panic(__LINE__, soFormat("line should have been just a number but found char %c\n", *p));
        lExpID = lExpID * 10 + (*p - '0');
        if (lExpID > INT_MAX) panic(__LINE__, "the experiment id is too large");
      }
      pSinglet->nExpID_ = (int)lExpID;
      bExpIDFound = true;
    } else if (strncmp(szHeader, "template", 8) == 0 && bIsWhite(szHeader[8])) {
      // Reads up to the item's closing line. A later name: or type: line replaces an earlier one,
      // and any other line is ignored.
      for (;;) {
        if (!st.bRead(pFile)) panic(__LINE__, "premature end of file while in template WR item");
        if (bIsItemEnd(st.line_)) break;
        if (st.line_.bStartsWith("name:")) {
          RWCString so = soValueAfterKey(st.line_.sz(), 5);
          if (so.isNull())
            panic(__LINE__,
                  "In template WR item which should be of form name: (template name) but "
                  "(template name) is missing");
          pSinglet->soTemplate_ = so;
        } else if (st.line_.bStartsWith("type:")) {
          RWCString so = soValueAfterKey(st.line_.sz(), 5);
          if (so.isNull())
            panic(__LINE__,
                  "In template WR item, type line which should be of the form type: (bac, cos, "
                  "puc, pbc, pcr, etc.)");
          pSinglet->soTemplateType_ = so;
        }
      }
    } else if (strncmp(szHeader, "primer", 6) == 0 && bIsWhite(szHeader[6])) {
      for (;;) {
        if (!st.bRead(pFile)) panic(__LINE__, "premature end of file while in primer WR item");
        if (bIsItemEnd(st.line_)) break;
        if (!st.line_.bStartsWith("type:")) continue;
        RWCString so = soValueAfterKey(st.line_.sz(), 5);
        if (so.isNull())
          panic(__LINE__,
                "In primer WR item, type line which should be of the form type: univ fwd, univ "
                "rev, pcr end, or walk");
        // The primer kinds map to read types 1 to 4. nReadType_ stays 0 when no primer item gives
        // a type, and any other word panics.
        if (so == "univ fwd")
          pSinglet->nReadType_ = 1;
        else if (so == "univ rev")
          pSinglet->nReadType_ = 2;
        else if (so == "pcr end")
          pSinglet->nReadType_ = 3;
        else if (so == "walk")
          pSinglet->nReadType_ = 4;
        else
          panic(__LINE__, "after type: there must be one of univ fwd, univ rev, pcr end, or walk");
      }
    }
  }
}

void readPHDAgainForHighQualitySegment(singletInfo* pSinglet, FILE* pPhdFile) {
  const char* szSource = "readPHDAgainForHighQualitySegment";
  singletReaderState& st = highQualityState();
  // Rewinds so the scan starts at the top of the file, whatever the caller has already read from
  // it.
  rewind(pPhdFile);
  st.nLine_ = 0;
  st.line_.set("");
  auto panic = [&](int nSourceLine, const RWCString& soMessage) {
    singletPanic(szSource, nSourceLine, pSinglet->soPhdFile_, st, soMessage);
  };

  do {
    if (!st.bRead(pPhdFile)) panic(__LINE__, "premature end of file while looking for BEGIN_DNA");
  } while (!st.line_.bStartsWith("BEGIN_DNA"));

  // This is a maximum-sum run search. dScore is the running sum and dMinimum the lowest sum seen
  // so far (0 before any base). nMinimumBase is the base after which that minimum was reached, so
  // dScore - dMinimum is the best sum of a run ending at the current base.
  double dScore = 0.0;
  double dMinimum = 0.0;
  double dBestRise = 0.0;
  int nMinimumBase = 0;
  int nStart = -1;
  int nEnd = -1;
  int nBase = 0;
  for (;;) {
    if (!st.bRead(pPhdFile)) panic(__LINE__, "premature end of file while looking for END_DNA");
    const char* szLine = st.line_.sz();
    if (strncmp(szLine, "END_DNA", 7) == 0) break;
    // Bases are numbered from 1, so nStart and nEnd are 1-based. nStart = nMinimumBase + 1 names
    // the base just after the low point.
    ++nBase;
    VEK_ASSERT_AT(szLine[1] == ' ' && '0' <= szLine[2] && szLine[2] <= '9', szSource, __LINE__);
    // the quality ends at the blank before the peak position, or at the
    // end of the line when the line has no peak position
    int nQuality = 0;
    for (int n = 2; szLine[n] && szLine[n] != ' ' && szLine[n] != '\n' && szLine[n] != '\r'; ++n) {
      VEK_ASSERT_AT('0' <= szLine[n] && szLine[n] <= '9', szSource, __LINE__);
      // Once the quality reaches 10000, further digits are ignored. A quality that high already
      // makes the error term vanish.
      if (nQuality < 10000) nQuality = nQuality * 10 + (szLine[n] - '0');
    }
    // Quality 20 adds 0.05 - 0.01 = 0.04, and quality 10 adds 0.05 - 0.1 = -0.05. Qualities 10,
    // 20, 20, 10 give running sums -0.05, -0.01, 0.03, -0.02, so the run is bases 2 to 3 with sum
    // 0.08.
    dScore += dAmountToSubtractFrom - pow(10.0, -nQuality / 10.0);
    if (dScore < dMinimum) {
      dMinimum = dScore;
      nMinimumBase = nBase;
    }
    // The strict comparison keeps the first of two runs with the same sum. If no base adds a
    // positive amount, nStart and nEnd stay -1.
    if (dScore - dMinimum > dBestRise) {
      dBestRise = dScore - dMinimum;
      nStart = nMinimumBase + 1;
      nEnd = nBase;
    }
  }
  pSinglet->nNumberOfBases_ = nBase;
  pSinglet->nHighQualityStart_ = nStart;
  pSinglet->nHighQualityEnd_ = nEnd;
}
