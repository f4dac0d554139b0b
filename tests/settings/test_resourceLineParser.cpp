/*
 * Tests sorvelResources::parseResourceLine, which reads one "sorvel.name: value" line into a
 * resource record. Each test starts from a copy of the built-in record and compares it member by
 * member through the aSorvelSettings catalogue, soValueText and bSameSorvelResourceValue, so a
 * line that changes more than its target is caught. Bad lines end the process with status 1, so
 * they are parsed in a child with the file-name and line globals set. Their stderr is compared
 * after soWithoutSourceLines has replaced source line numbers. Withdrawn and renamed names are
 * checked for their warning, their effect on the record and their exit status.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "childProcess.h"
#include "settingsTestSupport.h"

namespace {

// Parses one line into a copy of the built-in record.
sorvelResources parsed(const std::string& soLine, bool bSkip = true, bool bIgnore = false) {
  // Assigned rather than copy-constructed: this is the path the first test checks member by
  // member.
  sorvelResources res;
  res = builtInRecord();
  // bIgnore true makes a line without the sorvel. prefix leave the record unchanged instead of
  // ending the process.
  sorvelResources::parseResourceLine(&res, RWCString(soLine.c_str()), bSkip, bIgnore);
  return res;
}

// Parses a line as if it were line 7 of file "proj.rc", in a child.
childOutcome parseInChild(const std::string& soLine, bool bSkip = true, bool bIgnore = false) {
  return runInChild([&] {
    // Static so the text szLine points into outlives the lambda's frame; the newline makes it look
    // like a line read from a file.
    static std::string soRaw;
    soRaw = soLine + "\n";
    soFilenameStatic = "proj.rc";
    nCurrentLineStatic = 7;
    szLine = &soRaw[0];
    sorvelResources res;
    res = builtInRecord();
    sorvelResources::parseResourceLine(&res, RWCString(soRaw.c_str()), bSkip, bIgnore);
  });
}

// The report for a fault in the whole line prints the line twice, once from the parsed text and
// once from szLine, with the source line shown as '#'.
std::string lineReport(const std::string& soMessage, const std::string& soLine) {
  return soMessage + "\nError in file proj.rc at line 7.  Line:\n" + soLine + "\n\nor:\n" + soLine +
         "\n\n sorvel resources error detected from source file sorvelResources.cpp at #\n"
         "Version 26.0 (130828)\n";
}

// The report for a bad value quotes the value and runs straight on into "Error" with no newline
// between them.
std::string valueReport(const std::string& soMessage, const std::string& soValue,
                        const std::string& soLine) {
  return soMessage + "\nValue: \"" + soValue +
         "\"Error in file proj.rc at line 7. Line (soResourceLine):\n" + soLine +
         "\n\nor (szLine):\n" + soLine +
         "\n\n source file: sorvelResources.cpp at #\nVersion 26.0 (130828)\n";
}

}  // namespace

// Compares each setting's built-in value with its catalogue default by value, not by spelling.
// Integers go through strtol and doubles are printed with %.17g, so a default written "+5" is
// expected as "5".
TEST(ResourceLineParser, EveryBuiltInLineParsesBackToItsDefault) {
  const sorvelResources& res = builtInRecord();
  for (const sorvelSettingInfo& s : aSorvelSettings) {
    std::string soExpected = s.szDefault;
    if (s.eKind == eSettingInt) soExpected = std::to_string(std::strtol(s.szDefault, nullptr, 10));
    if (s.eKind == eSettingDouble) {
      char buf[64];
      std::snprintf(buf, sizeof(buf), "%.17g", std::strtod(s.szDefault, nullptr));
      soExpected = buf;
    }
    EXPECT_EQ(soExpected, soValueText(res, s.nPosition)) << s.szFullName;
  }
  // Assignment copies every member, texts included.
  sorvelResources copy;
  // After assignment, every member compares equal, string members included.
  copy = res;
  for (int i = 0; i < nNumberOfSorvelSettings; ++i)
    EXPECT_TRUE(bSameSorvelResourceValue(copy, res, i)) << aSorvelSettings[i].szFullName;
}

// A setting's SF_EMPTY_OK catalogue flag must agree with bSorvelSettingMayBeEmpty for every name.
TEST(ResourceLineParser, EmptyValueListMatchesTheCatalogueFlags) {
  for (const sorvelSettingInfo& s : aSorvelSettings)
    EXPECT_EQ((s.uFlags & SF_EMPTY_OK) != 0, bSorvelSettingMayBeEmpty(s.szFullName))
        << s.szFullName;
}

// Each case gives a line, the setting it should change and that setting's expected text. Booleans
// ignore case. Integers take '+', leading zeros and trailing whitespace including "\r\n", across
// the 32-bit range. Doubles take a leading or trailing point, need a sign in an exponent, and turn
// underflow into 0. Strings are trimmed at both ends and may contain ':'. Old or variant names
// land on their current setting. Empty, blank and '!' lines change nothing.
TEST(ResourceLineParser, AcceptedValuesAreStoredByKind) {
  struct acceptedCase {
    const char* szLine;
    const char* szSetting;
    const char* szExpected;
  };
  const acceptedCase aCases[] = {
      {"sorvel.showProteinTranslation: TRUE", "sorvel.showProteinTranslation", "true"},
      {"sorvel.countPads:True", "sorvel.countPads", "true"},
      {"sorvel.primersMinQuality: +5", "sorvel.primersMinQuality", "5"},
      {"sorvel.primersMinQuality:   007 \t\r\n", "sorvel.primersMinQuality", "7"},
      {"sorvel.primersMinQuality: 2147483647", "sorvel.primersMinQuality", "2147483647"},
      {"sorvel.primersMinQuality: -2147483648", "sorvel.primersMinQuality", "-2147483648"},
      {"sorvel.pelorunRedundancy: 1e+5", "sorvel.pelorunRedundancy", "100000"},
      {"sorvel.pelorunRedundancy: .5", "sorvel.pelorunRedundancy", "0.5"},
      {"sorvel.pelorunRedundancy: 5.", "sorvel.pelorunRedundancy", "5"},
      {"sorvel.pelorunRedundancy: 3", "sorvel.pelorunRedundancy", "3"},
      {"sorvel.pelorunRedundancy: 1e-400", "sorvel.pelorunRedundancy", "0"},
      {"sorvel.colorScale:  Dark Goldenrod  ", "sorvel.colorScale", "Dark Goldenrod"},
      {"sorvel.printWindowCommand: a:b | c", "sorvel.printWindowCommand", "a:b | c"},
      {"sorvel.customTag7:", "sorvel.customTag7", ""},
      {"sorvel.potentialJoinTrindleOptions: \t", "sorvel.potentialJoinTrindleOptions",
       "-masklevel 101"},
      {"sorvel.customTagMisspelt:", "sorvel.customTag7", ""},
      {"sorvel.bvReadsInReferenceWindowWidth: 33", "sorvel.BVReadsInReferenceWindowWidth", "33"},
      {"sorvel.bvSubregionSizeForDiscrepancies: 34", "sorvel.BVSubregionSizeForDiscrepancies",
       "34"},
      {"sorvel.bvHighQualityDiscrepancyMinimum: 40", "sorvel.BVHighQualityDiscrepancyMinimum",
       "40"},
      {"sorvel.bamViewHighQualityDiscrepancyMinimum: 41",
       "sorvel.BVHighQualityDiscrepancyMinimum", "41"},
      {"sorvel.removeReadsRecalculatedConsensus: false", "sorvel.removeReadsRecalculateConsensus",
       "false"},
      {"sorvel.nMaximumNumberOfTracesShown: 6", "sorvel.maximumNumberOfTracesShown", "6"},
      {"sorvel.consensusTagColorRepeat: plum", "sorvel.tagColorRepeat", "plum"},
      // one setting under two names
      {"sorvel.autoReportPrintPositionsForPobrin: true", "sorvel.autoReportPrintPositionsForOskel", "true"},
      {"sorvel.autoReportPrintPositionsForMarsk: true", "sorvel.autoReportPrintPositionsForOskel", "true"},
      {"sorvel.autoReportPrintPositionsForOskel: TRUE", "sorvel.autoReportPrintPositionsForOskel", "true"},
      {"", "sorvel.tagColorRepeat", "DodgerBlue"},
      {" \t\r\n", "sorvel.tagColorRepeat", "DodgerBlue"},
      {"!sorvel.tagColorRepeat: plum", "sorvel.tagColorRepeat", "DodgerBlue"},
  };
  for (const acceptedCase& c : aCases) {
    sorvelResources res = parsed(c.szLine);
    EXPECT_EQ(c.szExpected, soValueText(res, c.szSetting)) << c.szLine;
    // Nothing else changed.
    int nTarget = nSorvelSettingPosition(c.szSetting);
    for (int i = 0; i < nNumberOfSorvelSettings; ++i)
      if (i != nTarget) {
        EXPECT_TRUE(bSameSorvelResourceValue(res, builtInRecord(), i))
            << c.szLine << " changed " << aSorvelSettings[i].szFullName;
      }
  }
  // Lines without the prefix are ignored only when asked to.
  sorvelResources res = parsed("xterm*background: black", true, true);
  for (int i = 0; i < nNumberOfSorvelSettings; ++i)
    EXPECT_TRUE(bSameSorvelResourceValue(res, builtInRecord(), i));
}

// The positions block's setting goes by three names; lines that set it
// under two of them leave the value of the last, as one name set twice does.
TEST(ResourceLineParser, OneSettingUnderSeveralNamesKeepsTheLastLine) {
  // Three names for one setting give nine ordered pairs, each tried with both final values. The
  // first line sets the opposite value and the second sets szLast. For example, Pobrin false then
  // Marsk true reads true under the Oskel name.
  const std::string aso[] = {"sorvel.autoReportPrintPositionsForOskel", "sorvel.autoReportPrintPositionsForPobrin",
                             "sorvel.autoReportPrintPositionsForMarsk"};
  for (const std::string& soFirst : aso)
    for (const std::string& soSecond : aso)
      for (const char* szLast : {"true", "false"}) {
        sorvelResources res;
        res = builtInRecord();
        const std::string soOther = std::string(szLast) == "true" ? "false" : "true";
        sorvelResources::parseResourceLine(&res, RWCString((soFirst + ": " + soOther).c_str()), true, false);
        sorvelResources::parseResourceLine(&res, RWCString((soSecond + ": " + szLast).c_str()), true, false);
        EXPECT_EQ(szLast, soValueText(res, "sorvel.autoReportPrintPositionsForOskel")) << soFirst << " " << soSecond;
      }
}

// Each line is parsed in a child and must exit with status 1 and the exact report. The two boolean
// settings use different wordings, and countPads quotes the value in lower case ("Yes" shows as
// "yes"). The message names the current name for the bv alias but keeps
// nMaximumNumberOfTracesShown as written. A space before ':' or before '!' makes the line
// unrecognized, and an empty value is refused unless the setting may be empty.
TEST(ResourceLineParser, BadLinesAreReportedAndEndTheProcess) {
  struct errorCase {
    const char* szLine;
    bool bValueReport;
    const char* szMessage;
    const char* szValue;
  };
  const errorCase aCases[] = {
      {"sorvel.showProteinTranslation: yes", true,
       "value for resource sorvel.showProteinTranslation must be either true or false", "yes"},
      {"sorvel.countPads: Yes", true, "value for resource sorvel.countPads must be true or false",
       "yes"},
      {"sorvel.countPads: 1", true, "value for resource sorvel.countPads must be true or false",
       "1"},
      {"sorvel.primersMinQuality: 35.0", true,
       "value for resource sorvel.primersMinQuality must be numeric", "35.0"},
      {"sorvel.primersMinQuality: 0x10", true,
       "value for resource sorvel.primersMinQuality must be numeric", "0x10"},
      {"sorvel.primersMinQuality: 2147483648", true,
       "value for resource sorvel.primersMinQuality must be numeric", "2147483648"},
      {"sorvel.primersMinQuality: -99999999999999999999", true,
       "value for resource sorvel.primersMinQuality must be numeric", "-99999999999999999999"},
      {"sorvel.pelorunRedundancy: 1e5", true,
       "value for resource sorvel.pelorunRedundancy must be a decimal number", "1e5"},
      {"sorvel.pelorunRedundancy: .", true,
       "value for resource sorvel.pelorunRedundancy must be a decimal number", "."},
      {"sorvel.pelorunRedundancy: ten", true,
       "value for resource sorvel.pelorunRedundancy must be a decimal number", "ten"},
      {"sorvel.pelorunRedundancy: 1e+400", true,
       "value for resource sorvel.pelorunRedundancy must be a decimal number", "1e+400"},
      {"sorvel.bvHighQualityDiscrepancyMinimum: wide", true,
       "value for resource sorvel.BVHighQualityDiscrepancyMinimum must be numeric", "wide"},
      {"sorvel.nMaximumNumberOfTracesShown: x", true,
       "value for resource sorvel.nMaximumNumberOfTracesShown must be numeric", "x"},
      {"sorvel.printPS:", false, "resource line has sorvel.xxxx: with nothing following it", ""},
      {"sorvel.phdBallDirectory:   ", false,
       "resource line has sorvel.xxxx: with nothing following it", ""},
      {"sorvel.pelorunIfNotEnoughFwdRevPairUseThisPerCentOfInsertSize:", false,
       "resource line has sorvel.xxxx: with nothing following it", ""},
      {"sorvel.printPS : true", false, "unrecognized sorvel resource", ""},
      {"sorvel.customTagMisspelt: x", false, "unrecognized sorvel resource", ""},
      {" !sorvel.printPS: true", false, "unrecognized sorvel resource", ""},
      {" ! a comment", false, "line doesn't begin with sorvel.", ""},
      {"xterm*background: black", false, "line doesn't begin with sorvel.", ""},
      {"sorvel.printPS true", false, "resource line doesn't have \":\" in it", ""},
      {"sorvel.addNewReadsExtendConsensusUsingProtrudingNewReads: true", false,
       "FATAL: sorvel.addNewReadsExtendConsensusUsingProtrudingNewReads is no longer used.  "
       "Instead, add new reads without extending and then use sorvel -ace (ace file) "
       "-fixContigEnds",
       ""},
  };
  for (const errorCase& c : aCases) {
    childOutcome o = parseInChild(c.szLine);
    EXPECT_TRUE(o.bExited);
    EXPECT_EQ(1, o.nStatus) << c.szLine;
    // Value faults get the value-quoting report; all others get the whole-line report.
    std::string soExpected = c.bValueReport ? valueReport(c.szMessage, c.szValue, c.szLine)
                                            : lineReport(c.szMessage, c.szLine);
    // Source line numbers are replaced with '#' so the expected texts do not depend on where the
    // checks sit.
    EXPECT_EQ(soExpected, soWithoutSourceLines(o.soErr)) << c.szLine;
    EXPECT_EQ("", o.soOut);
  }
}

// Three kinds of withdrawn name. A plain one warns and leaves the record as it was; the child
// exits with 3 if any member changed. The renamed cost warns in four lines and is stored under its
// new name. The Pair name warns once and then ends the process.
TEST(ResourceLineParser, WithdrawnNamesWarnOrEnd) {
  // A withdrawn name gives its warning and changes nothing.
  childOutcome o = runInChild([] {
    sorvelResources res = parsed("sorvel.pelorunCreateExpSummaryFiles: true");
    for (int i = 0; i < nNumberOfSorvelSettings; ++i)
      if (!bSameSorvelResourceValue(res, builtInRecord(), i)) std::exit(3);
  });
  EXPECT_EQ(0, o.nStatus);
  EXPECT_EQ("Warning:  sorvel.pelorunCreateExpSummaryFiles is no longer used.\n", o.soErr);

  // The renamed cost warns in four lines and is then stored as a decimal.
  o = runInChild([] {
    sorvelResources res = parsed("sorvel.pelorunCostOfUniversalPrimerSubcloneReaction: 12.5");
    std::cout << soValueText(res, "sorvel.pelorunCostOfResequencingUniversalPrimerSubcloneReaction");
  });
  EXPECT_EQ(0, o.nStatus);
  EXPECT_EQ("12.5", o.soOut);
  const std::string soRenameWarning =
      "Warning:  change resource name in sorvelrc file from old name: \n"
      "sorvel.pelorunCostOfUniversalPrimerSubcloneReaction\n"
      "to new name\n"
      "sorvel.pelorunCostOfResequencingUniversalPrimerSubcloneReaction\n";
  EXPECT_EQ(soRenameWarning, o.soErr);

  // A bad value there names the old name.
  o = parseInChild("sorvel.pelorunCostOfUniversalPrimerSubcloneReaction: ten");
  EXPECT_EQ(1, o.nStatus);
  EXPECT_EQ(soRenameWarning +
                valueReport("value for resource sorvel.pelorunCostOfUniversalPrimerSubcloneReaction "
                            "must be a decimal number",
                            "ten", "sorvel.pelorunCostOfUniversalPrimerSubcloneReaction: ten"),
            soWithoutSourceLines(o.soErr));

  // This one is fatal after its one line.
  o = parseInChild("sorvel.pelorunIfNotEnoughFwdRevPairUseThisPerCentOfInsertSize: 5");
  EXPECT_EQ(1, o.nStatus);
  EXPECT_EQ(
      "Warning: sorvel.pelorunIfNotEnoughFwdRevPairUseThisPerCentOfInsertSize superceded by "
      "sorvel.pelorunIfNotEnoughFwdRevPairsUseThisPerCentOfInsertSize (just changed Pair to "
      "Pairs)\n",
      o.soErr);
}

// Each withdrawn name writes its own warning; the line is then dropped.
TEST(ResourceLineParser, EveryWithdrawnNameGivesItsWarningAndChangesNothing) {
  // Each withdrawn name, given the value 5, must write exactly its own warning plus a newline,
  // exit with 0, print nothing to stdout and leave every member unchanged. Spacing inside the
  // warnings, such as two spaces after "Warning:", must match exactly.
  struct withdrawnCase {
    const char* szName;
    const char* szWarning;
  };
  const withdrawnCase aCases[] = {
      {"sorvel.primersMinInsertSizeOfASubclone",
       "Warning: resource sorvel.primersMinInsertSizeOfASubclone is no longer "
       "used.  Instead, use "
       "sorvel.pelorunIfNotEnoughFwdRevPairsUseThisPerCentOfInsertSize for the same "
       "effect."},
      {"sorvel.primersALittleLessThanAverageInsertSizeOfASubclone",
       "Warning: sorvel.primersALittleLessThanAverageInsertSizeOfASubclone is no "
       "longer used.  Instead, use "
       "sorvel.pelorunIfNotEnoughFwdRevPairsUseThisPerCentOfInsertSize for the same "
       "effect."},
      {"sorvel.pelorunMinNumberOfForwardReversePairsToCalculateAverageInsertSize",
       "Warning: "
       "sorvel.pelorunMinNumberOfForwardReversePairsToCalculateAverageInsertSize is "
       "not longer used.  It is superceded by "
       "sorvel.pelorunMinNumberOfForwardReversePairsInLibraryToCalculateAverageInsertSize"},
      {"sorvel.pelorunNumberOfGapClosingReadsPerContigEnd",
       "Warning: sorvel.pelorunNumberOfGapClosingReadsPerContigEnd is no longer "
       "used."},
      {"sorvel.pelorunTryHarderToSuggestExperimentsToCoverLowQualityRegions",
       "Warning:  "
       "sorvel.pelorunTryHarderToSuggestExperimentsToCoverLowQualityRegions is no "
       "longer used."},
      {"sorvel.pelorunLookForRepeatedForwardUniversalPrimerReadThisFarAway",
       "Warning: sorvel.pelorunLookForRepeatedForwardUniversalPrimerReadThisFarAway "
       "is no longer used."},
      {"sorvel.pelorunExcludeContigIfDepthOfCoverageOutOfLine",
       "Warning: sorvel.pelorunExcludeContigIfDepthOfCoverageOutOfLine is no longer "
       "used and is superceded by "
       "sorvel.pelorunExcludeContigIfDepthOfCoverageGreaterThanThis"},
      {"sorvel.pelorunExcludeContigIfDepthOfCoverageThisMuchMoreThanLargestContig",
       "Warning: "
       "sorvel.pelorunExcludeContigIfDepthOfCoverageThisMuchMoreThanLargestContig "
       "is no longer used and is superceded by "
       "sorvel.pelorunExcludeContigIfDepthOfCoverageGreaterThanThis"},
      {"sorvel.pelorunModelReadLengthForPoorQualityProjects",
       "Warning: sorvel.pelorunModelReadLengthForPoorQualityProjects is no longer "
       "used"},
      {"sorvel.pelorunExcludeContigIfTooShort",
       "Warning: sorvel.pelorunExcludeContigIfTooShort is no longer used.  Instead "
       "use sorvel.pelorunExcludeContigIfThisManyBasesOrLess which can even be 0"},
      {"sorvel.showReadsSortedByQualityValuesAtCursor",
       "Warning: sorvel.showReadsSortedByQualityValuesAtCursor is no longer used.  "
       "Instead use sorvel.showReadsAtCursorSortedHow: which can take values "
       "quality, base, or none.  Note that currently this only applies when the "
       "cursor is set on the consensus position.  When scrolling, the reads are "
       "sorted according to sorvel.showReadsAlphabetically and "
       "sorvel.showReadsInAlignedReadsWindowOrderedByFile"},
      {"sorvel.addNewReadsExtendConsensusScript",
       "Warning: sorvel.addNewReadsExtendConsensusScript is no longer used.  If you "
       "are trying to extend the consensus, use sorvel (ace file) -fixContigEnds"},
      {"sorvel.removeReadsDeleteNotJustPutInOwnContig",
       "Warning: sorvel.removeReadsDeleteNotJustPutInOwnContig is no longer used.  "
       "Instead use sorvel.removeReadsWhatToDoWithReads which can have values "
       "removeTogether, delete, or eachIntoOwnContig"},
  };
  for (const withdrawnCase& c : aCases) {
    childOutcome o = runInChild([&] {
      sorvelResources res = parsed(std::string(c.szName) + ": 5");
      // Exit status 3 marks a changed member and is distinct from the 0 and 1 the parser itself
      // produces.
      for (int i = 0; i < nNumberOfSorvelSettings; ++i)
        if (!bSameSorvelResourceValue(res, builtInRecord(), i)) std::exit(3);
    });
    EXPECT_EQ(0, o.nStatus) << c.szName;
    EXPECT_EQ(std::string(c.szWarning) + "\n", o.soErr) << c.szName;
    EXPECT_EQ("", o.soOut) << c.szName;
  }
}
