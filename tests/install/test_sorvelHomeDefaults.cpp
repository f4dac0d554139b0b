// Every setting whose built-in default names a file through $SORVEL_HOME
// finds it in the installation tree: the build directory, or the tree named
// by SORVEL_TREE_UNDER_TEST (an installed prefix). Programs must be
// executable, data files readable and not empty. The few the user provides
// are listed with the reason.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "sorvelSettingsTable.h"

namespace {

struct usersOwn {
  const char* szName;
  const char* szReason;
};

// Settings whose default file is not part of the installation.
const usersOwn aUsersOwn[] = {
    {"sorvel.programToRunToGetChromatsOf454Reads",
     "glimber makes traces of 454 reads from the run's sff files; a third-party program the site installs"},
    {"sorvel.defaultVectorPathnameForRestrictionFragments",
     "the vector the project's clones are in differs from project to project; the digest window asks for it"},
};

const char* szReasonIfUsersOwn(const char* szName) {
  for (const usersOwn& u : aUsersOwn)
    if (std::strcmp(u.szName, szName) == 0) return u.szReason;
  return nullptr;
}

std::string soTree() {
  const char* sz = std::getenv("SORVEL_TREE_UNDER_TEST");
  return sz && *sz ? sz : SORVEL_BUILD_DIR;
}

std::string soUnderTree(const std::string& soDefault, const std::string& soTreeDir) {
  static const std::string soToken = "$SORVEL_HOME";
  std::string so = soDefault;
  for (size_t n = so.find(soToken); n != std::string::npos; n = so.find(soToken, n + soTreeDir.size()))
    so.replace(n, soToken.size(), soTreeDir);
  return so;
}

TEST(SorvelHomeDefaults, EveryNamedFileIsInTheTree) {
  const std::string soTreeDir = soTree();
  int nChecked = 0;
  for (const sorvelSettingInfo& s : aSorvelSettings) {
    if (!std::strstr(s.szDefault, "$SORVEL_HOME")) continue;
    if (szReasonIfUsersOwn(s.szFullName)) continue;
    ++nChecked;
    const std::string soPath = soUnderTree(s.szDefault, soTreeDir);
    struct stat st;
    if (stat(soPath.c_str(), &st) != 0) {
      ADD_FAILURE() << s.szFullName << ": no " << soPath;
      continue;
    }
    EXPECT_TRUE(S_ISREG(st.st_mode)) << s.szFullName << ": " << soPath << " is not a file";
    if (soPath.find("/bin/") != std::string::npos)
      EXPECT_EQ(access(soPath.c_str(), X_OK), 0) << s.szFullName << ": " << soPath << " cannot be run";
    else
      EXPECT_TRUE(access(soPath.c_str(), R_OK) == 0 && st.st_size > 0)
          << s.szFullName << ": " << soPath << " is unreadable or empty";
  }
  EXPECT_GE(nChecked, 10);
  // and the program itself
  EXPECT_EQ(access((soTreeDir + "/bin/sorvel").c_str(), X_OK), 0) << soTreeDir << "/bin/sorvel";
}

// The list of the user's own files names only settings that point into the
// installation, so that it cannot hide a file the tree should hold.
TEST(SorvelHomeDefaults, TheUsersOwnFilesAreSettingsUnderSorvelHome) {
  for (const usersOwn& u : aUsersOwn) {
    const sorvelSettingInfo* pFound = nullptr;
    for (const sorvelSettingInfo& s : aSorvelSettings)
      if (std::strcmp(s.szFullName, u.szName) == 0) pFound = &s;
    ASSERT_NE(pFound, nullptr) << u.szName;
    EXPECT_NE(std::strstr(pFound->szDefault, "$SORVEL_HOME"), nullptr) << u.szName;
  }
}

}  // namespace
