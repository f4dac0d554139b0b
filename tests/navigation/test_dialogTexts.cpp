// The texts of the navigation dialogs: navigator titles and headings, and
// what "Save to sorvelrc" shows and writes.
#include <gtest/gtest.h>

#include <string>

#include "navigationDialogTexts.h"

namespace {

// Returns the text as a std::string, so that EXPECT_EQ compares the characters rather than two
// pointers.
std::string s(const RWCString& so) { return so.data(); }

}  // namespace

TEST(DialogTexts, TitlesAndHeadings) {
  RWTValOrderedVector<RWCString> aTypes;
  aTypes.append("oligo");
  aTypes.append("comment");
  // The joined types fill 20 columns before " tags in all contigs", so the 13 characters of "oligo
  // comment" are padded out with blanks.
  EXPECT_EQ("oligo comment        tags in all contigs", s(soTagsInAllContigsTitle(aTypes)));
  aTypes.append("polymorphism");
  // At 26 characters the joined types are too long: the first 17 are kept, and "..." makes up the
  // 20.
  EXPECT_EQ("oligo comment pol... tags in all contigs", s(soTagsInAllContigsTitle(aTypes)));
  RWTValOrderedVector<RWCString> aTwenty;
  aTwenty.append("abcdefghijklmnopqrs");  // with its blank exactly 20
  // A single type of 19 letters is still cut, because the blank after it brings it to the 20
  // columns.
  EXPECT_EQ("abcdefghijklmnopq... tags in all contigs", s(soTagsInAllContigsTitle(aTwenty)));

  EXPECT_EQ("High Depth of Coverage Regions", s(soReadDepthTitle(true)));
  EXPECT_EQ("regions with at least 10 reads", s(soReadDepthHeading1(true, 10)));
  EXPECT_EQ("regions with at most 3 reads", s(soReadDepthHeading1(false, 3)));
  // The quality and the distance for combining regions are joined by two blanks.
  EXPECT_EQ("of at least quality 10  Regions combined if this close: 50", s(soReadDepthHeading2(10, 50)));

  // A default-constructed settings object gives 2 discrepant reads and quality 20, and the later
  // cases rely on these defaults.
  highlyDiscrepantSettings h;
  EXPECT_EQ("min # of discrepant reads: 2, min quality: 20, \"r\": base of reference seq",
            s(soHighlyDiscrepantHeading1(h)));
  h.bJustListIndels = true;
  h.bIgnoreOtherReadsStartingAtSameLocation = true;
  // With both flags set, the second heading ends in "just indels." and "yes". The depth shown is
  // the default.
  EXPECT_EQ("max depth of coverage: 100000 just indels.  Ignore duplicate reads: yes",
            s(soHighlyDiscrepantHeading2(h)));
}

TEST(DialogTexts, SaveToSorvelrcWritesTheChangedSettingsInOrder) {
  const highlyDiscrepantSettings loaded;
  // Settings unchanged from those loaded give an empty summary and no lines to write.
  EXPECT_EQ("", s(soHighlyDiscrepantChangesSummary(loaded, loaded)));
  EXPECT_EQ("", s(soHighlyDiscrepantSettingsLines(loaded, loaded)));
  highlyDiscrepantSettings current;
  current.nIgnoreBasesBelowThisQuality = 12;
  EXPECT_EQ("changing \"igrore bases below this quality\" from 20 to 12\n",
            s(soHighlyDiscrepantChangesSummary(loaded, current)));
  EXPECT_EQ("sorvel.navigateByHighlyDiscrepantPositionsIgnoreBasesBelowThisQuality: 12\n",
            s(soHighlyDiscrepantSettingsLines(loaded, current)));
  current.soIgnoreIfTheseBasesInConsensus = "xn*";
  current.bIgnoreIfListedBasesInConsensus = true;
  current.nMinDiscrepantReads = 3;
  // Lines come in a fixed order of settings, not in the order the fields were set: the minimum of
  // discrepant reads, set last, is written first.
  EXPECT_EQ("sorvel.navigateByHighlyDiscrepantPositionsMinDiscrepantReads: 3\n"
            "sorvel.navigateByHighlyDiscrepantPositionsIgnoreBasesBelowThisQuality: 12\n"
            "sorvel.navigateByHighlyDiscrepantPositionsIgnoreIfListedBasesInConsensus: true\n"
            "sorvel.navigateByHighlyDiscrepantPositionsIgnoreIfTheseBasesInConsensus: xn*\n",
            s(soHighlyDiscrepantSettingsLines(loaded, current)));
  // The summary keeps the same order. The loaded default for the bases is "xn", so the change
  // shows as "xn" to "xn*".
  EXPECT_EQ("changing \"min discrepant reads\" from 2 to 3\n"
            "changing \"igrore bases below this quality\" from 20 to 12\n"
            "changing \"ignore discrepancies when the consensus is one of these\" from false to true\n"
            "changing \"when these bases are in consensus, ignore discrepancy\" from xn to xn*\n",
            s(soHighlyDiscrepantChangesSummary(loaded, current)));

  RWCString soFile, soError;
  // The two flags decide the file chosen. It is sorvelrc unless only the first flag is set, which
  // gives .sorvelrc. With both set the call returns false and fills soError.
  EXPECT_TRUE(bChooseProjectSettingsFile(false, false, soFile, soError));
  EXPECT_EQ("sorvelrc", s(soFile));
  EXPECT_TRUE(bChooseProjectSettingsFile(true, false, soFile, soError));
  EXPECT_EQ(".sorvelrc", s(soFile));
  EXPECT_TRUE(bChooseProjectSettingsFile(false, true, soFile, soError));
  EXPECT_EQ("sorvelrc", s(soFile));
  EXPECT_FALSE(bChooseProjectSettingsFile(true, true, soFile, soError));
  EXPECT_EQ("There is both a .sorvelrc and a sorvelrc in this directory.  You cannot have both.  Remove the "
            ".sorvelrc and try again.",
            s(soError));
}
