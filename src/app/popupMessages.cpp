/*
 * Carries every user message along one road. Each message is echoed on stderr with the version and
 * the ace file name. The automatic-finishing mode, and runs with no box maker, then send it to a
 * separate run output. Otherwise a box is shown, up to a cap counted in
 * nNumberOfErrorWindowsCurrentlyUp. The printf-style entry points format first, and a format over
 * 10,000 characters bypasses formatting. popupNoteOverAllWindows raises a flag that the box maker
 * reads while the box is built.
 */
#include "popupMessages.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <iostream>

#include "runModes.h"
#include "soFormat.h"
#include "sorvelParameters.h"
#include "szGetSorvelVersionText.h"
#include "toolkitHooks.h"

int nNumberOfErrorWindowsCurrentlyUp = 0;
void (*pfnShowMessageBox_)(Widget parent, bool bError, const RWCString& soText) = nullptr;
void (*pfnWithdrawMessageBoxes_)(const RWCString& soText) = nullptr;

namespace {

const int nMaximumMessageBoxes = 20;
const int nMaximumInfoMessageLength = 1999;
// A format longer than this is not formatted: it goes to standard error as
// it is, and the box says where to read it.
const size_t nLongestErrorFormat = 10000;

// True when the format was too long to be formatted, and has been dealt
// with.
bool bSaidFormatIsTooLong(Widget parent, const char* szFormat) {
  // A format of exactly 10,000 characters is still formatted; one of 10,001 is not.
  if (strlen(szFormat) <= nLongestErrorFormat) return false;
  std::cerr << szFormat << std::endl;
  popupInfoOrErrorMessageNoFormat(parent, true, "error message too long--see xterm", true);
  return true;
}

const char* szOpenAceFileName() {
  const char* (*pfn)() = getToolkitHooks().pfnCurrentAceFileName;
  const char* sz = pfn ? pfn() : nullptr;
  // An empty name is treated as no name, so no "ace file:" line is written.
  return (sz && *sz) ? sz : nullptr;
}

bool bSilencedWhileLoading() {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // Messages are dropped only while an assembly is loading, and only after the error count has
  // passed the reporting limit.
  return pCP && pCP->bLoadingAssembly_ &&
         pCP->nNumberOfErrors_ > pCP->nMaximumStartupErrorsToReport_;
}

FILE* pSeparateRunOutput() { return pRunOutputApartFromStandardError(); }

void writeToRunOutput(FILE* pOut, const RWCString& soText, bool bNameAceFile, bool bFlush) {
  const char* szAce = bNameAceFile ? szOpenAceFileName() : nullptr;
  fwrite(soText.data(), 1, static_cast<size_t>(soText.length()), pOut);
  fprintf(pOut, "\n%s\n", szGetSorvelVersionText());
  if (szAce) fprintf(pOut, "ace file: %s\n", szAce);
  if (bFlush) fflush(pOut);
}

}  // namespace

FILE* pRunOutputApartFromStandardError() {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // Returns null when there are no parameters, no output stream, or the stream is stderr itself.
  if (!pCP || !pCP->pOutput_ || pCP->pOutput_ == stderr) return nullptr;
  // standard output on the terminal of standard error, or both sent to one
  // file
  struct stat statOutput;
  struct stat statError;
  const int nOutput = fileno(pCP->pOutput_);
  // Equal device and inode numbers mean one file or terminal. If either fstat fails, the stream is
  // treated as separate.
  if (nOutput >= 0 && fstat(nOutput, &statOutput) == 0 && fstat(fileno(stderr), &statError) == 0 &&
      statOutput.st_dev == statError.st_dev && statOutput.st_ino == statError.st_ino)
    return nullptr;
  return pCP->pOutput_;
}

void popupInfoOrErrorMessageNoFormat(Widget parent, bool bError, const RWCString& soText,
                                     bool bNameAceFile) {
  if (bSilencedWhileLoading()) return;

  std::cerr.write(soText.data(), soText.length());
  std::cerr << '\n' << szGetSorvelVersionText() << std::endl;
  if (bNameAceFile && szOpenAceFileName())
    std::cerr << "ace file: " << szOpenAceFileName() << std::endl;

  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (pCP && pCP->nWhatIsRunning_ == nRunModePelorun) {
    // The automatic-finishing mode never shows a box; its output file
    // gets the message too.
    if (FILE* pOut = pSeparateRunOutput()) writeToRunOutput(pOut, soText, bNameAceFile, bError);
    return;
  }
  if (!pfnShowMessageBox_) {
    // No X application object: the run's output stream gets the text too.
    if (FILE* pOut = pSeparateRunOutput()) writeToRunOutput(pOut, soText, bNameAceFile, true);
    return;
  }

  // Example: with 20 boxes counted, the counter is set to 0 so that the recursive call passes the
  // checks and shows the warning box. The counter is then set to 21, and every later message
  // returns at the next test, reaching stderr only.
  const int nUp = nNumberOfErrorWindowsCurrentlyUp;
  if (nUp == nMaximumMessageBoxes) {
    nNumberOfErrorWindowsCurrentlyUp = 0;
    popupInfoOrErrorMessageNoFormat(
        parent, true,
        "Warning:  no more errors will be reported to you unless you dismiss some error "
        "message boxes.",
        bNameAceFile);
    nNumberOfErrorWindowsCurrentlyUp = nUp + 1;
    return;
  }
  if (nUp > nMaximumMessageBoxes) return;
  ++nNumberOfErrorWindowsCurrentlyUp;
  pfnShowMessageBox_(parent, bError, soText);
}

namespace {
bool bNextBoxOverAllWindows = false;
}  // namespace

void popupNoteOverAllWindows(Widget placeOver, const RWCString& soText) {
  // The flag is true only during this one call. It is cleared again whether the call returns or
  // throws, and the exception is passed on.
  bNextBoxOverAllWindows = true;
  try {
    popupInfoOrErrorMessageNoFormat(placeOver, false, soText, false);
  } catch (...) {
    bNextBoxOverAllWindows = false;
    throw;
  }
  bNextBoxOverAllWindows = false;
}

bool bMessageBoxGoesOverAllWindows() { return bNextBoxOverAllWindows; }

void withdrawMessage(const RWCString& soText) {
  if (pfnWithdrawMessageBoxes_) pfnWithdrawMessageBoxes_(soText);
}

void popupErrorMessage(const char* szFormat, ...) {
  if (bSaidFormatIsTooLong(nullptr, szFormat)) return;
  va_list args;
  va_start(args, szFormat);
  const RWCString soText = soFormatV(szFormat, args);
  va_end(args);
  popupInfoOrErrorMessageNoFormat(nullptr, true, soText, true);
}

void popupErrorMessage2(Widget parent, const char* szFormat, ...) {
  if (bSaidFormatIsTooLong(parent, szFormat)) return;
  va_list args;
  va_start(args, szFormat);
  const RWCString soText = soFormatV(szFormat, args);
  va_end(args);
  popupInfoOrErrorMessageNoFormat(parent, true, soText, true);
}

void popupInfoMessage(Widget parent, const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  RWCString soText = soFormatV(szFormat, args);
  va_end(args);
  // Example: a 2,100-character text keeps its first 1,999 characters, followed by "...(full
  // message needed 101 more bytes)".
  if (soText.length() > nMaximumInfoMessageLength) {
    const int nLeftOut = soText.length() - nMaximumInfoMessageLength;
    soText = RWCString(soText.data(), static_cast<size_t>(nMaximumInfoMessageLength));
    soText += soFormat("...(full message needed %d more bytes)", nLeftOut);
  }
  popupInfoOrErrorMessageNoFormat(parent, false, soText, true);
}

void popupErrorMessageNoFormat(const RWCString& soText) {
  popupInfoOrErrorMessageNoFormat(nullptr, true, soText, true);
}

namespace {
void popupErrorMessageFromToolkit(const char* szText) {
  // A null text from the toolkit becomes an empty message instead of being read.
  popupErrorMessageNoFormat(RWCString(szText ? szText : ""));
}
}  // namespace

void installPopupMessageHook() {
  getToolkitHooks().pfnPopupErrorMessage = popupErrorMessageFromToolkit;
}
