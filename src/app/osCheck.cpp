/*
 * Judges the running kernel from uname's system name and release fields. It refuses Linux releases
 * below 2.4.2 and Darwin kernels 5 or lower with status 255, and passes every other system
 * unexamined. It also supplies the out-of-memory handler, which reports memory use once, guards
 * against re-entering itself, and throws instead of letting the allocator retry.
 */
#include "osCheck.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>

#include "bIsNumericMaybeWithWhitespace.h"
#include "runModes.h"
#include "toolkitHooks.h"
#include "vek_exception.h"

namespace {

// At most nMax characters of a fixed-width identification field, stopping at
// its first NUL.
std::string soGetField(const char* szField, size_t nMax) {
  // The scan stops at nMax even without a NUL, so a field that fills its array is never read past.
  size_t n = 0;
  while (n < nMax && szField[n] != '\0') ++n;
  return std::string(szField, n);
}

// The release cut to its leading run of digits and dots, split at each dot
// into its first three fields (missing fields empty).
void splitRelease(const char* szRelease, std::string& soFirst, std::string& soSecond,
                  std::string& soThird) {
  std::string so = soGetField(szRelease, 9);
  // For example, "2.6.32-5-amd64" is first cut to its 9 characters "2.6.32-5-", then to "2.6.32",
  // giving the fields "2", "6" and "32".
  so = so.substr(0, so.find_first_not_of("0123456789."));
  std::string* apso[3] = {&soFirst, &soSecond, &soThird};
  size_t nStart = 0;
  for (int n = 0; n < 3; ++n) {
    if (nStart > so.size()) break;
    const size_t nDot = so.find('.', nStart);
    *apso[n] = so.substr(nStart, nDot == std::string::npos ? std::string::npos : nDot - nStart);
    if (nDot == std::string::npos) break;
    nStart = nDot + 1;
  }
}

const char szLinuxTooOld[] =
    "Sorry:  the linux kernel must be version 2.4.2 or better.  Type \"uname -a\" to find your "
    "current version. ";

// An unreadable field is refused with the same 255 as an old kernel, and the message names the
// check that failed.
int nRefuseUnreadableRelease(const char* szExpression, std::ostream& err) {
  err << "osCheck: Failed assertion '" << szExpression << "' " << std::endl;
  return 255;
}

}  // namespace

int nJudgeOperatingSystem(const char* szSysname, const char* szRelease,
                          std::string& soOperatingSystem, std::ostream& err) {
  soOperatingSystem = soLowerCase(soGetField(szSysname, 9));

  std::string soFirst, soSecond, soThird;  // release fields
  int nFirst = 0, nSecond = 0, nThird = 0;

  // Fields are read only as far as needed. "2.4.2" passes at the third field, while "2.4.1" is
  // refused with "(3)". "2.6.x" passes at the second field, and "1.x" is refused with "(1)". The
  // third field is never read when the second is 5 or more.
  if (soOperatingSystem == "linux") {
    splitRelease(szRelease, soFirst, soSecond, soThird);
    if (!bIsNumericMaybeWithWhitespace(RWCString(soFirst.c_str()), nFirst))
      return nRefuseUnreadableRelease("bIsNumericMaybeWithWhitespace( soFirst, nFirst )", err);
    if (nFirst >= 3) return 0;
    if (nFirst <= 1) {
      err << szLinuxTooOld << "(1)" << std::endl;
      return 255;
    }
    if (!bIsNumericMaybeWithWhitespace(RWCString(soSecond.c_str()), nSecond))
      return nRefuseUnreadableRelease("bIsNumericMaybeWithWhitespace( soSecond, nSecond )", err);
    if (nSecond >= 5) return 0;
    if (nSecond <= 3) {
      err << szLinuxTooOld << "(2)" << std::endl;
      return 255;
    }
    if (!bIsNumericMaybeWithWhitespace(RWCString(soThird.c_str()), nThird))
      return nRefuseUnreadableRelease("bIsNumericMaybeWithWhitespace( soThird, nThird )", err);
    if (nThird <= 1) {
      err << szLinuxTooOld << "(3)" << std::endl;
      return 255;
    }
    return 0;
  }

  if (soOperatingSystem == "darwin") {
    err << "Darwin Version: " << soGetField(szRelease, 9) << std::endl;
    splitRelease(szRelease, soFirst, soSecond, soThird);
    // Unlike Linux, an unreadable Darwin release passes. Only a readable first field of 5 or less,
    // such as "5.4", is refused.
    if (bIsNumericMaybeWithWhitespace(RWCString(soFirst.c_str()), nFirst) && nFirst <= 5) {
      err << "Sorry: if you are running Macosx, you must be running version 10.2 or better "
             "(Darwin kernel 6.0 or better)"
          << std::endl;
      return 255;
    }
    return 0;
  }

  return 0;
}

void checkIfOperatingSystemIsOK(std::string& soOperatingSystem) {
  soOperatingSystem.clear();
  struct utsname uts;
  // When uname fails, the name stays empty and the program goes on unchecked.
  if (uname(&uts) < 0) return;
  if (nJudgeOperatingSystem(uts.sysname, uts.release, soOperatingSystem, std::cerr) != 0) {
    std::cerr.flush();
    // All C output streams are flushed so that the refusal is written out before the process
    // exits.
    std::fflush(nullptr);
    std::exit(255);
  }
}

// ------------------------------------------------------------ out of memory

namespace {

const char szOutOfMemory[] =
    "Sorvel: out of memory on heap (datasize)\n"
    "new threw an exception--you have run out of memory\n"
    "There is not enough datasize (heap).\n"
    "There may not be enough physical memory, or else\n"
    "there may be a software limit imposed on this process.\n"
    "With tcsh, use type: limit to see what you are currently using.\n"
    "Then type: limit datasize unlimited \n";

// Set while the handler runs, so that a failed allocation inside the report throws at once instead
// of recursing.
bool bInNewHandler = false;

}  // namespace

void myNewHandler() {
  // Reporting needs a little memory itself. Should that fail too, the
  // allocator comes back here: give up at once instead of recursing.
  if (bInNewHandler) throw std::bad_alloc();
  bInNewHandler = true;
  // The destructor clears the flag on every way out, including the throw below, so a later memory
  // failure is reported again.
  struct leaveHandler {
    ~leaveHandler() { bInNewHandler = false; }
  } leave;

  toolkitHooks& hooks = getToolkitHooks();
  if (hooks.pfnPrintMemoryReport) hooks.pfnPrintMemoryReport();

  std::fputs(szOutOfMemory, stderr);
  std::fflush(stderr);
  throw SysRequestFailed(szOutOfMemory);
}
