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
  // szErrorText is the message used for any failure (the exception adds the
  // system's error text).
  safeOutputFile(const char* szPath, const char* szErrorText);
  ~safeOutputFile();
  safeOutputFile(const safeOutputFile&) = delete;
  safeOutputFile& operator=(const safeOutputFile&) = delete;

  FILE* pFile() { return pFile_; }
  // the message for failures from here on (the opening has succeeded)
  void setErrorText(const char* szErrorText) { sErrorText_ = szErrorText; }
  void write(const char* sz, size_t n);
  void write(const char* sz);
  // flush, sync, close and rename over the target
  void commit();

 private:
  void fail();
  std::string sPath_;
  std::string sTempPath_;
  std::string sErrorText_;
  FILE* pFile_ = nullptr;
  bool bCommitted_ = false;
};

#endif
