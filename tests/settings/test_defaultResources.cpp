// The documented default settings table and its printing.

#include "defaultResources.h"
#include "sorvelSettingsTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Copies the table into strings, stopping at its first null entry.
std::vector<std::string> allLines() {
  std::vector<std::string> a;
  for (int n = 0; aszDefaultResources[n]; ++n) a.push_back(aszDefaultResources[n]);
  return a;
}

// A line counts as a setting only by its leading "sorvel." prefix; a line shorter than seven
// characters compares unequal and is not a setting.
bool bIsSettingLine(const std::string& s) { return s.compare(0, 7, "sorvel.") == 0; }

// Trims blanks, tabs and newlines at both ends, so " x\n" gives "x" and an all-blank string gives
// "".
std::string strip(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\n");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\n") - b + 1);
}

// Name and value of a setting line ("sorvel.name: value\n").
void splitSetting(const std::string& s, std::string& name, std::string& value) {
  // With no colon, find returns npos, so name is the whole line and colon + 1 wraps to 0, making
  // value the whole line stripped.
  const size_t colon = s.find(':');
  name = s.substr(0, colon);
  value = strip(s.substr(colon + 1));
}

TEST(DefaultResources, LineCountsAndNewlines) {
  const std::vector<std::string> a = allLines();
  int nEmpty = 0, nComment = 0, nSetting = 0;
  for (const std::string& s : a) {
    ASSERT_FALSE(s.empty());
    // Each entry must hold exactly one newline, as its last character.
    EXPECT_EQ(s.find('\n'), s.size() - 1) << s;
    if (s == "\n")
      ++nEmpty;
    else if (s[0] == '!')
      ++nComment;
    else if (bIsSettingLine(s))
      ++nSetting;
    else
      ADD_FAILURE() << "line of no known kind: " << s;
  }
  // The three kinds add up to the total, 472 + 1413 + 442 = 2327, so any line of another kind has
  // already been reported above.
  EXPECT_EQ(a.size(), 2327u);
  EXPECT_EQ(nEmpty, 472);
  EXPECT_EQ(nComment, 1413);
  EXPECT_EQ(nSetting, 442);
  EXPECT_EQ(a[0], "! In the following, I have annotated the parameters with the following\n");
}

TEST(DefaultResources, SettingsMatchTheCatalogueInOrder) {
  const std::vector<std::string> a = allLines();
  std::vector<std::string> settings;
  for (const std::string& s : a)
    if (bIsSettingLine(s)) settings.push_back(s);
  ASSERT_EQ(settings.size(), 442u);

  std::set<std::string> names;
  int nBareColon = 0;
  for (size_t i = 0; i < settings.size(); ++i) {
    std::string name, value, catName, catValue;
    splitSetting(settings[i], name, value);
    EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
    // The documented settings are the fallback catalogue from row 212 onward in the same order, so
    // setting i pairs with catalogue entry 212 + i and with its flags, which must mark it as
    // listed.
    const char* szCatalogue = aszFallbackSorvelResources[212 + i];
    ASSERT_NE(szCatalogue, nullptr);
    splitSetting(szCatalogue, catName, catValue);
    EXPECT_EQ(name, catName) << "row " << i + 1;
    EXPECT_EQ(value, catValue) << name;
    EXPECT_EQ(aSorvelSettings[212 + i].uFlags & SF_LISTED, SF_LISTED) << name;
    // "sorvel.name: value" with one blank, or the bare colon for an empty value.
    if (settings[i] == name + ":\n")
      ++nBareColon;
    else
      EXPECT_EQ(settings[i].compare(name.size(), 2, ": "), 0) << settings[i];
  }
  // Four settings have empty values and are written as a bare colon; every other one uses a colon
  // and exactly one blank.
  EXPECT_EQ(nBareColon, 4);
}

TEST(DefaultResources, CategoryHeadingsAndBlocks) {
  const std::vector<std::string> a = allLines();
  int nSetting = 0;
  int nYesAt = -1, nNoAt = -1, nYesSettingsBefore = -1, nNoSettingsBefore = -1;
  for (size_t i = 0; i < a.size(); ++i) {
    if (bIsSettingLine(a[i])) ++nSetting;
    if (a[i] == "! parameters in the (YES) category:\n") {
      nYesAt = static_cast<int>(i);
      nYesSettingsBefore = nSetting;
    }
    if (a[i] == "! parameters in the (NO) category\n") {
      nNoAt = static_cast<int>(i);
      nNoSettingsBefore = nSetting;
    }
  }
  ASSERT_GE(nYesAt, 0);
  ASSERT_GE(nNoAt, 0);
  // The (YES) heading must sit in the preamble, before the first setting line at index 17.
  EXPECT_LT(nYesAt, 17);
  EXPECT_EQ(nYesSettingsBefore, 0);
  EXPECT_EQ(nNoSettingsBefore, 367);  // rows 368 to 442 form the last section
  EXPECT_TRUE(bIsSettingLine(a[17]));
  // The first setting after the (NO) heading comes three lines below it, after the heading's two
  // trailing "!" lines.
  EXPECT_EQ(a[nNoAt + 3], "sorvel.maybeConvertSlashesToDotsInPhdBallReadNames: false\n");

  // The first block: setting line, two comment lines and three empty lines.
  const std::vector<std::string> first(a.begin() + 17, a.begin() + 24);
  const std::vector<std::string> expected = {"sorvel.printPS: true\n",
                                             "! print memory                \n",
                                             "! (YES)\n", "\n", "\n", "\n",
                                             "sorvel.defaultTagType: polymorphism\n"};
  EXPECT_EQ(first, expected);
  // The block of the last setting before the (NO) heading ends with its
  // mark, one empty line and the heading's comment lines.
  EXPECT_EQ(a[nNoAt - 5], "! (OK)\n");
  EXPECT_EQ(a[nNoAt - 4], "\n");
  // The (NO) heading is framed by three "!" lines above and two below.
  for (int k : {-3, -2, -1, 1, 2}) EXPECT_EQ(a[nNoAt + k], "!\n");
}

TEST(DefaultResources, PrintWritesEveryLineInOrder) {
  std::string expected;
  for (int n = 0; aszDefaultResources[n]; ++n) expected += aszDefaultResources[n];

  // Standard output is flushed, saved with dup and pointed at a temporary file, so whatever
  // printDefaultResources writes there can be read back byte for byte; restoring the saved
  // descriptor afterwards returns the test's own output to where it was.
  char szPath[] = "/tmp/sorvelDefaultResourcesXXXXXX";
  const int fd = mkstemp(szPath);
  ASSERT_GE(fd, 0);
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_GE(dup2(fd, STDOUT_FILENO), 0);
  const bool bOK = printDefaultResources();
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(fd);

  std::ifstream in(szPath, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file is removed before the expectations, so it is deleted even when they fail.
  std::remove(szPath);
  EXPECT_TRUE(bOK);
  EXPECT_EQ(written, expected);
}

TEST(DefaultResources, PrintReportsAFullDevice) {
  // Every write to /dev/full fails for lack of space, so the print must report failure; the test
  // is skipped where the device cannot be opened.
  const int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_GE(dup2(fd, STDOUT_FILENO), 0);
  const bool bOK = printDefaultResources();
  // Clearing the error flag that the failed writes left on stdout keeps it from affecting later
  // output once the descriptor is restored.
  std::clearerr(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(fd);
  EXPECT_FALSE(bOK);
}

}  // namespace
