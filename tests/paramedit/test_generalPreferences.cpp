// Applying the General Preferences: refusals in row order with their
// messages, the rows before a refusal applied, and what the windows are to
// do about the rows that changed.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "generalPreferences.h"
#include "modelParameters.h"
#include "paramEditTestSupport.h"
#include "sorvelParameters.h"

namespace {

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
    EXPECT_EQ(*r.szError == 0, bApplyGeneralPreferences(v, &p, sError, [](bool) {})) << r.nRow;
    if (*r.szError) EXPECT_EQ(r.szError, sError);
  }
  // each changed row that the windows show is redrawn at that row, before
  // the next row is read: a view seen at a redraw holds the rows up to it
  struct redrawSeen {
    bool bNewReadOrder;
    int nMagnification;  // row 4
    bool bScale;         // row 5
    bool bCountPads;     // row 10
    int nReadNameChars;  // row 22
  };
  std::vector<redrawSeen> aSeen;
  sorvelParameters& p = freshParameters();
  auto record = [&](bool bNewReadOrder) {
    aSeen.push_back({bNewReadOrder, p.nVerticalTraceMagnification_, p.bAutomaticallyScaleTraces_, p.bCountPads_,
                     p.nAlignedReadsWindowMaxCharsForReadNames_});
  };
  const int nMag = p.nVerticalTraceMagnification_, nChars = p.nAlignedReadsWindowMaxCharsForReadNames_;
  const bool bScale = p.bAutomaticallyScaleTraces_, bPads = p.bCountPads_;
  generalPreferenceValues v = currentGeneralPreferences(&p);
  std::string sError;
  // nothing changed: the values stored again, no redraw
  EXPECT_TRUE(bApplyGeneralPreferences(v, &p, sError, record));
  EXPECT_TRUE(aSeen.empty());
  v[nIndexOfRow(4)] = std::to_string(nMag + 3);
  v[nIndexOfRow(5)] = bScale ? "0" : "1";
  v[nIndexOfRow(9)] = "1";  // the ace format: nothing to redraw
  v[nIndexOfRow(10)] = bPads ? "0" : "1";
  v[nIndexOfRow(11)] = v[nIndexOfRow(11)] == "1" ? "0" : "1";
  v[nIndexOfRow(22)] = std::to_string(nChars + 5);
  EXPECT_TRUE(bApplyGeneralPreferences(v, &p, sError, record));
  const std::vector<redrawSeen> aExpected = {
      {false, nMag + 3, bScale, bPads, nChars},
      {false, nMag + 3, !bScale, bPads, nChars},
      {false, nMag + 3, !bScale, !bPads, nChars},
      {true, nMag + 3, !bScale, !bPads, nChars},
      {false, nMag + 3, !bScale, !bPads, nChars + 5},
  };
  ASSERT_EQ(aExpected.size(), aSeen.size());
  for (size_t n = 0; n < aExpected.size(); ++n) {
    EXPECT_EQ(aExpected[n].bNewReadOrder, aSeen[n].bNewReadOrder) << n;
    EXPECT_EQ(aExpected[n].nMagnification, aSeen[n].nMagnification) << n;
    EXPECT_EQ(aExpected[n].bScale, aSeen[n].bScale) << n;
    EXPECT_EQ(aExpected[n].bCountPads, aSeen[n].bCountPads) << n;
    EXPECT_EQ(aExpected[n].nReadNameChars, aSeen[n].nReadNameChars) << n;
  }
  EXPECT_EQ(1, p.nWriteThisAceFormat_);

  // a refusal after a changed row: that row is applied and already redrawn
  aSeen.clear();
  v = currentGeneralPreferences(&p);
  v[nIndexOfRow(4)] = std::to_string(nMag);
  v[nIndexOfRow(6)] = "0";
  EXPECT_FALSE(bApplyGeneralPreferences(v, &p, sError, record));
  EXPECT_EQ("maximum number of traces shown must be greater than 0", sError);
  ASSERT_EQ(1u, aSeen.size());
  EXPECT_EQ(nMag, aSeen[0].nMagnification);
  EXPECT_EQ(nMag, p.nVerticalTraceMagnification_);

  // a failing redraw ends the apply at its row
  v = currentGeneralPreferences(&p);
  v[nIndexOfRow(4)] = std::to_string(nMag + 1);
  v[nIndexOfRow(6)] = "7";
  const int nTraces = p.nMaximumNumberOfTracesShown_;
  EXPECT_THROW(bApplyGeneralPreferences(v, &p, sError, [](bool) { throw std::runtime_error("redraw"); }),
               std::runtime_error);
  EXPECT_EQ(nMag + 1, p.nVerticalTraceMagnification_);
  EXPECT_EQ(nTraces, p.nMaximumNumberOfTracesShown_);
}
