/*
 * Checks how FileName splits a name into directory, base name, extension and numeric version, the
 * names it derives from those parts, its search of a directory for the next free version, and what
 * it asks the file system. The table tests give one row per name, with SCOPED_TRACE naming the row
 * that failed. Error cases compare the exact exception text, some only as a prefix.
 */
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "filename.h"
#include "tempDirectory.h"
#include "toolkitTestHelpers.h"

namespace {

// szDirectory is "./" for a name with no directory, where szDirectoryMaybeNull is empty; nVersion
// is -1 unless the text after the last '.' gives a version.
struct namePartsCase {
  const char* szName;
  const char* szDirectory;
  const char* szDirectoryMaybeNull;
  const char* szBasename;
  const char* szWithoutExtension;
  const char* szWithoutVersion;
  const char* szExtension;
  int nVersion;
};

TEST(FileName, PartsOfTheName) {
  // The rows pin down edge cases: the extension is what follows the last '.' even across a slash
  // ("a.5/b" gives "5/b"), leading zeros still make a version ("012" gives 12), and eleven digits
  // give -1.
  const namePartsCase aCases[] = {
      {"proj.ace", "./", "", "proj.ace", "proj", "proj.ace", "ace", -1},
      {"dir/proj.ace.9", "dir/", "dir/", "proj.ace.9", "proj.ace", "proj.ace", "9", 9},
      {"a.5/b", "a.5/", "a.5/", "b", "b", "b", "5/b", -1},
      {"proj.ace.", "./", "", "proj.ace.", "proj.ace", "proj.ace", "", -1},
      {"proj.ace.2x", "./", "", "proj.ace.2x", "proj.ace", "proj.ace.2x", "2x", -1},
      {"proj.ace.1a", "./", "", "proj.ace.1a", "proj.ace", "proj.ace.1a", "1a", -1},
      {"x.012", "./", "", "x.012", "x", "x", "012", 12},
      {"dir.d/file", "dir.d/", "dir.d/", "file", "file", "file", "d/file", -1},
      {"/data/", "/data/", "/data/", "", "", "", "", -1},
      {".hidden", "./", "", ".hidden", "", ".hidden", "hidden", -1},
      {"noext", "./", "", "noext", "noext", "noext", "", -1},
      {"big.99999999999", "./", "", "big.99999999999", "big", "big", "99999999999", -1},
  };
  for (const namePartsCase& c : aCases) {
    SCOPED_TRACE(c.szName);
    const FileName fil(c.szName);
    EXPECT_EQ(s(fil.soGetDirectory()), c.szDirectory);
    EXPECT_EQ(s(fil.soGetDirectoryMaybeNull()), c.szDirectoryMaybeNull);
    EXPECT_EQ(s(fil.soGetBasename()), c.szBasename);
    EXPECT_EQ(s(fil.soGetBasenameWithoutExtension()), c.szWithoutExtension);
    EXPECT_EQ(s(fil.soGetBasenameWithoutVersion()), c.szWithoutVersion);
    EXPECT_EQ(s(fil.soGetExtension()), c.szExtension);
    EXPECT_EQ(fil.nGetVersion(), c.nVersion);
  }
}

TEST(FileName, DerivedNames) {
  const struct {
    const char* szName;
    const char* szNextVersion;
    const char* szProject;
    const char* szReadName;
  } aCases[] = {
      {"proj.ace", "./proj.ace.1", "proj", ""},
      {"./proj.ace.3", "./proj.ace.4", "proj", ""},
      {"dir/proj.ace.9", "dir/proj.ace.10", "proj", ""},
      {"a.5/b", "a.5/b.1", "b", ""},
      {"proj.fasta.screen.ace.12", "./proj.fasta.screen.ace.13", "proj", ""},
      {"d/proj.ace.", "d/proj.ace.1", "proj.ace.", ""},
      {"edit_dir/read7.phd.1", "edit_dir/read7.phd.2", "read7.phd.1", "edit_dir/read7"},
      {".phd.1", "./.phd.2", ".phd.1", ""},
      {"r1.phd", "./r1.phd.1", "r1.phd", ""},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szName);
    const FileName fil(c.szName);
    EXPECT_EQ(s(fil.filGetNextVersion()), c.szNextVersion);
    EXPECT_EQ(s(fil.soGetProjectFromAceFilename()), c.szProject);
    EXPECT_EQ(s(fil.soGetReadNameFromPhdFileName()), c.szReadName);
  }

  EXPECT_EQ(s(FileName("dir/x.txt").filReplaceExtension("out")), "dir/x.out");
  EXPECT_EQ(s(FileName("x.txt").filReplaceExtension("out")), "x.out");
  // A leading "./" is dropped from the result.
  EXPECT_EQ(s(FileName("./x.txt").filReplaceExtension("out")), "x.out");

  FileName filRegion("chr1:100-200 (x).bed");
  filRegion.makeLegalLinuxFilename();
  // ':', ' ', '(' and ')' each become '_', while letters, digits, '_', '-', '.' and '/' stay.
  EXPECT_EQ(s(filRegion), "chr1_100-200__x_.bed");
  FileName filKept("a/B_9-.z");
  filKept.makeLegalLinuxFilename();
  EXPECT_EQ(s(filKept), "a/B_9-.z");
}

TEST(FileName, ProjectBeforeEditDir) {
  // The project is the directory just before "/edit_dir/"; without that part a failed assertion is
  // thrown, and its quoted text is searched for.
  EXPECT_EQ(s(FileName("/data/proj7/edit_dir/proj7.ace.2").soGetProjectBeforeEditDir()), "proj7");
  try {
    FileName("proj7.ace.2").soGetProjectBeforeEditDir();
    FAIL() << "no exception";
  } catch (const ProgramLogicError& e) {
    EXPECT_NE(messageOf(e).find(" Failed assertion 'soProject.bEndsWithAndRemove(\"/edit_dir/\" )' \n"),
              std::string::npos)
        << messageOf(e);
  }
}

// The directory search for the next free version looks at the entries of
// one directory and matches the base name as plain text.
TEST(FileName, NextVersionInDirectory) {
  tempDirectory dir;
  // "proj.ace.7.bak", "xproj.ace.20" and "projXace.30" must not count as versions of "proj.ace",
  // and "p(1).ace.3" and "p1xace.9" check that '(' and '.' are matched as plain characters.
  for (const char* szName : {"proj.ace.1", "proj.ace.7", "proj.ace.7.bak", "p(1).ace.3",
                             "xproj.ace.20", "projXace.30", "p1xace.9"})
    dir.writeFile(szName, "");

  const FileName filDir(dir.path().c_str());
  int nVersion = 0;
  // The highest real version of "proj.ace" is 7, so the answer is 8, reported through nVersion
  // too; the version 3 in the given name plays no part.
  EXPECT_EQ(s(FileName("proj.ace.3").filFindOneHigherThanHighestVersion2(filDir, 1, nVersion)),
            "proj.ace.8");
  EXPECT_EQ(nVersion, 8);
  // Only the base name is matched in filDir; the "elsewhere/" part is ignored and the result has
  // no directory part.
  EXPECT_EQ(s(FileName("elsewhere/p(1).ace").filFindOneHigherThanHighestVersion(filDir, 1)),
            "p(1).ace.4");
  // No entry of this name: the caller's minimum.
  EXPECT_EQ(s(FileName("other.ace").filFindOneHigherThanHighestVersion(filDir, 1)), "other.ace.1");
  // The version in "read.phd.1" is stripped before the search; no entries match, so the minimum 2
  // is used.
  EXPECT_EQ(s(FileName("read.phd.1").filFindOneHigherThanHighestVersion(filDir, 2)), "read.phd.2");

  // With its own directory part.
  const FileName filInDir((dir / "proj.ace").c_str());
  // This form searches the name's own directory and returns the result with that directory.
  EXPECT_EQ(s(filInDir.filFindOneHigherThanHighestVersion3()), dir / "proj.ace.8");

  // A version 0 alone gives 1, but never less than the minimum.
  dir.writeFile("zero.ace.0", "");
  EXPECT_EQ(s(FileName("zero.ace").filFindOneHigherThanHighestVersion(filDir, 1)), "zero.ace.1");
  EXPECT_EQ(s(FileName("zero.ace").filFindOneHigherThanHighestVersion(filDir, 2)), "zero.ace.2");

  // The name itself while it is free, otherwise the next version (min 2).
  EXPECT_EQ(s(FileName((dir / "new.phd.1").c_str()).filThisOrOneHigherThanHighestVersion(filDir)),
            dir / "new.phd.1");
  dir.writeFile("new.phd.1", "");
  EXPECT_EQ(s(FileName((dir / "new.phd.1").c_str()).filThisOrOneHigherThanHighestVersion(filDir)),
            "new.phd.2");
}

TEST(FileName, DirectorySearchOfMissingDirectoryThrows) {
  tempDirectory dir;
  const std::string soMissing = dir / "missing";
  try {
    FileName("proj.ace").filFindOneHigherThanHighestVersion(FileName(soMissing.c_str()), 1);
    FAIL() << "no exception";
  } catch (const SysRequestFailed& e) {
    EXPECT_EQ(messageOf(e), "error:  unable to open directory: " + soMissing +
                                "\n\nerrno = 2: No such file or directory\n");
  }
}

TEST(FileName, QuestionsToTheFileSystem) {
  tempDirectory dir;
  const FileName filMissing((dir / "missing").c_str());
  EXPECT_FALSE(filMissing.bFileByThisNameExists());
  // A missing file gives size -1 and leaves the inode argument as it was.
  EXPECT_EQ(filMissing.lGetFileSize(), -1);
  unsigned long ulInode = 12345;
  EXPECT_FALSE(filMissing.bFileExistsAndGetInode(ulInode));
  EXPECT_EQ(ulInode, 12345u);

  dir.writeFile("empty", "");
  const FileName filEmpty((dir / "empty").c_str());
  EXPECT_TRUE(filEmpty.bFileByThisNameExists());
  EXPECT_EQ(filEmpty.lGetFileSize(), 0);
  struct stat statBuf;
  ASSERT_EQ(stat(filEmpty.data(), &statBuf), 0);
  EXPECT_TRUE(filEmpty.bFileExistsAndGetInode(ulInode));
  EXPECT_EQ(ulInode, static_cast<unsigned long>(statBuf.st_ino));
  EXPECT_TRUE(FileName(dir.path().c_str()).bFileByThisNameExists());

  // Execute permission for the group alone does not make the file executable for its owner, the
  // user running the test.
  ASSERT_EQ(chmod(filEmpty.data(), 0010), 0);  // execute for the group only
  EXPECT_FALSE(filEmpty.bIsExecutable());
  ASSERT_EQ(chmod(filEmpty.data(), 0700), 0);
  EXPECT_TRUE(filEmpty.bIsExecutable());

  const FileName filCreated((dir / "created").c_str());
  // The created file holds a single space; a missing parent directory makes it return false rather
  // than throw.
  EXPECT_TRUE(filCreated.bCreateFile());
  EXPECT_EQ(readWholeFile(filCreated.data()), " ");
  EXPECT_FALSE(FileName((dir / "no/such/dir").c_str()).bCreateFile());
}

TEST(FileName, FullPathname) {
  tempDirectory dir;
  dir.writeFile("f", "x");
  char* szReal = realpath(dir.path().c_str(), nullptr);
  ASSERT_NE(szReal, nullptr);
  const std::string soReal = szReal;
  free(szReal);
  // "/./" is resolved away and the directory's resolved path is used.
  EXPECT_EQ(s(FileName((dir.path() + "/./f").c_str()).filGetFullPathname()), soReal + "/f");

  const std::string soMissing = dir / "nothing";
  try {
    // A missing file throws InputDataError, and only the message's start is compared.
    FileName(soMissing.c_str()).filGetFullPathname();
    FAIL() << "no exception";
  } catch (const InputDataError& e) {
    EXPECT_EQ(messageOf(e).rfind("couldn't find full path for " + soMissing +
                                     " error: No such file or directory (errno = 2)\n(File '",
                                 0),
              0u)
        << messageOf(e);
  }
}

}  // namespace
