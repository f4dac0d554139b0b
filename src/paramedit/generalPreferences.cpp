/*
 * Lists the general preference rows with a rule for each, and moves their values between a
 * sorvelParameters object and a list of strings. Each table entry pairs a shown row with the
 * parameter it edits (through a member pointer), its numeric limits and error messages, and
 * whether a change needs a redraw. currentGeneralPreferences and bApplyGeneralPreferences walk the
 * same table, so a values list is indexed by table position, not by row number. Applying checks
 * and stores values row by row and stops at the first bad value.
 */
#include "generalPreferences.h"

#include <cstdio>

#include "bIsNumericMaybeWithWhitespace.h"
#include "rwcstring.h"
#include "sorvelParameters.h"

namespace {

// Each row uses exactly one of pn and pb: pn for number rows and row 9, pb for yes/no choice rows.
struct rowRule {
  int sorvelParameters::*pn;  // text rows and row 9
  bool sorvelParameters::*pb;  // choice rows
  // This is the error given when a number row's text does not parse.
  const char* szNotNumeric;
  // nMin and nMax are inclusive limits.
  long nMin;
  long nMax;
  const char* szRange;  // printf pattern with the two limits, or a plain text
  // When true, szRange is formatted with nMin and nMax; otherwise it is shown as it stands.
  bool bRangeHasLimits;
  int nRedrawWhenChanged;  // 1: redraw when the value changed
  // This is passed to the redraw callback, and only row 11, the read sort order, sets it.
  bool bNewReadOrder;
};

// 2^40 lies beyond the range of int, so a row with limits of ±nNoLimit accepts every parsed number
// and its empty range message is never shown.
const long nNoLimit = 1L << 40;

struct fullRow {
  generalPreferenceRow row;
  rowRule rule;
};

const std::vector<fullRow>& aFullRows() {
  // Rows run in ascending order from 1 to 20, then 22; there is no row 21. Rows 4, 5, 10, 11 and
  // 22 ask for a redraw when their value changes.
  static const std::vector<fullRow> a = {
      {{1, "Threshold for Low Consensus Quality (highest low)", "QualityThresholdForLowConsensusQuality", "", ""},
       {&sorvelParameters::nQualityThresholdForLowConsensusQuality_, nullptr,
        "quality threshold for low consensus quality must be numeric", 0, 100,
        "quality threshold for low consensus quality must be between %d and %d ", true, 0, false}},
      {{2, "Threshold for High Quality Discrepancy (lowest high)", "QualityThresholdForFindingHighQualityDiscrepancies",
        "", ""},
       {&sorvelParameters::nQualityThresholdForFindingHighQualityDiscrepancies_, nullptr,
        "quality threshold must be numeric", 0, 100, "quality must be between %d and %d ", true, 0, false}},
      {{3, "Tag Color Per Cent Of Base", "TagColorPerCentOfBase", "", ""},
       {&sorvelParameters::nTagColorPerCentOfBase_, nullptr, "tag color per cent of base must be numeric", 0, 100,
        "tag color per cent of base must be between 0 and 100", false, 0, false}},
      {{4, "Vertical Trace Magnification", "VerticalTraceMagnification", "", ""},
       {&sorvelParameters::nVerticalTraceMagnification_, nullptr, "vertical trace magnification must be numeric",
        -nNoLimit, nNoLimit, "", false, 1, false}},
      {{5, "Automatically scale traces", "", "Yes", "No"},
       {nullptr, &sorvelParameters::bAutomaticallyScaleTraces_, "", 0, 0, "", false, 1, false}},
      {{6, "Max Number of Traces Shown", "MaximumNumberOfTracesShown", "", ""},
       {&sorvelParameters::nMaximumNumberOfTracesShown_, nullptr, "maximum number of traces shown must be numeric", 1,
        nNoLimit, "maximum number of traces shown must be greater than 0", false, 0, false}},
      {{7, "Initial Width of Trace Window in Pixels", "TracesWindowInitialPixelWidth", "", ""},
       {&sorvelParameters::nTracesWindowInitialPixelWidth_, nullptr,
        "Initial Width of Trace Window in Pixels must be numeric", 1, nNoLimit,
        "Initial Width of Trace Window in Pixels must be positive", false, 0, false}},
      {{8, "Initial Height of Trace Area in Pixels", "TracesWindowInitialPixelHeight", "", ""},
       {&sorvelParameters::nTracesWindowInitialPixelHeight_, nullptr,
        "Initial Height of Trace Area in Pixels must be numeric", 1, nNoLimit,
        "Initial Height of Trace Area in Pixels must be positive", false, 0, false}},
      {{9, "Write This Ace Format", "", "old", "new"},
       {&sorvelParameters::nWriteThisAceFormat_, nullptr, "", 0, 0, "", false, 0, false}},
      {{10, "Count *'s", "", "Yes", "No"}, {nullptr, &sorvelParameters::bCountPads_, "", 0, 0, "", false, 1, false}},
      {{11, "Display reads sorted alphabetically\nor by strand/left read end", "", "alpha", "strand"},
       {nullptr, &sorvelParameters::bShowReadsAlphabetically_, "", 0, 0, "", false, 1, true}},
      {{12, "Ignore high quality discrepancies this\nmany bases from end of aligned region",
        "IgnoreHighQualityDiscrepanciesThisManyBasesFromEndOfAlignedRegion", "", ""},
       {&sorvelParameters::nIgnoreHighQualityDiscrepanciesThisManyBasesFromEndOfAlignedRegion_, nullptr,
        " nIgnoreHighQualityDiscrepanciesThisManyBasesFromEndOfAlignedRegion must be numeric", 0, nNoLimit,
        "nIgnoreHighQualityDiscrepanciesThisManyBasesFromEndOfAlignedRegion cannot be negative", false, 0, false}},
      {{13, "Ignore unaligned high quality\nsegments shorter than this (counts pads)",
        "IgnoreUnalignedHighQualitySegmentsShorterThanThis", "", ""},
       {&sorvelParameters::nIgnoreUnalignedHighQualitySegmentsShorterThanThis_, nullptr,
        "nIgnoreUnalignedHighQualitySegmentsShorterThanThis must be numeric", -nNoLimit, nNoLimit, "", false, 0, false}},
      {{14, "Compare Contigs aligns this many bases max\n(2x bigger number means 4x longer alignment time)",
        "CompareContigsAlignsThisManyBasesMax", "", ""},
       {&sorvelParameters::nCompareContigsAlignsThisManyBasesMax_, nullptr,
        "nCompareContigsAlignsThisManyBasesMax must be numeric", -nNoLimit, nNoLimit, "", false, 0, false}},
      {{15, "How many bases should joining read extend\nbefore and after the aligned region",
        "WhenMakingFakeReadToJoinContigsAddThisManyBasesOnEitherSideOfAlignedRegion", "", ""},
       {&sorvelParameters::nWhenMakingFakeReadToJoinContigsAddThisManyBasesOnEitherSideOfAlignedRegion_, nullptr,
        "nWhenMakingFakeReadToJoinContigsAddThisManyBasesOnEitherSideOfAlignedRegion must be numeric", -nNoLimit,
        nNoLimit, "", false, 0, false}},
      {{16, "leave 0", "Debugging", "", ""},
       {&sorvelParameters::nDebugging_, nullptr, "nDebugging must be numeric", -nNoLimit, nNoLimit, "", false, 0,
        false}},
      {{17, "Show ABI Bases in Trace Window", "", "Yes", "No"},
       {nullptr, &sorvelParameters::bShowABIBasesInTraceWindow_, "", 0, 0, "", false, 0, false}},
      {{18, "Dump Core If Bounds Error", "", "Yes", "No"},
       {nullptr, &sorvelParameters::bDumpCoreIfBoundsError_, "", 0, 0, "", false, 0, false}},
      {{19, "CompareContigs Use Banded (Not Full) S/W", "", "Yes", "No"},
       {nullptr, &sorvelParameters::bCompareContigsUseBandedRatherThanFullSmithWaterman_, "", 0, 0, "", false, 0,
        false}},
      {{20, "compare contigs band size", "CompareContigsBandSize", "", ""},
       {&sorvelParameters::nCompareContigsBandSize_, nullptr, "sorvel.compareContigsBandSize must be numeric", 0,
        nNoLimit, "sorvel.compareContigsBandSize must be positive", false, 0, false}},
      {{22, "Max Chars For Read Names in Aligned Reads Window", "AlignedReadsWindowMaxCharsForReadNames", "", ""},
       {&sorvelParameters::nAlignedReadsWindowMaxCharsForReadNames_, nullptr,
        "AlignedReadsWindowMaxCharsForReadNames must be numeric", 1, nNoLimit,
        "AlignedReadsWindowMaxCharsForReadNames must be positive", false, 1, false}},
  };
  return a;
}

}  // namespace

const std::vector<generalPreferenceRow>& aGeneralPreferenceRows() {
  // It is built once, in table order, from the shown part of each entry.
  static const std::vector<generalPreferenceRow> a = [] {
    std::vector<generalPreferenceRow> v;
    for (const fullRow& f : aFullRows()) v.push_back(f.row);
    return v;
  }();
  return a;
}

generalPreferenceValues currentGeneralPreferences(const sorvelParameters* pCP) {
  generalPreferenceValues v;
  for (const fullRow& f : aFullRows()) {
    // Row 9 stores the ace format as a number but is shown as a choice: "1" for format 1, and "0"
    // for any other value.
    if (f.row.nRow == 9)
      v.push_back(pCP->*f.rule.pn == 1 ? "1" : "0");
    else if (f.rule.pn)
      v.push_back(std::to_string(pCP->*f.rule.pn));
    else
      v.push_back(pCP->*f.rule.pb ? "1" : "0");
  }
  return v;
}

bool bApplyGeneralPreferences(const generalPreferenceValues& values, sorvelParameters* pCP, std::string& sError,
                              const generalPreferenceRedraw& redraw) {
  // the rows in row order
  std::vector<size_t> aOrder;
  // Row numbers 1 to 22 are scanned so values are applied in row order. The table is already
  // ascending, so this matches table order, and a row numbered outside 1 to 22 would never be
  // applied.
  for (int nRow = 1; nRow <= 22; ++nRow)
    for (size_t i = 0; i < aFullRows().size(); ++i)
      if (aFullRows()[i].row.nRow == nRow) aOrder.push_back(i);
  for (size_t i : aOrder) {
    const fullRow& f = aFullRows()[i];
    // values must hold at least one string per table entry, in the table order that
    // currentGeneralPreferences produces.
    const std::string& sValue = values[i];
    if (f.row.nRow == 9) {
      // "1" selects format 1, and any other string selects 2.
      pCP->nWriteThisAceFormat_ = sValue == "1" ? 1 : 2;
      continue;
    }
    if (!f.rule.pn) {
      // Only "1" means yes; any other string, including an empty one, means no.
      const bool b = sValue == "1";
      const bool bChanged = pCP->*f.rule.pb != b;
      pCP->*f.rule.pb = b;
      // The redraw runs once for each changed row that asks for it, so one apply can redraw
      // several times.
      if (bChanged && f.rule.nRedrawWhenChanged) redraw(f.rule.bNewReadOrder);
      continue;
    }
    int n = 0;
    if (!bIsNumericMaybeWithWhitespace(RWCString(sValue.c_str()), n)) {
      sError = f.rule.szNotNumeric;
      // Rows before this one have already been stored. The first bad row ends the apply and leaves
      // every later row unchanged.
      return false;
    }
    // Limits are inclusive: row 1 with "150" fails with "quality threshold for low consensus
    // quality must be between 0 and 100 ".
    if (n < f.rule.nMin || n > f.rule.nMax) {
      if (f.rule.bRangeHasLimits) {
        char sz[200];
        // The limits are cast to int for the pattern; the rows that format limits use 0 and 100.
        snprintf(sz, sizeof(sz), f.rule.szRange, (int)f.rule.nMin, (int)f.rule.nMax);
        sError = sz;
      } else {
        sError = f.rule.szRange;
      }
      return false;
    }
    // Only a changed value can trigger a redraw; storing the same number triggers nothing.
    const bool bChanged = pCP->*f.rule.pn != n;
    pCP->*f.rule.pn = n;
    if (bChanged && f.rule.nRedrawWhenChanged) redraw(f.rule.bNewReadOrder);
  }
  return true;
}
