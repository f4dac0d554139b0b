// The names of a pelorun run's output files. The whole run on a generated
// project is checked against the generator's truth by
// checkPelorunTemplates.py.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "pelorunOutputFiles.h"
#include "soGetDateTime.h"

namespace {

std::string s(const RWCString& so) { return so.data(); }

}  // namespace

TEST(PelorunOutputFiles, BaseNamesAndTheSuffixOfATakenName) {
  const time_t t = time(nullptr);
  const std::string sStamp = s(soFormatDateTime(t, 3));  // yymmdd.HHMMSS
  struct {
    const char* szAce;
    std::string sBase;
  } aCases[] = {
      {"proj.fasta.screen.ace.3", "proj." + sStamp},
      {"proj.ace", "proj.ace." + sStamp},
      {"/data/a.fasta.screen.x/proj.ace", "/data/a." + sStamp},
      {"../edit_dir/other.fasta.screen.ace", "../edit_dir/other." + sStamp},
  };
  for (const auto& c : aCases) EXPECT_EQ(s(soPelorunBaseName(c.szAce, t)), c.sBase) << c.szAce;

  // a run that started in the same second took the name: the next suffix
  char szDir[] = "/tmp/pelorunNamesXXXXXX";
  ASSERT_NE(mkdtemp(szDir), nullptr);
  const std::string sAce = std::string(szDir) + "/taken.fasta.screen.ace.1";
  const std::string sTaken = std::string(szDir) + "/taken." + sStamp;
  for (const char* szEnding : {".out", "_2.nav"}) {
    FILE* p = fopen((sTaken + szEnding).c_str(), "w");
    ASSERT_NE(p, nullptr);
    fclose(p);
  }
  EXPECT_EQ(s(soPelorunBaseName(sAce.c_str(), t)), sTaken + "_3");
  for (const char* szEnding : {".out", "_2.nav"}) unlink((sTaken + szEnding).c_str());
  rmdir(szDir);
}
