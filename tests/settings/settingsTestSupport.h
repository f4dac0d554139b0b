#ifndef SETTINGS_TESTSUPPORT_H
#define SETTINGS_TESTSUPPORT_H

#include <cstdio>
#include <regex>
#include <string>

#include "sorvelResources.h"

// A complete record of the built-in defaults, parsed in this process.
inline const sorvelResources& builtInRecord() {
  static const sorvelResources* pRecord = [] {
    static sorvelResources record;
    for (int i = 0; aszFallbackSorvelResources[i]; ++i)
      sorvelResources::parseResourceLine(&record, RWCString(aszFallbackSorvelResources[i]), true,
                                         false);
    return &record;
  }();
  return *pRecord;
}

// A setting's value as text, exact enough to compare records.
inline std::string soValueText(const sorvelResources& res, int nPosition) {
  const sorvelResourceField& f = aSorvelResourceFields[nPosition];
  if (f.pb) return res.*f.pb ? "true" : "false";
  if (f.pn) return std::to_string(res.*f.pn);
  if (f.pd) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%.17g", res.*f.pd);
    return buf;
  }
  return static_cast<const char*>(*pSorvelResourceText(res, nPosition));
}

inline std::string soValueText(const sorvelResources& res, const char* szFullName) {
  return soValueText(res, nSorvelSettingPosition(szFullName));
}

// Source line numbers in reports depend on the code's layout; tests
// compare everything else exactly.
inline std::string soWithoutSourceLines(const std::string& so) {
  return std::regex_replace(so, std::regex("sorvelResources\\.cpp at [0-9]+"),
                            "sorvelResources.cpp at #");
}

#endif
