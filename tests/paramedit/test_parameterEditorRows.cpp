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
      {"sorvel.pelorunRedundancy", "1e999", "sorvel.PelorunRedundancy must be a floating point number\n"},
      {"sorvel.pelorunRedundancy", "two", "sorvel.PelorunRedundancy must be a floating point number\n"},
      {"sorvel.defaultTagType", "   ", "sorvel.defaultTagType may not be empty\n"},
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
  const int nNext = nFindRow("PRIMERSMAX", nPrimers);
  EXPECT_GT(nNext, nPrimers);
  EXPECT_EQ(-1, nFindRow("no such parameter", -1));
  const std::string sHelp = sHelpText(rowNamed("sorvel.printPS"));
  EXPECT_EQ(0u, sHelp.find("sorvel.printPS: "));
  EXPECT_NE(std::string::npos, sHelp.find("\n!"));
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
