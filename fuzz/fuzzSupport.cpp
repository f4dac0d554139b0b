/*
 * Gives every fuzz target, once per process, a private project directory under /dev/shm, TMPDIR or
 * /tmp, plus the program's base tables, parameters, tag types and phd services. fuzzSetUpProgram
 * calls fuzzSetUpProject first, and the path and file helpers depend on the directory it records.
 * aSketchPhdBlocks reads phd-like input leniently, and soAceFileForPhdData turns the sketches into
 * an ace file naming that data. checkPhdBallReadsBack converts a written ball to FASTA and FASTQ
 * and aborts if the conversion refuses it.
 */
#include "fuzzSupport.h"

#include <dirent.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "assembly.h"
#include "baseTables.h"
#include "modelServices.h"
#include "phdBall2Fasta.h"
#include "phdReaderState.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "tagTypes.h"
#include "toolkitHooks.h"

namespace {

// A function-local static; while empty it means no project exists yet, which both the once-guard
// and removeProject rely on.
std::string& soProjectDirectory() {
  static std::string so;
  return so;
}

// nftw callback: a nonzero result from remove stops the walk.
int removeEntry(const char* szPath, const struct stat*, int, struct FTW*) { return remove(szPath); }

void removeProject() {
  // FTW_DEPTH visits a directory's entries before the directory itself, so remove can delete it
  // once emptied; FTW_PHYS removes symlinks without following them.
  if (!soProjectDirectory().empty()) nftw(soProjectDirectory().c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// Installed as the end-of-process hook: the throw unwinds to runFuzzReader, which catches
// fuzzEndOfProcess, so only the input ends.
void endInputInsteadOfProcess(int nStatus) { throw fuzzEndOfProcess{nStatus}; }

// A target that ends with a finding leaves its project ("sorvelFuzz.<pid>.")
// behind: the next target removes those whose process has ended.
void removeProjectsOfEndedTargets(const std::string& soBase) {
  DIR* pDir = opendir(soBase.c_str());
  if (!pDir) return;
  std::vector<std::string> aEnded;
  while (struct dirent* pEntry = readdir(pDir)) {
    long nPid = 0;
    char cDot = 0;
    // The %c must read a dot, so "sorvelFuzz.4242.ab12Cd" gives pid 4242 and is taken. kill with
    // signal 0 failing with ESRCH means no such process; EPERM, a live process of another user,
    // keeps the directory.
    if (std::sscanf(pEntry->d_name, "sorvelFuzz.%ld%c", &nPid, &cDot) == 2 && cDot == '.' && nPid > 0 &&
        kill(pid_t(nPid), 0) != 0 && errno == ESRCH)
      aEnded.push_back(soBase + "/" + pEntry->d_name);
  }
  closedir(pDir);
  // Removal waits until the directory stream is closed.
  for (const std::string& so : aEnded) nftw(so.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string soLowerLetters(const std::string& so) {
  std::string soOut;
  // Letters are lowered and every other byte becomes 'n': "AC-t" gives "acnt".
  for (char c : so) soOut += std::isalpha((unsigned char)c) ? (char)std::tolower((unsigned char)c) : 'n';
  return soOut;
}

bool bWordCharacters(const std::string& so) {
  // Rejects an empty name and any name with a space or control character.
  if (so.empty()) return false;
  for (char c : so)
    if (!std::isgraph((unsigned char)c)) return false;
  return true;
}

}  // namespace

void fuzzSetUpProject() {
  if (!soProjectDirectory().empty()) return;
  // in memory when the machine has a place for it: every input writes files
  const char* szTmp = std::getenv("TMPDIR");
  // /dev/shm is used only when it is writable and searchable.
  const std::string soBase = access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm"
                             : szTmp && *szTmp                    ? szTmp
                                                                  : "/tmp";
  removeProjectsOfEndedTargets(soBase);
  // The pid in the name lets a later run judge whether this process has ended.
  std::string soTemplate = soBase + "/sorvelFuzz." + std::to_string((long)getpid()) + ".XXXXXX";
  if (!mkdtemp(&soTemplate[0])) std::abort();
  soProjectDirectory() = soTemplate;
  // atexit runs only on a normal exit, so a target that aborts leaves its project for
  // removeProjectsOfEndedTargets.
  std::atexit(removeProject);
  for (const char* szDir : {"edit_dir", "phd_dir", "phdball_dir", "chromat_dir", "home"})
    if (mkdir((soTemplate + "/" + szDir).c_str(), 0700) != 0) std::abort();
  // The readers find the project's directories through the settings and
  // services set below, never through the current directory, which stays
  // the fuzzer's (its corpus and findings may be named relative to it).
  setenv("HOME", (soTemplate + "/home").c_str(), 1);
  setenv("SORVEL_HOME", (soTemplate + "/home").c_str(), 1);
  unsetenv("SORVEL_PARAMETERS");
  getToolkitHooks().pfnEndProcess = endInputInsteadOfProcess;
}

void fuzzSetUpProgram() {
  static bool bDone = false;
  if (bDone) return;
  bDone = true;
  fuzzSetUpProject();
  setComplementBaseTable();
  setNumberFromBaseTable();
  setNotACGTTable();
  setErrorRateFromQuality();
  // Static, so the pointer stored in pCurrentResources_ stays valid for the whole process.
  static sorvelResources record;
  // The fallback table ends at its first null entry.
  for (int i = 0; aszFallbackSorvelResources[i]; ++i)
    sorvelResources::parseResourceLine(&record, RWCString(aszFallbackSorvelResources[i]), true, false);
  // peak positions are read whether or not a chromatogram is there
  record.soStoreTracePeakPositions_ = "always";
  record.filPhdBallDirectory_ = (soProjectDirectory() + "/phdball_dir").c_str();
  sorvelResources::pCurrentResources_ = &record;
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  sorvelParameters* pCP = new sorvelParameters(&record);
  // Tag types are saved before postProcessingAfterTagTypes is called.
  saveTagTypes(&record);
  pCP->postProcessingAfterTagTypes();
  pCP->pOutput_ = stderr;
  pCP->bDumpCoreIfBoundsError_ = false;
  // the ace files the targets write take their TIME: from the phd data
  // as far as a sketch sees it
  pCP->bAllowTimestampMismatch_ = true;
  installPhdReaderServices();
  // The lambdas capture nothing; each call rebuilds the path from the recorded project directory.
  getModelServices().pfnGetPhdDirectory = [] { return RWCString((soProjectDirectory() + "/phd_dir").c_str()); };
  getModelServices().pfnGetChromatDirectory = [] {
    return RWCString((soProjectDirectory() + "/chromat_dir").c_str());
  };
}

// An empty argument gives edit_dir with a trailing slash; "../phd_dir" reaches its sibling.
std::string soFuzzPath(const std::string& soRelative) { return soProjectDirectory() + "/edit_dir/" + soRelative; }

void writeFuzzFile(const std::string& soRelative, const std::string& soText) {
  FILE* pFile = std::fopen(soFuzzPath(soRelative).c_str(), "w");
  if (!pFile) std::abort();
  // An empty text still creates an empty file; only a nonempty write is checked.
  if (!soText.empty() && std::fwrite(soText.data(), 1, soText.size(), pFile) != soText.size()) std::abort();
  if (std::fclose(pFile) != 0) std::abort();
}

std::string soWriteFuzzInput(const std::string& soRelative, const uint8_t* pData, size_t nSize) {
  // The string is built with an explicit length, so NUL bytes in the input are kept.
  writeFuzzFile(soRelative, std::string(reinterpret_cast<const char*>(pData), nSize));
  return soFuzzPath(soRelative);
}

void setFuzzUsePhdFiles(bool bUse) { sorvelParameters::pGlobalSorvelParameters_->bUsePhdFiles_ = bUse; }

std::vector<fuzzPhdSketch> aSketchPhdBlocks(const uint8_t* pData, size_t nSize, size_t nMaxBlocks) {
  std::vector<fuzzPhdSketch> aBlocks;
  std::set<std::string> aNames;
  std::istringstream is(std::string(reinterpret_cast<const char*>(pData), nSize));
  std::string soLine;
  bool bInDna = false;
  fuzzPhdSketch* pBlock = nullptr;
  while (std::getline(is, soLine)) {
    if (soLine.compare(0, 14, "BEGIN_SEQUENCE") == 0) {
      bInDna = false;
      pBlock = nullptr;
      std::istringstream words(soLine.substr(14));
      fuzzPhdSketch block;
      std::string soVersion;
      words >> block.soName >> soVersion;
      // A bad, repeated or surplus block leaves pBlock null, so its lines are skipped until the
      // next BEGIN_SEQUENCE.
      if (!bWordCharacters(block.soName) || aNames.count(block.soName) || aBlocks.size() >= nMaxBlocks) continue;
      // Clamped to 1..999: "5000" gives 999, and a non-number gives atoi's 0, then 1.
      if (!soVersion.empty()) block.nVersion = std::max(1, std::min(999, std::atoi(soVersion.c_str())));
      aNames.insert(block.soName);
      aBlocks.push_back(block);
      // Points into the vector; it is reset before every push_back, so a reallocation never leaves
      // it stale.
      pBlock = &aBlocks.back();
    } else if (!pBlock) {
      continue;
    } else if (soLine.compare(0, 5, "TIME:") == 0) {
      pBlock->soTime = soLine.substr(5);
    } else if (soLine.compare(0, 9, "BEGIN_DNA") == 0) {
      bInDna = true;
    } else if (soLine.compare(0, 7, "END_DNA") == 0) {
      bInDna = false;
    } else if (bInDna && !soLine.empty()) {
      // Only the first character of each DNA line counts: "a 15 120" adds 'a'.
      pBlock->soBases += soLine[0];
    }
  }
  return aBlocks;
}

std::string soAceFileForPhdData(const std::vector<fuzzPhdSketch>& aReads, bool bComplemented, bool bPhdFiles,
                                const std::string& soPhdBall) {
  // At least 1, so that reads with no bases still get a one-base consensus.
  size_t nLength = 1;
  for (const fuzzPhdSketch& r : aReads) nLength = std::max(nLength, r.soBases.size());
  std::ostringstream os;
  os << "AS 1 " << aReads.size() << "\n\nCO Contig1 " << nLength << " " << aReads.size() << " 0 U\n"
     << std::string(nLength, 'n') << "\n\nBQ\n";
  // One quality of 20 per consensus base.
  for (size_t n = 0; n < nLength; ++n) os << " 20";
  os << "\n\n";
  for (const fuzzPhdSketch& r : aReads) os << "AF " << r.soName << (bComplemented ? " C 1\n" : " U 1\n");
  os << "\n";
  for (const fuzzPhdSketch& r : aReads) {
    std::string soBases = soLowerLetters(r.soBases);
    if (soBases.empty()) soBases = "n";
    // the phd data gives the bases in the direction of sequencing
    if (bComplemented) {
      std::string soTop;
      // Reverse complement: "acg" becomes "cgt".
      for (auto it = soBases.rbegin(); it != soBases.rend(); ++it) soTop += cComplementBase(*it);
      soBases = soTop;
    }
    std::istringstream timeWords(r.soTime);
    std::string soWord, soTime;
    int nWords = 0;
    while (timeWords >> soWord) soTime += (nWords++ ? " " : "") + soWord;
    // Runs of whitespace collapse to single spaces; a TIME with fewer than five words gets the
    // fixed default instead.
    if (nWords < 5) soTime = "Thu Mar 19 18:38:28 2008";
    os << "RD " << r.soName << " " << soBases.size() << " 0 0\n" << soBases << "\n\nQA 1 " << soBases.size()
       << " 1 " << soBases.size() << "\nDS CHROMAT_FILE: " << r.soName;
    if (bPhdFiles)
      os << " PHD_FILE: " << r.soName << ".phd." << r.nVersion;
    else
      os << " VERSION: " << r.nVersion;
    os << " TIME: " << soTime << "\n\n";
  }
  // The WA item is written only when a ball path is given.
  if (!soPhdBall.empty()) os << "WA{\nphdBall fuzz 080101:000000\n" << soPhdBall << "\n}\n\n";
  return os.str();
}

std::string soFileOfTestData(const std::string& soName) {
  // An absent file yields an empty string.
  std::ifstream in(std::string(SORVEL_FUZZ_TEST_DATA) + "/" + soName, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void loadFuzzAssembly(const std::string& soRelative) {
  // Constructing the Assembly does the load, and it is destroyed at the end of scope, so each call
  // loads afresh.
  Assembly assembly(soFuzzPath(soRelative).c_str(), false, true);
}

void checkPhdBallReadsBack(const std::string& soBall) {
  std::ifstream in(soBall, std::ios::binary);
  if (!in) return;
  std::ostringstream ss;
  ss << in.rdbuf();
  // Only a file holding BEGIN_SEQUENCE is converted.
  if (ss.str().find("BEGIN_SEQUENCE") == std::string::npos) return;
  try {
    phdBall2Fasta(FileName(soBall.c_str()), FileName(soFuzzPath("readBack.fasta").c_str()),
                  FileName(soFuzzPath("readBack.fastq").c_str()))
        .doIt();
  } catch (const ExceptionBase& e) {
    fprintf(stderr, "the phd ball %s that a conversion wrote does not read back: %s\n", soBall.c_str(),
            e.szGetMessage());
    // Aborts after the message so that the fuzzer records the finding.
    abort();
  }
}
