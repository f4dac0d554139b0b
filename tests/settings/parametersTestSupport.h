#ifndef SETTINGS_PARAMETERSTESTSUPPORT_H
#define SETTINGS_PARAMETERSTESTSUPPORT_H

#include <cstdlib>
#include <string>
#include <vector>

#include "settingsTestSupport.h"
#include "sorvelParameters.h"
#include "toolkitHooks.h"

// A record of the built-in defaults whose read-order file does not exist,
// so that building from it reads no file of the test's directory.
inline sorvelResources defaultsWithoutReadOrderFile() {
  sorvelResources record;
  record = builtInRecord();
  record.filShowReadsInAlignedReadsWindowOrderedByThisFile_ = "/nonexistent-dir/readOrder.txt";
  return record;
}

// The one process-wide parameter object of this test process, built once
// from the built-in defaults. Tests that change settings restore them.
inline sorvelParameters* pTestParameters() {
  static sorvelParameters* pCP = [] {
    static sorvelResources record = defaultsWithoutReadOrderFile();
    return new sorvelParameters(&record);
  }();
  return pCP;
}

// In a forked child: forget the parent's object so that the child can build
// its own process-wide one.
inline void forgetParentsParameterObject() {
  sorvelParameters::pGlobalSorvelParameters_ = nullptr;
  sorvelParameters::bSorvelParametersCreated_ = false;
}

// The tag types the tests register.
inline bool bTestTagType(const RWCString& so) {
  static const char* const aszNames[] = {"doNotFinish", "editable", "edit",
                                         "matchElsewhereHighQual", "matchElsewhereLowQual",
                                         "polymorphismConfirmed", "comment"};
  for (const char* sz : aszNames)
    if (so == sz) return true;
  return false;
}

// Collects the texts of message boxes while it lives.
class messageCollector {
 public:
  messageCollector() {
    aMessages().clear();
    getToolkitHooks().pfnPopupErrorMessage = [](const char* sz) { aMessages().push_back(sz); };
  }
  ~messageCollector() { getToolkitHooks().pfnPopupErrorMessage = nullptr; }
  static std::vector<std::string>& aMessages() {
    static std::vector<std::string> a;
    return a;
  }
};

// A fresh temporary directory.
inline std::string soMakeTempDir() {
  char szTemplate[] = "/tmp/sorvelParamsXXXXXX";
  const char* sz = mkdtemp(szTemplate);
  return sz ? sz : "";
}

#endif
