#ifndef SAFEOUTPUTFILE_H
#define SAFEOUTPUTFILE_H

// Writes a file without ever leaving a half-written one behind: the text goes
// to a new temporary file in the same directory (created with the user's
// umask, or with the permissions of the file it replaces), which replaces the
// target only when everything was written, flushed and synced. A target that
// is a symbolic link keeps being one: the file it points to is replaced. Any
// failure throws SysRequestFailed with the caller's message; the old file is
// then left as it was.
//
// A process killed while writing leaves nothing behind where the file system
// offers unnamed files (O_TMPFILE): the text gets a name only once it is
// synced, just before the rename. Elsewhere, and in that short moment, a
// temporary ".sorvelTmp.<pid>.<host>.XXXXXX" stays; each such temporary of a
// process of this host that no longer exists is removed when a later
// safeOutputFile writes into the same directory.

#include <cstdio>
#include <string>

class safeOutputFile {
 public:
  // Reports a failure in a caller's own words instead of the standard
  // exception: it gets the path asked for, whether the file was being opened,
  // and the system's error number, and must throw.
  typedef void (*failureReporter)(const char* szPath, bool bOpening, int nErrno);

  // szErrorText is the message used for any failure (the exception adds the
  // system's error text), unless pfnReportFailure is given.
  safeOutputFile(const char* szPath, const char* szErrorText,
                 failureReporter pfnReportFailure = nullptr);
  ~safeOutputFile();
  safeOutputFile(const safeOutputFile&) = delete;
  safeOutputFile& operator=(const safeOutputFile&) = delete;

  FILE* pFile() {
    if (bParked_) unpark();
    return pFile_;
  }
  // the message for failures from here on (the opening has succeeded)
  void setErrorText(const char* szErrorText) { sErrorText_ = szErrorText; }
  void write(const char* sz, size_t n);
  void write(const char* sz);
  void put(char c) {
    if (bParked_) unpark();
    if (putc(c, pFile_) == EOF) fail();
  }
  // flush, sync, close and rename over the target
  void commit();
  // The same under the name sPath (in the target's directory), but only
  // where no file of that name exists: false, with the text kept under its
  // temporary name for another try, when one does. Never replaces a file,
  // even one made at the same moment by another process.
  bool bCommitWithoutReplacing(const std::string& sPath);
  // The first half of commit(): flush, sync and close, the text kept under a
  // temporary name in the target's directory (removed by the destructor
  // unless commit() follows), so that a writer of many files can give them
  // their names together at its end without keeping each one open.
  void closeUnderTemporaryName();
  // Closes the file for a while, without syncing it, under a temporary name
  // (removed like any other), so that a writer of very many files need not
  // keep them all open; the next write, commit() or
  // closeUnderTemporaryName() opens it again where it ended.
  void park();
  bool bParked() const { return bParked_; }
  // the file that commit() replaces, and the temporary name the text has
  // (empty while it has none)
  const std::string& sTargetPath() const { return sPath_; }
  const std::string& sTemporaryPath() const { return sTempPath_; }

  // Removes the temporaries in szDirectory left by writers of this host that
  // no longer run; returns how many. Done by every safeOutputFile for its
  // directory, at most once a minute per directory and process.
  static int nRemoveTemporariesOfEndedWriters(const char* szDirectory);
  // For tests: write a named temporary even where unnamed files exist, as
  // on a file system without them.
  static void setNamedTemporariesOnly(bool bNamedOnly);

 private:
  std::string soNewTemporaryName() const;
  void nameTemporary();
  void unpark();
  void syncDirectory();
  [[noreturn]] void fail();
  [[noreturn]] void report(bool bOpening, int nErrno);
  std::string sGivenPath_;
  std::string sPath_;
  std::string sDirectory_;
  std::string sTempPath_;  // empty while an unnamed file has no name yet
  std::string sErrorText_;
  failureReporter pfnReportFailure_ = nullptr;
  FILE* pFile_ = nullptr;
  bool bCommitted_ = false;
  bool bParked_ = false;
};

// Writes the whole of the file szFrom into out; returns its length. Throws
// SysRequestFailed when it cannot be read, or when less was read than the
// file held when it was opened.
long long nCopyWholeFileInto(const char* szFrom, safeOutputFile& out);

#endif
