// The edit-history journal: <ace file>.wrk, written and flushed as each
// edit happens, so that the journal on disk holds every edit whose call
// completed.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <string>

#include <ctime>

#include "assembly.h"
#include "filGetUniqueFilename.h"
#include "soFormat.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {
// A line keeps at most this many characters.
const long nMaxJournalLineLength = 10000;

// The record with each line cut to the limit and a newline after each.
std::string soRecordWithLinesCut(const RWCString& soRecord) {
  std::string soOut;
  soOut.reserve(size_t(soRecord.length()) + 2);
  const char* p = soRecord.data();
  const char* pEnd = p + soRecord.length();
  for (;;) {
    const char* pLineEnd = p;
    while (pLineEnd < pEnd && *pLineEnd != '\n') ++pLineEnd;
    long nLength = long(pLineEnd - p);
    if (nLength > nMaxJournalLineLength) {
      std::cerr << "writeEditToEditHistoryFile tried to write a line of length " << nLength
                << " but only " << nMaxJournalLineLength << " could be written" << std::endl;
      nLength = nMaxJournalLineLength;
    }
    soOut.append(p, size_t(nLength));
    soOut += '\n';
    if (pLineEnd >= pEnd) break;
    p = pLineEnd + 1;
  }
  return soOut;
}
}  // namespace

void Assembly::writeEditToEditHistoryFile(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  const RWCString soText = soFormatV(szFormat, args);
  va_end(args);
  writeRecordToEditHistoryFile(soText);
}

void Assembly::writeRecordToEditHistoryFile(const RWCString& soRecord) {
  const std::string soLines = soRecordWithLinesCut(soRecord);

  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (pCP && pCP->bReadOnly_) return;

  if (!pEditHistoryFile_) {
    const FileName filJournal = soAceFileName_ + ".wrk";
    if (!bAppendToEditHistoryFile_) keepOldEditHistoryFile(filJournal);
    // created with the user's umask, like any new file
    pEditHistoryFile_ = fopen(filJournal.data(), bAppendToEditHistoryFile_ ? "a" : "w");
    if (!pEditHistoryFile_)
      throw SysRequestFailed("Unable to open file " + filJournal + " for writing\n", true);
  }
  // Where the record starts: a record that cannot be written whole is cut
  // off again, so that the journal never ends in half a record.
  fflush(pEditHistoryFile_);
  const long lStart = ftell(pEditHistoryFile_);
  const size_t nBytes = soLines.size();
  errno = 0;
  const bool bWritten = fwrite(soLines.data(), 1, nBytes, pEditHistoryFile_) == nBytes;
  int nErrno = errno;
  const bool bFlushed = bWritten && fflush(pEditHistoryFile_) == 0;
  if (!bFlushed && !nErrno) nErrno = errno;
  if (bFlushed) {
    ++nJournalRecordsWritten_;
    return;
  }

  if (lStart >= 0) {
    clearerr(pEditHistoryFile_);
    // whatever reached the file of this record goes again
    fflush(pEditHistoryFile_);
    if (ftruncate(fileno(pEditHistoryFile_), lStart) == 0) fseek(pEditHistoryFile_, lStart, SEEK_SET);
  }
  errno = nErrno ? nErrno : EIO;
  throw SysRequestFailed(bWritten ? "Unable to flush .wrk file\n" : "Unable to write to .wrk file\n", true);
}

void Assembly::keepOldEditHistoryFile(const FileName& filJournal) {
  struct stat st;
  if (stat(filJournal.data(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return;
  // A journal that was not replayed holds edits of another session: it
  // goes aside under a dated name rather than being overwritten.
  const FileName filKept = filGetUniqueFilename(filJournal);
  if (rename(filJournal.data(), filKept.data()) != 0)
    throw SysRequestFailed("Unable to keep the old edit history file " + filJournal + " as " + filKept + "\n",
                           true);
  std::cerr << "the old edit history file " << filJournal.data() << " was kept as " << filKept.data()
            << std::endl;
}

void Assembly::closeEditHistoryFile() {
  if (!pEditHistoryFile_) return;
  FILE* pFile = pEditHistoryFile_;
  pEditHistoryFile_ = nullptr;
  // every line was flushed when written; a failed close loses nothing
  fclose(pFile);
}

void Assembly::recordSaveInEditHistoryFile(const RWCString& soSavedFile) {
  if (!pEditHistoryFile_) return;
  char szDate[32];
  const time_t t = time(nullptr);
  struct tm tmNow;
  localtime_r(&t, &tmNow);
  strftime(szDate, sizeof(szDate), "%y%m%d:%H%M%S", &tmNow);
  try {
    writeRecordToEditHistoryFile("savedAs " + soSavedFile + " " + szDate);
  } catch (const ExceptionBase&) {
    // the save itself succeeded; the record only helps a later start
  }
}
