/*
 * Tests soGetResources, which renders a settings record as text with one "sorvel.name: value" line
 * per listed setting. The output is checked against the aSorvelSettings table for order, names and
 * kinds. Values are changed on a copy of builtInRecord() to check formatting per kind, then to
 * show that fields beyond the listed ones never appear. A final test shows that a parsed boolean
 * is listed in lowercase. The helpers split the text into lines and find a line by its name
 * prefix.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "settingsTestSupport.h"

namespace {

// Splits on newlines; getline yields no empty piece after a final newline, so the trailing newline
// adds no line.
std::vector<std::string> aLinesOf(const RWCString& so) {
  std::vector<std::string> a;
  std::istringstream is(so.data());
  std::string s;
  while (std::getline(is, s)) a.push_back(s);
  return a;
}

// The prefix includes the colon, so a name does not match a longer name that starts with it.
// "<absent>" is returned so that a missing line can be compared like any expected string.
std::string soLineFor(const std::vector<std::string>& aLines, const std::string& soName) {
  std::string soPrefix = "sorvel." + soName + ":";
  for (const std::string& s : aLines)
    if (s.compare(0, soPrefix.size(), soPrefix) == 0) return s;
  return "<absent>";
}

}  // namespace

TEST(SettingsListing, DefaultsGiveThe654LinesInOrderWithTheirKinds) {
  RWCString so = builtInRecord().soGetResources();
  std::vector<std::string> aLines = aLinesOf(so);
  // One line per entry of aSorvelSettings, which the loop below checks position by position.
  ASSERT_EQ(aLines.size(), 654u);
  EXPECT_EQ(so.cGetLastChar(), '\n');
  EXPECT_EQ(aLines.front(), "sorvel.showProteinTranslation: false");
  EXPECT_EQ(aLines.back(), "sorvel.munkettDeleteTrindleOutput: true");
  // Doubles are padded to three characters, so 2 is listed as "  2"; the large defaults below
  // switch to exponent form.
  EXPECT_EQ(soLineFor(aLines, "pelorunRedundancy"), "sorvel.pelorunRedundancy:   2");
  EXPECT_EQ(soLineFor(aLines, "pelorunExcludeContigIfDepthOfCoverageGreaterThanThis"),
            "sorvel.pelorunExcludeContigIfDepthOfCoverageGreaterThanThis: 1e+08");
  EXPECT_EQ(soLineFor(aLines, "pelorunDoNotComparePCRPrimersMoreThanThisManyTimes"),
            "sorvel.pelorunDoNotComparePCRPrimersMoreThanThisManyTimes: 1e+09");
  // An empty text value still keeps the space after the colon.
  EXPECT_EQ(soLineFor(aLines, "customTag1"), "sorvel.customTag1: ");
  // autoReportMisc is a field of the record but has no line in the listing.
  EXPECT_EQ(soLineFor(aLines, "autoReportMisc"), "<absent>");

  int anKinds[5] = {0, 0, 0, 0, 0};
  // Line i must start with the full name of entry i followed by ": ", which ties the listing order
  // to the table order.
  for (size_t i = 0; i < aLines.size(); ++i) {
    std::string soExpectedStart = std::string(aSorvelSettings[i].szFullName) + ": ";
    ASSERT_EQ(aLines[i].compare(0, soExpectedStart.size(), soExpectedStart), 0) << aLines[i];
    // eKind is used as an index into anKinds, so it must lie in the range 0 to 4.
    ++anKinds[aSorvelSettings[i].eKind];
  }
  EXPECT_EQ(anKinds[eSettingBool], 162);
  EXPECT_EQ(anKinds[eSettingInt], 170);
  EXPECT_EQ(anKinds[eSettingDouble], 23);
  // 162 + 170 + 23 + 299 = 654, so every line belongs to one of the five kinds. Text and file-name
  // settings are counted together.
  EXPECT_EQ(anKinds[eSettingText] + anKinds[eSettingFileName], 299);
}

TEST(SettingsListing, ValuesAreFormattedByKind) {
  // The expected texts agree with printf's %3g: six significant digits and padding to width 3, so
  // 0.1234567 gives "0.123457", 20 gives " 20" and 1e-5 gives "1e-05".
  struct {
    double d;
    const char* szText;
  } aDecimals[] = {{0.0, "  0"}, {0.02, "0.02"}, {1.5, "1.5"},       {20.0, " 20"},
                   {500.0, "500"}, {-1.0, " -1"}, {0.1234567, "0.123457"}, {1e-5, "1e-05"}};
  // The record is assigned from the built-in one, so every setting that is not changed below keeps
  // its default.
  sorvelResources record;
  record = builtInRecord();
  for (const auto& c : aDecimals) {
    record.dPelorunRedundancy_ = c.d;
    EXPECT_EQ(soLineFor(aLinesOf(record.soGetResources()), "pelorunRedundancy"),
              std::string("sorvel.pelorunRedundancy: ") + c.szText);
  }

  record.nPelorunAverageInsertSize_ = -42;
  record.bPrintPS_ = false;
  // Text is written as is, leading and trailing spaces included, after the ": " separator; that
  // gives three spaces after the colon.
  record.soDefaultTagType_ = "  two words ";
  std::vector<std::string> aLines = aLinesOf(record.soGetResources());
  // Changing values never changes the number of lines.
  EXPECT_EQ(aLines.size(), 654u);
  EXPECT_EQ(soLineFor(aLines, "pelorunAverageInsertSize"), "sorvel.pelorunAverageInsertSize: -42");
  EXPECT_EQ(soLineFor(aLines, "printPS"), "sorvel.printPS: false");
  EXPECT_EQ(soLineFor(aLines, "defaultTagType"), "sorvel.defaultTagType:   two words ");
  // An int 0 is listed as "0" with no padding, unlike the double 0, which gives "  0".
  record.nPelorunAverageInsertSize_ = 0;
  EXPECT_EQ(soLineFor(aLinesOf(record.soGetResources()), "pelorunAverageInsertSize"),
            "sorvel.pelorunAverageInsertSize: 0");
}

TEST(SettingsListing, SettingsAfterTheListedOnesDoNotShow) {
  sorvelResources record;
  record = builtInRecord();
  // Both fields lie beyond the listed settings, so changing them leaves the text identical to that
  // of the defaults.
  record.bAutoReportMisc_ = !record.bAutoReportMisc_;
  record.soAutoReportSpecies_ = "changed";
  EXPECT_EQ(std::string(record.soGetResources().data()),
            std::string(builtInRecord().soGetResources().data()));
}

TEST(SettingsListing, TrueFalseWrittenInCapitalsIsListedInLowerCase) {
  sorvelResources record;
  record = builtInRecord();
  sorvelResources::parseResourceLine(&record, RWCString("sorvel.showProteinTranslation: TRUE"),
                                     true, false);
  // TRUE is accepted as a boolean and listed back as "true".
  EXPECT_EQ(aLinesOf(record.soGetResources()).front(), "sorvel.showProteinTranslation: true");
}
