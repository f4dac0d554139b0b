/*
 * Reads the libraries file into a listOfLibraries and derives each library's insert sizes.
 * parseLibraryFile scans for "LIB{" lines and hands each block to parseLibraryBlock. That parser
 * reads keyword lines up to "}", checks that every required field was present and appends the
 * library. The list is then sorted by name, which the binary search in pFindLibraryByName depends
 * on. finalProcessingOfInsertSize turns the sums gathered from forward/reverse pairs into a mean
 * and deviation, and falls back to the file's size when there are too few pairs. Both parsing and
 * library processing may raise the shared nPrimersMaxInsertSizeOfASubclone_ in the parameter
 * object.
 */
#include "library.h"
#include "fopenForReading.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>

#include "bIsNumericFloat.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "bReadLongLine.h"
#include "filename.h"
#include "modelParameters.h"
#include "rwctokenizer.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// This is the nWhatIsRunning_ value for which an unopened file is passed over without any note.
const int nRunModeOfTheEditor = 1;

// The line as the reader tests it: without trailing blanks, tabs and line ends.
void stripLine(RWCString& soLine) { soLine.stripTrailingWhitespaceFast(); }

// The message carries the file's line number, that line's text, the reason and the source line
// supplied by the caller's __LINE__.
[[noreturn]] void throwBadBlock(const RWCString& soPath, int nLine, const RWCString& soLine,
                                const char* szReason, int nSourceLine) {
  throw InputDataError("error in library file " + soPath + " at line " + RWCString(long(nLine)) +
                       ": \n" + soLine + "\n" + szReason +
                       "\nError detected from source file library.cpp at " +
                       RWCString(long(nSourceLine)) + "\n");
}

}  // namespace

listOfLibraries::~listOfLibraries() {
  for (int n = 0; n < aLibraries_.length(); ++n) delete aLibraries_[n];
}

void listOfLibraries::parseLibraryFile() {
  sorvelParameters* pCP = pModelParameters();
  const RWCString soPath = pCP->filPrimersLibrariesInfoFile_;
  FILE* pFile = fopenForReading(soPath.data());
  if (!pFile) {
    // errno is saved at once because the checks and fprintf calls below may change it.
    const int nErrno = errno;
    if (pCP->nWhatIsRunning_ == nRunModeOfTheEditor) return;
    FILE* pOut = pModelRunOutput();
    // A missing file counts as normal; an existing file that cannot be opened is reported together
    // with the system's reason.
    if (!FileName(soPath).bFileByThisNameExists()) {
      fprintf(pOut, "There is no file %s\n", soPath.data());
      fprintf(pOut, "--that's ok\n");
    } else {
      fprintf(pOut, "Could not open libraries info file %s\n", soPath.data());
      fprintf(pOut, "error = %d which means %s\n", nErrno, strerror(nErrno));
      fprintf(pOut,
              "So Pelorun will assume that all templates came \nfrom the same library, and thus "
              "they all have \napproximately the same insert size\n");
    }
    return;
  }
  // The file is closed on every exit, including exceptions thrown from parseLibraryBlock.
  std::unique_ptr<FILE, int (*)(FILE*)> file(pFile, fclose);
  RWCString soLine;
  int nLine = 0;
  // Only the exact text "LIB{" after trailing whitespace is stripped opens a block, so a line with
  // leading blanks or any other line outside a block is ignored.
  while (bReadNextWholeLine(soLine, pFile)) {
    ++nLine;
    stripLine(soLine);
    // nLine and soLine are passed by reference, so the block parser advances the shared count and
    // its last line stays available for messages.
    if (soLine == "LIB{") parseLibraryBlock(pFile, soPath, nLine, soLine);
  }
  // ferror separates a read failure from the ordinary end of file that also ends the loop.
  if (ferror(pFile)) throw SysRequestFailed("could not read libraries file " + soPath, true);
  sortLibrariesByName();
}

void listOfLibraries::parseLibraryBlock(FILE* pFile, const RWCString& soPath, int& nLine,
                                        RWCString& soLine) {
  // The library is freed if any check below throws before the append.
  std::unique_ptr<library> pLibrary(new library);
  bool bName = false, bAvg = false, bMax = false, bStranded = false, bCost = false;
  for (;;) {
    // at the end of the file the report still shows the last line read
    RWCString soNext;
    if (!bReadNextWholeLine(soNext, pFile)) {
      if (ferror(pFile)) throw SysRequestFailed("could not read libraries file " + soPath, true);
      // At end of file soLine still holds the previous line, because the read went into soNext.
      throwBadBlock(soPath, nLine, soLine, "while expecting \"}\" to close LIB{ block", __LINE__);
    }
    soLine = soNext;
    ++nLine;
    stripLine(soLine);
    if (soLine == "}") break;

    // Only the first two tokens are used. A blank line or an unknown keyword matches nothing and
    // is skipped, and a repeated keyword keeps its last value.
    RWCTokenizer next(soLine);
    const RWCString soKeyword = next();
    const RWCString soValue = next();
    if (soKeyword == "name:") {
      pLibrary->soName_ = soValue;
      bName = true;
    } else if (soKeyword == "avgInsertSize:") {
      if (!bIsNumericMaybeWithWhitespace(soValue, pLibrary->nInsertSizeFromFile_))
        throwBadBlock(soPath, nLine, soLine, "could not convert insert size--is this a number?",
                      __LINE__);
      bAvg = true;
    } else if (soKeyword == "maxInsertSize:") {
      int nMax = 0;
      if (!bIsNumericMaybeWithWhitespace(soValue, nMax))
        throwBadBlock(soPath, nLine, soLine,
                      "could not convert max insert size--is this a number?", __LINE__);
      pLibrary->nMaxInsertSize_ = pLibrary->nMaxInsertSizeFromFile_ = nMax;
      bMax = true;
      sorvelParameters* pCP = pModelParameters();
      // If "name:" comes later in the block, the name printed here is still empty.
      if (nMax > pCP->nPrimersMaxInsertSizeOfASubclone_) {
        std::cerr << "sorvel.primersMaxInsertSizeOfASubclone is set at "
                  << pCP->nPrimersMaxInsertSizeOfASubclone_ << " but library "
                  << pLibrary->soName_.data() << " has a maximum insert size of " << nMax
                  << "\nThese are inconsistent.  I will increase "
                     "sorvel.primersMaxInsertSizeOfASubclone"
                  << std::endl;
        // The raise takes effect at once, even if this block later fails a check.
        pCP->nPrimersMaxInsertSizeOfASubclone_ = nMax;
      }
    } else if (soKeyword == "stranded:") {
      if (soValue == "single")
        pLibrary->bSingleStranded_ = true;
      else if (soValue == "double")
        pLibrary->bSingleStranded_ = false;
      else
        throwBadBlock(soPath, nLine, soLine,
                      "stranded: must be followed by \"single\" or \"double\"", __LINE__);
      bStranded = true;
    } else if (soKeyword == "cost:") {
      float fCost = 0.0f;
      if (!bIsNumericFloat(soValue, fCost))
        throwBadBlock(soPath, nLine, soLine, "could not convert cost--is this a number?",
                      __LINE__);
      pLibrary->dCost_ = fCost;
      bCost = true;
    }
  }
  // The checks run after "}" in this order, so only the first missing field is reported, at the
  // "}" line.
  if (!bName) throwBadBlock(soPath, nLine, soLine, "LIB block just read has no name: (name)", __LINE__);
  // A "name:" line without a value passes the first check but leaves the name empty.
  if (pLibrary->soName_.length() == 0)
    throwBadBlock(soPath, nLine, soLine,
                  "In LIB block just read, name: line must be of form name: (name)", __LINE__);
  if (!bAvg) throwBadBlock(soPath, nLine, soLine, "LIB block just read has no avgInsertSize: (size)", __LINE__);
  if (!bMax) throwBadBlock(soPath, nLine, soLine, "LIB block just read has no maxInsertSize: (size)", __LINE__);
  if (!bStranded)
    throwBadBlock(soPath, nLine, soLine,
                  "LIB block just read has no stranded: double or stranded: single", __LINE__);
  if (!bCost) throwBadBlock(soPath, nLine, soLine, "LIB block just read has no cost: 600.0", __LINE__);
  aLibraries_.append(pLibrary.release());
}

void listOfLibraries::sortLibrariesByName() {
  if (aLibraries_.length() > 1) {
    library** ppFirst = &aLibraries_[0];
    // Stable order keeps libraries with the same name in file order; a lookup of such a name
    // returns one of them.
    std::stable_sort(ppFirst, ppFirst + aLibraries_.length(),
                     [](const library* p1, const library* p2) { return p1->soName_ < p2->soName_; });
  }
  if (!bAreLibrariesSortedByName())
    throw ProgramLogicError("listOfLibraries :: sortLibrariesByName() didn't work");
}

bool listOfLibraries::bAreLibrariesSortedByName() const {
  bool bSorted = true;
  for (int n = 0; n + 1 < aLibraries_.length(); ++n) {
    if (aLibraries_[n + 1]->soName_ < aLibraries_[n]->soName_) {
      std::cerr << "Elements " << n << " with value " << aLibraries_[n]->soName_.data() << " and "
                << n + 1 << " with value " << aLibraries_[n + 1]->soName_.data()
                << " are out of order " << std::endl;
      bSorted = false;
    }
  }
  return bSorted;
}

library* listOfLibraries::pFindLibraryByName(const RWCString& soLibraryName) const {
  int nLow = 0;
  int nHigh = aLibraries_.length() - 1;
  while (nLow <= nHigh) {
    // Written this way, the midpoint cannot overflow the sum nLow + nHigh.
    const int nMiddle = nLow + (nHigh - nLow) / 2;
    library* p = aLibraries_[nMiddle];
    if (p->soName_ < soLibraryName)
      nLow = nMiddle + 1;
    else if (soLibraryName < p->soName_)
      nHigh = nMiddle - 1;
    else
      return p;
  }
  return nullptr;
}

void library::finalProcessingOfInsertSize() {
  sorvelParameters* pCP = pModelParameters();
  const int n = nNumberOfFwdRevPairs_;
  if (n > 0) {
    // Example: sizes 2000, 2200 and 2400 give a mean of 2200 and a variance of 14.6e6/3 - 4.84e6 ≈
    // 26667, so the deviation truncates to 163.
    const double dMean = dSumOfInsertSizes_ / n;
    nMeanInsertSize_ = (int)dMean;
    // equal sizes can leave a variance a rounding error below 0
    const double dVariance = std::max(0.0, dSumOfSquaresOfInsertSizes_ / n - dMean * dMean);
    nStdDevInsertSize_ = (int)sqrt(dVariance);
  } else {
    // With no pairs the mean stays -2 and the deviation is set to 200.
    nStdDevInsertSize_ = 200;
  }
  if (n < pCP->nPelorunMinNumberOfForwardReversePairsInLibraryToCalculateAverageInsertSize_) {
    bUsingFwdRevPairs_ = false;
    nAverageInsertSize_ = nInsertSizeFromFile_;
    // The product is taken in long long so a large size times the percentage cannot overflow int.
    // For example, 3000 at 90 percent gives 2700.
    nALittleLessThanAverageInsertSize_ =
        (int)((long long)nInsertSizeFromFile_ * pCP->nPelorunIfNotEnoughFwdRevPairsUseThisPerCentOfInsertSize_ / 100);
    return;
  }
  bUsingFwdRevPairs_ = true;
  nAverageInsertSize_ = nMeanInsertSize_;
  nALittleLessThanAverageInsertSize_ =
      (int)(nMeanInsertSize_ -
            nStdDevInsertSize_ * pCP->dPelorunIfEnoughFwdRevPairsUseThisManyStdDevBelowMeanForInsertSize_);
  // With the example above: 2200 + 2.5 × 163 = 2607.5, truncated to 2607.
  nMaxInsertSize_ = (int)(nMeanInsertSize_ + 2.5 * nStdDevInsertSize_);
  FILE* pOut = pModelRunOutput();
  if (nMaxInsertSizeFromFile_ != 0) {
    const float fRatio = (float)nMaxInsertSize_ / (float)nMaxInsertSizeFromFile_;
    // The pair-based maximum is kept either way; the ratio only decides whether a warning is
    // printed.
    if (fRatio < 0.55f || fRatio > 1.3f)
      fprintf(pOut,
              "warning: librariesInfo.txt says library %s has max insert size %d but for/rev pair calculations show "
              "it to be %d which we will use.  Could some be misnamed or not from this library?\n",
              soName_.data(), nMaxInsertSizeFromFile_, nMaxInsertSize_);
  } else {
    fprintf(pOut, "library %s has maximum insert size %d\n", soName_.data(), nMaxInsertSize_);
  }
}

void library::increasePrimersMaxInsertSizeOfASubcloneIfNecessary() {
  sorvelParameters* pCP = pModelParameters();
  // The setting is only ever raised here, never lowered.
  if (nMaxInsertSize_ <= pCP->nPrimersMaxInsertSizeOfASubclone_) return;
  fprintf(pModelRunOutput(),
          "increasing pCP->nPrimersMaxInsertSizeOfASubclone_ (used for finding templates for primers) from %d to %d "
          "due to library %s\n",
          pCP->nPrimersMaxInsertSizeOfASubclone_, nMaxInsertSize_, soName_.data());
  pCP->nPrimersMaxInsertSizeOfASubclone_ = nMaxInsertSize_;
}

void readLibrariesFileIfNotRead(const char* szContainerName) {
  sorvelParameters* pCP = pModelParameters();
  if (pCP->pListOfLibraries_) return;
  // The pointer is stored before parsing, so after a throw the partly filled list stays and later
  // calls do not read the file again.
  pCP->pListOfLibraries_ = new listOfLibraries(szContainerName);
  pCP->pListOfLibraries_->parseLibraryFile();
}
