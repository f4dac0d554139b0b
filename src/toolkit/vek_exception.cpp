/*
 * Implements the exception family. Every ExceptionBase constructor runs breakpoint, which counts
 * the exception, then writes its message, the current ace file and the version text to stderr,
 * with a cap on reports while an assembly loads. A thread-local flag, set for the lifetime of a
 * workingAheadInThisThread object, silences reporting, counting and core dumps on that thread.
 * RWInternalError may also fork a core-dumping child, SysRequestFailed can append the system error
 * text, and failed VEK_ASSERT checks end in throwFailedAssertion.
 */
#include "vek_exception.h"

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "szGetSorvelVersionText.h"
#include "toolkitHooks.h"

namespace {

// Counts exceptions made while no parameter object exists.
int nToolkitErrorCount = 0;

// This limit is used while loading when the hooks give no limit of their own.
const int nDefaultMaximumStartupErrorsToReport = 50;

// Writes the text exactly as given, adding no newline.
void writeText(const char* sz) { fputs(sz, stderr); }

// The flag is thread-local, so quiet mode on one thread leaves reports from other threads
// unaffected.
thread_local bool bQuietExceptions = false;

}  // namespace

// The earlier value is saved so that nested objects restore it in order; only the outermost
// destructor turns quiet mode off.
workingAheadInThisThread::workingAheadInThisThread() : bWasActive_(bQuietExceptions) {
  bQuietExceptions = true;
}

workingAheadInThisThread::~workingAheadInThisThread() { bQuietExceptions = bWasActive_; }

bool workingAheadInThisThread::bActive() { return bQuietExceptions; }

// ---------------------------------------------------------------- ExceptionBase

ExceptionBase::ExceptionBase(const char* szMessage) : soMessage_(szMessage ? szMessage : "") {
  breakpoint();
}

ExceptionBase::ExceptionBase(const RWCString& soMessage) : soMessage_(soMessage) { breakpoint(); }

void ExceptionBase::breakpoint() {
  if (bQuietExceptions) return;
  toolkitHooks& hooks = getToolkitHooks();
  // The parameter object's counter is used when it exists; otherwise the local counter is.
  int* pnCount = hooks.pnErrorCount ? hooks.pnErrorCount : &nToolkitErrorCount;
  ++*pnCount;

  bool bLoading = hooks.pbLoadingAssembly && *hooks.pbLoadingAssembly;
  int nMaximum = hooks.pnMaximumStartupErrorsToReport ? *hooks.pnMaximumStartupErrorsToReport
                                                       : nDefaultMaximumStartupErrorsToReport;
  // Every exception is counted even when it is not reported. With a limit of 50 while loading,
  // exceptions 1 to 49 are reported, the 50th prints only the notice, and later ones print
  // nothing.
  if (bLoading && *pnCount >= nMaximum) {
    if (*pnCount == nMaximum) writeText("\n\nmore errors, but will not report them\n\n\n");
    fflush(stderr);
    return;
  }

  writeText("exception thrown: ");
  // the message may hold NUL bytes; the report shows it up to the first
  writeText(soMessage_.data());
  writeText("\n");
  const char* szAceFile = nullptr;
  try {
    // Any exception from the hook is swallowed, because this code runs inside an exception's
    // constructor.
    if (hooks.pfnCurrentAceFileName) szAceFile = hooks.pfnCurrentAceFileName();
  } catch (...) {
    szAceFile = nullptr;  // the report itself never throws
  }
  if (szAceFile) {
    writeText("ace file: ");
    writeText(szAceFile);
    writeText("\n");
  }
  writeText(szGetSorvelVersionText());
  writeText("\n");
  fflush(stderr);
}

// ---------------------------------------------------------------- subclasses

namespace {
void dumpCoreIfAsked() {
  toolkitHooks& hooks = getToolkitHooks();
  // Only RWInternalError calls this, and never on a quiet thread.
  if (hooks.pbDumpCoreIfBoundsError && *hooks.pbDumpCoreIfBoundsError && !bQuietExceptions) dumpCore();
}
}  // namespace

RWInternalError::RWInternalError() : ExceptionBase("") { dumpCoreIfAsked(); }
RWInternalError::RWInternalError(const char* szMessage) : ExceptionBase(szMessage) {
  dumpCoreIfAsked();
}
RWInternalError::RWInternalError(const RWCString& soMessage) : ExceptionBase(soMessage) {
  dumpCoreIfAsked();
}

ProgramLogicError::ProgramLogicError(const char* szMessage) : ExceptionBase(szMessage) {}
ProgramLogicError::ProgramLogicError(const RWCString& soMessage) : ExceptionBase(soMessage) {}

InputDataError::InputDataError(const char* szMessage) : ExceptionBase(szMessage) {}
InputDataError::InputDataError(const RWCString& soMessage) : ExceptionBase(soMessage) {}

SysRequestFailed::SysRequestFailed(const char* szMessage) : ExceptionBase(szMessage) {}
SysRequestFailed::SysRequestFailed(const RWCString& soMessage) : ExceptionBase(soMessage) {}

// errno is read as the argument of the delegated constructor, before the
// base class runs its self-report (writing to stderr may change errno).
SysRequestFailed::SysRequestFailed(const char* szMessage, bool bAppendSystemError)
    : SysRequestFailed(errno, szMessage, bAppendSystemError) {}

SysRequestFailed::SysRequestFailed(const RWCString& soMessage, bool bAppendSystemError)
    : SysRequestFailed(errno, soMessage.data(), bAppendSystemError) {}

SysRequestFailed::SysRequestFailed(int nSavedErrno, const char* szMessage,
                                   bool bAppendSystemError)
    : ExceptionBase(szMessage) {
  // nErrno_ stays 0 unless the tail is requested. The tail is appended after the base constructor
  // has already reported, so the report shows the message without it.
  if (bAppendSystemError) {
    nErrno_ = nSavedErrno;
    soMessage_ += soGetSystemErrorTail(nSavedErrno);
  }
}

RWCString soGetSystemErrorTail(int nErrno) {
  // strerrordesc_np returns null for an unknown number, which selects the fallback text.
  const char* szText = strerrordesc_np(nErrno);
  std::string so = "\nerrno = " + std::to_string(nErrno) + ": " +
                   (szText ? szText : "bad error number!") + "\n";
  return RWCString(so.c_str());
}

// ---------------------------------------------------------------- core dump

void dumpCore() {
  // stderr is flushed first so the child does not inherit, and write again, text still buffered.
  fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) {
    static const char szLine[] = "child will now attempt to dump core\n";
    // A raw write is used in the child so that no stdio buffer is involved before abort.
    ssize_t nIgnored = write(2, szLine, sizeof(szLine) - 1);
    (void)nIgnored;
    abort();
  }
  if (pid < 0) {
    fputs("StackDump ERROR: could not fork process 1 to dump core\n", stderr);
    fflush(stderr);
  }
}

// ---------------------------------------------------------------- assertions

void __assert_failed() {}

void throwFailedAssertion(const char* szSourceFile, int nLine, const char* szCondition) {
  // Null parts become empty text. Example: "b.cpp", 12 and "n > 0" give "b.cpp:12 Failed assertion
  // 'n > 0' \n".
  std::string so = std::string(szSourceFile ? szSourceFile : "") + ":" + std::to_string(nLine) +
                   " Failed assertion '" + (szCondition ? szCondition : "") + "' \n";
  __assert_failed();
  throw ProgramLogicError(so.c_str());
}

// Returns the part after the last slash, for example "src/a/b.cpp" gives "b.cpp". A path without a
// slash is returned whole.
const char* vekBaseName(const char* szPath) {
  const char* szSlash = strrchr(szPath, '/');
  return szSlash ? szSlash + 1 : szPath;
}
