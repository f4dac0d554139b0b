// The operating-system check and the out-of-memory handler.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <sstream>
#include <string>

#include "osCheck.h"
#include "vek_exception.h"

namespace {

// One row gives the name and release passed to the check, the status it must return, and its exact
// stderr text. A null szMessages means the too-old Linux text plus the next suffix.
struct releaseCase {
  const char* szSysname;
  const char* szRelease;
  int nStatus;
  const char* szMessages;  // everything written on stderr
};

const char szTooOld[] =
    "Sorry:  the linux kernel must be version 2.4.2 or better.  Type \"uname -a\" to find your "
    "current version. ";

TEST(OperatingSystemCheck, JudgesReleases) {
  const std::string soTooOld(szTooOld);
  const releaseCase aCases[] = {
      {"Linux", "2.4.2", 0, ""},
      {"Linux", "2.6.32-754.el6", 0, ""},
      {"Linux", "3.10.0", 0, ""},
      {"Linux", "10.0.0", 0, ""},
      {"Linux", "6.8.0-1015-azure", 0, ""},
      {"Linux", "2.4.100000", 0, ""},  // judged on 2.4.10000
      {"Linux", "2.4.1", 255, nullptr},
      {"Linux", "2.2.19", 255, nullptr},
      {"Linux", "1.2.13", 255, nullptr},
      {"Darwin", "5.5", 255,
       "Darwin Version: 5.5\nSorry: if you are running Macosx, you must be running version 10.2 "
       "or better (Darwin kernel 6.0 or better)\n"},
      {"Darwin", "6.0", 0, "Darwin Version: 6.0\n"},
      {"Darwin", "8.11.1", 0, "Darwin Version: 8.11.1\n"},
      {"Darwin", "beta", 0, "Darwin Version: beta\n"},
      {"SunOS", "0.1", 0, ""},
  };
  // Suffixes are taken in table order by the three null rows: 2.4.1 gets (3), 2.2.19 gets (2) and
  // 1.2.13 gets (1). Reordering those rows breaks the pairing.
  const char* aszSuffix[] = {"(3)", "(2)", "(1)"};
  int nTooOld = 0;
  for (const releaseCase& c : aCases) {
    SCOPED_TRACE(std::string(c.szSysname) + " " + c.szRelease);
    std::ostringstream err;
    std::string soSystem;
    // Besides the status and stderr, the check must lowercase the system name into soSystem, e.g.
    // "Darwin" becomes "darwin".
    EXPECT_EQ(nJudgeOperatingSystem(c.szSysname, c.szRelease, soSystem, err), c.nStatus);
    const std::string soExpected =
        c.szMessages ? c.szMessages : soTooOld + aszSuffix[nTooOld++] + "\n";
    EXPECT_EQ(err.str(), soExpected);
    std::string soLower(c.szSysname);
    for (char& ch : soLower) ch = static_cast<char>(std::tolower(ch));
    EXPECT_EQ(soSystem, soLower);
  }
}

// Linux releases that do not split into three numbers fail an assertion. The result is status 255,
// with stderr naming the failed numeric check.
TEST(OperatingSystemCheck, UnreadableLinuxReleaseIsRefused) {
  for (const char* szRelease : {"2.4", "abc", "2..5"}) {
    SCOPED_TRACE(szRelease);
    std::ostringstream err;
    std::string soSystem;
    EXPECT_EQ(nJudgeOperatingSystem("Linux", szRelease, soSystem, err), 255);
    EXPECT_NE(err.str().find("Failed assertion 'bIsNumericMaybeWithWhitespace( so"),
              std::string::npos)
        << err.str();
  }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__has_feature)
// Defined only when address sanitizing is off, detected by GCC's macro or by Clang's
// __has_feature.
#define SORVEL_PLAIN_ALLOCATOR 1
#elif defined(__has_feature)
#if !__has_feature(address_sanitizer)
#define SORVEL_PLAIN_ALLOCATOR 1
#endif
#endif

// With myNewHandler installed, a request for 2^62 bytes cannot be met, so the handler runs and
// must throw SysRequestFailed carrying the full message.
TEST(OutOfMemory, HandlerThrowsSysRequestFailed) {
#ifndef SORVEL_PLAIN_ALLOCATOR
  GTEST_SKIP() << "the sanitizer's allocator does not call the new handler";
#else
  std::new_handler pOld = std::set_new_handler(myNewHandler);
  bool bCaught = false;
  try {
    // volatile keeps the size from being fixed at compile time.
    volatile size_t nHuge = static_cast<size_t>(1) << 62;
    void* p = ::operator new(nHuge);
    ::operator delete(p);
  } catch (const SysRequestFailed& e) {
    bCaught = true;
    EXPECT_EQ(std::string(e.szGetMessage()),
              "Sorvel: out of memory on heap (datasize)\n"
              "new threw an exception--you have run out of memory\n"
              "There is not enough datasize (heap).\n"
              "There may not be enough physical memory, or else\n"
              "there may be a software limit imposed on this process.\n"
              "With tcsh, use type: limit to see what you are currently using.\n"
              "Then type: limit datasize unlimited \n");
  }
  // The old handler is restored before the final check, so later tests get it back even when
  // nothing was caught.
  std::set_new_handler(pOld);
  EXPECT_TRUE(bCaught);
#endif
}

#undef SORVEL_PLAIN_ALLOCATOR

}  // namespace
