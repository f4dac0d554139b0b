#ifndef NAVIGATIONDIALOGTEXTS_H
#define NAVIGATIONDIALOGTEXTS_H

// The texts and decisions of the navigation dialogs that need no window:
// titles and headings of the navigators they open, and what the highly
// discrepant positions dialog writes to the project's settings file.

#include "rwcstring.h"
#include "rwtvalorderedvector.h"

// "<types, each followed by a blank, brought to 20 characters> tags in all
// contigs": padded with blanks, or cut to 17 characters and "...".
RWCString soTagsInAllContigsTitle(const RWTValOrderedVector<RWCString>& aTagTypes);

// The navigator of the read-depth dialog.
RWCString soReadDepthTitle(bool bHighDepth);
RWCString soReadDepthHeading1(bool bHighDepth, int nDepth);
RWCString soReadDepthHeading2(int nQuality, int nCoalesce);

// The seven values of the search for highly discrepant positions, as the
// run-time parameters or a layer of settings hold them.
struct highlyDiscrepantSettings {
  int nMinDiscrepantReads = 2;
  int nMaxDepthOfCoverage = 100000;
  int nIgnoreBasesBelowThisQuality = 20;
  bool bJustListIndels = false;
  bool bIgnoreOtherReadsStartingAtSameLocation = false;
  bool bIgnoreIfListedBasesInConsensus = false;
  RWCString soIgnoreIfTheseBasesInConsensus = "xn";

  template <class Settings>
  static highlyDiscrepantSettings from(const Settings& s) {
    highlyDiscrepantSettings h;
    h.nMinDiscrepantReads = s.nNavigateByHighlyDiscrepantPositionsMinDiscrepantReads_;
    h.nMaxDepthOfCoverage = s.nNavigateByHighlyDiscrepantPositionsMaxDepthOfCoverage_;
    h.nIgnoreBasesBelowThisQuality = s.nNavigateByHighlyDiscrepantPositionsIgnoreBasesBelowThisQuality_;
    h.bJustListIndels = s.bNavigateByHighlyDiscrepantPositionsJustListIndels_;
    h.bIgnoreOtherReadsStartingAtSameLocation =
        s.bNavigateByHighlyDiscrepantPositionsIgnoreOtherReadsStartingAtSameLocation_;
    h.bIgnoreIfListedBasesInConsensus = s.bNavigateByHighlyDiscrepantPositionsIgnoreIfListedBasesInConsensus_;
    h.soIgnoreIfTheseBasesInConsensus = s.soNavigateByHighlyDiscrepantPositionsIgnoreIfTheseBasesInConsensus_;
    return h;
  }
};

// The three heading lines of the navigator of highly discrepant positions.
RWCString soHighlyDiscrepantHeading1(const highlyDiscrepantSettings& h);
RWCString soHighlyDiscrepantHeading2(const highlyDiscrepantSettings& h);
extern const char szHighlyDiscrepantHeading3[];

// For each value that differs from its loaded one, in the table's order:
// the summary line shown in the question ("changing "<label>" from <old>
// to <new>") and the settings line written.
RWCString soHighlyDiscrepantChangesSummary(const highlyDiscrepantSettings& loaded,
                                           const highlyDiscrepantSettings& current);
RWCString soHighlyDiscrepantSettingsLines(const highlyDiscrepantSettings& loaded,
                                          const highlyDiscrepantSettings& current);

// The project's settings file to append to: ".sorvelrc" when only that
// exists, otherwise "sorvelrc"; false (with the message) when both exist.
bool bChooseProjectSettingsFile(bool bDotSorvelrcExists, bool bSorvelrcExists, RWCString& soFile,
                                RWCString& soError);

#endif
