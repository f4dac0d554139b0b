/*
 * Checks an input path's type and size, and that a line holds only text bytes, throwing
 * InputDataError with messages built from the description and path.
 */
#include "checkInputFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "vek_exception.h"

namespace {

void checkInputFile(const char* szPath, const char* szWhat, bool bMayBeEmpty) {
  struct stat st;
  // A path that stat cannot read is not reported here.
  if (stat(szPath, &st) != 0) return;
  const std::string soName = std::string(szWhat) + szPath;
  if (S_ISDIR(st.st_mode)) throw InputDataError((soName + " is a directory, not a file").c_str());
  if (!S_ISREG(st.st_mode)) throw InputDataError((soName + " is not a regular file").c_str());
  if (st.st_size == 0 && !bMayBeEmpty) throw InputDataError((soName + " is empty").c_str());
}

}  // namespace

void checkInputFileIsNotEmpty(const char* szPath, const char* szWhat) { checkInputFile(szPath, szWhat, false); }

void checkInputFileIsAFile(const char* szPath, const char* szWhat) { checkInputFile(szPath, szWhat, true); }

size_t nColumnOfNonTextByte(const char* szLine, size_t nLength) {
  for (size_t n = 0; n < nLength; ++n) {
    const unsigned char c = static_cast<unsigned char>(szLine[n]);
    // Printable bytes and bytes from 0x80 upward count as text; DEL does not.
    if (c >= 0x20 && c != 0x7f) continue;
    if (c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') continue;
    // The column counts from 1, so 0 can mean that no such byte was found.
    return n + 1;
  }
  return 0;
}

void checkLineIsText(const char* szLine, size_t nLength, const char* szPath, long nLine) {
  const size_t nColumn = nColumnOfNonTextByte(szLine, nLength);
  if (nColumn == 0) return;
  char szByte[8];
  snprintf(szByte, sizeof(szByte), "0x%02x", static_cast<unsigned char>(szLine[nColumn - 1]));
  throw InputDataError(("line " + std::to_string(nLine) + " of " + szPath + " holds a byte that is not text (" +
                        szByte + " at column " + std::to_string(nColumn) + "): is " + szPath + " the right file?")
                           .c_str());
}
