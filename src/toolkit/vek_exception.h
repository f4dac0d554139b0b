#ifndef VEK_EXCEPTION_H
#define VEK_EXCEPTION_H

// The exception family of the system. Every exception reports itself when it
// is made (ExceptionBase::breakpoint): it counts itself, writes its message,
// the current ace file and the version on stderr. Exceptions are thrown by
// value and caught by class; copying one neither counts nor reports.
//
// Message forms used at throw sites:
//   location-first: "File '<source>', line <n> <body>"
//   location-last:  "<body>\n(File '<source>', line <n>)"
//   failed assertion: "<source>:<n> Failed assertion '<condition>' \n"
//   system-error tail: "\nerrno = <n>: <system text>\n"

#include "rwcstring.h"

class ExceptionBase {
 public:
  RWCString soMessage_;
  bool bAlreadyShown_ = false;  // set by a handler that showed the message

  explicit ExceptionBase(const char* szMessage);
  explicit ExceptionBase(const RWCString& soMessage);

  // The self-report; run once by every constructor. Never throws.
  void breakpoint();

  const RWCString& getMessage() const { return soMessage_; }
  const char* szGetMessage() const { return soMessage_.data(); }
};

class RWInternalError : public ExceptionBase {
 public:
  RWInternalError();
  explicit RWInternalError(const char* szMessage);
  explicit RWInternalError(const RWCString& soMessage);
};

class ProgramLogicError : public ExceptionBase {
 public:
  explicit ProgramLogicError(const char* szMessage);
  explicit ProgramLogicError(const RWCString& soMessage);
};

class InputDataError : public ExceptionBase {
 public:
  explicit InputDataError(const char* szMessage);
  explicit InputDataError(const RWCString& soMessage);
};

class SysRequestFailed : public ExceptionBase {
 public:
  int nErrno_ = 0;  // the system error number in the system-error form

  explicit SysRequestFailed(const char* szMessage);
  explicit SysRequestFailed(const RWCString& soMessage);
  // System-error form (bAppendSystemError true): errno is taken before
  // anything else happens, stored in nErrno_, and the system-error tail is
  // appended to the message after the self-report.
  SysRequestFailed(const char* szMessage, bool bAppendSystemError);
  SysRequestFailed(const RWCString& soMessage, bool bAppendSystemError);

 private:
  SysRequestFailed(int nSavedErrno, const char* szMessage,
                   bool bAppendSystemError);
};

// The system-error tail for an error number: "\nerrno = <n>: <text>\n", or
// "\nerrno = <n>: bad error number!\n" when the system has no text for it.
RWCString soGetSystemErrorTail(int nErrno);

// While an object of this class lives, its thread works ahead of the one
// that reports (reading a file in parallel): exceptions made on it do not
// report themselves, count nothing and dump no core, and code with effects
// beyond the objects being made asks bActive() and refuses by throwing. The
// reporting thread redoes any work that failed, with its reports.
class workingAheadInThisThread {
 public:
  workingAheadInThisThread();
  ~workingAheadInThisThread();
  workingAheadInThisThread(const workingAheadInThisThread&) = delete;
  workingAheadInThisThread& operator=(const workingAheadInThisThread&) = delete;
  static bool bActive();

 private:
  bool bWasActive_;
};

// Forks a child that writes a line and aborts (dumping core where allowed);
// the parent returns at once.
void dumpCore();

// Called by every failed assertion before it throws; does nothing. A place
// to set a debugger breakpoint.
void __assert_failed();

// Builds the failed-assertion message, calls __assert_failed and throws
// ProgramLogicError.
[[noreturn]] void throwFailedAssertion(const char* szSourceFile, int nLine,
                                       const char* szCondition);

// The assertion check with the source name and line written at the site.
#define VEK_ASSERT_AT(condition, szSourceFile, nLine)              \
  do {                                                             \
    if (!(condition))                                              \
      throwFailedAssertion((szSourceFile), (nLine), #condition);   \
  } while (0)

// The same with this file's base name and line.
#define VEK_ASSERT(condition) \
  VEK_ASSERT_AT(condition, vekBaseName(__FILE__), __LINE__)

const char* vekBaseName(const char* szPath);

#endif
