// The edit-history journal: one line per edit in <ace file>.wrk, written
// and flushed as the edit happens, so that the journal on disk holds every
// edit whose call completed.

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <vector>

#include "assembly.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {
const int nMaxJournalLine = 10000;
}

void Assembly::writeEditToEditHistoryFile(const char* szFormat, ...) {
  // the text is measured first, then formatted into a buffer of its size
  va_list args;
  va_start(args, szFormat);
  va_list argsCopy;
  va_copy(argsCopy, args);
  const int nFullLength = vsnprintf(nullptr, 0, szFormat, args);
  va_end(args);
  std::vector<char> aText(size_t(nFullLength > 0 ? nFullLength : 0) + 1);
  vsnprintf(aText.data(), aText.size(), szFormat, argsCopy);
  va_end(argsCopy);

  size_t nLength = size_t(nFullLength > 0 ? nFullLength : 0);
  if (nFullLength > nMaxJournalLine) {
    std::cerr << "writeEditToEditHistoryFile tried to write a line of length " << nFullLength << " but only "
              << nMaxJournalLine << " could be written" << std::endl;
    nLength = nMaxJournalLine;
  }

  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (pCP && pCP->bReadOnly_) return;

  if (!pEditHistoryFile_) {
    const FileName filJournal = soAceFileName_ + ".wrk";
    // created with the user's umask, like any new file
    pEditHistoryFile_ = fopen(filJournal.data(), bAppendToEditHistoryFile_ ? "a" : "w");
    if (!pEditHistoryFile_)
      throw SysRequestFailed("Unable to open file " + filJournal + " for writing\n", true);
  }
  aText[nLength] = '\n';
  errno = 0;
  if (fwrite(aText.data(), 1, nLength + 1, pEditHistoryFile_) != nLength + 1) {
    if (!errno) errno = EIO;
    throw SysRequestFailed("Unable to write to .wrk file\n", true);
  }
  if (fflush(pEditHistoryFile_) != 0) {
    if (!errno) errno = EIO;
    throw SysRequestFailed("Unable to flush .wrk file\n", true);
  }
}

void Assembly::closeEditHistoryFile() {
  if (!pEditHistoryFile_) return;
  FILE* pFile = pEditHistoryFile_;
  pEditHistoryFile_ = nullptr;
  // every line was flushed when written; a failed close loses nothing
  fclose(pFile);
}
