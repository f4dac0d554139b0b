#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../toolkit/tempDirectory.h"
#include "modelTestHelpers.h"
#include "safeOutputFile.h"

namespace {

mode_t nModeOf(const std::string& sPath) {
  struct stat st;
  EXPECT_EQ(stat(sPath.c_str(), &st), 0);
  return st.st_mode & 07777;
}

void writeOver(const std::string& sPath, const char* szText) {
  safeOutputFile file(sPath.c_str(), "could not write");
  file.write(szText);
  file.commit();
}

TEST(SafeOutputFile, AFileWrittenOverKeepsItsPermissionsAndALinkStaysALink) {
  tempDirectory dir;

  // a private file stays private
  const std::string sPrivate = dir.writeFile("notes.txt", "old\n");
  ASSERT_EQ(chmod(sPrivate.c_str(), 0600), 0);
  writeOver(sPrivate, "new\n");
  EXPECT_EQ(sContentsOf(sPrivate), "new\n");
  EXPECT_EQ(nModeOf(sPrivate), 0600u);

  // a new file gets the permissions the umask allows
  const mode_t nMask = umask(022);
  writeOver(dir / "fresh.txt", "x\n");
  umask(nMask);
  EXPECT_EQ(nModeOf(dir / "fresh.txt"), 0644u);

  // writing through a symbolic link replaces the file it points to
  const std::string sTarget = dir.writeFile("target.fof", "one\n");
  ASSERT_EQ(symlink("target.fof", (dir / "link.fof").c_str()), 0);
  writeOver(dir / "link.fof", "two\n");
  struct stat st;
  ASSERT_EQ(lstat((dir / "link.fof").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(sContentsOf(sTarget), "two\n");
}

}  // namespace

namespace {

// A file closed under a temporary name has no name of its own until
// commit(), and without commit() nothing of it stays.
TEST(SafeOutputFile, AFileClosedUnderATemporaryNameIsNamedOnlyByCommit) {
  tempDirectory dir;
  const std::string sTarget = dir.path() + "/ball.1";
  auto aFilesOfDir = [&] {
    std::vector<std::string> a;
    if (DIR* p = opendir(dir.path().c_str())) {
      while (const dirent* e = readdir(p))
        if (e->d_name[0] != '.' || std::string(e->d_name).size() > 2) a.push_back(e->d_name);
      closedir(p);
    }
    return a;
  };
  {
    safeOutputFile file(sTarget.c_str(), "could not write");
    file.write("dropped\n");
    file.closeUnderTemporaryName();
    EXPECT_FALSE(access(sTarget.c_str(), F_OK) == 0);
    EXPECT_EQ(aFilesOfDir().size(), 1u);  // the temporary
  }
  EXPECT_TRUE(aFilesOfDir().empty());
  safeOutputFile file(sTarget.c_str(), "could not write");
  file.write("kept\n");
  file.closeUnderTemporaryName();
  file.commit();
  EXPECT_EQ(sContentsOf(sTarget), "kept\n");
  EXPECT_EQ(aFilesOfDir(), std::vector<std::string>{"ball.1"});
}

}  // namespace
