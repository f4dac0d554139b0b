#include "conversionFiles.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "outputsNamedTogether.h"
#include "soGetErrno.h"
#include "vek_exception.h"

namespace {

constexpr std::array<unsigned char, 256> lowerCaseTable() {
  std::array<unsigned char, 256> a{};
  for (int c = 0; c < 256; ++c) a[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return a;
}

}  // namespace

const std::array<unsigned char, 256> aucLowerCase = lowerCaseTable();

RWCString soCouldNotOpenFile(const RWCString& soFile, const char* szSourceFile, int nSourceLine) {
  return "could not open file " + soFile + " due to error " + soGetErrno() + "\nError from file " +
         szSourceFile + " line " + RWCString(static_cast<long>(nSourceLine));
}

RWCString soSourcePlace(const char* szSourceFile, int nSourceLine) {
  return RWCString("\n(File '") + szSourceFile + "', line " + RWCString(static_cast<long>(nSourceLine)) +
         ")";
}

void conversionInput::open(const RWCString& soFile, const char* szSourceFile, int nSourceLine) {
  close();
  pFile_ = fopen(soFile.data(), "r");
  if (!pFile_) throw InputDataError(soCouldNotOpenFile(soFile, szSourceFile, nSourceLine));
}

void reportConversionWriteFailure(const char* szPath, int nErrno) {
  errno = nErrno;
  throw SysRequestFailed("could not write file " + RWCString(szPath) + " due to error " + soGetErrno());
}

namespace {

[[noreturn]] void reportOutputFailure(const char* szPath, bool bOpening, int nErrno) {
  errno = nErrno;
  if (bOpening) throw InputDataError(soCouldNotOpenFile(szPath, "conversionFiles.cpp", __LINE__));
  reportConversionWriteFailure(szPath, nErrno);
}

}  // namespace

conversionOutput::conversionOutput(const RWCString& soPath)
    : safeOutputFile(soPath.data(), "", reportOutputFailure), soPath_(soPath) {}

conversionOutput::conversionOutput(const RWCString& soPath, failureReporter pfnReportFailure)
    : safeOutputFile(soPath.data(), "", pfnReportFailure), soPath_(soPath) {}

phdBallSeries::phdBallSeries(const RWCString& soDirectory, const RWCString& soBaseName,
                             const RWCString& soFOF)
    : soDirectory_(soDirectory), soBaseName_(soBaseName), soFOF_(soFOF) {}

phdBallSeries::~phdBallSeries() = default;

void phdBallSeries::openFOF() { pFOF_.reset(new conversionOutput(soFOF_)); }

void phdBallSeries::closeCurrentPhdBall() {
  if (!pBall_) return;
  // A closed ball stays open, without a name, until the series is
  // finished, so that a killed run leaves nothing; past a bound on open
  // files it is closed under a temporary name, which a later writer into the
  // directory removes when this run is gone.
  const size_t nBallsKeptOpen = 64;
  if (aClosedBalls_.size() >= nBallsKeptOpen) pBall_->closeUnderTemporaryName();
  aClosedBalls_.push_back(std::move(pBall_));
  ++nBallsWritten_;
  if (pFOF_) pFOF_->write(filCurrentPhdBall_ + "\n");
}

void phdBallSeries::openNextPhdBall() {
  closeCurrentPhdBall();
  if (filFirstPhdBall_.isNull()) {
    // the balls of the series are named only at its end, so the numbers
    // after the first are counted here
    // a run of this kind killed while naming its balls leaves none of them
    outputsNamedTogether::nUndoUnfinishedNamings(soDirectory_.data());
    const FileName filStem(soDirectory_ + "/" + soBaseName_);
    filFirstPhdBall_ = filStem.filFindOneHigherThanHighestVersion3();
    const int nDot = filFirstPhdBall_.last('.');
    lFirstNumber_ = atol(filFirstPhdBall_.data() + nDot + 1);
    filCurrentPhdBall_ = filFirstPhdBall_;
  } else {
    const int nDot = filFirstPhdBall_.last('.');
    filCurrentPhdBall_ = FileName(filFirstPhdBall_(0, static_cast<size_t>(nDot + 1)) +
                                  RWCString(lFirstNumber_ + nBallsWritten_));
  }
  pBall_.reset(new conversionOutput(filCurrentPhdBall_));
}

void phdBallSeries::commitClosedBalls() {
  // the balls, then the list, named together
  outputsNamedTogether naming(soDirectory_.data());
  for (std::unique_ptr<conversionOutput>& p : aClosedBalls_) naming.add(p.get());
  if (pFOF_) naming.add(pFOF_.get());
  naming.nameAll();
  aClosedBalls_.clear();
}

void phdBallSeries::finish() {
  closeCurrentPhdBall();
  commitClosedBalls();
  pFOF_.reset();
}

void phdBallSeries::finishAfterFailure() {
  pBall_.reset();
  if (aClosedBalls_.empty()) return;
  try {
    commitClosedBalls();
  } catch (...) {
  }
  pFOF_.reset();
}

namespace {

constexpr std::array<bool, 256> phdBallBaseTable() {
  std::array<bool, 256> a{};
  for (const char* p = "acgtnryswkmbdhvACGTNRYSWKMBDHV"; *p; ++p) a[static_cast<unsigned char>(*p)] = true;
  return a;
}

}  // namespace

const std::array<bool, 256> abIsPhdBallBase = phdBallBaseTable();

RWCString soShownByte(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (u > ' ' && u < 127) return RWCString("\"") + c + "\"";
  char sz[16];
  snprintf(sz, sizeof(sz), "byte 0x%02x", u);
  return RWCString(sz);
}
