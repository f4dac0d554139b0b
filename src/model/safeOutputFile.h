#ifndef SAFEOUTPUTFILE_H
#define SAFEOUTPUTFILE_H

// Writes a file without ever leaving a half-written one behind: the text goes
// to a new temporary file in the same directory (created with the user's
// umask, or with the permissions of the file it replaces), which replaces the
// target only when everything was written, flushed and synced. A target that
// is a symbolic link keeps being one: the file it points to is replaced. Any
// failure throws SysRequestFailed with the caller's message; the old file is
// then left as it was.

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

  FILE* pFile() { return pFile_; }
  // the message for failures from here on (the opening has succeeded)
  void setErrorText(const char* szErrorText) { sErrorText_ = szErrorText; }
  void write(const char* sz, size_t n);
  void write(const char* sz);
  void put(char c) {
    if (putc(c, pFile_) == EOF) fail();
  }
  // flush, sync, close and rename over the target
  void commit();

 private:
  [[noreturn]] void fail();
  [[noreturn]] void report(bool bOpening, int nErrno);
  std::string sGivenPath_;
  std::string sPath_;
  std::string sTempPath_;
  std::string sErrorText_;
  failureReporter pfnReportFailure_ = nullptr;
  FILE* pFile_ = nullptr;
  bool bCommitted_ = false;
};

#endif
