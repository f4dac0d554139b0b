// Applying the General Preferences: refusals in row order with their
// messages, the rows before a refusal applied, and what the windows are to
// do about the rows that changed.

#include <gtest/gtest.h>

#include "generalPreferences.h"
#include "modelParameters.h"
#include "sorvelParameters.h"

namespace {

sorvelParameters& freshParameters() {
  static sorvelParameters p;
  const sorvelParameters* pDefaults = pModelParameters();
#define SORVEL_SETTING(position, kind, member, name, defaultValue, flags, refusedWording) \
  SORVEL_IF_PARAMETER(position)(p.member = pDefaults->member;)
#include "sorvelSettings.def"
#undef SORVEL_SETTING
  return p;
}

size_t nIndexOfRow(int nRow) {
  for (size_t i = 0; i < aGeneralPreferenceRows().size(); ++i)
    if (aGeneralPreferenceRows()[i].nRow == nRow) return i;
  return 0;
}

}  // namespace

TEST(GeneralPreferences, RefusalsAndEffects) {
  EXPECT_EQ(21u, aGeneralPreferenceRows().size());
  struct row {
    int nRow;
    const char* szValue;
    const char* szError;
  };
  const row aRows[] = {
      {1, "101", "quality threshold for low consensus quality must be between 0 and 100 "},
      {2, "x", "quality threshold must be numeric"},
      {3, "-1", "tag color per cent of base must be between 0 and 100"},
      {6, "0", "maximum number of traces shown must be greater than 0"},
      {20, "0", ""},
      {20, "-1", "sorvel.compareContigsBandSize must be positive"},
      {22, "0", "AlignedReadsWindowMaxCharsForReadNames must be positive"},
      {12, "-1", "nIgnoreHighQualityDiscrepanciesThisManyBasesFromEndOfAlignedRegion cannot be negative"},
  };
  for (const row& r : aRows) {
    sorvelParameters& p = freshParameters();
    generalPreferenceValues v = currentGeneralPreferences(&p);
    v[nIndexOfRow(r.nRow)] = r.szValue;
    std::string sError;
    generalPreferenceEffects effects;
    EXPECT_EQ(*r.szError == 0, bApplyGeneralPreferences(v, &p, sError, effects)) << r.nRow;
    if (*r.szError) EXPECT_EQ(r.szError, sError);
  }
  // the read order: a new order and a redraw; the ace format: nothing to redraw
  sorvelParameters& p = freshParameters();
  generalPreferenceValues v = currentGeneralPreferences(&p);
  v[nIndexOfRow(11)] = v[nIndexOfRow(11)] == "1" ? "0" : "1";
  v[nIndexOfRow(9)] = "1";
  v[nIndexOfRow(22)] = "0";  // refused after the rows before it were applied
  std::string sError;
  generalPreferenceEffects effects;
  EXPECT_FALSE(bApplyGeneralPreferences(v, &p, sError, effects));
  EXPECT_TRUE(effects.bNewReadOrder);
  EXPECT_EQ(1, effects.nRedraws);
  EXPECT_EQ(1, p.nWriteThisAceFormat_);
}
