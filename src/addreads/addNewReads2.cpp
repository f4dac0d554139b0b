#include "addNewReads2.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "addNewReads.h"
#include "addReadsRun.h"
#include "assembly.h"
#include "batchSaving.h"
#include "batchStartup.h"
#include "checkInputFile.h"
#include "contig.h"
#include "exitSorvel.h"
#include "fopenForReading.h"
#include "locatedFragment.h"
#include "orderedWork.h"
#include "readPhdBall.h"
#include "runProgramAndWait.h"
#include "runTemporaryDirectory.h"
#include "soGetDateTime.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "targetedRead.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

const char szSource[] = "addNewReads2.cpp";

[[noreturn]] void throwCannotOpen(const RWCString& soName, int nLine) {
  throw InputDataError("could not open file " + soName + " due to error " + soGetErrno() + "\nError from file " +
                       szSource + " line " + RWCString(long(nLine)) + "\n");
}

RWCString soLocation(int nLine) {
  return RWCString("\n(File '") + szSource + "', line " + RWCString(long(nLine)) + ")";
}

// The whole lines of a text file, each with its newline.
std::vector<RWCString> aLinesOf(const RWCString& soFile, int nLine) {
  FILE* pFile = fopenForReading(soFile.data());
  if (!pFile) throwCannotOpen(soFile, nLine);
  std::vector<RWCString> aLines;
  char* szLine = nullptr;
  size_t nCapacity = 0;
  ssize_t nLength;
  while ((nLength = getline(&szLine, &nCapacity, pFile)) >= 0) aLines.push_back(RWCString(szLine, size_t(nLength)));
  free(szLine);
  const bool bError = ferror(pFile);
  fclose(pFile);
  if (bError) throw SysRequestFailed("could not read " + soFile, true);
  return aLines;
}

bool bPutUnalignedReadsIntoOwnContigs() {
  const RWCString so = sorvelParameters::pGlobalSorvelParameters_->soAddNewReadsPutReadIntoItsOwnContig_.returnToLower();
  return so == "ifunaligned" || so == "always";
}

class phdBallsOfOpenAssembly : public phdBallAssembly {
 public:
  explicit phdBallsOfOpenAssembly(Assembly& a) : a_(a) {}
  LocatedFragment* pGetLocatedFragmentByName(const RWCString& soName) override {
    return a_.pGetLocatedFragmentByName(soName);
  }
  int nGetNumberOfReads() override { return a_.nNumberOfReads_; }
  bool bIsChromatFilePresent(const RWCString& soChromat) override {
    vekValOrderedVectorOfRWCString& aFiles = a_.aChromatDirectoryFiles_;
    if (aFiles.length() == 0) return false;
    const int n = aFiles.nFindIndexOfMatchOrPredecessor(soChromat);
    return n >= 0 && aFiles[size_t(n)] == soChromat;
  }

 private:
  Assembly& a_;
};

}  // namespace

addNewReads2::~addNewReads2() {
  delete pAddNewReads_;
  // a listed read that joined no contig (it aligned nowhere and was not put
  // into a contig of its own) belongs to no one else
  Assembly* pAssembly = SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr;
  for (targetedRead* p : aTargetedReads_) {
    if (p->pLocFrag_ && pAssembly && pAssembly->pGetLocatedFragmentByName(p->soReadName_) != p->pLocFrag_)
      delete p->pLocFrag_;
    delete p;
  }
}

addNewReads2::addNewReads2(const FileName& filAce, const FileName& filNewAce, const FileName& filReadsList,
                           const FileName& filPhdBall, const FileName& filPhdBallFOF)
    : filPhdBall_(filPhdBall),
      filPhdBallFOF_(filPhdBallFOF),
      filAce_(filAce),
      filNewAce_(filNewAce),
      filReadsList_(filReadsList),
      aReadsToAdd_(0, (char*)"aReadsToAdd_") {}

void addNewReads2::doIt() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->bInteractive_ = false;
  soDateTime_ = soGetDateTime(3);
  openLogFiles(filAce_);
  try {
    doItMore();
  } catch (const ExceptionBase& e) {
    pWorkDirectory_.reset();
    reportFailureToRunOutput(e);
    fflush(pCP->pOutput_);
    // what went wrong is said on the terminal too, not only in the log
    std::cerr << "Error: " << e.getMessage().data() << std::endl;
    std::cerr << "See log file: " << pCP->soLogFileName_.data() << std::endl;
    exitSorvel(1);
  }
  pWorkDirectory_.reset();
  fflush(pCP->pOutput_);
  std::cerr << "See log file: " << pCP->soLogFileName_.data() << std::endl;
  ringBellsOnStandardError();
}

void addNewReads2::doItMore() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const RWCString soOwn = pCP->soAddNewReadsPutReadIntoItsOwnContig_;
  if (bPutUnalignedReadsIntoOwnContigs()) {
    if (soOwn.returnToLower() == "always")
      writeToRunOutput(
          "sorvel.addNewReadsPutReadIntoItsOwnContig: always is not currently implemented for "
          "-addNewReadsFromPhdBall so will instead use ifunaligned\n");
    writeToRunOutput("if any read did not align, putting it into its own contig\n");
  } else if (soOwn.returnToLower() == "never") {
    writeToRunOutput("not putting reads into own contigs because " + soOwn + "\n");
  }
  whichPhdBalls();
  pAddNewReads_ = new addNewReads(addNewReads::nAddNewReads2, FileName());
  readListOfTargetedReads();
  new SorVel();
  maybeTerminateIfAnotherReadWriteSorvel();
  SorVel::pGlobalSorVel_->openAssemblyFile(filAce_.data());
  // a read already in the assembly would be there twice
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  for (const targetedRead* p : aTargetedReads_)
    if (pAssembly->pGetLocatedFragmentByName(p->soReadName_))
      throw InputDataError("read " + p->soReadName_ + " of " + filReadsList_ +
                           " is already in the assembly: a second read of the same name cannot be added");
  readPhdBalls();
  processReadsByRegion();
  FileName filNew = filNewAce_;
  saveAssembly(filAce_, filNew);
}

void addNewReads2::whichPhdBalls() {
  if (!filPhdBall_.isNull()) {
    aPhdBalls_.push_back(filPhdBall_);
    return;
  }
  if (filPhdBallFOF_.isNull()) throwFailedAssertion(szSource, __LINE__, "!filPhdBallFOF_.isNull()");
  for (RWCString soLine : aLinesOf(filPhdBallFOF_, __LINE__)) {
    soLine.stripTrailingWhitespaceFast();
    if (soLine.isNull()) continue;
    RWCString soFirst;
    soLine.getFirstToken(soFirst);
    aPhdBalls_.push_back(FileName(soFirst));
  }
}

void addNewReads2::readListOfTargetedReads() {
  std::set<std::string> aNames;
  checkInputFileIsNotEmpty(filReadsList_.data(), "reads list ");
  long nLineNumber = 0;
  for (const RWCString& soLine : aLinesOf(filReadsList_, __LINE__)) {
    checkLineIsText(soLine.data(), size_t(soLine.length()), filReadsList_.data(), ++nLineNumber);
    // a blank line names no read
    if (soLine.bIsWhitespace()) continue;
    std::unique_ptr<targetedRead> pOwned(new targetedRead(soLine));
    targetedRead* p = pOwned.get();
    if (!aNames.insert(p->soReadName_.data()).second)
      throw InputDataError("read " + p->soReadName_ + " is listed twice in " + filReadsList_ +
                           ": a read can be added only once" + soLocation(__LINE__));
    aTargetedReads_.push_back(p);
    pOwned.release();
    LocatedFragment* pRead = new LocatedFragment(p->soReadName_, false, nullptr, 1);
    pRead->nVersion_ = 1;
    p->pLocFrag_ = pRead;
  }
  if (aTargetedReads_.empty())
    throw InputDataError("reads list " + filReadsList_ + " names no read, only blank lines" + soLocation(__LINE__));
  aReadsToAdd_.increaseButNotDecreaseMaxLength(aTargetedReads_.size());
  for (targetedRead* p : aTargetedReads_) aReadsToAdd_.append(p->pLocFrag_);
  aReadsToAdd_.resort();
}

void addNewReads2::readPhdBalls() {
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  phdBallsOfOpenAssembly assembly(*pAssembly);
  for (const FileName& filBall : aPhdBalls_) {
    readFileOfPhdFilesForAddedReads(aReadsToAdd_, filBall, false, nullptr, &assembly);
    pAssembly->apWholeAssemblyItems_.append(new wholeAssemblyItem("phdBall", "sorvel", soDateTime_, filBall));
  }
  // every listed read must have its bases before any region is aligned
  RWCString soMissing;
  int nMissing = 0;
  for (const targetedRead* p : aTargetedReads_) {
    if (p->pLocFrag_->bPHDRead_ && p->pLocFrag_->pSeqOmbryCalledBases_) continue;
    if (++nMissing <= 20) soMissing += " " + p->soReadName_;
  }
  if (nMissing > 0)
    throw InputDataError(RWCString(long(nMissing)) + " read(s) of " + filReadsList_ +
                         " are in none of the phd balls:" + soMissing + (nMissing > 20 ? " ..." : "") +
                         soLocation(__LINE__));
}

void addNewReads2::processReadsByRegion() {
  if (sorvelParameters::pGlobalSorvelParameters_->bAddNewReadsCleanUpTemporaryFiles_)
    pWorkDirectory_.reset(new runTemporaryDirectory(".", "addNewReads.tmp."));
  std::stable_sort(aTargetedReads_.begin(), aTargetedReads_.end(), [](const targetedRead* p1, const targetedRead* p2) {
    return nCompareTargetedReadsByTarget(p1, p2) < 0;
  });
  for (size_t n = 1; n < aTargetedReads_.size(); ++n)
    if (nCompareTargetedReadsByTarget(aTargetedReads_[n - 1], aTargetedReads_[n]) > 0)
      throwFailedAssertion(szSource, __LINE__, "targeted reads in order");
  int nFirst = 0;
  const int nReads = int(aTargetedReads_.size());
  while (nFirst < nReads) {
    int nLast = nFirst;
    while (nLast + 1 < nReads && nCompareTargetedReadsByTarget(aTargetedReads_[size_t(nFirst)],
                                                              aTargetedReads_[size_t(nLast + 1)]) == 0)
      ++nLast;
    processReadsOneRegion(nFirst, nLast);
    nFirst = nLast + 1;
  }
}

void addNewReads2::processReadsOneRegion(int nFirst, int nLast) {
  targetedRead* pFirst = aTargetedReads_[size_t(nFirst)];
  makeFastaFileOfReads(nFirst, nLast);
  Contig* pContig = nullptr;
  adjustTargetToBeOnContig(nFirst, nLast, pContig);
  makeFastaFileOfContigs(pFirst, pContig);
  runTrindle();
  parseTrindleOutput(nFirst, nLast);
  adjustTrindleCoordinates(pFirst->bContigStartEndNull_, pFirst->n1UnpaddedStart_);
  insertPadsInContigs(pFirst, pContig);
  pAddNewReads_->insertPadsInNewReadsAndSetReadBases();
  if (bPutUnalignedReadsIntoOwnContigs()) makeReadsThatDidNotAlignIntoTheirOwnContigs(nFirst, nLast);
  reportOneRegion(pFirst);
  cleanUpOneRegion();
}

void addNewReads2::makeFastaFileOfReads(int nFirst, int nLast) {
  soReadsFastaFile_ = soWorkPrefix() + "addNewReads." + soDateTime_ + "." + RWCString(long(nFirst)) + "." +
                      RWCString(long(nLast)) + ".fa";
  FILE* pFile = fopen(soReadsFastaFile_.data(), "w");
  if (!pFile) throwCannotOpen(soReadsFastaFile_, __LINE__);
  std::unique_ptr<FILE, int (*)(FILE*)> file(pFile, fclose);
  bool bOk = true;
  for (int n = nFirst; n <= nLast; ++n) {
    const LocatedFragment* pRead = aTargetedReads_[size_t(n)]->pLocFrag_;
    bOk = fprintf(pFile, ">%s\n", pRead->soName_.data()) > 0 && bOk;
    const Sequence* pC = pRead->pSeqOmbryCalledBases_;
    const int N = pC->length();
    // a line of 50 bases at a time
    std::string soLine;
    for (int i = 1; i <= N; ++i) {
      soLine += (*pC)[i].cGetBase();
      if ((i % 50 == 0 && i < N) || i == N) {
        if (i < N) soLine += '\n';
        bOk = fwrite(soLine.data(), 1, soLine.size(), pFile) == soLine.size() && bOk;
        soLine.clear();
      }
    }
    fputc('\n', pFile);
  }
  bOk = !ferror(pFile) && bOk;
  if (fclose(file.release()) != 0 || !bOk) throw SysRequestFailed("could not write " + soReadsFastaFile_, true);
}

RWCString addNewReads2::soWorkPrefix() const {
  return pWorkDirectory_ ? RWCString((pWorkDirectory_->soPath() + "/").c_str()) : RWCString();
}

void addNewReads2::adjustTargetToBeOnContig(int nFirst, int, Contig*& pContig) {
  targetedRead* pFirst = aTargetedReads_[size_t(nFirst)];
  pContig = nullptr;
  if (pFirst->bContigStartEndNull_) return;
  pContig = SorVel::pGlobalSorVel_->pAssembly_->pGetContigByName(pFirst->soContig_);
  if (!pContig)
    throw InputDataError(pFirst->soContig_ +
                         " is listed for one of the regions but this contig doesn't exist in the assembly" +
                         soLocation(__LINE__));
  if (pFirst->n1UnpaddedStart_ < 1) pFirst->n1UnpaddedStart_ = 1;
  const int nLength = pContig->nGetUnpaddedSeqLength();
  if (pFirst->n1UnpaddedEnd_ > nLength) pFirst->n1UnpaddedEnd_ = nLength;
  if (pFirst->n1UnpaddedEnd_ < pFirst->n1UnpaddedStart_)
    throw InputDataError("the region " + pFirst->soContig_ + " " + RWCString(long(pFirst->n1UnpaddedStart_)) + "-" +
                         RWCString(long(pFirst->n1UnpaddedEnd_)) + " of read " + pFirst->soReadName_ +
                         " holds no base of the contig" + soLocation(__LINE__));
}

void addNewReads2::makeFastaFileOfContigs(targetedRead* pFirst, Contig* pContig) {
  if (!pContig)
    soContigsFastaFile_ = soWorkPrefix() + "addNewReads." + soDateTime_ + ".allcontigs.fa";
  else
    soContigsFastaFile_ = soWorkPrefix() + "addNewReads." + soDateTime_ + "." + pContig->soName_ + "." +
                          RWCString(long(pFirst->n1UnpaddedStart_)) + "." + RWCString(long(pFirst->n1UnpaddedEnd_)) +
                          ".fa";
  FILE* pFile = fopen(soContigsFastaFile_.data(), "w");
  if (!pFile) throwCannotOpen(soContigsFastaFile_, __LINE__);
  // closed on every way out, a failure while the consensus is written too
  std::unique_ptr<FILE, int (*)(FILE*)> file(pFile, fclose);
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  bool bWritten = true;
  if (!pContig) {
    std::vector<Contig*> apContigs;
    size_t nColumns = 0;
    for (int n = 0; n < pAssembly->nNumContigs(); ++n) {
      apContigs.push_back(pAssembly->pGetContig(n));
      nColumns += size_t(apContigs.back()->length());
    }
    // Each contig's text is made on the threads (with its table of columns,
    // new memory for most contigs, which the system clears page by page)
    // and written in the contigs' order, where there are columns enough to
    // pay for starting them.
    const size_t nLeastColumnsForThreads = size_t(1) << 17;
    const unsigned nThreads = apContigs.size() > 1 && nColumns >= nLeastColumnsForThreads
                                  ? std::min<unsigned>(nLoadSaveThreads(), unsigned(apContigs.size()))
                                  : 1;
    std::vector<std::string> aText(apContigs.size());
    runInOrder(
        apContigs.size(), nThreads - 1, 4 * size_t(nThreads),
        [&](size_t n, unsigned) {
          char* pBuffer = nullptr;
          size_t nSize = 0;
          FILE* pText = open_memstream(&pBuffer, &nSize);
          if (!pText) throw SysRequestFailed("could not make room for the consensus of " + apContigs[n]->soName_, true);
          try {
            apContigs[n]->writeConsensusToFastaFile3(pText, nullptr, false, true, 0, 0, RWCString());
          } catch (...) {
            fclose(pText);
            free(pBuffer);
            throw;
          }
          fclose(pText);
          aText[n].assign(pBuffer, nSize);
          free(pBuffer);
        },
        [&](size_t n) {
          bWritten = fwrite(aText[n].data(), 1, aText[n].size(), pFile) == aText[n].size() && bWritten;
          std::string().swap(aText[n]);
        });
  } else {
    pContig->writeConsensusToFastaFile3(pFile, nullptr, false, false, pFirst->n1UnpaddedStart_,
                                        pFirst->n1UnpaddedEnd_, RWCString());
  }
  bWritten = !ferror(pFile) && bWritten;
  if (fclose(file.release()) != 0 || !bWritten)
    throw SysRequestFailed("could not write " + soContigsFastaFile_, true);
}

void addNewReads2::runTrindle() {
  soTrindleOutput_ = soContigsFastaFile_;
  if (soTrindleOutput_.bEndsWith(".fa")) soTrindleOutput_.truncate(size_t(soTrindleOutput_.length() - 3));
  soTrindleOutput_ += ".cross";
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  std::vector<std::string> aArgv = {pCP->filFullPathnameOfTrindle_.data(), soReadsFastaFile_.data(),
                                    soContigsFastaFile_.data(), "-tags", "-discrep_lists"};
  for (const std::string& so : aWordsOfProgramSetting(pCP->soAddNewReads2TrindleOptions_.data())) aArgv.push_back(so);
  std::string soCommand;
  for (const std::string& so : aArgv) soCommand += (soCommand.empty() ? "" : " ") + so;
  soCommand += " >" + std::string(soTrindleOutput_.data());
  std::cerr << "about to run " << soCommand << std::endl;
  const int nStatus = nRunProgramAndWaitWithOutputTo(aArgv, soTrindleOutput_.data());
  if (nStatus != 0) {
    RWCString soWhy = nStatus < 0 ? soGetErrno() : RWCString(long(nStatus));
    throw InputDataError("Something went wrong running " + RWCString(soCommand.c_str()) + "  Gave error code " +
                         soWhy + " To debug, try running this command from the command line" + soLocation(__LINE__));
  }
}

void addNewReads2::parseTrindleOutput(int nFirst, int nLast) {
  FILE* pFile = fopen(soTrindleOutput_.data(), "r");
  if (!pFile) throwCannotOpen(soTrindleOutput_, __LINE__);
  struct closer {
    FILE* p;
    ~closer() { fclose(p); }
  } close{pFile};
  std::map<std::string, targetedRead*> aRegion;
  while (pAddNewReads_->aTryingToAddTheseReads_.length() > 0) pAddNewReads_->aTryingToAddTheseReads_.removeLast();
  for (int n = nFirst; n <= nLast; ++n) {
    targetedRead* p = aTargetedReads_[size_t(n)];
    aRegion[p->soReadName_.data()] = p;
    pAddNewReads_->aTryingToAddTheseReads_.append(p->soReadName_);
  }
  pAddNewReads_->clearAlignmentRecords();
  pAddNewReads_->paTargetedReadsThisRegion_ = &aRegion;
  pAddNewReads_->filAlignmentsFile_ = soTrindleOutput_;
  pAddNewReads_->nLineNumber_ = 0;
  try {
    pAddNewReads_->parseAlignmentsAndAddReads2(pFile);
  } catch (...) {
    pAddNewReads_->paTargetedReadsThisRegion_ = nullptr;
    throw;
  }
  pAddNewReads_->paTargetedReadsThisRegion_ = nullptr;
}

void addNewReads2::adjustTrindleCoordinates(bool bNoTarget, int nRegionStart) {
  if (bNoTarget) return;
  const int nOffset = nRegionStart - 1;
  for (int n = 0; n < pAddNewReads_->aTrindleInfoForReads_.length(); ++n) {
    trindleInfoForRead* p = pAddNewReads_->aTrindleInfoForReads_[n];
    p->nUnpaddedContigStart_ += nOffset;
    p->nUnpaddedContigEnd_ += nOffset;
    for (int i = 0; i < p->nGetNumberOfIndels(); ++i) p->pGetIndel(i)->nUnpaddedContigPos_ += nOffset;
  }
}

void addNewReads2::insertPadsInContigs(targetedRead* pFirst, Contig* pContig) {
  if (pFirst->bContigStartEndNull_) {
    insertPadsInContigs2();
    return;
  }
  if (!pContig) throwFailedAssertion(szSource, __LINE__, "pContig");
  pAddNewReads_->insertPadsInOneContig(pContig);
}

void addNewReads2::insertPadsInContigs2() {
  // each contig once: a second widening would find nothing more to insert
  std::set<Contig*> aDone;
  const auto aRecords = pAddNewReads_->aRecordsByContig();
  std::vector<std::pair<Contig*, const std::vector<const trindleInfoForRead*>*>> aContigs;
  for (int n = 0; n < pAddNewReads_->aTrindleInfoForReads_.length(); ++n) {
    trindleInfoForRead* p = pAddNewReads_->aTrindleInfoForReads_[n];
    Contig* pContig = p->pLocFrag_->pContig_;
    if (p->bIgnoreThisAlignment_ || !pContig || !aDone.insert(pContig).second) continue;
    aContigs.push_back({pContig, &aRecords.at(pContig)});
  }
  pAddNewReads_->insertPadsInTheseContigs(aContigs);
}

void addNewReads2::makeReadsThatDidNotAlignIntoTheirOwnContigs(int nFirst, int nLast) {
  for (int n = nFirst; n <= nLast; ++n) {
    targetedRead* p = aTargetedReads_[size_t(n)];
    if (!p->bAligned_) pAddNewReads_->makeThisReadIntoItsOwnContig(p->soReadName_, p->pLocFrag_);
  }
}

void addNewReads2::reportOneRegion(targetedRead* pFirst) {
  RWCString so = "\n\nRegion: ";
  if (pFirst->bContigStartEndNull_)
    so += "entire assembly\n";
  else
    so += pFirst->soContig_ + " " + RWCString(long(pFirst->n1UnpaddedStart_)) + "-" +
          RWCString(long(pFirst->n1UnpaddedEnd_)) + "\n";
  pAddNewReads_->tellUserAllAboutIt2(so);
  so += "\n";
  writeToRunOutput(so);
}

void addNewReads2::cleanUpOneRegion() {
  if (!sorvelParameters::pGlobalSorvelParameters_->bAddNewReadsCleanUpTemporaryFiles_) return;
  unlink(soReadsFastaFile_.data());
  unlink(soContigsFastaFile_.data());
  unlink(soTrindleOutput_.data());
  unlink((soReadsFastaFile_ + ".log").data());
}
