#include "conversionFiles.h"

#include <cerrno>

#include "soGetErrno.h"
#include "vek_exception.h"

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

phdBallSeries::~phdBallSeries() {
  if (pFOF_) fclose(pFOF_);
}

void phdBallSeries::openFOF() {
  pFOF_ = fopen(soFOF_.data(), "w");
  if (!pFOF_) throw InputDataError(soCouldNotOpenFile(soFOF_, "conversionFiles.cpp", __LINE__));
}

void phdBallSeries::closeCurrentPhdBall() {
  if (!pBall_) return;
  pBall_->commit();
  pBall_.reset();
  ++nBallsWritten_;
  if (pFOF_) {
    if (fputs(filCurrentPhdBall_.data(), pFOF_) == EOF || putc('\n', pFOF_) == EOF || fflush(pFOF_) != 0)
      throw SysRequestFailed("could not write file " + soFOF_ + " due to error " + soGetErrno());
  }
}

void phdBallSeries::openNextPhdBall() {
  closeCurrentPhdBall();
  const FileName filStem(soDirectory_ + "/" + soBaseName_);
  filCurrentPhdBall_ = filStem.filFindOneHigherThanHighestVersion3();
  pBall_.reset(new conversionOutput(filCurrentPhdBall_));
}

void phdBallSeries::finish() {
  closeCurrentPhdBall();
  if (pFOF_) {
    FILE* p = pFOF_;
    pFOF_ = nullptr;
    if (fclose(p) != 0)
      throw SysRequestFailed("could not write file " + soFOF_ + " due to error " + soGetErrno());
  }
}
