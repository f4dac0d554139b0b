/*
 * Splits a path held as text at its last '/' and last '.' to give the directory, base name,
 * extension and numeric version, without touching the disk. The version helpers build on these
 * parts, and the lookup helpers scan a directory with opendir for entries named base, dot and
 * digits. The remaining members query stat, realpath or fopen.
 */
#include "filename.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "soGetErrno.h"
#include "vek_exception.h"

namespace {

// Copies by length, so bytes after an embedded NUL are kept.
std::string soTextOf(const RWCString& so) { return std::string(so.data(), so.length()); }

RWCString soFrom(const std::string& so) { return RWCString(so.data(), so.size()); }

// An empty string counts as all digits, so "a." strips to "a" in soGetBasenameWithoutVersion.
bool bAllDigits(const std::string& so) {
  for (char c : so)
    if (!isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The value of a run of digits, or -1 when it is empty or too large for an
// int.
int nDigitsValue(const std::string& soDigits) {
  if (soDigits.empty()) return -1;
  long long llValue = 0;
  for (char c : soDigits) {
    // Checked after each digit, so the long long stays below INT_MAX*10+10.
    llValue = llValue * 10 + (c - '0');
    if (llValue > INT_MAX) return -1;
  }
  return static_cast<int>(llValue);
}

}  // namespace

// The trailing slash is kept: /a/b/c.txt gives /a/b/, and c.txt gives ./.
RWCString FileName::soGetDirectory() const {
  const std::string so = soTextOf(*this);
  const size_t nSlash = so.rfind('/');
  if (nSlash == std::string::npos) return RWCString("./");
  return soFrom(so.substr(0, nSlash + 1));
}

RWCString FileName::soGetDirectoryMaybeNull() const {
  const std::string so = soTextOf(*this);
  const size_t nSlash = so.rfind('/');
  if (nSlash == std::string::npos) return RWCString("");
  return soFrom(so.substr(0, nSlash + 1));
}

// A name ending in a slash gives an empty base name.
RWCString FileName::soGetBasename() const {
  const std::string so = soTextOf(*this);
  const size_t nSlash = so.rfind('/');
  if (nSlash == std::string::npos) return *this;
  return soFrom(so.substr(nSlash + 1));
}

// The base name is split first, so only a dot after the last slash counts: d.x/f.tar.gz gives
// f.tar.
RWCString FileName::soGetBasenameWithoutExtension() const {
  const std::string soBase = soTextOf(soGetBasename());
  const size_t nDot = soBase.rfind('.');
  if (nDot == std::string::npos) return soFrom(soBase);
  return soFrom(soBase.substr(0, nDot));
}

RWCString FileName::soGetBasenameWithoutVersion() const {
  const std::string soBase = soTextOf(soGetBasename());
  const size_t nDot = soBase.rfind('.');
  if (nDot != std::string::npos && bAllDigits(soBase.substr(nDot + 1)))
    return soFrom(soBase.substr(0, nDot));
  return soFrom(soBase);
}

// The last dot anywhere in the path is used: a.b.c gives c.
RWCString FileName::soGetExtension() const {
  const std::string so = soTextOf(*this);
  const size_t nDot = so.rfind('.');
  if (nDot == std::string::npos) return RWCString("");
  return soFrom(so.substr(nDot + 1));
}

// proj.ace.7 gives 7; proj.ace gives -1 because "ace" is not digits; a trailing dot or a number
// above INT_MAX also gives -1.
int FileName::nGetVersion() const {
  const std::string so = soTextOf(*this);
  const size_t nDot = so.rfind('.');
  if (nDot == std::string::npos) return -1;
  const std::string soAfter = so.substr(nDot + 1);
  if (!bAllDigits(soAfter)) return -1;
  return nDigitsValue(soAfter);
}

// The search starts at index 1, so a name beginning with .phd. yields nothing; r1.phd.2 gives r1.
RWCString FileName::soGetReadNameFromPhdFileName() const {
  const std::string so = soTextOf(*this);
  const size_t nMarker = so.find(".phd.", 1);
  if (nMarker == std::string::npos) return RWCString("");
  return soFrom(so.substr(0, nMarker));
}

// Example: dir/p.ace.3 gives dir/p.ace.4, and p.ace gives ./p.ace.1; the long keeps INT_MAX + 1
// from overflowing.
FileName FileName::filGetNextVersion() const {
  const int nVersion = nGetVersion();
  const long lNext = nVersion == -1 ? 1L : static_cast<long>(nVersion) + 1;
  return FileName(soGetDirectory() + soGetBasenameWithoutVersion() + "." +
                  RWCString(lNext));
}

FileName FileName::filFindOneHigherThanHighestVersion(const FileName& filDirectory,
                                                      int nMin) const {
  int nVersion = 0;
  return filFindOneHigherThanHighestVersion2(filDirectory, nMin, nVersion);
}

FileName FileName::filFindOneHigherThanHighestVersion2(const FileName& filDirectory, int nMin,
                                                       int& nVersion) const {
  // A version of this name is an entry that is exactly the base name
  // without version, a dot and digits. The base name is compared as plain
  // text, so characters such as "(" or "." in it stand only for themselves.
  const std::string soBase = soTextOf(soGetBasenameWithoutVersion());
  const std::string soPrefix = soBase + ".";

  // An empty directory means ".", though the error text shows the directory as given.
  const std::string soDirectory = filDirectory.length() == 0 ? "." : soTextOf(filDirectory);
  DIR* pDir = opendir(soDirectory.c_str());
  if (pDir == nullptr) {
    RWCString soMessage = RWCString("error:  unable to open directory: ") + filDirectory + "\n";
    throw SysRequestFailed(soMessage.data(), true);
  }

  bool bFound = false;
  int nHighest = 0;
  while (struct dirent* pEntry = readdir(pDir)) {
    const std::string soEntry = pEntry->d_name;
    // Skips entries no longer than the prefix, such as p.ace. itself, which can carry no digits.
    if (soEntry.size() <= soPrefix.size()) continue;
    if (soEntry.compare(0, soPrefix.size(), soPrefix) != 0) continue;
    const std::string soDigits = soEntry.substr(soPrefix.size());
    if (!bAllDigits(soDigits)) continue;
    const int nEntryVersion = nDigitsValue(soDigits);
    // A number too large to have a successor cannot be followed; leave it.
    if (nEntryVersion < 0 || nEntryVersion == INT_MAX) continue;
    bFound = true;
    if (nEntryVersion > nHighest) nHighest = nEntryVersion;
  }
  closedir(pDir);

  // Example: entries p.ace.3 and p.ace.9 with nMin 2 give 10; no entries give nMin; only p.ace.0
  // with nMin 2 gives 2.
  nVersion = bFound ? nHighest + 1 : nMin;
  if (nVersion < nMin) nVersion = nMin;
  // Only the base name and the version come back, not filDirectory.
  return FileName(soFrom(soBase) + "." + RWCString(static_cast<long>(nVersion)));
}

// Prefixes the name's own directory to the result, e.g. ./p.ace.4.
FileName FileName::filFindOneHigherThanHighestVersion3() const {
  const RWCString soDirectory = soGetDirectory();
  return FileName(soDirectory + filFindOneHigherThanHighestVersion(FileName(soDirectory), 1));
}

// When the name exists, the first numbered choice is at least .2.
FileName FileName::filThisOrOneHigherThanHighestVersion(const FileName& filDirectory) const {
  if (!bFileByThisNameExists()) return *this;
  return filFindOneHigherThanHighestVersion(filDirectory, 2);
}

// A ./ directory is dropped, so ./c.txt with fa gives c.fa, while a/b.txt gives a/b.fa.
FileName FileName::filReplaceExtension(const RWCString& soExtension) const {
  RWCString soResult = soGetBasenameWithoutExtension() + "." + soExtension;
  const RWCString soDirectory = soGetDirectory();
  if (soDirectory != "./") soResult = soDirectory + soResult;
  return FileName(soResult);
}

// Checked in order: the part before .fasta.screen., the part before a final .ace, the part before
// a final .ace. plus digits, else the whole base name; p.ace.12 gives p.
RWCString FileName::soGetProjectFromAceFilename() const {
  const std::string soBase = soTextOf(soGetBasename());

  const size_t nScreen = soBase.find(".fasta.screen.");
  if (nScreen != std::string::npos) return soFrom(soBase.substr(0, nScreen));

  const std::string soAce = ".ace";
  if (soBase.size() >= soAce.size() &&
      soBase.compare(soBase.size() - soAce.size(), soAce.size(), soAce) == 0)
    return soFrom(soBase.substr(0, soBase.size() - soAce.size()));

  // ".ace." followed by one or more digits at the end.
  size_t nDigitsStart = soBase.size();
  // For p.ace.12 this stops at index 6, the first digit; the test below requires at least one
  // digit.
  while (nDigitsStart > 0 && isdigit(static_cast<unsigned char>(soBase[nDigitsStart - 1])))
    --nDigitsStart;
  const std::string soAceDot = ".ace.";
  if (nDigitsStart < soBase.size() && nDigitsStart >= soAceDot.size() &&
      soBase.compare(nDigitsStart - soAceDot.size(), soAceDot.size(), soAceDot) == 0)
    return soFrom(soBase.substr(0, nDigitsStart - soAceDot.size()));

  return soFrom(soBase);
}

// /x/proj/edit_dir/f gives proj; a directory not ending in /edit_dir/ throws as a failed
// assertion.
RWCString FileName::soGetProjectBeforeEditDir() const {
  RWCString soProject = soGetDirectory();
  if (!soProject.bEndsWithAndRemove("/edit_dir/"))
    throwFailedAssertion(vekBaseName(__FILE__), __LINE__, "soProject.bEndsWithAndRemove(\"/edit_dir/\" )");
  const std::string so = soTextOf(soProject);
  const size_t nSlash = so.rfind('/');
  if (nSlash == std::string::npos) return soProject;
  return soFrom(so.substr(nSlash + 1));
}

FileName FileName::filGetFullPathname() const {
  // With a null buffer realpath mallocs the result, hence the free after copying; a path that does
  // not exist fails here.
  char* szResolved = realpath(data(), nullptr);
  if (szResolved == nullptr) {
    RWCString soMessage = RWCString("couldn't find full path for ") + *this + " error: " +
                          soGetErrno() + "\n(File '" + vekBaseName(__FILE__) + "', line " +
                          RWCString(static_cast<long>(__LINE__)) + ")";
    throw InputDataError(soMessage.data());
  }
  FileName filResult(szResolved);
  free(szResolved);
  return filResult;
}

void FileName::makeLegalLinuxFilename() {
  // Edits the buffer in place: "my file(1).txt" becomes my_file_1_.txt.
  for (int n = 0; n < nCurrentLength_; ++n) {
    const char c = szData_[n];
    const bool bLetterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9');
    if (!bLetterOrDigit && c != '_' && c != '-' && c != '.' && c != '/') szData_[n] = '_';
  }
}

// stat follows links, so a dangling link counts as absent.
bool FileName::bFileByThisNameExists() const {
  struct stat statBuf;
  return stat(data(), &statBuf) == 0;
}

bool FileName::bFileExistsAndGetInode(unsigned long& ulInode) const {
  struct stat statBuf;
  if (stat(data(), &statBuf) != 0) return false;
  ulInode = static_cast<unsigned long>(statBuf.st_ino);
  return true;
}

// Only the owner's execute bit is tested.
bool FileName::bIsExecutable() const {
  struct stat statBuf;
  if (stat(data(), &statBuf) != 0) return false;
  return (statBuf.st_mode & S_IXUSR) != 0;
}

long FileName::lGetFileSize() const {
  struct stat statBuf;
  if (stat(data(), &statBuf) != 0) return -1;
  return static_cast<long>(statBuf.st_size);
}

// Writes one space so the file is not empty; true only when both the write and the close succeed.
bool FileName::bCreateFile() const {
  FILE* pFile = fopen(data(), "w");
  if (pFile == nullptr) return false;
  const bool bWritten = fputc(' ', pFile) != EOF;
  const bool bClosed = fclose(pFile) == 0;
  return bWritten && bClosed;
}
