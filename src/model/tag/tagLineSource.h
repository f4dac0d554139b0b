#ifndef TAGLINESOURCE_H
#define TAGLINESOURCE_H

// Where the tag record readers get their lines and how they report a bad
// record. Lines are read whole, whatever their length, with their newline.

#include <cstdio>
#include <cstdlib>

#include "rwcstring.h"

class tagLineSource {
 public:
  virtual ~tagLineSource() = default;

  // The next line, newline included when it had one; false at the end.
  virtual bool bReadLine(RWCString& soLine) = 0;

  // Ends the read with InputDataError in the reader's report form; the
  // source position is that of the check.
  [[noreturn]] virtual void parsePanic(const RWCString& soMessage, int nSourceLine,
                                       const char* szSourceFile) = 0;
  // The same for the reader's second report form (phd files: a problem
  // report without the offending line); the ace form by default.
  [[noreturn]] virtual void problemPanic(const RWCString& soMessage, int nSourceLine,
                                         const char* szSourceFile) {
    parsePanic(soMessage, nSourceLine, szSourceFile);
    std::abort();
  }
  // A report that quotes the offending line once more after the message;
  // by default the line is appended to the message.
  [[noreturn]] virtual void parsePanicWithLine(const RWCString& soMessage, const RWCString& soLine,
                                               int nSourceLine, const char* szSourceFile) {
    RWCString so = soMessage;
    so.append('\n');
    so.append(soLine);
    parsePanic(so, nSourceLine, szSourceFile);
    std::abort();
  }
  // The end of the file met where a line was needed.
  [[noreturn]] virtual void endOfFilePanic(const RWCString& soMessage, int nSourceLine,
                                           const char* szSourceFile) {
    parsePanic(soMessage, nSourceLine, szSourceFile);
    std::abort();
  }

  // The file being read and the number of the last line read, for readers
  // that lay out their own reports.
  virtual RWCString soGetFileName() const { return RWCString(); }
  virtual long nGetLineNumber() const { return 0; }

  // The next line into soLine, or endOfFilePanic with the message.
  void nextLineOrPanic(const RWCString& soMessage, int nSourceLine, const char* szSourceFile,
                       RWCString& soLine) {
    if (!bReadLine(soLine)) endOfFilePanic(soMessage, nSourceLine, szSourceFile);
  }
};

// Lines of an open file, counted from 1, reported in the form of an ace
// file or of a phd file (or phd ball).
class fileTagLineSource : public tagLineSource {
 public:
  enum eReportForm { eAceFile, ePhdFile, ePhdBall };

  FILE* pFile_;
  RWCString soFileName_;
  eReportForm eForm_;
  long nLine_ = 0;
  RWCString soLastLine_;

  fileTagLineSource(FILE* pFile, const RWCString& soFileName, eReportForm eForm, long nLine = 0)
      : pFile_(pFile), soFileName_(soFileName), eForm_(eForm), nLine_(nLine) {}

  bool bReadLine(RWCString& soLine) override;
  RWCString soGetFileName() const override { return soFileName_; }
  long nGetLineNumber() const override { return nLine_; }
  [[noreturn]] void parsePanic(const RWCString& soMessage, int nSourceLine,
                               const char* szSourceFile) override;
  [[noreturn]] void problemPanic(const RWCString& soMessage, int nSourceLine,
                                 const char* szSourceFile) override;
  [[noreturn]] void endOfFilePanic(const RWCString& soMessage, int nSourceLine,
                                   const char* szSourceFile) override;
};

#endif
