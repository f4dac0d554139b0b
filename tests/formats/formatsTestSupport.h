#ifndef FORMATS_FORMATSTESTSUPPORT_H
#define FORMATS_FORMATSTESTSUPPORT_H

#include "../removedAtExit.h"
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "baseTables.h"
#include "modelServices.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelSettingsTable.h"
#include "tagType.h"

// The one parameter object of this test process, built from the built-in
// defaults. Tests that change a setting restore it.
inline sorvelParameters* pFormatsTestParameters() {
  static sorvelParameters* pCP = [] {
    static sorvelResources record;
    for (int i = 0; aszFallbackSorvelResources[i]; ++i)
      sorvelResources::parseResourceLine(&record, RWCString(aszFallbackSorvelResources[i]), true,
                                         false);
    record.filShowReadsInAlignedReadsWindowOrderedByThisFile_ = "/nonexistent-dir/readOrder.txt";
    setComplementBaseTable();
    sorvelParameters::pfnIsAValidTagType_ = [](const RWCString& so) {
      return so == "comment" || so == "polymorphism" || so == "oligo";
    };
    getTagHooks().pfnIsAValidTagType = sorvelParameters::pfnIsAValidTagType_;
    return new sorvelParameters(&record);
  }();
  return pCP;
}

// The phd directory the readers and writers use.
inline std::string& soTestPhdDirectory() {
  static std::string so = "../phd_dir";
  return so;
}
inline void setTestPhdDirectory(const std::string& so) {
  soTestPhdDirectory() = so;
  getModelServices().pfnGetPhdDirectory = [] { return RWCString(soTestPhdDirectory().c_str()); };
}

inline std::string soMakeTempDir() {
  char szTemplate[] = "/tmp/sorvelFormatsXXXXXX";
  const char* sz = mkdtemp(szTemplate);
  if (sz) removedAtExit::add(sz);
  return sz ? sz : "";
}

inline void writeTextFile(const std::string& soPath, const std::string& soText) {
  std::ofstream os(soPath);
  os << soText;
}

inline std::string soReadTextFile(const std::string& soPath) {
  std::ifstream is(soPath);
  std::stringstream ss;
  ss << is.rdbuf();
  return ss.str();
}

// The directory of the real instrument files, from a main checkout or from
// a worktree one level further down.
inline std::string soRealDataDir() {
  struct stat st;
  std::string so = SORVEL_REALDATA;
  if (stat(so.c_str(), &st) == 0) return so;
  so = std::string(SORVEL_REALDATA).replace(std::string(SORVEL_REALDATA).rfind("/../"), 4, "/../../");
  if (stat(so.c_str(), &st) == 0) return so;
  return "";
}

// Runs a command and returns its standard output.
inline std::string soRunCommand(const std::string& soCommand, int& nStatus) {
  std::string so;
  FILE* p = popen(soCommand.c_str(), "r");
  if (!p) {
    nStatus = -1;
    return so;
  }
  char sz[4096];
  size_t n;
  while ((n = fread(sz, 1, sizeof(sz), p)) > 0) so.append(sz, n);
  nStatus = pclose(p);
  return so;
}

// Bases, qualities and peaks of every record as Biopython's phd parser sees
// them, one line each: name, bases, qualities, peaks.
inline std::vector<std::string> biopythonRecords(const std::string& soPath, bool& bAvailable) {
  int nStatus = 0;
  std::string soOut = soRunCommand(
      "/usr/bin/python3 -c \"import sys\nfrom Bio import SeqIO\nfor r in SeqIO.parse(sys.argv[1],"
      "'phd'):\n  a=r.letter_annotations\n  print(r.id, str(r.seq).lower(), ','.join(map(str,"
      "a['phred_quality'])), ','.join(map(str,a['peak_location'])))\" '" +
          soPath + "' 2>/dev/null",
      nStatus);
  bAvailable = nStatus == 0 && !soOut.empty();
  std::vector<std::string> a;
  std::istringstream is(soOut);
  std::string so;
  while (std::getline(is, so)) a.push_back(so);
  return a;
}

#endif
