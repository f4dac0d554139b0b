/*
 * Shared helpers for the conversion tests. They build one parameter object per process, read a
 * whole file, list a directory, test whether a path exists and turn a thrown ExceptionBase into
 * its message. pConversionsTestParameters loads the fallback resource lines and the complement
 * table before the parameter object is built, and later calls return the same object.
 */
#ifndef CONVERSIONS_CONVERSIONSTESTSUPPORT_H
#define CONVERSIONS_CONVERSIONSTESTSUPPORT_H

// The parameter object of the test process, files of a run's tree, and the
// message of a thrown exception.

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "baseTables.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelSettingsTable.h"
#include "vek_exception.h"

inline sorvelParameters* pConversionsTestParameters() {
  // The lambda runs once, on the first call, and its result is kept for later calls. record is
  // static so that the address given to the constructor stays valid for the rest of the program.
  static sorvelParameters* pCP = [] {
    static sorvelResources record;
    for (int i = 0; aszFallbackSorvelResources[i]; ++i)
      sorvelResources::parseResourceLine(&record, RWCString(aszFallbackSorvelResources[i]), true, false);
    setComplementBaseTable();
    sorvelParameters* p = new sorvelParameters(&record);
    p->pOutput_ = stderr;
    return p;
  }();
  return pCP;
}

inline std::string soReadWholeFile(const std::string& soPath) {
  std::ifstream in(soPath, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::vector<std::string> aFilesIn(const std::string& soDir) {
  std::vector<std::string> a;
  if (DIR* p = opendir(soDir.c_str())) {
    while (const dirent* e = readdir(p))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") a.push_back(e->d_name);
    closedir(p);
  }
  // Sorting makes comparisons with expected lists independent of readdir order. A directory that
  // can't be opened gives an empty list.
  std::sort(a.begin(), a.end());
  return a;
}

inline bool bPathExists(const std::string& so) {
  struct stat st;
  // lstat doesn't follow symbolic links, so a dangling link still counts as existing.
  return lstat(so.c_str(), &st) == 0;
}

inline std::string soMessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ExceptionBase& e) {
    return e.szGetMessage();
  }
  // Reached only when f returns normally. Exceptions not derived from ExceptionBase pass through
  // to the caller.
  return "(no error)";
}

#endif
