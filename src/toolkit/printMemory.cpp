/*
 * Reports this process's size, either by reading the size word from top's row for the process
 * (and, on Linux, the VSZ column of ps), or by reading /proc/self/statm directly. The operating
 * system name picks which top command to run and which word of its row holds the size.
 * reportPSMemory turns each ps or statm reading into a line of differences and per-read figures.
 * It keeps the running records declared in the header up to date, so each report is measured
 * against the one before it. Output goes to the stream the toolkit hooks supply, or to std::cerr
 * when they give none.
 */
#include "printMemory.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "bIsNumericAndConvert.h"
#include "bIsNumericFloat.h"
#include "bIsNumericLongMaybeWithWhitespace.h"
#include "soAddCommas.h"
#include "soFormat.h"
#include "soGetErrno.h"
#include "toolkitHooks.h"
#include "vek_exception.h"

long nLastMemoryKB = 0;
long nLastPSMemoryKB = 0;
long nMemoryToExcludeKB = 0;
int nNumberOfReadsDebug = 0;
long lSumOfReadLengths = 0;

namespace {

// With no hook set, or a hook that returns null, the report is written to std::cerr, so it always
// has a stream to write to.
std::ostream& runOutput() {
  std::ostream* (*pfnRunOutput)() = getToolkitHooks().pfnRunOutputStream;
  std::ostream* pOut = pfnRunOutput ? pfnRunOutput() : nullptr;
  return pOut ? *pOut : std::cerr;
}

// The hook's name wins. Otherwise uname's sysname is lowercased (e.g. "Linux" becomes "linux") to
// match the names printMemory compares against. A failed uname gives "", which matches none of
// them.
std::string soOperatingSystemName() {
  const char* (*pfnName)() = getToolkitHooks().pfnOperatingSystemName;
  const char* szName = pfnName ? pfnName() : nullptr;
  if (szName) return szName;
  struct utsname nameOfSystem;
  if (uname(&nameOfSystem) != 0) return "";
  std::string soName = nameOfSystem.sysname;
  for (char& c : soName) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return soName;
}

// Reads up to and including the next '\n'. A last line that has no newline still counts, and false
// comes only when nothing at all was read before EOF.
bool bReadWholeLine(FILE* pFile, std::string& soLine) {
  soLine.clear();
  int c;
  while ((c = fgetc(pFile)) != EOF) {
    soLine += static_cast<char>(c);
    if (c == '\n') break;
  }
  return !soLine.empty();
}

// Splits on runs of whitespace, so leading, trailing or repeated blanks never yield empty words: "
// 12 ab\n" gives {"12", "ab"}.
std::vector<std::string> aWordsOf(const std::string& soLine) {
  std::vector<std::string> aWords;
  size_t n = 0;
  while (n < soLine.size()) {
    while (n < soLine.size() && isspace(static_cast<unsigned char>(soLine[n]))) ++n;
    const size_t nStart = n;
    while (n < soLine.size() && !isspace(static_cast<unsigned char>(soLine[n]))) ++n;
    if (n > nStart) aWords.push_back(soLine.substr(nStart, n - nStart));
  }
  return aWords;
}

bool bEndsWith(const std::string& so, const std::string& soEnd) {
  return so.size() >= soEnd.size() && so.compare(so.size() - soEnd.size(), soEnd.size(), soEnd) == 0;
}

// Reads the leading decimal integer of a line as "%d" would.
bool bLeadingInteger(const std::string& soLine, long& lValue) {
  size_t n = 0;
  while (n < soLine.size() && isspace(static_cast<unsigned char>(soLine[n]))) ++n;
  size_t nEnd = n;
  if (nEnd < soLine.size() && (soLine[nEnd] == '+' || soLine[nEnd] == '-')) ++nEnd;
  const size_t nDigits = nEnd;
  while (nEnd < soLine.size() && isdigit(static_cast<unsigned char>(soLine[nEnd]))) ++nEnd;
  // At least one digit must follow the optional sign, so "-" or "PID" gives false. For "  4711
  // root ..." the span handed on is "4711".
  if (nEnd == nDigits) return false;
  return bIsNumericLongMaybeWithWhitespace(RWCString(soLine.substr(n, nEnd - n).c_str()), lValue);
}

// Closes the pipe on every return path out of the reading blocks. close() clears the pointer so
// that the destructor never calls pclose twice.
class pipeCloser {
 public:
  explicit pipeCloser(FILE* pPipe) : pPipe_(pPipe) {}
  ~pipeCloser() { close(); }
  void close() {
    if (pPipe_) pclose(pPipe_);
    pPipe_ = nullptr;
  }
  pipeCloser(const pipeCloser&) = delete;
  pipeCloser& operator=(const pipeCloser&) = delete;

 private:
  FILE* pPipe_;
};

}  // namespace

// Tries three readings in turn: a plain int, then a digits-only long too big for int, then a
// number with a unit suffix.
bool bConvertTopMemoryField(const RWCString& soWord, long& lKB) {
  // A plain number of kilobytes (it may exceed the range of int).
  int nKB = 0;
  if (bIsNumericAndConvert(soWord, nKB)) {
    lKB = nKB;
    return true;
  }
  long lWhole = 0;
  // The extra checks demand a leading digit and no blank, tab, newline or carriage return
  // anywhere, so only a bare digit string takes this path.
  if (soWord.length() > 0 && isdigit(static_cast<unsigned char>(soWord.data()[0])) &&
      bIsNumericLongMaybeWithWhitespace(soWord, lWhole) && soWord.first(' ') == -1 &&
      soWord.first('\t') == -1 && soWord.first('\n') == -1 && soWord.first('\r') == -1) {
    lKB = lWhole;
    return true;
  }

  // Lowercased, so "512M" and "512m" are read alike.
  std::string soVirt(soWord.data(), soWord.length());
  for (char& c : soVirt) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));

  double dFactor = 0.0;
  // The units are powers of 1000 kilobytes: "512m" gives 512 × 1000 = 512000 KB, "1.5g" gives
  // 1500000 KB and "20.0t" gives 20000000000 KB.
  if (bEndsWith(soVirt, "m+")) {
    soVirt.resize(soVirt.size() - 2);
    dFactor = 1000.0;
  } else if (bEndsWith(soVirt, "m")) {
    soVirt.resize(soVirt.size() - 1);
    dFactor = 1000.0;
  } else if (bEndsWith(soVirt, "g")) {
    soVirt.resize(soVirt.size() - 1);
    dFactor = 1000000.0;
  } else if (bEndsWith(soVirt, "t")) {
    soVirt.resize(soVirt.size() - 1);
    dFactor = 1000000000.0;
  } else {
    // Any other suffix is refused, and so is a bare number that failed both numeric readings
    // above.
    return false;
  }
  float fAmount = 0.0f;
  if (!bIsNumericFloat(RWCString(soVirt.c_str()), fAmount) || fAmount < 0.0f) return false;
  // The amount times the unit in single precision, the fraction dropped.
  const float fKB = fAmount * static_cast<float>(dFactor);
  // Written as a negated comparison so that a NaN product is refused too, along with amounts too
  // large for the cast to long.
  if (!(fKB < 9.0e18f)) return false;
  lKB = static_cast<long>(fKB);
  return true;
}

// The PS readings go through here from both printMemory and printMemoryFromProcessStatus. It
// computes the change since the previous PS reading and adds this report's exclusion to the
// running total before the per-read figures use that total.
void reportPSMemory(const RWCString& soLabel, const RWCString& soWhatToExclude, long lPSKB,
                    std::ostream& out) {
  const long lDiff = lPSKB - nLastPSMemoryKB;
  long lExcludedNow = 0;
  if (soWhatToExclude == "total")
    lExcludedNow = lPSKB;
  else if (soWhatToExclude == "diff")
    lExcludedNow = lDiff;

  nMemoryToExcludeKB += lExcludedNow;
  // A read count of 0 is stored back as 1. This avoids dividing by zero, and later reports then
  // see 1 as well.
  if (nNumberOfReadsDebug == 0) nNumberOfReadsDebug = 1;
  const long long llReads = nNumberOfReadsDebug;
  // Scaled by 1000 before the integer division. For example, a diff of 2000 KB over 4 reads gives
  // 500000.
  const long long llDiffPerRead = static_cast<long long>(lDiff) * 1000 / llReads;
  // From the size it subtracts everything excluded so far and twice the sum of read lengths. With
  // 10000 KB, 2000 KB excluded, lengths summing to 1000 and 10 reads, this gives (8000000 − 2000)
  // / 10 = 799800.
  const long long llExcessPerRead =
      ((static_cast<long long>(lPSKB) - nMemoryToExcludeKB) * 1000 -
       2 * static_cast<long long>(lSumOfReadLengths)) /
      llReads;
  const long long llAverageLength = static_cast<long long>(lSumOfReadLengths) / llReads;

  out << soFormat(
      "%s %s PS memory = %s KB, diff = %s KB diff/read = %lld excess memory per read: %lld "
      "number of reads: %s sum of read lengths: %s avg read length: %lld excluding %s KB "
      "additional excluded memory %s KB\n",
      soLabel.data(), soWhatToExclude.data(), soAddCommas(lPSKB).data(),
      soAddCommas(lDiff).data(), llDiffPerRead, llExcessPerRead,
      soAddCommas(nNumberOfReadsDebug).data(), soAddCommas(lSumOfReadLengths).data(),
      llAverageLength, soAddCommas(nMemoryToExcludeKB).data(), soAddCommas(lExcludedNow).data());
  // Kept so that the next report's diff is measured from this reading.
  nLastPSMemoryKB = lPSKB;
}

namespace {

// Runs before anything is written, so a bad mode throws without producing a partial report.
void checkWhatToExclude(const RWCString& soWhatToExclude) {
  if (soWhatToExclude != "total" && soWhatToExclude != "diff" && soWhatToExclude != "nothing") {
    RWCString soMessage =
        RWCString("soWhatToExclude must be total, diff, or nothing but is ") + soWhatToExclude + "\n";
    throw InputDataError(soMessage.data());
  }
}

// The virtual size of this process in kilobytes, as ps shows it (VSZ).
bool bVirtualSizeOfThisProcess(long& lKB) {
  // The first field of statm is the process's total size in pages.
  FILE* pStatm = fopen("/proc/self/statm", "r");
  if (!pStatm) return false;
  long lPages = 0;
  const bool bRead = fscanf(pStatm, "%ld", &lPages) == 1 && lPages >= 0;
  fclose(pStatm);
  const long lPageSize = sysconf(_SC_PAGESIZE);
  if (!bRead || lPageSize <= 0) return false;
  // Pages times kilobytes per page: 25000 pages of 4096 bytes give 25000 × 4 = 100000 KB.
  lKB = lPages * (lPageSize / 1024);
  return true;
}

}  // namespace

void printMemoryFromProcessStatus(const RWCString& soLabel, const RWCString& soWhatToExclude) {
  checkWhatToExclude(soWhatToExclude);
  long lKB = 0;
  // Any system other than Linux, or a statm that cannot be read, falls back to running top and ps.
  if (soOperatingSystemName() != "linux" || !bVirtualSizeOfThisProcess(lKB)) {
    printMemory(soLabel, soWhatToExclude);
    return;
  }
  std::ostream& out = runOutput();
  // Both records end up holding the same reading, because reportPSMemory sets nLastPSMemoryKB.
  nLastMemoryKB = lKB;
  reportPSMemory(soLabel, soWhatToExclude, lKB, out);
  out << "------------------------------\n" << std::flush;
}

void printMemory(const RWCString& soLabel, const RWCString& soWhatToExclude) {
  checkWhatToExclude(soWhatToExclude);

  std::ostream& out = runOutput();
  const long lPid = static_cast<long>(getpid());
  const std::string soSystem = soOperatingSystemName();

  std::string soCommand;
  // nVirtPos is the index of the size word among the whitespace-split words of the process's row,
  // and it differs for each system's top.
  size_t nVirtPos = 0;
  if (soSystem == "darwin") {
    soCommand = "top -l 1 -pid " + std::to_string(lPid);
    nVirtPos = 12;
  } else if (soSystem == "linux") {
    soCommand = "top -b -n 1 -p " + std::to_string(lPid);
    nVirtPos = 4;
  } else if (soSystem == "sunos") {
    soCommand = "top -b -Uvexlar";
    nVirtPos = 5;
  } else {
    out << "unrecognized operating system: " << soSystem << "\n" << std::flush;
    return;
  }

  std::string soProcessLine;
  {
    // top's error output is discarded so that only its listing is parsed.
    FILE* pTop = popen((soCommand + " 2>/dev/null").c_str(), "r");
    if (pTop == nullptr) {
      out << "command " << soCommand << " failed. " << soGetErrno() << "\n" << std::flush;
      return;
    }
    pipeCloser closer(pTop);

    std::string soLine;
    bool bHeader = false;
    // Lines are skipped until the column header, which is recognised by containing both "PID" and
    // "USER".
    while (bReadWholeLine(pTop, soLine)) {
      if (soLine.find("PID") != std::string::npos && soLine.find("USER") != std::string::npos) {
        bHeader = true;
        break;
      }
    }

    bool bFound = false;
    // This sunos command is not limited to one process, so rows are scanned for one that starts
    // with this pid. Blank rows are skipped, and the first row that does not start with an integer
    // ends the search.
    if (bHeader && soSystem == "sunos") {
      while (bReadWholeLine(pTop, soLine)) {
        if (aWordsOf(soLine).empty()) continue;
        long lLinePid = 0;
        if (!bLeadingInteger(soLine, lLinePid)) break;
        if (lLinePid == lPid) {
          bFound = true;
          break;
        }
      }
    } else if (bHeader) {
      // The other commands list only this pid, so the row right after the header is taken.
      bFound = bReadWholeLine(pTop, soLine);
    }
    if (!bFound) {
      out << "top didn't return this process so can't find memory\n" << std::flush;
      return;
    }
    soProcessLine = soLine;
  }

  const std::vector<std::string> aWords = aWordsOf(soProcessLine);
  // A row with too few words gives an empty word, which fails the conversion and is reported.
  const std::string soVirt = nVirtPos < aWords.size() ? aWords[nVirtPos] : std::string();
  long lCurrentKB = 0;
  if (!bConvertTopMemoryField(RWCString(soVirt.c_str()), lCurrentKB)) {
    out << "couldn't convert memory field " << soVirt << "\n" << std::flush;
    return;
  }
  nLastMemoryKB = lCurrentKB;

  if (soSystem == "linux") {
    // grep's output can include lines where the pid appears in some other column, so only a line
    // whose second word is the pid is used. The fifth word of ps aux is VSZ, in kilobytes.
    const std::string soPsCommand = "ps aux | grep " + std::to_string(lPid);
    FILE* pPs = popen(soPsCommand.c_str(), "r");
    if (pPs == nullptr) {
      out << "command " << soPsCommand << " failed. " << soGetErrno() << "\n" << std::flush;
      return;
    }
    pipeCloser closer(pPs);
    std::string soLine;
    const std::string soPid = std::to_string(lPid);
    while (bReadWholeLine(pPs, soLine)) {
      const std::vector<std::string> aPsWords = aWordsOf(soLine);
      if (aPsWords.size() < 2 || aPsWords[1] != soPid) continue;
      if (aPsWords.size() < 5) continue;
      long lPSKB = 0;
      const RWCString soSize(aPsWords[4].c_str());
      if (!bIsNumericLongMaybeWithWhitespace(soSize, lPSKB)) {
        out << "error converting " << aPsWords[4] << "\n" << std::flush;
        return;
      }
      reportPSMemory(soLabel, soWhatToExclude, lPSKB, out);
      // Only the first matching line is reported. When none matches, no PS line is written, but
      // the separator still is.
      break;
    }
  }

  out << "------------------------------\n" << std::flush;
}
