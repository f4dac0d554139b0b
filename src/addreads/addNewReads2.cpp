#include "addNewReads2.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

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
#include "modelServices.h"
#include "orderedWork.h"
#include "phdReaderState.h"
#include "readPhdBall.h"
#include "runProgramAndWait.h"
#include "runTemporaryDirectory.h"
#include "soGetDateTime.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "stopBeforeExit.h"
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

// Appends a record of the comparison program's input: the name on the
// header line, then the bases in lines of 50.
void appendFastaRecord(std::string& soText, const char* szName, const char* pBases, size_t nBases) {
  soText += '>';
  soText += szName;
  soText += '\n';
  for (size_t n = 0; n < nBases; n += 50) {
    if (n > 0) soText += '\n';
    soText.append(pBases + n, std::min<size_t>(50, nBases - n));
  }
  soText += '\n';
}

// Hands a file to f in blocks of whole lines (the last line of the file
// may lack its newline), read 256 kB at a time (which the caches hold);
// false when the file cannot be read, bStop is set, or f returns false.
template <class F>
bool bForEachBlockOfLines(const std::string& soFile, const std::atomic<bool>& bStop, F f) {
  const int nFd = open(soFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (nFd < 0) return false;
  std::vector<char> acBuffer(size_t(1) << 18);
  size_t nHeld = 0;
  bool bOk = true;
  for (;;) {
    if (bStop.load(std::memory_order_relaxed)) {
      bOk = false;
      break;
    }
    if (nHeld == acBuffer.size()) acBuffer.resize(2 * acBuffer.size());
    const ssize_t nRead = read(nFd, acBuffer.data() + nHeld, acBuffer.size() - nHeld);
    if (nRead < 0) {
      if (errno == EINTR) continue;
      bOk = false;
      break;
    }
    if (nRead == 0) {
      bOk = nHeld == 0 || f(acBuffer.data(), acBuffer.data() + nHeld);
      break;
    }
    nHeld += size_t(nRead);
    const char* pLast = static_cast<const char*>(memrchr(acBuffer.data(), '\n', nHeld));
    if (!pLast) continue;
    const size_t nWhole = size_t(pLast + 1 - acBuffer.data());
    if (!f(acBuffer.data(), acBuffer.data() + nWhole)) {
      bOk = false;
      break;
    }
    memmove(acBuffer.data(), acBuffer.data() + nWhole, nHeld - nWhole);
    nHeld -= nWhole;
  }
  close(nFd);
  return bOk;
}

// Calls f(pLine, pLineEnd) for each line of a block (without its newline).
template <class F>
bool bForEachLine(const char* p, const char* pEnd, F f) {
  while (p < pEnd) {
    const char* pNewline = static_cast<const char*>(memchr(p, '\n', size_t(pEnd - p)));
    const char* pLineEnd = pNewline ? pNewline : pEnd;
    if (!f(p, pLineEnd)) return false;
    p = pNewline ? pNewline + 1 : pEnd;
  }
  return true;
}

bool bStartsWith(const char* p, const char* pEnd, const char* szWord) {
  const size_t n = strlen(szWord);
  return size_t(pEnd - p) >= n && memcmp(p, szWord, n) == 0;
}

bool bIsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// the second word of a line (after its keyword)
std::string soSecondWord(const char* p, const char* pEnd) {
  while (p < pEnd && !bIsBlank(*p)) ++p;
  while (p < pEnd && bIsBlank(*p)) ++p;
  const char* q = p;
  while (q < pEnd && !bIsBlank(*q)) ++q;
  return std::string(p, q);
}

bool bWriteWholeFile(const std::string& soFile, const std::string& soText) {
  const int nFd = open(soFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (nFd < 0) return false;
  size_t nDone = 0;
  while (nDone < soText.size()) {
    const ssize_t n = write(nFd, soText.data() + nDone, soText.size() - nDone);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    nDone += size_t(n);
  }
  return close(nFd) == 0 && nDone == soText.size();
}

}  // namespace

// The comparison program started while the assembly still loads. For a
// reads list that names no region (so one region: the whole assembly), its
// two input files are made on a thread of its own from the ace file and the
// phd balls as they are on disk, and the program started on them. The run
// later takes its output only when the input files it makes from the
// loaded assembly are byte for byte those (and the command line the same);
// otherwise the early run is stopped and the program run as always.
struct earlyTrindleRun {
  // fixed before the thread starts
  std::string soAceFile, soAceName;
  std::vector<std::string> aBalls;
  std::vector<std::string> aReadNames;
  std::string soReadsFile, soContigsFile, soOutputFile;
  std::vector<std::string> aArgv;

  std::thread thread;
  std::atomic<bool> bStop{false};
  // made by the thread, read once it is joined
  std::string soReadsText, soContigsText;
  pid_t pid = -1;

  ~earlyTrindleRun() { stop(); }

  void start() {
    thread = std::thread([this] {
      try {
        work();
      } catch (...) {
        // the run aligns as always
      }
    });
  }

  void join() {
    if (thread.joinable()) thread.join();
  }

  // ends the thread and the program, and forgets both
  void stop() {
    bStop = true;
    join();
    if (pid > 0) {
      kill(pid, SIGKILL);
      nWaitForProgram(pid);
      pid = -1;
    }
  }

  void work() {
    if (!bReadContigs() || !bReadReads() || bStop) return;
    if (!bWriteWholeFile(soReadsFile, soReadsText) || !bWriteWholeFile(soContigsFile, soContigsText) || bStop)
      return;
    pid = startProgramWithOutputTo(aArgv, soOutputFile);
  }

  // The consensus FASTA of the contigs as the ace file holds them: each
  // contig's consensus lines without pads, in upper case. A contig line is
  // found from its letter O, which no base is.
  bool bReadContigs() {
    std::string& so = soContigsText;
    bool bInContig = false;
    int nOnLine = 0;
    auto endContig = [&] {
      if (nOnLine > 0) so += '\n';
      nOnLine = 0;
      bInContig = false;
    };
    const bool bRead = bForEachBlockOfLines(soAceFile, bStop, [&](const char* const pBlock, const char* const pEnd) {
      const char* p = pBlock;
      while (p < pEnd) {
        if (!bInContig) {
          const char* pO = static_cast<const char*>(memchr(p, 'O', size_t(pEnd - p)));
          if (!pO) return true;
          p = pO + 1;
          // "CO " at the start of a line (a block starts at one)
          if (pO == pBlock || pO[-1] != 'C' || pO + 1 == pEnd || pO[1] != ' ' || (pO - 1 > pBlock && pO[-2] != '\n'))
            continue;
          const char* pNewline = static_cast<const char*>(memchr(pO, '\n', size_t(pEnd - pO)));
          const char* pLineEnd = pNewline ? pNewline : pEnd;
          so += '>';
          so += soSecondWord(pO - 1, pLineEnd);
          so += ' ';
          so += soAceName;
          so += " (whole contig)\n";
          bInContig = true;
          p = pNewline ? pNewline + 1 : pEnd;
          continue;
        }
        const char* pNewline = static_cast<const char*>(memchr(p, '\n', size_t(pEnd - p)));
        const char* pLineEnd = pNewline ? pNewline : pEnd;
        bool bBlankLine = true;
        for (const char* q = p; q < pLineEnd; ++q) {
          const char c = *q;
          if (bIsBlank(c)) continue;
          bBlankLine = false;
          if (c == '*') continue;
          so += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
          if (++nOnLine == 50) {
            so += '\n';
            nOnLine = 0;
          }
        }
        if (bBlankLine) endContig();
        p = pNewline ? pNewline + 1 : pEnd;
      }
      return true;
    });
    if (bInContig) endContig();
    return bRead && !so.empty();
  }

  // The reads' FASTA from the phd balls: each read's called bases in lower
  // case, in the order of the reads list; false where a read is in no ball
  // or in more than one block.
  bool bReadReads() {
    std::unordered_map<std::string, size_t> aIndex;
    for (size_t n = 0; n < aReadNames.size(); ++n) aIndex.emplace(aReadNames[n], n);
    std::vector<std::string> aBases(aReadNames.size());
    std::vector<bool> aSeen(aReadNames.size(), false);
    for (const std::string& soBall : aBalls) {
      enum { eBetweenBlocks, eBeforeDna, eInDna } eWhere = eBetweenBlocks;
      std::string* pBases = nullptr;
      const bool bRead = bForEachBlockOfLines(soBall, bStop, [&](const char* pBlock, const char* pBlockEnd) {
        return bForEachLine(pBlock, pBlockEnd, [&](const char* p, const char* pEnd) {
          if (bStartsWith(p, pEnd, "BEGIN_SEQUENCE")) {
            const auto it = aIndex.find(soSecondWord(p, pEnd));
            pBases = nullptr;
            eWhere = eBetweenBlocks;
            if (it == aIndex.end()) return true;
            if (aSeen[it->second]) return false;
            aSeen[it->second] = true;
            pBases = &aBases[it->second];
            eWhere = eBeforeDna;
          } else if (eWhere == eBeforeDna) {
            if (bStartsWith(p, pEnd, "BEGIN_DNA")) eWhere = eInDna;
          } else if (eWhere == eInDna) {
            if (bStartsWith(p, pEnd, "END_DNA")) {
              eWhere = eBetweenBlocks;
            } else {
              if (p == pEnd) return false;
              const char c = *p;
              *pBases += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
            }
          }
          return true;
        });
      });
      if (!bRead) return false;
    }
    for (size_t n = 0; n < aReadNames.size(); ++n) {
      if (!aSeen[n]) return false;
      appendFastaRecord(soReadsText, aReadNames[n].c_str(), aBases[n].data(), aBases[n].size());
      std::string().swap(aBases[n]);
    }
    return true;
  }
};

// The phd balls of the added reads read into the listed reads (which the
// loading does not touch) on a thread of its own while the assembly loads.
// Whether a read's chromatogram is present is answered from the
// chromatogram directory as it is on disk, and each answer checked against
// the loaded assembly afterwards; the messages are held and given in their
// order then. Where an answer differs, or the reading failed or would have
// needed the assembly, the reads are made anew and the balls read as always.
struct earlyBallRead : public phdBallAssembly {
  // fixed before the thread starts
  std::vector<FileName> aBalls;
  readsSortedByReadName* pReads = nullptr;
  std::string soChromatDirectory;

  std::thread thread;
  std::atomic<bool> bStop{false};
  // made by the thread, read once it is joined
  std::ostringstream messages;
  std::unordered_set<std::string> aChromats;
  std::vector<std::pair<RWCString, bool>> aAnswers;
  bool bRead = false;

  ~earlyBallRead() { stop(); }

  void start() {
    thread = std::thread([this] {
      // a failure here is not reported: the balls are then read again
      workingAheadInThisThread quiet;
      try {
        listChromats();
        for (const FileName& fil : aBalls)
          readFileOfPhdFilesForAddedReads(*pReads, fil, false, nullptr, this, &messages);
        bRead = true;
      } catch (...) {
        // the balls are read as always
      }
    });
  }

  void join() {
    if (thread.joinable()) thread.join();
  }

  // ends the reading at its next block (what it read is then not used)
  void stop() {
    bStop = true;
    join();
  }
  bool bStopReading() override { return bStop.load(std::memory_order_relaxed); }

  void listChromats() {
    DIR* pDir = opendir(soChromatDirectory.c_str());
    if (!pDir) return;
    while (const struct dirent* pEntry = readdir(pDir)) aChromats.insert(pEntry->d_name);
    closedir(pDir);
  }

  LocatedFragment* pGetLocatedFragmentByName(const RWCString&) override { throw phdReadNeedsAssembly(); }
  int nGetNumberOfReads() override { throw phdReadNeedsAssembly(); }
  bool bIsChromatFilePresent(const RWCString& soChromat) override {
    const bool bPresent = aChromats.count(soChromat.data()) > 0;
    aAnswers.push_back({soChromat, bPresent});
    return bPresent;
  }
};

namespace {

// the early work still going when the process ends on an error
earlyTrindleRun* pLiveEarlyTrindle = nullptr;
earlyBallRead* pLiveEarlyBalls = nullptr;

// Stops both promptly (the reading ends at its next block, the program is
// killed). The program's exit calls it before exit() begins, so that the
// threads use nothing the process's exit takes down; it is also called
// at exit, for an exit that does not go through the program's own.
void stopEarlyWorkAtExit() {
  if (pLiveEarlyTrindle) pLiveEarlyTrindle->stop();
  pLiveEarlyTrindle = nullptr;
  if (pLiveEarlyBalls) pLiveEarlyBalls->stop();
  pLiveEarlyBalls = nullptr;
}

bool bStopAtExitRegistered() {
  static const bool bRegistered = [] {
    stopBeforeExit(stopEarlyWorkAtExit);
    return atexit(stopEarlyWorkAtExit) == 0;
  }();
  return bRegistered;
}

}  // namespace

addNewReads2::~addNewReads2() {
  abandonEarlyTrindle();
  abandonEarlyBallRead();
  delete pAddNewReads_;
  // A listed read that joined no contig (it aligned nowhere and was not put
  // into a contig of its own) belongs to no one else. The contigs' reads are
  // looked up among the listed ones, so that the assembly's index of all
  // reads by name need not be made again just for this.
  Assembly* pAssembly = SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr;
  std::unordered_set<const LocatedFragment*> aJoined;
  if (pAssembly) {
    std::unordered_set<const LocatedFragment*> aListed;
    for (const targetedRead* p : aTargetedReads_)
      if (p->pLocFrag_) aListed.insert(p->pLocFrag_);
    for (int n = 0; n < pAssembly->nNumContigs() && !aListed.empty(); ++n) {
      const Contig* pContig = pAssembly->pGetContig(n);
      for (int m = 0; m < pContig->apLocatedFragment_.length(); ++m)
        if (aListed.count(pContig->apLocatedFragment_[m])) aJoined.insert(pContig->apLocatedFragment_[m]);
    }
  }
  for (targetedRead* p : aTargetedReads_) {
    if (p->pLocFrag_ && pAssembly && !aJoined.count(p->pLocFrag_)) delete p->pLocFrag_;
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
  SorVel::endIfAceFileCannotBeOpened(filAce_.data());
  openLogFiles(filAce_);
  try {
    doItMore();
  } catch (const ExceptionBase& e) {
    // (the exception has said what went wrong on the terminal already)
    abandonEarlyTrindle();
    abandonEarlyBallRead();
    keepWorkingFilesInCurrentDirectory();
    pWorkDirectory_.reset();
    reportFailureToRunOutput(e);
    fflush(pCP->pOutput_);
    std::cerr << "See log file: " << pCP->soLogFileName_.data() << std::endl;
    exitSorvel(1);
  }
  abandonEarlyTrindle();
  abandonEarlyBallRead();
  pWorkDirectory_.reset();
  fflush(pCP->pOutput_);
  std::cerr << "See log file: " << pCP->soLogFileName_.data() << std::endl;
  ringBellsOnStandardError();
  // The run ends here, as a failed one does: the alignments and the reads
  // made for it go with the process, not one by one.
  exitSorvel(0);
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
  startEarlyTrindle();
  startEarlyBallRead();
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
  // (an empty list adds no read: the run makes no region and saves)
  checkInputFileIsAFile(filReadsList_.data(), "reads list ");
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
  }
  makeReadsToAdd();
}

void addNewReads2::makeReadsToAdd() {
  aReadsToAdd_.clear();
  aReadsToAdd_.increaseButNotDecreaseMaxLength(aTargetedReads_.size());
  for (targetedRead* p : aTargetedReads_) {
    delete p->pLocFrag_;
    p->pLocFrag_ = nullptr;
    LocatedFragment* pRead = new LocatedFragment(p->soReadName_, false, nullptr, 1);
    pRead->nVersion_ = 1;
    p->pLocFrag_ = pRead;
    aReadsToAdd_.append(pRead);
  }
  aReadsToAdd_.resort();
}

void addNewReads2::startEarlyBallRead() {
  if (aPhdBalls_.empty()) return;
  std::unique_ptr<earlyBallRead> pEarly(new earlyBallRead);
  pEarly->aBalls = aPhdBalls_;
  pEarly->pReads = &aReadsToAdd_;
  pEarly->soChromatDirectory = soModelChromatDirectory().data();
  if (!bStopAtExitRegistered()) return;
  pEarlyBalls_ = std::move(pEarly);
  pLiveEarlyBalls = pEarlyBalls_.get();
  pEarlyBalls_->start();
}

void addNewReads2::abandonEarlyBallRead() {
  if (!pEarlyBalls_) return;
  pEarlyBalls_->stop();
  if (pLiveEarlyBalls == pEarlyBalls_.get()) pLiveEarlyBalls = nullptr;
  pEarlyBalls_.reset();
}

bool addNewReads2::bEarlyBallReadStands() {
  if (!pEarlyBalls_) return false;
  pEarlyBalls_->join();
  bool bStands = pEarlyBalls_->bRead;
  phdBallsOfOpenAssembly assembly(*SorVel::pGlobalSorVel_->pAssembly_);
  for (size_t n = 0; n < pEarlyBalls_->aAnswers.size() && bStands; ++n)
    bStands = assembly.bIsChromatFilePresent(pEarlyBalls_->aAnswers[n].first) == pEarlyBalls_->aAnswers[n].second;
  if (bStands) {
    std::cerr << pEarlyBalls_->messages.str();
    std::cerr.flush();
    // as the reading on this thread leaves it
    sorvelParameters::pGlobalSorvelParameters_->filFileOfPhdFilesBeingRead_ = aPhdBalls_.back();
  } else {
    makeReadsToAdd();
  }
  abandonEarlyBallRead();
  return bStands;
}

void addNewReads2::readPhdBalls() {
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  phdBallsOfOpenAssembly assembly(*pAssembly);
  const bool bEarly = bEarlyBallReadStands();
  for (const FileName& filBall : aPhdBalls_) {
    if (!bEarly) readFileOfPhdFilesForAddedReads(aReadsToAdd_, filBall, false, nullptr, &assembly);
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

void addNewReads2::startEarlyTrindle() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (!pCP->bAddNewReadsCleanUpTemporaryFiles_ || aPhdBalls_.empty() || aTargetedReads_.empty()) return;
  for (const targetedRead* p : aTargetedReads_)
    if (!p->bContigStartEndNull_) return;
  pWorkDirectory_.reset(new runTemporaryDirectory(".", "addNewReads.tmp."));
  std::unique_ptr<earlyTrindleRun> pEarly(new earlyTrindleRun);
  pEarly->soAceFile = filAce_.data();
  // the name the consensus FASTA's headers give the assembly
  pEarly->soAceName = filAce_.data();
  for (const FileName& fil : aPhdBalls_) pEarly->aBalls.push_back(fil.data());
  for (const targetedRead* p : aTargetedReads_) pEarly->aReadNames.push_back(p->soReadName_.data());
  pEarly->soReadsFile = soReadsFastaName(0, int(aTargetedReads_.size()) - 1).data();
  pEarly->soContigsFile = soContigsFastaName(aTargetedReads_.front(), nullptr).data();
  soContigsFastaFile_ = pEarly->soContigsFile.c_str();
  soReadsFastaFile_ = pEarly->soReadsFile.c_str();
  pEarly->aArgv = aTrindleArgv();
  pEarly->soOutputFile = soTrindleOutputName().data();
  if (!bStopAtExitRegistered()) return;
  pEarlyTrindle_ = std::move(pEarly);
  pLiveEarlyTrindle = pEarlyTrindle_.get();
  pEarlyTrindle_->start();
}

void addNewReads2::abandonEarlyTrindle() {
  if (!pEarlyTrindle_) return;
  pEarlyTrindle_->stop();
  if (pLiveEarlyTrindle == pEarlyTrindle_.get()) pLiveEarlyTrindle = nullptr;
  pEarlyTrindle_.reset();
}

bool addNewReads2::bEarlyTrindleStands() {
  if (!pEarlyTrindle_) return false;
  pEarlyTrindle_->join();
  if (pEarlyTrindle_->pid > 0) return true;
  abandonEarlyTrindle();
  return false;
}

void addNewReads2::processReadsByRegion() {
  if (sorvelParameters::pGlobalSorvelParameters_->bAddNewReadsCleanUpTemporaryFiles_ && !pWorkDirectory_)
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

RWCString addNewReads2::soReadsFastaName(int nFirst, int nLast) const {
  return soWorkPrefix() + "addNewReads." + soDateTime_ + "." + RWCString(long(nFirst)) + "." + RWCString(long(nLast)) +
         ".fa";
}

void addNewReads2::writeFile(const RWCString& soFile, const std::string& soText, int nLine) const {
  FILE* pFile = fopen(soFile.data(), "w");
  if (!pFile) throwCannotOpen(soFile, nLine);
  const bool bOk = fwrite(soText.data(), 1, soText.size(), pFile) == soText.size() && !ferror(pFile);
  if (fclose(pFile) != 0 || !bOk) throw SysRequestFailed("could not write " + soFile, true);
}

void addNewReads2::makeFastaFileOfReads(int nFirst, int nLast) {
  soReadsFastaFile_ = soReadsFastaName(nFirst, nLast);
  // the early run made this very file already
  if (bEarlyTrindleStands() && pEarlyTrindle_->soReadsFile == soReadsFastaFile_.data() &&
      bReadsFastaIs(nFirst, nLast, pEarlyTrindle_->soReadsText))
    return;
  abandonEarlyTrindle();
  std::string soText;
  std::string soBases;
  for (int n = nFirst; n <= nLast; ++n) {
    const LocatedFragment* pRead = aTargetedReads_[size_t(n)]->pLocFrag_;
    const Sequence* pC = pRead->pSeqOmbryCalledBases_;
    const int N = pC->length();
    soBases.resize(size_t(N));
    const Ntide* pBases = pC->pNtides();
    for (int i = 0; i < N; ++i) soBases[size_t(i)] = pBases[i].cGetBase();
    appendFastaRecord(soText, pRead->soName_.data(), soBases.data(), soBases.size());
  }
  writeFile(soReadsFastaFile_, soText, __LINE__);
}

bool addNewReads2::bReadsFastaIs(int nFirst, int nLast, const std::string& soText) const {
  // read by read as appendFastaRecord writes it, without making the text
  size_t p = 0;
  auto bNext = [&](const char* pBytes, size_t n) {
    if (soText.size() - p < n || memcmp(soText.data() + p, pBytes, n) != 0) return false;
    p += n;
    return true;
  };
  for (int n = nFirst; n <= nLast; ++n) {
    const LocatedFragment* pRead = aTargetedReads_[size_t(n)]->pLocFrag_;
    const char* szName = pRead->soName_.data();
    if (!bNext(">", 1) || !bNext(szName, strlen(szName)) || !bNext("\n", 1)) return false;
    const Sequence* pC = pRead->pSeqOmbryCalledBases_;
    const size_t N = size_t(pC->length());
    const Ntide* pBases = pC->pNtides();
    for (size_t i = 0; i < N; i += 50) {
      if (i > 0 && !bNext("\n", 1)) return false;
      const size_t m = std::min<size_t>(50, N - i);
      if (soText.size() - p < m) return false;
      for (size_t j = 0; j < m; ++j)
        if (soText[p + j] != pBases[i + j].cGetBase()) return false;
      p += m;
    }
    if (!bNext("\n", 1)) return false;
  }
  return p == soText.size();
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

RWCString addNewReads2::soContigsFastaName(const targetedRead* pFirst, const Contig* pContig) const {
  if (!pContig) return soWorkPrefix() + "addNewReads." + soDateTime_ + ".allcontigs.fa";
  return soWorkPrefix() + "addNewReads." + soDateTime_ + "." + pContig->soName_ + "." +
         RWCString(long(pFirst->n1UnpaddedStart_)) + "." + RWCString(long(pFirst->n1UnpaddedEnd_)) + ".fa";
}

void addNewReads2::makeFastaFileOfContigs(targetedRead* pFirst, Contig* pContig) {
  soContigsFastaFile_ = soContigsFastaName(pFirst, pContig);
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  std::vector<Contig*> apContigs;
  size_t nColumns = 0;
  if (!pContig) {
    for (int n = 0; n < pAssembly->nNumContigs(); ++n) {
      apContigs.push_back(pAssembly->pGetContig(n));
      nColumns += size_t(apContigs.back()->length());
    }
  }
  // the contigs on the threads, where there are columns enough to pay for
  // starting them
  const size_t nLeastColumnsForThreads = size_t(1) << 17;
  const unsigned nThreads = apContigs.size() > 1 && nColumns >= nLeastColumnsForThreads
                                ? std::min<unsigned>(nLoadSaveThreads(), unsigned(apContigs.size()))
                                : 1;
  // The early run's file is kept only when it holds what is written here:
  // each contig's record in it (a line that starts with '>' begins one) is
  // compared with the contig's consensus, as it would be written, on the
  // threads.
  if (!pContig && bEarlyTrindleStands() && pEarlyTrindle_->soContigsFile == soContigsFastaFile_.data()) {
    const std::string& soEarly = pEarlyTrindle_->soContigsText;
    std::vector<size_t> anStart;
    for (size_t p = 0; p < soEarly.size();) {
      if (soEarly[p] == '>') anStart.push_back(p);
      const void* pNewline = memchr(soEarly.data() + p, '\n', soEarly.size() - p);
      p = pNewline ? size_t(static_cast<const char*>(pNewline) - soEarly.data()) + 1 : soEarly.size();
    }
    anStart.push_back(soEarly.size());
    std::atomic<bool> bSame{anStart.size() == apContigs.size() + 1 && anStart.front() == 0};
    if (bSame)
      runInOrder(
          apContigs.size(), nThreads - 1, 4 * size_t(nThreads),
          [&](size_t n, unsigned) {
            if (bSame.load(std::memory_order_relaxed) &&
                !apContigs[n]->bWholeConsensusFastaIs(soEarly.data() + anStart[n], anStart[n + 1] - anStart[n]))
              bSame = false;
          },
          [](size_t) {});
    if (bSame) return;
  }
  abandonEarlyTrindle();
  FILE* pFile = fopen(soContigsFastaFile_.data(), "w");
  if (!pFile) throwCannotOpen(soContigsFastaFile_, __LINE__);
  // closed on every way out, a failure while the consensus is written too
  std::unique_ptr<FILE, int (*)(FILE*)> file(pFile, fclose);
  bool bWritten = true;
  if (!pContig) {
    // Each contig's text is made on the threads (with its table of columns,
    // new memory for most contigs, which the system clears page by page)
    // and written in the contigs' order.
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

RWCString addNewReads2::soTrindleOutputName() const {
  RWCString so = soContigsFastaFile_;
  if (so.bEndsWith(".fa")) so.truncate(size_t(so.length() - 3));
  return so + ".cross";
}

std::vector<std::string> addNewReads2::aTrindleArgv() const {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  std::vector<std::string> aArgv = {pCP->filFullPathnameOfTrindle_.data(), soReadsFastaFile_.data(),
                                    soContigsFastaFile_.data(), "-tags", "-discrep_lists"};
  for (const std::string& so : aWordsOfProgramSetting(pCP->soAddNewReads2TrindleOptions_.data())) aArgv.push_back(so);
  return aArgv;
}

void addNewReads2::runTrindle() {
  soTrindleOutput_ = soTrindleOutputName();
  const std::vector<std::string> aArgv = aTrindleArgv();
  std::string soCommand;
  for (const std::string& so : aArgv) soCommand += (soCommand.empty() ? "" : " ") + so;
  soCommand += " >" + std::string(soTrindleOutput_.data());
  std::cerr << "about to run " << soCommand << std::endl;
  int nStatus;
  if (bEarlyTrindleStands() && pEarlyTrindle_->aArgv == aArgv &&
      pEarlyTrindle_->soOutputFile == soTrindleOutput_.data()) {
    // the same program on the same files, started while the assembly loaded
    nStatus = nWaitForProgram(pEarlyTrindle_->pid);
    pEarlyTrindle_->pid = -1;
    abandonEarlyTrindle();
  } else {
    abandonEarlyTrindle();
    nStatus = nRunProgramAndWaitWithOutputTo(aArgv, soTrindleOutput_.data());
  }
  if (nStatus != 0) {
    RWCString soWhy = nStatus < 0 ? soGetErrno() : RWCString(long(nStatus));
    // the command as it can be tried once the run has ended: its files are
    // then in the current directory
    std::string soCommandToTry;
    const std::string soPrefix = soWorkPrefix().data();
    auto soAfterTheRun = [&soPrefix](const std::string& so) {
      return !soPrefix.empty() && so.compare(0, soPrefix.size(), soPrefix) == 0 ? so.substr(soPrefix.size()) : so;
    };
    for (const std::string& so : aArgv) soCommandToTry += (soCommandToTry.empty() ? "" : " ") + soAfterTheRun(so);
    soCommandToTry += " >" + soAfterTheRun(soTrindleOutput_.data());
    throw InputDataError("Something went wrong running " + RWCString(soCommandToTry.c_str()) + "  Gave error code " +
                         soWhy + " To debug, try running this command from the command line" + soLocation(__LINE__));
  }
}

void addNewReads2::keepWorkingFilesInCurrentDirectory() {
  if (!pWorkDirectory_ || pWorkDirectory_->soPath().empty()) return;
  const std::string soDirectory = pWorkDirectory_->soPath();
  std::vector<std::string> aNames;
  if (DIR* pDir = opendir(soDirectory.c_str())) {
    while (const struct dirent* pEntry = readdir(pDir)) {
      const std::string so = pEntry->d_name;
      if (so != "." && so != "..") aNames.push_back(so);
    }
    closedir(pDir);
  }
  // (the directory lies in the current one: a rename moves no data)
  for (const std::string& so : aNames) rename((soDirectory + "/" + so).c_str(), so.c_str());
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

temporaryFileRemovedAtEnd::~temporaryFileRemovedAtEnd() {
  if (!fil_.isNull() && sorvelParameters::pGlobalSorvelParameters_->bAddNewReadsCleanUpTemporaryFiles_)
    unlink(fil_.data());
}

void addNewReads2::cleanUpOneRegion() {
  if (!sorvelParameters::pGlobalSorvelParameters_->bAddNewReadsCleanUpTemporaryFiles_) return;
  unlink(soReadsFastaFile_.data());
  unlink(soContigsFastaFile_.data());
  unlink(soTrindleOutput_.data());
  unlink((soReadsFastaFile_ + ".log").data());
}
