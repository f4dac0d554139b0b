/*
 * Tests the checks the parameter object runs once its settings are in. postProcessing splits the
 * user-defined key, program, argument and tag lists, the ignore list and the fastq scale;
 * readFileToOrderReadsInAlignedReadsWindow turns read-order lines into patterns; the tag-type
 * steps check names through the static pfnIsAValidTagType_ hook. In-process, a bad value raises an
 * InputDataError that the test catches and compares. When the same bad value is in the record
 * given to the constructor, a child process exits with status 1. The tests edit the shared object
 * from pTestParameters, install bTestTagType as the hook and clear it again at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "childProcess.h"
#include "parametersTestSupport.h"
#include "vek_exception.h"

namespace {

std::string soWithoutLine(const std::string& so) {
  return std::regex_replace(so, std::regex("File 'sorvelParameters', line [0-9]+ "),
                            "File 'sorvelParameters', line # ");
}

// Runs postProcessing with the four key settings; returns the error text, or
// "" when it succeeded.
std::string soKeyListError(const char* szKeys, const char* szPrograms, const char* szArguments,
                           const char* szTags) {
  // All four lists are set before postProcessing because it compares their entry counts. stderr is
  // captured so the error report stays out of the test output.
  sorvelParameters* pCP = pTestParameters();
  pCP->soUserDefinedKeys_ = szKeys;
  pCP->soProgramsForUserDefinedKeys_ = szPrograms;
  pCP->soArgumentsToPassToUserDefinedPrograms_ = szArguments;
  pCP->soTagsToApplyWithUserDefinedKeys_ = szTags;
  std::string soError;
  testing::internal::CaptureStderr();
  try {
    pCP->postProcessing();
  } catch (const InputDataError& e) {
    soError = soWithoutLine(e.szGetMessage());
  }
  testing::internal::GetCapturedStderr();
  return soError;
}

}  // namespace

TEST(ParameterPostProcessing, UserDefinedKeyListsAndTheirErrors) {
  sorvelParameters* pCP = pTestParameters();
  // The default settings give two keys and two tag entries.
  EXPECT_EQ(pCP->aUserDefinedKeys_.length(), 2);  // the defaults: 14 15
  EXPECT_EQ(pCP->aTagsToApplyWithUserDefinedKeys_[1], RWCString("polymorphismConfirmed"));

  // Four empty lists pass the count check and leave every parsed array empty.
  EXPECT_EQ(soKeyListError("", "", "", ""), "");
  EXPECT_EQ(pCP->aUserDefinedKeys_.length(), 0);
  EXPECT_EQ(pCP->aTagsToApplyWithUserDefinedKeys_.length(), 0);

  // Spaces and tabs both separate entries, outer whitespace is dropped, and a leading '+' on a key
  // is accepted, giving keys 14 and 15.
  EXPECT_EQ(soKeyListError(" 14\t+15 ", "/bin/a /bin/b", "x y", "none edit"), "");
  ASSERT_EQ(pCP->aUserDefinedKeys_.length(), 2);
  EXPECT_EQ(pCP->aUserDefinedKeys_[0], 14);
  EXPECT_EQ(pCP->aUserDefinedKeys_[1], 15);
  EXPECT_EQ(pCP->aProgramsForUserDefinedKeys_[1], RWCString("/bin/b"));
  EXPECT_EQ(pCP->aArgumentsToPassToUserDefinedPrograms_[0], RWCString("x"));

  // One token that is not an integer rejects the whole value, and the message quotes the value as
  // given.
  EXPECT_EQ(soKeyListError("14 x", "a b", "c d", "e f"),
            "File 'sorvelParameters', line # resource sorvel.userDefinedKeys should contain just "
            "integers which are the values of keysyms of keys defined in "
            "/usr/include/X11/keysymdefs.h, but instead it contains 14 x");
  // Here only the tag list is short (one entry against two), and the message lists keys, programs
  // and arguments with their counts.
  EXPECT_EQ(soKeyListError("14 15", "a b", "c d", "e"),
            "File 'sorvelParameters', line # resource sorvel.userDefinedKeys has # of keys: 2 "
            "with value 14 15 resource sorvel.programsForUserDefinedKeys has # of entries: 2 "
            "with value a b resource sorvel.argumentsToPassToUserDefinedPrograms  has # of "
            "entries: 2 with value c d but these should all have the same number of entries");
  // Parsing the built-in values again puts the shared object back to its defaults for later tests.
  const sorvelResources& record = builtInRecord();
  EXPECT_EQ(soKeyListError(record.soUserDefinedKeys_, record.soProgramsForUserDefinedKeys_,
                           record.soArgumentsToPassToUserDefinedPrograms_,
                           record.soTagsToApplyWithUserDefinedKeys_),
            "");
}

// The ignore text has two spaces between entries, yet it splits into two entries with no empty
// one. The fastq scale must be one of three exact lower-case words, so "Auto" and the empty string
// are rejected. This message ends with a newline, unlike the key-list messages.
TEST(ParameterPostProcessing, IgnoreListAndFastqScale) {
  sorvelParameters* pCP = pTestParameters();
  EXPECT_EQ(pCP->aAutoReportIgnoreReadsContainingThis_.length(), 0);
  pCP->soAutoReportPrintDiscrepantRegionsButIgnoreReadsContainingThis_ = "zz  .b1";
  struct {
    const char* szScale;
    bool bAccepted;
  } aCases[] = {{"auto", true}, {"solexa64", true}, {"sanger33", true}, {"Auto", false},
                {"", false}};
  for (const auto& c : aCases) {
    pCP->soSolexa64FastqOrSanger33Fastq_ = c.szScale;
    std::string soError;
    testing::internal::CaptureStderr();
    try {
      pCP->postProcessing();
    } catch (const InputDataError& e) {
      soError = e.szGetMessage();
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(soError, c.bAccepted ? ""
                                   : std::string("sorvel.solexa64FastqOrSanger33Fastq: should be "
                                                 "one of auto, solexa64, or sanger33 but is ") +
                                         c.szScale + "\n");
  }
  // The three accepted runs each rebuilt the ignore list rather than adding to it, since it holds
  // two entries, not six. It is left unsorted.
  ASSERT_EQ(pCP->aAutoReportIgnoreReadsContainingThis_.length(), 2);
  EXPECT_EQ(pCP->aAutoReportIgnoreReadsContainingThis_[1], RWCString(".b1"));
  EXPECT_FALSE(pCP->aAutoReportIgnoreReadsContainingThis_.bSorted_);
  // Put back the accepted scale so later postProcessing calls on the shared object succeed.
  pCP->soSolexa64FastqOrSanger33Fastq_ = "auto";
}

// A read-order line is a pattern in which '*' is any run of characters and
// every other character keeps its meaning ('.' any character); a line that
// gives no pattern is reported and passed over, and the lines after it count.
TEST(ParameterPostProcessing, ReadOrderPatternsKeepTheirMeaning) {
  // The file holds five lines: a plain name, an empty line, a pattern with trailing spaces and a
  // tab, a line with unbalanced brackets, and a pattern ending in '*'. Only the bracket line is
  // reported, and reading goes on past it, leaving three patterns.
  sorvelParameters* pCP = pTestParameters();
  std::string soDir = soMakeTempDir();
  std::string soFile = soDir + "/readOrder.txt";
  std::ofstream(soFile) << "readA\n\n*.g1  \t\nname[1(+\na.c1*\n";
  pCP->filShowReadsInAlignedReadsWindowOrderedByThisFile_ = soFile.c_str();
  testing::internal::CaptureStderr();
  pCP->readFileToOrderReadsInAlignedReadsWindow();
  const std::string soErr = testing::internal::GetCapturedStderr();
  EXPECT_EQ(soErr.find("line 4 of " + soFile + " does not give a pattern ("), 0u) << soErr;
  EXPECT_NE(soErr.find("), so it is passed over: name[1(+\n"), std::string::npos) << soErr;
  ASSERT_EQ(pCP->apReadOrderRegexp_.length(), 3);

  // Returns the index of the first pattern the read matches, or -1 when none does.
  auto nPlace = [pCP](const char* szRead) {
    RWCString soRead(szRead);
    for (int n = 0; n < pCP->apReadOrderRegexp_.length(); ++n)
      if (soRead.bContains(*pCP->apReadOrderRegexp_[n])) return n;
    return -1;
  };
  // "ac1" gets -1 because '.' needs exactly one character. "a.c1.b1" matches the third pattern
  // because its trailing '*' takes ".b1". The trailing blanks on the third line were dropped,
  // since ".g1" matches.
  const struct {
    const char* szRead;
    int nPlace;
  } aCases[] = {
      {"readA", 0}, {"readAB", -1}, {"xreadA", -1},  // anchored at both ends
      {"xyz.g1", 1}, {".g1", 1},    {"xyzag1", 1},   // the point is any character
      {"name[1(+", -1},                              // its line was passed over
      {"aXc1", 2},  {"a.c1.b1", 2}, {"ac1", -1},
  };
  for (const auto& c : aCases) EXPECT_EQ(nPlace(c.szRead), c.nPlace) << c.szRead;

  // A missing file is no error and leaves the list empty.
  std::string soMissing = soDir + "/none.txt";
  // Reading again from a missing file prints a notice, emptying the three patterns loaded above.
  pCP->filShowReadsInAlignedReadsWindowOrderedByThisFile_ = soMissing.c_str();
  testing::internal::CaptureStderr();
  pCP->readFileToOrderReadsInAlignedReadsWindow();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "couldn't open " + soMissing + "--that's ok\n");
  EXPECT_EQ(pCP->apReadOrderRegexp_.length(), 0);
  // The directory can be removed only after the file in it.
  remove(soFile.c_str());
  rmdir(soDir.c_str());
}

// Each bad value goes into the record given to the constructor, in its own child. The
// constructor's checks throw, the uncaught report names "exception thrown: " and the process exits
// with status 1 before anything reaches stdout.
TEST(ParameterPostProcessing, ErrorsWhileBuildingEndTheProcessWithStatus1) {
  struct {
    const char* szSetting;
    const char* szValue;
    const char* szReport;
  } aCases[] = {
      {"keys", "14 x", "but instead it contains 14 x\n"},
      {"programs", "one", "but these should all have the same number of entries\n"},
      {"fastq", "Auto", "should be one of auto, solexa64, or sanger33 but is Auto\n"},
  };
  for (const auto& c : aCases) {
    childOutcome outcome = runInChild([&c] {
      forgetParentsParameterObject();
      sorvelResources record = defaultsWithoutReadOrderFile();
      std::string so = c.szSetting;
      // Only one setting changes per case. "programs" with one entry against the default two keys
      // trips the count check.
      if (so == "keys") record.soUserDefinedKeys_ = c.szValue;
      if (so == "programs") record.soProgramsForUserDefinedKeys_ = c.szValue;
      if (so == "fastq") record.soSolexa64FastqOrSanger33Fastq_ = c.szValue;
      new sorvelParameters(&record);
      printf("not reached");
    });
    EXPECT_TRUE(outcome.bExited) << c.szSetting;
    EXPECT_EQ(outcome.nStatus, 1) << c.szSetting;
    EXPECT_EQ(outcome.soOut, "") << c.szSetting;
    EXPECT_NE(outcome.soErr.find("exception thrown: "), std::string::npos) << outcome.soErr;
    EXPECT_NE(outcome.soErr.find(c.szReport), std::string::npos) << outcome.soErr;
  }
}

// The value is read as tag-type and line pairs, with lines from 0 to 4. Kept pairs come out
// ordered by type name: in case two, both edit pairs move ahead of matchElsewhereLowQual and keep
// their order. The same type may appear more than once. At the first bad pair, a warning is
// printed, the pairs before it are kept and the rest are dropped, as "comment 2" is after
// bogusType. Nothing is thrown.
TEST(ParameterPostProcessing, AssemblyViewTagLinesStopAtTheFirstBadPair) {
  sorvelParameters* pCP = pTestParameters();
  sorvelParameters::pfnIsAValidTagType_ = bTestTagType;
  // The common tail of every warning: the setting name followed by the whole value.
  const std::string soEnd = " in line: \nsorvel.assemblyViewDisplayTheseTagTypesOnTheseLines: ";
  struct {
    const char* szValue;
    const char* szPairs;
    std::string soWarning;
  } aCases[] = {
      {"edit 0 matchElsewhereHighQual 1 matchElsewhereLowQual 2",
       "edit 0 matchElsewhereHighQual 1 matchElsewhereLowQual 2 ", ""},
      {"matchElsewhereLowQual 2 edit 1 edit 3", "edit 1 edit 3 matchElsewhereLowQual 2 ", ""},
      {"edit 4", "edit 4 ", ""},
      {"edit 0 bogusType 1 comment 2", "edit 0 ", "Warning: bogusType is not a valid tag type "},
      {"edit", "", "Warning: There must be a pair of tagType and line number but edit does not "
                   "have an associated line number "},
      {"edit five", "", "Warning:  five is not numeric but should be "},
      {"edit 5", "", "Warning: 5 is out of bounds.  Should be between 0 and 4"},
      {"comment 1 edit -1", "comment 1 ", "Warning: -1 is out of bounds.  Should be between 0 and 4"},
  };
  for (const auto& c : aCases) {
    pCP->soAssemblyViewDisplayTheseTagTypesOnTheseLines_ = c.szValue;
    testing::internal::CaptureStderr();
    pCP->postProcessingAfterTagTypes();
    std::string soErr = testing::internal::GetCapturedStderr();
    std::string soPairs;
    for (int n = 0; n < pCP->apAssemblyViewTagTypeAndLine_.length(); ++n) {
      soPairs += std::string(pCP->apAssemblyViewTagTypeAndLine_[n]->soTagType_.data()) + " " +
                 std::to_string(pCP->apAssemblyViewTagTypeAndLine_[n]->nLine_) + " ";
    }
    EXPECT_EQ(soPairs, c.szPairs) << c.szValue;
    EXPECT_EQ(soErr, c.soWarning.empty() ? "" : c.soWarning + soEnd + c.szValue + "\n")
        << c.szValue;
  }
  // Clearing the hook keeps bTestTagType from answering for tests that do not install it.
  sorvelParameters::pfnIsAValidTagType_ = nullptr;
}

// With the default settings, the do-not-finish list has doNotFinish and editable, and the
// do-not-extend list has one entry.
TEST(ParameterPostProcessing, DoNotFinishAndDoNotExtendTagTypes) {
  sorvelParameters* pCP = pTestParameters();
  sorvelParameters::pfnIsAValidTagType_ = bTestTagType;
  pCP->processDoNotFinishTagTypes();
  pCP->processDoNotExtendTagTypes();
  ASSERT_EQ(pCP->aDoNotFinishTagTypes_.length(), 2);
  EXPECT_EQ(pCP->aDoNotFinishTagTypes_[0], RWCString("doNotFinish"));
  EXPECT_EQ(pCP->aDoNotFinishTagTypes_[1], RWCString("editable"));
  ASSERT_EQ(pCP->aDoNotExtendTagTypes_.length(), 1);

  // Runs one step on the shared object and returns the message of the InputDataError it throws, or
  // "" on success.
  auto soError = [pCP](void (sorvelParameters::*pfn)()) {
    std::string so;
    testing::internal::CaptureStderr();
    try {
      (pCP->*pfn)();
    } catch (const InputDataError& e) {
      so = e.szGetMessage();
    }
    testing::internal::GetCapturedStderr();
    return so;
  };
  // Tag names match case-sensitively, so "Editable" is rejected. This message has no trailing
  // newline, while the do-not-extend one below does.
  pCP->soPelorunDoNotFinishWhereTheseTagsAre_ = "doNotFinish Editable";
  EXPECT_EQ(soError(&sorvelParameters::processDoNotFinishTagTypes),
            "You specified sorvel.pelorunDoNotFinishWhereTheseTagsAre: doNotFinish Editable but "
            "\"Editable\" is not a recognized tag type.");
  pCP->soPelorunDoNotExtendContigsWhereTheseTagsAre_ = "bogus";
  EXPECT_EQ(soError(&sorvelParameters::processDoNotExtendTagTypes),
            "You specified sorvel.pelorunDoNotExtendContigsWhereTheseTagsAre: bogus but "
            "\"bogus\" is not a recognized tag type.\n");
  // An empty setting is accepted and empties the list.
  pCP->soPelorunDoNotFinishWhereTheseTagsAre_ = "";
  EXPECT_EQ(soError(&sorvelParameters::processDoNotFinishTagTypes), "");
  EXPECT_EQ(pCP->aDoNotFinishTagTypes_.length(), 0);
  sorvelParameters::pfnIsAValidTagType_ = nullptr;
}
