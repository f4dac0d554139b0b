#include "desiredLocation.h"

#include "conversionFiles.h"
#include "soGetErrno.h"
#include "vek_exception.h"

desiredLocation::~desiredLocation() {
  if (pFile_) fclose(pFile_);
  delete paReadDepth;
}

void desiredLocation::openThyself(bool bHeader) {
  pFile_ = fopen(soFileName_.data(), bFileOpenedBefore_ ? "a" : "w");
  if (!pFile_) throw InputDataError(soCouldNotOpenFile(soFileName_, "desiredLocation.cpp", __LINE__));
  if (!bFileOpenedBefore_ && bHeader && fprintf(pFile_, "# %s\n", soFileName_.data()) < 0)
    throw SysRequestFailed("could not write file " + soFileName_ + " due to error " + soGetErrno());
  bFileOpenedBefore_ = true;
}

void desiredLocation::closeThyself() {
  if (!pFile_) return;
  FILE* p = pFile_;
  pFile_ = nullptr;
  if (fclose(p) != 0)
    throw SysRequestFailed("could not write file " + soFileName_ + " due to error " + soGetErrno());
}
