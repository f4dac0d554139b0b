#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "../toolkit/tempDirectory.h"
#include "safeOutputFile.h"

namespace {

std::string sContentsOf(const std::string& sPath) {
  std::ifstream in(sPath, std::ios::binary);
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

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
