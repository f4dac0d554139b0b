#ifndef CONVERSIONFILES_H
#define CONVERSIONFILES_H

// The files of the conversions into phd balls: message texts naming a
// source place, input files closed on every path, output files that take
// their names only when whole, and a series of numbered phd balls with the
// file that lists them.

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "filename.h"
#include "rwcstring.h"
#include "safeOutputFile.h"

// "could not open file <name> due to error <system text>" and a second line
// "Error from file <source> line <n>"; takes errno as it is.
RWCString soCouldNotOpenFile(const RWCString& soFile, const char* szSourceFile, int nSourceLine);
// "\n(File '<source>', line <n>)": the source place that ends other input
// errors.
RWCString soSourcePlace(const char* szSourceFile, int nSourceLine);

// The letters a conversion writes as bases of a phd ball: A, C, G, T, N and
// the ambiguity codes R, Y, S, W, K, M, B, D, H, V, in either case. Anything
// else in an input (a digit, a control byte, "=", ".", "U") is refused, so
// that every ball written reads back.
extern const std::array<bool, 256> abIsPhdBallBase;
inline bool bIsPhdBallBase(char c) { return abIsPhdBallBase[static_cast<unsigned char>(c)]; }
// The highest quality a phd ball holds.
const int nHighestPhdBallQuality = 99;
// How a byte of an input is shown in a message: itself when printable, else
// its code ("byte 0xd5").
RWCString soShownByte(char c);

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

// The lower case of each byte: A to Z become a to z, every other byte stays
// (tolower in the "C" locale).
extern const std::array<unsigned char, 256> aucLowerCase;

// Writes the decimal text of a number (as "%ld" writes it) at p, which
// must have room for 20 characters; returns the place after it.
inline char* pWriteDecimal(char* p, long l) {
  unsigned long u = l < 0 ? 0UL - static_cast<unsigned long>(l) : static_cast<unsigned long>(l);
  if (l < 0) *p++ = '-';
  int nDigits = 1;
  for (unsigned long v = u; v >= 10; v /= 10) ++nDigits;
  char* pDigit = p + nDigits;
  do {
    *--pDigit = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  return p + nDigits;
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
// that name there when the series starts, so a run continues the series of
// earlier runs) and the file of file names that lists them. The balls and
// the list take their names together when the series is finished: a run
// that is killed leaves none of them behind (and so does not change the
// numbers a rerun gives its balls; of a run of very many balls, temporaries
// that the next writer into the directory removes; killed while they are
// named, a note by which the next series in the directory takes them away
// again, see outputsNamedTogether.h). A run that fails gives the balls it had
// closed whole, and the list naming them, their names (finishAfterFailure);
// never a part of the ball it was writing.
class phdBallSeries {
 public:
  phdBallSeries(const RWCString& soDirectory, const RWCString& soBaseName, const RWCString& soFOF);
  ~phdBallSeries();
  phdBallSeries(const phdBallSeries&) = delete;
  phdBallSeries& operator=(const phdBallSeries&) = delete;

  // Starts the list (it replaces the old one when the series is finished).
  // Throws "could not open file ..." when it cannot be made.
  void openFOF();
  // Closes the current ball, if any, and lists it; then names and opens the
  // next one.
  void openNextPhdBall();
  // Closes the current ball, then gives every ball and the list their names.
  void finish();
  // After a failure: names the balls closed so far and the list of them
  // (nothing when none was closed); the ball being written is dropped.
  // Reports nothing: the first failure is the one to tell.
  void finishAfterFailure();

  conversionOutput& ball() { return *pBall_; }
  const FileName& filCurrentPhdBall() const { return filCurrentPhdBall_; }
  int nBallsWritten() const { return nBallsWritten_; }

 private:
  void closeCurrentPhdBall();
  void commitClosedBalls();
  RWCString soDirectory_;
  RWCString soBaseName_;
  RWCString soFOF_;
  std::unique_ptr<conversionOutput> pFOF_;
  std::unique_ptr<conversionOutput> pBall_;
  std::vector<std::unique_ptr<conversionOutput>> aClosedBalls_;
  FileName filCurrentPhdBall_;
  // the name of the series' first ball and its number
  FileName filFirstPhdBall_;
  long lFirstNumber_ = 0;
  int nBallsWritten_ = 0;
};

#endif
