/*
 * File helpers shared by the genome tools: opening files with uniform error messages, reading
 * lines of any length, trimming and splitting on white space, output files that replace their
 * target only on commit, and per-thread streams for the mapper comparison. Failures are raised as
 * InputDataError for missing or unreadable input and SysRequestFailed for read or write errors.
 */
#include "genomeFiles.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <sys/types.h>

#include "fopenForReading.h"
#include "safeOutputFile.h"
#include "rwcstring.h"
#include "soGetErrno.h"
#include "vek_exception.h"

void throwCouldNotOpen(const std::string& soPath, const char* szSource, int nLine) {
  // The error text is taken first, before building the message can change errno.
  const RWCString soErrno = soGetErrno();
  throw InputDataError(RWCString("could not open file ") + soPath.c_str() + " due to error " + soErrno +
                       "\nError from file " + szSource + " line " + RWCString((long)nLine) + "\n");
}

void throwGenomeDataError(const std::string& soMessage, const char* szSource, int nLine) {
  throw InputDataError(RWCString(soMessage.c_str()) + "\n(File '" + szSource + "', line " +
                       RWCString((long)nLine) + ")");
}

FILE* pOpenOrThrow(const std::string& soPath, const char* szMode, const char* szSource, int nLine) {
  // A mode starting with 'r' goes through fopenForReading; any other mode uses plain fopen.
  FILE* pFile = szMode[0] == 'r' ? fopenForReading(soPath.c_str()) : std::fopen(soPath.c_str(), szMode);
  if (!pFile) throwCouldNotOpen(soPath, szSource, nLine);
  return pFile;
}

bool bReadWholeLine(FILE* pFile, std::string& soLine, bool* pEndedWithLineFeed) {
  soLine.clear();
  if (pEndedWithLineFeed) *pEndedWithLineFeed = false;
  static char* pBuffer = nullptr;  // grown to the longest line met; the tools run on one thread
  static size_t nCapacity = 0;
  // getline grows the shared buffer as needed and returns -1 both at end of file and on error;
  // ferror tells the two apart.
  const ssize_t nRead = getline(&pBuffer, &nCapacity, pFile);
  if (nRead < 0) {
    if (std::ferror(pFile)) throw SysRequestFailed("could not read a line", true);
    return false;
  }
  size_t nLength = (size_t)nRead;
  // Only a final line feed is removed, so a carriage return stays for stripTrailingWhitespace;
  // embedded NUL bytes are kept because the line is copied by its length.
  if (nLength > 0 && pBuffer[nLength - 1] == '\n') {
    --nLength;
    if (pEndedWithLineFeed) *pEndedWithLineFeed = true;
  }
  soLine.assign(pBuffer, nLength);
  return true;
}

void stripTrailingWhitespace(std::string& so) {
  size_t n = so.size();
  while (n > 0 && std::isspace((unsigned char)so[n - 1])) --n;
  so.resize(n);
}

namespace {
// isspace of the C locale, without its call
inline bool bWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

// Runs of white space count as one separator and leading or trailing white space adds no empty
// word, so a blank line gives an empty vector.
std::vector<std::string> aSplitWords(const std::string& soLine) {
  std::vector<std::string> aWords;
  size_t n = 0;
  while (n < soLine.size()) {
    while (n < soLine.size() && bWhite(soLine[n])) ++n;
    const size_t nStart = n;
    while (n < soLine.size() && !bWhite(soLine[n])) ++n;
    if (n > nStart) aWords.push_back(soLine.substr(nStart, n - nStart));
  }
  return aWords;
}

namespace {
// where the file being opened was asked for, for the report of a failure
const char* szOpeningSource = "";
int nOpeningLine = 0;

// Restores the failure's errno so that throwCouldNotOpen reports its text; bOpening chooses
// between the open message and the write message.
void reportOutputFailure(const char* szPath, bool bOpening, int nErrno) {
  errno = nErrno;
  if (bOpening) throwCouldNotOpen(szPath, szOpeningSource, nOpeningLine);
  throw SysRequestFailed(RWCString("could not write ") + szPath, true);
}
}  // namespace

std::unique_ptr<safeOutputFile> pOpenOutputOrThrow(const std::string& soPath, const char* szSource, int nLine) {
  // These file-scope values are what a failure to create the file reports, so they hold the most
  // recent call's source and line.
  szOpeningSource = szSource;
  nOpeningLine = nLine;
  return std::unique_ptr<safeOutputFile>(new safeOutputFile(soPath.c_str(), "could not write", reportOutputFailure));
}

void closeWrittenFile(FILE* pFile, const std::string& soPath) {
  // A failed flush or an earlier stream error counts as a write failure, and fclose still runs so
  // the handle is released either way.
  const bool bWriteFailed = std::fflush(pFile) != 0 || std::ferror(pFile);
  const bool bCloseFailed = std::fclose(pFile) != 0;
  if (bWriteFailed || bCloseFailed)
    throw SysRequestFailed(RWCString("could not write ") + soPath.c_str(), true);
}

namespace {
// Each thread keeps its own pair of streams; a null pointer falls back to standard output and
// standard error.
thread_local FILE* pThreadOut = nullptr;
thread_local FILE* pThreadMessages = nullptr;
}  // namespace

FILE* pMapperOut() { return pThreadOut ? pThreadOut : stdout; }
FILE* pMapperMessages() { return pThreadMessages ? pThreadMessages : stderr; }
void setMapperStreams(FILE* pOut, FILE* pMessages) {
  pThreadOut = pOut;
  pThreadMessages = pMessages;
}
