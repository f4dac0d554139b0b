#ifndef CONVERSIONFILES_H
#define CONVERSIONFILES_H

// The files of the conversions into phd balls: message texts naming a
// source place, input files closed on every path, output files that take
// their names only when whole, and a series of numbered phd balls with the
// file that lists them.

#include <cstdio>
#include <memory>
#include <string>

#include "filename.h"
#include "rwcstring.h"
#include "safeOutputFile.h"

// "could not open file <name> due to error <system text>" and a second line
// "Error from file <source> line <n>"; takes errno as it is.
RWCString soCouldNotOpenFile(const RWCString& soFile, const char* szSourceFile, int nSourceLine);
// "\n(File '<source>', line <n>)": the source place that ends other input
// errors.
RWCString soSourcePlace(const char* szSourceFile, int nSourceLine);

// Appends the decimal text of a number (as "%ld" writes it), without the
// cost of a formatted print: the converters write one or two numbers for
// every base.
inline void appendDecimal(std::string& s, long l) {
  char sz[24];
  char* p = sz + sizeof(sz);
  unsigned long u = l < 0 ? 0UL - static_cast<unsigned long>(l) : static_cast<unsigned long>(l);
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (l < 0) *--p = '-';
  s.append(p, static_cast<size_t>(sz + sizeof(sz) - p));
}

// An input file, closed however the conversion ends.
class conversionInput {
 public:
  conversionInput() = default;
  explicit conversionInput(FILE* pFile) : pFile_(pFile) {}
  ~conversionInput() { close(); }
  conversionInput(const conversionInput&) = delete;
  conversionInput& operator=(const conversionInput&) = delete;
  // Opens for reading; throws InputDataError ("could not open file ...")
  // naming the source place given.
  void open(const RWCString& soFile, const char* szSourceFile, int nSourceLine);
  FILE* pFile() const { return pFile_; }
  void close() {
    if (pFile_) fclose(pFile_);
    pFile_ = nullptr;
  }

 private:
  FILE* pFile_ = nullptr;
};

// An output file of a conversion: written under a temporary name in its own
// directory and given its name by commit() only when everything was
// written, flushed and synced. Destroyed without commit() it leaves nothing
// behind. A file that cannot be created is "could not open file ... due to
// error ..." (InputDataError); a failed write, flush or close is
// SysRequestFailed "could not write file ...".
// "could not write file ... due to error ..." (SysRequestFailed).
[[noreturn]] void reportConversionWriteFailure(const char* szPath, int nErrno);

class conversionOutput : public safeOutputFile {
 public:
  explicit conversionOutput(const RWCString& soPath);
  // The same, with the caller's own reporter of failures (it must throw;
  // reportConversionWriteFailure serves for failed writes).
  conversionOutput(const RWCString& soPath, failureReporter pfnReportFailure);
  using safeOutputFile::write;
  void write(const RWCString& so) { safeOutputFile::write(so.data(), static_cast<size_t>(so.length())); }
  void write(const std::string& s) { safeOutputFile::write(s.data(), s.size()); }
  const RWCString& soPath() const { return soPath_; }

 private:
  RWCString soPath_;
};

// Numbered phd balls (directory/base.N, N one higher than the highest of
// that name there, so a run continues the series of earlier runs) and the
// file of file names that lists them. The list is truncated when the series
// starts; a ball is listed when it is closed whole, so that a failed run
// leaves a list of whole balls only and no part of the ball it was writing.
class phdBallSeries {
 public:
  phdBallSeries(const RWCString& soDirectory, const RWCString& soBaseName, const RWCString& soFOF);
  ~phdBallSeries();
  phdBallSeries(const phdBallSeries&) = delete;
  phdBallSeries& operator=(const phdBallSeries&) = delete;

  // Truncates the list. Throws "could not open file ..." when it cannot.
  void openFOF();
  // Closes the current ball, if any (commit and list it), then names and
  // opens the next one.
  void openNextPhdBall();
  // Commits and lists the current ball; then closes the list, checked.
  void finish();

  conversionOutput& ball() { return *pBall_; }
  const FileName& filCurrentPhdBall() const { return filCurrentPhdBall_; }
  int nBallsWritten() const { return nBallsWritten_; }

 private:
  void closeCurrentPhdBall();
  RWCString soDirectory_;
  RWCString soBaseName_;
  RWCString soFOF_;
  FILE* pFOF_ = nullptr;
  std::unique_ptr<conversionOutput> pBall_;
  FileName filCurrentPhdBall_;
  int nBallsWritten_ = 0;
};

#endif
