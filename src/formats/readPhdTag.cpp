/*
 * Adapts the phd readers' shared line buffer and line counter into a line source for the
 * tag-record reader, then appends the tag that reader builds to the read's tags. Both public entry
 * points go through readTagRecord and differ only in the ball flag, which picks the report wording
 * and the source name, and in how the range limit is chosen. Every fault the tag-record reader
 * raises comes back as an InputDataError carrying the file name, the current phd line number and
 * the line text.
 */
#include "readPhdTag.h"

#include "locatedFragment.h"
#include "phdReaderState.h"
#include "tag.h"
#include "tagLineSource.h"
#include "tagRecords.h"
#include "vek_exception.h"

namespace {

// The phd reader's lines (its shared buffer and line counter) as a source
// for the tag-record reader, with the phd readers' report forms.
class phdTagLines : public tagLineSource {
 public:
  phdTagLines(FILE* pFile, bool bBall, const RWCString& soFile)
      : pFile_(pFile), bBall_(bBall), soFile_(soFile) {}

  // Each call advances the shared phd reader state, so the line number used in reports stays in
  // step with what the tag reader has consumed; false once the shared buffer yields no more lines.
  bool bReadLine(RWCString& soLine) override {
    phdReaderState& st = getPhdReaderState();
    if (!st.bRead(pFile_)) return false;
    soLine = RWCString(st.line_.sz(), st.line_.length());
    return true;
  }
  // Every panic hook throws. The caller's function-name argument is ignored, and szSource names
  // the phd reader instead.
  [[noreturn]] void parsePanic(const RWCString& soMessage, int nSourceLine, const char*) override {
    throw InputDataError(soLocated(nSourceLine, soMessage, false));
  }
  // The offending line passed in is not used: the located report repeats the line from the shared
  // buffer instead.
  [[noreturn]] void parsePanicWithLine(const RWCString& soMessage, const RWCString&, int nSourceLine,
                                       const char*) override {
    throw InputDataError(soLocated(nSourceLine, soMessage, true));
  }
  [[noreturn]] void problemPanic(const RWCString& soMessage, int nSourceLine, const char*) override {
    throw InputDataError(soProblem(nSourceLine, soMessage));
  }
  [[noreturn]] void endOfFilePanic(const RWCString& soMessage, int nSourceLine, const char*) override {
    throw InputDataError(soLocated(nSourceLine, soMessage, false));
  }

 private:
  const char* szSource() const { return bBall_ ? "readFileOfPhdFiles" : "readPHD"; }

  // the located form, optionally with the line once more after the message
  RWCString soLocated(int nSourceLine, const RWCString& soMessage, bool bRepeatLine) const {
    phdReaderState& st = getPhdReaderState();
    // Ball reports and reports that repeat the line use the capitalised intro; a single phd file
    // without repetition uses the lower-case one.
    const char* szIntro = (bBall_ || bRepeatLine) ? "Error in file " : "error in phd file ";
    return soLocatedReport(szSource(), nSourceLine, szIntro, soFile_, st.nLine_, st.line_.sz(),
                           soMessage, bRepeatLine);
  }
  RWCString soProblem(int nSourceLine, const RWCString& soMessage) const {
    const long nLine = getPhdReaderState().nLine_;
    if (!bBall_)
      return soProblemReport("Problem reading phd file ", soFile_, nLine, szSource(), nSourceLine,
                             soMessage);
    // A ball's problem report is built here rather than by soProblemReport, so that it names the
    // file as a file of phd files.
    return "Problem reading file of phd files " + soFile_ + " at line " + RWCString(nLine) +
           " detected from source file " + szSource() + " at line " +
           RWCString((long)nSourceLine) + "\n" + soMessage;
  }

  FILE* pFile_;
  bool bBall_;
  RWCString soFile_;
};

void readTagRecord(FILE* pFile, bool bBall, const FileName& fil, LocatedFragment* pLocFrag,
                   int nLimit, const phdTagPositionTable* pTable) {
  phdTagLines lines(pFile, bBall, fil);
  // The append runs only after pReadPhdTag returns, so a throw from any panic hook leaves aTags_
  // unchanged.
  pLocFrag->aTags_.append(pReadPhdTag(lines, pLocFrag, nLimit, pTable));
}

}  // namespace

void readPhdFileTag(FILE* pFile, const FileName& filPHD, LocatedFragment* pLocFrag, int n,
                    const phdTagPositionTable& table) {
  readTagRecord(pFile, false, filPHD, pLocFrag, n, &table);
}

void readPhdBallTag(FILE* pFile, const FileName& filBall, LocatedFragment* pLocFrag, int n,
                    const phdTagPositionTable* pTable) {
  int nLimit = n;
  // Without a table the tag keeps read positions, so its range is bounded by the length of the
  // read's copy of the base caller's calls, or 0 when the read has none; n is then ignored.
  if (!pTable)
    nLimit = pLocFrag->pSeqOmbryCalledBases_ ? pLocFrag->pSeqOmbryCalledBases_->length() : 0;
  readTagRecord(pFile, true, filBall, pLocFrag, nLimit, pTable);
}
