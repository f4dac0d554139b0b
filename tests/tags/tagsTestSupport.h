#ifndef TESTS_TAGS_TAGSTESTSUPPORT_H
#define TESTS_TAGS_TAGSTESTSUPPORT_H

#include "../removedAtExit.h"
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "defaultResources.h"
#include "sorvelResources.h"
#include "tagTypes.h"

// The built-in settings record.
inline sorvelResources defaultRecord() {
  sorvelResources record;
  for (int i = 0; aszFallbackSorvelResources[i]; ++i)
    sorvelResources::parseResourceLine(&record, RWCString(aszFallbackSorvelResources[i]), true, false);
  return record;
}

// A file in a fresh temporary directory holding the text; returns its path.
inline std::string sWriteTempFile(const std::string& sText, const char* szName = "tagTypes.txt") {
  char szDir[] = "/tmp/sorvelTagsXXXXXX";
  if (!mkdtemp(szDir)) std::abort();
  removedAtExit::add(szDir);
  const std::string sPath = std::string(szDir) + "/" + szName;
  FILE* p = fopen(sPath.c_str(), "w");
  fputs(sText.c_str(), p);
  fclose(p);
  return sPath;
}

// User-defined types the record tests use, declared in a tag-types file.
inline const char* szTestTagTypesFile() {
  return "TAG_TYPE\n"
         "NAME: cloneCheck\n"
         "CONS_OR_READ: both\n"
         "USER_CAN_ADD: yes\n"
         "COLOR: orange\n"
         "FIELD: score floating\n"
         "FIELD: width integer ?\n"
         "FIELD: remark string *\n"
         "POINTER_FIELD: partner cloneCheck *\n"
         "END_TAG_TYPE\n";
}

// The process-wide table of the test process: the defaults plus the test
// file. Tests that need another table make it in a child process.
inline tagTypes* pTestTagTypes() {
  static tagTypes* p = [] {
    static sorvelResources record = defaultRecord();
    record.filFileOfTagTypes_ = sWriteTempFile(szTestTagTypesFile()).c_str();
    fflush(stdout);
    saveTagTypes(&record);
    return tagTypes::pGlobalTagTypes_;
  }();
  return p;
}

// In a forked child: forget the parent's table so that a new one can be made.
inline void forgetParentsTagTypes() {
  tagTypes::pGlobalTagTypes_ = nullptr;
  tagTypes::bTagTypesCreated_ = false;
}

#endif
