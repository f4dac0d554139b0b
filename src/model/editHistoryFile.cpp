// The edit-history journal: one line per edit in <ace file>.wrk, written
// and flushed as the edit happens, so that the journal on disk holds every
// edit whose call completed.

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <iostream>

#include "assembly.h"
#include "soFormat.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {
const int nMaxJournalLine = 10000;
}

void Assembly::writeEditToEditHistoryFile(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  RWCString soText = soFormatV(szFormat, args);
  va_end(args);

  size_t nLength = size_t(soText.length());
  if (nLength > size_t(nMaxJournalLine)) {
    std::cerr << "writeEditToEditHistoryFile tried to write a line of length " << nLength << " but only "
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
  RWCString soLine(soText.data(), nLength);
  soLine.append('\n');
  errno = 0;
  if (fwrite(soLine.data(), 1, nLength + 1, pEditHistoryFile_) != nLength + 1) {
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
