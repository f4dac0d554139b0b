// Applying the Primer Picking Preferences: each row's refusals and their
// messages, the fields written before a refusal, and the length pairs,
// which are refused whole when the minimum exceeds the maximum.

#include <gtest/gtest.h>

#include "modelParameters.h"
#include "paramEditTestSupport.h"
#include "primerPickingPreferences.h"
#include "sorvelParameters.h"

namespace {

// Scans the label table in order and returns the index of the label, or -1 when none matches, so
// each label the tests pass must be one of the table's labels.
int nRow(const char* szLabel) {
  for (int n = 0; n < nPrimerPreferenceNumbers; ++n)
    if (std::string(aszPrimerPreferenceNumberLabels[n]) == szLabel) return n;
  return -1;
}

}  // namespace

// Each case changes one number text and applies all the preferences; an accepted case must return
// true and a refused one false with exactly the listed message. The cases show that zero is taken
// for the window size while -1 is not, that blanks around " 12 " are allowed, and that ".5" and
// "1.5e+3" both pass.
TEST(PrimerPickingPreferences, RefusalsAndWhatStaysWritten) {
  struct row {
    const char* szLabel;
    const char* szText;
    const char* szError;  // "" accepted
  };
  const row aRows[] = {
      {"PrimersWindowSizeInLooking", "0", ""},
      {"PrimersWindowSizeInLooking", "-1", "primers window size in looking must be positive"},
      {"PrimersWindowSizeInLooking", " 12 ", ""},
      {"PrimersWindowSizeInLooking", "12x", "primers window size in looking must be numeric"},
      {"PrimersMaximumLengthOfAPrimer", "300", ""},
      {"PrimersMaximumLengthOfAPrimer", "301", "Maximum Length Of A Primer cannot exceed 300"},
      {"PrimersMaximumLengthOfAPrimerForPCR", "301", "Maximum length of a primer cannot exceed 300"},
      {"PrimersMaxMeltingTempDifferenceForPCR", "1.5e+3", ""},
      {"PrimersMaxMeltingTempDifferenceForPCR", ".5", ""},
      {"PrimersMaxMeltingTempDifferenceForPCR", "-0.5",
       "PrimersMaxMeltingTempDifferenceForPCR must not be negative.  (If you managed to get this message, you may be a "
       "winner already!)"},
      {"PrimersMinQuality", "101", "primer min quality must be between 0 and 100 "},
      {"PrimersMinQuality", "100", ""},
      {"PrimersNumberOfTemplatesToDisplayInFront", "6", "nPrimersNumberOfTemplatesToDisplayInFront_ must be between 1 and 5"},
      {"PrimersMaxSelfMatchScore", "-1", "Maximum Self-Match Score must be >= 0"},
      {"PrimersMaxPrimerDimerScoreForPCR", "-7", ""},
  };
  for (const row& r : aRows) {
    // Each case starts from freshParameters() and the values it already holds, so only the one
    // text set next can cause a refusal.
    sorvelParameters& p = freshParameters();
    primerPreferenceValues v = currentPrimerPreferences(&p);
    v.asNumber[nRow(r.szLabel)] = r.szText;
    std::string sError;
    bool bChanged = false;
    // bChanged is passed because the apply takes it, but this test checks only the result and, on
    // a refusal, the message.
    EXPECT_EQ(*r.szError == 0, bApplyPrimerPreferences(v, &p, sError, bChanged)) << r.szLabel << " " << r.szText;
    if (*r.szError) EXPECT_EQ(r.szError, sError);
  }
}

// The loop runs once for the plain pair and once for the ForPCR pair, building both labels and the
// expected message by appending the suffix, so "30" against "20" must be refused with the minimum
// named first.
TEST(PrimerPickingPreferences, LengthPairsAreRefusedWhole) {
  for (const char* szPair : {"", "ForPCR"}) {
    sorvelParameters& p = freshParameters();
    // The minimum and maximum are read before applying, so the test can show that a refused pair
    // leaves both of them as they were.
    const int nMinBefore = std::string(szPair).empty() ? p.nPrimersMinimumLengthOfAPrimer_ : p.nPrimersMinimumLengthOfAPrimerForPCR_;
    const int nMaxBefore = std::string(szPair).empty() ? p.nPrimersMaximumLengthOfAPrimer_ : p.nPrimersMaximumLengthOfAPrimerForPCR_;
    primerPreferenceValues v = currentPrimerPreferences(&p);
    v.asNumber[nRow((std::string("PrimersMinimumLengthOfAPrimer") + szPair).c_str())] = "30";
    v.asNumber[nRow((std::string("PrimersMaximumLengthOfAPrimer") + szPair).c_str())] = "20";
    std::string sError;
    bool bChanged = false;
    EXPECT_FALSE(bApplyPrimerPreferences(v, &p, sError, bChanged));
    EXPECT_EQ(std::string("PrimersMinimumLengthOfAPrimer") + szPair + " must be <= PrimersMaximumLengthOfAPrimer" + szPair,
              sError);
    // neither is written
    EXPECT_EQ(nMinBefore, std::string(szPair).empty() ? p.nPrimersMinimumLengthOfAPrimer_ : p.nPrimersMinimumLengthOfAPrimerForPCR_);
    EXPECT_EQ(nMaxBefore, std::string(szPair).empty() ? p.nPrimersMaximumLengthOfAPrimer_ : p.nPrimersMaximumLengthOfAPrimerForPCR_);
  }
  // a refusal at the last step leaves everything before it written
  sorvelParameters& p = freshParameters();
  primerPreferenceValues v = currentPrimerPreferences(&p);
  v.asNumber[nRow("PrimersMinQuality")] = "25";
  v.asNumber[nRow("PrimersMaxLengthOfMononucleotideRepeat")] = "x";
  // Flipping choice 4 changes it whatever it held before, so bChanged must become true even though
  // the apply is later refused.
  v.abChoice[4] = !v.abChoice[4];
  v.asFile[1] = "/new/screen.seq";
  std::string sError;
  bool bChanged = false;
  EXPECT_FALSE(bApplyPrimerPreferences(v, &p, sError, bChanged));
  // Only the mononucleotide repeat text is bad, yet the minimum quality, the flipped choice and
  // the new file path were set first, and they stay written after the refusal.
  EXPECT_EQ("PrimersMaxLengthOfMononucleotideRepeat must be numeric", sError);
  EXPECT_EQ(25, p.nPrimersMinQuality_);
  EXPECT_TRUE(bChanged);
  EXPECT_EQ(RWCString("/new/screen.seq"), p.soPrimersSubcloneFullPathnameOfFileOfSequencesForScreening_);
}
