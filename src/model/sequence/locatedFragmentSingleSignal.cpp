// Single signal: whether the trace under each called base of a read shows
// one peak, or a second, uncalled one as well, as the base caller's poly
// file says, turned into one code per padded consensus position; and the
// relative areas of the uncalled peaks. The base caller is run, when needed,
// in a private temporary directory that is removed on every path.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "bIsNumericFloat.h"
#include "fopenForReading.h"
#include "bReadLongLine.h"
#include "contig.h"
#include "filename.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "modelServices.h"
#include "helperProgram.h"
#include "runProgramAndWait.h"
#include "runTemporaryDirectory.h"
#include "rwctokenizer.h"
#include "soGetErrno.h"
#include "sorvelParameters.h"
#include "vekValVector.h"
#include "vek_exception.h"

namespace {

const char cSingleSignal = 's';
const char cMultipleSignals = 'm';
const char cSingleSignalUndetermined = 'u';

const char szSource[] = "locatedFragmentSingleSignal.cpp";

RWCString soSourceTail(int nLine) {
  return "\n(File '" + RWCString(szSource) + "', line " + RWCString(long(nLine)) + ")";
}

// A name that stays inside the directory it is joined to.
bool bIsSafeFileName(const RWCString& soName) {
  return soName.length() > 0 && soName != "." && soName != ".." && soName.first('/') < 0;
}

// A directory of our own for the base caller's files, made under $TMPDIR
// (or /tmp) as "sorvelSingleSignal.<pid>.<host>.XXXXXX" and removed with
// everything in it when this goes out of scope. A run that was killed
// leaves its directory; the first one made in a process removes those of
// ended runs (and those of the old form of the name, unchanged for a day).
class privateDirectory {
 public:
  privateDirectory() : dir_(soParent(), "sorvelSingleSignal.", std::nothrow, false) {
    if (dir_.soPath().empty())
      throw SysRequestFailed(RWCString("could not make a temporary directory in ") + soParent().c_str(), true);
  }
  const std::string& sPath() const { return dir_.soPath(); }

 private:
  // $TMPDIR, swept once in a process
  static std::string soParent() {
    static std::mutex mutex;
    static std::set<std::string> aSwept;
    const std::string soTmp = runTemporaryDirectory::soSystemTemporaryDirectory();
    std::lock_guard<std::mutex> lock(mutex);
    if (aSwept.insert(soTmp).second) {
      runTemporaryDirectory::nRemoveDirectoriesOfEndedRuns(soTmp, "sorvelSingleSignal.");
      runTemporaryDirectory::nRemoveOldFormDirectories(soTmp, "sorvelSingleSignal",
                                                       runTemporaryDirectory::nOldFormSecondsUnchanged);
    }
    return soTmp;
  }
  runTemporaryDirectory dir_;
};

// Runs the base caller on one chromatogram: a list file naming it, then
// "<ombry> -if <list file> -dd <directory>". Returns the poly file it wrote.
RWCString soRunBaseCaller(const privateDirectory& dir, const RWCString& soChromat,
                          const RWCString& soPolyName) {
  const RWCString soListFile = RWCString(dir.sPath().c_str()) + "/chromats.fof";
  FILE* pList = fopen(soListFile.data(), "w");
  if (!pList)
    throw InputDataError("could not open file " + soListFile + " due to error " + soGetErrno() +
                         soSourceTail(__LINE__));
  const bool bWritten = fprintf(pList, "%s\n", soChromat.data()) >= 0;
  if (fclose(pList) != 0 || !bWritten)
    throw SysRequestFailed("could not write " + soListFile, true);

  const std::string soOmbry = pModelParameters()->filFullPathnameOfOmbry_.data();
  const std::string soWhyNot = soWhyProgramCannotBeRun(soOmbry);
  if (!soWhyNot.empty()) throw InputDataError(soCannotRunHelperMessage("sorvel.fullPathnameOfOmbry", soOmbry, soWhyNot));
  std::vector<std::string> aArgv = aWordsOfProgramSetting(soOmbry);
  for (const char* sz : {"-if", soListFile.data(), "-dd", dir.sPath().c_str()}) aArgv.push_back(sz);
  RWCString soCommand;
  for (const std::string& sWord : aArgv) soCommand += RWCString(soCommand.length() ? " " : "") + sWord.c_str();
  const int nStatus = aArgv.empty() ? 127 : nRunProgramAndWait(aArgv);
  if (nStatus != 0) {
    const RWCString soWhy = nStatus == 127 ? RWCString("the program could not be run")
                                           : "exit status " + RWCString(long(nStatus));
    throw InputDataError("problem running " + soCommand + " with error " + soWhy);
  }
  if (remove(soListFile.data()) != 0) throwFailedAssertion(szSource, __LINE__, "!remove( soTempFOF.data() )");
  return RWCString(dir.sPath().c_str()) + "/" + soPolyName + ".poly";
}

// The poly file opened with its first line read; its lines are whole lines.
std::unique_ptr<FILE, int (*)(FILE*)> pOpenPolyFile(const RWCString& soPoly) {
  FILE* pPoly = fopenForReading(soPoly.data());
  if (!pPoly)
    throw InputDataError("could not open file " + soPoly + " due to error " + soGetErrno() +
                         soSourceTail(__LINE__));
  std::unique_ptr<FILE, int (*)(FILE*)> poly(pPoly, fclose);
  RWCString soLine;
  if (!bReadNextWholeLine(soLine, pPoly)) throwFailedAssertion(szSource, __LINE__, "fgets( soLine, nMaxLineSize, pPoly )");
  return poly;
}

// The eighth field of a poly line: the area of the strongest uncalled peak
// relative to the called one, -1.0 when there is none.
float fEighthField(const RWCString& soLine) {
  RWCTokenizer next(soLine);
  RWCString soField;
  for (int n = 0; n < 8; ++n) soField = next();
  float fValue = 0.0f;
  if (!bIsNumericFloat(soField, fValue)) throw InputDataError(soField + " was not numeric float");
  return fValue;
}

// The array's name, "pSingleSignalConsensusLength for " and the read's
// name, kept for the life of the process: a vector keeps only a pointer to
// its name, for its error texts.
const char* szSingleSignalArrayName(const RWCString& soReadName) {
  static std::mutex mutexNames;
  static std::set<std::string> aNames;
  std::lock_guard<std::mutex> lock(mutexNames);
  return aNames.insert("pSingleSignalConsensusLength for " + std::string(soReadName.data())).first->c_str();
}

}  // namespace

bool LocatedFragment::bGetSingleSignalBasesConsensusLength(VEKValOrderedOffsetVector<char>*& pSingleSignal) {
  const int nConsLength = pContig_->length();
  pSingleSignal = new VEKValOrderedOffsetVector<char>(static_cast<size_t>(nConsLength),
                                                      szSingleSignalArrayName(soName_));
  VEKValOrderedOffsetVector<char>& aCodes = *pSingleSignal;
  sorvelParameters* pCP = pModelParameters();
  if (!pCP->bAutoReportFilterSingleSignal_) {
    for (int n = 1; n <= nConsLength; ++n) aCodes.append(cSingleSignal);
    return true;
  }
  for (int n = 1; n <= nConsLength; ++n) aCodes.append(cSingleSignalUndetermined);

  RWCString soName = soName_;
  if (pCP->bJustForPrimateProject_) {
    if (soName.bEndsWithAndRemove("b.r"))
      soName += ".r";
    else if (soName.bEndsWithAndRemove("f.r"))
      soName += ".f";
  }
  const RWCString soChromat = soModelChromatDirectory() + "/" + soName;
  if (!bIsSafeFileName(soName)) {
    std::cerr << soChromat << " does not exist" << std::endl;
    return false;
  }

  std::unique_ptr<privateDirectory> pDir;
  FileName filPoly("../poly/" + soName + ".poly");
  if (!filPoly.bFileByThisNameExists()) {
    if (!FileName(soChromat).bFileByThisNameExists()) {
      std::cerr << soChromat << " does not exist" << std::endl;
      return false;
    }
    pDir.reset(new privateDirectory);
    filPoly = soRunBaseCaller(*pDir, soChromat, soName);
  }
  setSingleSignalCodesFromPolyFile(filPoly, aCodes);
  return true;
}

void LocatedFragment::setSingleSignalCodesFromPolyFile(const RWCString& soPoly,
                                                       VEKValOrderedOffsetVector<char>& aCodes) {
  const int nConsLength = aCodes.length();
  auto poly = pOpenPolyFile(soPoly);

  // padded read position of the k-th base in the direction of sequencing
  const int nLength = length();
  std::vector<int> aPaddedOfOrientedBase;
  for (int i = 1; i <= nLength; ++i) {
    const int nPadded = bComplemented_ ? nLength - i + 1 : i;
    if (!(*this)[nPadded].bIsPad()) aPaddedOfOrientedBase.push_back(nPadded);
  }
  RWCString soLine;
  for (size_t k = 1; bReadNextWholeLine(soLine, poly.get()); ++k) {
    const float fRelativeArea = fEighthField(soLine);
    // a poly file with more lines than the read has bases (an edited read)
    // says nothing about the read beyond them
    if (k > aPaddedOfOrientedBase.size()) continue;
    const int nConsPos = aPaddedOfOrientedBase[k - 1] + nAlignStart_ - 1;
    if (nConsPos < 1 || nConsPos > nConsLength) continue;
    aCodes[nConsPos] = fRelativeArea == -1.0f ? cSingleSignal : cMultipleSignals;
  }

  // A run of pads takes the codes of the bases on either side of it. The
  // walk covers the read; codes are read and written only over the consensus.
  auto cCodeAt = [&](int nConsPos) {
    return nConsPos >= 1 && nConsPos <= nConsLength ? aCodes[nConsPos] : cSingleSignalUndetermined;
  };
  const int nLast = nGetAlignEnd();
  for (int c = nAlignStart_; c <= nLast;) {
    if (!ntGetFragFromConsPos(c).bIsPad()) {
      ++c;
      continue;
    }
    int nRight = c;
    while (nRight <= nLast && ntGetFragFromConsPos(nRight).bIsPad()) ++nRight;
    // a neighbour off the consensus, or one the poly file said nothing
    // about, gives the run no code
    const char cLeft = c > nAlignStart_ ? cCodeAt(c - 1) : cSingleSignalUndetermined;
    const char cRight = nRight <= nLast ? cCodeAt(nRight) : cSingleSignalUndetermined;
    char cPads = cSingleSignalUndetermined;
    if (cLeft != cSingleSignalUndetermined && cRight != cSingleSignalUndetermined)
      cPads = cLeft == cSingleSignal && cRight == cSingleSignal ? cSingleSignal : cMultipleSignals;
    else if (cLeft != cSingleSignalUndetermined)
      cPads = cLeft;
    else
      cPads = cRight;
    for (int p = std::max(c, 1); p < nRight && p <= nConsLength; ++p) aCodes[p] = cPads;
    c = nRight + 1;
  }
}

bool LocatedFragment::bGetSingleSignalRelativeAreas(vekValVector<float>*& pRelativeAreas) {
  const RWCString soChromat = soModelChromatDirectory() + "/" + soChromatFilename_;
  if (!bIsSafeFileName(soChromatFilename_) || !FileName(soChromat).bFileByThisNameExists()) return false;
  privateDirectory dir;
  const RWCString soPoly = soRunBaseCaller(dir, soChromat, soChromatFilename_);
  auto poly = pOpenPolyFile(soPoly);
  pRelativeAreas = new vekValVector<float>(static_cast<size_t>(length()), -666.0f, 1,
                                           "paRelativeAreaOfUncalledBases");
  RWCString soLine;
  for (int k = 1; bReadNextWholeLine(soLine, poly.get()); ++k) (*pRelativeAreas)[k] = fEighthField(soLine);
  return true;
}

void Contig::printSingleSignalBases(int nUnpaddedConsPos) {
  const int nConsPos = nPaddedIndex(nUnpaddedConsPos);
  std::vector<LocatedFragment*> aReads;
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* p = apLocatedFragment_[n];
    if (p->nGetAlignStart() <= nConsPos && nConsPos <= p->nGetAlignEnd()) aReads.push_back(p);
  }
  std::stable_sort(aReads.begin(), aReads.end(),
                   [](const LocatedFragment* p1, const LocatedFragment* p2) { return p1->soName_ < p2->soName_; });
  for (LocatedFragment* p : aReads) {
    VEKValOrderedOffsetVector<char>* pCodes = nullptr;
    bool bOK = false;
    try {
      bOK = p->bGetSingleSignalBasesConsensusLength(pCodes);
    } catch (const ExceptionBase& e) {
      // one read's failure is reported and the others are still listed
      std::cerr << e.szGetMessage() << std::endl;
    }
    std::unique_ptr<VEKValOrderedOffsetVector<char>> codes(pCodes);
    if (!bOK) std::cerr << "problem getting single signal info for " << p->soName_ << std::endl;
    const char cCode = codes && nConsPos >= 1 && nConsPos <= codes->length() ? (*codes)[nConsPos]
                                                                               : cSingleSignalUndetermined;
    std::cerr << p->soName_ << " " << cCode << " " << p->nOrientedUnpaddedFragPosFromConsPos(nConsPos)
              << std::endl;
  }
}
