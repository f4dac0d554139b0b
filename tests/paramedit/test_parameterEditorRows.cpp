// The parameter editor's rows without the toolkit: which rows, their
// checks and messages, differing from the default, Find, Help, and the
// settings file Save writes, read back by the real settings loader.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "parameterEditorRows.h"
#include "sorvelResources.h"

namespace {

void loadDefaults() {
  static sorvelResources defaults;
  if (sorvelResources::pDefaultResources_) return;
  sorvelResources::pDefaultResources_ = &defaults;
  sorvelResources::loadDefaultResources();
}

const parameterRow& rowNamed(const char* szName) {
  for (const parameterRow& row : aParameterRows())
    if (row.sFullName == szName) return row;
  throw std::runtime_error(szName);
}

std::string sRead(const std::string& sPath) {
  std::ifstream in(sPath);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

TEST(ParameterEditorRows, OneRowPerDocumentedSettingInItsOrder) {
  const std::vector<parameterRow>& a = aParameterRows();
  ASSERT_EQ(442u, a.size());
  int aCount[5] = {};
  for (const parameterRow& row : a) ++aCount[row.eKind];
  EXPECT_EQ(161, aCount[eSettingBool]);
  EXPECT_EQ(170, aCount[eSettingInt]);
  EXPECT_EQ(23, aCount[eSettingDouble]);
  EXPECT_EQ(88, aCount[eSettingText] + aCount[eSettingFileName]);
  EXPECT_EQ("sorvel.printPS", a[0].sFullName);
  EXPECT_EQ("sorvel.primersSubcloneFullPathnameOfFileOfSequencesForScreening", a[10].sFullName);
  EXPECT_EQ("PrintPS", sRowToken(a[0]));
  EXPECT_EQ("454LinkerAlignmentMatchScore", sRowToken(rowNamed("sorvel.454LinkerAlignmentMatchScore")));
}

TEST(ParameterEditorRows, ChecksStoreOrRefuse) {
  loadDefaults();
  sorvelResources r = *sorvelResources::pDefaultResources_;
  const parameterRow& insert = rowNamed("sorvel.pelorunAverageInsertSize");
  std::string sError;
  EXPECT_FALSE(bDiffersFromDefault(r, insert));
  ASSERT_TRUE(bTakeRowText(r, insert, "2000", sError));
  EXPECT_TRUE(bDiffersFromDefault(r, insert));
  ASSERT_TRUE(bTakeRowText(r, insert, " 1500 ", sError));
  EXPECT_FALSE(bDiffersFromDefault(r, insert));
  struct refused {
    const char* szRow;
    const char* szText;
    const char* szError;
  };
  const refused aRefused[] = {
      {"sorvel.pelorunAverageInsertSize", "12x", "sorvel.PelorunAverageInsertSize must be numeric\n"},
      {"sorvel.pelorunAverageInsertSize", "4294967296", "sorvel.PelorunAverageInsertSize must be numeric\n"},
      {"sorvel.pelorunRedundancy", "1e999", "PelorunRedundancy must be floating point numeric\n"},
      {"sorvel.pelorunRedundancy", "two", "PelorunRedundancy must be floating point numeric\n"},
      {"sorvel.defaultTagType", "two\nlines", "sorvel.defaultTagType must be one line\n"},
      {"sorvel.verticalTraceMagnification", "0", "sorvel.VerticalTraceMagnification must be positive\n"},
      {"sorvel.alignedReadsWindowInitialCharsWide", "-3", "sorvel.AlignedReadsWindowInitialCharsWide must be positive\n"},
      {"sorvel.pelorunRedundancy", "0", "sorvel.PelorunRedundancy must be positive\n"},
  };
  for (const refused& x : aRefused) {
    const sorvelResources before = r;
    EXPECT_FALSE(bTakeRowText(r, rowNamed(x.szRow), x.szText, sError)) << x.szText;
    EXPECT_EQ(x.szError, sError);
    EXPECT_TRUE(bSameSorvelResourceValue(before, r, rowNamed(x.szRow).nSetting));
  }
  // a decimal is shown so that it reads back equal
  const parameterRow& redundancy = rowNamed("sorvel.pelorunRedundancy");
  ASSERT_TRUE(bTakeRowText(r, redundancy, "0.1000000000000001", sError));
  sorvelResources again = r;
  ASSERT_TRUE(bTakeRowText(again, redundancy, sShownValue(r, redundancy), sError));
  EXPECT_TRUE(bSameSorvelResourceValue(again, r, redundancy.nSetting));
  ASSERT_TRUE(bTakeRowText(r, redundancy, "0.02", sError));
  EXPECT_EQ("0.020000", sShownValue(r, redundancy));
  // rows the loader checks against each other
  EXPECT_TRUE(bRowsAgree(r, sError));
  ASSERT_TRUE(bTakeRowText(r, rowNamed("sorvel.pelorunPotentialHighQualityPartOfReadStart"), "400", sError));
  EXPECT_FALSE(bRowsAgree(r, sError));
  EXPECT_NE(std::string::npos, sError.find("sorvel.pelorunPotentialHighQualityPartOfReadStart = 400"));
  ASSERT_TRUE(bTakeRowText(r, rowNamed("sorvel.pelorunPotentialHighQualityPartOfReadStart"), "80", sError));
  // a setting that may be empty takes an empty text
  EXPECT_TRUE(bTakeRowText(r, rowNamed("sorvel.fileOfTagTypes"), "", sError)) << sError;
}

TEST(ParameterEditorRows, FindAndHelp) {
  const int nFirst = nFindRow("pelorunaverage", -1);
  ASSERT_GE(nFirst, 0);
  EXPECT_EQ("sorvel.pelorunAverageInsertSize", aParameterRows()[(size_t)nFirst].sFullName);
  const int nPrimers = nFindRow("PRIMERSMAX", -1);
  const int nNext = nFindRow("PRIMERSMAX", nPrimers + 1);
  EXPECT_GT(nNext, nPrimers);
  EXPECT_EQ(-1, nFindRow("no such parameter", -1));
  const std::string sHelp = sHelpText(rowNamed("sorvel.printPS"));
  EXPECT_EQ(0u, sHelp.find("sorvel.printPS: "));
  EXPECT_NE(std::string::npos, sHelp.find("\n!"));
}

TEST(ParameterEditorRows, DecimalsNeedTheSignOfTheirExponent) {
  loadDefaults();
  sorvelResources r = *sorvelResources::pDefaultResources_;
  const parameterRow& row = rowNamed("sorvel.pelorunMinNumberOfErrorsFixedByAnExp");
  const struct {
    const char* szText;
    double dValue;  // 0: refused
  } aCases[] = {
      {"2", 2},     {"2.", 2},        {"2.5", 2.5},    {".5", .5},      {"-.5", -.5}, {"1e+5", 1e5},
      {"1.5E-3", 1.5e-3}, {" \t2.5 \n", 2.5}, {"1e5", 0}, {"", 0}, {"1.2.3", 0}, {"e5", 0},
      {"nan", 0},   {".5e+3", 0},
  };
  for (const auto& c : aCases) {
    std::string sError;
    const bool bTaken = bTakeRowText(r, row, c.szText, sError);
    EXPECT_EQ(bTaken, c.dValue != 0) << "[" << c.szText << "]";
    if (bTaken) {
      EXPECT_EQ(r.*aSorvelResourceFields[row.nSetting].pd, c.dValue) << c.szText;
    } else {
      EXPECT_EQ(sError, "PelorunMinNumberOfErrorsFixedByAnExp must be floating point numeric\n") << c.szText;
    }
  }
}

// Text and file-name rows take what the field holds, blanks and all, even
// when empty; Save leaves out an emptied value the loader would refuse.
TEST(ParameterEditorRows, TextRowsAreTakenUnchanged) {
  loadDefaults();
  sorvelResources r = *sorvelResources::pDefaultResources_;
  const struct {
    const char* szRow;
    const char* szText;
  } aCases[] = {
      {"sorvel.defaultTagType", "  comment  "},
      {"sorvel.defaultTagType", ""},
      {"sorvel.defaultTagType", "   "},
      {"sorvel.fileOfTagTypes", " my tag types.txt"},
      {"sorvel.fileOfTagTypes", ""},
  };
  for (const auto& c : aCases) {
    std::string sError;
    ASSERT_TRUE(bTakeRowText(r, rowNamed(c.szRow), c.szText, sError)) << c.szRow << " [" << c.szText << "] " << sError;
    EXPECT_EQ(sShownValue(r, rowNamed(c.szRow)), c.szText) << c.szRow;
  }
  // the blanks of defaultTagType, which may not be empty, are not saved
  EXPECT_EQ(sSettingsFileText(r, ""), "");
}

// The Find line, click by click: the text typed, the button, and the row
// found (its name) or "not found"; the last hit after each click.
TEST(ParameterEditorRows, FindFirstAndNextWithoutWrappingAround) {
  const std::vector<parameterRow>& aRows = aParameterRows();
  const int nLast = (int)aRows.size() - 1;
  const struct {
    const char* szText;
    bool bFirst;
    const char* szFound;  // nullptr: not found
    int nLastHit;
  } aClicks[] = {
      {"", false, "sorvel.printPS", 0},  // Next before any hit starts at the first row
      {"", true, "sorvel.printPS", 0},  // an empty text is in every name
      {"", false, "sorvel.defaultTagType", 1},
      {"SORVEL.", false, "sorvel.defaultTagOnConsensusNotReads", 2},
      {"PrintPS", true, "sorvel.printPS", 0},
      {"printps", false, nullptr, 0},  // no wrapping around to the first
      {" printPS", true, nullptr, 0},  // blanks count
      {"munkettDeleteTrindleOutput", true, "sorvel.munkettDeleteTrindleOutput", nLast},
      {"", false, nullptr, nLast},  // after the last row
      {"no such thing", true, nullptr, nLast},  // a failed First keeps the hit
      {"PELORUN", true, "sorvel.pelorunMinNumberOfErrorsFixedByAnExp", 3},
  };
  parameterFinder finder;
  for (const auto& c : aClicks) {
    const bool bFound = finder.bFind(c.szText, c.bFirst);
    const std::string sClick = std::string(c.bFirst ? "First [" : "Next [") + c.szText + "]";
    EXPECT_EQ(bFound, c.szFound != nullptr) << sClick;
    if (bFound) {
      EXPECT_EQ(aRows[(size_t)finder.nLastFoundResource_].sFullName, c.szFound) << sClick;
    }
    EXPECT_EQ(finder.nLastFoundResource_, c.nLastHit) << sClick;
  }
}

// The scroll bar value: the row's share of the span less 20, never below 0
// nor past the maximum less the slider.
TEST(ParameterEditorRows, ScrollValueOfAFoundRow) {
  const struct {
    int nRow, nRows, nMinimum, nMaximum, nSliderSize, nValue;
  } aCases[] = {
      {0, 442, 0, 22100, 700, 0},          // -20 becomes 0
      {1, 442, 0, 22100, 700, 30},         // 22101 / 442 = 50.0..., less 20
      {221, 442, 0, 22099, 700, 11030},    // half the span
      {441, 442, 0, 22100, 700, 21400},    // the end of the rows
      {10, 442, 100, 22199, 700, 480},     // the span counts from the minimum
  };
  for (const auto& c : aCases)
    EXPECT_EQ(nScrollValueForRow(c.nRow, c.nRows, c.nMinimum, c.nMaximum, c.nSliderSize), c.nValue) << c.nRow;
}

TEST(ParameterEditorRows, SaveWritesWhatTheLoaderReadsBackAndKeepsOtherLines) {
  loadDefaults();
  char szDir[] = "/tmp/paramEditXXXXXX";
  ASSERT_TRUE(mkdtemp(szDir));
  const std::string sDir = szDir;
  EXPECT_EQ(sDir + "/sorvelrc", sProposedSettingsFile(sDir));
  const std::string sFile = sDir + "/.sorvelrc";
  std::ofstream(sFile) << "! my own note\nsorvel.printPS: false\nsorvel.someColourWithoutARow: blue\n";
  EXPECT_EQ(sFile, sProposedSettingsFile(sDir));

  sorvelResources r = *sorvelResources::pDefaultResources_;
  std::string sError;
  ASSERT_TRUE(bTakeRowText(r, rowNamed("sorvel.pelorunAverageInsertSize"), "2000", sError));
  ASSERT_TRUE(bTakeRowText(r, rowNamed("sorvel.pelorunRedundancy"), "2.125", sError));
  ASSERT_TRUE(bTakeRowText(r, rowNamed("sorvel.defaultTagType"), "comment", sError));
  takeRowBool(r, rowNamed("sorvel.printPS"), false);
  writeSettingsFile(r, sFile);
  const std::string sWritten = sRead(sFile);
  EXPECT_EQ("! my own note\nsorvel.someColourWithoutARow: blue\n"
            "sorvel.printPS: false\nsorvel.defaultTagType: comment\nsorvel.pelorunRedundancy: 2.125000\n"
            "sorvel.pelorunAverageInsertSize: 2000\n",
            sWritten);
  // every line of a row, read by the settings loader, gives the same values
  sorvelResources readBack = *sorvelResources::pDefaultResources_;
  std::istringstream in(sWritten);
  std::string sLine;
  while (std::getline(in, sLine))
    if (sLine.rfind("sorvel.someColour", 0) != 0)
      sorvelResources::parseResourceLine(&readBack, sLine.c_str(), true, false);
  for (const parameterRow& row : aParameterRows())
    EXPECT_TRUE(bSameSorvelResourceValue(readBack, r, row.nSetting)) << row.sFullName;
  // nothing differing: only the other lines stay
  writeSettingsFile(*sorvelResources::pDefaultResources_, sFile);
  EXPECT_EQ("! my own note\nsorvel.someColourWithoutARow: blue\n", sRead(sFile));
  unlink(sFile.c_str());
  rmdir(szDir);
}
