/*
 * Adds flowcell lines from an input file to a control file shared between runs, checking each line
 * against the file system first. addFlowcells drives the sequence. openAndLockControlFile takes an
 * exclusive flock, and readControlFile collects the flowcell names already listed into a sorted
 * vector. Each input line then passes the check methods in turn and is appended with the date and
 * time by writeToControlFile. Finally unlockAndCloseControlFile flushes, syncs and releases the
 * file. The steps share the descriptor, the stdio stream over it, and two flags recording whether
 * this run created the file and whether it appended, so a failed run removes only an empty file it
 * made itself.
 */
#include "nextOmbryPipeline.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

#include "bIsNumeric.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "bReadLongLine.h"
#include "conversionFiles.h"
#include "getNextToken.h"
#include "soGetDateTime.h"
#include "soGetErrno.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "nextOmbryPipeline.cpp";

// Splits a line into its whitespace-delimited words, copying each out by its inclusive start and
// end indexes. Resuming one past each end walks the whole line.
void getWords(const RWCString& soLine, std::vector<RWCString>& aWords) {
  aWords.clear();
  int nStart = 0, nTokenStart = 0, nTokenEnd = 0;
  bool bEnd = false;
  while (true) {
    getNextToken(soLine.data(), nStart, nTokenStart, nTokenEnd, bEnd);
    if (bEnd) return;
    aWords.emplace_back(soLine.data() + nTokenStart, static_cast<size_t>(nTokenEnd - nTokenStart + 1));
    nStart = nTokenEnd + 1;
  }
}

// "mkdir -p": every missing directory of the path; 0, or the error number.
int nMakeDirectoryWithParents(const std::string& sPath) {
  if (sPath.empty()) return ENOENT;
  // Each prefix ending before a '/' is made in turn, then the whole path: "a/b/c" tries "a", "a/b"
  // and "a/b/c". A prefix that already exists (EEXIST) is passed over. Starting n at 1 means a
  // leading '/' never yields an empty name.
  for (size_t n = 1; n <= sPath.size(); ++n) {
    if (n < sPath.size() && sPath[n] != '/') continue;
    const std::string sPart = sPath.substr(0, n);
    if (mkdir(sPart.c_str(), 0777) != 0 && errno != EEXIST) return errno;
  }
  // EEXIST also arises when the last name is an ordinary file, so the end is checked to be a
  // directory, with ENOTDIR otherwise.
  struct stat st;
  if (stat(sPath.c_str(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// Lists a directory's entry names; false when it cannot be opened.
bool bListDirectory(const std::string& sDirectory, std::vector<std::string>* pNames) {
  // With pNames null this only tests that the directory opens. The names include "." and ".." as
  // readdir returns them.
  DIR* pDir = opendir(sDirectory.c_str());
  if (!pDir) return false;
  while (const dirent* pEntry = readdir(pDir))
    if (pNames) pNames->push_back(pEntry->d_name);
  closedir(pDir);
  return true;
}

}  // namespace

// The vector of known flowcells starts with room for 64.
nextOmbryPipeline::nextOmbryPipeline(const RWCString& soControlFile, const RWCString& soSecondName)
    : soControlFile_(soControlFile),
      soSecondName_(soSecondName),
      aFlowcellsAlreadyInControlFile_(64, "aFlowcellsAlreadyInControlFile_") {}

nextOmbryPipeline::~nextOmbryPipeline() {
  // fclose also closes the descriptor under the stream, so close is called only when no stream was
  // made. Either way the flock goes with the last descriptor.
  if (pControlFile_)
    fclose(pControlFile_);
  else if (nControlFileDescriptor_ >= 0)
    close(nControlFileDescriptor_);
}

void nextOmbryPipeline::openAndLockControlFile() {
  while (true) {
    bCreatedControlFile_ = false;
    // An existing file is opened first. Only a missing one is created, with O_EXCL, and losing
    // that race to another run (EEXIST) starts over with a plain open.
    nControlFileDescriptor_ = open(soControlFile_.data(), O_RDWR);
    if (nControlFileDescriptor_ < 0 && errno == ENOENT) {
      nControlFileDescriptor_ = open(soControlFile_.data(), O_RDWR | O_CREAT | O_EXCL, 0666);
      if (nControlFileDescriptor_ < 0 && errno == EEXIST) continue;  // another run made it first
      // This flag records that this run made the file, which limits what
      // removeControlFileMadeByThisRun may unlink.
      bCreatedControlFile_ = nControlFileDescriptor_ >= 0;
    }
    if (nControlFileDescriptor_ < 0) throw InputDataError(soCouldNotOpenFile(soControlFile_, szSource, __LINE__));
    // A nonblocking lock is tried once, then up to three more times a second apart. If the file is
    // still held, the process ends with status 1 through _exit, which skips destructors and atexit
    // handlers.
    bool bLocked = flock(nControlFileDescriptor_, LOCK_EX | LOCK_NB) == 0;
    for (int nTry = 0; !bLocked && nTry < 3; ++nTry) {
      std::cerr << "failed to get lock-=will try 3 times" << std::endl;
      sleep(1);
      bLocked = flock(nControlFileDescriptor_, LOCK_EX | LOCK_NB) == 0;
    }
    if (!bLocked) {
      std::cerr << "giving up" << std::endl;
      fflush(stdout);
      _exit(1);
    }
    // A run that made the control file and then failed removes it again
    // (under the lock): the file locked here must still be the one of that
    // name, else open the name again.
    struct stat stLocked, stNamed;
    if (fstat(nControlFileDescriptor_, &stLocked) == 0 &&
        (stat(soControlFile_.data(), &stNamed) != 0
             ? errno == ENOENT
             : stLocked.st_dev != stNamed.st_dev || stLocked.st_ino != stNamed.st_ino)) {
      close(nControlFileDescriptor_);
      nControlFileDescriptor_ = -1;
      continue;
    }
    break;
  }
  // The stream is opened over the locked descriptor in "r+" mode, for reading the listed lines and
  // appending new ones.
  pControlFile_ = fdopen(nControlFileDescriptor_, "r+");
  if (!pControlFile_) throw InputDataError(soCouldNotOpenFile(soControlFile_, szSource, __LINE__));
}

void nextOmbryPipeline::removeControlFileMadeByThisRun() {
  // Unlinks the file only when this run created it, wrote nothing to it, still holds it, and it is
  // empty.
  if (!bCreatedControlFile_ || bAppendedToControlFile_ || nControlFileDescriptor_ < 0) return;
  struct stat st;
  if (fstat(nControlFileDescriptor_, &st) == 0 && st.st_size == 0) unlink(soControlFile_.data());
}

void nextOmbryPipeline::readControlFile() {
  // Starts from an empty list and the file's beginning, so a second call does not collect names
  // twice.
  aFlowcellsAlreadyInControlFile_ = vekValOrderedVectorOfRWCString(64, "aFlowcellsAlreadyInControlFile_");
  rewind(pControlFile_);
  RWCString soLine;
  std::vector<RWCString> aWords;
  while (true) {
    // A false return from bReadLongLine is a read error; a null line marks the end of the file.
    if (!bReadLongLine(soLine, pControlFile_))
      throw InputDataError("error reading " + soControlFile_ + " " + soGetErrno());
    if (soLine.isNull()) break;
    if (soLine[0] == '#') continue;
    getWords(soLine, aWords);
    // Only lines whose second word is "Flowcell" add a name, taken from the third word. Comment
    // lines and shorter lines add nothing.
    if (aWords.size() >= 3 && aWords[1] == "Flowcell") aFlowcellsAlreadyInControlFile_.append(aWords[2]);
  }
  // Sorting lets addFlowcells look names up with nFindIndexOfMatchOrPredecessor.
  aFlowcellsAlreadyInControlFile_.resort();
}

void nextOmbryPipeline::writeToControlFile(const RWCString& soLine) {
  // An "r+" stream must be repositioned between reading and writing, and reads leave the position
  // short of the end, so each line seeks to the end first.
  if (fseek(pControlFile_, 0, SEEK_END) != 0)
    throw InputDataError("couldn't seek to end of control file" + soSourcePlace(szSource, __LINE__));
  // The flag is set before the write, so even a partly written line keeps the file from removal.
  bAppendedToControlFile_ = true;
  if (fputs(soLine.data(), pControlFile_) == EOF)
    throw SysRequestFailed("could not write control file " + soControlFile_ + " due to error " + soGetErrno());
}

void nextOmbryPipeline::unlockAndCloseControlFile() {
  if (!pControlFile_) return;
  // Data is flushed and synced before the lock is released, so the run that takes the lock next
  // reads every line.
  if (fflush(pControlFile_) != 0 || fsync(nControlFileDescriptor_) != 0)
    throw SysRequestFailed("could not write control file " + soControlFile_ + " due to error " + soGetErrno());
  if (flock(nControlFileDescriptor_, LOCK_UN) != 0)
    std::cerr << "failed to unlock control file " << soControlFile_ << " " << strerror(errno) << std::endl;
  // The members are cleared before fclose, so the destructor closes nothing a second time, even
  // when fclose fails and throws.
  FILE* p = pControlFile_;
  pControlFile_ = nullptr;
  nControlFileDescriptor_ = -1;
  if (fclose(p) != 0)
    throw SysRequestFailed("could not close control file " + soControlFile_ + " due to error " + soGetErrno());
}

void nextOmbryPipeline::addFlowcells(FileName& filInputFile) {
  std::cerr << "in nextOmbryPipeline::addFlowcells" << std::endl;
  // The lock is held for the whole pass, so no other run can add the same flowcell in between.
  openAndLockControlFile();
  // a failed run leaves no control file it made
  try {
    readControlFile();

    conversionInput input;
    input.open(filInputFile, szSource, __LINE__);
    RWCString soLine;
    std::vector<RWCString> aWords;
    while (true) {
      if (!bReadLongLine(soLine, input.pFile()))
        throw InputDataError("error reading " + filInputFile + " " + soGetErrno());
      if (soLine.isNull()) break;
      if (soLine[0] == '#') continue;
      RWCString soShown(soLine);
      soShown.stripTrailingWhitespaceFast();
      getWords(soLine, aWords);
      // The words are padded to nine, so a short line gives empty words instead of indexing past
      // the vector. An empty field then fails its check; for example, empty lanes give "no lanes".
      aWords.resize(std::max<size_t>(aWords.size(), 9));
      // The word layout is: Flowcell, name, lanes, image directory, run directory, first read
      // length, reference, tiles per lane.
      if (aWords[0] != "Flowcell") {
        std::cerr << "line doesn't start with Flowcell:\n" << soShown << std::endl;
        continue;
      }
      const RWCString& soFlowcell = aWords[1];
      // A name already listed, found in the sorted list, is skipped with a message.
      const int nFound = aFlowcellsAlreadyInControlFile_.nFindIndexOfMatchOrPredecessor(soFlowcell);
      if (nFound != -1 && aFlowcellsAlreadyInControlFile_[nFound] == soFlowcell) {
        std::cerr << "control file already contains flowcell " << soFlowcell << " so not adding line " << soShown
                  << std::endl;
        continue;
      }
      FileName filImageDirectory(aWords[3]);
      // The checks run in this order, and each failure skips only this line. The run directory is
      // made before the last three checks, so it can exist even for a line those checks reject.
      if (!bCheckImagesAndLanes(filImageDirectory, aWords[2])) continue;
      if (!bCreateRunDirectory(FileName(aWords[4]))) continue;
      if (!bCheckFirstReadLength(aWords[5])) continue;
      if (!bCheckCrefFile(FileName(aWords[6]))) continue;
      if (!bCheckTilesPerLane(aWords[7])) continue;

      // The written line uses the image directory as bCheckImagesAndLanes left it, ending in '/'.
      const RWCString soControlLine = soGetDateTime(2) + " Flowcell " + soFlowcell + " " + aWords[2] + " " +
                                      filImageDirectory + " " + aWords[4] + " " + aWords[5] + " " + aWords[6] + " " +
                                      aWords[7] + "\n";
      writeToControlFile(soControlLine);
      std::cerr << "wrote line " << soControlLine;
      std::cerr.flush();
      // a flowcell named again further down is in the control file now
      aFlowcellsAlreadyInControlFile_.append(soFlowcell);
    }
    input.close();
  } catch (...) {
    // On any exception, an empty control file this run created is unlinked while still locked, and
    // the exception goes on. The destructor then closes the descriptor.
    removeControlFileMadeByThisRun();
    throw;
  }
  unlockAndCloseControlFile();
}

// Lanes are a comma list of single lanes and ranges. Each lane 1..8 sets bit n of uLanes, so
// "1,3-5" sets bits 1, 3, 4 and 5 and gives 58. Bit 0 is never set.
bool nextOmbryPipeline::bParseLanes(const RWCString& soLanes, unsigned& uLanes) {
  uLanes = 0;
  std::vector<std::string> aItems;
  {
    std::string s(soLanes.data(), static_cast<size_t>(soLanes.length()));
    size_t nStart = 0;
    // For example, "1,,3" parses as lane 1 alone, and an empty word gives no items and so fails
    // below.
    while (true) {
      const size_t nComma = s.find(',', nStart);
      const std::string sItem = s.substr(nStart, nComma == std::string::npos ? std::string::npos : nComma - nStart);
      if (sItem.empty()) break;  // an empty item ends the list
      aItems.push_back(sItem);
      if (nComma == std::string::npos) break;
      nStart = nComma + 1;
    }
  }
  for (const std::string& sItem : aItems) {
    const RWCString soItem(sItem.c_str());
    if (sItem.find('-') == std::string::npos) {
      int nLane = 0;
      if (!bIsNumericMaybeWithWhitespace(soItem, nLane)) {
        std::cerr << "digit " << soItem << " in " << soLanes << " is not numeric" << std::endl;
        return false;
      }
      if (nLane < 1 || nLane > 8) {
        std::cerr << "digit " << nLane << "must be between 1 and 8" << std::endl;
        return false;
      }
      uLanes |= 1u << nLane;
      continue;
    }
    const size_t nHyphen = sItem.find('-');
    const std::string sFirst = sItem.substr(0, nHyphen), sSecond = sItem.substr(nHyphen + 1);
    // A range needs exactly one hyphen with text on both sides, so "3-" and "1-2-3" are refused.
    if (sFirst.empty() || sSecond.empty() || sSecond.find('-') != std::string::npos) {
      std::cerr << "lanes format has a hyphen in it but is not \\d-\\d " << soLanes << std::endl;
      return false;
    }
    int nFirst = 0, nSecond = 0;
    if (!bIsNumericMaybeWithWhitespace(RWCString(sFirst.c_str()), nFirst)) {
      std::cerr << "first digit in " << soLanes << " is not numeric" << std::endl;
      return false;
    }
    if (!bIsNumericMaybeWithWhitespace(RWCString(sSecond.c_str()), nSecond)) {
      std::cerr << "second digit in " << soLanes << " is not numeric" << std::endl;
      return false;
    }
    // A range must be ascending or a single lane: "3-3" is lane 3, and "5-3" is refused.
    if (nFirst < 1 || nSecond < nFirst || nSecond > 8) {
      std::cerr << "digit in " << soLanes << " must be in order between 1 and 8" << std::endl;
      return false;
    }
    for (int n = nFirst; n <= nSecond; ++n) uLanes |= 1u << n;
  }
  if (uLanes == 0) {
    std::cerr << "no lanes in lanes word \"" << soLanes << "\"" << std::endl;
    return false;
  }
  return true;
}

// The lanes are parsed first. Then the caller's image directory name gets a trailing '/' in place,
// and each chosen lane's directory is that name plus L and three digits, e.g. L003.
bool nextOmbryPipeline::bCheckImagesAndLanes(FileName& filImageDirectory, const RWCString& soLanes) {
  unsigned uLanes = 0;
  if (!bParseLanes(soLanes, uLanes)) return false;
  if (!filImageDirectory.bEndsWith("/")) filImageDirectory.append("/");

  int nCyclesOfFirstLane = -1;
  for (int nLane = 1; nLane <= 8; ++nLane) {
    if (!(uLanes & (1u << nLane))) continue;
    char szLane[8];
    snprintf(szLane, sizeof(szLane), "L%03d", nLane);
    const std::string sLaneDirectory = std::string(filImageDirectory.data()) + szLane;
    std::vector<std::string> aEntries;
    if (!bListDirectory(sLaneDirectory, &aEntries)) {
      std::cerr << "couldn't open directory " << sLaneDirectory << std::endl;
      return false;
    }
    std::vector<int> aCycles;
    aCycles.reserve(200);
    for (const std::string& sEntry : aEntries) {
      // Only entries starting with 'C' count as cycles. Each must be C, a number and an optional
      // ".1", and must open as a directory; "." and ".." are passed over.
      if (sEntry.empty() || sEntry[0] != 'C') continue;
      RWCString soNumber(sEntry.c_str() + 1);
      soNumber.bEndsWithAndRemove(".1");
      int nCycle = 0;
      // Both number tests must accept the text.
      if (!bIsNumeric(soNumber) || !bIsNumericMaybeWithWhitespace(soNumber, nCycle)) {
        std::cerr << "subdirectory " << sEntry << " is not of form C29.1" << std::endl;
        return false;
      }
      const std::string sCycleDirectory = sLaneDirectory + "/" + sEntry;
      if (!bListDirectory(sCycleDirectory, nullptr)) {
        std::cerr << "couldn't open cycle directory " << sCycleDirectory << std::endl;
        return false;
      }
      aCycles.push_back(nCycle);
    }
    std::sort(aCycles.begin(), aCycles.end());
    // Gaps in the cycles and unequal cycle counts are only reported. C1.1, C2.1 and C4.1 give
    // "missing cycle 3", and the line is still accepted.
    for (size_t n = 1; n < aCycles.size(); ++n)
      if (aCycles[n] != aCycles[n - 1] + 1)
        std::cerr << "missing cycle " << aCycles[n - 1] + 1 << " in lane " << sLaneDirectory << std::endl;
    const int nCycles = static_cast<int>(aCycles.size());
    // The first chosen lane sets the cycle count that the other lanes are compared with.
    if (nCyclesOfFirstLane == -1)
      nCyclesOfFirstLane = nCycles;
    else if (nCycles != nCyclesOfFirstLane)
      std::cerr << "lane " << nLane << " has " << nCycles << " while earlier lanes have " << nCyclesOfFirstLane
                << " cycles " << std::endl;
  }
  return true;
}

bool nextOmbryPipeline::bCreateRunDirectory(const FileName& filRunDirectory) {
  // A name that already exists is accepted as it is. Otherwise the directory and its parents are
  // made, then their existence is confirmed.
  if (filRunDirectory.bFileByThisNameExists()) return true;
  const int nError = nMakeDirectoryWithParents(filRunDirectory.data());
  if (nError != 0) {
    std::cerr << "when creating run directory " << filRunDirectory << " error " << nError << " which means "
              << strerror(nError) << " when running ombryQuelp.  See xterm for details." << std::endl;
    return false;
  }
  if (!filRunDirectory.bFileByThisNameExists()) {
    std::cerr << "tried to create run directory " << filRunDirectory << " but was unsuccessful" << std::endl;
    return false;
  }
  return true;
}

bool nextOmbryPipeline::bCheckFirstReadLength(const RWCString& soLength) {
  int nLength = 0;
  if (!bIsNumericMaybeWithWhitespace(soLength, nLength)) {
    std::cerr << "first read length: " << soLength << " is not numeric" << std::endl;
    return false;
  }
  // Accepts lengths from 20 to 150 inclusive.
  if (nLength < 20 || nLength > 150) {
    std::cerr << "first read length, " << nLength << " is either too small or too large" << std::endl;
    return false;
  }
  return true;
}

bool nextOmbryPipeline::bCheckCrefFile(const FileName& filReference) {
  // Both the reference name plus ".cref" and the name plus ".trvx" must exist.
  const FileName filCref(filReference + ".cref"), filTrvx(filReference + ".trvx");
  if (filCref.bFileByThisNameExists() && filTrvx.bFileByThisNameExists()) return true;
  std::cerr << "cref file " << filCref << " does not exist or " << filTrvx << " does not exist" << std::endl;
  return false;
}

bool nextOmbryPipeline::bCheckTilesPerLane(const RWCString& soTiles) {
  int nTiles = 0;
  if (!bIsNumericMaybeWithWhitespace(soTiles, nTiles)) {
    std::cerr << "tiles per lane " << soTiles << " is not numeric" << std::endl;
    return false;
  }
  // Accepts 1 to 120 tiles per lane inclusive.
  if (nTiles < 1 || nTiles > 120) {
    std::cerr << "tiles per lane " << nTiles << " is either too large or too small" << std::endl;
    return false;
  }
  return true;
}
